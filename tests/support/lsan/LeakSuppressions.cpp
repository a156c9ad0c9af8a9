// Libraries that keep blocks past exit; LeakSanitizer reports them. They
// are not leaks of ours:
// - fontconfig keeps its configuration and caches for the life of the
//   process.
// - libdbus, when SDL asks for a session bus on a display without one,
//   keeps the buffer it read the failed bus launch into. SDL asks once per
//   process; a plain SDL program that starts and quits video shows the same
//   1032 bytes, however often it does so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
