#!/usr/bin/env python3
"""Synthesises the game's sounds as mono 16-bit WAV files.

    tools/sounds/make_sounds.py              writes them into assets/Audio/
    tools/sounds/make_sounds.py --out DIR    writes them into DIR

The shooter:
hit           a soft, short "thock" for a landing brick (a falling low tone over a muffled tap)
combineN      a bell-like chime for merge chain step N, rising along a C major scale from C5
Classic 2048:
Move-Success  a light, quick upward "swish" when the tiles slide
button        a short wooden tick for a button
GameOver      three falling bell notes (G4, E4, C4)
bg3           an 8 s seamless music loop at 22.05 kHz: a soft C, Am, F, G pad under plucked
              arpeggios at 120 beats per minute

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


def glide(seconds, seed, freq_at, harmonic, tone_env, smoothing, noise_env, noise_gain):
    """A tone gliding along freq_at(t, duration) (with an octave harmonic) over low-passed noise.

    tone_env and noise_env are (attack, decay) pairs of envelope(); smoothing is the one-pole
    low-pass factor of the noise.
    """
    count = int(RATE * seconds)
    duration = count / RATE
    noise = Noise(seed)
    out = []
    phase = 0.0
    smooth = 0.0
    for i in range(count):
        t = i / RATE
        phase += 2.0 * math.pi * freq_at(t, duration) / RATE
        body = math.sin(phase) + harmonic * math.sin(2.0 * phase)
        body *= envelope(t, duration, *tone_env)
        smooth += smoothing * (noise.next() - smooth)
        out.append(body + smooth * envelope(t, duration, *noise_env) * noise_gain)
    return out


def hit():
    """~80 ms: a low sine gliding from 190 Hz to 95 Hz, plus a brief low-passed noise tap."""
    # The low-pass keeps the tap woody rather than hissy.
    out = glide(0.08, 7, lambda t, d: 95.0 + 95.0 * math.exp(-t / 0.018), 0.25, (0.002, 0.022), 0.18,
                (0.0008, 0.006), 1.6)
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


def move_success():
    """~90 ms: a sine gliding up from 330 Hz to 660 Hz over a breath of band-limited noise."""
    out = glide(0.09, 11, lambda t, d: 330.0 * 2.0 ** (t / d), 0.0, (0.006, 0.03), 0.3, (0.01, 0.025), 0.5)
    # Quiet: it plays on every move.
    return normalise(out, 0.4)


def button():
    """~40 ms: a high, quickly damped tone with a click at its start."""
    count = int(RATE * 0.04)
    duration = count / RATE
    noise = Noise(5)
    out = []
    for i in range(count):
        t = i / RATE
        tone = (math.sin(2.0 * math.pi * 1400.0 * t) + 0.3 * math.sin(2.0 * math.pi * 2800.0 * t))
        tone *= envelope(t, duration, 0.0008, 0.008)
        click = noise.next() * envelope(t, duration, 0.0003, 0.0015) * 0.6
        out.append(tone + click)
    return normalise(out, 0.5)


def bell(freq, t, duration, decay):
    """One soft bell-like note at time t of a note lasting duration."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.25, 0.5), (3.0, 0.08, 0.3)]
    value = 0.0
    for ratio, level, factor in partials:
        value += level * math.sin(2.0 * math.pi * freq * ratio * t) * envelope(t, duration, 0.004, decay * factor)
    return value


def game_over():
    """~760 ms: G4, E4 and C4, each note ringing longer than the one before."""
    notes = [(392.0, 0.0, 0.2), (329.63, 0.18, 0.22), (261.63, 0.36, 0.4)]
    count = int(RATE * 0.76)
    out = [0.0] * count
    for freq, start, length in notes:
        first = int(start * RATE)
        last = min(count, first + int(length * RATE))
        duration = (last - first) / RATE
        for i in range(first, last):
            out[i] += bell(freq, (i - first) / RATE, duration, length * 0.45)
    return normalise(out, 0.7)


MUSIC_RATE = 22050
BEAT = 0.5  # seconds at 120 beats per minute


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def bg3():
    """8 s: four chords of two seconds (C, Am, F, G), a pad with slow swells and an arpeggio of
    eighth notes over it. Every note ends inside the loop, so it repeats without a seam."""
    chords = [[48, 60, 64, 67], [45, 57, 60, 64], [41, 57, 60, 65], [43, 55, 59, 62]]
    bar = 4 * BEAT
    count = int(MUSIC_RATE * bar * len(chords))
    out = [0.0] * count

    def add_note(freq, start, length, level, attack, decay, shape):
        first = int(start * MUSIC_RATE)
        last = min(count, first + int(length * MUSIC_RATE))
        duration = (last - first) / MUSIC_RATE
        omega = 2.0 * math.pi * freq / MUSIC_RATE
        for i in range(first, last):
            t = (i - first) / MUSIC_RATE
            out[i] += level * shape(omega * (i - first)) * envelope(t, duration, attack, decay)

    def pad_shape(phase):
        return math.sin(phase) + 0.2 * math.sin(2.0 * phase)

    def pluck_shape(phase):
        return math.sin(phase) + 0.35 * math.sin(2.0 * phase) + 0.1 * math.sin(3.0 * phase)

    for index, chord in enumerate(chords):
        start = index * bar
        bass, *upper = chord
        add_note(midi(bass), start, bar, 0.5, 0.05, 1.2, pad_shape)
        for note in upper:
            add_note(midi(note), start, bar, 0.18, 0.35, 3.0, pad_shape)
        # Up and down the chord an octave higher, one note per eighth.
        pattern = [upper[0], upper[1], upper[2], upper[1] + 12, upper[2], upper[1], upper[0] + 12, upper[2]]
        for step, note in enumerate(pattern):
            add_note(midi(note + 12), start + step * BEAT / 2.0, BEAT, 0.16, 0.004, 0.12, pluck_shape)
    return normalise(out, 0.5)


def write_wav(path, samples, rate=RATE):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Write the game's sound effects and music.")
    parser.add_argument("--out", default=os.path.join(root, "assets", "Audio"), help="output folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sounds = [("hit", hit(), RATE)] + [("combine%d" % step, chime(step), RATE) for step in range(len(SCALE_STEPS))]
    sounds += [("Move-Success", move_success(), RATE), ("button", button(), RATE), ("GameOver", game_over(), RATE),
               ("bg3", bg3(), MUSIC_RATE)]
    for name, samples, rate in sounds:
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples, rate)
        print("%s  %d ms" % (path, round(len(samples) * 1000 / rate)))


if __name__ == "__main__":
    main()
