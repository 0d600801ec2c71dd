"""The five levels of level scene 1 as they were first drafted: land, cave, sea, castle and desert.
The shipped map (maps/level1.tmj) started from these and is the source now; they stay as the
generator's scene-1 draft and as examples of the layout helpers in band.py.
"""
from .band import BAND, CASTLE, CAVE, DESERT, GROUND, LAND, W, WATER, Band, gid

def level_land():
    b = Band(0, LAND)
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)                    # the cliff at the far left
    for x, w in ((6, 0), (9, 1), (15, 2), (19, 0)):
        b.on_ground(x, w)
    b.coin_row(10, 13, 9)
    # the first question blocks: a coin, the power-up (it walks back from the hill), a coin
    b.block(12, 8)
    b.block(15, 8, "powerUp")
    b.block(19, 8)
    # a gentle two-step hill
    b.rect(23, 25, 11, 11)
    b.rect(26, 29, 10, 11)
    b.rect(30, 31, 11, 11)
    b.coin_row(26, 29, 8)
    b.walker("enemy_mushroom", 28, 9)             # the first lone mushroom, on the hill's top
    b.gap(35, 37)
    b.coin_arc(34, 38, 9)
    # floating island over flat ground, coins on top
    b.rect(43, 47, 9, 9)
    b.coin_row(44, 46, 8, placeholder=True)
    b.on_ground(41, 0)
    b.block(41, 8, "multicoin")
    b.pipe(49, 10)
    b.gap(56, 60)
    b.rect(57, 59, 10, 10)                          # stepping stone in the wide pit
    b.coin_row(57, 59, 8, placeholder=True)
    b.pipe(64, 9)
    b.on_ground(68, 1)
    b.pipe(72, 9)
    b.coin_arc(66, 71, 8, rise=1)
    b.gap(77, 79)
    # the staircase hill and the drop after it
    for i in range(4):
        b.rect(84 + i, 84 + i, 11 - i, 11)
    b.rect(88, 91, 8, 11)
    b.coin_row(88, 91, 6, placeholder=True)
    b.gap(92, 95)
    b.coin_arc(92, 96, 7, rise=1)
    b.on_ground(99, 2)
    b.on_ground(100, 1)
    b.block(100, 8, look="block")
    # islands climbing into the sky
    b.rect(103, 106, 9, 9)
    b.rect(109, 112, 6, 6)
    b.coin_row(109, 112, 5, placeholder=True)
    b.rect(115, 118, 9, 9)
    b.gap(122, 124)
    b.rect(129, 137, 10, 11)                       # a raised meadow
    for x, w in ((130, 0), (132, 1), (135, 2)):
        b.deco(x, 9, w)
    b.coin_row(130, 136, 8, placeholder=True)
    b.block(134, 6)
    b.gap(142, 146)
    b.rect(144, 144, 10, 10)
    b.coin_arc(141, 148, 9, rise=2)
    b.block(149, 8)
    b.rect(153, 154, 10, 11)
    b.on_ground(157, 0)
    for x, top in ((161, 11), (162, 10), (163, 9), (164, 9), (165, 10), (166, 11)):
        b.rect(x, x, top, 11)
    b.coin_row(162, 165, 7, placeholder=True)
    b.gap(171, 173)
    for x, w in ((177, 0), (180, 1), (191, 2), (193, 0)):
        b.on_ground(x, w)
    for x in (179, 180):
        b.brick(x, 8)                               # bricks for a powered hero to break
    b.walker("enemy_mushroom", 184)
    b.rect(196, 199, 0, GROUND - 1)               # the end wall
    return b


