/*
 * Turns a page's data bindings, list elements and event calls into the C# of its code-behind. The
 * methods append to shared text members such as pageLoadCode, pageEventCode, classMembers and
 * classMethods, so the order of calls and appends is the order of the generated statements. Record
 * and list code calls the BLL methods by class name and short id, with arguments built from the
 * binding's conditions. Event calls also trigger the rewriting of event class files whose records
 * are marked for regeneration.
 */
#include "generate/CAspNetWrite.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "generate/CSiteServices.h"
#include "generate/CodeTextUtils.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"

namespace {

// The record fills its value map for the markup; no variable keeps it, so
// the page compiles without an unused-variable warning.
constexpr const wchar_t* kFillProperties = L"        info.GetProperty();\r\n";

constexpr size_t kCallIdLength = 10;
// Indexed by the source number and joined with "Value<", which gives PostValue, GetValue,
// SessionValue and CookiesValue. Check the source with HasSource before indexing: it limits the
// index to this table and rules out the empty first word.
constexpr const wchar_t* kSourceWords[] = {L"", L"Post", L"Get", L"Session", L"Cookies"};

// White space first, then separators: "a, b, " becomes "a, b".
std::wstring TrimArguments(const std::wstring& text)
{
    return TrimChars(TrimChars(text, L" \t\r\n"), L",");
}

bool HasSource(int source)
{
    return source > WhereSource::None && source <= WhereSource::Cookies;
}

// Gives the upper-case form of the first ten characters, or of the whole text if it is shorter:
// ab12cd34ef56 becomes AB12CD34EF. It becomes part of a local variable name, so calls placed in
// one generated method must differ within these ten characters.
std::wstring CallId(const std::wstring& identifier)
{
    std::wstring id = identifier.substr(0, kCallIdLength);
    for (wchar_t& ch : id)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return id;
}

}

bool CAspNetWrite::IsIdentifier(const std::wstring& text)
{
    if (text.empty() || !(std::iswalpha(text[0]) || text[0] == L'_'))
        return false;
    // The loop covers the first character again, which matters because iswalpha may accept letters
    // beyond ASCII; the 0x80 limit rejects them here.
    return std::all_of(text.begin(), text.end(), [](wchar_t ch) {
        return ch < 0x80 && (std::iswalnum(ch) || ch == L'_');
    });
}

// Converts a stored text into a C# expression of the field's type. Text kinds become escaped
// string literals, so quotes in the value cannot end the literal early.
std::wstring CAspNetWrite::ValueLiteral(int fieldType, const std::wstring& text)
{
    switch (fieldType) {
    case kFieldString:
    case kFieldImage:
    case kFieldText:
    case kFieldTextImage:
        return L"\"" + EscapeLiteral(text) + L"\"";
    case kFieldDate:
        // Now is recognised in any letter case, but mindate and maxdate only in lower case. Other
        // text is parsed when the site runs: 2020-01-31 becomes "2020-01-31".ToDateTime().
        if (IsSameTextNoCase(text, L"now"))
            return L"DateTime.Now";
        if (text == L"mindate")
            return L"BPage.PSQLMinTime";
        if (text == L"maxdate")
            return L"DateTime.MaxValue";
        return L"\"" + EscapeLiteral(text) + L"\".ToDateTime()";
    case kFieldRecommended:
    case kFieldPopular:
        return IsFalseWord(text, L"否") ? L"0" : L"1";
    case kFieldState:
        return IsFalseWord(text, L"锁定") ? L"0" : L"1";
    default:
        // Text that NumberLiteral does not accept falls back to the type's default, so the
        // generated expression still has a value.
        return NumberLiteral(fieldType, text).value_or(DefaultValueOf(fieldType));
    }
}

