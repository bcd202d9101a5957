"""Bonus rounds: treasure chests and prizes, the golden-time banner and count-down plate, the
lucky wheel (its arcs follow the prize table of the wheel: 104, 37, 105, 100 and 14 degrees
clockwise from the pointer). No text is drawn; the game writes amounts and titles as labels.
"""

import math

from svg import Doc, light, dark, f, path, circle, ellipse, rect, g, poly, star_points, polar
import fx

INK = '#14163a'
GOLD = ('#fff2a8', '#f0b21c', '#8a5400')
WOOD = ('#c8824a', '#8a4a22', '#4a2410')


def _gold(d):
    return d.lin([(0, GOLD[0]), (0.45, GOLD[1]), (1, GOLD[2])], x1=0, y1=0, x2=0, y2=1)


def _coins(d, spots, r):
    out = []
    for x, y, s in spots:
        out.append(g(fx._coin_face(d, 0, r * s), transform='translate(%s %s)' % (f(x), f(y))))
    return out


def _gem(d, x, y, s, col):
    hi, mid, lo = col
    pts_ = [(x, y - s), (x + s * 0.8, y - s * 0.3), (x + s * 0.5, y + s), (x - s * 0.5, y + s), (x - s * 0.8, y - s * 0.3)]
    return [poly(pts_, fill=d.lin([(0, hi), (0.5, mid), (1, lo)]), stroke=INK, sw=2),
            poly([(x, y - s), (x + s * 0.35, y - s * 0.3), (x - s * 0.35, y - s * 0.3)], fill='#ffffff', fill_opacity=0.6)]


def _chest_body(d, w, h, top):
    """The box of a chest: wooden front with gold bands, from y=top to the bottom."""
    x0, x1 = 26, w - 26
    items = [ellipse(w / 2, h - 10, (x1 - x0) / 2 + 6, 12, fill='#000820', fill_opacity=0.35),
             rect(x0, top, x1 - x0, h - 18 - top, rx=14, fill=d.lin([(0, WOOD[0]), (0.6, WOOD[1]), (1, WOOD[2])]),
                  stroke=INK, sw=4)]
    for i in range(1, 4):
        y = top + (h - 18 - top) * i / 4.0
        items.append(path('M%s,%s L%s,%s' % (f(x0 + 6), f(y), f(x1 - 6), f(y)), stroke=dark(WOOD[2], 0.2), sw=2,
                          stroke_opacity=0.5))
    for bx in (x0 + 30, x1 - 30):
        items.append(rect(bx - 12, top, 24, h - 18 - top, fill=_gold(d), stroke=INK, sw=2.5))
    items.append(rect(x0, h - 40, x1 - x0, 22, rx=8, fill=_gold(d), stroke=INK, sw=2.5))
    return items


def _lock(d, cx, cy):
    return [rect(cx - 22, cy - 24, 44, 48, rx=8, fill=_gold(d), stroke=INK, sw=3),
            circle(cx, cy - 4, 7, fill=INK), rect(cx - 3, cy - 2, 6, 14, fill=INK)]


