"""Hop, the hero: a small round fellow in a teal cap with an orange brim
and an orange bobble. Drawn from parts so every pose stays on-model."""
from .canvas import Canvas

# colour schemes per look
SCHEMES = {
    "normal": dict(cap="T", cap_hi="c", cap_lo="t", brim="O", brim_lo="o", pom="O", pom_hi="Y",
                   skin="B", skin_lo="h", shirt="O", shirt_hi="Y", shirt_lo="o",
                   boot="N", boot_lo="n", glove="W", belt=None, strap=None),
    "powered": dict(cap="T", cap_hi="c", cap_lo="t", brim="O", brim_lo="o", pom="O", pom_hi="Y",
                    skin="B", skin_lo="h", shirt="O", shirt_hi="Y", shirt_lo="o",
                    boot="N", boot_lo="n", glove="W", belt="t", strap=None),
    "bomb": dict(cap="k", cap_hi="g", cap_lo="K", brim="R", brim_lo="r", pom="R", pom_hi="Y",
                 skin="B", skin_lo="h", shirt="g", shirt_hi="G", shirt_lo="k",
                 boot="k", boot_lo="K", glove="y", belt="r", strap="N"),
}


def _layer(w, h):
    return Canvas(w, h)


def _body(w, h, s, tall, bob, squash=0, face_dx=0):
    """Round head-body in skin colour with the shirt below. Returns layer."""
    L = _layer(w, h)
    cx = 7.5
    top = 3 + bob + squash
    L.ellipse(cx, (top + 14 + bob) / 2.0, 5.6 + 0.4 * squash, (14 + bob - top) / 2.0, s["skin"])
    shirt_y = top + 8
    if tall:
        L.ellipse(cx, 15.5 + bob, 5.2, 5.8, s["skin"])
        L.rect(3, 10 + bob, 10, 6, s["skin"])
        shirt_y = top + 8
    for y in range(shirt_y, h):
        for x in range(w):
            if L.opaque(x, y):
                L.set(x, y, s["shirt"])
    L = L.shade(None, s["shirt_lo"], base=s["shirt"])
    L = L.shade(None, s["skin_lo"], base=s["skin"])
    for x in range(w):
        if L.opaque(x, shirt_y) and x < 9:
            L.set(x, shirt_y, s["shirt_hi"])
    if s["belt"]:
        by = shirt_y + 5
        for x in range(w):
            if L.opaque(x, by):
                L.set(x, by, s["belt"])
        L.set(9, by, "y")
    if s["strap"]:
        for i in range(6):
            x, y = 11 - i, shirt_y + i
            if L.opaque(x, y):
                L.set(x, y, s["strap"])
        L.rect(3, shirt_y + 5, 3, 3, s["strap"])
        L.set(4, shirt_y + 6, "y")
    return L, top, shirt_y


def _cap(w, h, s, top, front=False, dx=0):
    L = _layer(w, h)
    cx = 7.5
    # dome sitting on the top of the head
    L.ellipse(cx - 0.5, top + 2.0, 5.8, 3.2, s["cap"])
    for y in range(top + 2, h):
        for x in range(w):
            L.set(x, y, ".")
    if front:
        L.hline(1, 13, top + 2, s["brim"])
        L.hline(2, 12, top + 2, s["brim"])
    else:
        L.hline(1, 6, top + 2, s["cap_lo"])
        L.hline(7, 14, top + 2, s["brim"])
    L = L.shade(s["cap_hi"], None, base=s["cap"])
    # cap emblem: a little orange diamond
    ex = 6 if front else 8
    L.set(ex, top, s["brim"])
    # bobble on top
    px = 6 if front else 5
    py = max(top - 2, 1)
    L.rect(px, py, 2, 2, s["pom"])
    L.set(px, py, s["pom_hi"])
    return L.outlined()


def _blob(w, h, pts, c, lo=None):
    L = _layer(w, h)
    for (x, y, ww, hh) in pts:
        L.rect(x, y, ww, hh, c)
    if lo:
        L = L.shade(None, lo, base=c)
    return L.outlined()


def _face(C, s, top, eyes, mouth, face_dx=0, front=False, tall=False):
    ey = int(top + 4)
    ex = [5, 9] if front else [8, 11]
    for x in ex:
        if eyes == "open":
            C.set(x, ey, "K")
            C.set(x, ey + 1, "K")
        elif eyes == "blink":
            C.set(x, ey + 1, "K")
            C.set(x - 1 if front or x == ex[0] else x, ey + 1, "K")
        elif eyes == "wide":
            C.set(x, ey - 1, "K")
            C.set(x, ey, "K")
            C.set(x, ey + 1, "K")
        elif eyes == "x":
            for dx, dy in ((-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)):
                C.set(x + dx, ey + dy, "K")
    # rosy cheek
    if front:
        pass
    else:
        C.set(6, ey + 2, "p")
        C.set(7, ey + 2, "p")
    my = ey + 2
    mx = 7 if front else 9
    if mouth == "smile":
        C.set(mx, my + 1, "r")
        C.set(mx + 1, my + 1, "r")
        C.set(mx + 2, my, "r")
    elif mouth == "open":
        C.set(mx, my + 1, "r")
        C.set(mx + 1, my + 1, "r")
        C.set(mx, my + 2, "r")
        C.set(mx + 1, my + 2, "R")
    elif mouth == "o":
        C.set(mx, my + 1, "K")
        C.set(mx + 1, my + 1, "K")
        C.set(mx, my + 2, "r")
        C.set(mx + 1, my + 2, "r")
    elif mouth == "flat":
        C.set(mx, my + 1, "r")
        C.set(mx + 1, my + 1, "r")


