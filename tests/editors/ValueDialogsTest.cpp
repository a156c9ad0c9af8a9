// The one-value dialog: its label, a validator that refuses and one that
// is absent.
#include "editors/dialogs/CNDialogSetValue.h"
#include "platform/os/TestHarness.h"
#include "uikit/controls/CUIEdit.h"

#include <gtest/gtest.h>

namespace {

class ValueDialogsTest : public testing::Test {
protected:
    void PressOk(os::HWND dialog) { os::SendMessage(dialog, os::WM_COMMAND, os::IDOK, 0); }

    os::TestHarness harness_;
};

TEST_F(ValueDialogsTest, RefusedValueKeepsTheDialogOpenWithTheTextAndFocus)
{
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
        os::SetFocus(dialog.m_hWnd);
        PressOk(dialog.m_hWnd);
        EXPECT_TRUE(os::IsWindow(dialog.m_hWnd));
        EXPECT_EQ(os::GetFocus(), harness_.FindById(dialog.m_hWnd, CNDialogSetValue::kValueId));
        EXPECT_EQ(edit->GetText(), L"x");
        edit->SetText(L"新", true);
        PressOk(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"x", L"新"}));
    EXPECT_EQ(dialog.GetValue(), L"新");
}

TEST_F(ValueDialogsTest, WithoutValidatorEveryTextIsAccepted)
{
    CNDialogSetValue dialog(L"值", L"宽度", L"12", CUIEdit::kNumber);
    harness_.WhenIdle([&] {
        dialog.GetEdit()->SetText(L"", true);
        PressOk(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    EXPECT_EQ(dialog.GetValue(), L"");
}

}
