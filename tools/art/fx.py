"""Bullets, nets, the laser pieces, coins, items and small effects."""

import math
import random

from svg import (Doc, mix, dark, f, path, circle, ellipse, rect, g, rot, about, line, poly,
                 smooth_open, gloss, polar, star_points, tapered)

INK = '#1a1830'

BULLET_LOOKS = {
    1: dict(metal=('#c27530', '#ffd7a0', '#5e300c'), glow='#5ff2ff', size=(40, 72)),
    2: dict(metal=('#a9b8cc', '#ffffff', '#3f4d66'), glow='#4f9bff', size=(44, 80)),
    3: dict(metal=('#f0b21c', '#fff3b0', '#7a4c00'), glow='#ff5ad8', size=(48, 88)),
}


def bullet(tier):
    """A small torpedo pointing up with a glowing wake below it."""
    L = BULLET_LOOKS[tier]
    W, H = L['size']
    d = Doc(W, H)
    base, hi, lo = L['metal']
    cx = W / 2.0
    bw = W * 0.42
    top, bot = 4, H * 0.66
    items = []
    wake = d.lin([(0, L['glow'], 0.0), (0.3, L['glow'], 0.55), (1, '#ffffff', 0.9)], x1=0, y1=1, x2=0, y2=0)
    items.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx - bw * 0.5, bot - 6, cx - bw * 0.2, H - 4, cx, H, cx + bw * 0.2, H - 4, cx + bw * 0.5, bot - 6)),
        fill=wake))
    glow = d.rad([(0, L['glow'], 0.7), (1, L['glow'], 0)])
    items.append(ellipse(cx, H * 0.4, W * 0.5, H * 0.42, fill=glow))
    # tail fins
    for sx in (-1, 1):
        items.append(poly([(cx + sx * bw * 0.3, bot - 16), (cx + sx * bw * 0.95, bot + 4), (cx + sx * bw * 0.3, bot)],
                          fill=dark(base, 0.2), stroke=INK, sw=1.8))
    body = 'M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        cx, top,
        cx + bw * 0.55, top, cx + bw * 0.5, top + bw * 0.6, cx + bw * 0.5, top + bw * 1.0,
        cx + bw * 0.5, bot, cx - bw * 0.5, bot, cx - bw * 0.5, top + bw * 1.0,
        cx - bw * 0.5, top + bw * 0.6, cx - bw * 0.55, top, cx, top))
    cyl = d.lin([(0, lo), (0.25, base), (0.42, hi), (0.6, base), (1, lo)], x1=0, y1=0, x2=1, y2=0)
    items.append(path(body, fill=cyl, stroke=INK, sw=2))
    items.append(rect(cx - bw * 0.52, top + bw * 1.15, bw * 1.04, 5, rx=2, fill=L['glow'], stroke=INK, sw=1))
    items.append(rect(cx - bw * 0.52, bot - 9, bw * 1.04, 5, rx=2, fill=dark(base, 0.3), stroke=INK, sw=1))
    items.append(ellipse(cx - bw * 0.15, top + bw * 0.55, bw * 0.12, bw * 0.3, fill='#ffffff', fill_opacity=0.8))
    if tier == 3:
        items.append(poly(star_points(cx, top + bw * 1.9, 6, 2.5, 4), fill='#ffffff'))
    d.add(items)
    return d.svg()


NET_LOOKS = {
    1: dict(size=260, rope='#f4fbff', glow='#5ff2ff', knot='#ffd86b', fill='#9ff4ff'),
    2: dict(size=280, rope='#d6e8ff', glow='#4f9bff', knot='#7fd0ff', fill='#7fb6ff'),
    3: dict(size=300, rope='#fff2b0', glow='#ff5ad8', knot='#ff6ab0', fill='#ffb0e8'),
}


