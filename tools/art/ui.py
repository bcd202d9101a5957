"""HUD pieces, round buttons, panels and banners (all in design pixels, 1920x1080 screen).

No text is drawn here; each piece leaves room where the engine writes its label or number
(the catalog lists those areas).
"""

import math

from svg import (Doc, light, dark, f, path, circle, ellipse, rect, g, rot, about, line, poly,
                 smooth_open, polar, star_points)
import fx

INK = '#14163a'
GOLD = ('#fff2a8', '#f0b21c', '#8a5400')
NAVY = ('#2a5ab8', '#13306e', '#081838')

BUTTON_COLOURS = {
    'green': ('#b8ff7a', '#3cc43a', '#1a6a1a'),
    'orange': ('#ffe07a', '#ff9a1a', '#a8400a'),
    'blue': ('#9ae8ff', '#2a9cf0', '#0e3f8a'),
    'red': ('#ffb0a0', '#f03a3a', '#8a0e1a'),
    'purple': ('#f0b8ff', '#a04ae0', '#4a1488'),
    'teal': ('#a8fff0', '#1ac0b0', '#0a5a6a'),
    'gold': ('#fff6b8', '#f4b420', '#8a5400'),
    'gray': ('#e8ecf4', '#98a4b8', '#4a5468'),
}


def gold_stroke(d):
    return d.lin([(0, GOLD[0]), (0.45, GOLD[1]), (1, GOLD[2])], x1=0, y1=0, x2=0, y2=1)


# ------------------------------------------------------------------ round buttons


def round_button(size, colour, icon, pressed=False):
    """A glossy candy button: coloured disc, gold rim, white icon with a dark drop."""
    S = size
    d = Doc(S, S)
    c = S / 2.0
    hi, mid, lo = BUTTON_COLOURS[colour]
    if pressed:
        hi, mid, lo = dark(hi, 0.15), dark(mid, 0.15), dark(lo, 0.1)
    dy = 3 if pressed else 0
    r = S * 0.44
    items = [circle(c, c + 4, r + 4, fill='#000820', fill_opacity=0.35),
             circle(c, c + dy, r + 3, fill=gold_stroke(d), stroke=INK, sw=2.5),
             circle(c, c + dy + 2, r - 2, fill=lo)]
    face = d.rad([(0, hi), (0.55, mid), (1, dark(mid, 0.2))], cx=0.5, cy=0.3, r=0.75)
    items.append(circle(c, c + dy, r - 5, fill=face))
    ic = icon(d, c, c + dy, r * 0.62)
    items.append(g([_silhouette(x) for x in ic], transform='translate(0 %s)' % f(S * 0.03), opacity=0.5))
    items.append(g(ic))
    # glossy cap
    items.append(path('M%s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        c - r * 0.78, c + dy - r * 0.2, r * 0.8, r * 0.7, c + r * 0.78, c + dy - r * 0.2, c, c + dy - r * 0.02,
        c - r * 0.78, c + dy - r * 0.2)), fill=d.lin([(0, '#ffffff', 0.6), (1, '#ffffff', 0.05)], x1=0, y1=0, x2=0,
                                                    y2=1)))
    d.add(items)
    return d.svg()


def _silhouette(svg_el, col='#0a1438'):
    """The same shape in one dark colour (a drop shadow for icons)."""
    import re
    svg_el = re.sub(r'fill="#[0-9a-fA-F]{6}"', 'fill="%s"' % col, svg_el)
    return re.sub(r'stroke="#[0-9a-fA-F]{6}"', 'stroke="%s"' % col, svg_el)


W_ = '#ffffff'


def icon_bag(d, x, y, s):
    body = path('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        x - s * 0.75, y - s * 0.35, x + s * 0.75, y - s * 0.35, x + s * 0.92, y + s * 0.85, x + s * 0.7, y + s * 0.85,
        x - s * 0.7, y + s * 0.85, x - s * 0.92, y + s * 0.85, x - s * 0.75, y - s * 0.35)), fill=W_)
    handle = path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (x - s * 0.4, y - s * 0.3, x, y - s * 1.25, x + s * 0.4,
                                                                 y - s * 0.3)), stroke=W_, sw=s * 0.2)
    star = poly(star_points(x, y + s * 0.25, s * 0.38, s * 0.16, 5), fill='#ff9a1a')
    return [body, handle, star]


