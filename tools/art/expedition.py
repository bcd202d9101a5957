"""Expedition art: the three relic emblems, their tier medallions, the screen's small pieces
(tab frame, requirement row, tick, cross, lock, maximum badge, digit tile) and the hunter theme
of the HUD (the gilded top band, the hunter clock, six ornaments in three tiers, the themed
expedition buttons). Design pixels, no text.
"""

import math

from svg import (Doc, light, dark, mix, f, path, circle, ellipse, rect, g, rot, about, line, poly,
                 polar, star_points, smooth_closed, gloss)
from ui import INK, GOLD, gold_stroke

# Tier metals: bronze, silver, gold (hi, mid, lo); tier 0 is the grey of a relic not yet owned.
TIERS = {
    0: ('#d8dde6', '#8a94a6', '#3e4656'),
    1: ('#ffd2a0', '#c67a3a', '#5a2a0e'),
    2: ('#ffffff', '#b8c8dc', '#4a5a74'),
    3: ('#fff6b8', '#f4b420', '#8a5400'),
}
TIER_GLOW = {0: '#9aa4b8', 1: '#ff9a4a', 2: '#bfe8ff', 3: '#ffe27a'}


def metal(d, tier, vertical=True):
    hi, mid, lo = TIERS[tier]
    return d.lin([(0, hi), (0.45, mid), (1, lo)], x1=0, y1=0, x2=0 if vertical else 1, y2=1 if vertical else 0)


# ------------------------------------------------------------------ medallions (tier backgrounds)


def tier_medallion(tier):
    """Round medallion the relic emblems sit on: metal rim, deep-sea face, rays for owned tiers."""
    S = 240
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c + 5, 110, fill='#000820', fill_opacity=0.4)]
    if tier > 0:
        glow = d.rad([(0, TIER_GLOW[tier], 0.0), (0.7, TIER_GLOW[tier], 0.35), (1, TIER_GLOW[tier], 0)])
        items.append(circle(c, c, 118, fill=glow))
    # scalloped rim
    scallops = []
    n = 20
    for i in range(n):
        x, y = polar(c, c, 100, i * 360.0 / n)
        scallops.append(circle(x, y, 14, fill=metal(d, tier), stroke=INK, sw=2.5))
    items.append(g(scallops))
    items.append(circle(c, c, 100, fill=metal(d, tier), stroke=INK, sw=3.5))
    face = {0: ('#6a7488', '#2e3648'), 1: ('#2a8ad0', '#0b2a6a'), 2: ('#3aa8e8', '#0b2f78'),
            3: ('#4ac0f0', '#0a3a8a')}[tier]
    items.append(circle(c, c, 82, fill=d.rad([(0, face[0]), (1, face[1])], cx=0.45, cy=0.35, r=0.7), stroke=INK, sw=3))
    if tier > 0:
        rays = []
        for i in range(12):
            p1 = polar(c, c, 80, i * 30 - 6)
            p2 = polar(c, c, 80, i * 30 + 6)
            rays.append(poly([(c, c), p1, p2], fill='#ffffff'))
        items.append(g(rays, opacity=0.08 + 0.04 * tier))
        # tier pips along the bottom of the rim
        for k in range(tier):
            x = c + (k - (tier - 1) / 2.0) * 26
            items.append(poly(star_points(x, c + 100, 11, 5, 5), fill=gold_stroke(d), stroke=INK, sw=2))
    items.append(circle(c, c, 74, fill='none', stroke='#ffffff', sw=2, stroke_opacity=0.25))
    items.append(gloss(d, c - 28, c - 46, 44, 18, 0.45, -20))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ relic emblems


