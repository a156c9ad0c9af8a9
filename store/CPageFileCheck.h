#pragma once
// Before a save replaces a page file: the file must still be the one the
// page's document read or last wrote. When another program or designer has
// written it since, the user chooses: write over it, load the file as it is
// now (the edits go), or leave it (nothing is written).
#include <string>

class CPageDocument;

class CPageFileCheck {
public:
    enum class Choice { Write, LoadTheirs, Cancel };

    // Write, unasked, when the file is as the document saw it (bytes
    // compared, not times) or the document never saw this file.
    static Choice BeforeSave(const CPageDocument& document, const std::wstring& pageFile);
    // The document now holds what the page file holds.
    static void Record(CPageDocument& document, const std::wstring& pageFile);
};
