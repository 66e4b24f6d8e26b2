// Field operations over a record text; every position is found afresh on the current text.
#include "FieldOperations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "ProcessorFeatures.h"
#if defined(CORVANE_HAS_X86_SCANS)
#include <immintrin.h>
#endif

#include "AdifTag.h"
#include "ConversionError.h"
#include "WordBytes.h"

namespace corvane {

namespace {

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the value of a field lies: from its start, as many characters as its length says, but
// never past the record's end nor into the first end marker after its tag, so that no field
// read or taken out reaches into the marker, whatever its length or a lost ">" claims.
struct TValueSpan {
    std::size_t Begin;
    std::size_t End;
};

TValueSpan ValueSpanOf(std::string_view record, std::size_t tagIndex, const TFieldLength& length) {
    // The value starts at most just past the end.
    const auto begin = static_cast<std::size_t>(length.ValueStart - 1);
    const std::size_t end =
        begin + std::min(static_cast<std::size_t>(length.Length), record.size() - begin);
    // Only a marker that starts before the value's end is in the way: the search goes no
    // further, so taking many fields stays linear.
    const std::size_t searched = std::min(record.size(), end + kEndOfRecord.size() - 1);
    const std::size_t marker = FindTagFrom(record.substr(0, searched), kEndOfRecord, tagIndex);
    const std::size_t limit = std::min(marker, end);
    return {std::min(begin, limit), limit};
}

struct TLocatedField {
    std::size_t TagIndex;
    TValueSpan Value;
};

std::optional<TLocatedField> LocateField(std::string_view record, std::string_view tag) {
    const TextPosition position = FindTag(record, tag);
    if (position == 0) {
        return std::nullopt;
    }
    const TFieldLength length =
        ReadFieldLength(record, position, static_cast<std::ptrdiff_t>(tag.size()));
    const auto tagIndex = static_cast<std::size_t>(position - 1);
    return TLocatedField{tagIndex, ValueSpanOf(record, tagIndex, length)};
}

// Whether the text around Seam, where taking out a field joined the text around it, forms an
// end marker across it: the record would then gain a second end there.
bool JoinsAMarker(std::string_view text, std::size_t seam) {
    for (std::size_t start = seam > 4 ? seam - 4 : 0; start < seam; ++start) {
        if (IsEndOfRecordAt(text, start)) {
            return true;
        }
    }
    return false;
}

// Puts a blank at Seam when the join there forms an end marker; gives whether it did.
bool SeparateJoinedMarker(std::string& record, std::size_t seam) {
    if (!JoinsAMarker(record, seam)) {
        return false;
    }
    record.insert(seam, 1, ' ');
    return true;
}

// A letter, in either case, with an anchor character a fixed number of places after it.
struct TLetterAndAnchor {
    unsigned char LowerLetter;
    char Anchor;
};

// Where a scan block holds a pair: Candidates marks them, bit I for the place Block + I. The
// first goes to At.
bool TakeFirstCandidate(const char*& at, const char* block, unsigned candidates) {
    if (candidates == 0) {
        return false;
    }
    at = block + std::countr_zero(candidates);
    return true;
}

// Moves At to the next place (at most Last) where the pair stands, its anchor AnchorOffset
// places after the letter, and gives true. Gives false when there is none; At is then past Last,
// or, where the text from At is too short for a block, at the first of the places left unread.
bool SkipToLetterAndAnchor(const char*& at, const char* last, std::size_t anchorOffset,
                           TLetterAndAnchor pair) {
#if defined(__SSE2__)
    // Sixteen places at a time where the processor has SSE2, as every x86-64 one has.
    const __m128i caseBits = _mm_set1_epi8(0x20);
    const auto candidatesAt = [&](const char* block) {
        const __m128i letters =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), caseBits);
        const __m128i anchors =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + anchorOffset));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(letters, _mm_set1_epi8(static_cast<char>(pair.LowerLetter))),
            _mm_cmpeq_epi8(anchors, _mm_set1_epi8(pair.Anchor)))));
    };
    const char* const first = at;
    for (; last - at >= 16; at += 16) {
        if (TakeFirstCandidate(at, at, candidatesAt(at))) {
            return true;
        }
    }
    // The last places in one block that ends at Last. It overlaps places that this call read
    // and found no pair in, so a pair it finds lies at or after At.
    if (at <= last && last - first >= 15) {
        const char* const block = last - 15;
        if (TakeFirstCandidate(at, block, candidatesAt(block))) {
            return true;
        }
        at = last + 1;
        return false;
    }
