#!/usr/bin/env python3
"""Draws the program's icon, a 32 x 32 clipboard with a check list and a pencil, as
resources/icon/tollvane.xpm and resources/icon/tollvane.png (run from the repository's root)."""
import struct
import zlib

W = H = 32
COLOURS = {
    ' ': None,            # transparent
    'k': (40, 30, 20),    # outline
    'b': (160, 106, 58),  # board
    'B': (122, 78, 40),   # board shadow
    'w': (255, 255, 250), # paper
    'g': (120, 120, 130), # clip
    'G': (200, 200, 210), # clip highlight
    'l': (70, 90, 160),   # list lines
    'c': (20, 150, 40),   # check marks
    'y': (240, 200, 40),  # pencil body
    'Y': (200, 150, 20),  # pencil shade
    'p': (230, 120, 150), # eraser
    's': (170, 170, 170), # ferrule
    't': (230, 200, 160), # wood
    'd': (30, 30, 30),    # lead
}

px = [[' '] * W for _ in range(H)]

def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c

# board with outline and shadow
rect(3, 3, 25, 30, 'k')
rect(4, 4, 24, 29, 'b')
rect(5, 29, 24, 29, 'B')
rect(24, 5, 24, 29, 'B')
# paper
rect(6, 6, 22, 27, 'w')
# clip
rect(10, 1, 18, 5, 'k')
rect(11, 2, 17, 4, 'g')
rect(12, 2, 16, 2, 'G')
rect(13, 0, 15, 1, 'k')
# check list: three rows of a check mark and a line
for row, y in enumerate((10, 16, 22)):
    px[y][8] = 'c'; px[y + 1][9] = 'c'; px[y][10] = 'c'; px[y - 1][11] = 'c'; px[y - 2][12] = 'c'
    px[y + 1][8] = 'c'
    rect(14, y, 20 if row != 1 else 18, y, 'l')
# pencil from the lower right corner going up to the left
for i in range(12):
    cx, cy = 30 - i, 17 + i  # the pencil's axis, from the eraser (top right) to the tip
    if i < 2:
        body = 'p'
    elif i < 3:
        body = 's'
    elif i < 9:
        body = 'y'
    elif i < 11:
        body = 't'
    else:
        body = 'd'
    for dx, c in ((-1, 'k'), (0, body), (1, body if body not in 'y' else 'Y'), (2, 'k')):
        x, y = cx + dx - 1, cy
        if 0 <= x < W and 0 <= y < H and body != 'd':
            px[y][x] = c
    if body == 'd':
        px[cy][cx - 1] = 'd'
        px[cy][cx] = 'k'

# XPM
lines = ['/* XPM */', 'static const char* tollvane_icon[] = {',
         f'"{W} {H} {len(COLOURS)} 1",']
for ch, rgb in COLOURS.items():
    lines.append(f'"{ch} c None",' if rgb is None else f'"{ch} c #{rgb[0]:02X}{rgb[1]:02X}{rgb[2]:02X}",')
for y in range(H):
    lines.append('"' + ''.join(px[y]) + '"' + (',' if y < H - 1 else ''))
lines.append('};')
open('resources/icon/tollvane.xpm', 'w').write('\n'.join(lines) + '\n')

# PNG, RGBA
raw = b''
for y in range(H):
    raw += b'\0'
    for x in range(W):
        rgb = COLOURS[px[y][x]]
        raw += bytes((0, 0, 0, 0)) if rgb is None else bytes((*rgb, 255))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
open('resources/icon/tollvane.png', 'wb').write(png)
