/*
 * Google Test cases that build small pages in memory, run CHtmlWrite over them and compare the
 * text that comes out. HtmlSite ties together a fixture project, an echoing server language, a
 * cache entry and a page, and its Writer() hands out writers that point into all of them. Results
 * arrive by two routes: markup is the return value, while style rules, scripts, event bindings and
 * the names of skipped elements collect in the shared cache entry. The service configuration
 * outlives a test, so a test that changes it holds a Settings object to put it back.
 */
#include "generate/CHtmlWrite.h"

#include "support/SiteFixture.h"
#include "generate/CSiteServices.h"
#include "generate/CodeTextUtils.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace html_write_test {

// A server language whose expressions show what they were asked.
class EchoWrite : public CLanBaseWrite {
public:
    using CLanBaseWrite::CLanBaseWrite;
    std::wstring GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int tag) override
    {
        // With an empty prefix, `name` gives `.name` when tag is 0 and `<%.name%>` when it is 1,
        // so an expected string shows which mode the writer asked for. A list context would add
        // `[]` after the name.
        return (tag ? L"<%" : L"") + context.prefix + L"." + name + (context.listFlag ? L"[]" : L"") + (tag ? L"%>" : L"");
    }
    std::wstring GetConcatOperator() override { return L"&"; }
    // Quotes inside the text are not escaped, so expected strings stay readable only for inputs
    // without a single quote.
    std::wstring QuoteString(const std::wstring& text) override { return L"'" + text + L"'"; }
};

// Member order matters: writer is built from the address of site's project, so site has to be
// declared first. The object must also outlive the writers it hands out, since they keep pointers
// to entry, writer and page.rows.
struct HtmlSite {
    explicit HtmlSite(int kind = 0) : site(kind), writer(&site.Project()) {}
    sitetest::SiteFixture site;
    EchoWrite writer;
    TemplateCacheEntry entry;
    sitetest::TestPage page;

    // Writers taken from one HtmlSite share the same entry, so a test that looks at the entry's
    // collected text sees what each of them left there.
    CHtmlWrite Writer()
    {
        entry.rowMap = &page.rows;
        CHtmlWrite html(nullptr, &entry, &writer);
        html.SetParentSelector(L"body");
        return html;
    }
    // Sizes are cleared after the box is added, so a plain span brings no width or height of its
    // own into the output. Without a serial name it comes out as a bare `<span>`, which the exact
    // comparisons on rows count on.
    CElemeBaseAttrModel* Span(const std::wstring& text, const std::wstring& row, CElemeBaseAttrModel* parent = nullptr)
    {
        CElemeBaseAttrModel* e = page.Add(ElemeKind::Span, 0, 0, 10, 10, row, parent);
        e->text = text;
        e->width.Clear();
        e->height.Clear();
        return e;
    }
};

// Copies the whole configuration but restores just two fields, compactHtml and defaultClassNames.
// A test that changes another field has to add it to the destructor, or the change reaches later
// tests in the same process. Declare it before the first change; the destructor then also runs
// when an ASSERT leaves the test early.
struct Settings {
    Settings() : saved(SiteServices().GetConfig()) {}
    ~Settings()
    {
        SiteServices().GetConfig().compactHtml = saved.compactHtml;
        SiteServices().GetConfig().defaultClassNames = saved.defaultClassNames;
    }
    CConfigStore saved;
};

// The last argument picks the form. With 0 the text becomes one expression in the server language,
// its literal parts quoted and joined by the operator and a blank; with 1 it stays markup and just
// the reference is replaced by a tagged expression.
TEST(HtmlWrite, ParameterReferencesInStringAndCodeMode)
{
    HtmlSite s(1);
    CHtmlWrite html = s.Writer();
    std::wstring out;
    html.ResolvePlaceholders(L"Hi @name!", out, false, 0);
    EXPECT_EQ(out, L"'Hi '& .name& '!'");
    out.clear();
    html.ResolvePlaceholders(L"Hi @name!", out, false, 1);
    EXPECT_EQ(out, L"Hi <%.name%>!");
    out.clear();
    html.ResolvePlaceholders(L"mail@@host", out, false, 1);
    EXPECT_EQ(out, L"mail@@host");  // no parameter: the text stays as it is
}

