/** @file draw_now.cpp
 * Drawing at once: sprites, bitmap-font text, labels, message lines, digit
 * strings, the frame-rate readout and the screen capture; the blend cache
 * and the tint presets.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/image.h"
#include "render/draw_queue.h"
#include "render/labels.h"
#include "render/sprite_table.h"
#include "stage/texts.h"
#include "world/config.h"
#include "world/screen.h"

namespace {

struct BlendCache {
    int mode = 0;
    int parameter = 255;
};
// One cache per drawing thread: when the queue is drawn in bands at once,
// each band keeps the state its own drawing set.
thread_local BlendCache g_blend;

}  // namespace

void set_blend_cached(int mode, int parameter) {
    parameter = std::clamp(parameter, 0, 255);
    if (mode == g_blend.mode && parameter == g_blend.parameter) return;
    SetBlendState(mode, parameter);
    g_blend = {mode, parameter};
}

void reset_blend() {
    SetBlendState(0, 255);
    SetTint(255, 255, 255);
    g_blend = {0, 255};
}

void tint_white() { SetTint(255, 255, 255); }
void tint_red() { SetTint(255, 63, 63); }
void tint_yellow() { SetTint(255, 255, 127); }

int colour_add(int colour, int dr, int dg, int db) {
    uint32_t c = static_cast<uint32_t>(colour);
    const int add[3] = {dr, dg, db};
    uint32_t out = c & 0xff;
    for (int k = 0; k < 3; ++k) {
        int shift = 24 - 8 * k;
        int64_t v = static_cast<int64_t>((c >> shift) & 0xff) + add[k];
        out |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << shift;
    }
    return static_cast<int>(out);
}

void draw_sprite_now(int x, int y, int sprite) {
    int image = sprite_image(sprite);
    if (static_cast<uint32_t>(sprite) & kSpriteMirrored) {
        BlitImageMirrored(x, y, image, 1);
    } else {
        BlitImage(x, y, image, 1);
    }
}

void draw_sprite_stretched_now(int x1, int y1, int x2, int y2, int sprite) {
    BlitImageStretched(x1, y1, x2, y2, sprite_image(sprite), 1);
}

void draw_bitmap_text(int x, int y, const char* text) {
    if (!text) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int c = *p;
        if (c == 0x20) {
            x += 6;
            continue;
        }
        // The half-width voicing marks sit over the glyph before them.
        bool mark = c == 0xde || c == 0xdf;
        if (mark) {
            x -= 2;
            y -= 2;
        }
        draw_sprite_now(x, y, SPR_GLYPH_BASE + c);
        if (mark) {
            x += 5;
            y += 2;
        } else if (c >= 0xa0 && c <= 0xdd) {
            x += 13;
        } else if (c == 'I') {
            x += 5;
        } else {
            x += 11;
        }
    }
}

void draw_label(int x, int y, int label) { draw_bitmap_text(x, y, label_text(label)); }

void draw_label_font(int x, int y, int label) {
    DrawTextLine(x, y, label_text(label), g_white, g_black);
}

void draw_message_line(int x, int y, int line) {
    if (line < 0 || line >= kMessageLineCount) return;
    // A copy that is sure to end within the line.
    char text[kMessageLineBytes];
    std::memcpy(text, g_message_lines[line], kMessageLineBytes - 1);
    text[kMessageLineBytes - 1] = '\0';
    DrawTextLine(x, y, text, g_white, g_black);
}

void draw_digits(int x, int y, int value, int digits, int digit_sprite, int spacing, bool pad) {
    if (digits <= 0) return;
    // The magnitude in unsigned arithmetic: a negative value shows its digits.
    uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int width, height;
    screen_size(&width, &height);
    // Positions are walked in 64-bit pen arithmetic; those off the screen on
    // the side the pen comes from draw nothing and are stepped over at once,
    // so a huge padded count costs no more than the screen's width.
    constexpr int64_t kFarLeft = -(1 << 16);  // wider than any picture
    int64_t pen = static_cast<int64_t>(x) + static_cast<int64_t>(spacing) * (digits - 1);
    for (int64_t k = 0; k < digits; ++k) {
        if (!pad && k > 0 && v == 0) break;
        int64_t off = spacing > 0 && pen >= width ? pen - width
                      : spacing < 0 && pen < kFarLeft ? kFarLeft - pen - 1
                                                       : -1;
        if (off >= 0) {
            int64_t skip = std::min<int64_t>(off / (spacing > 0 ? spacing : -int64_t{spacing}) + 1,
                                             digits - k);
            for (int64_t s = 0; s < skip && v != 0; ++s) v /= 10;
            k += skip - 1;
            pen -= skip * spacing;
            continue;
        }
        draw_sprite_now(static_cast<int>(pen), y, digit_sprite + static_cast<int>(v % 10));
        pen -= spacing;
        v /= 10;
    }
}

void draw_frame_rate(int rate_x100) {
    int width, height;
    screen_size(&width, &height);
    int divisor = std::clamp(config_get(CFG_DRAW_RATE) + 1, 1, 4);
    int target = 60 / divisor;
    int shown = rate_x100 / 100;
    reset_blend();
    if (shown > target) {
        tint_red();
    } else {
        tint_yellow();
        if (shown > 0 && shown < target) ++shown;
    }
    draw_digits(width - 55, height - 14, shown, 3, SPR_FONT_DIGIT_FIRST, 11, false);
    draw_sprite_now(width - 24, height - 15, SPR_RATE_LABEL);
    tint_white();
}

void capture_screen() {
    int width, height;
    screen_size(&width, &height);
    SelectDrawTarget(-4);
    CaptureTargetRegion(0, 0, width, height, sprite_image(SPR_CAPTURE), 1);
    SelectDrawTarget(-2);
}
