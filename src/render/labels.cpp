/** @file labels.cpp
 * The label table: menu, option, item, track and hint-title words.
 */
#include "render/labels.h"

namespace {

struct Label {
    int index;
    const char* text;
};

// Every label not listed is empty.
constexpr Label kLabelRows[] = {
    {0, "TOLVARN"},  // the program's name
    {2, "YES"},      // quit dialog
    {3, "NON"},
    {86, "ON"},  // option values
    {87, "OFF"},
    {104, "EXIT"},  // option names
    {105, "SCREEN MODE"},
    {106, "WINDOW SIZE"},
    {107, "COLOUR MODE"},
    {108, "FRAME CONTROL"},
    {109, "FRAME RATE"},
    {110, "FOG LEVEL"},
    {111, "TUTRIAL"},
    {112, "VOLUME BGM"},
    {113, "VOLUME SE"},
    {114, "KEYASSIGN"},
    {116, "FULLSCREEN"},  // screen modes
    {117, "FULLEXTEND"},
    {118, "WINDOWMODE"},
    {119, "32BIT"},  // colour modes
    {120, "16BIT"},
    {121, "60FPS"},  // frame rates
    {122, "30FPS"},
    {123, "20FPS"},
    {124, "VSYNC"},  // frame control
    {125, "TIMER"},
    {164, "\xc0\xb2\xc4\xd9\xc6\xd3\xc4\xde\xd9"},              // ﾀｲﾄﾙﾆﾓﾄﾞﾙ (pause menu)
    {165, "\xb9\xde\xb0\xd1\xa6\xc2\xc2\xde\xb9\xd9"},          // ｹﾞｰﾑｦﾂﾂﾞｹﾙ
    {166, "\xbb\xb2\xbc\xae\xb6\xd7\xd4\xd8\xc5\xb5\xbd"},      // ｻｲｼｮｶﾗﾔﾘﾅｵｽ
    {167, "\xb7\xb0\xba\xdd\xcc\xa8\xb8\xde\xbd\xd9"},          // ｷｰｺﾝﾌｨｸﾞｽﾙ
    {176, "ATTACK UP"},  // item names
    {177, "RANGE UP"},
    {178, "LIFEMAXUP"},
    {179, "GUARD UP"},
    {180, "POISON"},
    {181, "MUTEKING"},
    {182, "RECOVERY"},
    {183, "LIFE EXTEND"},
    {184, "TIME EXTEND"},
    {185, "SUKA"},
    {200, "EXIT"},  // key configuration entries
    {201, "SHOT"},
    {202, "SUBACTION"},
    {203, "DIRECTION"},
    {204, "MENU"},
    {205, "SNAPSHOT"},
    {206, "DEFAULT"},
    {208, "\x81\xf4\x96\xb2\x96\x5d\x8b\xbd"},  // ♪夢望郷 (track titles)
    {209, "\x81\xf4\x83\x67\x83\x8b\x83\x94\x83\x40\x83\x75\x83\x8c\x83\x43\x83\x4e"},  // ♪トルヴァブレイク
    {210, "\x81\xf4\x83\x6e\x83\x43\x81\x49\x83\x6e\x83\x43\x81\x49\x8d\xc5\x8d\x82\x82\xc9\x83"
          "\x6e\x83\x43\x81\x49"},  // ♪ハイ！ハイ！最高にハイ！
    {211, "\x81\xf4SunliteFlowers"},                              // ♪SunliteFlowers
    {212, "\x81\xf4\x90\xaf\x8d\xd5\x82\xe8\x82\xcc\x92\xeb"},  // ♪星祭りの庭
    {223, "\xdc\xb8\xbe\xb2 \xd8\xb0\xcc \xcd \xd6\xb3\xba\xbf"},  // ﾜｸｾｲ ﾘｰﾌ ﾍ ﾖｳｺｿ (shown nowhere)
    {224, "320 240"},  // window sizes
    {225, "640 480"},
    {226, "800 600"},
    {227, "1024 768"},
    {228, "1280 1024"},
    {229, "1600 1200"},
    {230, "1920 1080"},
    {231, "1920 1200"},
    {232, "RED BOTTLE"},  // hint titles: 232 + topic
    {233, "GREEN BOTTLE"},
    {234, "HIDDEN ITEMS"},
    {235, "MOONPHASE ORB"},
    {236, "GENERATOR"},
    {237, "BANANA"},
    {238, "BLUE BOTTLE"},
    {239, "INVINCIBLE"},
    {240, "YELLOW BOTTLE"},
    {241, "DIG HOLE"},
    {243, "SWITCHES"},
    {244, "BLAST ATTACK"},
    {245, "TIME UP"},
    {247, "SPACESHIP"},
    {248, "LEAF PEOPLE"},
    {249, "CLOVER LEAF"},
    {251, "FLYING LEAF"},
    {260, "SPACE KABOCHA"},
    {261, "RED LEAF"},
};

struct LabelTable {
    const char* text[kLabelCount];
};

constexpr LabelTable make_label_table() {
    LabelTable table{};
    for (const char*& t : table.text) t = "";
    for (const Label& l : kLabelRows) table.text[l.index] = l.text;
    return table;
}

constexpr LabelTable kLabels = make_label_table();
static_assert(kLabels.text[261][0] == 'R' && kLabels.text[1][0] == '\0', "labels sit at their indices");

}  // namespace

const char* label_text(int index) {
    return index >= 0 && index < kLabelCount ? kLabels.text[index] : "";
}
