/*
 * Gives tests three things: elements filled with telltale values, a reader that lists the field
 * names in a byte record, and a deep comparison of two elements. MakeFullElement puts an element
 * together from small builders that take a seed, so elements of different seeds can be told apart.
 * ExpectSameElement goes through the same parts with one helper for each kind of value, then down
 * into the children. A field added to the model needs a value in the builder and a line in the
 * comparison, or its loss goes unnoticed.
 */
#include "support/StoreTestSupport.h"

#include "model/CElemeItemLink.h"
#include "model/CElemeOutline.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CIntPair.h"
#include "model/CPageData.h"
#include "model/TransitionRecord.h"
#include "model/animation/CEventStyle.h"
#include "model/helpers/ElementList.h"

#include <cstring>
#include <gtest/gtest.h>

namespace storetest {

namespace {

// Copied byte by byte because a field may start at any offset, where a direct int32_t read could
// be misaligned. The number is taken in the machine's byte order, and the caller makes sure that
// four bytes are there.
int32_t Load32(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Bytes of value that follow a field's name, by its type character. Type '0' carries its own
// length, which RecordKeys reads instead, and an unlisted type counts as having no value bytes.
size_t FixedSize(char type)
{
    switch (type) {
    case '1': case '2': return 4;
    case '3': return 16;
    case '4': case '8': case '9': return 8;
    case '5': return 20;
    case '6': return 0;
    case '7': return 1;
    case 'a': return 5;
    default: return 0;
    }
}

// The same number goes into value and pixel, and its whole part into intPart: Px(2.5f) would give
// 2.5, 2.5 and 2. fracPart keeps its default.
CUnitValue Px(float value)
{
    CUnitValue length;
    length.unit = UnitCode::Px;
    length.value = value;
    length.pixel = value;
    length.intPart = int(value);
    return length;
}

// Four neighbouring numbers, so that two sides swapped or one copied over another show up:
// Sides(4) holds 4, 5, 6 and 7.
CBoxSides Sides(float base)
{
    return {Px(base), Px(base + 1), Px(base + 2), Px(base + 3)};
}

// Each channel gets another multiple, so mixed-up channels differ: seed 2 gives 6, 10, 14 and 202.
// The third passes 255 first, from seed 37 on; as FullFont adds 6, an element's seed stays within
// a byte up to 30.
CColorRGBA Colour(int seed)
{
    return CColorRGBA::FromRGBA(seed * 3, seed * 5, seed * 7, 200 + seed);
}

// Allocates every optional part that ExpectSameStyle looks into. The lengths of the border sides
// and the colours shift with the seed, so two styles of different seeds do not compare equal.
// Colours use seed to seed + 5, and FullFont goes on with seed + 6.
std::unique_ptr<CStyleTable> FullStyle(int seed)
{
    auto style = std::make_unique<CStyleTable>();
    style->border.allSides = 1;
    style->border.defaultBorder = 0;
    style->border.top = {Px(1.0f + seed), 0, Colour(seed)};
    style->border.right = {Px(2.0f + seed), 1, Colour(seed + 1)};
    style->border.bottom = {Px(3.0f + seed), 2, Colour(seed + 2)};
    style->border.left = {Px(4.0f + seed), 0, Colour(seed + 3)};
    style->backgroundColor = Colour(seed + 4);
    // Text beyond ASCII, so that a narrowing or wrongly encoded string is noticed.
    style->backgroundImage = L"/images/背景" + std::to_wstring(seed) + L".png";
    style->backgroundAttachment = L"fixed";
    style->backgroundRepeat = BackgroundRepeat::RepeatX;
    style->backgroundImageId = L"img" + std::to_wstring(seed);
    style->backgroundPositionX = {PositionKey::Left, Px(5)};
    // A length beside the keyword None, where the x position has both a keyword and a length: the
    // two must survive independently of each other.
    style->backgroundPositionY = {PositionKey::None, Px(6)};
    style->backgroundSizeX = Px(50);
    style->backgroundSizeY = Px(60);
    style->positionXWord = 3;
    style->positionYWord = 4;
    style->radius = std::make_unique<CRadiusStyle>(CRadiusStyle{0, Px(1), Px(2), Px(3), Px(4)});
    style->transform = std::make_unique<CTransformStyle>();
    style->transform->version = 2;
    style->transform->transitionTime = 0.5f;
    style->transform->rotate = 30.0f + seed;
    style->transform->translate = std::make_unique<CTranslateValue>(CTranslateValue{Px(7), Px(8)});
    style->transform->scale = std::make_unique<CFloatPair>(CFloatPair{1.5f, 2.5f});
    style->transform->skew = std::make_unique<CFloatPair>(CFloatPair{10.0f, 20.0f});
    style->shadow = std::make_unique<CShadowStyle>();
    style->shadow->kind = 2;
    style->shadow->offsetX = Px(1);
    style->shadow->offsetY = Px(2);
    style->shadow->blur = Px(3);
    style->shadow->spread = Px(4);
    style->shadow->color = Colour(seed + 5);
    return style;
}

std::unique_ptr<CFontStyle> FullFont(int seed)
{
    auto font = std::make_unique<CFontStyle>();
    font->family = L"宋体";
    font->size = 12 + seed;
    font->weight = FontWeight::Bold;
    // The three flags alternate 1, 0, 1, so a shift by one field changes them.
    font->italic = 1;
    font->underline = 0;
    font->lineThrough = 1;
    font->color = Colour(seed + 6);
    font->opacity = 80;
    font->alignment = TextAlign::Center;
    font->lineHeight = Px(18);
    return font;
}

// The number of keyframes is the caller's choice; 0 leaves the list empty, and the divisions by it
// below are then never reached.
std::unique_ptr<CAnimationData> FullAnimation(int seed, int keyframes)
{
    auto animation = std::make_unique<CAnimationData>();
    animation->name = L"spin" + std::to_wstring(seed);
    animation->duration = 2.5f;
    animation->timing = L"ease-in";
    animation->delay = 0.25f;
    animation->iterationCount = -1;
    animation->direction = L"alternate";
    animation->playState = L"paused";
    animation->fillMode = L"both";
    for (int i = 0; i < keyframes; ++i) {
        KeyFrames keyframe;
        // With 4 keyframes the positions are 0, 0.25, 0.5 and 0.75 and the texts 0%, 25%, 50% and
        // 75%. The text is cut to a whole number, so the second of 3 reads 33%. The last one stays
        // below 100%.
        keyframe.position = float(i) / float(keyframes);
        keyframe.text = std::to_wstring(i * 100 / keyframes) + L"%";
        // Two properties in even keyframes and three in odd ones, so a reader that assumes one
        // fixed count goes wrong.
        for (int j = 0; j < 2 + i % 2; ++j) {
            KeyFrameProperty property;
            property.kind = 3 + j;
            property.name = j == 0 ? L"translateX" : L"translateY";
            // Frame and property are both readable in the number: the last property of frame 1
            // gets 12, with the text "translateY(12px)".
            property.value = Px(float(i * 10 + j));
            property.valueText = property.name + L"(" + std::to_wstring(i * 10 + j) + L"px)";
            keyframe.properties.push_back(property);
        }
        animation->keyframes.push_back(keyframe);
    }
    return animation;
}

// A state with all its optional parts present. Margin, padding and position start at 1, 5 and 9
// and so cover 1 to 12 without sharing a number, which shows at once if one is stored in another's
// place.
std::unique_ptr<CEventStyle> FullState(int seed)
{
    auto state = std::make_unique<CEventStyle>();
    state->eventName = L"onhover";
    state->customCss = L"cursor:pointer;";
    state->width = Px(100);
    state->height = Px(50);
    state->font = FullFont(seed);
    state->styleTable = FullStyle(seed);
    state->margin = std::make_unique<CBoxSides>(Sides(1));
    state->padding = std::make_unique<CBoxSides>(Sides(5));
    state->position = std::make_unique<CBoxSides>(Sides(9));
    state->animation = FullAnimation(seed, 3);
    return state;
}

// The seed changes only sampleRecordId (seed 2 gives 9); everything else is alike in all bindings,
// so that number alone tells two of them apart.
std::unique_ptr<CDataSourceBinding> FullBinding(int seed)
{
    auto binding = std::make_unique<CDataSourceBinding>();
    binding->sampleRows = {{{L"id", L"1"}, {L"title", L"标题"}}, {{L"id", L"2"}, {L"title", L"second"}}};
    binding->valueMap = {{L"a", L"b"}};
    binding->script.tableName = L"news";
    binding->script.tableId = L"0123456789abcdef0123456789abcdef";
    binding->script.columns = {L"id", L"title"};
    binding->script.rowLimit = 5;
    binding->script.queryType = 3;
    binding->script.order = {{L"id", 1}};
    // Every text in the condition is different, so a value exchanged with its default or with the
    // parameter's name is caught by ExpectSameBinding.
    binding->script.where = {{L"id", WhereSource::QueryString, WhereOperator::Equal, L"nid", L"0", 1, L"pid"}};
    binding->script.pagingEnabled = 1;
    binding->script.totalCountName = L"pageCount";
    binding->script.pageSizeName = L"pageSize";
    binding->script.pageSize = 20;
    binding->itemsFloatLeft = 1;
    binding->secondFlag = 2;
    binding->mode = BindingMode::Detail;
    binding->scriptSignature = L"d41d8cd98f00b204e9800998ecf8427e";
    binding->sampleRecordId = 7 + seed;
    binding->guid = L"fedcba9876543210fedcba9876543210";
    binding->extraTexts = {L"x", L"y"};
    return binding;
}

// The event's name also goes into functionName, so records of two events differ in two fields. One
// stylesheet against two scripts shows lists that were exchanged. origin is left at its default.
ScriptEventRecord JsEvent(const std::wstring& name)
{
    ScriptEventRecord event;
    event.identifier = L"00112233445566778899aabbccddeeff";
    event.name = name;
    event.functionName = L"on_" + name;
    event.script = L"alert(1);";
    event.globalScript = L"var g;";
    event.extraText = L"extra";
    event.stylesheets = {L"/css/a.css"};
    event.scripts = {L"/js/a.js", L"/js/b.js"};
    event.description = L"描述";
    event.version = 1.002f;
    event.time = L"2026-12-14 10:00:00";
    event.author = L"me";
    event.images = {L"/img/a.png"};
    return event;
}

}

// Lists the field names of each record, in the order they are stored. The first four bytes are
// skipped; then each record is a 32-bit length followed by its fields. A field is a byte for the
// name's length, a type character, the name and the value. A record with one field "id" of type
// '1' has length 1 + 1 + 2 + 4 = 8.
std::vector<std::vector<std::string>> RecordKeys(const std::string& bytes)
{
    std::vector<std::vector<std::string>> records;
    size_t at = 4;
    // Input of fewer than 8 bytes has no room for a first record and gives an empty list.
    while (at + 4 <= bytes.size()) {
        const size_t length = size_t(Load32(bytes, at));
        at += 4;
        // Only decides when the record is over. The next one is read from where the last field
        // ended, so a wrong size in FixedSize puts every later name out of place.
        const size_t end = at + length;
        std::vector<std::string> names;
        while (at < end) {
            const size_t nameLength = uint8_t(bytes[at]);
            const char type = bytes[at + 1];
            at += 2;
            size_t size = FixedSize(type);
            // The value's length stands between the type and the name: a name of 4 letters with a
            // value of 10 bytes takes 2 + 4 + 4 + 10 = 20 bytes.
            if (type == '0') {
                size = size_t(Load32(bytes, at));
                at += 4;
            }
            names.push_back(bytes.substr(at, nameLength));
            // Steps over the name and the value together; the value itself is not looked at.
            at += nameLength + size;
        }
        records.push_back(names);
    }
    return records;
}

// Runs when the tree leaves scope, also when a fatal assertion returns early from the test, so the
// list is dealt with on that path too.
ElementTree::~ElementTree()
{
    DeleteElementList(&top, false);
}

// The counterpart of MakeFullElement: everything but the id keeps its default and the optional
// parts are not filled in here, for tests of what an almost empty element turns into.
std::unique_ptr<CElemeBaseAttrModel> MakeBareElement(const std::wstring& id)
{
    auto element = std::make_unique<CElemeBaseAttrModel>();
    element->elementId = id;
    return element;
}

// Fills one element without children. The seed goes into the names, some of the geometry and the
// nested parts, while the rest is the same for every seed. parentId, serialName and both child
// lists are left as constructed, so a test that needs them sets them itself.
std::unique_ptr<CElemeBaseAttrModel> MakeFullElement(int seed)
{
    auto e = std::make_unique<CElemeBaseAttrModel>();
    const std::wstring s = std::to_wstring(seed);
    e->elementId = L"e" + s;
    e->className = L"box" + s;
    e->otherClassName = L"other";
    e->htmlId = L"h" + s;
    // Being no Template, the element has its children list compared, not instanceContent.
    e->kind = ElemeKind::Div;
    e->byte1 = 1;
    e->layoutByte = 1;
    e->rightOverflow = 1;
    e->leftOverflow = 1;
    e->length1 = Px(1);
    e->length2 = Px(2);
    e->length3 = Px(3);
    e->centred = true;
    e->arrangement = Arrangement::FloatRight;
    e->locked = 1;
    e->visible = 0;
    e->inputType = 9;
    e->styleText = L"color:red;";
    // Each word holds 10 plus the number in its name, so a failure that shows 17 where 19 is
    // expected names the field that was taken by mistake.
    e->word1 = 11;
    e->word2 = 12;
    e->word3 = 13;
    e->word4 = 14;
    e->word7 = 17;
    e->word9 = 19;
    e->word10 = 20;
    e->rowId = L"row" + s;
    e->masterContainer = 1;
    e->text2 = L"t2";
    e->resizable = 0;
    e->text = L"文本 " + s;
    e->attributes = {{L"href", L"/a.html"}, {L"target", L"_blank"}};
    e->nameIndexSkip = 0;
    e->componentInstance = true;
    e->widthResizable = false;
    e->heightResizable = false;
    e->imageDataTemplate = L"@fun(3,pic)";
    e->dataTextTemplate = L"{title}";
    e->divCount = 1;
    e->height = Px(40);
    e->width = Px(200 + seed);
    e->textPlaceholder = true;
    e->positioned = 1;
    e->instanceKind = ElemeKind::Span;
    e->customTag = L"section";
    e->prioritySelect = 1;
    e->text4 = L"t4";
    // For seed 2 the numbers are 20, 20, 220 and 60: the 200 by 40 of localRect, moved by 20 both
    // ways.
    e->outerRect = {10 * seed, 20, 10 * seed + 200, 60};
    e->localRect = {0, 0, 200, 40};
    e->layerName = L"图层" + s;
    e->floatLeft = true;
    // Halves are exact in binary, so they survive any float or text form that keeps one decimal.
    e->offsetInParent = {1.5f, 2.5f};
    e->SetStyleTable(FullStyle(seed));
    e->SetFont(FullFont(seed));
    e->dataBinding = FullBinding(seed);
    e->itemLink = std::make_unique<CElemeItemLink>(CElemeItemLink{1, 2, L"link"});
    e->defaultBorder = 0;
    // Two states on purpose: this one has every part, the next one has only an animation. Between
    // them the comparison goes through both the filled and the null branch of each optional part.
    e->triggers.events[L"onhover"] = FullState(seed);
    auto animationOnly = std::make_unique<CEventStyle>();
    // A single keyframe, at position 0 with the text 0%, so the shortest list that is not empty is
    // covered as well.
    animationOnly->animation = FullAnimation(seed, 1);
    e->triggers.events[L"onclick"] = std::move(animationOnly);
    e->calls = std::make_unique<CFunCallRecord>();
    e->calls->Add(1, L"shown");
    e->calls->Add(5, L"title");
    e->calls->Add(3, L"pic");
    e->dataValues = {{L"title", L"hello"}, {L"id", L"3"}};
    // The map's key and the name inside the record are the same word, but they are stored and
    // compared separately.
    e->jsEvents = {{L"click", JsEvent(L"click")}, {L"mouseover", JsEvent(L"mouseover")}};
    e->tagComponents = {{L"menu", 1}, {L"footer", 2}};
    // The records are written out as an initialiser list, so the vector is built first and then
    // moved into the heap object. Both have different numbers in duration and delay.
    e->transitions = std::make_unique<std::vector<TransitionRecord>>(
        std::vector<TransitionRecord>{{L"fade", L"opacity", 0.3f, L"ease", 0.1f}, {L"move", L"left", 1.0f, L"linear", 0}});
    e->animation = FullAnimation(seed, 4);
    e->preview = 1;
    e->displayBits = 5;
    // One property with two values whose types are 0 and 1, as SameNamedValues compares the type
    // along with name and value.
    e->eventProperties = {{L"g1", L"save", L"保存", {{L"a", L"1", 0}, {L"b", L"2", 1}}}};
    e->envMap = {{L"k1", L"v1"}, {L"k2", L"v2"}};
    e->margins = Sides(2);
    e->firstSizingPair = std::make_unique<CIntPair>(CIntPair{5, 2});
    e->secondSizingPair = std::make_unique<CIntPair>(CIntPair{6, 3});
    // Margins run from 2 to 5, padding from 4 to 7 and position from 8 to 11. Some numbers are
    // shared, but no one side has the same number in two of the three, so an exchange is still
    // seen.
    e->SetPadding(std::make_unique<CBoxSides>(Sides(4)));
    e->position = std::make_unique<CBoxSides>(Sides(8));
    // Path, extension and name are all different texts, and no two of the numbers are equal, so
    // any two of them exchanged fail the comparison.
    e->imageAttr = std::make_unique<CImageAttr>(
        CImageAttr{L"img" + s, L"pic", L"/images/p.png", true, 2, L".png", 100, 80, 3, 4, 12345});
    e->namedValues = {{L"n0", L"v0", 0}, {L"n1", L"v1", 1}};
    e->floatSaved = std::make_unique<CIntPair>(CIntPair{1, 0});
    e->outline = std::make_unique<CElemeOutline>();
    // Eight different numbers, 1 to 8, over the four pairs that ExpectSameElement goes through, so
    // an exchange inside a pair or between pairs is seen.
    e->outline->displacement = {CFloatPair{1, 2}, CFloatPair{3, 4}, CFloatPair{5, 6}, CFloatPair{7, 8}};
    return e;
}

}

namespace storetest {

namespace {

// Compares floats with exact equality, so a length must come back unchanged to the last bit, not
// merely close. The checks are non-fatal: one wrong length reports all of its differing parts,
// each with the caller's label.
void ExpectSameLength(const CUnitValue& a, const CUnitValue& b, const char* what)
{
    EXPECT_EQ(a.unit, b.unit) << what;
    EXPECT_EQ(a.value, b.value) << what;
    EXPECT_EQ(a.pixel, b.pixel) << what;
    EXPECT_EQ(a.intPart, b.intPart) << what;
    EXPECT_EQ(a.fracPart, b.fracPart) << what;
}

// Both the packed number and the unset mark must agree; a colour that keeps its channels but
// changes the mark fails.
void ExpectSameColour(const CColorRGBA& a, const CColorRGBA& b, const char* what)
{
    EXPECT_EQ(a.ToPacked(), b.ToPacked()) << what;
    EXPECT_EQ(a.unset, b.unset) << what;
}

// Two null pointers count as equal, and one alone is a fatal failure before anything is
// dereferenced. A fatal assertion returns from this helper only, so the caller goes on with its
// next check. The other pointer helpers work the same way.
void ExpectSameSides(const CBoxSides* a, const CBoxSides* b, const char* what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a)
        return;
    ExpectSameLength(a->left, b->left, what);
    ExpectSameLength(a->top, b->top, what);
    ExpectSameLength(a->right, b->right, what);
    ExpectSameLength(a->bottom, b->bottom, what);
}

void ExpectSameBorderSide(const CBorderSide& a, const CBorderSide& b)
{
    ExpectSameLength(a.width, b.width, "border width");
    EXPECT_EQ(a.style, b.style);
    ExpectSameColour(a.color, b.color, "border colour");
}

// Takes pointers so that it serves both optional pairs, such as scale, and the outline's fixed
// ones, whose address is passed.
void ExpectSamePair(const CFloatPair* a, const CFloatPair* b, const char* what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a) {
        EXPECT_EQ(a->x, b->x) << what;
        EXPECT_EQ(a->y, b->y) << what;
    }
}

void ExpectSameIntPair(const CIntPair* a, const CIntPair* b, const char* what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a) {
        EXPECT_EQ(a->first, b->first) << what;
        EXPECT_EQ(a->second, b->second) << what;
    }
}

