"""Tiny deterministic chiptune synthesizer (standard library only)."""
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 10 ** (-3.0 / 20.0)  # -3 dBFS

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def freq(name):
    """'A4' -> 440.0; accepts sharps/flats like 'F#3', 'Bb4'."""
    n, octv = name[:-1], int(name[-1])
    midi = 12 * (octv + 1) + NOTE_INDEX[n]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def saw(phase):
    return 2 * (phase % 1.0) - 1


class Noise:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def __call__(self):
        return self.r.uniform(-1.0, 1.0)


def env_adsr(t, dur, a=0.005, d=0.08, s=0.6, r=0.03):
    """Envelope value at time t of a note that lasts dur seconds."""
    if t < 0 or t >= dur:
        return 0.0
    if t < a:
        v = t / a
    elif t < a + d:
        v = 1.0 - (1.0 - s) * (t - a) / d
    else:
        v = s
    rel_start = max(0.0, dur - r)
    if t > rel_start:
        v *= max(0.0, (dur - t) / r)
    return v


def tone(dur, f0, f1=None, wave_fn="square", duty=0.5, vol=1.0, a=0.003, d=0.05, s=0.7, r=0.02,
         vib=0.0, vib_rate=6.0, curve=1.0):
    """One note with optional pitch glide f0->f1 and vibrato."""
    n = int(dur * RATE)
    out = [0.0] * n
    ph = 0.0
    f1 = f0 if f1 is None else f1
    for i in range(n):
        t = i / RATE
        k = (t / dur) ** curve if dur > 0 else 0
        f = f0 + (f1 - f0) * k
        if vib:
            f *= 1.0 + vib * math.sin(2 * math.pi * vib_rate * t)
        ph += f / RATE
        if wave_fn == "square":
            v = square(ph, duty)
        elif wave_fn == "triangle":
            v = triangle(ph)
        elif wave_fn == "sine":
            v = math.sin(2 * math.pi * ph)
        else:
            v = saw(ph)
        out[i] = v * vol * env_adsr(t, dur, a, d, s, r)
    return out


def noise_burst(dur, vol=1.0, seed=1, lp_start=1.0, lp_end=0.1, a=0.001, d=0.05, s=0.3, r=0.05,
                hp=0.0, step=1):
    """Noise through a one-pole low-pass whose coefficient glides."""
    n = int(dur * RATE)
    nz = Noise(seed)
    out = [0.0] * n
    y = 0.0
    prev_in = 0.0
    hy = 0.0
    v = 0.0
    for i in range(n):
        t = i / RATE
        if i % step == 0:
            v = nz()
        k = lp_start + (lp_end - lp_start) * (i / max(1, n - 1))
        y += k * (v - y)
        o = y
        if hp:
            hy = hp * (hy + o - prev_in)
            prev_in = o
            o = hy
        out[i] = o * vol * env_adsr(t, dur, a, d, s, r)
    return out


def mix_into(buf, src, offset, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(src):
        j = offset + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += v * gain


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(dur):
    return [0.0] * int(dur * RATE)


def lowpass(buf, k, wrap=False):
    out = [0.0] * len(buf)
    y = buf[-1] if wrap else 0.0
    passes = 2 if wrap else 1
    for _ in range(passes):
        for i, v in enumerate(buf):
            y += k * (v - y)
            out[i] = y
    return out


def normalize(buf, peak=PEAK):
    m = max(1e-9, max(abs(v) for v in buf))
    g = peak / m
    return [v * g for v in buf]


def remove_dc(buf):
    mean = sum(buf) / max(1, len(buf))
    return [v - mean for v in buf]


def fade(buf, fin=0.002, fout=0.01):
    n = len(buf)
    a = int(fin * RATE)
    b = int(fout * RATE)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    return buf


def write_wav(path, buf):
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def write_effects(folder, sounds):
    """Writes each effect of `sounds` (name -> function) as folder/name.wav, finished alike:
    no DC offset, normalised, with short fades against clicks."""
    os.makedirs(folder, exist_ok=True)
    for name, fn in sounds.items():
        buf = fade(normalize(remove_dc(fn())), 0.002, 0.012)
        write_wav(os.path.join(folder, name + ".wav"), buf)
