/** @file art_figures.cpp
 * Everybody who walks or floats: the player and the second figure, the
 * leaf people's bodies, legs, feet and heads, pumpkins, generators, the
 * saucer, doors and switch posts, the giant and the final boss.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;
// Four-stop shading ramp for bare skin, shared by the player's head and arms.
const Ramp kSkinRamp = {0xd89870, pal::kSkin, 0xffe0c0, 0xfff0e0};
// Leaf people's faces: pale wood.
const Ramp kFaceRamp = {0xc0a878, 0xe8d8a0, 0xf8f0c8, 0xfffbe8};

// The player: a child in a cap. dir 0..7 (0 right, 2 down, 4 left, 6 up),
// frame 0..3 of a walk.
void player(const Pen& base, int dir, int frame, uint32_t cloth, uint32_t cap) {
    // The pen is copied so that setting flip here leaves the caller's pen unchanged.
    Pen p = base;
    // Only directions 0, 1, 2, 6 and 7 are drawn as such; the three left-facing ones are drawn as
    // their right-facing twins and mirrored by the pen.
    if (dir >= 3 && dir <= 5) {
        p.flip = true;
        dir = (8 - dir + 4) % 8;  // 3 -> 1, 4 -> 0, 5 -> 7
    }
    // Unit facing vector with y growing downward: dir 2 gives fy = 1 (towards the viewer), dir 6
    // gives fy = -1 (seen from behind).
    const float fx = std::cos(dir * kPi / 4), fy = std::sin(dir * kPi / 4);
    const float cx = p.w / 2.0f;
    // Stride sign: frame 1 gives +1, frame 3 gives -1, frames 0 and 2 give 0 (feet together).
    const int step = (frame == 1) - (frame == 3);
    // Odd frames lift the whole upper body by one pixel.
    const float bob = (frame & 1) ? -1 : 0;
    // True only for dir 0 after mirroring (fx = 1); the diagonals have |fx| of about 0.707 and
    // count as front or back views.
    const bool side = std::fabs(fx) > 0.9f;
    // Legs.
    if (side) {
        // Side view: the two legs scissor 3 pixels each way from centre, and the far leg is drawn
        // first so the near one overlaps it.
        rect(p, int(cx - 3 + step * 3), 36, 4, 8, 0x303050);
        rect(p, int(cx - 1 - step * 3), 36, 4, 8, 0x404068);
    } else {
        // Front or back view: the leg on the stepping side is raised 2 pixels, the left one for
        // step +1 and the right one for step -1.
        rect(p, int(cx - 6), 36 + (step > 0 ? -2 : 0), 4, 8, 0x303050);
        rect(p, int(cx + 2), 36 + (step < 0 ? -2 : 0), 4, 8, 0x303050);
    }
    // Body and arms.
    shaded(p, cx, 30 + bob, 8, 8, ramp(cloth));
    // A 14-pixel band across the body at y 34, moving with the bob.
    rect(p, int(cx - 7), int(34 + bob), 14, 2, 0x503020);
    float swing = step * 3.0f;
    if (!side) {
        // Front view arms swing in opposite directions by 3 pixels per stride step.
        shaded(p, cx - 9, 30 + bob + swing, 3, 4, kSkinRamp);
        shaded(p, cx + 9, 30 + bob - swing, 3, 4, kSkinRamp);
    } else {
        // Side view shows one arm, nudged 2 pixels back against the facing and swung forward or
        // back with the stride.
        shaded(p, cx - fx * 2 + swing, 31 + bob, 3, 4, kSkinRamp);
    }
    // Head with the cap; the brim points the way the child looks.
    const float hy = 15 + bob;
    shaded(p, cx, hy, 10, 10, kSkinRamp);
    // fy < -0.5 holds for dirs 5, 6 and 7 (7 is what 5 maps to), so the hair appears exactly where
    // no face is drawn.
    if (fy < -0.5f) {  // seen from behind: hair and the whole cap
        disc(p, cx, hy + 2, 9, 7, 0x6a3a20);
    }
    // Cap pass: pixels within radius 10 of the head centre and above a line tilted by the facing.
    // For fx = 1 the edge sits at dy = -2.5 on the face side (dx = 5) but reaches dy = 0.5 on the
    // back (dx = -5). Pixels higher than dy = -7 get a lighter shade.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - hy;
            if (dx * dx + dy * dy <= 100 && dy < -1 - dx * fx * 0.3f)
                p.put(x, y, dy < -7 ? shade(cap, 1.3f) : cap);
        }
    // Drawn after the cap so it sits on top of the crown.
    disc(p, cx, hy - 10, 2, 2, 0xffffff);  // pompom
    // The brim, eyes and cheeks are drawn only for dirs 0, 1 and 2 (fy is 0, 0.707 and 1), which
    // also covers their mirrored twins.
    if (fy > -0.5f) {
        // The brim is pushed 9 pixels along the facing and is wider in profile: 7 pixels across
        // for fx = 1 against 5 face-on.
        float bx = cx + fx * 9, by = hy - 2.5f + fy * 1.5f;
        disc(p, bx, by, 5 + std::fabs(fx) * 2, 2.2f, shade(cap, 0.7f));
        // Eyes and cheeks.
        float ex = cx + fx * 5;
        // Half the eye spacing shrinks as the head turns: 3.5 face-on, about 2.1 on the diagonal,
        // about 1.6 in profile.
        float spread = 3.5f * (1 - std::fabs(fx) * 0.55f);
        float ey = hy + 3 + fy * 1.5f;
        // In profile the second eye is placed one pixel further out so the two do not merge. The
        // right cheek is drawn only when not in profile.
        rect(p, int(ex - spread - 1), int(ey), 2, 3, kInk);
        if (!side) rect(p, int(ex + spread - 1), int(ey), 2, 3, kInk);
        else rect(p, int(ex + spread), int(ey), 2, 3, kInk);
        p.put(int(ex - spread - 2), int(ey + 4), 0xf08080);
        if (!side) p.put(int(ex + spread + 1), int(ey + 4), 0xf08080);
    }
    // The outline pass runs after every shape, as in every drawing here.
    outline(p);
}

// The second figure: a round moon-stone companion without its head.
void companion(const Pen& base, int dir, int frame) {
    // Same left-to-right mirroring as the player, on a private copy of the pen.
    Pen p = base;
    if (dir >= 3 && dir <= 5) {
        p.flip = true;
        dir = (8 - dir + 4) % 8;
    }
    const float fx = std::cos(dir * kPi / 4), fy = std::sin(dir * kPi / 4);
    const float cx = p.w / 2.0f;
    // Stride sign as in player: +1 on frame 1, -1 on frame 3.
    const int step = (frame == 1) - (frame == 3);
    // Legs and then feet scissor 2 pixels per stride step; the feet are drawn after the legs so
    // they cover the leg ends.
    rect(p, int(cx - 10 + step * 2), 36, 7, 8, 0x40305a);
    rect(p, int(cx + 3 - step * 2), 36, 7, 8, 0x40305a);
    disc(p, cx - 7 + step * 2, 44, 5, 2.5f, 0x2a2040);
    disc(p, cx + 6 - step * 2, 44, 5, 2.5f, 0x2a2040);
    shaded(p, cx, 28, 16, 13, ramp(0x8a68c8));
    // The belly disc is shifted 6 pixels along the facing, so it slides sideways in profile.
    disc(p, cx + fx * 6, 30 + fy * 2, 8, 6, 0xc8b0f0);  // belly toward the eye
    if (fy > -0.5f) {  // a crescent moon on the belly
        // The crescent is a gold disc partly covered by a belly-coloured disc offset 2 right and 1
        // up, leaving a sliver.
        disc(p, cx + fx * 6, 30 + fy * 2, 4, 4, pal::kGold);
        disc(p, cx + fx * 6 + 2, 29 + fy * 2, 3.5f, 3.5f, 0xc8b0f0);
    }
    // The arms swing opposite to each other with the stride, 2 pixels per step.
    shaded(p, cx - 17, 27 + step * 2, 4, 5, ramp(0x8a68c8));
    shaded(p, cx + 17, 27 - step * 2, 4, 5, ramp(0x8a68c8));
    // From behind a darker patch marks the top of the body.
    if (fy < -0.5f) disc(p, cx, 24, 6, 3, 0x5a4098);
    outline(p);
}

// A leaf-person body: a leaf with twig arms. facing 0 right, 1 front,
// 2 left, 3 back; frame 0..3 sways.
void leaf_body(const Pen& base, int group, int facing, int frame) {
    // Body colour per group; the caller's group must stay within 0..3 to index this table.
    static const uint32_t kColours[4] = {pal::kLeaf, 0xe08a28, 0xd04040, 0x7a5ad0};
    Pen p = base;
    // The left view is the right view mirrored; front and back are symmetric.
    if (facing == 2) p.flip = true;
    const float cx = p.w / 2.0f, cy = p.h / 2.0f + 1;
    // Sway over frames 0..3 is 0, 1.5, 0 and -1.5 pixels.
    const float sway = std::sin(frame * kPi / 2) * 1.5f;
    // The back view uses a darker version of the group colour, and that ramp also supplies the
    // vein and leaf-tip tones.
    const Ramp r = ramp(facing == 3 ? shade(kColours[group], 0.8f) : kColours[group]);
    // Front and back (odd facings) show the leaf broad, 8.5 wide; the sides show it narrow, 6.5.
    const float rx = facing % 2 ? 8.5f : 6.5f;
    // Twig arms.
    float arm = frame % 2 ? 2 : -1;
    line(p, cx - rx, cy, cx - rx - 5, cy - 3 + arm, 2, pal::kBark);
    line(p, cx + rx, cy, cx + rx + 5, cy - 3 - arm, 2, pal::kBark);
    shaded(p, cx + sway, cy, rx, 10, r);
    // The leaf tip leans twice as far as the body sways, which bends the leaf.
    triangle(p, cx + sway - 4, cy - 8, cx + sway + 4, cy - 8, cx + sway * 2, cy - 15, r.mid);
    // The vein, down the front or along the side.
    if (facing == 1) line(p, cx + sway, cy - 12, cx + sway, cy + 8, 1, r.dark);
    // Side views have the midrib 3 pixels off centre; the two small side veins are drawn on every
    // view but the back.
    if (facing == 0 || facing == 2) line(p, cx + sway + 3, cy - 8, cx + sway + 3, cy + 7, 1, r.dark);
    if (facing != 3) {
        line(p, cx + sway, cy - 2, cx + sway - 4, cy - 6, 1, r.dark);
        line(p, cx + sway, cy + 2, cx + sway + 4, cy - 2, 1, r.dark);
    }
    outline(p);
}

// Legs (feet = false) or feet of a leaf person; m 0..7 walk, side or front.
void leaf_legs(const Pen& p, int m, bool front, bool feet) {
    // The pen is used as given, since legs are never mirrored.
    const float cx = p.w / 2.0f;
    // Stride offset over m 0..7: 0, 2.1, 3, 2.1, 0, -2.1, -3, -2.1.
    const float s = std::sin(m * kPi / 4) * 3;
    if (!feet) {
        if (front) {
            // Front view: each leg shortens only in its own half of the cycle. For m = 2 (s = 3)
            // the left leg ends at y 10 while the right stays at 13.
            line(p, cx - 3, 3, cx - 3, 13 - std::max(s, 0.0f), 2, 0x5a3a1a);
            line(p, cx + 3, 3, cx + 3, 13 + std::min(s, 0.0f), 2, 0x5a3a1a);
        } else {
            // Side view: the two legs swing to opposite sides of the hip, and the second is drawn
            // lighter.
            line(p, cx, 3, cx + s, 13, 2, 0x5a3a1a);
            line(p, cx, 3, cx - s, 13, 2, 0x7a5a2a);
        }
    } else {
        if (front) {
            // The front-view feet rise by half of the matching leg's lift so they stay under the
            // shortened leg.
            disc(p, cx - 3, 5 - std::max(s, 0.0f) / 2, 2.5f, 2, 0x3a2a50);
            disc(p, cx + 3, 5 + std::min(s, 0.0f) / 2, 2.5f, 2, 0x3a2a50);
        } else {
            disc(p, cx + s + 1, 5, 3.5f, 2, 0x3a2a50);
            disc(p, cx - s + 1, 5, 3.5f, 2, 0x4a3a60);
        }
    }
    outline(p);
}

void face(const Pen& p, float cx, float cy, float spread) {
    rect(p, int(cx - spread - 1), int(cy), 2, 3, kInk);
    rect(p, int(cx + spread - 1), int(cy), 2, 3, kInk);
    line(p, cx - 2, cy + 5, cx + 2, cy + 5, 1, 0x803030);
}

void flame(const Pen& p, float cx, float cy, int frame, uint32_t outer, uint32_t inner) {
    // Over frames 0..3 the tip leans 0, 2, 0 and -2 pixels, and it also stands 2 pixels taller on
    // odd frames.
    float lean = std::sin(frame * kPi / 2) * 2;
    disc(p, cx, cy + 3, 6, 6, outer);
    // Outer flame first, then a smaller inner flame with half the lean, on top.
    triangle(p, cx - 6, cy + 3, cx + 6, cy + 3, cx + lean, cy - 9 - frame % 2 * 2, outer);
    disc(p, cx, cy + 4, 3, 3.5f, inner);
    triangle(p, cx - 3, cy + 4, cx + 3, cy + 4, cx + lean * 0.5f, cy - 3, inner);
}

// Heads of leaf people and the crowns and hats they wear, centred a little
// low in their cell.
struct HeadCentre {
    // Centre of a head cell: horizontally centred and 3 pixels below the vertical middle.
    float cx, cy;
    explicit HeadCentre(const Pen& p) : cx(p.w / 2.0f), cy(p.h / 2.0f + 3) {}
};

void sprout_head(int frame, const Pen& p) {  // swaying
    const HeadCentre c(p);
    // The stem tip sways 0, 3, 0 and -3 pixels over frames 0..3, and both leaves hang from that
    // tip.
    float s = std::sin(frame * kPi / 2) * 3;
    line(p, c.cx, c.cy - 8, c.cx + s, c.cy - 13, 2, pal::kLeafDark);
    triangle(p, c.cx + s, c.cy - 13, c.cx + s - 8, c.cy - 15, c.cx + s - 3, c.cy - 10, pal::kLeafLight);
    triangle(p, c.cx + s, c.cy - 13, c.cx + s + 8, c.cy - 16, c.cx + s + 3, c.cy - 10, pal::kLeaf);
    // The face is drawn after the sprout so it covers the stem's root.
    shaded(p, c.cx, c.cy, 9, 8, kFaceRamp);
    face(p, c.cx, c.cy - 1, 3.5f);
    outline(p);
}

void seed_helmet(int, const Pen& p) {
    const HeadCentre c(p);
    shaded(p, c.cx, c.cy, 9, 8, kFaceRamp);
    // The shell overlaps the upper half of the face disc, so the eyes go 2 pixels lower than on
    // the sprout head.
    shaded(p, c.cx, c.cy - 4, 10, 7, ramp(0x8a5a30));
    face(p, c.cx, c.cy + 1, 3.5f);
    outline(p);
}

void spirit_head(int, const Pen& p) {
    const HeadCentre c(p);
    // Uses its own eye discs instead of face(), with no mouth.
    shaded(p, c.cx, c.cy, 10, 10, ramp(0xa8e8ff));
    disc(p, c.cx - 4, c.cy - 1, 2, 3, 0x204080);
    disc(p, c.cx + 4, c.cy - 1, 2, 3, 0x204080);
    outline(p);
}

// A plain face under a hat: the face, then the hat drawn over it.
void bare_head(const Pen& p, const HeadCentre& c) {
    // The face sits 2 pixels below the head centre so that the hat drawn next can cover the top of
    // it.
    shaded(p, c.cx, c.cy + 2, 9, 8, kFaceRamp);
    face(p, c.cx, c.cy + 1, 3.5f);
}

void top_hat(int, const Pen& p) {
    const HeadCentre c(p);
    bare_head(p, c);
    // Brim, then crown, then band, each drawn over the last.
    rect(p, int(c.cx - 11), int(c.cy - 6), 22, 3, 0x282838);
    rect(p, int(c.cx - 7), int(c.cy - 16), 14, 11, 0x383850);
    rect(p, int(c.cx - 7), int(c.cy - 9), 14, 2, 0xd04040);
    outline(p);
}

void crown(int, const Pen& p) {
    const HeadCentre c(p);
    bare_head(p, c);
    rect(p, int(c.cx - 8), int(c.cy - 9), 16, 5, pal::kGold);
    // Three points at 6-pixel steps along the band, each apex one pixel right of its base's
    // middle.
    for (int i = 0; i < 3; ++i)
        triangle(p, c.cx - 8 + i * 6, c.cy - 9, c.cx - 2 + i * 6, c.cy - 9, c.cx - 5 + i * 6 + 1, c.cy - 15,
                 pal::kGold);
    disc(p, c.cx, c.cy - 7, 1.5f, 1.5f, 0xe03060);
    outline(p);
}

void straw_hat(int, const Pen& p) {
    const HeadCentre c(p);
    bare_head(p, c);
    // A wide flat brim disc, then a smaller crown disc above it, then the band.
    disc(p, c.cx, c.cy - 5, 14, 4, 0xe8c060);
    disc(p, c.cx, c.cy - 8, 7, 5, 0xf0d070);
    rect(p, int(c.cx - 7), int(c.cy - 7), 14, 2, 0xc04040);
    outline(p);
}

void horned_helm(int, const Pen& p) {
    const HeadCentre c(p);
    bare_head(p, c);
    shaded(p, c.cx, c.cy - 4, 10, 6, ramp(0x909ab0));
    // The two horns mirror each other about cx and sweep outward to ±13, 15 pixels up.
    triangle(p, c.cx - 9, c.cy - 6, c.cx - 5, c.cy - 7, c.cx - 13, c.cy - 15, 0xf0e8d0);
    triangle(p, c.cx + 9, c.cy - 6, c.cx + 5, c.cy - 7, c.cx + 13, c.cy - 15, 0xf0e8d0);
    outline(p);
}

void wizard_hat(int, const Pen& p) {  // tall
    const HeadCentre c(p);
    bare_head(p, c);
    // The cone's tip is 3 pixels right of centre; the brim drawn next covers its base.
    triangle(p, c.cx - 9, c.cy - 5, c.cx + 9, c.cy - 5, c.cx + 3, c.cy - 17, 0x4a3aa0);
    disc(p, c.cx, c.cy - 5, 12, 3, 0x3a2a80);
    disc(p, c.cx + 1, c.cy - 11, 1.5f, 1.5f, pal::kGold);
    outline(p);
}

void pumpkin_flame(int frame, const Pen& p) {  // floating above a pumpkin
    const HeadCentre c(p);
    // No head behind it: the cell holds only the flame.
    flame(p, c.cx, c.cy, frame, 0xff8020, 0xfff080);
    outline(p);
}

void star_face(int frame, const Pen& p) {  // spinning
    const HeadCentre c(p);
    // Rotation is π/10 per frame, so frame 4 would equal frame 0 (4π/10 is a fifth of a turn) and
    // the 4 frames loop without a jump.
    float a = frame * kPi / 10;
    for (int i = 0; i < 5; ++i) {
        // The first point is straight up (-π/2); the rest follow every 2π/5.
        float t = a + i * 2 * kPi / 5 - kPi / 2;
        // Each point is a triangle with its tip at radius 13 and its base corners at radius 6, 0.6
        // radians either side.
        triangle(p, c.cx + std::cos(t) * 13, c.cy + std::sin(t) * 13, c.cx + std::cos(t + 0.6f) * 6,
                 c.cy + std::sin(t + 0.6f) * 6, c.cx + std::cos(t - 0.6f) * 6, c.cy + std::sin(t - 0.6f) * 6,
                 0xf8d040);
    }
    shaded(p, c.cx, c.cy, 7, 7, ramp(0xf8d040));
    face(p, c.cx, c.cy - 2, 2.5f);
    outline(p);
}

void propeller(int, const Pen& p) {
    const HeadCentre c(p);
    // The stem hangs below the hub, and the two blades are drawn over its top.
    line(p, c.cx, c.cy + 2, c.cx, c.cy + 10, 2, 0x606070);
    disc(p, c.cx - 7, c.cy, 7, 2.5f, 0xd04040);
    disc(p, c.cx + 7, c.cy, 7, 2.5f, 0x4060d0);
    disc(p, c.cx, c.cy, 2.5f, 2.5f, pal::kGold);
    outline(p);
}

void eared_head(int kind, const Pen& p) {  // big heads with ears: pale, green
    const HeadCentre c(p);
    // kind 0 is the pale head; any other kind gets the green one.
    uint32_t colour = kind == 0 ? 0xe8d8a0 : 0xb0e0a0;
    // The ears are drawn before the head so the head covers their inner halves.
    shaded(p, c.cx - 11, c.cy - 4, 4, 6, ramp(colour));
    shaded(p, c.cx + 11, c.cy - 4, 4, 6, ramp(colour));
    shaded(p, c.cx, c.cy, 12, 11, ramp(colour));
    face(p, c.cx, c.cy - 1, 5);
    outline(p);
}

void mask(int, const Pen& p) {
    const HeadCentre c(p);
    shaded(p, c.cx, c.cy, 11, 12, ramp(0xf0f0f0));
    disc(p, c.cx - 4, c.cy - 2, 2.5f, 3.5f, kInk);
    disc(p, c.cx + 4, c.cy - 2, 2.5f, 3.5f, kInk);
    line(p, c.cx - 5, c.cy + 6, c.cx + 5, c.cy + 6, 1, 0xc03030);
    outline(p);
}

void dome_crown(int, const Pen& p) {  // golden
    const HeadCentre c(p);
    shaded(p, c.cx, c.cy + 2, 13, 9, ramp(pal::kGold));
    rect(p, int(c.cx - 13), int(c.cy + 4), 26, 3, 0xa07020);
    // Five bumps at 5-pixel steps, each lower by |i| pixels, so they form an arc peaking at the
    // middle.
    for (int i = -2; i <= 2; ++i) disc(p, c.cx + i * 5, c.cy - 6 + std::abs(i), 2, 2, pal::kGold);
    // A small shaded gem on top of the dome.
    shaded(p, c.cx, c.cy, 3.5f, 3.5f, ramp(0xe03060));
    outline(p);
}

}  // namespace

// Also used outside this file. (fx, fy) is the facing vector, with fy = 1 meaning face-on. The
// outline runs at the end.
void draw_pumpkin(const Pen& p, float cx, float cy, float r, uint32_t body, float fx, float fy) {
    const Ramp rr = ramp(body);
    // The body is an ellipse r wide and 0.85 r tall.
    shaded(p, cx, cy, r, r * 0.85f, rr);
    for (int i = -1; i <= 1; i += 2) {
        // Two ribs, one each side. For each row, t is its position over the vertical radius, and
        // the rib sits at cx ± 0.45 r √(1 - t²), a curved line. Rows with |t| > 0.95 are skipped
        // so the ribs stop short of the poles.
        for (int y = int(cy - r); y < int(cy + r); ++y) {
            float t = (y + 0.5f - cy) / (r * 0.85f);
            if (std::fabs(t) > 0.95f) continue;
            float x = cx + i * r * 0.45f * std::sqrt(1 - t * t);
            p.put(int(x), y, rr.dark);
        }
    }
    // The stem stands 4 pixels above the top of the ellipse.
    rect(p, int(cx - 1), int(cy - r * 0.85f - 4), 3, 5, pal::kLeafDark);
    // The face shows only while fy > -0.35. Visibility rises from 0 there to 1 by fy ≈ 0.32; fy =
    // 0 gives 0.525.
    if (fy > -0.35f) {  // the face, turned the way the pumpkin looks
        float vis = std::min(1.0f, (fy + 0.35f) * 1.5f);
        // The face slides 0.4 r towards the facing side and slightly down as it turns towards the
        // viewer.
        float ox = cx + fx * r * 0.4f, oy = cy + fy * r * 0.1f;
        // Eye spacing narrows to 40% of full as the face turns away. With r = 13 and vis = 1,
        // spread is about 4.2.
        float spread = r * 0.32f * (0.4f + 0.6f * vis);
        triangle(p, ox - spread - 2, oy - 2, ox - spread + 2, oy - 2, ox - spread, oy - 6, 0x402010);
        triangle(p, ox + spread - 2, oy - 2, ox + spread + 2, oy - 2, ox + spread, oy - 6, 0x402010);
        // A dark mouth with a thinner bright slit drawn over it; both narrow to half width at vis
        // 0.
        disc(p, ox, oy + r * 0.35f, r * 0.35f * (0.5f + 0.5f * vis), r * 0.15f, 0x402010);
        disc(p, ox, oy + r * 0.3f, r * 0.25f * (0.5f + 0.5f * vis), r * 0.06f, 0xffd040);
    }
    outline(p);
}

void draw_leaf_person(const Pen& p, float cx, float ground, float size, uint32_t body) {
    // All sizes scale from a 40-unit reference. The figure's top reaches 49 s above ground, so
    // size 40 draws a figure about 49 pixels tall. No outline is drawn here.
    float s = size / 40;
    // Drawn back to front: legs, feet, arms, body, midrib, head, eyes, then the sprout on top.
    line(p, cx - 3 * s, ground - 10 * s, cx - 4 * s, ground - 2 * s, 2 * s, 0x5a3a1a);
    line(p, cx + 3 * s, ground - 10 * s, cx + 4 * s, ground - 2 * s, 2 * s, 0x5a3a1a);
    disc(p, cx - 5 * s, ground - 2 * s, 3 * s, 2 * s, 0x3a2a50);
    disc(p, cx + 5 * s, ground - 2 * s, 3 * s, 2 * s, 0x3a2a50);
    line(p, cx - 8 * s, ground - 20 * s, cx - 14 * s, ground - 26 * s, 2 * s, pal::kBark);
    line(p, cx + 8 * s, ground - 20 * s, cx + 14 * s, ground - 26 * s, 2 * s, pal::kBark);
    shaded(p, cx, ground - 18 * s, 8 * s, 10 * s, ramp(body));
    line(p, cx, ground - 28 * s, cx, ground - 10 * s, s, shade(body, 0.6f));
    shaded(p, cx, ground - 34 * s, 8 * s, 7 * s, kFaceRamp);
    rect(p, int(cx - 4 * s), int(ground - 35 * s), int(2 * s), int(3 * s), kInk);
    rect(p, int(cx + 2 * s), int(ground - 35 * s), int(2 * s), int(3 * s), kInk);
    line(p, cx, ground - 41 * s, cx + 2 * s, ground - 46 * s, 2 * s, pal::kLeafDark);
    triangle(p, cx + 2 * s, ground - 46 * s, cx - 6 * s, ground - 48 * s, cx - 1 * s, ground - 43 * s,
             pal::kLeafLight);
    triangle(p, cx + 2 * s, ground - 46 * s, cx + 9 * s, ground - 49 * s, cx + 4 * s, ground - 43 * s,
             pal::kLeaf);
}

namespace {

// Players 1..3: 8 directions x 4 frames each, in the caps and clothes of
// their colours.
void players(int n, const Pen& p) {
    // One entry per player; n must stay below 96 for who to index these tables.
    static const uint32_t kCap[3] = {pal::kCap, 0x30b060, 0xe0b020};
    static const uint32_t kCloth[3] = {pal::kCloth, 0xd07030, 0x8040c0};
    // Each player has a 32-cell block of 8 directions × 4 frames. For example, n = 45 gives player
    // 1, direction 3 and frame 1.
    int who = n / 32;
    player(p, (n % 32) / 4, n % 4, kCloth[who], kCap[who]);
}

// Four frames per direction, with the direction from n / 4.
void companions(int n, const Pen& p) { companion(p, n / 4, n % 4); }

void ghost(int, const Pen& p) {  // drawn white to be faded
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Every body shape uses one colour, so they merge into a single silhouette. The outline uses
    // its own tone instead of the default.
    disc(p, cx, cy - 4, 10, 11, 0xf0f4ff);
    // Four small discs along the bottom make the wavy hem.
    for (int i = 0; i < 4; ++i) disc(p, cx - 7.5f + i * 5, cy + 8, 2.6f, 4, 0xf0f4ff);
    rect(p, int(cx - 10), int(cy - 4), 20, 12, 0xf0f4ff);
    disc(p, cx - 4, cy - 5, 2, 3, 0x404060);
    disc(p, cx + 4, cy - 5, 2, 3, 0x404060);
    disc(p, cx - 3, cy - 19, 1.5f, 1.5f, 0xc8d0e0);
    triangle(p, cx, cy - 14, cx + 8, cy - 20, cx + 2, cy - 22, 0xd8e0f0);
    outline(p, 0x8088a8);
}

void companion_head(int f, const Pen& p) {  // the antenna bobs
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy + 3, 12, 10, ramp(0xb090e0));
    // Over f 0..3 the antenna tip shifts -1.5, -0.5, 0.5 and 1.5 pixels. The lamp alternates
    // between two colours on odd and even f.
    line(p, cx, cy - 6, cx + (f - 1.5f), cy - 12, 1, 0x5a4098);
    disc(p, cx + (f - 1.5f), cy - 13, 2.5f, 2.5f, f % 2 ? 0xfff080 : 0xffc040);
    rect(p, int(cx - 6), int(cy + 1), 3, 4, kInk);
    rect(p, int(cx + 3), int(cy + 1), 3, 4, kInk);
    outline(p);
}

// 64 cells of 4 groups × 4 facings × 4 frames. For example, n = 37 gives group 2, facing 1 (front)
// and frame 1.
void leaf_bodies(int n, const Pen& p) { leaf_body(p, n / 16, (n / 4) % 4, n % 4); }

// Legs, then feet: 8 side steps and 8 front steps of each.
void leaf_legs_and_feet(int n, const Pen& p) { leaf_legs(p, n % 16 % 8, n % 16 >= 8, n >= 16); }

void pumpkins(int n, const Pen& p) {  // three colours in 24 facings
    static const uint32_t kBody[3] = {pal::kPumpkin, 0x70b050, 0x9060c0};
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // 24 facings at 15° (π/12) each, and n / 24 picks the colour. For example, n = 30 is colour 1
    // at a = π/2, so fx = 0 and fy = 1, full face.
    float a = (n % 24) * kPi / 12;
    draw_pumpkin(p, cx, cy + 1, 13, kBody[n / 24], std::cos(a), std::sin(a));
}

// Generator: a hollow stump house, whole or broken.
void stump_house(const Pen& p, bool broken) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Shadowed base, then the trunk, then vertical grain lines every 6 pixels.
    shaded(p, cx, cy + 12, 26, 10, ramp(0x6a4020));
    rect(p, int(cx - 24), int(cy - 14), 48, 26, 0x7a4a2a);
    for (int x = int(cx - 22); x < cx + 22; x += 6) line(p, x, cy - 12, x, cy + 10, 1, 0x5a3418);
    // The top face and a growth ring. A broken house gets a darker top and a darker doorway.
    disc(p, cx, cy - 14, 24, 7, broken ? 0x4a3020 : 0xc89858);
    ring(p, cx, cy - 14, 14, 12, 0xa07840);
    disc(p, cx, cy + 6, 7, 9, broken ? 0x2a1a10 : 0x201010);
    // Broken: two cracks across the trunk. Whole: a small lit disc in the doorway.
    if (broken) {
        line(p, cx - 20, cy - 10, cx - 6, cy + 8, 2, kInk);
        line(p, cx + 18, cy - 12, cx + 8, cy + 4, 2, kInk);
    } else {
        disc(p, cx, cy + 4, 3, 3, 0xffd040);
    }
    outline(p);
}

// The whole and broken generators share one drawing, differing only in the broken flag.
void generator(int, const Pen& p) { stump_house(p, false); }
void broken_generator(int, const Pen& p) { stump_house(p, true); }

// Generator top: a leaf bud, open then half open.
void generator_top(int index, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Cell 0 fans the petals 0.5 radians apart; cell 1 uses half that.
    float open = index == 0 ? 1.0f : 0.5f;
    for (int i = 0; i < 5; ++i) {
        // Five petals centred on straight up (-π/2), each a thin triangle from a fixed base to a
        // tip 26 pixels out.
        float a = -kPi / 2 + (i - 2) * 0.5f * open;
        triangle(p, cx - 4, cy + 10, cx + 4, cy + 10, cx + std::cos(a) * 26, cy + 10 + std::sin(a) * 26,
                 i % 2 ? pal::kLeaf : pal::kLeafLight);
    }
    // The shaded centre is drawn last, over the petal bases.
    shaded(p, cx, cy + 10, 7, 5, ramp(0xf0e060));
    outline(p);
}

void stump(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // The same trunk and ring scheme as the stump house, smaller and without a door.
    shaded(p, cx, cy + 10, 18, 8, ramp(0x6a4020));
    rect(p, int(cx - 16), int(cy - 8), 32, 18, 0x7a4a2a);
    disc(p, cx, cy - 8, 16, 6, 0xd0a060);
    ring(p, cx, cy - 8, 10, 9, 0xa07840);
    ring(p, cx, cy - 8, 5, 4, 0xa07840);
    outline(p);
}

void saucer_hull(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy + 6, 58, 14, ramp(0x9aa0b8));
    rect(p, int(cx - 56), int(cy + 6), 112, 2, 0x505a78);
    shaded(p, cx, cy - 6, 24, 18, ramp(0x80d8ff));
    // Seven lights 14 pixels apart along the rim, alternating two colours.
    for (int i = 0; i < 7; ++i) disc(p, cx - 42 + i * 14, cy + 10, 3, 2.5f, i % 2 ? 0xffe040 : 0xff6060);
    outline(p);
}

// Beam tip: a glowing cone, cold then warm.
void beam_tip(int index, const Pen& p) {
    const float cx = p.w / 2.0f;
    uint32_t c = index == 0 ? 0xa0f0ff : 0xfff0a0;
    for (int y = 0; y < p.h; ++y) {
        // The cone widens downward with a half width of 8 + y/2. The dither threshold falls with
        // y, so the beam thins towards the bottom. Colour fades from white at the axis to c at the
        // edge.
        float half = 8 + y * 0.5f;
        for (int x = 0; x < p.w; ++x)
            if (std::fabs(x + 0.5f - cx) < half && bayer(x, y) < 1 - y / float(p.h) + 0.2f)
                p.put(x, y, mix(0xffffff, c, std::fabs(x + 0.5f - cx) / half));
    }
    // The closing disc's horizontal radius, 8 + h/2, equals the cone's half width at y = h, so the
    // base joins the cone.
    disc(p, cx, p.h - 8, 8 + p.h * 0.5f, 6, c);
}

void beam_link(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // A 24 × 8 band around the centre, dithered at 0.75, fading from white at the middle to the
    // edge colour 12 pixels out.
    for (int y = int(cy - 4); y < cy + 4; ++y)
        for (int x = int(cx - 12); x < cx + 12; ++x)
            if (bayer(x, y) < 0.75f) p.put(x, y, mix(0xffffff, 0x80e0ff, std::fabs(x + 0.5f - cx) / 12));
}

// Doors and the floor switches that open them, each with the colour of
// its lock (red, blue, green, yellow), closed and open, raised and
// pressed; the post of a gate standing and sunk into the floor.
const uint32_t kLock[4] = {0xe04040, 0x4070e0, 0x40c060, 0xe0c040};

void closed_door(int lock, const Pen& p) {  // wooden
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // A plank face with grooves every 6 pixels and a dark lintel; the lock disc and keyhole sit 6
    // below centre.
    rect(p, 1, 6, p.w - 2, p.h - 8, 0x8a5a30);
    for (int x = 4; x < p.w - 2; x += 6) line(p, x, 8, x, p.h - 4, 1, 0x6a4020);
    rect(p, 1, 6, p.w - 2, 3, 0x5a3418);
    disc(p, cx, cy + 6, 4, 4, kLock[lock]);
    rect(p, int(cx - 1), int(cy + 6), 2, 4, kInk);
    outline(p);
}

void open_door(int lock, const Pen& p) {  // flat on the floor
    const float cx = p.w / 2.0f;
    // A dark frame with a lighter inset; the lock marker sits 13 pixels above the bottom.
    rect(p, 2, p.h - 22, p.w - 4, 18, 0x6a4020);
    rect(p, 4, p.h - 20, p.w - 8, 14, 0x8a5a30);
    disc(p, cx, p.h - 13, 3, 3, kLock[lock]);
    outline(p);
}

// A stone plate in the middle of the cell with a button of the lock's
// colour: raised, or pressed flush and glowing.
void floor_plate(const Pen& p, int lock, bool pressed) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f + 2;
    // Three stacked, shrinking discs give the plate a rim.
    disc(p, cx, cy + 1, 14, 9, 0x4a4e60);
    disc(p, cx, cy, 13, 8, 0x7a80a0);
    disc(p, cx, cy - 1, 11, 6, 0x9098b0);
    // Pressed: a lightened button level with the plate, ringed by a darker edge. Raised: a dark
    // base disc one pixel down under a shaded top two pixels up, which gives the button height.
    if (pressed) {
        disc(p, cx, cy, 8, 4, mix(kLock[lock], 0xffffff, 0.35f));
        ring(p, cx, cy, 9, 8, shade(kLock[lock], 0.6f));
    } else {
        disc(p, cx, cy + 1, 7, 4, shade(kLock[lock], 0.55f));
        shaded(p, cx, cy - 2, 7, 5, ramp(kLock[lock]));
    }
    outline(p);
}
void floor_switch(int lock, const Pen& p) { floor_plate(p, lock, false); }
void floor_switch_pressed(int lock, const Pen& p) { floor_plate(p, lock, true); }

// The post that closes a gate: a banded stone pillar with an amber lamp
// on top, its foot on the bottom edge of the cell.
void gate_post(int, const Pen& p) {
    const float cx = p.w / 2.0f;
    disc(p, cx, p.h - 9, 13, 5, 0x4a4e60);
    // The pillar spans y 14 to h - 10. The bands sit at fixed rows, then the cap and the lamp
    // above it.
    gradient(p, int(cx - 10), 14, 20, p.h - 24, 0xb0b4c8, 0x60647a);
    for (int y : {20, 34, 48}) rect(p, int(cx - 11), y, 22, 3, 0x50546a);
    rect(p, int(cx - 12), 10, 24, 5, 0x8a8ea8);
    shaded(p, cx, 7, 5, 4, ramp(0xf0a030));
    outline(p);
}

void gate_post_sunk(int, const Pen& p) {  // only its top shows, flush with the floor
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // A dark rim under a lighter top, with the lamp as a small disc level with it.
    disc(p, cx, cy + 1, 13, 8, 0x30344a);
    disc(p, cx, cy, 11, 6, 0x8a8ea8);
    disc(p, cx, cy, 4, 3, 0xf0a030);
    outline(p);
}

void moon_crystal(int, const Pen& p) {  // the second generator
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    disc(p, cx, cy + 10, 11, 4, 0x505870);
    // The full crystal, then its right half again in a darker tone, then a thin highlight on the
    // left face.
    triangle(p, cx - 8, cy + 10, cx + 8, cy + 10, cx, cy - 13, 0x80a0ff);
    triangle(p, cx - 2, cy + 10, cx + 8, cy + 10, cx, cy - 13, 0x5070d0);
    line(p, cx - 3, cy + 4, cx - 1, cy - 6, 1, 0xe0f0ff);
    outline(p);
}

void lantern_balloon(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // The glowing core is drawn over the shaded envelope, and the base band hangs just below it.
    shaded(p, cx, cy - 2, 10, 12, ramp(0xf06040));
    rect(p, int(cx - 4), int(cy + 10), 8, 3, pal::kBark);
    disc(p, cx, cy - 2, 4, 6, 0xfff080);
    outline(p);
}

// The giant: a bark golem.
const Ramp kBarkRamp = ramp(0x8a5a34);

void giant_torso(int f, const Pen& p) {  // by facing
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy, 24, 22, kBarkRamp);
    // Facing 3 (back) shows no eyes. Facing 0 draws one eye at cx - 2, facing 2 at cx - 14, and
    // facing 1 two eyes at cx ± 8.
    if (f != 3) {
        disc(p, cx - 8 + (f == 0) * 6 - (f == 2) * 6, cy - 6, 4, 5, 0xffd040);
        if (f == 1) disc(p, cx + 8, cy - 6, 4, 5, 0xffd040);
    }
    // Five leaf spikes every 10 pixels along the top of the torso.
    for (int i = 0; i < 5; ++i)
        triangle(p, cx - 20 + i * 10, cy - 18, cx - 14 + i * 10, cy - 18, cx - 17 + i * 10, cy - 28,
                 pal::kLeaf);
    outline(p);
}

void hopper(int, const Pen& p) {  // a big leaf frog
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy + 6, 22, 16, ramp(pal::kLeaf));
    shaded(p, cx - 10, cy - 10, 7, 7, ramp(pal::kLeafLight));
    shaded(p, cx + 10, cy - 10, 7, 7, ramp(pal::kLeafLight));
    disc(p, cx - 10, cy - 10, 3, 3, kInk);
    disc(p, cx + 10, cy - 10, 3, 3, kInk);
    line(p, cx - 10, cy + 8, cx + 10, cy + 8, 2, 0x803030);
    outline(p);
}

void giant_leg(int k, const Pen& p) {  // stepping
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Over k 0..7 the lift is 0, 3, 6 and 9 pixels, so k and k + 4 look the same. The leg shortens
    // by the lift and the foot rises with it.
    float lift = (k % 4) * 3.0f;
    rect(p, int(cx - 8), int(cy - 24), 16, int(36 - lift), kBarkRamp.mid);
    rect(p, int(cx - 8), int(cy - 24), 4, int(36 - lift), kBarkRamp.dark);
    shaded(p, cx + 2, cy + 16 - lift, 13, 8, kBarkRamp);
    outline(p);
}

void giant_arm(int k, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Over k 0..3 the angle is -0.6, -0.2, 0.2 and 0.6 radians. The arm is a 12-wide line through
    // the centre, with the hand 18 pixels along it.
    float a = -0.6f + k * 0.4f;
    line(p, cx - 16 * std::cos(a), cy - 16 * std::sin(a), cx + 16 * std::cos(a), cy + 16 * std::sin(a), 12,
         kBarkRamp.mid);
    shaded(p, cx + 18 * std::cos(a), cy + 18 * std::sin(a), 8, 8, kBarkRamp);
    outline(p);
}

void giant_hurt_head(int k, const Pen& p) {  // eyes flashing
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy, 20, 18, kBarkRamp);
    // The eyes alternate colour between odd and even k. The mouth's right end rises (k % 3) × 2
    // pixels, that is 0, 2 or 4.
    uint32_t eye = k % 2 ? 0xff4040 : 0xffffff;
    disc(p, cx - 8, cy - 2, 4, 5, eye);
    disc(p, cx + 8, cy - 2, 4, 5, eye);
    line(p, cx - 8, cy + 10, cx + 8, cy + 10 - k % 3 * 2, 2, kInk);
    outline(p);
}

void giant_standing(int, const Pen& p) {  // the whole giant, 96 x 128
    const float cx = p.w / 2.0f;
    // Scaled from a 64-wide design: a 96 × 128 cell gives k = 1.5 and top = 38, so the feet end at
    // 125 and the leaf tips reach 20.
    const float k = p.w / 64.0f, top = p.h - 60 * k;
    // Legs first, then the arms, torso and head over them, so the joints are covered.
    rect(p, int(cx - 14 * k), int(top + 40 * k), int(8 * k), int(18 * k), kBarkRamp.mid);
    rect(p, int(cx + 6 * k), int(top + 40 * k), int(8 * k), int(18 * k), kBarkRamp.mid);
    line(p, cx - 18 * k, top + 20 * k, cx - 26 * k, top + 38 * k, 7 * k, kBarkRamp.dark);
    line(p, cx + 18 * k, top + 20 * k, cx + 26 * k, top + 38 * k, 7 * k, kBarkRamp.dark);
    shaded(p, cx, top + 26 * k, 18 * k, 18 * k, kBarkRamp);
    shaded(p, cx, top + 4 * k, 12 * k, 10 * k, kBarkRamp);
    disc(p, cx - 5 * k, top + 3 * k, 2.5f * k, 3 * k, 0xffd040);
    disc(p, cx + 5 * k, top + 3 * k, 2.5f * k, 3 * k, 0xffd040);
    for (int i = 0; i < 3; ++i)
        triangle(p, cx - 12 * k + i * 8 * k, top - 4 * k, cx - 6 * k + i * 8 * k, top - 4 * k,
                 cx - 9 * k + i * 8 * k, top - 12 * k, pal::kLeaf);
    outline(p);
}

// The final boss: the pumpkin king, in parts.
const Ramp kCloakRamp = ramp(0x6a3aa0);

void king_chest(int, const Pen& p) {  // upper body: a great pumpkin
    // A radius-40 pumpkin facing straight at the viewer (fx 0, fy 1). draw_pumpkin has already
    // outlined it before the call here.
    draw_pumpkin(p, p.w / 2.0f, p.h / 2.0f, 40, 0xd86a18, 0, 1);
    outline(p);
}

void king_cloak(int, const Pen& p) {  // lower body
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    triangle(p, cx - 40, cy + 40, cx + 40, cy + 40, cx, cy - 40, kCloakRamp.mid);
    // The left half is redrawn darker, and a gold hem runs along the bottom.
    triangle(p, cx - 40, cy + 40, cx, cy + 40, cx, cy - 40, kCloakRamp.dark);
    rect(p, int(cx - 40), int(cy + 34), 80, 6, pal::kGold);
    outline(p);
}

void king_claw(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    for (int i = -1; i <= 1; ++i)
        triangle(p, cx - 10 + i * 12, cy, cx + 2 + i * 12, cy, cx - 4 + i * 18, cy + 36, 0xf0e8d0);
    shaded(p, cx, cy - 6, 22, 14, kCloakRamp);
    outline(p);
}

void king_leg(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // A cloak-coloured shaft with a darker left strip and a round joint at the middle.
    rect(p, int(cx - 10), 6, 20, p.h - 12, kCloakRamp.mid);
    rect(p, int(cx - 10), 6, 5, p.h - 12, kCloakRamp.dark);
    shaded(p, cx, cy, 13, 12, ramp(0xd86a18));
    outline(p);
}

void king_shoulder(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy, 30, 24, ramp(0xd86a18));
    // Three spikes; the tips step 20 pixels apart and the bases 18, so they splay slightly.
    for (int i = -1; i <= 1; ++i)
        triangle(p, cx - 6 + i * 18, cy - 18, cx + 6 + i * 18, cy - 18, cx + i * 20, cy - 40, 0xf0e8d0);
    outline(p);
}

void king_arm(int, const Pen& p) {  // one segment
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy, 16, 16, kCloakRamp);
    // A gold ring just inside the segment's edge.
    ring(p, cx, cy, 16, 13, pal::kGold);
    outline(p);
}

void king_foot(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy + 14, 36, 18, kCloakRamp);
    // Three toes at 22-pixel steps along the bottom of the foot.
    for (int i = -1; i <= 1; ++i) disc(p, cx + i * 22, cy + 28, 7, 5, 0xf0e8d0);
    outline(p);
}

void king_eye(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy, 22, 18, ramp(0xfff0a0));
    // A tall iris and a slit pupil, with a highlight up and to the left.
    disc(p, cx, cy, 10, 14, 0xc02020);
    disc(p, cx, cy, 3, 9, kInk);
    disc(p, cx - 6, cy - 6, 3, 3, 0xffffff);
    outline(p);
}

namespace st = sheet_tables;

// Each entry gives a first number, a cell count and the drawing function. The functions split
// their integer argument as a position within their own run, such as leaf_bodies' 64 = 4 × 4 × 4
// and the 4 lock colours per door row. The numbered runs follow on from each other without gaps
// within each block.
constexpr Family kFamilies[] = {
    {st::kActorFrames.first, grid_cells(st::kActorFrames), players},
    {st::kActorFramesWide.first, grid_cells(st::kActorFramesWide), companions},
    {1152, 1, ghost},
    {1184, 4, companion_head},
    {2048, 64, leaf_bodies},
    {2112, 32, leaf_legs_and_feet},
    {2192, 4, sprout_head},
    {2196, 1, seed_helmet},
    {2197, 1, spirit_head},
    {2198, 1, top_hat},
    {2199, 1, crown},
    {2200, 4, pumpkin_flame},
    {2204, 4, star_face},
    {2208, 1, straw_hat},
    {2209, 1, horned_helm},
    {2210, 1, propeller},
    {2211, 1, wizard_hat},
    {2212, 2, eared_head},
    {2214, 1, mask},
    {2215, 1, dome_crown},
    {st::kSmallPictures.first, grid_cells(st::kSmallPictures), pumpkins},
    {2288, 1, generator},
    {2289, 2, generator_top},
    {2291, 1, stump},
    {2292, 1, broken_generator},
    {2293, 1, saucer_hull},
    {2294, 2, beam_tip},
    {2296, 1, beam_link},
    {2304, 4, closed_door},
    {2308, 4, floor_switch},
    {2312, 4, open_door},
    {2316, 4, floor_switch_pressed},
    {2320, 1, gate_post_sunk},
    {2321, 1, gate_post},
    {2322, 1, moon_crystal},
    {2323, 1, lantern_balloon},
    {2324, 4, giant_torso},
    {2328, 1, hopper},
    {2329, 8, giant_leg},
    {2337, 4, giant_arm},
    {2341, 6, giant_hurt_head},
    {2347, 1, king_chest},
    {2348, 1, king_cloak},
    {2349, 1, king_claw},
    {2350, 1, king_leg},
    {2351, 1, king_shoulder},
    {2352, 1, king_arm},
    {2353, 1, king_foot},
    {2354, 1, king_eye},
    {2355, 1, giant_standing},
};

}  // namespace

// The table is made visible outside this file as a read-only span over the same array.
const std::span<const Family> kFigureFamilies(kFamilies);

}  // namespace pictures
