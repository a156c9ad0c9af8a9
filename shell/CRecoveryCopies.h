#pragma once
// Keeps the recovery copy of every modified page current, so that a crash,
// a kill or a power cut loses at most the last few seconds of work: once a
// page's changes have rested for kQuietMs, the page is written to its
// recovery copy beside its file ("<page file>.recovery"), once per state.
// The page file itself is never written here; a save removes the copy, and
// the next start offers a copy that is still there once its writer has
// ended (store/CRecoveryCopyOwner.h).
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CPageView;

class CRecoveryCopies {
public:
    // How long a page's changes rest before its copy is written.
    static constexpr std::uint64_t kQuietMs = 3000;
    // How often the open pages are looked at.
    static constexpr unsigned kCheckIntervalMs = 1000;

    // Looks at the open pages at the time given; pages no longer open are
    // forgotten.
    void Check(const std::vector<CPageView*>& pages, std::uint64_t nowMs);

private:
    struct PageState {
        std::uint64_t seenChange = 0;
        std::uint64_t seenAt = 0;
        // The change count last written (or tried).
        std::optional<std::uint64_t> written;
    };
    // The page's state after this look; writes its copy when it is due.
    static PageState Look(CPageView& page, PageState state, std::uint64_t nowMs);

    std::map<const CPageView*, PageState> pages_;
};