def icon_scroll(d, x, y, s):
    out = [rect(x - s * 0.7, y - s * 0.85, s * 1.4, s * 1.7, rx=s * 0.18, fill=W_)]
    for i in range(3):
        yy = y - s * 0.45 + i * s * 0.45
        out.append(path('M%s,%s l%s,%s l%s,%s' % tuple(f(v) for v in (x - s * 0.5, yy, s * 0.14, s * 0.14, s * 0.26,
                                                                        -s * 0.28)),
                        stroke='#3cc43a', sw=s * 0.13))
        out.append(line(x - s * 0.02, yy, x + s * 0.5, yy, stroke='#6a7aa8', sw=s * 0.11))
    return out


def icon_crown(d, x, y, s):
    pts_ = [(x - s * 0.95, y + s * 0.55), (x - s * 1.0, y - s * 0.45), (x - s * 0.5, y), (x, y - s * 0.8),
            (x + s * 0.5, y), (x + s * 1.0, y - s * 0.45), (x + s * 0.95, y + s * 0.55)]
    out = [poly(pts_, fill=W_), rect(x - s * 0.95, y + s * 0.5, s * 1.9, s * 0.32, rx=s * 0.1, fill=W_)]
    for px_ in (-0.5, 0, 0.5):
        out.append(circle(x + px_ * s, y + s * 0.25, s * 0.12, fill='#ff3a5a'))
    for px_, py_ in ((-1.0, -0.45), (0, -0.8), (1.0, -0.45)):
        out.append(circle(x + px_ * s, y + py_ * s, s * 0.14, fill=W_))
    return out


def icon_pause(d, x, y, s):
    return [rect(x - s * 0.6, y - s * 0.75, s * 0.42, s * 1.5, rx=s * 0.12, fill=W_),
            rect(x + s * 0.18, y - s * 0.75, s * 0.42, s * 1.5, rx=s * 0.12, fill=W_)]


def _speaker(x, y, s):
    return path('M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
        x - s * 0.9, y - s * 0.32, x - s * 0.5, y - s * 0.32, x, y - s * 0.8, x, y + s * 0.8, x - s * 0.5, y + s * 0.32,
        x - s * 0.9, y + s * 0.32)), fill=W_)


def icon_sound_on(d, x, y, s):
    out = [_speaker(x - s * 0.15, y, s)]
    for i, r in enumerate((0.45, 0.8)):
        out.append(path('M%s,%s A%s,%s 0 0 1 %s,%s' % tuple(f(v) for v in (
            x + s * 0.05, y - s * r, s * r, s * r, x + s * 0.05, y + s * r)), stroke=W_, sw=s * 0.16))
    return out


def icon_sound_off(d, x, y, s):
    out = [_speaker(x - s * 0.3, y, s)]
    k = s * 0.32
    cx_ = x + s * 0.55
    out.append(line(cx_ - k, y - k, cx_ + k, y + k, stroke='#ff3a3a', sw=s * 0.2))
    out.append(line(cx_ - k, y + k, cx_ + k, y - k, stroke='#ff3a3a', sw=s * 0.2))
    return out


def icon_arrow(direction):
    def draw(d, x, y, s):
        k = -1 if direction == 'prev' else 1
        return [poly([(x + k * s * 0.75, y), (x - k * s * 0.35, y - s * 0.85), (x - k * s * 0.35, y - s * 0.35),
                      (x - k * s * 0.85, y - s * 0.35), (x - k * s * 0.85, y + s * 0.35), (x - k * s * 0.35, y + s * 0.35),
                      (x - k * s * 0.35, y + s * 0.85)], fill=W_, stroke=W_, sw=s * 0.1)]
    return draw


def icon_plus(d, x, y, s):
    return [rect(x - s * 0.22, y - s * 0.8, s * 0.44, s * 1.6, rx=s * 0.12, fill=W_),
            rect(x - s * 0.8, y - s * 0.22, s * 1.6, s * 0.44, rx=s * 0.12, fill=W_)]


def icon_close(d, x, y, s):
    k = s * 0.62
    return [line(x - k, y - k, x + k, y + k, stroke=W_, sw=s * 0.34),
            line(x - k, y + k, x + k, y - k, stroke=W_, sw=s * 0.34)]


