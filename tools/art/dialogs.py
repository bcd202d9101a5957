"""Dialog art and the coin-regeneration counter (design pixels, 1920x1080 screen).

Title ribbons, the offer pictures (a coin pile, an offline treasure chest), the advertisement
badge of rewards paid by a video, rating stars, the no-video and no-internet pictures, the
counter's panel, relic frame, ancient coin and arrows, and the relic bonus digits in three metal
styles. Only the digits are glyphs: they are the coin counter's own number art.
"""

from svg import Doc, f, path, circle, ellipse, rect, g, rot, poly, star_points, polar
import ui

INK = ui.INK
GOLD = ui.GOLD

METALS = {
    'bronze': ('#ffe0bc', '#d9843a', '#6a3410'),
    'silver': ('#ffffff', '#c4d2e2', '#4a5a74'),
    'gold': ('#fff6b8', '#f4b420', '#8a5400'),
}

# Each digit is a stroke path in a 40 x 60 box; drawn with round caps in three layers.
DIGIT_PATHS = {
    '0': 'M20,6 C33,6 35,19 35,30 C35,43 32,54 20,54 C8,54 5,43 5,30 C5,19 7,6 20,6 Z',
    '1': 'M11,15 L22,7 L22,54',
    '2': 'M7,17 C9,4 34,3 34,18 C34,31 17,38 6,54 L35,54',
    '3': 'M7,12 C14,3 34,4 33,17 C32,26 23,29 17,29 C27,29 35,33 35,42 C35,57 11,58 5,48',
    '4': 'M27,54 L27,6 L4,40 L37,40',
    '5': 'M33,7 L11,7 L9,27 C15,23 34,21 34,39 C34,56 12,58 5,49',
    '6': 'M31,9 C20,3 5,10 5,33 C5,50 14,55 21,55 C30,55 35,48 35,40 C35,31 29,26 21,26 C12,26 6,32 5,38',
    '7': 'M5,7 L35,7 L16,54',
    '8': ('M20,29 C10,29 7,23 7,17 C7,10 13,6 20,6 C27,6 33,10 33,17 C33,23 30,29 20,29 '
          'C9,29 5,36 5,42 C5,50 11,55 20,55 C29,55 35,50 35,42 C35,36 31,29 20,29 Z'),
    '9': 'M35,22 C34,30 28,34 20,34 C12,34 5,30 5,21 C5,11 12,6 20,6 C30,6 35,13 35,24 C35,44 27,55 9,52',
    '+': 'M20,14 L20,46 M4,30 L36,30',
}


def digit(ch, metal):
    """One bonus digit (or the plus sign) in bronze, silver or gold."""
    w, h = 52, 70
    d = Doc(w, h)
    hi, mid, lo = METALS[metal]
    p = DIGIT_PATHS[ch]
    fill = d.lin([(0, hi), (0.45, mid), (1, lo)], x1=0, y1=6, x2=0, y2=60, user=True)
    caps = dict(stroke_linecap='round', stroke_linejoin='round')
    t = 'translate(6 5)'
    d.add(g([path(p, stroke='#000820', sw=17, stroke_opacity=0.35, transform='translate(1 3)', **caps),
             path(p, stroke=INK, sw=16, **caps),
             path(p, stroke=fill, sw=9.5, **caps),
             path(p, stroke='#ffffff', sw=2.4, stroke_opacity=0.55, transform='translate(-1.2 -1.5)', **caps)],
            transform=t))
    return d.svg()


def title_ribbon(w):
    """The offers' title ribbon (the label is written on its middle)."""
    h = 110
    d = Doc(w, h)
    d.add(ui._ribbon(d, w / 2.0, 18, w - 130, 74, ('#ffd27a', '#ff7a1a', '#9a2a0a')))
    return d.svg()


def offer_panel():
    """The offers' frame: the small dialog's body without its ribbon (the title ribbon goes on top)."""
    w, h = 760, 480
    d = Doc(w, h)
    d.add(ui._panel_body(d, 10, 50, w - 20, h - 64, 44))
    return d.svg()


