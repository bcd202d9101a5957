"""The fourteen fish kinds, each a 4-frame swim cycle facing right plus a catch frame.

Kinds are ordered by value: 6 and 5 are the cheap shoal fish, 9 the shark, 12 the mermaid
and 13 the marlin. Each draw_* function takes an Art context (frame, dead) and returns the
drawing; SPECS gives output size and design viewBox.
"""

import math

from svg import (mix, light, dark, f, path, circle, ellipse, rect, g, rot, about, line, poly,
                 smooth_closed, smooth_open, gloss, polar)
from svg import tapered
from fishkit import Art, INK, generic_fish, fin, eye, tail_path, body_shading


def _band(x, cy, half_w, top, bot, wave=6):
    """A vertical ribbon across the body at x (used for stripes)."""
    return 'M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        x - half_w, top,
        x - half_w - wave, cy - (cy - top) * 0.3, x - half_w - wave, cy + (bot - cy) * 0.3, x - half_w, bot,
        x + half_w, bot,
        x + half_w - wave, cy + (bot - cy) * 0.3, x + half_w - wave, cy - (cy - top) * 0.3, x + half_w, top))


# ------------------------------------------------------------------ kind 6: silver sprat


def draw_6(a):
    cx, cy, L, T, B = 160, 87, 98, 40, 36

    def pattern(a, d):
        band = a.lin([(0, '#ff7ad9', 0.0), (0.25, '#ff8ae0', 0.85), (0.6, '#5ff2ff', 0.95), (1, '#5ff2ff', 0.2)],
                     x1=0, y1=0, x2=1, y2=0)
        return [path('M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
            cx - L, cy - 2, cx - 40, cy - 16, cx + 30, cy - 14, cx + L, cy - 6,
            cx + L, cy + 2, cx + 30, cy - 2, cx - 40, cy - 2, cx - L, cy + 6)), fill=band)]

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=11, nose_round=0.35, hump=0.5,
             back='#1c5fb8', mid='#49aef0', belly='#f0faff', fin='#6cc8ff', fin_edge='#d8f4ff',
             tail=('fork', 72, 50, 16), outline=1.8,
             dorsal=[(cx - 30, cy - 30), (cx - 12, cy - 62), (cx + 12, cy - 38)],
             anal=[(cx - 45, cy + 26), (cx - 36, cy + 48), (cx - 14, cy + 30)],
             pectoral=(cx + 40, cy + 14, 34, 18), eye=(cx + 58, cy - 8, 17), mouth=(cx + L - 2, cy + 10, 12),
             pattern=pattern, scale_r=10)
    return generic_fish(a, p)


# ------------------------------------------------------------------ kind 5: fairy basslet


def draw_5(a):
    cx, cy, L, T, B = 165, 92, 95, 50, 46

    def pattern(a, d):
        rear = a.lin([(0, '#ffd21f', 1), (0.45, '#ffc21a', 1), (0.62, '#ffc21a', 0)], x1=0, y1=0, x2=1, y2=0)
        return [rect(cx - L - 5, cy - T - 5, 2 * L + 10, T + B + 10, fill=rear),
                path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx + L * 0.55, cy - T * 0.1, cx + L * 0.95, cy - 4,
                                                                     cx + L * 0.98, cy + 8)),
                     stroke=a.c('#ffe96b'), sw=a.px(1.4), stroke_opacity=0.7)]

    def dorsal(a):
        return [(cx + 35, cy - 40), (cx + 10, cy - 72), (cx - 40, cy - 74), (cx - 80, cy - 52), (cx - 70, cy - 36)]

    def over(a):
        return [circle(cx + 18, cy - 58, 7, fill=a.c('#1a1030'), fill_opacity=0.85)]

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=14, nose_round=0.5,
             back='#7d23c4', mid='#b746e6', belly='#e7a2ff', fin='#a63be0', fin_edge='#ffb8f2',
             tail=('round', 62, 46, 18), outline=1.9, tail_col='#ffc21a', tail_edge='#fff08a',
             dorsal=dorsal,
             anal=[(cx - 10, cy + 38), (cx - 40, cy + 72), (cx - 78, cy + 48), (cx - 70, cy + 32)],
             pectoral=(cx + 36, cy + 14, 36, 22), eye=(cx + 55, cy - 10, 18), mouth=(cx + L - 2, cy + 12, 12),
             pattern=pattern, scales=False)

    return generic_fish(a, p)


# ------------------------------------------------------------------ kind 0: lemon fish


def draw_0(a):
    cx, cy, L, T, B = 170, 93, 90, 58, 52

    def pattern(a, d):
        out = []
        for i, (x, y, r) in enumerate([(cx + 10, cy + 18, 7), (cx - 20, cy + 28, 5), (cx - 40, cy + 6, 6),
                                       (cx + 30, cy + 32, 5), (cx - 10, cy - 8, 4)]):
            out.append(circle(x, y, r, fill=a.c('#fff7c0'), fill_opacity=0.6))
        return out

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=15, nose_round=0.6, hump=0.38,
             back='#ff9f00', mid='#ffd21f', belly='#fff2a0', fin='#ff7a12', fin_edge='#ffc15a',
             tail=('fork', 70, 54, 17), outline=2.0,
             dorsal=[(cx + 30, cy - 50), (cx - 5, cy - 84), (cx - 55, cy - 72), (cx - 70, cy - 38)],
             anal=[(cx - 5, cy + 44), (cx - 40, cy + 74), (cx - 70, cy + 36)],
             pelvic=((cx + 20, cy + 46), [(cx + 25, cy + 42), (cx + 5, cy + 76), (cx - 5, cy + 44)]),
             pectoral=(cx + 30, cy + 16, 38, 24), eye=(cx + 48, cy - 14, 21), mouth=(cx + L - 3, cy + 12, 13),
             pattern=pattern, scale_r=13)
    return generic_fish(a, p)


# ------------------------------------------------------------------ kind 1: clownfish


def draw_1(a):
    cx, cy, L, T, B = 168, 93, 98, 55, 50

    def pattern(a, d):
        out = []
        for x, hw, wv in ((cx + 38, 13, 10), (cx - 22, 12, 8), (cx - 88, 8, 3)):
            bd = _band(x, cy, hw, cy - T - 5, cy + B + 5, wv)
            out.append(path(_band(x, cy, hw + 4.5, cy - T - 5, cy + B + 5, wv), fill=a.c('#1c1a2a')))
            out.append(path(bd, fill=a.c('#ffffff')))
        return out

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=16, nose_round=0.62, hump=0.42,
             back='#f04f00', mid='#ff7f14', belly='#ffb45e', fin='#ff7a10', fin_edge='#2a1a1a',
             tail=('round', 58, 48, 16), outline=2.0, tail_rays=4,
             dorsal=[(cx + 40, cy - 48), (cx + 20, cy - 80), (cx - 5, cy - 60), (cx - 30, cy - 84), (cx - 75, cy - 64),
                     (cx - 80, cy - 36)],
             anal=[(cx - 20, cy + 40), (cx - 50, cy + 74), (cx - 80, cy + 36)],
             pelvic=((cx + 25, cy + 44), [(cx + 30, cy + 40), (cx + 12, cy + 74), (cx, cy + 42)]),
             pectoral=(cx + 22, cy + 14, 38, 26), eye=(cx + 62, cy - 12, 19), mouth=(cx + L - 2, cy + 12, 13),
             pattern=pattern, scales=False)
    return generic_fish(a, p)


