"""Shared drawing parts for the fish: the per-frame context, bodies, tails, fins, eyes."""

import math

from svg import (Doc, mix, light, dark, f, path, circle, ellipse, g, rot, about, line,
                 smooth_closed, smooth_open, gloss)

# Swim cycle: tail angle factor, body squash factor and pectoral flap factor per frame.
TAIL = [1.0, 0.25, -1.0, -0.25]
SQUASH = [0.0, 1.0, 0.0, -1.0]
FLAP = [0.0, 1.0, 0.0, -1.0]
INK = '#17203a'


class Art:
    """Drawing context for one frame of one fish.

    frame is 0..3 for the swim cycle; dead=True draws the catch frame (pale, X eyes, limp fins).
    """

    def __init__(self, w, h, vb_w, vb_h, frame=0, dead=False):
        self.doc = Doc(w, h, (0, 0, vb_w, vb_h))
        self.vw, self.vh = vb_w, vb_h
        self.frame = frame
        self.dead = dead
        self.k = vb_w / float(w)  # viewBox units per output pixel

    # colour as it shows in this frame (the catch frame is washed towards white)
    def c(self, col):
        return mix(col, '#ffffff', 0.42) if self.dead else col

    def ink(self, col):
        """Outline colour for a part of colour col."""
        return self.c(mix(dark(col, 0.62), INK, 0.45))

    def px(self, p):
        """Output pixels to viewBox units (for strokes that must read the same at any size)."""
        return p * self.k

    @property
    def tail(self):
        return 0.15 if self.dead else TAIL[self.frame]

    @property
    def squash(self):
        return 0.0 if self.dead else SQUASH[self.frame]

    @property
    def flap(self):
        return -0.6 if self.dead else FLAP[self.frame]

    def body_xf(self, cx, cy):
        """Squash-and-stretch of the body about its centre."""
        s = self.squash
        return about(cx, cy, 1 - 0.025 * s, 1 + 0.035 * s)

    def lin(self, stops, **kw):
        return self.doc.lin([(s[0], self.c(s[1])) + tuple(s[2:]) for s in stops], **kw)

    def rad(self, stops, **kw):
        return self.doc.rad([(s[0], self.c(s[1])) + tuple(s[2:]) for s in stops], **kw)

    def svg(self):
        return self.doc.svg()


# ---------------------------------------------------------------- shapes


def body_path(cx, cy, L, T, B, ped, nose_dy=0.0, nose_round=0.55, hump=0.45, tail_taper=0.85):
    """A fish body facing right: nose at cx+L, peduncle at cx-L with half-height ped."""
    nx, ny = cx + L, cy + nose_dy
    tx = cx - L
    return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s '
            'C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(f(v) for v in (
                nx, ny,
                nx, ny - T * nose_round, cx + L * hump, cy - T, cx, cy - T,
                cx - L * 0.55, cy - T, cx - L * tail_taper, cy - ped * 1.7, tx, cy - ped,
                tx, cy + ped,
                cx - L * tail_taper, cy + ped * 1.7, cx - L * 0.55, cy + B, cx, cy + B,
                cx + L * hump, cy + B, nx, ny + B * nose_round, nx, ny))


