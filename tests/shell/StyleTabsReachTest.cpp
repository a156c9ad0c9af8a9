// The transform and shadow tabs, the text and value dialogs and the
// project's referenced files as a user reaches them in the running main
// window, with what the skew tab and the border pop-up look like there.
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/dialogs/CNDialogProjectUsing.h"
#include "editors/dialogs/CNDialogSetValue.h"
#include "editors/dialogs/CUIDialogText.h"
#include "editors/style/CNDialogStyle.h"
#include "editors/style/CNTabStyleBackGround.h"
#include "editors/style/CNTabStyleBorder.h"
#include "editors/style/CNTabStyleRotate.h"
#include "editors/style/CStyleProjectHandle.h"
#include "editors/style/CNTabStylePadding.h"
#include "editors/style/CNTabStyleShadow.h"
#include "editors/style/CNTabStyleSkew.h"
#include "editors/style/CNTabStyleTranslate.h"
#include "editors/style/CUBorderPanle.h"
#include "editors/style/CUElemeSizePanle.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"

#include <functional>
#include <optional>

namespace style_tabs_reach_test {

constexpr std::uint64_t kApartMs = 1000;
// Text edges may differ by a little between font builds.
constexpr tavrotest::PictureTolerance kTolerance{8, 400};

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class StyleTabsReach : public tavrotest::MainWindowFixture {
protected:
    // A positioned element of that kind on the open page, selected alone.
    static CElemeBaseAttrModel* AddSelected(CPageView& view, int kind)
    {
        auto* element = new CElemeBaseAttrModel();
        element->kind = kind;
        element->page = &view.GetPageData();
        element->SetRect(20, 30, 120, 130);
        element->width = {100.0f, 100.0f, 100, 0.0f, UnitCode::Px};
        element->height = {100.0f, 100.0f, 100, 0.0f, UnitCode::Px};
        view.GetElements().push_back(element);
        view.GetDrawObject(*element);
        element->UpdateOffsetInParent();
        element->ResetLocalRect();
        view.GetSelection().Clear(false);
        view.GetSelection().Add(element, false);
        return element;
    }

    // Opens a page in the main window and runs the body with its view.
    void OnPage(const std::function<void(CTAVROSoftDlg&, CPageView&)>& body)
    {
        tavrotest::PageProject project({L"a.qel"});
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"a.qel");
            window.GetMainView().OpenDocument(std::move(page), false);
            CPageView* view = window.GetMainView().GetActivePageView();
            ASSERT_NE(view, nullptr);
            harness_.Pump();
            body(window, *view);
            view->SetTitle(L"a.qel");
            window.GetMainView().CloseAllDocuments();
        });
    }

    // Runs the step in the dialog of that class once it is active, then
    // the action that opens it.
    template <class Dialog>
    bool Opens(const std::function<void(Dialog&)>& step, const std::function<void()>& action)
    {
        Dialog* found = nullptr;
        bool ran = false;
        harness_.WhenIdle(
            [&] {
                ran = true;
                step(*found);
            },
            [&] { return (found = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(harness_.Active()))); });
        action();
        harness_.Pump();
        return ran;
    }

    template <class Dialog>
    static void Close(Dialog& dialog)
    {
        dialog.EndDialog(os::IDCANCEL);
    }

    void ClickHeadItem(CTAVROSoftDlg& window, int item)
    {
        CUIHead& head = window.GetHead();
        head.RefreshItemStates();
        harness_.Pump();
        ASSERT_TRUE(head.IsItemEnabled(item)) << item;
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(item);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        harness_.Advance(kApartMs);
        harness_.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
    }

    // Clicks a client point of the style tab and runs `step` in the pop-up
    // of that class once it shows.
    template <class Panel>
    bool ClickOpensPanel(CNTabStyleBase& tab, os::POINT at, const std::function<void(Panel&)>& step)
    {
        const os::POINT screen = harness_.ScreenPoint(tab.m_hWnd, at);
        harness_.MoveTo(screen);
        return Opens<Panel>(step, [&] { harness_.ClickAt(screen); });
    }

    void EnterLength(CUElemeSizePanle& panel, const wchar_t* text)
    {
        panel.ValueBox().ValueEdit().SetText(text, false);
        os::SetFocus(panel.ValueBox().ValueEdit().m_hWnd);
        harness_.PressKey(os::VK_RETURN);
    }

    os::TestHarness harness_;
};