void ExpectSameRect(const CIntRect& a, const CIntRect& b, const char* what)
{
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.right, b.right) << what;
    EXPECT_EQ(a.bottom, b.bottom) << what;
}

// Goes through the plain fields first and the three optional parts last. If radius, transform or
// shadow is present on one side only, the function ends there and the parts after it are not
// compared, so one such failure may hide others.
void ExpectSameStyle(const CStyleTable* a, const CStyleTable* b)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << "style table";
    if (!a)
        return;
    EXPECT_EQ(a->border.allSides, b->border.allSides);
    EXPECT_EQ(a->border.defaultBorder, b->border.defaultBorder);
    ExpectSameBorderSide(a->border.top, b->border.top);
    ExpectSameBorderSide(a->border.right, b->border.right);
    ExpectSameBorderSide(a->border.bottom, b->border.bottom);
    ExpectSameBorderSide(a->border.left, b->border.left);
    ExpectSameColour(a->backgroundColor, b->backgroundColor, "background");
    EXPECT_EQ(a->backgroundImage, b->backgroundImage);
    EXPECT_EQ(a->backgroundAttachment, b->backgroundAttachment);
    EXPECT_EQ(a->backgroundRepeat, b->backgroundRepeat);
    EXPECT_EQ(a->backgroundImageId, b->backgroundImageId);
    EXPECT_EQ(a->backgroundPositionX.keyword, b->backgroundPositionX.keyword);
    ExpectSameLength(a->backgroundPositionX.length, b->backgroundPositionX.length, "position x");
    EXPECT_EQ(a->backgroundPositionY.keyword, b->backgroundPositionY.keyword);
    ExpectSameLength(a->backgroundPositionY.length, b->backgroundPositionY.length, "position y");
    ExpectSameLength(a->backgroundSizeX, b->backgroundSizeX, "size x");
    ExpectSameLength(a->backgroundSizeY, b->backgroundSizeY, "size y");
    EXPECT_EQ(a->positionXWord, b->positionXWord);
    EXPECT_EQ(a->positionYWord, b->positionYWord);
    ASSERT_EQ(a->radius == nullptr, b->radius == nullptr);
    if (a->radius) {
        EXPECT_EQ(a->radius->allCorners, b->radius->allCorners);
        ExpectSameLength(a->radius->topLeft, b->radius->topLeft, "top-left");
        ExpectSameLength(a->radius->topRight, b->radius->topRight, "top-right");
        ExpectSameLength(a->radius->bottomRight, b->radius->bottomRight, "bottom-right");
        ExpectSameLength(a->radius->bottomLeft, b->radius->bottomLeft, "bottom-left");
    }
    ASSERT_EQ(a->transform == nullptr, b->transform == nullptr);
    if (a->transform) {
        // Bound only after both sides are known to be present: the assertion above has made the
        // two pointers agree, so checking one is enough.
        const CTransformStyle& x = *a->transform;
        const CTransformStyle& y = *b->transform;
        EXPECT_EQ(x.version, y.version);
        EXPECT_EQ(x.transitionTime, y.transitionTime);
        EXPECT_EQ(x.rotate, y.rotate);
        // FullStyle leaves the origin at its default, so here the check finds a value that
        // appeared from nowhere rather than one that was lost.
        EXPECT_EQ(x.origin.x.keyword, y.origin.x.keyword);
        ExpectSameLength(x.origin.x.length, y.origin.x.length, "origin x");
        EXPECT_EQ(x.origin.y.keyword, y.origin.y.keyword);
        ExpectSameLength(x.origin.y.length, y.origin.y.length, "origin y");
        ASSERT_EQ(x.translate == nullptr, y.translate == nullptr);
        if (x.translate) {
            ExpectSameLength(x.translate->x, y.translate->x, "translate x");
            ExpectSameLength(x.translate->y, y.translate->y, "translate y");
        }
        // Handed over as raw pointers, null included; ExpectSamePair decides what an absent pair
        // means.
        ExpectSamePair(x.scale.get(), y.scale.get(), "scale");
        ExpectSamePair(x.skew.get(), y.skew.get(), "skew");
    }
    ASSERT_EQ(a->shadow == nullptr, b->shadow == nullptr);
    if (a->shadow) {
        EXPECT_EQ(a->shadow->kind, b->shadow->kind);
        ExpectSameColour(a->shadow->color, b->shadow->color, "shadow");
        ExpectSameLength(a->shadow->offsetX, b->shadow->offsetX, "shadow x");
        ExpectSameLength(a->shadow->offsetY, b->shadow->offsetY, "shadow y");
        ExpectSameLength(a->shadow->spread, b->shadow->spread, "spread");
        ExpectSameLength(a->shadow->blur, b->shadow->blur, "blur");
    }
}

