// The kind registry: the game's tables pass their check and fill the kind
// and class tables; the check finds an entry claimed twice, one outside its
// table's range and a row drawn by a draw kind without a handler.
#include <gtest/gtest.h>

#include <array>

#include "app/kind_registry.h"
#include "world/object_update.h"

namespace {

void handler(int) {}
void other_handler(int) {}

}  // namespace

TEST(KindRegistry, TheGameTablesHaveNoFaultAndFillTheKindTable) {
    ASSERT_EQ(kind_table_fault(kind_tables()), -1);
    for (ObjectHandler& h : g_kind_table) h = nullptr;
    register_kinds();
    int rows = 0;
    for (const KindTable& table : kind_tables()) {
        for (const KindRow& row : table.rows) {
            EXPECT_EQ(g_kind_table[row.entry], row.handler) << table.name << " entry " << row.entry;
            EXPECT_NE(row.handler, nullptr) << table.name << " entry " << row.entry;
            ++rows;
        }
    }
    int filled = 0;
    for (ObjectHandler h : g_kind_table) filled += h != nullptr;
    EXPECT_EQ(filled, rows);
    // The menus and the actor framework run their own class handlers.
    EXPECT_NE(g_class_table[1], nullptr);
    EXPECT_NE(g_class_table[3], actor_kind_dispatch);
}

TEST(KindRegistry, CheckFindsDuplicatesStrayEntriesAndUndrawnDrawKinds) {
    constexpr KindRow kDraw[] = {{7, handler}, {12, other_handler}};
    constexpr KindRow kActors[] = {{136, handler, 40}, {135, other_handler}};
    struct Case {
        const char* what;
        std::array<KindRow, 2> rows;  // the class-2 table under test
        int fault;
    } cases[] = {
        {"sound tables", {{{258, handler, 7}, {264, handler, 12}}}, -1},
        {"entry claimed twice in one table", {{{258, handler}, {258, other_handler}}}, 258},
        {"entry outside the class-2 range", {{{258, handler}, {136, handler}}}, 136},
        {"entry past the kind table", {{{300, handler}, {258, handler}}}, 300},
        {"drawn by a draw kind without a row", {{{264, handler, 8}, {258, handler}}}, 264},
    };
    for (const Case& c : cases) {
        const std::array<KindTable, 2> tables = {{
            {"draw kinds", 1, 127, kDraw},
            {"class-2 kinds", 257, 15, c.rows},
        }};
        EXPECT_EQ(kind_table_fault(tables), c.fault) << c.what;
    }
    // Rows of two tables claiming one entry: the later row is named.
    const std::array<KindTable, 3> overlapping = {{
        {"draw kinds", 1, 127, kDraw},
        {"actor kinds", 128, 96, kActors},
        {"more actor kinds", 128, 96, std::span<const KindRow>(kActors, 1)},
    }};
    EXPECT_EQ(kind_table_fault(overlapping), 136);
    // Actor 136 is drawn by draw kind 40, which has no row.
    const std::array<KindTable, 2> undrawn = {{
        {"draw kinds", 1, 127, kDraw},
        {"actor kinds", 128, 96, kActors},
    }};
    EXPECT_EQ(kind_table_fault(undrawn), 136);
}