TEST(HtmlWrite, InnerListsShadowOuterContexts)
{
    HtmlSite s(1);
    CHtmlWrite outer = s.Writer();
    outer.AddPlaceholderContext(L"title", L"OUTER", 1);
    outer.AddPlaceholderContext(L"id", L"OUTER", 1);
    CHtmlWrite inner = s.Writer();
    inner.AddPlaceholderContext(L"id", L"INNER", 1);
    CElemeBaseAttrModel unbound;
    // Hands the outer contexts down to the inner writer. `title` is new there and arrives as
    // OUTER, while `id` is already set and must keep INNER, so the copying may fill gaps but not
    // overwrite.
    outer.PreparePlaceholderContexts(unbound, inner);
    EXPECT_EQ(inner.FindPlaceholderContext(L"id").prefix, L"INNER");
    EXPECT_EQ(inner.FindPlaceholderContext(L"title").prefix, L"OUTER");
    EXPECT_EQ(inner.FindPlaceholderContext(L"page").prefix, L"");  // unknown: a page value
}

// CSS puts the first right float in the markup furthest to the right. Writing C, B, A therefore
// shows A, B, C from left to right, the order of the element list, and the text in the row before
// still comes first.
TEST(HtmlWrite, FloatRightElementsComeOutReversedAtTheInsertPosition)
{
    HtmlSite s;
    s.Span(L"before", L"r0");
    for (const wchar_t* name : {L"A", L"B", L"C"})
        s.Span(name, L"r1")->arrangement = Arrangement::FloatRight;
    s.page.rows[L"r1"].multiMember = 0;
    std::wstring markup = s.Writer().WriteElements(s.page.elements);
    // The angle brackets keep a single letter from matching inside a tag or attribute name.
    const size_t before = markup.find(L"before"), c = markup.find(L">C<"), b = markup.find(L">B<"), a = markup.find(L">A<");
    EXPECT_TRUE(before < c && c < b && b < a) << markup;
}

TEST(HtmlWrite, FormattedMarkupIndentsOneTabPerLevel)
{
    Settings keep;
    // The value works against its name: 1 gives the indented form with line breaks, 0 the form on
    // one line. In the indented form the tags carry the tabs, while the text itself starts at the
    // left edge, so no tab gets into what the reader sees.
    SiteServices().GetConfig().compactHtml = 1;
    HtmlSite s;
    CElemeBaseAttrModel* box = s.page.Add(ElemeKind::Div, 0, 0, 100, 50, L"r0");
    box->serialName = L"b1";
    CElemeBaseAttrModel* child = s.Span(L"x y", L"c0", box);
    child->serialName = L"b2";
    CHtmlWrite html = s.Writer();
    EXPECT_EQ(html.WriteElements(s.page.elements),
              L"<div class=\"b1\">\r\n\t<span class=\"b2\">\r\nx y\r\n\t</span>\r\n</div>\r\n");

    SiteServices().GetConfig().compactHtml = 0;
    CHtmlWrite flat = s.Writer();
    EXPECT_EQ(flat.WriteElements(s.page.elements), L"<div class=\"b1\"><span class=\"b2\">x y</span></div>");
}

