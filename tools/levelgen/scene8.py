"""Level scene 8 (levels 36-40), the game's last: the hardest combinations, a chase through the
cave by the spike wall, and level 40, the finale: a long castle that asks for every theme's
hardest trick (thorns past stones, sinking bridges over lava, falling spikes, fire walls after
lava, magma) with the spike wall behind the hero all the way to the flag."""
from . import drafts as d
from . import finale as f
from . import hazards
from .band import CASTLE, CAVE, DESERT, LAND

# Level 36's first open run lies just past its sinking bridge: a bomb walker's wall there leaves
# the hero landing on the walker's beat, so that level keeps its hawk and goes without one.
NO_BOMB_WALL = {0}

SEED = 8 * 7919


def bands():
    return [
        # 36: the desert, harder: thorns on every other run-up, two sinking bridges, a wave from
        # spawners, a knight, a glove, fire walls
        f.level(0, DESERT, SEED + 1, [f.sand_thorns, f.sinking_bridge, d.spawner_wave, d.pyramid, f.gap_then_thorns,
                                      d.knight_patrol, f.sinking_bridge, f.glove_wall], fires=3),
        # 37: the chase: the spike wall follows through the cave under falling spikes, past a
        # spike walker
        f.level(1, CAVE, SEED + 2, [d.gap, d.pillars, f.gap_then_thorns, d.spike_run, f.sinking_bridge, d.ledge_pit,
                                    d.stone_pit, f.gap_then_thorns], spikes=4, wall=(-24, 3.5)),
        # 38: the sea, deeper: more thorn beds, more vents
        f.sea(2, SEED + 3, thorn_beds=4, vents=8),
        # 39: the land with everything it has
        f.level(3, LAND, SEED + 4, [f.gap_then_thorns, f.sinking_bridge, f.lift_wall, d.spawner_wave, f.thorn_run,
                                    f.glove_wall, d.monster_bricks, d.stone_pit, d.thorn_cage], fires=2),
        # 40: the finale
        last_run(f.level(4, CASTLE, SEED + 5, [f.lava_fire, f.sinking_bridge, d.knight_patrol, d.tower, f.lift_wall,
                                               d.ghost_hall, f.thorn_run, f.lava_fire],
                         spikes=3, fires=2, magma_every=1, wall=(-31, 4.5))),
    ]


def last_run(b):
    """The game's last steps: one more lava pool throwing magma, timed with the wall behind, and a
    row of coins over the run to the flag."""
    b.lava(177, 179)
    b.coin_arc(176, 180, 10, rise=2)
    hazards.magma(b, 177, 179, 0.4)
    b.coin_row(181, 185, 10)
    return b
