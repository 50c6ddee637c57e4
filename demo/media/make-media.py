#!/usr/bin/env python3
"""Writes the demo menu's sounds: a short background tune (music.mid) and a button click
(click.wav). Standard library only; the generated files are committed, so the demo needs
nothing of this at run time. Run it again after changing a note:

    python3 demo/media/make-media.py
"""

import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------
# music.mid: sixteen bars in C major at a calm tempo; piano melody over a harp arpeggio,
# a soft string pad and a bass. General MIDI programs, so any GM soundfont renders it.

TICKS = 480  # per quarter note
TEMPO_BPM = 92

NOTE = {name: value for value, name in enumerate(
    ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def pitch(text):
    """'E5' -> 76 (C4 is middle C, 60)."""
    return NOTE[text[:-1]] + 12 * (int(text[-1]) + 1)


# (root, minor?) per bar.
CHORDS = [
    ("C3", False), ("G2", False), ("A2", True), ("F2", False),
    ("C3", False), ("G2", False), ("A2", True), ("G2", False),
    ("A2", True), ("F2", False), ("C3", False), ("G2", False),
    ("F2", False), ("C3", False), ("G2", False), ("C3", False),
]

# (note, beats) per bar; every bar adds up to four beats.
MELODY = [
    [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5)],
    [("D6", 1), ("B5", 1), ("G5", 2)],
    [("A5", 1), ("C6", 1), ("E6", 1), ("D6", 1)],
    [("C6", 1.5), ("A5", 0.5), ("F5", 2)],
    [("E5", 0.5), ("F5", 0.5), ("G5", 1), ("E5", 1), ("C5", 1)],
    [("D5", 1), ("G5", 1), ("B5", 1), ("A5", 1)],
    [("C6", 1), ("B5", 0.5), ("A5", 0.5), ("E5", 2)],
    [("D5", 1), ("G5", 1), ("F5", 1), ("D5", 1)],
    [("E6", 1), ("D6", 0.5), ("C6", 0.5), ("A5", 2)],
    [("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("G5", 1.5), ("E5", 0.5), ("C6", 1), ("G5", 1)],
    [("B5", 1), ("D6", 1), ("B5", 1), ("G5", 1)],
    [("A5", 1), ("C6", 1), ("F6", 1), ("E6", 1)],
    [("E6", 1), ("D6", 1), ("C6", 1), ("G5", 1)],
    [("D6", 1), ("B5", 1), ("G5", 1), ("B5", 1)],
    [("C6", 4)],
]

MELODY_CHANNEL, HARP_CHANNEL, PAD_CHANNEL, BASS_CHANNEL = 0, 1, 2, 3
PROGRAMS = {MELODY_CHANNEL: 0, HARP_CHANNEL: 46, PAD_CHANNEL: 49, BASS_CHANNEL: 32}
# FluidSynth renders General MIDI quietly; full channel volumes and firm velocities bring the
# tune up to the loudness of an ordinary recording, the balance comes from the velocities.
VOLUMES = {MELODY_CHANNEL: 127, HARP_CHANNEL: 120, PAD_CHANNEL: 110, BASS_CHANNEL: 127}
PANS = {MELODY_CHANNEL: 64, HARP_CHANNEL: 44, PAD_CHANNEL: 84, BASS_CHANNEL: 64}


def chord_tones(root, minor):
    base = pitch(root)
    third = 3 if minor else 4
    return base, base + third, base + 7


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons

    def add(self, tick, data, order=1):
        self.events.append((tick, order, bytes(data)))

    def note(self, channel, start, length, note, velocity):
        self.add(start, [0x90 | channel, note, velocity], 1)
        self.add(start + length, [0x80 | channel, note, 0], 0)

    def chunk(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += variable_length(tick - last) + data
            last = tick
        body += variable_length(0) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def channel_setup(track, channel):
    track.add(0, [0xC0 | channel, PROGRAMS[channel]])
    track.add(0, [0xB0 | channel, 7, VOLUMES[channel]])
    track.add(0, [0xB0 | channel, 10, PANS[channel]])
    track.add(0, [0xB0 | channel, 11, 127])  # expression
    track.add(0, [0xB0 | channel, 91, 70])  # reverb
    track.add(0, [0xB0 | channel, 93, 20])  # chorus


def make_midi(path):
    bar = 4 * TICKS
    rng = random.Random(1998)

    conductor = Track()
    conductor.add(0, b"\xFF\x03" + variable_length(10) + b"Demo theme")
    conductor.add(0, b"\xFF\x51\x03" + (60_000_000 // TEMPO_BPM).to_bytes(3, "big"))
    conductor.add(0, b"\xFF\x58\x04\x04\x02\x18\x08")  # 4/4

    melody = Track()
    channel_setup(melody, MELODY_CHANNEL)
    for index, notes in enumerate(MELODY):
        tick = index * bar
        for name, beats in notes:
            length = int(beats * TICKS)
            strong = (tick % TICKS) == 0
            velocity = (112 if strong else 100) + rng.randint(-4, 4)
            melody.note(MELODY_CHANNEL, tick, int(length * 0.92), pitch(name), velocity)
            tick += length

    harp = Track()
    channel_setup(harp, HARP_CHANNEL)
    pad = Track()
    channel_setup(pad, PAD_CHANNEL)
    bass = Track()
    channel_setup(bass, BASS_CHANNEL)
    for index, (root, minor) in enumerate(CHORDS):
        start = index * bar
        low, third, fifth = chord_tones(root, minor)
        last = index == len(CHORDS) - 1
        arpeggio = [low + 12, fifth + 12, low + 24, third + 24, low + 24, fifth + 12, third + 12, fifth + 12]
        if last:
            arpeggio = arpeggio[:5]
        for step, note in enumerate(arpeggio):
            length = TICKS // 2 if not last or step < 4 else 4 * TICKS - step * TICKS // 2
            harp.note(HARP_CHANNEL, start + step * TICKS // 2, length, note, 78 + rng.randint(-5, 5))
        for note in (third + 12, fifth + 12, low + 24):
            pad.note(PAD_CHANNEL, start, bar - 20, note, 62)
        if last:
            bass.note(BASS_CHANNEL, start, bar, low - 12, 104)
        else:
            bass.note(BASS_CHANNEL, start, 2 * TICKS - 30, low - 12, 106)
            bass.note(BASS_CHANNEL, start + 2 * TICKS, TICKS + TICKS // 2, fifth - 12, 94)
            bass.note(BASS_CHANNEL, start + 3 * TICKS + TICKS // 2, TICKS // 2 - 20, low - 12, 88)

    tracks = [conductor, melody, harp, pad, bass]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    with open(path, "wb") as out:
        out.write(header + b"".join(track.chunk() for track in tracks))


# ---------------------------------------------------------------------------------------
# click.wav: a soft wooden "tock", 70 ms, mono 16-bit. A damped pair of partials gives the
# body; a two-millisecond noise burst gives the attack.

RATE = 22050


def make_click(path):
    rng = random.Random(7)
    length = int(RATE * 0.070)
    samples = []
    for i in range(length):
        t = i / RATE
        attack = min(1.0, t / 0.0008)
        body = (0.70 * math.sin(2 * math.pi * 1150 * t) * math.exp(-t / 0.012)
                + 0.25 * math.sin(2 * math.pi * 2870 * t) * math.exp(-t / 0.005)
                + 0.20 * math.sin(2 * math.pi * 420 * t) * math.exp(-t / 0.020))
        noise = rng.uniform(-1, 1) * 0.35 * math.exp(-t / 0.0012)
        fade = min(1.0, (length - i) / (RATE * 0.005))
        samples.append(max(-1.0, min(1.0, (body + noise) * attack * fade * 0.8)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    make_midi(os.path.join(HERE, "music.mid"))
    make_click(os.path.join(HERE, "click.wav"))
