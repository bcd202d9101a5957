"""The four wave backgrounds (1920x1080): coral reef, kelp forest, sunken ship, deep trench.

Scenery keeps to the sides and the sea floor so the middle of the field stays calm for the
fish; the cannon sits at the bottom centre, so the floor there is flat and plain.
"""

import math
import random

from svg import (Doc, mix, light, dark, f, path, circle, ellipse, rect, g, rot, line, poly,
                 smooth_closed, smooth_open, polar, star_points, tapered, leaf)

W, H = 1920, 1080


# ------------------------------------------------------------------ shared layers


def water(d, top, mid, bottom):
    gr = d.lin([(0, top), (0.45, mid), (1, bottom)], x1=0, y1=0, x2=0, y2=1)
    glow = d.rad([(0, '#ffffff', 0.35), (0.5, '#ffffff', 0.08), (1, '#ffffff', 0)], cx=0.5, cy=0, r=0.7)
    return [rect(0, 0, W, H, fill=gr), rect(0, 0, W, H, fill=glow)]


def surface(d, rng, col='#ffffff'):
    """Rippling light just under the surface."""
    out = []
    for i in range(5):
        y = 18 + i * 22
        pts_ = [(x, y + math.sin(x / (70 + i * 13) + i) * (5 + i)) for x in range(-40, W + 80, 40)]
        out.append(path(smooth_open(pts_), stroke=col, sw=5 - i * 0.7, stroke_opacity=0.22 - i * 0.035))
    return out


def rays(d, rng, n, col='#ffffff', strength=0.3):
    bl = d.blur(22, 0.2)
    out = []
    for i in range(n):
        x = 120 + i * (W - 240) / float(n - 1) + rng.uniform(-60, 60)
        w0 = rng.uniform(40, 110)
        w1 = w0 * rng.uniform(2.6, 4.0)
        slant = rng.uniform(120, 260)
        op = strength * rng.uniform(0.55, 1.0)
        gr = d.lin([(0, col, op), (0.55, col, op * 0.35), (1, col, 0)], x1=0, y1=0, x2=0, y2=1)
        out.append(path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
            x - w0 / 2, -20, x + w0 / 2, -20, x + slant + w1 / 2, 980, x + slant - w1 / 2, 980)), fill=gr, filter=bl))
    return [g(out)]


def motes(d, rng, n, col='#ffffff', glow=False):
    out = []
    for i in range(n):
        x, y = rng.uniform(0, W), rng.uniform(60, 1000)
        r = rng.uniform(1.2, 3.6)
        if glow:
            gr = d.rad([(0, '#ffffff', 0.9), (0.3, col, 0.7), (1, col, 0)])
            out.append(circle(x, y, r * 3.2, fill=gr))
        else:
            out.append(circle(x, y, r, fill=col, fill_opacity=rng.uniform(0.15, 0.45)))
    return out


def bubbles(d, rng, n, x0, x1, y0, y1):
    out = []
    for i in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(3, 11)
        out.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.08, stroke='#ffffff', sw=1.4, stroke_opacity=0.5))
        out.append(circle(x - r * 0.35, y - r * 0.35, r * 0.28, fill='#ffffff', fill_opacity=0.7))
    return out


def vignette(d, col, strength=0.5):
    gr = d.rad([(0, col, 0), (0.62, col, 0), (1, col, strength)], cx=0.5, cy=0.45, r=0.75)
    return [rect(0, 0, W, H, fill=gr)]


def ridge(rng, y, amp, step, jag=0.4):
    """An irregular horizon line from left to right, closed down to the bottom."""
    pts_ = []
    x = -60
    while x < W + 120:
        pts_.append((x, y + rng.uniform(-amp, amp * jag)))
        x += step * rng.uniform(0.6, 1.4)
    d = smooth_open(pts_, 0.9)
    return d + ' L%s,%s L%s,%s Z' % (f(W + 120), f(H + 20), f(-60), f(H + 20))


def far_silhouettes(d, rng, y, amp, col, opacity, step=140):
    return [path(ridge(rng, y, amp, step), fill=col, fill_opacity=opacity)]


