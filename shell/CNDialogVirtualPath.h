#pragma once
// Edits the current project's virtual directory, the path prefix its site
// is served under (part of the preview address). Result 1 when the
// directory was changed and the project saved.
#include <memory>
#include <string>

#include "uikit/base/CUIDialogShadow.h"

class CProjectModel;
class CUIEdit;

class CNDialogVirtualPath : public CUIDialogShadow {
public:
    static constexpr os::UINT kEditId = 1560;

    // The application's current project.
    CNDialogVirtualPath();
    explicit CNDialogVirtualPath(CProjectModel* project);
    ~CNDialogVirtualPath() override;

    // Trimmed of blanks; when not empty every leading and trailing "/" is
    // removed and one "/" put in front.
    static std::wstring NormalizeVirtualPath(const std::wstring& text);

    CUIEdit* GetEdit() const { return edit_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CProjectModel* project_;
    std::unique_ptr<CUIEdit> edit_;
};
