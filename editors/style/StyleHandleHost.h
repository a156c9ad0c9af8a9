#pragma once
// What the style handles ask of the application: the open page views, the
// current project, and the hub message that makes the element panes re-read
// a changed font. The shell installs its own at start-up; without one the
// handles see no view and no project.
#include <functional>

class CPageView;
class CProjectModel;

struct StyleHandleHost {
    using ViewVisitor = std::function<bool(CPageView* view, bool isActive)>;

    // Calls the visitor for every open view until it returns true.
    std::function<void(const ViewVisitor&)> forEachView;
    std::function<CProjectModel*()> currentProject;
    std::function<void(CPageView*)> fontChanged;
};

void SetStyleHandleHost(StyleHandleHost host);

// The installed host's services; each is harmless while none is installed.
void StyleHostForEachView(const StyleHandleHost::ViewVisitor& visit);
CProjectModel* StyleHostProject();
void StyleHostFontChanged(CPageView* view);
