"""The wave reward dialog and the VIP screen: digit sprites, the dialog panel, the wave medal, the
milestone speech bubble and the VIP emblem (design pixels). The doubled reward's advertisement
mark is the dialogs' icon_ad.

Digits are drawn as thick rounded strokes (no font), so they look the same on every machine.
"""

import math

from svg import Doc, dark, f, path, circle, ellipse, rect, g, poly, star_points
import ui

INK = ui.INK
GOLD = ui.GOLD

# Digit skeletons in a 0..1 box (x right, y down): each a list of SVG path commands in box units.
_DIGITS = {
    0: 'M0.5,0.06 C0.16,0.06 0.12,0.34 0.12,0.5 C0.12,0.66 0.16,0.94 0.5,0.94 C0.84,0.94 0.88,0.66 0.88,0.5 '
       'C0.88,0.34 0.84,0.06 0.5,0.06 Z',
    1: 'M0.26,0.24 L0.56,0.06 L0.56,0.94',
    2: 'M0.16,0.26 C0.2,0.02 0.84,0.02 0.84,0.3 C0.84,0.52 0.5,0.64 0.16,0.92 L0.88,0.92',
    3: 'M0.16,0.2 C0.3,0.0 0.86,0.04 0.82,0.28 C0.8,0.44 0.6,0.47 0.44,0.48 C0.64,0.48 0.88,0.54 0.86,0.72 '
       'C0.84,0.98 0.28,1.0 0.14,0.78',
    4: 'M0.68,0.94 L0.68,0.06 L0.12,0.66 L0.9,0.66',
    5: 'M0.82,0.07 L0.28,0.07 L0.22,0.44 C0.42,0.34 0.86,0.36 0.86,0.64 C0.86,0.98 0.3,1.0 0.14,0.8',
    6: 'M0.78,0.12 C0.5,-0.02 0.16,0.16 0.15,0.56 C0.14,0.86 0.3,0.94 0.5,0.94 C0.76,0.94 0.86,0.78 0.86,0.64 '
       'C0.86,0.46 0.72,0.36 0.52,0.36 C0.32,0.36 0.18,0.46 0.15,0.56',
    7: 'M0.12,0.08 L0.88,0.08 L0.4,0.94',
    8: 'M0.5,0.47 C0.26,0.47 0.18,0.36 0.18,0.26 C0.18,0.12 0.32,0.05 0.5,0.05 C0.68,0.05 0.82,0.12 0.82,0.26 '
       'C0.82,0.36 0.74,0.47 0.5,0.47 C0.22,0.47 0.13,0.6 0.13,0.71 C0.13,0.86 0.3,0.95 0.5,0.95 '
       'C0.7,0.95 0.87,0.86 0.87,0.71 C0.87,0.6 0.78,0.47 0.5,0.47 Z',
    9: 'M0.22,0.88 C0.5,1.02 0.84,0.84 0.85,0.44 C0.86,0.14 0.7,0.06 0.5,0.06 C0.24,0.06 0.14,0.22 0.14,0.36 '
       'C0.14,0.54 0.28,0.64 0.48,0.64 C0.68,0.64 0.82,0.54 0.85,0.44',
}


def _scaled(d_text, x0, y0, w, h):
    """The skeleton's "x,y" pairs mapped into the box (x0, y0, w, h); command letters kept."""
    res = []
    for part in d_text.split():
        cmd = ''
        while part and part[0].isalpha():
            cmd, part = cmd + part[0], part[1:]
        if cmd:
            res.append(cmd)
        if part:
            x, y = part.split(',')
            res.append('%s,%s' % (f(x0 + float(x) * w), f(y0 + float(y) * h)))
    return ' '.join(res)


def digit(n):
    """A glossy gold digit with a dark outline: 72 x 100 px."""
    W, H = 72, 100
    d = Doc(W, H)
    skel = _scaled(_DIGITS[n], 14, 12, W - 28, H - 26)
    face = d.lin([(0, '#fffbd0'), (0.4, GOLD[0]), (0.62, GOLD[1]), (1, '#b86a00')], x1=0, y1=0, x2=0, y2=1)
    common = dict(stroke_linecap='round', stroke_linejoin='round')
    items = [g([path(skel, stroke='#000820', sw=24, stroke_opacity=0.35, **common)], transform='translate(2 4)'),
             path(skel, stroke=INK, sw=24, **common),
             path(skel, stroke=face, sw=14, **common),
             g([path(skel, stroke='#ffffff', sw=3.5, stroke_opacity=0.55, **common)], transform='translate(-2 -3)')]
    d.add(items)
    return d.svg()


def wave_panel():
    """The wave reward dialog: the game's panel body with a gold title ribbon, 900 x 620."""
    w, h = 900, 620
    d = Doc(w, h)
    items = ui._panel_body(d, 10, 56, w - 20, h - 70, 50)
    items += ui._ribbon(d, w / 2.0, 12, 520, 92, ('#fff2a8', '#f0a81c', '#8a4a00'))
    d.add(items)
    return d.svg()


