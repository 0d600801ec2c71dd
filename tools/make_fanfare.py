#!/usr/bin/env python3
"""Writes assets/sounds/fanfare.wav, the game-complete fanfare: a rising run of square-wave
notes over a pulsing bass, ending on a held major chord with a little vibrato. Synthesised here
from note numbers, so it can be made again or changed by editing the score below."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.71  # the level of the other effects, so the mixer's headroom holds for it too

# (start beat, length in beats, MIDI notes) at 150 beats a minute
BEAT = 60.0 / 150
SCORE = [
    (0.0, 0.5, [67]), (0.5, 0.5, [72]), (1.0, 0.5, [76]), (1.5, 0.5, [79]),
    (2.0, 0.75, [84]), (2.75, 0.25, [79]), (3.0, 0.5, [81]), (3.5, 0.5, [83]),
    (4.0, 3.0, [72, 76, 79, 84]),
]
BASS = [(b, 0.5, [48 if b < 4 else 36]) for b in (0, 1, 2, 3, 4)]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def voice(t, f, duty, vibrato):
    f *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * t)
    phase = (t * f) % 1.0
    return 1.0 if phase < duty else -1.0


def envelope(t, length):
    attack, release = 0.01, min(0.12, length * 0.4)
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0 - 0.25 * (t / length)


def render():
    total = (max(b + l for b, l, _ in SCORE) * BEAT) + 0.1
    out = [0.0] * int(total * RATE)
    for part, duty, gain in ((SCORE, 0.25, 0.5), (BASS, 0.5, 0.35)):
        for beat, length, notes in part:
            start, seconds = beat * BEAT, length * BEAT
            held = length > 1
            for note in notes:
                for i in range(int(seconds * RATE)):
                    t = i / RATE
                    s = voice(t, freq(note), duty, 0.006 if held else 0.0) * envelope(t, seconds)
                    out[int(start * RATE) + i] += s * gain / len(notes) ** 0.5
    top = max(abs(s) for s in out) or 1.0
    return [s / top * PEAK for s in out]


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets/sounds/fanfare.wav"
    samples = render()
    with wave.open(str(target), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))
    print(f"wrote {target} ({len(samples) / RATE:.2f} s)")


if __name__ == "__main__":
    main()
