/*
 * Writes the PHP admin back end of a project: edit forms, list pages, one controller per table,
 * the start page's code and the handler that takes the requests. RegisterAdminTable runs once per
 * table; it writes the table's pages and appends to three texts, which WriteAdminDefault and
 * WritePostHandler then embed, so the two must come after the last table. The forms and grids call
 * tools/post.php with a controller and an action, and the handler picks the controller whose Exec
 * branches on that action. Pages and controller of a table share one TableCodeContext, and the
 * form's input names are the keys the controller reads.
 */
#include "generate/CPHPWrite.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace {

// Past this length a string field is edited in a text area; past the
// smaller one its input line is widened.
constexpr int kTextAreaLength = 150;
constexpr int kWideInputLength = 100;
// Handed to AppendGridColumn with each column of the admin list.
constexpr int kAdminColumnLimit = 100;

// The numbers are compared directly with the type stored in a field record, so they must keep
// these values; they cover the codes 0 to 10 that PhpTypeName accepts.
enum FieldKind {
    kNumber = 0, kString = 1, kDate = 2, kDecimal = 3, kRecommend = 4, kHot = 5,
    kImage = 6, kText = 7, kTextImages = 8, kStatus = 9, kCount = 10
};

// Text shown to people: form labels and error messages. Input names and record keys take
// field.name instead, since an alias may be missing or changed without touching the stored data.
std::wstring LabelOf(const CDataFieldInfo& field)
{
    return field.alias.empty() ? field.name : field.alias;
}

// Menu entries, titles and messages use this; file names, class names and the controller parameter
// are built from table.name.
std::wstring AliasOf(const CDataTableInfo& table)
{
    return table.alias.empty() ? table.name : table.alias;
}

// The escaped echo of a record field inside the admin markup.
std::wstring EchoValue(const std::wstring& name)
{
    // The name goes in as a PHP literal, so a "$" in it is not expanded. The double quotes do no
    // harm inside a quoted HTML attribute, because the server replaces the whole PHP block before
    // the browser sees the markup.
    return L"<?php echo $page->FieldHtml(" + CPHPWrite::DoubleQuotedLiteral(name) + L") ?>";
}

// Decides whether an edit form needs the calendar or the picture upload script.
bool HasFieldOfType(const CDataTableInfo& table, int type)
{
    for (const CDataFieldInfo& field : table.fields)
        if (field.type == type)
            return true;
    return false;
}

// Adds one external script line. The sources passed in are relative to the admin's pages folder,
// hence their leading "../".
void AppendScript(std::wstring& text, const std::wstring& source)
{
    text += L"    <script type=\"text/javascript\" src=\"" + source + L"\"></script>\n";
}

void AppendBaseScripts(std::wstring& text)
{
    // jquery.js stays first: browsers run these in document order, and the plugins and inline code
    // that follow rely on "$".
    for (const wchar_t* name : {L"jquery.js", L"t.js", L"tablegrid.js", L"config.js", L"dialog.js"})
        AppendScript(text, std::wstring(L"../contents/scripts/") + name);
}

void AppendStyleLinks(std::wstring& text)
{
    for (const wchar_t* name : {L"default.css", L"font.css", L"user-public.css"})
        text += std::wstring(L"    <link href=\"../contents/style/") + name + L"\" rel=\"Stylesheet\" type=\"text/css\" />\n";
}

// The editor's holder: its id apart from the page's own ids, the field's
// name in data-name (a script element takes no name).
void AppendEditorItem(std::wstring& items, const std::wstring& name)
{
    items += L"                        <li>\n";
    items += L"                            <label>" + name + L"</label>\n";
    items += L"                            <div class=\"form-input\" style=\"width:calc(100% - 110px)\">\n";
    items += L"                                <script id=\"" + CLanBaseWrite::AdminEditorId(name) + L"\" data-name=\"" + name
        + L"\" type=\"text/plain\" style=\"height: 300px; width: 100%\">" + EchoValue(name) + L"</script>\n";
    items += L"                                <em class=\"_editEM" + name + L"\"></em>\n";
    items += L"                            </div>\n";
    items += L"                        </li>\n";
}

