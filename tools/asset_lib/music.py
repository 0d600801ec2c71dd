"""Looping chiptune tracks composed from note lists.

Notation: space-separated tokens 'NOTE:LEN' where LEN counts steps (an
eighth note) and NOTE is like C5, F#4, Bb3 or '-' for a rest.  Every
event is rendered into a buffer of exactly the loop length; anything that
rings past the end wraps to the start, so the loop is seamless.
"""
import math
import os

from .synth import RATE, freq, tone, noise_burst, mix_into, normalize, write_wav, PEAK


def parse(line):
    ev = []
    pos = 0
    for tok in line.split():
        n, l = tok.split(":")
        l = float(l)
        if n != "-":
            ev.append((pos, l, n))
        pos += l
    return ev, pos


def chord_bass(chords, pattern):
    """chords: list of (root_note, steps); pattern: offsets (semitones) per step in bar order."""
    out = []
    for root, steps in chords:
        for i in range(int(steps)):
            off = pattern[i % len(pattern)]
            if off is None:
                out.append("-:1")
                continue
            base = freq(root)
            out.append((base * 2 ** (off / 12.0), 1))
    return out


class Track:
    def __init__(self, bpm, steps_per_beat, total_steps):
        self.step = 60.0 / bpm / steps_per_beat
        self.total = total_steps
        self.n = int(round(total_steps * self.step * RATE))
        self.buf = [0.0] * self.n

    def at(self, pos):
        return int(round(pos * self.step * RATE))

    def voice(self, line, wave_fn="square", duty=0.5, vol=0.3, gate=0.92, octave=0, **kw):
        ev, length = parse(line)
        reps = max(1, int(round(self.total / length)))
        for r in range(reps):
            for (pos, l, n) in ev:
                f = freq(n) * 2 ** octave
                dur = l * self.step * gate
                mix_into(self.buf, tone(dur, f, wave_fn=wave_fn, duty=duty, **kw),
                         self.at(pos + r * length), vol, wrap=True)

    def freqs(self, seq, wave_fn="triangle", vol=0.3, gate=0.85, **kw):
        pos = 0
        for item in seq:
            if isinstance(item, str):
                pos += 1
                continue
            f, l = item
            mix_into(self.buf, tone(l * self.step * gate, f, wave_fn=wave_fn, **kw), self.at(pos), vol,
                     wrap=True)
            pos += l

    def drums(self, pattern, vol=0.25, seed=11):
        """pattern: string per step, e.g. 'k.h.s.h.' (k kick, s snare, h hat, o open hat, '.' rest)."""
        reps = int(round(self.total / len(pattern)))
        cache = {}
        for r in range(reps):
            for i, ch in enumerate(pattern):
                if ch == ".":
                    continue
                if ch not in cache:
                    if ch == "k":
                        cache[ch] = [a + b for a, b in zip(
                            tone(0.12, 150, 45, "sine", a=0.001, d=0.08, s=0.2, r=0.03, curve=0.4),
                            noise_burst(0.12, 0.15, seed=seed, lp_start=0.3, lp_end=0.05, d=0.02, s=0.0, r=0.01))]
                    elif ch == "s":
                        cache[ch] = [a + b for a, b in zip(
                            noise_burst(0.14, 0.8, seed=seed + 1, lp_start=0.7, lp_end=0.3, d=0.06, s=0.15, r=0.05),
                            tone(0.14, 220, 160, "triangle", d=0.05, s=0.1, r=0.05))]
                    elif ch == "h":
                        cache[ch] = noise_burst(0.03, 0.35, seed=seed + 2, lp_start=0.95, lp_end=0.9, d=0.015,
                                                s=0.2, r=0.01, hp=0.6)
                    elif ch == "o":
                        cache[ch] = noise_burst(0.1, 0.35, seed=seed + 3, lp_start=0.95, lp_end=0.9, d=0.05,
                                                s=0.3, r=0.03, hp=0.6)
                    elif ch == "t":  # soft tick for quiet tracks
                        cache[ch] = noise_burst(0.02, 0.2, seed=seed + 4, lp_start=0.6, lp_end=0.6, d=0.01,
                                                s=0.2, r=0.008, hp=0.5)
                mix_into(self.buf, cache[ch], self.at(r * len(pattern) + i), vol, wrap=True)

    def echo(self, delay_steps, fb=0.3):
        d = self.at(delay_steps)
        src = list(self.buf)
        for i in range(self.n):
            self.buf[i] += fb * src[(i - d) % self.n]

    def finish(self):
        mean = sum(self.buf) / self.n
        b = [v - mean for v in self.buf]
        return normalize(b, PEAK)