# ------------------------------------------------------------------ kind 2: blue tang


def draw_2(a):
    cx, cy, L, T, B = 160, 104, 100, 68, 62

    def pattern(a, d):
        blk = a.c('#101630')
        sw = path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s '
                  'C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
                      cx + 60, cy - 40,
                      cx + 20, cy - 62, cx - 60, cy - 50, cx - 102, cy - 12,
                      cx - 70, cy - 10, cx - 55, cy + 6, cx - 45, cy + 28,
                      cx - 40, cy - 8, cx - 5, cy - 20, cx + 5, cy - 12,
                      cx + 15, cy + 8, cx + 40, cy + 10, cx + 50, cy - 4,
                      cx + 60, cy - 16, cx + 70, cy - 30, cx + 60, cy - 40)), fill=blk)
        hole = ellipse(cx - 5, cy - 30, 26, 11, fill=a.c('#3f86ff'), transform=rot(-8, cx - 5, cy - 30))
        return [sw, hole]

    def tail_extra(a, px, py, tl, th):
        return [path(tail_path(px - tl * 0.05, py, 10, tl * 0.95, th * 0.9, 'lunate'), fill=a.c('#ffd21f'),
                     stroke=a.c('#1a1a30'), sw=a.px(1.4))]

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=15, nose_round=0.45, hump=0.35,
             back='#1a3fae', mid='#2b6cf2', belly='#6fb2ff', fin='#14285f', fin_edge='#4e8dff',
             tail=('lunate', 64, 58, 14), outline=2.2, tail_rays=0, tail_extra=tail_extra,
             dorsal=[(cx + 55, cy - 56), (cx + 20, cy - 82), (cx - 50, cy - 80), (cx - 96, cy - 36), (cx - 80, cy - 30)],
             anal=[(cx + 20, cy + 52), (cx - 20, cy + 80), (cx - 80, cy + 60), (cx - 95, cy + 26)],
             pectoral=(cx + 30, cy + 18, 42, 28), eye=(cx + 58, cy - 18, 20), mouth=(cx + L - 3, cy + 14, 13),
             pattern=pattern, scales=False)
    return generic_fish(a, p)


# ------------------------------------------------------------------ kind 10: angelfish


def draw_10(a):
    cx, cy, L, T, B = 160, 170, 82, 90, 90

    def pattern(a, d):
        out = []
        for x in (cx + 42, cx + 6, cx - 30, cx - 64):
            out.append(path(_band(x, cy, 7.5, cy - T - 10, cy + B + 10, 14), fill=a.c('#1c5be6')))
            out.append(path(_band(x + 3, cy, 2.2, cy - T - 10, cy + B + 10, 14), fill=a.c('#9ff0ff'),
                            fill_opacity=0.7))
        return out

    def dorsal(a):
        s = a.tail * 6
        return [(cx + 45, cy - 76), (cx + 10, cy - 128), (cx - 50, cy - 138), (cx - 118 - s, cy - 148 - s),
                (cx - 96, cy - 110), (cx - 70, cy - 50)]

    def anal(a):
        s = a.tail * 6
        return [(cx + 45, cy + 76), (cx + 10, cy + 128), (cx - 50, cy + 138), (cx - 118 - s, cy + 148 - s),
                (cx - 96, cy + 110), (cx - 70, cy + 50)]

    def over(a):
        return [path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx + 70, cy - 40, cx + 50, cy, cx + 68, cy + 40)),
                     stroke=a.c('#ffec7a'), sw=a.px(1.5), stroke_opacity=0.8)]

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=20, nose_round=0.4, hump=0.3,
             back='#ffb400', mid='#ffd51e', belly='#fff08c', fin='#1d57e0', fin_edge='#8ff0ff',
             tail=('fan', 60, 58, 14), outline=2.2, tail_rays=5,
             dorsal=dorsal, anal=anal,
             pelvic=((cx + 30, cy + 70), [(cx + 34, cy + 64), (cx + 10, cy + 150), (cx + 16, cy + 66)]),
             pectoral=(cx + 24, cy + 16, 40, 26), eye=(cx + 44, cy - 22, 20), mouth=(cx + L - 1, cy + 8, 13),
             pattern=pattern, scales=False, over=over)
    return generic_fish(a, p)



# ------------------------------------------------------------------ kind 8: pufferfish


def draw_8(a):
    cx, cy, rx, ry = 168, 128, 94, 86
    out_w = a.px(2.2)
    ink = a.ink('#c9892a')
    items = []
    ang = a.tail * 22
    # tail fan and little back fin
    tgr = a.lin([(0, '#e9b04a'), (1, '#fff0b8')], x1=1, y1=0, x2=0, y2=0)
    items.append(g([path(tail_path(cx - rx + 10, cy + 4, 14, 50, 36, 'fan'), fill=tgr, stroke=ink, sw=out_w)],
                   transform=rot(ang, cx - rx + 10, cy + 4)))
    items.append(fin(a, [(cx - 40, cy - 70), (cx - 62, cy - 104), (cx - 88, cy - 92), (cx - 74, cy - 56)],
                     '#e2a43c', '#fff0b8', out_w))
    items.append(fin(a, [(cx - 40, cy + 70), (cx - 62, cy + 100), (cx - 88, cy + 88), (cx - 74, cy + 54)],
                     '#e2a43c', '#fff0b8', out_w))
    body = []
    s = 1 + 0.04 * a.squash
    # spikes all round except the face
    for i in range(22):
        deg = -180 + i * 360.0 / 22 + 8
        if -40 < deg < 40:
            continue
        x0, y0 = polar(cx, cy, 1, deg)
        bx, by = cx + (x0 - cx) * rx * 0.92, cy + (y0 - cy) * ry * 0.92
        tx, ty = cx + (x0 - cx) * (rx + 18), cy + (y0 - cy) * (ry + 18)
        nx, ny = -(y0 - cy) * 7, (x0 - cx) * 7
        body.append(poly([(bx + nx, by + ny), (tx, ty), (bx - nx, by - ny)], fill=a.c('#fff2c2'), stroke=ink,
                         sw=a.px(1.4)))
    d = ('M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z' % tuple(f(v) for v in (
        cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy)))
    bgr = a.lin([(0, '#c98a1e'), (0.4, '#f2c14e'), (0.72, '#fff3cf'), (1, '#fff8e4')], x1=0, y1=0, x2=0, y2=1)
    body.append(path(d, fill=bgr))
    clip = a.doc.clip(path(d, fill='#000'))
    spots = []
    for (x, y, r) in [(cx - 30, cy - 50, 11), (cx + 10, cy - 62, 8), (cx - 60, cy - 18, 9), (cx - 10, cy - 24, 7),
                      (cx - 48, cy - 76, 6), (cx + 40, cy - 66, 5), (cx - 72, cy + 12, 6), (cx + 26, cy - 40, 5)]:
        spots.append(circle(x, y, r, fill=a.c('#8a5314'), fill_opacity=0.75))
    body.append(g(spots, clip_path=clip))
    body.append(body_shading(a, d, cx, cy, rx, ry, ry, '#f2c14e', opacity=0.7))
    body.append(path(d, stroke=ink, sw=out_w))
    # cheeks, mouth, eye
    body.append(ellipse(cx + 58, cy + 28, 14, 8, fill=a.c('#ff8c8c'), fill_opacity=0.55))
    if a.dead:
        body.append(ellipse(cx + 90, cy + 16, 9, 11, fill='#5a1830', stroke=INK, sw=a.px(1.5)))
    else:
        body.append(ellipse(cx + 92, cy + 16, 8, 9, fill=a.c('#ff7a8a'), stroke=INK, sw=a.px(1.5)))
        body.append(ellipse(cx + 94, cy + 16, 3, 4, fill='#5a1830'))
    body += eye(a, cx + 42, cy - 28, 27, look=0.3)
    # pectoral flapping fast
    x, y = cx - 2, cy + 14
    pd = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        x, y - 6, x - 10, y - 24, x - 34, y - 18, x - 36, y, x - 30, y + 16, x - 10, y + 16, x, y + 6))
    pg = a.lin([(0, '#f0b040'), (1, '#fff6cf')], x1=1, y1=0, x2=0, y2=0)
    body.append(g([path(pd, fill=pg, stroke=ink, sw=out_w * 0.8)], transform=rot(a.flap * 22, x, y)))
    items.append(g(body, transform=about(cx, cy, s, 2 - s)))
    return items


