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
// record only when it holds a "<". Each record comes with its layout, found while assembling it,
// and the line where it starts; what is mended on the way is told apart, with that line too.
class RecordAssembler {
  public:
    struct TRecord {
        std::string& Text;
        const TRecordLayout& Layout;
        std::int64_t Line;  // of the source, where the record's first text other than blanks is
    };
    using RecordHandler = std::function<void(const TRecord& record)>;
    using MendHandler = std::function<void(std::int64_t line, std::string_view mend)>;

    // FirstLine: the number of the first line to be added.
    RecordAssembler(RecordHandler onRecord, MendHandler onMend, std::int64_t firstLine = 1)
        : onRecord_(std::move(onRecord)), onMend_(std::move(onMend)), line_(firstLine) {
        StartRecord();
    }

    void AddLine(std::string_view line, LineBreak lineBreak);
    // Hands over what is left at the end of the input, if anything.
    void Finish();

  private:
    void AddLineText(std::string_view line, LineBreak lineBreak);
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
    // Notes Line as the record's, unless it has text already, when Line holds text from From on.
    void NoteRecordLine(std::string_view line, std::size_t from);

    RecordHandler onRecord_;
    MendHandler onMend_;
    // The number of the line being added, and of the record's line (0 until it has text).
    std::int64_t line_;
    std::int64_t recordLine_ = 0;
    std::string record_;
    // Well formed so far; the end marker completes it.
    TRecordLayout layout_;
    // Characters of the last field's value that lie beyond the lines read so far.
    std::int64_t valueOwed_ = 0;
    // The characters of an end marker that the record ends with, the rest on a line to come.
    std::size_t markerBegun_ = 0;
};

}  // namespace corvane
