// Template instances in generated markup: the template's code comes from
// the cache or is generated once, each instance fills in its own class, id,
// attributes, parameters and container content, and a template that would
// contain itself gives a placeholder instead of recursing.
#include "generate/CHtmlWrite.h"

#include "support/SiteFixture.h"
#include "generate/CCssClassTable.h"
#include "generate/CSiteServices.h"
#include "model/CIntPair.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "store/CTemplateRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace template_instance_write_test {

using sitetest::Px;

// The fixed text that AddTemplate puts in the cache, with one slot for each thing an instance can
// fill. The class and id slots sit inside their quotes. The attribute block between the start and
// end marks carries the root's own title as the default. @name is a parameter, @{k1} a class key
// and the comment a container slot.
const wchar_t kCachedMarkup[] =
    L"<div class=\"@{__TMPSHOWCLASSNAME__}\" id=\"@{__TMPSHOWID__}\"@--__ATTRSTART__ title=\"root\"__ATTREND--@>"
    L"@name|@{k1}|<!--{CONTAINER000000000000000000000}--></div>";

// Counts occurrences by restarting the search one character after each hit, so overlapping matches
// count too: "aa" is found twice in "aaa".
std::size_t Count(const std::wstring& text, const std::wstring& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Splits the text and drops the empty lines, so a caller may look at the first character of any
// line it gets back.
std::vector<std::wstring> SplitLinesOf(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    SplitLines(text, lines);
    lines.erase(std::remove(lines.begin(), lines.end(), std::wstring()), lines.end());
    return lines;
}

// One project with its writer, output entry, class table and page, built afresh for each case. The
// default class name setting lives in the shared services, not in the project, so the constructor
// keeps its value and the destructor puts it back. Tests change the setting only after
// construction, otherwise the changed value would be the one restored.
struct TemplateSite {
    TemplateSite() : writer(&site.Project()) { saved = SiteServices().GetConfig().defaultClassNames; }
    ~TemplateSite() { SiteServices().GetConfig().defaultClassNames = saved; }

    // A template "card" whose root (HTML id "tr") holds a span and a
    // container; its code is cached with kCachedMarkup unless generated.
    CTemplateRecord& AddTemplate(const std::wstring& name, bool cached, int outputScript = 1)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = name;
        record->pageData = std::make_shared<CPageData>();
        record->pageData->pageType = PageType::Template;
        record->pageData->guid = L"GUID" + name;
        record->pageData->outputScript = outputScript;
        sitetest::TestPage page;
        CElemeBaseAttrModel* root = page.Add(ElemeKind::Div, 0, 0, 200, 100, L"r0");
        root->htmlId = L"tr";
        root->attributes[L"title"] = L"root";
        page.Add(ElemeKind::Span, 0, 0, 50, 20, L"r1", root)->text = L"@name";
        CElemeBaseAttrModel* container = page.Add(ElemeKind::Div, 0, 20, 200, 80, L"r2", root);
        // The same id as in the container comment of kCachedMarkup. Cached code and element tree
        // must agree on it for content to find its slot.
        container->elementId = L"CONTAINER000000000000000000000";
        container->masterContainer = 1;
        // Row members are keyed by element id, so after the id is replaced the row is rebuilt
        // under the new one, with lastElement naming it as well.
        page.rows[L"r2"].members.clear();
        page.rows[L"r2"].members[container->elementId] = container->GetRect();
        page.rows[L"r2"].lastElement = container->elementId;
        // The swap hands the elements to the record before the local page goes out of scope. The
        // rows are plain copies.
        record->elements.swap(page.elements);
        record->rows = page.rows;
        // Without an entry under the record's guid, the first write has to generate the code
        // itself.
        if (cached) {
            auto entry = std::make_unique<TemplateCacheEntry>();
            entry->th = kCachedMarkup;
            entry->js = L"Card();";
            entry->uj = {L"card.js"};
            site.Project().SetTemplateCode(record->pageData->guid, std::move(entry));
        }
        // The reference is taken before the move. Moving the unique_ptr does not move the record,
        // so callers can still edit the stored template through it.
        CTemplateRecord& stored = *record;
        site.Project().SetTemplate(name, std::move(record));
        return stored;
    }
    // Places an instance of the named template in a row of its own, re-keyed to the given id as in
    // AddTemplate. The name need not exist, and the caller sets class, id, parameters and content
    // on the returned element before calling Write.
    CElemeBaseAttrModel* Instance(const std::wstring& templateName, const std::wstring& id)
    {
        CElemeBaseAttrModel* e = page.Add(ElemeKind::Template, 0, 0, 200, 100, L"i" + id);
        e->elementId = id;
        page.rows[L"i" + id].members.clear();
        page.rows[L"i" + id].members[id] = e->GetRect();
        page.rows[L"i" + id].lastElement = id;
        TemplateNameOf(*e) = templateName;
        return e;
    }
    std::wstring Write()
    {
        // The entry only points at the page's rows, so they have to outlive the write. Scripts,
        // script files and style rules collect in this same entry, where the tests read them
        // afterwards.
        entry.rowMap = &page.rows;
        CHtmlWrite html(&classes, &entry, &writer);
        html.SetParentSelector(L"body");
        return html.WriteElements(page.elements);
    }

    // The order of declaration matters here: writer is constructed with the address of the site's
    // project, so site has to come first.
    sitetest::SiteFixture site;
    CLanBaseWrite writer;
    TemplateCacheEntry entry;
    CCssClassTable classes;
    sitetest::TestPage page;
    int saved = 1;
};

