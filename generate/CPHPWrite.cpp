/*
 * Writes the PHP side of a project: class files, the admin and post handlers, configuration and
 * version files. GenerateServerCode drives the run: the base class stores the callback and makes
 * the folders, then each table with a script is scanned into its own context, which its writers
 * share. Text for the project-wide handlers builds up over the tables and is written after the
 * loop. Output through WriteOutputFile creates missing folders and throws on failure, which ends
 * the run. Values placed in PHP source go through the literal helpers where they need quoting.
 */
#include "generate/CPHPWrite.h"

#include <stdexcept>

#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace {

// Must stay one less than the number of rows in kFieldTypes, because FieldType uses it as the
// bound for indexing that table.
constexpr int kHighestFieldType = 10;
constexpr int kGridColumnLimit = 10;
// This and the next constant feed only the expected file count reported to the progress callback;
// they do not limit what is written.
constexpr int kFilesPerTable = 5;
constexpr int kProjectWideFiles = 4;

// The exception carries narrow text, so the message is converted to UTF-8. Being noreturn, it lets
// value-returning callers end with this call.
[[noreturn]] void ThrowText(const wchar_t* text)
{
    throw std::runtime_error(os::ToUtf8(text));
}

struct FieldTypeRow {
    const wchar_t* typeName;
    const wchar_t* bindLetter;
    const wchar_t* defaultValue;
};

// Indexed by field type code, so the row order must not change: code 3 gives float, d and 0.0. The
// defaults are PHP source text, so time() is evaluated when the generated script runs, not now.
constexpr FieldTypeRow kFieldTypes[] = {
    {L"int", L"i", L"0"},         {L"string", L"s", L"''"}, {L"datetime", L"s", L"time()"},
    {L"float", L"d", L"0.0"},     {L"int", L"i", L"0"},     {L"int", L"i", L"0"},
    {L"string", L"s", L"''"},     {L"string", L"s", L"''"}, {L"string", L"s", L"''"},
    {L"int", L"i", L"0"},         {L"int", L"i", L"0"},
};

const FieldTypeRow* FieldType(int code)
{
    // Codes outside the table give null instead of reading past it; the three lookups below turn
    // that into an exception, so no code is generated for an unknown type.
    return code >= 0 && code <= kHighestFieldType ? &kFieldTypes[code] : nullptr;
}

}

CPHPWrite::~CPHPWrite() = default;

std::wstring CPHPWrite::SingleQuotedLiteral(const std::wstring& text)
{
    std::wstring literal = L"'";
    for (wchar_t ch : text) {
        // Backslash and single quote are the only characters PHP treats specially between single
        // quotes, so it's becomes 'it\'s' and a dollar sign stays plain text.
        if (ch == L'\\' || ch == L'\'')
            literal += L'\\';
        literal += ch;
    }
    return literal + L"'";
}

std::wstring CPHPWrite::DoubleQuotedLiteral(const std::wstring& text)
{
    std::wstring literal = L"\"";
    for (wchar_t ch : text) {
        // The dollar sign is escaped as well, because PHP would otherwise replace $name inside
        // double quotes with a variable's value.
        if (ch == L'\\' || ch == L'"' || ch == L'$')
            literal += L'\\';
        literal += ch;
    }
    return literal + L"\"";
}

std::wstring CPHPWrite::PhpTypeName(int fieldType)
{
    if (const FieldTypeRow* row = FieldType(fieldType))
        return row->typeName;
    ThrowText(L"无法找到类型");
}

std::wstring CPHPWrite::BindTypeLetter(int fieldType)
{
    if (const FieldTypeRow* row = FieldType(fieldType))
        return row->bindLetter;
    ThrowText(L"无效类型");
}

std::wstring CPHPWrite::DefaultValueOf(int fieldType)
{
    if (const FieldTypeRow* row = FieldType(fieldType))
        return row->defaultValue;
    ThrowText(L"无法找到类型");
}

std::wstring CPHPWrite::ListPrefix(const std::wstring& listKey)
{
    return UpperPrefix(listKey, 6);
}

std::wstring CPHPWrite::EventPrefix(const std::wstring& callKey)
{
    return UpperPrefix(callKey, 10);
}

std::wstring CPHPWrite::ElementPrefix(const std::wstring& elementId)
{
    // Keeps the case of the id, unlike the two prefixes above, which are upper-cased.
    return elementId.substr(0, 10);
}

