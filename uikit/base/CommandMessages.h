#pragma once
// Command and routed-key messages of the program's windows above WM_USER
// that are not toolkit notices.
#include "platform/os/WinTypes.h"

namespace CommandMsg {

// Element context menu commands to the canvas.
constexpr os::UINT ElementMenuFirst = 0x464;
constexpr os::UINT ElementMenuSecond = 0x465;
// The update notice asks the tool bar to close it.
constexpr os::UINT CloseUpdateNotice = 0x90B;
// A key a scroll bar could not use goes to its content: wParam the key,
// lParam the key message.
constexpr os::UINT ForwardedKey = 0xD96;
// Key down and key up of the active document, to the canvas (wParam the key,
// lParam the key message's lParam).
constexpr os::UINT CanvasKeyDown = 0x19F1;
constexpr os::UINT CanvasKeyUp = 0x19F2;

}

// The command ids of the designer's menus: a row's id, carried by its
// owner's state query and command message. Each menu is read on its own, so
// one value can stand for different commands in different menus.
enum MenuCommand : int {
    // --- The top strip's drop-downs -------------------------------------------
    // File.
    kCmdNew = 12,
    kCmdNewFile = 111,
    kCmdNewProject = 112,
    kCmdOpenProject = 15,
    kCmdClose = 17,
    kCmdSave = 19,
    kCmdSaveAsImage = 21,
    kCmdTemplate = 24,
    kCmdTemplateExport = 161,
    kCmdTemplatePublish = 162,
    kCmdExit = 26,
    // View.
    kCmdWindows = 30,
    kCmdFilePane = 211,
    kCmdTagComponentPane = 212,
    kCmdLayerPane = 213,
    kCmdPageComponentPane = 214,
    kCmdCommonPropertyPane = 215,
    kCmdFontPropertyPane = 216,
    kCmdObjectPropertyPane = 217,
    kCmdToolColumn = 218,
    kCmdAdjustViewSize = 32,
    kCmdPageProperties = 33,
    kCmdPageStyle = 34,
    kCmdPageStyleFont = 241,
    kCmdPageStyleBackground = 242,
    kCmdPageReferences = 35,
    kCmdPageCommonStyles = 36,
    kCmdResetDefaultBorders = 37,
    kCmdTemplateSize = 182,
    kCmdTemplateTestData = 153,
    kCmdShowViewFontStyles = 1524,
    // Queried by the view drop-down without a row of their own: 243 is
    // carried out elsewhere, 244 to 246 do nothing (244 shows a check mark).
    kCmdViewCarriedElsewhere = 243,
    kCmdViewChecked = 244,
    kCmdViewFirstIdle = 245,
    kCmdViewSecondIdle = 246,
    // Project.
    kCmdUpdate = 39,
    kCmdClearScripts = 40,
    kCmdDatabaseConnection = 41,
    kCmdDataSources = 42,
    kCmdProjectCommonStyles = 43,
    kCmdVirtualPath = 44,
    kCmdPageScriptEvents = 45,
    kCmdJavaScriptEvents = 390,
    kCmdTemplateComponents = 391,
    kCmdProjectStyle = 392,
    kCmdProjectStyleFont = 3921,
    kCmdProjectStyleBackground = 3922,
    kCmdScriptReferences = 393,
    kCmdFontList = 396,
    kCmdSettings = 38,
    // Tools.
    kCmdStyle = 1400,
    kCmdStyleFont = 1401,
    kCmdStyleBackground = 1402,
    kCmdStyleBorder = 1403,
    kCmdStylePadding = 1404,
    kCmdStyleMargin = 1405,
    kCmdStylePosition = 1406,
    kCmdStyleScript = 1407,
    kCmdShadow = 141,
    kCmdBorderRadius = 142,
    kCmdTransform = 143,
    kCmdTranslate = 1431,
    kCmdRotate = 1432,
    kCmdScale = 1433,
    kCmdSkew = 1434,
    kCmdTransition = 144,
    kCmdAnimation = 145,
    kCmdTemplateDataSource = 149,
    // Queried for template instances, carried out by another target.
    kCmdTemplateInstance = 155,
    kCmdRenameElement = 150,
    kCmdParentNode = 151,
    kCmdInsertParent = 1511,
    kCmdRemoveParent = 1512,
    kCmdInsertChild = 394,
    kCmdOrder = 152,
    kCmdOrderTop = 1521,
    kCmdOrderBottom = 1522,
    kCmdServerControl = 154,
    kCmdShowFontStyles = 1523,

    // --- The canvas's element menu and the layer pane's menu --------------------
    kCmdCut = 11,
    kCmdCopy = 14,
    kCmdPaste = 16,
    kCmdDelete = 18,
    kCmdLock = 20,
    kCmdHide = 22,
    kCmdPrioritySelect = 23,
    kCmdViewElement = 25,
    kCmdResetPosition = 27,
    kCmdSplit = 28,
    kCmdDefaultBorder = 29,
    kCmdServerCode = 31,
    kCmdClearFontStyle = 120,
    kCmdAssignData = 121,
    kCmdEditText = 122,
    kCmdImageObject = 123,
    kCmdHyperlink = 124,
    kCmdMasterContainer = 395,

    // --- The project-file pane's menu -------------------------------------------
    kCmdFileAdd = 1,
    kCmdFileNewFile = 11,
    kCmdFileOpenExisting = 12,
    kCmdFileNewFolder = 13,
    kCmdFileRegenerate = 2,
    kCmdFileStartIISExpress = 4,
    kCmdFileOpen = 5,
    kCmdFileDelete = 7,
    kCmdFileRemove = 8,
    kCmdFileProperties = 9,

    // --- The list menus of the dialogs and panes --------------------------------
    kCmdListAdd = 1,
    kCmdListEdit = 2,
    kCmdListDelete = 3,
    kCmdAnimationNew = 33152,
    kCmdAnimationDelete = 33153,
    kCmdAnimationPreview = 33155,
    kCmdAnimationLocate = 33156,
    kCmdBindSource = 33052,
    kCmdBindDetail = 33053,
    kCmdBindSingle = 33054,
    kCmdBindList = 33055,
    kCmdModuleScriptEvent = 33073,
    kCmdModuleJavaScriptEvent = 33145,
    kCmdModuleShowData = 33060,
    kCmdModuleHideData = 33061,
    kCmdModulePresetFields = 33083,
    kCmdModulePageFields = 33084,
    kCmdModuleDetails = 33065,
    kCmdModuleEdit = 33062,
    kCmdModuleDelete = 33063,
    kCmdSourceEdit = 33146,
    kCmdSourceDelete = 33147,
    kCmdSourceConditions = 33148,
    kCmdSourceOrder = 33149,
    kCmdSourceAdvanced = 33110,
    kCmdSourceShownInAdmin = 33111,
    kCmdSourceIdentifier = 33112,
    kCmdFieldUp = 33113,
    kCmdFieldDown = 33114,
    kCmdFieldCustomValue = 33115,
    kCmdEventNew = 33116,
    kCmdEventImport = 33117,
    kCmdEventSelect = 33118,
    kCmdEventDeselect = 33119,
    kCmdEventEdit = 33120,
    kCmdEventDelete = 33121,
    kCmdEventExport = 33122,
    kCmdEventDetails = 33123,
    kCmdEventIdentifier = 33124,
    kCmdComponentLoad = 33125,
    kCmdComponentUnload = 33126,
    kCmdComponentDelete = 33127,
    kCmdComponentDetails = 33128,
    kCmdRecentOpen = 33128,
    kCmdRecentOpenFolder = 33129,
    kCmdRecentRemove = 33130,
};
