// Searching a text for a tag, letters in any case: the searches the rewriting steps make again
// and again, sixteen or 32 places at a time where the processor allows.
#include "adif/TagSearch.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "text/ProcessorFeatures.h"
#if defined(CORVANE_HAS_X86_SCANS)
#include <immintrin.h>
#endif

#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

namespace corvane {

namespace {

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

// Fewer places than this are looked at one by one: a block search or a library call costs more
// to set up, as where a field's value is looked at for a marker.
constexpr std::ptrdiff_t kFewPlaces = 24;

// The place of Tag's first character from From on that has no case ("<", ":", "="), or that
// has one; its size when none.
std::size_t CaselessPlace(std::string_view tag, std::size_t from = 0) {
    while (from < tag.size() && LowerAscii(tag[from]) != tag[from]) {
        ++from;
    }
    return from;
}
std::size_t CasedPlace(std::string_view tag) {
    std::size_t place = 0;
    while (place < tag.size() && LowerAscii(tag[place]) == tag[place]) {
        ++place;
    }
    return place;
}

}  // namespace

std::size_t FindTagFrom(std::string_view text, std::string_view tag, std::size_t from) {
    if (tag.empty()) {
        return std::string_view::npos;
    }
    return TagPattern(tag).FindFrom(text, from);
}

TagPattern::TagPattern(std::string_view tag)
    : tag_(tag),
      letter_(CasedPlace(tag)),
      pairAnchor_(CaselessPlace(tag, letter_)),
      anchor_(CaselessPlace(tag)) {
    if (tag.size() >= sizeof(std::uint64_t)) {
        const std::uint64_t head = LoadWord(tag.data());
        headCaseBits_ = CapitalCaseBits(head);
        head_ = head | headCaseBits_;
    }
}

std::size_t TagPattern::FindFarFrom(std::string_view text, std::size_t from) const {
    const std::string_view tag = tag_;
    if (from > text.size() || text.size() - from < tag.size()) {
        return std::string_view::npos;
    }
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - tag.size());
    const auto found = [begin](const char* at) { return static_cast<std::size_t>(at - begin); };

    const char* at = begin + from;
    // Candidates are the places of the tag's first letter with the next character that has no
    // case at its distance (the "C" and ":" of "<COMMENT:", the "E" and ">" of "<EOR>"), looked
    // for many places at a time; a "<" alone would stop the search at every field.
    const std::size_t letter = letter_;
    const std::size_t pairAnchor = pairAnchor_;
    if (pairAnchor < tag.size() && last - at >= kFewPlaces) {
        const TLetterAndAnchor pair{static_cast<unsigned char>(LowerAscii(tag[letter])),
                                    tag[pairAnchor]};
        const char* letterAt = at + letter;
        for (; SkipToLetterAndAnchorFast(letterAt, last + letter, pairAnchor - letter, pair);
             ++letterAt) {
            if (StandsAt(letterAt - letter)) {
                return found(letterAt - letter);
            }
        }
        at = letterAt - letter;
    }
    // The places left, too few for a block, or every place of a tag without such a pair: by
    // its first character that has no case, so the search stays linear.
    const std::size_t anchor = anchor_;
    if (anchor == tag.size()) {
        for (; at <= last; ++at) {
            if (StandsAt(at)) {
                return found(at);
            }
        }
        return std::string_view::npos;
    }
    if (last - at < kFewPlaces) {
        for (; at <= last; ++at) {
            if (at[anchor] == tag[anchor] && StandsAt(at)) {
                return found(at);
            }
        }
        return std::string_view::npos;
    }
    for (; at <= last; ++at) {
        const auto* anchorFound = static_cast<const char*>(
            std::memchr(at + anchor, tag[anchor], static_cast<std::size_t>(last - at) + 1));
        if (anchorFound == nullptr) {
            return std::string_view::npos;
        }
        at = anchorFound - anchor;
        if (StandsAt(at)) {
            return found(at);
        }
    }
    return std::string_view::npos;
}

TextPosition FindTag(std::string_view record, std::string_view tag) {
    const std::size_t found = FindTagFrom(record, tag, 0);
    return found == std::string_view::npos ? 0 : static_cast<TextPosition>(found) + 1;
}

}  // namespace corvane
