// Making room in a text buffer.
#include "text/TextBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace corvane {

namespace {

// Room for a field or two at once: a buffer that starts at the size of its first piece and
// doubles would be moved again and again while a short text is written.
constexpr std::size_t kLeastCapacity = 256;

}  // namespace

void TextBuffer::Grow(std::size_t count) {
    Reallocate(std::max({2 * capacity_, size_ + count, kLeastCapacity}));
}

void TextBuffer::ShrinkTo(std::size_t capacity) {
    if (capacity < capacity_) {
        Reallocate(capacity);
    }
}

void TextBuffer::Reallocate(std::size_t capacity) {
    // A large buffer is moved by mapping its pages anew where the platform can, rather than
    // copied into fresh memory: a huge record's text is not written out once more.
    auto* const data = static_cast<char*>(std::realloc(data_.get(), capacity));
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    static_cast<void>(data_.release());
    data_.reset(data);
    capacity_ = capacity;
}

}  // namespace corvane