def wave_medal():
    """The medal behind the wave number: gold ring with stars, deep-sea face, 240 x 240."""
    S = 240
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c + 3, c + 6, 108, fill='#000820', fill_opacity=0.4)]
    for i in range(16):
        # the scalloped rim
        a = math.radians(i * 22.5)
        items.append(circle(c + 100 * math.cos(a), c + 100 * math.sin(a), 16, fill=ui.gold_stroke(d), stroke=INK,
                            sw=3))
    items += [circle(c, c, 102, fill=ui.gold_stroke(d), stroke=INK, sw=4),
              circle(c, c, 86, fill=d.rad([(0, '#3a8ae8'), (0.7, '#123c8a'), (1, '#071a48')], cx=0.45, cy=0.35),
                     stroke=INK, sw=3),
              circle(c, c, 78, fill='none', stroke='#7fd8ff', sw=2.5, stroke_opacity=0.5, stroke_dasharray='5 7'),
              ellipse(c - 26, c - 46, 38, 14, fill='#ffffff', fill_opacity=0.2)]
    for dx in (-1, 1):
        items.append(poly(star_points(c + dx * 62, c + 60, 13, 6, 5), fill=ui.gold_stroke(d), stroke=INK, sw=2))
    items.append(poly(star_points(c, c + 80, 16, 7, 5), fill=ui.gold_stroke(d), stroke=INK, sw=2))
    d.add(items)
    return d.svg()


def wave_bubble():
    """The milestone speech bubble, tail to the lower left (towards the medal), 500 x 190."""
    w, h = 500, 190
    d = Doc(w, h)
    x0, y0, x1, y1 = 40, 14, w - 12, h - 22
    body = ('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z'
            % tuple(f(v) for v in (
                x0 + 36, y0, x1 - 36, y0, x1, y0, x1, y0 + 36, x1, y1 - 36, x1, y1, x1 - 36, y1,
                x0 + 70, y1, 6, h - 6, x0 + 24, y1 - 30, x0, y1 - 10, x0, y1 - 46, x0, y0 + 36, x0, y0, x0 + 36, y0)))
    items = [g([path(body, fill='#000820', fill_opacity=0.3)], transform='translate(4 6)'),
             path(body, fill=d.lin([(0, '#ffffff'), (1, '#d8f2ff')], x1=0, y1=0, x2=0, y2=1), stroke=INK, sw=4,
                  stroke_linejoin='round'),
             ellipse((x0 + x1) / 2.0, y0 + 20, (x1 - x0) * 0.4, 10, fill='#ffffff', fill_opacity=0.8)]
    d.add(items)
    return d.svg()


def vip_emblem():
    """The VIP screen's emblem: a gold crown on a violet gem with sparkles, 240 x 184."""
    w, h = 240, 184
    d = Doc(w, h)
    cx = w / 2.0
    gem = [(cx, 178), (cx - 70, 112), (cx - 44, 84), (cx + 44, 84), (cx + 70, 112)]
    crown = [(cx - 76, 100), (cx - 88, 26), (cx - 40, 62), (cx, 8), (cx + 40, 62), (cx + 88, 26), (cx + 76, 100)]
    items = [ellipse(cx, h / 2.0, w / 2.0, h / 2.0, fill=d.rad([(0, '#f0b8ff', 0.6), (1, '#f0b8ff', 0)])),
             poly(gem, fill=d.lin([(0, '#f0b8ff'), (0.5, '#a04ae0'), (1, '#4a1488')], x1=0, y1=0, x2=0, y2=1),
                  stroke=INK, sw=4, stroke_linejoin='round'),
             poly([(cx, 178), (cx - 24, 112), (cx + 24, 112)], fill='#ffffff', fill_opacity=0.25),
             poly(crown, fill=ui.gold_stroke(d), stroke=INK, sw=4, stroke_linejoin='round'),
             rect(cx - 80, 92, 160, 26, rx=9, fill=d.lin([(0, GOLD[0]), (1, GOLD[2])], x1=0, y1=0, x2=0, y2=1),
                  stroke=INK, sw=3.5)]
    for px, col in ((-44, '#ff3a5a'), (0, '#3ad8ff'), (44, '#3cc43a')):
        items.append(circle(cx + px, 105, 8, fill=col, stroke=INK, sw=2))
    for px, py in ((-88, 26), (0, 8), (88, 26)):
        items.append(circle(cx + px, py, 9, fill=ui.gold_stroke(d), stroke=INK, sw=2.5))
    items.append(path('M%s,%s L%s,%s' % (f(cx - 60), f(88), f(cx - 70), f(40)), stroke='#ffffff', sw=4,
                      stroke_opacity=0.5, stroke_linecap='round'))
    for sx, sy, r in ((24, 40, 10), (214, 58, 8), (200, 150, 7), (38, 146, 6)):
        items.append(poly(star_points(sx, sy, r, r * 0.35, 4), fill='#ffffff', fill_opacity=0.9))
    d.add(items)
    return d.svg()


def collect(add):
    """Hands every sprite of this module to the catalog's `add(section, name, svg, pivot, frames, use)`."""
    for n in range(10):
        add('Rewards', 'wave_digit_%d' % n, digit(n), (0.5, 0.5), 'digit %d' % n,
            'NumberSprite[%d] of the wave reward: gold bubble digit (the wave number on the medal, the milestone '
            'in the bubble)' % n)
    add('Rewards', 'wave_panel', wave_panel(), (0.5, 0.5), '',
        'wave reward dialog; title on the ribbon (x 190-710, y 12-104); content x 40-860, y 120-590')
    add('Rewards', 'wave_medal', wave_medal(), (0.5, 0.5), '',
        'WaveImage / WaveLocalize of the wave reward: the medal the wave number digits sit on (centre)')
    add('Rewards', 'wave_bubble', wave_bubble(), (0.5, 0.5), '',
        'milestone speech bubble (DialogPanel); text area x 50-480, y 24-160; tail at the lower left')
    add('Rewards', 'vip_emblem', vip_emblem(), (0.5, 0.5), '', 'VIP screen emblem: crown on a violet gem')