def relic_hunter():
    """The Hunter Crest: a shield with a trident over crossed waves."""
    S = 200
    d = Doc(S, S)
    c = S / 2.0
    shield = 'M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        c, 18, c + 40, 34, c + 74, 30, c + 70, 104, c + 62, 150, c, 184, c - 62, 150, c - 70, 104, c - 74, 30, c - 40, 34,
        c, 18))
    items = [path(shield, fill='#000820', fill_opacity=0.35, transform='translate(3 6)'),
             path(shield, fill=gold_stroke(d), stroke=INK, sw=4),
             path(shield, fill=d.lin([(0, '#e84a5a'), (0.5, '#b0142e'), (1, '#5a0618')]), stroke=INK, sw=2.5,
                  transform=about(c, 100, 0.84))]
    # waves across the lower half
    for k, yy in enumerate((122, 140)):
        wave = 'M%s,%s' % (f(c - 46), f(yy))
        for i in range(4):
            x0 = c - 46 + i * 23
            wave += ' Q%s,%s %s,%s' % (f(x0 + 11.5), f(yy - 10), f(x0 + 23), f(yy))
        items.append(path(wave, stroke='#9ae8ff' if k == 0 else '#4ab8f0', sw=6))
    # trident
    tri = [line(c, 48, c, 150, stroke=INK, sw=12), line(c, 48, c, 150, stroke=GOLD[0], sw=6)]
    for dx in (-24, 0, 24):
        top = 46 if dx == 0 else 58
        tri.append(poly([(c + dx, top - 14), (c + dx - 8, top + 6), (c + dx + 8, top + 6)], fill=GOLD[1], stroke=INK,
                        sw=2.5))
        if dx:
            tri.append(line(c + dx, top + 4, c + dx, 92, stroke=INK, sw=9))
            tri.append(line(c + dx, top + 4, c + dx, 92, stroke=GOLD[0], sw=4))
    tri.append(path('M%s,92 Q%s,110 %s,110 Q%s,110 %s,92' % tuple(f(v) for v in (c - 24, c - 24, c, c + 24, c + 24)),
                    stroke=INK, sw=9))
    tri.append(path('M%s,92 Q%s,110 %s,110 Q%s,110 %s,92' % tuple(f(v) for v in (c - 24, c - 24, c, c + 24, c + 24)),
                    stroke=GOLD[0], sw=4))
    items += tri
    items.append(gloss(d, c - 26, 52, 22, 12, 0.5, -25))
    d.add(items)
    return d.svg()


def relic_ancient():
    """The Ancient Copper: an old coin with a square hole and a spiral of glyphs."""
    S = 200
    d = Doc(S, S)
    c = S / 2.0
    copper = d.rad([(0, '#ffd2a0'), (0.5, '#d8843a'), (1, '#7a3410')], cx=0.4, cy=0.35, r=0.75)
    items = [circle(c + 3, c + 6, 80, fill='#000820', fill_opacity=0.35),
             circle(c, c, 80, fill=copper, stroke=INK, sw=4),
             circle(c, c, 66, fill='none', stroke='#5a2408', sw=3, stroke_opacity=0.6),
             circle(c, c, 62, fill='none', stroke='#ffd2a0', sw=2, stroke_opacity=0.6)]
    # glyph dots between the rings and marks around the hole
    for i in range(16):
        x, y = polar(c, c, 73, i * 22.5)
        items.append(circle(x, y, 2.6, fill='#5a2408', fill_opacity=0.7))
    for i in range(4):
        x, y = polar(c, c, 42, 45 + i * 90)
        items.append(rect(x - 9, y - 9, 18, 18, rx=3, fill='none', stroke='#5a2408', sw=3.5, stroke_opacity=0.7,
                          transform=rot(45 + i * 90, x, y)))
    # verdigris patina
    for (px, py, r) in ((c + 40, c + 36, 16), (c - 48, c - 20, 10), (c + 10, c + 58, 9)):
        items.append(circle(px, py, r, fill='#3ac0a0', fill_opacity=0.35))
    items.append(rect(c - 20, c - 20, 40, 40, rx=4, fill='#0b2158', stroke=INK, sw=4))
    items.append(rect(c - 20, c - 20, 40, 40, rx=4, fill='none', stroke='#ffd2a0', sw=2, transform=about(c, c, 1.25)))
    items.append(gloss(d, c - 30, c - 44, 30, 13, 0.55, -25))
    d.add(items)
    return d.svg()