def sand(d, rng, y, top_col, bot_col, ripple_col, flat_mid=True):
    """The sea floor: a back dune and a front dune, with ripples and pebbles."""
    out = []
    pts_ = []
    for x in range(-80, W + 160, 160):
        dy = math.sin(x / 260.0) * 16 + rng.uniform(-6, 6)
        if flat_mid and 640 < x < 1280:
            dy *= 0.3
        pts_.append((x, y + dy))
    d1 = smooth_open(pts_) + ' L%s,%s L%s,%s Z' % (f(W + 160), f(H + 20), f(-80), f(H + 20))
    out.append(path(d1, fill=d.lin([(0, light(top_col, 0.1)), (0.3, top_col), (1, bot_col)], x1=0, y1=0, x2=0, y2=1)))
    out.append(path(smooth_open(pts_), stroke=light(top_col, 0.45), sw=3, stroke_opacity=0.6))
    for i in range(16):
        x = rng.uniform(0, W)
        yy = rng.uniform(y + 40, H - 10)
        w_ = rng.uniform(60, 160)
        out.append(path('M%s,%s q%s,%s %s,%s' % tuple(f(v) for v in (x, yy, w_ / 2, -8, w_, 0)),
                        stroke=ripple_col, sw=2.5, stroke_opacity=0.35))
    for i in range(26):
        x = rng.uniform(0, W)
        if 760 < x < 1160:
            continue
        yy = rng.uniform(y + 30, H - 6)
        r = rng.uniform(4, 11)
        out.append(ellipse(x, yy, r * 1.3, r * 0.8, fill=dark(bot_col, 0.2), stroke=dark(bot_col, 0.45), sw=1.2))
        out.append(ellipse(x - r * 0.3, yy - r * 0.3, r * 0.5, r * 0.25, fill='#ffffff', fill_opacity=0.35))
    return out


def rock(d, rng, x, y, w, h, col, ink=None, moss=None):
    ink = ink or dark(col, 0.55)
    pts_ = []
    n = 9
    for i in range(n):
        a = 180 + i * 180.0 / (n - 1)
        rx, ry = w / 2 * rng.uniform(0.82, 1.08), h * rng.uniform(0.8, 1.05)
        pts_.append((x + math.cos(math.radians(a)) * rx, y + math.sin(math.radians(a)) * ry))
    pts_ += [(x + w * 0.55, y + 12), (x - w * 0.55, y + 12)]
    dd = smooth_closed(pts_, 0.8)
    gr = d.lin([(0, light(col, 0.28)), (0.5, col), (1, dark(col, 0.35))], x1=0.2, y1=0, x2=0.5, y2=1)
    out = [path(dd, fill=gr, stroke=ink, sw=3)]
    clip = d.clip(path(dd, fill='#000'))
    extra = [ellipse(x - w * 0.15, y - h * 0.65, w * 0.28, h * 0.14, fill='#ffffff', fill_opacity=0.22)]
    for i in range(4):
        cx, cy = x + rng.uniform(-w * 0.35, w * 0.35), y - rng.uniform(h * 0.1, h * 0.7)
        extra.append(ellipse(cx, cy, rng.uniform(6, 14), rng.uniform(4, 9), fill=dark(col, 0.3), fill_opacity=0.5))
    if moss:
        for i in range(5):
            cx = x + rng.uniform(-w * 0.4, w * 0.4)
            extra.append(ellipse(cx, y - h * rng.uniform(0.75, 0.95), rng.uniform(18, 40), rng.uniform(8, 14),
                                 fill=moss, fill_opacity=0.85))
    out.append(g(extra, clip_path=clip))
    return out


def branch_coral(d, rng, x, y, length, width, col, depth=4, angle=-90, spread=28):
    out_dark, out_main, out_hi = [], [], []

    def br(x0, y0, ang, ln, w, dep):
        x1 = x0 + math.cos(math.radians(ang)) * ln
        y1 = y0 + math.sin(math.radians(ang)) * ln
        out_dark.append(line(x0, y0, x1, y1, stroke=dark(col, 0.5), sw=w + 5))
        out_main.append(line(x0, y0, x1, y1, stroke=col, sw=w))
        out_hi.append(line(x0 - w * 0.18, y0, x1 - w * 0.18, y1, stroke=light(col, 0.45), sw=w * 0.3,
                           stroke_opacity=0.8))
        if dep == 0:
            out_hi.append(circle(x1, y1, w * 0.55, fill=light(col, 0.55)))
            return
        k = 2 if rng.random() < 0.6 else 3
        for i in range(k):
            a2 = ang + (i - (k - 1) / 2.0) * spread * 2 / max(k - 1, 1) + rng.uniform(-8, 8)
            br(x1, y1, a2, ln * rng.uniform(0.62, 0.8), w * 0.74, dep - 1)
    br(x, y, angle, length, width, depth)
    return out_dark + out_main + out_hi


def fan_coral(d, rng, x, y, w, h, col):
    out = []
    fan = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        x, y, x - w * 0.7, y - h * 0.3, x - w * 0.6, y - h * 1.05, x, y - h,
        x + w * 0.6, y - h * 1.05, x + w * 0.7, y - h * 0.3, x, y))
    out.append(path(fan, fill=col, fill_opacity=0.35, stroke=dark(col, 0.4), sw=3))
    veins = []
    for i in range(9):
        t = (i - 4) / 4.0
        ex, ey = x + t * w * 0.5, y - h * (0.95 - abs(t) * 0.25)
        veins.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (x, y, x + t * w * 0.2, y - h * 0.5, ex, ey)),
                          stroke=col, sw=4))
    for j in range(5):
        r = 0.25 + j * 0.17
        veins.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (
            x - w * 0.46 * r * 1.3, y - h * r, x, y - h * (r + 0.12), x + w * 0.46 * r * 1.3, y - h * r)),
            stroke=light(col, 0.2), sw=2.5, stroke_opacity=0.9))
    out.append(g(veins, clip_path=d.clip(path(fan, fill='#000'))))
    out.append(path(fan, stroke=light(col, 0.3), sw=5, stroke_opacity=0.9))
    return out


