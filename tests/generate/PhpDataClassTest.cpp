// The PHP data-access and business classes of a table: statement texts and
// parameter arrays, the fixed methods per table kind, the per-list query
// methods; php -l checks the files, php runs the id checks and, on the
// framework stand-in, the classes against a private MariaDB.
#include "generate/CPHPWrite.h"

#include "ShippedSkeleton.h"
#include "support/SiteFixture.h"
#include "model/CDataSourceBinding.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "storelink/CDataSQL.h"
#include "support/MariaDbServer.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace php_data_class_test {

constexpr const wchar_t* kNewsGuid = L"NEWSNEWSNEWSNEWSNEWSNEWSNEWSNEWS";
// The first six characters of a list's key, in capitals, become part of its method name: this one
// gives Get_PAGEDA_List. Keys used together in a test must therefore differ within those six.
constexpr const wchar_t* kPagedKey = L"pagedaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const wchar_t* kFilterKey = L"filterbbbbbbbbbbbbbbbbbbbbbbbbbb";
constexpr const wchar_t* kRecordKey = L"recordcccccccccccccccccccccccccc";

CDataFieldInfo Field(const wchar_t* name, int type, int editable = 1)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.editable = editable;
    return field;
}

CDataTableInfo Table(const wchar_t* name, std::vector<CDataFieldInfo> fields, int listTable = 1)
{
    CDataTableInfo table;
    table.name = name;
    table.guid = kNewsGuid;
    table.category = listTable;
    table.fields = std::move(fields);
    return table;
}

// The order fixes the type string that the tests expect: title is s, the next five fields are i,
// body, pic and added are s, and the id at the end is i, which gives siiiiisssi. count adds
// nothing to it.
std::vector<CDataFieldInfo> NewsFields()
{
    return {Field(L"title", 1), Field(L"hits", 0),  Field(L"cat", 0),   Field(L"hot", 5),
            Field(L"recommend", 4), Field(L"status", 9), Field(L"body", 7), Field(L"pic", 6),
            Field(L"added", 2), Field(L"count", 10)};
}

SQLWhere Where(const wchar_t* column, int source, int op, const wchar_t* value, int type, const wchar_t* param)
{
    SQLWhere where;
    where.column = column;
    where.source = source;
    where.op = op;
    where.value = value;
    where.columnType = type;
    where.parameterName = param;
    return where;
}

// The mode picks the kind of method, and paged puts $pageID, $pageSize and $dataCount in front of
// the condition arguments. The tests do not look for the page size 5, since the generated method
// takes $pageSize from its caller.
CDataSourceBinding List(const wchar_t* key, int mode, std::vector<SQLWhere> where, int paged)
{
    CDataSourceBinding list;
    list.guid = key;
    list.mode = mode;
    list.script.tableName = L"news";
    list.script.tableId = kNewsGuid;
    list.script.columns = {L"id", L"title"};
    list.script.where = std::move(where);
    list.script.pagingEnabled = paged;
    list.script.totalCountName = L"total";
    list.script.pageSizeName = L"size";
    list.script.pageSize = 5;
    return list;
}

// A PHP project with the table and its data lists; Write makes both classes.
struct DataClassSite {
    explicit DataClassSite(CDataTableInfo table, std::vector<CDataSourceBinding> lists = {}) : site(2)
    {
        CProjectModel& project = site.Project();
        project.GetTables()[table.name] = std::move(table);
        for (CDataSourceBinding& list : lists)
            project.dataLists[list.guid] = std::move(list);
    }
    // Runs the writer's steps one by one for the data classes alone: folders, then the grouping of
    // the lists, then scan and write for each table. The field records are freed after the last
    // table, not inside the loop.
    void Write()
    {
        CPHPWrite writer(&site.Project());
        writer.CreateOutputFolders();
        writer.GroupDataListsByTable();
        for (const auto& [name, table] : site.Project().GetTables()) {
            // Each table gets a fresh context, which ScanTableFields fills and WriteBllClass uses,
            // so what was found in one table cannot carry over to the next.
            TableCodeContext context;
            writer.ScanTableFields(table, context);
            writer.WriteBllClass(table, context);
        }
        writer.FreeFieldRecords();
    }
    std::string Dal(const std::string& cls) const { return site.Read("HTML/AppCode/DAL/" + cls + ".php"); }
    std::string Bll(const std::string& cls) const { return site.Read("HTML/AppCode/BLL/" + cls + ".php"); }
    sitetest::SiteFixture site;
};

