/*
 * Turns a Prompt into a modal dialog whose controls are made in code. Install registers a handler
 * that builds a box for the prompt, runs it and converts the result to a PromptAnswer.
 * OnInitDialog measures the text, sizes and centres the window and creates the buttons, using the
 * answer's number as the button's id. WindowProc ends the dialog with the clicked id, so the modal
 * result is the answer itself.
 */
#include "platform/os/controls/CPlainMessageBox.h"

#include "platform/gfx/TextLayout.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"

#include <algorithm>
#include <cmath>

namespace os {
namespace {

constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 420;
constexpr int kMinTextWidth = 180;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr unsigned kButtonSetMask = 0xF;

}

CPlainMessageBox::CPlainMessageBox(Prompt prompt, CWnd* parent)
    : CDialogEx(kEmptyPopupTemplate, parent)
    , prompt_(std::move(prompt))
{
}

void CPlainMessageBox::Install()
{
    SetPromptHandler([](const Prompt& prompt) {
        CPlainMessageBox box(prompt);
        int answer = box.DoModal();
        // A negative result is no button's id and counts as Cancel.
        return answer < 0 ? PromptAnswer::Cancel : PromptAnswer(answer);
    });
}

std::vector<CPlainMessageBox::ButtonSpec> CPlainMessageBox::Buttons() const
{
    // The low four bits choose the button set; a set not listed gets a lone OK button. The first
    // entry becomes the default button, so the order here matters.
    switch (prompt_.type & kButtonSetMask) {
    case kPromptOkCancel:
        return {{PromptAnswer::Ok, L"确定"}, {PromptAnswer::Cancel, L"取消"}};
    case kPromptYesNoCancel:
        return {{PromptAnswer::Yes, L"是(&Y)"}, {PromptAnswer::No, L"否(&N)"}, {PromptAnswer::Cancel, L"取消"}};
    case kPromptYesNo:
        return {{PromptAnswer::Yes, L"是(&Y)"}, {PromptAnswer::No, L"否(&N)"}};
    default:
        return {{PromptAnswer::Ok, L"确定"}};
    }
}

bool CPlainMessageBox::OnInitDialog()
{
    SetWindowText(prompt_.caption);
    std::vector<ButtonSpec> entries = Buttons();
    gfx::TextLayout layout(prompt_.text, ControlLook::DialogFont(), float(kMaxTextWidth));
    int textWidth = std::clamp(int(std::ceil(layout.WidestLine())), kMinTextWidth, kMaxTextWidth);
    int textHeight = int(std::ceil(layout.Height()));
    // The last button has no gap after it: two buttons take 2 * (75 + 8) - 8 = 158.
    int buttonsWidth = int(entries.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    int width = std::max(textWidth, buttonsWidth) + 2 * kMargin;
    int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    RECT work = GetWorkArea();
    SetWindowPos(nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    text_.Create(prompt_.text, WS_VISIBLE | SS_LEFT, {kMargin, kMargin, kMargin + textWidth, kMargin + textHeight}, this,
                 UINT(-1));
    // With two buttons and a text width of 300 the box is 324 wide, so x starts at 154 and the
    // last button ends at 312, one margin from the edge.
    int x = width - kMargin - buttonsWidth;
    int y = height - kMargin - kButtonHeight;
    for (const ButtonSpec& entry : entries) {
        auto button = std::make_unique<CButton>();
        // The list is still empty for the first button alone, which makes that one the default.
        DWORD kind = buttons_.empty() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        button->Create(entry.text, WS_VISIBLE | WS_TABSTOP | kind, {x, y, x + kButtonWidth, y + kButtonHeight}, this,
                       UINT(entry.answer));
        x += kButtonWidth + kButtonGap;
        buttons_.push_back(std::move(button));
    }
    buttons_.front()->SetFocus();
    // False tells the dialog that the focus has been set here, so it does not choose a control
    // itself.
    return false;
}

LRESULT CPlainMessageBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != 0) {
            EndDialog(int(LOWORD(wParam)));
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

}
