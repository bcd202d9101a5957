"""Front-screen pieces: the title plaque, the loading bar, the menu's round buttons, the red dot
and lock, the collection card and the gift dialogs' pictures (design pixels, no text)."""

from svg import Doc, light, dark, f, path, circle, ellipse, rect, g, rot, line, poly, star_points
import ui
from ui import INK, GOLD, W_, gold_stroke, round_button, wide_button


def title_plaque():
    w, h = 1040, 300
    d = Doc(w, h)
    items = [rect(26, 40, w - 40, h - 52, rx=70, fill='#000820', fill_opacity=0.4),
             rect(16, 24, w - 32, h - 56, rx=70, fill=gold_stroke(d), stroke=INK, sw=5),
             rect(32, 40, w - 64, h - 88, rx=56,
                  fill=d.lin([(0, '#3a8ae8'), (0.5, '#134a9e'), (1, '#081f5a')], x1=0, y1=0, x2=0, y2=1),
                  stroke=INK, sw=3),
             ellipse(w / 2, 70, w * 0.4, 30, fill='#ffffff', fill_opacity=0.16)]
    # coral fans at both ends, shells and a pearl on top
    for sx in (-1, 1):
        cx = w / 2 + sx * (w / 2 - 64)
        for i, deg in enumerate((-50, -20, 10, 40)):
            tip_x = cx + sx * 60 * (0.4 + i * 0.25)
            items.append(path('M%s,%s Q%s,%s %s,%s' % tuple(f(v) for v in (cx, h - 40, cx + sx * 10, h - 120,
                                                                           tip_x, h - 160 - i * 18)),
                              stroke='#ff6a8a', sw=14 - i * 2, stroke_linecap='round'))
        items.append(circle(cx, h - 44, 20, fill=d.rad([(0, '#ffd0e0'), (1, '#e03a6a')]), stroke=INK, sw=3))
    items.append(circle(w / 2, 26, 26, fill=d.rad([(0, '#ffffff'), (0.6, '#e8f4ff'), (1, '#9ab8d8')], cx=0.35, cy=0.35),
                        stroke=INK, sw=3))
    for sx in (-1, 1):
        items.append(poly(star_points(w / 2 + sx * 90, 30, 22, 10, 5), fill=gold_stroke(d), stroke=INK, sw=2))
    d.add(items)
    return d.svg()


def loading_bar_frame():
    w, h = 980, 84
    d = Doc(w, h)
    d.add([rect(4, 10, w - 8, h - 12, rx=36, fill='#000820', fill_opacity=0.4),
           rect(2, 4, w - 4, h - 12, rx=36, fill=gold_stroke(d), stroke=INK, sw=4),
           rect(26, 16, w - 52, h - 36, rx=22, fill='#061634', stroke=INK, sw=3),
           rect(34, 20, w - 68, 10, rx=5, fill='#ffffff', fill_opacity=0.1)])
    return d.svg()


def loading_bar_fill():
    w, h = 924, 44
    d = Doc(w, h)
    items = [rect(0, 0, w, h, rx=20, fill=d.lin([(0, '#b8ff7a'), (0.5, '#3cc43a'), (1, '#1a7a2a')], x1=0, y1=0, x2=0,
                                                y2=1))]
    for x in range(20, w, 60):
        items.append(poly([(x, 0), (x + 26, 0), (x + 6, h), (x - 20, h)], fill='#ffffff', fill_opacity=0.16))
    items.append(rect(10, 5, w - 20, 10, rx=5, fill='#ffffff', fill_opacity=0.45))
    d.add(g(items, clip_path=d.clip(rect(0, 0, w, h, rx=20, fill='#000'))))
    return d.svg()


def icon_gear(d, x, y, s):
    out = []
    for i in range(8):
        out.append(rect(x - s * 0.17, y - s * 0.98, s * 0.34, s * 0.5, rx=s * 0.06, fill=W_,
                        transform=rot(i * 45, x, y)))
    out.append(circle(x, y, s * 0.66, fill=W_))
    out.append(circle(x, y, s * 0.28, fill='#2a9cf0'))
    return out


def icon_fish(d, x, y, s):
    body = path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        x - s * 0.8, y, x - s * 0.1, y - s * 0.75, x + s * 0.55, y, x - s * 0.1, y + s * 0.75, x - s * 0.8, y)), fill=W_)
    tail = poly([(x + s * 0.45, y), (x + s * 1.0, y - s * 0.5), (x + s * 0.9, y), (x + s * 1.0, y + s * 0.5)], fill=W_)
    eye = circle(x - s * 0.45, y - s * 0.12, s * 0.12, fill='#1ac0b0')
    book = rect(x - s * 1.0, y + s * 0.75, s * 2.0, s * 0.22, rx=s * 0.08, fill=W_)
    return [body, tail, eye, book]