bool Has(const std::string& text, const std::string& fragment)
{
    return text.find(fragment) != std::string::npos;
}

TEST(PhpDataClass, UpdateAndInsertSkipCountsAndReadOnlyFields)
{
    struct Case {
        std::vector<CDataFieldInfo> fields;
        const char* update;
        const char* updatePar;
        const char* insert;
        const char* insertPar;
    };
    // In the first row title is s, hits is i and added, sent as text through GetDateTime, is s;
    // the update adds i for the id in its WHERE, so it has sisi where the insert has sis. count is
    // left out by its type, and in the second row title is left out because editable is 0.
    const Case cases[] = {
        {{Field(L"title", 1), Field(L"hits", 0), Field(L"added", 2), Field(L"count", 10)},
         "UPDATE `news` SET `title` = ?,`hits` = ?,`added` = ? WHERE ID = ?",
         "        $par = array(\"sisi\",$info[\"title\"],$info[\"hits\"],"
         "$this->GetDateTime($info[\"added\"],'datetime'),$info[\"id\"]);\n",
         "Insert `news` (`title`,`hits`,`added`)VALUES(?,?,?)",
         "        $par = array(\"sis\",$info[\"title\"],$info[\"hits\"],"
         "$this->GetDateTime($info[\"added\"],'datetime'));\n"},
        {{Field(L"price", 3), Field(L"title", 1, 0)},
         "UPDATE `news` SET `price` = ? WHERE ID = ?",
         "        $par = array(\"di\",$info[\"price\"],$info[\"id\"]);\n",
         "Insert `news` (`price`)VALUES(?)",
         "        $par = array(\"d\",$info[\"price\"]);\n"},
    };
    for (const Case& c : cases) {
        const CDataTableInfo table = Table(L"news", c.fields);
        const auto [update, updatePar] = CPHPWrite::BuildUpdateSql(L"news", table);
        const auto [insert, insertPar] = CPHPWrite::BuildInsertSql(L"news", table);
        EXPECT_EQ(os::ToUtf8(update), c.update);
        EXPECT_EQ(os::ToUtf8(updatePar), c.updatePar);
        EXPECT_EQ(os::ToUtf8(insert), c.insert);
        EXPECT_EQ(os::ToUtf8(insertPar), c.insertPar);
    }
}

