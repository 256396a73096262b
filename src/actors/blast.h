/** @file blast.h
 * Blasts: the blast object (harmless, hostile to players, friendly to the
 * player's side), the patterns they are laid out in around an actor, the
 * blast seed that the player sets off by touch, the delayed burst of sparks
 * and the warning marker.
 */
#pragma once

// Blast types.
enum BlastType {
    BLAST_HARMLESS = 0,  ///< a plain effect that only shows an explosion
    BLAST_HOSTILE = 1,  ///< hurts players
    BLAST_FRIENDLY = 2,  ///< hurts actors (at its blast level)
};

/// Type words of the blast and the burst (class 2).
constexpr int kBlastType = 0x2000000f;
constexpr int kBurstType = 0x2000000e;
constexpr int kBlastLayer = 9;
/// Frames a blast is seen, from the end of its delay.
constexpr int kBlastFrames = 32;
/// Damage of a hostile blast before its pattern sets another.
constexpr int kHostileBlastDamage = 8;

// Blast properties besides the common ones.
enum BlastProp {
    B_ACTIVE_FRAMES = 27,  ///< hostile blasts: frames it has acted
    B_DELAY = 28,  ///< bursts: frame of the burst
    B_SPARKS = 29,  ///< bursts: sparks of the burst
    B_ATTACKER = 30,  ///< the player credited; never set, so player 0
    B_DAMAGE = 56,
    B_LEVEL = 112,  ///< friendly blasts: blast level (0 does nothing)
};

// Blast patterns, chosen by the low four bits of an actor's param byte.
enum BlastPatternKind {
    PATTERN_RING,
    PATTERN_CROSS,
    PATTERN_LINE,
    PATTERN_DOUBLE_RING,
    PATTERN_LINE_DOUBLE_RING,
    PATTERN_TARGETED_RING,
    PATTERN_ENCIRCLING,
};
/// The pattern that param value c (0..15) lays out for a blast type.
BlastPatternKind pattern_kind(int c, int type);

/// One blast at (x, y) going off after delay frames (hidden until then);
/// its slot or -1.
int spawn_blast(int x, int y, int type, int delay);
/// Kind handler of blasts: friendly ones hurt the actors they touch,
/// hostile ones the players.
void blast_update(int slot);
/// Lays out pattern c (0..15) of blasts of a type around actor slot, aimed
/// from player (toward it, or away from it for friendly blasts), each with
/// damage and, for friendly blasts, blast level.
void blast_pattern(int slot, int player, int pattern, int type, int damage, int level);
/// Kind handler of the blast seed (actor type 6).
void seed_update(int slot);
/// A burst of sparks, a sound and a shake at (x, y) after delay frames;
/// its slot, or -1 when delay <= 0 or the table is full.
int spawn_burst(int x, int y, int delay, int sparks);
/// Kind handler of the delayed burst.
void burst_update(int slot);
/// The animated warning marker at (x, y), gone at frame gone_at.
int spawn_warning_marker(int x, int y, int gone_at);