def chest(kind):
    """kind: 'closed', 'open' (coins inside) or 'best' (heaped gold, gems, a glow)."""
    w, h = 280, 250
    d = Doc(w, h)
    items = []
    if kind == 'closed':
        items += _chest_body(d, w, h, 118)
        lid = 'M26,122 L26,90 Q140,18 254,90 L254,122 Z'
        items.append(path(lid, fill=d.lin([(0, light(WOOD[0], 0.15)), (1, WOOD[1])]), stroke=INK, sw=4))
        for bx in (56, 224):
            items.append(path('M%s,122 L%s,%s Q%s,%s %s,%s L%s,122 Z' % (
                f(bx - 12), f(bx - 12), f(84 if bx < 140 else 84), f(bx), f(70), f(bx + 12), f(84), f(bx + 12)),
                fill=_gold(d), stroke=INK, sw=2.5))
        items.append(rect(24, 114, 232, 18, rx=6, fill=_gold(d), stroke=INK, sw=2.5))
        items += _lock(d, 140, 130)
        items.append(path('M50,88 Q140,36 230,88', stroke='#ffffff', sw=6, stroke_opacity=0.35))
    else:
        best = kind == 'best'
        # the lid stands open behind the box, its inside dark
        items.append(path('M30,112 L44,30 Q140,-6 236,30 L250,112 Z', fill=d.lin([(0, WOOD[1]), (1, WOOD[2])]),
                          stroke=INK, sw=4))
        items.append(path('M48,104 L58,42 Q140,14 222,42 L232,104 Z', fill='#2a1006'))
        if best:
            items.append(ellipse(140, 96, 130, 90, fill=d.rad([(0, '#fff6b8', 0.95), (0.5, '#ffd23f', 0.5),
                                                               (1, '#ff9a1a', 0)])))
        heap = [(72, 110, 1), (104, 100, 1), (136, 96, 1), (168, 100, 1), (200, 108, 1), (90, 86, 0.9),
                (124, 80, 0.9), (156, 82, 0.9), (188, 90, 0.9)]
        if best:
            heap += [(110, 64, 0.85), (146, 60, 0.85), (176, 70, 0.8), (128, 44, 0.8)]
        items += _coins(d, heap, 22)
        if best:
            items += _gem(d, 96, 62, 18, ('#ffb0c8', '#f03a7a', '#7a0e3a'))
            items += _gem(d, 188, 52, 16, ('#b0fff0', '#1ac0d0', '#0a4a6a'))
            items += _gem(d, 150, 30, 14, ('#d8b8ff', '#8a4ae0', '#3a1488'))
        items += _chest_body(d, w, h, 112)
        items.append(rect(24, 108, 232, 18, rx=6, fill=_gold(d), stroke=INK, sw=2.5))
        items += _lock(d, 140, 142)
        if best:
            for x, y, s in ((50, 40, 16), (236, 60, 12), (206, 18, 10), (70, 90, 9)):
                items.append(poly(star_points(x, y, s * 1.6, s * 0.3, 4), fill='#ffffff'))
    d.add(items)
    return d.svg()


def prize_coins(big):
    w, h = (300, 240) if big else (150, 120)
    d = Doc(w, h)
    s = w / 300.0
    items = [ellipse(w / 2, h - 16 * s, 120 * s, 18 * s, fill='#000820', fill_opacity=0.3)]
    if big:
        items.append(circle(w / 2, h / 2, h / 2, fill=d.rad([(0, '#fff6b8', 0.8), (0.6, '#ffd23f', 0.3), (1, '#ffd23f', 0)])))
    base = [(70, 200, 1), (110, 204, 1), (150, 206, 1), (190, 204, 1), (230, 200, 1), (90, 176, 1), (130, 172, 1),
            (170, 172, 1), (210, 176, 1), (110, 148, 1), (150, 142, 1), (190, 148, 1), (130, 118, 1), (170, 118, 1),
            (150, 92, 1)]
    if not big:
        base = base[:10]
    items += _coins(d, [(x * s, (y - (0 if big else 30)) * s, k) for x, y, k in base], 26 * s)
    if big:
        items += _gem(d, 84, 150, 20, ('#ffb0c8', '#f03a7a', '#7a0e3a'))
        items += _gem(d, 222, 140, 18, ('#b0fff0', '#1ac0d0', '#0a4a6a'))
        for x, y, r in ((40, 70, 16), (260, 56, 13), (200, 30, 10), (96, 36, 9)):
            items.append(poly(star_points(x, y, r * 1.6, r * 0.3, 4), fill='#ffffff'))
    d.add(items)
    return d.svg()


def rays(size, n, colours, core):
    d = Doc(size, size)
    c = size / 2.0
    items = [circle(c, c, c, fill=d.rad([(0, core[0], 0.9), (0.45, core[1], 0.45), (1, core[1], 0)]))]
    spokes = []
    for i in range(n):
        a0 = i * 360.0 / n
        spokes.append(poly([(c, c), polar(c, c, c * 0.98, a0 - 180.0 / n * 0.45),
                            polar(c, c, c * 0.98, a0 + 180.0 / n * 0.45)], fill=colours[i % len(colours)]))
    items.append(g(spokes, opacity=0.5))
    items.append(circle(c, c, c * 0.35, fill=d.rad([(0, '#ffffff', 0.9), (1, core[0], 0)])))
    d.add(items)
    return d.svg()


