/*
 * Generates the admin side of an ASP.NET site from table descriptions, building each output as one
 * string and passing it to WriteOutputFile. RegisterAdminTable handles one table: it writes the
 * pages and appends to two shared strings, the menu registrations used by WriteAdminDefault and
 * the switch cases used by WritePostHandler, so those two belong after the last table.
 * TableCodeContext carries the JSON field list from WriteAdminListPage to WriteController, so a
 * list table needs its page written before its controller. In the generated site, pages post to
 * post.ashx, which picks a controller by name, and that controller's Exec maps the action to a
 * method.
 */
#include "generate/CAspNetWrite.h"

#include "model/helpers/Catalogues.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace {

constexpr int kListedColumnLimit = 100;
// Both lengths are compared with a string field's declared length in AdminFormControl. A field of
// 80 gets a normal input, one of 120 a 500px input, and one of 200 a textarea.
constexpr int kWideStringLength = 100;
constexpr int kTextAreaLength = 150;

// Each name becomes a full line, so L"System" gives "using System;" plus a line break. No blank
// line follows the block; callers start their next text with a line break of their own.
std::wstring Usings(std::initializer_list<const wchar_t*> names)
{
    std::wstring text;
    for (const wchar_t* name : names)
        text += L"using " + std::wstring(name) + L";\r\n";
    return text;
}

// The alias is what an administrator reads, with the column name as the fallback. Generated C#
// identifiers and form field names must use field.name instead, since an alias can be free text.
std::wstring Label(const CDataFieldInfo& field) { return field.alias.empty() ? field.name : field.alias; }

std::wstring TableLabel(const CDataTableInfo& table) { return table.alias.empty() ? table.name : table.alias; }

// Category 0 marks a table that holds a single record and gets one edit form. A nonzero category
// gets a grid page plus a separate form page, and also the list and delete actions in the
// controller.
bool IsList(const CDataTableInfo& table) { return table.category != 0; }

// A list table already uses name.aspx for its grid, so its form goes to name_option.aspx; without
// the suffix one page would overwrite the other. For a table News this gives News_option when it
// is a list and News when it is not. The page, its code-behind file and the C# class name all
// build on this result and must keep agreeing.
std::wstring OptionPageName(const CDataTableInfo& table)
{
    return IsList(table) ? table.name + L"_option" : table.name;
}

// A C# verbatim literal's content: quotes doubled.
std::wstring VerbatimText(std::wstring text)
{
    ReplaceAll(text, L"\"", L"\"\"");
    return text;
}

// Leaves the body element and the div with id "body" open. Each caller has to close that div
// before its scripts and then end the script, body and html elements itself. The extraHead text
// lands inside the head, after the common style sheets.
std::wstring PageHead(const std::wstring& directive, const std::wstring& extraHead)
{
    return directive +
           L"\r\n<!DOCTYPE html>\r\n\r\n<html>\r\n<head>\r\n"
           L"    <meta name=\"viewport\" content=\"width=device-width\" />\r\n"
           L"    <title><% = this.PTitle %> 管理系统</title>\r\n"
           L"    <link href=\"../contents/style/default.css\" rel=\"Stylesheet\" type=\"text/css\" />\r\n"
           L"    <link href=\"../contents/style/font.css\" rel=\"Stylesheet\" type=\"text/css\" />\r\n"
           L"    <link href=\"../contents/style/user-public.css\" rel=\"Stylesheet\" type=\"text/css\" />\r\n" +
           extraHead + L"   \r\n</head>\r\n<body>\r\n    <div id=\"body\">\r\n";
}

std::wstring CommonScripts()
{
    std::wstring text;
    // jquery.js stays first because the inline script that both page writers add after these tags
    // calls $ as soon as it runs.
    for (const wchar_t* name : {L"jquery.js", L"t.js", L"tablegrid.js", L"config.js", L"dialog.js"})
        text += L"    <script type=\"text/javascript\" src=\"../contents/scripts/" + std::wstring(name) +
                L"\"></script>\r\n";
    return text;
}

// Declares the C# variable ids, which the text appended after this refers to by that name. Use it
// once per generated method, as C# rejects a second declaration in the same scope. Input that does
// not match Regexs.IDS makes the action return null before the BLL is called.
std::wstring IdsCheck()
{
    return L"            string ids = \"id\".PostString();\r\n"
           L"            if (!Regexs.IsMatch(ids, Regexs.IDS))\r\n"
           L"                return null;\r\n"
           L"\r\n";
}

// Works like IdsCheck but declares value and tftValue. Code appended after it passes tftValue to
// the BLL, so renaming it here means changing the HotRecommend and Status text in WriteController
// too.
std::wstring FlagValueCheck()
{
    return L"            string value = \"value\".PostString();\r\n"
           L"            TFType tftValue;\r\n"
           L"            if (!TFType.TryParse(value, out tftValue))\r\n"
           L"                return null;\r\n"
           L"\r\n";
}

