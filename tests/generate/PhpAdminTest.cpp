// The admin back end the PHP writer makes per table: form inputs by field
// type and length, grid columns, the controller's reader and switches, the
// admin default code and the post handler's cases.
#include "generate/CPHPWrite.h"

#include "support/SiteFixture.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"

#include <fstream>
#include <stdexcept>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace php_admin_test {

CDataFieldInfo Field(const std::wstring& name, int type, int length = 0, int editable = 1)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.editable = editable;
    return field;
}

// listTable goes into category: 1 makes a table with a list, delete and switch actions, 0 one that
// is edited as a single record. The guid is the same for every table made here, so the tests tell
// tables apart by name, which is also the key in GetTables.
CDataTableInfo Table(const wchar_t* name, std::vector<CDataFieldInfo> fields, int listTable = 1)
{
    CDataTableInfo table;
    table.name = name;
    table.guid = L"TABLETABLETABLETABLETABLETABLETA";
    table.category = listTable;
    table.fields = std::move(fields);
    return table;
}

bool Has(const std::string& text, const std::string& fragment)
{
    return text.find(fragment) != std::string::npos;
}

// A PHP project with the table; Run writes the project's server layer.
struct AdminSite {
    explicit AdminSite(CDataTableInfo table) : site(2)
    {
        // std::move is only a cast, so table.name is still whole when it is read as the key; the
        // contents are taken when the assignment itself runs.
        site.Project().GetTables()[table.name] = std::move(table);
        // The admin folder comes with the project skeleton.
        for (const wchar_t* folder : {L"HTML", L"HTML\\admin", L"HTML\\admin\\tools"})
            EnsureFolderPath(site.Project().folder, folder);
    }
    void Run()
    {
        CPHPWrite writer(&site.Project());
        writer.GenerateServerCode(nullptr);
    }
    std::string Admin(const std::string& file) const { return site.Read("HTML/admin/" + file); }
    std::string Controller(const std::string& cls) const
    {
        return site.Read("HTML/AppCode/Controllers/" + cls + "Controller.php");
    }
    sitetest::SiteFixture site;
};

TEST(PhpAdmin, StringInputsByLength)
{
    struct Case {
        int length;
        bool textArea;
        bool wide;
    };
    // The lengths sit on both sides of each limit: 100 gives a plain input, 101 and 149 one that
    // is 500 pixels wide, 150 a plain one again, and 151 a text area. The grid column has its own
    // limit and is gone from 101 on.
    const Case cases[] = {{100, false, false}, {101, false, true}, {149, false, true}, {150, false, false},
                          {151, true, false}};
    for (const Case& c : cases) {
        AdminSite s(Table(L"news", {Field(L"title", 1, c.length)}));
        s.Run();
        const std::string form = s.Admin("pages/news_option.php");
        EXPECT_EQ(Has(form, "<textarea name=\"title\" style=\"height:70px\">"), c.textArea) << c.length << form;
        EXPECT_EQ(Has(form, "style=\"width:500px;\" "), c.wide) << c.length;
        // Long strings get no grid column.
        EXPECT_EQ(Has(s.Admin("pages/news.php"), "tg.AItem('title'"), c.length <= 100) << c.length;
    }
}