def brain_coral(d, rng, x, y, rx, ry, col):
    dd = 'M%s,%s A%s,%s 0 0 1 %s,%s Z' % tuple(f(v) for v in (x - rx, y, rx, ry, x + rx, y))
    gr = d.rad([(0, light(col, 0.45)), (0.6, col), (1, dark(col, 0.35))], cx=0.4, cy=0.2, r=0.9)
    out = [path(dd, fill=gr, stroke=dark(col, 0.5), sw=3)]
    grooves = []
    for i in range(7):
        yy = y - ry * (0.12 + i * 0.13)
        pts_ = [(xx, yy + math.sin(xx / 9.0 + i * 2) * 5) for xx in range(int(x - rx), int(x + rx), 8)]
        grooves.append(path(smooth_open(pts_), stroke=dark(col, 0.3), sw=2.5, stroke_opacity=0.7))
    grooves.append(ellipse(x - rx * 0.3, y - ry * 0.75, rx * 0.35, ry * 0.12, fill='#ffffff', fill_opacity=0.3))
    out.append(g(grooves, clip_path=d.clip(path(dd, fill='#000'))))
    return out


def tube_sponge(d, rng, x, y, col, n=4, scale=1.0):
    out = []
    for i in range(n):
        tx = x + (i - (n - 1) / 2.0) * 34 * scale + rng.uniform(-6, 6)
        th = rng.uniform(70, 150) * scale
        tw = rng.uniform(22, 32) * scale
        lean = rng.uniform(-12, 12)
        body = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
            tx - tw / 2, y, tx - tw / 2 + lean, y - th, tx + tw / 2 + lean, y - th, tx + tw / 2, y))
        gr = d.lin([(0, dark(col, 0.3)), (0.35, light(col, 0.25)), (1, dark(col, 0.35))], x1=0, y1=0, x2=1, y2=0)
        out.append(path(body, fill=gr, stroke=dark(col, 0.55), sw=2.5))
        out.append(ellipse(tx + lean, y - th, tw / 2 + 2, tw * 0.22, fill=dark(col, 0.55), stroke=light(col, 0.3),
                           sw=3))
    return out


def anemone(d, rng, x, y, r, col, tip):
    out = []
    for i in range(15):
        a = -165 + i * 150.0 / 14
        ln = r * rng.uniform(0.8, 1.15)
        x1, y1 = polar(x, y, ln, a)
        xm, ym = polar(x, y, ln * 0.55, a + rng.uniform(-16, 16))
        dd = tapered([(x, y), (xm, ym), (x1, y1)], 14, 7)
        out.append(path(dd, fill=col, stroke=dark(col, 0.45), sw=2))
        out.append(circle(x1, y1, 5, fill=tip))
    out.append(ellipse(x, y + 4, r * 0.5, r * 0.22, fill=dark(col, 0.25), stroke=dark(col, 0.5), sw=2))
    return out


def seaweed(d, rng, x, y, h, col, n=3, sway=1.0, width=26):
    out = []
    for i in range(n):
        bx = x + (i - (n - 1) / 2.0) * width * 0.9
        hh = h * rng.uniform(0.7, 1.05)
        ph = rng.uniform(0, 6.28)
        pts_ = [(bx + math.sin(ph + t * 5) * 22 * t * sway, y - hh * t) for t in [k / 10.0 for k in range(11)]]
        c2 = mix(col, '#ffffff', rng.uniform(0, 0.15))
        out.append(path(tapered(pts_, width, 5), fill=d.lin([(0, light(c2, 0.25)), (1, dark(c2, 0.3))], x1=0, y1=0,
                                                                x2=1, y2=0), stroke=dark(col, 0.5), sw=2.2))
        out.append(path(smooth_open(pts_[:-1]), stroke=light(c2, 0.4), sw=2, stroke_opacity=0.6))
    return out


