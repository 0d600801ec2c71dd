"""A tiny RGBA canvas with the primitives the generator needs."""
import math

from .palette import PALETTE
from .png import write_png

CLEAR = (0, 0, 0, 0)


def col(c, alpha=None):
    """Turn a palette key or a tuple into an RGBA tuple."""
    if c is None:
        return CLEAR
    if isinstance(c, str):
        if c == ".":
            return CLEAR
        r, g, b = PALETTE[c]
        return (r, g, b, 255 if alpha is None else alpha)
    if len(c) == 3:
        return (c[0], c[1], c[2], 255 if alpha is None else alpha)
    if alpha is not None:
        return (c[0], c[1], c[2], alpha)
    return tuple(c)


def mix(c1, c2, t):
    a = col(c1)
    b = col(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w = w
        self.h = h
        self.px = [col(fill)] * (w * h)

    # --- basic access -------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if not self.inside(x, y):
            return CLEAR
        return self.px[y * self.w + x]

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    def set(self, x, y, c, alpha=None):
        x = int(x)
        y = int(y)
        if self.inside(x, y):
            self.px[y * self.w + x] = col(c, alpha)

    def put(self, x, y, c, alpha=None):
        """Alpha-composite one pixel over what is there."""
        x = int(x)
        y = int(y)
        if not self.inside(x, y):
            return
        if isinstance(c, str) and c == ".":
            self.px[y * self.w + x] = CLEAR  # explicit erase
            return
        s = col(c, alpha)
        if s[3] == 255:
            self.px[y * self.w + x] = s
            return
        if s[3] == 0:
            return
        d = self.px[y * self.w + x]
        sa = s[3] / 255.0
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            self.px[y * self.w + x] = CLEAR
            return
        out = tuple(int(round((s[i] * sa + d[i] * da * (1 - sa)) / oa)) for i in range(3))
        self.px[y * self.w + x] = out + (int(round(oa * 255)),)

    # --- shapes ---------------------------------------------------------
    def rect(self, x, y, w, h, c, alpha=None):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.put(xx, yy, c, alpha)

    def hline(self, x0, x1, y, c):
        for x in range(int(x0), int(x1) + 1):
            self.put(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(int(y0), int(y1) + 1):
            self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx = abs(x1 - x0)
        dy = -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c, alpha=None):
        """Filled ellipse; centre may be fractional (pixel centres at +0.5)."""
        for y in range(int(cy - ry - 1), int(cy + ry + 2)):
            for x in range(int(cx - rx - 1), int(cx + rx + 2)):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(x, y, c, alpha)

    def ring(self, cx, cy, r0, r1, c, alpha=None):
        for y in range(int(cy - r1 - 1), int(cy + r1 + 2)):
            for x in range(int(cx - r1 - 1), int(cx + r1 + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    self.put(x, y, c, alpha)

    def rrect(self, x, y, w, h, r, c, alpha=None):
        """Filled rounded rectangle."""
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                px = xx + 0.5
                py = yy + 0.5
                qx = min(max(px, x + r), x + w - r)
                qy = min(max(py, y + r), y + h - r)
                if math.hypot(px - qx, py - qy) <= r:
                    self.put(xx, yy, c, alpha)

    def poly(self, pts, c, alpha=None):
        """Filled polygon by scanline (even-odd) using pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            fy = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                if (y0 <= fy < y1) or (y1 <= fy < y0):
                    xs.append(x0 + (fy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.put(x, y, c, alpha)

    def text_art(self, rows, x=0, y=0, keymap=None):
        """Stamp a grid of palette keys ('.' or ' ' = skip)."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                if keymap and ch in keymap:
                    c = keymap[ch]
                else:
                    c = ch
                self.put(x + i, y + j, c)

    # --- whole-image operations --------------------------------------
    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = list(self.px)
        return c

    def blit(self, other, x, y):
        for j in range(other.h):
            for i in range(other.w):
                p = other.px[j * other.w + i]
                if p[3]:
                    self.put(x + i, y + j, p)

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                c.px[j * w + i] = self.get(x + i, y + j)
        return c

    def flip_h(self):
        c = Canvas(self.w, self.h)
        for j in range(self.h):
            for i in range(self.w):
                c.px[j * self.w + i] = self.px[j * self.w + (self.w - 1 - i)]
        return c

    def recolor(self, mapping):
        """mapping: palette key -> palette key (or tuple)."""
        src = {col(k)[:3]: col(v) for k, v in mapping.items()}
        c = self.copy()
        for i, p in enumerate(c.px):
            if p[3] and p[:3] in src:
                n = src[p[:3]]
                c.px[i] = (n[0], n[1], n[2], p[3])
        return c

    def outlined(self, c="K", diagonal=False):
        """Return a copy with a 1-px outline around every opaque region."""
        out = self.copy()
        oc = col(c)
        for y in range(self.h):
            for x in range(self.w):
                if self.opaque(x, y):
                    continue
                nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
                if any(self.get(x + dx, y + dy)[3] > 128 for dx, dy in nb):
                    out.px[y * self.w + x] = oc
        return out

    def rimmed(self, light, outline="K"):
        """Return a copy whose pixels just inside the outline are `light`: a dark outline shows
        the object on a light backdrop and the light rim inside it shows it on a dark one. The
        outline is the outline-coloured pixels on the silhouette's edge (a shadow of the same
        colour inside it gets the rim too)."""
        out = self.copy()
        oc = col(outline)[:3]
        sides = ((1, 0), (-1, 0), (0, 1), (0, -1))

        def outer(x, y):
            p = self.get(x, y)
            return p[3] and p[:3] == oc and any(not self.opaque(x + dx, y + dy) for dx, dy in sides)

        for y in range(self.h):
            for x in range(self.w):
                if self.opaque(x, y) and not outer(x, y) and any(outer(x + dx, y + dy) for dx, dy in sides):
                    out.set(x, y, light)
        return out

    def shade(self, light, dark, base=None, depth=1):
        """Add top-left highlight and bottom-right shadow on opaque pixels
        (optionally only those of colour base)."""
        out = self.copy()
        bc = col(base)[:3] if base else None
        for y in range(self.h):
            for x in range(self.w):
                p = self.get(x, y)
                if not p[3] or (bc and p[:3] != bc):
                    continue
                edge_br = any(not self.opaque(x + d, y + d) or (bc and self.get(x + d, y + d)[:3] != bc)
                              for d in range(1, depth + 1))
                edge_tl = not self.opaque(x - 1, y - 1) or (bc and self.get(x - 1, y - 1)[:3] != bc)
                if edge_br and dark:
                    out.set(x, y, dark)
                elif edge_tl and light:
                    out.set(x, y, light)
        return out

    def scaled(self, n):
        c = Canvas(self.w * n, self.h * n)
        for y in range(c.h):
            sy = y // n
            for x in range(c.w):
                c.px[y * c.w + x] = self.px[sy * self.w + x // n]
        return c

    def opacity(self, a):
        c = self.copy()
        c.px = [(p[0], p[1], p[2], int(p[3] * a)) for p in c.px]
        return c

    def save(self, path):
        write_png(path, self.w, self.h, self.px)


def from_text(rows, keymap=None):
    h = len(rows)
    w = max(len(r) for r in rows)
    c = Canvas(w, h)
    c.text_art(rows, 0, 0, keymap)
    return c
