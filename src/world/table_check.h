/** @file table_check.h
 * What a check of one of the game's fixed tables found: how many of its
 * rules were broken and the first one in words. The layer that owns a table
 * has its checker; tests and the soak runner call them.
 */
#pragma once

struct TableCheck {
    int faults = 0;
    char first[160] = {};
};

/// Counts a broken rule and keeps the words of the first one
/// (printf-style).
void table_fault(TableCheck* check, const char* format, ...) __attribute__((format(printf, 2, 3)));