TEST(PhpAdmin, FormItemsByFieldType)
{
    CDataFieldInfo title = Field(L"title", 1, 50);
    // nullAllowed 0 puts the _must class into the form and the empty check into the controller,
    // and the alias replaces the name in their messages; hits has no alias, so its message shows
    // the field name.
    title.nullAllowed = 0;
    title.alias = L"标题";
    // The types used here are 0 whole number, 1 string, 2 date, 3 float, 5 hot flag, 6 picture, 7
    // long text with an editor, 8 extracted images, 9 status and 10 count. fixed passes 0 as
    // editable and so is shown disabled.
    AdminSite s(Table(L"news", {title, Field(L"hits", 0), Field(L"price", 3), Field(L"added", 2),
                                Field(L"hot", 5), Field(L"status", 9), Field(L"pic", 6), Field(L"body", 7),
                                Field(L"pics", 8), Field(L"count", 10), Field(L"fixed", 1, 20, 0)}));
    s.Run();
    const std::string form = s.Admin("pages/news_option.php");
    for (const char* fragment : {
             "<input type=\"text\" name=\"title\" value=\"<?php echo $page->FieldHtml(\"title\") ?>\" class=\"_must\" "
             "data-e=\"请填写有效的标题\" /><em></em>\n",
             "name=\"hits\" value=\"<?php echo $page->FieldHtml(\"hits\") ?>\" data-r=\"Num\" style=\"width:100px;\" "
             "data-e=\"请填写有效的数字！\" data-m=\"hits必须为数字类型！\" /><em></em>\n",
             "\" data-r=\"FLoat\" style=\"width:100px;\" /><em></em>\n",
             "\" class=\"inputDate \" style=\"width:100px;\" /><em></em>\n",
             "<select name=\"status\" class=\"_select_ \" data-v=\"<?php echo $page->FieldHtml(\"status\") ?>\">\n"
             "                                    <option value=\"1\">正常</option>\n",
             "<a href=\"#\" class=\"_uploadImage\"></a>\n",
             // The picture's address is escaped once, by GetImagePath.
             "<img src=\"<?php echo $page->GetImagePath($page->FieldValue(\"pic\")) ?: '",
             "<script id=\"editor_body\" data-name=\"body\" type=\"text/plain\"",
             "name=\"fixed\" value=\"<?php echo $page->FieldHtml(\"fixed\") ?>\" disabled=\"disabled\" />",
             "jquery.dataCalendar.js", "umeditor.min.js", "var ue_body = UM.getEditor('editor_body');",
             "url: '../tools/post.php?controller=adminuser&action=uploadimage',",
             "<form  action=\"../tools/post.php?controller=news&action=<?php echo $page->PIsEdit ? \"edit\" : \"add\" ?>\"",
             "class Admin_Pages_News_Option extends System\\Web\\ABPage{\n",
         })
        EXPECT_TRUE(Has(form, fragment)) << fragment << "\n---\n" << form;
    EXPECT_FALSE(Has(form, "name=\"pics\"")) << form;
    EXPECT_FALSE(Has(form, "name=\"count\"")) << form;
    // The text field's item follows every other one.
    EXPECT_LT(form.find("name=\"pic\""), form.find("<script id=\"editor_body\""));

    const std::string controller = s.Controller("News");
    // The order inside these fragments matters: a required title is refused while it is still raw,
    // and htmlspecialchars runs just before the value goes into $info. A NULL skips the escaping
    // and so stays NULL.
    for (const char* fragment : {
             "        $value =  Utils::PostValue(\"title\",NULL);\n        if (Utils::IsNullOrWhiteSpace($value)) {\n"
             "            $error = \"标题 不能为空!\";\n",
             "        if ($value !== NULL) $value = htmlspecialchars($value, ENT_QUOTES, 'UTF-8');\n"
             "        $info['title'] = $value;\n",
             "        $value = Utils::ChangeValue($value,'float',$sucess);\n",
             "            $error = \"不能将added 转化为日期!\";\n",
             "        $value =  Utils::PostValue(\"body\",NULL,FALSE);\n        $uploadImageCount = 0;\n",
         })
        EXPECT_TRUE(Has(controller, fragment)) << fragment << "\n---\n" << controller;
    // Read-only fields keep their value; counts and extracted images are
    // not read from the form.
    for (const char* absent : {"PostValue(\"fixed\"", "PostValue(\"count\"", "PostValue(\"pics\"", "HChange"})
        EXPECT_FALSE(Has(controller, absent)) << absent;
}

