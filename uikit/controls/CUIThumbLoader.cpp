/*
 * Loads thumbnails for a list of items on one detached thread per started loader. Start registers
 * the loader and launches Run, which takes the items one by one through LoadItem and invalidates
 * the owner window in batches. One lock guards the pictures of all loaders, another the item list
 * of a single loader, and a third the count of running workers that WaitForWorkers watches.
 */
#include "uikit/controls/CUIThumbLoader.h"

#include "platform/os/WindowApi.h"
#include "uikit/controls/LoadThumbnail.h"

#include <condition_variable>
#include <map>
#include <thread>

namespace {

struct Workers {
    std::mutex lock;
    std::condition_variable idle;
    int running = 0;
};

Workers& TheWorkers()
{
    static Workers workers;
    return workers;
}

// Started loaders by key; main thread only.
std::map<std::wstring, std::weak_ptr<CUIThumbLoader>>& Loaders()
{
    // Weak pointers, so the map keeps no loader alive. Only Stop removes an entry; a finished
    // loader stays listed until then.
    static std::map<std::wstring, std::weak_ptr<CUIThumbLoader>> loaders;
    return loaders;
}

}

CUIThumbLoader::CUIThumbLoader(std::vector<std::shared_ptr<ImageListItem>> items) : items_(std::move(items)) {}

CUIThumbLoader::~CUIThumbLoader() = default;

std::mutex& CUIThumbLoader::PictureLock()
{
    static std::mutex lock;
    return lock;
}

// The loader must be owned by a shared_ptr, or shared_from_this throws. The fields are set before
// the thread starts, so Run reads them without a lock.
void CUIThumbLoader::Start(const std::wstring& key, int cellWidth, int cellHeight, os::HWND owner)
{
    key_ = key;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    owner_ = owner;
    Loaders()[key] = weak_from_this();
    {
        // Counted before the thread exists, so WaitForWorkers cannot miss a worker that is just
        // starting.
        std::lock_guard guard(TheWorkers().lock);
        ++TheWorkers().running;
    }
    std::thread([self = shared_from_this()]() mutable {
        self->Run();
        // Let go of the loader before the count drops, so that no worker still holds one when
        // WaitForWorkers returns.
        self.reset();
        Workers& workers = TheWorkers();
        std::lock_guard guard(workers.lock);
        --workers.running;
        workers.idle.notify_all();
    }).detach();
}

void CUIThumbLoader::AddItem(std::shared_ptr<ImageListItem> item)
{
    if (!item->image)
        LoadItem(*item, cellWidth_, cellHeight_);
    std::lock_guard guard(itemsLock_);
    items_.push_back(std::move(item));
}

// Does not wait: a thumbnail in progress is still finished. The caller's pointer is null
// afterwards.
void CUIThumbLoader::Stop(std::shared_ptr<CUIThumbLoader>& loader)
{
    if (!loader)
        return;
    loader->cancelled_ = true;
    Loaders().erase(loader->key_);
    loader.reset();
}

void CUIThumbLoader::WaitForWorkers()
{
    Workers& workers = TheWorkers();
    std::unique_lock guard(workers.lock);
    workers.idle.wait(guard, [&] { return workers.running == 0; });
}

std::size_t CUIThumbLoader::StartedLoaders()
{
    return Loaders().size();
}

bool CUIThumbLoader::LoadItem(ImageListItem& item, int cellWidth, int cellHeight)
{
    {
        std::lock_guard guard(PictureLock());
        if (item.image || !item.loadPending)
            return false;
    }
    os::SIZE source;
    // Loaded outside the lock so that painting is not held up, which is why item.image is checked
    // again below.
    std::unique_ptr<gfx::Bitmap> thumbnail = LoadThumbnail(item.path, cellWidth, cellHeight, &source);
    std::lock_guard guard(PictureLock());
    item.sourceSize = source;
    // Another loader of the same item may have been quicker.
    if (!thumbnail || item.image)
        return false;
    // Centres the picture in its cell: 50 x 30 in a 50 x 50 cell gives the offset 0, 10.
    item.offset = {(cellWidth - thumbnail->Width()) / 2, (cellHeight - thumbnail->Height()) / 2};
    item.image = std::move(thumbnail);
    return true;
}

void CUIThumbLoader::Run()
{
    std::vector<std::shared_ptr<ImageListItem>> items;
    {
        std::lock_guard guard(itemsLock_);
        // Walks a copy, so AddItem can extend the list meanwhile.
        items = items_;
    }
    int loaded = 0;
    for (const auto& item : items) {
        if (cancelled_)
            break;
        if (!LoadItem(*item, cellWidth_, cellHeight_))
            continue;
        // With 23 pictures loaded this repaints after 10 and 20, and the check after the loop
        // covers the last 3.
        if (++loaded == kRepaintEvery) {
            loaded = 0;
            os::InvalidateRect(owner_, nullptr, false);
        }
    }
    if (loaded != 0 && !cancelled_)
        os::InvalidateRect(owner_, nullptr, false);
    // Set after a cancelled run as well.
    finished_ = true;
}
