#pragma once
// The bytes of a record file being written. Fields are written in place:
// a writer asks for room, fills what it needs of it and keeps that much,
// so a field costs no zero-filling and no copy through a temporary.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class RecordWriteBuffer {
public:
    size_t Size() const { return size_; }
    const char* Data() const { return data_.get(); }
    char* Data() { return data_.get(); }
    std::string_view View() const { return {data_.get(), size_}; }

    // Room for at least `count` more bytes at the end; what is written
    // there becomes part of the buffer through Keep.
    char* Room(size_t count)
    {
        if (capacity_ - size_ < count)
            Grow(count);
        return data_.get() + size_;
    }
    void Keep(size_t count) { size_ += count; }
    // Keeps what was written in the room up to `end`.
    void KeepTo(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

    void Append(const void* bytes, size_t count)
    {
        if (count == 0)
            return;
        std::memcpy(Room(count), bytes, count);
        size_ += count;
    }
    void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
    // Cuts the buffer back to its first `count` bytes.
    void Truncate(size_t count) { size_ = std::min(size_, count); }
    void Reserve(size_t count)
    {
        if (count > capacity_)
            Grow(count - size_);
    }

private:
    void Grow(size_t count)
    {
        const size_t capacity = std::max(size_ + count, capacity_ * 2);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ != 0)
            std::memcpy(grown.get(), data_.get(), size_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
