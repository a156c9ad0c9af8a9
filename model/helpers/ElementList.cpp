/*
 * Copies, links, hands over, frees and counts trees of elements held by raw pointer. A copied tree
 * is built in two passes, CloneElementList for the nodes and LinkParents for the upward links.
 * Ownership moves through unique_ptr between TakeElement and the Adopt functions, and deletion
 * goes through the same path.
 */
#include "model/helpers/ElementList.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCopy.h"

void CloneElementList(CElementList* target, const CElementList* source)
{
    // The source must be another list than the target, since the loop appends to one while it
    // walks the other.
    if (!target || !source)
        return;
    for (const CElemeBaseAttrModel* element : *source) {
        auto* copy = new CElemeBaseAttrModel;
        CopyElementAttrs(copy, element, false);
        copy->imageHolder = element->imageHolder;
        target->push_back(copy);
        if (element->kind != ElemeKind::Template && !element->children.empty())
            CloneElementList(&copy->children, &element->children);
    }
}

void LinkParents(CElementList& list, CElemeBaseAttrModel* parent)
{
    for (CElemeBaseAttrModel* element : list) {
        element->parent = parent;
        // Children of a template instance keep the parent links they have.
        if (element->kind != ElemeKind::Template)
            LinkParents(element->children, element);
    }
}

std::unique_ptr<CElemeBaseAttrModel> TakeElement(CElemeBaseAttrModel* element)
{
    // Only wraps the pointer and unlinks nothing; an element still held by a list would have two
    // owners.
    return std::unique_ptr<CElemeBaseAttrModel>(element);
}

CElemeBaseAttrModel* AdoptElement(std::unique_ptr<CElemeBaseAttrModel> element, CElementList& list)
{
    list.push_back(element.release());
    return list.back();
}

CElementList::iterator AdoptElementAt(std::unique_ptr<CElemeBaseAttrModel> element, CElementList& list,
    CElementList::iterator position)
{
    return list.insert(position, element.release());
}

CElemeBaseAttrModel* AdoptChild(std::unique_ptr<CElemeBaseAttrModel> element, CElemeBaseAttrModel& parent)
{
    CElemeBaseAttrModel* child = element.release();
    child->AttachAsChild(&parent);
    return child;
}

void DeleteElement(CElemeBaseAttrModel* element)
{
    TakeElement(element).reset();
}

void DeleteElementList(CElementList* list, bool deleteList)
{
    if (!list)
        return;
    for (CElemeBaseAttrModel* element : *list)
        DeleteElement(element);
    // The pointers in the list dangle after the loop, so the list must be deleted or emptied at
    // once.
    if (deleteList)
        delete list;
    else
        list->clear();
}

std::size_t CountElementTree(const CElementList& list)
{
    std::size_t count = list.size();
    for (const CElemeBaseAttrModel* element : list)
        count += CountElementTree(element->children);
    return count;
}

void CountClassAndTagUse(std::map<std::wstring, int>& classCounts, std::map<std::wstring, int>& tagCounts,
    const CElementList& elements)
{
    for (const CElemeBaseAttrModel* element : elements) {
        if (!element->className.empty())
            ++classCounts[element->className];
        ++tagCounts[element->GetTagName()];
        // This comes on top of the element's own tag, and adds one however large divCount is.
        if (element->IsFloating() || element->divCount != 0)
            ++tagCounts[L"DIV"];
    }
}