def net(tier):
    """A round rope net seen from above, drawn at full bloom (the game scales it up to this)."""
    L = NET_LOOKS[tier]
    S = L['size']
    d = Doc(S, S)
    c = S / 2.0
    R = S * 0.44
    items = []
    glow = d.rad([(0, L['fill'], 0.28), (0.75, L['fill'], 0.18), (0.9, L['glow'], 0.45), (1, L['glow'], 0)])
    items.append(circle(c, c, S * 0.5, fill=glow))
    spokes = 14
    rings = [0.22, 0.42, 0.62, 0.82, 1.0]

    def pt(r, k):
        return polar(c, c, R * r, k * 360.0 / spokes + (7 if tier == 2 else 0))
    mesh = []
    for j, r in enumerate(rings):
        dd = ''
        for k in range(spokes):
            x0, y0 = pt(r, k)
            x1, y1 = pt(r, k + 1)
            mx, my = pt(r * 0.93 if r < 1 else r * 1.0, k + 0.5)
            dd += ('M%s,%s ' % (f(x0), f(y0)) if k == 0 else '') + 'Q%s,%s %s,%s ' % (f(mx), f(my), f(x1), f(y1))
        mesh.append(dd + 'Z')
    spoke_d = ''
    for k in range(spokes):
        x0, y0 = pt(rings[0], k)
        x1, y1 = pt(1.0, k)
        spoke_d += 'M%s,%s L%s,%s ' % (f(x0), f(y0), f(x1), f(y1))
    # shadowed rope first, bright rope over it
    for col, w, op in ((dark(L['glow'], 0.5), 5.5, 0.5), (L['rope'], 3.0, 1.0)):
        items.append(path(spoke_d, stroke=col, sw=w, stroke_opacity=op))
        for j, dd in enumerate(mesh[:-1]):
            items.append(path(dd, stroke=col, sw=w, stroke_opacity=op))
    # heavy rim
    items.append(path(mesh[-1], stroke=dark(L['glow'], 0.45), sw=11, stroke_opacity=0.55))
    items.append(path(mesh[-1], stroke=L['rope'], sw=7))
    items.append(path(mesh[-1], stroke='#ffffff', sw=2.2, stroke_opacity=0.8, stroke_dasharray='10 8'))
    # knots and rim floats
    for j, r in enumerate(rings[:-1]):
        for k in range(spokes):
            x, y = pt(r, k)
            items.append(circle(x, y, 3.2, fill=L['knot'], stroke=INK, sw=1))
    for k in range(spokes):
        x, y = pt(1.0, k)
        fl = d.rad([(0, '#ffffff'), (0.4, L['knot']), (1, dark(L['knot'], 0.4))], cx=0.35, cy=0.35, r=0.7)
        items.append(circle(x, y, 8 if tier < 3 else 9, fill=fl, stroke=INK, sw=1.5))
    items.append(circle(c, c, R * 0.12, fill=L['knot'], stroke=INK, sw=1.5))
    d.add(items)
    return d.svg()


def laser_beam():
    """A vertical beam segment that tiles top to bottom (period 256)."""
    W, H = 120, 256
    d = Doc(W, H)
    cx = W / 2.0
    items = []
    prof = d.lin([(0, '#2ee0ff', 0), (0.18, '#2ee0ff', 0.25), (0.34, '#6ff8ff', 0.75), (0.44, '#e8ffff', 1),
                  (0.5, '#ffffff', 1), (0.56, '#e8ffff', 1), (0.66, '#6ff8ff', 0.75), (0.82, '#2ee0ff', 0.25),
                  (1, '#2ee0ff', 0)], x1=0, y1=0, x2=1, y2=0)
    items.append(rect(0, 0, W, H, fill=prof))
    # two energy strands twisting round the core, period 128 so the tile repeats cleanly
    for ph, col in ((0, '#ffffff'), (math.pi, '#ff8af0')):
        pts_ = [(cx + math.sin(ph + y / 128.0 * 2 * math.pi) * 26, y) for y in range(0, H + 1, 8)]
        items.append(path(smooth_open(pts_), stroke=col, sw=3, stroke_opacity=0.55))
    d.add(items)
    return d.svg()


def laser_circle():
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c, fill=d.rad([(0, '#ffffff', 1), (0.25, '#d8ffff', 0.95), (0.45, '#5ff2ff', 0.6),
                                           (0.7, '#2ea0ff', 0.22), (1, '#2ea0ff', 0)]))]
    items.append(circle(c, c, c * 0.62, stroke='#ffffff', sw=6, stroke_opacity=0.8))
    items.append(circle(c, c, c * 0.78, stroke='#7ff6ff', sw=3, stroke_opacity=0.7, stroke_dasharray='18 12'))
    d.add(items)
    return d.svg()


