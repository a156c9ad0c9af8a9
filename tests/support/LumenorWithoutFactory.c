/* A drawing library that lacks the 2D factory export: the loader must
   refuse it. */
#define EXPORT __attribute__((visibility("default")))

struct Point {
    float x, y;
};

EXPORT void LumenorAttachHost(const void* host)
{
    (void)host;
}

EXPORT int CreateImagingFactory(void** factory)
{
    (void)factory;
    return 0;
}

EXPORT void CreateRotateMatrix(float angle, struct Point centre, float* matrix)
{
    (void)angle;
    (void)centre;
    (void)matrix;
}
