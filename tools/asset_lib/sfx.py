"""Sound effects, all synthesized."""
from .synth import RATE, tone, noise_burst, mix_into, concat, silence, freq, write_effects


def _buf(dur):
    return [0.0] * int(dur * RATE)


def coin():
    a = tone(0.07, freq("B5"), duty=0.25, s=0.8, r=0.01)
    b = tone(0.32, freq("E6"), duty=0.25, d=0.25, s=0.15, r=0.08)
    return concat(a, b)


def jump():
    return tone(0.17, 260, 720, duty=0.5, d=0.1, s=0.5, r=0.05, curve=0.6)


def powerup():
    notes = ["C5", "E5", "G5", "C6", "D5", "F#5", "A5", "D6", "E5", "G#5", "B5", "E6"]
    parts = []
    for i, n in enumerate(notes):
        parts.append(tone(0.055, freq(n), duty=0.25 if i % 2 else 0.5, s=0.8, r=0.01))
    parts.append(tone(0.25, freq("E6"), duty=0.25, d=0.2, s=0.2, r=0.06, vib=0.01))
    return concat(*parts)


def brick():
    b = _buf(0.3)
    mix_into(b, noise_burst(0.28, 1.0, seed=3, lp_start=0.9, lp_end=0.2, d=0.08, s=0.25, r=0.1, step=2), 0)
    mix_into(b, noise_burst(0.12, 0.8, seed=4, lp_start=0.5, lp_end=0.3, d=0.03, s=0.3, step=6),
             int(0.05 * RATE))
    mix_into(b, tone(0.09, 180, 70, "triangle", d=0.05, s=0.3), 0, 0.8)
    return b


def bump():
    b = _buf(0.16)
    mix_into(b, tone(0.15, 160, 55, "triangle", d=0.08, s=0.3, r=0.05), 0)
    mix_into(b, noise_burst(0.05, 0.4, seed=5, lp_start=0.2, lp_end=0.05, d=0.03, s=0.2), 0)
    return b


def page():
    b = noise_burst(0.22, 1.0, seed=6, lp_start=0.25, lp_end=0.6, a=0.09, d=0.05, s=0.6, r=0.08, hp=0.9)
    return b


def explosion():
    b = _buf(0.9)
    mix_into(b, noise_burst(0.88, 1.0, seed=7, lp_start=0.6, lp_end=0.02, a=0.002, d=0.3, s=0.3, r=0.45,
                            step=2), 0)
    mix_into(b, tone(0.5, 90, 35, "sine", d=0.3, s=0.3, r=0.2), 0, 0.9)
    return b


def stomp():
    b = _buf(0.14)
    mix_into(b, tone(0.12, 520, 140, duty=0.5, d=0.06, s=0.4, r=0.04), 0, 0.8)
    mix_into(b, noise_burst(0.04, 0.6, seed=8, lp_start=0.7, lp_end=0.3, d=0.02, s=0.2), 0)
    return b


def kick():
    """A shell kicked away: a hard thwack and a quick rising whoosh."""
    b = _buf(0.2)
    mix_into(b, noise_burst(0.05, 1.0, seed=11, lp_start=0.9, lp_end=0.4, d=0.02, s=0.2), 0)
    mix_into(b, tone(0.05, 260, 120, "triangle", d=0.03, s=0.3), 0, 0.9)
    mix_into(b, tone(0.14, 380, 900, duty=0.25, d=0.08, s=0.3, r=0.04, curve=0.5), int(0.03 * RATE), 0.6)
    return b


def knock():
    """An enemy knocked off: a hollow bonk that drops away."""
    b = _buf(0.3)
    mix_into(b, tone(0.28, 700, 160, duty=0.5, d=0.1, s=0.4, r=0.1, curve=0.8), 0, 0.8)
    mix_into(b, noise_burst(0.03, 0.5, seed=12, lp_start=0.6, lp_end=0.3, d=0.02, s=0.2), 0)
    return b


