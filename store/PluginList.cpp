/*
 * Creates the list empty on the first call and returns the same one afterwards.
 */
#include "store/PluginList.h"

PluginListMap& ThePluginList()
{
    static PluginListMap list;
    return list;
}