// Links to the project's pages and files are spelled as the disk spells
// them (a page not there yet as typed); other addresses stay as typed.
TEST(HtmlWrite, LinksResolveByLanguageAndKeepTheirSpelling)
{
    struct Case {
        int kind;
        std::wstring href;
        std::wstring resolved;
    };
    // The kind selects the page extension: 0 html, 1 aspx, 2 php. For kind 1, `Sub\Page.qel?x=1`
    // gets forward slashes, the virtual path `/r` in front, the new extension, its own query, and
    // then `&id=@id` because the page is listed in detailPages. `\other.qel` is not listed and
    // gets no id.
    const Case cases[] = {
        {0, L"Sub\\Page.qel?x=1", L"/r/Sub/Page.html?x=1"},
        {0, L"sub\\page.QEL?X=A#Top", L"/r/Sub/Page.html?X=A#Top"},
        {1, L"Sub\\Page.qel?x=1", L"/r/Sub/Page.aspx?x=1&id=@id"},
        {1, L"\\other.qel", L"/r/Other.aspx"},
        {2, L"Sub\\Page.qel", L"/r/Sub/Page.php"},
        // An older build's page of another spelling is the one served.
        {2, L"old.qel", L"/r/OLD.php"},
        {0, L"missing/New.qel", L"/r/missing/New.html"},
        {0, L"files/Guide.PDF", L"/r/Files/guide.pdf"},
        {0, L"HTTP://Example.com/A.qel?Q=A", L"HTTP://Example.com/A.qel?Q=A"},
        {0, L"www.Example.com", L"www.Example.com"},
        {0, L"mailto:Someone@Example.com", L"mailto:Someone@Example.com"},
        {0, L"#Part", L"#Part"},
    };
    for (const Case& c : cases) {
        sitetest::SiteFixture site(c.kind);
        site.Project().virtualPath = L"/r";
        // Listed in lower case although the folder on disk is `Sub/Page.qel`, so the lookup has to
        // ignore case for the id to be added.
        site.Project().detailPages = {L"sub\\page.qel"};
        // Page sources lie under BIN, built pages and other files under HTML. Only the names
        // matter to the lookup, so the files are empty.
        for (const char* file : {"BIN/Sub/Page.qel", "BIN/Other.qel", "BIN/old.qel", "HTML/OLD.php", "HTML/Files/guide.pdf"}) {
            std::filesystem::create_directories(site.Folder() / std::filesystem::path(file).parent_path());
            tavrotest::WriteFileBytes(site.Folder() / file, "");
        }
        CLanBaseWrite plain(&site.Project());
        TemplateCacheEntry entry;
        CHtmlWrite html(nullptr, &entry, &plain);
        EXPECT_EQ(html.ResolveHref(c.href), c.resolved) << c.kind << " " << os::ToUtf8(c.href);
    }
}

// A form sends to a page of the project as a link does.
TEST(HtmlWrite, AFormActionIsMappedAsALink)
{
    HtmlSite s(2);
    tavrotest::WriteFileBytes(s.site.Folder() / "BIN" / "Contact.qel", "");
    CElemeBaseAttrModel* form = s.page.Add(ElemeKind::Form, 0, 0, 100, 100, L"r0");
    // Typed in lower case while the file is `Contact.qel`: the expected capital can only come from
    // the disk, and the `.php` from kind 2.
    form->attributes[L"action"] = L"contact.qel";
    const std::wstring markup = s.Writer().WriteElements(s.page.elements);
    EXPECT_NE(markup.find(L"action=\"/Contact.php\""), std::wstring::npos) << markup;
}

// Neither image is given a source, so both must fall back to the default one. The whole tag is
// compared, which also fixes the order of the attributes.
TEST(HtmlWrite, ImagesTakeTheDefaultSourceAndATextAlternative)
{
    HtmlSite s;
    CElemeBaseAttrModel* image = s.page.Add(ElemeKind::Image, 0, 0, 10, 10, L"r0");
    image->serialName = L"i1";
    image->attributes[L"alt"] = L"logo";
    CElemeBaseAttrModel* plain = s.page.Add(ElemeKind::Image, 0, 20, 10, 10, L"r1");
    plain->serialName = L"i2";
    std::wstring markup = s.Writer().WriteElements(s.page.elements);
    // One blank between attributes; an image without its own text
    // alternative is marked as decoration.
    EXPECT_NE(markup.find(L"<img class=\"i1\" src=\"/images/default.png\" alt=\"logo\" />"), std::wstring::npos)
        << markup;
    EXPECT_NE(markup.find(L"<img class=\"i2\" src=\"/images/default.png\" alt=\"\" />"), std::wstring::npos) << markup;
}