def _coin(d, cx, cy, r, sx=1.0):
    """A gold coin face at (cx, cy), squeezed by sx, as the coin sprite draws it."""
    rim = d.lin([(0, '#fff0a0'), (1, '#a8640a')], x1=0, y1=0, x2=0, y2=1)
    face = d.rad([(0, '#fff7b8'), (0.5, '#ffd23f'), (1, '#dd9410')], cx=0.38, cy=0.32, r=0.75)
    return [ellipse(cx, cy + 2.5, r * sx, r * 0.92, fill='#8a4f06'),
            ellipse(cx, cy, r * sx, r * 0.92, fill=rim, stroke=INK, sw=2),
            ellipse(cx, cy, r * 0.78 * sx, r * 0.72, fill=face),
            poly(star_points(cx, cy, r * 0.42, r * 0.18, 5), fill='#fff0a0', stroke='#c27d0c', sw=1.2,
                 transform='translate(%s %s) scale(%s 1) translate(%s %s)' % (f(cx), f(cy), f(sx), f(-cx), f(-cy))),
            ellipse(cx - r * 0.32 * sx, cy - r * 0.42, r * 0.2 * sx + 0.5, r * 0.1, fill='#ffffff', fill_opacity=0.75)]


def _stack(d, cx, base, n, r):
    items = []
    edge = d.lin([(0, '#8a4f06'), (0.5, '#f0b21c'), (1, '#8a4f06')], x1=0, y1=0, x2=1, y2=0)
    for i in range(n):
        y = base - i * r * 0.34
        items.append(ellipse(cx, y + 3, r, r * 0.34, fill=edge, stroke=INK, sw=1.6))
    items.append(ellipse(cx, base - n * r * 0.34 + 3, r, r * 0.34,
                         fill=d.rad([(0, '#fff7b8'), (1, '#e0a020')]), stroke=INK, sw=1.6))
    return items


def offer_coins():
    """The not-enough-gold offer: a glowing heap of coins and stacks."""
    w, h = 300, 210
    d = Doc(w, h)
    items = [ellipse(w / 2, h / 2 + 10, 140, 90, fill=d.rad([(0, '#fff2a8', 0.55), (1, '#fff2a8', 0)]))]
    for k in range(10):
        a = k * 36
        x0, y0 = polar(w / 2, 104, 132, a)
        x1, y1 = polar(w / 2, 104, 92, a + 6)
        items.append(path('M%s,%s L%s,%s' % (f(x1), f(y1), f(x0), f(y0)), stroke='#fff6c0', sw=6,
                          stroke_opacity=0.35, stroke_linecap='round'))
    items += _stack(d, 70, 170, 6, 34)
    items += _stack(d, 232, 174, 4, 32)
    items.append(ellipse(150, 186, 112, 22, fill='#6a3a04', fill_opacity=0.55))
    for (cx, cy, r, sx) in ((112, 168, 30, 0.9), (188, 170, 30, 0.8), (150, 150, 34, 1.0), (118, 128, 28, 0.7),
                            (184, 126, 30, 1.0), (150, 98, 32, 0.85)):
        items += _coin(d, cx, cy, r, sx)
    for (x, y, r) in ((58, 52, 14), (250, 70, 11), (214, 30, 8), (94, 20, 7)):
        items.append(poly(star_points(x, y, r, r * 0.3, 4), fill='#ffffff', fill_opacity=0.95))
    d.add(items)
    return d.svg()


def offline_chest():
    """The offline notice: an open treasure chest spilling coins, with a sleepy moon."""
    w, h = 260, 200
    d = Doc(w, h)
    wood = d.lin([(0, '#c07a3a'), (1, '#6a3414')], x1=0, y1=0, x2=0, y2=1)
    band = ui.gold_stroke(d)
    items = [ellipse(130, 110, 120, 86, fill=d.rad([(0, '#a8f0ff', 0.45), (1, '#a8f0ff', 0)])),
             ellipse(130, 184, 100, 14, fill='#000820', fill_opacity=0.35)]
    # the lid, tipped back
    items.append(path('M52,92 L70,34 Q130,8 190,34 L208,92 Z', fill=wood, stroke=INK, sw=3.5))
    items.append(path('M60,90 L76,40 Q130,18 184,40 L200,90', stroke='#3a1a08', sw=2, stroke_opacity=0.5))
    items.append(path('M120,18 L118,88 M142,18 L144,88', stroke=band, sw=8))
    # coins heaped in the box
    for (cx, cy, r, sx) in ((84, 98, 20, 0.8), (112, 88, 22, 1.0), (146, 86, 22, 0.9), (176, 96, 20, 0.7),
                            (130, 100, 22, 1.0), (98, 106, 18, 0.6), (162, 106, 18, 1.0)):
        items += _coin(d, cx, cy, r, sx)
    # the box
    items.append(rect(44, 104, 172, 78, rx=10, fill=wood, stroke=INK, sw=3.5))
    items.append(rect(44, 104, 172, 16, rx=6, fill=band, stroke=INK, sw=2.5))
    for x in (72, 188):
        items.append(rect(x - 8, 104, 16, 78, fill=band, stroke=INK, sw=2))
    items.append(rect(116, 126, 28, 30, rx=6, fill=band, stroke=INK, sw=2.5))
    items.append(circle(130, 138, 5, fill=INK))
    items.append(rect(128, 138, 4, 10, fill=INK))
    # a spilled coin and a crescent moon for "while you were away"
    items += _coin(d, 224, 172, 16, 0.9)
    items.append(path('M40,20 A24,24 0 1 0 70,54 A18,18 0 1 1 40,20 Z', fill='#fff2a8', stroke=INK, sw=2.5))
    for (x, y, r) in ((212, 24, 9), (236, 52, 6), (22, 70, 6)):
        items.append(poly(star_points(x, y, r, r * 0.35, 4), fill='#ffffff'))
    d.add(items)
    return d.svg()


