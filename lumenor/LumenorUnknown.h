#pragma once
// The reference count every object of the drawing library carries: a new
// object starts with one reference, owned by whoever asked for it.
class LumenorUnknown {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~LumenorUnknown() = default;
};
