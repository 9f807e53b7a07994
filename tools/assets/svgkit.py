"""Small SVG drawing kit for the game's pictures: font metrics, a picture
builder and the shared components (wood, parchment, panels, ribbons, buttons,
icons, stars). Standard library only; the SVG text is rendered by rsvg-convert.

Coordinates are SVG ones (y grows downwards). Helpers that take a design
position inside a picture say so and convert with row = height - y.
"""

import math
import random
import struct

FONT_FAMILY = "League Spartan"

# --- colours -----------------------------------------------------------------
BROWN = "#5b2b08"       # RGB(91, 43, 8): titles on light wood
BROWN2 = "#7d3516"      # RGB(125, 53, 22): row titles
BROWN3 = "#662f11"      # RGB(102, 47, 17): row texts
CREAM = "#fbf0d4"
PARCH = "#f5e3b8"
PARCH_DARK = "#e6c98f"
WOOD_LIGHT = "#e2b47a"
WOOD = "#c98d52"
WOOD_DARK = "#8a5228"
WOOD_DEEP = "#5e3214"
GOLD = "#ffd23f"
GOLD_DARK = "#d98c00"
SHADOW = "#2a1204"

PALETTES = {
    # body top, body bottom, rim (3D edge), text outline
    "green": ("#8fdb5a", "#46a524", "#2c6e12", "#1f500b"),
    "orange": ("#ffd25a", "#f2941b", "#b4590a", "#7a3a05"),
    "red": ("#f4795a", "#d2401f", "#8e2410", "#661606"),
    "blue": ("#7cc6f7", "#2f86d6", "#1a5593", "#103a66"),
    "purple": ("#c59af2", "#8a4fd1", "#5a2a96", "#3e1a6b"),
    "wood": ("#e8b77b", "#b87838", "#7a4519", "#4f2a0c"),
    "grey": ("#cfc6b8", "#9a8f80", "#6b6256", "#4a433a"),
    "brown": ("#a8683a", "#74401a", "#4e2a0f", "#2f1706"),
    "gold": ("#fff09a", "#f5b91c", "#b27400", "#6e4700"),
}


