/*
 * Declares a condition editor whose controls are all held by value, so their wrapper objects live
 * as long as the dialog object. Beside the controls it keeps the form's state: the source name,
 * the binding, the known fields and the conditions being worked on. Input arrives through the
 * OnInitDialog, OnOK and WindowProc overrides, and the private handlers cover one user action
 * each.
 */
#pragma once
// The WHERE conditions of a binding's query: a column, an operator its type
// allows and where the value comes from make one condition; the list holds
// them in the order they were added and replaces the binding's on OK.
#include <map>
#include <string>
#include <vector>

#include "model/CDataSourceBinding.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CCaptionBar.h"
#include "platform/os/controls/CDialogTemplate.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CListBox.h"
#include "platform/os/controls/CListCtrl.h"
#include "platform/os/controls/CStatic.h"
#include "store/CDataFieldInfo.h"

class CDialogDataDBWhere : public os::CDialogEx {
public:
    static constexpr os::UINT kResource = 1464;
    // The control ids run from 1276 to 1288 but skip 1284, so they must not be looped over or used
    // as array offsets: kRemoveId + 1 names no control here.
    static constexpr int kColumnId = 1276;
    static constexpr int kExpressionId = 1277;
    static constexpr int kValueShownId = 1278;
    static constexpr int kOperatorId = 1279;
    static constexpr int kSourceId = 1280;
    static constexpr int kConditionsId = 1281;
    static constexpr int kAddId = 1282;
    static constexpr int kRemoveId = 1283;
    static constexpr int kValueCaptionId = 1285;
    static constexpr int kValueId = 1286;
    static constexpr int kDefaultCaptionId = 1287;
    static constexpr int kDefaultId = 1288;
    // The online help's page of this dialog, opened by the caption's help box.
    static constexpr int kHelpPage = 100;

    CDialogDataDBWhere(const std::wstring& source, CDataSourceBinding* binding, os::CWnd* parent = nullptr);

    // These accessors return the live controls, not copies, so a reference is valid only while the
    // dialog object exists.
    os::CListBox& Columns() { return columns_; }
    os::CListBox& Operators() { return operators_; }
    os::CListBox& Sources() { return sources_; }
    os::CEdit& Value() { return value_; }
    os::CEdit& Default() { return default_; }
    os::CEdit& Expression() { return expression_; }
    os::CListCtrl& Conditions() { return conditions_; }
    os::CCaptionBar& Caption() { return caption_; }

    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    std::wstring SelectedText(const os::CListBox& list) const;
    void OnColumnChosen();
    void OnOperatorChosen();
    void OnSourceChosen();
    void OnValueChanged();
    void OnAdd();
    void OnRemove();
    void AddRow(const SQLWhere& where);
    void ShowParameterEdits(bool value, bool withDefault);

    std::wstring source_;
    // A plain pointer, with no destructor here to free it: the binding belongs to the caller and
    // must outlive the dialog.
    CDataSourceBinding* binding_;
    // Being a map, it holds a key once and is walked in key order, not in insertion order.
    std::map<std::wstring, CDataFieldInfo> fields_;
    // Held by value, so changes here leave the binding's own conditions alone until they are
    // copied over.
    std::vector<SQLWhere> working_;
    int chosenSource_ = 0;
    os::CCaptionBar caption_;
    os::CDialogTemplate template_;
    os::CListBox columns_;
    os::CListBox operators_;
    os::CListBox sources_;
    os::CEdit expression_;
    os::CEdit valueShown_;
    os::CListCtrl conditions_;
    os::CButton add_;
    os::CStatic valueCaption_;
    os::CEdit value_;
    os::CStatic defaultCaption_;
    os::CEdit default_;
};
