/*
 * Defines the numbers that controls and their parents exchange: style bits for creation, messages
 * sent to a control, and codes sent back. Simple codes fit the WM_COMMAND that NotifyParent sends,
 * while the tree view reports through WM_NOTIFY with a structure that starts with NMHDR. Many
 * values are reused between control classes, so a number has meaning only together with the class
 * of the window it goes to or comes from.
 */
#pragma once
// Styles, messages and notifications of the standard controls, with their
// usual Windows values.
#include "platform/os/WinConstants.h"

namespace os {

// Static
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
// The type is a number in the low five bits, not a set of flags: mask first, then compare for
// equality.
constexpr DWORD SS_TYPEMASK = 0x1F;

// Button
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
// Mask before comparing: BS_AUTOCHECKBOX is 0x3 and so contains the bit of BS_DEFPUSHBUTTON, which
// a plain bit test would take for a default button.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BN_CLICKED = 0;

// Progress bar
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;

}

namespace os {

// Notifications in WM_NOTIFY carry this header first.
constexpr UINT WM_NOTIFY = 0x004E;
// The code is signed because notification codes such as TVN_SELCHANGED are negative.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    int code = 0;
};

// Check box
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;

// Edit
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_KILLFOCUS = 0x0200;

// Drop-down list
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CBN_SELCHANGE = 1;
// Negative, so it cannot be mistaken for an index or a count, which start at 0.
constexpr LRESULT CB_ERR = -1;

// List box; LBS_NOTIFY asks for LBN_SELCHANGE.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LBN_SELCHANGE = 1;
constexpr LRESULT LB_ERR = -1;

// Track bar (slider); it reports to its parent with WM_HSCROLL.
constexpr UINT TBM_GETPOS = WM_USER;
// The same number as PBM_SETRANGE: messages from WM_USER up are private to each window class, so
// one sent to the wrong kind of control is read as something else.
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

// Tree view
using HTREEITEM = struct TreeItemTag*;
// The root is the null handle, so a null item and the top level look the same to a function that
// takes an HTREEITEM.
inline const HTREEITEM TVI_ROOT = nullptr;
constexpr int TVN_SELCHANGED = -451;
constexpr UINT TVE_COLLAPSE = 1;
constexpr UINT TVE_EXPAND = 2;
// The header must stay the first member: a parent reads the WM_NOTIFY parameter as NMHDR first and
// turns to this type once the code is known.
struct NMTREEVIEW {
    NMHDR hdr;
    HTREEITEM itemOld = nullptr;
    HTREEITEM itemNew = nullptr;
};

}

namespace os {
constexpr int VK_F4 = 0x73;
}