def level_cave():
    b = Band(1, CAVE)
    b.ground(0, W - 1, GROUND)
    b.rect(0, W - 1, 0, 3)                         # the ceiling
    b.rect(0, 1, 0, GROUND - 1)
    # the ceiling sags and lifts along the way
    for x0, x1, r in ((14, 19, 4), (10, 12, 5), (40, 44, 5), (60, 63, 4), (90, 97, 5), (122, 126, 4), (150, 152, 5),
                      (176, 182, 5)):
        b.rect(x0, x1, 4, r)
    for x, w in ((5, 1), (9, 2), (21, 0), (26, 1), (50, 2), (58, 1), (84, 0), (102, 2), (133, 1), (158, 2),
                 (181, 1), (192, 0)):
        b.on_ground(x, w)
    b.coin_row(9, 12, 10)
    b.block(12, 8, "multicoin")
    b.gap(16, 18)
    b.coin_row(16, 18, 10)
    # stone pillars to hop over
    b.rect(25, 26, 10, 11)
    b.rect(32, 33, 9, 11)
    b.coin_row(27, 31, 9, placeholder=True)
    b.gap(38, 42)
    b.rect(39, 41, 9, 9, "b")
    b.coin_row(39, 41, 8, placeholder=True)
    b.rect(49, 53, 10, 11)
    b.gap(57, 60)
    b.coin_arc(56, 61, 10, rise=2)
    # a low tunnel under a sagging roof, then a ledge climb
    b.rect(64, 69, 4, 8)
    b.coin_row(64, 69, 11, placeholder=True)
    b.rect(74, 76, 10, 11)
    b.rect(77, 80, 9, 11)
    b.coin_row(77, 80, 8, placeholder=True)
    b.gap(81, 85)
    b.rect(87, 88, 10, 11)
    b.gap(93, 95)
    b.coin_arc(92, 96, 10, rise=1)
    b.rect(101, 104, 9, 9, "b")
    b.rect(107, 110, 8, 8, "b")
    b.coin_row(107, 110, 7, placeholder=True)
    b.gap(113, 117)
    b.rect(119, 121, 10, 11)
    b.gap(127, 129)
    b.rect(134, 137, 10, 11)
    b.rect(138, 143, 9, 11)
    b.coin_row(138, 143, 8, placeholder=True)
    b.gap(144, 148)
    b.rect(146, 146, 10, 10, "b")
    b.coin_row(149, 152, 11, placeholder=True)
    b.block(151, 8)
    b.rect(155, 156, 10, 11)
    b.gap(162, 165)
    b.coin_arc(161, 166, 10, rise=2)
    b.rect(168, 169, 10, 11)
    b.gap(174, 176)
    # on the last run, a shell walking ahead of a row of walkers: stomp it, kick it into them
    b.spawner("shell", 181)
    for x in (185, 187, 189):
        b.spawner("mushroom", x, face_right=True)
    b.rect(196, 199, 0, GROUND - 1)
    b.lift_ceiling()
    for x in (8, 12, 23, 36, 47, 55, 67, 82, 100, 115, 131, 147, 160, 178, 190):
        r = next(r for r in range(BAND) if b.solid[r][x] is None)
        b.deco(x, r, 0, hanging=True)              # stalactites
    return b


