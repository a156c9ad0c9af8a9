#pragma once
// SDL on the private X server drawing in software, without OpenGL. Mesa's GL
// driver is unloaded when SDL shuts down; the blocks it kept are then
// reported by LeakSanitizer as leaks of code it can no longer name, which no
// narrow suppression can match. The pictures are the same either way.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace tavrotest {

class SdlWithoutGl {
public:
    // The same as NAME=value entries, for a program a test starts.
    static std::vector<std::string> Environment()
    {
        return {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"};
    }

private:
    ScopedEnv renderer_{"SDL_RENDER_DRIVER", "software"};
    ScopedEnv framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
};

}
