"""Cannons 1..9 (a fixed base and a turning head pointing up) and the laser gun."""

import math

from svg import (Doc, light, dark, f, path, circle, ellipse, rect, g, rot, line, poly,
                 gloss, polar, star_points)

INK = '#1a1830'

METALS = {
    'bronze': dict(base='#c27530', hi='#ffd7a0', lo='#5e300c', trim='#8a4a16'),
    'silver': dict(base='#a9b8cc', hi='#ffffff', lo='#3f4d66', trim='#6a7a94'),
    'gold': dict(base='#f0b21c', hi='#fff3b0', lo='#7a4c00', trim='#b87a06'),
    'crystal': dict(base='#8fdcff', hi='#ffffff', lo='#4a30c0', trim='#9a6cff'),
}

# level -> look. barrels: 1..3; gem: colour of the jewels or None; accent: enamel band colour
LEVELS = {
    1: dict(metal='bronze', barrels=1, gem=None, accent=None, wings=False),
    2: dict(metal='bronze', barrels=1, gem=None, accent='#2fbfa0', wings=False),
    3: dict(metal='bronze', barrels=1, gem='#3ee0b0', accent='#1f9f86', wings=False),
    4: dict(metal='silver', barrels=2, gem=None, accent='#2f7fe0', wings=False),
    5: dict(metal='silver', barrels=2, gem='#3fa9ff', accent='#2a5fd0', wings=False),
    6: dict(metal='silver', barrels=2, gem='#7a5cff', accent='#5a3fd0', wings=True),
    7: dict(metal='gold', barrels=3, gem='#ff3a5a', accent='#d01f48', wings=False),
    8: dict(metal='gold', barrels=3, gem='#ff3a5a', accent='#c0145a', wings=True),
    9: dict(metal='crystal', barrels=3, gem='#ff5ad8', accent='#f0b21c', wings=True),
}


def head_size(level):
    return (110 + 12 * level, 196 + 10 * level)


def base_size(level):
    return (250 + 14 * level, 132 + 5 * level)


def _cyl(doc, m, horizontal=True):
    """Gradient that makes a flat shape read as a polished cylinder."""
    stops = [(0, m['lo']), (0.18, m['base']), (0.38, m['hi']), (0.55, m['base']), (0.85, dark(m['base'], 0.25)),
             (1, m['lo'])]
    return doc.lin(stops, x1=0, y1=0, x2=1, y2=0) if horizontal else doc.lin(stops, x1=0, y1=0, x2=0, y2=1)


def _gem(doc, x, y, r, col, sw):
    gr = doc.rad([(0, '#ffffff'), (0.25, light(col, 0.4)), (0.7, col), (1, dark(col, 0.45))], cx=0.35, cy=0.3, r=0.75)
    return [circle(x, y, r * 1.25, fill=dark(col, 0.5), fill_opacity=0.5),
            circle(x, y, r, fill=gr, stroke=INK, sw=sw),
            ellipse(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.22, fill='#ffffff', fill_opacity=0.85)]