TEST_F(StyleTabsReach, HeadItemCommandsAndElementMenuOpenTheirDialogs)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        AddSelected(view, ElemeKind::Div);
        int mode = -1;
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                mode = dialog.GetMode();
                EXPECT_NE(dynamic_cast<CNTabStyleSkew*>(dialog.GetTab()), nullptr);
                Close(dialog);
            },
            [&] { ClickHeadItem(window, CUIHead::kItemSkew); }));
        EXPECT_EQ(mode, CNDialogStyle::kModeSkew);

        CUITopSysEnum strip;
        EXPECT_TRUE(Opens<CNDialogProjectUsing>(Close<CNDialogProjectUsing>,
                                                [&] { strip.ExecuteCommand(kCmdScriptReferences); }));
        EXPECT_TRUE(Opens<CUIDialogText>(Close<CUIDialogText>, [&] { strip.ExecuteCommand(kCmdFontList); }));

        CElemeBaseAttrModel* link = AddSelected(view, ElemeKind::Link);
        const int steps = view.GetHistory().GetCount();
        CWorkView* canvas = window.GetMainView().GetActiveCanvas();
        EXPECT_TRUE(Opens<CNDialogSetValue>(
            [&](CNDialogSetValue& dialog) {
                EXPECT_EQ(dialog.GetTitle(), L"超链接");
                EXPECT_EQ(dialog.GetLabel(), L"Href：");
                EXPECT_EQ(dialog.GetEdit()->GetText(), L"");
                dialog.GetEdit()->SetText(L"b.html", false);
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] {
                TheApp().ShowElementMenu(canvas, {60, 60}, view.GetSelection().GetList());
                harness_.Pump();
                const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(canvas);
                ASSERT_NE(menu, nullptr);
                std::optional<os::POINT> at;
                for (const CUIMenuItem* item : menu->Items()) {
                    if (item->label == L"超链接(H)" && item->enabled == 1)
                        at = harness_.ScreenPoint(menu->m_hWnd, os::POINT{60, (item->rect.top + item->rect.bottom) / 2});
                }
                ASSERT_TRUE(at);
                harness_.MoveTo(*at);
                harness_.ClickAt(*at);
            }));
        EXPECT_EQ(link->attributes[L"href"], L"b.html");
        EXPECT_EQ(view.GetHistory().GetCount(), steps + 1);
    });
}

TEST_F(StyleTabsReach, SkewTranslateAndShadowAreStoredThroughTheStyleDialog)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* div = AddSelected(view, ElemeKind::Div);
        harness_.Pump();
        window.RepaintAfterReopen();
        harness_.Pump();
        const std::size_t said = prompts_.Texts().size();
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                auto& tab = dynamic_cast<CNTabStyleSkew&>(*dialog.GetTab());
                tab.SkewXBox().SetText(L"-10", true);
                tab.SkewYBox().SetText(L"2.5", true);
                harness_.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "style-transform-tab", kTolerance));
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] { ClickHeadItem(window, CUIHead::kItemSkew); }));
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                auto& tab = dynamic_cast<CNTabStyleTranslate&>(*dialog.GetTab());
                tab.TranslateXBox().ValueEdit().SetText(L"10", false);
                tab.TranslateYBox().ValueEdit().SetText(L"5", false);
                tab.TranslateYBox().UnitEdit()->SetText(L"%", false);
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] { CUITopSysEnum().ExecuteCommand(kCmdTranslate); }));
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                auto& tab = dynamic_cast<CNTabStyleShadow&>(*dialog.GetTab());
                for (int i = 0; i < CNTabStyleShadow::kLengthCount; ++i)
                    tab.LengthBox(CNTabStyleShadow::Length(i)).ValueEdit().SetText(L"4", false);
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] { ClickHeadItem(window, CUIHead::kItemShadow); }));

        const CStyleTable* style = static_cast<const CElemeBaseAttrModel*>(div)->GetStyleTable();
        ASSERT_NE(style, nullptr);
        ASSERT_NE(style->transform, nullptr);
        ASSERT_NE(style->transform->skew, nullptr);
        EXPECT_EQ(style->transform->skew->x, -10.0f);
        EXPECT_EQ(style->transform->skew->y, 2.5f);
        ASSERT_NE(style->transform->translate, nullptr);
        EXPECT_EQ(style->transform->translate->x.value, 10.0f);
        EXPECT_EQ(style->transform->translate->y.unit, UnitCode::Percent);
        ASSERT_NE(style->shadow, nullptr);
        EXPECT_EQ(style->shadow->blur.value, 4.0f);
        // One save question per dialog.
        EXPECT_EQ(prompts_.Texts().size(), said + 3);
    });
}

TEST_F(StyleTabsReach, PictureOfTheBorderPanelWithDashedChosen)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        AddSelected(view, ElemeKind::Div);
        harness_.Pump();
        window.RepaintAfterReopen();
        harness_.Pump();
        CUBorderPanle panel;
        panel.SetAnchorRect({600, 300, 600 + CUBorderPanle::kWidth, 300 + CUBorderPanle::kHeight}, nullptr);
        harness_.WhenIdle(
            [&] {
                panel.StyleBox().SelectOptionByValue(2, true);
                panel.WidthBox().ValueEdit().SetText(L"2", true);
                harness_.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "border-panel", kTolerance));
                panel.EndDialog(os::IDCANCEL);
            },
            [&] { return panel.m_hWnd && panel.IsWindowVisible(); });
        EXPECT_EQ(panel.DoModal(), os::IDCANCEL);
    });
}

