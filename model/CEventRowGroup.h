#pragma once
#include <vector>

class CElemeBaseAttrModel;
struct CEventRowInfo;

// The float part of one row: its first float element and the elements
// collected after it in that row.
struct CEventRowGroup {
    CEventRowInfo* row = nullptr;  // owned by the handler
    CElemeBaseAttrModel* first = nullptr;
    std::vector<CElemeBaseAttrModel*> further;
};
