// Searching a text for a tag such as "<NAME:" or "FREQ=", letters in any case.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// Position of Tag (written in capitals) in Record, letters compared in any case; 0 if absent.
TextPosition FindTag(std::string_view record, std::string_view tag);
// The same search from the 0-based index From; gives a 0-based index or npos.
std::size_t FindTagFrom(std::string_view text, std::string_view tag, std::size_t from);

// A tag, written in capitals and not empty, made ready to be looked for again and again: the
// places its search starts from, and its first eight characters as one word, are worked out once.
class TagPattern {
  public:
    explicit TagPattern(std::string_view tag);

    std::size_t Size() const { return tag_.size(); }
    char Front() const { return tag_.front(); }
    char At(std::size_t place) const { return tag_[place]; }

    // Whether the tag stands at At, letters in any case; the tag's size of characters from At
    // are read.
    bool StandsAt(const char* at) const {
        std::size_t i = 0;
        if (tag_.size() >= sizeof(std::uint64_t)) {
            // A byte may differ from a capital of the tag by the case bit alone, from any other
            // character of the tag not at all.
            if ((LoadWord(at) | headCaseBits_) != head_) {
                return false;
            }
            i = sizeof(std::uint64_t);
        }
        for (; i < tag_.size(); ++i) {
            if (UpperAscii(at[i]) != tag_[i]) {
                return false;
            }
        }
        return true;
    }

    // FindTagFrom with this tag.
    std::size_t FindFrom(std::string_view text, std::size_t from) const {
#if defined(__SSE2__)
        // Taking fields out one after another, the next mostly stands a few places on: where
        // the tag's first character has no case ("<"), one compare finds its places among the
        // next sixteen before any longer search is set up.
        if (anchor_ == 0 && from <= text.size() && text.size() - from >= tag_.size() + 16) {
            const char* const at = text.data() + from;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            for (auto firsts = static_cast<unsigned>(
                     _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(tag_.front()))));
                 firsts != 0; firsts &= firsts - 1) {
                const auto place = static_cast<std::size_t>(std::countr_zero(firsts));
                if (StandsAt(at + place)) {
                    return from + place;
                }
            }
            from += 16;
        }
#endif
        return FindFarFrom(text, from);
    }

  private:
    // FindFrom past the first places, which are looked at inline.
    std::size_t FindFarFrom(std::string_view text, std::size_t from) const;

    std::string_view tag_;
    std::size_t letter_;              // the first character that has a case ("C" of "<COMMENT:")
    std::size_t pairAnchor_;          // the first after it that has none (":")
    std::size_t anchor_;              // the first that has none ("<")
    std::uint64_t headCaseBits_ = 0;  // the case bits of the capitals among the first eight
    std::uint64_t head_ = 0;          // the first eight characters, those bits set
};

}  // namespace corvane
