#pragma once
// Creates or edits one column of a data source. A new column (type 100)
// gets every field; choosing a named type forces its name and length. A
// stored column keeps its name, type, length and null flag: only the
// texts and the editable flag change. Result 1 means the column record was
// updated in place, 2 that nothing changed.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "store/CDataFieldInfo.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;

class CNDialogDataDBField : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr os::UINT kAliasId = 1561;
    static constexpr os::UINT kTypeId = 1562;
    static constexpr os::UINT kLengthId = 1563;
    static constexpr os::UINT kNullId = 1564;
    static constexpr os::UINT kEditableId = 1565;
    static constexpr os::UINT kPatternId = 1566;
    static constexpr os::UINT kTipId = 1567;
    static constexpr os::UINT kErrorId = 1568;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 380;

    // Neither is owned; fields is the data source's column map of a new
    // column (names already taken), null for a stored one.
    CNDialogDataDBField(CDataFieldInfo* field, const std::map<std::wstring, CDataFieldInfo>* fields);
    ~CNDialogDataDBField() override;

    CUIEdit* GetEdit(os::UINT id) const;
    int GetCaptionWidth() const { return captionWidth_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateEdits();
    void ShowField();
    void OnTypeChosen();
    CDataFieldInfo ReadForm() const;
    bool Refuse(const std::wstring& text, os::UINT focusId);
    void SaveNew(const CDataFieldInfo& form);
    void SaveStored(const CDataFieldInfo& form);

    CDataFieldInfo* field_;
    const std::map<std::wstring, CDataFieldInfo>* fields_;
    std::array<std::unique_ptr<CUIEdit>, 9> edits_;
    int lastType_ = 100;
    int captionWidth_ = 0;
};