def flag_button(size, flag, pressed=False):
    """Language button: the flag fills a gold-rimmed disc."""
    S = size
    d = Doc(S, S)
    c = S / 2.0
    r = S * 0.44
    dy = 3 if pressed else 0
    disc = circle(c, c + dy, r - 4, fill='#000')
    clip = d.clip(disc)
    fl = []
    x0, y0, w, h = c - r, c + dy - r, 2 * r, 2 * r
    if flag == 'en':
        # a union-style cross flag, drawn from shapes
        fl.append(rect(x0, y0, w, h, fill='#1f3f9a'))
        for sgn in (1, -1):
            fl.append(line(c - r, c + dy - sgn * r, c + r, c + dy + sgn * r, stroke=W_, sw=r * 0.36))
            fl.append(line(c - r, c + dy - sgn * r, c + r, c + dy + sgn * r, stroke='#e0203a', sw=r * 0.12))
        fl.append(rect(x0, c + dy - r * 0.24, w, r * 0.48, fill=W_))
        fl.append(rect(c - r * 0.24, y0, r * 0.48, h, fill=W_))
        fl.append(rect(x0, c + dy - r * 0.14, w, r * 0.28, fill='#e0203a'))
        fl.append(rect(c - r * 0.14, y0, r * 0.28, h, fill='#e0203a'))
    else:
        fl.append(rect(x0, y0, w, h, fill='#e0203a'))
        fl.append(poly(star_points(c, c + dy + r * 0.04, r * 0.6, r * 0.24, 5), fill='#ffdd1a'))
    items = [circle(c, c + 4, r + 4, fill='#000820', fill_opacity=0.35),
             circle(c, c + dy, r + 3, fill=gold_stroke(d), stroke=INK, sw=2.5),
             g(fl, clip_path=clip),
             circle(c, c + dy, r - 4, fill='none', stroke=INK, sw=2),
             path('M%s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
                 c - r * 0.78, c + dy - r * 0.2, r * 0.8, r * 0.7, c + r * 0.78, c + dy - r * 0.2, c, c + dy - r * 0.02,
                 c - r * 0.78, c + dy - r * 0.2)),
                 fill=d.lin([(0, '#ffffff', 0.55), (1, '#ffffff', 0.05)], x1=0, y1=0, x2=0, y2=1))]
    if pressed:
        items.append(circle(c, c + dy, r - 4, fill='#000820', fill_opacity=0.2))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ wide buttons


def wide_button(colour, pressed=False, w=360, h=120):
    d = Doc(w, h)
    hi, mid, lo = BUTTON_COLOURS[colour]
    if pressed:
        hi, mid, lo = dark(hi, 0.12), dark(mid, 0.12), dark(lo, 0.1)
    dy = 5 if pressed else 0
    r = (h - 24) / 2.0
    items = [rect(8, 18, w - 16, h - 22, rx=r, fill='#000820', fill_opacity=0.35),
             rect(6, 8 + dy, w - 12, h - 22, rx=r, fill=lo, stroke=INK, sw=3),
             rect(6, 4 + dy, w - 12, h - 26 - (0 if pressed else 6), rx=r,
                  fill=d.lin([(0, hi), (0.5, mid), (1, dark(mid, 0.15))], x1=0, y1=0, x2=0, y2=1), stroke=INK, sw=3)]
    items.append(rect(22, 10 + dy, w - 44, (h - 30) * 0.42, rx=r * 0.8,
                      fill=d.lin([(0, '#ffffff', 0.65), (1, '#ffffff', 0.08)], x1=0, y1=0, x2=0, y2=1)))
    items.append(circle(34, 24 + dy, 5, fill='#ffffff', fill_opacity=0.9))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ HUD


def _capsule_panel(d, w, h, rim, socket_col):
    r = h / 2.0
    items = [rect(4, 8, w - 8, h - 8, rx=r - 2, fill='#000820', fill_opacity=0.35),
             rect(h * 0.5, 10, w - h * 0.5 - 6, h - 20, rx=(h - 20) / 2.0,
                  fill=d.lin([(0, '#16347a', 0.92), (1, '#081838', 0.92)], x1=0, y1=0, x2=0, y2=1),
                  stroke=rim, sw=5),
             rect(h * 0.5 + 10, 16, w - h * 0.5 - 26, (h - 32) * 0.45, rx=(h - 32) * 0.22,
                  fill='#ffffff', fill_opacity=0.12)]
    items.append(circle(r, r, r - 3, fill=d.rad([(0, light(socket_col, 0.4)), (1, dark(socket_col, 0.4))]),
                        stroke=INK, sw=3))
    items.append(circle(r, r, r - 9, fill='#0a1a44', stroke=rim, sw=3))
    return items


