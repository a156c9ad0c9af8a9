#pragma once
// Opens the style editors from the header bar and the top command strip.

// The style editor of that mode on the current selection (target kind 3)
// or on the project's default style (2); nothing without an open page.
void OpenStyleEditor(int mode, int targetKind);
// The public-style dialog on the current page's tag fonts, or on the
// project's.
void OpenPublicStyle(bool projectScope);
