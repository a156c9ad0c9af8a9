#pragma once
// Makes the thumbnails of an image list on a worker thread and repaints the
// list every ten pictures and at the end. The worker keeps the loader and
// the items it walks alive while it runs; stopping cancels it, and the last
// holder frees loader and items.
#include "uikit/controls/ImageListItem.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CUIThumbLoader : public std::enable_shared_from_this<CUIThumbLoader> {
public:
    static constexpr int kRepaintEvery = 10;

    explicit CUIThumbLoader(std::vector<std::shared_ptr<ImageListItem>> items);
    ~CUIThumbLoader();

    void Start(const std::wstring& key, int cellWidth, int cellHeight, os::HWND owner);
    // Loaded at once on the calling thread; the worker does not walk it.
    void AddItem(std::shared_ptr<ImageListItem> item);
    // Cancels the worker and forgets the loader; it goes once the worker ends.
    static void Stop(std::shared_ptr<CUIThumbLoader>& loader);
    bool IsFinished() const { return finished_; }

    // Held while a thumbnail is published and while a list paints them.
    static std::mutex& PictureLock();
    // Returns once no worker runs any more.
    static void WaitForWorkers();
    static std::size_t StartedLoaders();

private:
    void Run();
    static bool LoadItem(ImageListItem& item, int cellWidth, int cellHeight);

    os::HWND owner_ = nullptr;
    std::mutex itemsLock_;
    std::vector<std::shared_ptr<ImageListItem>> items_;
    std::wstring key_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    int cellWidth_ = 50;
    int cellHeight_ = 50;
};
