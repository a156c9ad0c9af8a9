/*
 * Assembles the PHP classes behind a generated page: the files they require, their members, the
 * data they load and the methods that hand out rows. The data and template steps collect their
 * code in shared buffers such as requireCode, pageLoadCode and classMethods, so they have to run
 * before the class text is put together. A normal page gets one class in its own output, while a
 * master or template gets its class in a separate file under AppCode/Pages plus a small page class
 * that uses it. A binding whose table FindTable cannot find adds no code.
 */
#include <algorithm>
#include <stdexcept>

#include "generate/CPHPWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace {

// Indexed by WhereSource, so the order must follow that enum. The word becomes part of a method
// name: entry 2 gives $this->GetValue(.
constexpr const wchar_t* kSourceWords[] = {L"", L"Post", L"Get", L"Session", L"Cookies"};

}

void CPHPWrite::RequireOnce(const std::wstring& name, const std::wstring& folder)
{
    // The name alone is the key, so a class used by several bindings is required once, at the
    // place of its first use.
    if (!requiredNames.insert(name).second)
        return;
    requireCode += L"require_once (ROOT .'AppCode/" + folder + L"/" + name + L".php');\n";
}

void CPHPWrite::AppendPageRootDefine(std::wstring& out) const
{
    AppendRootDefine(out, ProjectFolder() + L"\\BIN", page ? page->filePath : std::wstring());
}

void CPHPWrite::WritePageHeader(std::wstring& out)
{
    // The null test has to come first because BeginPageCode dereferences page. A result of 0 means
    // out already holds the complete PHP block, and adding a second class would declare $page
    // twice.
    if (!page || BeginPageCode(out) == 0)
        return;
    std::wstring lead = L"<?php\n";
    AppendPageRootDefine(lead);
    lead += L"require_once (ROOT .'AppCode/QVServers/page.php');\n";
    lead += requireCode;
    const std::wstring className = PathToClassName(page->filePath);
    std::wstring baseClass = L"System\\Web\\BPage";
    if (!page->masterPagePath.empty()) {
        // Must come out as the class name WritePageClassFile gave the master, which it derives
        // from the master's own filePath. Otherwise the generated page requires a file that does
        // not exist.
        baseClass = PathToClassName(ProjectFolder() + L"\\bin" + page->masterPagePath) + L"MasterPage";
        lead += L"require_once (ROOT .'AppCode/Pages/" + baseClass + L".php');\n";
    }
    out += PageClassText(lead, L"class " + className + L" extends " + baseClass + L"{\n",
                         L"    public function PageLoad(){\n", L"    }\n",
                         L"}\n$page = new " + className + L"();\n?>\n");
}

// Returns 1 when the caller still has to write the page class, and 0 for masters and templates,
// whose opening block is finished here.
int CPHPWrite::BeginPageCode(std::wstring& out)
{
    CreateOutputFolders();
    // Runs before the class texts below are built, since they read what has been gathered about
    // the page, such as requireCode.
    CollectPageRefs();
    if (page->pageType == PageType::Normal)
        return 1;
    out += L"<?php\n";
    AppendPageRootDefine(out);
    const std::wstring className = PathToClassName(page->filePath);
    // Puts the class on disk that the require_once line added next for a master or template loads.
    WritePageClassFile();
    if (page->pageType == PageType::Master) {
        out += L"require_once (ROOT .'AppCode/Pages/" + className + L"MasterPage.php');\n";
        // The leading underscore keeps this runnable class apart from the MasterPage class, which
        // normal pages extend as well.
        out += L"class _" + className + L" extends " + className + L"MasterPage{\n";
        out += L"}\n";
        out += L"$page = new _" + className + L"();\n";
        out += L"?>\n";
        return 0;
    }
    const std::wstring t = OwnTemplateKey();
    out += L"require_once (ROOT .'AppCode/Pages/" + className + L"TemplatePage.php');\n";
    out += L"class " + className + L" extends System\\Web\\BPage{\n";
    out += L"    public $_" + t + L"_tmp = NULL;\n";
    out += L"    public function PageLoad() {\n";
    out += L"        $this->_" + t + L"_tmp = new " + className + L"TemplatePage();\n";
    // The template receives its host page before Exec runs, the same order WriteInfoDataCode uses
    // for templates placed on a page.
    out += L"        $this->_" + t + L"_tmp->AddPage($this);\n";
    out += L"        $this->_" + t + L"_tmp->Exec();\n";
    if (usesImages)
        out += L"        $this->SetImageObjectMAP();\n";
    out += L"\t}\n";
    out += L"}\n";
    out += L"$page = new " + className + L"();\n";
    out += L"?>\n";
    return 0;
}

