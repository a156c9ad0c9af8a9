#pragma once
// A horizontal percentage slider: a caption, a track with its filled part,
// a round thumb and, right of the track, the value field showing "%d%%".
// Dragging, or a number typed into the field and confirmed, sets the value
// and tells the parent with ToolkitMsg::SliderValue (wParam the value,
// lParam the slider).
#include <memory>

#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

class CUIEdit;

class CUISplit : public CUControls {
public:
    static constexpr os::COLORREF kTrack = os::RGB(57, 57, 57);
    static constexpr os::COLORREF kFilled = os::RGB(33, 73, 255);
    static constexpr os::COLORREF kThumb = os::RGB(238, 83, 21);
    static constexpr int kEditWidth = 45;
    static constexpr os::UINT kValueEditId = 2679;

    CUISplit();
    ~CUISplit() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // The slider and its value field together.
    void Enable(bool enable, bool redraw) override;
    // No message.
    void SetValue(int percent);
    int GetValue() const { return value_; }
    void SetMaximum(int maximum) { maximum_ = maximum; }
    int GetMaximum() const { return maximum_; }
    void SetEditOffsetY(int offset) { editOffsetY_ = offset; }
    void Redraw() { Invalidate(false); }
    // The value field's text for the current value.
    std::wstring ValueText() const;
    // A text typed into the value field ("150" or "150%"): a whole number
    // from 0 to the maximum becomes the value (told to the parent when it
    // differs). False for any other text; the field then shows ValueText().
    bool AcceptValueText(const std::wstring& text);

    CUIEdit* GetValueEdit() const { return edit_.get(); }
    int TrackLeft() const { return trackLeft_; }
    int TrackRight() const { return trackRight_; }
    bool IsDragging() const { return dragging_ != 0; }

    void Draw(gfx::Graphics* g) override;

protected:
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void ShowValueText();
    void SetValueFromX(int x);
    void StoreAndTell(int value);

    os::COLORREF trackColour_ = kTrack;
    os::COLORREF filledColour_ = kFilled;
    os::COLORREF thumbColour_ = kThumb;
    int editWidth_ = kEditWidth;
    int maximum_ = 100;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int haloRadius_ = 10;
    int thumbRadius_ = 6;
    int trackHeight_ = 3;
    std::unique_ptr<gfx::SolidBrush> trackBrush_;
    std::unique_ptr<gfx::SolidBrush> filledBrush_;
    std::unique_ptr<gfx::SolidBrush> thumbBrush_;
    std::unique_ptr<gfx::SolidBrush> haloBrush_;
    int trackLeft_ = 0;
    int trackRight_ = 0;
    int value_ = 100;
    int dragging_ = 0;
    int editOffsetY_ = 0;
    std::unique_ptr<CUIEdit> edit_;
};
