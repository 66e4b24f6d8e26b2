// A field whose length reaches into the end marker is cut to end right before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace corvane {

struct TValueCut {
    std::string Field;    // the field's name
    std::string Claimed;  // the length as its tag wrote it
    std::size_t Written;  // the length written instead
};

// Walks Record's fields up to its end marker at Marker (a value's "<" is part of the value) and
// cuts the value that reaches into or past the marker, writing its tag's length anew. A length
// that is no int stays as it is, to fail where the rewriting reads it, and the walk goes on
// right after its tag. Gives what it cut, if anything.
std::optional<TValueCut> CutValueAtMarker(std::string& record, std::size_t marker);

}  // namespace corvane
