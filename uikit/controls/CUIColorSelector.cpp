/*
 * Opens the colour popup, keeps its text fields in step with colour_ and decides how the popup
 * ends. Show prepares images, window, fields and recent colours before making the popup visible.
 * An edit arrives as EditChanged, is parsed into colour_, and then the other fields and the
 * markers are brought up to date. Enter, Escape or a loss of focus leads to Commit or Cancel,
 * which set ended_ and report to the owner.
 */
#include "uikit/controls/CUIColorSelector.h"

#include "model/helpers/CssHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <stdexcept>

namespace {

constexpr os::COLORREF kBack = os::RGB(243, 243, 243);
constexpr os::COLORREF kFieldLine = os::RGB(203, 203, 203);
constexpr os::COLORREF kFieldLineFocused = os::RGB(57, 57, 57);
constexpr int kFieldTop = 240;
constexpr int kFieldBottom = 290;
constexpr int kLabelGap = 5;

struct FieldSpec {
    const wchar_t* caption;
    os::UINT id;
    int type;
    int left;
    int right;
};

// The order matters: fields_ uses the same indices, the first four entries match the red, green,
// blue, alpha arrays in RefreshFields and OnFieldChanged, and the hexadecimal entry must stay at
// kHexField.
constexpr FieldSpec kFields[] = {
    {L"R", CUIColorSelector::kRedId, CUIEdit::kNumber, 10, 45},
    {L"G", CUIColorSelector::kGreenId, CUIEdit::kNumber, 55, 90},
    {L"B", CUIColorSelector::kBlueId, CUIEdit::kNumber, 100, 135},
    {L"A", CUIColorSelector::kAlphaId, CUIEdit::kNumber, 165, 200},
    {L"十六进制", CUIColorSelector::kHexId, CUIEdit::kText, 210, 280},
};
constexpr std::size_t kHexField = 4;

// An empty text or "-" reads as 0; anything else must be a whole number.
bool ReadComponent(const std::wstring& text, int* value)
{
    if (text.empty() || text == L"-") {
        *value = 0;
        return true;
    }
    int ok = 0;
    *value = ParseIntChecked(text, &ok);
    // value is written even when the check fails, as with 256, so a caller must not use it after a
    // false result.
    return ok && *value >= 0 && *value <= 255;
}

}

CUIColorSelector::CUIColorSelector()
{
    colour_ = CColorRGBA::FromRGBA(255, 255, 255, 255);
}

CUIColorSelector::~CUIColorSelector() = default;

// An id that matches no field yields the hexadecimal one.
CUIEdit& CUIColorSelector::Field(os::UINT id)
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (kFields[i].id == id)
            return fields_[i];
    return fields_[kHexField];
}

// Before the window exists this only stores the colour, and Show places the markers later. The
// text fields are not rewritten here; ApplyColor does that.
void CUIColorSelector::SetColor(const CColorRGBA& colour, bool placeMarkers)
{
    colour_ = CColorRGBA::FromRGBA(colour.red, colour.green, colour.blue, colour.alpha);
    if (!m_hWnd)
        return;
    if (placeMarkers)
        PlaceMarkers();
    PlaceKnobs();
    Invalidate(false);
}

void CUIColorSelector::LoadImages()
{
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    const std::pair<os::UINT, const wchar_t*> images[] = {
        {133, L"无法加载颜色IDB_ColorSelector图片！"},     {134, L"无法加载颜色IDB_ColorSelectorOpacity图片！"},
        {135, L"无法加载颜色IDB_SelectDefColorBG图片！"},  {136, L"无法加载颜色IDB_ColorSelectorBut图片！"},
        {138, L"无法加载颜色IDB_SelectScreenColorBut图片！"}};
    // Paired by index with images above, so both lists must keep the same order.
    const gfx::Bitmap** targets[] = {&hueImage_, &checker_, &previewChecker_, &ringImage_, &pickSprite_};
    for (std::size_t i = 0; i < std::size(images); ++i) {
        *targets[i] = resources.GetPng(images[i].first);
        if (!*targets[i])
            throw std::runtime_error(os::ToUtf8(images[i].second));
    }
}