def golden_banner():
    w, h = 1400, 380
    d = Doc(w, h)
    cx = w / 2.0
    items = [ellipse(cx, h / 2, w / 2, h / 2, fill=d.rad([(0, '#ffe27a', 0.55), (1, '#ffb020', 0)]))]
    # a wide gold ribbon with folded tails; the title sits on its flat middle
    y, bh, bw = 70, 190, 1040
    for sx in (-1, 1):
        tail = [(cx + sx * (bw / 2 - 40), y + 40), (cx + sx * (bw / 2 + 110), y + 40), (cx + sx * (bw / 2 + 60), y + bh * 0.5 + 40),
                (cx + sx * (bw / 2 + 110), y + bh + 36), (cx + sx * (bw / 2 - 40), y + bh + 36)]
        items.append(poly(tail, fill='#b06a08', stroke=INK, sw=5))
    body = 'M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx - bw / 2, y, cx, y - 30, cx + bw / 2, y, cx + bw / 2, y + bh, cx, y + bh - 30, cx - bw / 2, y + bh))
    items.append(path(body, fill=d.lin([(0, '#fff6b8'), (0.35, '#ffc83a'), (0.7, '#f09a10'), (1, '#8a4a04')]),
                      stroke=INK, sw=6))
    items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx - bw / 2 + 24, y + 18, cx, y - 8, cx + bw / 2 - 24,
                                                                   y + 18)), stroke='#ffffff', sw=8, stroke_opacity=0.55))
    items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx - bw / 2 + 16, y + bh - 16, cx, y + bh - 44,
                                                                   cx + bw / 2 - 16, y + bh - 16)),
                      stroke='#fff2a8', sw=4, stroke_dasharray='3 14'))
    # an inner band where the title goes
    items.append(path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx - bw / 2 + 40, y + 30, cx, y + 4, cx + bw / 2 - 40, y + 30, cx + bw / 2 - 40, y + bh - 40, cx, y + bh - 64,
        cx - bw / 2 + 40, y + bh - 40)), fill='#7a2a04', fill_opacity=0.55))
    for sx in (-1, 1):
        for dx, dy, r in ((560, -20, 40), (650, 40, 26), (600, 150, 20), (470, 250, 18)):
            items.append(poly(star_points(cx + sx * dx, h / 2 + dy - 60, r, r * 0.45, 5), fill=_gold(d), stroke=INK, sw=3))
    items += _coins(d, [(cx - 470, 300, 1), (cx + 470, 300, 1), (cx - 420, 330, 0.8), (cx + 420, 330, 0.8)], 30)
    d.add(items)
    return d.svg()


def golden_clock_panel():
    w, h = 380, 130
    d = Doc(w, h)
    items = [rect(6, 12, w - 8, h - 14, rx=46, fill='#000820', fill_opacity=0.4),
             rect(4, 4, w - 8, h - 12, rx=46, fill=_gold(d), stroke=INK, sw=4),
             rect(14, 14, w - 28, h - 32, rx=38, fill=d.lin([(0, '#5a2a06'), (1, '#2a1002')]), stroke=INK, sw=2.5),
             circle(50, (h - 8) / 2, 44, fill=_gold(d), stroke=INK, sw=3),
             circle(50, (h - 8) / 2, 34, fill=d.rad([(0, '#fff6b8'), (0.6, '#ffc83a'), (1, '#c07a08')], cx=0.4, cy=0.3)),
             path('M40,20 Q190,4 350,20', stroke='#ffffff', sw=4, stroke_opacity=0.35)]
    d.add(items)
    return d.svg()


# ---------------------------------------------------------------- the lucky wheel

WHEEL_ARCS = [(0, 104, ('#9ae8ff', '#2a9cf0', '#0e3f8a')), (104, 141, ('#f0b8ff', '#a04ae0', '#4a1488')),
              (141, 246, ('#b8ff7a', '#3cc43a', '#1a6a1a')), (246, 346, ('#ffe07a', '#ff9a1a', '#a8400a')),
              (346, 360, ('#ffb0a0', '#f03a3a', '#8a0e1a'))]


def _clock(c, r, deg):
    """A point `deg` degrees clockwise from the top of a circle (screen coordinates, y down)."""
    a = math.radians(deg)
    return (c + r * math.sin(a), c - r * math.cos(a))