def relic_mystic():
    """The Mystic Lure: a glowing pearl lure on a golden hook with a feathered tail."""
    S = 200
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, 112, 70, fill=d.rad([(0, '#e0b8ff', 0.6), (1, '#a04ae0', 0)]))]
    # line and hook
    items.append(line(c, 6, c, 44, stroke='#e8f4ff', sw=3))
    hook = 'M%s,44 L%s,150 Q%s,186 %s,176 Q%s,166 %s,148' % tuple(f(v) for v in (c, c, c, c + 30, c + 44, c + 40))
    items.append(path(hook, stroke=INK, sw=11))
    items.append(path(hook, stroke=GOLD[1], sw=6))
    items.append(poly([(c + 40, 148), (c + 32, 160), (c + 50, 158)], fill=GOLD[0], stroke=INK, sw=2))
    # feathered tail
    for k, (ang, col) in enumerate(((-30, '#ff5a8a'), (-8, '#ffd23f'), (14, '#3ad0ff'))):
        feather = smooth_closed([(c - 6, 132), (c - 46, 140 + ang * 0.3), (c - 78, 150 + ang), (c - 50, 152 + ang * 0.4),
                                 (c - 6, 146)], 0.8)
        items.append(path(feather, fill=col, stroke=INK, sw=2.5, transform=rot(ang * 0.6, c - 6, 140)))
    # the pearl body
    pearl = d.rad([(0, '#ffffff'), (0.4, '#f0d8ff'), (0.85, '#a86ae8'), (1, '#5a1a98')], cx=0.38, cy=0.32, r=0.7)
    items.append(ellipse(c + 2, 104, 40, 46, fill='#000820', fill_opacity=0.3))
    items.append(ellipse(c, 98, 40, 46, fill=pearl, stroke=INK, sw=4))
    items.append(path('M%s,62 Q%s,98 %s,140' % (f(c - 18), f(c - 30), f(c - 16)), stroke='#ffffff', sw=3,
                      stroke_opacity=0.5))
    items.append(circle(c + 14, 84, 9, fill='#ffffff', stroke=INK, sw=2.5))
    items.append(circle(c + 16, 85, 4.5, fill=INK))
    for (sx, sy, r) in ((c + 56, 60, 12), (c - 52, 70, 9), (c + 60, 126, 8)):
        items.append(poly(star_points(sx, sy, r, r * 0.3, 4), fill='#ffffff'))
    items.append(gloss(d, c - 14, 78, 14, 8, 0.7, -30))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ screen pieces


def tab_frame():
    """Frame of a tab button (the small emblem sits inside); 180x180."""
    S = 180
    d = Doc(S, S)
    items = [rect(10, 14, 162, 162, rx=36, fill='#000820', fill_opacity=0.4),
             rect(6, 6, 168, 168, rx=36, fill=gold_stroke(d), stroke=INK, sw=4),
             rect(18, 18, 144, 144, rx=26, fill=d.lin([(0, '#2a6ad0'), (1, '#0b2158')]), stroke=INK, sw=3),
             rect(26, 26, 128, 128, rx=20, fill='none', stroke='#7fd8ff', sw=2, stroke_opacity=0.45)]
    d.add(items)
    return d.svg()


def requirement_row():
    """Strip behind one requirement: icon socket on the left, figures in x 96-520, mark socket on the right."""
    w, h = 620, 76
    d = Doc(w, h)
    items = [rect(4, 8, w - 6, h - 10, rx=34, fill='#000820', fill_opacity=0.35),
             rect(2, 2, w - 6, h - 8, rx=34, fill=d.lin([(0, '#0e3f8a', 0.95), (1, '#081838', 0.95)]), stroke='#7fd8ff',
                  sw=2.5, stroke_opacity=0.6),
             circle(38, h / 2 - 2, 30, fill=d.rad([(0, '#2a5ab8'), (1, '#0b2158')]), stroke=GOLD[1], sw=3),
             circle(w - 42, h / 2 - 2, 26, fill='#050c24', fill_opacity=0.7, stroke='#7fd8ff', sw=2, stroke_opacity=0.5)]
    d.add(items)
    return d.svg()


