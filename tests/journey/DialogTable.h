#pragma once
// Every dialog class of the designer, with how a user reaches it from the
// main window with a new HTML project and its page open. The journey tests
// that try something on every dialog walk this table; DialogTable checks it
// names every dialog class of the code.
#include <string>
#include <vector>

namespace dialog_table {

// How a dialog is reached from the main window with a new HTML project and
// its page open, nothing selected.
enum class Reach {
    MainMenu,        // the menu path below
    FilePaneRootMenu, // the file pane's root, right-clicked, then the menu path
    SettingsControl, // a control of 配置 (the note says which); DialogHands opens it
    Elsewhere,       // not from here; the note says where and what covers it
};

struct DialogRow {
    const char* className;
    Reach reach;
    std::vector<std::string> menu;
    const char* caption;
    // Enter is pressed too where running OK changes nothing a later row needs.
    bool enterHarmless;
    const char* note;
};

inline const std::vector<DialogRow>& Rows()
{
    static const std::vector<DialogRow> rows = {
        {"CNDialogNewProject", Reach::MainMenu, {"文件(F)", "新建(N)", "新建项目(P)"}, "新建项目", false, ""},
        {"CNDialogAddPage", Reach::MainMenu, {"文件(F)", "新建(N)", "新建文件(F)"}, "新建页面", false, ""},
        {"CUIFileChooser", Reach::MainMenu, {"文件(F)", "打开项目(O)"}, "打开", false, ""},
        {"CNDialogSaveImage", Reach::Elsewhere, {}, "保存图片", false, "a selected element (greyed for the page's body)"},
        {"CNDialogAdjustmentView", Reach::Elsewhere, {}, "调整视图大小", false, "its view-menu row, greyed for a new HTML page"},
        {"CNDialogPageProperty", Reach::Elsewhere, {}, "页面属性", false, "its view-menu row, greyed while the page is drawn through Direct2D"},
        {"CNDialogStyle", Reach::Elsewhere, {}, "字体样式", false, "its view-menu row, greyed while the page is drawn through Direct2D"},
        {"CNDialogPageUsing", Reach::Elsewhere, {}, "视图引用文件", false, "its view-menu row, greyed while the page is drawn through Direct2D"},
        {"CNDialogProjectUsing", Reach::MainMenu, {"项目(P)", "脚本引用(U)"}, "项目引用文件", true, ""},
        {"CNDialogElemeFont", Reach::Elsewhere, {}, "查看视图的字体样式", false, "its view-menu row, greyed for a new HTML page"},
        {"CDialogPSetting", Reach::MainMenu, {"项目(P)", "配置(S)"}, "配置", true, ""},
        // The framework's own dialogs, opened from 配置's pages.
        {"CColorDialog", Reach::SettingsControl, {}, "颜色", false, "默认边框's colour button, then 其它颜色"},
        {"CFolderPickerDialog", Reach::SettingsControl, {}, "浏览文件夹", false, "IISExpress's 选择(&B)"},
        {"CPlainMessageBox", Reach::Elsewhere, {}, "", false,
         "the crash reporter's questions (the designer asks through CUIAlert); platform StandardControlsTest"},
        {"CNDialogSelectFile", Reach::Elsewhere, {}, "选择文件", false, "the reference dialogs' 添加"},
        {"CNDialogUsingBase", Reach::Elsewhere, {}, "", false, "the base of the two reference dialogs above"},
        {"CTabSettingBase", Reach::Elsewhere, {}, "", false, "a page of 配置, no window of its own"},
        {"CTabSettingMPPB", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingAuxiliary", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingDefaultBorder", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingCommon", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingIISExpress", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CTabSettingMoveStyle", Reach::Elsewhere, {}, "", false, "a page of 配置"},
        {"CDialogDataDBAdvanced", Reach::Elsewhere, {}, "", false,
         "a server project's data-source query; shell DataSourcePickerTest walks its Tab"},
        {"CDialogDataDBWhere", Reach::Elsewhere, {}, "", false,
         "a server project's data-source query; shell DataSourcePickerTest walks its Tab"},
        {"CDialogDataDBOrder", Reach::Elsewhere, {}, "", false,
         "a server project's data-source query; shell DataSourcePickerTest walks its Tab"},
        {"CTAVROSoftDlg", Reach::Elsewhere, {}, "", false, "the main window: Escape and Enter do nothing there"},
        {"CNDialogPublicStyle", Reach::MainMenu, {"视图(V)", "页面公共样式(A)"}, "公共样式", true, ""},
        {"CNDialogVirtualPath", Reach::MainMenu, {"项目(P)", "虚拟目录(R)"}, "设置虚拟目录", false, ""},
        {"CNDialogJsEventList", Reach::MainMenu, {"项目(P)", "JavaScript事件(J)"}, "JavaScript事件", true, ""},
        {"CNDialogPlugins", Reach::MainMenu, {"项目(P)", "模板组件(M)"}, "模板组件列表", true, ""},
        {"CNDialogAddDirName", Reach::FilePaneRootMenu, {"添加(A)", "新建文件夹(D)"}, "添加文件夹", false, ""},
        {"CNDialogTemplateSize", Reach::Elsewhere, {}, "设置模板宽高属性", false, "a template page's view menu"},
        {"CNDialogEventList", Reach::Elsewhere, {}, "事件列表", false, "a server project's page events"},
        {"CNDialogDataDBSetting", Reach::Elsewhere, {}, "数据源列表", false, "a server project's data sources"},
        {"CNDialogDataDBSourceSetting", Reach::Elsewhere, {}, "数据源配置", false, "a server project's data sources"},
        {"CNDialogDataDBList", Reach::Elsewhere, {}, "数据源列表", false, "a data-bound element"},
        {"CNDialogDataDBNew", Reach::Elsewhere, {}, "", false, "the data-source list's 添加"},
        {"CNDialogDataDBField", Reach::Elsewhere, {}, "数据源字段", false, "a data source's fields"},
        {"CNDialogDataDBInfo", Reach::Elsewhere, {}, "数据详情", false, "a data source's details"},
        {"CNDialogDataDBAdminShowFields", Reach::Elsewhere, {}, "后台显示设置", false, "a data source's fields"},
        {"CNDialogEventBeforehand", Reach::Elsewhere, {}, "预设置字段", false, "a server event's fields"},
        {"CNDialogGlobalFields", Reach::Elsewhere, {}, "页面全局字段", false, "a server page's events"},
        {"CNDialogEvent", Reach::Elsewhere, {}, "", false, "an element's events"},
        {"CNDialogEventAdd", Reach::Elsewhere, {}, "", false, "the event list's 添加"},
        {"CNDialogEventParamerAdd", Reach::Elsewhere, {}, "", false, "an event's parameters"},
        {"CNDialogEventProperty", Reach::Elsewhere, {}, "事件属性", false, "an event's properties"},
        {"CNDialogEventPropertyADD", Reach::Elsewhere, {}, "添加属性值", false, "an event's properties"},
        {"CNDialogSelectEventName", Reach::Elsewhere, {}, "事件选择", false, "an element's events"},
        {"CNDialogJsEventAdd", Reach::Elsewhere, {}, "", false, "the JavaScript event list's 添加"},
        {"CNDialogExport", Reach::Elsewhere, {}, "", false, "a template's 保存并打包"},
        {"CNDialogShowSign", Reach::Elsewhere, {}, "标识符", false, "a template component"},
        {"CNDialogTempleteSetData", Reach::Elsewhere, {}, "模板数据", false, "a template page's test data"},
        {"CNDialogInsertChildEleme", Reach::Elsewhere, {}, "插入子节点", false, "a selected element"},
        {"CNDialogSetValue", Reach::Elsewhere, {}, "", false, "a selected element's values"},
        {"CNDialogKeyValue", Reach::Elsewhere, {}, "添加(修改)值", false, "a selected element's values"},
        {"CNDialogEelemAttr", Reach::Elsewhere, {}, "元素属性", false, "a selected element"},
        {"CNDialogSplit", Reach::Elsewhere, {}, "拆分元素", false, "a selected element"},
        {"CNDialogUsingBase", Reach::Elsewhere, {}, "", false, "a selected element's sub-template"},
        {"CNDialogImageObject", Reach::Elsewhere, {}, "图片对象", false, "a selected picture"},
        {"CNDialogChangeElemeName", Reach::Elsewhere, {}, "更改元素名称", false, "a selected element"},
        {"CUIDialogText", Reach::Elsewhere, {}, "文本", false, "a selected element's text"},
        {"CNDialogTransition", Reach::Elsewhere, {}, "过渡", false, "a selected element's transitions"},
        {"CNDialogTransitionAdd", Reach::Elsewhere, {}, "添加过渡", false, "a selected element's transitions"},
        {"CNDialogAnimation", Reach::Elsewhere, {}, "动画", false, "a selected element's animations"},
        {"CNDialogAnimationAdd", Reach::Elsewhere, {}, "", false, "the animation list's 新建"},
        {"CNDialogAnKeyFrameValues", Reach::Elsewhere, {}, "添加/修改动画帧值", false, "an animation's frames"},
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

}
