// The ASP.NET writer's small texts: value literals, event-call arguments,
// the expressions page markup embeds on normal, template and master pages,
// and event class files named only after identifiers.
#include "generate/CAspNetWrite.h"

#include "AspNetFixture.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "store/ServerEventRecord.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace asp_net_expression_test {

// Generated names use the first ten characters of this id, as in list_A1B2C3D4E5.
constexpr const wchar_t* kElementId = L"A1B2C3D4E5F6A7B8C9D0A1B2C3D4E5F6";

// Holds a site, a page and a writer that has already begun that page. The writer keeps reading the
// page afterwards, so a test can change a field, such as the title, and see it in the next
// expression.
struct PageWriter {
    explicit PageWriter(int pageType = PageType::Normal)
    {
        page.filePath = s.site.PagePath(L"news.qel");
        page.name = L"news.qel";
        // For a template page the first ten characters, in upper case, name its object:
        // _C0FFEE0011_tmp.
        page.guid = L"c0ffee00112233445566778899aabbcc";
        page.pageType = pageType;
        // This binding selects title and number, so title is a known field of the page while the
        // name nothing, used by the tests, is not.
        page.dataLists.push_back(aspnettest::NewsBinding(L"first00001", BindingMode::Source));
        // Called last, when the path, type and bindings of the page are complete.
        writer.BeginPage(&page);
    }
    // Must stay above the writer: members are initialised in this order, and the writer takes its
    // project from here.
    aspnettest::AspNetSite s;
    CPageData page;
    CAspNetWrite writer{&s.site.Project()};
};