// The first instance sets everything itself and the second leaves nearly everything to the
// template, so one write shows both the override and the fallback of each slot.
TEST(TemplateInstanceWrite, TwoInstancesShareTheTemplateButFillTheirOwnPlaceholders)
{
    TemplateSite s;
    s.AddTemplate(L"card", true);
    CElemeBaseAttrModel* first = s.Instance(L"card", L"I1");
    // The trailing plus does not reach the markup: the expected class is plain "one".
    first->className = L"one+";
    first->htmlId = L"own";
    // Parameter values are text, not markup, so this one has to come out escaped as &lt;b&gt;.
    first->envMap[L"name"] = L"<b>";
    first->attributes[L"data-x"] = L"1";
    CElemeBaseAttrModel* second = s.Instance(L"card", L"I2");
    second->envMap[L"name"] = L"plain";
    // The class table is keyed by instance id and class key. Only I2 has an entry for k1, so its
    // slot becomes s7 while the slot of I1 stays as @{k1}.
    s.classes.AddClass(L"I2", L"k1", L"s7", L"color:red;");
    const std::wstring html = s.Write();

    const std::wstring expected[] = {
        L"class=\"one\" id=\"own\"",
        L"data-x=\"1\">&lt;b&gt;|@{k1}|",  // own attributes replace the root's
        L"<div id=\"tr\" title=\"root\">plain|s7|",  // root's id and attributes, no empty class
    };
    for (const std::wstring& part : expected)
        EXPECT_NE(html.find(part), std::wstring::npos) << os::ToUtf8(part) << "\n" << os::ToUtf8(html);
    // Only the second instance shows the root's title. The first has attributes of its own, which
    // replace the whole block.
    EXPECT_EQ(Count(html, L"title=\"root\""), 1u);
    // Script text and script files belong to the template, so two instances still add them a
    // single time.
    EXPECT_EQ(Count(s.entry.js, L"Card();"), 1u);
    EXPECT_EQ(s.entry.uj, (std::vector<std::wstring>{L"card.js"}));
}

