/** @file draw_queue.cpp
 * The draw queue: entry storage, list insertion, the adding and changing
 * operations, clip regions, execution in layer order and the check of the
 * queue's rules.
 */
#include "render/draw_queue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/image.h"
#include "render/labels.h"
#include "render/sprite_table.h"
#include "stage/texts.h"
#include "world/screen.h"

DrawEntry g_draw_queue[kDrawQueueSize];

namespace {

constexpr DrawEntry kDefaultEntry = {
    DRAW_NONE, 0, 1000, 0, -1, 0, 0, 0, 0, kUnsortedKey, 0, 0, 0,
};
constexpr int kNeverDrawnList = kListHeadCount - 1;
constexpr int kDigitSprite = SPR_FONT_DIGIT_FIRST;
constexpr int kDigitSpacing = 11;

int g_free_entry = kListHeadCount;
int g_clip[kClipRegionCount][4];

// The lists and clip regions exist from program start, so nothing is set
// up lazily while the queue is drawn (possibly in bands at once).
const bool g_queue_ready = (reset_draw_queue(), reset_clip_regions(), true);

bool is_head(int e) { return g_draw_queue[e].type == DRAW_LIST_HEAD; }

// Each list holds, in drawing order, first the entries kept at or below
// the unsorted key (unsorted ones newest first, then any sorted below it)
// and then the sorted entries above it in key order, later ones first
// among equal keys. The sorted ones above are also threaded through a skip
// list, so that a screen full of depth-sorted sprites finds its places
// without walking the list from its head each time.
constexpr int kSkipLevels = 8;  // a quarter of the entries on each level up: enough for the whole queue
int g_skip_next[kDrawQueueSize][kSkipLevels];
int g_skip_head[kListHeadCount][kSkipLevels];
int g_list_last[kListHeadCount];  // last entry of each list, the head when empty

// Inserts entry e after entry p of the list.
void link_after(int list, int p, int e) {
    int n = g_draw_queue[p].next;
    g_draw_queue[e].prev = p;
    g_draw_queue[e].next = n;
    g_draw_queue[p].next = e;
    g_draw_queue[n].prev = e;
    if (g_list_last[list] == p) g_list_last[list] = e;
}

// Levels entry e takes part in: 1 + the number of trailing zero bit pairs
// of a mix of its index, so a quarter of the entries reach each next level.
int skip_levels(int e) {
    uint32_t h = static_cast<uint32_t>(e) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    int levels = 1;
    while (levels < kSkipLevels && (h & 3u) == 0) {
        ++levels;
        h >>= 2;
    }
    return levels;
}

// Puts sorted entry e (key above the unsorted key) after the last sorted
// entry of a lower key: where a walk from the head would stop.
void insert_sorted_above(int list, int e, int key) {
    int before[kSkipLevels];  // the last entry of a lower key on each level, -1 for the list's start
    int at = -1;
    for (int level = kSkipLevels - 1; level >= 0; --level) {
        for (;;) {
            int n = at < 0 ? g_skip_head[list][level] : g_skip_next[at][level];
            if (n < 0 || g_draw_queue[n].key >= key) break;
            at = n;
        }
        before[level] = at;
    }
    if (at >= 0) {
        link_after(list, at, e);
    } else {
        int first = g_skip_head[list][0];
        link_after(list, first >= 0 ? g_draw_queue[first].prev : g_list_last[list], e);
    }
    for (int level = 0, top = skip_levels(e); level < top; ++level) {
        int* slot = before[level] < 0 ? &g_skip_head[list][level] : &g_skip_next[before[level]][level];
        g_skip_next[e][level] = *slot;
        *slot = e;
    }
}

// Takes the next free entry, fills the fields that decide its list and puts
// it there: unsorted entries right after the head, newest first; sorted ones
// before the first entry of a higher or equal key.
int new_entry(int layer, int type, int sprite, int key, int x, int y) {
    if (g_free_entry >= kDrawQueueSize) return -1;
    int e = g_free_entry++;
    DrawEntry& d = g_draw_queue[e];
    d = kDefaultEntry;
    d.type = type;
    d.sprite = sprite;
    d.key = key;
    d.x = x;
    d.y = y;
    int clamped = std::clamp(layer, 0, kLayerCount);
    int list =
        std::min(2 * clamped + ((static_cast<uint32_t>(sprite) & kSpriteAdditive) ? 1 : 0), kNeverDrawnList);
    if (key > kUnsortedKey) {
        insert_sorted_above(list, e, key);
        return e;
    }
    int after = list;
    if (key != kUnsortedKey) {
        // Below the unsorted key: the walk stops at the first unsorted entry
        // at the latest, before every sorted entry above it.
        for (int q = g_draw_queue[list].next; !is_head(q) && g_draw_queue[q].key < key;
             q = g_draw_queue[q].next)
            after = q;
    }
    link_after(list, after, e);
    return e;
}

// An entry a modifier may change: taken this frame and not a list head.
DrawEntry* entry_at(int e) {
    if (e < kListHeadCount || e >= g_free_entry) return nullptr;
    return &g_draw_queue[e];
}

int rotated_type(int sprite) {
    return (static_cast<uint32_t>(sprite) & kSpriteMirrored) ? DRAW_ROTATED_MIRRORED : DRAW_ROTATED;
}

// The shown value of a number: its magnitude, kept within int.
int magnitude(int value) { return value == INT32_MIN ? INT32_MAX : (value < 0 ? -value : value); }

void fill_number(DrawEntry& d, int value, int digits, int pad) {
    d.type = DRAW_NUMBER;
    d.sprite = 1;
    d.value = magnitude(value);
    d.angle = kDigitSprite;
    d.scale = kDigitSpacing;
    d.x2 = digits;
    d.y2 = pad;
}

int queue_text(int x, int y, int layer, int index, int limit, int mode) {
    if (index < 0 || index >= limit) return -1;
    int e = new_entry(layer, DRAW_TEXT, index + 1, kUnsortedKey, x, y);
    if (e >= 0) g_draw_queue[e].angle = mode;
    return e;
}

int queue_box(int x1, int y1, int x2, int y2, int layer, int type, int sprite) {
    int e = new_entry(layer, type, sprite, kUnsortedKey, x1, y1);
    if (e >= 0) {
        g_draw_queue[e].x2 = x2;
        g_draw_queue[e].y2 = y2;
    }
    return e;
}

void draw_text_entry(const DrawEntry& d) {
    int index = d.sprite - 1;
    if (d.angle == TEXT_BITMAP) {
        draw_label(d.x, d.y, index);
    } else if (d.angle == TEXT_FONT) {
        draw_label_font(d.x, d.y, index);
    } else {
        draw_message_line(d.x, d.y, index);
    }
}

void draw_entry(const DrawEntry& d) {
    // Single precision throughout, as the game's angle arithmetic is.
    constexpr float kPi = 3.1415927f;
    int image = sprite_image(d.sprite);
    switch (d.type) {
        case DRAW_SPRITE:
            BlitImage(d.x, d.y, image, 1);
            break;
        case DRAW_SPRITE_MIRRORED:
            BlitImageMirrored(d.x, d.y, image, 1);
            break;
        case DRAW_ROTATED:
        case DRAW_ROTATED_MIRRORED: {
            float scale = static_cast<float>(d.scale) * 0.001f;
            float angle = static_cast<float>(d.angle) * kPi / 108000.0f;
            BlitImageRotated(d.x, d.y, scale, angle, image, 1, d.type == DRAW_ROTATED_MIRRORED);
            break;
        }
        case DRAW_STRETCHED:
            BlitImageStretched(d.x, d.y, d.x2, d.y2, image, 1);
            break;
        case DRAW_OUTLINE:
            DrawRectangle(d.x, d.y, d.x2, d.y2, g_white, 0);
            break;
        case DRAW_SEGMENT:
            DrawSegment(d.x, d.y, d.x2, d.y2, g_white);
            break;
        case DRAW_TEXT:
            draw_text_entry(d);
            break;
        case DRAW_NUMBER:
            draw_digits(d.x, d.y, d.value, d.x2, d.angle, d.scale, d.y2 > 0);
            break;
        default:
            break;
    }
}

}  // namespace

