// The one-value dialog (its label, a validator that refuses and one that
// is absent) and the text dialog (Enter breaks the line, the scroll bar
// follows the line count).
#include "editors/dialogs/CNDialogSetValue.h"
#include "editors/dialogs/CUIDialogText.h"
#include "platform/os/WindowApi.h"
#include "platform/os/TestHarness.h"
#include "uikit/controls/CUIEdit.h"

#include <gtest/gtest.h>

namespace value_dialogs_test {

// Drives both dialogs from inside their modal loops: each test queues its steps with WhenIdle and
// then calls RunModal, which returns only when those steps have ended the dialog. PressOk sends
// the OK command straight to the dialog and, being a synchronous send, returns after the dialog
// has handled it, so the next line can already check whether the dialog stayed open. The final
// value is read from the dialog object after the loop.
class ValueDialogsTest : public testing::Test {
protected:
    void PressOk(os::HWND dialog) { os::SendMessage(dialog, os::WM_COMMAND, os::IDOK, 0); }

    os::TestHarness harness_;
};

TEST_F(ValueDialogsTest, RefusedValueKeepsTheDialogOpenWithTheTextAndFocus)
{
    // Records every text the validator is handed, so the test can check how often it was asked as
    // well as what it answered.
    std::vector<std::wstring> seen;
    CNDialogSetValue dialog(L"重命名", L"名称", L"旧", CUIEdit::kText);
    dialog.SetValidator([&](const std::wstring& text) {
        seen.push_back(text);
        return text != L"x";
    });
    harness_.WhenIdle([&] {
        CUIEdit* edit = dialog.GetEdit();
        std::wstring label;
        edit->GetLabelText(label);
        EXPECT_EQ(label, L"名称：");
        EXPECT_EQ(edit->GetText(), L"旧");
        edit->SetText(L"x", true);
        // Takes the focus off the edit, so the check below passes only if the refusal puts it
        // back.
        os::SetFocus(dialog.m_hWnd);
        PressOk(dialog.m_hWnd);
        EXPECT_TRUE(os::IsWindow(dialog.m_hWnd));
        EXPECT_EQ(os::GetFocus(), harness_.FindById(dialog.m_hWnd, CNDialogSetValue::kValueId));
        EXPECT_EQ(edit->GetText(), L"x");
        edit->SetText(L"新", true);
        PressOk(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    // One call for each OK: the starting text "旧" was replaced before the first and must not
    // appear.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"x", L"新"}));
    EXPECT_EQ(dialog.GetValue(), L"新");
}

TEST_F(ValueDialogsTest, WithoutValidatorEveryTextIsAccepted)
{
    CNDialogSetValue dialog(L"值", L"宽度", L"12", CUIEdit::kNumber);
    harness_.WhenIdle([&] {
        // Even a number edit left blank goes through when no validator is set.
        dialog.GetEdit()->SetText(L"", true);
        PressOk(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    EXPECT_EQ(dialog.GetValue(), L"");
}

TEST_F(ValueDialogsTest, EnterInTheTextDialogBreaksTheLineAtTheCaret)
{
    CUIDialogText dialog(L"ab");
    harness_.WhenIdle([&] {
        CUIMultiLineEdit& edit = dialog.Area().Edit();
        EXPECT_EQ(dialog.GetTitle(), L"文本");
        EXPECT_EQ(edit.GetDlgCtrlID(), CUITextArea::kEditId);
        // Puts the caret between "a" and "b" with nothing selected, so Enter inserts without
        // replacing a letter.
        edit.SetSel(1, 1);
        harness_.PressKey(os::VK_RETURN);
        EXPECT_TRUE(os::IsWindow(dialog.m_hWnd));
        EXPECT_EQ(edit.GetText(), L"a\r\nb");
        // The break is two characters, CR and LF, so the caret moves from 1 to 3.
        EXPECT_EQ(edit.SelStart(), 3u);
        PressOk(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    EXPECT_EQ(dialog.GetText(), L"a\r\nb");
}

TEST_F(ValueDialogsTest, TheScrollBarShowsOnlyForMoreLinesThanFit)
{
    // 30 lines must overflow the area and 3 must fit; a change to the dialog's height or font has
    // to keep both true.
    for (const auto& [lines, shown] : {std::pair{30, true}, std::pair{3, false}}) {
        std::wstring text;
        for (int i = 0; i < lines; ++i)
            text += L"line\r\n";
        CUIDialogText dialog(text);
        harness_.WhenIdle([&, shown = shown] {
            // A shown bar takes its width off the client area.
            const CUIMultiLineEdit& edit = dialog.Area().Edit();
            EXPECT_EQ(edit.GetClientRect().Width() < edit.GetWindowRect().Width(), shown) << lines;
            // Cancel ends the loop, and the result checked below tells it apart from OK.
            os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.RunModal(true), os::IDCANCEL);
    }
}

}
