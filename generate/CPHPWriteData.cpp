/*
 * Writes two PHP classes for a data table: a DAL class that builds and runs MySQL statements, and
 * a BLL class whose static methods forward to it through one lazily created DAL object.
 * WriteBllClass drives both; each class gets a fixed head and then one method per distinct bound
 * list that is not Single. The two parameter builders walk the same conditions in the same order,
 * because the BLL passes its arguments by position. Values to bind travel in $par, an array that
 * holds the type letters first and then the values.
 */
#include <set>

#include "generate/CPHPWrite.h"
#include "model/CDataSourceBinding.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "storelink/CDataSQL.h"

namespace {

// The business layer's list page size.
constexpr int kBllPageSize = 15;

// IsNull and IsNotNull compare with nothing, so they take no parameter, bind letter or value. Both
// parameter builders ask here, which keeps the BLL and DAL signatures in step.
bool IsValueCondition(const SQLWhere& where)
{
    return where.op != WhereOperator::IsNull && where.op != WhereOperator::IsNotNull;
}

// The fields that edit and add write: neither counts nor read-only ones.
std::vector<const CDataFieldInfo*> WrittenFields(const CDataTableInfo& table)
{
    // The pointers lead into table.fields, so the result is good only while the table lives and
    // its fields stay unchanged. Update and insert both start from this list.
    std::vector<const CDataFieldInfo*> fields;
    for (const CDataFieldInfo& field : table.fields)
        if (field.type != kFieldCount && field.editable)
            fields.push_back(&field);
    return fields;
}

// The result is a PHP expression that uses $this and $info, so it belongs inside a DAL method that
// takes $info. Date fields go through GetDateTime before they are bound.
std::wstring InfoValue(const CDataFieldInfo& field)
{
    if (field.type == kFieldDate)
        return L"$this->GetDateTime($info[\"" + field.name + L"\"],'datetime')";
    return L"$info[\"" + field.name + L"\"]";
}

// Type letters and values of the written fields, values joined by ",".
std::pair<std::wstring, std::wstring> WrittenBindings(const std::vector<const CDataFieldInfo*>& fields)
{
    std::wstring letters;
    std::wstring values;
    // Letters and values grow in the same pass because each letter gives the type of the value at
    // the same place. For fields a and b, neither a date, the values become $info["a"],$info["b"]
    // with no comma at the end.
    for (const CDataFieldInfo* field : fields) {
        letters += CPHPWrite::BindTypeLetter(field->type);
        if (!values.empty())
            values += L",";
        values += InfoValue(*field);
    }
    return {letters, values};
}

// An id list runs into no statement unless it is decimal ids and commas.
constexpr const wchar_t* kIdsGuard = L"        if (!preg_match(IDS, (string)$ids)) return false;\n";

void AppendMethod(std::wstring& text, const std::wstring& head, const std::wstring& body)
{
    text += L"    public " + head + L" {\n" + body + L"    }\n\n";
}

}

// The accepted text goes into PHP without quotes, so the test is strict: "-5", "3.14" and ".5"
// pass, while "+5", "1e5", "1.2.3" and "" do not.
bool CPHPWrite::IsPlainNumber(const std::wstring& text)
{
    // A minus sign is skipped only when something follows it, so "-" alone reaches the loop and is
    // refused there.
    size_t i = text.size() > 1 && text[0] == L'-' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9')
            digits = true;
        else if (text[i] == L'.' && !point)
            point = true;
        else
            return false;
    }
    // Text without a single digit, such as "." or "-.", gets through the loop and is refused here.
    return digits;
}

// The object comes from CDataSQL::GetInstance and goes back through CDataSQL::DeleteSQL, not
// through a plain delete.
void CPHPWrite::DialectDeleter::operator()(CDataSQL* sql) const
{
    CDataSQL::DeleteSQL(sql);
}

// The MySQL dialect is created on first use and kept in dialect_, which owns it. Callers get a
// reference and must not release it.
CDataSQL& CPHPWrite::Dialect()
{
    if (!dialect_)
        dialect_.reset(CDataSQL::GetInstance(SQLType::MySql));
    return *dialect_;
}

