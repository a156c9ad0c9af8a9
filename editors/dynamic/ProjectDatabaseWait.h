#pragma once
// The current project's database as the data-source dialogs open it, with
// the connecting done off the window's thread behind the waiting box, so a
// server that stalls never freezes the window; 取消 gives the connecting up
// (the object then says so through GetErrorMsg, CDataSQL::kCancelledText).
#include "dynamic/ProjectDatabase.h"

// Null without a current project.
SqlHandle OpenProjectDatabaseWaiting();