// Writes the reusable half of a master or template. For a page class named A the result is
// AMasterPage.php or ATemplatePage.php, and the class inside bears the same name as the file.
void CPHPWrite::WritePageClassFile()
{
    const bool master = page->pageType == PageType::Master;
    const std::wstring kind = master ? L"MasterPage" : L"TemplatePage";
    const std::wstring className = PathToClassName(page->filePath);
    const std::wstring lead = L"<?php\nrequire_once (ROOT .'AppCode/QVServers/Page.php');\n" + requireCode;
    const std::wstring classLine =
        L"class " + className + kind + L" extends System\\Web\\" + (master ? L"BPage" : L"TempletePage") + L"{\n";
    // The load code lands in Exec instead of PageLoad. Only the template's OnInit calls Exec
    // itself.
    const std::wstring loadOpen = std::wstring(L"    public function OnInit(){\n        parent::OnInit();\n") +
                                  (master ? L"" : L"        $this->Exec();\n") +
                                  L"    }\n\n    public function Exec() {\n";
    WriteOutputFile(GetAppCodePath(L"Pages") + L"\\" + className + kind + L".php",
                    PageClassText(lead, classLine, loadOpen, L"    }\n", L"}\n?>\n"));
}

void CPHPWrite::WriteInfoDataCode()
{
    if (!page)
        return;
    // Walks backwards, so the last binding in dataLists is loaded first in the generated code.
    for (auto it = page->dataLists.rbegin(); it != page->dataLists.rend(); ++it) {
        const CDataSourceBinding& list = *it;
        const CDataTableInfo* table = FindTable(list);
        if (!table)
            continue;
        const std::wstring cls = Capitalize(table->name);
        const std::wstring g = ListPrefix(list.guid);
        RequireOnce(cls, L"BLL");
        // Single reads the record without a key, Source reads it by the page's _ID, and other
        // modes call a query method named after the binding's guid with arguments from its
        // conditions.
        if (list.mode == BindingMode::Single) {
            pageLoadCode += L"\t\t$_" + g + L"info = \\BLL\\" + cls + L"::GetInfo();\n";
        } else if (list.mode == BindingMode::Source) {
            pageLoadCode += L"\t\t$this->SetDataSourceName(\"" + cls + L"\");\n";
            pageLoadCode += L"\t\t$_" + g + L"info = \\BLL\\" + cls + L"::GetInfo($this->_ID);\n";
        } else {
            pageLoadCode += L"\t\t$_" + g + L"info = \\BLL\\" + cls + L"::Get_" + g + L"_Info("
                + BuildBindingCallArgs(list.script) + L");\n";
        }
        // Stands between the load and the lines from WriteBindingValues, which index into the
        // record.
        pageLoadCode += L"\t\tif($_" + g + L"info == NULL) $this->WriteError();\n";
        WriteBindingValues(list, g);
    }
    for (const auto& [key, entry] : usedTemplates) {
        const CPageData* templatePage = entry.first;
        const std::wstring cls = GetPageClassName(const_cast<CPageData&>(*templatePage));
        const std::wstring t = TemplateKey(templatePage->guid);
        RequireOnce(cls + L"TemplatePage", L"Pages");
        classMembers += L"\tpublic $_" + t + L"_tmp = NULL;\n";
        templateInitCode += L"\t\t$this->_" + t + L"_tmp = new " + cls + L"TemplatePage();\n";
        templateInitCode += L"\t    $this->_" + t + L"_tmp->AddPage($this);\n";
        // Property values go in after AddPage and before Exec, so they are set when the template
        // runs. A template used without an element has none to pass.
        if (entry.second)
            for (const NamedValue& property : entry.second->namedValues)
                templateInitCode += L"\t\t$this->_" + t + L"_tmp->AddPagePropertyValue(" + QuoteString(property.name)
                    + L"," + ValueLiteral(property.value, property.type) + L");\n";
        templateInitCode += L"\t\t$this->_" + t + L"_tmp->Exec();\n";
    }
}

