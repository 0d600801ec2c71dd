#!/usr/bin/env python3
"""Makes the web app's icons from the hero's own sprite: the idle frame scaled up by whole
pixels (no blur) on the game's sky colour, square, with room around it for masks.

usage: make_icon.py SPRITE.png OUT.png SIZE
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                sys.exit(f"{path}: needs an 8-bit RGBA PNG without interlacing")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(cur)
        prev = cur
    return width, height, rows


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    sprite, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    w, h, rows = read_png(sprite)
    scale = max(1, int(size * 0.6) // max(w, h))  # the middle 60%: safe inside any mask
    ox, oy = (size - w * scale) // 2, (size - h * scale) // 2
    sky = (0x5c, 0x94, 0xfc)
    pixels = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            sx, sy = (x - ox) // scale, (y - oy) // scale
            r, g, b = sky
            if 0 <= sx < w and 0 <= sy < h and x >= ox and y >= oy:
                pr, pg, pb, pa = rows[sy][sx * 4:sx * 4 + 4]
                r = (pr * pa + r * (255 - pa)) // 255
                g = (pg * pa + g * (255 - pa)) // 255
                b = (pb * pa + b * (255 - pa)) // 255
            row += bytes((r, g, b, 255))
        pixels.append(row)
    write_png(out, size, pixels)


if __name__ == "__main__":
    main()