def level_water():
    b = Band(2, WATER)
    SURF = 6                                       # the water's top row
    b.ground(0, 9, GROUND)                         # the diving rock at the start
    b.rect(0, 1, 0, GROUND - 1)
    floor = {}
    profile = [(10, 14, 14), (15, 30, 15), (31, 38, 14), (39, 52, 15), (53, 60, 13), (61, 80, 15), (81, 90, 14),
               (91, 110, 15), (111, 118, 13), (119, 140, 15), (141, 150, 14), (151, 168, 15), (169, 174, 13),
               (175, 177, 11), (178, 180, 9)]
    for x0, x1, r in profile:
        b.ground(x0, x1, r)
        for x in range(x0, x1 + 1):
            floor[x] = r
    b.ground(181, W - 1, SURF)                     # the beach at the end, level with the water
    # reefs rising from the sea floor and rocks to swim around
    for x0, x1, top in ((24, 26, 10), (45, 47, 9), (70, 71, 8), (98, 100, 10), (126, 128, 9), (158, 160, 9)):
        b.rect(x0, x1, top, floor[x0] - 1)
    for x0, x1, r0, r1 in ((34, 37, 8, 9), (58, 62, 7, 8), (84, 88, 8, 8), (112, 116, 7, 8), (144, 148, 8, 9)):
        b.rect(x0, x1, r0, r1)
    # two trenches with a deadly bottom
    for x0, x1 in ((76, 79), (133, 137)):
        b.clear(x0, x1, 15, BAND - 1)
        b.deadly.append((x0, x1, 16, BAND - 1))
    # the sea: the zone (trigger) and its look (tiles drawn over the hero)
    b.water.append((2, 180, SURF, BAND - 1))
    for x in range(2, 181):
        for r in range(SURF, BAND):
            if b.solid[r][x] is None:
                b.front[r][x] = gid(WATER * 16 + (14 if r == SURF else 15))
    for x, w in ((12, 0), (18, 1), (22, 2), (29, 0), (33, 1), (42, 0), (50, 2), (56, 0), (66, 1), (74, 0),
                 (83, 2), (93, 0), (104, 1), (108, 0), (121, 2), (131, 0), (140, 1), (153, 0), (164, 2), (172, 0)):
        b.on_ground(x, w)
    b.on_ground(185, 1)
    b.on_ground(190, 2)
    b.coin_row(14, 18, 11)
    b.coin_row(24, 26, 8)
    b.coin_arc(40, 50, 10, rise=2, placeholder=True)
    b.coin_row(58, 62, 10, placeholder=True)
    b.coin_row(70, 71, 6, placeholder=True)
    b.coin_row(84, 88, 10, placeholder=True)
    b.coin_arc(92, 106, 11, rise=3, placeholder=True)
    b.coin_row(112, 116, 10, placeholder=True)
    b.coin_row(126, 128, 7, placeholder=True)
    b.coin_arc(141, 151, 11, rise=3, placeholder=True)
    b.coin_row(158, 160, 7, placeholder=True)
    b.coin_row(166, 172, 9, placeholder=True)
    b.rect(196, 199, 0, SURF - 1)
    b.flag_x = 188
    return b


def level_castle():
    b = Band(3, CASTLE)
    b.ground(0, W - 1, GROUND)
    b.rect(0, W - 1, 0, 3)                         # the vault
    b.rect(0, 1, 0, GROUND - 1)
    for x in (4, 24, 44, 64, 84, 104, 124, 144, 164, 184):
        b.deco(x, 7, 0)                            # torches
    for x in (14, 54, 94, 134, 174):
        b.deco(x, 6, 1)                            # banners
    for x in (34, 74, 114, 154):
        b.deco(x, 6, 2)                            # windows

    b.coin_row(8, 11, 10)
    b.block(12, 8, "powerUpBoomb")
    b.lava(15, 17)
    b.coin_arc(14, 18, 10, rise=2)
    b.rect(22, 23, 10, 11)
    b.rect(28, 29, 9, 11)
    b.coin_row(24, 27, 8, placeholder=True)
    b.lava(33, 37)
    b.rect(35, 35, 10, 10, "b")
    b.coin_row(35, 35, 9, placeholder=True)
    b.rect(43, 48, 10, 11)
    b.rect(45, 46, 8, 9)
    b.coin_row(45, 46, 7, placeholder=True)
    b.lava(52, 55)
    b.rect(60, 62, 9, 9, "b")
    b.rect(66, 68, 7, 7, "b")
    b.block(64, 8)
    b.coin_row(66, 68, 6, placeholder=True)
    b.lava(72, 74)
    b.rect(76, 79, 9, 11)
    b.lava(80, 84)
    b.rect(85, 88, 9, 11)
    b.coin_arc(79, 86, 8, rise=2, placeholder=True)
    b.rect(92, 100, 4, 8)                           # a low passage
    b.coin_row(92, 100, 11, placeholder=True)
    b.lava(104, 107)
    b.rect(111, 114, 10, 11)
    b.rect(115, 120, 8, 11)
    b.coin_row(115, 120, 7, placeholder=True)
    b.lava(121, 125)
    b.rect(123, 123, 9, 9, "b")
    b.rect(128, 129, 10, 11)
    b.lava(133, 135)
    b.coin_arc(132, 136, 10, rise=2)
    b.rect(140, 142, 9, 9, "b")
    b.rect(146, 148, 9, 9, "b")
    b.block(144, 8, "multicoin")
    b.coin_row(140, 148, 8, placeholder=True)
    b.lava(150, 153)
    for x, top in ((157, 11), (158, 10), (159, 9), (160, 8), (161, 8)):
        b.rect(x, x, top, 11)
    b.lava(162, 166)
    b.rect(167, 168, 8, 11)
    b.coin_arc(161, 168, 7, rise=1, placeholder=True)
    b.walker("enemy_mushroom", 118, 7)            # on the high step before the last pools (the
                                                  # last run is the fire wall's)
    b.rect(196, 199, 0, GROUND - 1)
    b.lift_ceiling()
    for x in range(6, 196, 10):                    # vault ribs, kept clear of anything to jump from
        if all(b.solid[r][c] is None for r in range(5, GROUND) for c in range(x - 4, x + 6)):
            b.rect(x, x + 1, 4, 4)
    return b


