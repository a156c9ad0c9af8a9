/*
 * Shows the update notice and passes the user's choice on to the application. SetNotes wraps the
 * text and derives the window size, Create then builds the child controls from that size, and Draw
 * paints the wrapped lines above a grey band that holds the controls. Clicks come back through
 * OnUserMessage, which tells the senders apart by the address of the child control. The installer
 * is not run here: its path is handed to the application as pending, and the notice asks its
 * notify window to close it.
 */
#include "shell/CUIUpdateWnd.h"

#include "model/helpers/NumberHelpers.h"
#include "model/helpers/ShellHelpers.h"
#include "platform/os/ShellLauncher.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kFontSize = 12;
constexpr int kNotesLeft = 10;
constexpr int kNotesTop = 32;
// Added above and below each line in Draw; together these are the 6 pixels per line that SetNotes
// counts, so the two must change together.
constexpr int kLinePad = 3;
constexpr int kMinTextHeight = 30;
// Covers the 32 pixels above the first line and leaves at least 8 below the last.
constexpr int kAreaBelowNotes = 40;
constexpr int kWindowBelowContent = 150;
constexpr os::COLORREF kBottomColour = os::RGB(239, 239, 239);
constexpr os::COLORREF kAccent = os::RGB(18, 150, 219);
constexpr os::COLORREF kDark = os::RGB(57, 57, 57);
constexpr os::COLORREF kWhite = os::RGB(255, 255, 255);
constexpr os::UINT kCloseSprite = 152;
constexpr os::UINT kCheckBoxStrip = 155;
constexpr int kCheckBoxSize = 18;
constexpr int kButtonHeight = 40;
constexpr int kButtonFontSize = 15;
constexpr int kHelpPage = 125;

}

CUIUpdateWnd::CUIUpdateWnd() = default;

CUIUpdateWnd::~CUIUpdateWnd() = default;

void CUIUpdateWnd::SetNotes(float version, const std::wstring& notes)
{
    version_ = version;
    WrapNotes(notes);
    const int lines = static_cast<int>(noteLines_.size());
    const int textHeight = lines * lineHeight_;
    // With three lines of 16 pixels this is 48 + 18 + 40 = 106, and the window is 256 high. One
    // such line is raised to the minimum: 30 + 6 + 40 = 76, giving 226.
    contentHeight_ = std::max(textHeight, kMinTextHeight) + 6 * lines + kAreaBelowNotes;
    width_ = kWidth;
    height_ = contentHeight_ + kWindowBelowContent;
}

// Paragraphs break at line ends; a paragraph wraps at the notes width,
// measured character by character so the walk stays linear.
void CUIUpdateWnd::WrapNotes(const std::wstring& notes)
{
    noteLines_.clear();
    const std::wstring face = DefaultFace();
    os::SIZE box;
    // One character stands for the height of all lines; if measuring fails, the font size is used
    // instead.
    lineHeight_ = TheApp().MeasureText(nullptr, L"我", face, kFontSize, &box, true, false) ? int(box.cy) : kFontSize;
    // Empty notes give no lines at all, so SetNotes arrives at a content height of 70.
    if (notes.empty())
        return;
    // Each distinct character is measured once per call and then looked up.
    std::map<wchar_t, float> widths;
    auto widthOf = [&](wchar_t c) {
        auto found = widths.find(c);
        if (found != widths.end())
            return found->second;
        float width = 0.0f;
        float height = 0.0f;
        TheApp().MeasureTextF(nullptr, std::wstring(1, c), face, float(kFontSize), &width, &height, true, false);
        return widths[c] = width;
    };
    std::wstring line;
    float lineWidth = 0.0f;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const wchar_t c = notes[i];
        // Dropping the carriage return makes both kinds of line end count as one break.
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            noteLines_.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before reuse.
            line.clear();
            lineWidth = 0.0f;
            continue;
        }
        const float width = widthOf(c);
        // The break can fall inside a word: at 345 pixels a 12-pixel character would reach 357,
        // past 350, and starts the next line. The empty test lets a character wider than the limit
        // still take a line of its own, without an empty line before it.
        if (!line.empty() && lineWidth + width > float(kNotesWidth)) {
            noteLines_.push_back(std::move(line));
            line.clear();
            lineWidth = 0.0f;
        }
        line += c;
        lineWidth += width;
    }
    // The last line is added even when empty, so notes ending in a line feed get a blank line at
    // the end.
    noteLines_.push_back(std::move(line));
}

