// The PHP writer's page code, names, literals and markup expressions, read
// back as text; php -l checks what it writes.
#include "generate/CPHPWrite.h"

#include "support/SiteFixture.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"

#include "platform/os/CWnd.h"

#include <atomic>
#include "ProgressSink.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace php_write_test {

// Bindings find their table by this id and not by its name: a script that names "news" but carries
// the id "GONE" is treated as pointing to a missing table.
constexpr const wchar_t* kNewsGuid = L"NEWSNEWSNEWSNEWSNEWSNEWSNEWSNEWS";
constexpr const wchar_t* kShopGuid = L"SHOPSHOPSHOPSHOPSHOPSHOPSHOPSHOP";

CDataFieldInfo Field(const wchar_t* name, int type)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    return field;
}

// The map key and the table's own name are set together and must stay equal. A second call with
// the same name overwrites the name, guid and fields of the entry already there instead of adding
// another table.
void AddTable(CProjectModel& project, const wchar_t* name, const wchar_t* guid, std::vector<CDataFieldInfo> fields)
{
    CDataTableInfo& table = project.GetTables()[name];
    table.name = name;
    table.guid = guid;
    table.fields = std::move(fields);
}

// Builds a binding without checking that the table exists, so a test can pass an unknown id such
// as "GONE" on purpose. The key matters as well, since the PHP variable and method names of the
// binding are made from it.
CDataSourceBinding Binding(const wchar_t* listKey, const wchar_t* tableName, const wchar_t* tableGuid, int mode,
                           std::vector<std::wstring> columns = {})
{
    CDataSourceBinding list;
    list.guid = listKey;
    list.mode = mode;
    list.script.tableName = tableName;
    list.script.tableId = tableGuid;
    list.script.columns = std::move(columns);
    return list;
}

// A site with two tables and one plain page. The members are public because a test first changes
// the page, the elements or the templates and then asks for the header. Elements and templates are
// held as raw pointers, so the objects a test registers must live until its last call of Header.
struct PhpSite {
    PhpSite() : site(2)
    {
        AddTable(site.Project(), L"news", kNewsGuid,
                 {Field(L"title", 1), Field(L"count", 10), Field(L"hot", 5), Field(L"body", 7)});
        // This field is spelled "Count" while the one in news is "count". The difference lets the
        // page data test tell an exact name match from one that ignores case.
        AddTable(site.Project(), L"shop", kShopGuid, {Field(L"Count", 10), Field(L"name", 1)});
        page.filePath = site.PagePath(L"index.qel");
        page.name = L"index.qel";
        page.guid = L"abcdef0123456789abcdef0123456789";
    }
    // Makes a new writer on each call, so nothing registered for one header reaches the next and a
    // test may change the page and call again. BeginPage comes first, then the elements and
    // templates are registered, and the header is written last from what was collected. For master
    // and template pages the call also leaves a class file on disk.
    std::string Header()
    {
        CPHPWrite writer(&site.Project());
        writer.BeginPage(&page);
        for (CElemeBaseAttrModel* e : elements)
            writer.AddUsedKey(e);
        for (auto& [templatePage, instance] : templates)
            writer.AddUsedTemplate(templatePage, instance);
        std::wstring out;
        writer.WritePageHeader(out);
        return os::ToUtf8(out);
    }
    sitetest::SiteFixture site;
    CPageData page;
    std::vector<CElemeBaseAttrModel*> elements;
    std::vector<std::pair<const CPageData*, CElemeBaseAttrModel*>> templates;
};

