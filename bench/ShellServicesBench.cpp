// Selection changes notify four panels through the hub on every click; the
// routed call is measured against calling the four panels directly.
#include "model/NotifyIds.h"
#include "shell/CTAVROSoftApp.h"

#include <benchmark/benchmark.h>

namespace {

class CountingPanel : public CHubPanel {
public:
    int OnHubAction(HubAction action, void* argument) override
    {
        benchmark::DoNotOptimize(argument);
        // The result depends on both the running count and the action, so each call leaves
        // something that has to be computed.
        return ++calls + int(action);
    }
    os::HWND HubWindow() const override { return nullptr; }
    int calls = 0;
};

void BM_NotifySelectionThroughTheHub(benchmark::State& state)
{
    // The panels are registered in a local application object, not in the one TheApp() returns.
    CTAVROSoftApp app;
    CountingPanel panels[4];
    const HubPanel slots[] = {HubPanel::ToolBar, HubPanel::Head, HubPanel::ElementProperty, HubPanel::PageModule};
    for (int i = 0; i < 4; ++i)
        app.SetHubPanel(slots[i], &panels[i]);
    int element = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(app.Notify(kNotifyElementSelected, &element));
}
BENCHMARK(BM_NotifySelectionThroughTheHub);

void BM_NotifySelectionDirectly(benchmark::State& state)
{
    CountingPanel panels[4];
    CHubPanel* receivers[4] = {&panels[0], &panels[1], &panels[2], &panels[3]};
    // Hides from the compiler which objects the pointers lead to, so that the four calls below
    // stay virtual calls.
    benchmark::DoNotOptimize(receivers);
    int element = 0;
    for (auto _ : state) {
        // The panels receive four different actions, and only the second one comes without the
        // element.
        receivers[0]->OnHubAction(HubAction::EnableForView, &element);
        receivers[1]->OnHubAction(HubAction::RefreshItemStates, nullptr);
        receivers[2]->OnHubAction(HubAction::SetElement, &element);
        benchmark::DoNotOptimize(receivers[3]->OnHubAction(HubAction::ShowElementComponents, &element));
    }
}
BENCHMARK(BM_NotifySelectionDirectly);

}
