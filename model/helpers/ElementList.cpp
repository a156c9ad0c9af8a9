#include "model/helpers/ElementList.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCopy.h"

void CloneElementList(CElementList* target, const CElementList* source)
{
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

void DeleteElementList(CElementList* list, bool deleteList)
{
    if (!list)
        return;
    for (CElemeBaseAttrModel* element : *list)
        delete element;
    if (deleteList)
        delete list;
    else
        list->clear();
}

void CountClassAndTagUse(std::map<std::wstring, int>& classCounts, std::map<std::wstring, int>& tagCounts,
    const CElementList& elements)
{
    for (const CElemeBaseAttrModel* element : elements) {
        if (!element->className.empty())
            ++classCounts[element->className];
        ++tagCounts[element->GetTagName()];
        if (element->IsFloating() || element->divCount != 0)
            ++tagCounts[L"DIV"];
    }
}
