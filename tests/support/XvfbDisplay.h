#pragma once
// A private X server for the tests of the SDL driver: started on a free
// display with -displayfd, stopped with the object.
#include <string>
#include <sys/types.h>

namespace tavrotest {

class XvfbDisplay {
public:
    XvfbDisplay();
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
