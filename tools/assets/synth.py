#!/usr/bin/env python3
"""Synthesises the game's music and sound effects as mono 16-bit WAV files:
synth.py OUT_DIR. make_sounds.sh adds the room (sox) and encodes them (lame).

The music is written into a circular buffer: notes that ring past the end of
the piece continue at its start, so the loop has no seam."""

import array
import math
import os
import random
import sys
import wave

RATE = 44100


def midi_freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C4' -> MIDI number."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + (1 if "#" in name else 0)


class Buffer:
    def __init__(self, seconds, circular=False):
        self.size = int(seconds * RATE)
        self.data = [0.0] * self.size
        self.circular = circular

    def add_tone(self, start, freq, dur, amp, attack=0.005, decay=None, partials=((1, 1.0),),
                 release=0.05, vibrato=0.0):
        """A tone of `dur` seconds (plus release) built from harmonic partials with an
        exponential decay (time constant `decay`) or a flat sustain."""
        total = int((dur + release) * RATE)
        s0 = int(start * RATE)
        two_pi = 2 * math.pi
        parts = [(k * freq * two_pi / RATE, a) for k, a in partials if k * freq < RATE / 2.2]
        norm = sum(a for _, a in parts) or 1.0
        for i in range(total):
            t = i / RATE
            if t < attack:
                env = t / attack
            elif decay:
                env = math.exp(-(t - attack) / decay)
            else:
                env = 1.0
            if t > dur:
                env *= max(0.0, 1.0 - (t - dur) / release)
            if env < 1e-4 and t > attack:
                break
            ph = i
            if vibrato:
                ph = i + vibrato * math.sin(two_pi * 5.0 * t) * RATE / freq / 50
            v = 0.0
            for w, a in parts:
                v += a * math.sin(w * ph)
            idx = s0 + i
            if self.circular:
                idx %= self.size
            elif idx >= self.size:
                break
            self.data[idx] += amp * env * v / norm

    def add_noise(self, start, dur, amp, decay, seed=1, lowpass=0.5):
        rnd = random.Random(seed)
        s0 = int(start * RATE)
        y = 0.0
        for i in range(int(dur * RATE)):
            t = i / RATE
            y += lowpass * (rnd.uniform(-1, 1) - y)
            idx = s0 + i
            if idx >= self.size:
                break
            self.data[idx] += amp * math.exp(-t / decay) * y

    def fade(self, seconds_in, seconds_out):
        a, b = int(seconds_in * RATE), int(seconds_out * RATE)
        for i in range(a):
            self.data[i] *= i / a
        for i in range(b):
            self.data[self.size - 1 - i] *= i / b

    def normalise(self, peak):
        m = max(abs(v) for v in self.data) or 1.0
        self.data = [v * peak / m for v in self.data]

    def write(self, path, copies=1):
        pcm = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in self.data))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            for _ in range(copies):
                w.writeframes(pcm.tobytes())


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.08))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.22), (4, 0.1), (5, 0.05))
PAD = ((1, 1.0), (2, 0.25), (3, 0.08))


WARM = ((1, 1.0), (2, 0.18), (3, 0.07), (4, 0.02))