// A guid that occurs twice would give two methods the same Get_ name, and PHP refuses to redeclare
// a method. The first binding with a guid wins and the order is kept; a table without bindings
// gives an empty list. The pointers are borrowed from tableLists.
std::vector<const CDataSourceBinding*> CPHPWrite::ListsOf(const CDataTableInfo& table) const
{
    std::vector<const CDataSourceBinding*> lists;
    const auto found = tableLists.find(table.name);
    if (found == tableLists.end())
        return lists;
    std::set<std::wstring> keys;
    for (const CDataSourceBinding* list : found->second)
        if (keys.insert(list->guid).second)
            lists.push_back(list);
    return lists;
}

// The BLL file loads the DAL file under the same capitalized table name, so both are written from
// here and stay a matching pair.
void CPHPWrite::WriteBllClass(const CDataTableInfo& table, TableCodeContext& context)
{
    WriteDalClass(table, context);
    const std::wstring cls = Capitalize(table.name);
    std::wstring text;
    WriteBllHead(table, cls, text, context);
    for (const CDataSourceBinding* list : ListsOf(table)) {
        // WriteDalClass makes the same test and builds its names from the same ListPrefix. A
        // change to either must be made in both places, or a BLL method would call a DAL method
        // that does not exist.
        if (list->mode == BindingMode::Single)
            continue;
        const std::wstring kind = list->mode == BindingMode::List ? L"List" : L"Info";
        const std::wstring g = ListPrefix(list->guid);
        const auto [params, args] = BuildBllParams(list->script, context);
        text += L"    public static function Get_" + g + L"_" + kind + L"(" + params + L") {\n";
        text += L"        return self::GetDAL()->Get_" + g + L"_" + kind + L"(" + args + L");\n";
        text += L"    }\n\n";
    }
    text += L"}\n";
    WriteOutputFile(GetAppCodePath(L"BLL") + L"\\" + cls + L".php", text);
}

void CPHPWrite::WriteBllHead(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text,
                             const TableCodeContext& context)
{
    text += L"<?php\nnamespace BLL;\n";
    text += L"require_once (ROOT .'AppCode/DAL/" + cls + L".php');\n";
    text += L"class " + cls + L" {\n";
    text += L"    private static $mDal = NULL;\n";
    text += L"    private static function GetDAL(){\n";
    text += L"        if(self::$mDal == NULL)\n";
    text += L"            self::$mDal = new \\DAL\\" + cls + L";\n";
    text += L"        return self::$mDal;\n";
    text += L"    }\n\n";
    // A table without a category is handled as a single record: GetInfo takes no id and IsExists
    // tells whether a row is there. With a category, rows are read by id or by page. WriteDalHead
    // branches on the same flag, so the forwarded calls line up.
    if (!table.category) {
        AppendMethod(text, L"static function GetInfo()", L"        return self::GetDAL()->GetInfo();\n");
        AppendMethod(text, L"static function IsExists()", L"        return self::GetDAL()->IsExists();\n");
    } else {
        AppendMethod(text, L"static function GetInfo($id)", L"        return self::GetDAL()->GetInfo($id);\n");
        // The page size is fixed into the PHP text as a number, so the generated call reads
        // GetList($pageID, 15, $pageCount). $pageCount is a reference in both classes, which lets
        // the DAL hand the count back to the caller.
        AppendMethod(text, L"static function GetList($pageID, & $pageCount)",
                     L"        return self::GetDAL()->GetList($pageID, " + std::to_wstring(kBllPageSize)
                         + L", $pageCount);\n");
        // Either flag alone is enough, because HotRecommend can reach both Hot and Recommend. The
        // DAL head writes both methods under the same condition.
        if (context.hasHot || context.hasRecommend) {
            text += L"    public static function HotRecommend($type, $ids, $value) {\n";
            text += L"        if ($type == 1)\n";
            text += L"            return self::GetDAL()->Hot($ids, $value);\n";
            text += L"        else\n";
            text += L"            return self::GetDAL()->Recommend($ids, $value);\n";
            text += L"    }\n";
        }
        if (context.hasStatus) {
            text += L"    public static function Status($ids, $value) {\n";
            text += L"        return self::GetDAL()->Status($ids, (int)$value);\n";
            text += L"    }\n";
        }
    }
    AppendMethod(text, L"static function DeleteDataInfo($ids)",
                 L"        return self::GetDAL()->DeleteDataInfo($ids);\n");
    AppendMethod(text, L"static function EditDataInfo($info)", L"        return self::GetDAL()->EditDataInfo($info);\n");
    AppendMethod(text, L"static function AddDataInfo($info)", L"        return self::GetDAL()->AddDataInfo($info);\n");
}

