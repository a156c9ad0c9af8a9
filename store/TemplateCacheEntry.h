#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/CRowIdEntry.h"

class CElemeBaseAttrModel;

// The generated code of one template page, kept per template guid so that
// every page using the template reuses it. The texts and the two lists are
// kept on disk (data.t); the merged set is the generator's working state.
struct TemplateCacheEntry {
    std::wstring gs;
    std::wstring js;
    std::wstring hs;
    std::wstring cs;
    std::vector<std::wstring> uj;
    std::vector<std::wstring> uc;
    std::wstring enb;
    std::wstring th;
    // Keys of the templates already merged into an entry that collects the
    // code of a whole page, so each is appended once.
    std::set<std::wstring> mergedTemplates;
    // Generator state of a run, not kept on disk: the written elements by
    // id, the master containers by id and the layout rows of the page being
    // written (not owned).
    std::map<std::wstring, CElemeBaseAttrModel*> elements;
    std::map<std::wstring, CElemeBaseAttrModel*> containers;
    const std::map<std::wstring, CRowIdEntry>* rowMap = nullptr;
    // Names of the elements the run could not write and left out.
    std::vector<std::wstring> leftOut;
};
