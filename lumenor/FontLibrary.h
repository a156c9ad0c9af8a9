#pragma once
// The faces of the process: found with fontconfig by family, weight and
// slant, opened once and kept until the library unloads; a character the
// face lacks is drawn with the face fontconfig names for it.
#include "lumenor/FontFace.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace lumenor {

class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();

    // Null when nothing matches.
    FontFace* Match(const std::string& family, int weight, bool italic);
    // A face that has c, or null.
    FontFace* Fallback(char32_t c, int weight, bool italic);

    // Em units: the largest ascent, descent and line height of the face and
    // of the faces that draw the Chinese sample text the face lacks. Lines
    // are set with these, so a line of Latin text sits where it would in a
    // line that also holds Chinese characters.
    struct LineMetrics {
        float ascent = 0;
        float descent = 0;
        float height = 0;
    };
    LineMetrics LineMetricsOf(FontFace* face, int weight, bool italic);

private:
    FontLibrary();
    FontFace* OpenMatched(void* pattern, int weight, bool italic);

    std::mutex lock_;
    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, int, bool>, FontFace*> byRequest_;
    std::map<std::tuple<char32_t, int, bool>, FontFace*> byCharacter_;
    std::map<std::tuple<FontFace*, int, bool>, LineMetrics> lineMetrics_;
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<FontFace>> faces_;
};

}