# ------------------------------------------------------------------ kind 3: lionfish


def draw_3(a):
    cx, cy, L, T, B = 205, 150, 108, 52, 48
    red, cream, ink = '#c8281e', '#fff1de', a.ink('#c8281e')
    out_w = a.px(2.2)

    def stripe_line(x1, y1, x2, y2, w, dash):
        return [line(x1, y1, x2, y2, stroke=a.c(cream), sw=w),
                line(x1, y1, x2, y2, stroke=a.c(red), sw=w, stroke_dasharray='%s %s' % (f(dash), f(dash)))]

    back = []
    front = []

    def fan(pivot, degs, length, opacity, flap):
        out = []
        px_, py_ = pivot
        tips = [polar(px_, py_, length - abs(i - (len(degs) - 1) / 2.0) * 7, d) for i, d in enumerate(degs)]
        dd = 'M%s,%s L%s,%s' % (f(px_), f(py_), f(tips[0][0]), f(tips[0][1]))
        for i in range(1, len(tips)):
            mdeg = (degs[i - 1] + degs[i]) / 2.0
            mx, my = polar(px_, py_, length * 0.78, mdeg)
            dd += ' Q%s,%s %s,%s' % (f(mx), f(my), f(tips[i][0]), f(tips[i][1]))
        dd += ' Z'
        memb = a.rad([(0, '#ff8f70'), (1, '#ffe2d2')], cx=0.9, cy=0.1, r=1.0)
        out.append(path(dd, fill=memb, fill_opacity=opacity, stroke=ink, sw=a.px(1.3)))
        for tx, ty in tips:
            out += stripe_line(px_, py_, tx, ty, a.px(2.4), a.px(4.5))
        return g(out, transform=rot(flap, px_, py_))
    back.append(fan((cx + 30, cy - 6), [150 + i * 13 for i in range(5)], 88, 0.65, -a.flap * 8))
    front.append(fan((cx + 38, cy + 14), [104 + i * 15 for i in range(7)], 122, 0.82,
                     a.flap * 10 + (22 if a.dead else 0)))
    # dorsal spines with membranes
    spines = []
    for i in range(9):
        bx = cx + 55 - i * 19
        top = cy - T - 50 - (18 if i in (1, 2, 3) else 0) + i * 3
        lean = -14 - i * 1.5 - a.tail * 3
        spines.append((bx, cy - T + 12, bx + lean, top))
    memb = [(spines[0][0], spines[0][1])] + [(s[2] + 6, s[3] + 22) for s in spines] + [(spines[-1][0], spines[-1][1])]
    back.append(path(smooth_closed(memb, 0.5), fill=a.c('#ff7d64'), fill_opacity=0.55, stroke=ink, sw=a.px(1.2)))
    for x1, y1, x2, y2 in spines:
        back += stripe_line(x1, y1, x2, y2, a.px(2.6), a.px(5))
    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=15, nose_round=0.45, hump=0.4,
             back='#a31a18', mid='#e04a30', belly='#ffe4cc', fin='#e04a30', fin_edge='#ffd2c2',
             tail=('fan', 78, 58, 14), outline=2.2, tail_rays=6,
             anal=[(cx - 30, cy + 38), (cx - 56, cy + 88), (cx - 92, cy + 60), (cx - 86, cy + 30)],
             eye=(cx + 62, cy - 14, 20), mouth=(cx + L - 2, cy + 14, 14),
             scales=False, gill_x=cx + 40, tail_taper=0.8)

    def pattern(a, d):
        out = []
        for i in range(10):
            x = cx + 95 - i * 22
            out.append(path(_band(x, cy, 6.5 if i % 2 == 0 else 4, cy - T - 8, cy + B + 8, 10),
                            fill=a.c('#fff1de'), fill_opacity=0.92))
        return out
    p['pattern'] = pattern

    def tail_extra(a, px, py, tl, th):
        out = []
        for j in range(5):
            t = (j - 2) / 2.0
            out += [circle(px - tl * (0.3 + 0.15 * k), py + t * th * (0.3 + 0.15 * k), a.px(2.2),
                           fill=a.c('#7a1010'), fill_opacity=0.7) for k in range(4)]
        return out
    p['tail_extra'] = tail_extra

    # tentacle-like brow flaps above the eye
    def over(a):
        ex, ey = cx + 62, cy - 14
        return [path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (ex - 6, ey - 18, ex - 4, ey - 46, ex + 10,
                                                                     ey - 52)),
                     stroke=a.c(red), sw=a.px(3), stroke_opacity=0.9),
                path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (ex + 6, ey - 18, ex + 14, ey - 38, ex + 26,
                                                                     ey - 40)),
                     stroke=a.c(cream), sw=a.px(2.4))]
    p['over'] = lambda a: front + over(a)
    return back + generic_fish(a, p)


# ------------------------------------------------------------------ kind 11: sea turtle (seen from above)