TEST(TemplateInstanceWrite, EdgeCasesOfOneInstance)
{
    struct Case {
        const char* what;
        std::wstring templateName;
        int outputScript;
        bool serialNames;
        std::wstring htmlId;
        std::wstring expected;  // part of the markup, or the whole when exact
        bool exact;
    };
    // The first row expects no output at all. The next two differ only in the setting: with it on,
    // the serial name box3 becomes the class, with it off the class attribute disappears. In the
    // fourth neither instance nor root has an id, so that attribute goes too. In the last,
    // outputScript 0 leaves the id slot unfilled even though the instance has the id x.
    const Case cases[] = {
        {"missing template", L"nothere", 1, true, L"", L"", true},
        {"serial name with a6", L"card", 1, true, L"", L"class=\"box3\"", false},
        {"no class without a6", L"card", 1, false, L"", L"<div id=\"tr\" title", false},
        {"empty id removed", L"card", 1, false, L"", L"<div title", false},
        {"server output only", L"card", 0, true, L"x", L"@{__TMPSHOWID__}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateSite s;
        SiteServices().GetConfig().defaultClassNames = c.serialNames ? 1 : 0;
        // The template's root can still be changed after it is stored, because this refers to the
        // stored record.
        CTemplateRecord& t = s.AddTemplate(L"card", true, c.outputScript);
        if (std::string(c.what) == "empty id removed")
            t.elements.front()->htmlId.clear();
        CElemeBaseAttrModel* e = s.Instance(c.templateName, L"I1");
        e->serialName = L"box3";
        e->htmlId = c.htmlId;
        const std::wstring html = s.Write();
        // An empty string is found in every text, so the missing template needs a comparison of
        // the whole output.
        if (c.exact)
            EXPECT_EQ(html, c.expected);
        else
            EXPECT_NE(html.find(c.expected), std::wstring::npos) << os::ToUtf8(html);
        if (std::string(c.what) == "empty id removed")
            EXPECT_EQ(html.find(L"id=\"\""), std::wstring::npos);
    }
}

TEST(TemplateInstanceWrite, ContentFillsTheContainerAndItsTopMarginBecomesPadding)
{
    TemplateSite s;
    s.AddTemplate(L"card", true);
    CElemeBaseAttrModel* e = s.Instance(L"card", L"I1");
    // The slot element stands for the template's container by sharing its id. Its children are the
    // content that goes into the container.
    auto* slot = new CElemeBaseAttrModel();
    slot->elementId = L"CONTAINER000000000000000000000";
    e->instanceContent.push_back(slot);
    CElemeBaseAttrModel* child = s.page.Add(ElemeKind::Span, 0, 30, 50, 20, L"c1", slot);
    child->text = L"inside";
    child->margins.top = Px(10);
    // The flow leaves the first child's top margin to its container.
    child->secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, TopMarginHintMode::Carried});
    // The expected rule combines two sources: 80px is the container's height from AddTemplate and
    // 10px is the child's margin. With the padding counted inside the height, 70px remain for
    // content.
    const std::wstring html = s.Write();
    EXPECT_NE(html.find(L"<span"), std::wstring::npos) << os::ToUtf8(html);
    EXPECT_NE(html.find(L"inside"), std::wstring::npos);
    // The slot comment has to be replaced by the content, not left standing beside it.
    EXPECT_EQ(html.find(L"<!--{CONTAINER"), std::wstring::npos);
    // The cached entry's container map is filled from the template; the
    // padding stays inside the container's border-box height.
    EXPECT_NE(s.entry.cs.find(L"._card_000000{padding-top:10px;height:80px!important;}"), std::wstring::npos)
        << os::ToUtf8(s.entry.cs);
}

// Nothing is cached beforehand, so the first instance causes the generation. With two different
// names, the generated code must keep its parameter slot open: had the first value been baked in,
// Bob would be missing.
TEST(TemplateInstanceWrite, GeneratedTemplateMarkupAndItsEdgeCases)
{
    struct Case {
        const char* what;
        bool withElements;
        std::wstring expected;
    };
    for (const Case& c : {Case{"generated once and cached", true, L"id=\"tr\""},
                          Case{"no elements", false, L"<!--无法生成TMP模板-->"}}) {
        SCOPED_TRACE(c.what);
        TemplateSite s;
        CTemplateRecord& t = s.AddTemplate(L"card", false);
        // A template stripped of its elements has nothing to generate from, and the comment
        // placeholder takes the place of its markup.
        if (!c.withElements)
            DeleteElementList(&t.elements, false);
        s.Instance(L"card", L"I1")->envMap[L"name"] = L"Ann";
        s.Instance(L"card", L"I2")->envMap[L"name"] = L"Bob";
        const std::wstring html = s.Write();
        EXPECT_NE(html.find(c.expected), std::wstring::npos) << os::ToUtf8(html);
        if (c.withElements) {
            EXPECT_NE(html.find(L"Ann"), std::wstring::npos);
            EXPECT_NE(html.find(L"Bob"), std::wstring::npos);
            // The generated code has to end up in the project under the template's guid, the key
            // AddTemplate uses for ready-made code.
            EXPECT_NE(s.site.Project().FindTemplateCode(L"GUIDcard"), nullptr);
        }
    }
}

