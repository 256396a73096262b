// The draw queue: list order, layers, capacity, range checks, modifiers,
// clip regions, and what execution puts on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/draw_queue.h"
#include "render/labels.h"
#include "render_fixture.h"
#include "world/screen.h"

namespace {

// Entries of list `list` in drawing order.
std::vector<int> list_order(int list) {
    std::vector<int> out;
    // Walks from the head's first entry until it meets any entry of type DRAW_LIST_HEAD, so a
    // correct list must close back onto a head. A link that wanders into another list's head also
    // ends the walk, and a loop that never reaches a head would not end.
    for (int e = g_draw_queue[list].next; g_draw_queue[e].type != DRAW_LIST_HEAD; e = g_draw_queue[e].next)
        out.push_back(e);
    return out;
}

}  // namespace

TEST(DrawQueueOrder, UnsortedNewestFirstSortedByKeyLaterEqualKeysFirst) {
    reset_draw_queue();
    int a = queue_sprite(0, 0, 3, 5);
    int b = queue_sprite(0, 0, 3, 5);
    // Layer 3 without the additive bit lands in list 2 × 3 = 6, and the newer unsorted entry b is
    // placed in front of a.
    EXPECT_EQ(list_order(6), (std::vector<int>{b, a}));

    reset_draw_queue();
    // Each sorted entry goes in front of the first entry whose key is higher or equal. So k3 lands
    // before k5, k5b lands before k5, and the unsorted u goes to the very front.
    int k5 = queue_sprite_sorted(0, 0, 4, 5, 5);
    int k3 = queue_sprite_sorted(0, 0, 4, 5, 3);
    int k5b = queue_sprite_sorted(0, 0, 4, 5, 5);
    int u = queue_sprite(0, 0, 4, 5);
    // Key -7 is placed after u and before k3. That placement shows the key stored for unsorted
    // entries compares below -7.
    int neg = queue_sprite_scaled_sorted(0, 0, 4, 5, -7, 500, 0);
    EXPECT_EQ(list_order(8), (std::vector<int>{u, neg, k3, k5b, k5}));
    // Sorted sprites are queued as rotated entries at scale 1000, not as plain sprites.
    EXPECT_EQ(g_draw_queue[k5].type, DRAW_ROTATED);
    EXPECT_EQ(g_draw_queue[k5].scale, 1000);
}

TEST(DrawQueueOrder, ManyEntriesTakeThePlacesOfAWalkFromTheHead) {
    // Thousands of entries over a few lists with keys of narrow and wide
    // spread, equal keys, keys about the unsorted key and unsorted entries,
    // against the rule played on plain vectors: each entry goes before the
    // first entry of its list whose key is higher or equal, unsorted ones
    // to the front.
    const int keys_near[] = {kUnsortedKey - 1, kUnsortedKey, kUnsortedKey + 1, INT32_MIN, INT32_MAX};
    for (uint32_t seed : {1u, 2u, 3u}) {
        reset_draw_queue();
        std::vector<std::vector<int>> model(kListHeadCount);
        uint32_t r = seed;
        // A linear congruential step. Only the upper 24 bits are returned, because the low bits of
        // such a generator repeat on short cycles.
        auto next = [&] { return r = r * 1664525u + 1013904223u, r >> 8; };
        // Exactly fills every slot that is not a list head, so the last add works at full
        // capacity.
        for (int i = 0; i < kDrawQueueSize - kListHeadCount; ++i) {
            // Layers 0, 16 and 32 are chosen, with the additive bit one time in five. Layer 32
            // lies past the last layer with a list of its own.
            const int layer = int(next() % 3) * 16, additive = next() % 5 == 0 ? 0x2000000 : 0;
            const int pick = int(next() % 20);
            // One draw in 20 takes an edge key, 3 in 20 are unsorted, and 8 in 20 fall in 0..63,
            // which gives many equal keys. The rest spread over -2^23..2^23-1, because next()
            // yields 24 bits.
            const int key = pick == 0   ? keys_near[next() % 5]
                            : pick < 4  ? kUnsortedKey
                            : pick < 12 ? int(next() % 64)
                                        : int(next()) - (1 << 23);
            const int e = key == kUnsortedKey ? queue_sprite(0, 0, layer, 5 | additive)
                                              : queue_sprite_sorted(0, 0, layer, 5 | additive, key);
            ASSERT_GE(e, kListHeadCount);
            // The model's list is 2 × layer plus 1 for additive, clamped to the last head. For
            // example, layer 32 gives 64 whether additive or not.
            std::vector<int>& m = model[size_t(std::min(2 * layer + (additive ? 1 : 0), kListHeadCount - 1))];
            size_t at = 0;
            if (key != kUnsortedKey)
                while (at < m.size() && g_draw_queue[m[at]].key < key) ++at;
            m.insert(m.begin() + long(at), e);
        }
        for (int list = 0; list < kListHeadCount; ++list)
            ASSERT_EQ(list_order(list), model[size_t(list)]) << "seed " << seed << " list " << list;
    }
}