// A font is optional both in an element and in a state, so null on both sides passes without a
// check.
void ExpectSameFont(const CFontStyle* a, const CFontStyle* b)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << "font";
    if (!a)
        return;
    EXPECT_EQ(a->family, b->family);
    EXPECT_EQ(a->size, b->size);
    EXPECT_EQ(a->weight, b->weight);
    EXPECT_EQ(a->italic, b->italic);
    EXPECT_EQ(a->underline, b->underline);
    EXPECT_EQ(a->lineThrough, b->lineThrough);
    ExpectSameColour(a->color, b->color, "font colour");
    EXPECT_EQ(a->opacity, b->opacity);
    EXPECT_EQ(a->alignment, b->alignment);
    ExpectSameLength(a->lineHeight, b->lineHeight, "line height");
}

// Compares keyframes and their properties by place, so the same keyframes in another order fail.
void ExpectSameAnimation(const CAnimationData* a, const CAnimationData* b)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << "animation";
    if (!a)
        return;
    EXPECT_EQ(a->name, b->name);
    EXPECT_EQ(a->duration, b->duration);
    EXPECT_EQ(a->timing, b->timing);
    EXPECT_EQ(a->delay, b->delay);
    EXPECT_EQ(a->iterationCount, b->iterationCount);
    EXPECT_EQ(a->direction, b->direction);
    EXPECT_EQ(a->playState, b->playState);
    EXPECT_EQ(a->fillMode, b->fillMode);
    // Fatal, because the loop below tests only the first iterator for its end; with a shorter
    // second list it would run past it.
    ASSERT_EQ(a->keyframes.size(), b->keyframes.size());
    for (auto x = a->keyframes.begin(), y = b->keyframes.begin(); x != a->keyframes.end(); ++x, ++y) {
        EXPECT_EQ(x->position, y->position);
        EXPECT_EQ(x->text, y->text);
        // Fatal for the same reason, as the index is bounded by the first list alone. The
        // keyframes after this one are then left out.
        ASSERT_EQ(x->properties.size(), y->properties.size());
        for (size_t j = 0; j < x->properties.size(); ++j) {
            EXPECT_EQ(x->properties[j].kind, y->properties[j].kind);
            EXPECT_EQ(x->properties[j].name, y->properties[j].name);
            EXPECT_EQ(x->properties[j].valueText, y->properties[j].valueText);
            ExpectSameLength(x->properties[j].value, y->properties[j].value, "keyframe value");
        }
    }
}