// The class and its file get a capital N, but the SQL must keep `news`: MySQL can treat table
// names as case-sensitive, depending on the server's platform, and would then not find `News`.
TEST(PhpDataClass, ListTableNamesTheTableAsEnteredAndChecksIds)
{
    DataClassSite s(Table(L"news", NewsFields()));
    s.Write();
    const std::string dal = s.Dal("News");
    EXPECT_FALSE(Has(dal, "`News`")) << dal;
    // An id list goes into the SQL text, as one placeholder cannot stand for several ids, so the
    // IDS check has to come before the statement is built. Status is turned round on the way: a
    // value of 1 stores 0, and other values store 1.
    for (const char* fragment : {
             "class News extends \\QVServers\\DAL\\DBBase{\n",
             "        $par = array('i', (int)$id);\n"
             "        return $this->ExecuteInfo(\"SELECT * FROM `news` WHERE ID = ?\", $par);\n",
             "        return $this->PageList(\"`news`\", \"\",\"\",NULL,$pageID, $pageSize, $pageCount);\n",
             "    public function Recommend($ids, $value) {\n"
             "        if (!preg_match(IDS, (string)$ids)) return false;\n"
             "        $sql = \"UPDATE `news` set `Recommend` = \" . (int)$value . \" where id in ($ids)\";\n",
             "        $sql = \"UPDATE `news` set `Status` = \" . ($value == 1 ? 0 : 1) . \" where id in ($ids)\";\n",
             "    public function DeleteDataInfo($ids) {\n"
             "        if (!preg_match(IDS, (string)$ids)) return false;\n"
             "        $sql = \"DELETE FROM `news` WHERE ID IN ($ids)\";\n",
             "        $sql = \"UPDATE `news` SET `title` = ?,`hits` = ?,`cat` = ?,`hot` = ?,`recommend` = ?,"
             "`status` = ?,`body` = ?,`pic` = ?,`added` = ? WHERE ID = ?\";\n"
             "        $par = array(\"siiiiisssi\",",
             "        $sql = \"Insert `news` (`title`,",
         })
        EXPECT_TRUE(Has(dal, fragment)) << fragment << "\n---\n" << dal;
    const std::string bll = s.Bll("News");
    // The last fragment runs past the end of Status on purpose, which also fixes that
    // DeleteDataInfo follows it directly.
    for (const char* fragment : {
             "require_once (ROOT .'AppCode/DAL/News.php');\nclass News {\n",
             "        return self::GetDAL()->GetList($pageID, 15, $pageCount);\n",
             "    public static function HotRecommend($type, $ids, $value) {\n",
             "        return self::GetDAL()->Status($ids, (int)$value);\n    }\n    public static function DeleteDataInfo",
         })
        EXPECT_TRUE(Has(bll, fragment)) << fragment << "\n---\n" << bll;
}

