#pragma once
// What a panel hands the canvas to drag onto it: a component (a template
// page or a plug-in) or a guide pulled out of a ruler.
#include <string>

#include "model/CHubRecord.h"

class CDragRecord : public CHubRecord {
public:
    static constexpr int kComponent = 0;
    static constexpr int kHorizontalGuide = 1;
    static constexpr int kVerticalGuide = 2;
    // Source type of a template page; any other value is a plug-in.
    static constexpr int kTemplateSource = 1;

    CDragRecord(int source, std::wstring componentName, int dragKind)
        : sourceType(source), name(std::move(componentName)), kind(dragKind)
    {
    }

    int sourceType = kTemplateSource;
    std::wstring name;
    int kind = kComponent;
};