#endif
    constexpr std::uint64_t kCaseBits = 0x2020202020202020;
    for (; last - at >= 8; at += 8) {
        const std::uint64_t letters = LoadWord(at) | kCaseBits;
        const std::uint64_t anchors = LoadWord(at + anchorOffset);
        const std::uint64_t candidates =
            EqualBytes(letters, pair.LowerLetter) &
            EqualBytes(anchors, static_cast<unsigned char>(pair.Anchor));
        if (candidates != 0) {
            at += std::countr_zero(candidates) / 8;
            return true;
        }
    }
    return false;
}

#if defined(CORVANE_HAS_X86_SCANS)
// The pairs among the thirty-two places from Block, bit I for the place Block + I.
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned WideCandidatesAt(
    const char* block, std::size_t anchorOffset, TLetterAndAnchor pair) {
    const __m256i letters = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block)), _mm256_set1_epi8(0x20));
    const __m256i anchors =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + anchorOffset));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(
        _mm256_cmpeq_epi8(letters, _mm256_set1_epi8(static_cast<char>(pair.LowerLetter))),
        _mm256_cmpeq_epi8(anchors, _mm256_set1_epi8(pair.Anchor)))));
}

// The same, thirty-two places at a time, for processors with AVX2; short rests as above.
[[gnu::target("avx2")]] bool SkipToLetterAndAnchorWide(const char*& at, const char* last,
                                                       std::size_t anchorOffset,
                                                       TLetterAndAnchor pair) {
    const char* const first = at;
    for (; last - at >= 32; at += 32) {
        if (TakeFirstCandidate(at, at, WideCandidatesAt(at, anchorOffset, pair))) {
            return true;
        }
    }
    // As in the narrow scan, one last block ends at Last.
    if (at <= last && last - first >= 31) {
        const char* const block = last - 31;
        if (TakeFirstCandidate(at, block, WideCandidatesAt(block, anchorOffset, pair))) {
            return true;
        }
        at = last + 1;
        return false;
    }
    return SkipToLetterAndAnchor(at, last, anchorOffset, pair);
}
#endif

// SkipToLetterAndAnchor at the widest the processor allows.
bool SkipToLetterAndAnchorFast(const char*& at, const char* last, std::size_t anchorOffset,
                               TLetterAndAnchor pair) {
#if defined(CORVANE_HAS_X86_SCANS)
    if (UseWideScans()) {
        return SkipToLetterAndAnchorWide(at, last, anchorOffset, pair);
    }
#endif
    return SkipToLetterAndAnchor(at, last, anchorOffset, pair);
}

// Whether Tag (in capitals) stands at At, letters compared in any case.
bool TagStandsAt(const char* at, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (UpperAscii(at[i]) != tag[i]) {
            return false;
        }
    }
    return true;
}

// The place of Tag's first character that has no case ("<", ":", "="); its size when none.
std::size_t CaselessPlace(std::string_view tag) {
    std::size_t place = 0;
    while (place < tag.size() && LowerAscii(tag[place]) != tag[place]) {
        ++place;
    }
    return place;
}

TLetterAndAnchor LetterAndAnchorOf(std::string_view tag, std::size_t anchor) {
    return {static_cast<unsigned char>(LowerAscii(tag[0])), tag[anchor]};
}

}  // namespace

std::size_t FindTagFrom(std::string_view text, std::string_view tag, std::size_t from) {
    if (tag.empty() || from > text.size() || text.size() - from < tag.size()) {
        return std::string_view::npos;
    }
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - tag.size());
    const auto found = [begin](const char* at) { return static_cast<std::size_t>(at - begin); };

    // Candidates come from the tag's first character that has no case, so the search stays
    // linear and mostly runs at memchr's speed.
    const std::size_t anchor = CaselessPlace(tag);
    const char* at = begin + from;
    if (anchor == tag.size()) {
        for (; at <= last; ++at) {
            if (TagStandsAt(at, tag)) {
                return found(at);
            }
        }
        return std::string_view::npos;
    }
    // A ":" stands in every ADIF tag: a tag that starts with a letter is then looked for with
    // that letter and the ":" together, many places at a time.
    if (tag[anchor] == ':' && anchor > 0) {
        const TLetterAndAnchor pair = LetterAndAnchorOf(tag, anchor);
        for (; SkipToLetterAndAnchorFast(at, last, anchor, pair); ++at) {
            if (TagStandsAt(at, tag)) {
                return found(at);
            }
        }
    }
    for (; at <= last; ++at) {
        const auto* anchorFound = static_cast<const char*>(
            std::memchr(at + anchor, tag[anchor], static_cast<std::size_t>(last - at) + 1));
        if (anchorFound == nullptr) {
            return std::string_view::npos;
        }
        at = anchorFound - anchor;
        if (TagStandsAt(at, tag)) {
            return found(at);
        }
    }
    return std::string_view::npos;
}

