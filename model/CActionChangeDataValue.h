#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"
#include "model/CElementList.h"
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
        static constexpr int FloatRight = 11;
        static constexpr int Attributes = 12;
        static constexpr int StyleText = 15;
        static constexpr int PositionAndSize = 16;
        static constexpr int PrioritySelect = 17;
        static constexpr int DataTemplate = 18;
    };

    // What an arrangement switch (float right or back) changes besides the
    // arrangement code itself.
    struct FloatRightRecord {
        CBoxSides margins;
        std::int32_t widthUnit = UnitCode::Unset;
        bool floatLeft = false;
    };

    void SetKind(int kind) { kind_ = kind; }
    int GetKind() const { return kind_; }
    // Kind 11: takes the elements' margins and width units from their
    // geometry snapshots (the live ones when they have none), deleting the
    // snapshots, and their float-left marks.
    void RecordFloatRight(const CElementList& elements);
    void Capture() override;
    void Swap() override;

private:
    std::wstring* TextField();
    std::int32_t* IntField();
    void SwapText();
    void SwapHref();
    void SwapDataTemplate();
    void SwapPositionAndSize();
    void SwapFloatRight();
    void NotifyAfterSwap();

    std::wstring text_;
    std::int32_t int_ = 0;
    std::map<std::wstring, std::wstring> attributes_;
    std::map<std::wstring, FloatRightRecord> floatRight_;
    int kind_ = Kind::ClassName;
    CBoxSides position_;
    CUnitValue width_;
    CUnitValue height_;
    CElementList elements_;
};