TEST(HtmlWrite, TextShowsAsTypedAndBreaksAtItsBlanks)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* html;
    };
    // Browsers collapse runs of blanks, so all but the last blank of a run become `&nbsp;` and the
    // last stays plain to leave a place to wrap. At the start or end of a line every blank is
    // turned, as a plain one would vanish there. A tab counts as four blanks, and `\r\n` makes one
    // break, not two.
    const Case cases[] = {
        {L"one two", L"one two"},
        {L"one   two", L"one&nbsp;&nbsp; two"},
        {L"  lead and trail  ", L"&nbsp;&nbsp;lead and trail&nbsp;&nbsp;"},
        {L"a\r\n b\nc", L"a<br />&nbsp;b<br />c"},
        {L"tab\there", L"tab&nbsp;&nbsp;&nbsp; here"},
        {L"<b> & \"q\"", L"&lt;b&gt; &amp; \"q\""},
        {L"\u4E2D\u6587 \u6587\u5B57", L"\u4E2D\u6587 \u6587\u5B57"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlWrite::TextToHtml(c.text), c.html) << testing::PrintToString(std::wstring(c.text));
    // Inside an attribute the double quote must be escaped too, since it would end the value; in
    // running text it can stay.
    EXPECT_EQ(CodeTextUtils::AttributeText(L"say \"hi\" & <go>"), L"say &quot;hi&quot; &amp; &lt;go&gt;");
}

// Three elements fail in different ways: an unknown kind, an unknown margin unit and a width that
// is not finite. Each must vanish whole without stopping the list, so the spans before and after
// them are checked as well. The entry lists the names in page order, a layer name for the first
// and serial names for the other two.
TEST(HtmlWrite, ElementsTheWriterCannotExpressAreLeftOutAndNamed)
{
    HtmlSite s;
    s.Span(L"first", L"r0")->serialName = L"s1";
    CElemeBaseAttrModel* unknown = s.Span(L"odd", L"r1");
    unknown->kind = 99;
    unknown->layerName = L"Mystery";
    CElemeBaseAttrModel* broken = s.Span(L"bent", L"r2");
    broken->serialName = L"s3";
    broken->margins.left.unit = 42;
    CElemeBaseAttrModel* infinite = s.Span(L"far", L"r3");
    infinite->serialName = L"s4";
    infinite->width.pixel = std::numeric_limits<float>::infinity();
    s.Span(L"last", L"r4")->serialName = L"s5";
    std::wstring markup = s.Writer().WriteElements(s.page.elements);
    EXPECT_NE(markup.find(L">first<"), std::wstring::npos) << markup;
    EXPECT_NE(markup.find(L">last<"), std::wstring::npos) << markup;
    for (const wchar_t* missing : {L"odd", L"bent", L"far"})
        EXPECT_EQ(markup.find(missing), std::wstring::npos) << markup;
    EXPECT_EQ(s.entry.leftOut, (std::vector<std::wstring>{L"Mystery", L"s3", L"s4"}));
}

TEST(HtmlWrite, TwoEventsMakeOneBindChain)
{
    HtmlSite s;
    CElemeBaseAttrModel* button = s.Span(L"go", L"r0");
    ScriptEventRecord click, over;
    click.functionName = L"onGo";
    click.script = L"alert(1);";
    over.functionName = L"onOver";
    over.script = L"x();";
    over.scripts = {L"/js/x.js"};
    button->jsEvents[L"click"] = click;
    button->jsEvents[L"mouseover"] = over;
    std::wstring markup = s.Writer().WriteElements(s.page.elements);
    // The class is built from the first eight characters of the element's id in lower case; an id
    // starting `3F2A91BC` would give `_event_3f2a91bc`. The same class must appear in the markup,
    // or the selector would find nothing.
    const std::wstring eventClass = L"_event_" + LowerCaseAZ(button->GetId().substr(0, 8));
    EXPECT_EQ(s.entry.enb, L"$('." + eventClass + L"').bind('click',onGo).bind('mouseover',onOver);\r\n");
    EXPECT_EQ(s.entry.js, L"function onGo(event){\r\nalert(1);\r\n}\r\nfunction onOver(event){\r\nx();\r\n}\r\n");
    EXPECT_EQ(s.entry.uj, (std::vector<std::wstring>{L"/js/x.js"}));
    EXPECT_NE(markup.find(eventClass), std::wstring::npos);
}