// The search moves on by one character after a hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The tests use the result to prove that a line was written once and not merely
// that it is present.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(PhpWrite, PlainPageBlockAndItsRootByFolder)
{
    PhpSite s;
    EXPECT_EQ(s.Header(),
              "<?php\n"
              "define('ROOT' , '');\n"
              "require_once (ROOT .'AppCode/QVServers/page.php');\n"
              "class _index extends System\\Web\\BPage{\n"
              "    public function PageLoad(){\n"
              "    }\n"
              "}\n"
              "$page = new _index();\n"
              "?>\n");
    // One folder below the site root, ROOT becomes '../' and the folder name goes into the class
    // name, so shop\index.qel gives _shop_index where index.qel gave _index.
    s.page.filePath = s.site.PagePath(L"shop\\index.qel");
    const std::string nested = s.Header();
    EXPECT_NE(nested.find("define('ROOT' , '../');\n"), std::string::npos) << nested;
    EXPECT_NE(nested.find("class _shop_index extends"), std::string::npos) << nested;
}

TEST(PhpWrite, FieldTypeNamesLettersAndDefaults)
{
    // The three arrays are read by field type code, so position 0 belongs to code 0 and position
    // 10 to code 10. A new type code needs an entry in each of them and a higher loop limit.
    const char* names[] = {"int", "string", "datetime", "float", "int", "int", "string", "string", "string", "int", "int"};
    const char* letters[] = {"i", "s", "s", "d", "i", "i", "s", "s", "s", "i", "i"};
    const char* defaults[] = {"0", "''", "time()", "0.0", "0", "0", "''", "''", "''", "0", "0"};
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(os::ToUtf8(CPHPWrite::PhpTypeName(code)), names[code]) << code;
        EXPECT_EQ(os::ToUtf8(CPHPWrite::BindTypeLetter(code)), letters[code]) << code;
        EXPECT_EQ(os::ToUtf8(CPHPWrite::DefaultValueOf(code)), defaults[code]) << code;
    }
    // Turns the outcome of a call into text, so that a call that fails to throw shows up as "no
    // error" in the comparison. Only std::runtime_error is caught; another exception type would
    // leave the helper and fail the test.
    auto message = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The codes just outside 0 to 10 are refused at both ends instead of falling back to a default
    // type. BindTypeLetter reports with a message of its own, so the texts are not
    // interchangeable.
    EXPECT_EQ(message([] { CPHPWrite::PhpTypeName(11); }), "无法找到类型");
    EXPECT_EQ(message([] { CPHPWrite::DefaultValueOf(-1); }), "无法找到类型");
    EXPECT_EQ(message([] { CPHPWrite::BindTypeLetter(11); }), "无效类型");
}

