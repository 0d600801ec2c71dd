"""One level band of a level scene: its tiles, decorations, water, coins and zones, in band-local
rows (0..17, the usual ground surface at row 12), with the helpers the layouts are written in.

Five levels share one map, stacked 18 rows apart: level n owns map rows 18n .. 18n+17, which the
scene places at world y 9-18n down to -9-18n (map origin (0, 9)), and its camera sits at
y = -18n. Row r's top edge is world y -18n + 9 - r, so the ground surface (row 12) is at -18n-3.
"""

W = 200          # map width in tiles, shared by all levels
BAND = 18        # rows per level
LEVELS = 5       # levels per level scene
GROUND = 12      # the usual surface row
FLIP_V = 0x40000000

LAND, CAVE, WATER, CASTLE, DESERT = range(5)
THEME_NAMES = ["land", "cave", "water", "castle", "desert"]


def gid(index):
    return index + 1


class Band:
    def __init__(self, n, theme):
        self.n = n
        self.theme = theme
        self.solid = [[None] * W for _ in range(BAND)]  # None, "g" (autotiled), "b" (block), or a gid
        self.decor = [[0] * W for _ in range(BAND)]
        self.front = [[0] * W for _ in range(BAND)]      # water, drawn over the tiles and under coins and hero
        self.coins = []        # (x, y) in band-local tile units (cell centres)
        self.placeholders = []
        self.deadly = []       # (x0, x1, r0, r1) cells
        self.water = []        # (x0, x1, r0, r1) cells
        self.blocks = []       # question blocks: (x, r, drop, look) cells
        self.items = []        # pickups placed in the level: (template, x, y), cell centres
        self.hazards = []      # spike traps (thorns), one per cell: (x0, x1, r) cells
        self.hanging = []      # falling spikes under the roof: (x, default gravity)
        self.fires = []        # fire walls: (x, r), r the upper of their two cells
        self.magma = []        # magma ball spawners: (x, seconds before they start)
        self.walls = []        # spike walls chasing from behind the start: (x, speed or None for the template's)
        self.vents = []        # bubble vents on the sea floor: (x, r), r the cell they bubble from
        self.bricks = []       # bricks: (x, r, template, props) cells
        self.enemies = []      # enemies and spawners: (template, x, r, props), cell centres
        self.trophies = []     # trophies: (number, x, y), cell centres (levelgen/trophies.py)
        self.movers = []       # platforms, springs, gloves, pipes (levelgen/movers.py)
        self.room_backdrops = []  # the still backdrops of its secret rooms (levelgen/movers.py)
        self.start = (3, GROUND)
        self.flag_x = 186

    # ---- terrain
    def ground(self, x0, x1, top, bottom=BAND - 1):
        for x in range(x0, x1 + 1):
            for r in range(top, bottom + 1):
                self.solid[r][x] = "g"

    def rect(self, x0, x1, r0, r1, kind="g"):
        for x in range(x0, x1 + 1):
            for r in range(r0, r1 + 1):
                self.solid[r][x] = kind

    def clear(self, x0, x1, r0=0, r1=BAND - 1):
        for x in range(x0, x1 + 1):
            for r in range(r0, r1 + 1):
                self.solid[r][x] = None

    def gap(self, x0, x1, top=6):
        """A pit through the ground, with a deadly zone in its bottom rows (out of view)."""
        self.clear(x0, x1, top, BAND - 1)
        self.deadly.append((x0, x1, 15, BAND - 1))

    def lava(self, x0, x1):
        """A lava pool through the ground: the deadly zone starts at its surface (row 14)."""
        self.gap(x0, x1, GROUND)
        for x in range(x0, x1 + 1):
            self.decor[14][x] = gid(5 * 16 + 8)
            for r in range(15, BAND):
                self.decor[r][x] = gid(5 * 16 + 9)
        self.deadly[-1] = (x0, x1, 14, BAND - 1)

    def flood(self, x0, x1, surf):
        """Water from column x0 to x1, its surface in row `surf`: the water zone (a trigger) and
        its look (surface and body tiles drawn over the tiles, wherever there is no rock)."""
        self.water.append((x0, x1, surf, BAND - 1))
        for x in range(x0, x1 + 1):
            for r in range(surf, BAND):
                if self.solid[r][x] is None:
                    self.front[r][x] = gid(WATER * 16 + (14 if r == surf else 15))

    def trench(self, x0, x1):
        """A trench through the sea floor (rows 15 down) with a deadly bottom."""
        self.clear(x0, x1, 15, BAND - 1)
        self.deadly.append((x0, x1, 16, BAND - 1))

    def castle_lights(self):
        """Torches, banners and windows along a castle's hall."""
        for x in range(4, 192, 20):
            self.deco(x, 7, 0)
        for x in range(14, 192, 40):
            self.deco(x, 6, 1)
        for x in range(34, 192, 40):
            self.deco(x, 6, 2)

    def pyramid(self, x0, steps, flat=2):
        """Steps one row high and one tile wide up to a top `flat` tiles wide, and down again."""
        for i in range(steps):
            self.rect(x0 + i, x0 + 2 * steps + flat - 1 - i, 11 - i, 11 - i, "g")

    def pipe(self, x, top, bottom=GROUND - 1):
        self.solid[top][x], self.solid[top][x + 1] = gid(80), gid(81)
        for r in range(top + 1, bottom + 1):
            self.solid[r][x], self.solid[r][x + 1] = gid(82), gid(83)

    def lift_ceiling(self, room=6):
        """Clears the ceiling (rows 0-5) wherever a jump from the surface below would bump it: a
        jump lifts the head 5 rows, so every surface gets `room` free rows above it, also for a
        few columns on either side where the jump's arc passes."""
        tops = []
        for x in range(W):
            tops.append(next((r for r in range(6, GROUND + 1) if self.solid[r][x] is not None), GROUND))
        for x in range(W):
            if self.solid[5][x] is not None:
                continue                           # a wall or a hanging rock: joined to the roof
            for c in range(max(0, x - 3), min(W, x + 7)):
                for r in range(max(0, tops[x] - room), 6):
                    self.solid[r][c] = None

    # ---- blocks, pickups and spikes
    def block(self, x, r, drop="coin", look="box"):
        """A question block in cell (x, r). Keep two free rows under it (a walking hero would
        bump it otherwise) and none of the runner's jumps (pit edges, walls) right beside it."""
        self.blocks.append((x, r, drop, look))

    def magnet(self, x, r):
        """The coin magnet pickup, bobbing at the centre of cell (x, r)."""
        self.items.append(("magnet", x + 0.5, r + 0.5))

    def thorns(self, x0, x1, r=GROUND - 1):
        """Spike traps standing in row r (on the ground by default), one a cell, in the theme's
        look: the normal hero dies on them, a powered one blinks and must be off them before the
        blink ends (levelgen/hazards.py has the other hazards)."""
        self.hazards.append((x0, x1, r))

    # ---- bricks and enemies
    def brick(self, x, r, kind="brick", enemy=None):
        """A brick in cell (x, r): "brick" (the powered hero breaks it), "bomb" (a bump or a
        fireball lights its fuse) or "monster" (the powered hero lets its enemy out: `enemy`
        names the template, the mushroom by default). Bricks are solid like the ground."""
        props = [("BrickBlock.enemy", "string", enemy)] if enemy else []
        self.bricks.append((x, r, {"brick": "brick_block", "bomb": "brick_bomb", "monster": "brick_monster"}[kind],
                            props))

    def walker(self, template, x, r=GROUND - 1, face_right=False, speed=None):
        """An enemy placed in cell (x, r), standing on the row below: template "enemy_mushroom",
        "enemy_scorpion", "enemy_spike", "enemy_knight", "enemy_ghost" or "enemy_shell"; facing
        left (towards the hero) unless told."""
        cls = {"enemy_shell": "Enemy2", "enemy_spike": "Enemy3", "enemy_knight": "Enemy9",
               "enemy_ghost": "Enemy11"}.get(template, "Enemy1")
        props = [("%s.faceRight" % cls, "bool", face_right)]
        if speed is not None:
            props.append(("%s.speed" % cls, "float", speed))
        self.enemies.append((template, x, r, props))

    def spawner(self, kind, x, r=GROUND - 1, face_right=False, always=False):
        """An enemy spawner in cell (x, r): it creates its kind (mushroom, scorpion, shell, spike,
        ghost, knight) there once the camera's right edge comes near. `face_right` is handed on,
        except that a mushroom's is inverted (True sends a mushroom left)."""
        props = [("EnemySpawner.enemy", "string", kind), ("EnemySpawner.faceRight", "bool", face_right)]
        if always:
            props.append(("EnemySpawner.alwaysActive", "bool", True))
        self.enemies.append(("enemy_spawner", x, r, props))

    # ---- look
    def deco(self, x, r, which, hanging=False):
        g = gid(self.theme * 16 + 11 + which)
        self.decor[r][x] = g | (FLIP_V if hanging else 0)

    def on_ground(self, x, which):
        """A decoration standing on the ground surface of column x."""
        r = self.surface(x)
        if r is not None and r > 0:
            self.deco(x, r - 1, which)

    def surface(self, x, below=5):
        for r in range(below, BAND):
            if self.solid[r][x] is not None:
                return r
        return None

    def coin_row(self, x0, x1, r, placeholder=False):
        for x in range(x0, x1 + 1):
            (self.placeholders if placeholder else self.coins).append((x + 0.5, r + 0.5))

    def coin_arc(self, x0, x1, r, rise=2, placeholder=False):
        n = x1 - x0
        for i, x in enumerate(range(x0, x1 + 1)):
            t = (i / n) * 2 - 1 if n else 0
            y = r + 0.5 - rise * (1 - t * t)
            (self.placeholders if placeholder else self.coins).append((x + 0.5, round(y * 2) / 2))

    # ---- tiles
    def is_solid(self, r, c):
        if c < 0 or c >= W or r >= BAND:
            return True
        if r < 0:
            return self.solid[0][c] is not None
        return self.solid[r][c] is not None

    def tile(self, r, c):
        k = self.solid[r][c]
        if k is None:
            return 0
        if isinstance(k, int):
            return k
        base = self.theme * 16
        if k == "b":
            return gid(base + 9)
        top = not self.is_solid(r - 1, c)
        bottom = not self.is_solid(r + 1, c)
        left = not self.is_solid(r, c - 1)
        right = not self.is_solid(r, c + 1)
        if top:
            col = 0 if left == right else (2 if left else 3)
        elif bottom:
            col = 8 if left == right else (6 if left else 7)
        elif left and not right:
            col = 4
        elif right and not left:
            col = 5
        else:
            col = 1
        return gid(base + col)