def wheel_disc():
    S = 560
    d = Doc(S, S)
    c = S / 2.0
    r = c - 6
    items = [circle(c, c, r + 4, fill=INK)]
    for a0, a1, (hi, mid, lo) in WHEEL_ARCS:
        p0, p1 = _clock(c, r, a0), _clock(c, r, a1)
        large = 1 if a1 - a0 > 180 else 0
        fill = d.rad([(0, light(mid, 0.2)), (0.7, mid), (1, lo)], cx=0.5, cy=0.5, r=0.5, user=False)
        items.append(path('M%s,%s L%s,%s A%s,%s 0 %d 1 %s,%s Z' % (f(c), f(c), f(p0[0]), f(p0[1]), f(r), f(r), large,
                                                                    f(p1[0]), f(p1[1])), fill=fill, stroke=INK, sw=3))
        # a lighter inner band along each arc
        q0, q1 = _clock(c, r * 0.93, a0 + 1), _clock(c, r * 0.93, a1 - 1)
        items.append(path('M%s,%s A%s,%s 0 %d 1 %s,%s' % (f(q0[0]), f(q0[1]), f(r * 0.93), f(r * 0.93), large,
                                                           f(q1[0]), f(q1[1])), stroke=hi, sw=6, stroke_opacity=0.7))
    for a0, _, _ in WHEEL_ARCS:
        p = _clock(c, r, a0)
        items.append(path('M%s,%s L%s,%s' % (f(c), f(c), f(p[0]), f(p[1])), stroke=_gold(d), sw=7))
        items.append(circle(p[0], p[1], 9, fill=_gold(d), stroke=INK, sw=2))
    items.append(circle(c, c, r * 0.42, fill='none', stroke='#ffffff', sw=3, stroke_opacity=0.35))
    items.append(ellipse(c - r * 0.3, c - r * 0.55, r * 0.45, r * 0.18, fill='#ffffff', fill_opacity=0.18,
                         transform='rotate(-25 %s %s)' % (f(c - r * 0.3), f(c - r * 0.55))))
    d.add(items)
    return d.svg()


def wheel_rim():
    S = 620
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c + 6, c + 12, c - 6, fill='#000820', fill_opacity=0.4),
             circle(c, c, c - 8, fill=_gold(d), stroke=INK, sw=5),
             circle(c, c, c - 30, fill=d.lin([(0, '#8a4a04'), (1, '#3a1a02')]), stroke=INK, sw=3)]
    for i in range(24):
        x, y = _clock(c, c - 19, i * 15)
        on = i % 2 == 0
        items.append(circle(x, y, 8, fill='#fffbe0' if on else '#ffb020', stroke=INK, sw=1.5))
        if on:
            items.append(circle(x, y, 14, fill=d.rad([(0, '#ffffff', 0.7), (1, '#ffffff', 0)])))
    d.add(items)
    return d.svg()


def wheel_hub():
    S = 130
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c + 4, c - 4, fill='#000820', fill_opacity=0.35),
             circle(c, c, c - 6, fill=_gold(d), stroke=INK, sw=4),
             circle(c, c, c - 20, fill=d.rad([(0, '#ff8a6a'), (0.7, '#e8322a'), (1, '#7a0e1a')], cx=0.4, cy=0.35)),
             poly(star_points(c, c, 26, 11, 5), fill=_gold(d), stroke=INK, sw=2.5),
             ellipse(c - 12, c - 20, 14, 7, fill='#ffffff', fill_opacity=0.5)]
    d.add(items)
    return d.svg()


def wheel_pointer():
    w, h = 96, 120
    d = Doc(w, h)
    cx = w / 2.0
    body = 'M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx, h - 6, 10, 44, 8, 6, cx, 6, w - 8, 6, w - 10, 44))
    items = [path(body, fill='#000820', fill_opacity=0.35, transform='translate(4 6)'),
             path(body, fill=d.lin([(0, '#ff8a6a'), (0.5, '#e8322a'), (1, '#7a0e1a')]), stroke=INK, sw=4),
             circle(cx, 36, 16, fill=_gold(d), stroke=INK, sw=3),
             ellipse(cx - 14, 20, 12, 6, fill='#ffffff', fill_opacity=0.5)]
    d.add(items)
    return d.svg()