// The scripts that end an edit form: calendar, editors, submit, upload.
void AppendOptionPageScripts(std::wstring& text, const CDataTableInfo& table, const std::vector<std::wstring>& editors,
                             bool hasDate)
{
    // The external scripts must precede the inline block, which calls what they define. The
    // calendar, editor and upload parts are added only when the table has a field that needs them,
    // so a plain form loads just the base scripts.
    const std::wstring alias = AliasOf(table);
    AppendBaseScripts(text);
    if (hasDate)
        AppendScript(text, L"../contents/scripts/jquery.dataCalendar.js");
    if (!editors.empty())
        for (const wchar_t* source : {L"../contents/edits/umeditor.config.js", L"../contents/edits/umeditor.min.js",
                                      L"../contents/edits/lang/zh-cn/zh-cn.js"})
            AppendScript(text, source);
    text += L"    <script type=\"text/javascript\">\n";
    if (hasDate)
        text += L"       $('.inputDate').dataCalendar({ img: '../contents/images/calendar.gif' });\n";
    // AdminEditorId gives the same id here and in AppendEditorItem; that match is what ties an
    // editor to its holder. The field name also becomes part of a script variable, for example
    // ue_content for a field called content.
    for (const std::wstring& name : editors)
        text += L"       var ue_" + name + L" = UM.getEditor('" + CLanBaseWrite::AdminEditorId(name) + L"');\n";
    text += L"       $('form').formSubmit({\n";
    text += L"           success: function () {\n";
    // A list table's form is opened from the grid as a dialog, so success closes that dialog. A
    // single-record table has the form as its own page and loads that page again, now showing the
    // saved record.
    if (table.category)
        text += L"               _alert('<?php echo $page->PIsEdit ? \"编辑\" : \"添加\"  ?>" + alias
            + L"成功', function () { dialog_.close(true); });\n";
    else
        text += L"               _alert('<?php echo $page->PIsEdit ? \"编辑\" : \"添加\"  ?>" + alias
            + L"成功！', function () {_toUrl('" + table.name + L".php') });\n";
    text += L"           },\n";
    text += L"           conplete: function () { }\n";
    text += L"        });\n";
    // The upload address is the one WritePostHandler treats ahead of the tables; the two must
    // change together. In the answer, Msg carries the picture's path when State is 1 and an error
    // text otherwise.
    if (HasFieldOfType(table, kImage)) {
        text += L"       $('.form-image')._upload({\n";
        text += L"           url: '../tools/post.php?controller=adminuser&action=uploadimage',\n";
        text += L"           callback: function (json,_this) {\n";
        text += L"               if (json == null || json == undefined) return;\n";
        text += L"               if (json.State != 1) { _alert(json.Msg || '上传图片失败！'); return; };\n";
        // The path comes back relative to the site root. The preview needs "../../" because the
        // page lies two folders down, while the hidden input below keeps the bare path, which is
        // what gets stored.
        text += L"               $(_this).find('img').attr('src', '../../' + json.Msg);\n";
        text += L"               $(_this).find('input').val(json.Msg);\n";
        text += L"           }\n";
        text += L"       });\n";
    }
    text += L"    </script>\n</body>\n</html>\n\n";
}

// The cases must be written under the same conditions as the methods in AppendListTableActions, or
// the switch would call a method the class does not have. An unknown action falls through to null.
void AppendExecMethod(std::wstring& text, const CDataTableInfo& table, const TableCodeContext& context)
{
    text += L"    public function Exec($action) {\n";
    text += L"        switch ($action) {\n";
    text += L"            case \"edit\":\n                return $this->Edit();\n";
    text += L"            case \"add\":\n                return $this->Add();\n";
    if (table.category) {
        text += L"            case \"list\":\n                return $this->List();\n";
        text += L"            case \"delete\":\n                return $this->Delete();\n";
        if (context.hasHot || context.hasRecommend)
            text += L"            case \"hotrecommend\":\n                return $this->HotRecommend();\n";
        if (context.hasStatus)
            text += L"            case \"status\":\n                return $this->Status();\n";
    }
    text += L"            }\n        return null;\n    }\n\n";
}

// Both generated methods read the posted record through the controller's Get...Info and test
// $error first, because the record is NULL once an error is set. Messages go back as JSON, with
// state 1 for success.
void AppendEditAndAdd(std::wstring& text, const CDataTableInfo& table, const std::wstring& cls)
{
    const std::wstring bll = L"\\BLL\\" + cls;
    text += L"    public function Edit() {\n";
    text += L"        $error = '';\n";
    text += L"       $info = " + cls + L"Controller::Get" + cls + L"Info($error);\n";
    text += L"        if (!Utils::IsNullOrWhiteSpace($error))\n";
    text += L"            return $this->RJsonMsg($error);\n";
    text += L"        if ($info[\"id\"] <= 0) {\n";
    // The form of a single-record table always posts action "edit", even before any record is
    // stored. So an id of 0 with no existing record turns into an add, which reads the posted
    // values again; an id of 0 while a record exists is refused with NULL. A list table refuses it
    // at once.
    if (!table.category)
        text += L"            if (!" + bll + L"::IsExists())\n                return $this->Add();\n";
    text += L"            return NULL;\n        }\n";
    text += L"        if (" + bll + L"::EditDataInfo($info))\n";
    text += L"            return $this->RJsonState(1);\n        else\n";
    text += L"            return $this->RJson(0, \"编辑失败\");\n    }\n\n";

    text += L"    public function Add() {\n";
    text += L"        $error = '';\n";
    text += L"        $info = " + cls + L"Controller::Get" + cls + L"Info($error);\n";
    text += L"        if (!Utils::IsNullOrWhiteSpace($error))\n";
    text += L"            return $this->RJsonMsg($error);\n";
    text += L"        return $this->AddInfo($info);\n    }\n\n";
    text += L"    private function AddInfo($info) {\n";
    text += L"        if (" + bll + L"::AddDataInfo($info))\n";
    text += L"            return $this->RJsonState(1);\n        else\n";
    text += L"            return $this->RJson(0, \"添加失败\");\n    }\n\n";
}

