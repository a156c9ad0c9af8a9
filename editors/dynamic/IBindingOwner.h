#pragma once
// What holds a binding the list viewer shows: the page-component pane's
// item, which finds its binding anew each time it is asked.
struct CDataSourceBinding;

class IBindingOwner {
public:
    virtual ~IBindingOwner() = default;
    // Null when the item no longer has one.
    virtual CDataSourceBinding* GetBinding() = 0;
};
