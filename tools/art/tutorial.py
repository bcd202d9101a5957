"""The first-play tutorial's pieces: the pointing hand, the spotlight ring round what to press and
the caption bubble (design pixels, no text)."""

from svg import Doc, path, circle, ellipse, rect, g
from ui import INK


def hand():
    # A gloved hand pointing up and to the left; the fingertip is the sprite's pivot.
    w, h = 150, 180
    d = Doc(w, h)
    skin = d.lin([(0, '#ffffff'), (0.55, '#ffe9d2'), (1, '#e8b48a')], x1=0, y1=0, x2=1, y2=1)
    cuff = d.lin([(0, '#7fd8ff'), (1, '#1f6fd0')], x1=0, y1=0, x2=0, y2=1)
    outline = ('M34,18 C34,6 54,6 54,18 L56,78 C60,70 78,70 80,80 C86,72 102,74 104,86 '
               'C110,80 126,84 126,98 L124,132 C122,152 106,164 86,164 L66,164 C48,164 38,154 32,140 '
               'L14,104 C8,92 22,82 32,92 L36,100 Z')
    d.add([ellipse(78, 170, 46, 8, fill='#000820', fill_opacity=0.35),
           path(outline, fill=skin, stroke=INK, sw=6, stroke_linejoin='round'),
           path('M56,80 L58,112 M80,82 L82,112 M104,88 L104,114', stroke='#c08866', sw=3, stroke_linecap='round'),
           ellipse(44, 30, 5, 9, fill='#ffffff', fill_opacity=0.8),
           rect(58, 150, 64, 26, rx=10, fill=cuff, stroke=INK, sw=5)])
    return d.svg()


def ring():
    # A glowing ring drawn round the control to press; its inside is clear.
    s = 240
    d = Doc(s, s)
    glow = d.rad([(0, '#ffffff', 0), (0.62, '#ffffff', 0), (0.74, '#fff6a0', 0.95), (0.84, '#ffd23a', 0.6),
                  (1, '#ffb020', 0)])
    d.add([circle(s / 2, s / 2, s / 2, fill=glow),
           circle(s / 2, s / 2, s * 0.36, stroke='#ffffff', sw=6, stroke_dasharray='18 12')])
    return d.svg()


def caption():
    # The speech bubble a caption sits in, its tail at the bottom left.
    w, h = 640, 170
    d = Doc(w, h)
    body = d.lin([(0, '#ffffff'), (1, '#d8eeff')], x1=0, y1=0, x2=0, y2=1)
    d.add([rect(10, 14, w - 20, h - 50, rx=40, fill='#000820', fill_opacity=0.35),
           path('M70,%d L50,%d L120,%d Z' % (h - 44, h - 4, h - 44), fill=body, stroke=INK, sw=5, stroke_linejoin='round'),
           rect(4, 4, w - 12, h - 52, rx=40, fill=body, stroke=INK, sw=5),
           rect(24, 14, w - 52, 26, rx=13, fill='#ffffff', fill_opacity=0.7)])
    return d.svg()


def add_rows(add):
    add('Tutorial', 'tutorial_hand', hand(), (0.23, 0.04), '',
        'pointing hand; the fingertip is the pivot: place it on what to press and bob it')
    add('Tutorial', 'tutorial_ring', ring(), (0.5, 0.5), '', 'spotlight ring round the control to press; pulse its scale')
    add('Tutorial', 'tutorial_caption', caption(), (0.5, 0.5), '',
        'caption bubble; text area x 30-610, y 14-110; tail bottom left')