TEST(HtmlWrite, MissingRowIsReportedAndEndsTheListWhenFirst)
{
    HtmlSite s;
    tavrotest::ScriptedPrompts prompts;
    CElemeBaseAttrModel* first = s.Span(L"lost", L"gone");
    s.Span(L"kept", L"r1");
    // The span was added under one row and now names a row that the page's map does not hold.
    first->rowId = L"nowhere";
    EXPECT_EQ(s.Writer().WriteElements(s.page.elements), L"");
    // ASSERT rather than EXPECT, because the next line reads the first message and must not run on
    // an empty list.
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], L"无法找到对应的ROWID");

    // Later: the element joins the previous row and the list goes on.
    s.page.elements = CElementList(s.page.elements.rbegin(), s.page.elements.rend());
    std::wstring markup = s.Writer().WriteElements(s.page.elements);
    EXPECT_NE(markup.find(L"kept"), std::wstring::npos);
    EXPECT_NE(markup.find(L"lost"), std::wstring::npos);
    EXPECT_EQ(prompts.Texts().size(), 2u);
}

TEST(HtmlWrite, APositionedElementWithoutRowStandsAsARowOfItsOwn)
{
    for (const bool first : {true, false}) {
        HtmlSite s;
        tavrotest::ScriptedPrompts prompts;
        CElemeBaseAttrModel* pinned = s.Span(L"pinned", L"gone");
        s.Span(L"kept", L"r1");
        pinned->rowId = L"nowhere";
        // This flag alone separates the case from the one above: the row is missing just the same,
        // but no message appears and the list goes on, whichever element comes first.
        pinned->positioned = 1;
        if (!first)
            s.page.elements = CElementList(s.page.elements.rbegin(), s.page.elements.rend());
        const std::wstring markup = s.Writer().WriteElements(s.page.elements);
        EXPECT_NE(markup.find(L"pinned"), std::wstring::npos) << first;
        EXPECT_NE(markup.find(L"kept"), std::wstring::npos) << first;
        EXPECT_TRUE(prompts.Texts().empty()) << first;
    }
}

TEST(HtmlWrite, WrappedRowsAreClosedEvenWithoutTheirLastElementMark)
{
    HtmlSite s;
    for (const wchar_t* row : {L"r1", L"r1", L"r2", L"r2", L"r3"})
        s.Span(L"x", row);
    // With the marks gone, the writer has to notice the end of a row from the next element's row
    // or the end of the list. Rows r1 and r2 hold two spans each and are wrapped; r3 holds one and
    // needs no wrapper.
    for (auto& [key, row] : s.page.rows)
        row.lastElement.clear();
    const std::wstring markup = s.Writer().WriteElements(s.page.elements);
    EXPECT_EQ(markup, L"<div class=\"__tmpc\"><span>x</span><span>x</span></div>"
                      L"<div class=\"__tmpc\"><span>x</span><span>x</span></div><span>x</span>");
}

// A button stacks its content as grid items, which do not float: a row of
// its boxes stays in its wrapper even when it is all the button holds.
TEST(HtmlWrite, ARowThatIsAButtonsWholeContentKeepsItsWrapper)
{
    // The div is the counterpart: for it the search must fail, since a row that is all a div holds
    // is written without the wrapper.
    for (const int kind : {ElemeKind::Button, ElemeKind::Div}) {
        HtmlSite s;
        CElemeBaseAttrModel* parent = s.page.Add(kind, 0, 0, 200, 100, L"r0");
        s.Span(L"a", L"r1", parent);
        s.Span(L"b", L"r1", parent);
        const std::wstring markup = s.Writer().WriteElements(s.page.elements);
        EXPECT_EQ(markup.find(L"<div class=\"__tmpc\"><span>a</span><span>b</span></div>") != std::wstring::npos,
                  kind == ElemeKind::Button)
            << os::ToUtf8(markup);
    }
}