def clang():
    """A fireball or a boot on armour: a bright metallic ring."""
    b = _buf(0.35)
    for f, v in ((1450, 0.6), (2230, 0.4), (3170, 0.25)):
        mix_into(b, tone(0.33, f, f * 0.98, "sine", d=0.25, s=0.15, r=0.08), 0, v)
    mix_into(b, noise_burst(0.02, 0.6, seed=13, lp_start=0.95, lp_end=0.8, d=0.01, s=0.2, hp=0.7), 0)
    return b


def fireball():
    b = _buf(0.14)
    mix_into(b, tone(0.12, 1100, 300, duty=0.25, d=0.05, s=0.4, r=0.04, curve=0.5), 0, 0.7)
    mix_into(b, noise_burst(0.13, 0.5, seed=9, lp_start=0.8, lp_end=0.2, d=0.05, s=0.3), 0)
    return b


def bomb():
    """A bomb lobbed: a soft hollow toss and the fuse's fizz."""
    b = _buf(0.26)
    mix_into(b, tone(0.1, 240, 420, "triangle", d=0.06, s=0.4, r=0.03, curve=0.7), 0, 0.9)
    mix_into(b, noise_burst(0.22, 0.45, seed=10, lp_start=0.95, lp_end=0.7, a=0.01, d=0.05, s=0.5, r=0.08, hp=0.8),
             int(0.04 * RATE))
    return b


def die():
    seq = [("B5", 0.1), ("F6", 0.1), ("F6", 0.12), ("F6", 0.15), ("E6", 0.15), ("D6", 0.15),
           ("C6", 0.15), ("G5", 0.15), ("E5", 0.15), ("C5", 0.4)]
    parts = [silence(0.05)]
    for n, d in seq:
        parts.append(tone(d, freq(n), duty=0.5, s=0.7, r=0.02))
    lead = concat(*parts)
    b = [0.0] * len(lead)
    mix_into(b, lead, 0, 0.8)
    mix_into(b, tone(len(lead) / RATE * 0.9, freq("G3"), freq("C3"), "triangle", s=0.8, r=0.1),
             int(0.4 * RATE), 0.5)
    return b


def flag():
    seq = [("G4", 0.09), ("C5", 0.09), ("E5", 0.09), ("G5", 0.09), ("C6", 0.09), ("E6", 0.09),
           ("G6", 0.3), ("E6", 0.3),
           ("Ab4", 0.09), ("C5", 0.09), ("Eb5", 0.09), ("Ab5", 0.09), ("C6", 0.09), ("Eb6", 0.09),
           ("Ab6", 0.3), ("Eb6", 0.3),
           ("Bb4", 0.09), ("D5", 0.09), ("F5", 0.09), ("Bb5", 0.09), ("D6", 0.09), ("F6", 0.09),
           ("Bb6", 0.3), ("Bb6", 0.1), ("Bb6", 0.1), ("Bb6", 0.1), ("C7", 0.6)]
    seq = [(n, d * 0.62) for n, d in seq]
    parts = [tone(d, freq(n), duty=0.25, s=0.7, r=0.02) for n, d in seq]
    lead = concat(*parts)
    b = [0.0] * (len(lead) + int(0.1 * RATE))
    mix_into(b, lead, 0, 0.7)
    t = 0
    for root, dur in (("C3", 0.84 * 0.62), ("Ab2", 0.84 * 0.62), ("Bb2", 1.14 * 0.62), ("C3", 0.6 * 0.62)):
        mix_into(b, tone(dur, freq(root), wave_fn="triangle", s=0.9, r=0.05), t, 0.6)
        t += int(dur * RATE)
    return b


def click():
    b = _buf(0.05)
    mix_into(b, tone(0.035, 1500, 900, duty=0.5, d=0.02, s=0.3, r=0.01), 0, 0.8)
    return b


SOUNDS = {
    "coin": coin, "jump": jump, "powerup": powerup, "brick": brick, "bump": bump, "page": page,
    "explosion": explosion, "stomp": stomp, "fireball": fireball, "bomb": bomb, "kick": kick, "knock": knock, "clang": clang, "die": die, "flag": flag, "click": click,
}


def write_all(folder):
    write_effects(folder, SOUNDS)
