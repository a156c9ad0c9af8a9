/*
 * Checks the CSS that CStyleWrite makes from an element: the whole rule with its attribute text,
 * the bare declarations, the selector, and extra text such as font faces. The table from
 * StyleCases serves two tests: one compares the exact text, the other asks Chromium whether it
 * supports the declarations. The remaining tests build their own elements for vendor prefixes,
 * line spacing, font metrics, string escaping and structural selectors. Every test creates a
 * SiteFixture before it changes the configuration or writes a style.
 */
#include "generate/CStyleWrite.h"

#include "support/SiteFixture.h"
#include "generate/CSiteServices.h"
#include "model/CIntPair.h"
#include "model/ElemeKind.h"
#include "model/TransitionRecord.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "support/ScriptedPrompts.h"

#include <functional>
#include <gtest/gtest.h>

using sitetest::Px;
using sitetest::Rgb;
using sitetest::Sides;

namespace style_write_test {

// One element and the text it must give. setUp receives a fresh element already named b1, which is
// where the .b1 in the expected rules comes from. Cases with an id, further classes or prefixes
// override the defaults below.
struct StyleCase {
    const char* name;
    std::function<void(CElemeBaseAttrModel&)> setUp;
    std::wstring rule;
    std::wstring attrText = L" class=\"b1\"";
    // Read by the exact-text test; the Chromium test turns prefixes off for the whole table.
    int vendorPrefixes = 0;
};

// The delay is left at its default, which the expected text shows as 0.0s.
TransitionRecord Transition(const wchar_t* property, float duration)
{
    TransitionRecord t;
    t.property = property;
    t.duration = duration;
    t.timing = L"ease";
    return t;
}

// A 185x98 box holding a left float 7 px down whose box ends at the bottom
// given.
void FixedBoxWithFloat(CElemeBaseAttrModel& e, int floatBottom)
{
    // The width and height become declarations, while the rectangles tell how far the float
    // reaches.
    e.width = Px(185);
    e.height = Px(98);
    e.SetRect(0, 0, 185, 98);
    auto* child = new CElemeBaseAttrModel();
    child->SetFloatLeft(true);
    // The box ends at 98. A float bottom of 125 reaches 27 px below it and calls for
    // display:flow-root; a bottom of 98 ends level with it and adds nothing.
    child->SetRect(25, 7, 123, floatBottom);
    child->parent = &e;
    e.children.push_back(child);
}

// A box holding one child drawn `top` pixels below its top, with the
// flow's margin record of that child (mode -1: none).
void BoxWithFirstChild(CElemeBaseAttrModel& e, int top, int mode)
{
    auto* child = new CElemeBaseAttrModel();
    // The margin matches the distance at which the child is drawn. At 20 the parent must contain
    // it, unless the record's mode is 4; at 0 there is nothing to contain.
    child->margins = Sides(top, 0, 0, 0);
    // A negative mode leaves the pair null, which is a different state from a pair holding mode 0.
    if (mode >= 0)
        child->secondSizingPair = std::make_unique<CIntPair>(CIntPair{top, mode});
    child->parent = &e;
    e.children.push_back(child);
}

// Every style case; the browser test checks that each declaration written
// without vendor prefixes is one Chromium accepts.
std::vector<StyleCase> StyleCases()
{
    return {
        {"empty rule", [](CElemeBaseAttrModel&) {}, L".b1{}\r\n"},
        {"id and class glued", [](CElemeBaseAttrModel& e) { e.htmlId = L"main"; e.className = L"box"; },
         L"#main{}\r\n", L" id=\"main\" class=\"box b1\""},
        {"size and equal margins",
         [](CElemeBaseAttrModel& e) { e.width = Px(120); e.height = Px(40); e.margins = Sides(5, 5, 5, 5); },
         L".b1{width:120px;height:40px;margin:5px;}\r\n"},
        {"unset margin side writes sides, zero right left out",
         [](CElemeBaseAttrModel& e) { e.margins = Sides(5, 0, 7, 3); e.margins.left.Clear(); },
         L".b1{margin-top:5px;margin-bottom:7px;}\r\n"},
        {"first child mode 3 in both forms",
         [](CElemeBaseAttrModel& e) {
             // Mode 3 takes one pixel off the top margin, 10 to 9, and leaves the other three
             // sides as they are.
             e.margins = Sides(10, 1, 2, 3);
             e.secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, 3});
         },
         L".b1{margin:9px 1px 2px 3px;}\r\n"},
        {"first child mode 3 with a side unset",
         [](CElemeBaseAttrModel& e) {
             // The unset bottom forces the form with single sides. The top still loses its pixel,
             // and the zero right and left margins are left out.
             e.margins = Sides(10, 0, 0, 0);
             e.margins.bottom.Clear();
             e.secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, 3});
         },
         L".b1{margin-top:9px;}\r\n"},
        {"a first child kept from its parent's margin stays a block, with no line around it",
         [](CElemeBaseAttrModel& e) {
             // Mode 2 keeps the full 10 px, unlike mode 3, and must not bring a display
             // declaration with it.
             e.margins = Sides(10, 0, 0, 0);
             e.secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, 2});
         },
         L".b1{margin:10px 0px 0px 0px;}\r\n"},
        {"a button holding boxes keeps the grid that stacks them from its top",
         [](CElemeBaseAttrModel& e) {
             // This button holds a box and no text, so its rule has no line-height or clipping,
             // unlike the captioned buttons further down.
             e.kind = ElemeKind::Button;
             e.displayBits = 3;
             e.children.push_back(new CElemeBaseAttrModel());
         },
         L".b1{display:grid;}\r\n"},
        {"a box contains its first child's top margin as the canvas does",
         [](CElemeBaseAttrModel& e) { BoxWithFirstChild(e, 20, -1); }, L".b1{display:flow-root;}\r\n"},
        {"a box whose first child keeps its margin as an inline block contains it",
         [](CElemeBaseAttrModel& e) { BoxWithFirstChild(e, 20, 2); }, L".b1{display:flow-root;}\r\n"},
        {"a box that takes its first child's margin over as padding needs no more",
         [](CElemeBaseAttrModel& e) { BoxWithFirstChild(e, 20, 4); }, L".b1{}\r\n"},
        {"a box whose first child sits at its top lets nothing through",
         [](CElemeBaseAttrModel& e) { BoxWithFirstChild(e, 0, -1); }, L".b1{}\r\n"},
        {"a master's container contains the margins of the content pages put in it",
         [](CElemeBaseAttrModel& e) {
             // The element has no child here, so the container must be guarded before any content
             // page fills it. Its id also appears as a class, with an underscore on either side.
             e.elementId = L"0123456789abcdef0123456789abcdef";
             e.masterContainer = 1;
         },
         L".b1{display:flow-root;}\r\n", L" class=\"b1 _0123456789abcdef0123456789abcdef_\""},
        {"a table cell is placed by its table, never floated",
         [](CElemeBaseAttrModel& e) {
             // A float and display bits are both set, to show that neither reaches the rule of a
             // TD.
             e.customTag = L"TD";
             e.SetFloatLeft(true);
             e.displayBits = 5;
         },
         L".b1{}\r\n"},
        {"a box of fixed height contains a float that reaches below it",
         [](CElemeBaseAttrModel& e) { FixedBoxWithFloat(e, 125); },
         L".b1{display:flow-root;width:185px;height:98px;}\r\n"},
        {"a box of fixed height leaves a float that ends inside it alone",
         [](CElemeBaseAttrModel& e) { FixedBoxWithFloat(e, 98); },
         L".b1{width:185px;height:98px;}\r\n"},
        {"a block after a shrunk one keeps its fixed size",
         [](CElemeBaseAttrModel& e) { e.displayBits = 4; e.width = Px(160); e.height = Px(22); },
         L".b1{display:flow-root;width:160px;height:22px;}\r\n"},
        {"a block after a shrunk one shrinks to its content without a fixed height",
         [](CElemeBaseAttrModel& e) { e.displayBits = 4; e.width = Px(160); },
         L".b1{display:table;width:160px;}\r\n"},
        {"a button's caption is one line as tall as the button inside its default frame, the rest clipped",
         [](CElemeBaseAttrModel& e) {
             // No border is set, so the default frame counts: 30 less one pixel at the top and one
             // at the bottom gives a line height of 28.
             e.kind = ElemeKind::Button;
             e.text = L"A caption";
             e.width = Px(120);
             e.height = Px(30);
             e.SetRect(0, 0, 120, 30);
         },
         L".b1{width:120px;height:30px;line-height:28px;overflow:hidden;}\r\n"},
        {"a button with a border of its own centres its caption in the whole button",
         [](CElemeBaseAttrModel& e) {
             // With defaultBorder at 0 the default frame no longer counts, so nothing is taken off
             // and the line height is the full 30.
             e.kind = ElemeKind::Button;
             e.text = L"A caption";
             e.width = Px(120);
             e.height = Px(30);
             e.SetRect(0, 0, 120, 30);
             e.GetStyleTable(true)->border.defaultBorder = 0;
         },
         L".b1{width:120px;height:30px;line-height:30px;overflow:hidden;}\r\n"},
        {"decorations",
         [](CElemeBaseAttrModel& e) {
             // Only the decoration that is on gets listed. The two blanks before line-through
             // belong to the exact text.
             e.font = std::make_unique<CFontStyle>();
             e.font->underline = 0;
             e.font->lineThrough = 1;
             e.font->size = 14;
             e.font->color = Rgb(255, 0, 0);
         },
         L".b1{color: #ff0000;font-size: 14px;text-decoration:  line-through;}\r\n"},
        {"decorations off",
         [](CElemeBaseAttrModel& e) {
             // Both decorations are set to 0, an explicit off, so the rule states none instead of
             // staying silent.
             e.font = std::make_unique<CFontStyle>();
             e.font->underline = 0;
             e.font->lineThrough = 0;
             e.font->weight = FontWeight::Bold;
         },
         L".b1{font-weight: bold;text-decoration: none;}\r\n"},
        {"background without image",
         [](CElemeBaseAttrModel& e) {
             // Repeat and position mean nothing without an image, so the colour alone is written.
             CStyleTable* s = e.GetStyleTable(true);
             s->backgroundColor = Rgb(0, 128, 255);
             s->backgroundRepeat = BackgroundRepeat::RepeatX;
             s->backgroundPositionX.keyword = PositionKey::Left;
         },
         L".b1{background-color:#0080ff;}\r\n"},
        {"border and padding",
         [](CElemeBaseAttrModel& e) {
             // The border is written once because allSides is set, and the four equal paddings
             // fold into one value.
             CStyleTable* s = e.GetStyleTable(true);
             s->border.allSides = 1;
             s->border.top.width = Px(2);
             s->border.top.style = BorderLine::Solid;
             s->border.top.color = Rgb(0, 0, 0);
             e.padding = std::make_unique<CBoxSides>(Sides(5, 5, 5, 5));
         },
         L".b1{padding:5px;border:#000000 Solid 2px;}\r\n"},
        {"a form control shows the canvas's default frame, drawn by the base stylesheet",
         [](CElemeBaseAttrModel& e) {
             // All four sides repeat the default frame, 1 px solid black, and defaultBorder is
             // left untouched, so the rule stays empty.
             e.kind = ElemeKind::Button;
             CStyleTable* s = e.GetStyleTable(true);
             s->border.top.width = Px(1);
             s->border.top.style = BorderLine::Solid;
             s->border.top.color = Rgb(0, 0, 0);
             s->border.bottom = s->border.left = s->border.right = s->border.top;
         },
         L".b1{}\r\n"},
        {"a form control's own border",
         [](CElemeBaseAttrModel& e) {
             // Here defaultBorder is cleared, which marks the border as the control's own and lets
             // it into the rule.
             e.kind = ElemeKind::TextInput;
             CStyleTable* s = e.GetStyleTable(true);
             s->border.defaultBorder = 0;
             s->border.allSides = 1;
             s->border.top.width = Px(3);
             s->border.top.style = BorderLine::Solid;
             s->border.top.color = Rgb(0, 0, 0);
         },
         L".b1{border:#000000 Solid 3px;}\r\n"},
        {"transitions keep one decimal",
         [](CElemeBaseAttrModel& e) {
             // The four lists run in parallel: the second entry of each belongs to height, with
             // 1.5s. A duration of zero is still written, as 0.0s, so that the positions keep
             // matching.
             e.transitions = std::make_unique<std::vector<TransitionRecord>>(std::vector<TransitionRecord>{
                 Transition(L"width", 2.0f), Transition(L"height", 1.5f), Transition(L"opacity", 0.0f)});
         },
         L".b1{transition-property: width,height,opacity;transition-duration: 2.0s,1.5s,0.0s;"
         L"transition-timing-function: ease,ease,ease;transition-delay: 0.0s,0.0s,0.0s;}\r\n"},
        {"shadow without blur or spread",
         [](CElemeBaseAttrModel& e) {
             // With blur and spread unset, a single 0 stands between the offsets and the colour.
             // The blank before box-shadow belongs to the exact text.
             auto shadow = std::make_unique<CShadowStyle>();
             shadow->offsetX = Px(2);
             shadow->offsetY = Px(3);
             shadow->color = Rgb(0, 0, 0);
             e.GetStyleTable(true)->shadow = std::move(shadow);
         },
         L".b1{ box-shadow:2px 3px 0 #000000;}\r\n"},
        {"radius with vendor prefixes",
         [](CElemeBaseAttrModel& e) {
             // This case sets vendorPrefixes to 1, so the two prefixed forms follow the plain one;
             // allCorners lets the top left corner speak for all four.
             auto radius = std::make_unique<CRadiusStyle>();
             radius->allCorners = 1;
             radius->topLeft = Px(4);
             e.GetStyleTable(true)->radius = std::move(radius);
         },
         L".b1{border-radius:4px;-moz-border-radius:4px;-webkit-border-radius:4px;}\r\n", L" class=\"b1\"", 1},
        {"hidden with custom css",
         [](CElemeBaseAttrModel& e) { e.visible = 0; e.styleText = L"color:red;"; },
         L".b1{display:none;color:red;}\r\n"},
        {"hidden alone", [](CElemeBaseAttrModel& e) { e.visible = 0; }, L".b1{display:none}\r\n"},
        {"positioned with offsets",
         [](CElemeBaseAttrModel& e) {
             // Right and bottom are not set and so not written; top comes before left although it
             // is assigned last.
             e.positioned = 1;
             e.position = std::make_unique<CBoxSides>();
             e.position->left = Px(10);
             e.position->top = Px(20);
         },
         L".b1{position:absolute;top:20px;left:10px;}\r\n"},
    };
}

