// The field operations on any text: the fast tag search equals the plain rule, and taking
// every field in one pass equals taking them one by one.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "rewriting/FieldOperations.h"
#include "text/ConversionError.h"
#include "text/TextPrimitives.h"

namespace {

constexpr std::string_view kTags[] = {"<COMMENT:", "<NAME:", "<EOR>", "BAND:", "FREQ=", "<A:"};

struct TTaken {
    std::string Record;
    std::vector<std::string> Values;
    std::string Failure;
    bool operator==(const TTaken&) const = default;
};

TTaken TakeOneByOne(std::string record, std::string_view tag) {
    TTaken taken;
    try {
        while (const auto value = corvane::TakeField(record, tag)) {
            taken.Values.push_back(*value);
        }
        taken.Record = record;
    } catch (const corvane::ConversionError& error) {
        taken.Failure = error.Text();
    }
    return taken;
}

TTaken TakeInOnePass(std::string record, std::string_view tag) {
    TTaken taken;
    try {
        corvane::TakeEveryField(record, tag,
                                [&](std::string_view value) { taken.Values.emplace_back(value); });
        taken.Record = record;
    } catch (const corvane::ConversionError& error) {
        taken.Values.clear();
        taken.Failure = error.Text();
    }
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const std::string_view tag = kTags[input.TakeByte() % std::size(kTags)];
    const std::string text(input.Rest());
    if (corvane::FindTag(text, tag) != corvane::TextPos(tag, corvane::UpperCaseAscii(text))) {
        std::abort();
    }
    if (tag.front() == '<' && tag.back() == ':') {
        TTaken oneByOne = TakeOneByOne(text, tag);
        TTaken onePass = TakeInOnePass(text, tag);
        // On a failure the values read before it differ in timing, not in what the user sees.
        if (!oneByOne.Failure.empty()) {
            oneByOne.Values.clear();
        }
        if (!(oneByOne == onePass)) {
            std::abort();
        }
    }
    return 0;
}