// Layer 3 additive gives 7, while the 0x1000000 bit keeps the even list 6. A negative layer goes
// to list 0, layer 31 additive gives 63, and every layer from 32 up, additive or not, shares list
// 64.
TEST(DrawQueueOrder, LayersPickTheirListAdditiveSpritesTheOddOne) {
    struct Case {
        int layer;
        int sprite;
        int list;
    } cases[] = {
        {0, 5, 0},   {3, 5 | 0x2000000, 7},   {3, 5 | 0x1000000, 6}, {-9, 5, 0}, {31, 5 | 0x2000000, 63},
        {32, 5, 64}, {40, 5 | 0x2000000, 64}, {0x7fffffff, 5, 64},
    };
    for (const Case& c : cases) {
        reset_draw_queue();
        int e = queue_sprite(1, 2, c.layer, c.sprite);
        ASSERT_GE(e, kListHeadCount) << c.layer;
        EXPECT_EQ(list_order(c.list), std::vector<int>{e}) << c.layer;
    }
}

TEST(DrawQueueCapacity, TheAddAfter7935EntriesFailsAndModifiersIgnoreIt) {
    reset_draw_queue();
    for (int i = 0; i < kDrawQueueSize - kListHeadCount; ++i)
        ASSERT_GE(queue_sprite(i, 0, i % 40, 5), 0) << i;
    // Each adder returns -1 once no slot is free, whatever the entry type.
    EXPECT_EQ(queue_sprite(0, 0, 0, 5), -1);
    EXPECT_EQ(queue_number(0, 0, 0, 5, 2, 0), -1);
    EXPECT_EQ(queue_rectangle(0, 0, 5, 5, 1, 1), -1);
    // Modifiers handed the -1 from a failed add must leave the table as it was, which the
    // unchanged count below confirms.
    set_entry_colour(-1, 0);
    make_entry_scaled(-1, 10, 10);
    make_entry_label_font(-1);
    EXPECT_EQ(draw_queue_used(), kDrawQueueSize);
    // Reset gives back every entry slot and leaves only the heads counted.
    reset_draw_queue();
    EXPECT_EQ(draw_queue_used(), kListHeadCount);
    EXPECT_GE(queue_sprite(0, 0, 0, 5), 0);
}

