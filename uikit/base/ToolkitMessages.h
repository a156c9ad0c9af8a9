#pragma once
// The toolkit's own messages (0x14xx). A control reports to its parent with
// SendMessage: wParam the event's value, lParam the sending control's address
// (or a record on the sender's stack, valid during the call). Popups and
// their owners use the attach messages to move together.
#include "platform/os/WinTypes.h"

namespace ToolkitMsg {

// Tab in an edit box; the focus then moves to the next one.
constexpr os::UINT EditTab = 0x1407;

// Take the focus (a dock pane to the next edit after a Tab).
constexpr os::UINT EditTakeFocus = 0x1408;

// A press on an edit box's three-dot button.
constexpr os::UINT EditButton = 0x1409;

// The main window routes a key (wParam) to the control with the focus.
constexpr os::UINT KeyRouted = 0x140A;

// A popup is done: wParam 1 a choice was made, 0 closed without one.
constexpr os::UINT PopupDone = 0x140B;

// The first press on an edit box without caret, before it takes the focus.
constexpr os::UINT EditActivating = 0x1412;

// An edit box lost the focus (to its creation parent).
constexpr os::UINT EditFocusLost = 0x1413;

// The owner's window moved to (wParam left, lParam top): followers move along.
constexpr os::UINT OwnerMoved = 0x141A;

// The owner's caption drag begins at (wParam left, lParam top).
constexpr os::UINT OwnerDragBegins = 0x141B;

// An edit box's text changed (wParam 0), Enter was pressed (1) or an
// option was chosen (2).
constexpr os::UINT EditChanged = 0x141D;

// Attach the popup whose handle is lParam to the receiving owner.
constexpr os::UINT AttachWindow = 0x1420;

// The drop shadow's hook tells its owner that the owner moved.
constexpr os::UINT ShadowOwnerMoved = 0x1421;

// A colour field took a colour from its picker (wParam 0).
constexpr os::UINT ColorChosen = 0x1429;

// An image-and-text button was clicked (wParam 0).
constexpr os::UINT ButtonClicked = 0x142D;

// An edit box's option list is about to open.
constexpr os::UINT DropOpening = 0x142E;

// A face was chosen in a font field: wParam the catalogue entry.
constexpr os::UINT FontChosen = 0x1431;

// An overlay scroll bar moved: wParam 1 vertical, 0 horizontal; lParam the position.
constexpr os::UINT ScrollPosition = 0x1433;

// Show (wParam 1) or hide the popup window of lParam.
constexpr os::UINT ShowPopup = 0x1436;

// The toast asks its content for its size: lParam points at a SIZE to fill.
constexpr os::UINT ContentSize = 0x143B;

// A label was clicked (wParam 0).
constexpr os::UINT LabelClicked = 0x143D;

// Esc in an edit box.
constexpr os::UINT EditEscape = 0x186E;

// Menus, tabs, buttons and the tool bar.
// A CUITxtIcoButtom item event: lParam points at the control's TxtIcoEvent.
constexpr os::UINT TxtIcoItemEvent = 0x140D;
// A CUIButImage button was clicked (wParam 1).
constexpr os::UINT ImageButtonClicked = 0x1418;
// The main view tells the tool bar the zoom (lParam, percent).
constexpr os::UINT ZoomToToolBar = 0x1425;
// The tool bar asks the main view for a zoom (lParam, percent).
constexpr os::UINT ZoomFromToolBar = 0x1426;
// A slider's value changed to wParam.
constexpr os::UINT SliderValue = 0x1428;
// A document tab: wParam 0 it is closing (lParam the tab, which may be kept
// by clearing its close-permitted flag), 1 the active tab changed (lParam
// the new one or null).
constexpr os::UINT TabTitleNotice = 0x141E;
// An image label was clicked (wParam 0).
constexpr os::UINT ImageLabelClicked = 0x1432;
// The status text of the tool bar (lParam a const std::wstring*).
constexpr os::UINT StatusText = 0x1439;
// A tab strip's active tab changed: wParam its index, lParam the tab.
constexpr os::UINT TabActivated = 0x1A37;
// A segment of a CUISelectButtom was clicked (wParam 0).
constexpr os::UINT SelectButtonClicked = 0xC6A;

// Docking: a pane's layout changed (wParam 0, lParam 0); the berth or the
// dock host lays its panes out again.
constexpr os::UINT PaneLayoutChanged = 0x1411;
// A pane asks its floating window to start a caption drag (posted; lParam
// the client point, x low word, y high word).
constexpr os::UINT FloatingDragStart = 0x1415;
// Asked of a floating window; always answered with 1.
constexpr os::UINT FloatingQuery = 0x1416;
// A pane edge drag finished: wParam 1 floating, 0 docked; lParam points at
// the new SIZE on the sender's stack.
constexpr os::UINT PaneSized = 0x1417;

// The tool box asks its palette to show (wParam 1) or hide (0) itself;
// lParam 1 also lays the tool box out.
constexpr os::UINT ToolPaletteShow = 0x1419;

}
