#pragma once
// The mark the program's action guard takes as each user action begins
// (os::SetRollbackMark): the active page's undo history as it stands. When
// the action fails, the steps it recorded are undone and dropped, so the
// page is as it was and no half-done step stays to be undone or redone.
#include <functional>

std::function<void()> MarkActivePage();
