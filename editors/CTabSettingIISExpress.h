/*
 * Declares a settings page whose first list governs most of its other controls, with the rule
 * applied both on loading and when the user changes that list.
 */
#pragma once
// The page "IISExpress": whether IIS Express is used, its folder, which
// projects it serves and where generated pages keep their code.
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CComboBox.h"

class CTabSettingIISExpress : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1466;
    static constexpr int kIdStateLabel = 1294;
    static constexpr int kIdPathLabel = 1295;
    static constexpr int kIdPath = 1296;
    static constexpr int kIdBrowse = 1297;
    static constexpr int kIdEnabled = 1298;
    static constexpr int kIdAspNetLabel = 1299;
    static constexpr int kIdAspNet = 1300;
    static constexpr int kIdHtmlLabel = 1301;
    static constexpr int kIdHtml = 1302;
    static constexpr int kIdPlacement = 1303;

    CTabSettingIISExpress();

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;
    void DoDataExchange(os::CDialogTemplate& dx) override;
    void OnCommand(int id, int code) override;

private:
    // Reads the state from the list on screen and not from the configuration, so it also fits a
    // choice not yet applied.
    void ApplyEnableRule() const;
    void OnBrowse();

    // Index 1 means on; ApplyEnableRule and ApplyToConfig both test for exactly that value.
    os::CComboBox enabled_;
    os::CComboBox aspNet_;
    os::CComboBox html_;
    // Read and saved whether or not the server is on.
    os::CComboBox placement_;
};
