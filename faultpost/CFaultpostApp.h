#pragma once
// The crash sender program: reads its settings from the program profile,
// shows the sender dialog for the dump named on the command line and ends
// when the dialog closes.
#include <string>

class CFaultpostApp {
public:
    // Runs the dialog modally; returns false, which ends the program.
    bool InitInstance(const std::wstring& commandTail);
};