// A JavaScript string literal of the text.
std::string Quoted(const std::wstring& text)
{
    std::string literal = "'";
    // Working byte by byte is sound because a quote or a backslash never occurs inside a
    // multi-byte UTF-8 character. The text a'b becomes 'a\'b'.
    for (char ch : os::ToUtf8(text)) {
        if (ch == '\'' || ch == '\\')
            literal += '\\';
        literal += ch;
    }
    return literal + "'";
}

TEST(StyleWrite, RecordsGiveExactText)
{
    sitetest::SiteFixture site;
    for (const StyleCase& c : StyleCases()) {
        // The setting lives in the shared configuration, so it is set for every case; otherwise
        // the value of the radius case would carry over to those after it.
        SiteServices().GetConfig().cssVendorPrefixes = c.vendorPrefixes;
        CElemeBaseAttrModel e;
        e.serialName = L"b1";
        c.setUp(e);
        CStyleWrite writer;
        std::wstring rule, attrText, selector, classList, extra;
        writer.WriteRule(e, rule, attrText, selector, classList, extra);
        EXPECT_EQ(rule, c.rule) << c.name;
        EXPECT_EQ(attrText, c.attrText) << c.name;
    }
}

TEST(StyleWrite, TransitionPrefixesComeInFourGroups)
{
    sitetest::SiteFixture site;
    SiteServices().GetConfig().cssVendorPrefixes = 1;
    CElemeBaseAttrModel e;
    // One transition is enough: a count of 1 and a value to copy.
    e.transitions = std::make_unique<std::vector<TransitionRecord>>(1, Transition(L"width", 1.0f));
    CStyleWrite writer;
    std::wstring decls, extra;
    writer.WriteElementStyle(e, decls, extra);
    size_t webkit = decls.find(L"-webkit-transition-property"), moz = decls.find(L"-moz-transition-property");
    size_t o = decls.find(L"-o-transition-property"), ms = decls.find(L"-ms-transition-property");
    // npos is the largest size_t, so a missing earlier group breaks the chain of comparisons by
    // itself; only the last one needs its own check.
    EXPECT_TRUE(webkit < moz && moz < o && o < ms && ms != std::wstring::npos) << decls;
    // The webkit delay standing before the first moz name shows that the properties are grouped by
    // prefix, not the prefixes by property.
    EXPECT_LT(decls.find(L"-webkit-transition-delay"), moz);
}