def _barrel(doc, m, cx, bottom, top, wb, wt, accent, sw, level):
    """One barrel from y=bottom up to y=top, wb wide at the breech and wt at the muzzle."""
    out = []
    body = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
        cx - wb / 2, bottom, cx - wt / 2, top + 26, cx + wt / 2, top + 26, cx + wb / 2, bottom))
    out.append(path(body, fill=_cyl(doc, m), stroke=INK, sw=sw))
    # bands along the barrel
    n = 2 if level < 4 else 3
    for i in range(n):
        t = 0.25 + i * 0.5 / max(n - 1, 1)
        y = bottom + (top + 26 - bottom) * t
        w = wb + (wt - wb) * t + 8
        col = accent if (accent and i % 2 == 0) else None
        out.append(rect(cx - w / 2, y - 6, w, 12, rx=5, fill=_cyl(doc, m) if not col else
                        doc.lin([(0, dark(col, 0.4)), (0.35, light(col, 0.35)), (0.6, col), (1, dark(col, 0.5))],
                                x1=0, y1=0, x2=1, y2=0), stroke=INK, sw=sw * 0.8))
    # muzzle: flared ring with a dark bore
    mw = wt + 18
    out.append(path('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % tuple(f(v) for v in (
        cx - wt / 2 - 2, top + 30, cx - mw / 2, top + 6, cx - mw / 2, top, cx - mw / 2 + 6, top,
        cx + mw / 2 - 6, top, cx + mw / 2, top, cx + mw / 2, top + 6, cx + wt / 2 + 2, top + 30)),
        fill=_cyl(doc, m), stroke=INK, sw=sw))
    out.append(ellipse(cx, top + 3, mw / 2 - 5, 5, fill=doc.rad([(0, '#000010'), (0.7, '#1a1430'), (1, m['lo'])]),
                       stroke=INK, sw=sw * 0.6))
    if m is METALS['crystal']:
        clip_id = doc.clip(path(body, fill='#000'))
        facets = []
        for i in range(6):
            y = bottom - i * (bottom - top) / 5.0
            facets.append(line(cx - wb, y, cx + wb, y - wb * 0.9, stroke='#ffffff', sw=2, stroke_opacity=0.55))
            facets.append(line(cx - wb, y - wb * 0.5, cx + wb, y + wb * 0.4, stroke='#c8a0ff', sw=1.5,
                               stroke_opacity=0.5))
        irid = doc.lin([(0, '#ff9ae8', 0.35), (0.5, '#9ffcff', 0.1), (1, '#b08aff', 0.4)], x1=0, y1=0, x2=0, y2=1)
        out.append(g([path(body, fill=irid)] + facets, clip_path=clip_id))
    # long specular streak
    out.append(rect(cx - wb * 0.18, top + 34, wb * 0.1, (bottom - top) * 0.7, rx=wb * 0.05, fill='#ffffff',
                    fill_opacity=0.45))
    return out


def cannon_head(level):
    """The turning part: hub at the bottom, barrels pointing up. Pivot = hub centre."""
    L = LEVELS[level]
    m = METALS[L['metal']]
    W, H = head_size(level)
    d = Doc(W, H)
    sw = 2.6 + level * 0.12
    cx = W / 2.0
    hub_r = W * 0.3
    hub_y = H - hub_r - 6
    nb = L['barrels']
    top = 6
    items = []
    if nb == 1:
        wb = W * 0.42
        items += _barrel(d, m, cx, hub_y, top, wb, wb * 0.82, L['accent'], sw, level)
    elif nb == 2:
        wb = W * 0.3
        for sx in (-1, 1):
            items += [g(_barrel(d, m, cx + sx * W * 0.2, hub_y, top + 10, wb, wb * 0.84, L['accent'], sw, level),
                        transform=rot(sx * 3, cx + sx * W * 0.2, hub_y))]
        items += _gem(d, cx, hub_y - hub_r - 26, 9, L['gem'] or L['accent'], sw * 0.7)
    else:
        wb = W * 0.24
        for sx in (-1, 1):
            items += [g(_barrel(d, m, cx + sx * W * 0.25, hub_y, top + 28, wb, wb * 0.85, L['accent'], sw, level),
                        transform=rot(sx * 4, cx + sx * W * 0.25, hub_y))]
        items += _barrel(d, m, cx, hub_y, top, wb * 1.15, wb * 0.95, L['accent'], sw, level)
    # hub: a ringed dome with a gem or rivets
    hub = d.rad([(0, m['hi']), (0.45, m['base']), (1, m['lo'])], cx=0.4, cy=0.35, r=0.7)
    items.append(circle(cx, hub_y, hub_r + 7, fill=dark(m['base'], 0.35), stroke=INK, sw=sw))
    items.append(circle(cx, hub_y, hub_r, fill=hub, stroke=INK, sw=sw))
    for i in range(8 if level > 1 else 6):
        x, y = polar(cx, hub_y, hub_r + 3.5, i * 360.0 / (8 if level > 1 else 6) - 90)
        items.append(circle(x, y, 2.8, fill=light(m['base'], 0.5), stroke=INK, sw=1))
    if L['accent']:
        items.append(circle(cx, hub_y, hub_r * 0.62, fill='none', stroke=L['accent'], sw=5))
    if L['gem']:
        items += _gem(d, cx, hub_y, hub_r * 0.42, L['gem'], sw * 0.8)
    else:
        items.append(circle(cx, hub_y, hub_r * 0.3, fill=_cyl(d, m), stroke=INK, sw=sw * 0.8))
    if L['metal'] == 'crystal':
        glow = d.rad([(0, '#ffffff', 0.9), (0.4, '#c8a0ff', 0.5), (1, '#8a5cff', 0)])
        items.insert(0, ellipse(cx, H * 0.45, W * 0.5, H * 0.5, fill=glow))
    items.append(gloss(d, cx - hub_r * 0.3, hub_y - hub_r * 0.45, hub_r * 0.5, hub_r * 0.25, 0.8, -20))
    d.add(items)
    return d.svg(), (0.5, hub_y / H)


