// One scan per record: tags, values and line breaks are found sixty-four places at a time, the
// record's text goes to the output in the same pass without the fields that the rewriting takes
// out and the breaks between fields, and the added fields follow it. A record is taken here only
// where a search for a tag finds exactly the fields read: a "<" in a value starts neither the
// end marker nor a name that a ":" ends, as every tag that the steps look for does; text between
// fields holds no ">" among the first four characters after a dropped break or a field taken out
// (its line breaks are dropped, as between fields), but after a COMMENT taken out where no end
// marker forms, or where one does with no other join near, which gets the blank that the merge
// puts there; and its ":" and "=" are noted as a value's are, where the nine characters before
// each (or all there are, in front of the first field) are the record's own as every step sees
// them. So no tag or marker lies in such text or reaches into it, also where a removal or a
// dropped break joins it to the text before, and "BAND:" and "FREQ=" are seen where the steps
// see them. What follows a field taken out starts with a blank, a "<" or such text, so no removal
// joins text into a new tag; and every insertion lands in front of the end marker (or, for the
// frequency step's field when the marker is not in capitals, at the front, only to be taken out
// again by the merge): the five steps reduce to copying the record without the fields taken, then
// BAND, NOTES and the merged COMMENT.
// A marker cut by line breaks where a tag may start is joined, and told of, as assembly joins
// it: its first part ends a line, the lines after it hold its next parts or nothing, and the
// last of them starts with its rest.
#include "rewriting/FastRewrite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "adif/AdifTag.h"
#include "adif/Mends.h"
#include "rewriting/FieldKind.h"
#include "rewriting/FieldOperations.h"
#include "rewriting/RewriteRules.h"
#include "rewriting/ScanMasks.h"
#include "text/ProcessorFeatures.h"

namespace corvane {

namespace {

using TOutcome = TFastRecord::TOutcome;
using adif_tag_detail::DigitValue;

constexpr std::size_t kNone = std::string_view::npos;
// The values that one look at the stops passes, with the blank and the "<" after them.
constexpr std::size_t kShortValue = kScanWindow - 2;
constexpr std::string_view kCapitalMarker = "<EOR>";
// The most characters that a ":" or "=" ends of a tag or text that a step looks for:
// "<QSO_DATE".
constexpr std::ptrdiff_t kLongestName = 9;

// Four characters as one little-endian word.
constexpr std::uint32_t WordOf(std::string_view four) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(four[i])) << (8 * i);
    }
    return word;
}

constexpr std::uint32_t kBand = WordOf("BAND");
constexpr std::uint32_t kFreq = WordOf("FREQ");

