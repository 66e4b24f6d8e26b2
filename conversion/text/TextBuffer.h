// A growable run of characters for building text from many small pieces.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace corvane {

namespace text_buffer_detail {

// Most pieces of a record are this short: copied without a call to memcpy, which costs more than
// the copy.
inline constexpr std::size_t kShortText = 16;

// Copies Text to To: up to kShortText characters as two words that may overlap.
[[gnu::always_inline]] inline void CopyText(char* to, std::string_view text) {
    const char* const from = text.data();
    const std::size_t size = text.size();
    if (size > kShortText) {
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            to[i] = from[i];
        }
    }
}

// Copies Text to To in one step where it is short, else sixteen characters at a time, past its
// end: 32 more characters must be readable after Text and writable after its room. Longer texts
// go to memcpy.
inline constexpr std::size_t kChunk = 32;
[[gnu::always_inline]] inline void CopyPadded(char* to, std::string_view text) {
    constexpr std::size_t kMostChunked = 64;
    if (text.size() <= kChunk) {
        std::memcpy(to, text.data(), kChunk);
        return;
    }
    if (text.size() > kMostChunked) {
        std::memcpy(to, text.data(), text.size());
        return;
    }
    for (std::size_t at = 0; at < text.size(); at += 16) {
        std::memcpy(to + at, text.data() + at, 16);
    }
}

}  // namespace text_buffer_detail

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
        text_buffer_detail::CopyText(Room(text.size()), text);
        size_ += text.size();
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
    // Gives back the room past Capacity characters, which must hold the text.
    void ShrinkTo(std::size_t capacity);
    // Adds Count characters at the end, for the caller to write, and gives the first of them.
    [[gnu::always_inline]] char* Extend(std::size_t count) {
        char* const added = Room(count);
        size_ += count;
        return added;
    }

    std::string_view View() const { return {data_.get(), size_}; }
    // The text, to change in place.
    char* Data() { return data_.get(); }
    const char* Data() const { return data_.get(); }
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
    void Reallocate(std::size_t capacity);

    friend class TextCursor;

    struct FreeText {
        void operator()(char* text) const { std::free(text); }
    };
    // Held by malloc, so that growing can go through realloc.
    std::unique_ptr<char, FreeText> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Appends to room that a TextCursor made beforehand, without a check: for a writer that knows the
// most it adds. Its text starts where the cursor's does.
class TextRoom {
  public:
    TextRoom(char* base, char* at) : base_(base), at_(at) {}

    [[gnu::always_inline]] TextRoom& operator+=(std::string_view text) {
        text_buffer_detail::CopyText(at_, text);
        at_ += text.size();
        return *this;
    }
    [[gnu::always_inline]] TextRoom& operator+=(char c) {
        *at_++ = c;
        return *this;
    }
    // For text after which sixteen more characters can be read, into room for sixteen more:
    // copied in chunks, past its end.
    [[gnu::always_inline]] TextRoom& AppendPadded(std::string_view text) {
        text_buffer_detail::CopyPadded(at_, text);
        at_ += text.size();
        return *this;
    }
    [[gnu::always_inline]] char* Extend(std::size_t count) {
        char* const added = at_;
        at_ += count;
        return added;
    }

    std::size_t Size() const { return static_cast<std::size_t>(at_ - base_); }
    std::string_view View() const { return {base_, Size()}; }
    char* Data() { return base_; }
    void CutTo(std::size_t size) { at_ = base_ + size; }
    char* End() const { return at_; }

  private:
    char* base_;
    char* at_;
};

// Appends to a TextBuffer through pointers of its own, which the compiler can keep in registers:
// through the buffer itself, every character written might change its size and room, which are
// then read again. The buffer's text ends where the cursor stands when the cursor goes, or at
// Commit; meanwhile only the cursor writes to it.
class TextCursor {
  public:
    explicit TextCursor(TextBuffer& buffer) : buffer_(buffer) { Take(PlaceIn(buffer)); }
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;
    ~TextCursor() { Commit(); }

    // Text must not lie in the buffer: making room may move it.
    [[gnu::always_inline]] TextCursor& operator+=(std::string_view text) {
        char* const room = Room(text.size());
        text_buffer_detail::CopyText(room, text);
        at_ = room + text.size();
        return *this;
    }
    [[gnu::always_inline]] TextCursor& operator+=(char c) {
        *Room(1) = c;
        ++at_;
        return *this;
    }
    // The same for text after which sixteen more characters can be read: a piece up to 64
    // characters long is copied sixteen at a time, without a call to memcpy, and past its end.
    [[gnu::always_inline]] TextCursor& AppendPadded(std::string_view text) {
        char* const room = Room(text.size() + text_buffer_detail::kChunk);
        text_buffer_detail::CopyPadded(room, text);
        at_ = room + text.size();
        return *this;
    }
    // Adds Count characters at the end, for the caller to write, and gives the first of them.
    [[gnu::always_inline]] char* Extend(std::size_t count) {
        char* const added = Room(count);
        at_ = added + count;
        return added;
    }
    // Makes room for Count more characters, to be written through the TextRoom it gives; the
    // text then ends where EndAt says.
    TextRoom MakeRoom(std::size_t count) {
        char* const at = Room(count);  // first: making room may move the text
        return TextRoom(base_, at);
    }
    void EndAt(const TextRoom& room) { at_ = room.End(); }

    std::size_t Size() const { return static_cast<std::size_t>(at_ - base_); }
    std::string_view View() const { return {base_, Size()}; }
    // The text, to change in place.
    char* Data() { return base_; }
    // Keeps the first Size characters; Size is at most Size().
    void CutTo(std::size_t size) { at_ = base_ + size; }
    void Commit() { buffer_.size_ = Size(); }

  private:
    // Where the cursor stands in a buffer.
    struct TPlace {
        char* Base;
        char* At;
        char* Limit;
    };

    [[gnu::always_inline]] char* Room(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - at_) < count) [[unlikely]] {
            // The cursor's own place is not handed over, so that it can stay in registers.
            Take(Grown(buffer_, Size(), count));
        }
        return at_;
    }
    // Grows Buffer, whose text is Size characters now, by room for Count more.
    [[gnu::noinline]] static TPlace Grown(TextBuffer& buffer, std::size_t size, std::size_t count) {
        buffer.size_ = size;
        buffer.Grow(count);
        return PlaceIn(buffer);
    }
    static TPlace PlaceIn(TextBuffer& buffer) {
        char* const base = buffer.data_.get();
        return {base, base + buffer.size_, base + buffer.capacity_};
    }
    void Take(const TPlace& place) {
        base_ = place.Base;
        at_ = place.At;
        limit_ = place.Limit;
    }

    TextBuffer& buffer_;
    char* base_ = nullptr;
    char* at_ = nullptr;
    char* limit_ = nullptr;
};

}  // namespace corvane
