#pragma once
// A dialog template: the controls of a dialog resource with their kinds,
// ids, texts and rectangles in dialog units. Creating it makes every
// control on the dialog; a control bound to its id beforehand (the
// DoDataExchange way) is created as that member object, the others (labels,
// rules) are owned by the template.
#include "platform/os/CWnd.h"
#include "platform/os/controls/DialogUnits.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace os {

class CDialogTemplate {
public:
    enum class Kind { Static, Rule, CheckBox, PushButton, DefPushButton, ColorButton, Slider, DropList, Edit, Tree, ReportList, ListBox, GroupBox };

    struct Item {
        int id;
        Kind kind;
        const wchar_t* text;
        int x;
        int y;
        int width;
        int height;
    };

    static constexpr int kNoId = -1;

    void Bind(int id, CWnd& control);
    // False when a control could not be made (a bound member of the wrong kind included).
    bool Create(CWnd& dialog, std::span<const Item> items, const DialogUnits& units = DialogUnits());
    // The same with the template's origin that far down the client area (below a caption bar).
    bool Create(CWnd& dialog, std::span<const Item> items, const DialogUnits& units, int top);

private:
    bool CreateItem(CWnd& dialog, const Item& item, const RECT& rect);

    std::map<int, CWnd*> bound_;
    std::vector<std::unique_ptr<CWnd>> owned_;
};

}
