#pragma once
// "查看元素的字体样式" / "查看视图的字体样式": read-only, property by
// property, the font an element or a page is drawn with and whether each
// property is its own or inherited. Only an OK button; changes nothing.
// An element without a draw object, or no element, shows no rows.
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dialogs/FontViewRow.h"
#include "uikit/base/CUIDialogShadow.h"

#include <vector>

class CElemeBaseAttrModel;
class CPageView;
struct CFontStyle;

class CNDialogElemeFont : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 56984;
    static constexpr int kBodyWidth = 450;
    static constexpr int kBodyHeight = 275;

    explicit CNDialogElemeFont(CElemeBaseAttrModel* element);
    explicit CNDialogElemeFont(CPageView* view);
    ~CNDialogElemeFont() override;

    // The seven rows for an own record (may be null) and the effective one.
    static std::vector<FontViewRow> BuildRows(const CFontStyle* own, const CFontStyle& effective);
    const std::vector<FontViewRow>& GetRows() const { return rows_; }
    CGridViewWnd& GetGrid() { return grid_; }

protected:
    bool OnInitDialog() override;

private:
    void CollectElementRows();
    void CollectViewRows();
    void FillGrid();

    CElemeBaseAttrModel* element_ = nullptr;
    CPageView* view_ = nullptr;
    std::vector<FontViewRow> rows_;
    CGridViewWnd grid_;
};