int queue_sprite(int x, int y, int layer, int sprite) {
    int type = (static_cast<uint32_t>(sprite) & kSpriteMirrored) ? DRAW_SPRITE_MIRRORED : DRAW_SPRITE;
    return new_entry(layer, type, sprite, kUnsortedKey, x, y);
}

int queue_sprite_scaled_sorted(int x, int y, int layer, int sprite, int key, int scale, int angle) {
    int e = new_entry(layer, rotated_type(sprite), sprite, key, x, y);
    if (e >= 0) {
        g_draw_queue[e].scale = scale;
        g_draw_queue[e].angle = angle;
    }
    return e;
}

int queue_sprite_scaled(int x, int y, int layer, int sprite, int scale, int angle) {
    return queue_sprite_scaled_sorted(x, y, layer, sprite, kUnsortedKey, scale, angle);
}

int queue_sprite_sorted(int x, int y, int layer, int sprite, int key) {
    return queue_sprite_scaled_sorted(x, y, layer, sprite, key, 1000, 0);
}

int queue_rectangle(int x1, int y1, int x2, int y2, int layer, int filled) {
    if (filled) return queue_box(x1, y1, x2, y2, layer, DRAW_STRETCHED, SPR_SOLID);
    return queue_box(x1, y1, x2, y2, layer, DRAW_OUTLINE, 1);
}

