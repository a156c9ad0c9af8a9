// The framework dialog's Tab walk: Tab and Shift+Tab take the focus through
// the visible, enabled controls top to bottom, then left to right, into a
// page inside the dialog, then through the stops the dialog draws, and round.
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/TestHarness.h"
#include "platform/os/TypedWnd.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CStatic.h"
#include "platform/os/controls/ControlMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dialog_tab_walk_test {

using namespace os;

constexpr int kBarStops = 2;
const std::string kBar[kBarStops] = {"bar0", "bar1"};

// A page inside the dialog: a child dialog, as a settings page is.
class Page : public CDialogEx {
public:
    bool CreateIn(CWnd& dialog, const RECT& rect)
    {
        return CreateEx(0, L"#32770", L"", WS_CHILD | WS_VISIBLE, rect, dialog.m_hWnd, 0);
    }
};

// A dialog with two stops drawn in its own client area after its controls.
class WalkedDialog : public CDialogEx {
public:
    bool walks = true;
    int drawnFocus = -1;

protected:
    bool WalksTab() const override { return walks && CDialogEx::WalksTab(); }
    int DrawnStopCount() override { return kBarStops; }
    int FocusedDrawnStop() override { return drawnFocus; }
    void FocusDrawnStop(int index) override
    {
        drawnFocus = index;
        os::SetFocus(m_hWnd);
    }
};

// The dialog's controls by name, made out of their Tab order so the walk
// shows it orders by place. "x" is disabled and "y" hidden; "label" takes no
// focus; "c" and "d" sit on the page.
class DialogTabWalk : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog_.Create(CDialogEx::kEmptyPopupTemplate, nullptr));
        dialog_.MoveWindow({100, 100, 500, 400});
        Button("e", {10, 260, 90, 285}, WS_VISIBLE | WS_TABSTOP, dialog_);
        Edit("a", {10, 10, 150, 32}, WS_VISIBLE | WS_TABSTOP, dialog_);
        Button("b", {200, 10, 280, 35}, WS_VISIBLE | WS_TABSTOP, dialog_);
        ASSERT_TRUE(page_.CreateIn(dialog_, {10, 60, 390, 200}));
        Button("d", {0, 50, 120, 70}, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, page_);
        Edit("c", {0, 0, 150, 22}, WS_VISIBLE | WS_TABSTOP, page_);
        Button("x", {200, 0, 280, 25}, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, page_);
        Edit("y", {200, 50, 350, 72}, WS_TABSTOP, page_);
        auto label = std::make_unique<CStatic>();
        ASSERT_TRUE(label->Create(L"说明", WS_VISIBLE | SS_LEFT, {10, 230, 200, 250}, &dialog_, 0));
        named_["label"] = label->m_hWnd;
        controls_.push_back(std::move(label));
        dialog_.ShowWindow(SW_SHOW);
        harness_.Pump();
    }

    void Edit(const std::string& name, const RECT& rect, DWORD style, CWnd& parent)
    {
        auto edit = std::make_unique<CEdit>();
        ASSERT_TRUE(edit->Create(style, rect, &parent, UINT(100 + controls_.size())));
        edit->SetWindowText(L"默认");
        named_[name] = edit->m_hWnd;
        controls_.push_back(std::move(edit));
    }

    void Button(const std::string& name, const RECT& rect, DWORD style, CWnd& parent)
    {
        auto button = std::make_unique<CButton>();
        ASSERT_TRUE(button->Create(std::wstring(name.begin(), name.end()), style, rect, &parent,
                                   UINT(100 + controls_.size())));
        named_[name] = button->m_hWnd;
        controls_.push_back(std::move(button));
    }

    void Tab(bool shift)
    {
        if (shift)
            harness_.KeyDown(VK_SHIFT);
        harness_.PressKey(VK_TAB);
        if (shift)
            harness_.KeyUp(VK_SHIFT);
        harness_.Pump();
    }

    // The name of what has the focus: a control, a drawn stop, or "dialog".
    std::string FocusName() const
    {
        const HWND focus = GetFocus();
        if (focus == dialog_.m_hWnd)
            return dialog_.drawnFocus >= 0 ? kBar[dialog_.drawnFocus] : "dialog";
        for (const auto& [name, hwnd] : named_)
            if (hwnd == focus)
                return name;
        return "elsewhere";
    }

    void FocusOn(const std::string& name)
    {
        dialog_.drawnFocus = -1;
        if (name == "dialog")
            SetFocus(dialog_.m_hWnd);
        else if (name == kBar[0] || name == kBar[1]) {
            dialog_.drawnFocus = name == kBar[0] ? 0 : 1;
            SetFocus(dialog_.m_hWnd);
        } else
            SetFocus(named_.at(name));
        harness_.Pump();
    }

    TestHarness harness_;
    WalkedDialog dialog_;
    Page page_;
    std::vector<std::unique_ptr<CWnd>> controls_;
    std::map<std::string, HWND> named_;
};