def kelp(d, rng, x, y, h, col, sway=1.0, blade=1.0, ink=True, flat=False):
    """A tall kelp stipe with long wavy blades and little gas floats."""
    out = []
    ink_c = dark(col, 0.5) if ink else 'none'
    ph = rng.uniform(0, 6.28)
    n = 16
    pts_ = [(x + math.sin(ph + t * 3.2) * 46 * t * sway, y - h * t) for t in [k / float(n) for k in range(n + 1)]]
    leaves = []
    for i in range(2, n, 1):
        px_, py_ = pts_[i]
        side = 1 if i % 2 else -1
        ln = rng.uniform(150, 210) * blade
        th = -90 + side * rng.uniform(55, 72)
        lp = [(px_, py_)]
        lx, ly = px_, py_
        for k in range(1, 9):
            th += -side * 6 + math.sin(ph + i + k * 0.9) * 9
            lx += math.cos(math.radians(th)) * ln / 8.0
            ly += math.sin(math.radians(th)) * ln / 8.0
            lp.append((lx, ly))
        c2 = mix(col, '#ffd86b', rng.uniform(0, 0.25))
        leaves.append(path(leaf(lp, 34 * blade), fill=col if flat else d.lin([(0, light(c2, 0.3)), (1, dark(c2, 0.25))],
                                                                             x1=0, y1=0, x2=1, y2=1),
                           stroke=ink_c, sw=2))
        if ink:
            leaves.append(path(smooth_open(lp[1:-1]), stroke=light(c2, 0.45), sw=1.6, stroke_opacity=0.6))
        if not flat:
            leaves.append(circle(px_ + side * 5, py_ - 6, 7 * blade, fill=mix(col, '#ffd23f', 0.55), stroke=ink_c,
                                 sw=1.5))
    out.append(path(smooth_open(pts_), stroke=ink_c if ink else col, sw=12))
    out.append(path(smooth_open(pts_), stroke=col, sw=7))
    return out + leaves


def starfish(d, x, y, r, col, deg=0):
    pts_ = star_points(x, y, r, r * 0.45, 5, -90 + deg)
    out = [path(smooth_closed(pts_, 0.35), fill=d.rad([(0, light(col, 0.4)), (1, col)]), stroke=dark(col, 0.5), sw=2.5)]
    for i in range(5):
        x1, y1 = polar(x, y, r * 0.7, -90 + deg + i * 72)
        out.append(line(x, y, x1, y1, stroke=light(col, 0.5), sw=2, stroke_opacity=0.6, stroke_dasharray='2 5'))
    return out


def seashell(d, x, y, r, col, deg=0):
    out = []
    n = 6
    fan = 'M%s,%s' % (f(x), f(y))
    for i in range(n + 1):
        a = 200 + i * 140.0 / n
        px_, py_ = polar(x, y, r, a)
        fan += ' L%s,%s' % (f(px_), f(py_)) if i == 0 else ' Q%s,%s %s,%s' % tuple(
            f(v) for v in polar(x, y, r * 1.15, a - 70.0 / n) + (px_, py_))
    fan += ' Z'
    out.append(path(fan, fill=d.rad([(0, '#ffffff'), (1, col)], cx=0.5, cy=0.9), stroke=dark(col, 0.5), sw=2))
    return [g(out, transform=rot(deg, x, y))]


# ------------------------------------------------------------------ 0: coral reef


def background_0():
    d = Doc(W, H)
    rng = random.Random(100)
    it = []
    it += water(d, '#55e0ee', '#1a9fd0', '#0a4c8c')
    it += surface(d, rng)
    it += far_silhouettes(d, rng, 760, 60, '#1f6fae', 0.55, 120)
    it += rays(d, rng, 7, '#ffffff', 0.32)
    it += far_silhouettes(d, rng, 850, 50, '#1a5f9a', 0.75, 100)
    # far corals as hazy shapes
    for x in (180, 420, 1500, 1760):
        it.append(g(branch_coral(d, rng, x, 880, 70, 14, '#3a88c0', 3), opacity=0.55))
    it += sand(d, rng, 930, '#ffe0a0', '#d8a860', '#b88a4a')
    # left cluster
    it += rock(d, rng, 150, 980, 320, 150, '#7a6aa0', moss='#5ac0a0')
    it += fan_coral(d, rng, 120, 870, 220, 260, '#c25ad8')
    it += branch_coral(d, rng, 300, 960, 90, 20, '#ff8a3a', 4, -95, 26)
    it += brain_coral(d, rng, 430, 1010, 100, 80, '#ff7aa8')
    it += anemone(d, rng, 560, 1020, 60, '#ff5a8a', '#ffe0f0')
    it += seaweed(d, rng, 40, 1060, 300, '#3ac27a', 3)
    it += tube_sponge(d, rng, 640, 1050, '#ffb02a', 3, 0.8)
    # right cluster
    it += rock(d, rng, 1760, 990, 360, 190, '#6a6aa8', moss='#5ac0a0')
    it += branch_coral(d, rng, 1620, 960, 110, 24, '#ffcc3a', 4, -88, 24)
    it += fan_coral(d, rng, 1840, 850, 200, 240, '#ff6a5a')
    it += brain_coral(d, rng, 1460, 1020, 90, 70, '#9a5ad8')
    it += anemone(d, rng, 1330, 1030, 54, '#3ad8c0', '#fff6a0')
    it += seaweed(d, rng, 1900, 1070, 340, '#2aa86a', 3)
    it += tube_sponge(d, rng, 1250, 1060, '#c25ad8', 2, 0.7)
    it += starfish(d, 760, 1035, 26, '#ff6a3a', 12)
    it += starfish(d, 1180, 1050, 20, '#ffb02a', -20)
    it += seashell(d, 860, 1060, 18, '#ffb8d0', -10)
    it += bubbles(d, rng, 14, 500, 620, 500, 980)
    it += bubbles(d, rng, 10, 1300, 1400, 600, 1000)
    it += motes(d, rng, 40)
    it += vignette(d, '#061a40', 0.55)
    d.add(it)
    return d.svg()


