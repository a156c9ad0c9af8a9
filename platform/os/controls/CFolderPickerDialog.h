#pragma once
// Asks for a folder: the prompt, the folder's path in an edit (starting
// from the given folder), OK and Cancel. OK is refused with a message while
// the path does not name an existing folder.
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CStatic.h"

#include <filesystem>
#include <string>

namespace os {

class CFolderPickerDialog : public CDialogEx {
public:
    static constexpr int kIdPath = 801;

    CFolderPickerDialog(std::wstring title, std::filesystem::path start, CWnd* parent = nullptr);
    const std::filesystem::path& GetFolderPath() const { return folder_; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring title_;
    std::filesystem::path folder_;
    CStatic prompt_;
    CEdit path_;
    CButton ok_;
    CButton cancel_;
};

}
