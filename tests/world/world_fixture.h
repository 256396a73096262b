/** @file world_fixture.h
 * A fresh object world for each test: empty table and commands, no
 * registered handlers, no freeze, camera at the origin.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"

class WorldTest : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { fresh_world(); }

    static void fresh_world() {
        reset_object_table();
        for (ObjectHandler& h : g_kind_table) h = nullptr;
        g_world_hooks = WorldHooks{};
    }

    /// Creates the system object of a running game and returns its slot.
    static int make_system_object() {
        int slot = spawn_object(0, 0, 24, 0, kSystemType);
        prop_set(P_FLAGS, slot, static_cast<int>(kFlagPersistent));
        set_system_slot(slot);
        return slot;
    }

    /// Slots of the list from the head's next up to the tail, in order.
    static std::vector<int> list_order() {
        std::vector<int> order;
        for (int s = prop_get(P_NEXT, kListHead); s != kListTail && order.size() < 2100;
             s = prop_get(P_NEXT, s))
            order.push_back(s);
        return order;
    }

    /// One game frame of the object world.
    static void frame() {
        update_objects();
        run_scheduler();
    }
};
