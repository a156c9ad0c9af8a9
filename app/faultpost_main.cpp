#include <cstdio>

int main()
{
    std::puts("Faultpost: uploading crash dumps is not built yet.");
    return 0;
}
