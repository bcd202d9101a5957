"""The shop's tab strip, item cards and coin-regeneration picture, the advertisement icon, and the
missions panel's row (design pixels; no text is drawn, the catalog gives the label areas)."""

from svg import Doc, dark, light, f, path, circle, ellipse, rect, g, rot, poly, star_points
import ui

INK = ui.INK

TAB_W, TAB_H = 320, 96


def _tab(d, x, lit):
    """One tab of the strip: rounded top, flat bottom; a lit tab is gold and stands higher."""
    top = 4 if lit else 18
    hi, mid, lo = (('#fff6b8', '#f4b420', '#8a5400') if lit else ('#7fb8ff', '#2a5ab8', '#0b2158'))
    w, h = TAB_W - 12, TAB_H - top
    shape = 'M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % tuple(f(v) for v in (
        x + 6, top + h, x + 6, top + 28, x + 6, top, x + 34, top, x + w - 22, top, x + w + 6, top, x + w + 6,
        top + 28, x + w + 6, top + h))
    items = [path(shape, fill=d.lin([(0, hi), (0.55, mid), (1, dark(mid, 0.25))]), stroke=INK, sw=3.5),
             rect(x + 24, top + 8, w - 36, 18, rx=9, fill='#ffffff', fill_opacity=0.45 if lit else 0.22)]
    if lit:
        items.append(circle(x + 30, top + 16, 4, fill='#ffffff', fill_opacity=0.9))
    return items


def shop_tabs(lit_index):
    """The two-tab strip: weapons on the left, items on the right; `lit_index` 0 or 1 is raised."""
    w, h = TAB_W * 2, TAB_H
    d = Doc(w, h)
    items = []
    # the unlit tab first, so the lit one overlaps it
    for i in sorted((0, 1), key=lambda i: i == lit_index):
        items += _tab(d, i * TAB_W, i == lit_index)
    items.append(rect(0, h - 8, w, 8, fill=ui.gold_stroke(d), stroke=INK, sw=2))
    d.add(items)
    return d.svg()


def shop_card(selected):
    """An item card: a deep blue tile with a gold rim; the selected one glows and has a thick rim."""
    w, h = 220, 250
    d = Doc(w, h)
    items = []
    if selected:
        items.append(rect(0, 0, w, h, rx=40, fill=d.rad([(0, '#fff6a0', 0.9), (0.7, '#ffd040', 0.55),
                                                          (1, '#ffd040', 0)])))
    items += [rect(14, 18, w - 24, h - 26, rx=30, fill='#000820', fill_opacity=0.35),
              rect(10, 10, w - 20, h - 24, rx=30, fill=ui.gold_stroke(d) if selected else '#7fa8d8', stroke=INK,
                   sw=4 if selected else 3),
              rect(20, 20, w - 40, h - 44, rx=22,
                   fill=d.lin([(0, '#2f7ae0'), (0.55, '#17408f'), (1, '#0b2158')]), stroke=INK, sw=2),
              ellipse(w / 2, 92, 70, 62, fill=d.rad([(0, '#7ff6ff', 0.45), (1, '#7ff6ff', 0)])),
              ellipse(w / 2 - 30, 40, 46, 12, fill='#ffffff', fill_opacity=0.18, transform=rot(-12, w / 2 - 30, 40)),
              # the count strip at the bottom of the tile
              rect(30, h - 74, w - 60, 38, rx=19, fill='#050c24', fill_opacity=0.7, stroke='#7fd8ff', sw=1.5,
                   stroke_opacity=0.6)]
    d.add(items)
    return d.svg()


def coin_regen():
    """The coin-regeneration step: a stack of coins with a green arrow rising beside it."""
    S = 128
    d = Doc(S, S)
    coin_face = d.rad([(0, '#fff6b8'), (0.6, '#f4b420'), (1, '#8a5400')], cx=0.4, cy=0.35, r=0.8)
    items = []
    for i, y in enumerate((98, 84, 70)):
        items.append(ellipse(50, y + 6, 38, 13, fill='#8a5400', stroke=INK, sw=2.5))
        items.append(ellipse(50, y, 38, 13, fill=coin_face, stroke=INK, sw=2.5))
    items.append(circle(50, 42, 30, fill=coin_face, stroke=INK, sw=3))
    items.append(circle(50, 42, 21, fill='none', stroke='#8a5400', sw=3, stroke_opacity=0.7))
    items.append(poly(star_points(50, 42, 12, 5, 5), fill='#fff6b8', stroke='#8a5400', sw=1.5))
    arrow = [(104, 14), (126, 44), (113, 44), (113, 88), (95, 88), (95, 44), (82, 44)]
    items.append(poly(arrow, fill=d.lin([(0, '#b8ff7a'), (1, '#2a9a2a')]), stroke=INK, sw=3))
    items.append(ellipse(40, 30, 10, 5, fill='#ffffff', fill_opacity=0.7, transform=rot(-30, 40, 30)))
    d.add(items)
    return d.svg()


def icon_video():
    """The rewarded advertisement's mark: a screen with a play triangle."""
    S = 72
    d = Doc(S, S)
    items = [rect(6, 14, 60, 44, rx=10, fill='#000820', fill_opacity=0.35),
             rect(4, 10, 60, 44, rx=10, fill=d.lin([(0, '#ffffff'), (1, '#d8e4f4')]), stroke=INK, sw=3),
             poly([(26, 20), (26, 44), (46, 32)], fill='#ff4a3a', stroke=INK, sw=2.5),
             rect(22, 56, 24, 6, rx=3, fill='#ffffff', stroke=INK, sw=2)]
    d.add(items)
    return d.svg()


def mission_row():
    """One task of the missions panel: a picture socket on the left and a long glossy plate."""
    w, h = 880, 150
    d = Doc(w, h)
    r = 46
    items = [rect(10, 16, w - 16, h - 20, rx=r, fill='#000820', fill_opacity=0.35),
             rect(6, 8, w - 12, h - 20, rx=r, fill=ui.gold_stroke(d), stroke=INK, sw=3),
             rect(16, 18, w - 32, h - 40, rx=r - 10,
                  fill=d.lin([(0, '#2f7ae0'), (0.5, '#17408f'), (1, '#0b2158')]), stroke=INK, sw=2),
             rect(150, 28, w - 190, 26, rx=13, fill='#ffffff', fill_opacity=0.12),
             circle(76, 64, 56, fill=ui.gold_stroke(d), stroke=INK, sw=3),
             circle(76, 64, 47, fill=d.rad([(0, '#7fd0ff'), (0.7, '#1a4a9a'), (1, '#0b2158')], cx=0.45, cy=0.35),
                    stroke=INK, sw=2),
             ellipse(60, 38, 20, 8, fill='#ffffff', fill_opacity=0.35, transform=rot(-25, 60, 38))]
    d.add(items)
    return d.svg()
