// The crash filter. Everything it needs is prepared at start-up, in the C
// locale, so that during the crash it only formats numbers, makes one
// folder, writes the dump and starts the sender.
#include "shell/CTAVROSoftApp.h"

#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/CrashHandler.h"
#include "platform/os/MinidumpWriter.h"
#include "platform/os/WinPath.h"

#include <fmt/format.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kCrashMessage = "应用程序已经发生了崩溃！\n";
constexpr std::size_t kTimeTextSize = 32;

std::int64_t SystemClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// Fixed arrays rather than strings, so the handler can read the names without touching a heap that
// the crash may have damaged.
struct CrashSetup {
    char bugFolder[PATH_MAX] = {};
    // "<data>/bug/ExceptionDump2.012000" and "bug\ExceptionDump2.012000".
    char dumpPrefix[PATH_MAX] = {};
    char relativePrefix[64] = {};
    char sender[PATH_MAX] = {};
    long utcOffset = 0;
    std::int64_t (*clock)() = SystemClock;
};

CrashSetup setup;

bool CopyText(char* to, std::size_t size, const std::string& text)
{
    // Text that does not fit with its closing zero is refused whole, not cut, and the target keeps
    // its former content.
    if (text.size() + 1 > size)
        return false;
    std::memcpy(to, text.c_str(), text.size() + 1);
    return true;
}

// Writes a non-negative number without a closing zero and returns the place after its last digit.
// Digits come out lowest first and are then copied in reverse; the do loop makes 0 give "0".
char* AppendNumber(char* at, std::int64_t value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// Year, month, day, hour, minute, second run together without leading
// zeros; days to a civil date by the proleptic Gregorian calendar.
void FormatCrashTime(std::int64_t local, char* out)
{
    // Rounds down, where plain division would round towards zero: local -1 becomes day -1 and
    // second 86399.
    std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    std::int64_t seconds = local - days * 86400;
    // Counts days from 1 March of year 0 instead of 1 January 1970. Years that start in March have
    // their leap day last, so month lengths follow one formula.
    days += 719468;
    // An era is 400 years, 146097 days, after which the calendar repeats. Local second 0 gives era
    // 4, day 135080 of it, year 369 and day 306 of that year; month index 10 then means January,
    // and the result is 1 January 1970.
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t dayOfEra = days - era * 146097;
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char* at = out;
    // Local second 0 is written as "197011000".
    for (std::int64_t part : {year, month, day, seconds / 3600, seconds % 3600 / 60, seconds % 60})
        at = AppendNumber(at, part);
    *at = 0;
}

// Joins three parts without allocating. What does not fit is cut, and the closing zero still has
// room as long as size is at least 1.
void Join(char* to, std::size_t size, const char* a, const char* b, const char* c)
{
    std::size_t used = 0;
    for (const char* part : {a, b, c}) {
        std::size_t length = std::strlen(part);
        if (used + length + 1 > size)
            length = size - used - 1;
        std::memcpy(to + used, part, length);
        used += length;
    }
    to[used] = 0;
}

}

void CTAVROSoftApp::InstallCrashHandler()
{
    // "%f" of the version: six decimals, whatever the locale.
    std::string name = "ExceptionDump" + fmt::format("{:f}", double(version_));
    std::string bug = os::ResolveWinPath(GetDataPath(L"bug")).string();
    CopyText(setup.bugFolder, sizeof setup.bugFolder, bug);
    CopyText(setup.dumpPrefix, sizeof setup.dumpPrefix, bug + "/" + name);
    CopyText(setup.relativePrefix, sizeof setup.relativePrefix, "bug\\" + name);
    CopyText(setup.sender, sizeof setup.sender, (os::ProgramFolder() / "data" / "faultpost").string());
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The offset is worked out now so that the handler only has to add it and needs no time zone
    // lookup.
    setup.utcOffset = local.tm_gmtoff;
    os::PrepareMinidumpWriter();
    // Comes last, because from here on a crash may read the setup and use the dump writer.
    os::InstallCrashHandler(&CTAVROSoftApp::OnUnhandledException);
}

void CTAVROSoftApp::SetCrashClock(std::int64_t (*now)())
{
    setup.clock = now ? now : SystemClock;
}

long CTAVROSoftApp::OnUnhandledException(const os::CrashContext& crash)
{
    // Read once, so the file name (local time) and the stamp passed to the dump (UTC) mean the
    // same second.
    std::int64_t now = setup.clock();
    char time[kTimeTextSize];
    FormatCrashTime(now + setup.utcOffset, time);
    // The result is not needed: the folder may exist already, and if it cannot be made the open
    // below fails.
    mkdir(setup.bugFolder, 0700);

    char relative[96];
    char path[PATH_MAX];
    Join(relative, sizeof relative, setup.relativePrefix, time, ".dmp");
    Join(path, sizeof path, setup.dumpPrefix, time, ".dmp");
    // Created only when new, for the user alone: a dump holds memory.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Without a descriptor the dump is skipped, but the sender or the message still follows.
    if (fd >= 0) {
        os::WriteMinidump(fd, crash, std::uint32_t(now));
        close(fd);
    }
    if (access(setup.sender, F_OK) == 0)
        os::SpawnDetached(setup.sender, relative);
    else
        os::WriteToStandardError(kCrashMessage);
    return 1;
}