def effect_plate():
    """Plate behind a relic's effect now and next: 460x150, caption on top, figures below."""
    w, h = 460, 150
    d = Doc(w, h)
    items = [rect(6, 10, w - 8, h - 12, rx=30, fill='#000820', fill_opacity=0.35),
             rect(2, 2, w - 8, h - 10, rx=30, fill=d.lin([(0, '#0e3f8a', 0.95), (1, '#081838', 0.95)]), stroke=GOLD[1],
                  sw=3),
             rect(14, 12, w - 32, 44, rx=20, fill='#ffffff', fill_opacity=0.08),
             line(40, 62, w - 46, 62, stroke='#7fd8ff', sw=2, stroke_opacity=0.4)]
    d.add(items)
    return d.svg()


def icon_tick():
    S = 64
    d = Doc(S, S)
    items = [circle(32, 34, 28, fill='#000820', fill_opacity=0.35),
             circle(32, 32, 27, fill=d.rad([(0, '#b8ff7a'), (0.6, '#3cc43a'), (1, '#1a6a1a')], cx=0.4, cy=0.3), stroke=INK,
                    sw=3),
             path('M18,33 L28,43 L46,22', stroke=INK, sw=10),
             path('M18,33 L28,43 L46,22', stroke='#ffffff', sw=5.5),
             ellipse(24, 18, 10, 5, fill='#ffffff', fill_opacity=0.45, transform=rot(-30, 24, 18))]
    d.add(items)
    return d.svg()


def icon_cross():
    S = 64
    d = Doc(S, S)
    items = [circle(32, 34, 28, fill='#000820', fill_opacity=0.35),
             circle(32, 32, 27, fill=d.rad([(0, '#ffb0a0'), (0.6, '#f03a3a'), (1, '#8a0e1a')], cx=0.4, cy=0.3), stroke=INK,
                    sw=3)]
    for a, b in (((21, 21), (43, 43)), ((43, 21), (21, 43))):
        items.append(line(a[0], a[1], b[0], b[1], stroke=INK, sw=10))
        items.append(line(a[0], a[1], b[0], b[1], stroke='#ffffff', sw=5.5))
    items.append(ellipse(24, 18, 10, 5, fill='#ffffff', fill_opacity=0.45, transform=rot(-30, 24, 18)))
    d.add(items)
    return d.svg()


def icon_lock():
    w, h = 72, 88
    d = Doc(w, h)
    items = [path('M20,42 L20,28 Q20,8 36,8 Q52,8 52,28 L52,42', stroke=INK, sw=13),
             path('M20,42 L20,28 Q20,8 36,8 Q52,8 52,28 L52,42', stroke='#d8dde6', sw=7),
             rect(8, 38, 56, 44, rx=10, fill='#000820', fill_opacity=0.35, transform='translate(2 4)'),
             rect(8, 38, 56, 44, rx=10, fill=gold_stroke(d), stroke=INK, sw=3.5),
             circle(36, 56, 7, fill=INK), rect(33, 58, 6, 14, rx=3, fill=INK),
             ellipse(22, 46, 10, 4, fill='#ffffff', fill_opacity=0.5)]
    d.add(items)
    return d.svg()


