#pragma once
// Turns an element's style records into CSS: its declarations in a fixed
// order, the selector of its rule and the id and class attribute text of its
// tag. One short-lived writer per element, on the caller's thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/CBorderSide.h"
#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CRowIdEntry.h"

class CElemeBaseAttrModel;
struct CEventStyle;
struct CStyleTable;
struct TransitionRecord;

class CStyleWrite {
public:
    using RowMap = std::map<std::wstring, CRowIdEntry>;
    using KindFonts = std::map<std::int32_t, CFontStyle>;

    CStyleWrite();

    // Set by the creator before WriteRule; parentSelector holds the selector
    // for the element's children afterwards.
    std::wstring classPrefix;
    std::wstring classPlaceholder;
    std::wstring idPlaceholder;
    std::wstring parentSelector;
    int specialPage = 0;
    int floatRightCount = 0;
    // The margins written in place of the element's stored ones (null: the
    // stored ones).
    const CBoxSides* margins = nullptr;
    const RowMap* rowMap = nullptr;
    // The fonts the canvas draws the page's text with before the elements'
    // own: the page's (the project's default under the page's or its
    // master's) and those of element kinds. Null: the project's default
    // font and no kind fonts.
    const CFontStyle* pageFont = nullptr;
    const KindFonts* kindFonts = nullptr;

    // False when a length of the element's style records has a unit code
    // or a value no CSS can take (a damaged record).
    static bool HasWritableStyle(const CElemeBaseAttrModel& e);

    // "selector{declarations}\r\n", even with no declarations; empty for an
    // element written with neither id nor class.
    void WriteRule(CElemeBaseAttrModel& e, std::wstring& rule, std::wstring& attrText, std::wstring& selector,
                   std::wstring& classList, std::wstring& extra);
    void WriteElementStyle(CElemeBaseAttrModel& e, std::wstring& decls, std::wstring& extra);
    std::wstring WriteStateStyle(const CEventStyle& state, std::wstring& extra);
    void WriteFont(const CFontStyle* font, std::wstring& decls) const;
    void WriteBackground(const CStyleTable* style, std::wstring& decls) const;

private:
    std::wstring BuildIdAndClass(CElemeBaseAttrModel& e, std::wstring& classList);
    std::wstring GetStyleClass(const CElemeBaseAttrModel& e);
    std::wstring GetDescendantSelector(const CElemeBaseAttrModel& e) const;
    std::wstring GetStructuralSelector(const CElemeBaseAttrModel& e) const;
    void WriteDisplay(const CElemeBaseAttrModel& e, std::wstring& decls) const;
    void WriteHeight(const CElemeBaseAttrModel& e, std::wstring& decls) const;
    void WriteOffsets(const CBoxSides* position, std::wstring& decls) const;
    void WriteMargin(const CBoxSides& margins, const CElemeBaseAttrModel* e, std::wstring& decls) const;
    void WritePadding(const CBoxSides* padding, std::wstring& decls) const;
    void WriteFloat(const CElemeBaseAttrModel& e, std::wstring& decls) const;
    CFontStyle ResolvedFont(const CElemeBaseAttrModel& e) const;
    void WriteTextLines(const CElemeBaseAttrModel& e, std::wstring& decls, std::wstring& extra) const;
    void WriteBorder(const CElemeBaseAttrModel* e, const CStyleTable& style, std::wstring& decls) const;
    void WriteBorderSide(const CBorderSide& side, const wchar_t* suffix, std::wstring& decls) const;
    void WriteBorderRadius(const CStyleTable& style, std::wstring& decls) const;
    void WriteTransform(const CStyleTable& style, std::wstring& decls) const;
    void WriteTransitions(const std::vector<TransitionRecord>* list, std::wstring& decls) const;
    void WriteBoxShadow(const CStyleTable& style, std::wstring& decls) const;

    int vendorPrefixes_ = 0;
    int defaultClassNames_ = 1;
    std::wstring minWidthDisplay_;
    CBorderSide defaultBorder_;
    std::wstring idSelector_;
    std::wstring classSelector_;
};