# ------------------------------------------------------------------ 1: kelp forest


def background_1():
    d = Doc(W, H)
    rng = random.Random(200)
    it = []
    it += water(d, '#7ee8c8', '#1fa8a0', '#0a4a5e')
    it += surface(d, rng, '#f8ffd8')
    # far kelp silhouettes over the whole width
    for i in range(12):
        x = i * 170 + rng.uniform(-40, 40)
        it.append(g(kelp(d, rng, x, 1000, rng.uniform(700, 1000), '#2a8a80', 0.7, 0.75, ink=False, flat=True),
                    opacity=0.3))
    it += rays(d, rng, 6, '#fbffd0', 0.35)
    it += far_silhouettes(d, rng, 880, 40, '#165a60', 0.7, 120)
    it += sand(d, rng, 940, '#e8d8a0', '#a8985a', '#8a7a4a')
    # mid kelp at the sides
    for x in (80, 230, 380):
        it += kelp(d, rng, x, 1060, rng.uniform(820, 1000), '#8aa82a', 1.0, 1.0)
    for x in (1560, 1720, 1870):
        it += kelp(d, rng, x, 1060, rng.uniform(820, 1000), '#7a9a2a', 1.0, 1.0)
    it += rock(d, rng, 300, 1020, 300, 120, '#6a7a6a', moss='#7ac04a')
    it += rock(d, rng, 1640, 1010, 340, 140, '#5a6a6a', moss='#7ac04a')
    it += rock(d, rng, 560, 1050, 160, 60, '#7a7a6a')
    it += seaweed(d, rng, 500, 1060, 160, '#8ad04a', 3)
    it += seaweed(d, rng, 1420, 1060, 180, '#6ac03a', 4)
    it += tube_sponge(d, rng, 1320, 1060, '#ff8a3a', 3, 0.7)
    it += anemone(d, rng, 640, 1030, 46, '#ffb02a', '#fff6c0')
    it += starfish(d, 1150, 1046, 22, '#ff5a5a', 30)
    it += seashell(d, 740, 1060, 16, '#fff0c8', 8)
    it += bubbles(d, rng, 16, 180, 300, 300, 950)
    it += bubbles(d, rng, 12, 1600, 1700, 400, 950)
    it += motes(d, rng, 45, "#f8ffd8")
    it += vignette(d, '#03262a', 0.55)
    d.add(it)
    return d.svg()


# ------------------------------------------------------------------ 2: sunken ship