TextPosition FindTag(std::string_view record, std::string_view tag) {
    const std::size_t found = FindTagFrom(record, tag, 0);
    return found == std::string_view::npos ? 0 : static_cast<TextPosition>(found) + 1;
}

TFieldLength ReadFieldLength(std::string_view record, TextPosition tagPosition,
                             std::ptrdiff_t tagLength) {
    const auto lengthStart = static_cast<std::size_t>(tagPosition - 1 + tagLength);
    const auto lengthEnd = std::min(record.find_first_of(":>", lengthStart), record.size());
    const std::string_view lengthText = record.substr(lengthStart, lengthEnd - lengthStart);
    if (!IsPlainDigits(lengthText)) {
        throw NotAValidInteger(lengthText);
    }
    const std::int32_t length = TextToInt(lengthText);

    const auto closingBracket = record.find('>', lengthEnd);
    const auto valueStart =
        closingBracket == std::string_view::npos ? record.size() : closingBracket + 1;
    return TFieldLength{length, static_cast<TextPosition>(valueStart) + 1};
}

std::optional<std::string> ReadField(std::string_view record, std::string_view tag) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    return std::string(record.substr(field->Value.Begin, field->Value.End - field->Value.Begin));
}

std::optional<std::string> TakeField(std::string& record, std::string_view tag,
                                     bool* keptMarkerApart) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    std::string value(record, field->Value.Begin, field->Value.End - field->Value.Begin);
    record.erase(field->TagIndex, field->Value.End - field->TagIndex);
    const bool apart = SeparateJoinedMarker(record, field->TagIndex);
    if (keptMarkerApart != nullptr) {
        *keptMarkerApart = apart;
    }
    return value;
}

namespace {

// The record as a gap buffer: [0, Kept) is searched and kept, [Next, size) is still to search,
// and what lies between has been taken out.
struct TGapRecord {
    std::string& Text;
    std::size_t Kept = 0;
    std::size_t Next = 0;
    // Where kept text was joined to kept text after a field taken out, in order; and whether
    // the next text kept makes such a join.
    std::vector<std::size_t> Seams;
    bool Joining = false;

    // A tag that starts in the last kept characters and runs on into the rest, moved whole
    // into the rest; gives whether there was one.
    bool MoveTagAcrossTheGap(std::string_view tag) {
        const std::size_t reach = tag.size() - 1;
        const std::size_t seamStart = Kept > reach ? Kept - reach : 0;
        const std::size_t fromRest = std::min(reach, Text.size() - Next);
        std::string seam(Text, seamStart, Kept - seamStart);
        seam.append(Text, Next, fromRest);
        const std::size_t found = FindTagFrom(seam, tag, 0);
        if (found == std::string_view::npos || found >= Kept - seamStart) {
            return false;
        }
        const std::size_t moved = Kept - seamStart - found;
        std::memmove(Text.data() + Next - moved, Text.data() + Kept - moved, moved);
        Kept -= moved;
        Next -= moved;
        while (!Seams.empty() && Seams.back() > Kept) {
            Seams.pop_back();
        }
        return true;
    }

    // Keeps the text up to the next tag in the rest; gives whether there was one.
    bool KeepUpToTag(std::string_view tag) {
        const std::size_t found = FindTagFrom(Text, tag, Next);
        const std::size_t end = found == std::string_view::npos ? Text.size() : found;
        if (Joining && end > Next) {
            if (Seams.empty() || Seams.back() != Kept) {
                Seams.push_back(Kept);
            }
            Joining = false;
        }
        std::memmove(Text.data() + Kept, Text.data() + Next, end - Next);
        Kept += end - Next;
        Next = end;
        return found != std::string_view::npos;
    }

