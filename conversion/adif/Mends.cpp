// The words of the mends.
#include "adif/Mends.h"

namespace corvane {

// Claimed goes in as the text it was passed as, Written as a number: "NOTES", "50" and 12 end in
// "50 cut to 12".
std::string LengthCutMend(std::string_view field, std::string_view claimed, std::size_t written) {
    return "the length of " + std::string(field) + " ran past the <EOR>: " + std::string(claimed) +
           " cut to " + std::to_string(written);
}

// For "Köln", four characters but five UTF-8 bytes, the text ends in "4 written as 5".
std::string CharacterLengthMend(std::string_view field, std::string_view claimed,
                                std::size_t written) {
    return "the length of " + std::string(field) +
           " counted characters, not bytes: " + std::string(claimed) + " written as " +
           std::to_string(written);
}

// With "<EO" before the field and "R>" after it, removal alone would form the marker.
std::string MarkerKeptApartMend(std::string_view field) {
    return "taking out " + std::string(field) +
           " would have joined the text around it into an <EOR>: a blank keeps them apart";
}

}  // namespace corvane
