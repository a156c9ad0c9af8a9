/*
 * Gives objects an atomic reference count that deletes them when it reaches zero, and a holder
 * that releases its reference on destruction. An object starts at one, which the Ref constructor
 * adopts without adding; Share is for a pointer whose reference belongs to someone else.
 */
#pragma once
// The reference count behind every interface the library hands out.
#include <atomic>

namespace lumenor {

template <class Interface>
class RefCounted : public Interface {
public:
    unsigned long AddRef() override { return ++count_; }
    unsigned long Release() override
    {
        // Kept in a local because the member is gone after the delete.
        unsigned long left = --count_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<unsigned long> count_{1};
};

// Holds one reference to a library object.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted) : p_(adopted) {}
    Ref(const Ref& other) : p_(other.p_)
    {
        if (p_)
            p_->AddRef();
    }
    // Taking other by value makes self-assignment harmless: the old pointer is released when the
    // parameter dies.
    Ref& operator=(Ref other)
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ref()
    {
        if (p_)
            p_->Release();
    }
    static Ref Share(T* p)
    {
        if (p)
            p->AddRef();
        return Ref(p);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}
