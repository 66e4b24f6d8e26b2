// Making room in a text buffer.
#include "text/TextBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace corvane {

void TextBuffer::Grow(std::size_t count) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + count);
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
