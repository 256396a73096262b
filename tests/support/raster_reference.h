/** @file raster_reference.h
 * Switches the media layer's rasterizer between its reference (the general
 * per-pixel paths, the scalar colour rule, one band) and everything this
 * machine can do fast, for the tests that hold one to the other.
 */
#pragma once

#include "media/image.h"
#include "media/raster.h"

inline void UseRasterReference(bool on) {
    g_raster.shortcuts = !on;
    SetSpanLevel(on ? 0 : BestSpanLevel());
    SetDrawBands(on ? 1 : 2);
}
