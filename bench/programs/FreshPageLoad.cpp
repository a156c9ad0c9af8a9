// The fresh-process reference of the big page benchmark: the page file
// given as the one argument (UTF-8) read by the page loader as the first
// load of this process, as the designer's own first open is. Prints the
// elements read, then the load's wall and CPU seconds; how long the
// process took to start is not part of it.
#include "platform/os/CodePage.h"

#include "BarePageLoad.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    int elements = 0;
    const barepage::Sample sample = barepage::Load(os::FromUtf8(argv[1]), elements);
    std::printf("%d %.9f %.9f\n", elements, sample.wall, sample.cpu);
    return 0;
}