// Relies on a local named error and has to come straight after the call that fills it. The
// generated info getter returns null whenever it reports an error, so using info before this check
// would dereference null.
std::wstring ErrorCheck()
{
    return L"            if (!string.IsNullOrEmpty(error))\r\n"
           L"                return RJson(error);\r\n";
}

}

std::wstring CAspNetWrite::AdminFolder(const std::wstring& sub) const
{
    const std::wstring admin = project_ ? project_->adminFolderName : L"admin";
    EnsureFolderPath(ProjectFolder(), L"html\\" + admin + L"\\" + sub);
    return ProjectFolder() + L"\\html\\" + admin + L"\\" + sub;
}

// Adds one member to the anonymous C# object that the controller's List method selects for each
// row. Long text and text image fields are left out, which keeps article bodies out of the grid's
// data. The caller must set context.fieldIndex first, because the comma depends on it.
void CAspNetWrite::AppendListJsonField(const CDataFieldInfo& field, TableCodeContext& context, int count)
{
    if (field.type == kFieldText || field.type == kFieldTextImage)
        return;
    std::wstring& out = context.listJsonFields;
    out += L"                           " + field.name + L" = n." + field.name;
    // Strings are shortened and dates formatted in the generated C#, on the server. A string field
    // title becomes "title = n.title.GetSubString(100)", while numbers and flags are passed as
    // they are.
    if (field.type == kFieldString)
        out += L".GetSubString(100)";
    else if (field.type == kFieldDate)
        out += L".GetShowTime()";
    // With three names, indexes 0 and 1 get a comma and index 2 does not. If the last name is
    // skipped, the comma before it stays, which C# accepts at the end of an anonymous object
    // initialiser.
    if (context.fieldIndex < count - 1)
        out += L",";
    out += L"\r\n";
}

// Appends to registrations and cases without clearing them, so the caller passes the same two
// strings for each table and they grow in call order. That order is also the order of the menu
// entries.
void CAspNetWrite::RegisterAdminTable(const CDataTableInfo& table, std::wstring& registrations, std::wstring& cases,
                                      TableCodeContext& context)
{
    // The text ends with two closing brackets: one for Tuple.Create and one for the listPage.Add
    // or infoPage.Add that is put in front below. The label sits inside a C# string literal, hence
    // EscapeLiteral.
    const std::wstring entry = L"Tuple.Create(\"" + EscapeLiteral(TableLabel(table)) + L"\",\"pages/" + table.name +
                               L".aspx\"));\r\n";
    if (IsList(table)) {
        registrations += L"        listPage.Add(" + entry;
        WriteAdminListPage(table, context);
    } else {
        registrations += L"        infoPage.Add(" + entry;
        WriteAdminOptionPage(table);
    }
    // The case label is in lower case because the generated handler lower-cases the controller
    // parameter before its switch. A table News is posted as controller=News and matched by case
    // "news".
    cases += L"            case \"" + LowerCaseAZ(table.name) + L"\":\r\n";
    cases += L"                bController = new " + ClassNameOf(table.name) + L"Controller();\r\n";
    cases += L"                break;\r\n";
}

