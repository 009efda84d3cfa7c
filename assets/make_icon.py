#!/usr/bin/env python3
"""Draws Velmora's icon and writes it as velmora.png (256 px) and velmora.ico.

The icon: a blue rounded square with a white play triangle and a sound wave.
Run from the repository root: python3 assets/make_icon.py
"""
import struct
import zlib

BLUE = (32, 112, 224)
WHITE = (255, 255, 255)
SAMPLES = 4  # per axis, for anti-aliased edges


def inside_rounded_square(x, y):
    r = 0.16  # corner radius; the square spans 0.04 to 0.96
    cx = min(max(x, 0.04 + r), 0.96 - r)
    cy = min(max(y, 0.04 + r), 0.96 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_play(x, y):
    # Triangle pointing right: (0.3, 0.28), (0.3, 0.72), (0.62, 0.5).
    if x < 0.3:
        return False
    half = 0.22 * (0.62 - x) / 0.32
    return abs(y - 0.5) <= half


def inside_wave(x, y):
    dx, dy = x - 0.56, y - 0.5
    d = (dx * dx + dy * dy) ** 0.5
    return dx > 0 and abs(dy) < dx * 1.1 and 0.26 <= d <= 0.33


def pixel(size, px, py):
    cover = {"bg": 0, "fg": 0}
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            if inside_rounded_square(x, y):
                if inside_play(x, y) or inside_wave(x, y):
                    cover["fg"] += 1
                else:
                    cover["bg"] += 1
    n = SAMPLES * SAMPLES
    a = (cover["bg"] + cover["fg"]) / n
    if a == 0:
        return (0, 0, 0, 0)
    f = cover["fg"] / (cover["bg"] + cover["fg"])
    rgb = tuple(round(BLUE[i] * (1 - f) + WHITE[i] * f) for i in range(3))
    return rgb + (round(a * 255),)


def rgba_rows(size):
    return [[pixel(size, x, y) for x in range(size)] for y in range(size)]


def png(size, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_stride = ((size + 31) // 32) * 4
    return header + pixels + b"\0" * (mask_stride * size)


def main():
    images = []
    for size in (16, 24, 32, 48, 256):
        rows = rgba_rows(size)
        if size == 256:
            data = png(size, rows)
            with open("assets/velmora.png", "wb") as f:
                f.write(data)
        else:
            data = dib(size, rows)
        images.append((size, data))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open("assets/velmora.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