// One box of a row of floats as the canvas laid it out, with the margins the
// canvas stored (the left one from the edge of every earlier left float of
// the line, the right one of a box over its parent's right edge from that
// edge) and the ones a browser needs to put the box in the same place.
enum class FloatSide { Left, Right, OverTheEdge };

// Positions are in canvas coordinates, the margins are what goes into the model and what must come
// out in the sheet. The defaults describe a plain left float, so such a box needs only the first
// six numbers.
struct RowFloat {
    int left, top, width, height;
    int storedLeft, writtenLeft;
    FloatSide side = FloatSide::Left;
    int storedRight = 0, writtenRight = 0;
};

struct FloatRowCase {
    const char* name;
    std::vector<RowFloat> floats;
};

// The written margin on `side` of the rule for `selector`; 0 when none is written.
int WrittenMargin(const std::wstring& css, const std::wstring& selector, const std::wstring& side)
{
    // The brace is part of the search so that `.f1` does not match the start of `.f10`.
    const size_t rule = css.find(selector + L"{");
    const size_t end = css.find(L'}', rule);
    const std::wstring name = L"margin-" + side + L":";
    const size_t at = css.find(name, rule);
    // A margin found past the closing brace belongs to a later rule, so it counts as not written
    // here.
    if (rule == std::wstring::npos || at == std::wstring::npos || at > end)
        return 0;
    // Reads the sign and digits and stops at the unit, so `-50px` gives -50.
    return std::stoi(css.substr(at + name.size()));
}