// Writes the form page first and then the grid page that links to it. The loop over adminFields
// also fills context.listJsonFields, which WriteController later copies into the List method, so
// this call has an effect beyond the page it writes.
void CAspNetWrite::WriteAdminListPage(const CDataTableInfo& table, TableCodeContext& context)
{
    WriteAdminOptionPage(table);
    const std::wstring& name = table.name;
    const std::wstring alias = TableLabel(table);
    if (!table.adminFields.empty()) {
        std::vector<std::wstring> names;
        // adminFields is a list of column names separated by "|", such as "title|addtime". Their
        // order sets the order of the JSON members.
        SplitString(names, table.adminFields, L"|", true);
        int counter = 0;
        const int count = static_cast<int>(names.size());
        for (int i = 0; i < count; ++i) {
            const auto it = context.fieldsByName.find(names[i]);
            // A name that no longer matches a field is skipped, but it still counts in both i and
            // count. The comma test in AppendListJsonField therefore compares positions within the
            // same full list.
            if (it == context.fieldsByName.end())
                continue;
            context.fieldIndex = i;
            AppendGridColumn(*it->second, context, counter, kListedColumnLimit);
            AppendListJsonField(*it->second, context, count);
        }
    }
    std::wstring text = PageHead(L"<%@ Page Language=\"C#\" AutoEventWireup=\"false\" EnableViewState=\"false\" "
                                 L"Inherits=\"QVServers.AdminListPage\" %>\r\n",
                                 L"");
    text += L"        <form action=\"../tools/post.ashx?controller=" + name + L"&action=list\" method=\"post\">\r\n";
    text += L"            <div class=\"page-header\"><span>列表管理</span><span>&raquo;</span><span>" + alias +
            L"</span></div>\r\n";
    text += L"            <div class=\"content\">\r\n"
            L"                <div class=\"content-body\">\r\n"
            L"                    <div class=\"table-responsive\">\r\n"
            L"                    </div>\r\n"
            L"                </div>\r\n"
            L"            </div>\r\n"
            L"        </form>\r\n"
            L"    </div>\r\n";
    text += CommonScripts();
    text += L"    <script type=\"text/javascript\">\r\n";
    const std::wstring post = L"'../tools/post.ashx?controller=" + name;
    // Popular and recommended share one action address; the type value sent with the request, 1 or
    // 2, tells them apart.
    if (context.hasHot || context.hasRecommend)
        text += L"       var __HR_URL__ = " + post + L"&action=hotrecommend';\r\n";
    // The status column's number is part of the key, so a statusColumn of 3 yields
    // _Http['Status3'].
    if (context.hasStatus)
        text += L"       _Http['Status" + std::to_wstring(context.statusColumn) + L"'] = " + post + L"&action=status';\r\n";
    text += L"       var tg = new TableGrid({ controls: $('.table-responsive') });\r\n";
    // The row id comes first and does not depend on adminFields. List returns an id member for the
    // same reason, and the edit link below fills its {id} placeholder.
    text += L"       tg.AItem('#', 'id', 40, FSelect);\r\n";
    text += context.gridColumns;
    text += L"       tg.SetPage(15, 10);\r\n       tg.BindData();\r\n";
    // The add link carries no option parameter while the edit link carries option=edit and the id.
    // Page_Load in the form page chooses between an empty record and a stored one on that basis.
    text += L"       tg.GetM().AA('" + name + L"_option.aspx', '添加" + alias + L"', maxWidth, maxHeight);\r\n";
    text += L"       tg.GetM().AE('" + name + L"_option.aspx?option=edit&id={id}', '编辑" + alias +
            L"', maxWidth, maxHeight);\r\n";
    text += L"       tg.GetM().D(" + post + L"&action=delete');\r\n";
    const std::wstring choices = L"select: [{ name: '是', type: 1, value: 1 }, { name: '否', type: 1, value: 0 }]";
    if (context.hasHot)
        text += L"       tg.GetM().AS({ name: '热门', " + choices + L", fun: setHotRecommend });\r\n";
    if (context.hasRecommend) {
        std::wstring second = choices;
        // Only the text "type: 1" is replaced, so the two choices keep their values 1 and 0 while
        // both change to type 2. That number must match what the generated HotRecommend method
        // tests.
        ReplaceAll(second, L"type: 1", L"type: 2");
        text += L"       tg.GetM().AS({ name: '推荐', " + second + L", fun: setHotRecommend });\r\n";
    }
    text += L"    </script>\r\n</body>\r\n</html>\r\n\r\n";
    WriteOutputFile(GetHtmlPath(L"pages") + L"\\" + name + L".aspx", text);
}

// Returns the markup for one field's input, already indented for the form row. The control's name
// equals the column name, because the controller reads the posted value back under that name. Long
// text never gets here: the caller turns it into an editor row.
std::wstring CAspNetWrite::AdminFormControl(const CDataFieldInfo& field)
{
    const std::wstring& name = field.name;
    // Browsers do not submit disabled controls, which fits the controller's info getter: it reads
    // no value for a field that is not editable.
    const std::wstring disabled = field.editable ? L"" : L" disabled=\"disabled\"";
    FormFieldText check;
    BuildValidationAttrs(field, check);
    const std::wstring indent = L"                                ";
    switch (field.type) {
    case kFieldString:
        if (field.length > kTextAreaLength)
            return indent + L"<textarea name=\"" + name + L"\" style=\"height:70px\"" + disabled + L"><% = PInfo." + name +
                   L"%></textarea><em></em>\r\n";
        // Strings too short for a textarea share the single-line input with the two numeric types;
        // the branches below then add what differs.
        [[fallthrough]];
    case kFieldNumber:
    case kFieldDecimal: {
        std::wstring control = indent + L"<input type=\"text\" name=\"" + name + L"\" value=\"<% = PInfo." + name + L"%>\"";
        if (field.type == kFieldNumber)
            control += L" data-r=\"Num\" style=\"width:100px;\" data-e=\"请填写有效的数字！\" data-m=\"" + name +
                       L"必须为数字类型！\"";
        else if (field.type == kFieldDecimal)
            control += L" data-r=\"FLoat\" style=\"width:100px;\"";
        else {
            control += field.editable ? L" class=\"" + check.classText + L"\"" + check.attributeText : disabled;
            if (field.length > kWideStringLength && field.length < kTextAreaLength)
                control += L" style=\"width:500px;\"";
        }
        return control + L" /><em></em>\r\n";
    }
    case kFieldDate:
        return indent + L"<input type=\"text\" name=\"" + name + L"\" value=\"<% = GetTimeString(PInfo." + name +
               L")%>\" class=\"inputDate " + check.classText + L"\"" + check.attributeText + L" style=\"width:100px;\"" +
               disabled + L" /><em></em>\r\n";
    case kFieldRecommended:
    case kFieldPopular:
    case kFieldState: {
        // No option is marked as selected here; the stored value travels in data-v. The first
        // option is thus the browser's own default, which is why state lists 1 first and the other
        // two flags list 0 first.
        std::wstring control = indent + L"<select name=\"" + name + L"\" class=\"_select_ " + check.classText +
                                L"\" data-v=\"<% = PInfo." + name + L" %>\"" + check.attributeText + disabled + L">\r\n";
        if (field.type == kFieldState)
            control += indent + L"    <option value=\"1\">正常</option>\r\n" + indent + L"    <option value=\"0\">锁定</option>\r\n";
        else
            control += indent + L"    <option value=\"0\">否</option>\r\n" + indent + L"    <option value=\"1\">是</option>\r\n";
        return control + indent + L"</select>\r\n";
    }
    case kFieldImage: {
        std::wstring control = indent + L"<div class=\"form-image\">\r\n";
        // A record without a picture still needs an address to show.
        control += indent + L"    <img src=\"<% = string.IsNullOrEmpty(GetImagePath(PInfo." + name + L")) ? \"" +
                   kAdminNoPicture + L"\" : GetImagePath(PInfo." + name + L") %>\" alt=\"" + Label(field) + L"\" />\r\n";
        // A field that is not editable shows its picture only. Without the hidden input nothing is
        // posted for it, and without the link there is nothing to start an upload.
        if (field.editable) {
            control += indent + L"    <a href=\"#\" class=\"_uploadImage\"></a>\r\n";
            control += indent + L"    <input hidden=\"hidden\" name=\"" + name + L"\" value=\"<% = PInfo." + name +
                       L" %>\" />\r\n";
        }
        return control + indent + L"</div>\r\n";
    }
    default:
        return {};
    }
}

