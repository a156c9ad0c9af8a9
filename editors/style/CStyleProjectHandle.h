#pragma once
#include "editors/style/CStyleHandle.h"

class CProjectModel;
enum class SettingSaveOutcome;

// The project's default font and default background. A change is written
// to the project file at once and every open page follows it; a change the
// file cannot take is dropped. A change cannot be undone, so every page's
// history is cleared.
class CStyleProjectHandle : public CStyleHandle {
public:
    const CFontStyle* GetFont() override;
    const CStyleTable* GetStyleRecord() override;
    void SetFont(const CFontStyle* font) override;
    void SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded) override;

    // Clears the view's history and repaints it, laying its text out again
    // when changed; only the active view is marked modified.
    void RefreshView(bool changed, CPageView* view, bool active);

private:
    // The project's default font back to an unset one, saved and followed
    // as any other change of it.
    void ResetDefaultFont();
    void ChangeDefaultFont(CProjectModel& project, const CFontStyle& updated);
    // Every open view follows a saved change; nothing follows a failed one.
    void BroadcastToViews(SettingSaveOutcome outcome, bool changed);
    // The current project while the handle is bound, else null.
    CProjectModel* Project() const;
};