def icon_exit(d, x, y, s):
    door = rect(x - s * 0.85, y - s * 0.85, s * 0.95, s * 1.7, rx=s * 0.1, fill='none', stroke=W_, sw=s * 0.2)
    arrow = poly([(x + s * 0.95, y), (x + s * 0.35, y - s * 0.55), (x + s * 0.35, y - s * 0.22), (x - s * 0.3, y - s * 0.22),
                  (x - s * 0.3, y + s * 0.22), (x + s * 0.35, y + s * 0.22), (x + s * 0.35, y + s * 0.55)], fill=W_)
    return [door, arrow]


def icon_gift(d, x, y, s):
    box = rect(x - s * 0.8, y - s * 0.2, s * 1.6, s * 1.0, rx=s * 0.1, fill=W_)
    lid = rect(x - s * 0.95, y - s * 0.5, s * 1.9, s * 0.38, rx=s * 0.1, fill=W_)
    band = rect(x - s * 0.14, y - s * 0.5, s * 0.28, s * 1.3, fill='#f03a3a')
    bows = [ellipse(x - s * 0.32, y - s * 0.72, s * 0.32, s * 0.2, fill='#f03a3a', transform=rot(-25, x - s * 0.32,
                                                                                                 y - s * 0.72)),
            ellipse(x + s * 0.32, y - s * 0.72, s * 0.32, s * 0.2, fill='#f03a3a', transform=rot(25, x + s * 0.32,
                                                                                                y - s * 0.72))]
    return [box, lid, band] + bows


def icon_online_gift(d, x, y, s):
    out = [circle(x, y, s * 0.92, fill=W_), circle(x, y, s * 0.72, fill='#a04ae0')]
    for i in range(12):
        out.append(line(x, y - s * 0.62, x, y - s * 0.52, stroke=W_, sw=s * 0.08, transform=rot(i * 30, x, y)))
    out.append(line(x, y, x, y - s * 0.48, stroke=W_, sw=s * 0.14))
    out.append(line(x, y, x + s * 0.36, y + s * 0.12, stroke=W_, sw=s * 0.14))
    out.append(circle(x, y, s * 0.1, fill=W_))
    return out


def red_dot():
    S = 44
    d = Doc(S, S)
    d.add([circle(22, 24, 19, fill='#000820', fill_opacity=0.35),
           circle(22, 22, 19, fill='#ffffff', stroke=INK, sw=2),
           circle(22, 22, 15, fill=d.rad([(0, '#ff9a8a'), (0.6, '#f02a2a'), (1, '#a00a1a')], cx=0.4, cy=0.35)),
           ellipse(17, 16, 6, 3.5, fill='#ffffff', fill_opacity=0.7)])
    return d.svg()


def lock():
    S = 76
    d = Doc(S, S)
    d.add([path('M24,34 L24,24 A14,14 0 0 1 52,24 L52,34', stroke=INK, sw=12),
           path('M24,34 L24,24 A14,14 0 0 1 52,24 L52,34', stroke='#c8d0e0', sw=7),
           rect(12, 32, 52, 38, rx=9, fill=gold_stroke(d), stroke=INK, sw=3),
           circle(38, 47, 6, fill=INK), rect(35.5, 48, 5, 12, rx=2, fill=INK),
           rect(18, 36, 40, 6, rx=3, fill='#ffffff', fill_opacity=0.45)])
    return d.svg()


def collection_slot():
    w, h = 132, 270
    d = Doc(w, h)
    d.add([rect(4, 8, w - 8, h - 10, rx=22, fill='#000820', fill_opacity=0.35),
           rect(2, 2, w - 4, h - 8, rx=22, fill=d.lin([(0, '#2a5ab8', 0.9), (1, '#081838', 0.95)]), stroke=GOLD[1],
                sw=3),
           ellipse(w / 2, 95, 56, 52, fill=d.rad([(0, '#7fd8ff', 0.35), (1, '#7fd8ff', 0)])),
           rect(10, h - 66, w - 20, 48, rx=18, fill='#06122e', stroke='#7fd8ff', sw=2, stroke_opacity=0.5)])
    return d.svg()