def ad_badge():
    """The advertisement mark on rewards paid by a video: a clapper screen with a play arrow."""
    S = 72
    d = Doc(S, S)
    items = [rect(6, 14, 62, 50, rx=12, fill='#000820', fill_opacity=0.35),
             rect(4, 10, 62, 50, rx=12, fill=d.lin([(0, '#ffb0a0'), (0.5, '#f03a3a'), (1, '#8a0e1a')]), stroke=INK,
                  sw=3),
             rect(10, 14, 50, 14, rx=6, fill='#ffffff', fill_opacity=0.25),
             poly([(27, 22), (27, 48), (48, 35)], fill='#ffffff', stroke=INK, sw=2.5, stroke_linejoin='round'),
             circle(62, 12, 9, fill=ui.gold_stroke(d), stroke=INK, sw=2),
             poly(star_points(62, 12, 6, 2.5, 5), fill='#ffffff')]
    d.add(items)
    return d.svg()


def star(rated):
    S = 120
    d = Doc(S, S)
    c = S / 2.0
    outer = star_points(c, c + 4, 54, 24, 5)
    if rated:
        face = d.rad([(0, '#fffbe0'), (0.45, '#ffd23f'), (1, '#e08a10')], cx=0.4, cy=0.3, r=0.8)
        items = [poly(star_points(c + 2, c + 9, 54, 24, 5), fill='#000820', fill_opacity=0.35),
                 poly(outer, fill=face, stroke=INK, sw=4, stroke_linejoin='round'),
                 poly(star_points(c, c + 6, 36, 16, 5), fill='none', stroke='#ffffff', sw=2.5, stroke_opacity=0.5,
                      stroke_linejoin='round'),
                 ellipse(c - 12, c - 16, 10, 6, fill='#ffffff', fill_opacity=0.8, transform=rot(-30, c - 12, c - 16))]
    else:
        items = [poly(star_points(c + 2, c + 9, 54, 24, 5), fill='#000820', fill_opacity=0.3),
                 poly(outer, fill=d.lin([(0, '#4a6aa8'), (1, '#1a2a5a')]), stroke=INK, sw=4, stroke_linejoin='round'),
                 poly(star_points(c, c + 6, 36, 16, 5), fill='none', stroke='#9ab8ff', sw=2, stroke_opacity=0.45,
                      stroke_linejoin='round')]
    d.add(items)
    return d.svg()


def no_video():
    """No rewarded video: a screen with a play arrow, crossed out."""
    w, h = 170, 150
    d = Doc(w, h)
    items = [rect(16, 26, 140, 98, rx=16, fill='#000820', fill_opacity=0.35),
             rect(12, 20, 140, 98, rx=16, fill=d.lin([(0, '#9ae8ff'), (0.5, '#2a9cf0'), (1, '#0e3f8a')]), stroke=INK,
                  sw=4),
             rect(24, 32, 116, 74, rx=10, fill='#0b2158', stroke=INK, sw=2.5),
             poly([(70, 48), (70, 90), (104, 69)], fill='#ffffff', fill_opacity=0.85, stroke_linejoin='round'),
             rect(62, 118, 40, 10, rx=4, fill=ui.gold_stroke(d), stroke=INK, sw=2),
             circle(130, 112, 26, fill=d.rad([(0, '#ffb0a0'), (1, '#c0141e')], cx=0.4, cy=0.35), stroke=INK, sw=3),
             path('M120,102 L140,122 M140,102 L120,122', stroke='#ffffff', sw=6, stroke_linecap='round')]
    d.add(items)
    return d.svg()


