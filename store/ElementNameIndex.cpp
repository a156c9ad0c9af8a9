/*
 * Counts the class and tag names of an element's children in the parent's index, for parents whose
 * children are all leaves.
 */
#include "store/ElementNameIndex.h"

#include "model/CElemeBaseAttrModel.h"

void UpdateNameIndex(CElemeBaseAttrModel* element)
{
    if (element->nameIndexSkip != 0)
        return;
    element->nameIndex.classNames.clear();
    element->nameIndex.tagNames.clear();
    element->nameIndex.valid = 1;
    CountInParentIndex(element);
}

void CountInParentIndex(CElemeBaseAttrModel* element)
{
    if (element->nameIndexSkip != 0)
        return;
    CElemeBaseAttrModel* parent = element->parent;
    if (!parent || parent->nameIndex.valid == 0)
        return;
    CElemeNameIndex& index = parent->nameIndex;
    // One child with children of its own empties the index, and later siblings find it invalid and
    // return above until the parent's index is reset.
    if (!element->children.empty()) {
        index.classNames.clear();
        index.tagNames.clear();
        index.valid = 0;
        return;
    }
    if (!element->className.empty() && element->otherClassName.empty())
        CountName(index.classNames, element->className);
    // A non-zero divCount adds one DIV, whatever the number, besides the element's own tag.
    if (element->divCount != 0)
        CountName(index.tagNames, L"DIV");
    CountName(index.tagNames, element->GetTagName());
}

void CountName(std::map<std::wstring, int>& counts, const std::wstring& name)
{
    ++counts[name];
}
