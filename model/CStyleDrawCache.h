#pragma once

// Base of the drawing caches that the canvas's border drawers keep in a
// style record; the record frees them without knowing their kind.
class CStyleDrawCache {
public:
    virtual ~CStyleDrawCache() = default;
};
