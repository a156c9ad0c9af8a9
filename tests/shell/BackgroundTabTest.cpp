// The background tab on a box of a real page through a real style handle:
// what each control stores, the picture chosen in the file picker, and
// stored URLs whose picture cannot be shown.
#include "StyleHandleFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/style/CNTabStyleBackGround.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CActionHistory.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIThumbLoader.h"

namespace background_tab_test {

constexpr os::UINT kTabId = 12378;
constexpr os::RECT kTabRect{0, 0, 510, 255};
const CColorRGBA kGreen = CColorRGBA::FromRGBA(0, 128, 0, 255);
const CColorRGBA kRed = CColorRGBA::FromRGBA(255, 0, 0, 255);

// Fills the number, its pixel form, its whole part and the unit together, so the result can be
// compared with a length the tab has read from text. The whole part is cut toward zero: 4.7 would
// give 4.
CUnitValue Px(float value)
{
    CUnitValue length;
    length.value = value;
    length.pixel = value;
    length.intPart = int(value);
    length.unit = UnitCode::Px;
    return length;
}

// Each test gets a fresh page with one box and a handle bound to it. The tab has no window until
// Open is called, so a test may store a style first and then open, or open first and call CTabLoad
// after storing.
class BackgroundTab : public tavrotest::StyleHandleFixture {
protected:
    BackgroundTab()
    {
        OpenPage();
        box_ = AddBox(20, 20, 200, 100);
        handle_.BindPage(box_, &View());
    }

    // Gives the box a background before the tab opens.
    void Store(const CStyleTable& style)
    {
        // Writes through a handle of its own, so the tab's handle takes no part in preparing the
        // box. The picture passed along is null: only the record is set. Tests that count history
        // steps do so after this call, so whatever it adds is left out.
        CStyleModelHandle setter;
        setter.BindPage(box_, &View());
        std::unique_ptr<gfx::Bitmap> none;
        setter.SetStyleRecord(&style, &none);
    }

    void Open()
    {
        // The handle goes in before the window is created, so that the controls have a record to
        // show. A record stored later is picked up only through CTabLoad.
        tab_.SetHandle(&handle_);
        tab_.Create(&host_, kTabRect, kTabId);
        tab_.ShowWindow(os::SW_SHOW);
        harness_.Pump();
    }

    // Mirrors an OK press. CTabIsModified returns true when there is nothing to store, so that
    // answer skips the commit and gives false. A test that expects a change therefore asserts that
    // Ok is true.
    bool Ok()
    {
        if (tab_.CTabIsModified())
            return false;
        tab_.CTabCommit();
        return true;
    }

    // The cast selects the const overload. The result can be null when the box has no style
    // record, so callers check it before reading.
    const CStyleTable* Style() const { return static_cast<const CElemeBaseAttrModel*>(box_)->GetStyleTable(); }

    // Every value here differs from what the cases below choose, so each edit is a real change:
    // green against red, 4px against 10px, repeat-x against unset. One position is a length and
    // the other a keyword, which puts both forms through loading.
    static CStyleTable Stored()
    {
        CStyleTable style;
        style.backgroundColor = kGreen;
        style.backgroundRepeat = BackgroundRepeat::RepeatX;
        style.backgroundAttachment = L"fixed";
        style.backgroundPositionX.length = Px(4);
        style.backgroundPositionY.keyword = PositionKey::Bottom;
        style.backgroundSizeX = Px(30);
        return style;
    }

