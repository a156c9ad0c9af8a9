#pragma once
// A shared library the program opens by name when one of its functions is
// first needed, not at start: a library that only some commands use is then
// not loaded, relocated and initialised, with everything it pulls in, before
// the first window is on the screen. Safe on any thread; the library stays
// loaded for the rest of the process, so bound functions stay valid.
#include <mutex>
#include <string>

namespace os {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library's function of that name, or null when the library cannot
    // be opened or has no such symbol.
    void* Find(const char* name);

    // Sets `function` to the library's function of that name; false when it
    // is missing.
    template <class Function>
    bool Bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(Find(name));
        return function != nullptr;
    }

private:
    std::string soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

}
