#pragma once
// Brings page data into memory and writes it back. So far: saving and
// loading the template code cache (data.t) of the current project. A
// short-lived stack object.
#include <string>

class CPageLoader {
public:
    CPageLoader() = default;

    // Writes the current project's template code to data.t and appends each
    // entry's CSS, followed by CR LF, to the text. An empty cache removes
    // data.t, so removed entries never come back. False when the file could
    // not be written (the user has been told).
    bool SaveTemplateCache(std::wstring& cssText);
    // Reads data.t, when there is one, into the current project.
    void LoadTemplateCache();
};