def tail_path(px, py, ped, tl, th, kind='fork', skew=0.0):
    """A caudal fin hinged at (px, py), reaching tl to the left and th up and down."""
    e = tl * 0.12
    s = skew * th
    if kind == 'fork':
        return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(
            f(v) for v in (
                px + e, py - ped,
                px - tl * 0.35, py - ped * 1.3, px - tl * 0.75, py - th * 0.85 + s, px - tl, py - th + s,
                px - tl * 0.82, py - th * 0.4 + s, px - tl * 0.62, py - th * 0.1, px - tl * 0.55, py + s * 0.3,
                px - tl * 0.62, py + th * 0.1, px - tl * 0.82, py + th * 0.4 + s, px - tl, py + th + s,
                px - tl * 0.75, py + th * 0.85 + s, px - tl * 0.35, py + ped * 1.3, px + e, py + ped))
    if kind == 'lunate':
        return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(
            f(v) for v in (
                px + e, py - ped,
                px - tl * 0.3, py - ped * 1.5, px - tl * 0.7, py - th * 0.7 + s, px - tl * 1.05, py - th + s,
                px - tl * 0.75, py - th * 0.55 + s, px - tl * 0.45, py - th * 0.2, px - tl * 0.42, py + s * 0.3,
                px - tl * 0.45, py + th * 0.2, px - tl * 0.75, py + th * 0.55 + s, px - tl * 1.05, py + th + s,
                px - tl * 0.7, py + th * 0.7 + s, px - tl * 0.3, py + ped * 1.5, px + e, py + ped))
    if kind == 'round':
        return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(
            f(v) for v in (
                px + e, py - ped,
                px - tl * 0.25, py - th * 1.05, px - tl * 0.95, py - th * 1.15 + s, px - tl, py - th * 0.3 + s,
                px - tl * 0.9, py + s, px - tl * 0.9, py + s, px - tl, py + th * 0.3 + s,
                px - tl * 0.95, py + th * 1.15 + s, px - tl * 0.25, py + th * 1.05, px + e, py + ped))
    # 'fan': wide rounded fan with a gentle centre notch
    return ('M%s,%s C%s,%s %s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(
        f(v) for v in (
            px + e, py - ped,
            px - tl * 0.3, py - th * 0.9, px - tl * 0.8, py - th * 1.2 + s, px - tl, py - th * 0.85 + s,
            px - tl * 0.88, py + s, px - tl * 0.78, py + s * 0.5,
            px - tl * 0.88, py + s, px - tl, py + th * 0.85 + s,
            px - tl * 0.8, py + th * 1.2 + s, px - tl * 0.3, py + th * 0.9, px + e, py + ped))


def fin_rays(a, x0, y0, tips, col, sw):
    """Thin rays fanning from a fin base towards its tips."""
    return [line(x0, y0, x, y, stroke=a.c(col), sw=sw, stroke_opacity=0.55) for x, y in tips]


def fin(a, points, col, edge=None, sw=None, tension=1.0, opacity=None, closed=True):
    """A smooth fin through points with a fill gradient from col towards its light edge colour."""
    edge = edge or light(col, 0.35)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    gr = a.lin([(0, col), (1, edge)], x1=0, y1=0, x2=0, y2=1)
    d = smooth_closed(points, tension) if closed else smooth_open(points, tension)
    return path(d, fill=gr, stroke=a.ink(col), sw=sw or a.px(1.6), fill_opacity=opacity)


def eye(a, x, y, r, look=0.28, lid=None, brow=None, sw=None):
    """A big cartoon eye; in the catch frame it is a white disc crossed by an X."""
    sw = sw or max(r * 0.16, a.px(1.2))
    out = []
    if a.dead:
        out.append(circle(x, y, r, fill='#ffffff', stroke=INK, sw=sw))
        k = r * 0.5
        out.append(line(x - k, y - k, x + k, y + k, stroke=INK, sw=r * 0.32))
        out.append(line(x - k, y + k, x + k, y - k, stroke=INK, sw=r * 0.32))
        return out
    sc = a.doc.rad([(0, '#ffffff'), (0.7, '#ffffff'), (1, '#c9d6ea')], cx=0.42, cy=0.38, r=0.65)
    out.append(circle(x, y, r, fill=sc, stroke=INK, sw=sw))
    pr = r * 0.6
    pxx = x + r * look
    pyy = y + r * 0.06
    iris = a.doc.rad([(0, '#3a4a7a'), (0.5, '#121a33'), (1, '#05070f')], cx=0.4, cy=0.35, r=0.7)
    out.append(circle(pxx, pyy, pr, fill=iris))
    out.append(circle(pxx - pr * 0.32, pyy - pr * 0.35, pr * 0.36, fill='#ffffff'))
    out.append(circle(pxx + pr * 0.35, pyy + pr * 0.35, pr * 0.15, fill='#ffffff', fill_opacity=0.85))
    if lid is not None:
        # a heavy upper lid (menacing look): covers the top of the eye
        out.append(path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
            x - r * 1.05, y - r * 0.15 + lid[0] * r, x, y - r * 1.4, x + r * 1.05, y - r * 0.2 + lid[1] * r,
            x + r * 1.05, y - r * 1.1, x, y - r * 1.5, x - r * 1.05, y - r * 1.1)),
            fill=lid[2], stroke=INK, sw=sw))
    return out


