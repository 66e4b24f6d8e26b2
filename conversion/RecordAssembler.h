// Joins source lines into records, following the fields so that breaks inside values stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "AdifTag.h"
#include "LineReader.h"
#include "RecordLayout.h"

namespace corvane {

// A record ends right after its first "<EOR>" (any case), also where a field's length claims
// the marker for its value: that value is cut to end before it. Text after the marker on the
// line starts the next record, unless it is only blanks and tabs, which stay with the record
// they follow. A line break inside a field's value stays in the record; breaks between fields
// are dropped, so a marker that they cut is whole again. What follows the last marker is a
// record only when it holds a "<". Each record comes with its layout, found while assembling it.
class RecordAssembler {
  public:
    using RecordHandler = std::function<void(std::string& record, const TRecordLayout& layout)>;

    explicit RecordAssembler(RecordHandler onRecord) : onRecord_(std::move(onRecord)) {
        StartRecord();
    }

    void AddLine(std::string_view line, LineBreak lineBreak);
    // Hands over what is left at the end of the input, if anything.
    void Finish();

  private:
    void AddField(const TAdifTag& tag, std::size_t begin);
    // Ends the record at its marker, which starts at MarkerOffset in the record and ends at
    // MarkerEnd in Line; the line's text before it from SpanStart on is not in the record yet.
    // Gives where the line's next record starts, or npos when the rest of the line is blank.
    std::size_t EndRecord(std::string_view line, std::size_t spanStart, std::size_t markerOffset,
                          std::size_t markerEnd);
    // The first "<" in Line from From up to ValueEnd that starts an end marker, or npos; any
    // other "<" there lies inside a value.
    std::size_t FindMarkerInValue(std::string_view line, std::size_t from, std::size_t valueEnd);
    void CompleteRecord();
    void StartRecord();

    RecordHandler onRecord_;
    std::string record_;
    // Well formed so far; the end marker completes it.
    TRecordLayout layout_;
    // Characters of the last field's value that lie beyond the lines read so far.
    std::int64_t valueOwed_ = 0;
    // The characters of an end marker that the record ends with, the rest on a line to come.
    std::size_t markerBegun_ = 0;
};

}  // namespace corvane