def draw_11(a):
    cx, cy, rx, ry = 215, 170, 118, 92
    skin, skin_d = '#9fdc5c', '#5c9e2e'
    ink = a.ink('#2f7a3a')
    out_w = a.px(2.4)
    items = []
    sgr = a.lin([(0, light(skin, 0.25)), (1, skin_d)], x1=0, y1=0, x2=0, y2=1)

    def flipper(base, tip, width, deg, bow=16):
        mx, my = (base[0] + tip[0]) / 2.0, (base[1] + tip[1]) / 2.0
        d = tapered([base, (mx + bow, my), tip], width, width * 0.42)
        spots = [circle(base[0] + (tip[0] - base[0]) * t + bow * 0.8, base[1] + (tip[1] - base[1]) * t,
                        width * 0.09, fill=a.c('#e9ffc8'), fill_opacity=0.6) for t in (0.4, 0.6, 0.78)]
        return g([path(d, fill=sgr, stroke=ink, sw=out_w)] + spots, transform=rot(deg, base[0], base[1]))

    fl = 0 if a.dead else [20, 6, -12, 6][a.frame]
    rl = 0 if a.dead else [-10, 0, 10, 0][a.frame]
    items.append(flipper((290, cy - 60), (196, 40), 58, fl))
    items.append(flipper((290, cy + 60), (196, 300), 58, -fl))
    items.append(flipper((130, cy - 52), (70, cy - 104), 36, rl, 6))
    items.append(flipper((130, cy + 52), (70, cy + 104), 36, -rl, 6))
    items.append(poly([(100, cy - 12), (56 - a.tail * 4, cy + a.tail * 6), (100, cy + 12)], fill=a.c(skin),
                      stroke=ink, sw=out_w))
    # head and neck
    hx = 372 + (0 if a.dead else [0, 3, 0, -3][a.frame])
    items.append(path(tapered([(300, cy), (hx - 20, cy)], 62, 52), fill=sgr, stroke=ink, sw=out_w))
    hg = a.rad([(0, light(skin, 0.45)), (0.7, skin), (1, skin_d)], cx=0.45, cy=0.35, r=0.7)
    items.append(ellipse(hx, cy, 46, 38, fill=hg, stroke=ink, sw=out_w))
    items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (hx + 38, cy - 14, hx + 48, cy, hx + 38, cy + 14)),
                      stroke=INK, sw=a.px(1.6)))
    items += eye(a, hx + 16, cy - 20, 13, look=0.35)
    items += eye(a, hx + 16, cy + 20, 13, look=0.35)
    # shell
    shell_d = 'M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z' % tuple(f(v) for v in (
        cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy))
    items.append(ellipse(cx, cy, rx + 9, ry + 9, fill=a.c('#1f6e3e'), stroke=ink, sw=out_w))
    # marginal scutes as ticks
    for i in range(24):
        x1, y1 = cx + (rx + 1) * math.cos(i * math.pi / 12), cy + (ry + 1) * math.sin(i * math.pi / 12)
        x2, y2 = cx + (rx + 9) * math.cos(i * math.pi / 12), cy + (ry + 9) * math.sin(i * math.pi / 12)
        items.append(line(x1, y1, x2, y2, stroke=a.c('#f2d16b'), sw=a.px(1.4), stroke_opacity=0.8))
    shg = a.rad([(0, '#7fe08a'), (0.55, '#36a85a'), (1, '#1a6b3a')], cx=0.42, cy=0.35, r=0.7)
    items.append(path(shell_d, fill=shg))
    clip = a.doc.clip(path(shell_d, fill='#000'))
    plates = []
    seam = a.c('#f5d76e')
    for i, x in enumerate((cx + 68, cx + 22, cx - 24, cx - 70)):
        w, h = 25, 30
        hexa = [(x + w, cy), (x + w * 0.5, cy - h), (x - w * 0.5, cy - h), (x - w, cy), (x - w * 0.5, cy + h),
                (x + w * 0.5, cy + h)]
        plates.append(poly(hexa, fill=a.c('#4cc46e'), stroke=seam, sw=a.px(2.2)))
        for sgn in (-1, 1):
            cst = [(x + w * 0.5, cy + sgn * h), (x - w * 0.5, cy + sgn * h), (x - w * 0.7, cy + sgn * (h + 48)),
                   (x + w * 0.9, cy + sgn * (h + 48))]
            plates.append(poly(cst, fill=a.c('#3fb362'), stroke=seam, sw=a.px(2.2)))
    plates.append(gloss(a.doc, cx - 10, cy - 45, 80, 30, 0.5))
    items.append(g(plates, clip_path=clip))
    items.append(path(shell_d, stroke=ink, sw=out_w))
    return [g(items, transform=a.body_xf(cx, cy))]


# ------------------------------------------------------------------ kind 7: octopus


def draw_7(a):
    hx, hy = 322, 140
    pink, deep = '#ff6fbf', '#a3227a'
    ink = a.ink(deep)
    out_w = a.px(2.4)
    items = []
    ph = 0 if a.dead else a.frame * math.pi / 2
    arms = []
    # (base, start heading in degrees, length, base width, phase offset, back row)
    specs = [((300, 172), 205, 200, 40, 0.6, True), ((276, 168), 178, 210, 40, 1.9, True),
             ((316, 190), 142, 170, 42, 2.8, False), ((296, 186), 168, 220, 44, 0.1, False),
             ((270, 180), 190, 215, 42, 1.2, False), ((320, 196), 120, 140, 38, 2.2, False)]
    for (bx, by), h0, length, w0, off, backrow in specs:
        pts_ = [(bx, by)]
        n = 10
        th = h0
        x, y = bx, by
        for i in range(1, n):
            t = i / float(n - 1)
            th += (math.sin(ph + off + t * 3.5) * 9 if not a.dead else 4) + (t ** 3) * (-34 if h0 > 175 else 34)
            x += math.cos(math.radians(th)) * length / (n - 1)
            y += math.sin(math.radians(th)) * length / (n - 1)
            pts_.append((x, y))
        d = tapered(pts_, w0, 7)
        col = dark(pink, 0.2) if backrow else pink
        agr = a.lin([(0, light(col, 0.15)), (1, dark(col, 0.15))], x1=0, y1=0, x2=0, y2=1)
        arm = [path(d, fill=agr, stroke=ink, sw=out_w)]
        if not backrow:
            for i in range(2, n - 1):
                x, y = pts_[i]
                xa, ya = pts_[i - 1]
                xb, yb = pts_[i + 1]
                dx, dy = xb - xa, yb - ya
                ln = math.hypot(dx, dy) or 1
                w = (w0 + (7 - w0) * i / float(n - 1)) / 2.0
                sx, sy = x - dy / ln * w * 0.45, y + dx / ln * w * 0.45
                if sy < y:
                    sx, sy = x + dy / ln * w * 0.45, y - dx / ln * w * 0.45
                arm.append(circle(sx, sy, w * 0.38, fill=a.c('#ffe0f0'), stroke=a.c(dark(pink, 0.3)), sw=a.px(0.9)))
        arms.append((backrow, g(arm)))
    items += [x[1] for x in arms if x[0]]
    # mantle
    mant = a.rad([(0, light(pink, 0.45)), (0.55, pink), (1, deep)], cx=0.4, cy=0.3, r=0.75)
    s = 1 + 0.05 * a.squash
    head = []
    md = smooth_closed([(hx + 96, hy - 30), (hx + 40, hy - 92), (hx - 50, hy - 84), (hx - 92, hy - 10),
                        (hx - 70, hy + 62), (hx + 10, hy + 78), (hx + 80, hy + 44)], 1.0)
    head.append(path(md, fill=mant))
    clip = a.doc.clip(path(md, fill='#000'))
    spots = [circle(x, y, r, fill=a.c('#ffc4e6'), fill_opacity=0.7) for x, y, r in (
        (hx + 30, hy - 60, 9), (hx + 60, hy - 30, 6), (hx - 10, hy - 68, 7), (hx + 10, hy - 40, 5),
        (hx - 50, hy - 40, 6), (hx + 74, hy + 4, 5))]
    head.append(g(spots + [gloss(a.doc, hx + 5, hy - 55, 58, 22, 0.6, -12)], clip_path=clip))
    head.append(path(md, stroke=ink, sw=out_w))
    head += eye(a, hx - 18, hy + 22, 24, look=0.3)
    head += eye(a, hx + 40, hy + 16, 21, look=0.32)
    if a.dead:
        head.append(ellipse(hx + 14, hy + 56, 9, 8, fill='#5a1830', stroke=INK, sw=a.px(1.5)))
    else:
        head.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (hx, hy + 52, hx + 14, hy + 64, hx + 28, hy + 50)),
                         stroke=INK, sw=a.px(2)))
        head.append(ellipse(hx - 44, hy + 52, 11, 6, fill='#ff4f9a', fill_opacity=0.5))
    items += [x[1] for x in arms if not x[0]]
    items.append(g(head, transform=about(hx, hy + 60, 2 - s, s)))
    return items