def cannon_base(level):
    """The fixed turret the head sits on: a scalloped metal dome on a plinth."""
    L = LEVELS[level]
    m = METALS[L['metal']]
    W, H = base_size(level)
    d = Doc(W, H)
    sw = 2.6 + level * 0.12
    cx = W / 2.0
    items = []
    # side wings for the fancier tiers
    if L['wings']:
        wcol = L['gem'] if L['metal'] != 'gold' else m['base']
        for sx in (-1, 1):
            for i in range(3):
                ang = -20 - i * 24
                bx, by = cx + sx * W * 0.26, H * 0.74
                ln = W * (0.26 - i * 0.03)
                tip = (bx + sx * math.cos(math.radians(ang)) * ln, by + math.sin(math.radians(ang)) * ln)
                nx, ny = -math.sin(math.radians(ang)) * 13, math.cos(math.radians(ang)) * 13
                feather = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
                    bx, by - 8, (bx + tip[0]) / 2 - sx * nx, (by + tip[1]) / 2 - ny * 1.6, tip[0], tip[1],
                    (bx + tip[0]) / 2 + sx * nx, (by + tip[1]) / 2 + ny, bx, by + 8))
                fg = d.lin([(0, light(wcol, 0.55)), (0.5, wcol), (1, dark(wcol, 0.45))], x1=0, y1=0, x2=0, y2=1)
                items.append(path(feather, fill=fg, stroke=INK, sw=sw * 0.9))
    # plinth
    py = H * 0.72
    items.append(rect(8, py, W - 16, H - py - 4, rx=14, fill=_cyl(d, m, horizontal=False), stroke=INK, sw=sw))
    if L['accent']:
        items.append(rect(14, py + 8, W - 28, 8, rx=4, fill=L['accent'], stroke=INK, sw=sw * 0.6))
    for i in range(7):
        x = 30 + i * (W - 60) / 6.0
        items.append(circle(x, H - 14, 3.5, fill=light(m['base'], 0.4), stroke=INK, sw=1.2))
    # dome with scallop ridges
    rx, ry = W * 0.36, H * 0.62
    dy = py + 6
    dome = 'M%s,%s A%s,%s 0 0 1 %s,%s Z' % tuple(f(v) for v in (cx - rx, dy, rx, ry, cx + rx, dy))
    dg = d.rad([(0, m['hi']), (0.35, m['base']), (1, m['lo'])], cx=0.42, cy=0.25, r=0.85)
    items.append(path(dome, fill=dg, stroke=INK, sw=sw))
    clip = d.clip(path(dome, fill='#000'))
    ridges = []
    for i in range(1, 8):
        a_ = 180 + i * 180.0 / 8
        x, y = cx + math.cos(math.radians(a_)) * rx * 1.05, dy + math.sin(math.radians(a_)) * ry * 1.05
        ridges.append(line(cx, dy + ry * 0.1, x, y, stroke=dark(m['base'], 0.35), sw=3, stroke_opacity=0.7))
        ridges.append(line(cx + 3, dy + ry * 0.1, x + 3, y, stroke=m['hi'], sw=1.5, stroke_opacity=0.6))
    ridges.append(gloss(d, cx - rx * 0.3, dy - ry * 0.7, rx * 0.45, ry * 0.16, 0.7, -12))
    items.append(g(ridges, clip_path=clip))
    # socket ring where the head sits
    sr = W * 0.2
    sy = dy - ry * 0.35
    items.append(ellipse(cx, sy, sr + 6, sr * 0.45 + 4, fill=dark(m['base'], 0.4), stroke=INK, sw=sw))
    items.append(ellipse(cx, sy, sr, sr * 0.42, fill=d.rad([(0, '#0a0a1a'), (1, m['lo'])]), stroke=INK, sw=sw * 0.6))
    # jewels on the plinth
    if L['gem']:
        items += _gem(d, cx, py + (H - py) * 0.55, 10 + level * 0.5, L['gem'], sw * 0.8)
        if level >= 8:
            for sx in (-1, 1):
                items += _gem(d, cx + sx * W * 0.3, py + (H - py) * 0.55, 7, L['accent'], sw * 0.7)
    if L['metal'] == 'crystal':
        for i, (x, y, r) in enumerate(((cx - rx * 0.5, dy - ry * 0.45, 7), (cx + rx * 0.55, dy - ry * 0.3, 5),
                                       (cx + rx * 0.2, dy - ry * 0.78, 4))):
            items.append(poly(star_points(x, y, r * 2.2, r * 0.5, 4), fill='#ffffff', fill_opacity=0.9))
    d.add(items)
    return d.svg(), (0.5, sy / H)