// Delete, list and the switches of a list table.
void AppendListTableActions(std::wstring& text, const std::wstring& cls, const TableCodeContext& context)
{
    const std::wstring bll = L"\\BLL\\" + cls;
    // Shared by Delete, HotRecommend and Status, so an id list that does not match the IDS pattern
    // ends the action before the business class is called.
    const std::wstring idsCheck = L"        $ids = Utils::PostValues('id');\n"
                                  L"        if(!Utils::IsMatch($ids,IDS))\n"
                                  L"            return NULL;\n";
    text += L"    public function Delete() {\n" + idsCheck;
    text += L"        return $this->RJson(" + bll + L"::DeleteDataInfo($ids) ? 1 : 0,\"刪除数据失败\");\n    }\n\n";
    text += L"    public function List() {\n";
    text += L"        $pageID = (int)Utils::PostValue('pageid');\n";
    text += L"        $pageCount = 0;\n";
    text += L"        $list = " + bll + L"::GetList($pageID, $pageCount);\n";
    // PHP's loose comparison also treats an empty array as NULL, so a page without rows answers
    // state 0 and the loop below has at least one row to add.
    text += L"        if($list == NULL)\n            return $this->RJsonState(0);\n";
    text += L"        $array = NULL;\n";
    text += L"        foreach($list as $info){\n";
    text += L"            $array[] = array(\n";
    text += L"                    \"id\" =>  $info['id'],\n";
    // These lines come from the context that WriteAdminListPage passed on while it built the
    // columns. The list page therefore has to be written before the controller, with the same
    // context. The id is written separately above because the grid needs it whatever columns are
    // chosen.
    text += context.listJsonFields;
    text += L"                   );\n                }\n";
    text += L"        return $this->RJsonT($array,$pageCount);\n    }\n\n";
    if (context.hasHot || context.hasRecommend) {
        text += L"    public function HotRecommend() {\n";
        text += L"        $type = (int)Utils::PostValue('type');\n";
        text += L"        if ($type != 1 && $type != 2)\n            return NULL;\n";
        // One action serves two switches: type 1 is hot and type 2 is recommend, the same numbers
        // the list page puts in its menus. When the table has just one of the two fields, the
        // other type is refused, so no update can name a column that does not exist.
        if (!context.hasRecommend)
            text += L"        if ($type == 2)\n            return NULL;\n";
        if (!context.hasHot)
            text += L"        if ($type == 1)\n            return NULL;\n";
        text += idsCheck + L"\n";
        text += L"        $value = (int)Utils::PostValue('value');\n";
        text += L"        return $this->RJson(" + bll + L"::HotRecommend($type, $ids, $value) ? 1 : 0, \"修改\" . "
                L"($type == 1 ? \"热门\" : \"推荐\") . \"失败\");\n    }\n\n";
    }
    if (context.hasStatus) {
        text += L"    public function Status() {\n" + idsCheck + L"\n";
        // No line feed: the return follows on the same line.
        text += L"        $value = (int)Utils::PostValue('value');";
        text += L"        return $this->RJson(" + bll + L"::Status($ids, $value) ? 1 : 0, \"修改状态失败\");\n    }\n";
    }
}

}

// Two layers of escaping meet here: the regular expression's own and that of the PHP literal
// around it. A pattern such as a/b comes out as '/a\\/b/i', which PHP reads as /a\/b/i. The
// trailing i makes every match ignore case.
std::wstring CPHPWrite::PregPatternLiteral(const std::wstring& pattern)
{
    // An escaped character stays escaped; a bare "/" would end the pattern.
    std::wstring literal = L"'/";
    for (size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t ch = pattern[i];
        // A backslash is taken together with the character after it, and the extra step of i keeps
        // that character from being treated again. Thus \d becomes \\d and \/ becomes \\/, which
        // PHP reads back as \d and \/.
        if (ch == L'\\' && i + 1 < pattern.size()) {
            const wchar_t next = pattern[++i];
            literal += L"\\\\";
            if (next == L'\\' || next == L'\'')
                literal += L'\\';
            literal += next;
        } else if (ch == L'\\') {
            // A single backslash at the very end has nothing to escape. Written as four, it is
            // read back as two and matches one literal backslash; a lone one would escape the
            // closing "/" and leave the pattern without an end.
            literal += L"\\\\\\\\";
        } else if (ch == L'/') {
            literal += L"\\\\/";
        } else {
            if (ch == L'\'')
                literal += L'\\';
            literal += ch;
        }
    }
    return literal + L"/i'";
}

