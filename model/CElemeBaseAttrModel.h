#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CBoxSides.h"
#include "model/CColorRGBA.h"
#include "model/CElemeNameIndex.h"
#include "model/CElementList.h"
#include "model/CFloatPair.h"
#include "model/CHandleRect.h"
#include "model/CIntRect.h"
#include "model/CPaintedFont.h"
#include "model/CUnitValue.h"
#include "model/ElemeKind.h"
#include "model/EventPropertyRecord.h"
#include "model/NamedValue.h"
#include "model/ScriptEventRecord.h"
#include "model/TagComponentRef.h"
#include "model/animation/CAnimTriggerMap.h"

class CD2DImageHolder;
class CFunCallRecord;
class CElementDraw;
class CPageSide;
class CWorkView;
struct CAnimationData;
struct CDataSourceBinding;
struct CElemeGeometrySnapshot;
struct CElemeItemLink;
struct CElemeOutline;
struct CFontStyle;
struct CImageAttr;
struct CIntPair;
struct CPageData;
struct CStyleTable;
struct CTChangeInfo;
struct CTransformCache;
struct TransitionRecord;

// Running number and prefix handed out to class-less elements at save.
struct CSerialCounter {
    int count = 0;
    std::wstring prefix;
};

// One element of a design page. Its members are read and written directly
// by the canvas, the layout engine, the undo actions, the panes and the
// store; the operations below carry the rules those callers share. While a
// draw object is attached it is the authority for geometry, text and input
// type. The element owns its style and font in every case and binds them to
// its draw object.
class CElemeBaseAttrModel {
public:
    std::unique_ptr<CStyleTable> style;
    std::unique_ptr<CFontStyle> font;  // null: inherited
    CAnimTriggerMap triggers;
    std::map<std::wstring, std::wstring> envMap;
    std::map<std::wstring, ScriptEventRecord> jsEvents;  // by DOM event name
    bool floatLeft = false;
    CIntRect outerRect;  // page units, while no draw object is attached
    CIntRect localRect;  // drawing extent relative to the element's origin
    CUnitValue width;
    CUnitValue height;
    std::wstring elementId;
    std::int32_t word1 = 0;
    std::wstring parentId;
    std::wstring layerName;
    std::int32_t kind = ElemeKind::Div;
    std::wstring className;  // a leading "+" suppresses the serial name
    std::wstring otherClassName;
    std::wstring htmlId;
    std::int32_t word2 = 0;
    std::wstring serialName;
    std::uint8_t byte1 = 0;
    bool centred = false;
    std::int32_t arrangement = Arrangement::Flow;
    std::int32_t word3 = 0;
    std::int32_t word4 = 0;
    std::uint8_t layoutByte = 0;
    std::wstring text;
    std::int32_t visible = 1;
    std::int32_t locked = 0;
    std::int32_t drawn = 1;  // not saved
    std::int32_t prioritySelect = 0;
    std::int32_t masterContainer = 0;
    std::int32_t word7 = 0;
    std::int32_t positionedChild = 0;  // not saved
    std::int32_t inputType = 0;
    std::wstring styleText;
    std::map<std::wstring, std::wstring> attributes;
    std::wstring rowId;
    std::wstring text2;
    CFloatPair offsetInParent;
    std::int32_t resizable = 1;
    std::int32_t rightOverflow = 0;
    std::int32_t leftOverflow = 0;
    CUnitValue length1;
    CUnitValue length2;
    CUnitValue length3;
    bool widthResizable = true;
    bool heightResizable = true;
    std::int32_t word9 = 1;
    std::vector<TagComponentRef> tagComponents;
    std::wstring dataTextTemplate;
    std::wstring imageDataTemplate;
    std::uint8_t nameIndexSkip = 0;
    bool componentInstance = false;
    std::int32_t divCount = 0;
    std::int32_t word10 = 0;
    bool textPlaceholder = false;
    std::wstring customTag;
    std::int32_t positioned = 0;
    std::int32_t instanceKind = ElemeKind::Div;
    std::wstring text4;
    std::unique_ptr<CElemeGeometrySnapshot> geometrySnapshot;
    CBoxSides margins;
    std::unique_ptr<CBoxSides> padding;
    std::unique_ptr<CBoxSides> position;
    CElemeBaseAttrModel* parent = nullptr;
    std::unique_ptr<CElementDraw> drawObject;
    CWorkView* canvasLink = nullptr;
    // Owned, except for a template instance whose children are the
    // template's.
    CElementList children{CElementList::Holding{}};
    std::unique_ptr<CImageAttr> imageAttr;
    CPageData* page = nullptr;
    // Shared with the project's image store: a later load that replaces
    // the stored pictures leaves these to the element.
    std::shared_ptr<CD2DImageHolder> imageHolder;
    std::shared_ptr<CD2DImageHolder> shadowImageHolder;
    std::int32_t word11 = 0;
    std::int32_t word12 = 0;
    std::int32_t word13 = 0;
    std::wstring text5;
    CElemeNameIndex nameIndex;
    std::int32_t writerWord = 0;
    // A template instance's own content (its container slots with what the
    // user put in them), owned by the instance.
    CElementList instanceContent{CElementList::Holding{}};
    std::int32_t preview = 0;  // the copy mark
    std::int32_t word15 = 0;
    std::map<std::wstring, std::wstring> dataValues;
    std::int32_t word16 = 0;
    // The layer pane shows the element's children (not saved).
    bool layerExpanded = false;
    std::int32_t word17 = -1;
    std::wstring text6;
    std::int32_t word18 = 0;
    std::int32_t word19 = 1;
    std::int32_t word20 = 0;
    std::unique_ptr<CDataSourceBinding> dataBinding;
    std::unique_ptr<CElemeItemLink> itemLink;
    std::vector<EventPropertyRecord> eventProperties;
    std::vector<NamedValue> namedValues;
    // While floating left: whether the width was max (first) and whether the
    // element was centred (second).
    std::unique_ptr<CIntPair> floatSaved;
    std::unique_ptr<CElemeOutline> outline;
    // Owned when its element is this one, else shared with that element.
    CTransformCache* transformCache = nullptr;
    std::array<CHandleRect, 9> handleRects{};
    std::int32_t defaultBorder = 1;
    std::int32_t masterCopy = 0;
    // Cleared for what a master page places on the page: never moved or
    // resized by the user. Not saved.
    std::int32_t movable = 1;
    std::unique_ptr<std::vector<TransitionRecord>> transitions;
    std::unique_ptr<CAnimationData> animation;
    std::int32_t displayBits = 1;
    bool dataMark = false;  // not saved
    std::unique_ptr<CIntPair> firstSizingPair;   // (value, mode), parent side
    std::unique_ptr<CIntPair> secondSizingPair;  // (value, mode), child side
    std::unique_ptr<CFunCallRecord> calls;
    CPaintedFont paintedFont;  // not saved; cached by the canvas paint