TEST_F(StyleTabsReach, BorderItemOpensTheBorderTabWhoseLabelOpensTheSidePanel)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* div = AddSelected(view, ElemeKind::Div);
        harness_.Pump();
        window.RepaintAfterReopen();
        harness_.Pump();
        const int steps = view.GetHistory().GetCount();
        int mode = -1;
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                mode = dialog.GetMode();
                auto& tab = dynamic_cast<CNTabStyleBorder&>(*dialog.GetTab());
                const CStyleSideItem& top = *tab.SideItems()[1];
                EXPECT_TRUE(ClickOpensPanel<CUBorderPanle>(tab, Centre(top.labelRect), [&](CUBorderPanle& panel) {
                    panel.StyleBox().SelectOptionByValue(1, false);
                    panel.WidthBox().ValueEdit().SetText(L"1", false);
                    panel.ColourButton().SetColor(CColorRGBA::FromRGBA(255, 0, 0, 255));
                    os::SetFocus(panel.WidthBox().ValueEdit().m_hWnd);
                    harness_.PressKey(os::VK_RETURN);
                }));
                EXPECT_EQ(top.label, L"1px Solid #ff0000");
                harness_.MoveTo(harness_.ScreenPoint(tab.m_hWnd, Centre(tab.SideItems()[0]->labelRect)));
                harness_.Pump();
                EXPECT_EQ(tab.HoverIndex(), 0);
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "style-border", kTolerance));
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] { ClickHeadItem(window, CUIHead::kItemBorder); }));
        EXPECT_EQ(mode, CNDialogStyle::kModeBorder);
        EXPECT_EQ(view.GetHistory().GetCount(), steps + 1);
        const CStyleTable* style = static_cast<const CElemeBaseAttrModel*>(div)->GetStyleTable();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->border.top.style, BorderLine::Solid);
        EXPECT_TRUE(style->border.left.IsNone());
    });
}

TEST_F(StyleTabsReach, PaddingCommandOpensThePaddingTabAndItsPanelsSetTheSides)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* div = AddSelected(view, ElemeKind::Div);
        harness_.Pump();
        window.RepaintAfterReopen();
        harness_.Pump();
        int mode = -1;
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                mode = dialog.GetMode();
                auto& tab = dynamic_cast<CNTabStylePadding&>(*dialog.GetTab());
                EXPECT_TRUE(ClickOpensPanel<CUElemeSizePanle>(tab, Centre(tab.BoxRect()),
                                                              [&](CUElemeSizePanle& panel) { EnterLength(panel, L"10"); }));
                const CStyleSideItem& left = *tab.SideItems()[0];
                EXPECT_TRUE(ClickOpensPanel<CUElemeSizePanle>(tab, Centre(left.labelRect),
                                                              [&](CUElemeSizePanle& panel) { EnterLength(panel, L"5"); }));
                EXPECT_EQ(left.label, L"Padding-Left: 5px");
                EXPECT_EQ(tab.SideItems()[1]->label, L"Padding-Top: 10px");
                harness_.MoveTo({5, 5});
                harness_.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "style-padding", kTolerance));
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [&] { CUITopSysEnum().ExecuteCommand(kCmdStylePadding); }));
        EXPECT_EQ(mode, CNDialogStyle::kModePadding);
        ASSERT_NE(div->padding, nullptr);
        EXPECT_EQ(div->padding->left.value, 5.0f);
        EXPECT_EQ(div->padding->bottom.value, 10.0f);
    });
}

TEST_F(StyleTabsReach, ProjectBackgroundCommandAndRotateItemOpenTheirTabs)
{
    OnPage([&](CTAVROSoftDlg& window, CPageView& view) {
        AddSelected(view, ElemeKind::Div);
        int mode = -1;
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                mode = dialog.GetMode();
                EXPECT_NE(dynamic_cast<CNTabStyleBackGround*>(dialog.GetTab()), nullptr);
                EXPECT_NE(dynamic_cast<CStyleProjectHandle*>(dialog.GetHandle()), nullptr);
                EXPECT_EQ(dialog.GetTargetElement(), nullptr);
                Close(dialog);
            },
            [&] { CUITopSysEnum().ExecuteCommand(kCmdProjectStyleBackground); }));
        EXPECT_EQ(mode, CNDialogStyle::kModeBackground);
        EXPECT_TRUE(Opens<CNDialogStyle>(
            [&](CNDialogStyle& dialog) {
                mode = dialog.GetMode();
                EXPECT_NE(dynamic_cast<CNTabStyleRotate*>(dialog.GetTab()), nullptr);
                Close(dialog);
            },
            [&] { ClickHeadItem(window, CUIHead::kItemRotate); }));
        EXPECT_EQ(mode, CNDialogStyle::kModeRotate);
    });
}

}
