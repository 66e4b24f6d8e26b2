// One scan per record: tags, values and line breaks are found sixteen places at a time, the
// record's text goes to the output in the same pass without the fields that the rewriting takes
// out and the breaks between fields, and the added fields follow it. A record is well formed here,
// so a search for a tag finds exactly the fields read, no removal can join text into a new tag,
// and every insertion lands in front of the end marker (or, for the frequency step's field when the
// marker is not in capitals, at the front, only to be taken out again by the merge): the five steps
// reduce to copying the record without the fields taken, then BAND, NOTES and the merged COMMENT.
#include "FastRewrite.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>

#include "FieldKind.h"
#include "FieldOperations.h"
#include "ProcessorFeatures.h"
#include "RewriteRules.h"
#include "ScanMasks.h"

namespace corvane {

namespace {

using TOutcome = TFastRecord::TOutcome;

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kCapitalMarker = "<EOR>";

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

// Whether the four characters before At are Capitals, letters in any case.
inline bool FollowsWord(const char* at, std::uint32_t capitals) {
    std::uint32_t word = 0;
    std::memcpy(&word, at - 4, sizeof word);
    return (word & 0xDFDFDFDFu) == capitals;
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

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// A tag as the scan read it: Begin is its "<", the value runs from ValueBegin to ValueEnd.
struct TTag {
    const char* Begin;
    std::string_view Name;
    const char* ValueBegin;
    const char* ValueEnd;
};

// The scan of one record from Begin, which End ends: End holds a "<", and readable padding
// follows it. Every step that cannot go on sets the outcome and gives false.
template <typename Masks>
class TRecordScan {
  public:
    TRecordScan(std::string_view bytes, bool inputEnded, TextBuffer& out,
                FastRewriter::TScratch& scratch)
        : begin_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          inputEnded_(inputEnded),
          out_(out),
          scratch_(scratch),
          outStart_(out.Size()),
          copyFrom_(begin_) {}

    TFastRecord Run(const TRewriteOptions& options) {
        scratch_.Comments.clear();
        const char* at = begin_;
        if (!PassGap(at)) {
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
        for (;;) {
            // At a "<" within the bytes.
            if (end_ - at < static_cast<std::ptrdiff_t>(kCapitalMarker.size())) {
                StopAtEnd();
                return Stopped();
            }
            if (IsMarkerAt(at)) {
                return Finish(at, options);
            }
            TTag tag{};
            if (!ReadTag(at, tag) || !PassValue(tag)) {
                return Stopped();
            }
            Take(tag);
            at = tag.ValueEnd;
            if (!PassGap(at)) {
                return Stopped();
            }
            if (at == end_) {
                StopAtEnd();
                return Stopped();
            }
        }
    }

  private:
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
        return {outcome_, 0, 0};
    }

    // Copies the record's text from where copying stopped up to End.
    void CopyUpTo(const char* end) {
        out_ += std::string_view(copyFrom_, static_cast<std::size_t>(end - copyFrom_));
    }

    // Passes blanks, tabs and line breaks up to the next "<" (or End); the breaks are dropped.
    bool PassGap(const char*& at) {
        for (;;) {
            const char c = *at;
            if (c == '<') {
                return true;
            }
            if (c == ' ' || c == '\t') {
                ++at;
                continue;
            }
            if (!IsLineBreak(c)) {
                return Stop(TOutcome::NotTaken);
            }
            // A CR's LF may still be to come.
            if (c == '\r' && at + 1 == end_ && !inputEnded_) {
                return Stop(TOutcome::NeedsMore);
            }
            CopyUpTo(at);
            at += c == '\r' && at[1] == '\n' ? 2 : 1;
            copyFrom_ = at;
            ++breaks_;
        }
    }

    // The first "<", ">", ":", "=", CR or LF at or after At; End at the latest.
    static const char* FindStop(const char* at) {
        for (;; at += kScanBlock) {
            if (const unsigned stops = Masks::At(at).Stops; stops != 0) {
                return at + std::countr_zero(stops);
            }
        }
    }

    bool ReadTag(const char* at, TTag& tag) {
        const char* const name = at + 1;
        const char* const colon = FindStop(name);
        if (colon == end_) {
            return StopAtEnd();
        }
        if (*colon != ':' || colon == name) {
            return Stop(TOutcome::NotTaken);
        }
        const char* p = colon + 1;
        std::uint64_t length = 0;
        for (; IsDigit(*p); ++p) {
            length = length * 10 + static_cast<unsigned>(*p - '0');
            if (length > INT_MAX) {
                return Stop(TOutcome::NotTaken);
            }
        }
        if (p == end_) {
            return StopAtEnd();
        }
        if (p == colon + 1) {
            return Stop(TOutcome::NotTaken);
        }
        if (*p == ':') {
            const char* const type = p + 1;
            p = FindStop(type);
            if (p == end_) {
                return StopAtEnd();
            }
            if (p == type) {
                return Stop(TOutcome::NotTaken);
            }
        }
        if (*p != '>') {
            return Stop(TOutcome::NotTaken);
        }
        tag.Begin = at;
        tag.Name = std::string_view(name, static_cast<std::size_t>(colon - name));
        tag.ValueBegin = p + 1;
        // The value with the place after it, where the next "<" is looked for.
        if (length >= static_cast<std::uint64_t>(end_ - tag.ValueBegin)) {
            return StopAtEnd();
        }
        tag.ValueEnd = tag.ValueBegin + length;
        if (tag.Name.size() >= 4 && FollowsWord(colon, kBand)) {
            bandText_ = true;
        }
        return true;
    }

    // Looks at the value for a "<", "BAND:", "FREQ=" and line breaks.
    bool PassValue(const TTag& tag) {
        for (const char* block = tag.ValueBegin; block < tag.ValueEnd; block += kScanBlock) {
            unsigned stops = Masks::At(block).Stops;
            const auto left = static_cast<std::size_t>(tag.ValueEnd - block);
            if (left < kScanBlock) {
                stops &= (1u << left) - 1;
            }
            for (; stops != 0; stops &= stops - 1) {
                const char* const at = block + std::countr_zero(stops);
                switch (*at) {
                    case '<':
                        return Stop(TOutcome::NotTaken);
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
        }
        return true;
    }

    // Notes the field's value where the rewriting reads it, and leaves out of the copy the
    // fields that it takes out: every COMMENT, the first NAME and the first QTH.
    void Take(const TTag& tag) {
        const std::string_view value(tag.ValueBegin,
                                     static_cast<std::size_t>(tag.ValueEnd - tag.ValueBegin));
        switch (KindOf(tag.Name)) {
            case TFieldKind::Comment:
                scratch_.Comments.push_back(value);
                TakeOut(tag);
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

    TFastRecord Finish(const char* marker, const TRewriteOptions& options) {
        // Blanks and tabs after the marker stay with the record when only a line break or the end
        // of the input follows them; otherwise they start the next record.
        const char* const afterMarker = marker + kCapitalMarker.size();
        const char* rest = afterMarker;
        while (*rest == ' ' || *rest == '\t') {
            ++rest;
        }
        if (rest == end_ && !inputEnded_) {
            Stop(TOutcome::NeedsMore);
            return Stopped();
        }
        const char* const recordEnd = rest == end_ || IsLineBreak(*rest) ? rest : afterMarker;
        if (options.UseDateFilter && !PassesDateFilter(date_, options)) {
            out_.CutTo(outStart_);
            return Taken(TOutcome::Dropped, recordEnd);
        }
        CopyUpTo(marker);
        const std::string_view markerAndRest(marker, static_cast<std::size_t>(recordEnd - marker));
        TextBuffer& stepTwo = scratch_.StepTwoComment;
        stepTwo.Clear();
        const bool addsStepTwo = AppendFrequencyComment(stepTwo, frequency_, options);
        // The frequency step looks for the marker in capitals only: without them its field goes
        // to the front of the record, and the steps after it meet that field first.
        const bool stepTwoInFront = markerAndRest.compare(0, 5, kCapitalMarker) != 0;
        std::optional<std::string_view> band;
        if (!AddedBand(addsStepTwo, stepTwoInFront, marker, options, band)) {
            Stop(TOutcome::NotTaken);
            return Stopped();
        }
        if (band) {
            out_ += *band;
        }
        AppendNotesField(out_, name_, qth_);
        TextBuffer& joined = scratch_.Joined;
        joined.Clear();
        const auto join = [&](std::string_view comment) {
            joined += ' ';
            joined += comment;
        };
        if (addsStepTwo && stepTwoInFront) {
            join(stepTwo.View());
        }
        std::for_each(scratch_.Comments.begin(), scratch_.Comments.end(), join);
        if (addsStepTwo && !stepTwoInFront) {
            join(stepTwo.View());
        }
        if (joined.Size() != 0) {
            AppendMergedCommentField(out_, joined);
        }
        out_ += markerAndRest;
        return Taken(TOutcome::Kept, recordEnd);
    }

    // The BAND field that the band step adds to the record, which it sees with the frequency
    // step's field in front of it or at its marker; false for the rare record whose band would
    // depend on its text in front of its first field, left to the step-by-step rule.
    bool AddedBand(bool addsStepTwo, bool stepTwoInFront, const char* marker,
                   const TRewriteOptions& options, std::optional<std::string_view>& band) const {
        // The frequency step's field holds a tag, a frequency text and the comment for all QSOs:
        // only that comment can hold a "BAND:".
        if (bandText_ || (addsStepTwo && FindTagFrom(options.CommentText, "BAND:", 0) != kNone)) {
            return true;
        }
        const std::string_view stepTwo = scratch_.StepTwoComment.View();
        const std::size_t inStepTwo = !addsStepTwo ? kNone
                                      : stepTwo.starts_with("Freq=")
                                          ? 0
                                          : FindTagFrom(stepTwo, "FREQ=", 0);
        if (inStepTwo != kNone && (stepTwoInFront || firstFrequency_ == nullptr)) {
            // That field's "FREQ=" comes first; mostly its frequency text follows it.
            if (stepTwo.size() - inStepTwo < 9) {
                return false;
            }
            band = BandField(stepTwo.substr(inStepTwo + 5));
            return true;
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

    const char* const begin_;
    const char* const end_;
    const bool inputEnded_;
    TextBuffer& out_;
    FastRewriter::TScratch& scratch_;
    const std::size_t outStart_;
    const char* copyFrom_;
    std::int64_t breaks_ = 0;
    TOutcome outcome_ = TOutcome::NotTaken;
    bool bandText_ = false;
    const char* firstFrequency_ = nullptr;  // right after the first "FREQ=" of a value
    std::optional<std::string_view> date_;
    std::optional<std::string_view> frequency_;
    std::optional<std::string_view> name_;
    std::optional<std::string_view> qth_;
};

// Each scan built whole into one function, so that the SSE2 one is built for SSE2 throughout.
[[gnu::flatten]] TFastRecord ScanPlain(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                       const TRewriteOptions& options,
                                       FastRewriter::TScratch& scratch) {
    return TRecordScan<PlainScanMasks>(bytes, inputEnded, out, scratch).Run(options);
}

#if defined(CORVANE_HAS_X86_SCANS)
[[gnu::target("sse2"), gnu::flatten]] TFastRecord ScanSse2(std::string_view bytes, bool inputEnded,
                                                           TextBuffer& out,
                                                           const TRewriteOptions& options,
                                                           FastRewriter::TScratch& scratch) {
    return TRecordScan<Sse2ScanMasks>(bytes, inputEnded, out, scratch).Run(options);
}
#endif

}  // namespace

FastRewriter::FastRewriter(const TRewriteOptions& options)
    : options_(options),
      // A "<" in the comment for all QSOs is a field that the later steps would find in the
      // frequency step's field: only the step-by-step rule reads that right.
      takesRecords_(options.CommentText.find('<') == std::string::npos),
      sse2_(ScanWidth() != TScanWidth::Plain) {}

TFastRecord FastRewriter::Rewrite(std::string_view bytes, bool inputEnded, TextBuffer& out) {
    if (!takesRecords_) {
        return {TOutcome::NotTaken, 0, 0};
    }
#if defined(CORVANE_HAS_X86_SCANS)
    if (sse2_) {
        return ScanSse2(bytes, inputEnded, out, options_, scratch_);
    }
#endif
    return ScanPlain(bytes, inputEnded, out, options_, scratch_);
}

}  // namespace corvane