    CElemeBaseAttrModel();
    // An element whose id is about to be read: no id is made for it, as a
    // new one costs a call for random bytes and the stored one replaces it.
    struct IdFromFile {};
    explicit CElemeBaseAttrModel(IdFromFile);
    CElemeBaseAttrModel(const CElemeBaseAttrModel&) = delete;
    CElemeBaseAttrModel& operator=(const CElemeBaseAttrModel&) = delete;
    ~CElemeBaseAttrModel();

    // Tree links.
    void SetParent(CElemeBaseAttrModel* newParent);
    void AttachAsChild(CElemeBaseAttrModel* newParent);
    void AddChild(CElemeBaseAttrModel* child);
    std::wstring GetParentId() const;
    // Puts the element at its flow position in the list (a positioned one
    // at the tail).
    void InsertIntoList(CElementList* list);
    void AttachToParent(CElemeBaseAttrModel* newParent);
    // Whether the element may go into this one as a child, wherever it is
    // put there (drawn, moved or pasted).
    bool TakesIn(const CElemeBaseAttrModel& element) const;
    // Lays the element out again among its siblings.
    void Relayout();

    // Draw object. Attaching binds the element's style, font and padding to
    // it; the element keeps owning them.
    void SetDrawObject(std::unique_ptr<CElementDraw> draw);
    CElementDraw* GetDrawObject() const { return drawObject.get(); }
    // The page view whose canvas made the draw object; the application's
    // current view only for an element no view has drawn yet.
    CPageSide* GetPageView() const;

