#include "platform/os/SharedLibrary.h"

#include <dlfcn.h>

namespace os {

SharedLibrary::SharedLibrary(std::string soname)
    : soname_(std::move(soname))
{
}

void* SharedLibrary::Find(const char* name)
{
    // Local binding: the library's symbols are found only through it, as
    // they would be when it was linked in.
    std::call_once(opened_, [this] { handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL); });
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}