def mouth(a, x, y, w, col=INK, sw=None, smile=0.5):
    sw = sw or a.px(1.6)
    if a.dead:
        return [ellipse(x - w * 0.25, y, w * 0.32, w * 0.4, fill='#5a1830', stroke=INK, sw=sw)]
    return [path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (
        x - w, y - w * 0.1, x - w * 0.45, y + w * smile, x, y - w * 0.2)), stroke=col, sw=sw)]


def body_shading(a, d, cx, cy, L, T, B, base, opacity=0.6):
    """Gloss on the back and a darker belly rim, clipped to the body outline d."""
    clip = a.doc.clip(path(d, fill='#000'))
    shade = a.doc.lin([(0, '#0b1436', 0), (0.65, '#0b1436', 0), (1, '#0b1436', 0.32)], x1=0, y1=0, x2=0, y2=1)
    items = [
        path(d, fill=shade),
        gloss(a.doc, cx + L * 0.15, cy - T * 0.55, L * 0.62, T * 0.28, opacity=opacity),
    ]
    return g(items, clip_path=clip)


def scales(a, cx, cy, L, T, col, n_cols=5, n_rows=3, r=None, opacity=0.28):
    """Soft scale arcs on the flank."""
    r = r or T * 0.22
    out = []
    for i in range(n_cols):
        for j in range(n_rows):
            x = cx + L * 0.25 - i * r * 1.35 - (j % 2) * r * 0.65
            y = cy - T * 0.35 + j * r * 1.1
            out.append(path('M%s,%s A%s,%s 0 0 0 %s,%s' % tuple(f(v) for v in (
                x, y - r * 0.6, r * 0.7, r * 0.7, x, y + r * 0.6)),
                stroke=a.c(col), sw=a.px(1.0), stroke_opacity=opacity))
    return out