// Builds the rows in a first pass over the fields, because the head and the script tags depend on
// what that pass finds: editor styles for long text, the calendar for dates, the upload code for
// images. Ends by writing the matching code-behind class, so page and class are always produced
// together.
void CAspNetWrite::WriteAdminOptionPage(const CDataTableInfo& table)
{
    const std::wstring pageName = OptionPageName(table);
    const std::wstring folder = AdminFolder(L"pages");
    const std::wstring alias = TableLabel(table);
    std::wstring rows;
    // Points into table.fields, which stays unchanged during this call. Collecting long text here
    // moves the editors below the ordinary rows, whatever the field order, and keeps their rows
    // full width.
    std::vector<const CDataFieldInfo*> texts;
    bool hasDate = false;
    bool hasImage = false;
    for (const CDataFieldInfo& field : table.fields) {
        if (field.type == kFieldText) {
            texts.push_back(&field);
            continue;
        }
        // Neither type is entered by hand, so they get no row. The controller derives the text
        // image value from pictures found in the long text and does not read a count field at all.
        if (field.type == kFieldTextImage || field.type == kFieldCount)
            continue;
        hasDate = hasDate || field.type == kFieldDate;
        hasImage = hasImage || field.type == kFieldImage;
        rows += L"                        <li>\r\n";
        rows += L"                            <label>" + Label(field) + L"</label>\r\n";
        rows += L"                            <div class=\"form-input\">\r\n";
        rows += AdminFormControl(field);
        rows += L"                            </div>\r\n";
        rows += L"                        </li>\r\n";
    }
    for (const CDataFieldInfo* field : texts) {
        const std::wstring& name = field->name;
        rows += L"                        <li>\r\n";
        rows += L"                            <label>" + name + L"</label>\r\n";
        rows += L"                            <div class=\"form-input\" style=\"width:calc(100% - 110px)\">\r\n";
        // The text/plain type keeps the browser from running this element as a script; it only
        // holds the stored content for the editor. UM.getEditor further down finds it through the
        // same AdminEditorId, so both places must build the id alike.
        rows += L"                                <script id=\"" + AdminEditorId(name) + L"\" data-name=\"" + name +
                L"\" type=\"text/plain\" style=\"height: 300px; width: 100%\"><% = PInfo." + name + L"%></script>\r\n";
        rows += L"                                <em class=\"_editEM" + name + L"\"></em>\r\n";
        rows += L"                            </div>\r\n";
        rows += L"                        </li>\r\n";
    }
    const std::wstring editorHead =
        texts.empty() ? L""
                      : L"    <link href=\"../contents/edits/themes/default/css/umeditor.min.css\" rel=\"Stylesheet\" "
                        L"type=\"text/css\" />\r\n"
                        L"    <style type=\"text/css\">.edui-editor-body textarea { float:none}</style>\r\n";
    // CodeFile and Inherits have to name the file and the class that WriteAdminOptionCode writes.
    // Both sides derive them from OptionPageName, so News_option leads to News_option.aspx.cs and
    // admin_pages_News_option.
    std::wstring text = PageHead(L"<%@ Page Language=\"C#\" AutoEventWireup=\"true\" EnableViewState=\"false\" CodeFile=\"" +
                                     pageName + L".aspx.cs\" Inherits=\"admin_pages_" + pageName + L"\" %>\r\n",
                                 editorHead);
    text += L"        <div class=\"page-header\"><span>详情管理</span><span>&raquo;</span><span>" + alias +
            L"</span></div>\r\n";
    text += L"        <div class=\"content\">\r\n";
    // PAction is set in Page_Load to either "add" or "edit", and both words are cases in the
    // generated controller's Exec.
    text += L"            <form  action=\"../tools/post.ashx?controller=" + table.name +
            L"&action=<% = PAction %>\" method=\"post\">\r\n";
    text += L"                <div class=\"content-form vaild-horizon\">\r\n                    <ul>\r\n";
    text += rows;
    text += L"                        <li>\r\n"
            L"                            <label></label>\r\n"
            L"                            <button class=\"btn btn-primary _auto\" type=\"submit\">提交数据</button>\r\n"
            L"                            <button class=\"btn btn-default\" type=\"reset\">重填</button>\r\n"
            L"                            <input type=\"hidden\" value=\"<% = PInfo.id %>\" name=\"id\" />\r\n"
            L"                        </li>\r\n";
    text += L"                    </ul>\r\n                </div>\r\n            </form>\r\n        </div>\r\n    </div>\r\n";
    text += CommonScripts();
    if (hasDate)
        text += L"    <script type=\"text/javascript\" src=\"../contents/scripts/jquery.dataCalendar.js\"></script>\r\n";
    if (!texts.empty())
        for (const wchar_t* name : {L"umeditor.config.js", L"umeditor.min.js", L"lang/zh-cn/zh-cn.js"})
            text += L"    <script type=\"text/javascript\" src=\"../contents/edits/" + std::wstring(name) +
                    L"\"></script>\r\n";
    text += L"    <script type=\"text/javascript\">\r\n";
    if (hasDate)
        text += L"       $('.inputDate').dataCalendar({ img: '../contents/images/calendar.gif' });\r\n";
    for (const CDataFieldInfo* field : texts)
        text += L"       var ue_" + field->name + L" = UM.getEditor('" + AdminEditorId(field->name) + L"');\r\n";
    text += L"       $('form').formSubmit({\r\n           success: function () {\r\n";
    // After a save, a list table's form closes its dialog, passing true. A single-record table has
    // no dialog to close, so its page loads itself again.
    if (IsList(table))
        text += L"               _alert('<% = this.PActionName %>" + alias +
                L"成功', function () { dialog_.close(true); });\r\n";
    else
        text += L"               _alert('编辑" + alias + L"成功！', function () {_toUrl('" + table.name + L".aspx') });\r\n";
    text += L"           },\r\n           conplete: function () { }\r\n        });\r\n";
    // The preview needs ../../ because the page sits two folders below the site root, but the
    // hidden input keeps the path as the server returned it. That unprefixed path is what gets
    // posted and stored.
    if (hasImage)
        text += L"       $('.form-image')._upload({\r\n"
                L"           url: '../tools/UpLoadImage.ashx',\r\n"
                L"           callback: function (json,_this) {\r\n"
                L"               if (json == null || json == undefined) return;\r\n"
                L"               if (json.State != 1) { _alert(json.Msg || '上传图片失败！'); return; };\r\n"
                L"               $(_this).find('img').attr('src', '../../' + json.Path);\r\n"
                L"               $(_this).find('input').val(json.Path);\r\n"
                L"           }\r\n"
                L"       });\r\n";
    text += L"    </script>\r\n</body>\r\n</html>\r\n\r\n";
    WriteOutputFile(folder + L"\\" + pageName + L".aspx", text);
    WriteAdminOptionCode(table);
}

