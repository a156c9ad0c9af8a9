#pragma once
// Test seam for whole-file input and output: makes the Nth write, rename or
// read from now on fail, as a full disk or a vanished folder would, so tests
// can show that a failed save never loses the file it replaces. Counters are
// per thread; nothing is armed unless a test arms it.

enum class FileOp { Write, Rename, Read };

class CFileFaults {
public:
    // The nth call (1 = the next one) of that operation fails; 0 disarms it.
    static void FailNth(FileOp op, int n);
    static void Reset();

    // Called by the file helpers before each operation: true when this one
    // is to fail.
    static bool ShouldFail(FileOp op);
};
