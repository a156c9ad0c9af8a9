/*
 * Drives a non-blocking client call as a loop: start or resume returns the events the library
 * wants, Wait polls the socket for them, and the outcome goes back through resume until the status
 * is 0. The deadline is a point in time, not a length, so calls made one after another through the
 * same object share what is left of it.
 */
#include "storelink/MariaDbDeadline.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace {

// MYSQL_WAIT_TIMEOUT has no poll event; Wait honours it by shortening the wait instead.
short PollEvents(int status)
{
    short events = 0;
    if (status & MYSQL_WAIT_READ)
        events |= POLLIN;
    if (status & MYSQL_WAIT_WRITE)
        events |= POLLOUT;
    if (status & MYSQL_WAIT_EXCEPT)
        events |= POLLPRI;
    return events;
}

// An error or hang-up on the socket wakes every wait the library asked for:
// its next read or write then fails and it says why.
int ReadyStatus(short revents, int asked)
{
    if (revents & (POLLERR | POLLHUP | POLLNVAL))
        return asked & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT);
    int ready = 0;
    if (revents & POLLIN)
        ready |= MYSQL_WAIT_READ;
    if (revents & POLLOUT)
        ready |= MYSQL_WAIT_WRITE;
    if (revents & POLLPRI)
        ready |= MYSQL_WAIT_EXCEPT;
    return ready;
}

}

MariaDbDeadline::MariaDbDeadline(MYSQL* connection, Clock::time_point deadline, const std::atomic<bool>* cancel)
    : connection_(connection), deadline_(deadline), cancel_(cancel)
{
}

MariaDbDeadline::End MariaDbDeadline::Run(const std::function<int()>& start,
                                          const std::function<int(int)>& resume) const
{
    for (int status = start(); status != 0;) {
        int ready = 0;
        if (const End end = Wait(status, ready); end != End::kDone)
            return end;
        status = resume(ready);
    }
    return End::kDone;
}

MariaDbDeadline::End MariaDbDeadline::RunToEnd(const std::function<int()>& start,
                                               const std::function<int(int)>& resume,
                                               const std::function<void()>& cut) const
{
    End ended = End::kDone;
    for (int status = start(); status != 0;) {
        int ready = 0;
        // Once ended is set it never returns to kDone, so cut runs at most once and no further
        // wait is made.
        if (ended == End::kDone) {
            ended = Wait(status, ready);
            if (ended != End::kDone)
                cut();
        }
        // Once cut, everything it waits for is at hand: the reads fail.
        if (ended != End::kDone)
            ready = status;
        status = resume(ready);
    }
    return ended;
}

MariaDbDeadline::End MariaDbDeadline::Wait(int status, int& ready) const
{
    const MariaDbLibrary& db = *MariaDbLibrary::Get();
    Clock::time_point waitEnd = deadline_;
    if (status & MYSQL_WAIT_TIMEOUT)
        waitEnd = std::min(waitEnd, Clock::now() + std::chrono::milliseconds(db.timeoutValueMs(connection_)));
    pollfd socket{db.getSocket(connection_), PollEvents(status), 0};
    for (;;) {
        if (Cancelled())
            return End::kCancelled;
        const Clock::time_point now = Clock::now();
        // Passing the overall deadline gives the call up. Passing only the library's own time-out
        // is reported to it as an event, so that it decides how the call goes on.
        if (now >= waitEnd) {
            if (now >= deadline_)
                return End::kTimedOut;
            ready = MYSQL_WAIT_TIMEOUT;
            return End::kDone;
        }
        // Rounding up keeps a rest of 0.3 ms from becoming a zero time-out, which would make the
        // loop spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(waitEnd - now);
        // With 120 ms left the polls last up to 50, 50 and 20 ms; the cap also keeps the count
        // within int when there is no deadline.
        const int found = poll(&socket, 1, int(std::min(left, kCancelCheck).count()));
        if (found > 0) {
            ready = ReadyStatus(socket.revents, status);
            return End::kDone;
        }
        // An interrupted poll just goes round again. After another failure the asked events count
        // as ready, so the library tries the socket itself.
        if (found < 0 && errno != EINTR) {
            ready = status & ~MYSQL_WAIT_TIMEOUT;
            return End::kDone;
        }
    }
}
