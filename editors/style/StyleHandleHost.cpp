/*
 * Keeps one set of callbacks for the whole process and forwards calls to it; a callback that is
 * not set is skipped, since calling an empty std::function throws.
 */
#include "editors/style/StyleHandleHost.h"

namespace {

StyleHandleHost& Installed()
{
    // Built on first use, so it exists however early a caller comes.
    static StyleHandleHost host;
    return host;
}

}

void SetStyleHandleHost(StyleHandleHost host)
{
    Installed() = std::move(host);
}

void StyleHostForEachView(const StyleHandleHost::ViewVisitor& visit)
{
    if (Installed().forEachView)
        Installed().forEachView(visit);
}

CProjectModel* StyleHostProject()
{
    return Installed().currentProject ? Installed().currentProject() : nullptr;
}

void StyleHostFontChanged(CPageView* view)
{
    if (Installed().fontChanged)
        Installed().fontChanged(view);
}