TEST(DrawQueueEntries, AddersCheckRangesAndFillTheirFields) {
    reset_draw_queue();
    // Label 440, font label -1, message 32 and a digit count of -1 are out of range. Each rejected
    // add takes no slot, as the next check shows.
    EXPECT_EQ(queue_label(0, 0, 1, 440), -1);
    EXPECT_EQ(queue_label_font(0, 0, 1, -1), -1);
    EXPECT_EQ(queue_message(0, 0, 1, 32), -1);
    EXPECT_EQ(queue_number(0, 0, 1, 5, -1, 0), -1);
    EXPECT_EQ(draw_queue_used(), kListHeadCount);

    // The sprite field holds the label index plus one: 439 is stored as 440, and later 104 becomes
    // 105 and 3 becomes 4.
    const DrawEntry& label = g_draw_queue[queue_label_font(3, 4, 1, 439)];
    EXPECT_EQ(label.type, DRAW_TEXT);
    EXPECT_EQ(label.sprite, 440);
    EXPECT_EQ(label.angle, TEXT_FONT);
    // A negative value is stored as its magnitude. The digit base, spacing, count and pad flag
    // fill angle, scale, x2 and y2.
    const DrawEntry& number = g_draw_queue[queue_number(7, 8, 1, -105, 5, 1)];
    EXPECT_EQ(number.value, 105);
    EXPECT_EQ(number.angle, 528);
    EXPECT_EQ(number.scale, 11);
    EXPECT_EQ(number.x2, 5);
    EXPECT_EQ(number.y2, 1);
    // The magnitude of INT32_MIN does not fit in an int, so it is stored as INT32_MAX.
    EXPECT_EQ(g_draw_queue[queue_number(0, 0, 1, INT32_MIN, 10, 0)].value, INT32_MAX);
    const DrawEntry& rect = g_draw_queue[queue_rectangle(1, 2, 3, 4, 1, 1)];
    EXPECT_EQ(rect.type, DRAW_STRETCHED);
    EXPECT_EQ(rect.sprite, SPR_SOLID);
    EXPECT_EQ(g_draw_queue[queue_rectangle(1, 2, 3, 4, 1, 0)].type, DRAW_OUTLINE);
    const DrawEntry& fill = g_draw_queue[queue_screen_fill(2, 0x10203040)];
    EXPECT_EQ(fill.x2, 640);
    EXPECT_EQ(fill.y2, 480);
    EXPECT_EQ(fill.colour, 0x10203040);

    int e = queue_sprite(5, 6, 2, 7 | 0x1000000);
    EXPECT_EQ(g_draw_queue[e].type, DRAW_SPRITE_MIRRORED);
    // Scaling keeps the mirror, giving DRAW_ROTATED_MIRRORED. Stretching then gives plain
    // DRAW_STRETCHED.
    make_entry_scaled(e, 2000, 54000);
    EXPECT_EQ(g_draw_queue[e].type, DRAW_ROTATED_MIRRORED);
    EXPECT_EQ(g_draw_queue[e].scale, 2000);
    make_entry_stretched(e, 50, 60);
    EXPECT_EQ(g_draw_queue[e].type, DRAW_STRETCHED);
    EXPECT_EQ(g_draw_queue[e].x2, 50);
    // A sprite word that holds a label index becomes that label.
    set_entry_sprite(e, 104);
    make_entry_label_font(e);
    EXPECT_EQ(g_draw_queue[e].sprite, 105);
    EXPECT_EQ(g_draw_queue[e].angle, TEXT_FONT);
    make_entry_label(e, 3);
    EXPECT_EQ(g_draw_queue[e].sprite, 4);
    EXPECT_EQ(g_draw_queue[e].angle, TEXT_BITMAP);
    make_entry_number(e, 42, 3, 0);
    // The number style replaces the digit base and spacing that make_entry_number set.
    set_number_style(e, 586, 14);
    EXPECT_EQ(g_draw_queue[e].type, DRAW_NUMBER);
    EXPECT_EQ(g_draw_queue[e].sprite, 1);
    EXPECT_EQ(g_draw_queue[e].angle, 586);
    EXPECT_EQ(g_draw_queue[e].scale, 14);
    // List heads are not entries: changing one would break the lists.
    set_entry_sprite(10, 5);
    make_entry_stretched(10, 1, 1);
    EXPECT_EQ(g_draw_queue[10].type, DRAW_LIST_HEAD);
}