def generic_fish(a, p):
    """Most bony fish share this build; p is a dict of shape, colours and extras.

    Keys: cx, cy, L, T, B, ped, nose_dy, nose_round, hump; colours back, mid, belly, fin;
    tail=(kind, length, height, amplitude_deg); dorsal/anal/pelvic: point lists drawn behind
    the body; pectoral=(x, y, length, height); eye=(x, y, r); mouth=(x, y, w);
    pattern(a, d) -> elements clipped to the body; over(a) -> elements drawn on top.
    """
    cx, cy, L, T, B, ped = p['cx'], p['cy'], p['L'], p['T'], p['B'], p['ped']
    d = body_path(cx, cy, L, T, B, ped, p.get('nose_dy', 0), p.get('nose_round', 0.55),
                  p.get('hump', 0.45), p.get('tail_taper', 0.85))
    out_w = a.px(p.get('outline', 2.2))
    back, mid, belly, fincol = p['back'], p['mid'], p['belly'], p['fin']
    fin_edge = p.get('fin_edge', light(fincol, 0.45))
    body_ink = a.ink(back)
    ang = a.tail * p['tail'][3]
    bend = -ang * 0.08
    items = []

    # tail, behind everything, swinging about the peduncle
    tk, tl, th = p['tail'][0], p['tail'][1], p['tail'][2]
    tpx = cx - L + tl * 0.05
    tcol = p.get('tail_col', fincol)
    tedge = p.get('tail_edge', fin_edge)
    tgr = a.lin([(0, mid), (0.45, tcol), (1, tedge)], x1=1, y1=0, x2=0, y2=0)
    tail = [path(tail_path(tpx, cy, ped, tl, th, tk, skew=-a.tail * 0.06 if not a.dead else 0.1),
                 fill=tgr, stroke=a.ink(tcol), sw=out_w)]
    n_r = p.get('tail_rays', 5)
    if n_r:
        for i in range(n_r):
            t = (i + 0.5) / n_r * 2 - 1
            tail.append(line(tpx - tl * 0.1, cy + t * ped * 0.6, tpx - tl * 0.78, cy + t * th * 0.78,
                             stroke=a.c(dark(tcol, 0.25)), sw=a.px(0.9), stroke_opacity=0.5))
    if p.get('tail_extra'):
        tail += p['tail_extra'](a, tpx, cy, tl, th)
    items.append(g(tail, transform=rot(ang, cx - L, cy)))

    body = []
    if p.get('dorsal'):
        body.append(fin(a, p['dorsal'](a) if callable(p['dorsal']) else p['dorsal'], fincol, fin_edge, out_w))
    if p.get('dorsal2'):
        body.append(fin(a, p['dorsal2'](a) if callable(p['dorsal2']) else p['dorsal2'], fincol, fin_edge, out_w))
    if p.get('anal'):
        body.append(fin(a, p['anal'](a) if callable(p['anal']) else p['anal'], fincol, fin_edge, out_w))
    if p.get('pelvic'):
        pv = p['pelvic']
        body.append(g(fin(a, pv[1], fincol, fin_edge, out_w), transform=rot(-a.flap * 8, pv[0][0], pv[0][1])))
    if p.get('under'):
        body += p['under'](a)

    # the body itself
    bgr = a.lin([(0, back), (0.42, mid), (0.78, belly), (1, p.get('belly_low', belly))], x1=0, y1=0, x2=0, y2=1)
    body.append(path(d, fill=bgr))
    clip = a.doc.clip(path(d, fill='#000'))
    if p.get('pattern'):
        body.append(g(p['pattern'](a, d), clip_path=clip))
    if p.get('scales', True):
        body.append(g(scales(a, cx, cy, L, T, p.get('scale_col', light(mid, 0.5)),
                             r=p.get('scale_r')), clip_path=clip))
    body.append(body_shading(a, d, cx, cy, L, T, B, mid, opacity=p.get('gloss', 0.6)))
    # gill arc
    gx = p.get('gill_x', cx + L * 0.38)
    body.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (
        gx, cy - T * 0.55, gx - L * 0.1, cy, gx, cy + B * 0.55)),
        stroke=a.c(dark(mid, 0.3)), sw=a.px(1.3), stroke_opacity=0.6))
    body.append(path(d, stroke=body_ink, sw=out_w))
    if p.get('mouth'):
        mx, my, mw = p['mouth']
        body += mouth(a, mx, my, mw, sw=a.px(1.5))
    if p.get('eye'):
        ex, ey, er = p['eye']
        body += eye(a, ex, ey, er, look=p.get('look', 0.28))
    if p.get('pectoral'):
        x, y, ln, ht = p['pectoral']
        pd = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
            x, y - ht * 0.3, x - ln * 0.4, y - ht * 0.9, x - ln * 0.95, y - ht * 0.4, x - ln, y + ht * 0.15,
            x - ln * 0.7, y + ht * 0.7, x - ln * 0.25, y + ht * 0.55, x, y + ht * 0.3))
        pg = a.lin([(0, light(fincol, 0.1)), (1, fin_edge)], x1=1, y1=0, x2=0, y2=0)
        body.append(g([path(pd, fill=pg, stroke=a.ink(fincol), sw=out_w * 0.8, fill_opacity=0.92)],
                      transform=rot(a.flap * 14 + (20 if a.dead else 0), x, y)))
    if p.get('over'):
        body += p['over'](a)
    items.append(g(body, transform=about(cx, cy, 1, 1, bend) + ' ' + a.body_xf(cx, cy)))
    return items
