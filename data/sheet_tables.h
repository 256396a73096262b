/** @file sheet_tables.h
 * Where every picture sits on the four sprite sheets: the cut table, the
 * animation table and the decoration table of the map layer. The game cuts
 * its sprites by these tables and the picture builder draws the sheets by
 * them, so a picture and its cut can never disagree. Plain constexpr data:
 * include it from the game and from tools alike.
 */
#pragma once

/// Sprite ids the game draws by name. A name ending in _FIRST starts a run
/// of pictures counted up from it, as its comment says; the cut and
/// animation tables and the grids below say where each picture sits.
enum SpriteId {
    SPR_NONE = 0,  // the empty picture: draws nothing
    SPR_RATE_LABEL = 1,  // "FPS" beside the frame-rate readout
    SPR_SOLID = 2,  // white patch, stretched for rectangles
    SPR_WINDOW_BACKGROUND = 128,
    SPR_LIFE_GAUGE = 130,  // stretched to the life shown
    SPR_HUD_PANEL = 133,
    SPR_TITLE_ITEM_FIRST = 144,  // 144 + title menu item 0..7
    SPR_LIFE_GAUGE_CAP = 152,
    SPR_VOID_FIRST = 154,  // 154 + pattern 0..3: beyond the map's edge
    SPR_FLOOR_GLOW = 176,  // a glowing floor tile under the collapsing final boss
    SPR_RING = 190,  // the popup of a hit on the player
    SPR_CLOCK_BASE = 192,  // under the clock and moon icons
    SPR_GLOW = 193,  // a pumpkin generator's glow ring
    SPR_CHAIN_LABEL = 194,
    SPR_ALERT = 197,  // a leaf actor about to attack
    SPR_CLOUD = 198,
    SPR_FRAME_CORNER = 199,  // window frame
    SPR_FRAME_TOP = 200,
    SPR_FRAME_SIDE = 201,
    SPR_FRAME_TITLE = 202,
    SPR_WINDOW_PICTURE = 203,
    SPR_TITLE_LOGO = 204,
    SPR_INVINCIBLE_BAND = 207,  // 192 x 32, sweeping the screen
    SPR_BACKGROUND = 208,  // a whole sheet
    SPR_TALLY_LABEL_FIRST = 209,  // 209 + tally line 0..3
    SPR_HUD_PANEL_PIECE = 215,
    SPR_CURTAIN_FIRST = 224,  // 224 + tile 0..7
    SPR_GLYPH_BASE = 480,  // bitmap-font glyph of code c: 480 + c
    SPR_KEY = 514,  // a door key: the font's glyph 34
    SPR_FONT_DIGIT_FIRST = 528,  // glyphs "0".."9"
    SPR_LEFT_ARROW = 540,  // glyph "<"
    SPR_RIGHT_ARROW = 542,  // glyph ">", also one bar of the fog level
    SPR_STAGE_TITLE_GLYPH_BASE = 544,  // stage title letter of code c: 544 + c
    SPR_SMALL_DIGIT_FIRST = 576,  // 576..585, 6 apart
    SPR_LARGE_DIGIT_FIRST = 586,  // 586..595, 14 apart
    SPR_MOON_FIRST = 597,  // 597 + moon phase 0..3
    SPR_CAPTION_NUMBER_FIRST = 597,  // 597 + stage: the caption's stage number
    SPR_STAGE_LABEL = 606,  // the caption: label, number, label end
    SPR_STAGE_LABEL_END = 607,
    SPR_RESULT_MARK_FIRST = 608,  // 608..610: the ending's words
    SPR_CLOCK_HOUR_FIRST = 611,  // 611 + hour 0..11
    SPR_CLOCK_FRAME = 623,
    SPR_SPARK = 896,  // small burst 0, animated
    SPR_STAR_SPARK = 904,  // small burst 1, animated
    SPR_BLAST_HARMLESS = 928,  // large bursts, animated
    SPR_BLAST_HOSTILE = 936,
    SPR_BLAST_FRIENDLY = 944,
    SPR_FOG = 960,  // 256 x 256
    SPR_STREAK = 961,  // a falling streak of rain
    SPR_PUFF = 962,  // a splash, animated
    SPR_PLAYER_FIRST = 1024,  // 1024 + 4 x direction + frame
    SPR_COMPANION_BODY_FIRST = 1120,  // 48 x 48, 8 directions x 4 frames, as the player's
    SPR_GHOST = 1152,  // a lost life rising
    SPR_COMPANION_HEAD_FIRST = 1184,  // 4 frames
    SPR_SHOT_FIRST = 1280,  // 1280 + shot type
    SPR_AIM_MARK = 1284,  // over a buried leaf about to climb out
    SPR_TARGET_CURSOR_FIRST = 1285,  // 4 blinking frames
    SPR_HOLE = 1289,  // also the first digging frame
    SPR_DIG_CURSOR = 1291,  // the filling frames count down from it
    SPR_ITEM_FIRST = 1408,  // 1408 + item type
    SPR_LEAF_BODY_FIRST = 2048,  // 4 frames, +4 a facing, +16 a variant
    SPR_LEAF_BURIED_FIRST = 2052,  // + the variant bits: a leaf's face in a hole
    SPR_LEG_FIRST = 2112,  // 8 steps, +8 for the side view
    SPR_FOOT_FIRST = 2128,
    SPR_HEAD_SPROUT_FIRST = 2192,  // 4 frames; the blast seed pulses on them
    SPR_HEAD_ROUND = 2196,  // also the resting blast seed
    SPR_HEAD_GHOST = 2197,
    SPR_HEAD_TOP_HAT = 2198,
    SPR_HEAD_CROWN = 2199,
    SPR_HEAD_FLAME_FIRST = 2200,  // 4 frames
    SPR_HEAD_SPINNING_FIRST = 2204,  // 4 frames
    SPR_HEAD_STRAW_HAT = 2208,
    SPR_HEAD_HORNED = 2209,
    SPR_PROPELLER = 2210,
    SPR_HEAD_WIZARD = 2211,
    SPR_HEAD_EARED_FIRST = 2212,  // 2 pictures
    SPR_DOME = 2215,  // the walking giant's head, the small saucer, the final boss's crown
    SPR_PUMPKIN_FIRST = 2216,  // 24 facings a colour
    SPR_GENERATOR = 2288,
    SPR_GENERATOR_SPROUT = 2289,
    SPR_GENERATOR_LEAVES = 2290,
    SPR_STUMP = 2291,  // the breakable block
    SPR_GENERATOR_WRECK = 2292,
    SPR_SHIP_HULL = 2293,
    SPR_BEAM_TIP = 2294,
    SPR_BEAM_TIP_GROWING = 2295,
    SPR_BEAM_LINK = 2296,
    SPR_DOOR_CLOSED_FIRST = 2304,  // + switch param 0..7: doors 0..3, then floor switches
    SPR_DOOR_OPEN_FIRST = 2312,  // + switch param 0..7: open doors, then pressed floor switches
    SPR_GATE_POST_SUNK = 2320,
    SPR_GATE_POST = 2321,
    SPR_PUMPKIN_GENERATOR = 2322,
    SPR_HEAD_LANTERN = 2323,
    SPR_GIANT_TORSO_FIRST = 2324,  // 2324 + facing 0..3
    SPR_HOPPER = 2328,  // the stomper
    SPR_GIANT_LEGS_FIRST = 2329,  // 2329..2336, stepping
    SPR_GIANT_ARMS_FIRST = 2337,  // 2337..2340
    SPR_GIANT_HURT_HEAD_FIRST = 2341,  // 2341..2346
    SPR_KING_CHEST = 2347,  // the final boss's parts
    SPR_KING_CLOAK = 2348,
    SPR_KING_CLAW = 2349,
    SPR_KING_LEG = 2350,
    SPR_KING_SHOULDER = 2351,
    SPR_KING_ARM = 2352,  // also the orbs of its collapse
    SPR_KING_FOOT = 2353,
    SPR_KING_EYE = 2354,
    SPR_GIANT = 2355,  // 96 x 128
    SPR_WALL_EDGE_FIRST = 3104,  // 3104 + 8 x pattern + direction
    SPR_HILL = 3142,
    SPR_BOSS_CORE = 3143,
    SPR_MAP_TILE_FIRST = 3584,  // 3584 + floor graphic
    SPR_SHADOW_FIRST = 7680,  // shadows and markers 7680..7698; 7680..7685 grow in size
    SPR_SHADOW_SMALL = 7680,  // 32 x 16
    SPR_SHADOW_SEED = 7682,
    SPR_SHADOW_LARGE = 7684,
    SPR_SHADOW_CORE = 7685,
    SPR_WARNING_MARKER = 7689,  // 7689..7692, a loop
    SPR_SHADOW_CONE = 7693,
    SPR_SHADOW_DOOR = 7694,
    SPR_SHADOW_SLANTED_FIRST = 7696,  // 7696..7698: shadows a decoration casts to one side
    SPR_CAPTURE = 8191,  // the screen captured
};