void CUIColorSelector::Show(os::CWnd* owner, int x, int y)
{
    owner_ = owner;
    opened_ = colour_;
    // Runs before Create, so a missing image throws before there is a window.
    LoadImages();
    Create(owner, os::SW_HIDE);
    os::POINT at{x, y};
    if (owner)
        owner->ClientToScreen(&at);
    os::RECT rect{at.x, at.y, at.x + kWidth, at.y + kHeight};
    FitRectToScreen(&rect);
    hueStrip_ = {120, 170, kWidth - 17, 184};
    opacityStrip_ = {120, 194, kWidth - 17, 208};
    CreateFields();
    recent_.clear();
    // The unset colour at index 0 is the no-colour entry; the stored recent colours follow from
    // index 1.
    recent_.push_back(CColorRGBA{});
    for (const CColorRGBA& colour : UIToolkit().GetLayoutSettings().recentColours)
        recent_.push_back(colour);
    PlaceMarkers();
    PlaceKnobs();
    SetFocus();
    MoveTo(rect, false);
    ShowPopup(os::SW_SHOW);
    tip_.Create(this);
}

void CUIColorSelector::CreateFields()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldSpec& spec = kFields[i];
        CUIEdit& field = fields_[i];
        field.SetBackColor(kBack);
        field.SetLineBorders(kFieldLine, kFieldLineFocused, CUIEdit::kBottomSide);
        field.SetLabel(spec.caption, kLabelGap, CUIEdit::kLabelAbove);
        if (i == kHexField) {
            field.SetPadding(0, 5, 5, 5);
            field.SetBorderAroundLabel(false);
        }
        field.Create(this, {spec.left, kFieldTop, spec.right, kFieldBottom}, spec.id, spec.type);
    }
    RefreshFields(true);
}

std::wstring CUIColorSelector::FormatHexText(const CColorRGBA& colour)
{
    // A clear colour is formatted as if opaque and "00" is appended, so its red, green and blue
    // stay readable: 255, 0, 0 with alpha 0 gives "#ff000000".
    if (colour.alpha == 0)
        return FormatCssColor(CColorRGBA::FromRGBA(colour.red, colour.green, colour.blue, 255)) + L"00";
    return FormatCssColor(colour);
}

void CUIColorSelector::RefreshFields(bool hexToo)
{
    const int values[] = {colour_.red, colour_.green, colour_.blue, colour_.alpha};
    for (std::size_t i = 0; i < 4; ++i)
        fields_[i].SetText(std::to_wstring(values[i]), true);
    if (hexToo)
        fields_[kHexField].SetText(FormatHexText(colour_), true);
}

void CUIColorSelector::ApplyColor(bool rewriteHex)
{
    RefreshFields(rewriteHex);
    PlaceMarkers();
    PlaceKnobs();
    Invalidate(false);
}

void CUIColorSelector::OnFieldChanged(CUIEdit* field, os::WPARAM how)
{
    const bool enter = how == 1;
    if (field == &fields_[kHexField]) {
        CColorRGBA parsed = colour_;
        // Text that does not parse yet is left alone so that typing can go on; Enter on such text
        // commits nothing.
        if (!ParseHexColor(field->GetText(), parsed))
            return;
        colour_ = CColorRGBA::FromRGBA(parsed.red, parsed.green, parsed.blue, parsed.alpha);
        // The hexadecimal text is not rewritten while the user is typing in it.
        ApplyColor(false);
        if (enter)
            Commit();
        return;
    }
    const int current[] = {colour_.red, colour_.green, colour_.blue, colour_.alpha};
    // The position in fields_ identifies the component, so field must point into that array.
    const std::size_t index = std::size_t(field - fields_.data());
    int value = 0;
    if (index >= 4 || !ReadComponent(field->GetText(), &value)) {
        // A rejected entry is replaced by the current component: "300" typed over a red of 120
        // becomes "120" again.
        if (index < 4)
            field->SetText(std::to_wstring(current[index]), true);
        return;
    }
    // All four boxes are read again, and one that does not parse keeps its current component.
    // Typing 12 as red over opaque white gives 12, 255, 255, 255 and the text "#0cffff".
    int components[4];
    for (std::size_t i = 0; i < 4; ++i)
        if (!ReadComponent(fields_[i].GetText(), &components[i]))
            components[i] = current[i];
    colour_ = CColorRGBA::FromRGBA(components[0], components[1], components[2], components[3]);
    fields_[kHexField].SetText(FormatHexText(colour_), true);
    PlaceMarkers();
    PlaceKnobs();
    Invalidate(false);
    if (enter)
        Commit();
}