int queue_screen_fill(int layer, int colour) {
    int width, height;
    screen_size(&width, &height);
    int e = queue_box(0, 0, width, height, layer, DRAW_STRETCHED, SPR_SOLID);
    set_entry_colour(e, colour);
    return e;
}

int queue_segment(int x1, int y1, int x2, int y2, int layer) {
    return queue_box(x1, y1, x2, y2, layer, DRAW_SEGMENT, 1);
}

int queue_label(int x, int y, int layer, int label) {
    return queue_text(x, y, layer, label, kLabelDrawable, TEXT_BITMAP);
}

int queue_label_font(int x, int y, int layer, int label) {
    return queue_text(x, y, layer, label, kLabelDrawable, TEXT_FONT);
}

int queue_message(int x, int y, int layer, int line) {
    return queue_text(x, y, layer, line, kMessageLineCount, TEXT_MESSAGE);
}

int queue_number(int x, int y, int layer, int value, int digits, int pad) {
    if (digits < 0) return -1;
    int e = new_entry(layer, DRAW_NUMBER, 1, kUnsortedKey, x, y);
    if (e >= 0) fill_number(g_draw_queue[e], value, digits, pad);
    return e;
}

void set_entry_colour(int entry, int colour) {
    if (DrawEntry* d = entry_at(entry)) d->colour = colour;
}

void set_entry_sprite(int entry, int sprite) {
    if (DrawEntry* d = entry_at(entry)) d->sprite = sprite;
}

void make_entry_stretched(int entry, int x2, int y2) {
    if (DrawEntry* d = entry_at(entry)) {
        d->type = DRAW_STRETCHED;
        d->x2 = x2;
        d->y2 = y2;
    }
}

void make_entry_scaled(int entry, int scale, int angle) {
    if (DrawEntry* d = entry_at(entry)) {
        d->type = rotated_type(d->sprite);
        d->scale = scale;
        d->angle = angle;
    }
}

void make_entry_label(int entry, int label) {
    if (DrawEntry* d = entry_at(entry)) {
        d->type = DRAW_TEXT;
        d->angle = TEXT_BITMAP;
        d->sprite = label + 1;
    }
}

void make_entry_label_font(int entry) {
    if (DrawEntry* d = entry_at(entry)) {
        d->type = DRAW_TEXT;
        d->angle = TEXT_FONT;
        d->sprite = static_cast<int>(static_cast<uint32_t>(d->sprite) + 1u);
    }
}

void make_entry_number(int entry, int value, int digits, int pad) {
    if (DrawEntry* d = entry_at(entry)) fill_number(*d, value, digits, pad);
}

void set_number_style(int entry, int digit_sprite, int spacing) {
    if (DrawEntry* d = entry_at(entry)) {
        d->angle = digit_sprite;
        d->scale = spacing;
    }
}

void reset_draw_queue() {
    for (int i = 0; i < kListHeadCount; ++i) {
        DrawEntry& h = g_draw_queue[i];
        h = kDefaultEntry;
        h.type = DRAW_LIST_HEAD;
        h.prev = i > 0 ? i - 1 : 0;
        h.next = i < kListHeadCount - 1 ? i + 1 : i;
        g_list_last[i] = i;
        for (int& n : g_skip_head[i]) n = -1;
    }
    g_free_entry = kListHeadCount;
}

int draw_queue_used() { return g_free_entry; }

void execute_draw_queue() {
    reset_blend();
    bool blending = false;
    bool tinted = false;
    for (int list = 0; list < kListHeadCount - 1; ++list) {
        bool additive = (list & 1) != 0;
        if (!additive) {
            const int* c = g_clip[list / 2];
            SetClipRect(c[0], c[1], c[2], c[3]);
        }
        for (int e = g_draw_queue[list].next; !is_head(e); e = g_draw_queue[e].next) {
            const DrawEntry& d = g_draw_queue[e];
            if ((static_cast<uint32_t>(d.sprite) & kSpriteIdMask) == 0) continue;
            uint32_t colour = static_cast<uint32_t>(d.colour);
            int alpha = static_cast<int>(colour & 0xff);
            if (alpha < 255) {
                set_blend_cached(additive ? 2 : 1, alpha);
                blending = true;
            } else if (additive) {
                set_blend_cached(2, 255);
                blending = true;
            } else if (blending) {
                reset_blend();
                blending = false;
            }
            if ((colour & 0xffffff00u) != 0xffffff00u) {
                SetTint(static_cast<int>(colour >> 24), static_cast<int>((colour >> 16) & 0xff),
                        static_cast<int>((colour >> 8) & 0xff));
                tinted = true;
            } else if (tinted) {
                tint_white();
                tinted = false;
            }
            draw_entry(d);
        }
    }
}