def gift_chest():
    w, h = 280, 240
    d = Doc(w, h)
    glow = d.rad([(0, '#fff6a8', 0.8), (1, '#fff6a8', 0)])
    items = [ellipse(w / 2, h / 2, w / 2, h / 2, fill=glow)]
    wood = d.lin([(0, '#d88a3a'), (1, '#7a3a10')])
    items += [rect(40, 110, 200, 110, rx=14, fill=wood, stroke=INK, sw=4),
              path('M40,116 L40,90 Q140,20 240,90 L240,116 Z', fill=d.lin([(0, '#f0a850'), (1, '#a8541a')]), stroke=INK,
                   sw=4)]
    for x in (70, 195):
        items.append(rect(x, 54 if x == 70 else 54, 16, 166, fill=gold_stroke(d), stroke=INK, sw=2))
    items.append(rect(40, 108, 200, 16, fill=gold_stroke(d), stroke=INK, sw=2))
    items.append(rect(122, 104, 36, 44, rx=8, fill=gold_stroke(d), stroke=INK, sw=3))
    items.append(circle(140, 122, 6, fill=INK))
    for (sx, sy, r) in ((60, 60, 14), (222, 52, 10), (250, 120, 8), (30, 140, 9)):
        items.append(poly(star_points(sx, sy, r, r * 0.4, 4), fill='#ffffff'))
    # coins spilling from the lid
    for (cx, cy) in ((110, 82), (140, 74), (170, 84), (126, 62), (156, 62)):
        items.append(circle(cx, cy, 14, fill=gold_stroke(d), stroke=INK, sw=2))
    d.add(items)
    return d.svg()


def tick():
    S = 72
    d = Doc(S, S)
    d.add([circle(36, 38, 30, fill='#000820', fill_opacity=0.35),
           circle(36, 36, 30, fill=d.rad([(0, '#b8ff7a'), (1, '#1a8a2a')], cx=0.4, cy=0.35), stroke=INK, sw=3),
           path('M20,37 L31,48 L53,24', stroke=INK, sw=12),
           path('M20,37 L31,48 L53,24', stroke='#ffffff', sw=7)])
    return d.svg()


def stamp_claimed():
    w, h = 200, 90
    d = Doc(w, h)
    d.add(g([rect(8, 8, w - 16, h - 16, rx=16, fill='#ffffff', fill_opacity=0.15, stroke='#e8322a', sw=7),
             rect(18, 18, w - 36, h - 36, rx=10, fill='none', stroke='#e8322a', sw=3)], transform=rot(-12, w / 2, h / 2)))
    return d.svg()


def gift_card():
    w, h = 230, 250
    d = Doc(w, h)
    d.add([rect(4, 10, w - 8, h - 12, rx=26, fill='#000820', fill_opacity=0.35),
           rect(2, 4, w - 4, h - 12, rx=26, fill=gold_stroke(d), stroke=INK, sw=3),
           rect(14, 16, w - 28, h - 36, rx=18, fill=d.lin([(0, '#6a3ac8'), (1, '#2a0e6a')]), stroke=INK, sw=2),
           ellipse(w / 2, 110, 80, 70, fill=d.rad([(0, '#fff6a8', 0.5), (1, '#fff6a8', 0)]))])
    return d.svg()


def add_rows(add):
    add('Menu', 'title_plaque', title_plaque(), (0.5, 0.5), '',
        'title plaque of the loading and menu screens; name text x 90-950, y 60-200; subtitle y 200-250')
    add('Menu', 'loading_bar_frame', loading_bar_frame(), (0.5, 0.5), '', 'loading bar frame; fill area x 28-952')
    add('Menu', 'loading_bar_fill', loading_bar_fill(), (0.0, 0.5), 'horizontal fill', 'loading bar fill (924 x 44)')
    add('Menu', 'button_play', wide_button('green', w=560, h=180), (0.5, 0.5), '', 'the menu\'s big play button')
    for name, colour, icon, use in (('button_settings', 'blue', icon_gear, 'opens the settings'),
                                    ('button_collection', 'teal', icon_fish, 'opens the fish collection'),
                                    ('button_exit', 'red', icon_exit, 'quits the game'),
                                    ('button_gift', 'orange', icon_gift, 'opens the timed gift'),
                                    ('button_online_gift', 'purple', icon_online_gift, 'opens the online gift')):
        add('Menu', name, round_button(150, colour, icon), (0.5, 0.5), '', use)
    add('Menu', 'red_dot', red_dot(), (0.5, 0.5), '', 'a gift waits: blinks on the button\'s top right')
    add('Menu', 'lock', lock(), (0.5, 0.5), '', 'the expedition button\'s lock')
    add('Menu', 'collection_slot', collection_slot(), (0.5, 0.5), '', 'one fish of the collection; count y 204-252')
    add('Menu', 'gift_chest', gift_chest(), (0.5, 0.5), '', 'the timed gift\'s picture')
    add('Menu', 'tick', tick(), (0.5, 0.5), '', 'an online gift that was claimed')
    add('Menu', 'stamp_claimed', stamp_claimed(), (0.5, 0.5), '', 'claimed stamp frame; its word goes inside')
    add('Menu', 'gift_card', gift_card(), (0.5, 0.5), '', 'one online gift: picture in the middle, time below')