def shipwreck(d, rng, x, y, s, tint):
    """A broken galleon settled on the sand, bow to the left, tilted."""
    wood, wood_d, wood_l = mix('#8a5a3a', tint, 0.35), mix('#4a2a1a', tint, 0.35), mix('#c89a6a', tint, 0.35)
    ink = mix('#1a0e0a', tint, 0.3)
    out = []
    hull = ('M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z') % tuple(
        f(v) for v in (
            x - 520 * s, y - 220 * s,
            x - 470 * s, y - 40 * s, x - 300 * s, y + 40 * s, x, y + 40 * s,
            x + 380 * s, y + 30 * s,
            x + 420 * s, y - 240 * s, x + 340 * s, y - 250 * s, x + 300 * s, y - 200 * s, x + 250 * s, y - 270 * s,
            x - 50 * s, y - 200 * s, x - 300 * s, y - 210 * s, x - 520 * s, y - 220 * s))
    gr = d.lin([(0, wood_l), (0.4, wood), (1, wood_d)], x1=0, y1=0, x2=0, y2=1)
    out.append(path(hull, fill=gr, stroke=ink, sw=4))
    clip = d.clip(path(hull, fill='#000'))
    planks = []
    for i in range(8):
        yy = y - 200 * s + i * 32 * s
        planks.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (x - 540 * s, yy - 10 * s, x - 80 * s,
                                                                           yy + 20 * s, x + 440 * s, yy - 5 * s)),
                           stroke=wood_d, sw=3, stroke_opacity=0.8))
    for i in range(5):
        px_ = x - 300 * s + i * 120 * s
        planks.append(circle(px_, y - 150 * s, 17 * s, fill=mix('#0a1a3a', tint, 0.2), stroke=mix('#d8b060', tint, 0.3),
                             sw=5 * s))
    # a hole in the hull with a glint of treasure
    hole = smooth_closed([(x + 120 * s, y - 60 * s), (x + 190 * s, y - 110 * s), (x + 260 * s, y - 70 * s),
                          (x + 230 * s, y), (x + 150 * s, y + 10 * s)])
    planks.append(path(hole, fill=mix('#0a0a2a', tint, 0.1), stroke=ink, sw=3))
    planks.append(circle(x + 190 * s, y - 30 * s, 40 * s, fill=d.rad([(0, '#ffe27a', 0.8), (1, '#ffb02a', 0)])))
    planks.append(path('M%s,%s L%s,%s' % tuple(f(v) for v in (x - 540 * s, y - 205 * s, x + 440 * s, y - 225 * s)),
                       stroke=wood_l, sw=8, stroke_opacity=0.7))
    planks.append(rect(x - 600 * s, y + 10 * s, 1100 * s, 60 * s, fill=mix('#d8b880', tint, 0.2), fill_opacity=0.0))
    out.append(g(planks, clip_path=clip))
    # broken mast and rags of sail
    mx, my = x - 60 * s, y - 200 * s
    tx, ty = mx + 140 * s, my - 560 * s
    out.append(line(mx, my, tx, ty, stroke=ink, sw=30 * s))
    out.append(line(mx, my, tx, ty, stroke=wood, sw=22 * s))
    out.append(line(mx + 60 * s, my - 260 * s, mx - 160 * s, my - 330 * s, stroke=ink, sw=16 * s))
    out.append(line(mx + 60 * s, my - 260 * s, mx - 160 * s, my - 330 * s, stroke=wood, sw=10 * s))
    sail = 'M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
        mx + 50 * s, my - 250 * s, mx - 150 * s, my - 316 * s, mx - 120 * s, my - 170 * s, mx - 80 * s, my - 200 * s,
        mx - 40 * s, my - 130 * s, mx + 10 * s, my - 180 * s))
    out.append(path(sail, fill=mix('#e8dcc0', tint, 0.4), fill_opacity=0.8, stroke=ink, sw=3))
    out.append(ellipse(tx - 10 * s, ty + 70 * s, 60 * s, 22 * s, fill=wood, stroke=ink, sw=4))
    # ropes
    out.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (tx - 20 * s, ty + 80 * s, tx - 200 * s, my - 100 * s,
                                                                   x - 360 * s, y - 210 * s)),
                    stroke=ink, sw=3, stroke_opacity=0.7))
    return out


def treasure_chest(d, x, y, s):
    out = [ellipse(x, y + 40 * s, 200 * s, 70 * s, fill=d.rad([(0, '#ffe27a', 0.6), (1, '#ffb02a', 0)]))]
    # spilled coins
    rng = random.Random(7)
    for i in range(18):
        cx = x + rng.uniform(-150, 150) * s
        cy = y + rng.uniform(20, 60) * s
        out.append(ellipse(cx, cy, 14 * s, 7 * s, fill='#ffd23f', stroke='#a86a0a', sw=2))
        out.append(ellipse(cx - 3 * s, cy - 2 * s, 5 * s, 2 * s, fill='#fff6c0'))
    box = rect(x - 90 * s, y - 60 * s, 180 * s, 90 * s, rx=8 * s,
               fill=d.lin([(0, '#a8683a'), (1, '#5a2a14')], x1=0, y1=0, x2=0, y2=1), stroke='#2a120a', sw=4)
    lid = path('M%s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        x - 96 * s, y - 60 * s, x + 96 * s, y - 60 * s, x, y - 170 * s, x - 96 * s, y - 60 * s)),
        fill=d.lin([(0, '#c8804a'), (1, '#6a3418')], x1=0, y1=0, x2=0, y2=1), stroke='#2a120a', sw=4,
        transform=rot(-24, x - 96 * s, y - 60 * s))
    gold = path('M%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (x - 88 * s, y - 58 * s, x, y - 120 * s, x + 88 * s,
                                                                 y - 58 * s)),
                fill=d.rad([(0, '#fff6c0'), (0.5, '#ffd23f'), (1, '#d89010')], cx=0.5, cy=0.9))
    out += [lid, gold, box]
    for xx in (x - 60 * s, x + 60 * s):
        out.append(rect(xx - 8 * s, y - 60 * s, 16 * s, 90 * s, fill='#e8b040', stroke='#6a4a0a', sw=2))
    out.append(rect(x - 14 * s, y - 40 * s, 28 * s, 30 * s, rx=4, fill='#ffd23f', stroke='#6a4a0a', sw=2))
    for i in range(5):
        px_, py_ = x + (i - 2) * 40 * s, y - 110 * s - (i % 2) * 30 * s
        out.append(poly(star_points(px_, py_, 14 * s, 3 * s, 4), fill='#ffffff', fill_opacity=0.9))
    return out