// Equal sizes, and every name of the first map found in the second, together mean that both have
// the same names. A state's pointer must not be null, since it is dereferenced without a check;
// only the parts inside a state may be absent.
void ExpectSameStates(const CAnimTriggerMap& a, const CAnimTriggerMap& b)
{
    ASSERT_EQ(a.events.size(), b.events.size());
    for (const auto& [name, state] : a.events) {
        // Asked before at, which would throw for an unknown name and end the test with an
        // exception instead of a failure message.
        ASSERT_TRUE(b.events.contains(name)) << "state " << name.size();
        const CEventStyle& x = *state;
        const CEventStyle& y = *b.events.at(name);
        EXPECT_EQ(x.eventName, y.eventName);
        EXPECT_EQ(x.customCss, y.customCss);
        ExpectSameLength(x.width, y.width, "state width");
        ExpectSameLength(x.height, y.height, "state height");
        ExpectSameFont(x.font.get(), y.font.get());
        ExpectSameStyle(x.styleTable.get(), y.styleTable.get());
        ExpectSameSides(x.margin.get(), y.margin.get(), "state margin");
        ExpectSameSides(x.padding.get(), y.padding.get(), "state padding");
        ExpectSameSides(x.position.get(), y.position.get(), "state position");
        ExpectSameAnimation(x.animation.get(), y.animation.get());
    }
}