TEST(ClipRegions, ClampOrderAndIndexRules) {
    struct Case {
        int index, x1, y1, x2, y2;
        int region;  // region inspected
        int expect[4];
        int other_region;  // a region that must keep its full screen (-1: none)
    } cases[] = {
        {5, 700, 0, 600, 480, 5, {600, 0, 600, 480}, 4}, {5, -10, -20, 900, 900, 5, {0, 0, 640, 480}, -1},
        {31, 10, 20, 30, 40, 31, {10, 20, 30, 40}, 30},  {0, 10, 20, 30, 40, 17, {10, 20, 30, 40}, -1},
        {32, 1, 2, 3, 4, 0, {1, 2, 3, 4}, -1},           {-3, 50, 60, 40, 30, 9, {40, 30, 40, 30}, -1},
    };
    // After clamping to 0..640 and 0..480, x1 and y1 are lowered to x2 and y2 where they lie
    // beyond them. For example, (50, 60, 40, 30) becomes (40, 30, 40, 30). Indexes 0, 32 and -3
    // reach a region other than their own number, while 5 and 31 leave their neighbour at full
    // screen.
    for (const Case& c : cases) {
        reset_clip_regions();
        set_clip_region(c.index, c.x1, c.y1, c.x2, c.y2);
        int got[4];
        clip_region(c.region, got);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.expect[k]) << c.index << " field " << k;
        if (c.other_region >= 0) {
            clip_region(c.other_region, got);
            EXPECT_EQ(got[2], 640);
            EXPECT_EQ(got[0], 0);
        }
    }
}

