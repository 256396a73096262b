/** @file media.h
 * The media layer: everything the game reaches of the platform. Each group
 * of operations has its own header; this one gathers them.
 */
#pragma once

#include "media/window.h"
#include "media/datafile.h"
#include "media/input.h"
#include "media/image.h"
#include "media/sound.h"
