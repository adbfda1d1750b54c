#!/usr/bin/env python3
"""Synthesises the shooter's sound effects as mono 16-bit WAV files.

    tools/sounds/make_sounds.py              writes assets/Audio/hit.wav, combine0..7.wav
    tools/sounds/make_sounds.py --out DIR    writes them into DIR

hit       a soft, short "thock" for a landing brick (a falling low tone over a muffled tap)
combineN  a bell-like chime for merge chain step N, rising along a C major scale from C5

Output is deterministic: the same script writes the same bytes.
"""

import argparse
import math
import os
import struct
import wave

RATE = 44100
PEAK = 0.8  # of full scale: headroom when several effects overlap

# C major from C5 to C6 (semitones above C5).
SCALE_STEPS = [0, 2, 4, 5, 7, 9, 11, 12]
C5 = 523.251


class Noise:
    """A small linear congruential generator: white noise in [-1, 1), same every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(t, duration, attack, decay):
    """Quick raised-cosine attack, exponential decay, and a short fade to exact silence."""
    if t < attack:
        rise = 0.5 - 0.5 * math.cos(math.pi * t / attack)
    else:
        rise = 1.0
    level = rise * math.exp(-max(0.0, t - attack) / decay)
    fade = min(0.012, duration * 0.2)
    # The last sample of the clip lands on zero.
    left = duration - t - 1.0 / RATE
    if left < fade:
        level *= max(0.0, left / fade)
    return level


def normalise(samples, peak=PEAK):
    top = max(abs(s) for s in samples)
    if top == 0.0:
        return samples
    return [s * peak / top for s in samples]


def hit():
    """~80 ms: a low sine gliding from 190 Hz to 95 Hz, plus a brief low-passed noise tap."""
    count = int(RATE * 0.08)
    duration = count / RATE
    noise = Noise(7)
    out = []
    phase = 0.0
    smooth = 0.0
    for i in range(count):
        t = i / RATE
        freq = 95.0 + 95.0 * math.exp(-t / 0.018)
        phase += 2.0 * math.pi * freq / RATE
        body = math.sin(phase) + 0.25 * math.sin(2.0 * phase)
        body *= envelope(t, duration, 0.002, 0.022)
        # One-pole low-pass keeps the tap woody rather than hissy.
        smooth += 0.18 * (noise.next() - smooth)
        tap = smooth * envelope(t, duration, 0.0008, 0.006) * 1.6
        out.append(body + tap)
    # Softer than the chimes: it sounds on every shot.
    return normalise(out, 0.6)


def chime(step):
    """150-250 ms bell tone: fundamental, octave and twelfth, and a faint inharmonic shimmer.

    Higher notes ring a little shorter, as struck bars do.
    """
    freq = C5 * 2.0 ** (SCALE_STEPS[step] / 12.0)
    count = int(RATE * (0.24 - 0.012 * step))
    duration = count / RATE
    decay = 0.075 - 0.004 * step
    # (frequency ratio, level, decay factor): upper partials die out faster.
    partials = [(1.0, 1.0, 1.0), (2.0, 0.32, 0.55), (3.0, 0.12, 0.35), (4.16, 0.05, 0.25)]
    out = []
    for i in range(count):
        t = i / RATE
        value = 0.0
        for ratio, level, factor in partials:
            f = freq * ratio
            if f >= RATE / 2.0:
                continue
            value += level * math.sin(2.0 * math.pi * f * t) * envelope(t, duration, 0.003, decay * factor)
        out.append(value)
    return normalise(out)


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Write the shooter's hit and merge sounds.")
    parser.add_argument("--out", default=os.path.join(root, "assets", "Audio"), help="output folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sounds = [("hit", hit())] + [("combine%d" % step, chime(step)) for step in range(len(SCALE_STEPS))]
    for name, samples in sounds:
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print("%s  %d ms" % (path, round(len(samples) * 1000 / RATE)))


if __name__ == "__main__":
    main()