// Compares the binding and the query settings inside it. The simple lists are compared whole,
// while order and where go entry by entry, which makes a failure name the field that differs.
void ExpectSameBinding(const CDataSourceBinding* a, const CDataSourceBinding* b)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << "data binding";
    if (!a)
        return;
    EXPECT_EQ(a->sampleRows, b->sampleRows);
    EXPECT_EQ(a->valueMap, b->valueMap);
    EXPECT_EQ(a->script.tableName, b->script.tableName);
    EXPECT_EQ(a->script.tableId, b->script.tableId);
    EXPECT_EQ(a->script.columns, b->script.columns);
    EXPECT_EQ(a->script.rowLimit, b->script.rowLimit);
    EXPECT_EQ(a->script.queryType, b->script.queryType);
    // The size is settled first, as the loop indexes both lists by the first one's count. The
    // order of the entries matters too.
    ASSERT_EQ(a->script.order.size(), b->script.order.size());
    for (size_t i = 0; i < a->script.order.size(); ++i) {
        EXPECT_EQ(a->script.order[i].column, b->script.order[i].column);
        EXPECT_EQ(a->script.order[i].direction, b->script.order[i].direction);
    }
    ASSERT_EQ(a->script.where.size(), b->script.where.size());
    for (size_t i = 0; i < a->script.where.size(); ++i) {
        const SQLWhere& x = a->script.where[i];
        const SQLWhere& y = b->script.where[i];
        EXPECT_EQ(x.column, y.column);
        EXPECT_EQ(x.source, y.source);
        EXPECT_EQ(x.op, y.op);
        EXPECT_EQ(x.value, y.value);
        EXPECT_EQ(x.defaultValue, y.defaultValue);
        EXPECT_EQ(x.columnType, y.columnType);
        EXPECT_EQ(x.parameterName, y.parameterName);
    }
    EXPECT_EQ(a->script.pagingEnabled, b->script.pagingEnabled);
    EXPECT_EQ(a->script.totalCountName, b->script.totalCountName);
    EXPECT_EQ(a->script.pageSizeName, b->script.pageSizeName);
    EXPECT_EQ(a->script.pageSize, b->script.pageSize);
    EXPECT_EQ(a->itemsFloatLeft, b->itemsFloatLeft);
    EXPECT_EQ(a->secondFlag, b->secondFlag);
    EXPECT_EQ(a->mode, b->mode);
    EXPECT_EQ(a->scriptSignature, b->scriptSignature);
    EXPECT_EQ(a->sampleRecordId, b->sampleRecordId);
    EXPECT_EQ(a->guid, b->guid);
    EXPECT_EQ(a->extraTexts, b->extraTexts);
}

