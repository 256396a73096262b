/** @file state_digest.h
 * A digest of the game's state tables, so two runs can be compared.
 */
#pragma once

#include <cstdint>

/// 64-bit FNV-1a digest over the configuration record, the object table,
/// the timed commands, the input record and the map store (with the current
/// map), in that order.
uint64_t state_digest();
/// System property n (of slot 0 while no game runs).
int system_property_value(int n);
