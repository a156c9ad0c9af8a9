#pragma once
// The colour picker popup: a saturation and brightness palette under a hue
// strip, an opacity strip, a screen picker with a magnifier, the red, green,
// blue, alpha and hexadecimal fields, a preview and the recent colours with
// a no-colour entry. A commit reports ToolkitMsg::PopupDone (wParam 1,
// lParam the address of the colour, valid during the call); a cancel
// reports wParam 0, lParam 0.
//
// Files: CUIColorSelector.cpp (showing, fields, commit), CUIColorSelectorDraw.cpp
// (palette and painting), CUIColorSelectorMouse.cpp (dragging, screen pick).
#include "model/CColorRGBA.h"
#include "uikit/base/CUIToolTipCtrl.h"
#include "uikit/base/CUIWndShadow.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

#include <array>
#include <memory>
#include <vector>

class CUIColorSelector : public CUIWndShadow {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 450;
    static constexpr int kPaletteSize = 256;
    static constexpr int kPaletteHeight = 150;
    static constexpr os::UINT kRedId = 18972;
    static constexpr os::UINT kGreenId = 18973;
    static constexpr os::UINT kBlueId = 18974;
    static constexpr os::UINT kAlphaId = 18971;
    static constexpr os::UINT kHexId = 18975;
    // Posted to itself when the focus left it or one of its fields.
    static constexpr os::UINT kFocusMoved = 0x150A;
    enum Mode : int { kIdle = 0, kDragHue = 1, kDragOpacity = 2, kDragPalette = 3, kScreenPick = 4 };

    CUIColorSelector();
    ~CUIColorSelector() override;

    void SetColor(const CColorRGBA& colour, bool placeMarkers);
    const CColorRGBA& GetColor() const { return colour_; }
    void Show(os::CWnd* owner, int x, int y);
    void OnOK() override { Commit(); }

    // "#rrggbb", with "aa" when alpha is not 255 ("00" for a clear colour).
    static std::wstring FormatHexText(const CColorRGBA& colour);
    // The palette for a hue base colour: white to the base along the top,
    // darkening to black downwards.
    static gfx::Bitmap BuildPalette(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    int HuePosition() const { return huePos_; }
    Mode GetMode() const { return mode_; }
    os::RECT HueStrip() const { return hueStrip_; }
    os::RECT OpacityStrip() const { return opacityStrip_; }
    os::RECT PickButton() const { return pickButton_; }
    os::RECT Preview() const { return preview_; }
    os::RECT PaletteRect() const { return paletteRect_; }
    // Where the recent swatch i is drawn; the first is the no-colour entry.
    os::RECT RecentRect(std::size_t i) const;
    std::size_t RecentCount() const { return recent_.size(); }
    CUIEdit& Field(os::UINT id);

    bool PreTranslateMessage(os::MSG* msg) override;
    void Draw(gfx::Graphics* g) override;

protected:
    void DrawGDI(gfx::DC& dc) override;
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // Quick presses on the palette, the strips or the buttons each count.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    // CUIColorSelector.cpp
    void LoadImages();
    void CreateFields();
    void RefreshFields(bool hexToo);
    void OnFieldChanged(CUIEdit* field, os::WPARAM how);
    bool HoldsFocus() const;
    void OnFocusMoved();
    void ApplyColor(bool rewriteHex);
    void Commit();
    void Cancel();
    void NotifyOwner(os::WPARAM committed);

    // CUIColorSelectorDraw.cpp
    void PlaceMarkers();
    void PlaceKnobs();
    void HsvToColor(float fraction);
    void DrawChecker(gfx::Graphics* g, const gfx::Bitmap& image, const os::RECT& rect) const;
    void DrawRecentColors(gfx::Graphics* g);
    void DrawKnob(gfx::Graphics* g, int left, const os::RECT& strip) const;
    gfx::Color SampleHue(float fraction) const;

    // CUIColorSelectorMouse.cpp
    void DragHue(int x);
    void DragOpacity(int x);
    void DragPalette(os::POINT point);
    void StartScreenPick();
    void PickScreenColor(os::POINT screen);
    void EndScreenPick();

    CColorRGBA colour_;
    // The colour it was opened with.
    CColorRGBA opened_;
    const gfx::Bitmap* hueImage_ = nullptr;
    const gfx::Bitmap* checker_ = nullptr;
    const gfx::Bitmap* previewChecker_ = nullptr;
    const gfx::Bitmap* ringImage_ = nullptr;
    const gfx::Bitmap* pickSprite_ = nullptr;
    gfx::Bitmap palette_;
    bool paletteDirty_ = true;
    std::array<std::uint8_t, 3> hueBase_{255, 0, 0};
    int huePos_ = 100;
    Mode mode_ = kIdle;
    os::RECT paletteRect_{0, 0, kWidth, kPaletteHeight};
    os::RECT hueStrip_;
    os::RECT opacityStrip_;
    os::RECT pickButton_{10, 175, 40, 205};
    os::RECT preview_{50, 165, 100, 215};
    os::POINT ringCentre_;
    int hueKnobLeft_ = 0;
    int opacityKnobLeft_ = 0;
    std::array<CUIEdit, 5> fields_;
    std::vector<CColorRGBA> recent_;
    bool tipsRegistered_ = false;
    gfx::Bitmap snapshot_;
    os::POINT pickPoint_;
    os::POINT savedRingCentre_;
    CColorRGBA beforePick_;
    CUIToolTipCtrl tip_;
    // Committed or cancelled: a later focus change reports nothing more.
    bool ended_ = false;
    os::CWnd* owner_ = nullptr;
};