// Matches records by key, not by place. As with the states, equal sizes plus each key found on the
// other side leave no extra key on either. The loop stops at the first key that is not found.
void ExpectSameJsEvents(const std::map<std::wstring, ScriptEventRecord>& a,
                        const std::map<std::wstring, ScriptEventRecord>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [key, x] : a) {
        ASSERT_TRUE(b.contains(key));
        const ScriptEventRecord& y = b.at(key);
        // JsEvent does not set this field, so for events built here it checks that the default
        // comes back.
        EXPECT_EQ(x.origin, y.origin);
        EXPECT_EQ(x.identifier, y.identifier);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.functionName, y.functionName);
        EXPECT_EQ(x.script, y.script);
        EXPECT_EQ(x.globalScript, y.globalScript);
        EXPECT_EQ(x.extraText, y.extraText);
        EXPECT_EQ(x.stylesheets, y.stylesheets);
        EXPECT_EQ(x.scripts, y.scripts);
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.version, y.version);
        EXPECT_EQ(x.time, y.time);
        EXPECT_EQ(x.author, y.author);
        EXPECT_EQ(x.images, y.images);
    }
}

// Answers yes or no instead of asserting, so its callers wrap it in EXPECT_TRUE and a failure
// tells that the lists differ, but not where. Order counts: n0, n1 against n1, n0 gives false.
bool SameNamedValues(const std::vector<NamedValue>& a, const std::vector<NamedValue>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value || a[i].type != b[i].type)
            return false;
    return true;
}

}

