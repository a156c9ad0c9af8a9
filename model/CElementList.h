#pragma once
#include <list>

class CElemeBaseAttrModel;

// An ordered list of elements: a page's top-level elements, an element's
// children or a template instance's content. Whether the list owns its
// elements is up to its holder (a template instance does not own its
// children).
using CElementList = std::list<CElemeBaseAttrModel*>;