def laser_star():
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c * 0.5, fill=d.rad([(0, '#ffffff', 0.9), (1, '#5ff2ff', 0)]))]
    items.append(poly(star_points(c, c, c * 0.98, c * 0.1, 4), fill=d.rad([(0, '#ffffff'), (0.5, '#c8ffff'),
                                                                            (1, '#5ff2ff', 0.2)])))
    items.append(poly(star_points(c, c, c * 0.6, c * 0.08, 4, -45), fill='#e8ffff', fill_opacity=0.85))
    items.append(circle(c, c, c * 0.14, fill='#ffffff'))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ small effects


def bubble():
    S = 48
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c - 2, fill=d.rad([(0, '#ffffff', 0.05), (0.75, '#bff6ff', 0.18), (0.95, '#ffffff', 0.7),
                                               (1, '#ffffff', 0.2)])),
             circle(c, c, c - 2, stroke='#e8fdff', sw=1.5, stroke_opacity=0.8),
             ellipse(c - 7, c - 8, 7, 4.5, fill='#ffffff', fill_opacity=0.85, transform=rot(-35, c - 7, c - 8)),
             circle(c + 8, c + 8, 2.2, fill='#ffffff', fill_opacity=0.6)]
    d.add(items)
    return d.svg()


def light_ray():
    """A soft slanting shaft of light, brightest at the top; lay several over a background."""
    W, H = 360, 1080
    d = Doc(W, H)
    bl = d.blur(14, 0.3)
    gr = d.lin([(0, '#ffffff', 0.55), (0.5, '#dffbff', 0.22), (1, '#dffbff', 0)], x1=0, y1=0, x2=0, y2=1)
    d.add(path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (150, 0, 230, 0, 330, H, 60, H)), fill=gr,
               filter=bl))
    return d.svg()


def sparkle():
    S = 64
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c * 0.55, fill=d.rad([(0, '#ffffff', 0.85), (0.5, '#fff6a0', 0.35), (1, '#ffd23f', 0)])),
             poly(star_points(c, c, c * 0.95, c * 0.14, 4), fill='#ffffff'),
             poly(star_points(c, c, c * 0.5, c * 0.1, 4, -45), fill='#fff6c0', fill_opacity=0.9)]
    d.add(items)
    return d.svg()


def _coin_face(d, c, r, sx=1.0, back=False):
    """Gold coin face squeezed horizontally by sx (1 = facing the viewer)."""
    rim = d.lin([(0, '#fff0a0'), (1, '#a8640a')], x1=0, y1=0, x2=0, y2=1)
    face = d.rad([(0, '#fff7b8'), (0.5, '#ffd23f'), (1, '#dd9410')], cx=0.38, cy=0.32, r=0.75)
    items = [ellipse(c, c + 1.6, r * sx + (1.2 if sx < 1 else 0), r, fill='#8a4f06'),
             ellipse(c, c, r * sx, r, fill=rim, stroke='#6a3a04', sw=1.2),
             ellipse(c, c, r * 0.8 * sx, r * 0.8, fill=face)]
    if sx > 0.3:
        emb = []
        if not back:
            # embossed little fish
            fd = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
                c + r * 0.5, c, c + r * 0.3, c - r * 0.4, c - r * 0.2, c - r * 0.35, c - r * 0.28, c,
                c - r * 0.2, c + r * 0.35, c + r * 0.3, c + r * 0.4, c + r * 0.5, c,
                c - r * 0.55, c - r * 0.3, c - r * 0.55, c + r * 0.3)))
            emb.append(path(fd, fill='#c27d0c', transform='translate(0.8 1)'))
            emb.append(path(fd, fill='#fff0a0'))
            emb.append(circle(c + r * 0.22, c - r * 0.06, r * 0.07, fill='#a8640a'))
        else:
            emb.append(poly(star_points(c, c, r * 0.5, r * 0.22, 5), fill='#c27d0c', transform='translate(0.8 1)'))
            emb.append(poly(star_points(c, c, r * 0.5, r * 0.22, 5), fill='#fff0a0'))
        items.append(g(emb, transform=about(c, c, sx, 1)))
    items.append(ellipse(c - r * 0.35 * sx, c - r * 0.45, r * 0.22 * sx + 0.5, r * 0.12, fill='#ffffff',
                         fill_opacity=0.7))
    return items