def hud_currency_panel(kind):
    w, h = 340, 88
    d = Doc(w, h)
    rim = gold_stroke(d) if kind == 'gold' else d.lin([(0, '#ffd0e8'), (0.5, '#ff6ab0'), (1, '#8a1a50')], x1=0, y1=0,
                                                      x2=0, y2=1)
    items = _capsule_panel(d, w, h, rim, '#f0b21c' if kind == 'gold' else '#ff6ab0')
    # the currency icon sits in the socket (borrowed from the coin and shell sprites)
    icon_svg = fx.coin(0) if kind == 'gold' else fx.shell_icon()
    body = icon_svg.split('</defs>', 1)[1].rsplit('</svg>', 1)[0]
    defs = icon_svg.split('<defs>', 1)[1].split('</defs>', 1)[0]
    defs = defs.replace('id="', 'id="i').replace('url(#', 'url(#i')
    body = body.replace('url(#', 'url(#i')
    d.defs.append(defs)
    items.append('<g transform="translate(%s %s) scale(0.95)">%s</g>' % (f(h / 2.0 - 30.4), f(h / 2.0 - 30.4), body))
    # plus badge on the right end
    d.add(items)
    return d.svg()


def hud_bar_frame(kind):
    """Level or power bar: a badge on the left and a trough; the fill sprite sits in the trough."""
    w, h = 460, 72
    d = Doc(w, h)
    tx, ty, tw, th = BAR_TROUGH
    items = [rect(40, 14, w - 46, h - 20, rx=(h - 20) / 2.0, fill='#000820', fill_opacity=0.35),
             rect(36, 8, w - 42, h - 20, rx=(h - 20) / 2.0, fill=gold_stroke(d), stroke=INK, sw=3),
             rect(tx, ty, tw, th, rx=th / 2.0, fill=d.lin([(0, '#050c24'), (1, '#16245a')], x1=0, y1=0, x2=0, y2=1),
                  stroke=INK, sw=2)]
    if kind == 'level':
        items.append(poly(star_points(36, 36, 35, 21, 5, -90), fill=gold_stroke(d), stroke=INK, sw=3))
        items.append(poly(star_points(36, 37, 27, 16, 5, -90),
                          fill=d.rad([(0, '#7ff6ff'), (1, '#1a6ad0')], cx=0.4, cy=0.35, r=0.8)))
    else:
        items.append(circle(36, 36, 33, fill=gold_stroke(d), stroke=INK, sw=3))
        items.append(circle(36, 36, 26, fill=d.rad([(0, '#ffb0f0'), (1, '#8a1ad0')], cx=0.4, cy=0.35, r=0.8)))
        items.append(poly([(42, 12), (24, 40), (35, 40), (30, 60), (50, 30), (39, 30), (44, 12)], fill='#fff36a',
                          stroke=INK, sw=2))
    items.append(ellipse(26, 22, 10, 5, fill='#ffffff', fill_opacity=0.6, transform=rot(-30, 26, 22)))
    d.add(items)
    return d.svg()


BAR_TROUGH = (76, 18, 370, 32)  # x, y, width, height of the trough inside the bar frame


def hud_bar_fill(kind):
    tx, ty, tw, th = BAR_TROUGH
    w, h = tw - 6, th - 6
    d = Doc(w, h)
    cols = ('#b8ff7a', '#3cd0a0', '#1a8a9a') if kind == 'level' else ('#fff36a', '#ff8a1a', '#d0207a')
    items = [rect(0, 0, w, h, rx=h / 2.0, fill=d.lin([(0, cols[0]), (0.5, cols[1]), (1, cols[2])], x1=0, y1=0, x2=0,
                                                     y2=1)),
             rect(h * 0.4, 2, w - h * 0.8, h * 0.34, rx=h * 0.17, fill='#ffffff', fill_opacity=0.55)]
    # diagonal sheen stripes
    stripes = [path('M%s,%s l%s,%s l%s,%s l%s,%s Z' % tuple(f(v) for v in (x, h, h * 0.6, -h, 14, 0, -h * 0.6, h)),
                    fill='#ffffff', fill_opacity=0.16) for x in range(6, int(w), 40)]
    items.append(g(stripes, clip_path=d.clip(rect(0, 0, w, h, rx=h / 2.0, fill='#000'))))
    d.add(items)
    return d.svg()