TEST(StyleWrite, EveryDeclarationWithoutPrefixesIsOneChromiumSupports)
{
    SITE_REQUIRE_TOOL("chromium");
    sitetest::SiteFixture site;
    // Chromium refuses names such as those with -moz-, so prefixes must be off for the check to
    // mean anything.
    SiteServices().GetConfig().cssVendorPrefixes = 0;
    std::string checks;
    for (const StyleCase& c : StyleCases()) {
        CElemeBaseAttrModel e;
        e.serialName = L"b1";
        c.setUp(e);
        CStyleWrite writer;
        std::wstring decls, extra;
        // This call gives the declarations without selector and braces, so the text can be cut at
        // its semicolons.
        writer.WriteElementStyle(e, decls, extra);
        std::vector<std::wstring> parts;
        SplitString(parts, decls, L";", true);
        for (const std::wstring& part : parts) {
            // Cutting at the first colon leaves any later colon in the value.
            const size_t colon = part.find(L':');
            ASSERT_NE(colon, std::wstring::npos) << os::ToUtf8(part);
            checks += "check(" + Quoted(part.substr(0, colon)) + "," + Quoted(part.substr(colon + 1)) + ");\n";
        }
    }
    // The page gathers refused declarations behind bad=. The pre element starts out empty, so a
    // script that fails to parse or stops early leaves no bad= and fails the test, rather than
    // looking like a page with nothing refused.
    const std::string page = "<!DOCTYPE html><html><body><pre id=\"bad\"></pre><script>\nvar bad = [];\n"
                             "function check(p, v) { if (!CSS.supports(p.trim(), v.trim())) bad.push(p + ':' + v); }\n"
        + checks + "document.getElementById('bad').textContent = 'bad=' + bad.join('|');\n</script></body></html>";
    tavrotest::WriteFileBytes(site.Folder() / "supports.html", page);
    const std::string dom = sitetest::RunChromium(site.Folder(), "--dump-dom", "file://" + (site.Folder() / "supports.html").string());
    EXPECT_NE(dom.find("<pre id=\"bad\">bad=</pre>"), std::string::npos) << dom;
}

