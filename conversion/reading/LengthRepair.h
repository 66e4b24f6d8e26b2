// Value lengths that a record shows to be wrong, mended before any rewriting reads them.
#pragma once

#include <string>
#include <vector>

namespace corvane {

// Mends the lengths of Record's fields, read from its start to its end marker, and gives the
// mends in the order of the fields. Only the length's digits are written anew.
// - A value whose length reaches into the marker is cut to end right before it:
//   "<MODE:4>RTT<EOR>" gives "<MODE:3>RTT<EOR>".
// - A UTF-8 value whose length counts characters, not bytes, is read as those characters:
//   "<QTH:9>São Paulo <EOR>" gives "<QTH:10>São Paulo <EOR>". Read as bytes, the length must
//   end inside a character or before text that ends no value (EndsAValueBefore). Read as
//   characters, it must end before such text or the record's end. The characters must be valid
//   UTF-8 and hold no line break of the source and no marker.
// Joins: bit I is set where assembly dropped a line break right before character I.
std::vector<std::string> RepairLengths(std::string& record, const std::vector<bool>& joins);

}  // namespace corvane