// The four bytes from At as one word; they must be readable.
inline std::uint32_t WordAt(const char* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether the bytes at At start with Start: four bytes from At must be readable.
inline bool StartsWith(const char* at, std::uint32_t start, std::uint32_t startBytes) {
    return (WordAt(at) & startBytes) == start;
}

// Whether the four characters before At are Capitals, letters in any case.
inline bool FollowsWord(const char* at, std::uint32_t capitals) {
    return (WordAt(at - 4) & 0xDFDFDFDFu) == capitals;
}

// Whether the end marker in capitals stands at At; eight bytes from At must be readable.
inline bool IsCapitalMarkerAt(const char* at) {
    constexpr std::uint64_t kFiveBytes = 0xFF'FFFF'FFFF;
    constexpr std::uint64_t kCapitalMarkerWord = 0x3E'524F'453C;  // "<EOR>"
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return (word & kFiveBytes) == kCapitalMarkerWord;
}

// Whether the end marker, in any case, stands at At; eight bytes from At must be readable.
inline bool IsMarkerAt(const char* at) {
    static_assert(std::endian::native == std::endian::little,
                  "the first character is the low byte");
    constexpr std::uint64_t kFiveBytes = 0xFF'FFFF'FFFF;
    constexpr std::uint64_t kLetterCaseBits = 0x20'2020'00;
    constexpr std::uint64_t kLowerMarker = 0x3E'726F'653C;  // "<eor>"
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return ((word | kLetterCaseBits) & kFiveBytes) == kLowerMarker;
}

// The first stop at or after At, place by place, for text that is seldom met; the "<" after the
// bytes ends the walk.
const char* NextStop(const char* at) {
    while (!scan_masks_detail::kStops[static_cast<unsigned char>(*at)]) {
        ++at;
    }
    return at;
}

// Whether a step could read the marker or a tag it looks for at At, a "<" in a value: those
// tags' names end at a ":", the first stop after the "<". Out of line, as a value seldom holds
// a "<".
[[gnu::noinline]] bool MayStartTag(const char* at) {
    return IsMarkerAt(at) || *NextStop(at + 1) == ':';
}

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Where the text after the line break at At starts: a CR LF is one break. The byte after a CR
// must be readable.
inline const char* AfterLineBreak(const char* at) {
    return at + (*at == '\r' && at[1] == '\n' ? 2 : 1);
}

// Whether a blank and a "<" stand at At.
inline bool IsBlankAndOpen(const char* at) {
    std::uint16_t two = 0;
    std::memcpy(&two, at, sizeof two);
    return two == (' ' | '<' << 8);
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline bool IsBlankOrBreak(char c) {
    return IsBlank(c) || IsLineBreak(c);
}

// The line breaks in front of the first text other than blanks and tabs from At, where a "<"
// follows at the latest.
std::int64_t LineBreaksBeforeText(const char* at) {
    std::int64_t breaks = 0;
    for (; IsBlankOrBreak(*at); ++at) {
        breaks += *at == '\n' || (*at == '\r' && at[1] != '\n') ? 1 : 0;
    }
    return breaks;
}

// A tag as the scan read it: Begin is its "<", the value runs from ValueBegin to ValueEnd.
struct TTag {
    const char* Begin;
    std::string_view Name;
    const char* ValueBegin;
    const char* ValueEnd;
};

// The scan of the records in Bytes, one after the other; End, the end of the bytes, holds a "<",
// and zero bytes follow it. Every step that cannot go on sets the outcome and gives false.
template <typename Masks>
class TRecordScan {
  public:
    // EndsLine: whether each record's line end follows it in the output. BreaksBefore: the line
    // breaks in Bytes before the record scanned, which the caller counts.
    TRecordScan(std::string_view bytes, bool inputEnded, bool endsLine, TextBuffer& out,
                FastRewriter::TScratch& scratch, const std::int64_t& breaksBefore)
        : end_(bytes.data() + bytes.size()),
          inputEnded_(inputEnded),
          endsLine_(endsLine),
          out_(out),
          scratch_(scratch),
          breaksBefore_(breaksBefore),
          window_(bytes.data()) {}

    // The output's size so far.
    std::size_t OutSize() const { return out_.Size(); }

    // Scans the record from Begin, where the record before it ended.
    TFastRecord Run(const char* begin, const FastRewriter::TRunComment& comment) {
        Start(begin);
        const char* at = begin_;
        // Mostly the record follows the one before on the next line.
        if (StartsWith(at, WordOf("\r\n<\0"), 0xFF'FFFF)) {
            at += 2;
            copyFrom_ = at;
            ++breaks_;
        } else if (!PassGap(at)) {
            return Stopped();
        }
        if (at == end_) {
            if (!inputEnded_) {
                Stop(TOutcome::NeedsMore);
                return Stopped();
            }
            // Blanks copied in front of the breaks are no record.
            out_.CutTo(outStart_);
            return Taken(TOutcome::InputEnded, at);
        }
        // Each look at the bytes after a value also finds the end of the next tag's name.
        const char* colon = FindStop(at + 1);
        for (;;) {
            // At a "<" within the bytes, Colon the first stop after it: a field or the marker.
            TTag tag{};
            switch (ReadTag(at, colon, tag)) {
                case TTagRead::Field:
                    break;
                case TTagRead::Marker:
                    return Finish<false>(at, comment);
                case TTagRead::CutMarker:
                    return FinishCut(at, comment);
                case TTagRead::Text:
                    at = colon;
                    colon = FindStop(at + 1);
                    continue;
                case TTagRead::Stop:
                    return Stopped();
            }
            Take(tag);
            if (!PassValueAndGap(tag, at, colon)) {
                return Stopped();
            }
        }
    }

  private:
    void Start(const char* begin) {
        scratch_.Comments.clear();
        begin_ = begin;
        outStart_ = out_.Size();
        copyFrom_ = begin;
        breaks_ = 0;
        outcome_ = TOutcome::NotTaken;
        bandText_ = false;
        firstFrequency_ = nullptr;
        date_.reset();
        frequency_.reset();
        name_.reset();
        qth_.reset();
    }
    TFastRecord Taken(TOutcome outcome, const char* end) const {
        return {outcome, static_cast<std::size_t>(end - begin_), breaks_};
    }
    bool Stop(TOutcome outcome) {
        outcome_ = outcome;
        return false;
    }
    // Where the bytes at hand end before the record does: more may come, or the record, lacking
    // its marker, is the step-by-step rule's.
    bool StopAtEnd() { return Stop(inputEnded_ ? TOutcome::NotTaken : TOutcome::NeedsMore); }
    TFastRecord Stopped() {
        out_.CutTo(outStart_);
        commentsParted_ = 0;
        return {outcome_, 0, 0};
    }

    // The first stop at or after At; End at the latest, its "<" being a stop.
    const char* FindStop(const char* at) {
        for (;;) {
            if (const std::uint64_t stops = window_.From(at, 1); stops != 0) {
                return at + std::countr_zero(stops);
            }
            at = window_.End();
        }
    }

    // Copies the record's text from where copying stopped up to End; the padding after the
    // bytes lets the copy read past End.
    void CopyUpTo(const char* end) {
        out_.AppendPadded(std::string_view(copyFrom_, static_cast<std::size_t>(end - copyFrom_)));
    }

    // Passes blanks, tabs, line breaks and text up to the next "<" (or End); the breaks are
    // dropped, as the lines around them are joined.
    bool PassGap(const char*& at) {
        for (;;) {
            const char c = *at;
            if (c == '<') {
                return true;
            }
            if (IsBlank(c)) {
                ++at;
                continue;
            }
            if (!IsLineBreak(c)) {
                if (const char* const open = PassText(at)) {
                    at = open;
                    return true;
                }
                return false;
            }
            if (!PassBreak(at)) {
                return false;
            }
        }
    }

    // Drops the line break at At, copying the text before it.
    bool PassBreak(const char*& at) {
        const char c = *at;
        // A CR's LF may still be to come.
        if (c == '\r' && at + 1 == end_ && !inputEnded_) {
            return Stop(TOutcome::NeedsMore);
        }
        if (at != copyFrom_) {
            CopyUpTo(at);
        }
        at = AfterLineBreak(at);
        copyFrom_ = at;
        ++breaks_;
        return true;
    }

    // Passes text between fields, with the blanks and line breaks in it, up to the next "<",
    // where no other stop than ":", ";" and "=" comes before it (see the top of this file). Gives
    // that "<", or null where the scan stops. Out of line, as such text is seldom met.
    [[gnu::noinline]] const char* PassText(const char* at) {
        for (;;) {
            const char* end = NextStop(at);
            for (; *end == ':' || *end == ';' || *end == '='; end = NextStop(end + 1)) {
                if (*end != ';' && !PassNameEnd(end)) {
                    Stop(TOutcome::NotTaken);
                    return nullptr;
                }
            }
            if (end == end_) {
                StopAtEnd();
                return nullptr;
            }
            if (*end == '<') {
                return end;
            }
            if (*end == '>' && PassCloser(end)) {
                at = end + 1;
                continue;
            }
            if (!IsLineBreak(*end)) {
                Stop(TOutcome::NotTaken);
                return nullptr;
            }
            at = end;
            if (!PassBreak(at)) {
                return nullptr;
            }
        }
    }

    // Whether the ">" at Closer in text between fields is passed as text: no marker ends there
    // in the record that the steps see, or the one that taking out the last COMMENT would have
    // joined is kept apart by a blank at its seam, as the merge keeps it. The merge puts the
    // blanks in from the last seam, each seeing those after it: where no other join lies within
    // the four characters kept before the seam, that is the blank put here.
    bool PassCloser(const char* closer) {
        constexpr std::size_t kReach = kCapitalMarker.size() - 1;
        const auto own = static_cast<std::size_t>(closer - copyFrom_);
        // Four characters of the record's own before it: a marker there would be the source's.
        if (own >= kReach) {
            return true;
        }
        // Near any other join, the steps see other text before it than the output holds:
        // assembly joins the source's lines, values of fields taken out among them.
        if (copyFrom_ != commentRest_) {
            return false;
        }
        // The text from the seam up to the ">" holds no other stop, so a marker would be the
        // five characters that end with it, the first of them kept before the seam, where the
        // output ends.
        const std::size_t kept = kReach - own;
        const std::size_t keptInRecord = out_.Size() - outStart_;
        if (keptInRecord < kept) {
            return true;
        }
        // Four bytes from the seam are readable, padding following the bytes scanned.
        std::array<char, sizeof(std::uint64_t)> joined{};
        std::memcpy(joined.data() + kept, copyFrom_, kReach);
        text_buffer_detail::CopyText(joined.data(), out_.View().substr(out_.Size() - kept));
        if (!IsMarkerAt(joined.data())) {
            return true;
        }
        // The characters before the seam must be the record's own: four of them, or all the
        // record's text kept so far (a COMMENT right after another one, whose seam it shares, is
        // left to the step-by-step rule).
        if (commentOwnBefore_ < kReach && commentOwnBefore_ != keptInRecord) {
            return false;
        }
        out_ += ' ';
        ++commentsParted_;
        return true;
    }

    // Notes a ":" or "=" of text between fields as in a value, where every step sees the
    // characters before it as they stand here; false where a step may see others. Those are the
    // record's own from where the copy last went on: no line break was dropped nor field taken
    // out among them. In front of the first field, only blanks and breaks come before them.
    bool PassNameEnd(const char* at) {
        const std::ptrdiff_t own = at - copyFrom_;
        if (own >= kLongestName) {
            NoteStop(at);
            return true;
        }
        if (!std::all_of(begin_, copyFrom_, IsBlankOrBreak)) {
            return false;
        }
        // Fewer than four spell no "BAND" or "FREQ", the names that no "<" starts, also after the
        // frequency step's field when it goes in front of the record: its value ends in "KHz" or
        // in the blank after the comment for all QSOs.
        if (own >= 4) {
            NoteStop(at);
        }
        return true;
    }

    // Text: a "<" that starts no tag, the next stop being a "<" (Colon).
    enum class TTagRead { Field, Marker, CutMarker, Text, Stop };

    TTagRead ReadTag(const char* at, const char* colon, TTag& tag) {
        const char* const name = at + 1;
        // Most tags have a name, then ":", one or two digits and ">", read here at once.
        const std::uint32_t after = WordAt(colon);
        const unsigned first = DigitValue(colon[1]);
        std::uint64_t length = first;
        const char* gt = colon + 2;
        if ((after & 0xFF'00FF) != (':' | '>' << 16) || first > 9 || colon == name) {
            if ((after & 0xFF00'00FF) == (':' | '>' << 24) && first <= 9 &&
                DigitValue(colon[2]) <= 9 && colon != name) {
                length = first * 10 + DigitValue(colon[2]);
                gt = colon + 3;
            } else if (*colon == '<' && colon != end_) {
                // Text up to the next "<", as between fields.
                return TTagRead::Text;
            } else if (!ReadOtherTag(at, colon, gt, length)) {
                return TTagRead::Stop;
            } else if (gt == nullptr) {
                return length == 0 ? TTagRead::Marker : TTagRead::CutMarker;
            }
        }
        tag.Begin = at;
        tag.Name = std::string_view(name, static_cast<std::size_t>(colon - name));
        tag.ValueBegin = gt + 1;
        // A value shorter than the window ends in the padding at the latest: whether it ends
        // before End is seen where it is passed.
        if (length >= kShortValue && length >= static_cast<std::uint64_t>(end_ - tag.ValueBegin)) {
            StopAtEnd();
            return TTagRead::Stop;
        }
        tag.ValueEnd = tag.ValueBegin + length;
        return TTagRead::Field;
    }

    // Reads a tag that is not one of the most: the marker (Gt then null), a length of more digits
    // or a data type; false where the scan cannot go on.
    bool ReadOtherTag(const char* at, const char* colon, const char*& gt, std::uint64_t& length) {
        const char* const name = at + 1;
        if (*colon != ':' || colon == name) {
            // The marker's name is the only one that a ">" ends; its letters are no stops. It
            // leaves Length 0, or 1 where a line break cuts it.
            gt = nullptr;
            length = 0;
            if (IsMarkerAt(at)) {
                return true;
            }
            if (IsLineBreak(*colon)) {
                length = 1;
                return ReadCutMarker(at, colon);
            }
            return colon == end_ ? StopAtEnd() : Stop(TOutcome::NotTaken);
        }
        gt = colon + 1;
        return ReadLengthAndType(gt, length);
    }

    // Reads the end marker at At that the line break at LineBreak cuts: the part before the
    // break ends the line, and the rest follows over the next lines, each but the last holding
    // nothing but a part of it (empty lines too), as assembly joins them. False where there is
    // none, or where the bytes at hand end before the rest. Out of line, as is the end of such a
    // record: markers are seldom cut.
    [[gnu::noinline]] bool ReadCutMarker(const char* at, const char* lineBreak) {
        const auto head = static_cast<std::size_t>(lineBreak - at);
        if (head >= kCapitalMarker.size() || !IsEndOfRecordPart(std::string_view(at, head), 0)) {
            return Stop(TOutcome::NotTaken);
        }
        std::memcpy(cutMarker_.Text.data(), at, head);
        std::size_t joined = head;
        for (const char* line = lineBreak;;) {
            // A CR at the end of the bytes at hand: its LF, if any, comes with the bytes asked for.
            line = AfterLineBreak(line);
            ++breaks_;
            const std::size_t missing = kCapitalMarker.size() - joined;
            // Mostly the line starts with the whole rest.
            if (static_cast<std::size_t>(end_ - line) >= missing &&
                IsEndOfRecordPart(std::string_view(line, missing), joined)) {
                std::memcpy(cutMarker_.Text.data() + joined, line, missing);
                cutMarker_.End = line + missing;
                return true;
            }
            // Else it must hold only the next part, or nothing, up to its break.
            std::size_t size = 0;
            while (size < missing && line + size != end_ && !IsLineBreak(line[size])) {
                ++size;
            }
            if (size < missing && line + size == end_) {
                return StopAtEnd();
            }
            if (!IsEndOfRecordPart(std::string_view(line, size), joined)) {
                return Stop(TOutcome::NotTaken);
            }
            std::memcpy(cutMarker_.Text.data() + joined, line, size);
            joined += size;
            line += size;
        }
    }

    // Reads the digits from At and a data type after them, if any: At ends at the tag's ">".
    bool ReadLengthAndType(const char*& at, std::uint64_t& length) {
        const char* const digits = at;
        length = 0;
        for (; DigitValue(*at) <= 9; ++at) {
            length = length * 10 + DigitValue(*at);
            if (length > INT_MAX) {
                return Stop(TOutcome::NotTaken);
            }
        }
        if (at == end_) {
            return StopAtEnd();
        }
        if (at == digits) {
            return Stop(TOutcome::NotTaken);
        }
        if (*at == ':') {
            const char* const type = at + 1;
            at = FindStop(type);
            if (at == end_) {
                return StopAtEnd();
            }
            if (at == type) {
                return Stop(TOutcome::NotTaken);
            }
        }
        return *at == '>' || Stop(TOutcome::NotTaken);
    }

    // Passes the value and the blanks and breaks after it: At ends at the next "<", Colon at the
    // first stop after that. Mostly the stops already looked at show a value with nothing to
    // note, then one blank and the "<" with the end of the name after it, or a blank and a line
    // break between fields.
    bool PassValueAndGap(const TTag& tag, const char*& at, const char*& colon) {
        const auto length = static_cast<std::size_t>(tag.ValueEnd - tag.ValueBegin);
        if (length < kShortValue) {
            // A value that End cuts holds End's "<", or ends right before it.
            const std::uint64_t stops = window_.From(tag.ValueBegin, length + 2);
            // The first stop after the value's start stands in the second place after it (the
            // top bit, set so that the count has a bit to stop at, lies farther).
            if (std::countr_zero(stops | std::uint64_t{1} << 63) == static_cast<int>(length) + 1) {
                if (IsBlankAndOpen(tag.ValueEnd)) {
                    at = tag.ValueEnd + 1;
                    // No stop follows End's "<", so that it is End only where none follows in
                    // the stops looked at.
                    if (const std::uint64_t rest = stops & (stops - 1); rest != 0) {
                        colon = tag.ValueBegin + std::countr_zero(rest);
                        return true;
                    }
                    if (at == end_) {
                        return StopAtEnd();
                    }
                    colon = FindStop(window_.End());
                    return true;
                }
                // Its blank is kept, the CR LF dropped.
                if (StartsWith(tag.ValueEnd, WordOf(" \r\n<"), 0xFFFF'FFFF)) {
                    CopyUpTo(tag.ValueEnd + 1);
                    at = tag.ValueEnd + 3;
                    copyFrom_ = at;
                    ++breaks_;
                    if (at == end_) {
                        return StopAtEnd();
                    }
                    colon = FindStop(at + 1);
                    return true;
                }
            }
        }
        // The value with the place after it, where the next "<" is looked for.
        if (tag.ValueEnd >= end_) {
            return StopAtEnd();
        }
        if (!PassValue(tag)) {
            return false;
        }
        at = tag.ValueEnd;
        if (!PassGap(at)) {
            return false;
        }
        if (at == end_) {
            return StopAtEnd();
        }
        colon = FindStop(at + 1);
        return true;
    }

    // Looks at the stops in the value for "BAND:", "FREQ=", line breaks and a "<".
    bool PassValue(const TTag& tag) {
        for (const char* at = FindStop(tag.ValueBegin); at < tag.ValueEnd; at = FindStop(at + 1)) {
            if (*at == '<') {
                return PassValueFromOpen(at, tag.ValueEnd);
            }
            NoteStop(at);
        }
        return true;
    }

    // The rest of a value from a "<" in it, which is text to every step unless a step could
    // find a tag or the marker there. Place by place and out of line: values seldom hold a "<",
    // and the scan of those that do not keeps its registers.
    [[gnu::noinline]] bool PassValueFromOpen(const char* at, const char* valueEnd) {
        for (; at < valueEnd; ++at) {
            if (*at != '<') {
                NoteStop(at);
            } else if (MayStartTag(at)) {
                return Stop(TOutcome::NotTaken);
            }
        }
        return true;
    }

    // Notes what a stop other than a "<", in a value or in text between fields, tells: "BAND:",
    // "FREQ=", a line break.
    void NoteStop(const char* at) {
        switch (*at) {
            case ':':
                bandText_ = bandText_ || FollowsWord(at, kBand);
                break;
            case '=':
                if (firstFrequency_ == nullptr && FollowsWord(at, kFreq)) {
                    firstFrequency_ = at + 1;
                }
                break;
            case '\n':
                ++breaks_;
                break;
            case '\r':
                breaks_ += at[1] == '\n' ? 0 : 1;
                break;
            default:
                break;
        }
    }

    // Notes the field's value where the rewriting reads it, and leaves out of the copy the
    // fields that it takes out: every COMMENT, the first NAME and the first QTH.
    void Take(const TTag& tag) {
        const std::string_view value(tag.ValueBegin,
                                     static_cast<std::size_t>(tag.ValueEnd - tag.ValueBegin));
        switch (KindOf(tag.Name)) {
            case TFieldKind::Comment:
                scratch_.Comments.push_back(value);
                TakeOutComment(tag);
                break;
            case TFieldKind::Name:
                TakeFirst(name_, value, tag);
                break;
            case TFieldKind::Qth:
                TakeFirst(qth_, value, tag);
                break;
            case TFieldKind::Freq:
                frequency_ = frequency_.value_or(value);
                break;
            case TFieldKind::QsoDate:
                date_ = date_.value_or(value);
                break;
            case TFieldKind::Other:
                // Its name may end in "BAND" (only another field's does): "BAND:" with its ":".
                bandText_ |=
                    tag.Name.size() >= 4 && FollowsWord(tag.Name.data() + tag.Name.size(), kBand);
                break;
        }
    }
    void TakeFirst(std::optional<std::string_view>& first, std::string_view value,
                   const TTag& tag) {
        if (!first) {
            first = value;
            TakeOut(tag);
        }
    }
    void TakeOut(const TTag& tag) {
        CopyUpTo(tag.Begin);
        copyFrom_ = tag.ValueEnd;
    }
    // Notes too the record's own text kept in front of the COMMENT, for the seam's blank.
    void TakeOutComment(const TTag& tag) {
        commentOwnBefore_ = static_cast<std::size_t>(tag.Begin - copyFrom_);
        TakeOut(tag);
        commentRest_ = tag.ValueEnd;
    }

    // Finish for the marker that ReadCutMarker read, noting where the record's first text is:
    // assembly tells of the join on that line.
    [[gnu::noinline]] TFastRecord FinishCut(const char* marker,
                                            const FastRewriter::TRunComment& comment) {
        return Finish<true>(marker, comment);
    }

    // Tells of a mend of the record, on the line of its first text.
    void Mended(std::string_view text, std::size_t times) {
        scratch_.Mends.push_back({breaksBefore_ + LineBreaksBeforeText(begin_), text, times});
    }
    // The mends of a record that is kept, or dropped by the date filter before any rewriting:
    // assembly's join first, then the merge's blanks.
    template <bool Cut>
    void TellMends(bool kept) {
        if constexpr (Cut) {
            Mended(kMarkerJoinedMend, 1);
        }
        if (commentsParted_ != 0) {
            TellCommentsParted(kept);
        }
    }
    [[gnu::noinline]] void TellCommentsParted(bool kept) {
        static const std::string text = MarkerKeptApartMend("COMMENT");
        if (kept) {
            Mended(text, commentsParted_);
        }
        commentsParted_ = 0;
    }

    // Ends the record at its marker, which starts at Marker; Cut: ReadCutMarker read it. Built
    // for each apart, so that a whole marker's way is as short as it can be.
    template <bool Cut>
    TFastRecord Finish(const char* marker, const FastRewriter::TRunComment& comment) {
        // The marker's text, joined where a line break cut it, and where it ends in the bytes.
        const char* const markerText = Cut ? cutMarker_.Text.data() : marker;
        const char* const afterMarker = Cut ? cutMarker_.End : marker + kCapitalMarker.size();
        // Blanks and tabs after the marker stay with the record when only a line break or the end
        // of the input follows them; otherwise they start the next record.
        const char* rest = afterMarker;
        while (IsBlank(*rest)) {
            ++rest;
        }
        if (rest == end_ && !inputEnded_) {
            Stop(TOutcome::NeedsMore);
            return Stopped();
        }
        const char* const recordEnd = rest == end_ || IsLineBreak(*rest) ? rest : afterMarker;
        if (comment.Options.UseDateFilter && !PassesDateFilter(date_, comment.Options)) {
            out_.CutTo(outStart_);
            TellMends<Cut>(false);
            return Taken(TOutcome::Dropped, recordEnd);
        }
        CopyUpTo(marker);
        // The frequency step's comment: the frequency text, then the comment for all QSOs.
        const TStepTwo stepTwo{ReadFrequency(frequency_),
                               // It looks for the marker in capitals only: without them its field
                               // goes to the front of the record, and the steps after it meet that
                               // field first.
                               !IsCapitalMarkerAt(markerText)};
        std::optional<std::string_view> band;
        if (!AddedBand(stepTwo, comment, marker, band)) {
            Stop(TOutcome::NotTaken);
            return Stopped();
        }
        if (band) {
            out_ += *band;
        }
        AppendNotesField(out_, name_, qth_);
        AppendMergedComment(stepTwo, comment);
        // The marker and the blanks that stay with it, then the line end: mostly the source's own
        // CR LF, copied with them.
        const char* keptFrom = marker;
        if constexpr (Cut) {
            out_ += std::string_view(markerText, kCapitalMarker.size());
            keptFrom = afterMarker;
        }
        const auto kept = static_cast<std::size_t>(recordEnd - keptFrom);
        if (endsLine_ && StartsWith(recordEnd, WordOf("\r\n\0\0"), 0xFFFF)) {
            out_.AppendPadded(std::string_view(keptFrom, kept + 2));
        } else {
            out_.AppendPadded(std::string_view(keptFrom, kept));
            if (endsLine_) {
                out_ += "\r\n";
            }
        }
        TellMends<Cut>(true);
        return Taken(TOutcome::Kept, recordEnd);
    }

    // The frequency step's COMMENT field: its frequency text, if any, then the comment for all
    // QSOs; and whether it stands in front of the record.
    struct TStepTwo {
        std::optional<TFrequency> Frequency;
        bool InFront;
        bool Adds(const FastRewriter::TRunComment& comment) const {
            return Frequency || comment.Given;
        }
        // Appends its value.
        void AppendTo(TextCursor& out, const FastRewriter::TRunComment& comment) const {
            if (Frequency) {
                AppendFrequencyText(out, *Frequency);
                out += comment.AfterBlank;
            } else if (comment.Given) {
                out += comment.Options.CommentText;
            }
        }
    };

    // The BAND field that the band step adds to the record, which it sees with the frequency
    // step's field in front of it or at its marker; false for the rare record whose band would
    // depend on its text in front of its first field, left to the step-by-step rule.
    bool AddedBand(const TStepTwo& stepTwo, const FastRewriter::TRunComment& comment,
                   const char* marker, std::optional<std::string_view>& band) const {
        const bool addsStepTwo = stepTwo.Adds(comment);
        if (bandText_ || (addsStepTwo && comment.HasBandText)) {
            return true;
        }
        if (addsStepTwo && (stepTwo.InFront || firstFrequency_ == nullptr)) {
            // That field's "FREQ=" comes first, if it has one; mostly its frequency text
            // follows it.
            if (stepTwo.Frequency) {
                band = BandOfFrequency(*stepTwo.Frequency);
                return true;
            }
            if (const std::size_t at = comment.FrequencyText; at != kNone) {
                const std::string_view text = comment.Options.CommentText;
                if (text.size() - at < 9) {
                    return false;
                }
                band = BandField(text.substr(at + 5));
                return true;
            }
        }
        if (firstFrequency_ == nullptr) {
            return true;
        }
        // The four characters after the record's first "FREQ=". Those before the marker are the
        // record's own where no line break was dropped; any after it start with the frequency
        // step's "<COMMENT:" or the marker "<EOR>", which hold no blank in four characters, so
        // that they leave no megahertz part either way.
        const auto beforeMarker =
            std::min<std::size_t>(4, static_cast<std::size_t>(marker - firstFrequency_));
        if (std::any_of(firstFrequency_, firstFrequency_ + beforeMarker, IsLineBreak)) {
            return false;
        }
        band = BandField(std::string_view(firstFrequency_, beforeMarker));
        return true;
    }

    // The one COMMENT field that the merge leaves: the values of the record's own, with the
    // frequency step's in front of them or after them. Without a field of the record's own, it
    // is the frequency text and what the comment for all QSOs always gives.
    void AppendMergedComment(const TStepTwo& stepTwo, const FastRewriter::TRunComment& comment) {
        if (scratch_.Comments.empty()) {
            if (stepTwo.Frequency) {
                AppendTag(out_, "<COMMENT:",
                          stepTwo.Frequency->TextSize() + comment.AfterFrequency.size());
                AppendFrequencyText(out_, *stepTwo.Frequency);
                out_ += comment.AfterFrequency;
            } else if (comment.Given) {
                AppendField(out_, "<COMMENT:", comment.AloneMerged);
            }
            return;
        }
        const std::size_t opening = out_.Size();
        out_ += kMergedCommentOpening;
        const auto joinStepTwo = [&] {
            out_ += ' ';
            stepTwo.AppendTo(out_, comment);
        };
        const bool addsStepTwo = stepTwo.Adds(comment);
        if (addsStepTwo && stepTwo.InFront) {
            joinStepTwo();
        }
        // The values lie in the bytes scanned, which padding follows.
        for (const std::string_view value : scratch_.Comments) {
            out_ += ' ';
            out_.AppendPadded(value);
        }
        if (addsStepTwo && !stepTwo.InFront) {
            joinStepTwo();
        }
        CloseMergedCommentField(out_, opening);
    }

    const char* const end_;
    const bool inputEnded_;
    const bool endsLine_;
    TextCursor out_;
    FastRewriter::TScratch& scratch_;
    const std::int64_t& breaksBefore_;
    TStopWindow<Masks> window_;
    // The record's, set at its start.
    const char* begin_ = nullptr;
    std::size_t outStart_ = 0;
    const char* copyFrom_ = nullptr;
    std::int64_t breaks_ = 0;
    TOutcome outcome_ = TOutcome::NotTaken;
    // The record's marker where a line break cuts it: its rest ends at End.
    struct TCutMarker {
        const char* End = nullptr;
        std::array<char, 8> Text{};  // joined, and zero bytes after it
    } cutMarker_;
    // The last COMMENT taken out: the record's own characters kept right in front of it, and
    // where the copy goes on after it, which for a COMMENT of a record before lies before the
    // record scanned; and the blanks put at such seams, counted until the record's scan ends.
    std::size_t commentOwnBefore_ = 0;
    const char* commentRest_ = nullptr;
    std::size_t commentsParted_ = 0;
    bool bandText_ = false;
    const char* firstFrequency_ = nullptr;  // right after the first "FREQ=" of a value
    std::optional<std::string_view> date_;
    std::optional<std::string_view> frequency_;
    std::optional<std::string_view> name_;
    std::optional<std::string_view> qth_;
};

template <typename Masks>
TFastRun ScanRecords(std::string_view bytes, bool inputEnded, TextBuffer& out, std::size_t outLimit,
                     const FastRewriter::TRunComment& comment, FastRewriter::TScratch& scratch) {
    TFastRun run{TOutcome::Kept, 0, 0, 0};
    scratch.Mends.clear();
    TRecordScan<Masks> scan(bytes, inputEnded, true, out, scratch, run.LineBreaks);
    while (scan.OutSize() < outLimit) {
        const TFastRecord record = scan.Run(bytes.data() + run.Size, comment);
        if (record.Outcome == TOutcome::Kept) {
            ++run.Written;
        } else if (record.Outcome != TOutcome::Dropped && record.Outcome != TOutcome::InputEnded) {
            run.Stop = record.Outcome;
            break;
        }
        run.Size += record.Size;
        run.LineBreaks += record.LineBreaks;
        if (record.Outcome == TOutcome::InputEnded) {
            run.Stop = record.Outcome;
            break;
        }
    }
    return run;
}

// A record scanned alone is the first of its bytes.
constexpr std::int64_t kNoBreaksBefore = 0;

// Each scan built whole into one function, so that the SSE2 and AVX2 ones are built for their
// instructions throughout.
[[gnu::flatten]] TFastRecord ScanPlain(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                       const FastRewriter::TRunComment& comment,
                                       FastRewriter::TScratch& scratch) {
    return TRecordScan<PlainScanMasks>(bytes, inputEnded, false, out, scratch, kNoBreaksBefore)
        .Run(bytes.data(), comment);
}

[[gnu::flatten]] TFastRun ScanRecordsPlain(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                           std::size_t outLimit,
                                           const FastRewriter::TRunComment& comment,
                                           FastRewriter::TScratch& scratch) {
    return ScanRecords<PlainScanMasks>(bytes, inputEnded, out, outLimit, comment, scratch);
}

#if defined(CORVANE_HAS_X86_SCANS)
[[gnu::target("sse2"), gnu::flatten]] TFastRecord ScanSse2(std::string_view bytes, bool inputEnded,
                                                           TextBuffer& out,
                                                           const FastRewriter::TRunComment& comment,
                                                           FastRewriter::TScratch& scratch) {
    return TRecordScan<Sse2ScanMasks>(bytes, inputEnded, false, out, scratch, kNoBreaksBefore)
        .Run(bytes.data(), comment);
}

[[gnu::target("sse2"), gnu::flatten]] TFastRun ScanRecordsSse2(
    std::string_view bytes, bool inputEnded, TextBuffer& out, std::size_t outLimit,
    const FastRewriter::TRunComment& comment, FastRewriter::TScratch& scratch) {
    return ScanRecords<Sse2ScanMasks>(bytes, inputEnded, out, outLimit, comment, scratch);
}

// With AVX2 the bit instructions that came with it build the scan's own steps in fewer
// instructions: shifts by a count in any register, a word's lowest bit cleared in one.
[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] TFastRecord ScanAvx2(
    std::string_view bytes, bool inputEnded, TextBuffer& out,
    const FastRewriter::TRunComment& comment, FastRewriter::TScratch& scratch) {
    return TRecordScan<Avx2ScanMasks>(bytes, inputEnded, false, out, scratch, kNoBreaksBefore)
        .Run(bytes.data(), comment);
}

[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] TFastRun ScanRecordsAvx2(
    std::string_view bytes, bool inputEnded, TextBuffer& out, std::size_t outLimit,
    const FastRewriter::TRunComment& comment, FastRewriter::TScratch& scratch) {
    return ScanRecords<Avx2ScanMasks>(bytes, inputEnded, out, outLimit, comment, scratch);
}
#endif

// The scan that this processor runs.
TScanWidth RecordScanWidth() {
#if defined(CORVANE_HAS_X86_SCANS)
    if (ScanWidth() == TScanWidth::Avx2 && !HasBitInstructions()) {
        return TScanWidth::Sse2;
    }
#endif
    return ScanWidth();
}

// The merged COMMENT value of Text alone, as the merge gives it after a " ".
std::string MergedAlone(std::string_view text) {
    TextBuffer joinedText;
    TextCursor joined(joinedText);
    joined += ' ';
    joined += text;
    return std::string(MergedCommentValue(joined));
}

FastRewriter::TRunComment RunComment(const TRewriteOptions& options) {
    const std::string_view text = options.CommentText;
    const bool given = text != " ";
    return {options, given, FindTagFrom(text, "BAND:", 0) != kNone, FindTagFrom(text, "FREQ=", 0),
            given ? MergedAlone(text) : std::string(),
            // A frequency text holds no two blanks side by side and ends in a letter, so the
            // merge leaves it as it is and shrinks only what follows it.
            given ? MergedAlone(" " + std::string(text)) : std::string(),
            given ? " " + std::string(text) : std::string()};
}

}  // namespace

FastRewriter::FastRewriter(const TRewriteOptions& options)
    : comment_(RunComment(options)),
      // A "<" in the comment for all QSOs is a field that the later steps would find in the
      // frequency step's field: only the step-by-step rule reads that right.
      takesRecords_(options.CommentText.find('<') == std::string::npos),
      width_(RecordScanWidth()) {}

TFastRecord FastRewriter::Rewrite(std::string_view bytes, bool inputEnded, TextBuffer& out) {
    if (!takesRecords_) {
        return {TOutcome::NotTaken, 0, 0};
    }
    scratch_.Mends.clear();
#if defined(CORVANE_HAS_X86_SCANS)
    switch (width_) {
        case TScanWidth::Avx2:
            return ScanAvx2(bytes, inputEnded, out, comment_, scratch_);
        case TScanWidth::Sse2:
            return ScanSse2(bytes, inputEnded, out, comment_, scratch_);
        case TScanWidth::Plain:
            break;
    }
#endif
    return ScanPlain(bytes, inputEnded, out, comment_, scratch_);
}

TFastRun FastRewriter::RewriteRecords(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                      std::size_t outLimit) {
    if (!takesRecords_) {
        return {TOutcome::NotTaken, 0, 0, 0};
    }
#if defined(CORVANE_HAS_X86_SCANS)
    switch (width_) {
        case TScanWidth::Avx2:
            return ScanRecordsAvx2(bytes, inputEnded, out, outLimit, comment_, scratch_);
        case TScanWidth::Sse2:
            return ScanRecordsSse2(bytes, inputEnded, out, outLimit, comment_, scratch_);
        case TScanWidth::Plain:
            break;
    }
#endif
    return ScanRecordsPlain(bytes, inputEnded, out, outLimit, comment_, scratch_);
}

}  // namespace corvane