def anchor(d, x, y, s, col, deg):
    out = []
    ink = dark(col, 0.5)
    for c_, w in ((ink, 22), (col, 14)):
        out.append(line(x, y - 200 * s, x, y, stroke=c_, sw=w * s))
        out.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (
            x - 90 * s, y - 60 * s, x - 80 * s, y + 20 * s, x, y + 20 * s, x + 80 * s, y + 20 * s, x + 90 * s,
            y - 60 * s)), stroke=c_, sw=w * s))
        out.append(line(x - 50 * s, y - 160 * s, x + 50 * s, y - 160 * s, stroke=c_, sw=w * s))
        out.append(circle(x, y - 220 * s, 20 * s, stroke=c_, sw=w * 0.7 * s))
    return [g(out, transform=rot(deg, x, y))]


def background_2():
    d = Doc(W, H)
    rng = random.Random(300)
    it = []
    it += water(d, '#6fb0ee', '#2a5ec0', '#12186a')
    it += surface(d, rng)
    it += far_silhouettes(d, rng, 800, 70, '#2a4aa0', 0.55, 130)
    it += rays(d, rng, 6, '#e8f0ff', 0.3)
    # the wreck, hazed by distance
    it.append(g(shipwreck(d, rng, 1440, 900, 0.95, '#3a4aa0'), opacity=0.92))
    it.append(rect(0, 0, W, H, fill=d.lin([(0, '#2a5ec0', 0), (0.6, '#2a5ec0', 0.0), (1, '#12186a', 0.25)], x1=0,
                                         y1=0, x2=0, y2=1)))
    it += sand(d, rng, 950, '#c8c0d8', '#7a70a0', '#5a5080')
    it += rock(d, rng, 130, 1000, 300, 170, '#5a5a8a', moss='#4aa08a')
    it += treasure_chest(d, 420, 990, 0.85)
    it += anchor(d, 1180, 1030, 0.6, '#7a7aa0', 28)
    it += seaweed(d, rng, 60, 1070, 320, '#2a9a7a', 3)
    it += seaweed(d, rng, 1880, 1070, 300, '#2a9a7a', 3)
    it += branch_coral(d, rng, 250, 930, 70, 16, '#ff6a8a', 3)
    it += tube_sponge(d, rng, 1700, 1060, '#ff8a3a', 3, 0.8)
    it += anemone(d, rng, 620, 1040, 44, '#c25ad8', '#ffe0f0')
    it += starfish(d, 900, 1050, 20, '#ffb02a', 14)
    it += bubbles(d, rng, 16, 1580, 1660, 400, 880)
    it += motes(d, rng, 45)
    it += vignette(d, '#05072a', 0.6)
    d.add(it)
    return d.svg()


# ------------------------------------------------------------------ 3: deep trench


def crystals(d, rng, x, y, s, col):
    out = [circle(x, y - 50 * s, 120 * s, fill=d.rad([(0, col, 0.45), (1, col, 0)]))]
    for i in range(5):
        ang = -90 + (i - 2) * 22 + rng.uniform(-6, 6)
        ln = rng.uniform(70, 140) * s
        w = rng.uniform(18, 30) * s
        x1, y1 = polar(x, y, ln, ang)
        nx, ny = polar(0, 0, w / 2, ang + 90)
        shard = [(x + nx, y + ny), (x1 + nx * 0.7, y1 + ny * 0.7), polar(x1, y1, w * 0.9, ang),
                 (x1 - nx * 0.7, y1 - ny * 0.7), (x - nx, y - ny)]
        out.append(poly(shard, fill=d.lin([(0, light(col, 0.6)), (0.5, col), (1, dark(col, 0.4))], x1=0, y1=0, x2=1,
                                          y2=0), stroke=light(col, 0.7), sw=2, fill_opacity=0.9))
        out.append(line(x + nx * 0.3, y + ny * 0.3, x1, y1, stroke='#ffffff', sw=2, stroke_opacity=0.6))
    return out


def glow_stalk(d, rng, x, y, h, col):
    out = []
    pts_ = [(x + math.sin(t * 3 + x) * 20 * t, y - h * t) for t in [k / 8.0 for k in range(9)]]
    out.append(path(smooth_open(pts_), stroke='#1a1040', sw=9))
    out.append(path(smooth_open(pts_), stroke=dark(col, 0.4), sw=5))
    tx, ty = pts_[-1]
    out.append(circle(tx, ty, 34, fill=d.rad([(0, '#ffffff', 0.9), (0.3, col, 0.8), (1, col, 0)])))
    out.append(circle(tx, ty, 10, fill='#ffffff'))
    for i in (3, 5):
        px_, py_ = pts_[i]
        out.append(circle(px_ + 8, py_, 14, fill=d.rad([(0, '#ffffff', 0.8), (0.4, col, 0.6), (1, col, 0)])))
    return out


