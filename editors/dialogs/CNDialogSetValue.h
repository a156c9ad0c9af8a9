#pragma once
// Asks for one value in a one-line edit. An optional validator sees the
// entered text at OK and may refuse it (showing its own message); the
// dialog then stays open with the text kept.
#include "uikit/base/CUIDialogShadow.h"

#include <functional>
#include <memory>
#include <string>

class CUIEdit;

class CNDialogSetValue : public CUIDialogShadow {
public:
    static constexpr os::UINT kValueId = 1560;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 80;

    using Validator = std::function<bool(const std::wstring&)>;

    // editType: a CUIEdit type (0 text, 3 number, ...).
    CNDialogSetValue(std::wstring caption, const std::wstring& label, std::wstring value, int editType);
    ~CNDialogSetValue() override;

    void SetValidator(Validator validator) { validator_ = std::move(validator); }

    // The entered value after OK; the initial value before.
    const std::wstring& GetValue() const { return value_; }
    const std::wstring& GetLabel() const { return label_; }
    CUIEdit* GetEdit() const { return edit_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring caption_;
    std::wstring value_;
    std::wstring label_;
    int editType_;
    std::unique_ptr<CUIEdit> edit_;
    Validator validator_;
};