def no_internet():
    """No connection: the signal fan, its outer arcs faded, with a warning badge."""
    w, h = 170, 150
    d = Doc(w, h)
    cx, cy = 80, 118
    items = []
    for i, r in enumerate((86, 62, 38)):
        a0, a1 = polar(cx, cy, r, -135), polar(cx, cy, r, -45)
        arc = 'M%s,%s A%s,%s 0 0 1 %s,%s' % (f(a0[0]), f(a0[1]), f(r), f(r), f(a1[0]), f(a1[1]))
        items.append(path(arc, stroke=INK, sw=20, stroke_linecap='round'))
        items.append(path(arc, stroke='#7fd8ff' if i == 2 else '#5a6a8a', sw=12, stroke_linecap='round'))
    items.append(circle(cx, cy, 13, fill='#7fd8ff', stroke=INK, sw=4))
    items.append(poly([(134, 76), (160, 124), (108, 124)], fill=d.lin([(0, '#fff36a'), (1, '#ff9a1a')]), stroke=INK,
                      sw=3.5, stroke_linejoin='round'))
    items.append(path('M134,92 L134,108', stroke=INK, sw=5, stroke_linecap='round'))
    items.append(circle(134, 117, 3, fill=INK))
    d.add(items)
    return d.svg()


def regen_panel():
    """The coin counter: a small capsule with a coin socket; the count goes right of it."""
    w, h = 190, 72
    d = Doc(w, h)
    rim = d.lin([(0, '#c8f8ff'), (0.5, '#3ab0e0'), (1, '#0e3f8a')], x1=0, y1=0, x2=0, y2=1)
    d.add(ui._capsule_panel(d, w, h, rim, '#3ab0e0'))
    return d.svg()


def regen_border():
    """The relic's frame around the coin counter: a copper rim with a soft teal glow."""
    w, h = 214, 96
    d = Doc(w, h)
    r = 36
    items = [rect(6, 6, w - 12, h - 12, rx=r + 6, fill='none', stroke='#6af0d0', sw=10, stroke_opacity=0.35),
             rect(10, 10, w - 20, h - 20, rx=r + 2, fill='none', stroke=INK, sw=7),
             rect(10, 10, w - 20, h - 20, rx=r + 2, fill='none',
                  stroke=d.lin([(0, '#ffd0a0'), (0.5, '#c0703a'), (1, '#5a2a10')]), sw=4)]
    for (x, y) in ((10 + r * 0.3, h / 2), (w - 10 - r * 0.3, h / 2)):
        items.append(poly(star_points(x, y, 9, 3.5, 4), fill='#aaffe8', stroke=INK, sw=1.5))
    d.add(items)
    return d.svg()


def ancient_coin():
    """The Ancient Copper coin: a verdigris copper disc with a trident."""
    S = 64
    d = Doc(S, S)
    c = S / 2.0
    r = 29
    items = [circle(c, c + 2, r, fill='#2a1408'),
             circle(c, c, r, fill=d.lin([(0, '#ffd0a0'), (1, '#7a3a14')]), stroke='#3a1a08', sw=1.4),
             circle(c, c, r * 0.8, fill=d.rad([(0, '#e8a070'), (0.6, '#b0602a'), (1, '#6a8a6a')], cx=0.38, cy=0.32,
                                             r=0.8)),
             circle(c, c, r * 0.8, fill='none', stroke='#5ad0a8', sw=1.6, stroke_opacity=0.7,
                    stroke_dasharray='3 4')]
    tri = 'M%s,%s L%s,%s M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s M%s,%s L%s,%s' % tuple(f(v) for v in (
        c, c + 16, c, c - 14, c - 10, c - 12, c - 10, c, c, c + 1, c + 10, c, c + 10, c - 12, c, c - 18, c, c - 12))
    items.append(path(tri, stroke='#4a1e08', sw=4.5, stroke_linecap='round', transform='translate(0.8 1)'))
    items.append(path(tri, stroke='#ffe0b8', sw=3, stroke_linecap='round'))
    items.append(ellipse(c - 10, c - 13, 6, 3.5, fill='#ffffff', fill_opacity=0.6))
    d.add(items)
    return d.svg()


