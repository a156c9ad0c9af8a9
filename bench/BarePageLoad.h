#pragma once
// The big page benchmark's reference: a page file read into a fresh page
// view by the page loader alone, as every page open starts. Shared by the
// benchmark (loads repeated in its warm process) and the program that makes
// the load the first thing a fresh process does, so both time the same.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "store/CPageLoader.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace barepage {

struct Sample {
    double wall = 0;
    double cpu = 0;
};

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall and this thread's CPU seconds of the load; the elements it read,
// counted after the timing.
inline Sample Load(const std::wstring& path, int& elements)
{
    using Clock = std::chrono::steady_clock;
    const double cpuBefore = ThreadCpuSeconds();
    const Clock::time_point before = Clock::now();
    CPageView view;
    auto page = std::make_unique<CPageData>();
    page->filePath = path;
    CPageData* loaded = page.get();
    CPageLoader(&view).LoadPage(&loaded);
    const Sample sample{std::chrono::duration<double>(Clock::now() - before).count(), ThreadCpuSeconds() - cpuBefore};
    elements = static_cast<int>(CountElementTree(view.GetElements()));
    DeleteElementList(&view.GetElements(), false);
    return sample;
}

}
