// Where the fields of a record lie, so that the rewriting need not find them again.
#pragma once

#include <cstddef>
#include <vector>

namespace corvane {

// One field "<NAME:LENGTH>value" by its offsets in the record.
struct TFieldSpan {
    std::size_t Begin;       // the "<"
    std::size_t NameSize;    // the name starts right after the "<"
    std::size_t ValueBegin;  // after the ">"
    std::size_t End;         // after the value

    bool operator==(const TFieldSpan&) const = default;
};

// Records with more fields than this are left to the step-by-step rule: no QSO has that many,
// and the layout of a huge broken record would cost more memory than it saves time.
inline constexpr std::size_t kMostLaidOutFields = 10'000;

// A record is well formed when every "<" in it starts a whole field whose value holds no "<",
// or is the one end marker "<EOR>", in any case and followed only by blanks and tabs. Only then
// are Fields (in order) and Marker (the end marker's offset) all there is to the record. A record
// of more than kMostLaidOutFields fields does not count as well formed.
struct TRecordLayout {
    bool WellFormed = false;
    std::vector<TFieldSpan> Fields;
    std::size_t Marker = 0;
};

}  // namespace corvane