void set_clip_region(int index, int x1, int y1, int x2, int y2) {
    int width, height;
    screen_size(&width, &height);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    x1 = std::min(x1, x2);
    y1 = std::min(y1, y2);
    int first = 0, last = kClipRegionCount - 1;
    if (index >= 1 && index < kClipRegionCount) first = last = index;
    for (int i = first; i <= last; ++i) {
        g_clip[i][0] = x1;
        g_clip[i][1] = y1;
        g_clip[i][2] = x2;
        g_clip[i][3] = y2;
    }
}

void reset_clip_regions() {
    int width, height;
    screen_size(&width, &height);
    for (int* c : g_clip) {
        c[0] = 0;
        c[1] = 0;
        c[2] = width;
        c[3] = height;
    }
}

void clip_region(int index, int out[4]) {
    const int* c = g_clip[std::clamp(index, 0, kClipRegionCount - 1)];
    for (int k = 0; k < 4; ++k) out[k] = c[k];
}

void check_draw_queue(TableCheck* check) {
    if (g_free_entry < kListHeadCount || g_free_entry > kDrawQueueSize) {
        table_fault(check, "draw queue count %d outside %d..%d", g_free_entry, kListHeadCount, kDrawQueueSize);
        return;
    }
    // One chain through the heads 0..64 in order, each list's entries
    // between its head and the next by rising key (the unsorted key counts
    // as a key), and the never-drawn list a ring back to its head; every
    // entry taken this frame once.
    std::vector<int> list_of(kDrawQueueSize, -1);
    int heads = 0, visited = 0;
    int list = -1, last_key = 0, before = -1;
    for (int e = 0;; before = e, e = g_draw_queue[e].next) {
        if (e == kNeverDrawnList && list == kNeverDrawnList) break;
        if (e < 0 || e >= g_free_entry || list_of[e] >= 0) {
            table_fault(check, "the draw lists reach entry %d, not taken or met before", e);
            return;
        }
        ++visited;
        const DrawEntry& d = g_draw_queue[e];
        // The never-drawn head's previous link is taken over by its ring.
        if (e > 0 && e != kNeverDrawnList && d.prev != before)
            table_fault(check, "draw entry %d's previous %d is not the entry before it", e, d.prev);
        if (is_head(e)) {
            if (e != heads++) table_fault(check, "list head %d is out of order", e);
            if (list >= 0 && g_list_last[list] != before)
                table_fault(check, "list %d ends at %d, not at %d", list, before, g_list_last[list]);
            list = e;
            list_of[e] = list;
            last_key = INT32_MIN;
            continue;
        }
        list_of[e] = list;
        if (e < kListHeadCount) table_fault(check, "list head %d has type %d", e, d.type);
        if (d.key < last_key) table_fault(check, "draw entry %d's key %d comes after key %d", e, d.key, last_key);
        last_key = d.key;
    }
    if (g_list_last[list] != before)
        table_fault(check, "the never-drawn list ends at %d, not at %d", before, g_list_last[list]);
    if (visited != g_free_entry)
        table_fault(check, "%d draw entries taken but %d on the lists", g_free_entry, visited);

    // Each level of a list's skip list runs over sorted entries of that
    // list above the unsorted key, by rising key.
    for (int l = 0; l < kListHeadCount; ++l) {
        for (int level = 0; level < kSkipLevels; ++level) {
            int key = kUnsortedKey, steps = 0;
            for (int e = g_skip_head[l][level]; e >= 0; e = g_skip_next[e][level]) {
                if (e >= g_free_entry || list_of[e] != l || g_draw_queue[e].key <= kUnsortedKey ||
                    g_draw_queue[e].key < key || ++steps > visited) {
                    table_fault(check, "level %d of list %d's skip list goes wrong at entry %d", level, l, e);
                    return;
                }
                key = g_draw_queue[e].key;
            }
        }
    }

    int width, height;
    screen_size(&width, &height);
    for (int i = 0; i < kClipRegionCount; ++i) {
        const int* c = g_clip[i];
        if (c[0] < 0 || c[1] < 0 || c[0] > c[2] || c[1] > c[3] || c[2] > width || c[3] > height)
            table_fault(check, "clip region %d (%d, %d, %d, %d) is not within the %d x %d screen", i, c[0], c[1],
                        c[2], c[3], width, height);
    }
}