// A canvas that spaces the lines of a font of size s by s + 7 pixels.
class SpacingServices : public CSiteServices {
public:
    // The added 7 lets a line height tell which font size it came from: 14 gives 21, 16 gives 23,
    // 20 gives 27 and 30 gives 37.
    int GetTextLineHeight(const CFontStyle& font) override { return font.size + 7; }
};

TEST(StyleWrite, TextStatesTheLineSpacingOfTheCanvas)
{
    SpacingServices services;
    SetAppServices(&services);
    {
        sitetest::SiteFixture site;
        // The project, the parent and the link kind get different sizes, so that a size taken from
        // the wrong source shows in the number.
        site.Project().defaultFont.size = 14;
        sitetest::TestPage page;
        CElemeBaseAttrModel* parent = page.Add(ElemeKind::Div, 0, 0, 300, 200, L"p");
        parent->font = std::make_unique<CFontStyle>();
        parent->font->size = 20;
        // Has text but no font of its own; it is checked after the table, since the table's
        // elements have no parent.
        CElemeBaseAttrModel* inherits = page.Add(ElemeKind::Div, 0, 0, 100, 50, L"c", parent);
        inherits->text = L"inherits the parent's size";
        CFontStyle headings;
        headings.size = 30;
        // The writers below receive its address, so it has to outlive them.
        const CStyleWrite::KindFonts kindFonts{{ElemeKind::Link, headings}};
        struct Case {
            const char* name;
            int kind;
            const wchar_t* text;
            std::function<void(CElemeBaseAttrModel&)> setUp;
            const wchar_t* expected;  // the declaration, or null for none
        };
        // The first four cases follow the size from project to element to kind and then a line
        // height set outright, which is written as 30 without the canvas's spacing. The last three
        // must give no line-height at all.
        const Case cases[] = {
            {"the project's size", ElemeKind::Div, L"text", [](CElemeBaseAttrModel&) {}, L"line-height:21px;"},
            {"its own size", ElemeKind::Div, L"text",
                [](CElemeBaseAttrModel& e) {
                    e.font = std::make_unique<CFontStyle>();
                    e.font->size = 16;
                },
                L"line-height:23px;"},
            {"its kind's size", ElemeKind::Link, L"text", [](CElemeBaseAttrModel&) {}, L"line-height:37px;"},
            {"a line height of its own", ElemeKind::Div, L"text",
                [](CElemeBaseAttrModel& e) {
                    e.font = std::make_unique<CFontStyle>();
                    e.font->lineHeight = Px(30);
                },
                L"line-height:30px;"},
            {"no text", ElemeKind::Div, L"", [](CElemeBaseAttrModel&) {}, nullptr},
            {"a button centres its caption", ElemeKind::Button, L"OK", [](CElemeBaseAttrModel&) {}, nullptr},
            {"a text box centres its line", ElemeKind::TextInput, L"value", [](CElemeBaseAttrModel&) {}, nullptr},
        };
        for (const Case& c : cases) {
            CElemeBaseAttrModel e;
            e.kind = c.kind;
            e.text = c.text;
            c.setUp(e);
            CStyleWrite writer;
            writer.kindFonts = &kindFonts;
            std::wstring decls, extra;
            writer.WriteElementStyle(e, decls, extra);
            const size_t first = decls.find(L"line-height:");
            if (!c.expected) {
                EXPECT_EQ(first, std::wstring::npos) << c.name << ": " << os::ToUtf8(decls);
                continue;
            }
            EXPECT_NE(decls.find(c.expected), std::wstring::npos) << c.name << ": " << os::ToUtf8(decls);
            // A second declaration would override the first in a browser, so the expected one must
            // also be alone.
            EXPECT_EQ(decls.find(L"line-height:", first + 1), std::wstring::npos) << c.name << ": " << os::ToUtf8(decls);
        }
        CStyleWrite writer;
        std::wstring decls, extra;
        // The size comes from the parent: 20 + 7 is 27, where the project's font would have given
        // 14 + 7 = 21.
        writer.WriteElementStyle(*inherits, decls, extra);
        EXPECT_NE(decls.find(L"line-height:27px;"), std::wstring::npos) << os::ToUtf8(decls);
    }
    // The inner block has already ended the fixture's life. The pointer is cleared while services
    // still exists, so that later tests do not reach a destroyed object.
    SetAppServices(nullptr);
}

