#!/usr/bin/env python3
"""Draws the demo's pictures and makes its coin sound and its music. The generated files are
committed; run this again only to change them: python3 make_assets.py"""

import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a)."""
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


CLEAR = (0, 0, 0, 0)


def player(frame):
    # A blue ball with eyes; the second frame blinks.
    def px(x, y):
        dx, dy = x - 15.5, y - 15.5
        d = math.hypot(dx, dy)
        if d > 14:
            return CLEAR
        if d > 12.5:
            return (20, 40, 120, 255)
        eye = (abs(x - 11) <= 1 or abs(x - 20) <= 1)
        if eye and (frame == 0 and 10 <= y <= 14 or frame == 1 and y == 13):
            return (255, 255, 255, 255)
        if 20 <= y <= 21 and 10 <= x <= 21 and d < 11:
            return (20, 40, 120, 255)
        shade = int(40 * (1 - d / 14))
        return (60 + shade, 120 + shade, 230, 255)
    return px


def wall(x, y):
    # Bricks: 16 x 8 with mortar lines, every other row shifted.
    row = y // 8
    if y % 8 == 7 or (x + (8 if row % 2 else 0)) % 16 == 15:
        return (150, 140, 130, 255)
    noise = (x * 7 + y * 13) % 11
    return (150 + noise, 60 + noise, 40, 255)


def coin(frame):
    # A gold coin turning: its width shrinks and grows over four frames.
    half = [7.0, 5.0, 1.5, 5.0][frame]

    def px(x, y):
        dx, dy = (x - 7.5) / half, (y - 7.5) / 7.0
        d = dx * dx + dy * dy
        if d > 1:
            return CLEAR
        if d > 0.6:
            return (200, 140, 20, 255)
        return (255, 210, 60, 255)
    return px


def door(x, y):
    if x < 4 or x > 27 or y < 2:
        return (90, 60, 30, 255)
    if 22 <= x <= 24 and 15 <= y <= 17:
        return (250, 220, 80, 255)
    return (40, 160, 70, 255) if (x // 4 + y // 4) % 2 else (30, 140, 60, 255)


def grass(x, y):
    blade = (x * 31 + y * 17) % 23 == 0
    return (70, 170, 70, 255) if blade else (50, 130 + (x + y) % 3 * 4, 55, 255)


def bush(x, y):
    # A tile set of two 32 x 32 tiles: a bush and a flower bed.
    if x < 32:
        d = math.hypot(x - 15.5, y - 17.5)
        return (30, 100 + int(d) * 3, 40, 255) if d < 13 else CLEAR
    fx = x - 32
    if (fx % 8 in (3, 4)) and (y % 8 in (3, 4)):
        return (230, 80, 160, 255)
    return (120, 80, 40, 255) if y > 4 else CLEAR


def loading(x, y):
    return (20 + y // 4, 30 + y // 4, 60 + y // 3, 255)


def coin_sound(name):
    rate = 22050
    samples = bytearray()
    for i in range(int(rate * 0.15)):
        t = i / rate
        freq = 988 if t < 0.05 else 1319
        env = max(0.0, 1 - t / 0.15)
        samples.append(128 + int(90 * env * (1 if math.sin(2 * math.pi * freq * t) > 0 else -1)))
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(samples))

def music(name):
    """A short tune on a music box and a soft bass, one standard MIDI file of one track,
    made to loop: it ends where it began."""
    ticks = 240  # per quarter note
    melody = [72, 76, 79, 76, 74, 77, 81, 77, 76, 79, 84, 79, 77, 74, 71, 74]
    bass = [48, 53, 55, 53]
    events = []  # (tick, bytes)
    for i, note in enumerate(melody):
        t = i * ticks
        events.append((t, bytes([0x90, note, 110])))
        events.append((t + ticks - 20, bytes([0x80, note, 0])))
    for i, note in enumerate(bass):
        t = i * 4 * ticks
        events.append((t, bytes([0x91, note, 90])))
        events.append((t + 4 * ticks - 20, bytes([0x81, note, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))

    def varlen(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.insert(0, (n & 0x7F) | 0x80)
            n >>= 7
        return bytes(out)

    # Tempo 100 beats a minute; music box on channel 1, acoustic bass on channel 2.
    track = b"\0\xFF\x51\x03" + (600000).to_bytes(3, "big")
    track += b"\0\xC0\x0A\0\xC1\x20"
    now = 0
    for t, data in events:
        track += varlen(t - now) + data
        now = t
    track += b"\0\xFF\x2F\0"
    midi = b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks) + b"MTrk" + struct.pack(">I", len(track)) + track
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(midi)


if __name__ == "__main__":
    # The player is one horizontal strip of two frames.
    write_png("sprites/player_strip.png", 64, 32, lambda x, y: player(x // 32)(x % 32, y))
    write_png("sprites/wall.png", 32, 32, wall)
    for k in range(4):
        write_png("sprites/coin_%d.png" % k, 16, 16, coin(k))
    write_png("sprites/exit.png", 32, 32, door)
    write_png("backgrounds/grass.png", 64, 64, grass)
    write_png("backgrounds/garden.png", 64, 32, bush)
    write_png("loading.png", 320, 96, loading)
    coin_sound("sounds/coin.wav")
    music("sounds/music.mid")
