#pragma once
// The program's shared cache of one-line text extents, keyed by font size,
// face, bold, italic and text. The application's measuring service and the
// drawing back-ends all use the one shared instance; changes are serialised
// by the cache's own lock. Each thread keeps a copy of the entries it has
// found, so a repeated hit takes no lock and allocates nothing; a change of
// the shared entries (emptying, an extent replaced) moves the generation on
// and the copies are dropped at their next use. The cache empties itself
// when it holds more than kMaxEntries entries.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class CTextMeasureCache {
public:
    static constexpr std::size_t kMaxEntries = 2000;

    // What an extent is looked up by; it views the caller's strings, so a
    // hit needs no copy of them.
    struct Key {
        int size = 0;
        bool bold = false;
        bool italic = false;
        std::wstring_view face;
        std::wstring_view text;
    };

    static CTextMeasureCache& Shared();

    // Empties the cache first when it is over the limit; true and the size
    // on a hit.
    bool Find(const Key& key, float size[2]);
    void Insert(const Key& key, const float size[2]);
    void Clear();
    std::size_t Count();

private:
    struct StoredKey {
        int size;
        bool bold;
        bool italic;
        std::wstring face;
        std::wstring text;
        Key View() const { return {size, bold, italic, face, text}; }
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const;
        std::size_t operator()(const StoredKey& key) const { return (*this)(key.View()); }
    };
    struct Equal {
        using is_transparent = void;
        static bool Same(const Key& a, const Key& b)
        {
            return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.face == b.face && a.text == b.text;
        }
        bool operator()(const Key& a, const StoredKey& b) const { return Same(a, b.View()); }
        bool operator()(const StoredKey& a, const Key& b) const { return Same(a.View(), b); }
        bool operator()(const StoredKey& a, const StoredKey& b) const { return Same(a.View(), b.View()); }
    };
    struct Extent {
        float width;
        float height;
    };

    using Entries = std::unordered_map<StoredKey, Extent, Hash, Equal>;
    struct ThreadEntries {
        const CTextMeasureCache* owner = nullptr;
        std::uint64_t generation = 0;
        Entries entries;
    };
    // The calling thread's copy, emptied when it belongs to another cache
    // or an older generation.
    ThreadEntries& ThreadCopy();
    // With the lock held.
    void ClearLocked();

    std::mutex lock_;
    Entries entries_;
    std::atomic<std::uint64_t> generation_{0};
};
