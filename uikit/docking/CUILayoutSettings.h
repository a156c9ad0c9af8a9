#pragma once
// The window layout kept from one run to the next in the application
// profile: the tool box's placement, each dock pane's state and floating
// rectangle, each berth's sizes and the recently used colours.
//
// Profile layout (every value an integer unless said otherwise):
//   "Settings\Tools"      Hide, Type, PX, PY
//   "Settings\<pane>"     Type, L, T, R, B, C, W, H, HC, HH
//   "Settings\Berth<n>"   Type, Close, CX1, CY1, CX2, CY2, CX, CY
//   "Settings\Color"      Count, then K0, K1, ... as strings: the decimal
//                         value of red | green << 8 | blue << 16 | alpha << 24
#include "model/CColorRGBA.h"
#include "platform/os/WinTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace os {
class ProfileStore;
}

class CUILayoutSettings {
public:
    struct ToolRecord {
        int Type = 0;
        int Hide = 0;
        int PX = 0;
        int PY = 0;
    };
    struct PaneRecord {
        int Type = 0;
        os::RECT rect;
        std::wstring name;
        int C = 0;
        int W = 0;
        int H = 0;
        int HC = 0;
        int HH = 0;
    };
    struct BerthRecord {
        int Close = 0;
        int CX1 = 0;
        int CY1 = 0;
        int CX2 = 0;
        int CY2 = 0;
        int CX = 0;
        int CY = 0;
        int Type = 0;
    };

    static constexpr int kMaxColours = 27;
    static constexpr int kMinPaneSize = 20;
    static constexpr int kMinBerthSize = 5;

    // The application profile.
    void LoadAll();
    void SaveAll() const;
    // An explicit profile. Loading keeps what it reads on the work area.
    void LoadAll(const os::ProfileStore& profile, os::SIZE workArea);
    void SaveAll(os::ProfileStore& profile) const;

    PaneRecord* GetPaneRecord(const std::wstring& name, bool create);
    BerthRecord* GetBerthRecord(int type, bool create);
    ToolRecord* GetToolRecord(bool create);
    // Moves the colour to the front; at most 26 colours remain.
    void AddRecentColor(const CColorRGBA& colour);

    const std::map<std::wstring, std::unique_ptr<PaneRecord>>& PaneRecords() const { return panes_; }
    const std::map<int, std::unique_ptr<BerthRecord>>& BerthRecords() const { return berths_; }

    // Newest first; the colour selector reads and shows it.
    std::vector<CColorRGBA> recentColours;

private:
    void LoadTool(const os::ProfileStore& profile);
    void LoadPane(const os::ProfileStore& profile, const std::wstring& name, os::SIZE workArea);
    void LoadBerth(const os::ProfileStore& profile, int index, os::SIZE workArea);
    void LoadColours(const os::ProfileStore& profile);

    std::unique_ptr<ToolRecord> tool_;
    std::map<std::wstring, std::unique_ptr<PaneRecord>> panes_;
    std::map<int, std::unique_ptr<BerthRecord>> berths_;
};