void CUIColorSelector::Commit()
{
    // Set before the owner is told, because closing the popup can move the focus, and OnFocusMoved
    // would otherwise report a second time.
    ended_ = true;
    SetCursorKind(kCursorArrow, true);
    if (colour_.IsSet())
        UIToolkit().GetLayoutSettings().AddRecentColor(colour_);
    NotifyOwner(1);
}

void CUIColorSelector::Cancel()
{
    ended_ = true;
    NotifyOwner(0);
}

// The owner may destroy this object while handling the message, as CUIColorButtom does, so Commit
// and Cancel call this last and touch no member afterwards.
void CUIColorSelector::NotifyOwner(os::WPARAM committed)
{
    if (owner_)
        owner_->SendMessage(ToolkitMsg::PopupDone, committed,
                            committed ? reinterpret_cast<os::LPARAM>(&colour_) : 0);
}

os::LRESULT CUIColorSelector::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    // The focus moving into a field must not close the picker (OnFocusMoved).
    case ToolkitMsg::EditActivating: return 1;
    case ToolkitMsg::EditFocusLost:
        // Posted rather than handled at once, so that HoldsFocus looks only after the focus has
        // settled in its new window.
        PostMessage(kFocusMoved);
        return 1;
    case kFocusMoved:
        OnFocusMoved();
        return 0;
    case ToolkitMsg::EditEscape:
        Cancel();
        return 1;
    case ToolkitMsg::EditChanged:
        OnFieldChanged(reinterpret_cast<CUIEdit*>(lParam), wParam);
        return 1;
    default: return CUIWndShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CUIColorSelector::OnKillFocus(os::HWND)
{
    DefaultHandling();
    // Losing the focus during a screen pick ends just the pick: nothing is posted, so the popup
    // stays open, and colour_ is not put back as it is on Escape.
    if (mode_ == kScreenPick) {
        os::ReleaseCapture();
        EndScreenPick();
        return;
    }
    // The focus may be going to one of the fields; where it went is known
    // once it has moved.
    PostMessage(kFocusMoved);
}

// A pick from the screen ends on its click, on Escape or when the focus
// leaves.
void CUIColorSelector::EndScreenPick()
{
    // Must be tested before mode_ is reset below, or the ring would not return to its saved place.
    if (mode_ == kScreenPick)
        ringCentre_ = savedRingCentre_;
    mode_ = kIdle;
    snapshot_ = gfx::Bitmap();
    SetCursorKind(kCursorArrow, true);
    Invalidate(false);
}

// Climbs from the focused window through its parents, so focus in one of the edit fields counts as
// held. GetFocus gives null when another application has the focus, and the result is then false.
bool CUIColorSelector::HoldsFocus() const
{
    for (os::HWND up = os::GetFocus(); up; up = os::GetParent(up))
        if (up == m_hWnd)
            return true;
    return false;
}

// Focus gone elsewhere keeps a colour the user picked, as Enter would; with
// nothing picked the picker just closes.
void CUIColorSelector::OnFocusMoved()
{
    if (ended_ || HoldsFocus() || mode_ == kScreenPick)
        return;
    if (colour_.Equals(opened_))
        Cancel();
    else
        Commit();
}

bool CUIColorSelector::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message == os::WM_MOUSEMOVE && tip_.GetSafeHwnd())
        tip_.RelayMouse(msg);
    // Caught before dispatch, so Escape here undoes only the screen pick: the earlier colour
    // returns to the fields and markers, and the popup stays open.
    if (mode_ == kScreenPick && msg->message == os::WM_KEYDOWN && msg->wParam == os::WPARAM(os::VK_ESCAPE)) {
        colour_ = beforePick_;
        os::ReleaseCapture();
        EndScreenPick();
        ApplyColor(true);
        return true;
    }
    return CUIWndShadow::PreTranslateMessage(msg);
}
