#pragma once
// Reads what the first frame draws and is slow to read (the icon sheet and
// its drawing surface, the shadow picture, the default face's font file) on
// a thread of its own while the desktop window's renderer is made, which
// takes most of the start-up and leaves a second processor idle. Each
// is read once whichever thread asks first; the other waits for it, so
// nothing changes but when.
#include <thread>

class CUIResourceManager;

class CStartupPreload {
public:
    // The manager is the program's, made on the calling thread.
    explicit CStartupPreload(CUIResourceManager& resources);
    ~CStartupPreload();
    CStartupPreload(const CStartupPreload&) = delete;
    CStartupPreload& operator=(const CStartupPreload&) = delete;

private:
    static void Read(CUIResourceManager& resources);

    std::thread thread_;
};
