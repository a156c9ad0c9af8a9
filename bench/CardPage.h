#pragma once
// A tall page of cards one under the other, each holding a row of panels
// that float left, as the window benchmarks fill their big pages; what a
// panel holds is the caller's.
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "support/RowedPage.h"

#include "DesignerScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CardPage : public tavrotest::RowedPage {
public:
    static constexpr int kPageWidth = 1000;
    static constexpr int kCardLeft = 20;
    static constexpr int kCardGap = 10;
    static constexpr int kCardWidth = 960;
    static constexpr int kCardHeight = 190;
    static constexpr int kCardPadding = 10;
    static constexpr int kPanelsPerCard = 7;
    static constexpr int kPanelWidth = 130;
    static constexpr int kPanelGap = 5;
    static constexpr int kPanelHeight = 170;
    static constexpr int kInset = 10;
    static constexpr int kLineWidth = kPanelWidth - 2 * kInset;
    static constexpr int kLineHeight = 18;
    static constexpr int kLineGap = 1;
    static constexpr unsigned long kFirstCardColour = 0xC85A28;

    // The elements of a page of that many cards whose panels each hold
    // that many elements.
    static constexpr int Elements(int cards, int perPanel) { return cards * (1 + kPanelsPerCard * (1 + perPanel)); }

    // Fills panel number index (counted over the whole page).
    using PanelFill = std::function<void(CardPage& page, CElemeBaseAttrModel& panel, int index)>;

    // Empty, named as source and as tall as heightInCards cards.
    CardPage(const CPageData& source, int heightInCards)
    {
        CPageData& page = Page();
        page.filePath = source.filePath;
        page.name = source.name;
        page.title = source.title;
        page.width = kPageWidth;
        page.height = kCardGap + heightInCards * (kCardHeight + kCardGap);
    }

    void AddCards(int cards, const PanelFill& fill)
    {
        for (int index = 0; index < cards; ++index)
            AddPanels(AddCard(index), index, fill);
    }

    // The card's own box, empty, in its colour: the first card's stands
    // out so that the screen shows when the page is painted.
    CElemeBaseAttrModel& AddCard(int index)
    {
        CElemeBaseAttrModel* card = Add(ElemeKind::Div, kCardLeft, CardTop(index), kCardWidth, kCardHeight, nullptr);
        Flow(*card, kCardGap, kCardLeft);
        card->GetStyleTable(true)->backgroundColor = index == 0 ? designerscreen::PageColour(kFirstCardColour)
                                                                : CColorRGBA::FromRGBA(240, 236 - index % 20, 228, 255);
        return *card;
    }

    // Lines of styled text in the panel, one under the other from top.
    std::vector<CElemeBaseAttrModel*> AddLines(CElemeBaseAttrModel& panel, int top, int lines, int index)
    {
        std::vector<CElemeBaseAttrModel*> added;
        for (int t = 0; t < lines; ++t) {
            CElemeBaseAttrModel* line
                = Add(ElemeKind::Div, panel.GetLeft() + kInset, top, kLineWidth, kLineHeight, &panel);
            Flow(*line, t == 0 ? kInset : kLineGap, kInset);
            line->text = L"第" + std::to_wstring(index) + L"项 line " + std::to_wstring(t);
            auto font = std::make_unique<CFontStyle>();
            font->family = L"宋体";
            font->size = 12;
            font->color = CColorRGBA::FromRGBA(30, 30, 30, 255);
            line->SetFont(std::move(font));
            added.push_back(line);
            top += kLineHeight + kLineGap;
        }
        return added;
    }

private:
    static int CardTop(int index) { return kCardGap + index * (kCardHeight + kCardGap); }

    void AddPanels(CElemeBaseAttrModel& card, int index, const PanelFill& fill)
    {
        std::vector<CElemeBaseAttrModel*> panels;
        for (int p = 0; p < kPanelsPerCard; ++p) {
            const int left = kCardLeft + kCardPadding + p * (kPanelWidth + kPanelGap);
            CElemeBaseAttrModel* panel
                = Add(ElemeKind::Div, left, CardTop(index) + kCardPadding, kPanelWidth, kPanelHeight, &card);
            Flow(*panel, kCardPadding, p == 0 ? kCardPadding : kPanelGap);
            panel->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(252, 252, 250, 255);
            fill(*this, *panel, index * kPanelsPerCard + p);
            panels.push_back(panel);
        }
        FloatRow(panels);
    }
};
