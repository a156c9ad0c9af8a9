#pragma once
// The program's shared cache of one-line text extents, keyed by font size,
// face, bold, italic and text. The application's measuring service and the
// drawing back-ends all use the one shared instance; every access holds the
// process-wide lock "LOCKANNAME". The cache empties itself when it holds
// more than kMaxEntries entries.
#include <cstddef>
#include <string>
#include <unordered_map>

class CTextMeasureCache {
public:
    static constexpr std::size_t kMaxEntries = 2000;

    static CTextMeasureCache& Shared();
    static std::wstring MakeKey(int size, const std::wstring& face, bool bold, bool italic, const std::wstring& text);

    // Empties the cache first when it is over the limit; true and the size
    // on a hit.
    bool Find(const std::wstring& key, float size[2]);
    void Insert(const std::wstring& key, const float size[2]);
    void Clear();
    std::size_t Count();

private:
    struct Extent {
        float width;
        float height;
    };
    std::unordered_map<std::wstring, Extent> entries_;
};
