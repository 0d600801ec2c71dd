"""The checkpoint: a short post with a pennant, grey until the hero passes it, then green.

Half the end flag's height and a pennant in place of its banner, so the two never read alike."""
from .canvas import Canvas


def post():
    # Two tiles tall, drawn as one 8x32 strip: a dark wooden post on a small stone foot.
    c = Canvas(8, 32)
    for y in range(2, 28):
        c.set(3, y, "n")
        c.set(4, y, "N")
    c.rect(1, 28, 6, 4, "g")
    c.hline(1, 6, 28, "G")
    c.ellipse(3.5, 1.5, 1.6, 1.6, "G")
    return c.outlined()


def pennant(lit):
    # A triangle flying right from the post's top; a white tick once lit.
    c = Canvas(16, 12)
    body, dark = ("E", "e") if lit else ("g", "k")
    c.poly([(0, 1), (14, 5.5), (0, 10)], body)
    c = c.shade("l" if lit else "G", dark)
    if lit:
        for x, y in ((3, 6), (4, 7), (5, 6), (6, 5), (7, 4)):
            c.set(x, y, "W")
    return c.outlined()


def all_sprites():
    return {
        "checkpoint/post": post(),
        "checkpoint/pennant_off": pennant(False),
        "checkpoint/pennant_on": pennant(True),
    }