def hud_clock():
    S = 104
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c + 3, 42, fill='#000820', fill_opacity=0.35),
             rect(c - 9, 2, 18, 14, rx=4, fill=gold_stroke(d), stroke=INK, sw=2),
             line(c + 30, 16, c + 38, 8, stroke=INK, sw=8), line(c + 30, 16, c + 38, 8, stroke=GOLD[1], sw=4),
             circle(c, c + 4, 42, fill=gold_stroke(d), stroke=INK, sw=3),
             circle(c, c + 4, 34, fill=d.rad([(0, '#ffffff'), (0.8, '#e8f4ff'), (1, '#a8c0e0')], cx=0.45, cy=0.35,
                                            r=0.7), stroke=INK, sw=2)]
    for i in range(12):
        x0, y0 = polar(c, c + 4, 30, i * 30)
        x1, y1 = polar(c, c + 4, 25 if i % 3 == 0 else 27, i * 30)
        items.append(line(x0, y0, x1, y1, stroke='#2a3a6a', sw=3 if i % 3 == 0 else 1.6))
    items.append(path('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z' % tuple(f(v) for v in (
        c, c + 4, c, c + 4 - 24, 24, 24, c + 24 * math.sin(math.radians(110)), c + 4 - 24 * math.cos(math.radians(110)))),
        fill='#ff6a3a', fill_opacity=0.35))
    items.append(line(c, c + 4, c, c - 18, stroke='#e0203a', sw=4))
    items.append(line(c, c + 4, c + 14, c + 12, stroke='#2a3a6a', sw=4))
    items.append(circle(c, c + 4, 5, fill='#2a3a6a'))
    items.append(ellipse(c - 14, c - 12, 12, 6, fill='#ffffff', fill_opacity=0.7, transform=rot(-30, c - 14, c - 12)))
    d.add(items)
    return d.svg()


# ------------------------------------------------------------------ panels


def _ribbon(d, cx, y, w, h, col=('#ff8a6a', '#e8322a', '#7a0e1a')):
    """A title ribbon with folded tails; its flat middle is where the title goes."""
    hi, mid, lo = col
    out = []
    for sx in (-1, 1):
        tail = [(cx + sx * (w / 2 - 30), y + 24), (cx + sx * (w / 2 + 60), y + 24), (cx + sx * (w / 2 + 30), y + h * 0.5 + 22),
                (cx + sx * (w / 2 + 60), y + h + 20), (cx + sx * (w / 2 - 30), y + h + 20)]
        out.append(poly(tail, fill=dark(mid, 0.2), stroke=INK, sw=3))
        out.append(poly([(cx + sx * (w / 2 - 30), y + h + 20), (cx + sx * (w / 2), y + h), (cx + sx * (w / 2 - 30),
                                                                                               y + h)],
                        fill=dark(lo, 0.2), stroke=INK, sw=2))
    body = 'M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx - w / 2, y, cx, y - 18, cx + w / 2, y, cx + w / 2, y + h, cx, y + h - 18, cx - w / 2, y + h))
    out.append(path(body, fill=d.lin([(0, hi), (0.45, mid), (1, lo)], x1=0, y1=0, x2=0, y2=1), stroke=INK, sw=3.5))
    out.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx - w / 2 + 16, y + 12, cx, y - 6, cx + w / 2 - 16,
                                                                   y + 12)),
                    stroke='#ffffff', sw=5, stroke_opacity=0.5))
    out.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx - w / 2 + 10, y + h - 10, cx, y + h - 28,
                                                                   cx + w / 2 - 10, y + h - 10)),
                    stroke=GOLD[1], sw=3, stroke_opacity=0.9, stroke_dasharray='2 10'))
    return out