# ------------------------------------------------------------------ kind 4: manta ray (seen from above)


def draw_4(a):
    cx, cy = 330, 260
    top, deep = '#3b3fb8', '#1a1a5a'
    ink = a.ink(deep)
    out_w = a.px(2.6)
    sp = 1.0 if a.dead else [1.0, 0.86, 0.7, 0.86][a.frame]
    curl = 0 if a.dead else [10, -10, -24, 0][a.frame]
    items = []
    # tail whip
    tw = [(190, cy)] + [(190 - i * 30, cy + (math.sin(i * 0.9 + a.frame * 1.5) * 8 if not a.dead else 0) * i / 6.0)
                        for i in range(1, 7)]
    items.append(path(tapered(tw, 14, 3), fill=a.c(deep), stroke=ink, sw=a.px(1.5)))
    wings = []
    for sg in (-1, 1):
        tipx, tipy = 260 + curl, cy + sg * 232 * sp
        d = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
            470, cy + sg * 28,
            440, cy + sg * 110 * sp, 360, cy + sg * 200 * sp, tipx, tipy,
            tipx + 4, cy + sg * 150 * sp, 220, cy + sg * 90 * sp, 180, cy + sg * 16,
            260, cy + sg * 30, 380, cy + sg * 20, 470, cy + sg * 28))
        wings.append(d)
    body = smooth_closed([(505, cy), (470, cy - 44), (380, cy - 56), (250, cy - 40), (180, cy),
                          (250, cy + 40), (380, cy + 56), (470, cy + 44)], 1.0)
    wgr = a.lin([(0, '#6b7cff'), (0.35, top), (1, deep)], x1=1, y1=0, x2=0, y2=0)
    for d in wings:
        items.append(path(d, fill=wgr, stroke=ink, sw=out_w))
    for sg in (-1, 1):
        tipx, tipy = 260 + curl, cy + sg * 232 * sp
        items.append(path('M%s,%s C%s,%s %s,%s %s,%s' % tuple(f(v) for v in (
            462, cy + sg * 40, 432, cy + sg * 112 * sp, 356, cy + sg * 196 * sp, tipx + 8, tipy - sg * 10)),
            stroke=a.c('#9ff4ff'), sw=a.px(2.2), stroke_opacity=0.8))
    bgr = a.rad([(0, '#8f8cff'), (0.6, top), (1, deep)], cx=0.65, cy=0.5, r=0.6)
    items.append(path(body, fill=bgr, stroke=ink, sw=out_w))
    # white shoulder chevrons and glowing spots
    for sg in (-1, 1):
        ch = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
            430, cy + sg * 36, 380, cy + sg * 110 * sp, 330, cy + sg * 150 * sp,
            350, cy + sg * 80 * sp, 400, cy + sg * 34))
        items.append(path(ch, fill=a.c('#e8efff'), fill_opacity=0.85))
        for i, t in enumerate((0.25, 0.45, 0.62, 0.78)):
            x = 440 - t * 190 + curl * t
            y = cy + sg * (40 + t * 180) * sp
            glow = a.doc.rad([(0, '#ffffff', 1), (0.3, a.c('#7ff6ff'), 0.9), (1, '#2ee0ff', 0)])
            items.append(circle(x, y, 16 - i * 2, fill=glow))
    items.append(path(body, fill='none', stroke=a.c('#9fb0ff'), sw=a.px(1.2), stroke_opacity=0.7,
                      transform=about(360, cy, 0.85, 0.7)))
    items.append(gloss(a.doc, 410, cy - 16, 70, 18, 0.5))
    # cephalic lobes
    for sg in (-1, 1):
        lobe = tapered([(480, cy + sg * 30), (520, cy + sg * 40), (548, cy + sg * 26)], 22, 10)
        items.append(path(lobe, fill=a.c('#4a50d0'), stroke=ink, sw=out_w))
    items += eye(a, 470, cy - 40, 14, look=0.3)
    items += eye(a, 470, cy + 40, 14, look=0.3)
    items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (500, cy - 14, 512, cy, 500, cy + 14)),
                      stroke=INK, sw=a.px(2)))
    return items


# ------------------------------------------------------------------ kind 9: shark