TEST_F(DialogTabWalk, TabAndShiftTabVisitTheStopsInOrderAndComeRound)
{
    struct Case {
        const char* name;
        std::string start;
        bool shift;
        std::vector<std::string> visited;
    };
    const Case cases[] = {
        {"forward, into the page, past the disabled and hidden, then the drawn stops",
         "a", false, {"b", "c", "d", "e", "bar0", "bar1", "a"}},
        {"backward", "a", true, {"bar1", "bar0", "e", "d", "c", "b", "a"}},
        {"from a stop inside the page", "d", false, {"e"}},
        {"from the dialog itself, Tab starts at the first stop", "dialog", false, {"a"}},
        {"from the dialog itself, Shift+Tab starts at the last", "dialog", true, {"bar1"}},
        {"from a drawn stop back into the controls", "bar0", true, {"e", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusOn(c.start);
        for (const std::string& expected : c.visited) {
            Tab(c.shift);
            EXPECT_EQ(FocusName(), expected);
        }
    }
}

TEST_F(DialogTabWalk, AFieldReachedByTabHasItsTextSelected)
{
    FocusOn("b");
    Tab(false);
    ASSERT_EQ(FocusName(), "c");
    const LRESULT selection = SendMessage(named_.at("c"), EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), std::wstring(L"默认").size());
}

// A stop that marks its focus only when Tab brought it, as the toolkit's
// buttons do.
class MarkedStop : public TypedWnd<CWnd> {
public:
    bool Create(CWnd& dialog, const RECT& rect)
    {
        WNDCLASS cls;
        cls.lpszClassName = L"MarkedStop";
        cls.lpfnWndProc = &DefWindowProc;
        RegisterClass(cls);
        return CreateEx(0, L"MarkedStop", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, dialog.m_hWnd, 0);
    }
    bool ShowsFocus() const { return behavior_.ShowsFocus(); }

protected:
    void OnSetFocus(HWND) override { behavior_.OnSetFocus(); }
    void OnKillFocus(HWND) override { behavior_.OnKillFocus(); }

private:
    CButtonBehavior behavior_;
};

// Input read late, as on a busy machine: the key's release (and the
// modifier's) has arrived before the program reads the press. The walk
// still goes the way the modifier said, and a stop reached by Tab still
// shows that it has the focus.
TEST_F(DialogTabWalk, AKeyReleasedBeforeItIsReadStillWalksAsPressed)
{
    FocusOn("e");
    harness_.PressChord(VK_SHIFT, VK_TAB);
    EXPECT_EQ(FocusName(), "d");

    MarkedStop marked;
    ASSERT_TRUE(marked.Create(dialog_, {200, 260, 280, 285}));
    FocusOn("e");
    harness_.PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), marked.m_hWnd);
    EXPECT_TRUE(marked.ShowsFocus());
    marked.DestroyWindow();
}

// The page is a dialog too, but a dialog inside another: it leaves Tab to
// the one outside. A window built on the dialog that says it walks no Tab
// (the main window) keeps the focus where it is.
TEST_F(DialogTabWalk, OnlyATopLevelDialogThatWalksTabTakesIt)
{
    EXPECT_TRUE(CDialogEx::WalksTabFor(named_.at("c")));
    EXPECT_TRUE(CDialogEx::WalksTabFor(named_.at("a")));
    dialog_.walks = false;
    EXPECT_FALSE(CDialogEx::WalksTabFor(named_.at("c")));
    FocusOn("a");
    Tab(false);
    EXPECT_EQ(FocusName(), "a");
}

}