    CElemeBaseAttrModel* box_ = nullptr;
    CStyleModelHandle handle_;
    CNTabStyleBackGround tab_;
};

TEST_F(BackgroundTab, EachControlStoresWhatTheUserChose)
{
    struct Case {
        const char* name;
        std::function<void(CNTabStyleBackGround&)> act;
        std::function<void(const CStyleTable&)> check;  // empty: no change to store
    };
    // Each row pairs one edit with the field it must change. A word the position box does not
    // know, such as middle, replaces the stored bottom with no keyword, and the attachment list's
    // entry for none is stored as an empty string.
    const Case cases[] = {
        {"untouched", [](CNTabStyleBackGround&) {}, {}},
        {"transparent",
         [](CNTabStyleBackGround& tab) { tab.TransparentToggle().SetChecked(true); },
         [](const CStyleTable& s) { EXPECT_TRUE(s.backgroundColor.IsTransparent()); }},
        {"other colour",
         [](CNTabStyleBackGround& tab) { tab.ColourButton().SetColor(kRed); },
         [](const CStyleTable& s) { EXPECT_TRUE(s.backgroundColor.Equals(kRed)); }},
        {"position length",
         [](CNTabStyleBackGround& tab) { tab.PositionXBox().ValueEdit().SetText(L"10", false); },
         [](const CStyleTable& s) { EXPECT_TRUE(s.backgroundPositionX.length.Equals(Px(10))); }},
        {"position center",
         [](CNTabStyleBackGround& tab) { tab.PositionXBox().ValueEdit().SetText(L"center", false); },
         [](const CStyleTable& s) {
             // A keyword takes the place of a length: choosing center over the stored 4px must
             // leave the length unset, or the record would hold two answers for one axis.
             EXPECT_EQ(s.backgroundPositionX.keyword, PositionKey::Center);
             EXPECT_TRUE(s.backgroundPositionX.length.IsUnset());
         }},
        {"position other word",
         [](CNTabStyleBackGround& tab) { tab.PositionYBox().ValueEdit().SetText(L"middle", false); },
         [](const CStyleTable& s) { EXPECT_EQ(s.backgroundPositionY.keyword, PositionKey::None); }},
        {"no attachment",
         [](CNTabStyleBackGround& tab) { tab.AttachmentBox().SetText(L"(无)", false); },
         [](const CStyleTable& s) { EXPECT_EQ(s.backgroundAttachment, L""); }},
        {"no repeat",
         [](CNTabStyleBackGround& tab) { tab.RepeatBox().SelectOptionByValue(BackgroundRepeat::Unset, false); },
         [](const CStyleTable& s) { EXPECT_EQ(s.backgroundRepeat, BackgroundRepeat::Unset); }},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same tab serves every row, so the record is put back and reloaded each time. Without
        // this, an edit from one row would still be there in the next.
        Store(Stored());
        tab_.CTabLoad();
        // Confirms that the reload reached the controls before the edit is made, so a later
        // mismatch points at the edit and not at loading.
        EXPECT_EQ(tab_.RepeatBox().GetText(), L"repeat-x");
        EXPECT_EQ(tab_.PositionYBox().ValueEdit().GetText(), L"bottom");
        c.act(tab_);
        if (!c.check) {
            EXPECT_TRUE(tab_.CTabIsModified());
            continue;
        }
        // Counted after Store, so the difference of one belongs to the commit alone.
        const int steps = View().GetHistory().GetCount();
        ASSERT_TRUE(Ok());
        EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
        ASSERT_NE(Style(), nullptr);
        c.check(*Style());
    }
}

// 透明 shows checked exactly when the stored colour is transparent, and the
// colour field is greyed exactly then; a second load over a first one shows
// the new record, whatever the first showed.
TEST_F(BackgroundTab, TransparentIsCheckedExactlyForATransparentColour)
{
    struct Case {
        const char* name;
        CColorRGBA colour;
        bool transparent;
    };
    // Only an alpha of zero counts as transparent, whether the rest is white or black. An alpha of
    // 128 does not, nor does an unset colour. The rows switch between the two answers, so a toggle
    // left over from the previous load would be caught.
    const Case cases[] = {
        {"transparent", CColorRGBA::FromRGBA(255, 255, 255, 0), true},
        {"green", kGreen, false},
        {"half clear", CColorRGBA::FromRGBA(10, 20, 30, 128), false},
        {"transparent again", CColorRGBA::FromRGBA(0, 0, 0, 0), true},
        {"unset", CColorRGBA(), false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStyleTable style = Stored();
        style.backgroundColor = c.colour;
        Store(style);
        tab_.CTabLoad();
        harness_.Pump();
        EXPECT_EQ(tab_.TransparentToggle().IsChecked(), c.transparent);
        EXPECT_EQ(tab_.ColourButton().IsEnabled(), !c.transparent);
    }
}

TEST_F(BackgroundTab, TransparentDisablesTheColourAndUncheckingBringsItBack)
{
    Store(Stored());
    Open();
    EXPECT_TRUE(tab_.ColourButton().IsEnabled());
    // A real click, not SetChecked, so the tab's own reaction to the toggle is what disables the
    // colour button.
    harness_.Click(tab_.TransparentToggle().m_hWnd);
    harness_.Pump();
    EXPECT_TRUE(tab_.TransparentToggle().IsChecked());
    EXPECT_FALSE(tab_.ColourButton().IsEnabled());
    harness_.Click(tab_.TransparentToggle().m_hWnd);
    harness_.Pump();
    EXPECT_TRUE(tab_.ColourButton().IsEnabled());
    // Back to its own colour: nothing to store.
    EXPECT_TRUE(tab_.CTabIsModified());
}

TEST_F(BackgroundTab, APictureChosenInThePickerIsStoredInOneStepAndClearingRemovesIt)
{
    // Leaves Images as the only spelling of the folder. On a file system that tells case apart,
    // two folders could otherwise exist, and the URL expected below keeps the capital letter.
    std::filesystem::remove_all(Folder() / "HTML" / "images");
    std::filesystem::create_directories(Folder() / "HTML" / "Images");
    WritePng("Images/a.png", 20, 20, 0xFF0000FFu);
    Open();
    // Taken before the picture is picked, so the later check also shows that picking adds no step
    // of its own.
    const int steps = View().GetHistory().GetCount();
    bool picked = false;
    // Has to be in place before the click on the pick button, since the picker holds control in
    // its modal loop until this handler ends it.
    harness_.WhenIdle(
        [&] {
            auto* picker = dynamic_cast<CNDialogSelectFile*>(os::CWnd::FromHandlePermanent(harness_.Active()));
            ASSERT_NE(picker, nullptr);
            CUIThumbLoader::WaitForWorkers();
            harness_.Pump();
            CUIImageList& list = *picker->GetList();
            for (int i = 0; i < list.GetItemCount(); ++i) {
                if (list.GetItem(i)->caption == L"a.png") {
                    const os::RECT r = list.GetItem(i)->rect;
                    harness_.Click(list.m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                    picked = true;
                }
            }
            picker->EndDialog(os::IDOK);
        },
        [&] { return dynamic_cast<CNDialogSelectFile*>(os::CWnd::FromHandlePermanent(harness_.Active())); });
    harness_.Click(tab_.PickButton().m_hWnd);
    harness_.Pump();
    ASSERT_TRUE(picked);
    ASSERT_NE(tab_.Preview(), nullptr);
    EXPECT_EQ(tab_.Preview()->Width(), 20);
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    ASSERT_NE(Style(), nullptr);
    EXPECT_EQ(Style()->backgroundImage, L"Images\\a.png");
    // A commit leaves the tab without its preview, so CTabLoad has to run before the picture can
    // be seen or cleared again.
    EXPECT_EQ(tab_.Preview(), nullptr);

    tab_.CTabLoad();
    ASSERT_NE(tab_.Preview(), nullptr);
    EXPECT_TRUE(tab_.CTabIsModified());
    harness_.Click(tab_.ClearButton().m_hWnd);
    harness_.Pump();
    EXPECT_EQ(tab_.Preview(), nullptr);
    ASSERT_TRUE(Ok());
    // Clearing may leave a record with an empty URL or no record at all. Both count as removed.
    EXPECT_EQ(Style() ? Style()->backgroundImage : L"", L"");
}

TEST_F(BackgroundTab, AStoredUrlWhosePictureCannotBeShownIsKept)
{
    std::filesystem::create_directories(Folder() / "HTML" / "images");
    std::ofstream(Folder() / "HTML" / "images" / "notes.png") << "not a picture";
    // A PNG header claiming 9000 x 9000 pixels, beyond what the decoder takes.
    {
        // Binary mode keeps the carriage return and newline bytes of the signature unchanged.
        std::ofstream huge(Folder() / "HTML" / "images" / "huge.png", std::ios::binary);
        const unsigned char header[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                        13,   'I',  'H',  'D',  'R',  0,    0,    0x23, 0x28, 0,    0,
                                        0x23, 0x28, 8,    6,    0,    0,    0,    0,    0,    0,    0};
        huge.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    // Four ways to have no preview: no such file, a file that does not decode, a picture too large
    // to decode, and a path that climbs out of the site folder.
    const wchar_t* const urls[] = {L"images\\missing.png", L"images\\notes.png", L"images\\huge.png",
                                   L"..\\..\\outside.png"};
    Open();
    for (const wchar_t* url : urls) {
        SCOPED_TRACE(os::ToUtf8(url));
        CStyleTable style = Stored();
        style.backgroundImage = url;
        Store(style);
        tab_.CTabLoad();
        EXPECT_EQ(tab_.Preview(), nullptr);
        EXPECT_TRUE(tab_.CTabIsModified());
        // Something has to change or Ok would not commit. The commit then runs with no preview,
        // and the URL must survive it. Stored puts green back in each round, so red is a change
        // every time.
        tab_.ColourButton().SetColor(kRed);
        ASSERT_TRUE(Ok());
        ASSERT_NE(Style(), nullptr);
        EXPECT_EQ(Style()->backgroundImage, url);
        EXPECT_TRUE(Style()->backgroundColor.Equals(kRed));
    }
}

}
