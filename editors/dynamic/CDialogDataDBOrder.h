#pragma once
// Up to three sort levels of a binding's query, each a column and a
// direction; a level opens once the one above it names a column.
#include <string>
#include <vector>

#include "model/CDataSourceBinding.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CCaptionBar.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CDialogTemplate.h"

class CDialogDataDBOrder : public os::CDialogEx {
public:
    static constexpr os::UINT kResource = 1462;
    static constexpr int kLevels = 3;
    static constexpr int kColumnIds[kLevels] = {1268, 1271, 1274};
    static constexpr int kDirectionIds[kLevels] = {1269, 1272, 1275};
    // The entry that stands for the order rows were added in: the key column.
    static constexpr const wchar_t* kAddedEntry = L"添加";
    static constexpr const wchar_t* kNone = L"(无)";

    CDialogDataDBOrder(const std::wstring& source, CDataSourceBinding* binding, os::CWnd* parent = nullptr);

    os::CComboBox& Column(int level) { return columns_[level]; }
    os::CComboBox& Direction(int level) { return directions_[level]; }
    os::CCaptionBar& Caption() { return caption_; }
    // As a choice of the user in that level's column list.
    void ChooseColumn(int level, int index);

    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    // The level's column as the query names it; empty for "(无)" or none.
    std::wstring ReadColumn(int level) const;
    // Fills the level below with "(无)" and every entry but the chosen one,
    // or empties and disables it (and every level further down).
    void OpenLevelBelow(int level);
    void ShowItem(int level, const OrderType& item);

    std::wstring source_;
    CDataSourceBinding* binding_;
    std::vector<std::wstring> entries_;
    os::CCaptionBar caption_;
    os::CDialogTemplate template_;
    os::CComboBox columns_[kLevels];
    os::CComboBox directions_[kLevels];
};