    // Takes out the gap and puts a blank at each seam whose join forms an end marker; gives how
    // many it put. The seams are looked at from the last, each seeing the blanks put in after
    // it, and the blanks go in with one pass over the text, so that many seams cost no more
    // than one.
    std::size_t CloseTheGap() {
        Text.erase(Kept, Next - Kept);
        std::vector<std::size_t> parted;  // the seams that get a blank, from the last
        for (auto seam = Seams.rbegin(); seam != Seams.rend(); ++seam) {
            if (JoinsAMarker(TextNear(*seam, parted), std::min<std::size_t>(*seam, 4))) {
                parted.push_back(*seam);
            }
        }
        if (!parted.empty()) {
            PutBlanksAt(parted);
        }
        return parted.size();
    }

  private:
    // The text that a marker across Seam could span, with blanks at the seams in Parted that lie
    // within it. Seam's place in it is the lesser of Seam and 4.
    std::string TextNear(std::size_t seam, const std::vector<std::size_t>& parted) const {
        const std::size_t begin = seam - std::min<std::size_t>(seam, 4);
        const std::size_t end = std::min(Text.size(), seam + 4);
        std::string near(Text, begin, end - begin);
        // Later seams come first in Parted: putting their blanks in from there moves none still
        // to put.
        for (const std::size_t later : parted) {
            if (later < end) {
                near.insert(later - begin, 1, ' ');
            }
        }
        return near;
    }

    // Puts a blank in front of the character at each of Places, given from the last.
    void PutBlanksAt(const std::vector<std::size_t>& places) {
        const std::size_t oldSize = Text.size();
        Text.resize(oldSize + places.size());
        std::size_t from = oldSize;
        std::size_t to = Text.size();
        for (const std::size_t place : places) {
            const std::size_t moved = from - place;
            to -= moved;
            std::memmove(Text.data() + to, Text.data() + place, moved);
            Text[--to] = ' ';
            from = place;
        }
    }
};

}  // namespace

bool TakeEveryField(std::string& record, std::string_view tag,
                    const std::function<void(std::string_view value)>& onValue,
                    std::size_t* markersKeptApart) {
    TGapRecord gap{record};
    bool tookAny = false;
    while ((tookAny && gap.MoveTagAcrossTheGap(tag)) || gap.KeepUpToTag(tag)) {
        const TFieldLength length = ReadFieldLength(record, static_cast<TextPosition>(gap.Next) + 1,
                                                    static_cast<std::ptrdiff_t>(tag.size()));
        const TValueSpan span = ValueSpanOf(record, gap.Next, length);
        onValue(std::string_view(record).substr(span.Begin, span.End - span.Begin));
        gap.Next = span.End;
        gap.Joining = true;
        tookAny = true;
    }
    const std::size_t parted = gap.CloseTheGap();
    if (markersKeptApart != nullptr) {
        *markersKeptApart = parted;
    }
    return tookAny;
}

std::string ComposeField(std::string_view tag, std::string_view value) {
    TextBuffer field;
    {
        TextCursor out(field);
        AppendField(out, tag, value);
    }
    return std::string(field.View());
}

void AppendField(TextCursor& out, std::string_view tag, std::string_view value) {
    AppendTag(out, tag, value.size());
    out += value;
}

void AppendTag(TextCursor& out, std::string_view tag, std::size_t length) {
    out += tag;
    // Added fields mostly hold fewer than a hundred characters: their length is written at once.
    if (length < 100) {
        const bool twoDigits = length >= 10;
        char* at = out.Extend(twoDigits ? 3 : 2);
        if (twoDigits) {
            *at++ = static_cast<char>('0' + length / 10);
        }
        *at++ = static_cast<char>('0' + length % 10);
        *at = '>';
        return;
    }
    std::array<char, 24> lengthText{};
    char* const end = std::to_chars(lengthText.begin(), lengthText.end() - 1, length).ptr;
    *end = '>';
    out += std::string_view(lengthText.begin(), end + 1);
}

void InsertBeforeEor(std::string& record, std::initializer_list<std::string_view> pieces,
                     bool anyCase) {
    const TextPosition position = anyCase ? FindTag(record, "<EOR>") : TextPos("<EOR>", record);
    std::size_t added = 0;
    for (const std::string_view piece : pieces) {
        added += piece.size();
    }
    record.reserve(record.size() + added);
    TextPosition at = std::max<TextPosition>(position, 1);
    for (const std::string_view piece : pieces) {
        TextInsert(piece, record, at);
        at += static_cast<TextPosition>(piece.size());
    }
}

}  // namespace corvane