def badge_max():
    """The maximum-level badge: a gold star rosette with a ribbon (the word goes on the ribbon)."""
    w, h = 420, 300
    d = Doc(w, h)
    c = w / 2.0
    items = [circle(c, 120, 118, fill=d.rad([(0, '#fff6b8', 0.8), (0.5, '#ffd23f', 0.3), (1, '#ff9a1a', 0)]))]
    rays = []
    for i in range(18):
        p1 = polar(c, 120, 116, i * 20 - 4)
        p2 = polar(c, 120, 116, i * 20 + 4)
        rays.append(poly([(c, 120), p1, p2], fill='#ffffff'))
    items.append(g(rays, opacity=0.35))
    items.append(poly(star_points(c, 122, 92, 60, 12), fill=gold_stroke(d), stroke=INK, sw=4))
    items.append(circle(c, 122, 58, fill=d.rad([(0, '#ff8a6a'), (0.6, '#e8322a'), (1, '#7a0e1a')], cx=0.4, cy=0.35),
                        stroke=INK, sw=3.5))
    items.append(poly(star_points(c, 124, 36, 16, 5), fill=gold_stroke(d), stroke=INK, sw=2.5))
    # ribbon, label area x 70-350, y 206-270
    rib = [(40, 206), (380, 206), (400, 238), (380, 270), (40, 270), (20, 238)]
    items.append(poly(rib, fill=d.lin([(0, '#9ae8ff'), (0.45, '#2a7ce0'), (1, '#0e2f7a')]), stroke=INK, sw=3.5))
    items.append(line(58, 216, 362, 216, stroke='#ffffff', sw=3, stroke_opacity=0.5))
    items.append(gloss(d, c - 22, 92, 20, 9, 0.6, -25))
    d.add(items)
    return d.svg()


def digit_tile():
    """One digit place of the reward dialog: 64x84 (the digit is drawn on it)."""
    w, h = 64, 84
    d = Doc(w, h)
    items = [rect(4, 8, 58, 74, rx=14, fill='#000820', fill_opacity=0.4),
             rect(2, 2, 58, 74, rx=14, fill=gold_stroke(d), stroke=INK, sw=3),
             rect(8, 8, 46, 62, rx=10, fill=d.lin([(0, '#2a6ad0'), (1, '#0b2158')]), stroke=INK, sw=2),
             rect(10, 10, 42, 20, rx=8, fill='#ffffff', fill_opacity=0.15)]
    d.add(items)
    return d.svg()


def progress_button():
    """The small round "see progress" button of a catches row (a magnifier)."""
    S = 64
    d = Doc(S, S)
    items = [circle(32, 34, 28, fill='#000820', fill_opacity=0.35),
             circle(32, 32, 27, fill=d.rad([(0, '#9ae8ff'), (0.6, '#2a9cf0'), (1, '#0e3f8a')], cx=0.4, cy=0.3), stroke=INK,
                    sw=3),
             circle(28, 28, 11, fill='none', stroke='#ffffff', sw=5), line(36, 36, 46, 46, stroke='#ffffff', sw=7)]
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ the hunter theme of the HUD


def hud_hunter_band():
    """The hunter top band behind the counters and the level bar: 1920x150, gilded lower edge."""
    w, h = 1920, 150
    d = Doc(w, h)
    body = 'M0,0 L%d,0 L%d,96 Q%d,112 %d,104 Q%d,150 %d,104 Q%d,112 0,96 Z' % (w, w, w * 0.75, w * 0.58, w / 2, w * 0.42,
                                                                             w * 0.25)
    items = [path(body, fill='#000820', fill_opacity=0.3, transform='translate(0 8)'),
             path(body, fill=d.lin([(0, '#081838', 0.92), (1, '#13306e', 0.82)])),
             path('M0,96 Q%s,112 %s,104 Q%s,150 %s,104 Q%s,112 %d,96' % (f(w * 0.25), f(w * 0.42), f(w / 2), f(w * 0.58),
                                                                        f(w * 0.75), w),
                  stroke=INK, sw=9),
             path('M0,96 Q%s,112 %s,104 Q%s,150 %s,104 Q%s,112 %d,96' % (f(w * 0.25), f(w * 0.42), f(w / 2), f(w * 0.58),
                                                                        f(w * 0.75), w),
                  stroke=GOLD[1], sw=5)]
    for i in range(24):
        x = 40 + i * 80
        items.append(circle(x, 14, 3, fill='#7fd8ff', fill_opacity=0.35))
    d.add(items)
    return d.svg()