// The generated Page_Load decides between adding and editing. A list table edits only when the
// query says option=edit and otherwise starts from an empty record with PAction "add". A
// single-record table always starts as "edit", even before its first save, and the controller's
// Edit method deals with that case.
void CAspNetWrite::WriteAdminOptionCode(const CDataTableInfo& table)
{
    const std::wstring pageName = OptionPageName(table);
    const std::wstring cls = ClassNameOf(table.name);
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Web", L"System.Framework.Http",
                                L"QVServers.Entity"});
    text += L"\r\npublic partial class admin_pages_" + pageName + L" : QVServers.Pages.ABPage {\r\n";
    text += L"    protected " + cls + L"Info PInfo{ get; private set; }\r\n";
    text += L"    protected string PAction { get; private set; }\r\n";
    text += L"    protected string PActionName { get; private set; }\r\n";
    text += L"    protected void Page_Load(object sender, EventArgs e) {\r\n";
    text += L"        PAction = \"edit\";\r\n";
    if (IsList(table)) {
        text += L"        if (\"option\".GetString().ToLower() == \"edit\")\r\n";
        text += L"            PInfo = BLL." + cls + L".GetInfo(this._ID);\r\n";
        text += L"        else {\r\n";
        text += L"            PInfo = new " + cls + L"Info();\r\n";
        text += L"            PAction = \"add\";\r\n";
        text += L"        }\r\n";
    } else {
        text += L"        PInfo = BLL." + cls + L".GetInfo();\r\n";
    }
    // The page's markup reads PInfo members directly, so a lookup that finds nothing is replaced
    // by an empty record before rendering.
    text += L"        if(PInfo == null) PInfo = new " + cls + L"Info();\r\n";
    text += L"        PActionName = PAction == \"edit\" ? \"编辑\" : \"添加\";\r\n";
    text += L"    }\r\n}\r\n";
    WriteOutputFile(GetHtmlPath(L"pages") + L"\\" + pageName + L".aspx.cs", text);
}

