#pragma once

// How a preview run ended, as its end callback is told.
enum class RunEndType {
    Finished = 0,  // it reached its end or was stopped; the element is restored
    RangeEnd = 1,  // a range run reached its end; the element keeps that moment
};