def draw_9(a):
    cx, cy = 430, 200
    back, mid, belly = '#3c5e8c', '#7298c4', '#f3f7fc'
    ink = a.ink(back)
    out_w = a.px(2.8)
    ang = a.tail * 12
    jaw = 0 if a.dead else [0, 4, 8, 4][a.frame]
    items = []
    fgr = a.lin([(0, light(back, 0.1)), (1, mid)], x1=0, y1=0, x2=0, y2=1)
    # tail: big upper lobe, short lower one
    tail = path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(
        f(v) for v in (190, 186,
                       150, 150, 90, 80, 34, 24,
                       56, 110, 80, 170, 104, 206,
                       82, 240, 60, 290, 52, 340,
                       110, 300, 160, 250, 196, 226)), fill=a.lin([(0, back), (1, mid)], x1=0, y1=0, x2=1, y2=1),
        stroke=ink, sw=out_w)
    items.append(g([tail], transform=rot(ang, 190, 205)))
    # fins behind the body
    items.append(path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        540, 112, 512, 70, 486, 34, 430, 8, 440, 50, 430, 90, 392, 124, 440, 108, 500, 104, 540, 112)),
        fill=fgr, stroke=ink, sw=out_w))
    items.append(poly([(252, 160), (226, 128), (212, 170)], fill=a.c(back), stroke=ink, sw=out_w))
    items.append(poly([(250, 242), (214, 272), (230, 236)], fill=a.c(mid), stroke=ink, sw=out_w))
    items.append(path('M%s,%s C%s,%s %s,%s %s,%s L%s,%s Z' % tuple(f(v) for v in (
        330, 262, 320, 290, 300, 312, 282, 320, 308, 262)), fill=a.c(mid), stroke=ink, sw=out_w))
    # body
    body_d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s '
              'C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z') % tuple(f(v) for v in (
                  800, 196,
                  780, 150, 700, 112, 560, 106,
                  420, 100, 280, 150, 180, 190,
                  180, 222,
                  280, 258, 380, 300, 520, 298,
                  620, 296, 700, 270, 740, 246,
                  770, 228, 796, 212, 800, 196))
    bgr = a.lin([(0, back), (0.45, mid), (1, light(mid, 0.2))], x1=0, y1=0, x2=0, y2=1)
    body = [path(body_d, fill=bgr)]
    clip = a.doc.clip(path(body_d, fill='#000'))
    bel = path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s Z' % tuple(f(v) for v in (
        190, 222, 300, 222, 380, 236, 470, 226, 580, 214, 680, 226, 800, 210, 800, 320, 190, 320)), fill=a.c(belly))
    stripes = [path('M%s,%s q%s,%s %s,%s' % tuple(f(v) for v in (x, 118 + (x - 560) * -0.05, -18, 20, -6, 44)),
                    stroke=a.c(dark(back, 0.25)), sw=a.px(3.5), stroke_opacity=0.45) for x in (470, 420, 370, 320)]
    body.append(g([bel] + stripes + [gloss(a.doc, 560, 140, 170, 24, 0.55, 4)], clip_path=clip))
    sh = a.doc.lin([(0, '#0b1436', 0), (0.7, '#0b1436', 0), (1, '#0b1436', 0.25)], x1=0, y1=0, x2=0, y2=1)
    body.append(path(body_d, fill=sh))
    body.append(path(body_d, stroke=ink, sw=out_w))
    # gill slits
    for i in range(4):
        x = 592 - i * 16
        body.append(path('M%s,%s q%s,%s %s,%s' % tuple(f(v) for v in (x, 170 + i * 2, -10, 26, 0, 52)),
                         stroke=a.c(dark(back, 0.35)), sw=a.px(2.4)))
    # the grin
    mouth_d = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        784, 220, 740, 234, 690, 246, 630, 236, 680, 276 + jaw, 748, 266 + jaw, 784, 220))
    body.append(path(mouth_d, fill=a.c('#7a1024'), stroke=ink, sw=out_w))
    mclip = a.doc.clip(path(mouth_d, fill='#000'))
    teeth = [ellipse(705, 268 + jaw, 44, 12, fill=a.c('#d8405a'))]
    for i in range(8):
        x = 772 - i * 18
        y = 226 + i * 2.6 - (i * i * 0.16)
        teeth.append(poly([(x - 8, y - 8), (x + 8, y - 8), (x, y + 13)], fill='#ffffff', stroke=a.c('#9aa8c0'),
                          sw=a.px(1)))
    for i in range(7):
        x = 758 - i * 19
        y = 258 + jaw + i * 1.2 - (i * i * 0.1)
        teeth.append(poly([(x - 8, y + 10), (x + 8, y + 10), (x, y - 10)], fill='#ffffff', stroke=a.c('#9aa8c0'),
                          sw=a.px(1)))
    body.append(g(teeth, clip_path=mclip))
    body.append(path(mouth_d, stroke=ink, sw=out_w))
    # eye with a mean brow
    body += eye(a, 676, 168, 19, look=0.35)
    if not a.dead:
        body.append(path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
            648, 138, 676, 146, 706, 166, 704, 152, 678, 126, 650, 128)), fill=a.c(dark(back, 0.3)), stroke=ink,
            sw=a.px(2)))
    body.append(ellipse(782, 180, 5, 3, fill=a.c(dark(back, 0.4))))
    # big pectoral
    pec = path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        566, 262, 540, 300, 500, 350, 450, 380, 490, 330, 500, 290, 520, 262)),
        fill=a.lin([(0, mid), (1, back)], x1=0, y1=0, x2=0, y2=1), stroke=ink, sw=out_w)
    body.append(g([pec], transform=rot(a.flap * 8 + (18 if a.dead else 0), 540, 262)))
    items.append(g(body, transform=about(cx, cy, 1, 1, -ang * 0.06) + ' ' + a.body_xf(cx, cy)))
    return items


# ------------------------------------------------------------------ kind 13: marlin


def draw_13(a):
    cx, cy, L, T, B = 380, 186, 232, 60, 56
    spot = '#0d2a6e'

    def sail(a):
        s = a.tail * 4
        return [(cx + 175, cy - 48), (cx + 150, cy - 150), (cx + 80, cy - 172 + s), (cx - 20, cy - 150),
                (cx - 130, cy - 104), (cx - 190, cy - 56), (cx - 150, cy - 40)]

    def pattern(a, d):
        out = []
        for i in range(9):
            x = cx + 150 - i * 40
            out.append(path(_band(x, cy, 5, cy - T - 10, cy + 10, 8), fill=a.c('#9fe0ff'), fill_opacity=0.75))
        return out

    def under(a):
        # sword: long upper bill and short lower jaw
        bill = poly([(cx + L - 20, cy - 16), (836, cy - 12), (cx + L - 14, cy + 6)], fill=a.c('#1f3f8f'),
                    stroke=a.ink('#1f3f8f'), sw=a.px(2.2))
        hi = line(cx + L + 10, cy - 10, 820, cy - 12, stroke=a.c('#7fb8ff'), sw=a.px(1.6), stroke_opacity=0.8)
        low = poly([(cx + L - 20, cy + 4), (cx + L + 30, cy + 8), (cx + L - 20, cy + 18)], fill=a.c('#c8d8f0'),
                   stroke=a.ink('#1f3f8f'), sw=a.px(2))
        # rays and dark spots on the sail
        s_ = a.tail * 4
        deco = []
        for i in range(9):
            t = i / 8.0
            bx = cx + 165 - t * 340
            top = cy - 160 + abs(t - 0.3) ** 1.4 * 150 - (s_ if 0.2 < t < 0.5 else 0)
            deco.append(line(bx, cy - 48, bx - 26, top, stroke=a.c('#0f2a78'), sw=a.px(1.3), stroke_opacity=0.8))
            if 0.05 < t < 0.9:
                deco.append(circle(bx - 14, (cy - 48 + top) / 2 + 6, 6 - abs(t - 0.4) * 5, fill=a.c(spot),
                                   fill_opacity=0.7))
        return [bill, hi, low] + deco

    p = dict(cx=cx, cy=cy, L=L, T=T, B=B, ped=13, nose_round=0.28, hump=0.3, nose_dy=-4, tail_taper=0.8,
             back='#15308a', mid='#2a78e4', belly='#eef5ff', fin='#1a3c9c', fin_edge='#5ab4ff',
             tail=('lunate', 150, 140, 10), outline=2.6, tail_rays=0,
             dorsal=sail,
             anal=[(cx - 110, cy + 44), (cx - 140, cy + 88), (cx - 180, cy + 46)],
             pelvic=((cx + 120, cy + 50), [(cx + 124, cy + 46), (cx + 70, cy + 120), (cx + 96, cy + 50)]),
             pectoral=(cx + 150, cy + 20, 80, 20), eye=(cx + 178, cy - 16, 18), mouth=(cx + L - 16, cy + 12, 16),
             pattern=pattern, scales=False, under=under, gill_x=cx + 140)
    items = generic_fish(a, p)
    return items


# ------------------------------------------------------------------ kind 12: mermaid