def bass_line(chords, pattern, octave_note="3"):
    """Turn chord names into a step line: pattern of 'R','5','8','3' or '-' per step."""
    iv = {"R": 0, "3": 4, "m": 3, "5": 7, "8": 12, "6": 9, "b7": 10}
    toks = []
    for ch, steps in chords:
        minor = ch.endswith("m")
        root = ch[:-1] if minor else ch
        for i in range(steps):
            p = pattern[i % len(pattern)]
            if p == "-":
                toks.append("-:1")
                continue
            semis = iv["m" if (p == "3" and minor) else p]
            toks.append(_transpose(root + octave_note, semis) + ":1")
    return " ".join(toks)


NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def _transpose(note, semis):
    n, o = note[:-1], int(note[-1])
    idx = {"Db": 1, "Eb": 3, "Gb": 6, "Ab": 8, "Bb": 10}.get(n)
    if idx is None:
        idx = NAMES.index(n)
    m = idx + semis + 12 * o
    return NAMES[m % 12] + str(m // 12)


def arp_line(chords, steps_each=1, octave="4", shape=("R", "3", "5", "8")):
    iv = {"R": 0, "3": 4, "m": 3, "5": 7, "8": 12}
    toks = []
    for ch, steps in chords:
        minor = ch.endswith("m")
        root = ch[:-1] if minor else ch
        for i in range(0, steps, steps_each):
            p = shape[(i // steps_each) % len(shape)]
            semis = iv["m" if (p == "3" and minor) else p]
            toks.append(_transpose(root + octave, semis) + ":%d" % steps_each)
    return " ".join(toks)


# ------------------------------------------------------------------ land
def land():
    melody = (
        # A
        "C5:1 E5:1 G5:2 E5:1 G5:1 C6:2 "
        "A5:2 G5:1 E5:1 C5:2 E5:2 "
        "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2 "
        "G5:3 F5:1 E5:2 D5:2 "
        "C5:1 E5:1 G5:2 E5:1 G5:1 C6:2 "
        "D6:2 C6:1 A5:1 G5:2 E5:2 "
        "F5:2 A5:2 G5:2 B5:2 "
        "C6:6 -:2 "
        # B
        "A5:1 A5:1 C6:2 A5:2 F5:2 "
        "B5:1 B5:1 D6:2 B5:2 G5:2 "
        "G5:2 E5:2 B5:2 G5:2 "
        "A5:3 B5:1 C6:2 E6:2 "
        "F6:2 E6:1 D6:1 C6:2 A5:2 "
        "B5:2 A5:1 G5:1 D6:2 B5:2 "
        "C6:2 G5:2 E5:2 G5:2 "
        "C6:2 -:2 G5:2 -:2"
    )
    chords = [("C", 8), ("Am", 8), ("F", 8), ("G", 8), ("C", 8), ("Am", 8), ("F", 4), ("G", 4), ("C", 8),
              ("F", 8), ("G", 8), ("Em", 8), ("Am", 8), ("F", 8), ("G", 8), ("C", 8), ("C", 4), ("G", 4)]
    t = Track(176, 2, 128)
    t.voice(melody, "square", duty=0.25, vol=0.32, gate=0.85, d=0.06, s=0.55, r=0.02)
    t.voice(bass_line(chords, ["R", "-", "5", "-", "8", "-", "5", "R"], "3"), "triangle", vol=0.5,
            gate=0.8, s=0.8)
    t.voice(arp_line(chords, 1, "4", ("R", "5", "3", "5")), "square", duty=0.125, vol=0.08, gate=0.6,
            s=0.4, d=0.03)
    t.drums("k.h.s.hkk.h.s.h." * 7 + "k.h.s.s.s.sss.ss", vol=0.3)
    return t.finish()


# ------------------------------------------------------------------ cave
def cave():
    chords = [("Am", 8), ("Am", 8), ("F", 8), ("E", 8), ("Am", 8), ("Dm", 8), ("F", 8), ("E", 8),
              ("Am", 8), ("G", 8), ("F", 8), ("E", 8), ("Dm", 8), ("F", 8), ("E", 8), ("E", 8)]
    melody = (
        "A4:3 C5:1 E5:4 "
        "D5:2 C5:2 B4:2 C5:2 "
        "A4:4 -:2 C5:2 "
        "B4:4 G#4:4 "
        "A4:3 C5:1 E5:4 "
        "F5:2 E5:2 D5:2 A4:2 "
        "C5:3 D5:1 E5:2 F5:2 "
        "E5:6 -:2 "
        "A5:3 G5:1 E5:4 "
        "G5:3 F5:1 D5:4 "
        "F5:2 E5:2 C5:2 A4:2 "
        "B4:4 E5:4 "
        "D5:2 F5:2 A5:2 F5:2 "
        "E5:2 C5:2 A4:4 "
        "B4:2 C5:2 D5:2 G#4:2 "
        "A4:4 -:2 E4:2"
    )
    t = Track(168, 2, 128)
    t.voice(melody, "square", duty=0.125, vol=0.3, gate=0.95, a=0.02, d=0.2, s=0.5, r=0.06, vib=0.008,
            vib_rate=5.0)
    t.voice(bass_line(chords, ["R", "R", "5", "R", "8", "R", "5", "3"], "2"), "triangle", vol=0.55,
            gate=0.7, s=0.8)
    t.voice(arp_line(chords, 1, "4", ("R", "3", "5", "8", "5", "3", "R", "3")), "triangle", vol=0.12,
            gate=0.5, s=0.3, d=0.05)
    t.drums("k...t.t.s...t.tt" * 8, vol=0.26)
    t.echo(3, 0.28)
    return t.finish()


# ------------------------------------------------------------------ water
def water():
    # 3/4 time, 6 steps per bar (eighths), 16 bars
    chords = [("F", 6), ("Dm", 6), ("Bb", 6), ("C", 6), ("F", 6), ("Am", 6), ("Bb", 6), ("C", 6),
              ("Dm", 6), ("Am", 6), ("Bb", 6), ("F", 6), ("Gm", 6), ("C", 6), ("F", 6), ("C", 6)]
    chords = [(c.replace("Gm", "Gm"), s) for c, s in chords]
    melody = (
        "A5:4 C6:2 "
        "A5:3 F5:1 D5:2 "
        "D5:4 F5:2 "
        "E5:6 "
        "F5:2 A5:2 C6:2 "
        "E6:3 D6:1 C6:2 "
        "D6:2 Bb5:2 G5:2 "
        "C6:6 "
        "D6:3 C6:1 A5:2 "
        "C6:3 A5:1 E5:2 "
        "F5:2 G5:2 A5:2 "
        "A5:6 "
        "Bb5:3 A5:1 G5:2 "
        "E5:3 F5:1 G5:2 "
        "F5:6 "
        "-:2 C5:2 E5:2"
    )
    t = Track(138, 2, 96)
    t.voice(melody, "triangle", vol=0.45, gate=0.95, a=0.03, d=0.2, s=0.7, r=0.08, vib=0.012, vib_rate=4.5)
    t.voice(melody, "square", duty=0.125, vol=0.06, gate=0.9, a=0.03, d=0.2, s=0.5, r=0.08, octave=-1)
    t.voice(bass_line(chords, ["R", "-", "5", "-", "8", "-"], "2"), "triangle", vol=0.5, gate=0.9, s=0.8)
    t.voice(arp_line(chords, 2, "4", ("R", "3", "5")), "square", duty=0.25, vol=0.07, gate=0.5,
            a=0.01, s=0.3)
    t.drums("k.t.t." * 16, vol=0.18)
    t.echo(3, 0.3)
    return t.finish()


# ------------------------------------------------------------------ menu
def menu():
    chords = [("G", 8), ("C", 8), ("D", 8), ("G", 8), ("Em", 8), ("C", 8), ("A", 4), ("D", 4), ("G", 8),
              ("C", 8), ("D", 8), ("Bm", 8), ("Em", 8), ("C", 8), ("D", 8), ("G", 4), ("D", 4)]
    melody = (
        "D5:1 G5:1 B5:2 A5:1 G5:1 D5:2 "
        "E5:2 G5:2 C6:2 B5:2 "
        "A5:2 F#5:1 G5:1 A5:2 D6:2 "
        "B5:4 G5:2 -:2 "
        "E5:1 G5:1 B5:2 E6:2 D6:2 "
        "C6:2 B5:1 A5:1 G5:2 E5:2 "
        "A5:2 C#6:2 D6:2 F#5:2 "
        "G5:6 -:2 "
        "E6:2 D6:1 C6:1 G5:2 E5:2 "
        "F#5:2 A5:2 D6:2 C6:2 "
        "B5:3 A5:1 F#5:2 D5:2 "
        "G5:3 A5:1 B5:2 E5:2 "
        "C6:2 B5:1 A5:1 E6:2 C6:2 "
        "D6:3 C6:1 A5:2 F#5:2 "
        "G5:4 B5:2 A5:2"
    )
    t = Track(152, 2, 120)
    t.voice(melody, "square", duty=0.5, vol=0.22, gate=0.8, d=0.05, s=0.5, r=0.02)
    t.voice(bass_line(chords, ["R", "-", "5", "-", "R", "-", "5", "-"], "3"), "triangle", vol=0.55,
            gate=0.6, s=0.8)
    t.voice(arp_line(chords, 2, "4", ("R", "3", "5", "3")), "triangle", vol=0.16, gate=0.5, s=0.4)
    t.drums("k.h.s.h.", vol=0.22)
    return t.finish()


TRACKS = {"land": land, "cave": cave, "water": water, "menu": menu}


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, fn in TRACKS.items():
        write_wav(os.path.join(folder, name + ".wav"), fn())