TEST(PhpDataClass, FixedMethodsFollowTheTableKind)
{
    struct Case {
        std::vector<CDataFieldInfo> fields;
        int listTable;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The last row has hot and status fields but listTable 0, so the kind of table outweighs its
    // fields: it gets IsExists and a LIMIT 1 query, and none of the switches.
    const Case cases[] = {
        // hot without recommend still gets both switches
        {{Field(L"title", 1), Field(L"hot", 5)}, 1, {"function Hot(", "function Recommend(", "HotRecommend("},
         {"function Status("}},
        {{Field(L"title", 1)}, 1, {"function GetList("}, {"function Hot(", "HotRecommend(", "function Status("}},
        {{Field(L"title", 1), Field(L"hot", 5), Field(L"status", 9)}, 0,
         {"SELECT  * FROM `about` LIMIT 1", "SELECT COUNT(*) FROM `about`", "function IsExists()"},
         {"function GetList(", "HotRecommend(", "function Status(", "function Hot("}},
    };
    for (const Case& c : cases) {
        DataClassSite s(Table(L"about", c.fields, c.listTable));
        s.Write();
        // The two classes are joined, so an absent fragment must be missing from both, while a
        // present one may come from either.
        const std::string both = s.Dal("About") + s.Bll("About");
        for (const char* fragment : c.present)
            EXPECT_TRUE(Has(both, fragment)) << fragment << "\n---\n" << both;
        for (const char* fragment : c.absent)
            EXPECT_FALSE(Has(both, fragment)) << fragment << "\n---\n" << both;
    }
}

TEST(PhpDataClass, QueryMethodsPerDataList)
{
    std::vector<CDataSourceBinding> lists;
    lists.push_back(List(kPagedKey, BindingMode::List, {}, 1));
    // Of the five conditions three reach the parameter array. cat is an argument of type i; added
    // has no outside source, so Now becomes a date() call of type s; q is an argument wrapped in
    // percent signs, also s. That gives 'iss' and the signature ($cat,$q). gone names no field of
    // the table and is dropped, and a null test needs no value.
    lists.push_back(List(kFilterKey, BindingMode::List,
                         {Where(L"cat", WhereSource::QueryString, WhereOperator::Equal, L"cat", 0, L"cat"),
                          Where(L"added", WhereSource::None, WhereOperator::Less, L"Now", 2, L"added"),
                          Where(L"title", WhereSource::Form, WhereOperator::Like, L"q", 1, L"q"),
                          Where(L"gone", WhereSource::QueryString, WhereOperator::Equal, L"gone", 0, L"gone"),
                          Where(L"pic", WhereSource::None, WhereOperator::IsNull, L"", 6, L"pic")},
                         0));
    lists.push_back(List(kRecordKey, BindingMode::Detail,
                         {Where(L"id", WhereSource::QueryString, WhereOperator::Equal, L"id", 0, L"id")}, 0));
    // A list in Single mode must get no method. Its key would put SINGLE into the method name,
    // which is the text the check below looks for.
    lists.push_back(List(L"singleddddddddddddddddddddddddddd", BindingMode::Single, {}, 0));
    DataClassSite s(Table(L"news", NewsFields()), std::move(lists));
    s.Write();
    const std::string dal = s.Dal("News");
    for (const char* fragment : {
             "\tpublic function Get_PAGEDA_List($pageID, $pageSize,& $dataCount) {\n"
             "\t    $where = \"\";\n"
             "\t    return $this->PageList(\"`news`\", \"\", $where, NULL, $pageID,  $pageSize, $dataCount);\n",
             "\tpublic function Get_FILTER_List($cat,$q) {\n"
             "\t    $par = array('iss',$cat,date('Y-m-d',time()),\"%\" . $q . \"%\");\n"
             "\t    $sql = \"SELECT ",
             "\t    return $this->ExecuteArray($sql , $par);\n",
             "\tpublic function Get_RECORD_Info($id) {\n\t    $par = array('i',$id);\n",
             "\t\treturn $this->ExecuteInfo($sql , $par);\n   }\n",
         })
        EXPECT_TRUE(Has(dal, fragment)) << fragment << "\n---\n" << dal;
    EXPECT_FALSE(Has(dal, "SINGLE")) << dal;
    const std::string bll = s.Bll("News");
    // The condition arguments carry the prefix m_ in this class, while the paging arguments keep
    // their names. Both are passed on in the order in which the data-access method declares them.
    for (const char* fragment : {
             "    public static function Get_PAGEDA_List($pageID, $pageSize,& $dataCount) {\n"
             "        return self::GetDAL()->Get_PAGEDA_List($pageID,$pageSize,$dataCount);\n",
             "    public static function Get_FILTER_List($m_cat,$m_q) {\n"
             "        return self::GetDAL()->Get_FILTER_List($m_cat,$m_q);\n",
             "    public static function Get_RECORD_Info($m_id) {\n",
         })
        EXPECT_TRUE(Has(bll, fragment)) << fragment << "\n---\n" << bll;
}

TEST(PhpDataClass, FixedConditionValuesBecomeLiterals)
{
    struct Case {
        int type;
        int op;
        const wchar_t* value;
        const char* literal;
    };
    // The words for now and the smallest date are found in any case. A whole number stays bare,
    // but a value of type 0 that is not a number is quoted, so it stays data and does not become
    // PHP code. Flags turn into 0 or 1. Like puts the percent signs inside the quotes, and both
    // the quote and the dollar are escaped, because PHP would otherwise end the string or read $b
    // as a variable.
    const Case cases[] = {
        {2, WhereOperator::Equal, L"NOW", "date('Y-m-d',time())"},
        {2, WhereOperator::Equal, L"mindate", "\"1753/1/1\""},
        {2, WhereOperator::Equal, L"2024-01-02", "\"2024-01-02\""},
        {0, WhereOperator::Equal, L"42", "42"},
        {0, WhereOperator::Equal, L"1); system('x'", "\"1); system('x'\""},
        {5, WhereOperator::Equal, L"否", "0"},
        {4, WhereOperator::Equal, L"yes", "1"},
        {9, WhereOperator::Equal, L"锁定", "0"},
        {1, WhereOperator::Like, L"a\"$b", "\"%a\\\"\\$b%\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::ToUtf8(CPHPWrite::ConditionLiteral(Where(L"f", 0, c.op, c.value, c.type, L"f"))), c.literal)
            << os::ToUtf8(c.value);
}

TEST(PhpDataClass, GeneratedClassesPassTheSyntaxCheckAndRefuseIdListsThatAreNotIds)
{
    SITE_REQUIRE_TOOL("php");
    std::vector<CDataSourceBinding> lists;
    lists.push_back(List(kPagedKey, BindingMode::List,
                         {Where(L"cat", WhereSource::QueryString, WhereOperator::Equal, L"cat", 0, L"cat")}, 1));
    lists.push_back(List(kRecordKey, BindingMode::Detail,
                         {Where(L"added", WhereSource::Session, WhereOperator::Greater, L"d", 2, L"d")}, 0));
    DataClassSite s(Table(L"news", NewsFields()), std::move(lists));
    // A second table with listTable 0, added before Write, so that the single-record form of both
    // classes goes through the syntax check too.
    s.site.Project().GetTables()[L"about"] = Table(L"about", {Field(L"body", 7)}, 0);
    s.Write();
    for (const char* file : {"DAL/News.php", "BLL/News.php", "DAL/About.php", "BLL/About.php"}) {
        // Starts at a value other than 0, so the check cannot pass on a status that was never set.
        int status = -1;
        const fs::path path = s.site.Resolve(std::string("HTML/AppCode/") + file);
        const std::string out = sitetest::RunTool("php -l '" + path.string() + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << file << "\n" << out;
    }
    // A base that records what would run: only well-formed id lists reach it.
    const fs::path base = s.site.Resolve("HTML/AppCode/QVServers/DAL/dbbase.php");
    fs::create_directories(base.parent_path());
    // IDS accepts digits separated by single commas: 3,4 passes, while an empty string, 1,x and 1)
    // OR (1=1 do not. ExecuteNonQuery returns 1, so a call that gets this far reports success.
    std::ofstream(base) << "<?php\nnamespace QVServers\\DAL;\ndefine('IDS', '/^\\d+(,\\d+)*$/');\n"
                           "class DBBase { public $ran = array();\n"
                           "  public function ExecuteNonQuery($sql, $par = NULL) { $this->ran[] = $sql; return 1; } }\n";
    const fs::path script = s.site.Resolve("ids.php");
    std::ofstream(script) << "<?php\ndefine('ROOT', $argv[1]); require ROOT . 'AppCode/DAL/News.php';\n"
                             "$d = new \\DAL\\News;\n"
                             "var_export(array($d->DeleteDataInfo('1) OR (1=1'), $d->Hot('1,x', 1), $d->Status('', 1),"
                             " $d->DeleteDataInfo('3,4'))); echo count($d->ran);\n";
    // The folder ends in a slash because the script joins ROOT directly to AppCode. The three
    // refused calls give false and 3,4 gives true; the 1 after the closing bracket is the count of
    // statements that reached the base class.
    EXPECT_EQ(sitetest::RunTool("php '" + script.string() + "' '" + s.site.Resolve("HTML").string() + "/' 2>&1"),
              "array (\n  0 => false,\n  1 => false,\n  2 => false,\n  3 => true,\n)1");
}

TEST(PhpDataClass, GeneratedClassesKeepRecordsInMariaDb)
{
    SITE_REQUIRE_TOOL("php");
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    // The script below relies on the first two records getting the ids 1 and 2, so it needs a
    // database of its own with an empty table.
    const std::wstring database = server->NewDatabase();
    const CDataTableInfo news = Table(L"news", NewsFields());
    {
        // The object comes from GetInstance and has to go back through DeleteSQL, hence the custom
        // deleter. The block ends its life once the table exists, before any PHP runs.
        std::unique_ptr<CDataSQL, void (*)(CDataSQL*)> sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
        ASSERT_EQ(sql->Connection(server->Server(), database, server->User(), server->Password(), 1), 1);
        std::vector<SQLTableField> columns;
        for (const CDataFieldInfo& field : news.fields)
            columns.push_back({field.name, field.type, field.type == 1 ? 100 : 0, L"", 1});
        std::wstring script;
        ASSERT_EQ(sql->CreateTable(L"news", columns, script), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    }
    std::vector<CDataSourceBinding> lists;
    // Paged here, unlike the same key in QueryMethodsPerDataList, so the script calls
    // Get_FILTER_List with page, page size and total before the value for cat.
    lists.push_back(List(kFilterKey, BindingMode::List,
                         {Where(L"cat", WhereSource::QueryString, WhereOperator::Equal, L"cat", 0, L"cat")}, 1));
    lists.push_back(List(kRecordKey, BindingMode::Source,
                         {Where(L"id", WhereSource::QueryString, WhereOperator::Equal, L"id", 0, L"id")}, 0));
    DataClassSite s(news, std::move(lists));
    CProjectModel& project = s.site.Project();
    project.connection.server = server->Server();
    project.connection.databaseName = database;
    project.connection.user = server->User();
    project.connection.password = server->Password();
    // The skeleton is unpacked before the configuration and the classes are written, so that it
    // cannot overwrite them. The connection is already set, as WriteDbConfig takes it from the
    // project.
    ASSERT_TRUE(sitetest::UnpackSkeleton(2, s.site.Resolve("HTML")));
    std::wstring error;
    CPHPWrite(&project).WriteDbConfig(error, &project);
    s.Write();

    const fs::path script = s.site.Resolve("records.php");
    std::ofstream(script) << R"(<?php
define('ROOT', $argv[1]);
require ROOT . 'AppCode/BLL/News.php';
$row = array('title' => '<b>One</b>', 'hits' => 3, 'cat' => 2, 'hot' => 0, 'recommend' => 0, 'status' => 0,
             'body' => 'text', 'pic' => 'a.png', 'added' => '2024-05-06 07:08:09');
$out = array(\BLL\News::AddDataInfo($row));
$row['title'] = 'Two';
$row['cat'] = 1;
$out[] = \BLL\News::AddDataInfo($row);
$count = 0;
$out[] = count(\BLL\News::GetList(1, $count)) . '/' . $count;
$info = \BLL\News::GetInfo('1 OR 1=1');
$out[] = $info['title'] . '@' . $info['added'];
$info['title'] = 'Edited';
$out[] = \BLL\News::EditDataInfo($info);
$out[] = \BLL\News::HotRecommend(1, '1,2', 1);
$out[] = \BLL\News::Status('2', 0);
$out[] = \BLL\News::DeleteDataInfo('1) OR (1=1');
$total = 0;
$out[] = count(\BLL\News::Get_FILTER_List(1, 15, $total, 2)) . '/' . $total;
$record = \BLL\News::Get_RECORD_Info(2);
$out[] = $record['title'];
$out[] = \BLL\News::DeleteDataInfo('2');
echo json_encode($out);
)";
    // Two inserts give true, and the list has 2 of 2. GetInfo casts '1 OR 1=1' to 1 and so returns
    // the first record. Edit, hot and status succeed, the malformed delete is refused, and cat 2
    // finds only the first record. Record 2 is Two until the last call deletes it. json_encode
    // writes each slash with a backslash.
    EXPECT_EQ(sitetest::RunTool("php '" + script.string() + "' '" + s.site.Resolve("HTML").string() + "/' 2>&1"),
              R"([true,true,"2\/2","<b>One<\/b>@2024-05-06 07:08:09",true,true,true,false,"1\/1","Two",true])");
    // One record is left. Its title comes from the edit and its hot 1 from HotRecommend with type
    // 1; its status is still 0, because Status was called for record 2 alone, which has since been
    // deleted.
    EXPECT_EQ(server->QueryValue(database, "SELECT GROUP_CONCAT(CONCAT(id,'|',title,'|',hot,'|',status)) FROM news"),
              "1|Edited|1|0");
}

}