def hud_clock_hunter():
    """The hunter clock background: a crest-shaped plate with the clock face (icon size 104)."""
    S = 104
    d = Doc(S, S)
    c = S / 2.0
    plate = 'M%s,4 Q%s,10 %s,10 L%s,60 Q%s,92 %s,100 Q%s,92 %s,60 L%s,10 Q%s,10 %s,4 Z' % tuple(f(v) for v in (
        c, c + 24, c + 44, c + 44, c + 34, c, c - 34, c - 44, c - 44, c - 24, c))
    items = [path(plate, fill='#000820', fill_opacity=0.35, transform='translate(2 4)'),
             path(plate, fill=gold_stroke(d), stroke=INK, sw=3),
             path(plate, fill=d.lin([(0, '#e84a5a'), (1, '#5a0618')]), stroke=INK, sw=2, transform=about(c, 52, 0.84)),
             circle(c, 48, 26, fill=d.rad([(0, '#ffffff'), (0.8, '#e8f4ff'), (1, '#a8c0e0')], cx=0.45, cy=0.35),
                    stroke=INK, sw=2.5)]
    for i in range(12):
        x0, y0 = polar(c, 48, 23, i * 30)
        x1, y1 = polar(c, 48, 19 if i % 3 == 0 else 21, i * 30)
        items.append(line(x0, y0, x1, y1, stroke='#2a3a6a', sw=2.4 if i % 3 == 0 else 1.3))
    items += [line(c, 48, c, 32, stroke='#e0203a', sw=3.5), line(c, 48, c + 11, 54, stroke='#2a3a6a', sw=3.5),
              circle(c, 48, 4, fill='#2a3a6a'),
              poly(star_points(c, 88, 7, 3, 5), fill=GOLD[0], stroke=INK, sw=1.5)]
    d.add(items)
    return d.svg()


def _corner(d, tier, mirror):
    w, h = 260, 200
    hi, mid, lo = TIERS[tier]
    sx = -1 if mirror else 1
    tx = w if mirror else 0
    curl = 'M0,0 L240,0 Q200,26 150,22 Q96,18 70,56 Q48,92 66,130 Q82,162 54,190 Q20,170 8,120 Q0,60 0,0 Z'
    items = [path(curl, fill='#000820', fill_opacity=0.3, transform='translate(4 6)'),
             path(curl, fill=metal(d, tier), stroke=INK, sw=4),
             path('M14,14 Q96,20 150,12', stroke=light(hi, 0.4), sw=4, stroke_opacity=0.8),
             circle(54, 66, 16, fill=d.rad([(0, '#ffffff'), (0.5, TIER_GLOW[tier]), (1, lo)], cx=0.35, cy=0.35),
                    stroke=INK, sw=3)]
    for k in range(tier):
        items.append(poly(star_points(100 + k * 36, 38, 10, 4, 5), fill=gold_stroke(d), stroke=INK, sw=1.5))
    return g(items, transform='translate(%d 0) scale(%d 1)' % (tx, sx))