// Emits the declaration and the check for one value. For a field price of type float it writes
// "float outpriceValue;" and a TryParse into it. The text expects the locals value and error, and
// the caller then assigns from the same out...Value name, so that pattern must stay identical in
// both places.
void CAspNetWrite::AppendTryParse(const CDataFieldInfo& field, std::wstring& text, const std::wstring& label,
                                  const std::wstring& type)
{
    text += L"            " + type + L" out" + field.name + L"Value;\r\n";
    text += L"            if (!" + type + L".TryParse(value, out out" + field.name + L"Value)) {\r\n";
    text += L"                error = \"不能将" + EscapeLiteral(label) + L" 转化为" + DataFieldTypeName(field.type) +
            L"!\";\r\n";
    text += L"                return null;\r\n            }\r\n";
}

// Writes the static method that turns posted values into an Info object and is shared by Add and
// Edit. Fields are checked in table order and the first failure ends the method: error is set and
// null is returned. Each null return sets error first, since callers test error rather than the
// object.
void CAspNetWrite::WriteControllerGetInfo(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text)
{
    text += L"        public static " + cls + L"Info Get" + cls + L"Info(ref string error) {\r\n";
    text += L"            var info = new " + cls + L"Info();\r\n";
    text += L"            string value = string.Empty;\r\n";
    text += L"            string imagePaths = string.Empty;\r\n";
    text += L"            info.id = \"id\".PostInt(0);\r\n";
    const CDataFieldInfo* textImages = nullptr;
    for (const CDataFieldInfo& field : table.fields) {
        // Values posted for a field that is not editable are ignored, even if a request contains
        // them.
        if (!field.editable || field.type == kFieldCount)
            continue;
        // Held back until the loop is done, because imagePaths is filled while the long text
        // fields are processed and such a field may come later in the table. If a table has
        // several of these fields, the last one is used.
        if (field.type == kFieldTextImage) {
            textImages = &field;
            continue;
        }
        const std::wstring label = Label(field);
        text += L"            value = \"" + field.name + L"\".PostString();\r\n";
        if (field.nullAllowed == 0)
            text += L"            if (string.IsNullOrWhiteSpace(value)) {\r\n"
                    L"                error = \"" + EscapeLiteral(label) + L" 不能为空!\";\r\n"
                    L"                return null;\r\n"
                    L"            }\r\n";
        if (!field.pattern.empty()) {
            // The pattern goes into a verbatim literal, so regex backslashes such as \d need no
            // escaping and only quotes are doubled. The error text below is an ordinary literal
            // and goes through EscapeLiteral instead.
            text += L"            if (!value.IsRegex(@\"" + VerbatimText(field.pattern) + L"\")) {\r\n";
            text += L"                error = \"" +
                    EscapeLiteral(field.errorText.empty() ? L"请填写有效的" + field.alias : field.errorText) + L"\";\r\n";
            text += L"                return null;\r\n            }\r\n";
        }
        switch (field.type) {
        case kFieldString:
        case kFieldImage:
            text += L"            string out" + field.name + L"Value = value.ToHtmlEncode();\r\n";
            break;
        case kFieldText:
            text += L"            int uploadImageCount = 0;\r\n";
            text += L"            string out" + field.name +
                    L"Value = value.SetAllowHtmlTag(ref uploadImageCount, ref imagePaths);\r\n";
            break;
        case kFieldNumber:
            AppendTryParse(field, text, label, L"int");
            break;
        case kFieldDate:
            AppendTryParse(field, text, label, L"DateTime");
            break;
        case kFieldDecimal:
            AppendTryParse(field, text, label, L"float");
            break;
        default:
            // Covers the flag types, popular, recommended and state, whose select controls post 0
            // or 1. A field type added later also lands here unless it gets its own case.
            AppendTryParse(field, text, label, L"TFType");
            break;
        }
        text += L"            info." + field.name + L" = out" + field.name + L"Value;\r\n\r\n";
    }
    // Without a positive length the field is left unset. The emitted check also leaves it alone
    // when the long text contained no pictures.
    if (textImages && textImages->length > 0) {
        text += L"            if(!string.IsNullOrWhiteSpace(imagePaths))\r\n";
        text += L"                info." + textImages->name + L" = HChange.GetContentImage(imagePaths," +
                std::to_wstring(textImages->length) + L");\r\n";
    }
    text += L"            return info;\r\n        }\r\n";
}