TEST(PhpWrite, ValueLiteralsAndQuotedTexts)
{
    struct Case {
        const wchar_t* value;
        int type;
        const wchar_t* literal;
    };
    const Case cases[] = {
        {L"plain", 1, L"\"plain\""},
        {L"say \"hi\" $x \\n", 7, L"\"say \\\"hi\\\" \\$x \\\\n\""},
        {L" NOW ", 2, L"time()"},
        {L"mindate", 2, L"mktime(0,0,0,1,1,1970)"},
        {L"maxdate", 2, L"mktime(23,59,59,12,31,9999)"},
        {L"MinDate", 2, L"\\QVServers\\Utils::ChangeDate(\"MinDate\",'datetime')"},
        {L"FALSE", 4, L"0"},
        {L"否", 5, L"0"},
        {L"是", 5, L"1"},
        {L"锁定", 9, L"0"},
        {L"否", 9, L"1"},
        {L"12", 0, L"12"},
        {L"1.5", 3, L"1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPHPWrite::ValueLiteral(c.value, c.type), c.literal) << os::ToUtf8(c.value);
    PhpSite s;
    CPHPWrite writer(&s.site.Project());
    EXPECT_EQ(writer.QuoteString(L"标题 1"), L"\"标题 1\"");
    EXPECT_EQ(writer.GetConcatOperator(), L".");
}

TEST(PhpWrite, CallArgumentsSkipConditionsWithoutAValue)
{
    PhpSite s;
    CPHPWrite writer(&s.site.Project());
    SQLScript query;
    query.tableName = L"news";
    query.tableId = kNewsGuid;
    // Paging puts three arguments ahead of the conditions: the page number read from "pageid" with
    // 1 as its default, then the variables named by pageSizeName and totalCountName.
    query.pagingEnabled = 1;
    query.pageSizeName = L"size";
    query.totalCountName = L"total";
    auto where = [](const wchar_t* column, int source, int op, const wchar_t* key, const wchar_t* value, int type) {
        SQLWhere w;
        w.column = column;
        w.source = source;
        w.op = op;
        w.value = key;
        w.defaultValue = value;
        w.columnType = type;
        return w;
    };
    // Six conditions go in and two arguments come out. A condition without a source, the two null
    // tests, which compare with nothing, and the one on a column the table lacks are all dropped.
    // "id" is accepted although the news table does not list it as a field. Form and cookie values
    // differ in the call that reads them, and the default a"b has its quote escaped.
    query.where = {where(L"id", WhereSource::QueryString, 0, L"id", L"", 0),
                   where(L"title", WhereSource::None, 0, L"x", L"", 1),
                   where(L"title", WhereSource::Form, WhereOperator::IsNull, L"x", L"", 1),
                   where(L"title", WhereSource::Form, WhereOperator::IsNotNull, L"x", L"", 1),
                   where(L"gone", WhereSource::Form, 0, L"x", L"", 1),
                   where(L"title", WhereSource::Cookies, 0, L"t", L"a\"b", 1)};
    EXPECT_EQ(os::ToUtf8(writer.BuildBindingCallArgs(query)),
              "$this->GetValue('int',\"pageid\",1), $size, $total,"
              "$this->GetValue('int',\"id\",), $this->CookiesValue('string',\"t\",\"a\\\"b\")");
    // The name still fits an existing table, yet the lookup fails because it goes by id. Here a
    // missing table is an error that names both, whereas the page header and the list loop carry
    // on without it.
    query.tableId = L"GONE";
    try {
        writer.BuildBindingCallArgs(query);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "无法找到表:news GUID:GONE");
    }
}

TEST(PhpWrite, PageDataLoadsInReverseAndRequiresEachClassOnce)
{
    PhpSite s;
    // The first six characters of the key, in capitals, name the PHP variable: "aaaaaa0000"
    // becomes $_AAAAAAinfo. Keys that agree in those six characters would therefore share a
    // variable.
    s.page.dataLists.push_back(Binding(L"aaaaaa0000", L"news", kNewsGuid, BindingMode::Single, {L"title", L"hot"}));
    s.page.dataLists.push_back(Binding(L"bbbbbb0000", L"news", kNewsGuid, BindingMode::Source, {L"title"}));
    s.page.dataLists.push_back(Binding(L"cccccc0000", L"shop", kShopGuid, BindingMode::Source, {L"name"}));
    // The table of this binding does not exist. It must vanish from the page without an exception
    // and without leaving its variable behind.
    s.page.dataLists.push_back(Binding(L"dddddd0000", L"gone", L"GONE", BindingMode::Single));
    // Both title and hot are columns of the first binding, but title is also global here. It is
    // therefore expected through AddSysValue, while hot goes through SetPageArray.
    s.page.globalFields = {L"title"};
    CElemeBaseAttrModel first, second;
    // Names made from an element use the first ten characters of its id, so this one gives
    // list_A1B2C3D4E5 and the second gives info_0F0F0F0F0F. The rest of the id plays no part in
    // them.
    first.elementId = L"A1B2C3D4E5F60718293A4B5C6D7E8F90";
    first.dataBinding = std::make_unique<CDataSourceBinding>(Binding(L"eeeeee", L"news", kNewsGuid, BindingMode::List));
    second.elementId = L"0F0F0F0F0F1111111111222222222233";
    second.dataBinding = std::make_unique<CDataSourceBinding>(Binding(L"ffffff", L"news", kNewsGuid, BindingMode::Detail));
    s.elements = {&first, &second};
    const std::string php = s.Header();

    EXPECT_EQ(Count(php, "require_once (ROOT .'AppCode/BLL/News.php');\n"), 1u) << php;
    EXPECT_EQ(Count(php, "require_once (ROOT .'AppCode/BLL/Shop.php');\n"), 1u) << php;
    // The binding added last is loaded first, hence shop, then the news record by id, then the
    // single record. One ASSERT is enough: find returns npos, the largest size_t, for a missing
    // text, so a missing shop or byId line fails one of the two comparisons.
    const size_t shop = php.find("$_CCCCCCinfo = \\BLL\\Shop::GetInfo($this->_ID);");
    const size_t byId = php.find("$_BBBBBBinfo = \\BLL\\News::GetInfo($this->_ID);");
    const size_t single = php.find("$_AAAAAAinfo = \\BLL\\News::GetInfo();");
    ASSERT_NE(single, std::string::npos) << php;
    EXPECT_LT(shop, byId);
    EXPECT_LT(byId, single);
    EXPECT_EQ(php.find("DDDDDD"), std::string::npos);
    EXPECT_NE(php.find("\t\t$this->SetPageArray(\"hot\", $_AAAAAAinfo);\n"), std::string::npos);
    EXPECT_NE(php.find("\t\t$this->AddSysValue(\"title\", $_AAAAAAinfo['title']);\n"), std::string::npos);
    // Only a field named exactly "count" counts the visit.
    EXPECT_EQ(Count(php, "$this->PageCount("), 1u);
    EXPECT_NE(php.find("\t\t$this->PageCount(\"news\",$this->_ID);\n"), std::string::npos);
    EXPECT_NE(php.find("\t\t$this->list_A1B2C3D4E5 = \\BLL\\News::Get_EEEEEE_List();\n"), std::string::npos);
    EXPECT_NE(php.find("\tpublic $info_0F0F0F0F0F = NULL;\n"), std::string::npos);
    EXPECT_NE(php.find("    protected function GetInfo0F0F0F0F0F() {\n"
                       "        $info = \\BLL\\News::Get_FFFFFF_Info();\n"),
              std::string::npos);
    // The row number shown to the page starts at 1, while $index starts at 0.
    EXPECT_NE(php.find("        $info['f_index'] = $index + 1;\n"), std::string::npos);
}

TEST(PhpWrite, TemplateUsedTwiceIsOneObjectWithTheFirstValues)
{
    PhpSite s;
    CPageData card;
    card.filePath = s.site.PagePath(L"card.tqel");
    card.name = L"card.tqel";
    card.guid = L"c0ffee00112233445566778899aabbcc";
    card.pageType = PageType::Template;
    CElemeBaseAttrModel one, two;
    // Each value carries its field type, which decides how it is written: the caption of type 1
    // becomes an escaped string, and "false" of type 5 becomes a bare 0.
    one.namedValues = {{L"caption", L"It's \"$5\"", 1}, {L"hot", L"false", 5}};
    two.namedValues = {{L"caption", L"second", 1}};
    // Both instances refer to the same card page, so they share one object named after the first
    // ten characters of the card's guid, _C0FFEE0011_tmp. The instance registered first supplies
    // the property values, and the "second" caption must not appear anywhere.
    s.templates = {{&card, &one}, {&card, &two}};
    const std::string php = s.Header();
    EXPECT_EQ(Count(php, "require_once (ROOT .'AppCode/Pages/CardTemplatePage.php');\n"), 1u) << php;
    EXPECT_EQ(Count(php, "new CardTemplatePage();"), 1u);
    EXPECT_NE(php.find("\tpublic $_C0FFEE0011_tmp = NULL;\n"), std::string::npos);
    EXPECT_NE(php.find("\t    $this->_C0FFEE0011_tmp->AddPage($this);\n"), std::string::npos);
    EXPECT_NE(php.find("$this->_C0FFEE0011_tmp->AddPagePropertyValue(\"caption\",\"It's \\\"\\$5\\\"\");\n"),
              std::string::npos);
    EXPECT_NE(php.find("$this->_C0FFEE0011_tmp->AddPagePropertyValue(\"hot\",0);\n"), std::string::npos);
    EXPECT_EQ(php.find("second"), std::string::npos);
}

TEST(PhpWrite, MasterAndTemplatePagesGetClassFiles)
{
    PhpSite s;
    // The page type decides what the header looks like, so it changes together with the file path.
    // For top.mqel the class file holds TopMasterPage, and the page itself only gets a small class
    // _Top derived from it.
    s.page.filePath = s.site.PagePath(L"top.mqel");
    s.page.pageType = PageType::Master;
    EXPECT_EQ(s.Header(),
              "<?php\n"
              "define('ROOT' , '');\n"
              "require_once (ROOT .'AppCode/Pages/TopMasterPage.php');\n"
              "class _Top extends TopMasterPage{\n"
              "}\n"
              "$page = new _Top();\n"
              "?>\n");
    // The file can be read only after Header has run, because writing the header is what creates
    // it. A master class must not call Exec in its own code, while the template class below has to
    // do so right after parent::OnInit.
    const std::string master = s.site.Read("HTML/AppCode/Pages/TopMasterPage.php");
    EXPECT_NE(master.find("class TopMasterPage extends System\\Web\\BPage{\n"), std::string::npos) << master;
    EXPECT_EQ(master.find("$this->Exec();"), std::string::npos);

    s.page.filePath = s.site.PagePath(L"card.tqel");
    s.page.pageType = PageType::Template;
    const std::string page = s.Header();
    EXPECT_NE(page.find("    public $_ABCDEF0123_tmp = NULL;\n"
                        "    public function PageLoad() {\n"
                        "        $this->_ABCDEF0123_tmp = new CardTemplatePage();\n"),
              std::string::npos)
        << page;
    const std::string cls = s.site.Read("HTML/AppCode/Pages/CardTemplatePage.php");
    EXPECT_NE(cls.find("class CardTemplatePage extends System\\Web\\TempletePage{\n"), std::string::npos) << cls;
    EXPECT_NE(cls.find("        parent::OnInit();\n        $this->Exec();\n    }\n"), std::string::npos);

    s.page.filePath = s.site.PagePath(L"sub.qel");
    s.page.pageType = PageType::Normal;
    // A normal page with a master extends the master's class instead of System\Web\BPage and
    // requires that class file in place of page.php.
    s.page.masterPagePath = L"\\top.mqel";
    const std::string content = s.Header();
    EXPECT_NE(content.find("require_once (ROOT .'AppCode/Pages/TopMasterPage.php');\n"
                           "class _sub extends TopMasterPage{\n"),
              std::string::npos)
        << content;
}

// Checks the PHP expressions that are placed inside the page's markup, first the same values on
// both page types, then control conditions and list loops.
TEST(PhpWrite, MarkupExpressionsOnNormalAndTemplatePages)
{
    PhpSite s;
    // This binding makes "title" a value the page loads itself. On a template page such values
    // live in the template object, so the path gains _ABCDEF0123_tmp. "other" and "sys_ip" come
    // from no binding and keep the plain $page path.
    s.page.dataLists.push_back(Binding(L"aaaaaa", L"news", kNewsGuid, BindingMode::Single, {L"title"}));
    struct Case {
        const wchar_t* name;
        const wchar_t* prefix;
        // With 1 the value is read from the row variable of the surrounding loop,
        // $info_A1B2C3D4E5, which is the same on both page types. With 0 it is read from the
        // element's info object on the page, or on the template object for a template page.
        int listFlag;
        // With 1 the expression is wrapped in its own <?php echo ?> tag. With 0 it stays bare with
        // a blank on each side, ready to be placed inside PHP code that is already open.
        int tag;
        const char* normal;
        const char* onTemplate;
    };
    const Case cases[] = {
        {L"title", L"", 0, 1, "<?php echo $page->GetPageValue(\"title\") ?>",
         "<?php echo $page->_ABCDEF0123_tmp->GetPageValue(\"title\") ?>"},
        {L"other", L"", 0, 1, "<?php echo $page->GetPageValue(\"other\") ?>",
         "<?php echo $page->GetPageValue(\"other\") ?>"},
        {L"sys_ip", L"", 0, 1, "<?php echo $page->client_ip ?>", "<?php echo $page->client_ip ?>"},
        {L"sys_ip", L"", 0, 0, " $page->client_ip ", " $page->client_ip "},
        {L"name", L"a1b2c3d4e5", 0, 0, " $page->info_A1B2C3D4E5->GetPageValue(\"name\") ",
         " $page->_ABCDEF0123_tmp->info_A1B2C3D4E5->GetPageValue(\"name\") "},
        {L"name", L"A1B2C3D4E5", 1, 1, "<?php echo $info_A1B2C3D4E5->GetPageValue(\"name\") ?>",
         "<?php echo $info_A1B2C3D4E5->GetPageValue(\"name\") ?>"},
    };
    for (int pageType : {PageType::Normal, PageType::Template}) {
        s.page.pageType = pageType;
        CPHPWrite writer(&s.site.Project());
        writer.BeginPage(&s.page);
        for (const Case& c : cases)
            EXPECT_EQ(os::ToUtf8(writer.GetValueExpr(c.name, {c.prefix, c.listFlag}, c.tag)),
                      pageType == PageType::Normal ? c.normal : c.onTemplate)
                << os::ToUtf8(c.name) << " page type " << pageType;
    }

    s.page.pageType = PageType::Normal;
    CPHPWrite writer(&s.site.Project());
    writer.BeginPage(&s.page);
    // The last argument is pasted into the call as it stands, with its own trailing comma. When it
    // is empty, the comma in front of it is left out too.
    EXPECT_EQ(writer.BeginControlIf(L"ok", L"1", L""), L"<?php if($page->SetControl(\"ok\",1)) {?>\n");
    EXPECT_EQ(writer.BeginControlIf(L"ok", L"1", L"$page->Attr(\"id\",\"x\"),"),
              L"<?php if($page->SetControl(\"ok\",1,$page->Attr(\"id\",\"x\"),)) {?>\n");
    EXPECT_EQ(writer.GetHeadScriptExpr(), L"    <?php echo $page->GetHeadScript() ?>\n");
    EXPECT_EQ(writer.GetRootPathExpr(0), L" $page->RPath ");
    EXPECT_EQ(writer.GetPageCallExpr(L"GetControlText", L"t", L"1"), L" <?php echo $page->GetControlText(\"t\",1) ?>");
    std::wstring row;
    writer.GetRowIndexExpr(row, L"A1B2C3D4E5");
    EXPECT_EQ(row, L"$info_A1B2C3D4E5->f_index");

    CElemeBaseAttrModel list;
    list.elementId = L"A1B2C3D4E5F60718293A4B5C6D7E8F90";
    list.dataBinding = std::make_unique<CDataSourceBinding>(Binding(L"eeeeee", L"news", kNewsGuid, BindingMode::List));
    std::wstring loop;
    // Both calls append to the same string, so the loop has to be cleared before it is used again.
    // BeginListLoop opens the for block and fetches the row into $info_A1B2C3D4E5, the variable
    // that row expressions read; EndListLoop closes the block.
    writer.BeginListLoop(&list, loop);
    writer.EndListLoop(list.dataBinding.get(), loop);
    EXPECT_EQ(os::ToUtf8(loop),
              "<?php for($f_index_A1B2C3D4E5 = 0; $f_index_A1B2C3D4E5 < $page->Count($page->list_A1B2C3D4E5); "
              "$f_index_A1B2C3D4E5++) {\n"
              "           $info_A1B2C3D4E5 = $page->GetInfoA1B2C3D4E5($page->list_A1B2C3D4E5,$f_index_A1B2C3D4E5);?>\n"
              "<?php }?>\n");
    // The type changes without another BeginPage and the output follows it, so the writer reads it
    // from the page it was given and not from a copy. That page must stay alive and unchanged
    // while the writer is in use.
    s.page.pageType = PageType::Template;
    loop.clear();
    writer.BeginListLoop(&list, loop);
    EXPECT_NE(loop.find(L"$page->Count($page->_ABCDEF0123_tmp->list_A1B2C3D4E5)"), std::wstring::npos);
    // With the table gone, the loop is put inside a PHP comment after a visible error text, so the
    // page still parses. BeginListLoop opens that comment and EndListLoop closes it, so both must
    // see the same binding state.
    list.dataBinding->script.tableId = L"GONE";
    loop.clear();
    writer.BeginListLoop(&list, loop);
    writer.EndListLoop(list.dataBinding.get(), loop);
    EXPECT_EQ(loop.find(L"<span class=\"_sys_error\">当前列表数据源已经不存在！</span><?php /*<?php for("), 0u);
    EXPECT_TRUE(EndsWith(loop, L"<?php }?>\n*/?>", false));
}

TEST(PhpWrite, ConfigurationFiles)
{
    PhpSite s;
    CProjectModel& project = s.site.Project();
    EnsureFolderPath(project.folder, L"HTML\\config");
    EnsureFolderPath(project.folder, L"HTML\\AppCode");
    CPHPWrite writer(&project);
    writer.WriteImageObjectConfig();
    EXPECT_EQ(s.site.Read("HTML/config/ImageObject.php"), "<?php\n?>");

    project.connection = {L"db.local", L"us'er", L"p'\\x", L"shop"};
    // Starts with old text to show that a successful write clears the error, so a caller can test
    // it for being empty.
    std::wstring error = L"stale";
    writer.WriteDbConfig(error, &project);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(s.site.Read("HTML/config/dbconfig.php"),
              "<?php\n"
              "    define('DB_Server', 'db.local');\n"
              "    define('DB_DataName', 'shop');\n"
              "    define('DB_ID', 'us\\'er');\n"
              "    define('DB_PWD', 'p\\'\\\\x');\n"
              "?>");

    CPageData card;
    card.filePath = s.site.PagePath(L"card.tqel");
    writer.BeginPage(&card);
    // The call returns the path of the class file, and afterwards its folder exists but the file
    // does not. Writing the file is a separate step.
    EXPECT_EQ(writer.WriteTemplatePageFile(), project.folder + L"\\HTML\\AppCode\\Pages\\CardTemplatePage.php");
    EXPECT_TRUE(fs::is_directory(s.site.Resolve("HTML/AppCode/Pages")));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/AppCode/Pages/CardTemplatePage.php")));
    EXPECT_EQ(writer.GetAppCodePath(L"BLL"), project.folder + L"\\HTML\\AppCode\\BLL");
}

TEST(PhpWrite, ListProjectionAndTableScan)
{
    PhpSite s;
    CPHPWrite writer(&s.site.Project());
    TableCodeContext context;
    const CDataTableInfo& news = s.site.Project().GetTables().at(L"news");
    writer.ScanTableFields(news, context);
    EXPECT_EQ(context.hasHot, 1);
    EXPECT_EQ(context.hasRecommend, 0);
    // The news table has no field called id, yet the scan records one, so code that looks up
    // columns finds it like the declared ones.
    EXPECT_EQ(context.fieldsByName.count(L"id"), 1u);
    // The list holds the fields in table order and without body, the field of type 7. The title is
    // cut to 100 characters, while count and hot pass through as they are.
    EXPECT_EQ(os::ToUtf8(context.listJsonFields),
              "                    \"title\" => Utils::GetSubString($info['title'],100),\n"
              "                    \"count\" => $info['count'],\n"
              "                    \"hot\" => $info['hot'],\n");
    writer.FreeFieldRecords();
}

TEST(PhpWrite, ProjectRunCountsFivePerTableAndWritesTheImageMap)
{
    PhpSite s;
    // Keeps shop out of the generated code: no class, admin page or controller of shop is among
    // the expected reports.
    s.site.Project().GetTables().at(L"shop").script = 0;
    EnsureFolderPath(s.site.Project().folder, L"HTML\\config");
    sitetest::ProgressSink sink;
    CPHPWrite writer(&s.site.Project());
    sink.RunOnWorker([&] {
        writer.GenerateServerCode(sink.Listener());
    });
    // The reports are compared in order, the total first. That total is 14 although seven files
    // are reported afterwards, so a listener must not wait for the two numbers to meet. Paths keep
    // the case and slashes the writer uses, after a prefix of five dots.
    const std::vector<std::pair<int, std::wstring>> expected = {
        {kProgressFileCount, L"14"},
        {kProgressFileWritten, L".....\\HTML\\AppCode\\DAL\\News.php"},
        {kProgressFileWritten, L".....\\HTML\\AppCode\\BLL\\News.php"},
        {kProgressFileWritten, L".....\\html\\admin\\pages\\news.php"},
        {kProgressFileWritten, L".....\\HTML\\AppCode\\Controllers\\NewsController.php"},
        {kProgressFileWritten, L".....\\html\\admin\\default.code.php"},
        {kProgressFileWritten, L".....\\html\\admin\\tools/post.php"},
        {kProgressFileWritten, L".....\\HTML\\config\\ImageObject.php"}};
    // The list is read without the lock, which is fine because RunOnWorker has already joined the
    // thread.
    EXPECT_EQ(sink.got, expected);
    EXPECT_EQ(s.site.Read("HTML/config/ImageObject.php"), "<?php\n?>");
    EXPECT_TRUE(fs::is_directory(s.site.Resolve("HTML/AppCode/DAL/Events")));
}

TEST(PhpWrite, ClassRenamesFollowThePhpReferencesOfTheWholeName)
{
    PhpSite s;
    CPHPWrite writer(&s.site.Project());
    // Each renamed class stands next to one whose name merely begins the same way, NewsFeed beside
    // News and ListerOld beside Lister. A plain text replacement would turn them into News1Feed
    // and Lister1Old.
    std::wstring code = L"require_once (ROOT .'AppCode/BLL/News.php');\n"
                        L"require_once (ROOT .'AppCode/BLL/NewsFeed.php');\n"
                        L"require_once (ROOT .'AppCode/BLL/Events/Lister.php');\n"
                        L"\t\t$_AAAAAAinfo = \\BLL\\News::GetInfo();\n"
                        L"\t\t$_BBBBBBinfo = \\BLL\\NewsFeed::GetInfo();\n"
                        L"\t\t$event_a = new QVServers\\BLLEvents\\Lister();\n"
                        L"\t\t$event_b = new QVServers\\BLLEvents\\ListerOld();\n";
    // The text is changed in place. Table names are passed as the table spells them, so "news"
    // finds the class News and "news1" is written as News1, while the event class names are given
    // as they appear in the code.
    writer.GetClassRefName(code, {{L"news", L"news1"}}, {{L"Lister", L"Lister1"}});
    EXPECT_EQ(os::ToUtf8(code), "require_once (ROOT .'AppCode/BLL/News1.php');\n"
                                "require_once (ROOT .'AppCode/BLL/NewsFeed.php');\n"
                                "require_once (ROOT .'AppCode/BLL/Events/Lister1.php');\n"
                                "\t\t$_AAAAAAinfo = \\BLL\\News1::GetInfo();\n"
                                "\t\t$_BBBBBBinfo = \\BLL\\NewsFeed::GetInfo();\n"
                                "\t\t$event_a = new QVServers\\BLLEvents\\Lister1();\n"
                                "\t\t$event_b = new QVServers\\BLLEvents\\ListerOld();\n");
}

}