def hunter_ornament(part, tier):
    """Six hunter ornaments, by part: 0 left corner, 1 right corner, 2 level-badge wings, 3 clock ring,
    4 power-bar ribbon, 5 cannon deck plate. Tier 1..3 sets the metal."""
    hi, mid, lo = TIERS[tier]
    if part in (0, 1):
        d = Doc(260, 200)
        d.add(_corner(d, tier, part == 1))
        return d.svg()
    if part == 2:
        w, h = 260, 140
        d = Doc(w, h)
        c = w / 2.0
        items = []
        for sx in (-1, 1):
            wing = []
            for k in range(4):
                y = 30 + k * 22
                wing.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
                    c + sx * 30, y + 8, c + sx * (70 + k * 6), y - 14, c + sx * (124 - k * 14), y + 4,
                    c + sx * (80 - k * 4), y + 22, c + sx * 30, y + 22)),
                    fill=metal(d, tier), stroke=INK, sw=3))
            items += wing
        items.append(circle(c, 70, 40, fill='none', stroke=mid, sw=8))
        items.append(circle(c, 70, 40, fill='none', stroke=INK, sw=2))
        d.add(items)
        return d.svg()
    if part == 3:
        S = 132
        d = Doc(S, S)
        c = S / 2.0
        items = [circle(c, c, 60, fill='none', stroke=INK, sw=14), circle(c, c, 60, fill='none', stroke=metal(d, tier), sw=9)]
        for i in range(8):
            x, y = polar(c, c, 60, i * 45 + 22.5)
            items.append(poly(star_points(x, y, 9, 4, 4, rot=i * 45), fill=light(hi, 0.3), stroke=INK, sw=1.5))
        d.add(items)
        return d.svg()
    if part == 4:
        w, h = 520, 60
        d = Doc(w, h)
        rib = [(0, 10), (40, 30), (0, 50), (90, 50), (110, 38), (410, 38), (430, 50), (520, 50), (480, 30), (520, 10),
               (430, 10), (410, 22), (110, 22), (90, 10)]
        d.add(poly(rib, fill=metal(d, tier), stroke=INK, sw=3))
        for k in range(tier):
            d.add(poly(star_points(260 + (k - (tier - 1) / 2.0) * 30, 30, 9, 4, 5), fill=light(hi, 0.5), stroke=INK, sw=1.5))
        return d.svg()
    # ornament 5: the deck plate under the cannon
    w, h = 420, 90
    d = Doc(w, h)
    plate = 'M20,86 L60,20 Q80,6 110,6 L310,6 Q340,6 360,20 L400,86 Z'
    items = [path(plate, fill='#000820', fill_opacity=0.35, transform='translate(0 4)'),
             path(plate, fill=metal(d, tier), stroke=INK, sw=4),
             path('M74,22 L346,22', stroke=light(hi, 0.5), sw=3, stroke_opacity=0.8)]
    for x in (70, 350):
        items.append(circle(x, 60, 8, fill=light(mid, 0.3), stroke=INK, sw=2))
    items.append(poly(star_points(210, 52, 18, 8, 5), fill=d.rad([(0, '#ffffff'), (1, TIER_GLOW[tier])]), stroke=INK,
                      sw=2))
    d.add(items)
    return d.svg()


HUNTER_PARTS = ['left corner', 'right corner', 'level-badge wings', 'clock ring', 'power-bar ribbon', 'cannon deck plate']


def button_expedition_hunter(tier):
    """The expedition button in the hunter theme: the compass on a tier medallion (120x120)."""
    S = 120
    d = Doc(S, S)
    c = S / 2.0
    hi, mid, lo = TIERS[tier]
    items = [circle(c, c + 4, 54, fill='#000820', fill_opacity=0.35),
             circle(c, c, 54, fill=metal(d, tier), stroke=INK, sw=3),
             circle(c, c, 44, fill=d.rad([(0, '#4ac0f0'), (1, '#0a3a8a')], cx=0.45, cy=0.35), stroke=INK, sw=2.5)]
    needle_n = poly([(c, c - 36), (c - 9, c), (c + 9, c)], fill='#f03a3a', stroke=INK, sw=2)
    needle_s = poly([(c, c + 36), (c - 9, c), (c + 9, c)], fill='#ffffff', stroke=INK, sw=2)
    items += [g([needle_n, needle_s], transform=rot(35, c, c)), circle(c, c, 6, fill=GOLD[1], stroke=INK, sw=2)]
    for k in range(tier):
        items.append(poly(star_points(c + (k - (tier - 1) / 2.0) * 20, c + 52, 8, 3.5, 5), fill=light(hi, 0.4), stroke=INK,
                          sw=1.5))
    items.append(gloss(d, c - 16, c - 26, 20, 9, 0.5, -25))
    d.add(items)
    return d.svg()


def dot_ready():
    """The blinking readiness dot on the expedition button."""
    S = 44
    d = Doc(S, S)
    d.add(circle(22, 23, 19, fill='#000820', fill_opacity=0.35),
          circle(22, 22, 18, fill=d.rad([(0, '#ffb0a0'), (0.55, '#f03a3a'), (1, '#8a0e1a')], cx=0.4, cy=0.3), stroke='#ffffff',
                 sw=3),
          ellipse(16, 15, 6, 3.5, fill='#ffffff', fill_opacity=0.6, transform=rot(-30, 16, 15)))
    return d.svg()


