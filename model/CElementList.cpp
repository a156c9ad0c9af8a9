/*
 * Implements an element list whose holding form writes into each element the list, the serial and
 * the node where it sits. Edits of single entries update or clear that place one by one; bulk
 * changes take a new serial, which makes the old places fail the check in KeptPlace without
 * reading the elements. Find uses a place that passes and otherwise walks the list. A plain list
 * runs the same edits but leaves the places untouched.
 */
#include "model/CElementList.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

#include "model/CElemeBaseAttrModel.h"

std::uint64_t CElementList::NewSerial()
{
    // Serials come from one counter for the whole process, starting at 1, so a list later built at
    // the same address is not mistaken for the old one.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

CElementList::CElementList(Holding)
    : holding_(true)
    , serial_(NewSerial())
{
}

CElementList::CElementList(std::initializer_list<CElemeBaseAttrModel*> elements)
    : items_(elements)
{
}

CElementList::CElementList(const CElementList& other)
    : items_(other.items_)
{
}

CElementList::CElementList(CElementList&& other) noexcept
    : items_(std::move(other.items_))
{
    other.items_.clear();
    // The nodes now belong to a plain list, so the source's places must not match any more.
    if (other.holding_)
        other.Renew();
}

CElementList& CElementList::operator=(const CElementList& other)
{
    if (this == &other)
        return *this;
    // Assignment may reuse this list's nodes for other elements: the old
    // places go stale before the new ones are kept.
    items_ = other.items_;
    if (holding_) {
        Renew();
        KeepAll();
    }
    return *this;
}

CElementList& CElementList::operator=(CElementList&& other) noexcept
{
    if (this == &other)
        return *this;
    items_ = std::move(other.items_);
    other.items_.clear();
    if (other.holding_)
        other.Renew();
    if (holding_) {
        Renew();
        KeepAll();
    }
    return *this;
}

void CElementList::push_back(CElemeBaseAttrModel* element)
{
    items_.push_back(element);
    Keep(std::prev(items_.cend()));
}

void CElementList::pop_back()
{
    Drop(std::prev(items_.cend()));
    items_.pop_back();
}

CElementList::iterator CElementList::insert(iterator at, CElemeBaseAttrModel* element)
{
    const iterator made = items_.insert(at, element);
    Keep(made);
    return made;
}

CElementList::iterator CElementList::erase(iterator at)
{
    // In a holding list Drop reads the element through the node, so it runs before the node is
    // freed, and the element must still exist.
    Drop(at);
    return items_.erase(at);
}

CElementList::size_type CElementList::remove(const CElemeBaseAttrModel* element)
{
    size_type removed = 0;
    for (iterator it = items_.cbegin(); it != items_.cend();) {
        if (*it == element) {
            it = erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

CElementList::size_type CElementList::Replace(const CElemeBaseAttrModel* old, CElemeBaseAttrModel* replacement)
{
    size_type replaced = 0;
    for (iterator it = items_.cbegin(); it != items_.cend();) {
        if (*it != old) {
            ++it;
            continue;
        }
        // The replacement goes in before the old entry and the walk continues after it, so a
        // replacement equal to `old` is not met again.
        Keep(items_.insert(it, replacement));
        it = erase(it);
        ++replaced;
    }
    return replaced;
}

void CElementList::clear()
{
    // The elements may already be freed (a list is cleared after deleting
    // what it held), so their places are not touched: they go stale.
    items_.clear();
    if (holding_)
        Renew();
}

void CElementList::splice(iterator at, CElementList& other)
{
    if (&other == this || other.items_.empty())
        return;
    // The first moved node is remembered now, since `other` is empty after the splice; the moved
    // run then ends at `at`.
    const iterator first = other.items_.cbegin();
    items_.splice(at, other.items_);
    if (other.holding_)
        other.Renew();
    if (!holding_)
        return;
    for (iterator it = first; it != at; ++it)
        Keep(it);
}

void CElementList::splice(iterator at, CElementList& other, iterator from)
{
    // Within one list the node only moves: its place stays right.
    if (&other == this) {
        items_.splice(at, items_, from);
        return;
    }
    other.Drop(from);
    items_.splice(at, other.items_, from);
    Keep(from);
}

void CElementList::splice(iterator at, CElementList& other, iterator first, iterator last)
{
    while (first != last) {
        // The next node is taken first, because the single splice relinks `first` into this list.
        const iterator next = std::next(first);
        splice(at, other, first);
        first = next;
    }
}

void CElementList::swap(CElementList& other) noexcept
{
    items_.swap(other.items_);
    for (CElementList* list : {this, &other}) {
        if (list->holding_) {
            // The nodes have changed lists, so both need a fresh serial and places that name the
            // new holder.
            list->Renew();
            list->KeepAll();
        }
    }
}

CElementList::iterator CElementList::Find(const CElemeBaseAttrModel* element) const
{
    const iterator kept = KeptPlace(element);
    return kept != items_.cend() ? kept : std::find(items_.cbegin(), items_.cend(), element);
}

CElementList::iterator CElementList::KeptPlace(const CElemeBaseAttrModel* element) const
{
    if (!holding_ || !element)
        return items_.cend();
    const Place& place = element->listPlace_;
    return place.list == this && place.serial == serial_ ? place.at : items_.cend();
}

void CElementList::Keep(iterator at)
{
    if (holding_ && *at)
        (*at)->listPlace_ = Place{this, serial_, at};
}

void CElementList::Drop(iterator at)
{
    if (!holding_ || !*at)
        return;
    Place& place = (*at)->listPlace_;
    // An element listed twice has only the place kept last, so dropping its other entry must leave
    // that place alone.
    if (place.list == this && place.serial == serial_ && place.at == at)
        place = Place{};
}

void CElementList::KeepAll()
{
    for (iterator it = items_.cbegin(); it != items_.cend(); ++it)
        Keep(it);
}
