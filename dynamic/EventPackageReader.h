#pragma once
// Reads an event package (".exeqel"): one keyed-record file whose first
// record holds the data-source count "tC", the project kind "sv" and the
// data-source definitions (as the project file keeps them), and whose
// second record holds exactly one server event (as the project file keeps
// its events, under "k0").
#include <string>

#include "dynamic/ComponentInstaller.h"

struct EventPackage {
    int kind = 0;
    DataSourceMap sources;
    ServerEventMap events;
};

enum class EventPackageRead {
    Read,
    // Too large, unreadable, cut short or counts the file cannot hold. The
    // record layer's own damage message is held back: the caller tells the
    // user once.
    Damaged,
    // Readable, but it brings no event or names something the project
    // cannot take (CheckPackageContents); nothing of it may be merged.
    Refused,
};

EventPackageRead ReadEventPackage(const std::wstring& path, EventPackage& package);