// Method names and argument order here must match the calls that WriteBllHead writes. Methods
// ending in the shared line held in changed return true only when ExecuteNonQuery reports more
// than zero.
void CPHPWrite::WriteDalHead(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text,
                             const TableCodeContext& context)
{
    // The backticks let a table name that is also a MySQL keyword, such as order, stand in a
    // statement.
    const std::wstring t = L"`" + table.name + L"`";
    const std::wstring changed = L"        return $this->ExecuteNonQuery($sql) > 0;\n";
    text += L"<?php\nnamespace DAL;\n";
    text += L"require_once (ROOT .'AppCode/QVServers/DAL/dbbase.php');\n\n";
    text += L"class " + cls + L" extends \\QVServers\\DAL\\DBBase{\n";
    if (!table.category) {
        AppendMethod(text, L"function GetInfo()",
                     L"        return $this->ExecuteInfo(\"SELECT  * FROM " + t + L" LIMIT 1\" );\n");
        AppendMethod(text, L"function IsExists()",
                     L"        $sql = \"SELECT COUNT(*) FROM " + t + L"\" ;\n"
                     L"        return (int)$this->ExecuteScalar($sql) > 0;\n");
    } else {
        // This is the layout of every $par array: the type letters come first, here 'i' for one
        // integer, and then the values in the order of the ? marks.
        AppendMethod(text, L"function GetInfo($id)",
                     L"        $par = array('i', (int)$id);\n"
                     L"        return $this->ExecuteInfo(\"SELECT * FROM " + t + L" WHERE ID = ?\", $par);\n");
        AppendMethod(text, L"function GetList($pageID, $pageSize,& $pageCount)",
                     L"        return $this->PageList(\"" + t + L"\", \"\",\"\",NULL,$pageID, $pageSize, $pageCount);\n");
        // The list in $ids becomes part of the SQL text, since one ? cannot stand for several ids.
        // The guard therefore has to be the first line of the body, before $sql is put together.
        // $value is cast to int for the same reason.
        if (context.hasHot || context.hasRecommend) {
            AppendMethod(text, L"function Recommend($ids, $value)",
                         std::wstring(kIdsGuard) + L"        $sql = \"UPDATE " + t
                             + L" set `Recommend` = \" . (int)$value . \" where id in ($ids)\";\n" + changed);
            AppendMethod(text, L"function Hot($ids, $value)",
                         std::wstring(kIdsGuard) + L"        $sql = \"UPDATE " + t
                             + L" set `Hot` = \" . (int)$value . \"  where id in ($ids)\";\n" + changed);
        }
        // The value stored is the opposite of the argument: 1 writes 0, and anything else writes
        // 1. The BLL method casts the argument to int before it gets here.
        if (context.hasStatus)
            AppendMethod(text, L"function Status($ids, $value)",
                         std::wstring(kIdsGuard) + L"        $sql = \"UPDATE " + t
                             + L" set `Status` = \" . ($value == 1 ? 0 : 1) . \" where id in ($ids)\";\n" + changed);
    }
    AppendMethod(text, L"function DeleteDataInfo($ids)",
                 std::wstring(kIdsGuard) + L"        $sql = \"DELETE FROM " + t + L" WHERE ID IN ($ids)\";\n"
                     + changed);
    // The builder returns the statement and the PHP line that fills $par. That line has to come
    // before the ExecuteNonQuery call in the body, because the call passes $par.
    const auto [update, updatePar] = BuildUpdateSql(table.name, table);
    AppendMethod(text, L"function EditDataInfo($info)",
                 L"        $sql = " + DoubleQuotedLiteral(update) + L";\n" + updatePar
                     + L"        return $this->ExecuteNonQuery($sql,$par) > 0;\n");
    const auto [insert, insertPar] = BuildInsertSql(table.name, table);
    AppendMethod(text, L"function AddDataInfo($info)",
                 L"        $sql = " + DoubleQuotedLiteral(insert) + L";\n" + insertPar
                     + L"        return $this->ExecuteNonQuery($sql,$par) > 0;\n");
}

