// The referenced-files text of JavaScript events, the comparison of the
// library dialog, the maker's page address and the on-event names.
#include "dynamic/DomEventNames.h"
#include "dynamic/ScriptEventFiles.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/TextHelpers.h"

#include <gtest/gtest.h>

using Paths = std::vector<std::wstring>;

TEST(ScriptEventFiles, LinesAreSortedByExtensionAndNormalised)
{
    ScriptEventRecord record;
    // An old entry shows that parsing replaces the lists and does not add to them: "/old.js" is
    // gone afterwards.
    record.scripts = {L"/old.js"};
    // Each line loses its blanks and closing semicolon, gets forward slashes, a leading slash and
    // lower case, and then goes to a list by its extension: "\Scripts/App.JS;" becomes
    // "/scripts/app.js". Lines of other kinds are dropped, such as notes.txt. So is
    // "dir.v2/readme", where the dot belongs to the folder and the file has no extension.
    ParseReferencedFiles(L"\\Scripts/App.JS;\r\n  /Styles/A.css  \r\nlogo.PNG\r\n\r\nnotes.txt\r\n"
                         L"a.js;\r\nA.JS\r\nphoto.jpeg\r\ndir.v2/readme\r\n",
                         record, true);
    EXPECT_EQ(record.scripts, (Paths{L"/scripts/app.js", L"/a.js", L"/a.js"})) << "a path typed twice stays twice";
    EXPECT_EQ(record.stylesheets, (Paths{L"/styles/a.css"}));
    EXPECT_EQ(record.images, (Paths{L"/logo.png", L"/photo.jpeg"}));

    // With false the picture line is ignored, and the pictures left from the first call are
    // cleared as well.
    ParseReferencedFiles(L"logo.png\r\nmenu.js\r\n", record, false);
    EXPECT_TRUE(record.images.empty()) << "the element dialog takes scripts and stylesheets only";
    EXPECT_EQ(record.scripts, (Paths{L"/menu.js"}));
}

TEST(ScriptEventFiles, TextListsStylesheetsScriptsThenPictures)
{
    ScriptEventRecord record;
    record.scripts = {L"/scripts/app.js"};
    record.stylesheets = {L"/styles/a.css"};
    record.images = {L"/logo.png"};
    // Each path ends with a semicolon and a line break, the last one too, which is a form
    // ParseReferencedFiles takes back.
    EXPECT_EQ(FormatReferencedFiles(record, true), L"/styles/a.css;\r\n/scripts/app.js;\r\n/logo.png;\r\n");
    EXPECT_EQ(FormatReferencedFiles(record, false), L"/styles/a.css;\r\n/scripts/app.js;\r\n");
}

TEST(ScriptEventFiles, APickedFileIsAddedOnce)
{
    // Returns only the line to append, with forward slashes and in lower case. No leading slash is
    // added here; parsing does that later.
    EXPECT_EQ(ReferencedFileLine(L"", L"scripts\\Menu.js"), L"scripts/menu.js;\r\n");
    // The file is already listed in other letter case, so the result is empty and nothing is to be
    // appended.
    EXPECT_EQ(ReferencedFileLine(L"Scripts/MENU.js;\r\n", L"scripts/menu.js"), L"");
}

TEST(ScriptEventFiles, LibraryComparisonTrimsButKeepsCase)
{
    ScriptEventRecord a;
    a.name = L"Menu";
    a.script = L"go();";
    a.scripts = {L"/a.js"};
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(ScriptEventRecord&);
        bool same;
    };
    // Each row changes one field of a copy, so the verdict can be traced to that field. Blanks
    // around the script and the case of file paths do not count; the case of the name does.
    const Case cases[] = {
        {"surrounding blanks", [](ScriptEventRecord& r) { r.script = L"  go();\r\n"; }, true},
        {"file case", [](ScriptEventRecord& r) { r.scripts = {L"/A.JS"}; }, true},
        {"name case", [](ScriptEventRecord& r) { r.name = L"menu"; }, false},
        {"another file", [](ScriptEventRecord& r) { r.scripts = {L"/b.js"}; }, false},
        {"global script", [](ScriptEventRecord& r) { r.globalScript = L"x"; }, false},
        {"description", [](ScriptEventRecord& r) { r.description = L"x"; }, false},
    };
    for (const Case& c : cases) {
        ScriptEventRecord b = a;
        c.change(b);
        EXPECT_EQ(IsSameLibraryEvent(b, a), c.same) << c.what;
    }
}

TEST(ScriptEventFiles, PluginPageOnlyForHttpAddressAndHexId)
{
    const std::wstring id = L"0123456789ABCDEF0123456789abcdef";
    struct Case {
        std::wstring site;
        std::wstring id;
        std::wstring address;
    };
    // An address is the site, "/plugin/" and the id as given, with its case kept. Schemes other
    // than http and https are refused, as is a site with a blank in it. The last id is again 32
    // characters long, because one digit is cut and a "g" added, so it fails for its characters
    // and not for its length.
    const Case cases[] = {
        {L"https://plugins.example.test", id, L"https://plugins.example.test/plugin/" + id},
        {L"http://example.test", id, L"http://example.test/plugin/" + id},
        {L"javascript:alert(1)", id, L""},
        {L"", id, L""},
        {L"file:///etc", id, L""},
        {L"https://a.test x", id, L""},
        {L"https://plugins.example.test", L"../x", L""},
        {L"https://plugins.example.test", id.substr(1) + L"g", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluginPageAddress(c.site, c.id), c.address) << std::string(c.site.begin(), c.site.end());
}

TEST(DomEventNames, ItemsAndTheirDomNames)
{
    // Asserted because the next line takes the first item.
    ASSERT_EQ(PageEventItems().size(), 1u);
    EXPECT_EQ(DomEventName(PageEventItems()[0]), L"load");
    // Copied into a vector so that the whole list and its order are compared at once.
    const std::vector<std::wstring> items(ElementEventItems().begin(), ElementEventItems().end());
    EXPECT_EQ(items, (Paths{L"OnClick", L"OnDblclick", L"OnMouseOver", L"OnMouseOut", L"OnMouseDown", L"OnMouseMove",
                            L"OnMouseUp", L"OnBlur", L"OnChange", L"OnError", L"OnFocus", L"OnKeyDown", L"OnKeyPress",
                            L"OnKeyUp", L"OnSelect", L"OnSubmit", L"OnReset"}));
    // Every DOM name is the item without "On", in lower case.
    for (const std::wstring& item : items)
        EXPECT_EQ(DomEventName(item), LowerCaseAZ(item.substr(2))) << std::string(item.begin(), item.end());
    // An unknown or differently written item gives an empty name, so a caller has to expect one.
    EXPECT_EQ(DomEventName(L"onclick"), L"") << "compared exactly";
    EXPECT_EQ(DomEventName(L"OnWheel"), L"");
}