// A browser sets a line's baseline by its first face's metrics: text in a
// chosen regular face is set in that face under a name that carries the
// canvas's metrics, its ascent taken with the Chinese fallback.
TEST(StyleWrite, TextInAChosenRegularFaceSitsOnTheCanvasBaseline)
{
    sitetest::SiteFixture site;
    struct Case {
        const char* name;
        const wchar_t* family;
        int weight;
        int italic;
        std::wstring named;  // the face the name stands for, empty for none
        std::wstring list;   // the family list after the name
    };
    // Weight Unset and italic -1 mean that nothing was chosen, and count as regular just like
    // Normal and 0. The second row shows that the new name takes the face's own spelling, while
    // the list after it keeps the words the element used.
    const Case cases[] = {
        {"a chosen face", L"DejaVu Sans", FontWeight::Unset, -1, L"DejaVu Sans", L"'DejaVu Sans'"},
        {"a face in other words", L"dejavu sans", FontWeight::Normal, 0, L"DejaVu Sans", L"'dejavu sans'"},
        {"a face drawn with another", L"宋体", FontWeight::Unset, -1, L"", L""},
        {"no face chosen", L"", FontWeight::Unset, -1, L"", L""},
        {"bold", L"DejaVu Sans", FontWeight::Bold, -1, L"", L""},
        {"a bold weight", L"DejaVu Sans", 700, -1, L"", L""},
        {"italic", L"DejaVu Sans", FontWeight::Unset, 1, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElemeBaseAttrModel e;
        e.kind = ElemeKind::Div;
        e.text = L"text";
        e.font = std::make_unique<CFontStyle>();
        e.font->family = c.family;
        e.font->weight = c.weight;
        e.font->italic = c.italic;
        CStyleWrite writer;
        std::wstring decls, extra;
        writer.WriteElementStyle(e, decls, extra);
        // Without a name of its own the text must leave no trace of one, neither in the
        // declarations nor as a font face in extra.
        if (c.named.empty()) {
            EXPECT_EQ(decls.find(L"canvas lines"), std::wstring::npos) << os::ToUtf8(decls);
            EXPECT_EQ(extra, L"");
            continue;
        }
        const std::wstring name = L"'" + c.named + L" canvas lines'";
        EXPECT_NE(decls.find(L"font-family:" + name + L"," + c.list + L";"), std::wstring::npos) << os::ToUtf8(decls);
        // The face is sought under two local names, the plain one and the one with Regular. The
        // element's own family still follows in the list, so the text has a fallback if neither is
        // found.
        const std::wstring face = L"@font-face{font-family:" + name + L";src:local('" + c.named + L"'),local('"
            + c.named + L" Regular');ascent-override:";
        // rfind from position 0 matches at the very start only. This has to stop the test on
        // failure, because the next line reads a number right behind this text.
        ASSERT_EQ(extra.rfind(face, 0), 0u) << os::ToUtf8(extra);
        // stod reads up to the percent sign. The override is relative to the font size, so a value
        // above 100 means an ascent taller than the font size itself.
        EXPECT_GT(std::stod(extra.substr(face.size())), 100.0) << os::ToUtf8(extra);
        EXPECT_NE(extra.find(L"line-gap-override:0%;}"), std::wstring::npos) << os::ToUtf8(extra);
    }
}

TEST(StyleWrite, AQuoteOrBackslashInAFamilyCannotEndItsString)
{
    sitetest::SiteFixture site;
    CElemeBaseAttrModel e;
    e.kind = ElemeKind::Div;
    e.text = L"text";
    e.font = std::make_unique<CFontStyle>();
    // The name itself is Bob's\Face} with one backslash. Left as they are, the quote would end the
    // CSS string and the brace would close the rule.
    e.font->family = L"Bob's\\Face}";
    CStyleWrite writer;
    std::wstring decls, extra;
    writer.WriteElementStyle(e, decls, extra);
    // The quote and the backslash each gain a backslash; the brace needs none while it stays
    // inside the string.
    EXPECT_EQ(decls.rfind(L"font-family: 'Bob\\'s\\\\Face}'", 0), 0u) << os::ToUtf8(decls);
}

TEST(StyleWrite, StructuralSelectorsWithoutDefaultClassNames)
{
    sitetest::SiteFixture site;
    SiteServices().GetConfig().defaultClassNames = 0;
    tavrotest::ScriptedPrompts prompts;
    sitetest::TestPage page;
    CElemeBaseAttrModel* parent = page.Add(ElemeKind::Div, 0, 0, 300, 100, L"p");
    CElemeBaseAttrModel* a = page.Add(ElemeKind::Div, 0, 0, 10, 10, L"row", parent);
    CElemeBaseAttrModel* b = page.Add(ElemeKind::Div, 20, 0, 10, 10, L"row", parent);
    CElemeBaseAttrModel* lost = page.Add(ElemeKind::Div, 40, 0, 10, 10, L"row", parent);
    // Counts the classes and tags among the parent's children, so it has to run after all three
    // have been added.
    CountClassAndTagUse(parent->nameIndex.classNames, parent->nameIndex.tagNames, parent->children);
    b->arrangement = Arrangement::FloatRight;
    lost->arrangement = Arrangement::FloatRight;
    // Changed after Add, so the row still counts three elements while this one names a row that
    // the map does not have.
    lost->rowId = L"nowhere";
    // The writer word is the child's index: a is written as nth-child(1), and lost falls back to
    // its 3. b is given none, as its index is worked out from its row: 3 - 1 = 2.
    a->SetWriterWord(1);
    lost->SetWriterWord(3);
    // Each call uses a new writer, because the parent selector, the count of float-right elements
    // before this one and the row map are inputs that must be in place before WriteRule.
    auto selectorOf = [&](CElemeBaseAttrModel& e, int floatRightCount) {
        CStyleWrite writer;
        writer.parentSelector = L"body>div";
        writer.floatRightCount = floatRightCount;
        writer.rowMap = &page.rows;
        std::wstring rule, attrText, selector, classList, extra;
        writer.WriteRule(e, rule, attrText, selector, classList, extra);
        return selector;
    };
    EXPECT_EQ(selectorOf(*a, 0), L"body>div>div:nth-child(1)");
    EXPECT_EQ(selectorOf(*b, 1), L"body>div>div:nth-child(2)");  // three in the row, one float-right before it
    // Checked before the last call, so that the message expected at the end can come from the lost
    // element alone.
    EXPECT_TRUE(prompts.Texts().empty());
    // A float-right element without a row is reported and keeps its index.
    EXPECT_EQ(selectorOf(*lost, 0), L"body>div>div:nth-child(3)");
    // Comparing the whole list shows that the missing row is reported once, and with nothing else.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"无法找到ROWID"}));
}

}
