#pragma once
// Copies the selected elements of a page to the clipboard and pastes what
// the clipboard holds: the program's own elements, plain text, image files
// and a bitmap (saved into the project as a JPEG file). Every paste makes new
// elements with new ids after the target container's content, selects them
// and is one undo step. A short-lived object made for one command.
#include <optional>
#include <string>

#include "model/CElementList.h"
#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CPageView;

class CClipImport {
public:
    // The private format's name; its block is an id into the clipboard's
    // object table, so a block of another process is never taken for a list.
    static constexpr wchar_t kFormatName[] = L"TAVROSoft";

    // The copied elements, owned; shared by every paste of one copy.
    struct CopyList {
        CElementList elements;
        CopyList() = default;
        CopyList(const CopyList&) = delete;
        CopyList& operator=(const CopyList&) = delete;
        ~CopyList();
    };

    explicit CClipImport(CPageView* view);

    // Nothing happens (and the clipboard keeps what it held) without a
    // selection; a copy replaces the previous one.
    bool Copy();
    // The first format present wins: elements, text, files, bitmap.
    bool Paste();
    // The clipboard offers elements, text or a bitmap.
    static bool CanPaste();

    // Inserts the list into the page. With copyElements the list stays the
    // caller's and copies go in; otherwise its elements move into the page.
    void PasteElements(CElementList& list, bool copyElements);
    bool ImportImageFile(const std::wstring& path, bool copyIntoProject);
    bool PasteText(const std::wstring& text);
    // The clipboard bitmap (a header, its colour table and pixels) as a
    // bitmap file; none when the header's sizes overrun the block.
    static std::optional<std::string> DibToBitmapFile(const std::string& block);
    static bool SaveDibAsJpeg(const std::string& block, const std::wstring& path);

private:
    bool PastePrivate();
    bool PasteFiles();
    bool PasteDib();
    static void CopyElements(CElementList& target, const CElementList& source);
    static void CloneChildren(CElemeBaseAttrModel& parentCopy, const CElementList& sourceChildren);
    void RenewRowIds(const CElementList& elements);
    void RenewChildRowIds(CElemeBaseAttrModel& parent);
    void CreateTextElement(const std::wstring& text, CElementList& destination, CElemeBaseAttrModel* owner,
                           const CIntRect& rect, CIntRect repaint);

    CPageView* view_;
};