def jelly_glow(d, x, y, r, col):
    out = [circle(x, y, r * 2.4, fill=d.rad([(0, col, 0.35), (1, col, 0)]))]
    out.append(path('M%s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        x - r, y, r, r * 0.8, x + r, y, x, y + r * 0.3, x - r, y)), fill=col, fill_opacity=0.55,
        stroke=light(col, 0.6), sw=2))
    for i in range(5):
        xx = x - r * 0.7 + i * r * 0.35
        out.append(path('M%s,%s q%s,%s %s,%s q%s,%s %s,%s' % tuple(f(v) for v in (
            xx, y + 4, -8, r * 0.5, 0, r, 8, r * 0.5, 0, r)), stroke=light(col, 0.4), sw=2, stroke_opacity=0.6))
    return out


def background_3():
    d = Doc(W, H)
    rng = random.Random(400)
    it = []
    it += water(d, '#2a5ab8', '#102a6a', '#04061e')
    it += rays(d, rng, 5, '#9fd8ff', 0.18)
    # distant glowing jellies
    for (x, y, r, c) in ((620, 300, 26, '#ff7ae8'), (1300, 220, 20, '#7ff6ff'), (980, 420, 16, '#b08aff'),
                         (1500, 460, 22, '#ff7ae8'), (420, 520, 18, '#7ff6ff')):
        it.append(g(jelly_glow(d, x, y, r, c), opacity=0.7))
    # trench walls: jagged cliffs with ledges, rim-lit, speckled with glowing spots
    for side in (-1, 1):
        far_x = W + 40 if side > 0 else -40
        for layer, (inset, top_c, bot_c, rim, op) in enumerate((
                (0, '#1c2c60', '#080c28', '#4a7ad0', 1.0), (110, '#0e1440', '#04061a', '#2a4a9a', 0.95))):
            pts_ = []
            yy = -40
            while yy < H + 60:
                base = W / 2 + side * (W / 2 - 210 - inset + math.sin(yy / 160.0 + layer) * 70)
                pts_.append((base + side * rng.uniform(-20, 30), yy))
                if rng.random() < 0.35:
                    pts_.append((base - side * rng.uniform(50, 90), yy + 14))
                    pts_.append((base - side * rng.uniform(30, 60), yy + 30))
                yy += rng.uniform(50, 90)
            edge = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts_)
            wall = edge + ' L%s,%s L%s,%s Z' % (f(far_x), f(H + 60), f(far_x), f(-40))
            it.append(path(wall, fill=d.lin([(0, top_c), (1, bot_c)], x1=0, y1=0, x2=0, y2=1), fill_opacity=op))
            it.append(path(edge, stroke=rim, sw=3, stroke_opacity=0.7))
            for i in range(14):
                px_, py_ = pts_[rng.randrange(len(pts_))]
                px_ += side * rng.uniform(20, 90)
                col = rng.choice(['#7ff6ff', '#ff8af0', '#b8ff7a'])
                it.append(circle(px_, py_, rng.uniform(2, 4), fill=col, fill_opacity=0.9))
                it.append(circle(px_, py_, 10, fill=d.rad([(0, col, 0.5), (1, col, 0)])))
    it += sand(d, rng, 960, '#2a2a5a', '#0c0c2a', '#4a4a8a')
    it += crystals(d, rng, 240, 1000, 1.0, '#5ff2ff')
    it += crystals(d, rng, 1700, 1010, 1.1, '#ff6ae0')
    it += crystals(d, rng, 520, 1050, 0.6, '#b08aff')
    it += glow_stalk(d, rng, 90, 1060, 320, '#7ff6ff')
    it += glow_stalk(d, rng, 380, 1060, 220, '#ff9af0')
    it += glow_stalk(d, rng, 1550, 1060, 260, '#7ff6ff')
    it += glow_stalk(d, rng, 1850, 1060, 360, '#b8ff7a')
    it += tube_sponge(d, rng, 1350, 1060, '#4a3aa0', 3, 0.8)
    it += anemone(d, rng, 680, 1040, 40, '#3a8ad0', '#9ffcff')
    it += motes(d, rng, 40, "#7ff6ff", glow=True)
    it += motes(d, rng, 25, "#ffffff")
    it += vignette(d, '#000010', 0.7)
    d.add(it)
    return d.svg()


BACKGROUNDS = [background_0, background_1, background_2, background_3]