// Needs the context as WriteAdminListPage left it; with an empty listJsonFields the List method
// would return nothing but ids. Add and Edit are written for both kinds of table, the remaining
// actions only for lists.
void CAspNetWrite::WriteController(const CDataTableInfo& table, TableCodeContext& context)
{
    const std::wstring cls = ClassNameOf(table.name);
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Linq", L"System.Web", L"QVServers",
                                L"QVServers.Entity", L"System.Framework.Http", L"System.Framework.Converter",
                                L"System.Framework"});
    text += L"\r\nnamespace Controller {\r\n    /// <summary>\r\n    /// \r\n    /// </summary>\r\n";
    text += L"    public class " + cls + L"Controller : BController {\r\n";
    text += L"        public " + cls + L"Controller() {\r\n\r\n        }\r\n";
    WriteControllerGetInfo(table, cls, text);
    const bool list = IsList(table);
    const bool flags = context.hasHot || context.hasRecommend;
    text += L"\r\n        public override object Exec(string action) {\r\n            switch (action) {\r\n";
    text += L"                case \"edit\":\r\n                    return Edit();\r\n";
    text += L"                case \"add\":\r\n                    return Add();\r\n";
    // These conditions appear again below, where the methods themselves are written. Change both
    // together, since a case that calls a method not emitted stops the generated class from
    // compiling.
    if (list) {
        text += L"                case \"list\":\r\n                    return List();\r\n";
        text += L"                case \"delete\":\r\n                    return Delete();\r\n";
        if (flags)
            text += L"                case \"hotrecommend\":\r\n                    return HotRecommend();\r\n";
        if (context.hasStatus)
            text += L"                case \"status\":\r\n                    return Status();\r\n";
    }
    text += L"            }\r\n            return null;\r\n        }\r\n\r\n";

    text += L"        public object Edit() {\r\n            string error = string.Empty;\r\n";
    text += L"            var info = " + cls + L"Controller.Get" + cls + L"Info(ref error);\r\n" + ErrorCheck();
    text += L"            if (info.id <= 0) {\r\n";
    // Handles the first save of a single-record table. Its page posts action edit, but with no
    // stored record the id is not positive; if IsExists is false, the request goes on to Add,
    // which reads the form again. If a record does exist, or the table is a list, an id of 0 or
    // less ends in null.
    if (!list)
        text += L"                if (!BLL." + cls + L".IsExists())\r\n                    return Add();\r\n";
    text += L"                return null;\r\n            }\r\n";
    text += L"            if (BLL." + cls + L".EditDataInfo(info))\r\n                return RJson(1);\r\n";
    text += L"            else\r\n                return RJson(0, \"编辑失败\");\r\n        }\r\n\r\n";

    text += L"        public object Add() {\r\n            string error = string.Empty;\r\n";
    text += L"            var info = " + cls + L"Controller.Get" + cls + L"Info(ref error);\r\n" + ErrorCheck();
    text += L"            return Add(info);\r\n        }\r\n\r\n";
    text += L"        private object Add(" + cls + L"Info info) {\r\n";
    text += L"            if (BLL." + cls + L".AddDataInfo(info))\r\n                return RJson(1);\r\n";
    text += L"            else\r\n                return RJson(0, \"添加失败\");\r\n        }\r\n\r\n";

    if (list) {
        text += L"        public object Delete() {\r\n";
        text += L"            string ids = \"id\".PostString();\r\n";
        text += L"            if (!Regexs.IsMatch(ids, Regexs.IDS))\r\n                return null;\r\n";
        text += L"            return RJson(BLL." + cls + L".DeleteDataInfo(ids) ? 1 : 0,\"刪除数据失败\");\r\n";
        text += L"        }\r\n\r\n";

        text += L"        public object List() {\r\n";
        text += L"            int pageID = \"pageID\".PostInt();\r\n";
        text += L"            if (pageID <= 0) return null;\r\n";
        text += L"            int count = 0;\r\n";
        // GetList receives count by reference, and the value it holds afterwards is returned next
        // to the rows, so this call has to come before RJsonT.
        text += L"            var list = BLL." + cls + L".GetList(pageID, ref count);\r\n";
        text += L"            var json = from n in list\r\n";
        text += L"                       select new {\r\n";
        text += L"                           id = n.id,\r\n";
        text += context.listJsonFields;
        text += L"                       };\r\n";
        text += L"            return RJsonT(json, count);\r\n        }\r\n\r\n";

        if (flags) {
            text += L"        public object HotRecommend() {\r\n";
            text += L"            int type = \"type\".PostInt();\r\n";
            text += L"            if (type != 1 && type != 2)\r\n                return null;\r\n";
            // The first test allows types 1 and 2, and these two narrow it to the flags the table
            // has. A table with only the popular flag answers type 2 with null, so the BLL is not
            // asked to change a flag that is absent.
            if (!context.hasRecommend)
                text += L"            if (type == 2)\r\n                return null;\r\n";
            if (!context.hasHot)
                text += L"            if (type == 1)\r\n                return null;\r\n";
            text += IdsCheck() + FlagValueCheck();
            text += L"            return RJson(BLL." + cls +
                    L".HotRecommend(type, ids, tftValue) ? 1 : 0, \"修改\" + (type == 1 ? \"热门\" : \"推荐\") + \"失败\");\r\n";
            text += L"        }\r\n\r\n";
        }
        if (context.hasStatus) {
            text += L"        public object Status() {\r\n" + IdsCheck() + FlagValueCheck();
            text += L"            return RJson(BLL." + cls + L".Status(ids, tftValue) ? 1 : 0, \"修改状态失败\");\r\n";
            text += L"        }\r\n";
        }
    }
    text += L"    }\r\n}\r\n";
    WriteOutputFile(GetAppCodePath(L"Controllers") + L"\\" + cls + L"Controller.cs", text);
}