    // Geometry in page units, draw object first.
    int GetLeft() const;
    int GetTop() const;
    int GetRight() const;
    int GetBottom() const;
    int GetWidth() const;
    int GetHeight() const;
    CIntRect GetRect() const;
    void SetRect(int left, int top, int right, int bottom);
    CIntRect GetLocalRect(bool relative) const;
    CIntRect GetLocalRectRaw() const { return localRect; }
    void SetLocalRect(int left, int top, int right, int bottom);
    void ResetLocalRect();
    void SetLocalRectFromPage(int left, int top, int right, int bottom);
    CFloatPair GetOffsetInParent() const;
    void UpdateOffsetInParent();
    float GetOffsetX() const;
    float GetOffsetY() const;
    float GetOffsetRight() const;
    float GetOffsetBottom() const;
    int GetLeftInContainer() const;
    int GetTopInContainer() const;
    int GetRightInContainer() const;
    int GetBottomInContainer() const;
    int GetContentLeft() const;
    int GetContentTop() const;
    int GetContentRight() const;
    int GetContentBottom() const;
    int GetContentWidth() const;
    int GetContentHeight() const;
    int GetBorderLeftWidth() const;
    int GetBorderTopWidth() const;
    int GetBorderRightWidth() const;
    int GetBorderBottomWidth() const;
    int GetBorderLeftRight() const;
    int GetBorderTopBottom() const;
    float GetPaddingLeft() const;
    float GetPaddingTop() const;
    float GetPaddingRight() const;
    float GetPaddingBottom() const;
    float GetPaddingLeftRight() const;
    float GetPaddingTopBottom() const;
    float GetMarginLeft() const;
    float GetMarginTop() const;
    float GetMarginRight(bool clampNegative) const;
    float GetMarginBottom() const;
    // Moves the element, its draw object and its descendants' draw objects.
    void MoveBy(int dx, int dy);
    // Grows the element by (dx, dy) at its right-bottom corner, or at its
    // left-top corner when asked.
    void Resize(int dx, int dy, bool fromLeftTop);
    // The same, then the change is posted to the current page's layout queue.
    void MoveBy(int dx, int dy, std::unique_ptr<CTChangeInfo> info);
    void Resize(int dx, int dy, std::unique_ptr<CTChangeInfo> info, bool fromLeftTop);
    void ShiftX(int dx);
    void ShiftY(int dy);
    // The canvas drag steps and ends. A live step moves the draw object and
    // the outer rectangle only; the descendants follow at the drag end.
    void ShiftDrawn(float dx, float dy);
    // Where an element that did not move live stands once a drag by
    // (dx, dy) ends.
    void PlaceAfterDrag(float dx, float dy);
    // A resize step moves edges of the drawn box: the left (top) edge moves
    // the box and narrows it, the right (bottom) edge widens it.
    void MoveDrawnEdges(float left, float top, float right, float bottom);
    // The width (height) value takes the drawn content size, a percentage
    // staying a percentage of the container.
    void StoreContentSize(bool widthChanged, bool heightChanged);
    bool HitTest(const CIntRect& rect, int pageX, int pageY, int windowX, int windowY);
    bool IsInViewport() const;

    // Lengths as CSS text.
    // The offset a pane shows as left (top): the position block's for a
    // positioned element, else the margin; an unset one is first worked out
    // from where the element stands.
    std::wstring GetLeftText();
    std::wstring GetTopText();
    // A float-right element's unset right margin is first worked out too.
    std::wstring GetMarginRightText();
    std::wstring GetWidthText();
    std::wstring GetHeightText();
    // By edit code: 1 left, 2 top, 100 width, 101 height; empty otherwise.
    std::wstring GetPositionText(int code);

