#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"
#include "model/CUnitValue.h"

// Undoes a change of one value of an element that the panes edit: texts,
// codes, the attribute map, the anchoring lengths. The kind says which.
class CActionChangeDataValue : public CBaseActions {
public:
    struct Kind {
        static constexpr int ClassName = 0;
        static constexpr int Text = 1;
        static constexpr int ElementKind = 2;
        static constexpr int HtmlId = 3;
        static constexpr int LayerName = 4;
        static constexpr int InputType = 7;
        static constexpr int Href = 8;
        static constexpr int MasterContainer = 9;
        static constexpr int Attributes = 12;
        static constexpr int StyleText = 15;
        static constexpr int PositionAndSize = 16;
        static constexpr int PrioritySelect = 17;
        static constexpr int DataTemplate = 18;
    };

    void SetKind(int kind) { kind_ = kind; }
    void Capture() override;
    void Swap() override;

private:
    std::wstring* TextField();
    std::int32_t* IntField();
    void SwapText();
    void SwapHref();
    void SwapPositionAndSize();
    void NotifyAfterSwap();

    std::wstring text_;
    std::int32_t int_ = 0;
    std::map<std::wstring, std::wstring> attributes_;
    int kind_ = Kind::ClassName;
    CBoxSides position_;
    CUnitValue width_;
    CUnitValue height_;
};
