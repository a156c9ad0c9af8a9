/*
 * Declares a settings page that owns a property grid as its one control and translates between the
 * grid's properties and the configuration.
 */
#pragma once
// The page "基本": the general settings in a property grid, in the groups
// "常规" (general) and "脚本" (generator options).
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CPropertyGridCtrl.h"

class CTabSettingCommon : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1456;
    static constexpr int kIdGrid = 1232;
    static constexpr int kMinUndoDepth = 10;
    static constexpr int kMinFontCache = 1000;
    static constexpr int kMinPort = 5000;
    static constexpr int kMaxPort = 60000;
    // Replaces a port outside kMinPort to kMaxPort.
    static constexpr int kDefaultPort = 8077;

    CTabSettingCommon();

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // Hands out the page's own grid, so changes made through the reference show on the page, and
    // the reference must not outlive it.
    os::CPropertyGridCtrl& Grid() { return grid_; }

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;

private:
    void BuildProperties();
    void OnSize();
    os::CPropertyGridProperty& Property(const wchar_t* name) const;

    os::CPropertyGridCtrl grid_;
};