bool CUIUpdateWnd::CreateIn(os::CWnd& toast)
{
    // The toast is only the parent; the close request goes to the notice bar.
    return Create(&toast, GetNoticeBar());
}

bool CUIUpdateWnd::Create(os::CWnd* parent, os::HWND notify)
{
    notify_ = notify;
    // A zero height means SetNotes has not run. The window needs a size before it is created, so
    // it is laid out with empty notes.
    if (height_ == 0)
        SetNotes(version_, L"");
    SetBackColor(kWhite);
    if (!CUControls::Create(parent, {0, 0, width_, height_}, kId, L"CUIUpdateWnd"))
        return false;
    CreateChildren();
    return true;
}

// Positions are computed once from width_ and contentHeight_, which is why the notes have to be
// set before Create.
void CUIUpdateWnd::CreateChildren()
{
    closeBox_.SetPadding(0, 0, 0, 0);
    closeBox_.Create(this, {width_ - 30, 0, width_, 30}, kCloseBoxId);
    closeBox_.SetImage(kCloseSprite, 30, 30);
    closeBox_.AddItem(0, L"关闭", 1, 1, 0);

    title_.SetText(L"系统更新", 0, L"", kAccent, 13);
    title_.Create(this, {10, 5, 200, 30}, kTitleId);

    const int top = contentHeight_ + 10;
    noRemind_.SetText(L"不再提示", 0, L"", kDark, kFontSize);
    noRemind_.SetBackColor(kBottomColour);
    noRemind_.SetToggle(true);
    noRemind_.SetBorder(0, kBottomColour, kBottomColour);
    noRemind_.SetHoverColors(kBottomColour, kDark, kBottomColour);
    noRemind_.SetCheckedColors(kBottomColour, kDark, kBottomColour);
    noRemind_.SetIconLayout(5, true);
    noRemind_.SetIconIndexes(0, 1, 0);
    noRemind_.SetCheckedIconIndexes(2, 3, 2);
    os::SIZE text;
    TheApp().MeasureText(nullptr, L"不再提示", DefaultFace(), kFontSize, &text, true, false);
    noRemind_.Create(this, {10, top, int(text.cx) + 35, top + 20}, kNoRemindId);
    noRemind_.SetIcon(TheApp().GetResourceManager().GetPng(kCheckBoxStrip), kCheckBoxSize, kCheckBoxSize, 0);
    // The box is the inverse of the setting: ticked when the update page is not to be shown.
    noRemind_.SetChecked(TheApp().GetConfig().showUpdatePage == 0);

    details_.SetText(L"查看详情", 0, L"", os::RGB(238, 83, 21), 14);
    details_.SetBackColor(kBottomColour);
    details_.SetRightAlign();
    details_.SetCursorKind(kCursorHand);
    details_.Create(this, {width_ / 2, top, width_ - 10, top + 20}, kDetailsId);

    os::SIZE longest;
    TheApp().MeasureText(nullptr, L"关闭之后安装", DefaultFace(), kButtonFontSize, &longest, true, false);
    // The longer label sets the width of both buttons, so their edges line up.
    const int buttonWidth = int(longest.cx) + 40;
    const int left = (width_ - buttonWidth) / 2;
    auto makeButton = [&](CUIImageTextButton& button, const wchar_t* label, int y, os::UINT id,
                          os::COLORREF hoverBack, os::COLORREF hoverBorder) {
        button.SetText(label, 0, L"", kWhite, kButtonFontSize);
        button.SetBackColor(kAccent);
        button.SetBorder(1, kAccent, hoverBorder);
        // A white hover background turns the label to the accent colour, since white text would
        // vanish on it.
        button.SetHoverColors(hoverBack, hoverBack == kWhite ? kAccent : kWhite, hoverBorder);
        button.Create(this, {left, y, left + buttonWidth, y + kButtonHeight}, id);
    };
    makeButton(installNow_, L"立即安装", top + 30, kInstallNowId, kDark, kDark);
    // Ends at top + 125, which is contentHeight_ + 135 and so 15 pixels above the window's bottom
    // edge.
    makeButton(installLater_, L"关闭之后安装", top + 85, kInstallLaterId, kWhite, os::RGB(34, 93, 216));
}