// Expects the finished registrations text from all RegisterAdminTable calls, since the file is
// written in one go.
void CAspNetWrite::WriteAdminDefault(const std::wstring& registrations)
{
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Web", L"System.Framework.Http",
                                L"QVServers.Entity"});
    text += L"\r\npublic partial class admin_Default : QVServers.Pages.ABPage {\r\n";
    text += L"    protected List<Tuple<string, string>> listPage;\r\n";
    text += L"    protected List<Tuple<string, string>> infoPage;\r\n";
    text += L"    protected void Page_Load(object sender, EventArgs e) {\r\n";
    text += L"\t\tlistPage = new List<Tuple<string, string>>();\r\n";
    text += L"\t\tinfoPage = new List<Tuple<string, string>>();\r\n";
    // Has to follow the two list creations above, as each registration line calls Add on one of
    // them.
    text += registrations;
    text += L"    }\r\n";
    text += L"    protected override string GetLoginUrl {\r\n        get {\r\n            return \"login.aspx\";\r\n"
            L"        }\r\n    }\r\n}\r\n";
    // No backslash is added before the file name: AdminFolder with an empty sub already ends in
    // one.
    WriteOutputFile(AdminFolder(L"") + L"default.aspx.cs", text);
}

// Writes the single address that all admin pages post to. The cases text must be complete by now,
// because a table missing from it cannot be reached through this handler.
void CAspNetWrite::WritePostHandler(const std::wstring& cases)
{
    std::wstring text = L"<%@ WebHandler Language=\"C#\" Class=\"Handler\" %>\r\n\r\n";
    text += Usings({L"System", L"System.Web", L"System.Framework.Http", L"Controller", L"System.Framework", L"QVServers"});
    text += L"\r\npublic class Handler : IHttpHandler {\r\n\r\n";
    text += L"    public void ProcessRequest(HttpContext context) {\r\n";
    text += L"        context.Response.ContentType = \"text/json\";\r\n";
    // Only a logged-in administrator reaches the controllers, and only by
    // POST: every action reads or changes the site's data.
    text += L"        if (!QVServers.Pages.ABPage.IsAdminLogin(context)) {\r\n";
    text += L"            context.Response.StatusCode = 401;\r\n";
    text += L"            context.Response.Write(\"{\\\"State\\\":0,\\\"Msg\\\":\\\"请先登录\\\"}\");\r\n";
    text += L"            return;\r\n        }\r\n";
    text += L"        if (context.Request.HttpMethod != \"POST\") {\r\n";
    text += L"            context.Response.StatusCode = 405;\r\n";
    text += L"            context.Response.Write(\"{\\\"State\\\":0,\\\"Msg\\\":\\\"只接受POST请求\\\"}\");\r\n";
    text += L"            return;\r\n        }\r\n";
    text += L"        string controller = \"controller\".GetString().ToLower();\r\n";
    // Stays null when the name matches no case, and is passed to WriteAjax like that together with
    // the name.
    text += L"        BController bController = null;\r\n";
    text += L"        switch (controller) {\r\n" + cases + L"        }\r\n";
    text += L"        QVServers.Uitls.WriteAjax(controller,bController);\r\n    }\r\n\r\n";
    text += L"    public bool IsReusable {\r\n        get {\r\n            return false;\r\n        }\r\n    }\r\n}\r\n";
    WriteOutputFile(AdminFolder(L"tools") + L"\\post.ashx", text);
}