// The caller passes the same three texts for all tables, and each call appends to them. For a list
// table the context also gathers the column data that WriteController needs, so the controller is
// written after this call.
void CPHPWrite::RegisterAdminTable(const CDataTableInfo& table, std::wstring& registrations, std::wstring& cases,
                                   TableCodeContext& context, std::wstring& requireLines)
{
    const std::wstring cls = Capitalize(table.name);
    // The second closing parenthesis ends the array_push call opened below. For a table news with
    // alias News the entry reads array("News","pages/news.php")); and the path is relative to the
    // admin's start page.
    const std::wstring entry = L"array(" + DoubleQuotedLiteral(AliasOf(table)) + L","
        + DoubleQuotedLiteral(L"pages/" + table.name + L".php") + L"));\n";
    // A set category marks a table of many records, which gets a list page plus a form; otherwise
    // the table holds a single record and the form alone is its page.
    if (table.category) {
        registrations += L"        array_push($this->ListPage," + entry;
        WriteAdminListPage(table, context);
    } else {
        registrations += L"        array_push($this->InfoPage," + entry;
        WriteAdminOptionPage(table);
    }
    // The label is lower case because the handler lowers the controller parameter before its
    // switch. The class name keeps its capital, as WriteController declares it that way.
    cases += L"            case " + DoubleQuotedLiteral(LowerCaseAZ(table.name)) + L":\n";
    cases += L"                $bController = new \\Controller\\" + cls + L"Controller();\n";
    cases += L"                break;\n";
    requireLines += L"require_once (ROOT .'AppCode/Controllers/" + cls + L"Controller.php');\n";
}

// Writes the PHP block ahead of the form's markup: it loads the record into PInfo when editing and
// creates $page, which the markup's echoes use. ROOT is defined first since the require lines are
// built on it.
void CPHPWrite::WriteAdminPageHead(const CDataTableInfo& table, std::wstring& text)
{
    const std::wstring cls = Capitalize(table.name);
    // The suffix follows the file name, which is the table's name with _option for a list table.
    const std::wstring pageClass = table.category ? cls + L"_Option" : cls;
    text += L"<?php\n";
    text += L"define('ROOT' , '../../');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/page.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/Utils.php');\n";
    text += L"require_once (ROOT .'AppCode/BLL/" + cls + L".php');\n";
    text += L"class Admin_Pages_" + pageClass + L" extends System\\Web\\ABPage{\n";
    text += L"    public $PIsEdit = FALSE;\n";
    text += L"    public function PageLoad(){\n";
    // The grid opens a list table's form with option=edit and an id to change a record, and
    // without option to add one. A single-record table has no such choice and always loads its one
    // record.
    if (table.category)
        text += L"        $this->PIsEdit = \\QVServers\\Utils::GetValue('option') == 'edit'; \n";
    else
        text += L"        $this->PIsEdit = TRUE;\n";
    text += L"        if($this->PIsEdit){\n";
    if (table.category)
        text += L"            $this->PInfo = \\BLL\\" + cls + L"::GetInfo($this->_ID);\n";
    else
        text += L"            $this->PInfo = \\BLL\\" + cls + L"::GetInfo();\n";
    text += L"        }\n";
    text += L"    }\n";
    text += L"}\n";
    text += L"$page = new Admin_Pages_" + pageClass + L"();\n";
    text += L"?>\n";
}

