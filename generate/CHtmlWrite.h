#pragma once
// Turns one list of design elements into page markup, one nesting level per
// writer object; an element with children gets a child writer. While it
// writes it fills the run's generation entry: element rules, jQuery
// bindings, event functions, global script and the linked files.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generate/CFloatLineEdges.h"
#include "generate/CLanBaseWrite.h"
#include "generate/CStyleWrite.h"
#include "model/CElementList.h"
#include "model/CUnitValue.h"
#include "store/TemplateCacheEntry.h"

class CCssClassTable;
class CElemeBaseAttrModel;
struct CTemplateRecord;
struct ScriptEventRecord;

class CHtmlWrite {
public:
    using ContainerMap = std::map<std::wstring, CElemeBaseAttrModel*>;

    // classMap: the class table of the page view being written (may be
    // null), handed to every writer this one makes.
    CHtmlWrite(CCssClassTable* classMap, TemplateCacheEntry* entry, CLanBaseWrite* writer);

    void SetPageKind(int kind) { pageKind_ = kind; }
    void SetClassPrefix(const std::wstring& prefix) { classPrefix_ = prefix; }
    void SetTemplatePlaceholders(const std::wstring& classPlaceholder, const std::wstring& idPlaceholder);
    void SetParentSelector(const std::wstring& selector) { parentSelector_ = selector; }
    void SetContainerMap(ContainerMap* map) { containerMap_ = map; }
    void SetSpecialPage(int flag) { specialPage_ = flag; }
    void SetRowVariable(const std::wstring& name) { rowVariable_ = name; }
    // The fonts the canvas draws the page's text with before the elements'
    // own (CStyleWrite::pageFont, kindFonts); both outlive the writer.
    void SetTextFonts(const CFontStyle* pageFont, const CStyleWrite::KindFonts* kindFonts)
    {
        pageFont_ = pageFont;
        kindFonts_ = kindFonts;
    }
    // One tab deeper than the parent with formatted markup on.
    void SetIndent(const std::wstring& parentIndent);

    std::wstring WriteElements(const CElementList& elements);
    // margins: written in place of the element's stored ones (null: those).
    std::wstring WriteElement(CElemeBaseAttrModel& e, int floatRightCount, const CBoxSides* margins = nullptr);
    // Adds the call of a page-level script event; nothing for null.
    void WritePageEvent(const ScriptEventRecord* event);

    // Parameter references ("@name") in code mode (output tags) or string
    // mode (a concatenation of literals and bare expressions), appended to
    // out, with this writer's indentation when asked.
    void ResolvePlaceholders(const std::wstring& text, std::wstring& out, bool indent, int codeMode);
    void AddPlaceholderContext(const std::wstring& name, const std::wstring& prefix, int listFlag);
    const ValueBindingContext& FindPlaceholderContext(const std::wstring& name);
    void PreparePlaceholderContexts(const CElemeBaseAttrModel& e, CHtmlWrite& child);
    std::wstring BuildControlAttributes(const CElemeBaseAttrModel& e, const std::wstring& classList);
    bool WriteTextTemplate(const CElemeBaseAttrModel& e, std::wstring& html);
    // The top margin of C's first child that C's master container takes
    // over as its top padding, or nothing.
    std::optional<CUnitValue> GetContainerTopMargin(const CElemeBaseAttrModel& c, const ContainerMap& containers) const;
    // "sel{padding-top:...;[height:...!important;]}" into the entry's rules.
    void WriteContainerPadding(const ContainerMap& containers, const std::wstring& selector, const std::wstring& cid,
                               const CUnitValue& margin);
    // "sel{position:relative;}" when the content has positioned children
    // and the container is not positioned itself.
    void WriteContainerPosition(const ContainerMap& containers, const std::wstring& selector, const std::wstring& cid,
                                const CElemeBaseAttrModel& content);

    // The template's generated code, from the project's cache or generated
    // now; null for a template without elements or one already being
    // generated further out (it would contain itself).
    TemplateCacheEntry* GetTemplateEntry(CTemplateRecord& t, const std::wstring& idPlaceholder,
                                         const std::wstring& classPlaceholder);
    // Brings a template's scripts and files into the page run once.
    void MergeTemplateEntry(const TemplateCacheEntry& templateEntry, const std::wstring& guid);
    static void AppendMissingFiles(std::vector<std::wstring>& destination, const std::vector<std::wstring>& source);
    // The instance's attributes in place of the template root's block.
    static std::wstring InsertInstanceAttributes(const std::wstring& html, const std::wstring& attrs);
    static void CollectContainers(ContainerMap& containers, const CElementList& elements);

    // An element's text as page markup: it shows as typed ("&", "<" and ">"
    // escaped), line feeds become line breaks, a tab four blanks, and a
    // blank between two words stays a blank so the browser breaks lines
    // where the canvas does; other blanks become no-break spaces.
    static std::wstring TextToHtml(const std::wstring& text);

    // The address of a design link: page extension of the project's
    // language, root path in front unless it is an outside address.
    std::wstring ResolveHref(const std::wstring& value);

private:
    struct RowState {
        const CRowIdEntry* row = nullptr;
        int rowCounter = 0;
        int startOfRow = 1;
        size_t insertPos = 0;
        std::wstring savedParentSelector;
        int nthIndex = 0;
        int floatRightCount = 0;
        int listCount = 0;
        int wrapped = 0;
        CFloatLineEdges floats;
    };

    void BeginRow(const CElemeBaseAttrModel& e, RowState& state, std::wstring& html);
    void EndRow(const CElemeBaseAttrModel& e, RowState& state, std::wstring& html);
    void CloseWrapper(RowState& state, std::wstring& html);
    std::wstring WriteTemplateInstance(CElemeBaseAttrModel& e);
    void FillInstancePlaceholders(CElemeBaseAttrModel& e, const CTemplateRecord& t, TemplateCacheEntry& templateEntry,
                                  std::wstring& html);
    void FillInstanceContainers(CElemeBaseAttrModel& e, const CTemplateRecord& t, TemplateCacheEntry& templateEntry,
                                std::wstring& html);
    std::wstring WriteAttributes(const CElemeBaseAttrModel& e);
    void WriteImageSource(const CElemeBaseAttrModel& e, std::wstring& attrs);
    void WriteInputAttributes(const CElemeBaseAttrModel& e, std::wstring& attrs);
    void WriteBoundImageSource(const CElemeBaseAttrModel& e, std::wstring& attrs, bool& srcWritten);
    void WriteStateRules(const CElemeBaseAttrModel& e, const std::wstring& selector);
    void WriteElementEvents(CElemeBaseAttrModel& e);
    void WriteEventFunction(const ScriptEventRecord& event, std::wstring& out, bool withName);
    std::wstring ElementText(const CElemeBaseAttrModel& e);

    CCssClassTable* classMap_;
    TemplateCacheEntry* entry_;
    CLanBaseWrite* writer_;
    int pageKind_ = 0;
    std::wstring classPrefix_;
    std::wstring classPlaceholder_;
    std::wstring idPlaceholder_;
    std::wstring parentSelector_;
    ContainerMap* containerMap_ = nullptr;
    int specialPage_ = 0;
    const CFontStyle* pageFont_ = nullptr;
    const CStyleWrite::KindFonts* kindFonts_ = nullptr;
    std::wstring rowVariable_;
    std::wstring indent_;
    std::map<std::wstring, ValueBindingContext> placeholderContexts_;
    int serverLanguage_ = 0;
    std::wstring newline_;
    bool formatted_ = false;
};
