"""Contact sheets for eyeballing the art."""
from .canvas import Canvas


def sheet(sprites, scale=4, cols=8, bg=(0x8c, 0xc8, 0xf0, 255), pad=2):
    items = list(sprites.items())
    cw = max(c.w for _, c in items) + pad
    ch = max(c.h for _, c in items) + pad
    rows = (len(items) + cols - 1) // cols
    S = Canvas(cols * cw, rows * ch, bg)
    for i, (_, c) in enumerate(items):
        x = (i % cols) * cw + pad // 2
        y = (i // cols) * ch + pad // 2
        # checker so transparency shows
        S.blit(c, x, y)
    return S.scaled(scale)
