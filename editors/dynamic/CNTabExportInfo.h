#pragma once
// The export wizard's first page: the version (shown, not edited) and the
// description of the package.
#include <memory>
#include <optional>
#include <string>

#include "uikit/base/CUControls.h"

class CUIEdit;
class CUIText;
class CUITextArea;

class CNTabExportInfo : public CUControls {
public:
    static constexpr os::UINT kVersionId = 1560;
    static constexpr os::UINT kLabelId = 1561;
    static constexpr os::UINT kDescriptionId = 1562;

    CNTabExportInfo();
    ~CNTabExportInfo() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // Shown without trailing zeros.
    void SetVersion(float version);
    void SetDescription(const std::wstring& text);
    // None when the version text is not a number.
    std::optional<float> GetVersion() const;
    std::wstring GetDescription() const;

    CUIEdit* VersionEdit() const { return version_.get(); }
    CUITextArea* DescriptionArea() const { return description_.get(); }

private:
    std::unique_ptr<CUIEdit> version_;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUITextArea> description_;
};
