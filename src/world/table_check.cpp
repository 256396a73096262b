/** @file table_check.cpp
 * Counting the broken rules a table check finds.
 */
#include "world/table_check.h"

#include <cstdarg>
#include <cstdio>

void table_fault(TableCheck* check, const char* format, ...) {
    if (check->faults++ > 0) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(check->first, sizeof check->first, format, args);
    va_end(args);
}
