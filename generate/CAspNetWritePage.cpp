/*
 * Writes a page's directive and the C# class behind it, in one of two layouts chosen by the site
 * configuration: code inside the page's own script block, or in a separate .aspx.cs file.
 * WritePageHeader serves both layouts, and WriteCodeBehind adds the separate file or does nothing
 * when the code is inline. Master and template pages also get a class under App_Code from
 * WritePageClassFile, which exactly one of the two writes in either layout. The page's code has to
 * be collected before class text is built, so each path calls CollectPageCode first, and a flag
 * keeps that to one run.
 */
#include "generate/CAspNetWrite.h"

#include "generate/CSiteServices.h"
#include "model/CPageData.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "store/CConfigStore.h"

namespace {

constexpr size_t kMasterExtensionLength = 5;  // ".mqel"
constexpr const wchar_t* kTemplateSuffix = L"_tmp";

std::wstring Usings(std::initializer_list<const wchar_t*> names)
{
    std::wstring text;
    for (const wchar_t* name : names)
        text += L"using " + std::wstring(name) + L";\r\n";
    return text;
}

// The members and load method of a page that only hands over to its
// template object.
std::wstring TemplateHandOver(const std::wstring& pageClass, const std::wstring& key)
{
    // Must be the same name the expression builders put before their accesses on template pages.
    // It is declared protected because the class generated from the markup derives from this one
    // and reads it.
    const std::wstring object = L"_" + key + L"_tmp";
    return L"\tprotected " + pageClass + L"TemplatePage " + object + L" { get; private set; }\r\n"
           L"\tprotected void Page_Load(object sender, EventArgs e) {\r\n"
           L"\t    " + object + L" = new " + pageClass + L"TemplatePage();\r\n"
           L"\t    " + object + L".AddPage(this);\r\n"
           L"\t    " + object + L".Exec();\r\n"
           L"\t}\r\n";
}

}

void CAspNetWrite::CollectPageCode()
{
    if (pageCodeCollected_)
        return;
    // Set before the work starts, so a nested call returns at once; a collection that throws is
    // not repeated either.
    pageCodeCollected_ = true;
    CreateOutputFolders();
    CollectPageRefs();
}

bool CAspNetWrite::InlinePageCode() const
{
    return SiteServices().GetConfig().iisExpress.pageCodePlacement != 0;
}

std::wstring CAspNetWrite::MasterClassRef(const std::wstring& masterPagePath)
{
    // A path no longer than the extension gives an empty name instead of letting the unsigned
    // subtraction wrap around. For "main.mqel", 9 - 5 keeps the four characters "main".
    const size_t keep = masterPagePath.size() > kMasterExtensionLength ? masterPagePath.size() - kMasterExtensionLength : 0;
    // The result has to equal the class name WritePageClassFile makes with PathToClassName, or the
    // page would inherit from a class that does not exist.
    std::wstring name = Capitalize(TrimPathSeparators(masterPagePath.substr(0, keep)));
    for (wchar_t& ch : name)
        if (ch == L'\\' || ch == L'/')
            ch = L'_';
    return L"QVServers.Pages." + name + L"MasterPage";
}

std::wstring CAspNetWrite::PageClassBody(const std::wstring& head, bool templatePage) const
{
    // A template page's own class just creates the template object and starts it; the collected
    // code goes into the TemplatePage class instead. In both cases the class brace opened by head
    // is left for the caller to close.
    if (templatePage)
        return head + TemplateHandOver(PathToClassName(page->filePath), OwnTemplateKey());
    return PageClassText(L"", head, L"\tprotected void Page_Load(object sender, EventArgs e) {\r\n", L"\t}\r\n", L"");
}

void CAspNetWrite::WritePageHeader(std::wstring& out)
{
    if (!page)
        return;
    // A master page's class is compiled from App_Code, so the directive has Inherits but no
    // CodeFile. Automatic event wiring is off because the class loads through its OnInit override.
    if (page->pageType == PageType::Master) {
        out += L"<%@ Page Language=\"C#\" AutoEventWireup=\"false\" EnableViewState=\"false\" "
               L"Inherits=\"QVServers.Pages." + PathToClassName(page->filePath) + L"MasterPage\" %>\r\n\r\n";
        CollectPageCode();
        // With inline code WriteCodeBehind returns early, so the class file has to be written
        // here; in the other layout it is written there.
        if (InlinePageCode())
            WritePageClassFile();
        return;
    }
    if (InlinePageCode()) {
        WriteInlinePageCode(out);
        return;
    }
    CollectPageCode();
    // CodeFile and Inherits must agree with the file and class WriteCodeBehind produces: a
    // template page "index" needs index_tmp.aspx.cs and the class _index_tmp. Automatic wiring is
    // on so that Page_Load is found by its name.
    const std::wstring suffix = page->pageType == PageType::Template ? kTemplateSuffix : L"";
    out += L"<%@ Page Language=\"C#\" AutoEventWireup=\"true\" CodeFile=\"" + pageName + suffix + L".aspx.cs\" Inherits=\"_" +
           pageName + suffix + L"\" %>\r\n\r\n";
}