TEST(DrawQueueCheck, AFullFrameReadsCleanAndEachBrokenLinkIsFound) {
    struct Frame {
        int unsorted, low, high, other;
    };
    // A frame's worth of entries over many lists, four of them sorted and
    // not in one list, and a clip region of its own.
    auto fill = [] {
        reset_draw_queue();
        reset_clip_regions();
        set_clip_region(3, 10, 10, 100, 100);
        Frame f{};
        for (int layer = 0; layer < kLayerCount; ++layer) {
            // Leaving layer 4 empty here keeps list 8 to the four entries the damage cases need.
            if (layer == 4) continue;  // the list below holds only these four
            queue_sprite(layer, layer, layer, 5);
            queue_label(0, 0, layer, 1);
        }
        f.unsorted = queue_sprite(0, 0, 4, 5);
        f.high = queue_sprite_sorted(0, 0, 4, 5, 9);
        f.low = queue_sprite_sorted(0, 0, 4, 5, -3);
        // The rectangle is unsorted and added last, so it goes in front. That gives the order
        // other, unsorted, low, high that the cases assert.
        f.other = queue_rectangle(0, 0, 5, 5, 4, 1);
        // Layers past the last are kept and never drawn; keys below the
        // unsorted key come before the unsorted entries; many sorted keys
        // fill the skip lists.
        queue_sprite(0, 0, 40, 5);
        queue_sprite_sorted(0, 0, 45, 5, 2);
        queue_sprite_sorted(0, 0, 6, 5, kUnsortedKey - 5);
        // With 300 keys of (i × 7919) mod 113, every value repeats, so runs of equal keys are
        // tested as well.
        for (int i = 0; i < 300; ++i) queue_sprite_sorted(0, 0, 9, 5, (i * 7919) % 113);
        return f;
    };
    auto check = [](std::string* first) {
        TableCheck c;
        check_draw_queue(&c);
        *first = c.first;
        return c.faults;
    };
    std::string first;
    fill();
    EXPECT_EQ(check(&first), 0) << first;
    // Fills the rest of the table, so the checker also reads clean at full capacity.
    while (queue_sprite(0, 0, 7, 5) >= 0) {
    }
    EXPECT_EQ(check(&first), 0) << first;

    struct Case {
        const char* damage;
        void (*harm)(const Frame&);
        const char* words;
    } cases[] = {
        {"sorted keys out of order", [](const Frame& f) { g_draw_queue[f.low].key = 12; }, "comes after key"},
        {"an unsorted entry among sorted ones",
         [](const Frame& f) { g_draw_queue[f.high].key = kUnsortedKey; }, "comes after key"},
        {"a previous link that leads elsewhere", [](const Frame& f) { g_draw_queue[f.low].prev = 0; },
         "is not the entry before it"},
        {"an entry dropped from its list",
         [](const Frame& f) {
             // Skips low in both directions. Low's slot is still taken but no longer reachable, so
             // the walked count falls short of the used count.
             g_draw_queue[f.unsorted].next = f.high;
             g_draw_queue[f.high].prev = f.unsorted;
         },
         "on the lists"},
        {"a list that loops", [](const Frame& f) { g_draw_queue[f.high].next = f.unsorted; }, "met before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Each case rebuilds the frame so that only one link is damaged at a time.
        const Frame f = fill();
        // The entries stand in one list in this order.
        ASSERT_EQ(g_draw_queue[f.other].next, f.unsorted);
        ASSERT_EQ(g_draw_queue[f.unsorted].next, f.low);
        ASSERT_EQ(g_draw_queue[f.low].next, f.high);
        c.harm(f);
        EXPECT_GT(check(&first), 0);
        EXPECT_NE(first.find(c.words), std::string::npos) << first;
    }
    reset_draw_queue();
    reset_clip_regions();
}

TEST(ColourAdd, ClampsEachChannelAndKeepsAlpha) {
    struct Case {
        uint32_t colour;
        int dr, dg, db;
        uint32_t expect;
    } cases[] = {
        {0x000000ff, 128, 128, 128, 0x808080ff},
        {0x8080a0ff, 16, 16, 16, 0x9090b0ff},
        {0xf0100a7f, 100, -100, 300, 0xff00ff7f},
        {0x12345600, INT32_MIN, INT32_MAX, 0, 0x00ff5600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(colour_add(static_cast<int>(c.colour), c.dr, c.dg, c.db)), c.expect);
}

TEST(Labels, HoldTheMenuWordsAndEmptyElsewhere) {
    EXPECT_STREQ(label_text(0), "TOLVARN");
    EXPECT_STREQ(label_text(3), "NON");
    EXPECT_STREQ(label_text(104), "EXIT");
    EXPECT_STREQ(label_text(114), "KEYASSIGN");
    EXPECT_STREQ(label_text(164), "\xc0\xb2\xc4\xd9\xc6\xd3\xc4\xde\xd9");
    EXPECT_STREQ(label_text(185), "SUKA");
    EXPECT_STREQ(label_text(231), "1920 1200");
    EXPECT_STREQ(label_text(244), "BLAST ATTACK");
    // An index inside the table may still be empty. Indexes past the end, or negative ones, also
    // give an empty string rather than failing.
    EXPECT_STREQ(label_text(1), "");
    EXPECT_STREQ(label_text(445), "");
    EXPECT_STREQ(label_text(446), "");
    EXPECT_STREQ(label_text(-1), "");
}

// Execution, seen on the screen: each test sprite is a white image, so the
// entry's tint alone gives the colour.
class DrawQueueExecution : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // square_ is static, so the white image is made once and shared by every test of this
        // fixture. SPR_SOLID points at it too, so rectangles show colour as well.
        if (square_ < 0) square_ = white_image(8, 8);
        g_sprite_table[kTestSprite].image = square_;
        g_sprite_table[SPR_SOLID].image = square_;
    }
    static constexpr int kTestSprite = 7000;
    static inline int square_ = -1;

    int add(int x, int y, int layer, uint32_t colour, uint32_t flags = 0) {
        int e = queue_sprite(x, y, layer, static_cast<int>(kTestSprite | flags));
        set_entry_colour(e, static_cast<int>(colour));
        return e;
    }
    // Reset right after execution so the next test starts from an empty queue. PresentFrame makes
    // the drawn pixels readable through pixel().
    void run() {
        execute_draw_queue();
        reset_draw_queue();
        PresentFrame();
    }
};

