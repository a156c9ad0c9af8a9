#pragma once
// The plug-in list of the program: one map from component key to entry for
// the whole run, read once at start-up and written after a component is
// imported or deleted.
#include <map>
#include <string>

#include "store/PluginEntry.h"

using PluginListMap = std::map<std::wstring, PluginEntry>;

PluginListMap& ThePluginList();
