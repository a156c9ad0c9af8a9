/*
 * Hands the style handles three callbacks that look up the application anew at each call, so they
 * follow a change of the current project.
 */
#include "shell/StyleHandleHostSetup.h"

#include "editors/style/StyleHandleHost.h"
#include "shell/CTAVROSoftApp.h"
#include "model/NotifyIds.h"

void InstallStyleHandleHost()
{
    StyleHandleHost host;
    host.forEachView = [](const StyleHandleHost::ViewVisitor& visit) { TheApp().ForEachView(visit); };
    host.currentProject = [] { return TheApp().GetCurrentProject(); };
    host.fontChanged = [](CPageView* view) { TheApp().Notify(kNotifyFontChanged, view); };
    SetStyleHandleHost(std::move(host));
}
