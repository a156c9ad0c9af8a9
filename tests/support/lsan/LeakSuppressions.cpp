// fontconfig keeps its configuration and caches for the life of the
// process; LeakSanitizer reports them at exit. They are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