TEST(TemplateInstanceWrite, ATemplateContainingItselfGivesThePlaceholder)
{
    // The direct case nests a in a. The indirect one goes from a through b back to a, which a
    // check of the immediate parent alone would not notice.
    for (bool throughAnother : {false, true}) {
        SCOPED_TRACE(throughAnother);
        TemplateSite s;
        CTemplateRecord& a = s.AddTemplate(L"a", false);
        CTemplateRecord& b = s.AddTemplate(L"b", false);
        // Adds an instance of another template under the root. It is entered both in the tree,
        // with its parent link, and in the row map under its id, as the layout data of a normal
        // element would be.
        auto nest = [](CTemplateRecord& t, const std::wstring& inner) {
            auto* e = new CElemeBaseAttrModel();
            e->kind = ElemeKind::Template;
            e->rowId = L"nest";
            e->parent = t.elements.front();
            TemplateNameOf(*e) = inner;
            t.elements.front()->children.push_back(e);
            t.rows[L"nest"].rowId = L"nest";
            t.rows[L"nest"].members[e->GetId()] = e->GetRect();
            t.rows[L"nest"].lastElement = e->GetId();
        };
        nest(a, throughAnother ? L"b" : L"a");
        nest(b, L"a");
        s.Instance(L"a", L"I1");
        const std::wstring html = s.Write();
        // One placeholder is expected either way: the outer a is written, and the chain stops
        // where a turns up for the second time. Returning from Write at all shows that the
        // recursion ended.
        EXPECT_EQ(Count(html, L"<!--无法生成TMP模板-->"), 1u) << os::ToUtf8(html);
    }
}

// Gives root and span a colour each, which later serves to find their rules in the generated
// styles. The instances have different serial names, so a selector taken from either one would
// miss the other.
TEST(TemplateInstanceWrite, TemplateRulesSelectWhatEveryInstanceCarries)
{
    for (bool serialNames : {true, false}) {
        SCOPED_TRACE(serialNames);
        TemplateSite s;
        SiteServices().GetConfig().defaultClassNames = serialNames ? 1 : 0;
        CTemplateRecord& t = s.AddTemplate(L"card", false);
        CElemeBaseAttrModel* root = t.elements.front();
        root->serialName = L"tr1";
        root->htmlId.clear();
        root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
        CElemeBaseAttrModel* span = root->children.front();
        span->serialName = L"tr2";
        span->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(4, 5, 6, 255);
        s.Instance(L"card", L"I1")->serialName = L"one";
        s.Instance(L"card", L"I2")->serialName = L"two";
        const std::wstring html = s.Write();
        // Read after the write, because the template's styles exist only once its code has been
        // generated.
        const std::wstring& rules = s.site.Project().FindTemplateCode(L"GUIDcard")->cs;
        // No rule without a selector; each rule's selector reaches both instances.
        std::wstring rootSelector, spanSelector;
        for (const std::wstring& line : SplitLinesOf(rules)) {
            ASSERT_FALSE(line.empty() || line[0] == L'{') << os::ToUtf8(rules);
            // The colour (1, 2, 3) is written as #010203, which marks the root's rule; #040506
            // marks the span's. The selector is everything before the brace.
            if (line.find(L"#010203") != std::wstring::npos)
                rootSelector = line.substr(0, line.find(L'{'));
            if (line.find(L"#040506") != std::wstring::npos)
                spanSelector = line.substr(0, line.find(L'{'));
        }
        ASSERT_FALSE(rootSelector.empty()) << os::ToUtf8(rules);
        ASSERT_FALSE(spanSelector.empty()) << os::ToUtf8(rules);
        // Drops the leading dot, leaving the class name as it appears in markup.
        const std::wstring rootClass = rootSelector.substr(1);
        // The closing quote in the search text keeps a longer name with the same beginning from
        // being counted. Two hits mean one per instance.
        EXPECT_EQ(Count(html, rootClass + L"\""), 2u) << os::ToUtf8(rootSelector) << "\n" << os::ToUtf8(html);
        // Searching backwards from position 0 is a starts-with test: the span's rule must begin
        // with the root's selector and a child combinator.
        EXPECT_EQ(spanSelector.rfind(rootSelector + L">", 0), 0u) << os::ToUtf8(spanSelector);
    }
}

}