def coin(frame=None):
    S = 64
    d = Doc(S, S)
    c = S / 2.0
    r = 29
    if frame is None or frame == 0:
        d.add(_coin_face(d, c, r))
    elif frame == 1:
        d.add(_coin_face(d, c, r, 0.62))
    elif frame == 2:
        edge = d.lin([(0, '#fff0a0'), (0.5, '#e0a020'), (1, '#8a4f06')], x1=0, y1=0, x2=1, y2=0)
        d.add(rect(c - 5, c - r, 10, 2 * r, rx=5, fill=edge, stroke='#6a3a04', sw=1.2),
              line(c - 1, c - r + 6, c - 1, c + r - 6, stroke='#ffffff', sw=1.5, stroke_opacity=0.7))
    else:
        d.add(_coin_face(d, c, r, 0.62, back=True))
    return d.svg()


def shell_icon():
    """The second currency: a pink scallop shell holding a pearl."""
    S = 64
    d = Doc(S, S)
    c = 32
    items = []
    fan = 'M%s,%s' % (f(c), f(54))
    n = 7
    pts_ = []
    for i in range(n + 1):
        a = 200 + i * 140.0 / n
        pts_.append(polar(c, 50, 30, a))
    fan = 'M%s,%s L%s,%s' % (f(c), f(54), f(pts_[0][0]), f(pts_[0][1]))
    for i in range(1, n + 1):
        mx, my = polar(c, 50, 35, 200 + (i - 0.5) * 140.0 / n)
        fan += ' Q%s,%s %s,%s' % (f(mx), f(my), f(pts_[i][0]), f(pts_[i][1]))
    fan += ' Z'
    sg = d.rad([(0, '#fff0f6'), (0.45, '#ff9ccc'), (1, '#d6407e')], cx=0.5, cy=0.8, r=0.9)
    items.append(path(fan, fill=sg, stroke='#7a1a44', sw=2))
    for i in range(1, n):
        x, y = polar(c, 50, 28, 200 + i * 140.0 / n)
        items.append(line(c, 52, x, y, stroke='#c2306e', sw=1.6, stroke_opacity=0.7))
    items.append(path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (c - 10, 52, c - 14, 60, c + 14, 60,
                                                                               c + 10, 52)),
                      fill='#ff8cc0', stroke='#7a1a44', sw=2))
    pearl = d.rad([(0, '#ffffff'), (0.6, '#f4ecff'), (1, '#b8a6d8')], cx=0.35, cy=0.3, r=0.7)
    items.append(circle(c, 40, 8.5, fill=pearl, stroke='#5a4a7a', sw=1.3))
    items.append(circle(c - 3, 37, 2.6, fill='#ffffff'))
    items.append(gloss(d, c - 8, 26, 9, 4, 0.7, -30))
    d.add(items)
    return d.svg()


def _bolt_ring(rng, c, r, jag, n):
    pts_ = []
    for i in range(n):
        a = i * 360.0 / n
        rr = r + rng.uniform(-jag, jag)
        pts_.append(polar(c, c, rr, a))
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts_) + ' Z'


def stun_effect(variant=0):
    """An electric ring that crackles round a stunned fish; two variants to flicker between."""
    S = 220
    d = Doc(S, S)
    c = S / 2.0
    rng = random.Random(11 + variant * 7)
    items = [circle(c, c, c * 0.98, fill=d.rad([(0, '#5ff2ff', 0), (0.62, '#5ff2ff', 0.05), (0.8, '#7ff6ff', 0.35),
                                                  (1, '#2ee0ff', 0)]))]
    for r, col, w, n in ((86, '#2ee0ff', 7, 40), (86, '#ffffff', 2.5, 40), (74, '#fff36a', 3, 30),
                         (74, '#ffffff', 1.2, 30)):
        items.append(path(_bolt_ring(rng, c, r, 7, n), stroke=col, sw=w, stroke_opacity=0.9))
    # a few sparks jumping outwards
    for i in range(6):
        a = rng.uniform(0, 360)
        x0, y0 = polar(c, c, 80, a)
        x1, y1 = polar(c, c, 100, a + rng.uniform(-8, 8))
        xm, ym = polar(c, c, 92, a + rng.uniform(-10, 10))
        items.append(path('M%s,%s L%s,%s L%s,%s' % tuple(f(v) for v in (x0, y0, xm, ym, x1, y1)),
                          stroke='#fff9c0', sw=2.5))
        items.append(circle(x1, y1, 3, fill='#ffffff'))
    d.add(items)
    return d.svg()


