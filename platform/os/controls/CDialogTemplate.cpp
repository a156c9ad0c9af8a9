/*
 * Builds a dialog's child windows from a table of items. Create converts each item's rectangle
 * from dialog units to pixels and passes it to CreateItem, which picks the control type and window
 * style. ControlFor supplies the object, either one registered earlier with Bind or a new one kept
 * in owned_. Bind has to come before Create, because bindings are looked up while the items are
 * being made. Objects made for unbound items are destroyed with the template.
 */
#include "platform/os/controls/CDialogTemplate.h"

#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CGroupBox.h"
#include "platform/os/controls/CListBox.h"
#include "platform/os/controls/CListCtrl.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CSliderCtrl.h"
#include "platform/os/controls/CStatic.h"
#include "platform/os/controls/CTreeCtrl.h"
#include "platform/os/controls/ControlMessages.h"

namespace os {
namespace {

constexpr DWORD kVisible = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// The bound member, or a new owned control of that type.
template <typename Control>
Control* ControlFor(std::map<int, CWnd*>& bound, std::vector<std::unique_ptr<CWnd>>& owned, int id)
{
    // kNoId skips the lookup, so any number of labels can share it and each gets its own object.
    auto it = id == CDialogTemplate::kNoId ? bound.end() : bound.find(id);
    // The cast gives null when the bound member is of another type. CreateItem tests for that
    // before calling Create, so the mismatch becomes a false result.
    if (it != bound.end())
        return dynamic_cast<Control*>(it->second);
    auto control = std::make_unique<Control>();
    // Taken before the move, which leaves the unique_ptr empty.
    Control* raw = control.get();
    owned.push_back(std::move(control));
    return raw;
}

}

void CDialogTemplate::Bind(int id, CWnd& control)
{
    // Only the address is kept, so the control must still exist when Create runs. Binding an id
    // again replaces the earlier control.
    bound_[id] = &control;
}

bool CDialogTemplate::Create(CWnd& dialog, std::span<const Item> items, const DialogUnits& units)
{
    return Create(dialog, items, units, 0);
}

bool CDialogTemplate::Create(CWnd& dialog, std::span<const Item> items, const DialogUnits& units, int top)
{
    // Stops at the first failure. Controls made before it are not undone here.
    for (const Item& item : items) {
        RECT rect = units.ToPixels(item.x, item.y, item.width, item.height);
        // Both edges move by the same amount, so the height stays: 20..43 with top 30 becomes
        // 50..73.
        rect.top += top;
        rect.bottom += top;
        if (!CreateItem(dialog, item, rect))
            return false;
    }
    return true;
}

bool CDialogTemplate::CreateItem(CWnd& dialog, const Item& item, const RECT& rect)
{
    UINT id = UINT(item.id);
    // A std::wstring must not be built from a null pointer, so an item without text gets an empty
    // one.
    std::wstring text = item.text ? item.text : L"";
    switch (item.kind) {
    case Kind::Static: {
        auto* control = ControlFor<CStatic>(bound_, owned_, item.id);
        return control && control->Create(text, kVisible | SS_LEFT, rect, &dialog, id);
    }
    case Kind::Rule: {
        auto* control = ControlFor<CStatic>(bound_, owned_, item.id);
        return control && control->Create(L"", kVisible | SS_ETCHEDHORZ, rect, &dialog, id);
    }
    case Kind::CheckBox: {
        auto* control = ControlFor<CButton>(bound_, owned_, item.id);
        return control && control->Create(text, kTab | BS_AUTOCHECKBOX, rect, &dialog, id);
    }
    case Kind::PushButton:
    case Kind::DefPushButton: {
        auto* control = ControlFor<CButton>(bound_, owned_, item.id);
        // Both push button kinds use the same class and differ only in this style.
        DWORD kind = item.kind == Kind::DefPushButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        return control && control->Create(text, kTab | kind, rect, &dialog, id);
    }
    case Kind::ColorButton: {
        auto* control = ControlFor<CColorButton>(bound_, owned_, item.id);
        return control && control->Create(kTab, rect, &dialog, id);
    }
    case Kind::Slider: {
        auto* control = ControlFor<CSliderCtrl>(bound_, owned_, item.id);
        return control && control->Create(kTab, rect, &dialog, id);
    }
    case Kind::DropList: {
        auto* control = ControlFor<CComboBox>(bound_, owned_, item.id);
        return control && control->Create(kTab | CBS_DROPDOWNLIST, rect, &dialog, id);
    }
    case Kind::Edit: {
        auto* control = ControlFor<CEdit>(bound_, owned_, item.id);
        return control && control->Create(kTab, rect, &dialog, id);
    }
    case Kind::Tree: {
        auto* control = ControlFor<CTreeCtrl>(bound_, owned_, item.id);
        return control && control->Create(kTab, rect, &dialog, id);
    }
    case Kind::ReportList: {
        auto* control = ControlFor<CListCtrl>(bound_, owned_, item.id);
        return control && control->Create(kTab, rect, &dialog, id);
    }
    case Kind::ListBox: {
        auto* control = ControlFor<CListBox>(bound_, owned_, item.id);
        // Without LBS_NOTIFY, CListBox::UserSelect would change the selection and not tell the
        // parent.
        return control && control->Create(kTab | LBS_NOTIFY, rect, &dialog, id);
    }
    case Kind::GroupBox: {
        auto* control = ControlFor<CGroupBox>(bound_, owned_, item.id);
        return control && control->Create(text, kVisible, rect, &dialog, id);
    }
    }
    // Reached only for a kind value outside the enum, and it makes the whole Create fail.
    return false;
}

}