// Each list becomes either a Get_..._List method that returns rows or, for the other modes left
// after Single, a Get_..._Info method that runs ExecuteInfo.
void CPHPWrite::WriteDalClass(const CDataTableInfo& table, TableCodeContext& context)
{
    const std::wstring cls = Capitalize(table.name);
    std::wstring text;
    WriteDalHead(table, cls, text, context);
    for (const CDataSourceBinding* list : ListsOf(table)) {
        if (list->mode == BindingMode::Single)
            continue;
        const SQLScript& query = list->script;
        // A paged list needs only its condition text, because PageList receives table, order and
        // condition separately. An unpaged list needs the whole statement.
        const std::wstring statement =
            query.pagingEnabled ? Dialect().GetWhere(query.where, 1) : Dialect().GetSQLScript(query, 0, 1);
        const std::wstring g = ListPrefix(list->guid);
        std::wstring arrayLine;
        // This call also fills arrayLine, so it must run before withPar is worked out. An empty
        // arrayLine means that nothing is bound and $par is never defined in the PHP method, so
        // the calls below leave it out or pass NULL.
        const std::wstring params = BuildDalParams(query, arrayLine, context);
        const std::wstring withPar = arrayLine.empty() ? L"" : L" , $par";
        if (list->mode != BindingMode::List) {
            text += L"\tpublic function Get_" + g + L"_Info(" + params + L") {\n" + arrayLine;
            text += L"\t\t$sql = " + DoubleQuotedLiteral(statement) + L";\n";
            text += L"\t\treturn $this->ExecuteInfo($sql" + withPar + L");\n   }\n\n";
            continue;
        }
        text += L"\tpublic function Get_" + g + L"_List(" + params + L") {\n" + arrayLine;
        if (query.pagingEnabled) {
            text += L"\t    $where = " + DoubleQuotedLiteral(statement) + L";\n";
            text += L"\t    return $this->PageList(\"`" + table.name + L"`\", "
                + DoubleQuotedLiteral(Dialect().GetOrder(query.order, 0)) + L", $where, "
                + (arrayLine.empty() ? L"NULL" : L"$par") + L", $pageID,  $pageSize, $dataCount);\n";
        } else {
            text += L"\t    $sql = " + DoubleQuotedLiteral(statement) + L";\n";
            text += L"\t    return $this->ExecuteArray($sql" + withPar + L");\n";
        }
        text += L"    }\n\n";
    }
    text += L"}\n";
    WriteOutputFile(GetAppCodePath(L"DAL") + L"\\" + cls + L".php", text);
}

// Returns the parameter list of the BLL method and the arguments it passes on. A paged list with
// one outside value named key gives "$pageID, $pageSize,& $dataCount,$m_key" and
// "$pageID,$pageSize,$dataCount,$m_key". Conditions with source None are left out, since the DAL
// method writes their values itself.
std::pair<std::wstring, std::wstring> CPHPWrite::BuildBllParams(const SQLScript& query,
                                                                const TableCodeContext& context)
{
    std::wstring params = query.pagingEnabled ? L"$pageID, $pageSize,& $dataCount," : L"";
    std::wstring args = query.pagingEnabled ? L"$pageID,$pageSize,$dataCount," : L"";
    for (const SQLWhere& where : query.where) {
        if (!IsValueCondition(where) || where.source == WhereSource::None || !context.fieldsByName.count(where.column))
            continue;
        params += L"$m_" + where.parameterName + L",";
        args += L"$m_" + where.parameterName + L",";
    }
    return {TrimChars(params, L","), TrimChars(args, L",")};
}

// Turns a fixed condition value into a PHP expression for the $par array. The choice follows the
// column type, and text that fits no special form ends up as a quoted string.
std::wstring CPHPWrite::ConditionLiteral(const SQLWhere& where)
{
    const std::wstring lower = LowerCaseAZ(where.value);
    switch (where.columnType) {
    case kFieldNumber: case kFieldDecimal: case kFieldCount:
        // A number goes in as written; anything else stays a string, so a
        // designer value never becomes PHP code.
        return IsPlainNumber(where.value) ? where.value : DoubleQuotedLiteral(where.value);
    case kFieldDate:
        // This writes a call and not today's date, so the day is worked out each time the
        // generated page runs.
        if (lower == L"now")
            return L"date('Y-m-d',time())";
        if (lower == L"mindate")
            return L"\"1753/1/1\"";
        if (lower == L"maxdate")
            return L"\"5000/1/1\"";
        return DoubleQuotedLiteral(where.value);
    case kFieldRecommended: case kFieldPopular:
        // These flags are stored as 0 or 1, and text that IsFalseWord does not accept counts as 1.
        return IsFalseWord(lower, L"否") ? L"0" : L"1";
    case kFieldState:
        return IsFalseWord(lower, L"锁定") ? L"0" : L"1";
    default:
        // Column types above kFieldCount are bound exactly as written, even under Like. The other
        // types handled here get a % on both sides, so "ab" becomes "%ab%".
        if (where.columnType > kFieldCount)
            return DoubleQuotedLiteral(where.value);
        return where.op == WhereOperator::Like ? DoubleQuotedLiteral(L"%" + where.value + L"%")
                                               : DoubleQuotedLiteral(where.value);
    }
}

