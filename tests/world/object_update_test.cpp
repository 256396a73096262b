// The update pass: motion, freeze, visibility, dispatch, drawing hand-over,
// removal, the music duck, and creation of objects.
#include "world/config.h"
#include "world/game_math.h"
#include "world/screen.h"
#include "world_fixture.h"

namespace {

using ObjectUpdate = WorldTest;

// What the registered test handlers saw.
struct Seen {
    // Slots passed to the update handlers, in call order.
    std::vector<int> updated;
    // Slots drawn by kind handlers, plus negated slots drawn by the default drawer.
    std::vector<int> drawn;
    std::vector<int> closed;
    // Levels passed to set_music_level, one per call.
    std::vector<int> levels;
    // Number of stage director calls.
    int director = 0;
    int hud = 0;
    // Whether sound 21 reports as playing.
    bool jingle = false;
};
// A global, so that capture-free handlers and hook lambdas can record into it.
Seen g_seen;

void note_update(int slot) { g_seen.updated.push_back(slot); }
void note_draw(int slot) { g_seen.drawn.push_back(slot); }
int note_default_draw() {
    // The slot is negated so that drawing by the default drawer can be told apart from a kind
    // handler drawing the same slot.
    g_seen.drawn.push_back(-current_object());
    return 0;
}

class ObjectUpdateHooks : public ObjectUpdate {
protected:
    void SetUp() override {
        // The base set-up runs first; then each test starts with empty records and the recording
        // hooks installed.
        ObjectUpdate::SetUp();
        g_seen = Seen{};
        g_world_hooks.draw_default = note_default_draw;
        g_world_hooks.menu_closed = [](int slot) { g_seen.closed.push_back(slot); };
        g_world_hooks.stage_director = [] { ++g_seen.director; };
        g_world_hooks.draw_hud = [] { ++g_seen.hud; };
        // Only sound 21 can report as playing, and only while a test sets jingle.
        g_world_hooks.se_playing = [](int n) { return n == 21 && g_seen.jingle; };
        g_world_hooks.set_music_level = [](int level) { g_seen.levels.push_back(level); };
    }
};

int effect_at(int x, int y, int flags = 0) {
    // Class 6 type with draw kind 0.
    int slot = spawn_object(x, y, 0, 0, 0x60000000);
    prop_set(P_FLAGS, slot, flags);
    return slot;
}

TEST_F(ObjectUpdate, SubPositionsDrivePositionsTruncatedTowardZero) {
    struct Case {
        int velocity, sub_after, x_after;
    } cases[] = {
        {-1, -1, 0}, {-256, -256, -1}, {-257, -257, -1}, {255, 255, 0}, {256, 256, 1}, {-513, -513, -2},
    };
    // Each case applies one velocity to x and z for one update, then frees the slot. Sub-positions
    // are in 1/256 units, and the position is the sub-position divided by 256, truncated toward
    // zero. So -257 gives -1, not -2, and 255 gives 0.
    for (const Case& c : cases) {
        int slot = effect_at(0, 0);
        prop_set(P_VX, slot, c.velocity);
        prop_set(P_VZ, slot, c.velocity);
        update_objects();
        EXPECT_EQ(prop_get(P_SUB_X, slot), c.sub_after) << c.velocity;
        EXPECT_EQ(prop_get(P_X, slot), c.x_after) << c.velocity;
        EXPECT_EQ(prop_get(P_Z, slot), c.x_after) << c.velocity;
        kill_object(slot);
    }
}

TEST_F(ObjectUpdate, RatesDriveSpeedHeadingAndRotationAndStillAxesStayUntouched) {
    // Spawned at (10, 20), so the y sub-position starts at 5120.
    int slot = effect_at(10, 20);
    prop_set(P_VY, slot, 512);
    prop_set(13, slot, 600);  // rotation rate
    prop_set(11, slot, 5);    // speed rate
    prop_set(P_X, slot, 77);  // moved by hand; x has no velocity
    update_objects();
    // After two updates, y's sub-position is 5120 + 512 + 512 = 6144, giving position 24. Rotation
    // and speed grow by their rates to 1200 and 10, and age counts 2.
    update_objects();
    EXPECT_EQ(prop_get(P_X, slot), 77);
    // x was set by hand but has no velocity, so neither the position 77 nor the sub-position 2560
    // from the spawn is rewritten.
    EXPECT_EQ(prop_get(P_SUB_X, slot), 2560);
    EXPECT_EQ(prop_get(P_Y, slot), 24);
    EXPECT_EQ(prop_get(P_ROTATION, slot), 1200);
    EXPECT_EQ(prop_get(P_SPEED, slot), 10);
    EXPECT_EQ(prop_get(P_AGE, slot), 2);
}

TEST_F(ObjectUpdateHooks, FrozenObjectsAreDrawnAndRemovedButNeitherMoveNorAgeNorRun) {
    // Type 0x30000005 reaches entry kActorKindFirst + 5 for updating, and draw kind 9 reaches its
    // own handler.
    register_kind_handler(kActorKindFirst + 5, note_update);
    register_kind_handler(9, note_draw);
    int frozen = spawn_object(0, 0, 0, 9, 0x30000005);
    int awake = spawn_object(0, 0, 0, 9, 0x30000005);
    int doomed = spawn_object(0, 0, 0, 9, 0x30000005);
    for (int s : {frozen, awake, doomed}) prop_set(P_VX, s, 256);
    prop_set(P_FLAGS, awake, static_cast<int>(kFlagAlwaysUpdate));
    prop_set(P_FLAGS, doomed, static_cast<int>(kFlagRemove));
    set_freeze_flag(true);
    // While frozen, only the kFlagAlwaysUpdate object runs its handler, moves by 256/256 = 1 and
    // ages. All three are drawn, and the doomed one is removed in the same pass.
    update_objects();
    EXPECT_EQ(g_seen.updated, std::vector<int>{awake});
    EXPECT_EQ(g_seen.drawn, (std::vector<int>{frozen, awake, doomed}));
    EXPECT_EQ(prop_get(P_X, frozen), 0);
    EXPECT_EQ(prop_get(P_AGE, frozen), 0);
    EXPECT_EQ(prop_get(P_X, awake), 1);
    EXPECT_EQ(prop_get(P_AGE, awake), 1);
    EXPECT_EQ(prop_get(P_TYPE, doomed), 0);
}

TEST_F(ObjectUpdateHooks, VisibleRectangleFollowsTheCamera) {
    make_system_object();
    sys_set(SYS_CAMERA_X, 1000);
    sys_set(SYS_CAMERA_Y, 500);
    int w, h;
    screen_size(&w, &h);
    int flags = static_cast<int>(kFlagRemoveOffScreen);
    struct Case {
        int x, y;
        bool kept;
    } cases[] = {
        {1000 - 32, 600, true},     {1000 - 33, 600, false},     {1000 + w + 64, 600, true},
        {1000 + w + 65, 600, false}, {1100, 500 - 32, true},      {1100, 500 - 33, false},
        {1100, 500 + h + 64, true},  {1100, 500 + h + 65, false},
    };
    std::vector<int> slots;
    // The kept area runs from 32 left of and above the camera to the screen size plus 64 right of
    // and below it, inclusive at both ends. One unit further out removes a flagged object.
    for (const Case& c : cases) slots.push_back(effect_at(c.x, c.y, flags));
    // An object without kFlagRemoveOffScreen stays, however far off it is.
    int unflagged = effect_at(-5000, -5000);
    update_objects();
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(prop_get(P_TYPE, slots[i]) != 0, cases[i].kept) << cases[i].x << "," << cases[i].y;
    EXPECT_NE(prop_get(P_TYPE, unflagged), 0);
    EXPECT_EQ(g_draw_camera.x, 1000);
    EXPECT_EQ(g_draw_camera.y, 500);
    // 968 and 468 are the camera position minus 32, still inside; 967 is one past the left edge.
    EXPECT_FALSE(is_off_screen(968, 468));
    EXPECT_TRUE(is_off_screen(967, 468));
}

TEST_F(ObjectUpdateHooks, ClassesDispatchThroughTheKindTable) {
    // Each entry from kActorKindFirst up records an update, so the cases show which types reach
    // any entry at all.
    for (int e = kActorKindFirst; e < kKindTableSize; ++e) register_kind_handler(e, note_update);
    struct Case {
        int type;
        int entry;     // kind table entry reached, -1 for none
        bool removed;  // set its own removal bit
    } cases[] = {
        {0x30000000, 128, false}, {0x30000005, 133, false}, {0x3000005f, 223, false},
        {0x30000060, -1, true},   {0x10000001, 225, false}, {0x1000001f, 255, false},
        {0x10000000, -1, true},   {0x10000020, -1, true},   {0x20000002, 258, false},
        {0x2000000f, 271, false}, {0x20000000, -1, false},  {0x20000010, -1, false},
        {0x60000000, -1, false},  {0x50000001, -1, false},
    };
    // Class 3 low bits 0 to 0x5f reach entries 128 to 223, class 1 kinds 1 to 31 reach 225 to 255,
    // and class 2 kinds 2 to 15 reach 258 to 271. Class 3 kind 0x60 and class 1 kinds 0 and 0x20
    // remove themselves. Out-of-range class 2 kinds, class 6 and class 5 reach nothing and stay.
    for (const Case& c : cases) {
        g_seen = Seen{};
        int slot = spawn_object(50, 50, 0, 0, c.type);
        update_objects();
        EXPECT_EQ(g_seen.updated.size(), c.entry < 0 ? 0u : 1u) << std::hex << c.type;
        EXPECT_EQ(prop_get(P_TYPE, slot) == 0, c.removed) << std::hex << c.type;
        kill_object(slot);
    }
    // Which entry ran: each handler registered on one entry only.
    fresh_world();
    // Static, so that capture-free handlers can write it.
    static int ran_entry;
    register_kind_handler(133, [](int) { ran_entry = 133; });
    register_kind_handler(258, [](int) { ran_entry = 258; });
    register_kind_handler(225, [](int) { ran_entry = 225; });
    for (int entry : {133, 258, 225}) {
        int type = entry == 133 ? 0x30000005 : entry == 258 ? 0x20000002 : 0x10000001;
        ran_entry = 0;
        spawn_object(0, 0, 0, 0, type);
        update_objects();
        EXPECT_EQ(ran_entry, entry);
        // Clears the table, so only the next object runs.
        reset_object_table();
    }
}

TEST_F(ObjectUpdateHooks, RemovedMenuObjectsCloseTheirMenu) {
    int menu = spawn_object(0, 0, 0, 0, 0x10000000);  // kind 0 removes itself
    int effect = effect_at(0, 0, static_cast<int>(kFlagRemove));
    update_objects();
    // Only the menu object's removal calls menu_closed; the effect removed by its flag does not.
    EXPECT_EQ(g_seen.closed, std::vector<int>{menu});
    EXPECT_EQ(prop_get(P_TYPE, effect), 0);
}

TEST_F(ObjectUpdateHooks, DrawingGoesByDrawKindOrDefaultDrawer) {
    register_kind_handler(127, note_draw);
    register_kind_handler(7, note_draw);
    int kind7 = spawn_object(0, 0, 0, 7, 0x60000000);
    int kind127 = spawn_object(0, 0, 0, 127, 0x60000000);
    int sprite = spawn_object(0, 0, 0, 128, 0x60000000);
    int unregistered = spawn_object(0, 0, 0, 12, 0x60000000);
    int hidden = spawn_object(0, 0, 0, 7, 0x60000000);
    prop_set(P_FLAGS, hidden, static_cast<int>(kFlagNoDraw));
    int blank = spawn_object(0, 0, 0, 0, 0x60000000);
    (void)unregistered;
    (void)blank;
    update_objects();
    // Draw kinds 7 and 127 go to their handlers, and 128 goes to the default drawer, recorded
    // negated. Unregistered kind 12, kind 0 and the kFlagNoDraw object draw nothing. The order
    // follows the list.
    EXPECT_EQ(g_seen.drawn, (std::vector<int>{kind7, kind127, -sprite}));
}

TEST_F(ObjectUpdateHooks, AnimationStepsTheSpriteWordByAge) {
    // The hook adds 1000 * (age + 1), so the result shows which ages it was given.
    g_world_hooks.advance_sprite = [](int sprite, int age) { return sprite + 1000 * (age + 1); };
    int animated = spawn_object(0, 0, 0, 200, 0x60000000);
    prop_set(P_FLAGS, animated, static_cast<int>(kFlagAnimate));
    int still = spawn_object(0, 0, 0, 200, 0x60000000);
    update_objects();
    update_objects();
    // Calls at ages 0 and 1 add 1000 and 2000, so the sprite is stepped before the age is counted.
    // The object without kFlagAnimate keeps 200.
    EXPECT_EQ(prop_get(P_SPRITE, animated), 200 + 1000 + 2000);
    EXPECT_EQ(prop_get(P_SPRITE, still), 200);
}

TEST_F(ObjectUpdateHooks, StageFlowAndHudRunOnlyWhileAGameRuns) {
    // Without a system object the director does not run.
    update_objects();
    EXPECT_EQ(g_seen.director, 0);
    make_system_object();
    // With a system object, mode bits 0x04 still do not start the director, while 0x12 runs it and
    // the HUD once each.
    config_set(CFG_MODE_BITS, 0x04);
    update_objects();
    EXPECT_EQ(g_seen.director, 0);
    config_set(CFG_MODE_BITS, 0x12);
    update_objects();
    EXPECT_EQ(g_seen.director, 1);
    EXPECT_EQ(g_seen.hud, 1);
    config_set(CFG_MODE_BITS, 0);
}

TEST_F(ObjectUpdateHooks, MusicDucksWhileTheJingleSounds) {
    make_system_object();
    config_set(CFG_MUSIC_VOLUME, 100);
    g_seen.jingle = true;
    // While the jingle plays, the level starts at the configured 100 and falls by one each frame
    // to 80, where it stays. Frame 20 is the first at 80.
    for (int i = 0; i < 23; ++i) update_objects();
    ASSERT_EQ(g_seen.levels.size(), 23u);
    EXPECT_EQ(g_seen.levels[0], 100);
    EXPECT_EQ(g_seen.levels[1], 99);
    EXPECT_EQ(g_seen.levels[20], 80);
    EXPECT_EQ(g_seen.levels[22], 80);
    EXPECT_EQ(sys_get(SYS_DUCK_FRAMES), 23);
    g_seen.jingle = false;
    // When the jingle stops, the frame count is cleared and no level is sent that frame, so the
    // list stays at 23.
    update_objects();
    EXPECT_EQ(sys_get(SYS_DUCK_FRAMES), 0);
    EXPECT_EQ(g_seen.levels.size(), 23u);
}

TEST_F(ObjectUpdateHooks, ObjectsCreatedDuringThePassAheadAreUpdatedTheSameFrame) {
    static int spawned_effect, spawned_menu, current_after;
    register_kind_handler(kActorKindFirst + 1, [](int) {
        // Spawns only on the first call, so the handler does not keep adding objects.
        if (spawned_effect) return;
        // Class 6 links after class 3's segment, ahead of the walk, so this object is updated and
        // aged in the same pass. The class 1 object links behind the walk and waits.
        spawned_effect = spawn_object(0, 0, 0, 0, 0x60000000);  // later class: same frame
        spawned_menu = spawn_object(0, 0, 0, 0, 0x10000001);    // earlier class: next frame
        // Recorded after both spawns; it must still name the actor.
        current_after = current_object();
    });
    spawned_effect = spawned_menu = current_after = 0;
    int actor = spawn_object(0, 0, 0, 0, 0x30000001);
    update_objects();
    EXPECT_EQ(current_after, actor);
    EXPECT_EQ(prop_get(P_AGE, spawned_effect), 1);
    EXPECT_EQ(prop_get(P_AGE, spawned_menu), 0);
}

TEST_F(ObjectUpdate, WalkEndsWhateverTheListHolds) {
    int a = effect_at(0, 0);
    int b = effect_at(0, 0);
    prop_set(P_NEXT, b, a);  // a cycle that never reaches the tail
    prop_set(P_VX, a, 256);
    // The walk stops after 2001 visits. a gets about half of them and moves one unit per visit, so
    // it ends near x 1000.
    update_objects();
    // The 2001-visit bound: a is visited about 1000 times, not forever.
    EXPECT_GT(prop_get(P_X, a), 900);
    EXPECT_LT(prop_get(P_X, a), 1100);
    // A link into a free slot must also end the walk. The list can then be cleared and walked
    // again.
    prop_set(P_NEXT, b, 77);  // into a free slot whose next is 0
    update_objects();
    clear_class(6);
    update_objects();
}

TEST_F(ObjectUpdate, SpawnersFillTheObject) {
    // Slot 5 is selected before spawning, and the spawners must leave it selected.
    select_object(5);
    int effect = spawn_effect(10, 20, 7, 0x12345678);
    EXPECT_EQ(current_object(), 5);
    // spawn_effect also sets colour -1, scale 1000 and the y sub-position to 20 * 256, and links
    // the object just before marker 9.
    EXPECT_EQ(prop_get(P_TYPE, effect), 0x50000003);
    EXPECT_EQ(prop_get(P_SPRITE, effect), 0x12345678);  // kept whole
    EXPECT_EQ(prop_get(P_LAYER, effect), 7);
    EXPECT_EQ(prop_get(P_COLOUR, effect), -1);
    EXPECT_EQ(prop_get(P_SCALE, effect), 1000);
    EXPECT_EQ(prop_get(P_SUB_Y, effect), 20 * 256);
    // Overlay type, but linked among the effects of class 6 that it asked for.
    EXPECT_EQ(list_order(), (std::vector<int>{3, 4, 5, 6, 7, 8, effect, 9, 10}));

    // A sprite argument with 0x10000000 set gives the same overlay type and keeps only 0x80 as the
    // sprite. Yet the object is linked among class 3, before marker 6, as its requested type asks.
    int obj = spawn_object(1, 2, 3, 0x10000080, 0x30000004);
    EXPECT_EQ(prop_get(P_TYPE, obj), 0x50000003);
    EXPECT_EQ(prop_get(P_SPRITE, obj), 0x80);
    EXPECT_EQ(list_order(), (std::vector<int>{3, 4, 5, obj, 6, 7, 8, effect, 9, 10}));

    // As the velocities here show, heading 0 moves along +x, 54000 along +y and 108000 along -x.
    // Rotation starts equal to the heading.
    int mover = spawn_effect_moving(10, 20, 1, 300, 54000, 512);
    EXPECT_EQ(prop_get(P_TYPE, mover), 0x60000000);
    EXPECT_EQ(prop_get(P_VX, mover), 0);
    EXPECT_EQ(prop_get(P_VY, mover), 512);
    EXPECT_EQ(prop_get(P_HEADING, mover), 54000);
    EXPECT_EQ(prop_get(P_ROTATION, mover), 54000);
    EXPECT_EQ(prop_get(P_SPEED, mover), 512);

    int actor = spawn_object_moving(0, 0, 1, 300, 108000, 256, 0x30000002);
    EXPECT_EQ(prop_get(P_VX, actor), -256);
    // set_heading_speed returns the slot and recomputes velocity from heading and speed. The last
    // argument decides whether rotation follows the heading. A slot of -1 returns 0.
    EXPECT_EQ(set_heading_speed(actor, 0, 100, false), actor);
    EXPECT_EQ(prop_get(P_VX, actor), 100);
    EXPECT_EQ(prop_get(P_ROTATION, actor), 108000);
    set_heading_speed(actor, 54000, 100, true);
    EXPECT_EQ(prop_get(P_ROTATION, actor), 54000);
    EXPECT_EQ(set_heading_speed(-1, 0, 100, true), 0);
}

TEST_F(ObjectUpdate, KillObjectLeavesTheListMarkersAlone) {
    // Slots below kFirstObjectSlot include the list markers. Neither direct kills nor a scheduled
    // OP_KILL on marker 5 may unlink them, and the kill command leaves the command list empty.
    for (int marker = 0; marker <= kFirstObjectSlot - 1; ++marker) kill_object(marker);
    schedule_once(5, OP_KILL, 0);
    run_scheduler();
    EXPECT_EQ(list_order(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(g_commands[kCommandHead].next, kCommandTail);
}


}  // namespace