def draw_12(a):
    skin, skin_d = '#ffd3ae', '#eea57c'
    hair, hair_l = '#7c2fd0', '#d77cf6'
    tail_c, tail_d, fluke_c = '#14bfa6', '#0a6d8a', '#66f2dc'
    shell_c, shell_d = '#ffd95a', '#f08c1c'
    out_w = a.px(2.6)
    ph = 0 if a.dead else a.frame * math.pi / 2
    wave = 0 if a.dead else math.sin(ph)
    items = []

    # --- tail: a tapering curve from the hips to the fluke, undulating
    cl = []
    for i in range(9):
        t = i / 8.0
        x = 430 - t * 300
        y = 256 + math.sin(t * 2.6) * 8 - t * t * 44 + math.sin(ph + t * 3.0) * 16 * t
        cl.append((x, y))
    tail_d_ = _tapered_mer(cl, 104, 30)
    fx, fy = cl[-1]
    fdx, fdy = cl[-1][0] - cl[-2][0], cl[-1][1] - cl[-2][1]
    fang = math.degrees(math.atan2(fdy, fdx)) - 180
    # fluke
    fl = path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(
        f(v) for v in (fx + 10, fy - 12,
                       fx - 20, fy - 40, fx - 70, fy - 84, fx - 110, fy - 80,
                       fx - 90, fy - 50, fx - 70, fy - 14, fx - 76, fy,
                       fx - 70, fy + 14, fx - 90, fy + 50, fx - 110, fy + 80,
                       fx - 70, fy + 84, fx - 20, fy + 40, fx + 10, fy + 12)),
        fill=a.lin([(0, tail_c), (1, fluke_c)], x1=1, y1=0, x2=0, y2=0), stroke=a.ink(tail_d), sw=out_w)
    rays = [line(fx - 10, fy, fx - 96, fy + k * 64, stroke=a.c('#e6fff9'), sw=a.px(1.2), stroke_opacity=0.6)
            for k in (-0.9, -0.5, 0.5, 0.9)]
    items.append(g([fl] + rays, transform=rot(fang + wave * 14, fx, fy)))
    tg = a.lin([(0, tail_d), (0.35, tail_c), (0.8, light(tail_c, 0.3)), (1, tail_c)], x1=0, y1=0, x2=0, y2=1)
    items.append(path(tail_d_, fill=tg))
    tclip = a.doc.clip(path(tail_d_, fill='#000'))
    sc = []
    for i in range(14):
        for j in range(4):
            x = 420 - i * 20 - (j % 2) * 10
            t = (430 - x) / 300.0
            yc = 256 + math.sin(t * 2.6) * 8 - t * t * 44 + math.sin(ph + t * 3.0) * 16 * t
            y = yc - 36 + j * 22
            sc.append(path('M%s,%s a%s,%s 0 0 0 %s,%s' % tuple(f(v) for v in (x + 9, y, 9, 9, -18, 0)),
                           stroke=a.c('#b8fff0'), sw=a.px(1.2), stroke_opacity=0.55))
    sc.append(gloss(a.doc, 320, 228, 110, 14, 0.5, 6))
    items.append(g(sc, clip_path=tclip))
    items.append(path(tail_d_, stroke=a.ink(tail_d), sw=out_w))
    # hip frill
    frill = 'M446,210'
    for k in range(5):
        y0 = 210 + k * 19
        frill += ' Q%s,%s %s,%s' % (f(396 - (k % 2) * 6 + wave * 4), f(y0 + 4), f(440), f(y0 + 19))
    frill += ' L452,305 L452,210 Z'
    items.append(path(frill, fill=a.lin([(0, fluke_c), (1, tail_c)], x1=0, y1=0, x2=1, y2=0), stroke=a.ink(tail_d),
                      sw=out_w))

    # --- back arm (swept along the body)
    sg = a.lin([(0, skin), (1, skin_d)], x1=0, y1=0, x2=0, y2=1)
    arm_b = _tapered_mer([(520, 236), (480, 268), (440, 284 + wave * 4)], 26, 18)
    items.append(path(arm_b, fill=a.c(skin_d), stroke=a.ink(skin_d), sw=out_w))

    # --- hair streaming behind (drawn under the torso and head)
    locks = []
    for k, (y0, amp, ln_, w0, curl) in enumerate(((108, 16, 260, 66, -1), (132, 20, 300, 70, 1),
                                                   (160, 18, 250, 58, -1), (186, 12, 200, 44, 1))):
        pts_ = []
        th = 181 + (k - 1.5) * 3
        x, y = 570, y0
        n = 10
        for i in range(n):
            t = i / float(n - 1)
            pts_.append((x, y))
            th += math.sin(ph + k * 1.3 + t * 5) * 7 * t + curl * (t ** 3) * 14
            x += math.cos(math.radians(th)) * ln_ / (n - 1)
            y += math.sin(math.radians(th)) * ln_ / (n - 1)
        base = hair if k % 2 == 0 else mix(hair, hair_l, 0.35)
        hg = a.lin([(0, hair_l), (0.45, base), (1, dark(base, 0.25))], x1=1, y1=0, x2=0, y2=0)
        locks.append(path(tapered(pts_, w0, 10), fill=hg, stroke=a.ink(hair), sw=out_w))
        locks.append(path(smooth_open(pts_[1:-2]), stroke=a.c(hair_l), sw=a.px(2), stroke_opacity=0.5))
    items += locks[::-1]

    # --- torso
    torso = smooth_closed([(562, 198), (520, 200), (476, 216), (436, 222), (432, 284), (478, 274), (524, 270),
                           (568, 250)], 0.9)
    items.append(path(torso, fill=sg, stroke=a.ink(skin_d), sw=out_w))
    # shell top seen from the side: two scallops on the chest
    for (sx_, sy_, r, deg) in ((520, 266, 24, 200), (550, 256, 21, 195)):
        sh = []
        fan = 'M%s,%s' % (f(sx_), f(sy_ - r))
        n = 6
        for i in range(1, n + 1):
            t = -90 + i * 180.0 / n
            x1, y1 = polar(sx_, sy_, r, t)
            mx, my = polar(sx_, sy_, r * 1.18, t - 90.0 / n)
            fan += ' Q%s,%s %s,%s' % (f(mx), f(my), f(x1), f(y1))
        fan += ' Z'
        sh.append(path(fan, fill=a.rad([(0, '#fff6c8'), (0.6, shell_c), (1, shell_d)], cx=0.3, cy=0.5, r=0.8),
                       stroke=a.ink(shell_d), sw=out_w * 0.8))
        for i in range(1, n):
            t = -90 + i * 180.0 / n
            x1, y1 = polar(sx_, sy_, r * 0.9, t)
            sh.append(line(sx_, sy_, x1, y1, stroke=a.c(shell_d), sw=a.px(1.2), stroke_opacity=0.7))
        items.append(g(sh, transform=rot(deg - 180, sx_, sy_)))
    # --- a lock falling beside the face
    side = tapered([(548, 140), (536, 190 + wave * 3), (548, 236)], 30, 10)
    items.append(path(side, fill=a.lin([(0, hair), (1, dark(hair, 0.2))], x1=0, y1=0, x2=0, y2=1),
                      stroke=a.ink(hair), sw=out_w))
    # --- neck and head
    items.append(path(_tapered_mer([(548, 220), (570, 196)], 30, 28), fill=sg, stroke=a.ink(skin_d), sw=out_w))
    hx, hy = 586, 150
    hgr = a.rad([(0, light(skin, 0.4)), (0.7, skin), (1, skin_d)], cx=0.55, cy=0.4, r=0.7)
    head = smooth_closed([(hx + 52, hy - 10), (hx + 40, hy - 46), (hx, hy - 58), (hx - 44, hy - 40),
                          (hx - 50, hy + 10), (hx - 20, hy + 48), (hx + 22, hy + 52), (hx + 48, hy + 26)], 1.0)
    items.append(path(head, fill=hgr, stroke=a.ink(skin_d), sw=out_w))
    # face
    items.append(ellipse(hx + 2, hy + 24, 12, 7, fill='#ff7d8f', fill_opacity=0.45))
    items.append(ellipse(hx + 44, hy + 20, 8, 6, fill='#ff7d8f', fill_opacity=0.45))
    if a.dead:
        for ex, ey, r in ((hx + 10, hy + 4, 15), (hx + 40, hy + 2, 13)):
            items.append(circle(ex, ey, r, fill='#ffffff', stroke=INK, sw=a.px(1.6)))
            items.append(path(_spiral(ex, ey, r * 0.8), stroke=INK, sw=a.px(1.8)))
        items.append(ellipse(hx + 26, hy + 34, 6, 7, fill='#8a2040', stroke=INK, sw=a.px(1.5)))
    else:
        for ex, ey, r in ((hx + 10, hy + 4, 15), (hx + 40, hy + 2, 13)):
            iris = a.doc.rad([(0, '#6a4ad0'), (0.6, '#2a1860'), (1, '#120a30')], cx=0.45, cy=0.6, r=0.6)
            items.append(ellipse(ex, ey, r * 0.62, r * 0.9, fill=iris))
            items.append(circle(ex - r * 0.18, ey - r * 0.4, r * 0.24, fill='#ffffff'))
            items.append(circle(ex + r * 0.2, ey + r * 0.35, r * 0.1, fill='#ffffff'))
        for ex, ey, r in ((hx + 10, hy + 4, 15), (hx + 40, hy + 2, 13)):
            items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (ex - r * 0.8, ey - r * 1.7, ex,
                                                                             ey - r * 2.1, ex + r * 0.8,
                                                                             ey - r * 1.75)),
                              stroke=a.c('#5a2a7a'), sw=a.px(2.2)))
            for j in range(3):
                x0, y0 = polar(ex, ey, r * 0.85, -70 + j * 22)
                x1, y1 = polar(ex, ey, r * 1.25, -66 + j * 26)
                items.append(line(x0, y0, x1, y1, stroke=INK, sw=a.px(2)))
        items.append(path('M%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (hx + 16, hy + 30, hx + 30, hy + 46,
                                                                           hx + 42, hy + 28)),
                          fill='#b8304c', stroke=INK, sw=a.px(1.6)))
    items.append(path('M%s,%s q%s,%s %s,%s' % tuple(f(v) for v in (hx + 48, hy + 6, 6, 6, 0, 10)),
                      stroke=a.c(skin_d), sw=a.px(1.8)))
    # bangs over the forehead, and a starfish clip
    bang = smooth_closed([(hx + 54, hy - 22), (hx + 36, hy - 58), (hx - 6, hy - 72), (hx - 52, hy - 52),
                          (hx - 66, hy - 4), (hx - 58, hy + 36), (hx - 38, hy - 6), (hx - 12, hy - 30),
                          (hx + 18, hy - 36), (hx + 40, hy - 24)], 1.0)
    items.append(path(bang, fill=a.lin([(0, hair_l), (1, hair)], x1=0, y1=0, x2=0, y2=1), stroke=a.ink(hair),
                      sw=out_w))
    items.append(gloss(a.doc, hx - 10, hy - 50, 34, 9, 0.55, -12))
    from svg import star_points
    items.append(poly(star_points(hx - 30, hy - 46, 16, 7, 5, -80), fill=a.c('#ff7a59'), stroke=a.ink('#ff7a59'),
                      sw=a.px(1.6)))
    # --- front arm reaching ahead
    arm_f = _tapered_mer([(540, 232), (590, 256), (636, 246 - wave * 5)], 26, 18)
    items.append(path(arm_f, fill=sg, stroke=a.ink(skin_d), sw=out_w))
    items.append(circle(646, 244 - wave * 5, 12, fill=a.c(skin), stroke=a.ink(skin_d), sw=out_w))
    items.append(gloss(a.doc, 505, 214, 40, 8, 0.45, 8))
    return items


