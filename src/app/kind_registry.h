/** @file kind_registry.h
 * The kind registry: every handler the object update dispatches to, in one
 * table per class of kind entries (draw kinds, actor kinds, menu kinds,
 * class-2 kinds) beside the class handlers, filled into the object world's
 * tables by register_kinds(); and the hooks through which the object world
 * and the loaders reach the layers above them.
 */
#pragma once

#include <span>

#include "world/object_update.h"

/// One row: a kind table entry, the handler that runs for it, and the draw
/// kind its objects are made with (0: drawn by their sprite, or not at all;
/// rows of the draw-kind table leave it 0, their entry is the draw kind).
struct KindRow {
    int entry;
    ObjectHandler handler;
    int draw_kind = 0;
};

/// One table of the registry: the range of entries its rows may claim.
struct KindTable {
    const char* name;
    int first;
    int count;
    std::span<const KindRow> rows;
};

enum KindTableId { KINDS_DRAW, KINDS_ACTOR, KINDS_MENU, KINDS_CLASS2, KIND_TABLE_COUNT };

const KindTable& kind_table(KindTableId id);
/// Every table of the registry, in KindTableId order.
std::span<const KindTable> kind_tables();

/// The first fault of a set of tables, -1 when there is none: an entry two
/// rows claim, an entry outside its table's range, or an entry whose row
/// names a draw kind that no row of a draw-kind table (one whose range lies
/// within entries 0..127) draws.
int kind_table_fault(std::span<const KindTable> tables);

/// Puts one table's handlers into the kind table.
void register_kind_table(const KindTable& table);
/// Checks the registry, then fills the kind table and the class table from
/// it. A fault is a programming error: it ends the program with the entry
/// named on standard error.
void register_kinds();
/// Lends the object world the operations of the layers above it: sprite
/// animation, default drawing and the HUD (render), the closing of menus
/// (ui), the stage director, and the sound manager's duck of the music.
void connect_world_hooks();