# 32 bars of 4 beats: the theme (A), a second strain (B), the theme again and
# a closing strain (C) whose last bar leads back into the first.
CHORDS = {
    "A": [("C3", "E3", "G3"), ("A2", "C3", "E3"), ("F2", "A2", "C3"), ("G2", "B2", "D3"),
          ("C3", "E3", "G3"), ("E2", "G2", "B2"), ("F2", "A2", "C3"), ("G2", "B2", "D3")],
    "B": [("A2", "C3", "E3"), ("F2", "A2", "C3"), ("C3", "E3", "G3"), ("G2", "B2", "D3"),
          ("A2", "C3", "E3"), ("F2", "A2", "C3"), ("D3", "F3", "A3"), ("G2", "B2", "D3")],
    "C": [("F2", "A2", "C3"), ("G2", "B2", "D3"), ("E2", "G2", "B2"), ("A2", "C3", "E3"),
          ("F2", "A2", "C3"), ("G2", "B2", "D3"), ("C3", "E3", "G3"), ("G2", "B2", "D3")],
}
MELODY = {  # strain -> per bar: (beat offset, note, beats)
    "A": [[(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "C5", 2)],
          [(0, "C5", 1), (1, "E5", 1), (2, "A5", 2)],
          [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "F5", 2)],
          [(0, "D5", 1), (1, "E5", 1), (2, "G5", 2)],
          [(0, "G5", 1.5), (1.5, "E5", 0.5), (2, "C5", 2)],
          [(0, "B4", 1), (1, "D5", 1), (2, "E5", 2)],
          [(0, "F5", 1), (1, "A5", 1), (2, "C6", 2)],
          [(0, "B5", 1.5), (1.5, "A5", 0.5), (2, "G5", 2)]],
    "B": [[(0, "C5", 1), (1, "E5", 1), (2, "A5", 1.5), (3.5, "G5", 0.5)],
          [(0, "F5", 1.5), (1.5, "E5", 0.5), (2, "C5", 2)],
          [(0, "E5", 1), (1, "G5", 1), (2, "C6", 2)],
          [(0, "B5", 1), (1, "A5", 0.5), (1.5, "G5", 0.5), (2, "D5", 2)],
          [(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "C5", 1), (3, "E5", 1)],
          [(0, "A5", 2), (2, "G5", 1), (3, "F5", 1)],
          [(0, "F5", 1), (1, "E5", 1), (2, "D5", 2)],
          [(0, "D5", 1), (1, "G5", 1), (2, "B5", 1), (3, "D6", 1)]],
    "C": [[(0, "A5", 1), (1, "C6", 1), (2, "A5", 1), (3, "F5", 1)],
          [(0, "G5", 1.5), (1.5, "B5", 0.5), (2, "D6", 2)],
          [(0, "E5", 1), (1, "G5", 1), (2, "B5", 2)],
          [(0, "C6", 1.5), (1.5, "B5", 0.5), (2, "A5", 2)],
          [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)],
          [(0, "B5", 1.5), (1.5, "A5", 0.5), (2, "G5", 2)],
          [(0, "E5", 1.5), (1.5, "G5", 0.5), (2, "C5", 2)],
          [(0, "D5", 2), (2, "B4", 1), (3, "D5", 1)]],
}
FORM = "ABAC"


def music(path):
    """A calm 32-bar piece in C major, 80 beats a minute, 96 s: a warm lead
    melody (a soft bell doubling it) over sustained pad chords, a plucked
    arpeggio and a round bass. The form is A B A C; C's last bar leads back
    into A, and notes that ring past the end continue at the start."""
    beat = 0.75
    bar = 4 * beat
    bars = [(strain, k) for strain in FORM for k in range(8)]
    buf = Buffer(len(bars) * bar, circular=True)
    for b, (strain, k) in enumerate(bars):
        chord = CHORDS[strain][k]
        t0 = b * bar
        for note in chord:
            buf.add_tone(t0, midi_freq(n(note) + 12), bar, 0.09, attack=0.6, partials=PAD,
                         release=0.9, vibrato=0.6)
        buf.add_tone(t0, midi_freq(n(chord[0]) - 12), bar * 0.9, 0.2, attack=0.02, decay=1.6,
                     partials=((1, 1.0), (2, 0.3)), release=0.4)
        arp = [chord[0], chord[1], chord[2], chord[1]]
        arp_amp = 0.05 if strain == "A" else 0.065
        for i in range(8):
            note = n(arp[i % 4]) + 12 + (12 if i >= 4 and i % 2 == 0 else 0)
            buf.add_tone(t0 + i * beat / 2, midi_freq(note), beat / 2, arp_amp, attack=0.004,
                         decay=0.35, partials=PLUCK, release=0.3)
        for off, note, beats in MELODY[strain][k]:
            f = midi_freq(n(note))
            buf.add_tone(t0 + off * beat, f, beats * beat * 0.92, 0.16, attack=0.05, decay=2.2,
                         partials=WARM, release=0.3, vibrato=0.35)
            buf.add_tone(t0 + off * beat, f, beats * beat * 0.9, 0.04, attack=0.006, decay=0.5,
                         partials=BELL, release=0.3)
    buf.normalise(0.5)
    # two copies: the room is added to both and the second, settled copy is kept
    buf.write(path, copies=2)
    return buf.size