// Builds the arguments for a Get_ method of the BLL. Their order must follow the parameters that
// BuildBllParams declares: the three paging values first, then one per condition that takes an
// outside value.
std::wstring CAspNetWrite::BuildBindingCallArgs(const CDataSourceBinding& binding)
{
    const SQLScript& script = binding.script;
    std::wstring args;
    // The page size and total are passed as variables, which WriteListDataCode declares before the
    // call. With the names size and total and no conditions, the text is
    // GetValue<int>("pageid",1), size, ref total, and the final trim drops the last comma.
    if (script.pagingEnabled)
        args += L"GetValue<int>(\"pageid\",1), " + script.pageSizeName + L", ref " + script.totalCountName + L",";
    const CDataTableInfo* table = FindTable(binding);
    if (!script.where.empty() && table) {
        std::map<std::wstring, CDataFieldInfo*> fields;
        for (const CDataFieldInfo& field : table->fields)
            fields[field.name] = const_cast<CDataFieldInfo*>(&field);
        AddIdField(fields);
        for (const SQLWhere& item : script.where) {
            // Null tests need no value, conditions without a source get none from the request, and
            // a column the table no longer has is ignored.
            if (item.op == WhereOperator::IsNull || item.op == WhereOperator::IsNotNull || !HasSource(item.source) ||
                !fields.count(item.column))
                continue;
            const std::wstring value =
                item.defaultValue.empty() ? DefaultValueOf(item.columnType) : ValueLiteral(item.columnType, item.defaultValue);
            args += std::wstring(kSourceWords[item.source]) + L"Value<" + CSharpTypeName(item.columnType) + L">(\"" +
                    EscapeLiteral(item.value) + L"\"," + value + L"), ";
        }
        // Blanks go first so that the comma behind the last condition is at the end for the trim
        // below.
        args = TrimChars(args, L" \t\r\n");
    }
    return TrimChars(args, L",");
}

// Builds the arguments of an event function, one for each parameter, since they are matched by
// position.
std::wstring CAspNetWrite::BuildEventCallArgs(const std::vector<EventParamRecord>& parameters)
{
    std::wstring args;
    for (const EventParamRecord& parameter : parameters) {
        const std::wstring value = parameter.defaultValue.empty() ? DefaultValueOf(parameter.type)
                                                                  : ValueLiteral(parameter.type, parameter.defaultValue);
        // A parameter without a source still takes its place and passes its default value
        // directly, unlike a condition in BuildBindingCallArgs, which is left out.
        if (!HasSource(parameter.source)) {
            args += value + L", ";
            continue;
        }
        // The key is lower-cased, so a parameter UserID is looked up as "userid". A required
        // parameter adds true as a third argument.
        args += std::wstring(kSourceWords[parameter.source]) + L"Value<" + CSharpTypeName(parameter.type) + L">(\"" +
                EscapeLiteral(LowerCaseAZ(parameter.name)) + L"\"," + value + (parameter.required ? L", true" : L"") +
                L"), ";
    }
    return TrimArguments(args);
}

