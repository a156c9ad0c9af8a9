/*
 * Counts armed file operations down, one countdown per FileOp and thread, and reports a failure
 * when a countdown reaches zero.
 */
#include "store/CFileFaults.h"

#include <array>
#include <cstddef>

namespace {

struct Countdown {
    int left = 0;
};

std::array<Countdown, 3>& Countdowns()
{
    thread_local std::array<Countdown, 3> countdowns;
    return countdowns;
}

Countdown& For(FileOp op)
{
    return Countdowns()[static_cast<std::size_t>(op)];
}

}

void CFileFaults::FailNth(FileOp op, int n)
{
    For(op).left = n > 0 ? n : 0;
}

void CFileFaults::Reset()
{
    Countdowns() = {};
}

bool CFileFaults::ShouldFail(FileOp op)
{
    Countdown& countdown = For(op);
    if (countdown.left == 0)
        return false;
    // After FailNth(op, 2) the next call goes from 2 to 1 (false), the second to 0 (true); later
    // ones pass.
    return --countdown.left == 0;
}