void CUIUpdateWnd::Draw(gfx::Graphics* g)
{
    const gfx::Font font(DefaultFace(), float(kFontSize), 0);
    const std::unique_ptr<gfx::SolidBrush> text = CreateSolidBrush(kDark);
    int y = kNotesTop;
    for (const std::wstring& line : noteLines_) {
        y += kLinePad;
        g->DrawString(line, font, {float(kNotesLeft), float(y), float(kNotesWidth), float(lineHeight_)},
                      gfx::StringFormat::GenericTypographic(), *text);
        y += lineHeight_ + kLinePad;
    }
    const std::unique_ptr<gfx::SolidBrush> bottom = CreateSolidBrush(kBottomColour);
    g->FillRectangle(*bottom, 0, float(contentHeight_), float(width_), float(height_));
}

os::LRESULT CUIUpdateWnd::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    // The caller passes a SIZE through lParam and gets the size worked out by SetNotes.
    case ToolkitMsg::ContentSize:
        *reinterpret_cast<os::SIZE*>(lParam) = {width_, height_};
        return 1;
    case ToolkitMsg::ImageButtonClicked:
        CloseNotice();
        return 0;
    case ToolkitMsg::LabelClicked:
        // The title is a label too, so the sender is compared and only the details link opens the
        // page.
        if (lParam == reinterpret_cast<os::LPARAM>(&details_))
            os::ShellOpen(std::wstring(kHelpBaseAddress) + L"/help/" + std::to_wstring(kHelpPage) + L"?v="
                          + FormatFloatKeepDecimal(version_));
        return 0;
    case ToolkitMsg::ButtonClicked:
        OnButton(lParam);
        return 0;
    default:
        return CUINoticeContent::OnUserMessage(message, wParam, lParam);
    }
}

void CUIUpdateWnd::OnButton(os::LPARAM sender)
{
    if (sender == reinterpret_cast<os::LPARAM>(&installNow_)) {
        InstallNow();
    } else if (sender == reinterpret_cast<os::LPARAM>(&installLater_)) {
        // Only records the path; the designer keeps running.
        TheApp().SetPendingInstaller(installerPath_);
        CloseNotice();
    } else if (sender == reinterpret_cast<os::LPARAM>(&noRemind_)) {
        // Saved at once, so the choice holds whichever way the notice is closed afterwards.
        TheApp().GetConfig().showUpdatePage = noRemind_.IsChecked() ? 0 : 1;
        TheApp().GetConfig().Save();
    }
}

// The installer starts in one place, when the main window closes after its
// own checks; the question asked here is the only one about unsaved pages.
void CUIUpdateWnd::InstallNow()
{
    // Cancel returns before anything has changed, and the notice stays open.
    if (TheApp().HasUnsavedViews()
        && TheApp().ShowAlert(L"当前视图中含有未保存的视图！！，确定要退出系统？", os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return;
    const os::HWND main = TheApp().GetMainHwnd();
    TheApp().SetPendingInstaller(installerPath_);
    TheApp().SetExitConfirmed(true);
    // The main handle is already in a local, so nothing after this call depends on the notice
    // still existing.
    CloseNotice();
    // Posted rather than sent, so this click handler returns before the main window starts to
    // close.
    if (main)
        os::PostMessage(main, os::WM_SYSCOMMAND, os::SC_CLOSE, 0);
}

void CUIUpdateWnd::CloseNotice()
{
    // SendMessage returns only after the receiver has handled the request; without a notify window
    // nothing happens.
    if (notify_)
        os::SendMessage(notify_, CommandMsg::CloseUpdateNotice, 0, 0);
}
