#include <cstdio>

int main()
{
    std::puts("TAVROSoft 2.012: the designer's window is not built yet; this build holds the page model, "
              "layout engine, undo history, project store, window system and drawing layers, exercised by "
              "the test suite.");
    return 0;
}