// Publishes the loaded record's columns to the page. With table fields id and title and only title
// selected, one SetPageArray line for title is written; an AddSysValue line joins it only if
// pageRefs contains title.
void CPHPWrite::WriteBindingValues(const CDataSourceBinding& list, const std::wstring& g)
{
    const CDataTableInfo* table = FindTable(list);
    if (!table)
        return;
    std::wstring sysValues;
    bool hasCount = false;
    for (const CDataFieldInfo& field : table->fields) {
        // Checked before the column filter, so a count field is noticed even when the query does
        // not select it.
        hasCount = hasCount || field.name == L"count";
        const auto& columns = list.script.columns;
        if (std::find(columns.begin(), columns.end(), field.name) == columns.end())
            continue;
        pageLoadCode += L"\t\t$this->SetPageArray(" + QuoteString(field.name) + L", $_" + g + L"info);\n";
        // An array index: "$x.name" would be a concatenation with an
        // undefined constant, fatal in current PHP.
        if (pageRefs.count(field.name))
            sysValues += L"\t\t$this->AddSysValue(" + QuoteString(field.name) + L", $_" + g + L"info["
                + SingleQuotedLiteral(field.name) + L"]);\n";
    }
    // Kept apart until now so that the AddSysValue lines follow the whole group of SetPageArray
    // lines.
    pageLoadCode += sysValues;
    if (list.mode == BindingMode::Source && hasCount)
        pageEventCode += L"\t\t$this->PageCount(" + QuoteString(table->name) + L",$this->_ID);\n";
}

void CPHPWrite::WriteListDataCode()
{
    for (CElemeBaseAttrModel* element : listElements) {
        if (!element->dataBinding)
            continue;
        const CDataSourceBinding& list = *element->dataBinding;
        const CDataTableInfo* table = FindTable(list);
        if (!table)
            continue;
        const std::wstring cls = Capitalize(table->name);
        RequireOnce(cls, L"BLL");
        const std::wstring g = ListPrefix(list.guid);
        const std::wstring k = ElementPrefix(element->GetId());
        // A bound element that shows one record gets a member info_K, filled in the load code by
        // its own GetInfoK method. That method is protected because only $this calls it.
        if (list.mode != BindingMode::List) {
            const std::wstring member = L"info_" + k;
            const std::wstring load = list.mode == BindingMode::Single
                ? L"        $info = \\BLL\\" + cls + L"::GetInfo();\n"
                : L"        $info = \\BLL\\" + cls + L"::Get_" + g + L"_Info(" + BuildBindingCallArgs(list.script) + L");\n";
            pageLoadCode += L"\t\t$this->" + member + L" = $this->GetInfo" + k + L"();\n";
            classMethods += L"\n    protected function GetInfo" + k + L"() {\n" + load;
            // Returns before ArrayInfo wraps the record, so the NULL test in the load code still
            // sees a missing record.
            classMethods += L"        if ($info == NULL) return NULL;\n";
            classMethods += L"        $resultInfo = new System\\Web\\ArrayInfo($info);\n";
            // The event calls sit between the creation of $resultInfo and its return, so they can
            // work on the finished row.
            WriteEventCalls(element->eventProperties, classMethods, true);
            classMethods += L"        return $resultInfo;\n";
            classMethods += L"    }\n";
            pageLoadCode += L"\t\tif($this->" + member + L" == NULL) $this->WriteError();\n";
            classMembers += L"\tpublic $" + member + L" = NULL;\n";
            continue;
        }
        const std::wstring member = L"list_" + k;
        const SQLScript& query = list.script;
        std::wstring kept;
        // The count and size variables must exist before the load call, because
        // BuildBindingCallArgs passes them by name.
        if (query.pagingEnabled) {
            pageLoadCode += L"\t\t$" + query.totalCountName + L" = 0;\n";
            pageLoadCode += L"\t\t$" + query.pageSizeName + L" = " + std::to_wstring(query.pageSize) + L";\n";
            kept += L"\t\t$this->AddSysValue(\"" + query.totalCountName + L"\",$" + query.totalCountName + L");\n";
            kept += L"\t\t$this->AddSysValue(\"" + query.pageSizeName + L"\",$" + query.pageSizeName + L");\n";
        }
        pageLoadCode += L"\t\t$this->" + member + L" = \\BLL\\" + cls + L"::Get_" + g + L"_List("
            + BuildBindingCallArgs(query) + L");\n";
        // Placed after the load call, so AddSysValue takes the total as the call left it and not
        // the initial 0.
        pageLoadCode += kept;
        classMembers += L"\tpublic $" + member + L" = NULL;\n";
        // Public because the page markup calls it through $page. Both parameters are references,
        // so a caller has to pass variables, as BeginListLoop does.
        classMethods += L"\n    public function GetInfo" + k + L"(& $list,& $index) {\n";
        classMethods += L"        $info = $list[$index];\n";
        // One-based row number: $index 0 gives 1. GetRowIndexExpr refers to it by this key.
        classMethods += L"        $info['f_index'] = $index + 1;\n";
        classMethods += L"        $resultInfo = new System\\Web\\ArrayInfo($info);\n";
        WriteEventCalls(element->eventProperties, classMethods, true);
        classMethods += L"        return $resultInfo;\n";
        classMethods += L"    }\n";
    }
}