def bait():
    """Fishing bait: a plump pink worm curled round a golden hook, with a lure glow."""
    S = 112
    d = Doc(S, S)
    items = [circle(56, 60, 52, fill=d.rad([(0, '#fff6a0', 0.55), (0.6, '#ffb347', 0.2), (1, '#ffb347', 0)]))]
    # line and hook
    items.append(line(56, 2, 56, 30, stroke='#e8f4ff', sw=2))
    hook = 'M56,30 L56,70 Q56,92 38,90 Q22,88 24,72'
    items.append(path(hook, stroke=INK, sw=7))
    items.append(path(hook, stroke='#ffd23f', sw=4.5))
    items.append(path('M24,72 L20,82 L30,76 Z', fill='#ffd23f', stroke=INK, sw=1.5))
    items.append(circle(56, 30, 5, fill='#ffd23f', stroke=INK, sw=1.5))
    # worm: a thick tapered wiggle
    cl = [(78, 44), (60, 50), (46, 58), (60, 68), (74, 76), (62, 88), (46, 96)]
    worm = tapered(cl, 17, 11)
    items.append(path(worm, fill=d.lin([(0, '#ffa6c4'), (1, '#e0527e')], x1=0, y1=0, x2=0, y2=1), stroke='#7a1a3a',
                      sw=2.2))
    for (x, y) in cl[1:-1]:
        items.append(path('M%s,%s q3,5 0,10' % (f(x - 2), f(y - 5)), stroke='#b83a62', sw=1.4, stroke_opacity=0.7))
    items.append(circle(80, 42, 2.4, fill=INK))
    items.append(circle(72, 40, 2.4, fill=INK))
    items.append(gloss(d, 60, 48, 10, 4, 0.7, 20))
    d.add(items)
    return d.svg()


def bomb():
    """Fire bomb: a round red bomb with a burning fuse."""
    S = 112
    d = Doc(S, S)
    items = []
    items.append(ellipse(56, 104, 34, 6, fill='#000820', fill_opacity=0.3))
    body = d.rad([(0, '#ff9a7a'), (0.35, '#e8322a'), (0.8, '#8a0f1a'), (1, '#4a0610')], cx=0.38, cy=0.35, r=0.7)
    items.append(circle(54, 66, 38, fill=body, stroke=INK, sw=3))
    items.append(rect(40, 22, 28, 14, rx=4, fill=d.lin([(0, '#5a6a80'), (0.4, '#e8f0ff'), (1, '#3a4660')], x1=0, y1=0,
                                                         x2=1, y2=0), stroke=INK, sw=2.5))
    items.append(path('M54,22 Q58,8 72,10 Q80,11 84,4', stroke='#8a6a3a', sw=4))
    # flame on the fuse
    items.append(circle(86, 6, 12, fill=d.rad([(0, '#fff6a0', 0.9), (1, '#ff8a1a', 0)])))
    items.append(poly(star_points(86, 6, 10, 4, 6), fill='#ffd23f'))
    items.append(poly(star_points(86, 6, 5, 2, 6, -60), fill='#ffffff'))
    # flame emblem
    fl = 'M54,48 C64,60 68,68 64,80 C62,86 56,90 54,90 C48,90 42,86 42,78 C42,70 48,66 50,58 C52,64 54,66 56,66 C56,60 54,54 54,48 Z'
    items.append(path(fl, fill='#ffb21a', stroke=INK, sw=2))
    items.append(path('M54,66 C60,72 60,80 56,84 C52,86 48,82 50,76 C51,72 54,70 54,66 Z', fill='#fff3a0'))
    items.append(gloss(d, 40, 50, 13, 8, 0.75, -35))
    d.add(items)
    return d.svg()


