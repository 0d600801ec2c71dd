"""Level scene 7 (levels 31-35): every element of the game met again, two or three at a time.
Land, cave, sea, castle and desert in turn; each level's pieces are chosen, in order, to build up
from what the player knows to what they have to combine (levelgen/finale.py lays them out), and
level 35, the scene's finale, takes up what levels 31-34 brought.

Like scene 5's, every level starts at x 32.5 (finale.START_X) with a coin room behind its left
wall where a secret pipe leads; the scene's two trophies wait in the rooms of levels 31 and 34."""
from . import drafts as d
from . import finale as f
from .band import CASTLE, CAVE, DESERT, LAND

SEED = 7 * 7919
TROPHY_LEVELS = (0, 3)       # the levels whose coin rooms hold the scene's trophies, in order


def bands():
    f.new_scene()
    return [
        # 31: the land's movers together: a secret pipe to the coin room, a wave of walkers from
        # spawners, a pit crossed on a circling platform, a bridge of moving blocks, a spring and
        # a wall
        f.level(0, LAND, SEED + 1, [f.pipe_room, f.wave, f.circle, f.block_bridge, f.spring_step],
                fires=1),
        # 32: the cave: thorns after a pit, platforms rising out of a pit up a cliff, a bat under
        # the roof, a ghost's hall, a ledge before a pit, a falling spike
        f.level(1, CAVE, SEED + 2, [f.gap_then_thorns, f.spawned_lift, f.bat_hall, d.ghost_hall, d.ledge_pit],
                spikes=3),
        # 33: the sea, with vents breathing bubbles and thorn beds in its deep shelves
        f.sea(2, SEED + 3),
        # 34: the castle of cannons: a secret pipe, pits to jump between the volleys of a cannon,
        # a bat's hall, another cannon's pits, firing faster; a fire wall and a falling spike
        f.level(3, CASTLE, SEED + 4, [f.pipe_room, f.cannon_gallery, f.bat_hall, f.quick_gallery],
                spikes=1, fires=1),
        # 35: the desert, the scene's finale: thorns past stones, a circling platform, pits under a
        # cannon firing faster than level 34's, the rising platforms up a cliff, a knight
        f.level(4, DESERT, SEED + 5, [f.sand_thorns, f.circle, f.cannon_volley, f.spawned_lift,
                                      d.knight_patrol], fires=1),
    ]
