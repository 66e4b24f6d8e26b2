// A growable run of characters for building text from many small pieces.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace corvane {

// Appending is inline, a bounds check and a copy, and the room once made is kept: a buffer
// that is cleared and filled again for every record allocates only while records grow.
class TextBuffer {
  public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    TextBuffer(TextBuffer&& other) noexcept
        : data_(std::move(other.data_)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    // Text must not lie in this buffer: making room may move it.
    [[gnu::always_inline]] TextBuffer& operator+=(std::string_view text) {
        if (!text.empty()) {  // an empty view may have no data at all
            std::memcpy(Room(text.size()), text.data(), text.size());
            size_ += text.size();
        }
        return *this;
    }
    [[gnu::always_inline]] TextBuffer& operator+=(char c) {
        *Room(1) = c;
        ++size_;
        return *this;
    }
    void Append(std::size_t count, char c) {
        if (count != 0) {
            std::memset(Room(count), c, count);
            size_ += count;
        }
    }

    // Makes room for Count more characters at once.
    void Reserve(std::size_t count) { Room(count); }
    // Adds Count characters at the end, for the caller to write, and gives the first of them.
    [[gnu::always_inline]] char* Extend(std::size_t count) {
        char* const added = Room(count);
        size_ += count;
        return added;
    }

    std::string_view View() const { return {data_.get(), size_}; }
    // The text, to change in place.
    char* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }
    // Keeps the first Size characters; Size is at most Size().
    void CutTo(std::size_t size) { size_ = size; }
    void Clear() { size_ = 0; }

  private:
    // Room for Count more characters after the text.
    char* Room(std::size_t count) {
        if (capacity_ - size_ < count) [[unlikely]] {
            Grow(count);
        }
        return data_.get() + size_;
    }
    // Out of line, so that the appends stay small enough to inline.
    void Grow(std::size_t count);

    struct FreeText {
        void operator()(char* text) const { std::free(text); }
    };
    // Held by malloc, so that growing can go through realloc.
    std::unique_ptr<char, FreeText> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace corvane
