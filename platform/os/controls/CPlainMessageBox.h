#pragma once
// The framework's plain message box on the standard controls: a caption,
// the text (broken at words) and the buttons of the prompt's set, right
// aligned. Programs without the toolkit install it as their prompt handler.
#include "platform/os/CDialogEx.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CStatic.h"

#include <memory>
#include <vector>

namespace os {

class CPlainMessageBox : public CDialogEx {
public:
    explicit CPlainMessageBox(Prompt prompt, CWnd* parent = nullptr);

    // Makes every prompt of this program show this box.
    static void Install();

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ButtonSpec {
        PromptAnswer answer;
        const wchar_t* text;
    };
    std::vector<ButtonSpec> Buttons() const;

    Prompt prompt_;
    CStatic text_;
    std::vector<std::unique_ptr<CButton>> buttons_;
};

}