def _panel_body(d, x, y, w, h, r):
    items = [rect(x + 6, y + 14, w - 4, h - 6, rx=r, fill='#000820', fill_opacity=0.4),
             rect(x, y, w, h, rx=r, fill=gold_stroke(d), stroke=INK, sw=4),
             rect(x + 14, y + 14, w - 28, h - 28, rx=r - 12,
                  fill=d.lin([(0, '#2a6ad0'), (0.5, '#163c8a'), (1, '#0b2158')], x1=0, y1=0, x2=0, y2=1),
                  stroke=INK, sw=3),
             rect(x + 24, y + 24, w - 48, h - 48, rx=r - 20, fill='none', stroke='#7fd8ff', sw=2.5, stroke_opacity=0.5)]
    # bubbles rising in the panel's corners, and a soft top shine
    inner = d.clip(rect(x + 14, y + 14, w - 28, h - 28, rx=r - 12, fill='#000'))
    deco = [ellipse(x + w / 2, y + 30, w * 0.45, h * 0.14, fill='#ffffff', fill_opacity=0.1)]
    for (bx, by, br) in ((0.06, 0.82, 14), (0.1, 0.7, 8), (0.07, 0.6, 5), (0.93, 0.85, 12), (0.9, 0.74, 7),
                         (0.94, 0.66, 4)):
        deco.append(circle(x + w * bx, y + h * by, br, fill='#ffffff', fill_opacity=0.08, stroke='#bff6ff', sw=2,
                           stroke_opacity=0.35))
    items.append(g(deco, clip_path=inner))
    for (cx_, cy_) in ((x + 22, y + 22), (x + w - 22, y + 22), (x + 22, y + h - 22), (x + w - 22, y + h - 22)):
        items.append(circle(cx_, cy_, 9, fill=d.rad([(0, '#ffffff'), (0.5, GOLD[1]), (1, GOLD[2])], cx=0.35, cy=0.35),
                            stroke=INK, sw=2))
    return items


def panel_large():
    w, h = 1100, 760
    d = Doc(w, h)
    items = _panel_body(d, 10, 60, w - 20, h - 74, 54)
    items += _ribbon(d, w / 2.0, 14, 600, 100)
    d.add(items)
    return d.svg()


def panel_small():
    w, h = 760, 480
    d = Doc(w, h)
    items = _panel_body(d, 10, 50, w - 20, h - 64, 44)
    items += _ribbon(d, w / 2.0, 10, 440, 84, ('#9ae8ff', '#2a9cf0', '#0e3f8a'))
    d.add(items)
    return d.svg()


def shadow():
    d = Doc(64, 64)
    d.add(rect(0, 0, 64, 64, fill='#000000', fill_opacity=0.6))
    return d.svg()


def item_slot():
    S = 140
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c + 4, 62, fill='#000820', fill_opacity=0.35),
             circle(c, c, 62, fill=gold_stroke(d), stroke=INK, sw=3),
             circle(c, c, 53, fill=d.rad([(0, '#2a5ab8', 0.9), (0.8, '#0b2158', 0.95), (1, '#050c24', 1)]),
                    stroke=INK, sw=2),
             circle(c, c, 47, fill='none', stroke='#7fd8ff', sw=2, stroke_opacity=0.5, stroke_dasharray='6 6'),
             ellipse(c - 18, c - 30, 22, 9, fill='#ffffff', fill_opacity=0.18, transform=rot(-25, c - 18, c - 30)),
             # count badge, bottom right
             circle(c + 42, c + 42, 22, fill=d.rad([(0, '#ff8a6a'), (1, '#b0141e')], cx=0.4, cy=0.35),
                    stroke=INK, sw=2.5),
             circle(c + 42, c + 42, 17, fill='none', stroke='#ffffff', sw=1.5, stroke_opacity=0.5)]
    d.add(items)
    return d.svg()


def wave_banner():
    w, h = 1000, 220
    d = Doc(w, h)
    items = []
    glow = d.rad([(0, '#7ff6ff', 0.5), (1, '#7ff6ff', 0)])
    items.append(ellipse(w / 2, h / 2, w / 2, h / 2, fill=glow))
    items += _ribbon(d, w / 2.0, 58, 720, 104, ('#9ae8ff', '#2a7ce0', '#0e2f7a'))
    for sx in (-1, 1):
        for i, (dx, dy, r) in enumerate(((330, -52, 24), (410, -30, 15), (270, -70, 12))):
            items.append(poly(star_points(w / 2 + sx * dx, h / 2 + dy, r, r * 0.45, 5), fill=gold_stroke(d),
                              stroke=INK, sw=2))
    d.add(items)
    return d.svg()