// Builds the input by field type and then wraps it in a labelled list item. A locked field may be
// shown disabled, but what keeps it unchanged is WriteControllerGetInfo, which does not read it
// from the post.
void CPHPWrite::AppendAdminFormItem(const CDataFieldInfo& field, std::wstring& items)
{
    const std::wstring disabled = field.editable ? L"" : L" disabled=\"disabled\"";
    FormFieldText check;
    BuildValidationAttrs(field, check);
    const std::wstring& name = field.name;
    const std::wstring inputLine =
        L"                                <input type=\"text\" name=\"" + name + L"\" value=\"" + EchoValue(name) + L"\"";
    std::wstring input;
    switch (field.type) {
    case kString:
        // The length picks the control: 80 gives a plain input, 120 one widened to 500 pixels, and
        // 200 a text area.
        if (field.length > kTextAreaLength) {
            input = L"                                <textarea name=\"" + name + L"\" style=\"height:70px\"" + disabled
                + L">" + EchoValue(name) + L"</textarea><em></em>\n";
            break;
        }
        input = inputLine;
        // Validation applies to an editable field and the disabled mark to a locked one, never
        // both on the same input.
        input += field.editable ? L" class=\"" + check.classText + L"\"" + check.attributeText : disabled;
        if (field.length > kWideInputLength && field.length < kTextAreaLength)
            input += L" style=\"width:500px;\"";
        input += L" /><em></em>\n";
        break;
    case kNumber:
        input = inputLine + L" data-r=\"Num\" style=\"width:100px;\" data-e=\"请填写有效的数字！\" data-m=\"" + name
            + L"必须为数字类型！\" /><em></em>\n";
        break;
    case kDecimal:
        input = inputLine + L" data-r=\"FLoat\" style=\"width:100px;\" /><em></em>\n";
        break;
    case kDate:
        // The inputDate class is what the calendar script of AppendOptionPageScripts binds to.
        input = inputLine + L" class=\"inputDate " + check.classText + L"\"" + check.attributeText
            + L" style=\"width:100px;\"" + disabled + L" /><em></em>\n";
        break;
    case kRecommend: case kHot: case kStatus:
        // The stored value is put in data-v and no option is marked as selected here. Status lists
        // 1 first as the normal state, while recommend and hot list 0, meaning no, first.
        input = L"                                <select name=\"" + name + L"\" class=\"_select_ " + check.classText
            + L"\" data-v=\"" + EchoValue(name) + L"\"" + check.attributeText + disabled + L">\n";
        if (field.type == kStatus)
            input += L"                                    <option value=\"1\">正常</option>\n"
                     L"                                    <option value=\"0\">锁定</option>\n";
        else
            input += L"                                    <option value=\"0\">否</option>\n"
                     L"                                    <option value=\"1\">是</option>\n";
        input += L"                                </select>\n";
        break;
    case kImage:
        // A record without a picture still needs an address to show.
        input = L"                                <div class=\"form-image\">\n";
        // GetImagePath escapes: it takes the field as stored.
        input += L"                                    <img src=\"<?php echo $page->GetImagePath($page->FieldValue("
            + DoubleQuotedLiteral(name) + L")) ?: '" + kAdminNoPicture + L"' ?>\" alt=\"" + LabelOf(field) + L"\" />\n";
        // A locked picture is shown without the upload link and without the hidden input, so the
        // form posts nothing for it. The upload script finds the image and the input inside this
        // same block.
        if (field.editable) {
            input += L"                                    <a href=\"#\" class=\"_uploadImage\"></a>\n";
            input += L"                                    <input hidden=\"hidden\" name=\"" + name + L"\" value=\""
                + EchoValue(name) + L"\" />\n";
        }
        input += L"                                </div>\n";
        break;
    // Text, text-image and count fields are sorted out by WriteAdminOptionPage and do not reach
    // this switch from there.
    default:
        input = inputLine + L" /><em></em>\n";
        break;
    }
    items += L"                        <li>\n";
    items += L"                            <label>" + LabelOf(field) + L"</label>\n";
    items += L"                            <div class=\"form-input\">\n";
    items += input;
    items += L"                            </div>\n";
    items += L"                        </li>\n";
}

// Writes the form that serves both adding and editing. The markup is the same for the two; PIsEdit
// picks the action in the form's address and the wording of the success message at run time.
void CPHPWrite::WriteAdminOptionPage(const CDataTableInfo& table)
{
    std::wstring text;
    WriteAdminPageHead(table, text);
    std::wstring items;
    std::wstring textItems;
    std::vector<std::wstring> editors;
    // Rich text fields are collected apart and appended after all others, whatever their place in
    // the table, and their names drive the editor scripts. Text-image and count fields get no form
    // item.
    for (const CDataFieldInfo& field : table.fields) {
        if (field.type == kText) {
            editors.push_back(field.name);
            AppendEditorItem(textItems, field.name);
        } else if (field.type != kTextImages && field.type != kCount) {
            AppendAdminFormItem(field, items);
        }
    }
    const bool hasDate = HasFieldOfType(table, kDate);
    const std::wstring alias = AliasOf(table);
    text += L"\n<!DOCTYPE html>\n\n<html>\n<head>\n";
    text += L"    <meta name=\"viewport\" content=\"width=device-width\" />\n";
    text += L"    <title><?php echo $page->SiteName ?> 管理系统</title>\n";
    AppendStyleLinks(text);
    if (!editors.empty()) {
        text += L"    <link href=\"../contents/edits/themes/default/css/umeditor.min.css\" rel=\"Stylesheet\" "
                L"type=\"text/css\" />\n";
        text += L"    <style type=\"text/css\">.edui-editor-body textarea { float:none}</style>\n";
    }
    text += L"   \n</head>\n<body>\n    <div id=\"body\">\n";
    text += L"        <div class=\"page-header\"><span>详情管理</span><span>&raquo;</span><span>" + alias
        + L"</span></div>\n";
    text += L"        <div class=\"content\">\n";
    text += L"            <form  action=\"../tools/post.php?controller=" + table.name
        + L"&action=<?php echo $page->PIsEdit ? \"edit\" : \"add\" ?>\" method=\"post\">\n";
    text += L"                <div class=\"content-form vaild-horizon\">\n";
    text += L"                    <ul>\n";
    text += items + textItems;
    text += L"                        <li>\n";
    text += L"                            <label></label>\n";
    text += L"                            <button class=\"btn btn-primary _auto\" type=\"submit\">提交数据</button>\n";
    text += L"                            <button class=\"btn btn-default\" type=\"reset\">重填</button>\n";
    // Carries the record's id back to the controller; without it Edit could not tell which record
    // to change.
    text += L"                            <input type=\"hidden\" value=\"<?php echo $page->FieldHtml(\"id\") ?>\" "
            L"name=\"id\" />\n";
    text += L"                        </li>\n";
    text += L"                    </ul>\n                </div>\n            </form>\n        </div>\n    </div>\n";
    AppendOptionPageScripts(text, table, editors, hasDate);
    const std::wstring pages = GetHtmlPath(L"pages");
    EnsureFolder(pages);
    // The form of a list table takes the _option name because WriteAdminListPage writes the grid
    // to the table's plain name.
    WriteOutputFile(pages + L"\\" + table.name + (table.category ? L"_option.php" : L".php"), text);
}

