// Joins source lines into records, following the fields so that breaks inside values stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "reading/LineBreak.h"

namespace corvane {

// A record ends right after its first "<EOR>" (any case), also where a field's length claims
// the marker for its value: that value is cut to end before it. Text after the marker on the
// line starts the next record, unless it is only blanks and tabs, which stay with the record
// they follow. A line break inside a field's value stays in the record; breaks between fields
// are dropped, so a marker that they cut is whole again. What follows the last marker is a
// record only when it holds a "<". Each record comes with the line where it starts; what is
// mended on the way is told apart, with that line too.
class RecordAssembler {
  public:
    struct TRecord {
        std::string& Text;
        std::int64_t Line;  // of the source, where the record's first text other than blanks is
    };
    using RecordHandler = std::function<void(const TRecord& record)>;
    using MendHandler = std::function<void(std::int64_t line, std::string_view mend)>;

    // What AddLine gives while the record goes on past the line.
    static constexpr std::size_t kRecordGoesOn = std::string_view::npos;

    RecordAssembler(RecordHandler onRecord, MendHandler onMend)
        : onRecord_(std::move(onRecord)), onMend_(std::move(onMend)) {}

    // Adds Line, the source's line numbered LineNumber, or the part of it from where the record
    // being assembled goes on. A long line may come in parts: each but the last without a break,
    // cut where no tag nor marker is. Once the line completes the record, gives where
    // the next record starts in it: Line's size when the rest of the line is blank, the next then
    // starting after its break. The text after that place is not looked at.
    std::size_t AddLine(std::string_view line, LineBreak lineBreak, std::int64_t lineNumber);
    // Hands over what is left at the end of the input, if anything.
    void Finish();

  private:
    // How the value that a marker may cut is known.
    enum class TValueCutCheck {
        // The record's text is looked at from its start.
        Search,
        // The whole record is on this line and its walk met the marker between fields: every
        // value ends before it, as the search would find.
        NoneCut,
    };
    // Ends the record at its marker, which starts at MarkerOffset in the record and ends at
    // MarkerEnd in Line, all of whose text before it is not in the record yet. Gives where the
    // next record starts in Line.
    std::size_t EndRecord(std::string_view line, std::size_t markerOffset, std::size_t markerEnd,
                          TValueCutCheck check = TValueCutCheck::Search);
    void StartRecord();

    RecordHandler onRecord_;
    MendHandler onMend_;
    std::string record_;
    std::int64_t recordLine_ = 0;  // 0 until the record has text other than blanks
    // Characters of the last field's value that lie beyond the lines read so far.
    std::int64_t valueOwed_ = 0;
    // The characters of an end marker that the record ends with, the rest on a line to come.
    std::size_t markerBegun_ = 0;
    // The record so far is the first part of a line that goes on, walked from the record's start
    // as the whole line would be.
    bool lineGoesOn_ = false;
};

}  // namespace corvane