// Builds the positional arguments of a query call: first page number, page size and total count if
// paging is on, then one value for each usable condition in the order of where. The called method
// has to expect the same order. Without paging and conditions the result is empty.
std::wstring CPHPWrite::BuildBindingCallArgs(const SQLScript& query)
{
    std::wstring args;
    if (query.pagingEnabled)
        args += L"$this->GetValue('int',\"pageid\",1), $" + query.pageSizeName + L", $" + query.totalCountName + L",";
    if (!query.where.empty()) {
        const CDataTableInfo* table = project_ ? project_->FindDataSource(query.tableId) : nullptr;
        // Raised only when there are conditions to check against the table; it ends the generation
        // of this page unless a caller catches it.
        if (!table)
            throw std::runtime_error(os::ToUtf8(L"无法找到表:" + query.tableName + L" GUID:" + query.tableId));
        std::map<std::wstring, CDataFieldInfo*> fields;
        // Added first, so a table field of the same name takes its place in the map.
        AddIdField(fields);
        for (const CDataFieldInfo& field : table->fields)
            fields[field.name] = const_cast<CDataFieldInfo*>(&field);
        for (const SQLWhere& where : query.where) {
            // These tests compare with no value, so they take no argument.
            if (where.op == WhereOperator::IsNull || where.op == WhereOperator::IsNotNull)
                continue;
            // Keeps the index into kSourceWords between 1 and 4 and drops conditions on columns
            // the table does not have.
            if (where.source <= WhereSource::None || where.source > WhereSource::Cookies || !fields.count(where.column))
                continue;
            args += L"$this->" + std::wstring(kSourceWords[where.source]) + L"Value('" + PhpTypeName(where.columnType)
                + L"'," + QuoteString(where.value) + L",";
            if (!where.defaultValue.empty())
                args += ValueLiteral(where.defaultValue, where.columnType);
            args += L"), ";
        }
    }
    // The space is trimmed first because it hides the last comma: "a, " becomes "a," and then "a".
    return TrimChars(TrimChars(args, L" "), L",");
}

// Gives a stored value as PHP source text fitting its field type. For a number type, 12 stays 12
// and 12a becomes a quoted string.
std::wstring CPHPWrite::ValueLiteral(const std::wstring& value, int fieldType)
{
    switch (fieldType) {
    case kFieldString: case kFieldImage: case kFieldText: case kFieldTextImage:
        return DoubleQuotedLiteral(value);
    case kFieldDate:
        // Only "now" is matched after trimming and lowering; "mindate" and "maxdate" must be
        // spelled exactly so, or they go to ChangeDate as ordinary date text.
        if (LowerCaseAZ(TrimText(value)) == L"now")
            return L"time()";
        if (value == L"mindate")
            return L"mktime(0,0,0,1,1,1970)";
        if (value == L"maxdate")
            return L"mktime(23,59,59,12,31,9999)";
        return L"\\QVServers\\Utils::ChangeDate(" + DoubleQuotedLiteral(value) + L",'datetime')";
    // Flags become 0 for a word IsFalseWord recognises and 1 for anything else.
    case kFieldRecommended: case kFieldPopular:
        return IsFalseWord(value, L"否") ? L"0" : L"1";
    case kFieldState:
        return IsFalseWord(value, L"锁定") ? L"0" : L"1";
    default:
        return IsPlainNumber(value) ? value : DoubleQuotedLiteral(value);
    }
}