// A browser places a left float beyond the earlier left floats of its line
// whose margin box has a height (one pulled up by its top margin as far as
// its height or further is passed over, where the canvas still counts it),
// a right float beside the earlier right floats, and any float within the
// room the right floats leave.
TEST(HtmlWrite, FloatsAreWrittenWhereABrowserPlacesThemAsTheCanvasDoes)
{
    constexpr int kLineTop = 300;
    // In the first case the box ending at 200 is pulled up by 50 of its 100, still counts, and the
    // next box at 150 keeps 150 - 200 = -50. Pulled up by 100 or more it is passed over, so the
    // next box measures from the line's start and needs 150. With three floats, the last at 180 is
    // stored against the middle one's edge, 180 - 250 = -70, but written against the first one's,
    // 180 - 100 = 80.
    const FloatRowCase cases[] = {
        {"pulled up by less than its height",
         {{100, 250, 100, 100, 100, 100}, {150, 280, 50, 50, -50, -50}}},
        {"pulled up by exactly its height",
         {{100, 200, 100, 100, 100, 100}, {150, 280, 50, 50, -50, 150}}},
        {"pulled up by more than its height",
         {{100, 150, 100, 100, 100, 100}, {150, 280, 50, 50, -50, 150}}},
        {"three floats, the middle one pulled up past its height",
         {{0, 300, 100, 100, 0, 0}, {150, 100, 100, 100, 50, 50}, {180, 300, 50, 50, -70, 80}}},
        {"a left float after one over the edge fits the room it leaves",
         {{0, 300, 100, 100, 0, 0}, {150, 300, 110, 50, 50, 50, FloatSide::OverTheEdge, -35, -35},
          {120, 300, 30, 30, -140, 20, FloatSide::Left, 0, -50}, {160, 300, 30, 30, -100, 60, FloatSide::Left, 0, -90}}},
        {"a box over the edge after another stands beside it",
         {{100, 300, 100, 100, 100, 100, FloatSide::OverTheEdge, -20, -20},
          {50, 300, 200, 50, -150, -150, FloatSide::OverTheEdge, -70, -250}}},
        {"a row floating right keeps its margins",
         {{300, 300, 100, 50, 0, 0, FloatSide::Right, 0, 0}, {150, 300, 100, 50, 0, 0, FloatSide::Right, 50, 50}}},
    };
    for (const FloatRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlSite s;
        for (size_t i = 0; i < c.floats.size(); ++i) {
            const RowFloat& f = c.floats[i];
            CElemeBaseAttrModel* e = s.page.Add(ElemeKind::Div, f.left, f.top, f.width, f.height, L"r1");
            e->serialName = L"f" + std::to_wstring(i);
            // The top margin is the distance from the line's top, so a box at 250 gets -50.
            e->margins.top = sitetest::Px(static_cast<float>(f.top - kLineTop));
            e->margins.left = sitetest::Px(static_cast<float>(f.storedLeft));
            e->margins.right = sitetest::Px(static_cast<float>(f.storedRight));
            e->SetFloatLeft(f.side != FloatSide::Right);
            if (f.side == FloatSide::Right)
                e->arrangement = Arrangement::FloatRight;
            // Such a box is still stored as a left float and only carries this flag. In the fifth
            // case its right edge is 260 with a right margin of -35, so the parent ends at 225.
            // Its margin box is 50 + 110 - 35 = 125 wide and leaves room up to 100, which the
            // first float fills. The next box therefore needs a margin box of no width: 20 + 30 -
            // 50 = 0.
            if (f.side == FloatSide::OverTheEdge)
                e->rightOverflow = 1;
        }
        // The returned markup is not needed here; the margins are read from the sheet in the
        // entry.
        s.Writer().WriteElements(s.page.elements);
        for (size_t i = 0; i < c.floats.size(); ++i) {
            const std::wstring selector = L".f" + std::to_wstring(i);
            EXPECT_EQ(WrittenMargin(s.entry.cs, selector, L"left"), c.floats[i].writtenLeft)
                << "float " << i << "\n" << os::ToUtf8(s.entry.cs);
            EXPECT_EQ(WrittenMargin(s.entry.cs, selector, L"right"), c.floats[i].writtenRight)
                << "float " << i << "\n" << os::ToUtf8(s.entry.cs);
        }
    }
}

// Text boxes in one face share one face rule in each sheet; a sheet emptied
// between page parts, and filled again past where the rule stood, gets it
// again.
TEST(HtmlWrite, AFaceRuleStandsOnceInEachSheetItsTextIsWrittenTo)
{
    HtmlSite s;
    CHtmlWrite html = s.Writer();
    // Every box goes through the same writer, one element at a time, so whatever it remembers
    // about rules already written is carried from call to call.
    const auto writeBox = [&](const std::wstring& text) {
        CElemeBaseAttrModel* e = s.Span(text, L"r1");
        e->font = std::make_unique<CFontStyle>();
        e->font->family = L"DejaVu Sans";
        html.WriteElement(*e, 0);
    };
    const std::wstring face = L"@font-face{font-family:'DejaVu Sans canvas lines'";
    const auto faces = [&] {
        int count = 0;
        for (size_t at = s.entry.cs.find(face); at != std::wstring::npos; at = s.entry.cs.find(face, at + 1))
            ++count;
        return count;
    };
    writeBox(L"one");
    writeBox(L"two");
    EXPECT_EQ(faces(), 1) << os::ToUtf8(s.entry.cs);
    // The sheet is replaced by nothing, by a few blanks, and by more blanks than it held before.
    // The last one defeats a check by length or position alone, as the sheet then reaches past the
    // rule's old place without containing it. The list is built once, so the size is the one after
    // the first two boxes.
    for (const size_t refill : {size_t(0), size_t(3), s.entry.cs.size() + 100}) {
        s.entry.cs = std::wstring(refill, L' ');
        writeBox(L"again");
        writeBox(L"and again");
        EXPECT_EQ(faces(), 1) << refill;
    }
}

}
