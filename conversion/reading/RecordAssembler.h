// Joins source lines into records, following the fields so that breaks inside values stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/Mends.h"
#include "reading/LineBreak.h"

namespace corvane {

// A record ends right after its first "<EOR>" (any case), wherever it stands.
// - Text after the marker on the line starts the next record, unless it is only blanks and
//   tabs, which stay with the record they follow.
// - A line break inside a field's value stays in the record. Breaks between fields are dropped,
//   so a marker that they cut is whole again.
// - Lengths are mended before the record is handed over (reading/LengthRepair.h).
// - What follows the last marker is a record only when it holds the start of a field tag ("<",
//   a name, ":").
// - Text in front of a record's first "<" that passes LongestTextInFront bytes of the source is
//   left out, all of it: the record starts at that "<".
// Each record comes with the line where it starts; each mend is told with that line too.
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

    RecordAssembler(RecordHandler onRecord, MendHandler onMend,
                    std::size_t longestTextInFront = kLongestTextInFront)
        : onRecord_(std::move(onRecord)),
          onMend_(std::move(onMend)),
          longestTextInFront_(static_cast<std::int64_t>(longestTextInFront)) {}

    // Adds Line, the source's line numbered LineNumber, or the part of it from where the record
    // being assembled goes on. A long line may come in parts: each but the last without a break,
    // cut where no tag nor marker is. Once the line completes the record, gives where
    // the next record starts in it: Line's size when the rest of the line is blank, the next then
    // starting after its break. The text after that place is not looked at.
    std::size_t AddLine(std::string_view line, LineBreak lineBreak, std::int64_t lineNumber);
    // Hands over what is left at the end of the input, if anything.
    void Finish();

  private:
    // Ends the record at its marker, which ends at MarkerEnd in Line, all of whose text before
    // it is not in the record yet. Gives where the next record starts in Line.
    std::size_t EndRecord(std::string_view line, std::size_t markerEnd);
    // Notes that the line break after the record's text so far was dropped.
    void NoteJoin();
    // Mends the record's lengths and hands it over.
    void RepairAndHandOver();
    // Drops the record's text and what was noted of it.
    void ClearText();
    void StartRecord();
    // Counts Line, or its part in front of its first "<", into the text in front of the record's
    // first "<", and leaves that text out where it is too long. Gives where in Line the record's
    // text goes on: Line's size when all of it was left out.
    std::size_t PassTextInFront(std::string_view line, LineBreak lineBreak,
                                std::int64_t lineNumber);

    RecordHandler onRecord_;
    MendHandler onMend_;
    const std::int64_t longestTextInFront_;
    // The text in front of the record's first "<": its bytes in the source until that "<" came,
    // and, once it was left out, whether it held more than blanks, tabs and NUL bytes.
    struct TTextInFront {
        std::int64_t Bytes = 0;
        bool Ended = false;  // the record's first "<" has come
        bool LeftOut = false;
        bool HeldText = false;
        std::int64_t Line = 0;  // where the text left out started; 0 while it was blanks
    };
    TTextInFront front_;
    std::string record_;
    std::int64_t recordLine_ = 0;  // 0 until the record has text other than blanks
    // Characters of the last field's value that lie beyond the lines read so far.
    std::int64_t valueOwed_ = 0;
    // The characters of an end marker that the record ends with, the rest on a line to come.
    std::size_t markerBegun_ = 0;
    // Bit I: a line break between fields was dropped right before the record's character I; noted
    // once the record holds a byte of 0x80 or above.
    std::vector<bool> joins_;
    bool sawHighByte_ = false;
    std::size_t highBytesSought_ = 0;  // the record's characters looked at for one
};

}  // namespace corvane
