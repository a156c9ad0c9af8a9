#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>

class CElemeBaseAttrModel;

// An ordered list of elements: a page's top-level elements, an element's
// children or a template instance's content, or a plain gathering of
// elements (a selection, what an action records). Whether the list owns its
// elements is up to its holder (a template instance does not own its
// children).
//
// A list made as a holding list (the page's top level, children, instance
// content) keeps in each element where the element sits in it, so that an
// element is found in its list without a walk. The entries are read
// through the list's iterators but changed only by the list's own edits,
// so no edit can leave a kept place behind. A plain list leaves the
// elements' places alone: an element sits in many selections and records
// at once.
class CElementList {
    using Items = std::list<CElemeBaseAttrModel*>;

public:
    using value_type = CElemeBaseAttrModel*;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = CElemeBaseAttrModel* const&;
    using const_reference = CElemeBaseAttrModel* const&;
    using iterator = Items::const_iterator;
    using const_iterator = Items::const_iterator;
    using reverse_iterator = Items::const_reverse_iterator;
    using const_reverse_iterator = Items::const_reverse_iterator;

    // Where an element sits in the holding list that last took it. Valid
    // while `list` is that list and its serial is unchanged (clearing or
    // emptying a list moves its serial, so the places of what it held go
    // stale without touching the elements, which may be gone).
    struct Place {
        const CElementList* list = nullptr;
        std::uint64_t serial = 0;
        iterator at;
    };

    struct Holding {};

    CElementList() = default;
    explicit CElementList(Holding);
    CElementList(std::initializer_list<CElemeBaseAttrModel*> elements);
    template <class It>
    CElementList(It first, It last) : items_(first, last)
    {
    }
    // A copy or a list moved from is a plain list, whatever the source.
    CElementList(const CElementList& other);
    CElementList(CElementList&& other) noexcept;
    // Assignment keeps what this list is: a holding list takes the new
    // elements' places.
    CElementList& operator=(const CElementList& other);
    CElementList& operator=(CElementList&& other) noexcept;
    ~CElementList() = default;

    iterator begin() const { return items_.cbegin(); }
    iterator end() const { return items_.cend(); }
    iterator cbegin() const { return items_.cbegin(); }
    iterator cend() const { return items_.cend(); }
    reverse_iterator rbegin() const { return items_.crbegin(); }
    reverse_iterator rend() const { return items_.crend(); }
    bool empty() const { return items_.empty(); }
    size_type size() const { return items_.size(); }
    CElemeBaseAttrModel* front() const { return items_.front(); }
    CElemeBaseAttrModel* back() const { return items_.back(); }

    void push_back(CElemeBaseAttrModel* element);
    void pop_back();
    iterator insert(iterator at, CElemeBaseAttrModel* element);
    iterator erase(iterator at);
    // Takes out every entry of the element; the number taken out.
    size_type remove(const CElemeBaseAttrModel* element);
    // Puts `replacement` in every entry of `old`; the number replaced.
    size_type Replace(const CElemeBaseAttrModel* old, CElemeBaseAttrModel* replacement);
    void clear();
    // Moves the entries of `other` (all of them, the one at `from`, or those
    // from `first` to `last`) before `at`, without copying: the entries keep
    // their nodes.
    void splice(iterator at, CElementList& other);
    void splice(iterator at, CElementList& other, iterator from);
    void splice(iterator at, CElementList& other, iterator first, iterator last);
    void swap(CElementList& other) noexcept;

    // The element's entry in this list: its kept place when this list holds
    // it, else the first entry found by a walk; end() when it is not here.
    iterator Find(const CElemeBaseAttrModel* element) const;
    // The element's kept place when it is in this list; end() otherwise,
    // and in a plain list.
    iterator KeptPlace(const CElemeBaseAttrModel* element) const;

    friend bool operator==(const CElementList& a, const CElementList& b) { return a.items_ == b.items_; }

private:
    static std::uint64_t NewSerial();
    void Keep(iterator at);
    void Drop(iterator at);
    void KeepAll();
    // The places into this list go stale at once.
    void Renew() { serial_ = NewSerial(); }

    Items items_;
    bool holding_ = false;
    std::uint64_t serial_ = 0;
};