// Writes the form first, then a page that holds an empty table container and the script that fills
// it. The rows come from the controller's list action, so the columns here and the JSON fields
// there are made from the same loop over adminFields.
void CPHPWrite::WriteAdminListPage(const CDataTableInfo& table, TableCodeContext& context)
{
    WriteAdminOptionPage(table);
    if (!table.adminFields.empty()) {
        std::vector<std::wstring> parts;
        SplitString(parts, table.adminFields, L"|", true);
        int counter = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const auto found = context.fieldsByName.find(parts[i]);
            // A name that no longer belongs to a field is passed over, leaving a list page without
            // that column.
            if (found == context.fieldsByName.end())
                continue;
            // The index is the position in the configured list, skipped names included: in
            // title|gone|hits the field hits has index 2 with a total of 3.
            context.fieldIndex = static_cast<int>(i);
            AppendGridColumn(*found->second, context, counter, kAdminColumnLimit);
            AppendListJsonField(*found->second, context, static_cast<int>(parts.size()));
        }
    }
    const std::wstring alias = AliasOf(table);
    const std::wstring& t = table.name;
    std::wstring text = L"<?php\n";
    text += L"define('ROOT' , '../../');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/page.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/Utils.php');\n";
    text += L"$page = new System\\Web\\ABPage();\n";
    text += L"?>\n\n<!DOCTYPE html>\n\n<html>\n<head>\n";
    text += L"    <meta name=\"viewport\" content=\"width=device-width\" />\n";
    text += L"    <title><?php echo $page->SiteName ?>管理系统 - " + alias + L"</title>\n";
    AppendStyleLinks(text);
    text += L"   \n</head>\n<body>\n    <div id=\"body\">\n";
    text += L"        <form action=\"../tools/post.php?controller=" + t + L"&action=list\" method=\"post\">\n";
    text += L"            <div class=\"page-header\"><span>列表管理</span><span>&raquo;</span><span>" + alias
        + L"</span></div>\n";
    text += L"            <div class=\"content\">\n";
    text += L"                <div class=\"content-body\">\n";
    text += L"                    <div class=\"table-responsive\">\n";
    text += L"                    </div>\n";
    text += L"                </div>\n";
    text += L"            </div>\n";
    text += L"        </form>\n";
    text += L"    </div>\n";
    AppendBaseScripts(text);
    text += L"    <script type=\"text/javascript\">\n";
    if (context.hasHot || context.hasRecommend)
        text += L"       var __HR_URL__ = '../tools/post.php?controller=" + t + L"&action=hotrecommend';\n";
    // The key carries the status column's number, so a column 3 gives _Http['Status3'].
    if (context.hasStatus)
        text += L"       _Http['Status" + std::to_wstring(context.statusColumn) + L"'] = '../tools/post.php?controller="
            + t + L"&action=status';\n";
    text += L"       var tg = new TableGrid({ controls: $('.table-responsive') });\n";
    // The id column comes first and does not depend on adminFields. Each row's JSON carries the id
    // too, and the edit link below uses it in its {id} placeholder.
    text += L"       tg.AItem('#', 'id', 40, FSelect);\n";
    text += context.gridColumns;
    text += L"       tg.SetPage(15, 10);\n";
    text += L"       tg.BindData();\n";
    text += L"       tg.GetM().AA('" + t + L"_option.php', '添加" + alias + L"', maxWidth, maxHeight);\n";
    text += L"       tg.GetM().AE('" + t + L"_option.php?option=edit&id={id}', '编辑" + alias
        + L"', maxWidth, maxHeight);\n";
    text += L"       tg.GetM().D('../tools/post.php?controller=" + t + L"&action=delete');\n";
    // The type sent with a choice, 1 for hot and 2 for recommend, must agree with the checks in
    // the controller's HotRecommend.
    if (context.hasHot)
        text += L"       tg.GetM().AS({ name: '热门', select: [{ name: '是', type: 1, value: 1 }, { name: '否', type: 1, "
                L"value: 0 }], fun: setHotRecommend });\n";
    if (context.hasRecommend)
        text += L"       tg.GetM().AS({ name: '推荐', select: [{ name: '是', type: 2, value: 1 }, { name: '否', type: 2, "
                L"value: 0 }], fun: setHotRecommend });\n";
    text += L"    </script>\n</body>\n</html>\n\n";
    WriteOutputFile(GetHtmlPath(L"pages") + L"\\" + t + L".php", text);
}

