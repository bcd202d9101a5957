"""Small SVG writing kit for the Reefshot art generators.

Everything emitted here stays inside what librsvg renders reliably: paths, basic shapes,
linear/radial gradients, clip paths, group transforms and the odd feGaussianBlur.
"""

import math

# ---------------------------------------------------------------- colours


def _rgb(c):
    c = c.lstrip('#')
    if len(c) == 3:
        c = ''.join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return '#' + ''.join('%02x' % max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Colour a moved by t (0..1) towards colour b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, '#ffffff', t)


def dark(c, t):
    return mix(c, '#000000', t)


def sat(c, t):
    """Pushes a colour away from its grey by t (negative t desaturates)."""
    r = _rgb(c)
    g = sum(r) / 3.0
    return _hex([g + (v - g) * (1 + t) for v in r])


# ---------------------------------------------------------------- numbers


def f(v):
    """Compact number formatting for coordinates."""
    if isinstance(v, str):
        return v
    s = '%.2f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        out.append(polar(cx, cy, r, rot + i * 180.0 / n))
    return out


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom spline through points, as a path string."""
    n = len(points)
    d = 'M%s,%s' % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0 = points[(i - 1) % n]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0 * tension, p1[1] + (p2[1] - p0[1]) / 6.0 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0 * tension, p2[1] - (p3[1] - p1[1]) / 6.0 * tension)
        d += ' C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + 'Z'


def smooth_open(points, tension=1.0):
    n = len(points)
    d = 'M%s,%s' % (f(points[0][0]), f(points[0][1]))
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0 * tension, p1[1] + (p2[1] - p0[1]) / 6.0 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0 * tension, p2[1] - (p3[1] - p1[1]) / 6.0 * tension)
        d += ' C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d


def tapered(points, w0, w1, rounded=True):
    """Closed outline of a limb along a centre line, w0 wide at the start and w1 at the end."""
    n = len(points)
    left, right = [], []
    for i, (x, y) in enumerate(points):
        xa, ya = points[max(i - 1, 0)]
        xb, yb = points[min(i + 1, n - 1)]
        dx, dy = xb - xa, yb - ya
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = (w0 + (w1 - w0) * i / float(n - 1)) / 2.0
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return smooth_closed(left + right[::-1], 0.9)


def leaf(points, wmax):
    """Closed outline of a leaf along a centre line: narrow at both ends, widest past the middle."""
    n = len(points)
    left, right = [], []
    for i, (x, y) in enumerate(points):
        xa, ya = points[max(i - 1, 0)]
        xb, yb = points[min(i + 1, n - 1)]
        dx, dy = xb - xa, yb - ya
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        t = i / float(n - 1)
        w = wmax * (math.sin(math.pi * min(1.0, t * 1.1)) ** 0.7) / 2.0 + 0.5
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return smooth_closed(left + right[::-1], 0.9)


# ---------------------------------------------------------------- elements


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append('%s="%s"' % (k, f(v) if not isinstance(v, str) else v))
    return (' ' + ' '.join(out)) if out else ''


def el(tag, **kw):
    return '<%s%s/>' % (tag, _attrs(kw))


def path(d, fill='none', stroke=None, sw=None, **kw):
    if stroke is not None:
        kw.setdefault('stroke_linejoin', 'round')
        kw.setdefault('stroke_linecap', 'round')
    return el('path', d=d, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def circle(cx, cy, r, fill='none', stroke=None, sw=None, **kw):
    return el('circle', cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill='none', stroke=None, sw=None, **kw):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def rect(x, y, w, h, fill='none', rx=None, stroke=None, sw=None, **kw):
    return el('rect', x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def poly(points, fill='none', stroke=None, sw=None, **kw):
    if stroke is not None:
        kw.setdefault('stroke_linejoin', 'round')
    return el('polygon', points=pts(points), fill=fill, stroke=stroke, stroke_width=sw, **kw)


def line(x1, y1, x2, y2, stroke, sw, **kw):
    kw.setdefault('stroke_linecap', 'round')
    return el('line', x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, **kw)


def g(items, transform=None, **kw):
    if isinstance(items, str):
        items = [items]
    return '<g%s>%s</g>' % (_attrs(dict(transform=transform, **kw)), ''.join(items))


def rot(deg, cx, cy):
    return 'rotate(%s %s %s)' % (f(deg), f(cx), f(cy))


def about(cx, cy, sx, sy=None, deg=0.0):
    """Transform that scales (and optionally turns) about a point."""
    if sy is None:
        sy = sx
    t = 'translate(%s %s)' % (f(cx), f(cy))
    if deg:
        t += ' rotate(%s)' % f(deg)
    t += ' scale(%s %s) translate(%s %s)' % (f(sx), f(sy), f(-cx), f(-cy))
    return t


# ---------------------------------------------------------------- document


class Doc:
    """One SVG file: an output size, a design viewBox, shared defs and the drawing."""

    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self.defs = []
        self.items = []
        self._n = 0

    def uid(self, prefix):
        self._n += 1
        return '%s%d' % (prefix, self._n)

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el('stop', offset=off, stop_color=col, stop_opacity=op))
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, transform=None, spread=None):
        i = self.uid('l')
        self.defs.append('<linearGradient%s>%s</linearGradient>' % (_attrs(dict(
            id=i, x1=x1, y1=y1, x2=x2, y2=y2,
            gradientUnits='userSpaceOnUse' if user else None,
            gradientTransform=transform, spreadMethod=spread)), self._stops(stops)))
        return 'url(#%s)' % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
        i = self.uid('r')
        self.defs.append('<radialGradient%s>%s</radialGradient>' % (_attrs(dict(
            id=i, cx=cx, cy=cy, r=r, fx=fx, fy=fy,
            gradientUnits='userSpaceOnUse' if user else None,
            gradientTransform=transform)), self._stops(stops)))
        return 'url(#%s)' % i

    def blur(self, sd, extend=0.5):
        i = self.uid('b')
        e = extend
        self.defs.append(
            '<filter id="%s" x="%s" y="%s" width="%s" height="%s"><feGaussianBlur stdDeviation="%s"/></filter>'
            % (i, f(-e), f(-e), f(1 + 2 * e), f(1 + 2 * e), f(sd)))
        return 'url(#%s)' % i

    def clip(self, shape):
        i = self.uid('c')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, shape))
        return 'url(#%s)' % i

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.items.extend(it)
            else:
                self.items.append(it)

    def svg(self):
        vb = ' '.join(f(v) for v in self.vb)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (
            self.w, self.h, vb, '\n'.join(self.defs), '\n'.join(self.items))


# ---------------------------------------------------------------- common looks


def gloss(doc, cx, cy, rx, ry, opacity=0.65, deg=0):
    """A soft white highlight blob (fades out towards its edge)."""
    gr = doc.rad([(0, '#ffffff', opacity), (0.55, '#ffffff', opacity * 0.45), (1, '#ffffff', 0)])
    return ellipse(cx, cy, rx, ry, fill=gr, transform=rot(deg, cx, cy) if deg else None)


def soft_shadow(doc, cx, cy, rx, ry, opacity=0.35, blur=None):
    gr = doc.rad([(0, '#001028', opacity), (0.6, '#001028', opacity * 0.5), (1, '#001028', 0)])
    return ellipse(cx, cy, rx, ry, fill=gr)
