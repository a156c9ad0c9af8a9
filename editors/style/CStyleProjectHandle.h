#pragma once
#include "editors/style/CStyleHandle.h"

class CProjectModel;

// The project's default font and default background. A change is written
// to the project file at once and every open page follows it; it cannot be
// undone, so every page's history is cleared.
class CStyleProjectHandle : public CStyleHandle {
public:
    const CFontStyle* GetFont() override;
    const CStyleTable* GetStyleRecord() override;
    void SetFont(const CFontStyle* font) override;
    void SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded) override;

    // The default font gets the values of a new font record back.
    void ResetDefaultFont();
    // Writes the project file, then refreshes every open view.
    void BroadcastToViews(bool changed);
    // Clears the view's history and repaints it, laying its text out again
    // when changed; only the active view is marked modified.
    void RefreshView(bool changed, CPageView* view, bool active);

private:
    // The current project while the handle is bound, else null.
    CProjectModel* Project() const;
};
