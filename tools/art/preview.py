#!/usr/bin/env python3
"""Contact sheets of the sprites, for eyeballing the art.

Usage: python3 tools/art/preview.py OUT_DIR [PREFIX ...]
Rasterises assets/sprites/*.svg (or only those starting with a PREFIX) into OUT_DIR and writes
OUT_DIR/sheet.png: every sprite at its own size on a sea-blue grid. Needs only rsvg-convert.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SPRITES = os.path.join(ROOT, 'assets', 'sprites')


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    out = os.path.abspath(sys.argv[1])
    prefixes = sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    names = sorted(n[:-4] for n in os.listdir(SPRITES) if n.endswith('.svg')
                   and (not prefixes or any(n.startswith(p) for p in prefixes)))
    cells = []
    for n in names:
        svg = open(os.path.join(SPRITES, n + '.svg')).read(400)
        m = re.search(r'width="(\d+)" height="(\d+)"', svg)
        w, h = int(m.group(1)), int(m.group(2))
        subprocess.run(['rsvg-convert', '-o', os.path.join(out, n + '.png'), os.path.join(SPRITES, n + '.svg')],
                       check=True)
        cells.append((n, w, h))
    # shelf packing, rows up to 2000 px wide
    x = y = 10
    row_h = 0
    placed = []
    for n, w, h in cells:
        if x + w > 2000 and x > 10:
            x, y = 10, y + row_h + 10
            row_h = 0
        placed.append((n, x, y, w, h))
        x += w + 10
        row_h = max(row_h, h)
    total_h = y + row_h + 10
    body = ''.join('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s.png"/>' % (x, y, w, h, n)
                   for n, x, y, w, h in placed)
    sheet = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="2010" height="%d"><rect width="100%%" height="100%%" fill="#1d6f9a"/>%s</svg>' % (total_h, body))
    path = os.path.join(out, 'sheet.svg')
    with open(path, 'w') as fh:
        fh.write(sheet)
    subprocess.run(['rsvg-convert', '-o', os.path.join(out, 'sheet.png'), path], check=True)
    print(os.path.join(out, 'sheet.png'))


if __name__ == '__main__':
    main()
