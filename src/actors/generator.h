/** @file generator.h
 * Generators (actor type 1), which breed leaf actors, and pumpkin
 * generators (actor type 5), which breed pumpkins: emission up to the map's
 * budget by time of day, destruction, regeneration.
 */
#pragma once

// Properties of generators besides the actor framework's.
enum GeneratorProp {
    GP_INTERVAL = 32,  ///< frames between emissions (60 from the definition)
    GP_TIMER = 28,  ///< spawn timer while alive; regeneration counter while destroyed
    GP_PUFF = 47,  ///< pumpkin generator: frames its puff has risen in a row
};
/// Bits of a generator's param byte handed to each child as its param byte.
constexpr int kChildParamMask = 0x3f;
/// Highest budget a map may give: more children than this are never kept.
constexpr int kBudgetMax = 32;

/// The current map's generator budget (map header word 6), within 0..32.
int generator_budget();
/// Emits a child of actor type `type` from the current object, a generator,
/// unless the cells `probe` pixels away block all four ways; the child is
/// linked to the generator and hops out of it. Its slot, or -1.
int emit_child(int type, int probe);
/// Kind handler of generators (kind 129).
void generator_update(int slot);
/// Kind handler of pumpkin generators (kind 133).
void pumpkin_generator_update(int slot);
