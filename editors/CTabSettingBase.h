#pragma once
// A page of the settings dialog: a child dialog made from its template
// that shows the working copy of the settings (LoadFromConfig) and stores
// the controls' values back (ApplyToConfig: 1 when something differed and
// was stored, 0 when nothing changed and nothing was stored).
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CDialogTemplate.h"
#include "store/CConfigColors.h"
#include "store/CConfigStore.h"

#include <span>
#include <string>

namespace os {
class CColorButton;
class CSliderCtrl;
class CComboBox;
}

class CTabSettingBase : public os::CDialogEx {
public:
    explicit CTabSettingBase(os::UINT resourceId);

    void SetConfig(CConfigStore* config) { config_ = config; }
    virtual int ApplyToConfig() { return 0; }
    virtual void LoadFromConfig() {}

    // Makes the page window, hidden, as a child of the dialog.
    bool CreatePage(os::CWnd& dialog);
    os::UINT ResourceId() const { return templateId_; }

    bool OnInitDialog() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // "%d%%" of position / 255 x 100, computed in single precision.
    static std::wstring PercentText(int position);
    static os::COLORREF ToColorRef(int red, int green, int blue);
    // The colour a button stands for: its automatic colour while automatic.
    static os::COLORREF ChosenColor(const os::CColorButton& button);
    static os::COLORREF ToColorRef(const CConfigColors::Argb& color);

protected:
    // The controls of the page's resource.
    virtual std::span<const os::CDialogTemplate::Item> Template() const = 0;
    // Binds the members to their control ids before the controls are made.
    virtual void DoDataExchange(os::CDialogTemplate& dx) {}
    virtual void OnHScroll(os::HWND slider) {}
    virtual void OnCommand(int id, int code) {}

    // Prepares a 0-255 alpha slider.
    static void InitAlphaSlider(os::CSliderCtrl& slider);
    // Fills a line-style list: "Solid", "Dashed", "Dotted", "DashDot".
    static void FillStyleList(os::CComboBox& list);
    // Selects the style code; a code outside the list shows the nearest style.
    static void SelectStyle(os::CComboBox& list, int code);
    void SetPercent(int labelId, const os::CSliderCtrl& slider) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked) const;

    CConfigStore* config_ = nullptr;
    os::CDialogTemplate template_;
};
