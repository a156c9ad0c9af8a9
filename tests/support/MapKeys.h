#pragma once
// The keys of a project's map, in the map's order, for comparing what a
// step left in place.
#include <string>
#include <vector>

namespace tavrotest {

template <class Map>
std::vector<std::wstring> KeysOf(const Map& map)
{
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

}
