#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "model/CElementList.h"

// Appends to `target` a deep copy of every element of `source` with its
// subtree (a template instance's content belongs to its template and is not
// copied). The copies keep the source's ids and share its pictures; parent
// links are left for the caller to set.
void CloneElementList(CElementList* target, const CElementList* source);
// Sets the parent link of every element of the tree below the list to the
// element whose child list holds it (null for the list itself): what a
// caller of CloneElementList does for copies that stand as a tree.
void LinkParents(CElementList& list, CElemeBaseAttrModel* parent = nullptr);

// Element lists and parents hold their elements as raw pointers that they
// own. TakeElement makes such an element (with its subtree) owned by the
// caller, once it is out of every list; AdoptElement hands an owned element
// over to the list, appended, and AdoptChild to the parent as its last
// child; DeleteElement frees one that nothing holds. AdoptElementAt
// inserts before `position` and returns the new element's place.
std::unique_ptr<CElemeBaseAttrModel> TakeElement(CElemeBaseAttrModel* element);
CElemeBaseAttrModel* AdoptElement(std::unique_ptr<CElemeBaseAttrModel> element, CElementList& list);
CElementList::iterator AdoptElementAt(std::unique_ptr<CElemeBaseAttrModel> element, CElementList& list,
    CElementList::iterator position);
CElemeBaseAttrModel* AdoptChild(std::unique_ptr<CElemeBaseAttrModel> element, CElemeBaseAttrModel& parent);
void DeleteElement(CElemeBaseAttrModel* element);

// Deletes every element of the list with its subtree, then the list object
// itself when asked (the list must then come from new), else empties it.
void DeleteElementList(CElementList* list, bool deleteList);

// How many elements the list holds with all their subtrees (a template
// instance's content not counted).
std::size_t CountElementTree(const CElementList& list);

// Counts the class names and tag names of the list's elements (not their
// children); floating and div-counting elements also count as "DIV".
void CountClassAndTagUse(std::map<std::wstring, int>& classCounts, std::map<std::wstring, int>& tagCounts,
    const CElementList& elements);