def regen_arrow():
    """One relic arrow beside the counter (one per relic step)."""
    w, h = 30, 38
    d = Doc(w, h)
    pts = [(15, 3), (28, 18), (20, 18), (20, 35), (10, 35), (10, 18), (2, 18)]
    d.add(poly([(x + 1, y + 2) for x, y in pts], fill='#000820', fill_opacity=0.35),
          poly(pts, fill=d.lin([(0, '#d8ff9a'), (0.5, '#4ad040'), (1, '#1a7a20')]), stroke=INK, sw=2.5,
               stroke_linejoin='round'),
          poly([(15, 8), (22, 16), (15, 14), (8, 16)], fill='#ffffff', fill_opacity=0.5))
    return d.svg()


def feedback_box():
    """The feedback form's text area: a dark inset with a pen."""
    w, h = 600, 150
    d = Doc(w, h)
    items = [rect(4, 6, w - 8, h - 8, rx=22, fill='#ffffff', fill_opacity=0.18),
             rect(4, 2, w - 8, h - 8, rx=22, fill=d.lin([(0, '#050c24'), (1, '#16245a')]), stroke=INK, sw=3),
             rect(12, 10, w - 24, h - 24, rx=16, fill='none', stroke='#7fd8ff', sw=2, stroke_opacity=0.4)]
    for y in (48, 82, 116):
        items.append(path('M30,%s L%s,%s' % (y, w - 80, y), stroke='#7fd8ff', sw=1.5, stroke_opacity=0.18,
                          stroke_dasharray='6 8'))
    items.append(g([rect(-6, -34, 12, 50, rx=3, fill=ui.gold_stroke(d), stroke=INK, sw=2),
                    poly([(-6, 16), (6, 16), (0, 28)], fill='#ffe0b8', stroke=INK, sw=2)],
                   transform='translate(%s 78) rotate(35)' % f(w - 46)))
    d.add(items)
    return d.svg()


def rows(add):
    """Catalogue rows of this module, in the order they are listed."""
    add('Dialogs', 'dialog_title_en', title_ribbon(520), (0.5, 0.5), '',
        'TittleSprite[0]: offer title ribbon, English; label on x 110-410, y 24-84')
    add('Dialogs', 'dialog_title_vi', title_ribbon(600), (0.5, 0.5), '',
        'TittleSprite[1]: offer title ribbon, Vietnamese (longer text); label on x 110-490, y 24-84')
    add('Dialogs', 'panel_offer', offer_panel(), (0.5, 0.5), '',
        'the offers\' frame: panel_small without its ribbon; dialog_title_* goes over its top edge')
    add('Dialogs', 'offer_coins', offer_coins(), (0.5, 0.5), '', 'not-enough-gold offer: the coins the video pays')
    add('Dialogs', 'offline_chest', offline_chest(), (0.5, 0.5), '', 'notice of the coins collected while away')
    add('Dialogs', 'icon_ad', ad_badge(), (0.5, 0.5), '', 'rewarded-video mark on a button that pays through an ad')
    add('Dialogs', 'star_rated', star(True), (0.5, 0.5), '', 'rating prompt: RatedSprite (a chosen star)')
    add('Dialogs', 'star_unrated', star(False), (0.5, 0.5), '', 'rating prompt: UnratedSprite')
    add('Dialogs', 'feedback_box', feedback_box(), (0.5, 0.5), '', 'feedback form text area; text on x 30-520, y 20-130')
    add('Dialogs', 'no_video', no_video(), (0.5, 0.5), '', 'no rewarded video available')
    add('Dialogs', 'no_internet', no_internet(), (0.5, 0.5), '', 'no internet connection')
    add('Coin regeneration', 'regen_panel', regen_panel(), (0.5, 0.5), '',
        'the counter: coin in the socket (centre 36, 36), the count on x 80-180')
    add('Coin regeneration', 'regen_border', regen_border(), (0.5, 0.5), '', 'Border: frame while the relic is active')
    add('Coin regeneration', 'coin_ancient', ancient_coin(), (0.5, 0.5), '', 'AncientCoin: the relic coin in the socket')
    add('Coin regeneration', 'regen_arrow', regen_arrow(), (0.5, 0.5), '', 'one of the three relic arrows')
    for metal, use in (('bronze', 'BronzeSprites / PlusSprites[0]: relic levels 1-2'),
                       ('silver', 'SilverSprites / PlusSprites[1]: relic levels 3-4'),
                       ('gold', 'GoldSprites / PlusSprites[2]: relic level 5')):
        for n in range(10):
            add('Coin regeneration', 'digit_%s_%d' % (metal, n), digit(str(n), metal), (0.5, 0.5), '',
                use if n == 0 else 'digit %d' % n)
        add('Coin regeneration', 'digit_%s_plus' % metal, digit('+', metal), (0.5, 0.5), '', 'plus sign')