def level_desert():
    b = Band(4, DESERT)
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)
    for x, w in ((7, 0), (11, 1), (19, 2), (27, 0), (38, 1), (49, 2), (63, 0), (80, 1), (97, 0), (106, 2),
                 (127, 0), (139, 1), (152, 2), (176, 0), (183, 1), (192, 2)):
        b.on_ground(x, w)
    b.coin_row(5, 8, 9)
    b.block(11, 9, "powerUpFire")
    b.gap(16, 18)
    b.coin_arc(15, 19, 10, rise=2)

    b.pyramid(23, 3)
    b.coin_row(26, 27, 7, placeholder=True)
    b.gap(35, 38)
    b.rect(36, 37, 9, 9, "b")
    b.rect(42, 43, 10, 11)
    b.rect(47, 48, 9, 11)
    b.coin_row(44, 46, 8, placeholder=True)
    b.gap(53, 56)
    b.coin_arc(52, 57, 10, rise=2)
    b.pyramid(59, 4, 2)
    b.coin_row(63, 64, 6, placeholder=True)
    b.gap(72, 75)
    b.rect(76, 78, 9, 9, "b")
    b.rect(82, 84, 7, 7, "b")
    b.coin_row(82, 84, 6, placeholder=True)
    b.rect(88, 90, 9, 9, "b")
    b.block(86, 8)
    b.gap(93, 97)
    b.rect(95, 95, 10, 10, "b")
    b.rect(101, 102, 10, 11)
    b.pyramid(108, 3, 4)
    b.coin_row(111, 114, 7, placeholder=True)
    b.block(113, 5, "multicoin")
    b.gap(121, 123)
    b.coin_arc(120, 124, 10, rise=2)
    b.rect(126, 129, 9, 11)
    b.gap(130, 134)
    b.rect(135, 138, 9, 11)
    b.coin_row(130, 134, 8, placeholder=True)
    b.pyramid(142, 4, 1)
    b.gap(154, 157)
    b.coin_arc(153, 158, 10, rise=2, placeholder=True)
    b.rect(160, 162, 9, 9, "b")
    b.gap(165, 169)
    b.rect(167, 167, 10, 10, "b")
    b.coin_row(172, 176, 10, placeholder=True)
    b.walker("enemy_scorpion", 105)
    for x in (177, 182):
        b.walker("enemy_scorpion", x)
    b.rect(196, 199, 0, GROUND - 1)
    return b




LAYOUTS = [level_land, level_cave, level_water, level_castle, level_desert]