def shock_gun():
    """Electric shock: a glass orb crackling with lightning on a metal base."""
    S = 112
    d = Doc(S, S)
    items = [circle(56, 48, 52, fill=d.rad([(0, '#bff8ff', 0.6), (0.6, '#2ee0ff', 0.2), (1, '#2ee0ff', 0)]))]
    items.append(path('M30,86 L82,86 L90,104 L22,104 Z', fill=d.lin([(0, '#5a6a80'), (0.45, '#e8f0ff'), (1, '#3a4660')],
                                                                  x1=0, y1=0, x2=1, y2=0), stroke=INK, sw=2.5))
    items.append(rect(36, 78, 40, 12, rx=4, fill='#2ea0ff', stroke=INK, sw=2))
    orb = d.rad([(0, '#ffffff', 0.7), (0.4, '#7ff6ff', 0.55), (0.9, '#1a6ad0', 0.85), (1, '#0a2a80', 0.95)],
                cx=0.4, cy=0.35, r=0.7)
    items.append(circle(56, 46, 34, fill=orb, stroke=INK, sw=3))
    bolt = [(62, 16), (44, 48), (56, 48), (48, 76), (70, 40), (58, 40), (66, 16)]
    items.append(poly(bolt, fill='#fff36a', stroke='#b87a06', sw=2))
    items.append(path('M24,40 L32,46 L26,52 M88,36 L80,44 L88,50', stroke='#ffffff', sw=2.2))
    items.append(gloss(d, 44, 28, 12, 6, 0.85, -35))
    d.add(items)
    return d.svg()


def _puffs(d, rng, c, n, spread, rmin, rmax, cols, ink, sw=5, inner=None):
    """A cartoon cloud: circles merged under one outline, shaded from hot centre to cool edge."""
    circles = [(c, c, rmax * 0.9)]
    for i in range(n):
        a = i * 360.0 / n + rng.uniform(-12, 12)
        x, y = polar(c, c, spread * rng.uniform(0.75, 1.0), a)
        circles.append((x, y, rng.uniform(rmin, rmax)))
    out = []
    if ink:
        out += [circle(x, y, r, fill=ink) for x, y, r in circles]
        out += [circle(x, y, r - sw, fill=cols[-1]) for x, y, r in circles]
    for x, y, r in circles:
        k = math.hypot(x - c, y - c) / max(spread, 1)
        col = mix(cols[1], cols[2], min(1, k) * 0.55)
        out.append(circle(x, y - r * 0.08, r * 0.82 - sw, fill=col))
    if inner:
        for x, y, r in circles[:max(3, n // 2)]:
            out.append(circle(c + (x - c) * 0.45, c + (y - c) * 0.45, r * 0.55, fill=inner))
    return out


def explosion(frame):
    """Four frames of an underwater blast: flash, fireball, burst with a shock ring, fading smoke."""
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    rng = random.Random(5 + frame)
    items = []
    if frame == 0:
        items.append(circle(c, c, 80, fill=d.rad([(0, '#ffffff', 1), (0.4, '#fff6a0', 0.95), (0.75, '#ffae2a', 0.6),
                                                   (1, '#ff6a1a', 0)])))
        items.append(poly(star_points(c, c, 110, 24, 8), fill='#ffffff', fill_opacity=0.8))
        items.append(circle(c, c, 34, fill='#ffffff'))
    elif frame == 1:
        items.append(circle(c, c, 122, fill=d.rad([(0, '#ffb21a', 0.55), (1, '#ff5a1a', 0)])))
        items += _puffs(d, rng, c, 9, 58, 30, 44, ('#fff6a0', '#ffb21a', '#ff5a1a'), '#8a1a0a', 5, '#fff3a0')
        items.append(circle(c, c, 26, fill='#ffffff', fill_opacity=0.9))
    elif frame == 2:
        items.append(circle(c, c, 120, stroke='#ffffff', sw=7, stroke_opacity=0.55))
        items.append(circle(c, c, 120, stroke='#7ff6ff', sw=3, stroke_opacity=0.8))
        items += _puffs(d, rng, c, 11, 78, 30, 46, ('#ffd23f', '#ff8a1a', '#c8301a'), '#5a1414', 5, '#ffd23f')
        for i in range(7):
            a = i * 51 + 15
            x, y = polar(c, c, 108, a)
            tail = polar(x, y, 22, a + 180)
            items.append(path(tapered([tail, (x, y)], 3, 12), fill='#ffb21a', stroke='#8a1a0a', sw=2))
        items.append(circle(c, c, 30, fill='#fff6a0', fill_opacity=0.85))
    else:
        smoke = _puffs(d, rng, c, 10, 72, 26, 40, ('#d8d0e8', '#b0a8c8', '#7a7098'), None, 0)
        items.append(g(smoke, opacity=0.6))
        items.append(circle(c, c, 34, fill=d.rad([(0, '#ffb21a', 0.7), (1, '#ff5a1a', 0)])))
        for i in range(12):
            x, y = polar(c, c, rng.uniform(60, 118), rng.uniform(0, 360))
            r = rng.uniform(4, 10)
            items.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.1, stroke='#e8fdff', sw=1.8,
                                stroke_opacity=0.85))
            items.append(circle(x - r * 0.35, y - r * 0.35, r * 0.28, fill='#ffffff', fill_opacity=0.8))
    d.add(items)
    return d.svg()