void CAspNetWrite::WriteInlinePageCode(std::wstring& out)
{
    CollectPageCode();
    const bool templatePage = page->pageType == PageType::Template;
    // Written with its namespace because the Import lines do not apply to the Inherits attribute;
    // WriteCodeBehind can use the short BPage thanks to its using lines.
    const std::wstring baseClass =
        page->masterPagePath.empty() ? L"QVServers.Pages.BPage" : MasterClassRef(page->masterPagePath);
    if (templatePage)
        WritePageClassFile();
    out += L"<%@ Page Language=\"C#\"  Inherits=\"" + baseClass + L"\" %>\r\n";
    out += L"<%@ Import Namespace=\"QVServers.Pages\" %>\r\n";
    out += L"<%@ Import Namespace=\"QVServers.Entity\" %>\r\n";
    out += L"<script runat=\"server\">\r\n";
    // The head is empty because ASP.NET itself makes the class around a script block.
    out += PageClassBody(L"", templatePage);
    out += L"</script>\r\n";
}

void CAspNetWrite::WriteCodeBehind()
{
    if (!page || InlinePageCode())
        return;
    CollectPageCode();
    if (page->pageType == PageType::Master) {
        WritePageClassFile();
        return;
    }
    const bool templatePage = page->pageType == PageType::Template;
    if (templatePage)
        WritePageClassFile();
    const std::wstring suffix = templatePage ? kTemplateSuffix : L"";
    const std::wstring folder = GetPageSubFolder(page->filePath, page->name);
    // Cuts at the last dot only, so "a.b.qel" keeps "a.b"; a name without a dot is used whole.
    const size_t dot = page->name.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? page->name : page->name.substr(0, dot);
    const std::wstring path =
        ProjectFolder() + L"\\HTML\\" + (folder.empty() ? L"" : folder + L"\\") + stem + suffix + L".aspx.cs";
    const std::wstring baseClass = page->masterPagePath.empty() ? L"BPage" : MasterClassRef(page->masterPagePath);
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Web", L"System.Web.UI",
                                L"System.Web.UI.WebControls", L"System.Framework.Http", L"System.Framework.Converter",
                                L"QVServers.Pages", L"QVServers.Entity"});
    text += L"\r\n";
    // The class is partial because ASP.NET adds a second part with the page's controls when it
    // compiles a CodeFile page.
    text += PageClassBody(L"public partial class _" + pageName + suffix + L" : " + baseClass + L" {\r\n", templatePage);
    text += L"}\r\n";
    EnsureParentFolder(path);
    WriteOutputFile(path, text);
}

// Expects page to be set and its code collected, as the callers here see to; it checks neither.
void CAspNetWrite::WritePageClassFile()
{
    const bool master = page->pageType == PageType::Master;
    const std::wstring kind = master ? L"MasterPage" : L"TemplatePage";
    const std::wstring pageClass = PathToClassName(page->filePath);
    const std::wstring lead = Usings({L"System", L"System.Collections.Generic", L"System.Web", L"System.Web.UI",
                                      L"System.Web.UI.WebControls", L"System.Framework.Http", L"QVServers.Pages",
                                      L"QVServers.Entity"}) +
                              L"\r\nnamespace QVServers.Pages {\r\n";
    const std::wstring classLine =
        L"public class " + pageClass + kind + L" : " + (master ? L"BPage" : L"TempletePage") + L" {\r\n";
    // A master page loads in OnInit; a template page from Exec.
    const std::wstring loadOpen = std::wstring(L"\tprotected override void OnInit(EventArgs e) {\r\n\t    base.OnInit(e);\r\n") +
                                  (master ? L"" : L"\t    Exec();\r\n\t}\r\n\r\n\tpublic void Exec() {\r\n");
    // For a template page the load text closes OnInit after its call to Exec and then opens Exec,
    // so the collected load code lands in Exec, the method the hand-over page calls. The next
    // piece closes whichever method is open, and the last one closes the class and the namespace.
    WriteOutputFile(GetAppCodePath(L"Pages") + L"\\" + pageClass + kind + L".cs",
                    PageClassText(lead, classLine, loadOpen, L"\t}\r\n", L"}\r\n}\r\n"));
}

// Makes the folder and returns the path of the template page's class file without writing the
// file. The folder is made even when there is no page, in which case the path is empty.
std::wstring CAspNetWrite::WriteTemplatePageFile()
{
    // Every missing level is made: a project not generated yet has no
    // code folder at all.
    EnsureFolderPath(ProjectFolder(), L"HTML\\App_Code\\Pages");
    const std::wstring folder = ProjectFolder() + L"\\HTML\\App_Code\\Pages";
    return page ? folder + L"\\" + GetPageClassName(*page) + L"TemplatePage.cs" : std::wstring();
}