def _tapered_mer(points, w0, w1):
    return tapered(points, w0, w1)


def _spiral(cx, cy, r):
    d = 'M%s,%s' % (f(cx), f(cy))
    for i in range(1, 25):
        t = i / 24.0
        ang = t * 4 * math.pi
        d += ' L%s,%s' % (f(cx + math.cos(ang) * r * t), f(cy + math.sin(ang) * r * t))
    return d

SPECS = {
    # kind: (out_w, out_h, vb_w, vb_h, draw)
    6: (76, 44, 300, 174, draw_6),
    5: (88, 54, 300, 184, draw_5),
    0: (100, 62, 300, 186, draw_0),
    1: (116, 72, 300, 186, draw_1),
    2: (144, 100, 300, 208, draw_2),
    10: (150, 170, 300, 340, draw_10),
    8: (124, 104, 300, 252, draw_8),
    3: (190, 150, 380, 300, draw_3),
    11: (230, 170, 460, 340, draw_11),
    7: (230, 170, 460, 340, draw_7),
    4: (320, 260, 640, 520, draw_4),
    9: (420, 200, 840, 400, draw_9),
    12: (380, 180, 680, 322, draw_12),
    13: (420, 170, 840, 340, draw_13),
}


# body ellipse per kind in design units (cx, cy, rx, ry): what a net or bait should touch
HIT = {
    6: (160, 87, 98, 40), 5: (165, 92, 95, 50), 0: (170, 93, 90, 55), 1: (168, 93, 98, 52),
    2: (160, 104, 100, 66), 10: (160, 170, 82, 92), 8: (168, 128, 94, 86), 3: (205, 150, 108, 52),
    11: (250, 170, 170, 96), 7: (300, 160, 150, 84), 4: (360, 260, 180, 200), 9: (490, 200, 310, 100),
    12: (390, 220, 280, 70), 13: (400, 186, 250, 62),
}

SPECIES = {
    6: 'silver sprat (tiny shoal fish)', 5: 'fairy basslet (violet and yellow)', 0: 'lemon fish (small yellow)',
    1: 'clownfish (orange with white bands)', 8: 'pufferfish (round, spiky)', 2: 'blue tang (royal blue, yellow tail)',
    10: 'angelfish (tall, yellow with blue stripes)', 3: 'lionfish (red stripes, feathered fins)',
    11: 'sea turtle (seen from above)', 7: 'octopus (pink)', 4: 'manta ray (seen from above, glowing spots)',
    9: 'shark (bonus: lucky wheel)', 12: 'mermaid (bonus: treasure pick)', 13: 'marlin / swordfish (bonus: golden time)',
}


def hit_ellipse(kind):
    """The body ellipse in output pixels: (cx, cy, rx, ry)."""
    w, h, vw, vh, _ = SPECS[kind]
    ox, oy = VB_ORIGIN.get(kind, (0, 0))
    k = w / float(vw)
    cx, cy, rx, ry = HIT[kind]
    return ((cx - ox) * k, (cy - oy) * k, rx * k, ry * k)


# design viewBox origin for the kinds whose drawing does not start at (0, 0)
VB_ORIGIN = {12: (0, 34)}


def render(kind, frame=0, dead=False):
    w, h, vw, vh, fn = SPECS[kind]
    a = Art(w, h, vw, vh, frame, dead)
    ox, oy = VB_ORIGIN.get(kind, (0, 0))
    a.doc.vb = (ox, oy, vw, vh)
    a.doc.add(fn(a))
    return a.svg()
