/** @file state_digest.h
 * A digest of the game's state tables, so two runs can be compared.
 */
#pragma once

#include <cstdint>

/// 64-bit FNV-1a digest over the configuration record and the game's other
/// fixed state tables, in a fixed order.
uint64_t state_digest();
/// System property n, or 0 when no system object exists.
int system_property_value(int n);