// Writes the load code for the page's own records and then creates the template objects it uses.
// Without a page it does nothing, templates included.
void CAspNetWrite::WriteInfoDataCode()
{
    if (!page)
        return;
    // Walks the bindings from last to first, so the last one is loaded first in the generated
    // page.
    for (auto it = page->dataLists.rbegin(); it != page->dataLists.rend(); ++it) {
        const CDataSourceBinding& binding = *it;
        const CDataTableInfo* table = FindTable(binding);
        if (!table)
            continue;
        const std::wstring cls = ClassNameOf(table->name);
        const std::wstring id6 = BindingShortId(binding.guid);
        const std::wstring info = L"_" + id6 + L"info";
        // Single reads the only record and Source reads the record given by the page's _ID. Other
        // modes call the query method generated for this binding, with arguments from the request.
        if (binding.mode == BindingMode::Single) {
            pageLoadCode += L"\t\tvar " + info + L" = BLL." + cls + L".GetInfo();\r\n";
        } else if (binding.mode == BindingMode::Source) {
            pageLoadCode += L"\t\tthis.SetDataSourceName(\"" + cls + L"\");\r\n";
            pageLoadCode += L"\t\tvar " + info + L" = BLL." + cls + L".GetInfo(this._ID);\r\n";
        } else {
            pageLoadCode += L"\t\tvar " + info + L" = BLL." + cls + L".Get_" + id6 + L"_Info(" +
                            BuildBindingCallArgs(binding) + L");\r\n";
        }
        // The null test precedes the lines from WriteBindingValues, which read properties of this
        // variable and build its name from id6 in the same way.
        pageLoadCode += L"\t\tif(" + info + L" == null) WriteError();\r\n";
        WriteBindingValues(binding, id6);
    }
    for (const auto& [key, entry] : usedTemplates) {
        const CPageData* templatePage = entry.first;
        const std::wstring cls = GetPageClassName(const_cast<CPageData&>(*templatePage));
        const std::wstring object = L"_" + TemplateKey(templatePage->guid) + L"_tmp";
        classMembers += L"\tprotected " + cls + L"TemplatePage " + object + L" { get; private set; }\r\n";
        // The generated sequence matters: the object is created, linked to the page and given its
        // property values before Exec runs it.
        templateInitCode += L"\t\t" + object + L" = new " + cls + L"TemplatePage();\r\n";
        templateInitCode += L"\t    " + object + L".AddPage(this);\r\n";
        if (entry.second)
            for (const NamedValue& property : entry.second->namedValues)
                templateInitCode += L"\t\t" + object + L".AddPagePropertyValue(\"" + EscapeLiteral(property.name) +
                                    L"\"," + ValueLiteral(property.type, property.value) + L");\r\n";
        templateInitCode += L"\t\t" + object + L".Exec();\r\n";
    }
}

// Publishes the selected columns of a loaded record as page values. For a column title and id6
// ab12cd it writes this.SetPageValue("title", _ab12cdinfo.title).
void CAspNetWrite::WriteBindingValues(const CDataSourceBinding& binding, const std::wstring& id6)
{
    const CDataTableInfo* table = FindTable(binding);
    if (!table)
        return;
    const std::vector<std::wstring>& columns = binding.script.columns;
    std::wstring sysValues;
    bool hasCount = false;
    for (const CDataFieldInfo& field : table->fields) {
        // Checked before the column filter, so a count column is noticed even when the binding
        // does not select it.
        hasCount = hasCount || field.name == L"count";
        if (std::find(columns.begin(), columns.end(), field.name) == columns.end())
            continue;
        const std::wstring args = L"\"" + field.name + L"\", _" + id6 + L"info." + field.name + L");\r\n";
        pageLoadCode += L"\t\tthis.SetPageValue(" + args;
        // Columns that the page refers to are published a second time through AddSysValue; these
        // lines are held back until all SetPageValue lines are out.
        if (pageRefs.count(field.name))
            sysValues += L"\t\tthis.AddSysValue(" + args;
    }
    pageLoadCode += sysValues;
    // Page views are counted only for the page's source record, and the call goes to the event
    // code rather than the load code.
    if (binding.mode == BindingMode::Source && hasCount)
        pageEventCode += L"\t\tthis.PageCount(\"" + table->name + L"\",this._ID);\r\n";
}