void CPHPWrite::AppendRootDefine(std::wstring& out, const std::wstring& anchorFolder, const std::wstring& filePath)
{
    std::wstring anchor = anchorFolder;
    // Slashes are unified because the trimming below removes backslashes only, and the anchor's
    // length is what ends the loop.
    for (wchar_t& ch : anchor)
        if (ch == L'/')
            ch = L'\\';
    const size_t anchorLength = TrimChars(anchor, L"\\").size();
    std::wstring root;
    std::wstring folder = TrimChars(GetParentFolder(filePath), L"\\");
    // Adds one "../" for each folder between the file and the anchor. For anchor html and file
    // html\news\list.php, the folder html\news (9) is longer than 4 and adds one step, then html
    // stops the loop, so ROOT is '../'. Only lengths are compared, so the file must lie below the
    // anchor.
    while (folder.size() > anchorLength) {
        root += L"../";
        folder = TrimChars(GetParentFolder(folder), L"\\");
    }
    out += L"define('ROOT' , '" + root + L"');\n";
}

void CPHPWrite::WriteOutputFile(const std::wstring& path, const std::wstring& text)
{
    const std::wstring folder = ProjectFolder();
    // Folders are made only for paths that begin with the project folder, in the same letter case;
    // for others the folder must already exist.
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) {
        // Below the project folder both separators occur ("tools/post.php").
        std::wstring relative = path.substr(folder.size());
        for (wchar_t& ch : relative)
            if (ch == L'/')
                ch = L'\\';
        EnsureFolderPath(folder, GetParentFolder(relative));
    }
    if (!WriteOutputFileChecked(path, text))
        throw std::runtime_error(os::ToUtf8(L"无法写入文件：" + path));
}

std::wstring CPHPWrite::GetAppCodePath(const std::wstring& sub)
{
    // The base class makes and clears its output folders through this virtual method, so both
    // follow this root.
    const std::wstring path = ProjectFolder() + L"\\HTML\\AppCode";
    return sub.empty() ? path : path + L"\\" + sub;
}

void CPHPWrite::GenerateServerCode(ServerCodeProgress progress)
{
    CLanBaseWrite::GenerateServerCode(std::move(progress));
    GroupDataListsByTable();
    WriteServersHandler();
    WriteEventClassFiles();
    const int tableCount = project_ ? static_cast<int>(project_->GetTables().size()) : 0;
    // Every table counts, including those the loop skips for want of a script, so this is an
    // estimate: three tables announce 3 * 5 + 4 = 19 files.
    ReportFileCount(tableCount * kFilesPerTable + kProjectWideFiles);
    std::wstring registrations;
    std::wstring cases;
    std::wstring requireLines;
    if (project_)
        for (const auto& [name, table] : project_->GetTables()) {
            if (!table.script)
                continue;
            // Made anew for each table, so flags, grid columns and JSON fields of one table cannot
            // leak into the next.
            TableCodeContext context;
            ScanTableFields(table, context);
            WriteBllClass(table, context);
            RegisterAdminTable(table, registrations, cases, context, requireLines);
            WriteController(table, context);
        }
    // Has to follow the loop, since registrations, and the cases and requires used next, are
    // complete only after the last table.
    WriteAdminDefault(registrations);
    WritePostHandler(cases, requireLines);
    WriteImageObjectConfig();
    // Releases the id fields made for each table. The contexts pointing at them have gone out of
    // scope by now; freeing inside a loop pass would leave fieldsByName dangling.
    FreeFieldRecords();
}

void CPHPWrite::ScanTableFields(const CDataTableInfo& table, TableCodeContext& context)
{
    // Comes before the table's own fields, so a real column named "id" replaces the made-up entry.
    AddIdField(context.fieldsByName);
    int gridCounter = 0;
    const int total = static_cast<int>(table.fields.size());
    for (int i = 0; i < total; ++i) {
        const CDataFieldInfo& field = table.fields[i];
        // The map holds non-const pointers, but these fields still belong to the project's table:
        // code using the context must not change or free them.
        context.fieldsByName[field.name] = const_cast<CDataFieldInfo*>(&field);
        if (field.type == kFieldRecommended)
            context.hasRecommend = 1;
        else if (field.type == kFieldPopular)
            context.hasHot = 1;
        else if (field.type == kFieldState)
            context.hasStatus = 1;
        // Must be set before AppendListJsonField, which compares it with the field total to decide
        // on the comma.
        context.fieldIndex = i;
        // A table with its own admin field list gets no default columns or JSON entries here; the
        // flags above are still set for it.
        if (table.adminFields.empty()) {
            AppendGridColumn(field, context, gridCounter, kGridColumnLimit);
            AppendListJsonField(field, context, total);
        }
    }
}