ITEM_RANGE_LOOKS = {
    'bomb': ('#ff8a3a', '#ffe0a0'),
    'bait': ('#7cf07a', '#f4ffb0'),
    'shock': ('#2ee0ff', '#e0fdff'),
}


def item_range(kind):
    """The circle an item's effect covers, shown round the item while it is dragged: a soft disc
    inside a dashed rim, in the item's colour."""
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    col, hi = ITEM_RANGE_LOOKS[kind]
    items = [circle(c, c, 124, fill=d.rad([(0, col, 0.0), (0.7, col, 0.10), (0.95, col, 0.32), (1, col, 0)]))]
    items.append(circle(c, c, 118, stroke=INK, sw=9, stroke_opacity=0.35))
    items.append(circle(c, c, 118, stroke=col, sw=6, stroke_dasharray='18 12'))
    items.append(circle(c, c, 118, stroke=hi, sw=2.2, stroke_dasharray='18 12', stroke_opacity=0.9))
    # four small arrowheads pointing inwards on the rim
    for a in (0, 90, 180, 270):
        tip = polar(c, c, 100, a)
        l = polar(c, c, 114, a - 4)
        r = polar(c, c, 114, a + 4)
        items.append(poly([tip, l, r], fill=hi, stroke=INK, sw=1.5))
    d.add(items)
    return d.svg()


def shock_field(frame):
    """The shock gun's discharge: a disc of lightning filling its circle; two frames to flicker."""
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    rng = random.Random(31 + frame * 13)
    items = [circle(c, c, 126, fill=d.rad([(0, '#e8fdff', 0.55), (0.45, '#5ff2ff', 0.28), (0.85, '#2ea0ff', 0.35),
                                            (1, '#2ee0ff', 0)]))]
    for r, col, w, n in ((116, '#2ee0ff', 8, 56), (116, '#ffffff', 2.6, 56), (100, '#fff36a', 3, 44)):
        items.append(path(_bolt_ring(rng, c, r, 8, n), stroke=col, sw=w, stroke_opacity=0.9))
    # forks of lightning from the centre to the rim
    for i in range(7):
        a = i * (360.0 / 7) + rng.uniform(-14, 14) + frame * 20
        pts_ = [(c, c)]
        for k in range(1, 6):
            pts_.append(polar(c, c, k * 21, a + rng.uniform(-16, 16)))
        dd = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts_)
        items.append(path(dd, stroke='#2ea0ff', sw=6, stroke_opacity=0.6))
        items.append(path(dd, stroke='#ffffff', sw=2.4))
    items.append(circle(c, c, 22, fill=d.rad([(0, '#ffffff', 1), (1, '#7ff6ff', 0)])))
    d.add(items)
    return d.svg()


def blast_ring():
    """The shock wave of the bomb: a bright ring that grows and fades."""
    S = 256
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, 120, stroke='#ffb21a', sw=10, stroke_opacity=0.55),
             circle(c, c, 120, stroke='#ffffff', sw=4),
             circle(c, c, 108, stroke='#fff6a0', sw=3, stroke_opacity=0.7),
             circle(c, c, 124, fill=d.rad([(0, '#ffffff', 0), (0.8, '#fff6a0', 0.0), (0.95, '#ffd23f', 0.35),
                                            (1, '#ff8a1a', 0)]))]
    d.add(items)
    return d.svg()
