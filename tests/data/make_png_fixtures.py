#!/usr/bin/env python3
"""Writes the small PNG fixtures of the PNG decoding tests into tests/data/png/.

Each holds a few pixels whose 8-bit RGBA values the tests expect.
Run from the repository root: python3 tests/data/make_png_fixtures.py
"""
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour_type, rows, extra=b""):
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)) +
            extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


fixtures = {
    # grey 0x00 and 0xFF
    "gray8.png": png(2, 1, 8, 0, [b"\x00\xff"]),
    # palette: opaque red, then green with alpha 0x40 from tRNS
    "palette_trns.png": png(2, 1, 8, 3, [b"\x00\x01"],
                            chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00") + chunk(b"tRNS", b"\xff\x40")),
    # 16-bit RGB: only the high bytes remain
    "rgb16.png": png(2, 1, 16, 2, [b"\x12\x34\x56\x78\x9a\xbc\xff\xff\x00\x00\x80\x00"]),
    # grey with alpha: grey 0x80 at alpha 0x20, grey 0x10 opaque
    "gray_alpha.png": png(2, 1, 8, 4, [b"\x80\x20\x10\xff"]),
    # RGBA, one pixel per row: the row order must hold
    "rgba_rows.png": png(1, 2, 8, 6, [b"\x01\x02\x03\x04", b"\xfa\xfb\xfc\xfd"]),
    # RGBA: opaque red, half-transparent red, transparent black, for resampling
    # across a soft edge
    "red_half_clear.png": png(3, 1, 8, 6, [b"\xff\x00\x00\xff\xff\x00\x00\x80\x00\x00\x00\x00"]),
}

for name, data in fixtures.items():
    with open("tests/data/png/" + name, "wb") as f:
        f.write(data)