    // Style, text and identity.
    CStyleTable* GetStyleTable(bool create);
    const CStyleTable* GetStyleTable() const;
    // Replaces the style (or font) and binds the new one to the draw object;
    // returns the previous one to the caller.
    std::unique_ptr<CStyleTable> SetStyleTable(std::unique_ptr<CStyleTable> newStyle);
    CFontStyle* GetFont() const;
    std::unique_ptr<CFontStyle> SetFont(std::unique_ptr<CFontStyle> newFont);
    // Replaces the padding block and binds it to the draw object.
    void SetPadding(std::unique_ptr<CBoxSides> newPadding);
    std::wstring GetText() const;
    void SetText(const std::wstring& newText);
    std::int32_t GetInputType() const;
    CColorRGBA GetBackgroundColor() const;
    const std::wstring& GetId() const { return elementId; }
    const std::wstring& GetLayerName() const { return layerName; }
    // A copy the data preview made for a row; the preview's restore deletes
    // it. Stored with the page, so a page saved during the preview keeps it.
    bool IsPreviewCopy() const { return preview != 0; }
    void SetPreviewCopy(bool copy) { preview = copy ? 1 : 0; }
    // Set while the data preview shows rows in the element (a list's row
    // template, its descendants and every copy); never stored.
    bool HasDataMark() const { return dataMark; }
    void SetDataMark(bool marked) { dataMark = marked; }
    std::map<std::wstring, std::wstring>& GetEnvMap() { return envMap; }
    std::wstring GetTagName() const;
    void AssignSerialName(CSerialCounter& counter);
    void SyncFromDrawObject();
    bool IsEditBlocked() const;

    // Predicates.
    bool IsPositioned() const { return positioned != 0; }
    bool IsFloatLeft() const { return floatLeft; }
    bool IsFloatMode() const;
    bool IsFloating() const;
    bool IsFloatInMinParent() const;
    int GetWidthSizing() const;
    bool IsWidthMax() const { return width.unit == UnitCode::Max; }
    bool IsWidthMin() const { return width.unit == UnitCode::Min; }
    bool IsWidthMaxOrMin() const { return IsWidthMax() || IsWidthMin(); }
    bool IsHeightAuto() const;
    bool IsWidthAutoAnchored() const;
    bool IsHeightAutoAnchored() const;
    bool IsContentSized() const;
    bool IsFormInput() const;
    bool CanHoldChildren(bool textCounts) const;
    bool CanHoldText() const;
    bool IsChildlessBox() const;
    bool IsDisplayed() const { return visible != 0 && drawn != 0; }
    bool IsSelectable() const { return visible != 0 && locked == 0; }

    // Setters with a rule.
    void SetFloatLeft(bool flag) { floatLeft = flag; }
    void SetLayoutByte(std::uint8_t value) { layoutByte = value; }
    void SetWriterWord(std::int32_t value) { writerWord = value; }
    void FixMaxWidth(bool asked);
    void InheritDefaultBorder();
    void FreeFloatWords();

    // Recomputes a positioned element's offsets from where it is drawn.
    void SyncPositionBlock(bool fixWidth, bool create);
    // A box just drawn on the canvas keeps its size and place in its style:
    // width and height in pixels, and either its position block or, in the
    // flow, the left and top margins that put it where it was drawn after
    // the elements before it in its list (siblings); beside boxes of its
    // row it floats left, and so do they.
    void TakeDrawnGeometry(CElementList& siblings);
    void SaveGeometrySnapshot();
    // What a snapshot saved now would hold.
    CElemeGeometrySnapshot CurrentGeometry() const;
    // The room a text element has to grow to the right (or, floating right,
    // to the left) inside its containers.
    int GetFreeExtentInContainer() const;

    // Transformed outline.
    void UpdateTransformCache();
    void RefreshTransformCache();
    void SetTransformCache(CTransformCache* cache);
    void BuildOutlineFromCache();
    void MapOutlineToView(bool withBounds);

private:
    // Where the element sits in the holding list that took it last; only
    // that list writes it.
    friend class CElementList;
    CElementList::Place listPlace_;

    std::wstring OffsetText(CUnitValue CBoxSides::*side);
    int SideBorderWidth(const CBorderSide CBorderStyle::*side) const;
    float PaddingSide(const CUnitValue CBoxSides::*side) const;
};