TEST(AspNetExpression, ValueLiterals)
{
    struct Case {
        int type;
        const wchar_t* text;
        const wchar_t* literal;
    };
    // Types 1 and 7 become escaped strings. For dates, NOW matches in upper case, but mindate only
    // in lower case; MinDate is treated as ordinary date text. Types 4 and 5 turn their no words
    // into 0 and yes into 1. Type 9 has an off word of its own, so the 否 that gives 0 for type 4
    // gives 1 there. Numbers pass through as written.
    const Case cases[] = {
        {1, L"plain", L"\"plain\""},
        {7, L"a\"b\\c", L"\"a\\\"b\\\\c\""},
        {2, L"NOW", L"DateTime.Now"},
        {2, L"mindate", L"BPage.PSQLMinTime"},
        {2, L"MinDate", L"\"MinDate\".ToDateTime()"},
        {2, L"maxdate", L"DateTime.MaxValue"},
        {2, L"2020-1-2", L"\"2020-1-2\".ToDateTime()"},
        {4, L"否", L"0"},
        {5, L"False", L"0"},
        {5, L"yes", L"1"},
        {9, L"锁定", L"0"},
        {9, L"否", L"1"},
        {0, L"42", L"42"},
        {3, L"1.5", L"1.5"},
        {10, L"7", L"7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAspNetWrite::ValueLiteral(c.type, c.text), c.literal) << c.type << " " << os::ToUtf8(c.text);
}

TEST(AspNetExpression, EventCallArguments)
{
    aspnettest::AspNetSite s;
    CAspNetWrite writer(&s.site.Project());
    EXPECT_EQ(writer.BuildEventCallArgs({}), L"");
    // The source picks the reading function, the type its C# type, and the name goes out in lower
    // case. A final 1 adds the argument true. Id has no default, so its int falls back to 0, and
    // the date without a source or default becomes DateTime.MinValue. The text false of the type 4
    // flag is written as 0.
    const std::vector<EventParamRecord> parameters = {
        {L"Id", WhereSource::Form, L"", 0, L"", 1},
        {L"Name", WhereSource::Cookies, L"x\"y", 1, L"", 0},
        {L"when", WhereSource::None, L"", 2, L"", 0},
        {L"Flag", WhereSource::Session, L"false", 4, L"", 0},
    };
    EXPECT_EQ(writer.BuildEventCallArgs(parameters),
              L"PostValue<int>(\"id\",0, true), CookiesValue<string>(\"name\",\"x\\\"y\"), DateTime.MinValue, "
              L"SessionValue<int>(\"flag\",0)");
    // A type without a C# counterpart throws instead of producing a call that cannot compile.
    EXPECT_THROW(writer.BuildEventCallArgs({{L"odd", WhereSource::None, L"", 11, L"", 0}}), std::runtime_error);
}

TEST(AspNetExpression, MarkupExpressionsOfANormalPage)
{
    PageWriter w;
    CAspNetWrite& x = w.writer;
    std::wstring attrs;
    // GetAttrExpr appends to its string and ends each item with a comma, so two calls build one
    // argument list. The value is inserted as code: a stays a bare name, and b is a string only
    // because it brings its own quotes.
    x.GetAttrExpr(attrs, L"title", L"a");
    x.GetAttrExpr(attrs, L"class", L"\"b\"");
    std::wstring end;
    x.EndControlIf(end);
    std::wstring row;
    x.GetRowIndexExpr(row, L"A1B2C3D4E5");
    struct Case {
        std::wstring got;
        const wchar_t* expected;
    };
    // A last argument of 1 wraps the expression in an output tag, and 0 returns the bare
    // expression between spaces for use inside other code. The short id a1b2c3d4e5 is written in
    // upper case in info_A1B2C3D4E5.
    const Case cases[] = {
        {x.GetValueExpr(L"title", {}, 1), L"<% = GetPageValue(\"title\") %>"},
        {x.GetValueExpr(L"title", {}, 0), L" GetPageValue(\"title\") "},
        {x.GetValueExpr(L"sys_ip", {}, 1), L"<% = Request_UserHostAddress %>"},
        {x.GetValueExpr(L"sys_ip", {}, 0), L" Request_UserHostAddress "},
        {x.GetValueExpr(L"nothing", {}, 1), L"<% = GetPageValue(\"nothing\") %>"},
        {x.GetValueExpr(L"title", {L"a1b2c3d4e5", 1}, 1), L"<% = info_A1B2C3D4E5.GetPageValue(\"title\") %>"},
        {x.GetImagePathExpr(L"img/a.png", 1), L"<% = this.GetImagePath(\"img/a.png\") %>"},
        {x.GetImagePathExpr(L"img/a.png", 0), L" this.GetImagePath(\"img/a.png\") "},
        // A page without a title of its own is called by its file's name.
        {x.GetPageTitleExpr(), L"<% = this.GetSysValue(\"page_title\", \"news\") %>"},
        {x.GetPageKeywordExpr(), L"<% = this.GetSysValue(\"page_keyword\") %>"},
        {x.GetPageDescriptionExpr(), L"<% = this.GetSysValue(\"page_Description\") %>"},
        {x.GetRootPathExpr(1), L"<% = this.RPath %>"},
        {x.GetRootPathExpr(0), L" this.RPath "},
        {x.GetBodyScriptExpr(), L"<% = this.GetBodyScript() %>\r\n"},
        {x.GetHeadScriptExpr(), L"    <% = this.GetHeadScript() %>\r\n"},
        {x.GetPageCallExpr(L"GetControlText", L"t\"x", L"1"), L" <% = this.GetControlText(\"t\\\"x\",1) %>"},
        {x.BeginControlIf(L"c", L"v", L""), L"<% if(this.SetControl(\"c\",v)) {%>\r\n"},
        {x.BeginControlIf(L"c", L"v", L"w"), L"<% if(this.SetControl(\"c\",v,w)) {%>\r\n"},
        {attrs, L"this.Attr(\"title\",a),this.Attr(\"class\",\"b\"),"},
        {end, L"<%}%>\r\n"},
        {row, L"info_A1B2C3D4E5.f_index"},
        {x.GetParamPrefix(), L"@"},
        {x.GetConcatOperator(), L"+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    // The page's title, escaped for the literal; the page parser would end
    // the block at a "%>" even inside a string.
    w.page.title = L"50% \"off\" %> now";
    EXPECT_EQ(x.GetPageTitleExpr(), L"<% = this.GetSysValue(\"page_title\", \"50% \\\"off\\\" %\\u003E now\") %>");
}

TEST(AspNetExpression, TemplatePagesReachTheirValuesThroughTheTemplateObject)
{
    PageWriter w(PageType::Template);
    CAspNetWrite& x = w.writer;
    EXPECT_EQ(x.GetValueExpr(L"title", {}, 1), L"<% = _C0FFEE0011_tmp.GetPageValue(\"title\") %>");
    EXPECT_EQ(x.GetValueExpr(L"nothing", {}, 1), L"<% = _C0FFEE0011_tmp.GetPageValue(\"nothing\") %>");
    // With 0 the record is a member of the template object; with 1 it is a variable of the markup
    // itself, like the one BeginListLoop declares, and takes no template prefix.
    EXPECT_EQ(x.GetValueExpr(L"title", {L"a1b2c3d4e5", 0}, 0), L" _C0FFEE0011_tmp.info_A1B2C3D4E5.GetPageValue(\"title\") ");
    EXPECT_EQ(x.GetValueExpr(L"title", {L"a1b2c3d4e5", 1}, 0), L" info_A1B2C3D4E5.GetPageValue(\"title\") ");
    EXPECT_EQ(x.GetTemplateOutputExpr(), L"<% = this._C0FFEE0011_tmp.ToString() %>\r\n");

    CElemeBaseAttrModel list;
    list.elementId = kElementId;
    // The binding's own id does not appear in the loop. Its names come from the element id, and on
    // a template page both the list and its GetInfo method are reached through the template
    // object.
    list.dataBinding = std::make_unique<CDataSourceBinding>(aspnettest::NewsBinding(L"shared0001", BindingMode::List));
    std::wstring loop;
    x.BeginListLoop(&list, loop);
    EXPECT_EQ(loop, L"<% for( var f_index_A1B2C3D4E5 = 0; f_index_A1B2C3D4E5 < _C0FFEE0011_tmp.list_A1B2C3D4E5.Count; "
                    L"f_index_A1B2C3D4E5++) {\r\n           var info_A1B2C3D4E5 = "
                    L"_C0FFEE0011_tmp.GetInfoA1B2C3D4E5(_C0FFEE0011_tmp.list_A1B2C3D4E5,f_index_A1B2C3D4E5);%>\r\n");
}

TEST(AspNetExpression, ListOfADeletedTableIsCommentedOut)
{
    PageWriter w;
    CElemeBaseAttrModel list;
    list.elementId = kElementId;
    list.dataBinding = std::make_unique<CDataSourceBinding>(aspnettest::NewsBinding(L"gone000001", BindingMode::List));
    // The table name is still news, so only the id tells that the table is gone.
    list.dataBinding->script.tableId = L"deleted-guid";
    std::wstring text;
    w.writer.BeginListLoop(&list, text);
    // EndListLoop is given the binding because it has to reach the same verdict as BeginListLoop:
    // one opens the server comment and the other must close it, or the rest of the page would be
    // swallowed.
    w.writer.EndListLoop(list.dataBinding.get(), text);
    EXPECT_EQ(text, L"<span class=\"_sys_error\">当前列表数据源已经不存在！</span><%--"
                    L"<% for( var f_index_A1B2C3D4E5 = 0; f_index_A1B2C3D4E5 < list_A1B2C3D4E5.Count; "
                    L"f_index_A1B2C3D4E5++) {\r\n           var info_A1B2C3D4E5 = "
                    L"this.GetInfoA1B2C3D4E5(list_A1B2C3D4E5,f_index_A1B2C3D4E5);%>\r\n<% }%>\r\n--%>");
}

TEST(AspNetExpression, FieldReferencesInText)
{
    struct Case {
        int pageType;
        const wchar_t* name;
        const wchar_t* prefix;
        const wchar_t* expected;
    };
    // A known field becomes an output expression, reached through info_, master_info_ or the
    // template object depending on the page type and prefix. An unknown name is left in the text
    // as it was, at sign included.
    const Case cases[] = {
        {PageType::Normal, L"title", L"", L"a <% = title %> b"},
        {PageType::Normal, L"title", L"a1b2", L"a <% = info_A1B2.title %> b"},
        {PageType::Normal, L"sys_ip", L"", L"a <% = Request_UserHostAddress %> b"},
        {PageType::Normal, L"nothing", L"", L"a @nothing b"},
        {PageType::Master, L"title", L"a1b2", L"a <% = master_info_A1B2.title %> b"},
        {PageType::Template, L"title", L"", L"a <% = _C0FFEE0011_tmp.title %> b"},
    };
    for (const Case& c : cases) {
        // Each case needs a new writer, since the page type is set before BeginPage.
        PageWriter w(c.pageType);
        std::wstring text = L"a @" + std::wstring(c.name) + L" b";
        w.writer.ReplaceFieldRefs(text, c.name, c.prefix);
        EXPECT_EQ(text, c.expected) << os::ToUtf8(c.name);
    }
}

TEST(AspNetExpression, EventClassFilesOnlyForIdentifiers)
{
    struct Case {
        const wchar_t* className;
        bool written;
    };
    // A class name becomes a file name, so path steps, a bracket or a leading digit must prevent
    // the file.
    const Case cases[] = {{L"Mailer_2", true}, {L"..\\..\\evil", false}, {L"a(b", false}, {L"2fast", false}};
    for (const Case& c : cases) {
        PageWriter w;
        ServerEventRecord event;
        event.className = c.className;
        event.mainFunction = L"Run";
        event.logicScript = L"class X {}";
        w.s.site.Project().serverEvents[L"e"] = event;
        EventPropertyRecord call;
        call.identifier = L"call000001";
        // The call refers to its event by the map key e, not by the class name.
        call.name = L"e";
        std::wstring out;
        w.writer.CreateOutputFolders();
        w.writer.WriteEventCalls({call}, out, false);
        int files = 0;
        // The whole site folder is searched, so a file in the wrong place counts too. Two steps up
        // from BLL/Events is App_Code, which is still inside the search.
        for (const auto& entry : fs::recursive_directory_iterator(w.s.site.Folder()))
            files += entry.path().extension() == ".cs";
        EXPECT_EQ(files, c.written ? 1 : 0) << os::ToUtf8(c.className);
        if (c.written)
            EXPECT_TRUE(fs::exists(w.s.site.Resolve("HTML/App_Code/BLL/Events/" + os::ToUtf8(c.className) + ".cs")));
        // The flag must end at 0 for the refused names as well.
        EXPECT_EQ(w.s.site.Project().serverEvents[L"e"].regenerate, 0);
    }
}

}