void CPHPWrite::AppendListJsonField(const CDataFieldInfo& field, TableCodeContext& context, int total)
{
    if (field.type == kFieldText || field.type == kFieldTextImage)
        return;
    std::wstring& out = context.listJsonFields;
    out += L"                    \"" + field.name + L"\" => ";
    if (field.type == kFieldString)
        out += L"Utils::GetSubString($info['" + field.name + L"'],100)";
    else
        out += L"$info['" + field.name + L"']";
    // The comma depends on the position in the table, not on what was written. When the last field
    // is a skipped text type, a trailing comma remains, which PHP array literals accept.
    if (context.fieldIndex != total - 1)
        out += L",";
    out += L"\n";
}

void CPHPWrite::WriteDbConfig(std::wstring& error, const CProjectModel* project)
{
    error.clear();
    // An explicit project wins over the writer's own; with neither, nothing is written.
    if (!project)
        project = project_;
    if (!project)
        return;
    const std::wstring folder = project->folder + L"\\HTML\\config";
    EnsureFolder(folder);
    const CDBConnectInfo& c = project->connection;
    std::wstring text = L"<?php\n";
    // Connection values are quoted as literals, so a password holding a quote, backslash or dollar
    // sign reaches PHP unchanged.
    text += L"    define('DB_Server', " + SingleQuotedLiteral(c.server) + L");\n";
    text += L"    define('DB_DataName', " + SingleQuotedLiteral(c.databaseName) + L");\n";
    text += L"    define('DB_ID', " + SingleQuotedLiteral(c.user) + L");\n";
    text += L"    define('DB_PWD', " + SingleQuotedLiteral(c.password) + L");\n";
    text += L"?>";
    WriteUtf8File(folder + L"\\dbconfig.php", text, false);
}

void CPHPWrite::WriteImageObjectConfig()
{
    std::wstring text = L"<?php\n";
    const auto* images = project_ ? &project_->GetImages() : nullptr;
    // Without images the file is still written, holding only the PHP tags, so an earlier map does
    // not linger; ImageObjectMAP is then not defined.
    if (images && !images->empty()) {
        text += L"    define('ImageObjectMAP', array(\n";
        size_t index = 0;
        for (const auto& [key, image] : *images) {
            text += L"        " + QuoteString(key) + L" => array(\n";
            text += L"            'Type' => " + std::to_wstring(image.type) + L",\n";
            text += L"            'Width' => " + std::to_wstring(image.width) + L",\n";
            text += L"            'Height'=>" + std::to_wstring(image.height) + L",\n";
            text += L"            'Name' => " + SingleQuotedLiteral(image.name) + L",\n";
            text += L"            'Guid' => " + SingleQuotedLiteral(key) + L",\n";
            text += L"            'DefaultPath' => " + SingleQuotedLiteral(image.path) + L"\n";
            text += L"        )";
            // Counts entries to leave out the comma after the last one.
            if (++index != images->size())
                text += L",";
            text += L"\n";
        }
        text += L"    ));\n";
    }
    text += L"?>";
    WriteOutputFile(ProjectFolder() + L"\\HTML\\config\\ImageObject.php", text);
}

std::wstring CPHPWrite::WriteTemplatePageFile()
{
    const std::wstring folder = ProjectFolder() + L"\\HTML\\AppCode\\Pages";
    EnsureFolder(folder);
    // Only the path is returned; the file itself is not written here, and without a current page
    // the folder is made but the result is empty.
    return page ? folder + L"\\" + GetPageClassName(*page) + L"TemplatePage.php" : std::wstring();
}

void CPHPWrite::WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile)
{
    // The folder and both extensions differ from the base method's, so code looking for these
    // files must take the paths given back here.
    std::wstring folder = MakeVersionFolder(L"AppData");
    versionFile = folder + L"\\version.php";
    scriptFile = folder + L"\\" + std::to_wstring(static_cast<std::int32_t>(version)) + L".php";
}

bool CPHPWrite::WriteNumberValueFile(const std::wstring& path, const std::wstring& value)
{
    // The value goes in unquoted, giving for example <?php return 12;?>, so it must already be a
    // valid PHP number.
    return WriteUtf8File(path, L"<?php return " + value + L";?>", false);
}

bool CPHPWrite::WriteStringValueFile(const std::wstring& path, const std::wstring& value)
{
    // Quoted and escaped, so a script that includes the file gets the text back exactly, even when
    // it looks like a number.
    return WriteUtf8File(path, L"<?php return " + SingleQuotedLiteral(value) + L";?>", false);
}