def crest_rays():
    """The burst behind the crest while it pulses on screen (spins slowly)."""
    S = 600
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c, fill=d.rad([(0, '#fff6b8', 0.75), (0.45, '#ffd23f', 0.3), (1, '#ff9a1a', 0)]))]
    rays = []
    for i in range(20):
        p1 = polar(c, c, c * 0.98, i * 18 - 4)
        p2 = polar(c, c, c * 0.98, i * 18 + 4)
        rays.append(poly([(c, c), p1, p2], fill='#ffffff' if i % 2 == 0 else '#ffe27a'))
    items.append(g(rays, opacity=0.45))
    d.add(items)
    return d.svg()


def collect(add):
    """Adds every expedition sprite to the catalog through build.py's `add`."""
    add('Expedition', 'relic_hunter', relic_hunter(), (0.5, 0.5), '',
        'Hunter Crest emblem (tab 1, the crest of the stage-start show); grey effect at level 0')
    add('Expedition', 'relic_ancient', relic_ancient(), (0.5, 0.5), '', 'Ancient Copper emblem (tab 2)')
    add('Expedition', 'relic_mystic', relic_mystic(), (0.5, 0.5), '',
        'Mystic Lure emblem (tab 3, the Mystic Lure panel of the stage-start show)')
    for t in range(4):
        add('Expedition', 'relic_tier_%d' % t, tier_medallion(t), (0.5, 0.5), '',
            'emblem background, %s; emblem centred at 0.8 of its size' % (
                'grey (level 0)' if t == 0 else 'tier %d (%s)' % (t, ['', 'bronze', 'silver', 'gold'][t])))
    add('Expedition', 'expedition_tab', tab_frame(), (0.5, 0.5), '', 'tab button frame; small emblem centred')
    add('Expedition', 'expedition_row', requirement_row(), (0.5, 0.5), '',
        'requirement row: icon socket centre (38, 36) r 30; figures x 96-520; mark socket centre (578, 36)')
    add('Expedition', 'expedition_plate', effect_plate(), (0.5, 0.5), '',
        'plate of a relic effect now and next; caption y 12-56, figures y 70-140')
    add('Expedition', 'icon_tick', icon_tick(), (0.5, 0.5), '', 'requirement met')
    add('Expedition', 'icon_cross', icon_cross(), (0.5, 0.5), '', 'requirement not met')
    add('Expedition', 'icon_lock', icon_lock(), (0.5, 0.5), '', 'locked tab')
    add('Expedition', 'badge_max', badge_max(), (0.5, 0.5), '', 'maximum level; label on the ribbon x 70-350, y 206-270')
    add('Expedition', 'digit_tile', digit_tile(), (0.5, 0.5), '', 'one digit place of the reward dialog; digit x 8-56, y 8-70')
    add('Expedition', 'button_progress', progress_button(), (0.5, 0.5), '', 'opens a catches progress dialog')
    add('Expedition', 'dot_ready', dot_ready(), (0.5, 0.5), '', 'readiness dot on the expedition buttons (blinks)')
    add('Expedition', 'crest_rays', crest_rays(), (0.5, 0.5), '', 'burst behind the crest while it pulses')
    add('Hunter theme', 'hud_hunter_band', hud_hunter_band(), (0.5, 0.0), '',
        'HUD top band of the hunter theme (HunterPanel), full width; counters sit on it')
    add('Hunter theme', 'hud_clock_hunter', hud_clock_hunter(), (0.5, 0.5), '', 'stage clock icon of the hunter theme')
    for t in (1, 2, 3):
        for p in range(6):
            add('Hunter theme', 'hunter_%d_%d' % (p, t), hunter_ornament(p, t), (0.5, 0.5), '',
                'HunterSprites[%d]: %s, Hunter Crest level %d' % ((t - 1) * 6 + p, HUNTER_PARTS[p], t))
    for t in (1, 2, 3):
        add('Hunter theme', 'button_expedition_hunter_%d' % t, button_expedition_hunter(t), (0.5, 0.5), '',
            'HunterButtonSprites[%d]: the expedition button at Hunter Crest level %d' % (t - 1, t))