// Writes a property and a GetInfo method for each bound list element. Elements without a binding
// or with an unknown table are skipped.
void CAspNetWrite::WriteListDataCode()
{
    const bool onTemplate = page && page->pageType == PageType::Template;
    for (CElemeBaseAttrModel* element : listElements) {
        if (!element->dataBinding)
            continue;
        const CDataSourceBinding& binding = *element->dataBinding;
        const CDataTableInfo* table = FindTable(binding);
        if (!table)
            continue;
        const std::wstring cls = ClassNameOf(table->name);
        const std::wstring id6 = BindingShortId(binding.guid);
        const std::wstring el10 = ElementShortId(element->GetId());
        std::wstring events;
        // Event code is built with the item flag set, because in both branches below it lands
        // inside a method that has a local info and returns it.
        WriteEventCalls(element->eventProperties, events, true);
        // A single record is fetched inside its own GetInfo method, so its events run once during
        // page load. The method returns null when there is no record, and the load code then calls
        // WriteError.
        if (binding.mode != BindingMode::List) {
            const std::wstring property = L"info_" + el10;
            const std::wstring load = binding.mode == BindingMode::Single
                                          ? L"        var info = BLL." + cls + L".GetInfo();\r\n"
                                          : L"        var info = BLL." + cls + L".Get_" + id6 + L"_Info(" +
                                                BuildBindingCallArgs(binding) + L");\r\n";
            pageLoadCode += L"\t\t" + property + L" = GetInfo" + el10 + L"();\r\n";
            classMethods += L"\r\n    protected " + cls + L"Info GetInfo" + el10 + L"() {\r\n" + load;
            classMethods += L"        if (info == null) return null;\r\n";
            classMethods += kFillProperties;
            classMethods += events;
            classMethods += L"        return info;\r\n    }\r\n";
            pageLoadCode += L"\t\tif(" + property + L" == null) WriteError();\r\n";
            classMembers += L"\tpublic " + cls + L"Info " + property + L" { get; private set; }\r\n";
            continue;
        }
        const std::wstring property = L"list_" + el10;
        const SQLScript& script = binding.script;
        std::wstring sysValues;
        if (script.pagingEnabled) {
            // The locals are declared ahead of the call because C# requires a ref argument to be
            // assigned already.
            pageLoadCode += L"\t\tint " + script.totalCountName + L" = 0;\r\n";
            pageLoadCode += L"\t\tint " + script.pageSizeName + L" = " + std::to_wstring(script.pageSize) + L";\r\n";
            for (const std::wstring& name : {script.totalCountName, script.pageSizeName})
                sysValues += L"\t\tthis.AddSysValue(\"" + name + L"\"," + name + L");\r\n";
        }
        pageLoadCode += L"\t\t" + property + L" = BLL." + cls + L".Get_" + id6 + L"_List(" +
                        BuildBindingCallArgs(binding) + L");\r\n";
        // Comes after the list call, since the total holds its real value only once the call has
        // returned.
        pageLoadCode += sysValues;
        // On a template page the property is public so that other classes can read it. On a normal
        // page protected is enough, as the class compiled from the markup derives from the
        // code-behind class.
        classMembers += L"\t" + std::wstring(onTemplate ? L"public" : L"protected") + L" List<" + cls + L"Info> " +
                        property + L" { get; private set; }\r\n";
        // For lists the method is called per row. It sets f_index to the one-based position, so
        // index 0 gives 1, before the properties are filled and the row's events run.
        classMethods += L"\r\n    public " + cls + L"Info GetInfo" + el10 + L"(List<" + cls + L"Info> list, int index) {\r\n";
        classMethods += L"        var info = list[index];\r\n";
        classMethods += L"        info.f_index = index + 1;\r\n";
        classMethods += kFillProperties;
        classMethods += events;
        classMethods += L"        return info;\r\n    }\r\n";
    }
}

void CAspNetWrite::WritePageEventsCode()
{
    if (!page || page->eventProperties1.empty())
        return;
    std::wstring text;
    // The item flag is off: there is no current record here, and the code must leave with a plain
    // return.
    WriteEventCalls(page->eventProperties1, text, false);
    pageEventCode += text;
}

