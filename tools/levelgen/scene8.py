"""Level scene 8 (levels 36-40), the game's last: the hardest combinations, a chase through the
cave by the spike wall under swooping bats, and level 40, the finale: a long castle that asks for
the scene's hardest tricks (sinking bridges over lava, fire walls after lava, a lift up a wall,
bats, magma) with the spike wall behind the hero all the way to the flag.

Every level starts at x 32.5 (finale.START_X); the scene's two trophies wait in the coin rooms
of levels 36 and 39, down their secret pipes."""
from . import drafts as d
from . import finale as f
from . import hazards
from .band import CASTLE, CAVE, DESERT, LAND

# Level 36's first open run lies just past its sinking bridge: a bomb walker's wall there leaves
# the hero landing on the walker's beat, so that level keeps its hawk and goes without one.
NO_BOMB_WALL = {0}

SEED = 8 * 7919
# The finale's last two pools throw a ball 1.2 s after the last one is gone, not 1.5: the run to the
# flag is timed against them (its first pool, where the magma is met, keeps the template's beat).
MAGMA_DELAY = 1.2
TROPHY_LEVELS = (0, 3)


def bands():
    f.new_scene()
    return [
        # 36: the desert, harder: a secret pipe, a sinking bridge, a bridge of moving blocks, a
        # circling platform, a wave from spawners, a knight, fire walls
        f.level(0, DESERT, SEED + 1, [f.pipe_room, f.sinking_bridge, f.block_bridge, f.circle, f.wave,
                                      d.knight_patrol], fires=2),
        # 37: the chase: the spike wall follows through the cave, past thorns after a pit, a bat,
        # a spike walker, a sinking bridge and a ledge over a pit, under falling spikes
        f.level(1, CAVE, SEED + 2, [f.gap_then_thorns, f.bat_hall, d.spike_run, f.sinking_bridge, d.ledge_pit],
                spikes=3, wall=(5, 3.5)),
        # 38: the sea, deeper: more thorn beds, more vents
        f.sea(2, SEED + 3, thorn_beds=4, vents=8),
        # 39: the land with everything it has: a secret pipe, thorns after a pit, platforms rising
        # up a cliff, one-way ledges, a wave from spawners, a circling platform
        f.level(3, LAND, SEED + 4, [f.pipe_room, f.gap_then_thorns, f.spawned_lift, f.perches, f.wave, f.circle],
                fires=1),
        # 40: the finale
        last_run(f.level(4, CASTLE, SEED + 5, [f.lava_fire, f.sinking_bridge, f.bat_hall, f.lift_wall,
                                               f.sinking_bridge, f.lava_fire],
                         spikes=2, fires=1, magma_every=1, wall=(-2, 4.5))),
    ]


def last_run(b):
    """The game's last steps: one more lava pool throwing magma, timed with the wall behind, and a
    row of coins over the run to the flag. The last pools throw faster than the first."""
    b.magma_faster = (150, MAGMA_DELAY)
    b.lava(177, 179)
    b.coin_arc(176, 180, 10, rise=2)
    hazards.magma(b, 177, 179, 0.4)
    b.coin_row(181, 185, 10)
    return b
