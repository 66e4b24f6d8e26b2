// Making room in a text buffer.
#include "TextBuffer.h"

#include <algorithm>
#include <utility>

namespace corvane {

// Moves the text to a larger block, so earlier views of it dangle.
void TextBuffer::Grow(std::size_t count) {
    // With 100 of 100 used, 1 more gives 200 and 150 more give 250.
    const std::size_t capacity = std::max(2 * capacity_, size_ + count);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) {
        std::memcpy(data.get(), data_.get(), size_);
    }
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace corvane
