#pragma once
// Every dialog class of the designer, with how a user reaches it from the
// main window with a new project open. The journey tests that try something
// on every dialog walk this table; DialogTable checks it names every dialog
// class of the code.
#include <string>
#include <vector>

namespace dialog_table {

// How a dialog is reached from the main window with a new project open.
enum class Reach {
    MainMenu,          // its page open, nothing selected: the menu path below
    FilePaneRootMenu,  // the file pane's root, right-clicked, then the menu path
    ElementMainMenu,   // a template page with one box selected: the menu path (a header item alone)
    ElementCanvasMenu, // that box right-clicked on the canvas, then the menu path
    ElementKeys,       // that box clicked, then the keys the path's one step names
    PictureCanvasMenu, // a picture drawn beside that box, right-clicked on the canvas, then the menu path
    AnimationFrames,   // that box's animation, made and saved with one frame: the frame list of the
                       // dialog `from` names right-clicked, then the menu path
    ServerMainMenu,    // a PHP project on a database server open: the menu path
    // A page of it shown in the page-component pane, its row starting with the path's first step
    // right-clicked, then the rest.
    ServerPaneRowMenu,
    ServerElementMenu, // that page's bound box selected, the pane's element row right-clicked, then the menu path
    OpenedFrom,        // the dialog of the row `from` names open: the path of its buttons
    OpenedFromList,    // that dialog's list right-clicked, then the menu path
    OpenedFromRow,     // that dialog's row starting with the path's first step right-clicked, then the rest
    BindingPickerRow,  // the dialog `from` names opened as a new binding's picker by the page row's menu
                       // item of the path's first step, then as OpenedFromRow with the rest
    SettingsControl,   // a control of 配置 (the note says which); DialogHands opens it
    Elsewhere,         // not from here; the note says where and what covers it
};

struct DialogRow {
    const char* className;
    Reach reach;
    std::vector<std::string> menu;
    const char* caption;
    // Enter is pressed too where running OK changes nothing a later row needs.
    bool enterHarmless;
    const char* note;
    // The class of the row whose dialog this one is opened from.
    const char* from = "";
};

inline const std::vector<DialogRow>& Rows()
{
    static const std::vector<DialogRow> rows = {
        {"CNDialogNewProject", Reach::MainMenu, {"文件(F)", "新建(N)", "新建项目(P)"}, "新建项目", false, ""},
        {"CNDialogAddPage", Reach::MainMenu, {"文件(F)", "新建(N)", "新建文件(F)"}, "新建页面", false, ""},
        {"CUIFileChooser", Reach::MainMenu, {"文件(F)", "打开项目(O)"}, "打开", false, ""},
        {"CNDialogSaveImage", Reach::MainMenu, {"文件(F)", "保存为图片(S)"}, "保存图片", false, ""},
        {"CNDialogAdjustmentView", Reach::MainMenu, {"视图(V)", "调整视图大小(C)"}, "调整视图大小", true, ""},
        {"CNDialogPageProperty", Reach::MainMenu, {"视图(V)", "页面属性(P)"}, "页面属性", true, ""},
        {"CNDialogStyle", Reach::MainMenu, {"视图(V)", "样式(S)", "字体(F)"}, "字体样式", true, ""},
        {"CNDialogPageUsing", Reach::MainMenu, {"视图(V)", "页面引用(U)"}, "视图引用文件", true, ""},
        {"CNDialogProjectUsing", Reach::MainMenu, {"项目(P)", "脚本引用(U)"}, "项目引用文件", true, ""},
        {"CNDialogElemeFont", Reach::MainMenu, {"视图(V)", "显示字体样式(S)"}, "查看视图的字体样式", true, ""},
        {"CDialogPSetting", Reach::MainMenu, {"项目(P)", "配置(S)"}, "配置", true, ""},
        // The framework's own dialogs, opened from 配置's pages.
        {"CColorDialog", Reach::SettingsControl, {}, "颜色", false, "默认边框's colour button, then 其它颜色"},
        {"CFolderPickerDialog", Reach::SettingsControl, {}, "浏览文件夹", false, "IISExpress's 选择(&B)"},
        {"CPlainMessageBox", Reach::Elsewhere, {}, "", false,
         "the crash reporter's questions (the designer asks through CUIAlert); platform StandardControlsTest"},
        {"CNDialogSelectFile", Reach::OpenedFrom, {"添加文件(A)"}, "选择文件", false, "", "CNDialogProjectUsing"},
        {"CNDialogUsingBase", Reach::Elsewhere, {}, "", false, "the base of the two reference dialogs above"},
        {"CTabSettingBase", Reach::Elsewhere, {}, "", false, "a page of 配置, no window of its own"},
        {"CTabSettingMPPB", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingAuxiliary", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingDefaultBorder", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingCommon", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingIISExpress", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingMoveStyle", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        // A binding's query is shaped from its picker; 数据源列表 of the
        // project menu only manages the sources and greys these rows.
        {"CDialogDataDBAdvanced", Reach::BindingPickerRow, {"列表数据(L)", "articles", "高级(A)"}, "高级", true, "",
         "CNDialogDataDBSetting"},
        {"CDialogDataDBWhere", Reach::BindingPickerRow, {"列表数据(L)", "articles", "条件(W)"}, "条件选项", true, "",
         "CNDialogDataDBSetting"},
        {"CDialogDataDBOrder", Reach::BindingPickerRow, {"列表数据(L)", "articles", "排序(O)"}, "添加排序", true, "",
         "CNDialogDataDBSetting"},
        {"CDialogLogin", Reach::Elsewhere, {}, "", false,
         "the start page, before the main window: Escape ends the program, Enter does nothing; shell StartPageTest"},
        {"CTAVROSoftDlg", Reach::Elsewhere, {}, "", false, "the main window: Escape and Enter do nothing there"},
        {"CNDialogPublicStyle", Reach::MainMenu, {"视图(V)", "页面公共样式(A)"}, "公共样式", true, ""},
        {"CNDialogVirtualPath", Reach::MainMenu, {"项目(P)", "虚拟目录(R)"}, "设置虚拟目录", false, ""},
        {"CNDialogJsEventList", Reach::MainMenu, {"项目(P)", "JavaScript事件(J)"}, "JavaScript事件", true, ""},
        {"CNDialogPlugins", Reach::MainMenu, {"项目(P)", "模板组件(M)"}, "模板组件列表", true, ""},
        {"CNDialogAddDirName", Reach::FilePaneRootMenu, {"添加(A)", "新建文件夹(D)"}, "添加文件夹", false, ""},
        {"CNDialogTemplateSize", Reach::ElementMainMenu, {"视图(V)", "模板高宽(T)"}, "设置模板宽高属性", true, ""},
        {"CNDialogEventList", Reach::MainMenu, {"项目(P)", "页面脚本事件(E)"}, "事件列表", true, ""},
        {"CNDialogDataDBSetting", Reach::ServerMainMenu, {"项目(P)", "数据源列表(T)"}, "数据源列表", true, ""},
        {"CNDialogDataDBSourceSetting", Reach::ServerMainMenu, {"项目(P)", "数据连接配置(L)"}, "数据源配置", false, ""},
        {"CNDialogDataDBNew", Reach::OpenedFrom, {"新建(N)"}, "新建数据源", false, "", "CNDialogDataDBSetting"},
        {"CNDialogDataDBField", Reach::OpenedFromList, {"添加(A)"}, "数据源字段", false, "", "CNDialogDataDBNew"},
        // The page-component pane's rows: the database walk first binds a
        // box and the page to the source (the page for details and for a
        // list) and gives the page a server event.
        {"CNDialogDataDBInfo", Reach::ServerPaneRowMenu, {"详情数据", "详情(Q)"}, "数据详情", true, ""},
        // Its caption is the binding picker's too: the walk tells them apart by class.
        {"CNDialogDataDBList", Reach::ServerPaneRowMenu, {"列表数据", "详情(Q)"}, "数据源列表", true, ""},
        {"CNDialogDataDBAdminShowFields", Reach::OpenedFromRow, {"articles", "后台显示(B)"}, "后台显示设置", true, "",
         "CNDialogDataDBSetting"},
        {"CNDialogEventBeforehand", Reach::ServerElementMenu, {"预设置字段(B)"}, "预设置字段", true, ""},
        {"CNDialogGlobalFields", Reach::ServerPaneRowMenu, {"页面组件列表", "页面全局字段(G)"}, "页面全局字段", true,
         "greyed until the page has a data binding"},
        {"CNDialogEvent", Reach::ElementMainMenu, {"事件"}, "元素事件", false, "Enter asks for an event name first"},
        {"CNDialogEventAdd", Reach::OpenedFromList, {"新建(N)"}, "添加页面事件", false, "", "CNDialogEventList"},
        {"CNDialogEventParamerAdd", Reach::OpenedFromList, {"添加(A)"}, "添加事件参数", false, "", "CNDialogEventAdd"},
        {"CNDialogEventProperty", Reach::ServerPaneRowMenu, {"事件(", "详情(Q)"}, "事件属性", true, ""},
        {"CNDialogEventPropertyADD", Reach::OpenedFromList, {"添加(A)"}, "添加属性值", false,
         "Enter refuses the empty name first", "CNDialogEventProperty"},
        {"CNDialogSelectEventName", Reach::OpenedFrom, {"事件"}, "事件选择", false, "", "CNDialogAnimation"},
        {"CNDialogJsEventAdd", Reach::OpenedFromList, {"新建(N)"}, "新建JavaScript事件", false, "", "CNDialogJsEventList"},
        {"CNDialogExport", Reach::ElementMainMenu, {"文件(F)", "模板(T)", "保存并打包(P)"}, "导出", false, ""},
        // The source the database walk makes, right-clicked.
        {"CNDialogShowSign", Reach::OpenedFromRow, {"articles", "查看标识符(G)"}, "标识符", true, "", "CNDialogDataDBSetting"},
        {"CNDialogTempleteSetData", Reach::ElementMainMenu, {"视图(V)", "模板测试数据(R)"}, "模板数据", true, ""},
        {"CNDialogInsertChildEleme", Reach::ElementMainMenu, {"工具(T)", "插入子节点(I)"}, "插入子节点", true, ""},
        // The walk's source's one column, its sort value.
        {"CNDialogSetValue", Reach::OpenedFromRow, {"title", "自定义值(W)"}, "设置排序值", true, "",
         "CNDialogDataDBAdminShowFields"},
        {"CNDialogKeyValue", Reach::OpenedFromList, {"添加(A)"}, "添加(修改)值", false, "", "CNDialogTempleteSetData"},
        {"CNDialogEelemAttr", Reach::ElementKeys, {"ctrl+p"}, "元素属性", true, ""},
        {"CNDialogSplit", Reach::ElementCanvasMenu, {"拆分(S)"}, "拆分元素", false, "Enter asks for a direction first"},
        {"CNDialogImageObject", Reach::PictureCanvasMenu, {"图片对象(S)"}, "图片对象", false, "Enter asks for a picture first"},
        {"CNDialogChangeElemeName", Reach::ElementMainMenu, {"工具(T)", "改变元素名称(N)"}, "更改元素名称", true, ""},
        {"CUIDialogText", Reach::MainMenu, {"项目(P)", "字体列表(F)"}, "文本", false, "Enter is a new line of its text"},
        {"CNDialogTransition", Reach::ElementMainMenu, {"工具(T)", "过渡(G)"}, "过渡", true, ""},
        {"CNDialogTransitionAdd", Reach::OpenedFromList, {"添加(A)"}, "添加过渡", false, "", "CNDialogTransition"},
        {"CNDialogAnimation", Reach::ElementMainMenu, {"工具(T)", "动画(A)"}, "动画", true, ""},
        {"CNDialogAnimationAdd", Reach::OpenedFrom, {"新建"}, "新建动画", false, "", "CNDialogAnimation"},
        {"CNDialogAnKeyFrameValues", Reach::AnimationFrames, {"添加(A)"}, "添加/修改动画帧值", false,
         "Enter asks for a frame property first", "CNDialogAnimation"},
        // Their own key handling holds: a progress dialog has no cancel, a
        // message box already answered Escape and Enter.
        {"CNDialogLoading", Reach::Elsewhere, {}, "", false, "a project loading; no keys end it"},
        {"CNDilaogBuildAllFile", Reach::Elsewhere, {}, "生成文件", false, "生成; ends when the build ends"},
        {"CUIAlert", Reach::Elsewhere, {}, "", false, "every question; tests/uikit DialogTest"},
        {"CUIWaitBox", Reach::Elsewhere, {}, "请稍候", false,
         "数据源配置 reaching the server; Escape cancels, Enter does nothing; journey DatabaseWaitTest"},
    };
    return rows;
}

// The row of the class; nothing when the table lacks it.
inline const DialogRow* RowOf(const std::string& className)
{
    for (const DialogRow& row : Rows())
        if (row.className == className)
            return &row;
    return nullptr;
}

// How the dialog the row's route starts from is reached: the row's own
// reach, or that of the dialog it is opened from.
inline Reach RootReach(const DialogRow& row)
{
    const DialogRow* at = &row;
    while (at->reach == Reach::OpenedFrom || at->reach == Reach::OpenedFromList || at->reach == Reach::OpenedFromRow) {
        const DialogRow* parent = RowOf(at->from);
        if (!parent)
            return Reach::Elsewhere;
        at = parent;
    }
    return at->reach;
}

}
