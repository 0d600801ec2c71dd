"""Level scene 7 (levels 31-35): every element of the game met again, two or three at a time.
Land, cave, sea, castle and desert in turn; each level's pieces are chosen, in order, to build up
from what the player knows to what they have to combine (levelgen/finale.py lays them out)."""
from . import drafts as d
from . import finale as f
from .band import CASTLE, CAVE, DESERT, LAND

SEED = 7 * 7919


def bands():
    return [
        # 31: the land's tricks together: thorns after pits, ledges, a sinking bridge, a spring,
        # a wave of walkers from spawners and a spike walker's pen
        f.level(0, LAND, SEED + 1, [f.perches, d.block_row, f.gap_then_thorns, d.spawner_wave, f.sinking_bridge,
                                    d.thorn_cage, f.spring_step, d.spike_run], fires=1),
        # 32: the cave: falling spikes over the run-ups, a lift and a glove up walls, a ghost's
        # hall, a monster brick
        f.level(1, CAVE, SEED + 2, [d.pillars, f.gap_then_thorns, f.lift_wall, d.ghost_hall, f.glove_wall,
                                    f.sinking_bridge, d.monster_bricks, d.ledge_pit], spikes=4),
        # 33: the sea, with vents breathing bubbles and thorn beds in its deep shelves
        f.sea(2, SEED + 3),
        # 34: the castle: lava and fire walls back to back, knights and a ghost, magma, spikes
        # under the vault
        f.level(3, CASTLE, SEED + 4, [f.lava_fire, d.knight_patrol, d.tower, d.thorn_patch, d.lava_stone,
                                      d.ghost_hall, d.block_row, d.lava, d.thorn_cage], spikes=2, fires=2),
        # 35: the desert: the fire flower, thorns past stones, a knight, a spike walker, a lift
        # and a spring over walls
        f.level(4, DESERT, SEED + 5, [f.sand_thorns, d.knight_patrol, d.pyramid, f.gap_then_thorns, f.perches,
                                      d.spike_run, f.lift_wall, f.spring_step], fires=2),
    ]