def laser_gun():
    """The one-shot laser: a chunky emitter pointing up. Pivot at its hub."""
    W, H = 240, 300
    d = Doc(W, H)
    cx = W / 2.0
    sw = 3.2
    body = dict(base='#6a4ad8', hi='#e0d4ff', lo='#24135e', trim='#3a24a0')
    items = []
    glow = d.rad([(0, '#ffffff', 0.9), (0.35, '#7ff6ff', 0.55), (1, '#2ee0ff', 0)])
    items.append(ellipse(cx, 60, 100, 70, fill=glow))
    # side fins
    for sx in (-1, 1):
        items.append(path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
            cx + sx * 40, 230, cx + sx * 112, 270, cx + sx * 100, 170, cx + sx * 46, 120)),
            fill=d.lin([(0, '#ff7ae0'), (1, '#8a2ad0')], x1=0, y1=0, x2=0, y2=1), stroke=INK, sw=sw))
    # emitter column
    col = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (cx - 52, 250, cx - 36, 70, cx + 36, 70, cx + 52, 250))
    items.append(path(col, fill=_cyl(d, body), stroke=INK, sw=sw))
    for i, y in enumerate((110, 150, 190)):
        w = 82 + i * 10
        items.append(rect(cx - w / 2, y - 8, w, 16, rx=7,
                          fill=d.lin([(0, '#0a5a7a'), (0.4, '#7ff6ff'), (0.6, '#2ee0ff'), (1, '#0a4a6a')], x1=0, y1=0,
                                     x2=1, y2=0), stroke=INK, sw=sw * 0.8))
    # lens head
    items.append(path('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % tuple(f(v) for v in (
        cx - 44, 80, cx - 58, 40, cx, 2, cx + 58, 40, cx + 44, 80)), fill=_cyl(d, body), stroke=INK, sw=sw))
    lens = d.rad([(0, '#ffffff'), (0.3, '#b8fbff'), (0.7, '#2ee0ff'), (1, '#0a6a9a')], cx=0.4, cy=0.35, r=0.7)
    items.append(ellipse(cx, 44, 34, 24, fill=lens, stroke=INK, sw=sw))
    items.append(ellipse(cx - 10, 36, 11, 6, fill='#ffffff', fill_opacity=0.9))
    # hub
    hub = d.rad([(0, body['hi']), (0.5, body['base']), (1, body['lo'])], cx=0.4, cy=0.35, r=0.7)
    items.append(circle(cx, 240, 52, fill=dark(body['base'], 0.4), stroke=INK, sw=sw))
    items.append(circle(cx, 240, 44, fill=hub, stroke=INK, sw=sw))
    items += _gem(d, cx, 240, 18, '#2ee0ff', sw * 0.8)
    d.add(items)
    return d.svg(), (0.5, 240.0 / H)