// Requires the context as WriteAdminListPage left it, because the list action's row fields are
// taken from there. The class name, file name and namespace must match what RegisterAdminTable put
// into the handler's case and require line.
void CPHPWrite::WriteController(const CDataTableInfo& table, TableCodeContext& context)
{
    const std::wstring cls = Capitalize(table.name);
    std::wstring text = L"<?php\n";
    text += L"namespace Controller;\n";
    text += L"require_once (ROOT .'AppCode/QVServers/BController.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/utils.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/Business.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/Config.php');\n";
    text += L"require_once (ROOT .'AppCode/BLL/" + cls + L".php');\n";
    text += L"use \\QVServers\\Utils as Utils;\n";
    text += L"class " + cls + L"Controller extends \\QVServers\\BController {\n";
    WriteControllerGetInfo(table, cls, text);
    text += L"\n";
    AppendExecMethod(text, table, context);
    AppendEditAndAdd(text, table, cls);
    // A single-record table gets edit and add alone, in line with the cases of AppendExecMethod.
    if (table.category)
        AppendListTableActions(text, cls, context);
    text += L"}\n?>\n";
    WriteOutputFile(GetAppCodePath(L"Controllers") + L"\\" + cls + L"Controller.php", text);
}

// Generates the method that turns the posted form into a record array. For each field it reads the
// value, checks for empty, checks the pattern, converts it and stores it. The first failure sets
// $error and returns NULL, so callers must look at $error before using the result.
void CPHPWrite::WriteControllerGetInfo(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text)
{
    text += L"    public static function Get" + cls + L"Info(& $error) {\n";
    text += L"        $sucess = FALSE;\n";
    text += L"        $info = array();\n";
    text += L"        $value = '';\n";
    text += L"        $imagePaths = '';\n";
    text += L"        $info['id'] = Utils::PostValue('id',0);\n";
    const CDataFieldInfo* imageField = nullptr;
    for (const CDataFieldInfo& field : table.fields) {
        // A value posted for a locked or count field is not read at all, and the record has no key
        // for it. This holds even when a request adds the input by hand.
        if (field.type == kCount || !field.editable)
            continue;
        if (field.type == kTextImages) {
            imageField = &field;
            continue;
        }
        const std::wstring label = LabelOf(field);
        text += L"        $value =  Utils::PostValue(" + DoubleQuotedLiteral(field.name) + L",NULL"
            + (field.type == kText ? L",FALSE" : L"") + L");\n";
        // A field absent from the post arrives as NULL and is caught here just like one left
        // blank.
        if (!field.nullAllowed) {
            text += L"        if (Utils::IsNullOrWhiteSpace($value)) {\n";
            text += L"            $error = " + DoubleQuotedLiteral(label + L" 不能为空!") + L";\n";
            text += L"            return NULL;\n        }\n";
        }
        // The pattern sees the text as typed. It has to run before the encoding further down,
        // which would turn "&" into "&amp;" and make the pattern match against something the user
        // never entered.
        if (!field.pattern.empty()) {
            text += L"        if (!preg_match(" + PregPatternLiteral(field.pattern) + L",$value)) {\n";
            const std::wstring message = field.errorText.empty() ? L"请填写有效的" + field.alias : field.errorText;
            text += L"            $error = " + DoubleQuotedLiteral(message) + L";\n";
            text += L"            return NULL;\n        }\n";
        }
        // Numbers, dates and decimals are converted and can still fail at this point. The switch
        // fields count as whole numbers because they hold 0 or 1.
        switch (field.type) {
        case kNumber: case kRecommend: case kHot: case kStatus:
            AppendChangeValue(field, text, label, L"int");
            break;
        case kDate:
            AppendChangeValue(field, text, label, L"date");
            break;
        case kDecimal:
            AppendChangeValue(field, text, label, L"float");
            break;
        case kText:
            text += L"        $uploadImageCount = 0;\n";
            text += L"        $value = Utils::GetHtmlContent($value,NULL,NULL);\n";
            break;
        case kString: case kImage:
            // Stored encoded, as pages show stored texts as they are.
            text += L"        if ($value !== NULL) $value = htmlspecialchars($value, ENT_QUOTES, 'UTF-8');\n";
            break;
        default:
            break;
        }
        // Reached once all checks of the field have passed, so the array holds converted or
        // encoded values and none in raw numeric text.
        text += L"        $info[" + SingleQuotedLiteral(field.name) + L"] = $value;\n";
    }
    if (imageField && imageField->length > 0) {
        text += L"        if(!Utils::IsNullOrWhiteSpace($imagePaths))\n";
        text += L"            $info[" + SingleQuotedLiteral(imageField->name) + L"] = \\HChange::GetContentImage($imagePaths,"
            + std::to_wstring(imageField->length) + L");\n";
    }
    text += L"        return $info;\n";
    text += L"    }\n";
}