// Returns the parameter list of the DAL method and sets arrayLine to the PHP line that fills $par,
// or to empty text when nothing is bound. Letters and values are collected in condition order,
// which has to be the order of the ? marks in the statement.
std::wstring CPHPWrite::BuildDalParams(const SQLScript& query, std::wstring& arrayLine,
                                       const TableCodeContext& context)
{
    std::wstring params = query.pagingEnabled ? L"$pageID, $pageSize,& $dataCount," : L"";
    std::wstring letters;
    std::wstring values;
    for (const SQLWhere& where : query.where) {
        const auto field = context.fieldsByName.find(where.column);
        if (!IsValueCondition(where) || field == context.fieldsByName.end())
            continue;
        // The letter is added before the source is looked at, because a fixed value is bound too.
        // It only lacks a method parameter.
        letters += BindTypeLetter(field->second->type);
        if (where.source == WhereSource::None) {
            values += ConditionLiteral(where) + L",";
            continue;
        }
        params += L"$" + where.parameterName + L",";
        // The date conversion is applied first and the % signs go around its result. A Like
        // condition on a text parameter key gives "%" . $key . "%", and a date parameter day gives
        // $this->GetDateTime($day,'datetime').
        const bool like = where.op == WhereOperator::Like;
        const bool date = where.columnType == kFieldDate;
        std::wstring value = L"$" + where.parameterName;
        if (date)
            value = L"$this->GetDateTime(" + value + L",'datetime')";
        if (like)
            value = L"\"%\" . " + value + L" . \"%\"";
        values += value + L",";
    }
    arrayLine = letters.empty() ? L"" : L"\t    $par = array('" + letters + L"'," + TrimChars(values, L",") + L");\n";
    return TrimChars(params, L",");
}

// For table t with written fields a and b, the statement is UPDATE `t` SET `a` = ?,`b` = ? WHERE
// ID = ?. The $par line carries one extra "i" and the id at the end for the last mark.
std::pair<std::wstring, std::wstring> CPHPWrite::BuildUpdateSql(const std::wstring& tableName,
                                                                const CDataTableInfo& table)
{
    const std::vector<const CDataFieldInfo*> fields = WrittenFields(table);
    std::wstring statement = L"UPDATE `" + tableName + L"` SET ";
    // The inner parentheses make a std::wstring first; without them the line would try to add two
    // plain pointers, which does not compile.
    for (size_t i = 0; i < fields.size(); ++i)
        statement += (i ? L"," : L"") + (L"`" + fields[i]->name + L"` = ?");
    statement += L" WHERE ID = ?";
    const auto [letters, values] = WrittenBindings(fields);
    std::wstring line = L"        $par = array(\"" + letters + L"i\",";
    if (!values.empty())
        line += values + L",";
    // The id goes last because its ? is last. PHP array keys are case-sensitive, so $info must
    // hold the key "id" in lower case.
    line += L"$info[\"id\"]);\n";
    return {statement, line};
}

// For table t with written fields a and b, the statement is Insert `t` (`a`,`b`)VALUES(?,?).
// Columns, marks and bound values all come from one field list, so their numbers agree.
std::pair<std::wstring, std::wstring> CPHPWrite::BuildInsertSql(const std::wstring& tableName,
                                                                const CDataTableInfo& table)
{
    const std::vector<const CDataFieldInfo*> fields = WrittenFields(table);
    std::wstring columns;
    std::wstring marks;
    for (size_t i = 0; i < fields.size(); ++i) {
        columns += (i ? L"," : L"") + (L"`" + fields[i]->name + L"`");
        marks += i ? L",?" : L"?";
    }
    const auto [letters, values] = WrittenBindings(fields);
    return {L"Insert `" + tableName + L"` (" + columns + L")VALUES(" + marks + L")",
            L"        $par = array(\"" + letters + L"\"," + values + L");\n"};
}