def sparkle(path):
    buf = Buffer(0.9)
    for k, note in enumerate(("C6", "E6", "G6", "C7", "E7", "G7")):
        t = k * 0.055
        buf.add_tone(t, midi_freq(n(note)), 0.05, 0.5, attack=0.002, decay=0.18, partials=BELL,
                     release=0.3)
        buf.add_tone(t + 0.01, midi_freq(n(note)) * 1.006, 0.05, 0.2, attack=0.002, decay=0.12,
                     partials=((1, 1.0),), release=0.2)
    buf.normalise(0.7)
    buf.fade(0.002, 0.05)
    buf.write(path)


def star(path):
    buf = Buffer(1.3)
    for t, note, amp in ((0.0, "E6", 0.6), (0.09, "B6", 0.5), (0.09, "E7", 0.25)):
        buf.add_tone(t, midi_freq(n(note)), 0.1, amp, attack=0.002, decay=0.35,
                     partials=((1, 1.0), (2.76, 0.3), (5.4, 0.12)), release=0.8)
    buf.add_noise(0.0, 0.05, 0.08, 0.01, seed=3, lowpass=0.9)
    buf.normalise(0.8)
    buf.fade(0.001, 0.1)
    buf.write(path)


def tap(path):
    """A soft, low wooden knock (about 300 Hz) for the ordinary taps."""
    buf = Buffer(0.16)
    f0 = 340.0
    ph = 0.0
    for i in range(buf.size):
        t = i / RATE
        f = f0 * (1.0 - 0.18 * min(1.0, t / 0.05))
        ph += 2 * math.pi * f / RATE
        buf.data[i] += 0.8 * math.exp(-t / 0.035) * (math.sin(ph) + 0.25 * math.sin(2.0 * ph))
    buf.add_noise(0.0, 0.012, 0.12, 0.003, seed=5, lowpass=0.25)
    buf.normalise(0.75)
    buf.fade(0.0005, 0.03)
    buf.write(path)


def click(path):
    """A crisp, bright tick with a short glassy ring (about 2.4 kHz): clearly
    not the knock of the ordinary taps."""
    buf = Buffer(0.12)
    buf.add_tone(0.0, 2400.0, 0.02, 0.6, attack=0.0003, decay=0.018,
                 partials=((1, 1.0), (1.5, 0.35), (2.7, 0.15)), release=0.04)
    buf.add_tone(0.004, 3600.0, 0.015, 0.25, attack=0.0003, decay=0.01, release=0.02)
    buf.add_noise(0.0, 0.004, 0.35, 0.0012, seed=7, lowpass=0.9)
    buf.normalise(0.75)
    buf.fade(0.0003, 0.02)
    buf.write(path)


def main(out):
    os.makedirs(out, exist_ok=True)
    size = music(os.path.join(out, "bg_music.wav"))
    with open(os.path.join(out, "bg_music.samples"), "w") as f:
        f.write("%d\n" % size)
    sparkle(os.path.join(out, "particle_sparkle.wav"))
    star(os.path.join(out, "Star_Sound.wav"))
    tap(os.path.join(out, "tap button.wav"))
    click(os.path.join(out, "Button_Click.wav"))


if __name__ == "__main__":
    main(sys.argv[1])
