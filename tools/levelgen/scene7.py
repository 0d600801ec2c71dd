"""Level scene 7 (levels 31-35): every element of the game met again, two or three at a time.
Land, cave, sea, castle and desert in turn; each level's pieces are chosen, in order, to build up
from what the player knows to what they have to combine (levelgen/finale.py lays them out)."""
from . import drafts as d
from . import finale as f
from .band import CASTLE, CAVE, DESERT, LAND

SEED = 7 * 7919


def bands():
    return [
        # 31: the land's tricks together: thorns after pits, ledges, a sinking bridge, a spring
        f.level(0, LAND, SEED + 1, [d.gap, f.perches, d.block_row, f.gap_then_thorns, d.hill, f.sinking_bridge,
                                    d.thorn_cage, f.spring_step, d.staircase], fires=1),
        # 32: the cave: falling spikes over the run-ups, pillars and low roofs, a sinking bridge
        f.level(1, CAVE, SEED + 2, [d.pillars, f.gap_then_thorns, f.lift_wall, d.low_roof, f.glove_wall, f.sinking_bridge,
                                    d.ledge_pit, d.block_row], spikes=4),
        # 33: the sea, with vents breathing bubbles and thorn beds in its deep shelves
        f.sea(2, SEED + 3),
        # 34: the castle: lava and fire walls back to back, magma, spikes under the vault
        f.level(3, CASTLE, SEED + 4, [f.lava_fire, d.tower, d.thorn_patch, d.lava_stone, d.low_roof, d.block_row,
                                      d.pillars, d.lava, d.thorn_cage], spikes=2, fires=2),
        # 35: the desert: the fire flower, thorns past stones, ledges, a spring over a wall
        f.level(4, DESERT, SEED + 5, [f.sand_thorns, d.pyramid, f.gap_then_thorns, f.perches, d.sand_blocks,
                                      f.lift_wall, d.ledge_pit, f.spring_step], fires=2),
    ]