TEST_F(DrawQueueExecution, LaterListsAndEarlierEntriesEndOnTop) {
    add(10, 10, 2, 0xff0000ff);  // A: unsorted, added first, drawn last
    add(12, 10, 2, 0x0000ffff);  // B
    add(40, 10, 3, 0x00ff00ff);  // C: a later layer ...
    add(42, 10, 1, 0xff0000ff);  // ... wins over an earlier one
    run();
    // In list 4, A was added first, so it is walked last and covers B where the two 8-pixel
    // squares overlap.
    EXPECT_EQ(pixel(13, 12), 0xff0000u);  // A over B
    EXPECT_EQ(pixel(19, 12), 0x0000ffu);  // B alone
    // List 6 is walked after list 2, so C covers the red square at x 42.
    EXPECT_EQ(pixel(43, 12), 0x00ff00u);
}

TEST_F(DrawQueueExecution, AlphaBlendsOnEvenListsAndOddListsAdd) {
    clear(100, 100, 100);
    add(10, 10, 4, 0xff000080);  // alpha 128 over grey
    add(30, 10, 4, 0x404040ff, 0x2000000);  // additive at full alpha
    add(50, 10, 4, 0xffffffff);  // opaque white after blending: back to mode 0
    add(70, 10, 40, 0xffffffff);  // layer 40: accepted, never drawn
    int none = queue_sprite(90, 10, 4, 0);  // sprite 0 draws nothing
    ASSERT_GE(none, 0);
    run();
    uint32_t blended = pixel(12, 12);
    // Red is 100 + 155 × 128 / 255 ≈ 177, and blue is 100 × 127 / 255 ≈ 49.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 100 + (255 - 100) * 128 / 255, 1);
    EXPECT_NEAR(static_cast<int>(blended & 0xff), 100 * 127 / 255, 1);
    // Additive: 100 + 0x40 = 164, which is 0xa4 in each channel.
    EXPECT_EQ(pixel(32, 12), 0xa4a4a4u);
    EXPECT_EQ(pixel(52, 12), 0xffffffu);
    // Both the layer 40 square and sprite 0 leave the grey background, 100 = 0x64.
    EXPECT_EQ(pixel(72, 12), 0x646464u);
    EXPECT_EQ(pixel(92, 12), 0x646464u);
}

TEST_F(DrawQueueExecution, ClipRegionsFollowTheirLayers) {
    set_clip_region(5, 700, 0, 600, 480);  // empty: layer 5 draws nothing
    set_clip_region(6, 0, 0, 14, 480);  // layer 6 cut at x 14
    add(10, 10, 5, 0xffffffff);
    add(10, 30, 6, 0xffffffff);
    add(10, 50, 6, 0xffffffff, 0x2000000);  // the additive list keeps its layer's clip
    add(10, 70, 7, 0xffffffff);
    run();
    EXPECT_EQ(pixel(12, 12), 0u);
    // The right edge is exclusive: x 13 is drawn and x 14 is cut.
    EXPECT_EQ(pixel(13, 32), 0xffffffu);
    EXPECT_EQ(pixel(14, 32), 0u);
    EXPECT_EQ(pixel(14, 52), 0u);
    // Layer 7 keeps the full screen, so the square spans x 10..17.
    EXPECT_EQ(pixel(16, 72), 0xffffffu);
    reset_clip_regions();
}

TEST_F(DrawQueueExecution, CaptureScreenKeepsTheVisibleFrameInSprite8191) {
    int capture = CreateBlankImage(kWidth, kHeight);
    g_sprite_table[SPR_CAPTURE].image = capture;
    add(100, 100, 2, 0x20ff40ff);
    run();  // now on the screen
    // Copies the presented frame into the capture sprite before the screen is cleared.
    capture_screen();
    clear(0, 0, 0);
    draw_sprite_now(0, 0, SPR_CAPTURE);
    PresentFrame();
    EXPECT_EQ(pixel(104, 104), 0x20ff40u);
    // x 99 lies just left of the square that starts at 100, so the capture keeps positions
    // exactly.
    EXPECT_EQ(pixel(99, 104), 0u);
    // Drawing goes to the back buffer again afterwards.
    clear(0, 0, 0);
    add(0, 0, 2, 0xffffffff);
    run();
    EXPECT_EQ(pixel(1, 1), 0xffffffu);
    ReleaseImage(capture, 0);
}
