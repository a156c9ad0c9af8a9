/*
 * Turns query results into the sample texts a binding keeps. RequeryPreviewRows connects and
 * queries through dbwait::Run, then passes the result to FillBindingPreviewRows, which looks up
 * the binding's table in the current project and converts each wanted value with DataValueToText.
 * Text columns go through MarkupToPlainText on the way. ClipPreviewText is a separate step for
 * display and does not change the stored rows.
 */
#include "dynamic/BindingPreviewRows.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>

#include "dynamic/DatabaseWait.h"
#include "dynamic/ProjectDatabase.h"
#include "model/CDataSourceBinding.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataFieldInfo.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

constexpr std::size_t kPreviewLength = 200;
const wchar_t kNoData[] = L"没有找到对应的数据！";
const wchar_t kNoConnection[] = L"无法连接数据库";

const CDataTableInfo* FindBoundTable(const CDataSourceBinding& binding)
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return nullptr;
    const auto found = project->GetTables().find(binding.script.tableName);
    return found == project->GetTables().end() ? nullptr : &found->second;
}

}

std::wstring MarkupToPlainText(const std::wstring& text)
{
    // One pass with the result of replacing every "</p>" by CR LF first and
    // then removing every "<" + at least one character + ">": a paragraph
    // end is never part of a tag's closing ">", and once a "<" finds no ">"
    // no later one can, so only the paragraph ends remain to be replaced.
    static const std::wstring kParagraphEnd = L"</p>";
    const auto paragraphEndAt = [&text](std::size_t at) {
        return text[at] == L'<' && text.compare(at, kParagraphEnd.size(), kParagraphEnd) == 0;
    };
    std::wstring out;
    out.reserve(text.size());
    bool tagsLeft = true;
    std::size_t i = 0;
    while (i < text.size()) {
        if (paragraphEndAt(i)) {
            out += L"\r\n";
            i += kParagraphEnd.size();
            continue;
        }
        if (tagsLeft && text[i] == L'<' && i + 1 < text.size() && text[i + 1] != L'>') {
            std::size_t k = i + 1;
            // A "</p>" inside a tag counts as already replaced, so its ">" does not close the tag:
            // "<a</p>b>c" gives "c".
            while (k < text.size() && text[k] != L'>')
                k += paragraphEndAt(k) ? kParagraphEnd.size() : 1;
            if (k < text.size()) {
                i = k + 1;
                continue;
            }
            // Without this flag each later "<" would scan to the end again. "3 < 5</p>" keeps its
            // "<" and ends in CR LF.
            tagsLeft = false;
        }
        out += text[i++];
    }
    return out;
}

std::wstring DataValueToText(const SQLValue* value, const CDataFieldInfo* column)
{
    if (!value || !column || value->IsNull())
        return {};
    if (column->type != kFieldText)
        return value->ToText();
    if (const std::wstring* text = value->Text())
        return MarkupToPlainText(*text);
    return MarkupToPlainText(value->ToText());
}

std::wstring ClipPreviewText(const std::wstring& text)
{
    // Line breaks are dealt with first, so the length is measured on the single line. A line of
    // 201 characters becomes its first 200 and three dots, 203 in all.
    std::wstring line = RemoveLineBreaks(text);
    if (line.size() <= kPreviewLength)
        return line;
    line.resize(kPreviewLength);
    return line + L"...";
}

bool FillBindingPreviewRows(const SQLRows* result, CDataSourceBinding& binding, const std::set<std::wstring>& names)
{
    if (!result) {
        AppServices().ShowAlert(kNoData, os::kPromptOk);
        return false;
    }
    const CDataTableInfo* table = FindBoundTable(binding);
    if (!table) {
        AppServices().ShowAlert(L"无法找到数据源：" + binding.script.tableName + L"！", os::kPromptOk);
        return false;
    }
    // The key column every table has is a number, though no field lists it.
    const CDataFieldInfo idColumn{.name = L"id", .type = kFieldNumber};
    // A table field named id replaces this entry. The map holds pointers to idColumn and the
    // table's fields, so it must not outlive this call.
    std::map<std::wstring, const CDataFieldInfo*> columns{{idColumn.name, &idColumn}};
    for (const CDataFieldInfo& field : table->fields)
        columns[field.name] = &field;
    binding.sampleRows.clear();
    binding.sampleRows.reserve(result->size());
    for (const SQLRow& row : *result) {
        // Each result row gets an entry, even an empty one when none of its columns is wanted, so
        // the row counts match.
        std::map<std::wstring, std::wstring>& sample = binding.sampleRows.emplace_back();
        for (const auto& [name, value] : row) {
            if (!names.count(name))
                continue;
            // A wanted name the table does not list yields an empty text, because DataValueToText
            // returns one without a column.
            const auto column = columns.find(name);
            sample[name] = DataValueToText(&value, column == columns.end() ? nullptr : column->second);
        }
    }
    return true;
}

std::wstring RequeryPreviewRows(const SQLScript& script, CDataSourceBinding& binding)
{
    const std::optional<ProjectDatabaseLink> link = CurrentDatabaseLink();
    if (!link)
        return kNoConnection;
    // Declared outside the worker so that the rows live on after the worker's connection handle is
    // gone; DeleteTable frees them on each way out.
    std::unique_ptr<SQLRows, void (*)(SQLRows*)> rows(nullptr, &CDataSQL::DeleteTable);
    std::wstring error;
    // The worker reads its own copy: the binding stays the window thread's.
    dbwait::Run([&, asked = script](const std::atomic<bool>& cancel) {
        const SqlHandle sql = ConnectProjectDatabase(*link, cancel);
        const std::wstring query = sql->GetSQLScript(asked, 0, 0);
        if (!query.empty())
            rows.reset(sql->GetTables(query));
        error = sql->GetErrorMsg(L"");
    });
    if (error.empty()) {
        const std::set<std::wstring> names(binding.script.columns.begin(), binding.script.columns.end());
        FillBindingPreviewRows(rows.get(), binding, names);
    }
    return error;
}