// $type 1 stands for hot and 2 for recommend: the table with hot but no recommend field must
// answer NULL to 2, and the one with recommend but no hot field must answer NULL to 1.
TEST(PhpAdmin, ControllerSwitchesFollowTheTableKind)
{
    struct Case {
        std::vector<CDataFieldInfo> fields;
        int listTable;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The third row has the same fields as the first and differs in listTable 0 alone: its
    // controller adds the record when IsExists finds none, and drops list, delete and the hot
    // switch in spite of the hot field.
    const Case cases[] = {
        {{Field(L"title", 1), Field(L"hot", 5)}, 1,
         {"        if ($type == 2)\n            return NULL;\n", "case \"hotrecommend\":", "case \"delete\":"},
         {"if ($type == 1)\n", "case \"status\":"}},
        {{Field(L"title", 1), Field(L"recommend", 4), Field(L"status", 9)}, 1,
         {"        if ($type == 1)\n            return NULL;\n", "case \"status\":",
          "        $value = (int)Utils::PostValue('value');        return $this->RJson(\\BLL\\News::Status("},
         {"if ($type == 2)\n"}},
        {{Field(L"title", 1), Field(L"hot", 5)}, 0,
         {"            if (!\\BLL\\News::IsExists())\n                return $this->Add();\n"},
         {"case \"list\":", "case \"delete\":", "hotrecommend", "function Delete("}},
    };
    for (const Case& c : cases) {
        AdminSite s(Table(L"news", c.fields, c.listTable));
        s.Run();
        const std::string controller = s.Controller("News");
        for (const char* fragment : c.present)
            EXPECT_TRUE(Has(controller, fragment)) << fragment << "\n---\n" << controller;
        for (const char* fragment : c.absent)
            EXPECT_FALSE(Has(controller, fragment)) << fragment << "\n---\n" << controller;
    }
}

TEST(PhpAdmin, GridColumnsFromTheAdminFieldsOrTheFirstTen)
{
    std::vector<CDataFieldInfo> fields;
    // Twelve fields, f0 to f11, are two more than the default grid takes: without adminFields, f9
    // is the tenth and last column and f10 is left out.
    for (int i = 0; i < 12; ++i)
        fields.push_back(Field(L"f" + std::to_wstring(i), 0));
    AdminSite plain(Table(L"news", fields));
    plain.Run();
    const std::string page = plain.Admin("pages/news.php");
    EXPECT_TRUE(Has(page, "tg.AItem('f9', 'f9');")) << page;
    EXPECT_FALSE(Has(page, "tg.AItem('f10'")) << page;

    CDataTableInfo chosen = Table(L"news", fields);
    // Names are split at the bar, trimmed, and used in the order given, so f11 comes before f2
    // although the table has them the other way round. The name in the middle matches no field and
    // gets no column.
    chosen.adminFields = L"f11| nothing |f2";
    AdminSite s(chosen);
    s.Run();
    const std::string list = s.Admin("pages/news.php");
    EXPECT_TRUE(Has(list, "       tg.AItem('#', 'id', 40, FSelect);\n       tg.AItem('f11', 'f11');\r\n"
                          "       tg.AItem('f2', 'f2');\r\n       tg.SetPage(15, 10);\n"))
        << list;
    // The unknown name still counts for the commas of the projection.
    EXPECT_TRUE(Has(s.Controller("News"), "                    \"f11\" => $info['f11'],\n"
                                          "                    \"f2\" => $info['f2']\n                   );\n"));
}

TEST(PhpAdmin, RegistrationsAndPostHandler)
{
    AdminSite s(Table(L"News", {Field(L"title", 1), Field(L"status", 9)}));
    s.site.Project().GetTables()[L"about"] = Table(L"about", {Field(L"title", 1)}, 0);
    s.site.Project().GetTables()[L"hidden"] = Table(L"hidden", {Field(L"title", 1)});
    // With script 0 the table must leave no trace in the admin: no entry in default.code.php, no
    // case in post.php and no page of its own.
    s.site.Project().GetTables()[L"hidden"].script = 0;
    s.Run();
    EXPECT_EQ(s.Admin("default.code.php"),
              "<?php\ndefine('ROOT' , '../');\nrequire_once (ROOT .'AppCode/QVServers/page.php');\n"
              "class ADefault extends System\\Web\\ABPage{\n    public $ListPage = array();\n"
              "    public $InfoPage = array();\n    public function PageLoad(){\n"
              "        array_push($this->ListPage,array(\"News\",\"pages/News.php\"));\n"
              "        array_push($this->InfoPage,array(\"about\",\"pages/about.php\"));\n"
              "    }\n    protected function GetLoginUrl() {  \n        return \"login.php\";   \n    }\n}\n?>\n");
    const std::string post = s.Admin("tools/post.php");
    // A table name appears in several spellings: about becomes AboutController, and News becomes
    // the lower-case label news, while the page of News still sends controller=News.
    for (const char* fragment : {
             "require_once (ROOT .'AppCode/Controllers/NewsController.php');\n"
             "require_once (ROOT .'AppCode/Controllers/AboutController.php');\n",
             "            case \"news\":\n                $bController = new \\Controller\\NewsController();\n"
             "                break;\n",
             "if (!\\QVServers\\BController::IsAdministrator()) {\n    http_response_code(401);\n",
             "$_POST = array_change_key_case($_POST, CASE_LOWER);\n",
         })
        EXPECT_TRUE(Has(post, fragment)) << fragment << "\n---\n" << post;
    EXPECT_FALSE(Has(post, "hidden")) << post;
    // The 401 answer has to stand before the switch that creates a controller, or a caller who is
    // not an administrator would reach its actions.
    EXPECT_LT(post.find("IsAdministrator"), post.find("switch ($controller)"));
    EXPECT_TRUE(Has(s.Admin("pages/News.php"), "_Http['Status2'] = '../tools/post.php?controller=News&action=status';"));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/admin/pages/hidden.php")));
}

TEST(PhpAdmin, FieldPatternsReachPregMatchUnchanged)
{
    SITE_REQUIRE_TOOL("php");
    struct Case {
        const wchar_t* pattern;
        const char* value;
        const char* matches;
    };
    // A bare slash and an already escaped one must both match a/b. The last pattern ends in a
    // single backslash, which would swallow a closing delimiter if it were passed on as it is;
    // here it must match the text that ends in that backslash.
    const Case cases[] = {
        {L"^\\d{3}$", "123", "1"},
        {L"^a/b$", "a/b", "1"},
        {L"^a\\/b$", "a/b", "1"},
        {L"^it's$", "it's", "1"},
        {L"^x\\\\$", "x\\", "1"},
        {L"^\\d+$", "12a", "0"},
        {L"abc\\", "abc\\", "1"},
    };
    sitetest::SiteFixture site(2);
    const fs::path script = site.Folder() / "pattern.php";
    for (const Case& c : cases) {
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before php reads it. Opening it again truncates it, so one script serves all cases.
        std::ofstream(script) << "<?php echo preg_match(" << os::ToUtf8(CPHPWrite::PregPatternLiteral(c.pattern))
                              << ", " << os::ToUtf8(CPHPWrite::SingleQuotedLiteral(os::FromUtf8(c.value))) << ");";
        // preg_match gives 1 for a match and 0 for none. The error output is joined in, so a PHP
        // warning about the pattern also breaks the comparison.
        EXPECT_EQ(sitetest::RunTool("php '" + script.string() + "' 2>&1"), c.matches)
            << os::ToUtf8(c.pattern);
    }
}

TEST(PhpAdmin, ExtractedImagesGoThroughTheHelperClass)
{
    // The length 3 arrives as the second argument of GetContentImage. FormItemsByFieldType gives
    // its pics field length 0 and expects no HChange call at all.
    CDataFieldInfo pics = Field(L"pics", 8, 3);
    AdminSite s(Table(L"news", {Field(L"title", 1), pics}));
    s.Run();
    EXPECT_TRUE(Has(s.Controller("News"), "        if(!Utils::IsNullOrWhiteSpace($imagePaths))\n"
                                          "            $info['pics'] = \\HChange::GetContentImage($imagePaths,3);\n"));
}

TEST(PhpAdmin, TheWriterMakesItsFoldersAndStopsOnAFileItCannotWrite)
{
    // Uses the bare fixture because the constructor of AdminSite makes the admin folders itself,
    // which would hide a folder the writer does not make.
    sitetest::SiteFixture site(2);
    site.Project().GetTables()[L"news"] = Table(L"news", {Field(L"title", 1, 50)});
    {
        // Without a skeleton: every folder is made as the files need it.
        CPHPWrite writer(&site.Project());
        writer.GenerateServerCode(nullptr);
    }
    for (const char* file : {"HTML/admin/pages/news.php", "HTML/admin/tools/post.php", "HTML/admin/default.code.php",
                             "HTML/config/ImageObject.php", "HTML/AppCode/BLL/News.php"})
        EXPECT_TRUE(fs::exists(site.Resolve(file))) << file;

    // A folder where the controller's file goes: the run stops and says so.
    const fs::path blocked = site.Resolve("HTML/AppCode/Controllers/NewsController.php");
    // The first run has left a file at this path, and create_directories cannot make a folder
    // where a file stands, so the file goes first.
    fs::remove(blocked);
    fs::create_directories(blocked);
    std::string error;
    try {
        CPHPWrite writer(&site.Project());
        writer.GenerateServerCode(nullptr);
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    // rfind with position 0 can match only at the start, so this is a prefix test. It is needed
    // because a filesystem_error is a runtime_error too and would be caught above with a different
    // text.
    EXPECT_EQ(error.rfind("无法写入文件：", 0), 0u) << error;
    EXPECT_NE(error.find("NewsController.php"), std::string::npos) << error;
}

}
