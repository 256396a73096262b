/** @file main.cpp
 * The picture builder: writes the four sprite sheets and the loading image
 * of the game's data set, a contact sheet of every used sprite, or the
 * desktop icons.
 *
 *   tolvarn_pictures DAT_DIR             dat/tolv2/tolv200..03.png, dat/tolv0.dat
 *   tolvarn_pictures --contact FILE.png  the contact sheet
 *   tolvarn_pictures --icons DIR         DIR/16.png .. DIR/256.png, with alpha
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/png_write.h"
#include "pictures.h"
#include "sheets.h"
#include "text.h"

namespace {

constexpr int kLoadingW = 416, kLoadingH = 256;
/// The sizes desktops look for in an icon theme.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool write(const std::string& path, const pictures::Canvas& c) {
    if (WritePng(path.c_str(), c.pixels.data(), c.width, c.height, c.width)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// The icon at every size, the sheets' transparent green made transparent.
bool write_icons(const std::string& dir) {
    mkdir(dir.c_str(), 0755);
    bool ok = true;
    for (int size : kIconSizes) {
        pictures::Canvas icon(size, size);
        pictures::draw_icon(pictures::whole(icon));
        for (uint32_t& px : icon.pixels) px = px == pictures::kKey ? 0 : px | 0xff000000u;
        std::string path = dir + "/" + std::to_string(size) + ".png";
        if (!WritePng(path.c_str(), icon.pixels.data(), size, size, size, true)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DAT_DIR | --contact FILE.png | --icons DIR\n", argv[0]);
        return 2;
    }
    // The icons need neither the font nor the sheets.
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return write_icons(argv[2]) ? 0 : 1;
    if (!pictures::open_font()) {
        std::fprintf(stderr, "no Japanese gothic font found (install fonts-ipafont-gothic)\n");
        return 1;
    }
    std::vector<pictures::Canvas> sheets;
    bool ok = pictures::paint_sheets(sheets);
    if (argc == 3 && std::strcmp(argv[1], "--contact") == 0) {
        ok = write(argv[2], pictures::contact_sheet(sheets)) && ok;
    } else if (argc == 2) {
        std::string dat = argv[1];
        mkdir(dat.c_str(), 0755);
        mkdir((dat + "/tolv2").c_str(), 0755);
        for (int s = 0; s < pictures::kSheetCount; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "/tolv2/tolv2%02d.png", s);
            ok = write(dat + name, sheets[size_t(s)]) && ok;
        }
        pictures::Canvas loading(kLoadingW, kLoadingH);
        pictures::draw_loading_picture(pictures::whole(loading));
        ok = write(dat + "/tolv0.dat", loading) && ok;
    } else {
        std::fprintf(stderr, "usage: %s DAT_DIR | --contact FILE.png | --icons DIR\n", argv[0]);
        ok = false;
    }
    pictures::close_font();
    return ok ? 0 : 1;
}