// Writes, for each call, the creation of the event object, its property values, the function call
// and an early exit. With withItem the object also receives info and the exit returns null, to
// suit a method that returns a record. Calls to unknown events are dropped.
void CAspNetWrite::WriteEventCalls(const std::vector<EventPropertyRecord>& calls, std::wstring& out, bool withItem)
{
    if (!project_)
        return;
    const std::wstring eventFolder = GetAppCodePath(L"");
    const bool onTemplate = page && page->pageType == PageType::Template;
    for (const EventPropertyRecord& call : calls) {
        // The constness is cast away because the regenerate mark on the found record is cleared
        // below and in WriteModifiedEventClass.
        ServerEventRecord* event = const_cast<CProjectModel*>(project_)->FindServerEvent(call.name);
        if (!event)
            continue;
        const std::wstring ev = L"event_" + CallId(call.identifier);
        std::wstring cls = event->className;
        std::wstring function = event->mainFunction;
        // An event without a class must name a callable system function, which lives in SysEvent.
        // If there is none, the generated page reports the missing function at run time and
        // generation goes on.
        if (cls.empty()) {
            const CSiteServices::SysVariable* variable = SiteServices().FindSysVariable(function);
            if (!variable || !variable->callable) {
                out += L"\t\tWriteError(\"无法找到函数\\\"" + EscapeLiteral(function) + L"\\\"\");\r\n";
                continue;
            }
            cls = L"SysEvent";
        }
        if (IsSameTextNoCase(cls, L"common")) {
            cls = L"Common";
            // Changed common events share one class file, so they only raise a flag here. Clearing
            // the mark at once also keeps the per-event rewrite at the end of the loop from
            // running for them.
            if (event->regenerate) {
                commonEventModified = true;
                event->regenerate = 0;
            }
        }
        out += L"\t\tvar " + ev + L" = new QVServers.BLLEvents." + cls + L"();\r\n";
        out += L"\t\t" + ev + (onTemplate ? L".AddTemplagePage(this);\r\n" : L".AddPage(this);\r\n");
        if (withItem)
            out += L"\t\t" + ev + L".SetItemPageValue(info);\r\n";
        for (const NamedValue& value : call.values)
            out += L"\t\t" + ev + L".AddPropertyValue(\"" + EscapeLiteral(value.name) + L"\"," +
                   ValueLiteral(value.type, value.value) + L");\r\n";
        out += L"\t\t" + ev + L"." + function + L"(" + BuildEventCallArgs(event->parameters) + L");\r\n";
        // An event may end the script, and the statements after it, later events included, must
        // then not run.
        out += L"\t\tif(" + ev + L".IsEndScript) return" + (withItem ? L" null" : L"") + L";\r\n";
        if (event->regenerate)
            WriteModifiedEventClass(*event, eventFolder);
    }
    // Writes the common class once after the loop, however many of its events changed, and lowers
    // the flag so that the next page does not repeat it.
    if (commonEventModified) {
        commonEventModified = false;
        WriteCommonEventClass(eventFolder);
    }
}

// Writes the logic and data scripts of one event class to the BLL and DAL event folders; an empty
// script writes no file.
void CAspNetWrite::WriteModifiedEventClass(ServerEventRecord& event, const std::wstring& eventFolder)
{
    // A class name becomes a file name: only identifiers stay inside the
    // code folder.
    if (IsIdentifier(event.className)) {
        if (!event.logicScript.empty())
            WriteOutputFile(eventFolder + L"\\BLL\\Events\\" + event.className + L".cs", event.logicScript);
        if (!event.dataScript.empty()) {
            // Placeholders are replaced in a copy, so the stored script keeps its table ids and a
            // later run picks up the table names valid then. An id without a table yields nullopt.
            std::wstring data = event.dataScript;
            CodeTextUtils::ReplaceTablePlaceholders(data, [this](const std::wstring& id) -> std::optional<std::wstring> {
                const CDataTableInfo* table = project_->FindDataSource(id);
                return table ? std::optional<std::wstring>(table->name) : std::nullopt;
            });
            WriteOutputFile(eventFolder + L"\\DAL\\Events\\" + event.className + L".cs", data);
        }
    }
    // Cleared even when the class name was refused and nothing was written, so further calls of
    // the same event do not try again.
    event.regenerate = 0;
}
