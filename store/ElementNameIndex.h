#pragma once
// The name index of an element's children (class and tag counts), rebuilt
// by the element writer and reader for every element of a tree.
#include <map>
#include <string>

class CElemeBaseAttrModel;

// Resets the element's own index and counts the element in its parent's;
// a parent's index is valid only while all its children are leaves.
void UpdateNameIndex(CElemeBaseAttrModel* element);
// The reader's form: the element was read with its children, which have
// already counted themselves in its index, so only the element is counted
// in its parent's.
void CountInParentIndex(CElemeBaseAttrModel* element);
void CountName(std::map<std::wstring, int>& counts, const std::wstring& name);