def level_up_burst():
    S = 560
    d = Doc(S, S)
    c = S / 2.0
    items = [circle(c, c, c, fill=d.rad([(0, '#fff6b8', 0.9), (0.4, '#ffd23f', 0.5), (1, '#ff9a1a', 0)]))]
    rays = []
    for i in range(16):
        a0 = i * 22.5
        p1 = polar(c, c, c * 0.98, a0 - 5)
        p2 = polar(c, c, c * 0.98, a0 + 5)
        rays.append(poly([(c, c), p1, p2], fill='#ffffff' if i % 2 == 0 else '#ffe27a'))
    items.append(g(rays, opacity=0.55))
    items.append(circle(c, c, c * 0.42, fill=d.rad([(0, '#ffffff', 0.95), (0.6, '#fff6b8', 0.6), (1, '#ffd23f', 0)])))
    items.append(poly(star_points(c, c, c * 0.36, c * 0.17, 5), fill=gold_stroke(d), stroke=INK, sw=4))
    items.append(poly(star_points(c, c + 2, c * 0.27, c * 0.13, 5),
                      fill=d.rad([(0, '#ffffff'), (0.6, '#ffe27a'), (1, '#f0b21c')], cx=0.4, cy=0.3)))
    for (a, r, s) in ((30, 0.7, 16), (140, 0.62, 12), (220, 0.75, 18), (300, 0.66, 10), (80, 0.82, 9)):
        x, y = polar(c, c, c * r, a)
        items.append(poly(star_points(x, y, s * 1.6, s * 0.3, 4), fill='#ffffff'))
    d.add(items)
    return d.svg()


def app_icon():
    """256x256 launcher icon: a yellow fish caught in a net over a golden cannon mouth."""
    S = 256
    d = Doc(S, S)
    items = [rect(8, 8, 240, 240, rx=56, fill=d.lin([(0, '#5fe0f0'), (0.55, '#1a8ad8'), (1, '#0a3a8a')], x1=0, y1=0,
                                                     x2=0, y2=1), stroke=INK, sw=6)]
    clip = d.clip(rect(8, 8, 240, 240, rx=56, fill='#000'))
    inner = []
    for i, x in enumerate((50, 120, 190)):
        inner.append(path('M%s,8 L%s,8 L%s,248 L%s,248 Z' % (f(x), f(x + 26), f(x + 70), f(x + 20)), fill='#ffffff',
                          fill_opacity=0.12))
    inner.append(path(smooth_open([(0, 214), (60, 204), (128, 212), (200, 200), (256, 210)]) + ' L256,256 L0,256 Z',
                      fill='#ffd98a'))
    # net behind the fish
    net_svg = fx.net(1)
    body = net_svg.split('</defs>', 1)[1].rsplit('</svg>', 1)[0]
    defs = net_svg.split('<defs>', 1)[1].split('</defs>', 1)[0].replace('id="', 'id="n').replace('url(#', 'url(#n')
    d.defs.append(defs)
    inner.append('<g transform="translate(38 22) scale(0.7)" opacity="0.9">%s</g>' % body.replace('url(#', 'url(#n'))
    import fish
    fs = fish.render(0, 0, False)
    fbody = fs.split('</defs>', 1)[1].rsplit('</svg>', 1)[0]
    fdefs = fs.split('<defs>', 1)[1].split('</defs>', 1)[0].replace('id="', 'id="k').replace('url(#', 'url(#k')
    d.defs.append(fdefs)
    inner.append('<g transform="translate(52 70) scale(0.52) rotate(-12 150 93)">%s</g>' % fbody.replace('url(#', 'url(#k'))
    for (x, y, r) in ((196, 64, 10), (212, 98, 6), (186, 108, 4)):
        inner.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.15, stroke='#ffffff', sw=2, stroke_opacity=0.7))
    items.append(g(inner, clip_path=clip))
    items.append(rect(8, 8, 240, 240, rx=56, fill='none', stroke='#bff6ff', sw=3, stroke_opacity=0.5,
                      transform=about(128, 128, 0.94)))
    items.append(path('M30,70 Q40,24 100,20 L180,20 Q120,30 30,70 Z', fill='#ffffff', fill_opacity=0.25))
    d.add(items)
    return d.svg()