// Compares two elements and everything below them. A plain mismatch is recorded and the checks go
// on. A fatal one inside a helper ends that helper alone, but a fatal one written in this function
// ends the element, its children included; the caller's loop still goes on to the next sibling.
void ExpectSameElement(const CElemeBaseAttrModel& a, const CElemeBaseAttrModel& b)
{
    EXPECT_EQ(a.elementId, b.elementId);
    EXPECT_EQ(a.className, b.className);
    EXPECT_EQ(a.otherClassName, b.otherClassName);
    EXPECT_EQ(a.htmlId, b.htmlId);
    EXPECT_EQ(a.kind, b.kind);
    // Together with serialName this is not set by MakeFullElement, so it matters for elements that
    // a test has placed in a tree.
    EXPECT_EQ(a.parentId, b.parentId);
    EXPECT_EQ(a.byte1, b.byte1);
    EXPECT_EQ(a.layoutByte, b.layoutByte);
    EXPECT_EQ(a.rightOverflow, b.rightOverflow);
    EXPECT_EQ(a.leftOverflow, b.leftOverflow);
    ExpectSameLength(a.length1, b.length1, "length 1");
    ExpectSameLength(a.length2, b.length2, "length 2");
    ExpectSameLength(a.length3, b.length3, "length 3");
    EXPECT_EQ(a.centred, b.centred);
    EXPECT_EQ(a.arrangement, b.arrangement);
    EXPECT_EQ(a.locked, b.locked);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.inputType, b.inputType);
    EXPECT_EQ(a.styleText, b.styleText);
    EXPECT_EQ(a.word1, b.word1);
    EXPECT_EQ(a.word2, b.word2);
    EXPECT_EQ(a.serialName, b.serialName);
    EXPECT_EQ(a.rowId, b.rowId);
    EXPECT_EQ(a.word3, b.word3);
    EXPECT_EQ(a.word4, b.word4);
    EXPECT_EQ(a.masterContainer, b.masterContainer);
    EXPECT_EQ(a.text2, b.text2);
    EXPECT_EQ(a.resizable, b.resizable);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.nameIndexSkip, b.nameIndexSkip);
    EXPECT_EQ(a.componentInstance, b.componentInstance);
    EXPECT_EQ(a.widthResizable, b.widthResizable);
    EXPECT_EQ(a.heightResizable, b.heightResizable);
    EXPECT_EQ(a.word9, b.word9);
    EXPECT_EQ(a.imageDataTemplate, b.imageDataTemplate);
    EXPECT_EQ(a.dataTextTemplate, b.dataTextTemplate);
    EXPECT_EQ(a.divCount, b.divCount);
    EXPECT_EQ(a.word10, b.word10);
    ExpectSameLength(a.height, b.height, "height");
    EXPECT_EQ(a.textPlaceholder, b.textPlaceholder);
    EXPECT_EQ(a.positioned, b.positioned);
    EXPECT_EQ(a.instanceKind, b.instanceKind);
    EXPECT_EQ(a.customTag, b.customTag);
    EXPECT_EQ(a.word7, b.word7);
    EXPECT_EQ(a.prioritySelect, b.prioritySelect);
    EXPECT_EQ(a.text4, b.text4);
    ExpectSameLength(a.width, b.width, "width");
    ExpectSameRect(a.outerRect, b.outerRect, "outer rectangle");
    ExpectSameRect(a.localRect, b.localRect, "local rectangle");
    EXPECT_EQ(a.layerName, b.layerName);
    EXPECT_EQ(a.floatLeft, b.floatLeft);
    EXPECT_EQ(a.offsetInParent.x, b.offsetInParent.x);
    EXPECT_EQ(a.offsetInParent.y, b.offsetInParent.y);
    // Read through the getters, as MakeFullElement stores the style and the font through the
    // setters. Either may be null on both sides.
    ExpectSameStyle(a.GetStyleTable(), b.GetStyleTable());
    ExpectSameFont(a.GetFont(), b.GetFont());
    ExpectSameBinding(a.dataBinding.get(), b.dataBinding.get());
    ASSERT_EQ(a.itemLink == nullptr, b.itemLink == nullptr);
    if (a.itemLink) {
        EXPECT_EQ(a.itemLink->first, b.itemLink->first);
        EXPECT_EQ(a.itemLink->second, b.itemLink->second);
        EXPECT_EQ(a.itemLink->text, b.itemLink->text);
    }
    EXPECT_EQ(a.defaultBorder, b.defaultBorder);
    ExpectSameStates(a.triggers, b.triggers);
    // Present on one side only ends this element here, so nothing from the calls down to the
    // children is compared.
    ASSERT_EQ(a.calls == nullptr, b.calls == nullptr);
    if (a.calls) {
        EXPECT_EQ(a.calls->calls, b.calls->calls);
        EXPECT_EQ(a.calls->showValues, b.calls->showValues);
        EXPECT_EQ(a.calls->textValue, b.calls->textValue);
        EXPECT_EQ(a.calls->imageValue, b.calls->imageValue);
    }
    EXPECT_EQ(a.dataValues, b.dataValues);
    ExpectSameJsEvents(a.jsEvents, b.jsEvents);
    // Fatal before the loop, which would otherwise index past the end of a shorter second list.
    // The same holds for the transitions and event properties below.
    ASSERT_EQ(a.tagComponents.size(), b.tagComponents.size());
    for (size_t i = 0; i < a.tagComponents.size(); ++i) {
        EXPECT_EQ(a.tagComponents[i].name, b.tagComponents[i].name);
        EXPECT_EQ(a.tagComponents[i].type, b.tagComponents[i].type);
    }
    ASSERT_EQ(a.transitions == nullptr, b.transitions == nullptr);
    if (a.transitions) {
        // Reached only when both vectors exist; an empty vector and an absent one are therefore
        // different, and the check above reports it.
        ASSERT_EQ(a.transitions->size(), b.transitions->size());
        for (size_t i = 0; i < a.transitions->size(); ++i) {
            const TransitionRecord& x = (*a.transitions)[i];
            const TransitionRecord& y = (*b.transitions)[i];
            EXPECT_EQ(x.title, y.title);
            EXPECT_EQ(x.property, y.property);
            EXPECT_EQ(x.duration, y.duration);
            EXPECT_EQ(x.timing, y.timing);
            EXPECT_EQ(x.delay, y.delay);
        }
    }
    ExpectSameAnimation(a.animation.get(), b.animation.get());
    EXPECT_EQ(a.preview, b.preview);
    EXPECT_EQ(a.displayBits, b.displayBits);
    ASSERT_EQ(a.eventProperties.size(), b.eventProperties.size());
    for (size_t i = 0; i < a.eventProperties.size(); ++i) {
        EXPECT_EQ(a.eventProperties[i].identifier, b.eventProperties[i].identifier);
        EXPECT_EQ(a.eventProperties[i].name, b.eventProperties[i].name);
        EXPECT_EQ(a.eventProperties[i].title, b.eventProperties[i].title);
        EXPECT_TRUE(SameNamedValues(a.eventProperties[i].values, b.eventProperties[i].values));
    }
    EXPECT_EQ(a.envMap, b.envMap);
    // Margins are held by value, so their addresses are never null and the null test in the helper
    // always passes. Padding and position may be absent.
    ExpectSameSides(&a.margins, &b.margins, "margins");
    ExpectSameIntPair(a.firstSizingPair.get(), b.firstSizingPair.get(), "first sizing pair");
    ExpectSameIntPair(a.secondSizingPair.get(), b.secondSizingPair.get(), "second sizing pair");
    ExpectSameSides(a.padding.get(), b.padding.get(), "padding");
    ExpectSameSides(a.position.get(), b.position.get(), "position");
    ASSERT_EQ(a.imageAttr == nullptr, b.imageAttr == nullptr);
    if (a.imageAttr) {
        const CImageAttr& x = *a.imageAttr;
        const CImageAttr& y = *b.imageAttr;
        EXPECT_EQ(x.imageId, y.imageId);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.path, y.path);
        EXPECT_EQ(x.flag, y.flag);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.extension, y.extension);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.xValue, y.xValue);
        EXPECT_EQ(x.yValue, y.yValue);
        EXPECT_EQ(x.length, y.length);
    }
    EXPECT_TRUE(SameNamedValues(a.namedValues, b.namedValues));
    ExpectSameIntPair(a.floatSaved.get(), b.floatSaved.get(), "float-saved state");
    ASSERT_EQ(a.outline == nullptr, b.outline == nullptr);
    // No size check is needed, as both sides have the same fixed set of four pairs.
    if (a.outline)
        for (int i = 0; i < 4; ++i)
            ExpectSamePair(&a.outline->displacement[i], &b.outline->displacement[i], "outline");
    // A Template keeps what it shows in instanceContent, other kinds in children, and only the
    // list that fits is compared. Each side is chosen by its own kind: a differing kind was
    // reported above without stopping, and then two different lists may meet here.
    const CElementList& x = a.kind == ElemeKind::Template ? a.instanceContent : a.children;
    const CElementList& y = b.kind == ElemeKind::Template ? b.instanceContent : b.children;
    // Ends the element when the counts differ, because the loop steps both iterators but tests
    // only the first.
    ASSERT_EQ(x.size(), y.size());
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        // Checks the back pointer on the second side alone: a copied or loaded child must point at
        // its new parent, not at the one it came from. The first side is taken as given.
        EXPECT_EQ((*j)->parent, &b);
        // Goes down depth first, in list order, and ends at elements whose list is empty.
        ExpectSameElement(**i, **j);
    }
}

}
