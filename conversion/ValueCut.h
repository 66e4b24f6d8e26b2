// A field whose length reaches into the end marker is cut to end right before it.
#pragma once

#include <cstddef>
#include <string>

namespace corvane {

// Walks Record's fields up to its end marker at Marker (a value's "<" is part of the value) and
// cuts the value that reaches into or past the marker, writing its tag's length anew. A length
// that is no int stays as it is, to fail where the rewriting reads it, and the walk goes on
// right after its tag. Gives whether it cut one.
bool CutValueAtMarker(std::string& record, std::size_t marker);

}  // namespace corvane