# --- font metrics -------------------------------------------------------------
class FontMetrics:
    """Advance widths and vertical metrics read from an OpenType/TrueType file
    (cmap formats 4 and 12, hmtx), enough to measure, fit and wrap text."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        num_tables = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(num_tables):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (off, length)
        head = tables["head"][0]
        self.upem = struct.unpack(">H", data[head + 18:head + 20])[0]
        hhea = tables["hhea"][0]
        self.ascender, self.descender = struct.unpack(">hh", data[hhea + 4:hhea + 8])
        num_hmetrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]
                         for i in range(num_hmetrics)]
        os2 = tables.get("OS/2")
        self.cap_height = 0.7 * self.upem
        if os2:
            version = struct.unpack(">H", data[os2[0]:os2[0] + 2])[0]
            if version >= 2:
                self.cap_height = struct.unpack(">h", data[os2[0] + 88:os2[0] + 90])[0]
        self.cmap = self._read_cmap(data, tables["cmap"][0])

    @staticmethod
    def _read_cmap(data, base):
        n = struct.unpack(">H", data[base + 2:base + 4])[0]
        best = None
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
            fmt = struct.unpack(">H", data[base + off:base + off + 2])[0]
            if fmt in (4, 12) and (best is None or fmt == 12):
                best = (fmt, base + off)
        fmt, sub = best
        out = {}
        if fmt == 4:
            segx2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
            seg = segx2 // 2
            ends = struct.unpack(">%dH" % seg, data[sub + 14:sub + 14 + segx2])
            starts_off = sub + 16 + segx2
            starts = struct.unpack(">%dH" % seg, data[starts_off:starts_off + segx2])
            deltas = struct.unpack(">%dh" % seg, data[starts_off + segx2:starts_off + 2 * segx2])
            ro_off = starts_off + 2 * segx2
            ranges = struct.unpack(">%dH" % seg, data[ro_off:ro_off + segx2])
            for k in range(seg):
                for c in range(starts[k], min(ends[k], 0xFFFE) + 1):
                    if ranges[k] == 0:
                        g = (c + deltas[k]) & 0xFFFF
                    else:
                        p = ro_off + 2 * k + ranges[k] + 2 * (c - starts[k])
                        g = struct.unpack(">H", data[p:p + 2])[0]
                        if g:
                            g = (g + deltas[k]) & 0xFFFF
                    out[c] = g
        else:
            ngroups = struct.unpack(">I", data[sub + 12:sub + 16])[0]
            for k in range(ngroups):
                s, e, g0 = struct.unpack(">III", data[sub + 16 + 12 * k:sub + 28 + 12 * k])
                for c in range(s, min(e, 0x2FFFF) + 1):
                    out[c] = g0 + c - s
        return out

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.cmap.get(ord(ch), 0)
            total += self.advances[min(g, len(self.advances) - 1)]
        return total * size / self.upem

    def cap(self, size):
        return self.cap_height * size / self.upem


FONTS = {}


def load_fonts(bold_path, black_path=None):
    FONTS[700] = FontMetrics(bold_path)
    FONTS[900] = FontMetrics(black_path) if black_path else FONTS[700]


def text_width(s, size, weight=700):
    return FONTS[weight].width(s, size)


def fit_size(s, size, max_w, weight=700):
    """The largest size up to `size` at which `s` fits in `max_w`."""
    w = text_width(s, size, weight)
    return size if w <= max_w else size * max_w / w


def wrap(s, size, max_w, weight=700):
    lines = []
    for para in s.split("\n"):
        words = para.split(" ")
        line = ""
        for word in words:
            cand = word if not line else line + " " + word
            if text_width(cand, size, weight) <= max_w or not line:
                line = cand
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# --- picture builder ------------------------------------------------------------
class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    def add(self, s):
        self.body.append(s)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))

    # gradients and filters
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("g")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (
            o, c, a) for o, c, a in [(s + (1,))[:3] if len(s) == 2 else s for s in stops])
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g" '
                         'gradientUnits="%s">%s</linearGradient>' % (gid, x1, y1, x2, y2, units, st))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("r")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (
            o, c, a) for o, c, a in [(s + (1,))[:3] if len(s) == 2 else s for s in stops])
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s gradientUnits="%s">'
                         '%s</radialGradient>' % (gid, cx, cy, r, f, units, st))
        return "url(#%s)" % gid

    def shadow(self, dy=4, blur=4, opacity=0.45, color=SHADOW, dx=0):
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%g"/>'
            '<feOffset dx="%g" dy="%g" result="b"/>'
            '<feFlood flood-color="%s" flood-opacity="%g"/>'
            '<feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, blur, dx, dy, color, opacity))
        return "url(#%s)" % fid

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    def clip_rrect(self, x, y, w, h, r):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g" '
                         'rx="%g"/></clipPath>' % (cid, x, y, w, h, r))
        return "url(#%s)" % cid

    def clip_path(self, d):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return "url(#%s)" % cid


# --- primitives -------------------------------------------------------------------
def rrect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    s = '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"' % (x, y, w, h, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, sw)
    return s + " " + extra + "/>"


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    s = '<circle cx="%g" cy="%g" r="%g" fill="%s"' % (cx, cy, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, sw)
    return s + " " + extra + "/>"


def path(d, fill="none", stroke=None, sw=0, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, sw)
        if "stroke-linecap" not in extra:
            s += ' stroke-linecap="round"'
        if "stroke-linejoin" not in extra:
            s += ' stroke-linejoin="round"'
    return s + " " + extra + "/>"


def group(items, extra=""):
    return "<g %s>%s</g>" % (extra, "".join(items))


def text(x, y, s, size, fill, weight=700, anchor="middle", stroke=None, sw=0,
         extra="", center=True):
    """Text whose capitals are centred on y (center=True) or whose baseline is y."""
    base = y + FONTS[weight].cap(size) / 2 if center else y
    st = ""
    if stroke:
        st = (' stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"'
              % (stroke, sw))
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%d" font-size="%g" '
            'text-anchor="%s" fill="%s"%s %s>%s</text>'
            % (x, base, FONT_FAMILY, weight, size, anchor, fill, st, extra, esc(s)))


def title_text(pic, x, y, s, size, max_w=None, weight=900, fill="#ffffff", outline=SHADOW,
               anchor="middle"):
    """White title with a dark outline and a soft dark drop shadow."""
    if max_w:
        size = fit_size(s, size, max_w, weight)
    sh = pic.shadow(dy=max(2, size * 0.07), blur=max(1.5, size * 0.05), opacity=0.55)
    return text(x, y, s, size, fill, weight, anchor, stroke=outline,
                sw=max(3, size * 0.14), extra='filter="%s"' % sh)


def lines_text(x, y_top, lines, size, fill, weight=700, anchor="middle", leading=1.3):
    out = []
    for i, ln in enumerate(lines):
        out.append(text(x, y_top + i * size * leading, ln, size, fill, weight, anchor))
    return "".join(out)


def paragraph(x, y_center, s, size, max_w, fill=BROWN, weight=700, leading=1.32,
              anchor="middle"):
    ls = wrap(s, size, max_w, weight)
    top = y_center - (len(ls) - 1) * size * leading / 2
    return lines_text(x, top, ls, size, fill, weight, anchor, leading), len(ls)


# --- materials ---------------------------------------------------------------------
def wood_grain(pic, x, y, w, h, seed, color=WOOD_DARK, density=1.0, vertical=False,
               opacity=0.18):
    """Soft wavy grain lines (paths, not noise: they compress well)."""
    rnd = random.Random(seed)
    out = []
    n = int((w if vertical else h) / 11 * density) + 1
    for i in range(n):
        off = rnd.uniform(0, w if vertical else h)
        amp = rnd.uniform(1.5, 6)
        per = rnd.uniform(120, 320)
        ph = rnd.uniform(0, 6.28)
        pts = []
        length = h if vertical else w
        steps = max(4, int(length / 24))
        for k in range(steps + 1):
            t = length * k / steps
            d = off + amp * math.sin(t / per * 6.28 + ph)
            if vertical:
                pts.append((x + d, y + t))
            else:
                pts.append((x + t, y + d))
        dstr = "M" + " L".join("%.1f %.1f" % p for p in pts)
        out.append(path(dstr, stroke=color, sw=rnd.uniform(0.8, 2.4),
                        extra='opacity="%.2f"' % (opacity * rnd.uniform(0.4, 1.0))))
    # a few knots
    for i in range(int(w * h / 260000 * density)):
        kx, ky = x + rnd.uniform(0.1, 0.9) * w, y + rnd.uniform(0.1, 0.9) * h
        rx, ry = (rnd.uniform(5, 9), rnd.uniform(14, 26)) if vertical else (
            rnd.uniform(14, 26), rnd.uniform(5, 9))
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="%s" '
                   'stroke-width="1.6" opacity="%.2f"/>' % (kx, ky, rx, ry, color, opacity * 1.4))
    return "".join(out)


def wood_rect(pic, x, y, w, h, r, top=WOOD_LIGHT, bottom=WOOD, seed=1, grain=WOOD_DARK,
              vertical=False, density=1.0, grain_opacity=0.18, stroke=None, sw=0):
    clip = pic.clip_rrect(x, y, w, h, r)
    fill = pic.linear([(0, top), (1, bottom)])
    parts = [rrect(x, y, w, h, r, fill),
             '<g clip-path="%s">%s</g>' % (clip, wood_grain(pic, x, y, w, h, seed, grain, density,
                                                            vertical, grain_opacity))]
    if stroke:
        parts.append(rrect(x, y, w, h, r, "none", stroke, sw))
    return "".join(parts)


def parchment_rect(pic, x, y, w, h, r, light=CREAM, dark=PARCH, edge=PARCH_DARK):
    fill = pic.linear([(0, light), (1, dark)])
    vign = pic.radial([(0, edge, 0), (0.75, edge, 0), (1, edge, 0.85)], r=0.72)
    return rrect(x, y, w, h, r, fill) + rrect(x, y, w, h, r, vign)


def panel(pic, x, y, w, h, r=30, border=16, shadow=True, seed=3):
    """A parchment card in a wooden frame."""
    parts = []
    if shadow:
        sh = pic.shadow(dy=8, blur=7, opacity=0.5)
        parts.append(rrect(x, y, w, h, r, WOOD_DEEP, extra='filter="%s"' % sh))
    parts.append(wood_rect(pic, x, y, w, h, r, "#b27840", "#7f4a22", seed=seed,
                           grain="#4a250c", grain_opacity=0.25))
    parts.append(rrect(x + 2, y + 2, w - 4, h - 4, r - 2, "none", "#e8b984", 2,
                       'opacity="0.6"'))
    ix, iy, iw, ih = x + border, y + border, w - 2 * border, h - 2 * border
    parts.append(rrect(ix - 2, iy - 2, iw + 4, ih + 4, r - border + 2, "#4a250c",
                       extra='opacity="0.55"'))
    parts.append(parchment_rect(pic, ix, iy, iw, ih, max(6, r - border)))
    parts.append(rrect(ix + 6, iy + 6, iw - 12, ih - 12, max(4, r - border - 4), "none",
                       PARCH_DARK, 2, 'stroke-dasharray="2 7" stroke-linecap="round" opacity="0.9"'))
    return "".join(parts)


def ribbon(pic, cx, cy, w, h, label=None, palette="red", size=None, max_text=None):
    """A title banner with folded tails; `label` in white with a dark outline."""
    top, bottom, rim, outline = PALETTES[palette]
    tail = h * 0.55
    body_x0, body_x1 = cx - w / 2 + tail, cx + w / 2 - tail
    y0, y1 = cy - h / 2, cy + h / 2
    parts = []
    sh = pic.shadow(dy=5, blur=4, opacity=0.45)
    # tails
    for side in (-1, 1):
        xa = cx + side * (w / 2)
        xb = cx + side * (w / 2 - tail * 1.6)
        d = "M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
            xb, y0 + h * 0.28, xa, y0 + h * 0.28, xa - side * tail * 0.55, y0 + h * 0.28 + h * 0.5,
            xa, y1 + h * 0.28, xb, y1 + h * 0.28)
        parts.append(path(d, rim, extra='filter="%s"' % sh))
        # fold
        xf = body_x0 if side < 0 else body_x1
        d2 = "M%g %g L%g %g L%g %g Z" % (xf, y1, xf - side * (-tail * 0.6), y1 + h * 0.28, xf,
                                          y1 - h * 0.05)
        parts.append(path(d2, outline, extra='opacity="0.9"'))
    body = pic.linear([(0, top), (1, bottom)])
    d = "M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        body_x0, y0, cx, y0 - h * 0.12, body_x1, y0, body_x1, y1, cx, y1 - h * 0.12, body_x0, y1)
    parts.append(path(d, body, rim, 3, 'filter="%s"' % sh))
    parts.append(path("M%g %g Q%g %g %g %g" % (body_x0 + 8, y0 + 7, cx, y0 - h * 0.12 + 7,
                                              body_x1 - 8, y0 + 7), stroke="#ffffff", sw=2,
                      extra='opacity="0.35"'))
    if label:
        size = size or h * 0.5
        parts.append(title_text(pic, cx, cy - h * 0.04, label, size,
                                max_w=max_text or (body_x1 - body_x0 - 24), outline=outline))
    return "".join(parts)


def button_body(pic, x, y, w, h, palette, r=None, depth=None):
    """A chunky 3D button face; returns (svg, face rect)."""
    top, bottom, rim, outline = PALETTES[palette]
    r = h / 2 if r is None else r
    depth = depth if depth is not None else max(4, h * 0.09)
    sh = pic.shadow(dy=3, blur=3, opacity=0.45)
    parts = [rrect(x, y, w, h, r, rim, extra='filter="%s"' % sh)]
    fh = h - depth
    face = pic.linear([(0, top), (1, bottom)])
    parts.append(rrect(x, y, w, fh, r if r < fh / 2 else fh / 2, face))
    gloss = pic.linear([(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)])
    parts.append(rrect(x + w * 0.06, y + fh * 0.07, w * 0.88, fh * 0.42,
                       min(r, fh * 0.21), gloss))
    parts.append(rrect(x + 1, y + 1, w - 2, h - 2, r, "none", outline, 2, 'opacity="0.55"'))
    return "".join(parts), (x, y, w, fh)


def pill_button(pic, x, y, w, h, palette, label=None, icon=None, size=None, icon_size=None):
    top, bottom, rim, outline = PALETTES[palette]
    body, (fx, fy, fw, fh) = button_body(pic, x, y, w, h, palette)
    parts = [body]
    cx, cy = fx + fw / 2, fy + fh / 2
    if icon and label:
        isz = icon_size or fh * 0.56
        size = size or fh * 0.42
        size = fit_size(label, size, fw - isz - 50, 900)
        tw = text_width(label, size, 900)
        total = isz + 12 + tw
        ix = cx - total / 2 + isz / 2
        parts.append(icon(ix, cy, isz, "#ffffff", outline))
        parts.append(title_text(pic, ix + isz / 2 + 12 + tw / 2, cy, label, size, outline=outline))
    elif label:
        size = size or fh * 0.46
        parts.append(title_text(pic, cx, cy, label, size, max_w=fw - 36, outline=outline))
    elif icon:
        parts.append(icon(cx, cy, icon_size or fh * 0.6, "#ffffff", outline))
    return "".join(parts)


def round_button(pic, cx, cy, rad, palette, icon=None, icon_scale=1.0):
    top, bottom, rim, outline = PALETTES[palette]
    depth = rad * 0.12
    sh = pic.shadow(dy=3, blur=3, opacity=0.45)
    face = pic.linear([(0, top), (1, bottom)])
    parts = [circle(cx, cy + depth / 2, rad, rim, extra='filter="%s"' % sh),
             circle(cx, cy - depth / 2, rad - 1, face),
             '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (
                 cx, cy - depth / 2 - rad * 0.42, rad * 0.66, rad * 0.36,
                 pic.linear([(0, "#ffffff", 0.6), (1, "#ffffff", 0.0)])),
             circle(cx, cy, rad + depth / 2 - 1.5, "none", outline, 2.5, 'opacity="0.6"')]
    if icon:
        parts.append(icon(cx, cy - depth / 2, rad * 1.05 * icon_scale, "#ffffff", outline))
    return "".join(parts)


# --- stars ---------------------------------------------------------------------------
def star_d(cx, cy, R, ratio=0.5, rot=0.0):
    pts = []
    for i in range(10):
        a = math.radians(-90 + rot + 36 * i)
        rr = R if i % 2 == 0 else R * ratio
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join("%.2f %.2f" % p for p in pts) + " Z"


def gold_star(pic, cx, cy, R, rot=0.0, shadow=True):
    fill = pic.radial([(0, "#fff6b0"), (0.45, "#ffd531"), (1, "#f09a00")], cx=0.45, cy=0.35,
                      r=0.7)
    parts = []
    extra = 'filter="%s"' % pic.shadow(dy=R * 0.06, blur=R * 0.05, opacity=0.4) if shadow else ""
    parts.append(path(star_d(cx, cy, R, 0.52, rot), fill, "#b86a00", R * 0.09,
                      extra + ' stroke-linejoin="round"'))
    parts.append(path(star_d(cx - R * 0.06, cy - R * 0.1, R * 0.55, 0.5, rot), "#ffffff",
                      extra='opacity="0.35"'))
    return "".join(parts)


def star_socket(pic, cx, cy, R, rot=0.0):
    parts = [path(star_d(cx, cy, R, 0.52, rot), "#5b2b08", "#fff2d0", R * 0.08,
                  'fill-opacity="0.42" stroke-linejoin="round" stroke-opacity="0.9"'),
             path(star_d(cx, cy + R * 0.05, R * 0.8, 0.52, rot), "none", "#2a1204", R * 0.05,
                  'stroke-linejoin="round" opacity="0.35"')]
    return "".join(parts)


def medal_star(pic, cx, cy, R, filled=True):
    """The medal: a gold star on a round medal with ribbon tails (sockets when not filled)."""
    parts = []
    if filled:
        for side in (-1, 1):
            d = "M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
                cx + side * R * 0.15, cy + R * 0.3, cx + side * R * 0.7, cy + R * 0.3,
                cx + side * R * 0.78, cy + R * 1.22, cx + side * R * 0.5, cy + R * 1.02,
                cx + side * R * 0.25, cy + R * 1.2)
            parts.append(path(d, "#d2401f" if side < 0 else "#2f86d6", "#661606", R * 0.05))
        disc = pic.radial([(0, "#fff2a0"), (0.6, "#f6c026"), (1, "#c98100")], cx=0.4, cy=0.35)
        parts.append(circle(cx, cy, R * 0.92, disc, "#9a5c00", R * 0.07,
                            'filter="%s"' % pic.shadow(dy=R * 0.06, blur=R * 0.05, opacity=0.4)))
        parts.append(circle(cx, cy, R * 0.74, "none", "#fff3b8", R * 0.04, 'opacity="0.8"'))
        fill = pic.linear([(0, "#ffffff"), (1, "#ffe680")])
        parts.append(path(star_d(cx, cy + R * 0.02, R * 0.62, 0.5), fill, "#b86a00", R * 0.06,
                          'stroke-linejoin="round"'))
    else:
        parts.append(circle(cx, cy, R * 0.92, "#5b2b08", "#fff2d0", R * 0.07,
                            'fill-opacity="0.42" stroke-opacity="0.9"'))
        parts.append(path(star_d(cx, cy + R * 0.02, R * 0.6, 0.5), "#2a1204",
                          extra='opacity="0.3"'))
    return "".join(parts)


# --- icons (centred at cx, cy, about `s` wide; white with a dark outline) ----------------
def _ic(d, fill, outline, s, sw_ratio=0.1, extra=""):
    return (path(d, "none", outline, s * sw_ratio * 2.0, 'opacity="0.85"' + extra)
            + path(d, fill, extra=extra))


def _stroke_icon(d, fill, outline, s, w=0.16):
    return (path(d, stroke=outline, sw=s * (w + 0.1)) + path(d, stroke=fill, sw=s * w))


def icon_arrow_right(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = "M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
        cx - h, cy - h * 0.28, cx + h * 0.1, cy - h * 0.28, cx + h * 0.1, cy - h * 0.8,
        cx + h, cy, cx + h * 0.1, cy + h * 0.8, cx + h * 0.1, cy + h * 0.28, cx - h, cy + h * 0.28)
    return _ic(d, fill, outline, s) + path(d, fill, "#ffffff", s * 0.06,
                                           'stroke-linejoin="round"')


def icon_arrow_left(cx, cy, s, fill="#fff", outline=SHADOW):
    return '<g transform="translate(%g %g) scale(-1 1) translate(%g %g)">%s</g>' % (
        cx, cy, -cx, -cy, icon_arrow_right(cx, cy, s, fill, outline))


def icon_play(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = "M%g %g L%g %g L%g %g Z" % (cx - h * 0.6, cy - h * 0.8, cx + h * 0.85, cy, cx - h * 0.6,
                                   cy + h * 0.8)
    return (path(d, outline, outline, s * 0.22, 'stroke-linejoin="round" opacity="0.85"')
            + path(d, fill, fill, s * 0.06, 'stroke-linejoin="round"'))


def icon_undo(cx, cy, s, fill="#fff", outline=SHADOW):
    r = s * 0.32
    d = "M%g %g A%g %g 0 1 1 %g %g" % (cx - r * 0.9, cy - r * 0.3, r, r, cx + r * 0.2,
                                        cy + r * 1.0)
    head = "M%g %g L%g %g L%g %g Z" % (cx - r * 1.55, cy - r * 0.55, cx - r * 0.35, cy - r * 1.05,
                                      cx - r * 0.55, cy + r * 0.25)
    return (_stroke_icon(d, fill, outline, s)
            + path(head, outline, outline, s * 0.1, 'stroke-linejoin="round"')
            + path(head, fill, fill, s * 0.02, 'stroke-linejoin="round"'))


def icon_reset(cx, cy, s, fill="#fff", outline=SHADOW):
    r = s * 0.33
    parts = []
    for rot in (0, 180):
        d = "M%g %g A%g %g 0 0 1 %g %g" % (cx - r, cy, r, r, cx + r * 0.7, cy - r * 0.71)
        head = "M%g %g L%g %g L%g %g Z" % (cx + r * 0.25, cy - r * 1.25, cx + r * 1.25,
                                          cy - r * 0.95, cx + r * 0.7, cy - r * 0.2)
        g = (_stroke_icon(d, fill, outline, s, 0.14)
             + path(head, outline, outline, s * 0.1, 'stroke-linejoin="round"')
             + path(head, fill, fill, s * 0.02, 'stroke-linejoin="round"'))
        parts.append('<g transform="rotate(%g %g %g)">%s</g>' % (rot, cx, cy, g))
    return "".join(parts)


def icon_bulb(cx, cy, s, fill="#fff", outline=SHADOW, glass=None):
    r = s * 0.3
    glass = glass or fill
    d = ("M%g %g A%g %g 0 1 1 %g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        cx - r * 0.55, cy + r * 0.85, r, r, cx + r * 0.55, cy + r * 0.85, cx + r * 0.5,
        cy + r * 0.55, cx + r * 0.45, cy + r * 1.2, cx - r * 0.45, cy + r * 1.2, cx - r * 0.5,
        cy + r * 0.55, cx - r * 0.55, cy + r * 0.85))
    d = "M%g %g A%g %g 0 1 1 %g %g L%g %g L%g %g Z" % (
        cx - r * 0.5, cy + r * 0.75, r, r, cx + r * 0.5, cy + r * 0.75, cx + r * 0.42,
        cy + r * 1.15, cx - r * 0.42, cy + r * 1.15)
    cy0 = cy - r * 0.35
    d = "M%g %g A%g %g 0 1 1 %g %g L%g %g L%g %g Z" % (
        cx - r * 0.52, cy0 + r * 0.85, r, r, cx + r * 0.52, cy0 + r * 0.85, cx + r * 0.4,
        cy0 + r * 1.3, cx - r * 0.4, cy0 + r * 1.3)
    base = "M%g %g L%g %g M%g %g L%g %g" % (cx - r * 0.38, cy0 + r * 1.55, cx + r * 0.38,
                                            cy0 + r * 1.55, cx - r * 0.28, cy0 + r * 1.85,
                                            cx + r * 0.28, cy0 + r * 1.85)
    return (path(d, outline, outline, s * 0.14, 'stroke-linejoin="round" opacity="0.85"')
            + path(d, glass) + _stroke_icon(base, fill, outline, s, 0.09)
            + path("M%g %g A%g %g 0 0 1 %g %g" % (cx - r * 0.55, cy0, r * 0.6, r * 0.6,
                                                  cx - r * 0.05, cy0 - r * 0.55),
                   stroke="#ffffff", sw=s * 0.05, extra='opacity="0.9"'))


def icon_question(cx, cy, s, fill="#fff", outline=SHADOW):
    size = s * 1.05
    return text(cx, cy, "?", size, fill, 900, stroke=outline, sw=s * 0.16)


def icon_cart(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = "M%g %g L%g %g L%g %g L%g %g L%g %g" % (
        cx - h, cy - h * 0.7, cx - h * 0.62, cy - h * 0.7, cx - h * 0.35, cy + h * 0.35,
        cx + h * 0.72, cy + h * 0.35, cx + h * 0.9, cy - h * 0.4)
    basket = "M%g %g L%g %g L%g %g L%g %g Z" % (cx - h * 0.55, cy - h * 0.4, cx + h * 0.9,
                                               cy - h * 0.4, cx + h * 0.72, cy + h * 0.2,
                                               cx - h * 0.38, cy + h * 0.2)
    return (path(basket, outline, outline, s * 0.12, 'stroke-linejoin="round"')
            + path(basket, fill) + _stroke_icon(d, fill, outline, s, 0.1)
            + circle(cx - h * 0.25, cy + h * 0.7, s * 0.1, fill, outline, s * 0.05)
            + circle(cx + h * 0.6, cy + h * 0.7, s * 0.1, fill, outline, s * 0.05))


def icon_list(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    parts = []
    for i, yy in enumerate((-0.55, 0, 0.55)):
        y = cy + yy * h
        parts.append(_stroke_icon("M%g %g L%g %g" % (cx - h * 0.35, y, cx + h * 0.85, y), fill,
                                  outline, s, 0.13))
        parts.append(circle(cx - h * 0.78, y, s * 0.085, fill, outline, s * 0.05))
    return "".join(parts)


def icon_book(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    parts = []
    for side in (-1, 1):
        d = "M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
            cx, cy - h * 0.55, cx + side * h * 0.45, cy - h * 0.8, cx + side * h * 0.95,
            cy - h * 0.62, cx + side * h * 0.95, cy + h * 0.62, cx + side * h * 0.45,
            cy + h * 0.45, cx, cy + h * 0.7)
        parts.append(path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"'))
        parts.append(path(d, fill))
        for k in range(3):
            yy = cy - h * 0.3 + k * h * 0.28
            parts.append(path("M%g %g L%g %g" % (cx + side * h * 0.2, yy, cx + side * h * 0.75,
                                                 yy - h * 0.05), stroke=outline, sw=s * 0.04,
                              extra='opacity="0.5"'))
    return "".join(parts)


def icon_grid(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    parts = []
    q = h * 0.78
    for ix in (-1, 1):
        for iy in (-1, 1):
            parts.append(rrect(cx + ix * q / 2 - q * 0.42 - (0 if ix < 0 else 0), cy + iy * q / 2 -
                               q * 0.42, q * 0.84, q * 0.84, q * 0.2, fill, outline, s * 0.07))
    return "".join(parts)


def icon_gear(cx, cy, s, fill="#fff", outline=SHADOW):
    R, r, teeth = s * 0.46, s * 0.33, 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = R if (i % 4) in (1, 2) else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M" + " L".join("%.2f %.2f" % p for p in pts) + " Z"
    return (path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"') + path(d, fill)
            + circle(cx, cy, s * 0.13, outline))


def icon_thumb(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = ("M%g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g L%g %g Z" % (
        cx - h * 0.3, cy - h * 0.05, cx + h * 0.0, cy - h * 0.65, cx + h * 0.18, cy - h * 0.95,
        cx + h * 0.3, cy - h * 0.6, cx + h * 0.22, cy - h * 0.2, cx + h * 0.95, cy - h * 0.22,
        cx + h * 0.8, cy + h * 0.15, cx + h * 0.7, cy + h * 0.75, cx + h * 0.55, cy + h * 0.85,
        cx + h * 0.3, cy + h * 0.85, cx - h * 0.3, cy + h * 0.85))
    cuff = rrect(cx - h * 0.9, cy - h * 0.1, h * 0.45, h * 1.0, h * 0.1, fill, outline, s * 0.06)
    return path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"') + path(d, fill) + cuff


def icon_share(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    a, b, c = (cx + h * 0.55, cy - h * 0.6), (cx - h * 0.55, cy), (cx + h * 0.55, cy + h * 0.6)
    d = "M%g %g L%g %g L%g %g" % (a + b + c)
    return (_stroke_icon(d, fill, outline, s, 0.1)
            + "".join(circle(p[0], p[1], s * 0.17, fill, outline, s * 0.06) for p in (a, b, c)))


def icon_trophy(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    cup = "M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        cx - h * 0.6, cy - h * 0.75, cx + h * 0.6, cy - h * 0.75, cx + h * 0.6, cy + h * 0.05,
        cx, cy + h * 0.2, cx - h * 0.6, cy + h * 0.05, cx - h * 0.6, cy - h * 0.75)
    handles = "M%g %g Q%g %g %g %g M%g %g Q%g %g %g %g" % (
        cx - h * 0.58, cy - h * 0.55, cx - h * 1.05, cy - h * 0.5, cx - h * 0.45, cy - h * 0.05,
        cx + h * 0.58, cy - h * 0.55, cx + h * 1.05, cy - h * 0.5, cx + h * 0.45, cy - h * 0.05)
    stem = "M%g %g L%g %g" % (cx, cy + h * 0.2, cx, cy + h * 0.6)
    base = rrect(cx - h * 0.5, cy + h * 0.55, h, h * 0.32, h * 0.08, fill, outline, s * 0.06)
    return (_stroke_icon(handles, fill, outline, s, 0.09) + path(cup, outline, outline, s * 0.12,
                                                                  'stroke-linejoin="round"')
            + path(cup, fill) + _stroke_icon(stem, fill, outline, s, 0.12) + base)


def icon_podium(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    parts = [rrect(cx - h * 0.3, cy - h * 0.5, h * 0.6, h * 1.3, h * 0.06, fill, outline, s * 0.06),
             rrect(cx - h * 0.95, cy - h * 0.05, h * 0.62, h * 0.85, h * 0.06, fill, outline,
                   s * 0.06),
             rrect(cx + h * 0.33, cy + h * 0.2, h * 0.62, h * 0.6, h * 0.06, fill, outline,
                   s * 0.06)]
    parts.append(path(star_d(cx, cy - h * 0.85, h * 0.28), fill, outline, s * 0.04))
    return "".join(parts)


def icon_calendar(cx, cy, s, fill="#fff", outline=SHADOW, day="1"):
    h = s / 2
    parts = [rrect(cx - h * 0.85, cy - h * 0.7, h * 1.7, h * 1.6, h * 0.2, fill, outline, s * 0.07),
             rrect(cx - h * 0.85, cy - h * 0.7, h * 1.7, h * 0.45, h * 0.2, "#e0482a", outline,
                   s * 0.07)]
    for side in (-1, 1):
        parts.append(rrect(cx + side * h * 0.45 - h * 0.08, cy - h * 0.95, h * 0.16, h * 0.45,
                           h * 0.08, fill, outline, s * 0.05))
    if day:
        parts.append(text(cx, cy + h * 0.33, day, h * 0.9, "#5b2b08", 900))
    return "".join(parts)


def icon_lock(cx, cy, s, body="#ffd23f", outline="#6e4700", shackle="#cfc6b8"):
    h = s / 2
    d = "M%g %g L%g %g A%g %g 0 0 1 %g %g L%g %g" % (
        cx - h * 0.48, cy, cx - h * 0.48, cy - h * 0.35, h * 0.48, h * 0.48, cx + h * 0.48,
        cy - h * 0.35, cx + h * 0.48, cy)
    parts = [path(d, stroke=outline, sw=s * 0.2), path(d, stroke=shackle, sw=s * 0.11)]
    bodyfill = body
    parts.append(rrect(cx - h * 0.75, cy - h * 0.12, h * 1.5, h * 1.05, h * 0.18, bodyfill,
                       outline, s * 0.06))
    parts.append(rrect(cx - h * 0.62, cy - h * 0.02, h * 1.24, h * 0.22, h * 0.1, "#ffffff",
                       extra='opacity="0.4"'))
    parts.append(circle(cx, cy + h * 0.32, h * 0.14, outline))
    parts.append(path("M%g %g L%g %g" % (cx, cy + h * 0.35, cx, cy + h * 0.62), stroke=outline,
                      sw=h * 0.14))
    return "".join(parts)


def icon_check(cx, cy, s, fill="#ffffff", outline="#1f500b"):
    h = s / 2
    d = "M%g %g L%g %g L%g %g" % (cx - h * 0.62, cy + h * 0.02, cx - h * 0.15, cy + h * 0.5,
                                 cx + h * 0.7, cy - h * 0.55)
    return _stroke_icon(d, fill, outline, s, 0.2)


def icon_cross(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s * 0.32
    d = "M%g %g L%g %g M%g %g L%g %g" % (cx - h, cy - h, cx + h, cy + h, cx + h, cy - h, cx - h,
                                        cy + h)
    return _stroke_icon(d, fill, outline, s, 0.18)


def icon_speaker(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = "M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
        cx - h * 0.85, cy - h * 0.3, cx - h * 0.45, cy - h * 0.3, cx, cy - h * 0.75, cx,
        cy + h * 0.75, cx - h * 0.45, cy + h * 0.3, cx - h * 0.85, cy + h * 0.3)
    waves = "M%g %g A%g %g 0 0 1 %g %g M%g %g A%g %g 0 0 1 %g %g" % (
        cx + h * 0.25, cy - h * 0.35, h * 0.45, h * 0.45, cx + h * 0.25, cy + h * 0.35,
        cx + h * 0.45, cy - h * 0.7, h * 0.8, h * 0.8, cx + h * 0.45, cy + h * 0.7)
    return (path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"') + path(d, fill)
            + _stroke_icon(waves, fill, outline, s, 0.09))


def icon_star(cx, cy, s, fill="#fff", outline=SHADOW):
    d = star_d(cx, cy + s * 0.03, s * 0.5)
    return path(d, fill, outline, s * 0.09, 'stroke-linejoin="round"')


def icon_gamepad(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = ("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        cx - h * 0.55, cy - h * 0.45, cx - h * 1.0, cy - h * 0.45, cx - h * 0.95, cy + h * 0.45,
        cx - h * 0.9, cy + h * 0.6, cx - h * 0.6, cy + h * 0.75, cx - h * 0.35, cy + h * 0.2,
        cx, cy + h * 0.2, cx + h * 0.35, cy + h * 0.2, cx + h * 0.6, cy + h * 0.75,
        cx + h * 0.9, cy + h * 0.6, cx + h * 0.95, cy - h * 0.45))
    d = ("M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        cx - h * 0.5, cy - h * 0.45, cx + h * 0.5, cy - h * 0.45, cx + h * 1.0, cy - h * 0.45,
        cx + h * 0.95, cy + h * 0.55, cx + h * 0.85, cy + h * 0.85, cx + h * 0.35, cy + h * 0.25,
        cx - h * 0.35, cy + h * 0.25, cx - h * 0.85, cy + h * 0.85, cx - h * 0.95, cy + h * 0.55,
        cx - h * 1.0, cy - h * 0.45, cx - h * 0.5, cy - h * 0.45))
    cross = "M%g %g L%g %g M%g %g L%g %g" % (cx - h * 0.75, cy - h * 0.05, cx - h * 0.35,
                                            cy - h * 0.05, cx - h * 0.55, cy - h * 0.25,
                                            cx - h * 0.55, cy + h * 0.15)
    return (path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"') + path(d, fill)
            + path(cross, stroke=outline, sw=s * 0.07)
            + circle(cx + h * 0.45, cy - h * 0.15, h * 0.1, outline)
            + circle(cx + h * 0.65, cy + h * 0.05, h * 0.1, outline))


def icon_gift(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    parts = [rrect(cx - h * 0.75, cy - h * 0.2, h * 1.5, h * 1.0, h * 0.1, fill, outline, s * 0.06),
             rrect(cx - h * 0.88, cy - h * 0.5, h * 1.76, h * 0.35, h * 0.08, fill, outline,
                   s * 0.06),
             path("M%g %g L%g %g" % (cx, cy - h * 0.5, cx, cy + h * 0.8), stroke=outline,
                  sw=s * 0.08)]
    for side in (-1, 1):
        parts.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" stroke="%s" '
                     'stroke-width="%g" transform="rotate(%g %g %g)"/>' % (
                         cx + side * h * 0.28, cy - h * 0.68, h * 0.3, h * 0.17, fill, outline,
                         s * 0.06, side * 25, cx + side * h * 0.28, cy - h * 0.68))
    return "".join(parts)


def icon_home(cx, cy, s, fill="#fff", outline=SHADOW):
    h = s / 2
    d = "M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
        cx - h * 0.95, cy - h * 0.05, cx, cy - h * 0.85, cx + h * 0.95, cy - h * 0.05,
        cx + h * 0.65, cy - h * 0.05, cx + h * 0.65, cy + h * 0.8, cx - h * 0.65, cy + h * 0.8,
        cx - h * 0.65, cy - h * 0.05)
    return path(d, outline, outline, s * 0.12, 'stroke-linejoin="round"') + path(d, fill)


def tile(pic, cx, cy, s, letter=None, face=None, size_ratio=0.62, letter_color=BROWN,
         highlight=None):
    """A small letter tile like the board's (for illustrations)."""
    d = s * 0.07
    face = face or pic.linear([(0, "#fffaf0"), (1, "#f0d9a8")])
    parts = [rrect(cx - s / 2, cy - s / 2 + d, s, s - d, s * 0.16, "#b8864e"),
             rrect(cx - s / 2, cy - s / 2, s, s - d, s * 0.16, face),
             rrect(cx - s / 2 + 1, cy - s / 2 + 1, s - 2, s - d - 2, s * 0.15, "none", "#ffffff",
                   1.5, 'opacity="0.7"')]
    if highlight:
        parts.append(rrect(cx - s / 2, cy - s / 2, s, s - d, s * 0.16, highlight,
                           extra='opacity="0.55"'))
    if letter:
        parts.append(text(cx, cy - d / 2, letter, s * size_ratio, letter_color, 700))
    return "".join(parts)