def make_frame(look, pose, step=0):
    s = SCHEMES[look]
    tall = look != "normal"
    w, h = 16, (24 if tall else 16)
    C = _layer(w, h)
    foot_y = h - 3
    hy = 13 if tall else 11   # hand height at rest
    bob = 0
    eyes, mouth = "open", "smile"
    back_foot, front_foot = (3, foot_y), (9, foot_y)
    back_arm = None
    arm = (11, hy)
    squash = 0
    face_dx = 0
    if pose == "idle":
        squash = step
        eyes = "open" if step == 0 else "blink"
        arm = (11, hy + step)
    elif pose == "run":
        bob = [0, -1, 0, -1][step]
        fy = foot_y
        if step == 0:
            back_foot, front_foot = (1, fy - 1), (11, fy)
            arm, back_arm = (4, hy + bob), (12, hy - 1 + bob)
        elif step == 1:
            back_foot, front_foot = (4, fy - 2 + bob), (8, fy)
            arm = (8, hy + bob)
        elif step == 2:
            back_foot, front_foot = (11, fy - 0), (1, fy - 1)
            arm, back_arm = (12, hy - 1 + bob), (3, hy + bob)
        else:
            back_foot, front_foot = (8, fy), (4, fy - 2 + bob)
            arm = (7, hy + bob)
    elif pose == "jump":
        bob = -1
        back_foot, front_foot = (2, foot_y - 1), (10, foot_y - 2)
        arm = (12, 1)
        back_arm = (2, hy - 1)
        mouth = "open"
    elif pose == "fall":
        bob = -1
        back_foot, front_foot = (3, foot_y), (10, foot_y)
        arm, back_arm = (13, 4), (1, 4)
        eyes = "wide"
        mouth = "o"
    elif pose == "swim":
        bob = [0, -1, -1, 0][step]
        arm = [(12, 5), (13, 8 + bob), (11, hy + 1), (6, hy + 1)][step]
        back_arm = [(2, hy + 1), (1, hy - 2), (2, hy - 4), (3, hy)][step]
        back_foot = [(0, foot_y - 1), (1, foot_y), (0, foot_y - 2), (1, foot_y)][step]
        front_foot = [(5, foot_y), (4, foot_y - 1), (5, foot_y), (4, foot_y - 2)][step]
    elif pose == "swimidle":
        arm = (12, hy - 1)
        back_arm = (2, hy - 1)
        back_foot, front_foot = (2, foot_y - 1), (7, foot_y)
        mouth = "flat"
    # back foot, back arm, body, face, cap, front foot, front arm
    C.blit(_blob(w, h, [(back_foot[0], back_foot[1], 4, 2)], s["boot_lo"]), 0, 0)
    if back_arm:
        C.blit(_blob(w, h, [(back_arm[0], back_arm[1], 2, 2)], s["skin_lo"] if look != "bomb" else "G"), 0, 0)
    body, top, shirt_y = _body(w, h, s, tall, bob, squash, face_dx)
    C.blit(body.outlined(), 0, 0)
    _face(C, s, top, eyes, mouth, face_dx)
    C.blit(_cap(w, h, s, top), 0, 0)
    C.blit(_blob(w, h, [(front_foot[0], front_foot[1], 4, 2)], s["boot"], s["boot_lo"]), 0, 0)
    C.blit(_blob(w, h, [(arm[0], arm[1], 2, 2)], s["glove"]), 0, 0)
    return C


def make_dead():
    s = SCHEMES["normal"]
    w, h = 16, 16
    C = _layer(w, h)
    # facing the player, feet out, arms thrown up
    C.blit(_blob(w, h, [(3, 13, 3, 2)], s["boot"], s["boot_lo"]), 0, 0)
    C.blit(_blob(w, h, [(10, 13, 3, 2)], s["boot"], s["boot_lo"]), 0, 0)
    body, top, _ = _body(w, h, s, False, 0)
    C.blit(body.outlined(), 0, 0)
    _face(C, s, top, "x", "o", front=True)
    C.blit(_cap(w, h, s, top, front=True), 0, 0)
    C.blit(_blob(w, h, [(1, 8, 2, 2)], s["glove"]), 0, 0)
    C.blit(_blob(w, h, [(13, 8, 2, 2)], s["glove"]), 0, 0)
    return C


def all_hero_sprites():
    out = {}
    for look in ("normal", "powered", "bomb"):
        out["hero/%s_idle_0" % look] = make_frame(look, "idle", 0)
        out["hero/%s_idle_1" % look] = make_frame(look, "idle", 1)
        for i in range(4):
            out["hero/%s_run_%d" % (look, i)] = make_frame(look, "run", i)
        out["hero/%s_jump" % look] = make_frame(look, "jump")
        out["hero/%s_fall" % look] = make_frame(look, "fall")
        for i in range(4):
            out["hero/%s_swim_%d" % (look, i)] = make_frame(look, "swim", i)
        out["hero/%s_swimidle" % look] = make_frame(look, "swimidle")
    out["hero/dead"] = make_dead()
    return out