namespace sheet_tables {

/// Frame count of an animation frame that never advances.
constexpr int kHold = 0x1fffffff;
/// Id-word bit of a cut taken without the one-pixel inset.
constexpr int kNoInset = 0x40000000;

/// A rows x columns grid of equal cells on a sheet: cell (row, column) is
/// sprite first + row_stride * row + column, cut at (x0 + dx * column,
/// y0 + dy * row), width x height, with no further inset.
struct Grid {
    int first, row_stride, columns, rows;
    int x0, y0, dx, dy, width, height;
    int sheet;
};

/// The fixed grids the game cuts besides the cut table. The loop effects step
/// every 4 frames through the four frames of each group. Cut-table cells lie
/// outside the grids except where the game fixes them inside: the empty
/// sprite, the frame-rate label and the solid patch sit in the first glyph
/// row, and the fog texture covers loop-effect rows 3..10; the picture
/// builder draws those over the grid.
//                                first stride cols rows  x0   y0   dx  dy   w   h sheet
constexpr Grid kGlyphsLow       = { 512,  16,  16,  4,   1,   1, 16, 16, 14, 14, 0};  // codes 32..95
constexpr Grid kGlyphsHigh      = { 640,  16,  16,  4,   1,  65, 16, 16, 14, 14, 0};  // codes 160..223
constexpr Grid kMapTiles        = {3584,  16,  16, 29, 512,   0, 32, 32, 32, 32, 0};
constexpr Grid kActorFrames     = {1024,   8,   8, 12, 256,   0, 32, 48, 32, 48, 1};
constexpr Grid kActorFramesWide = {1120,   8,   8,  4, 256, 576, 48, 48, 48, 48, 1};
constexpr Grid kLoopEffects     = {1536,   8,   8, 16,   1, 513, 32, 32, 30, 30, 0};
constexpr Grid kSmallPictures   = {2216,   8,   8,  9,   1, 383, 32, 32, 30, 30, 1};
/// Every fixed grid, in the order the game cuts them.
constexpr int kGridCount = 7;
constexpr Grid kGrids[kGridCount] = {kGlyphsLow, kGlyphsHigh, kMapTiles, kActorFrames,
                                     kActorFramesWide, kLoopEffects, kSmallPictures};

/// Cut table: sheet word, id word (sprite id, kNoInset), x, y, width, height
/// of the cell. Without kNoInset the sprite is the cell shrunk by one pixel
/// on every side. A negative sheet word ends the table; a negative x takes
/// the whole sheet.
constexpr int kCutFields = 6;
constexpr int kCutRecords = 585;
constexpr int kCutTable[kCutRecords + 1][kCutFields] = {
    {0, 0x40000000, 4, 4, 0, 0},  // 0 empty sprite
    {0, 0x40000001, 104, 0, 24, 16},  // 1 frame-rate label
    {0, 0x40000002, 36, 4, 8, 8},  // 2 solid white patch
    {2, 128, 0, 512, 480, 360},  // 128 window background
    {0, 129, 256, 0, 32, 32},  // 129 HUD life icon
    {0, 0x40000082, 288, 0, 8, 6},  // 130 life gauge strip
    {0, 131, 296, 0, 32, 32},  // 131 HUD attack icon
    {0, 132, 328, 0, 32, 32},  // 132 HUD range icon
    {0, 0x40000085, 360, 0, 128, 32},  // 133 HUD panel
    {0, 134, 256, 32, 32, 32},  // 134 HUD guard icon
    {2, 144, 0, 0, 256, 32},  // 144 title item: new game
    {2, 145, 256, 0, 256, 32},  // 145 title item: continue
    {2, 146, 512, 0, 256, 32},  // 146 title item: stage select
    {2, 147, 768, 0, 256, 32},  // 147 title item: replay
    {2, 148, 0, 32, 256, 32},  // 148 title item: ranking
    {2, 149, 256, 32, 256, 32},  // 149 title item: manual
    {2, 150, 512, 32, 256, 32},  // 150 title item: options
    {2, 151, 768, 32, 256, 32},  // 151 title item: exit
    {0, 0x40000098, 488, 0, 4, 6},  // 152 life gauge cap
    {0, 0x4000009a, 288, 32, 32, 32},  // 154 void cell, pattern 0
    {0, 0x4000009b, 320, 32, 32, 32},  // 155 void cell, pattern 1
    {0, 0x4000009c, 352, 32, 32, 32},  // 156 void cell, pattern 2
    {0, 0x4000009d, 384, 32, 32, 32},  // 157 void cell, pattern 3
    {2, 176, 672, 800, 32, 32},  // 176 final boss floor glow
    {0, 190, 416, 32, 64, 64},  // 190 shot ring
    {0, 191, 480, 32, 32, 32},  // 191 spark
    {0, 192, 256, 64, 32, 32},  // 192 bottom-left icon
    {0, 193, 288, 64, 32, 32},  // 193 bottom-left icon frame
    {0, 194, 320, 64, 64, 32},  // 194 chain label
    {0, 197, 384, 64, 32, 32},  // 197 alert mark
    {0, 198, 256, 96, 192, 80},  // 198 cloud
    {0, 0x400000c7, 448, 96, 64, 64},  // 199 window frame corner
    {0, 0x400000c8, 0, 128, 64, 64},  // 200 window frame top edge
    {0, 0x400000c9, 64, 128, 64, 64},  // 201 window frame side edge
    {0, 202, 128, 176, 256, 64},  // 202 window title plate
    {2, 203, 0, 64, 480, 360},  // 203 window picture
    {2, 204, 480, 64, 512, 256},  // 204 title logo
    {2, 207, 480, 800, 192, 32},  // 207 invincibility sweep band
    {3, 0x400000d0, 0, 0, 1024, 1024},  // 208 background: the whole sheet
    {2, 209, 480, 320, 128, 32},  // 209 tally label: time bonus
    {2, 210, 608, 320, 128, 32},  // 210 tally label: life bonus
    {2, 211, 736, 320, 128, 32},  // 211 tally label: pickup bonus
    {2, 212, 864, 320, 128, 32},  // 212 tally label: no-miss bonus
    {0, 0x400000d7, 128, 128, 128, 16},  // 215 HUD panel piece
    {0, 0x400000e0, 480, 64, 32, 32},  // 224 curtain tile 0
    {0, 0x400000e1, 128, 144, 32, 32},  // 225 curtain tile 1
    {0, 0x400000e2, 160, 144, 32, 32},  // 226 curtain tile 2
    {0, 0x400000e3, 192, 144, 32, 32},  // 227 curtain tile 3
    {0, 0x400000e4, 224, 144, 32, 32},  // 228 curtain tile 4
    {0, 0x400000e5, 448, 160, 32, 32},  // 229 curtain tile 5
    {0, 0x400000e6, 480, 160, 32, 32},  // 230 curtain tile 6
    {0, 0x400000e7, 384, 176, 32, 32},  // 231 curtain tile 7
    {0, 576, 496, 0, 8, 16},  // 576 small digit 0
    {0, 577, 504, 0, 8, 16},  // 577 small digit 1
    {0, 578, 288, 8, 8, 16},  // 578 small digit 2
    {0, 579, 488, 8, 8, 16},  // 579 small digit 3
    {0, 580, 496, 16, 8, 16},  // 580 small digit 4
    {0, 581, 504, 16, 8, 16},  // 581 small digit 5
    {0, 582, 416, 176, 8, 16},  // 582 small digit 6
    {0, 583, 424, 176, 8, 16},  // 583 small digit 7
    {0, 584, 432, 176, 8, 16},  // 584 small digit 8
    {0, 585, 440, 176, 8, 16},  // 585 small digit 9
    {0, 586, 96, 256, 16, 32},  // 586 large digit 0
    {0, 587, 112, 256, 16, 32},  // 587 large digit 1
    {0, 588, 128, 256, 16, 32},  // 588 large digit 2
    {0, 589, 144, 256, 16, 32},  // 589 large digit 3
    {0, 590, 160, 256, 16, 32},  // 590 large digit 4
    {0, 591, 176, 256, 16, 32},  // 591 large digit 5
    {0, 592, 192, 256, 16, 32},  // 592 large digit 6
    {0, 593, 208, 256, 16, 32},  // 593 large digit 7
    {0, 594, 224, 256, 16, 32},  // 594 large digit 8
    {0, 595, 240, 256, 16, 32},  // 595 large digit 9
    {0, 596, 0, 192, 32, 32},  // 596 stage icon
    {0, 597, 32, 192, 32, 32},  // 597 moon phase 0
    {0, 598, 64, 192, 32, 32},  // 598 moon phase 1
    {0, 599, 96, 192, 32, 32},  // 599 moon phase 2
    {0, 600, 416, 192, 32, 32},  // 600 moon phase 3
    {0, 601, 448, 192, 32, 32},  // 601 stage number 1
    {0, 602, 480, 192, 32, 32},  // 602 stage number 2
    {0, 603, 384, 208, 32, 32},  // 603 stage number 3
    {0, 604, 0, 224, 32, 32},  // 604 stage number 4
    {0, 605, 32, 224, 32, 32},  // 605 stage number 5
    {0, 606, 64, 224, 32, 32},  // 606 stage label
    {0, 607, 96, 224, 32, 32},  // 607 stage label end
    {0, 608, 416, 224, 32, 32},  // 608 result mark 1
    {0, 609, 448, 224, 32, 32},  // 609 result mark 2
    {0, 610, 480, 224, 32, 32},  // 610 result mark 3
    {0, 611, 256, 240, 32, 32},  // 611 clock hour 0
    {0, 612, 288, 240, 32, 32},  // 612 clock hour 1
    {0, 613, 320, 240, 32, 32},  // 613 clock hour 2
    {0, 614, 352, 240, 32, 32},  // 614 clock hour 3
    {0, 615, 384, 240, 32, 32},  // 615 clock hour 4
    {0, 616, 0, 256, 32, 32},  // 616 clock hour 5
    {0, 617, 32, 256, 32, 32},  // 617 clock hour 6
    {0, 618, 64, 256, 32, 32},  // 618 clock hour 7
    {0, 619, 416, 256, 32, 32},  // 619 clock hour 8
    {0, 620, 448, 256, 32, 32},  // 620 clock hour 9
    {0, 621, 480, 256, 32, 32},  // 621 clock hour 10
    {0, 622, 256, 272, 32, 32},  // 622 clock hour 11
    {0, 623, 288, 272, 32, 32},  // 623 clock frame
    {0, 896, 320, 272, 32, 32},  // 896 small burst 0, frame 0
    {0, 897, 352, 272, 32, 32},  // 897 small burst 0, frame 1
    {0, 898, 384, 272, 32, 32},  // 898 small burst 0, frame 2
    {0, 899, 0, 288, 32, 32},  // 899 small burst 0, frame 3
    {0, 900, 32, 288, 32, 32},  // 900 small burst 0, frame 4
    {0, 901, 64, 288, 32, 32},  // 901 small burst 0, frame 5
    {0, 902, 96, 288, 32, 32},  // 902 small burst 0, frame 6
    {0, 903, 128, 288, 32, 32},  // 903 small burst 0, frame 7
    {0, 904, 160, 288, 32, 32},  // 904 small burst 1, frame 0
    {0, 905, 192, 288, 32, 32},  // 905 small burst 1, frame 1
    {0, 906, 224, 288, 32, 32},  // 906 small burst 1, frame 2
    {0, 907, 416, 288, 32, 32},  // 907 small burst 1, frame 3
    {0, 908, 448, 288, 32, 32},  // 908 small burst 1, frame 4
    {0, 909, 480, 288, 32, 32},  // 909 small burst 1, frame 5
    {0, 910, 256, 304, 32, 32},  // 910 small burst 1, frame 6
    {0, 911, 288, 304, 32, 32},  // 911 small burst 1, frame 7
    {0, 912, 320, 304, 32, 32},  // 912 small burst 2, frame 0
    {0, 913, 352, 304, 32, 32},  // 913 small burst 2, frame 1
    {0, 914, 384, 304, 32, 32},  // 914 small burst 2, frame 2
    {0, 915, 0, 320, 32, 32},  // 915 small burst 2, frame 3
    {0, 916, 32, 320, 32, 32},  // 916 small burst 2, frame 4
    {0, 917, 64, 320, 32, 32},  // 917 small burst 2, frame 5
    {0, 918, 96, 320, 32, 32},  // 918 small burst 2, frame 6
    {0, 919, 128, 320, 32, 32},  // 919 small burst 2, frame 7
    {1, 928, 0, 0, 48, 64},  // 928 large burst 0, frame 0
    {1, 929, 48, 0, 48, 64},  // 929 large burst 0, frame 1
    {1, 930, 96, 0, 48, 64},  // 930 large burst 0, frame 2
    {1, 931, 144, 0, 48, 64},  // 931 large burst 0, frame 3
    {1, 932, 192, 0, 48, 64},  // 932 large burst 0, frame 4
    {1, 933, 512, 0, 48, 64},  // 933 large burst 0, frame 5
    {1, 934, 560, 0, 48, 64},  // 934 large burst 0, frame 6
    {1, 935, 608, 0, 48, 64},  // 935 large burst 0, frame 7
    {1, 936, 656, 0, 48, 64},  // 936 large burst 1, frame 0
    {1, 937, 704, 0, 48, 64},  // 937 large burst 1, frame 1
    {1, 938, 752, 0, 48, 64},  // 938 large burst 1, frame 2
    {1, 939, 800, 0, 48, 64},  // 939 large burst 1, frame 3
    {1, 940, 848, 0, 48, 64},  // 940 large burst 1, frame 4
    {1, 941, 896, 0, 48, 64},  // 941 large burst 1, frame 5
    {1, 942, 944, 0, 48, 64},  // 942 large burst 1, frame 6
    {1, 943, 0, 64, 48, 64},  // 943 large burst 1, frame 7
    {1, 944, 48, 64, 48, 64},  // 944 large burst 2, frame 0
    {1, 945, 96, 64, 48, 64},  // 945 large burst 2, frame 1
    {1, 946, 144, 64, 48, 64},  // 946 large burst 2, frame 2
    {1, 947, 192, 64, 48, 64},  // 947 large burst 2, frame 3
    {1, 948, 512, 64, 48, 64},  // 948 large burst 2, frame 4
    {1, 949, 560, 64, 48, 64},  // 949 large burst 2, frame 5
    {1, 950, 608, 64, 48, 64},  // 950 large burst 2, frame 6
    {1, 951, 656, 64, 48, 64},  // 951 large burst 2, frame 7
    {0, 0x400003c0, 0, 608, 256, 256},  // 960 fog texture
    {0, 961, 256, 448, 48, 16},  // 961 falling streak (drawn turned to its heading)
    {0, 962, 128, 240, 32, 16},  // 962 puff, frame 0
    {0, 963, 160, 240, 32, 16},  // 963 puff, frame 1
    {0, 964, 192, 240, 32, 16},  // 964 puff, frame 2
    {0, 965, 224, 240, 32, 16},  // 965 puff, frame 3
    {1, 1152, 992, 0, 32, 48},  // 1152 ghost
    {1, 1184, 992, 48, 32, 32},  // 1184 second figure head 0
    {1, 1185, 704, 64, 32, 32},  // 1185 second figure head 1
    {1, 1186, 736, 64, 32, 32},  // 1186 second figure head 2
    {1, 1187, 768, 64, 32, 32},  // 1187 second figure head 3
    {1, 1188, 240, 0, 9, 9},  // 1188 twinkle, frame 0
    {1, 1189, 240, 16, 9, 9},  // 1189 twinkle, frame 1
    {1, 1190, 240, 32, 9, 9},  // 1190 twinkle, frame 2
    {1, 1191, 240, 48, 9, 9},  // 1191 twinkle, frame 3
    {1, 1192, 240, 64, 9, 9},  // 1192 twinkle, frame 4
    {1, 1193, 800, 64, 9, 9},  // 1193 twinkle, frame 5
    {1, 1194, 809, 64, 9, 9},  // 1194 twinkle, frame 6
    {1, 1195, 818, 64, 9, 9},  // 1195 twinkle, frame 7
    {1, 1280, 832, 64, 16, 16},  // 1280 shot 0
    {1, 1281, 848, 64, 16, 16},  // 1281 shot 1
    {1, 1282, 864, 64, 16, 16},  // 1282 shot 2
    {1, 1283, 880, 64, 16, 16},  // 1283 shot 3
    {1, 1284, 896, 64, 32, 32},  // 1284 aim mark
    {1, 1285, 928, 64, 32, 32},  // 1285 target cursor
    {1, 1286, 960, 64, 32, 32},  // 1286 player 1 mark
    {1, 1287, 800, 80, 32, 32},  // 1287 player 2 mark
    {1, 1288, 832, 80, 32, 32},  // 1288 direction cursor
    {1, 1289, 864, 80, 32, 32},  // 1289 hole overlay
    {1, 1290, 992, 80, 32, 32},  // 1290 fill mark
    {1, 1291, 704, 96, 32, 32},  // 1291 dig cursor
    {1, 1408, 736, 96, 32, 32},  // 1408 item 0
    {1, 1409, 768, 96, 32, 32},  // 1409 item 1
    {1, 1410, 896, 96, 32, 32},  // 1410 item 2
    {1, 1411, 928, 96, 32, 32},  // 1411 item 3
    {1, 1412, 960, 96, 32, 32},  // 1412 item 4
    {1, 1413, 800, 112, 32, 32},  // 1413 item 5
    {1, 1414, 832, 112, 32, 32},  // 1414 item 6
    {1, 1415, 864, 112, 32, 32},  // 1415 item 7
    {1, 1416, 992, 112, 32, 32},  // 1416 item 8
    {1, 1417, 0, 128, 32, 32},  // 1417 item 9
    {1, 1418, 32, 128, 32, 32},  // 1418 item 10
    {1, 1419, 64, 128, 32, 32},  // 1419 item 11
    {1, 1420, 96, 128, 32, 32},  // 1420 item 12
    {1, 1421, 128, 128, 32, 32},  // 1421 item 13
    {1, 1422, 160, 128, 32, 32},  // 1422 item 14
    {1, 1423, 192, 128, 32, 32},  // 1423 item 15
    {1, 1424, 224, 128, 32, 32},  // 1424 item 16
    {1, 1425, 512, 128, 32, 32},  // 1425 item 17
    {1, 1426, 544, 128, 32, 32},  // 1426 item 18
    {1, 1427, 576, 128, 32, 32},  // 1427 item 19
    {1, 1428, 608, 128, 32, 32},  // 1428 item 20
    {1, 1429, 640, 128, 32, 32},  // 1429 item 21
    {1, 1430, 672, 128, 32, 32},  // 1430 item 22
    {1, 1431, 704, 128, 32, 32},  // 1431 item 23
    {1, 1432, 736, 128, 32, 32},  // 1432 item 24
    {1, 1433, 768, 128, 32, 32},  // 1433 item 25
    {1, 1434, 896, 128, 32, 32},  // 1434 item 26
    {1, 1435, 928, 128, 32, 32},  // 1435 item 27
    {1, 1436, 960, 128, 32, 32},  // 1436 item 28
    {1, 1437, 800, 144, 32, 32},  // 1437 item 29
    {1, 1438, 832, 144, 32, 32},  // 1438 item 30
    {1, 1439, 864, 144, 32, 32},  // 1439 item 31
    {1, 1440, 992, 144, 32, 48},  // 1440 item icon 0
    {1, 1441, 0, 160, 32, 48},  // 1441 item icon 1
    {1, 1442, 32, 160, 32, 48},  // 1442 item icon 2
    {1, 1443, 64, 160, 32, 48},  // 1443 item icon 3
    {1, 1444, 96, 160, 32, 48},  // 1444 item icon 4
    {1, 1445, 128, 160, 32, 48},  // 1445 item icon 5
    {1, 1446, 160, 160, 32, 48},  // 1446 item icon 6
    {1, 1447, 192, 160, 32, 48},  // 1447 item icon 7
    {1, 1448, 224, 160, 32, 48},  // 1448 item icon 8
    {1, 1449, 512, 160, 32, 48},  // 1449 item icon 9
    {1, 1450, 544, 160, 32, 48},  // 1450 item icon 10
    {1, 1451, 576, 160, 32, 48},  // 1451 item icon 11
    {1, 1452, 608, 160, 32, 48},  // 1452 item icon 12
    {1, 1453, 640, 160, 32, 48},  // 1453 item icon 13
    {1, 1454, 672, 160, 32, 48},  // 1454 item icon 14
    {1, 1455, 704, 160, 32, 48},  // 1455 item icon 15
    {1, 1456, 736, 160, 32, 48},  // 1456 item icon 16
    {1, 1457, 768, 160, 32, 48},  // 1457 item icon 17
    {1, 1458, 896, 160, 32, 48},  // 1458 item icon 18
    {1, 1459, 928, 160, 32, 48},  // 1459 item icon 19
    {1, 1460, 960, 160, 32, 48},  // 1460 item icon 20
    {1, 1461, 800, 176, 32, 48},  // 1461 item icon 21
    {1, 1462, 832, 176, 32, 48},  // 1462 item icon 22
    {1, 1463, 864, 176, 32, 48},  // 1463 item icon 23
    {1, 1464, 992, 192, 32, 48},  // 1464 item icon 24
    {1, 1465, 0, 208, 32, 48},  // 1465 item icon 25
    {1, 1466, 32, 208, 32, 48},  // 1466 item icon 26
    {1, 1467, 64, 208, 32, 48},  // 1467 item icon 27
    {1, 1468, 96, 208, 32, 48},  // 1468 item icon 28
    {1, 1469, 128, 208, 32, 48},  // 1469 item icon 29
    {1, 1470, 160, 208, 32, 48},  // 1470 item icon 30
    {1, 1471, 192, 208, 32, 48},  // 1471 item icon 31
    {1, 2048, 224, 208, 32, 32},  // 2048 leaf body 0
    {1, 2049, 512, 208, 32, 32},  // 2049 leaf body 1
    {1, 2050, 544, 208, 32, 32},  // 2050 leaf body 2
    {1, 2051, 576, 208, 32, 32},  // 2051 leaf body 3
    {1, 2052, 608, 208, 32, 32},  // 2052 leaf body 4
    {1, 2053, 640, 208, 32, 32},  // 2053 leaf body 5
    {1, 2054, 672, 208, 32, 32},  // 2054 leaf body 6
    {1, 2055, 704, 208, 32, 32},  // 2055 leaf body 7
    {1, 2056, 736, 208, 32, 32},  // 2056 leaf body 8
    {1, 2057, 768, 208, 32, 32},  // 2057 leaf body 9
    {1, 2058, 896, 208, 32, 32},  // 2058 leaf body 10
    {1, 2059, 928, 208, 32, 32},  // 2059 leaf body 11
    {1, 2060, 960, 208, 32, 32},  // 2060 leaf body 12
    {1, 2061, 800, 224, 32, 32},  // 2061 leaf body 13
    {1, 2062, 832, 224, 32, 32},  // 2062 leaf body 14
    {1, 2063, 864, 224, 32, 32},  // 2063 leaf body 15
    {1, 2064, 224, 240, 32, 32},  // 2064 leaf body 16
    {1, 2065, 512, 240, 32, 32},  // 2065 leaf body 17
    {1, 2066, 544, 240, 32, 32},  // 2066 leaf body 18
    {1, 2067, 576, 240, 32, 32},  // 2067 leaf body 19
    {1, 2068, 608, 240, 32, 32},  // 2068 leaf body 20
    {1, 2069, 640, 240, 32, 32},  // 2069 leaf body 21
    {1, 2070, 672, 240, 32, 32},  // 2070 leaf body 22
    {1, 2071, 704, 240, 32, 32},  // 2071 leaf body 23
    {1, 2072, 736, 240, 32, 32},  // 2072 leaf body 24
    {1, 2073, 768, 240, 32, 32},  // 2073 leaf body 25
    {1, 2074, 896, 240, 32, 32},  // 2074 leaf body 26
    {1, 2075, 928, 240, 32, 32},  // 2075 leaf body 27
    {1, 2076, 960, 240, 32, 32},  // 2076 leaf body 28
    {1, 2077, 992, 240, 32, 32},  // 2077 leaf body 29
    {1, 2078, 0, 256, 32, 32},  // 2078 leaf body 30
    {1, 2079, 32, 256, 32, 32},  // 2079 leaf body 31
    {1, 2080, 64, 256, 32, 32},  // 2080 leaf body 32
    {1, 2081, 96, 256, 32, 32},  // 2081 leaf body 33
    {1, 2082, 128, 256, 32, 32},  // 2082 leaf body 34
    {1, 2083, 160, 256, 32, 32},  // 2083 leaf body 35
    {1, 2084, 192, 256, 32, 32},  // 2084 leaf body 36
    {1, 2085, 800, 256, 32, 32},  // 2085 leaf body 37
    {1, 2086, 832, 256, 32, 32},  // 2086 leaf body 38
    {1, 2087, 864, 256, 32, 32},  // 2087 leaf body 39
    {1, 2088, 224, 272, 32, 32},  // 2088 leaf body 40
    {1, 2089, 512, 272, 32, 32},  // 2089 leaf body 41
    {1, 2090, 544, 272, 32, 32},  // 2090 leaf body 42
    {1, 2091, 576, 272, 32, 32},  // 2091 leaf body 43
    {1, 2092, 608, 272, 32, 32},  // 2092 leaf body 44
    {1, 2093, 640, 272, 32, 32},  // 2093 leaf body 45
    {1, 2094, 672, 272, 32, 32},  // 2094 leaf body 46
    {1, 2095, 704, 272, 32, 32},  // 2095 leaf body 47
    {1, 2096, 736, 272, 32, 32},  // 2096 leaf body 48
    {1, 2097, 768, 272, 32, 32},  // 2097 leaf body 49
    {1, 2098, 896, 272, 32, 32},  // 2098 leaf body 50
    {1, 2099, 928, 272, 32, 32},  // 2099 leaf body 51
    {1, 2100, 960, 272, 32, 32},  // 2100 leaf body 52
    {1, 2101, 992, 272, 32, 32},  // 2101 leaf body 53
    {1, 2102, 0, 288, 32, 32},  // 2102 leaf body 54
    {1, 2103, 32, 288, 32, 32},  // 2103 leaf body 55
    {1, 2104, 64, 288, 32, 32},  // 2104 leaf body 56
    {1, 2105, 96, 288, 32, 32},  // 2105 leaf body 57
    {1, 2106, 128, 288, 32, 32},  // 2106 leaf body 58
    {1, 2107, 160, 288, 32, 32},  // 2107 leaf body 59
    {1, 2108, 192, 288, 32, 32},  // 2108 leaf body 60
    {1, 2109, 800, 288, 32, 32},  // 2109 leaf body 61
    {1, 2110, 832, 288, 32, 32},  // 2110 leaf body 62
    {1, 2111, 864, 288, 32, 32},  // 2111 leaf body 63
    {1, 2112, 240, 80, 16, 16},  // 2112 leg or foot 0
    {1, 2113, 240, 96, 16, 16},  // 2113 leg or foot 1
    {1, 2114, 240, 112, 16, 16},  // 2114 leg or foot 2
    {1, 2115, 224, 304, 16, 16},  // 2115 leg or foot 3
    {1, 2116, 240, 304, 16, 16},  // 2116 leg or foot 4
    {1, 2117, 512, 304, 16, 16},  // 2117 leg or foot 5
    {1, 2118, 528, 304, 16, 16},  // 2118 leg or foot 6
    {1, 2119, 544, 304, 16, 16},  // 2119 leg or foot 7
    {1, 2120, 560, 304, 16, 16},  // 2120 leg or foot 8
    {1, 2121, 576, 304, 16, 16},  // 2121 leg or foot 9
    {1, 2122, 592, 304, 16, 16},  // 2122 leg or foot 10
    {1, 2123, 608, 304, 16, 16},  // 2123 leg or foot 11
    {1, 2124, 624, 304, 16, 16},  // 2124 leg or foot 12
    {1, 2125, 640, 304, 16, 16},  // 2125 leg or foot 13
    {1, 2126, 656, 304, 16, 16},  // 2126 leg or foot 14
    {1, 2127, 672, 304, 16, 16},  // 2127 leg or foot 15
    {1, 2128, 688, 304, 16, 16},  // 2128 leg or foot 16
    {1, 2129, 704, 304, 16, 16},  // 2129 leg or foot 17
    {1, 2130, 720, 304, 16, 16},  // 2130 leg or foot 18
    {1, 2131, 736, 304, 16, 16},  // 2131 leg or foot 19
    {1, 2132, 752, 304, 16, 16},  // 2132 leg or foot 20
    {1, 2133, 768, 304, 16, 16},  // 2133 leg or foot 21
    {1, 2134, 784, 304, 16, 16},  // 2134 leg or foot 22
    {1, 2135, 896, 304, 16, 16},  // 2135 leg or foot 23
    {1, 2136, 912, 304, 16, 16},  // 2136 leg or foot 24
    {1, 2137, 928, 304, 16, 16},  // 2137 leg or foot 25
    {1, 2138, 944, 304, 16, 16},  // 2138 leg or foot 26
    {1, 2139, 960, 304, 16, 16},  // 2139 leg or foot 27
    {1, 2140, 976, 304, 16, 16},  // 2140 leg or foot 28
    {1, 2141, 992, 304, 16, 16},  // 2141 leg or foot 29
    {1, 2142, 1008, 304, 16, 16},  // 2142 leg or foot 30
    {1, 2143, 0, 320, 16, 16},  // 2143 leg or foot 31
    {1, 2192, 16, 320, 32, 32},  // 2192 head 0
    {1, 2193, 48, 320, 32, 32},  // 2193 head 1
    {1, 2194, 80, 320, 32, 32},  // 2194 head 2
    {1, 2195, 112, 320, 32, 32},  // 2195 head 3
    {1, 2196, 144, 320, 32, 32},  // 2196 head 4
    {1, 2197, 176, 320, 32, 32},  // 2197 head 5
    {1, 2198, 208, 320, 32, 32},  // 2198 head 6
    {1, 2199, 512, 320, 32, 32},  // 2199 head 7
    {1, 2200, 544, 320, 32, 32},  // 2200 head 8
    {1, 2201, 576, 320, 32, 32},  // 2201 head 9
    {1, 2202, 608, 320, 32, 32},  // 2202 head 10
    {1, 2203, 640, 320, 32, 32},  // 2203 head 11
    {1, 2204, 672, 320, 32, 32},  // 2204 head 12
    {1, 2205, 704, 320, 32, 32},  // 2205 head 13
    {1, 2206, 736, 320, 32, 32},  // 2206 head 14
    {1, 2207, 768, 320, 32, 32},  // 2207 head 15
    {1, 2208, 800, 320, 32, 32},  // 2208 head 16
    {1, 2209, 832, 320, 32, 32},  // 2209 head 17
    {1, 2210, 864, 320, 32, 32},  // 2210 head 18
    {1, 2211, 896, 320, 32, 32},  // 2211 head 19
    {1, 2212, 928, 320, 32, 32},  // 2212 head 20
    {1, 2213, 960, 320, 32, 32},  // 2213 head 21
    {1, 2214, 992, 320, 32, 32},  // 2214 head 22
    {1, 2215, 512, 352, 32, 32},  // 2215 head 23
    {1, 2288, 544, 352, 64, 64},  // 2288 generator 0
    {1, 2289, 608, 352, 64, 64},  // 2289 generator 1
    {1, 2290, 672, 352, 64, 64},  // 2290 generator 2
    {1, 2291, 736, 352, 64, 64},  // 2291 generator 3
    {1, 2292, 800, 352, 64, 64},  // 2292 generator 4
    {1, 2293, 864, 352, 128, 64},  // 2293 spaceship part 0
    {1, 2294, 512, 416, 128, 64},  // 2294 spaceship part 1
    {1, 2295, 640, 416, 128, 64},  // 2295 spaceship part 2
    {1, 2296, 768, 416, 128, 64},  // 2296 spaceship part 3
    {1, 2304, 992, 352, 32, 64},  // 2304 door or switch post 0
    {1, 2305, 896, 416, 32, 64},  // 2305 door or switch post 1
    {1, 2306, 928, 416, 32, 64},  // 2306 door or switch post 2
    {1, 2307, 960, 416, 32, 64},  // 2307 door or switch post 3
    {1, 2308, 992, 416, 32, 64},  // 2308 door or switch post 4
    {1, 2309, 512, 480, 32, 64},  // 2309 door or switch post 5
    {1, 2310, 544, 480, 32, 64},  // 2310 door or switch post 6
    {1, 2311, 576, 480, 32, 64},  // 2311 door or switch post 7
    {1, 2312, 608, 480, 32, 64},  // 2312 door or switch post 8
    {1, 2313, 640, 480, 32, 64},  // 2313 door or switch post 9
    {1, 2314, 672, 480, 32, 64},  // 2314 door or switch post 10
    {1, 2315, 704, 480, 32, 64},  // 2315 door or switch post 11
    {1, 2316, 736, 480, 32, 64},  // 2316 door or switch post 12
    {1, 2317, 768, 480, 32, 64},  // 2317 door or switch post 13
    {1, 2318, 800, 480, 32, 64},  // 2318 door or switch post 14
    {1, 2319, 832, 480, 32, 64},  // 2319 door or switch post 15
    {1, 2320, 864, 480, 32, 64},  // 2320 door or switch post 16
    {1, 2321, 896, 480, 32, 64},  // 2321 door or switch post 17
    {1, 2322, 512, 384, 32, 32},  // 2322 switch light 0
    {1, 2323, 928, 480, 32, 32},  // 2323 switch light 1
    {2, 2324, 480, 352, 64, 64},  // 2324 giant part 0
    {2, 2325, 544, 352, 64, 64},  // 2325 giant part 1
    {2, 2326, 608, 352, 64, 64},  // 2326 giant part 2
    {2, 2327, 672, 352, 64, 64},  // 2327 giant part 3
    {2, 2328, 736, 352, 64, 64},  // 2328 giant part 4
    {2, 2329, 800, 352, 64, 64},  // 2329 giant part 5
    {2, 2330, 864, 352, 64, 64},  // 2330 giant part 6
    {2, 2331, 928, 352, 64, 64},  // 2331 giant part 7
    {2, 2332, 480, 416, 64, 64},  // 2332 giant part 8
    {2, 2333, 544, 416, 64, 64},  // 2333 giant part 9
    {2, 2334, 608, 416, 64, 64},  // 2334 giant part 10
    {2, 2335, 672, 416, 64, 64},  // 2335 giant part 11
    {2, 2336, 736, 416, 64, 64},  // 2336 giant part 12
    {2, 2337, 800, 416, 64, 64},  // 2337 giant part 13
    {2, 2338, 864, 416, 64, 64},  // 2338 giant part 14
    {2, 2339, 928, 416, 64, 64},  // 2339 giant part 15
    {2, 2340, 0, 424, 64, 64},  // 2340 giant part 16
    {2, 2341, 64, 424, 64, 64},  // 2341 giant part 17
    {2, 2342, 128, 424, 64, 64},  // 2342 giant part 18
    {2, 2343, 192, 424, 64, 64},  // 2343 giant part 19
    {2, 2344, 256, 424, 64, 64},  // 2344 giant part 20
    {2, 2345, 320, 424, 64, 64},  // 2345 giant part 21
    {2, 2346, 384, 424, 64, 64},  // 2346 giant part 22
    {2, 2347, 480, 480, 96, 96},  // 2347 final boss part 0
    {2, 2348, 576, 480, 96, 96},  // 2348 final boss part 1
    {2, 2349, 672, 480, 96, 96},  // 2349 final boss part 2
    {2, 2350, 768, 480, 96, 96},  // 2350 final boss part 3
    {2, 2351, 864, 480, 96, 96},  // 2351 final boss part 4
    {2, 2352, 480, 576, 96, 96},  // 2352 final boss part 5
    {2, 2353, 576, 576, 96, 96},  // 2353 final boss part 6
    {2, 2354, 672, 576, 96, 96},  // 2354 final boss part 7
    {2, 2355, 704, 800, 96, 128},  // 2355 the whole giant, 96 x 128
    {1, 0x40000c01, 960, 480, 64, 64},  // 3073 map object, large 0
    {1, 0x40000c02, 640, 544, 64, 64},  // 3074 map object, large 1
    {1, 0x40000c03, 704, 544, 64, 64},  // 3075 map object, large 2
    {1, 0x40000c04, 768, 544, 64, 64},  // 3076 map object, large 3
    {0, 0x40000c20, 160, 320, 32, 32},  // 3104 wall-edge overlay 0
    {0, 0x40000c21, 192, 320, 32, 32},  // 3105 wall-edge overlay 1
    {0, 0x40000c22, 224, 320, 32, 32},  // 3106 wall-edge overlay 2
    {0, 0x40000c23, 416, 320, 32, 32},  // 3107 wall-edge overlay 3
    {0, 0x40000c24, 448, 320, 32, 32},  // 3108 wall-edge overlay 4
    {0, 0x40000c25, 480, 320, 32, 32},  // 3109 wall-edge overlay 5
    {0, 0x40000c26, 256, 336, 32, 32},  // 3110 wall-edge overlay 6
    {0, 0x40000c27, 288, 336, 32, 32},  // 3111 wall-edge overlay 7
    {0, 0x40000c28, 320, 336, 32, 32},  // 3112 wall-edge overlay 8
    {0, 0x40000c29, 352, 336, 32, 32},  // 3113 wall-edge overlay 9
    {0, 0x40000c2a, 384, 336, 32, 32},  // 3114 wall-edge overlay 10
    {0, 0x40000c2b, 0, 352, 32, 32},  // 3115 wall-edge overlay 11
    {0, 0x40000c2c, 32, 352, 32, 32},  // 3116 wall-edge overlay 12
    {0, 0x40000c2d, 64, 352, 32, 32},  // 3117 wall-edge overlay 13
    {0, 0x40000c2e, 96, 352, 32, 32},  // 3118 wall-edge overlay 14
    {0, 0x40000c2f, 128, 352, 32, 32},  // 3119 wall-edge overlay 15
    {0, 0x40000c30, 160, 352, 32, 32},  // 3120 wall-edge overlay 16
    {0, 0x40000c31, 192, 352, 32, 32},  // 3121 wall-edge overlay 17
    {0, 0x40000c32, 224, 352, 32, 32},  // 3122 wall-edge overlay 18
    {0, 0x40000c33, 416, 352, 32, 32},  // 3123 wall-edge overlay 19
    {0, 0x40000c34, 448, 352, 32, 32},  // 3124 wall-edge overlay 20
    {0, 0x40000c35, 480, 352, 32, 32},  // 3125 wall-edge overlay 21
    {0, 0x40000c36, 256, 368, 32, 32},  // 3126 wall-edge overlay 22
    {0, 0x40000c37, 288, 368, 32, 32},  // 3127 wall-edge overlay 23
    {0, 0x40000c38, 320, 368, 32, 32},  // 3128 wall-edge overlay 24
    {0, 0x40000c39, 352, 368, 32, 32},  // 3129 wall-edge overlay 25
    {0, 0x40000c3a, 384, 368, 32, 32},  // 3130 wall-edge overlay 26
    {0, 0x40000c3b, 0, 384, 32, 32},  // 3131 wall-edge overlay 27
    {0, 0x40000c3c, 32, 384, 32, 32},  // 3132 wall-edge overlay 28
    {0, 0x40000c3d, 64, 384, 32, 32},  // 3133 wall-edge overlay 29
    {0, 0x40000c3e, 96, 384, 32, 32},  // 3134 wall-edge overlay 30
    {0, 0x40000c3f, 128, 384, 32, 32},  // 3135 wall-edge overlay 31
    {1, 0x40000c40, 928, 512, 32, 64},  // 3136 map object 0
    {1, 0x40000c41, 512, 544, 32, 32},  // 3137 map object 1
    {1, 0x40000c42, 544, 544, 32, 32},  // 3138 map object 2
    {1, 0x40000c43, 832, 544, 32, 64},  // 3139 map object 3
    {1, 0x40000c44, 576, 544, 32, 32},  // 3140 map object 4
    {1, 0x40000c45, 608, 544, 32, 32},  // 3141 map object 5
    {2, 0x40000c46, 768, 576, 192, 128},  // 3142 map object 6
    {2, 0x40000c47, 480, 672, 96, 96},  // 3143 map object 7
    {1, 0x40000c48, 864, 544, 32, 32},  // 3144 map object 8
    {1, 0x40000c49, 896, 544, 32, 64},  // 3145 map object 9
    {1, 0x40000c4a, 960, 544, 32, 32},  // 3146 map object 10
    {1, 0x40000c4b, 992, 544, 32, 32},  // 3147 map object 11
    {1, 0x40000c4c, 864, 576, 32, 64},  // 3148 map object 12
    {1, 0x40000c4d, 928, 576, 32, 32},  // 3149 map object 13
    {1, 0x40000c4e, 960, 576, 32, 32},  // 3150 map object 14
    {1, 0x40000c4f, 992, 576, 32, 64},  // 3151 map object 15
    {1, 0x40000c50, 640, 608, 32, 32},  // 3152 map object 16
    {1, 0x40000c51, 672, 608, 32, 32},  // 3153 map object 17
    {1, 0x40000c52, 704, 608, 32, 64},  // 3154 map object 18
    {1, 0x40000c53, 736, 608, 32, 32},  // 3155 map object 19
    {1, 0x40000c54, 768, 608, 32, 32},  // 3156 map object 20
    {1, 0x40000c55, 800, 608, 32, 64},  // 3157 map object 21
    {1, 0x40000c56, 832, 608, 32, 32},  // 3158 map object 22
    {1, 0x40000c57, 896, 608, 32, 32},  // 3159 map object 23
    {1, 0x40000c58, 928, 608, 32, 64},  // 3160 map object 24
    {1, 0x40000c59, 960, 608, 32, 32},  // 3161 map object 25
    {1, 0x40000c5a, 640, 640, 32, 32},  // 3162 map object 26
    {1, 0x40000c5b, 672, 640, 32, 64},  // 3163 map object 27
    {1, 0x40000c5c, 736, 640, 32, 32},  // 3164 map object 28
    {1, 0x40000c5d, 768, 640, 32, 32},  // 3165 map object 29
    {1, 0x40000c5e, 832, 640, 32, 64},  // 3166 map object 30
    {1, 0x40000c5f, 864, 640, 32, 32},  // 3167 map object 31
    {1, 0x40000c60, 896, 640, 32, 32},  // 3168 map object 32
    {1, 0x40000c61, 960, 640, 32, 64},  // 3169 map object 33
    {1, 0x40000c62, 992, 640, 32, 32},  // 3170 map object 34
    {1, 0x40000c63, 0, 672, 32, 32},  // 3171 map object 35
    {1, 0x40000c64, 32, 672, 32, 64},  // 3172 map object 36
    {1, 0x40000c65, 64, 672, 32, 32},  // 3173 map object 37
    {1, 0x40000c66, 96, 672, 32, 32},  // 3174 map object 38
    {1, 0x40000c67, 128, 672, 32, 64},  // 3175 map object 39
    {1, 0x40000c68, 160, 672, 32, 32},  // 3176 map object 40
    {1, 0x40000c69, 192, 672, 32, 32},  // 3177 map object 41
    {1, 0x40000c6a, 224, 672, 32, 64},  // 3178 map object 42
    {1, 0x40000c6b, 640, 672, 32, 32},  // 3179 map object 43
    {1, 0x40000c6c, 704, 672, 32, 32},  // 3180 map object 44
    {1, 0x40000c6d, 736, 672, 32, 64},  // 3181 map object 45
    {1, 0x40000c6e, 768, 672, 32, 32},  // 3182 map object 46
    {1, 0x40000c6f, 800, 672, 32, 32},  // 3183 map object 47
    {1, 0x40000c70, 864, 672, 32, 64},  // 3184 map object 48
    {1, 0x40000c71, 896, 672, 32, 32},  // 3185 map object 49
    {1, 0x40000c72, 928, 672, 32, 32},  // 3186 map object 50
    {1, 0x40000c73, 992, 672, 32, 64},  // 3187 map object 51
    {1, 0x40000c74, 0, 704, 32, 32},  // 3188 map object 52
    {1, 0x40000c75, 64, 704, 32, 32},  // 3189 map object 53
    {1, 0x40000c76, 96, 704, 32, 64},  // 3190 map object 54
    {1, 0x40000c77, 160, 704, 32, 32},  // 3191 map object 55
    {1, 0x40000c78, 192, 704, 32, 32},  // 3192 map object 56
    {1, 0x40000c79, 640, 704, 32, 64},  // 3193 map object 57
    {1, 0x40000c7a, 672, 704, 32, 32},  // 3194 map object 58
    {1, 0x40000c7b, 704, 704, 32, 32},  // 3195 map object 59
    {1, 0x40000c7c, 768, 704, 32, 64},  // 3196 map object 60
    {1, 0x40000c7d, 800, 704, 32, 32},  // 3197 map object 61
    {1, 0x40000c7e, 832, 704, 32, 32},  // 3198 map object 62
    {1, 0x40000c7f, 896, 704, 32, 64},  // 3199 map object 63
    {1, 0x40000c80, 928, 704, 32, 32},  // 3200 map object 64
    {1, 0x40000c81, 960, 704, 32, 32},  // 3201 map object 65
    {1, 0x40000c82, 0, 736, 32, 64},  // 3202 map object 66
    {1, 0x40000c83, 32, 736, 32, 32},  // 3203 map object 67
    {1, 0x40000c84, 64, 736, 32, 32},  // 3204 map object 68
    {1, 0x40000c85, 128, 736, 32, 64},  // 3205 map object 69
    {1, 0x40000c86, 160, 736, 32, 32},  // 3206 map object 70
    {1, 0x40000c87, 192, 736, 32, 32},  // 3207 map object 71
    {1, 0x40000c88, 224, 736, 32, 64},  // 3208 map object 72
    {1, 0x40000c89, 672, 736, 32, 32},  // 3209 map object 73
    {1, 0x40000c8a, 704, 736, 32, 32},  // 3210 map object 74
    {1, 0x40000c8b, 736, 736, 32, 64},  // 3211 map object 75
    {1, 0x40000c8c, 800, 736, 32, 32},  // 3212 map object 76
    {1, 0x40000c8d, 832, 736, 32, 32},  // 3213 map object 77
    {1, 0x40000c8e, 864, 736, 32, 64},  // 3214 map object 78
    {1, 0x40000c8f, 928, 736, 32, 32},  // 3215 map object 79
    {1, 0x40000c90, 960, 736, 32, 32},  // 3216 map object 80
    {1, 0x40000c91, 992, 736, 32, 64},  // 3217 map object 81
    {1, 0x40000c92, 32, 768, 32, 32},  // 3218 map object 82
    {1, 0x40000c93, 64, 768, 32, 32},  // 3219 map object 83
    {1, 0x40000c94, 96, 768, 32, 64},  // 3220 map object 84
    {1, 0x40000c95, 160, 768, 32, 32},  // 3221 map object 85
    {1, 0x40000c96, 192, 768, 32, 32},  // 3222 map object 86
    {1, 0x40000c97, 256, 768, 32, 64},  // 3223 map object 87
    {1, 0x40000c98, 288, 768, 32, 32},  // 3224 map object 88
    {1, 0x40000c99, 320, 768, 32, 32},  // 3225 map object 89
    {1, 0x40000c9a, 352, 768, 32, 64},  // 3226 map object 90
    {1, 0x40000c9b, 384, 768, 32, 32},  // 3227 map object 91
    {1, 0x40000c9c, 416, 768, 32, 32},  // 3228 map object 92
    {1, 0x40000c9d, 448, 768, 32, 64},  // 3229 map object 93
    {1, 0x40000c9e, 480, 768, 32, 32},  // 3230 map object 94
    {1, 0x40000c9f, 512, 768, 32, 32},  // 3231 map object 95
    {1, 0x40000ca0, 544, 768, 32, 64},  // 3232 map object 96
    {1, 0x40000ca1, 576, 768, 32, 32},  // 3233 map object 97
    {1, 0x40000ca2, 608, 768, 32, 32},  // 3234 map object 98
    {1, 0x40000ca3, 640, 768, 32, 64},  // 3235 map object 99
    {1, 0x40000ca4, 672, 768, 32, 32},  // 3236 map object 100
    {1, 0x40000ca5, 704, 768, 32, 32},  // 3237 map object 101
    {1, 0x40000ca6, 768, 768, 32, 64},  // 3238 map object 102
    {1, 0x40000ca7, 800, 768, 32, 32},  // 3239 map object 103
    {1, 0x40000ca8, 832, 768, 32, 32},  // 3240 map object 104
    {1, 0x40000ca9, 896, 768, 32, 64},  // 3241 map object 105
    {0, 7680, 160, 384, 32, 16},  // 7680 shadow or marker 0
    {0, 7681, 192, 384, 32, 16},  // 7681 shadow or marker 1
    {0, 7682, 224, 384, 32, 16},  // 7682 shadow or marker 2
    {0, 7683, 416, 384, 32, 16},  // 7683 shadow or marker 3
    {0, 7684, 448, 384, 32, 16},  // 7684 shadow or marker 4
    {0, 7685, 480, 384, 32, 16},  // 7685 shadow or marker 5
    {0, 7686, 160, 400, 32, 16},  // 7686 shadow or marker 6
    {0, 7687, 192, 400, 32, 16},  // 7687 shadow or marker 7
    {0, 7688, 224, 400, 32, 16},  // 7688 shadow or marker 8
    {0, 7689, 256, 400, 32, 32},  // 7689 shadow or marker 9
    {0, 7690, 288, 400, 32, 32},  // 7690 shadow or marker 10
    {0, 7691, 320, 400, 32, 32},  // 7691 shadow or marker 11
    {0, 7692, 352, 400, 32, 32},  // 7692 shadow or marker 12
    {0, 7693, 384, 400, 32, 32},  // 7693 shadow or marker 13
    {0, 7694, 416, 400, 32, 32},  // 7694 shadow or marker 14
    {0, 7695, 448, 400, 32, 32},  // 7695 shadow or marker 15
    {0, 7696, 480, 400, 32, 32},  // 7696 shadow or marker 16
    {0, 7697, 0, 416, 32, 32},  // 7697 shadow or marker 17
    {0, 7698, 32, 416, 32, 32},  // 7698 shadow or marker 18
    {-1, 0, 0, 0, 0, 0},  // end
};
static_assert(kCutTable[kCutRecords][0] < 0, "the cut table ends with its end record");

/// Animation table: sprite id, next sprite id, frame count. A negative id
/// ends the table.
constexpr int kAnimationFields = 3;
constexpr int kAnimationRecords = 64;
constexpr int kAnimationTable[kAnimationRecords + 1][kAnimationFields] = {
    {896, 897, 4},  // small burst 0, frame 0
    {897, 898, 4},  // small burst 0, frame 1
    {898, 899, 4},  // small burst 0, frame 2
    {899, 900, 4},  // small burst 0, frame 3
    {900, 901, 4},  // small burst 0, frame 4
    {901, 902, 4},  // small burst 0, frame 5
    {902, 903, 4},  // small burst 0, frame 6
    {903, 0, kHold},  // small burst 0, frame 7: holds
    {904, 905, 4},  // small burst 1, frame 0
    {905, 906, 4},  // small burst 1, frame 1
    {906, 907, 4},  // small burst 1, frame 2
    {907, 908, 4},  // small burst 1, frame 3
    {908, 909, 4},  // small burst 1, frame 4
    {909, 910, 4},  // small burst 1, frame 5
    {910, 911, 4},  // small burst 1, frame 6
    {911, 0, kHold},  // small burst 1, frame 7: holds
    {912, 913, 4},  // small burst 2, frame 0
    {913, 914, 4},  // small burst 2, frame 1
    {914, 915, 4},  // small burst 2, frame 2
    {915, 916, 4},  // small burst 2, frame 3
    {916, 917, 4},  // small burst 2, frame 4
    {917, 918, 4},  // small burst 2, frame 5
    {918, 919, 4},  // small burst 2, frame 6
    {919, 0, kHold},  // small burst 2, frame 7: holds
    {928, 929, 4},  // large burst 0, frame 0
    {929, 930, 4},  // large burst 0, frame 1
    {930, 931, 4},  // large burst 0, frame 2
    {931, 932, 4},  // large burst 0, frame 3
    {932, 933, 4},  // large burst 0, frame 4
    {933, 934, 4},  // large burst 0, frame 5
    {934, 935, 4},  // large burst 0, frame 6
    {935, 0, kHold},  // large burst 0, frame 7: holds
    {936, 937, 4},  // large burst 1, frame 0
    {937, 938, 4},  // large burst 1, frame 1
    {938, 939, 4},  // large burst 1, frame 2
    {939, 940, 4},  // large burst 1, frame 3
    {940, 941, 4},  // large burst 1, frame 4
    {941, 942, 4},  // large burst 1, frame 5
    {942, 943, 4},  // large burst 1, frame 6
    {943, 0, kHold},  // large burst 1, frame 7: holds
    {944, 945, 4},  // large burst 2, frame 0
    {945, 946, 4},  // large burst 2, frame 1
    {946, 947, 4},  // large burst 2, frame 2
    {947, 948, 4},  // large burst 2, frame 3
    {948, 949, 4},  // large burst 2, frame 4
    {949, 950, 4},  // large burst 2, frame 5
    {950, 951, 4},  // large burst 2, frame 6
    {951, 0, kHold},  // large burst 2, frame 7: holds
    {962, 963, 4},  // puff, frame 0
    {963, 964, 4},  // puff, frame 1
    {964, 965, 4},  // puff, frame 2
    {965, 0, kHold},  // puff, frame 3: holds
    {1188, 1189, 2},  // twinkle, frame 0
    {1189, 1190, 2},  // twinkle, frame 1
    {1190, 1191, 2},  // twinkle, frame 2
    {1191, 1192, 2},  // twinkle, frame 3
    {1192, 1193, 2},  // twinkle, frame 4
    {1193, 1194, 2},  // twinkle, frame 5
    {1194, 1195, 2},  // twinkle, frame 6
    {1195, 0, kHold},  // twinkle, frame 7: holds
    {7689, 7690, 8},  // marker loop, frame 0
    {7690, 7691, 8},  // marker loop, frame 1
    {7691, 7692, 8},  // marker loop, frame 2
    {7692, 7689, 8},  // marker loop, frame 3: back to the first
    {-1, 0, 0},  // end
};
static_assert(kAnimationTable[kAnimationRecords][0] < 0, "the animation table ends with its end record");

/// Decorations the map cells name (cell object field - 16): sprite word and
/// offset from the cell centre, and the shadow code queued under them.
/// Numbers not listed draw nothing.
struct Decoration {
    int number;  ///< 0..255
    int sprite;  ///< sprite word
    int dx, dy;  ///< offset of the picture's centre from the cell centre
    int shadow;  ///< shadow code of the map layer
};
constexpr int kDecorationCount = 256;
constexpr int kDecorationRecords = 109;
constexpr Decoration kDecorations[kDecorationRecords] = {
    {1, 3173, 0, -16, 1},  // decoration 1
    {2, 3210, 0, 0, 0},  // decoration 2
    {3, 3141, 0, 0, 4},  // decoration 3
    {4, 3178, 0, -16, 1},  // decoration 4
    {5, 3215, 0, 0, 4},  // decoration 5
    {6, 3146, 0, 0, 0},  // decoration 6
    {7, 3183, 0, 0, 4},  // decoration 7
    {8, 3220, 0, -16, 1},  // decoration 8
    {9, 3151, 0, -16, 1},  // decoration 9
    {10, 3188, 0, 0, 0},  // decoration 10
    {11, 3225, 0, 0, 4},  // decoration 11
    {12, 3142, 0, -32, 7683},  // decoration 12
    {13, 3193, 0, -16, 1},  // decoration 13
    {14, 3230, 0, 0, 0},  // decoration 14
    {15, 3161, 0, 0, 4},  // decoration 15
    {16, 3144, 0, 0, 0},  // decoration 16
    {17, 3235, 0, -16, 1},  // decoration 17
    {18, 3166, 0, -16, 1},  // decoration 18
    {19, 3203, 0, 0, 4},  // decoration 19
    {20, 3240, 0, 0, 0},  // decoration 20
    {21, 3171, 0, 0, 4},  // decoration 21
    {22, 3208, 0, -16, 1},  // decoration 22
    {23, 3139, 0, -16, 1},  // decoration 23
    {24, 3176, 0, 0, 0},  // decoration 24
    {25, 3213, 0, 0, 4},  // decoration 25
    {26, 3144, 0, 0, 0},  // decoration 26
    {27, 3181, 0, -16, 1},  // decoration 27
    {28, 3218, 0, 0, 0},  // decoration 28
    {29, 3149, 0, 0, 4},  // decoration 29
    {30, 3186, 0, 0, 0},  // decoration 30
    {31, 3223, 0, -16, 1},  // decoration 31
    {32, 3154, 0, -16, 1},  // decoration 32
    {33, 3191, 0, 0, 4},  // decoration 33
    {34, 3228, 0, 0, 0},  // decoration 34
    {35, 3159, 0, 0, 4},  // decoration 35
    {36, 3196, 0, -16, 1},  // decoration 36
    {37, 3233, 0, 0, 4},  // decoration 37
    {38, 3164, 0, 0, 0},  // decoration 38
    {39, 3201, 0, 0, 4},  // decoration 39
    {40, 3238, 0, -16, 1},  // decoration 40
    {41, 3169, 0, -16, 1},  // decoration 41
    {42, 3206, 0, 0, 0},  // decoration 42
    {43, 3137, 0, 0, 4},  // decoration 43
    {44, 3174, 0, 0, 0},  // decoration 44
    {45, 3211, 0, -16, 1},  // decoration 45
    {46, 3142, 0, -48, 2},  // decoration 46
    {47, 3179, 0, 0, 4},  // decoration 47
    {48, 3216, 0, 0, 0},  // decoration 48
    {49, 3147, 0, 0, 4},  // decoration 49
    {50, 3184, 0, -16, 1},  // decoration 50
    {51, 3221, 0, 0, 4},  // decoration 51
    {52, 3152, 0, 0, 0},  // decoration 52
    {53, 3189, 0, 0, 4},  // decoration 53
    {54, 3226, 0, -16, 1},  // decoration 54
    {55, 3157, 0, -16, 1},  // decoration 55
    {56, 3194, 0, 0, 0},  // decoration 56
    {57, 3231, 0, 0, 4},  // decoration 57
    {58, 3162, 0, 0, 0},  // decoration 58
    {59, 3199, 0, -16, 1},  // decoration 59
    {60, 3236, 0, 0, 0},  // decoration 60
    {61, 3167, 0, 0, 4},  // decoration 61
    {62, 3204, 0, 0, 0},  // decoration 62
    {63, 3241, 0, -16, 1},  // decoration 63
    {64, 3172, 0, -16, 1},  // decoration 64
    {65, 3209, 0, 0, 4},  // decoration 65
    {66, 3140, 0, 0, 0},  // decoration 66
    {67, 3231, 0, 0, 7680},  // decoration 67
    {68, 3214, 0, -16, 1},  // decoration 68
    {69, 3145, 0, -16, 1},  // decoration 69
    {70, 3182, 0, 0, 0},  // decoration 70
    {71, 3219, 0, 0, 4},  // decoration 71
    {72, 3150, 0, 0, 0},  // decoration 72
    {73, 3187, 0, -16, 1},  // decoration 73
    {74, 3224, 0, 0, 0},  // decoration 74
    {75, 3155, 0, 0, 4},  // decoration 75
    {76, 3192, 0, 0, 0},  // decoration 76
    {77, 3229, 0, -16, 1},  // decoration 77
    {78, 3160, 0, -16, 1},  // decoration 78
    {79, 3197, 0, 0, 4},  // decoration 79
    {80, 3234, 0, 0, 0},  // decoration 80
    {81, 3165, 0, 0, 3},  // decoration 81
    {82, 3202, 0, -16, 5},  // decoration 82
    {83, 3239, 0, 0, 6},  // decoration 83
    {84, 3170, 0, 0, 7},  // decoration 84
    {85, 3207, 0, 0, 8},  // decoration 85
    {86, 3138, -4, 0, 7696},  // decoration 86
    {87, 3175, 0, -16, 7697},  // decoration 87
    {88, 3212, 4, 0, 7698},  // decoration 88
    {89, 3143, 0, -32, 7684},  // decoration 89
    {90, 3180, 0, 0, 3},  // decoration 90
    {91, 3217, 0, -16, 5},  // decoration 91
    {92, 3148, 0, -16, 6},  // decoration 92
    {93, 3185, 0, 0, 7},  // decoration 93
    {94, 3222, 0, 0, 8},  // decoration 94
    {95, 3153, -8, 0, 7696},  // decoration 95
    {96, 3190, -4, -16, 7697},  // decoration 96
    {97, 3227, 0, 0, 7698},  // decoration 97
    {98, 3158, 0, 0, 7684},  // decoration 98
    {99, 3195, 0, 0, 3},  // decoration 99
    {100, 3232, 0, -16, 5},  // decoration 100
    {101, 3163, 0, -16, 6},  // decoration 101
    {102, 3200, 0, 0, 7},  // decoration 102
    {103, 3237, 0, 0, 8},  // decoration 103
    {104, 3168, 8, 0, 7696},  // decoration 104
    {105, 3205, -8, -16, 7697},  // decoration 105
    {106, 3136, -4, -16, 7698},  // decoration 106
    {107, 3173, 0, 0, 7684},  // decoration 107
    {108, 3210, 0, 0, 3},  // decoration 108
    {126, 3240, 0, 0, 3},  // decoration 126
};

/// The decoration table indexed by number: sprite word, dx, dy, shadow code.
struct DecorationTable {
    int record[kDecorationCount][4];
};
constexpr DecorationTable make_decoration_table() {
    DecorationTable table{};
    for (const Decoration& d : kDecorations) {
        table.record[d.number][0] = d.sprite;
        table.record[d.number][1] = d.dx;
        table.record[d.number][2] = d.dy;
        table.record[d.number][3] = d.shadow;
    }
    return table;
}
constexpr DecorationTable kDecorationTable = make_decoration_table();
static_assert(kDecorationTable.record[1][0] == 3173 && kDecorationTable.record[67][3] == 7680,
              "decorations sit at their numbers");

}  // namespace sheet_tables
