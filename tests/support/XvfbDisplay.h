#pragma once
// A private X server for the tests of the SDL driver: started on a free
// display with -displayfd and a screen of the given size, stopped with the
// object.
#include <string>
#include <sys/types.h>

namespace tavrotest {

class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1024, int height = 768);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    static bool Installed();
    bool Started() const { return !name_.empty(); }
    // ":N"
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}