// Appends a conversion step to the method under construction. It relies on the variables $value,
// $sucess and $error that WriteControllerGetInfo declares, so the spelling of $sucess has to be
// the same in both places.
void CPHPWrite::AppendChangeValue(const CDataFieldInfo& field, std::wstring& text, const std::wstring& label,
                                  const std::wstring& typeName)
{
    text += L"        $value = Utils::ChangeValue($value,'" + typeName + L"',$sucess);\n";
    text += L"        if (!$sucess) {\n";
    text += L"            $error = " + DoubleQuotedLiteral(L"不能将" + label + L" 转化为" + DataFieldTypeName(field.type) + L"!")
        + L";\n";
    text += L"            return NULL;\n";
    text += L"        }\n";
}

// Writes the class behind the admin's start page, whose menu arrays are filled in PageLoad. The
// output declares the class without creating an object, so the page that includes it has to do
// that.
void CPHPWrite::WriteAdminDefault(const std::wstring& registrations)
{
    const std::wstring path = GetHtmlPath(L"default.code.php");
    std::wstring text = L"<?php\n";
    // The path to the root is worked out from the file's place here, whereas the files in the
    // pages and tools folders are at a known depth and carry a fixed "../../".
    AppendRootDefine(text, ProjectFolder() + L"\\html", path);
    text += L"require_once (ROOT .'AppCode/QVServers/page.php');\n";
    text += L"class ADefault extends System\\Web\\ABPage{\n";
    text += L"    public $ListPage = array();\n";
    text += L"    public $InfoPage = array();\n";
    text += L"    public function PageLoad(){\n";
    // These lines push onto ListPage and InfoPage, which is why they go inside PageLoad and after
    // both arrays are declared.
    text += registrations;
    text += L"    }\n";
    text += L"    protected function GetLoginUrl() {  \n";
    text += L"        return \"login.php\";   \n";
    text += L"    }\n";
    text += L"}\n";
    text += L"?>\n";
    WriteOutputFile(path, text);
}

// Writes the single entry point for the admin's data requests. Checks come first, then the choice
// of a controller, then one call that produces the JSON answer.
void CPHPWrite::WritePostHandler(const std::wstring& cases, const std::wstring& requireLines)
{
    std::wstring text = L"<?php\n";
    text += L"define('ROOT' , '../../');\n";
    // Sessions must start before any output, since PHP sends the session cookie as a header.
    text += L"session_start();\n";
    text += L"require_once (ROOT .'AppCode/QVServers/Utils.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/BController.php');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/AdminUserController.php');\n";
    // The controller files build their own require paths on ROOT, so these lines come after its
    // definition.
    text += requireLines;
    text += L"use QVServers\\Utils as Utils;\n";
    text += L"$action = strtolower(Utils::GetValue('action',''));\n";
    text += L"header('Content-Type:application/json; charset=utf-8');\n";
    text += L"\n";
    // Only a logged-in administrator reaches a controller, and only a
    // POST request changes data.
    text += L"if (!\\QVServers\\BController::IsAdministrator()) {\n";
    // Leaving with exit after the answer matters: without it the script would run on into the
    // controller choice below.
    text += L"    http_response_code(401);\n";
    text += L"    Utils::WriteJson(array('State' => 0, 'Msg' => 'login required'));\n";
    text += L"    exit;\n";
    text += L"}\n";
    // Reading a list is allowed by any method; all other actions, an empty one included, need
    // POST. A plain link or image address therefore cannot delete or change records.
    text += L"if ($action != 'list' && $_SERVER['REQUEST_METHOD'] != 'POST') {\n";
    text += L"    http_response_code(405);\n";
    text += L"    Utils::WriteJson(array('State' => 0, 'Msg' => 'POST required'));\n";
    text += L"    exit;\n";
    text += L"}\n";
    // Lowers the parameter names, not their values, before the controller name is read. Names that
    // differ only by case fall together, and the later value wins.
    text += L"$_GET = array_change_key_case($_GET, CASE_LOWER);\n";
    text += L"$_POST = array_change_key_case($_POST, CASE_LOWER);\n";
    text += L"$controller = strtolower(Utils::GetValue('controller',''));\n";
    text += L"$bController = NULL;\n";
    text += L"try{\n";
    // The edit forms' picture upload, ahead of the tables: a table may
    // itself be called "adminuser".
    text += L"    if ($controller == 'adminuser' && $action == 'uploadimage')\n";
    text += L"        $bController = new \\QVServers\\AdminUserController();\n";
    // For adminuser with an action other than uploadimage the switch still decides, so a table of
    // that name keeps its own edit and list. A name without a case leaves $bController at NULL,
    // and WriteAjax is called with that.
    text += L"    else switch ($controller) {\n";
    text += cases;
    text += L"    }\n";
    text += L"    Utils::WriteAjax($controller,$bController);\n";
    text += L"}catch(Exception $ex){\n";
    // An exception from a controller ends in a JSON answer without its message, so the browser
    // script gets no error details.
    text += L"    Utils::WriteJson(NULL);\n";
    text += L"}\n";
    text += L"\n";
    text += L"?>\n";
    WriteOutputFile(GetHtmlPath(L"tools/post.php"), text);
}
