#pragma once
// An allocator whose elements start uninitialized when made without a
// value: a buffer that a read fills at once need not be zeroed first.
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace os {

template <class T>
class UninitializedAllocator : public std::allocator<T> {
public:
    using value_type = T;

    UninitializedAllocator() noexcept = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// The bytes of a file read whole.
using FileBytes = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

}
