#!/usr/bin/env python3
"""Draws every picture of the game as SVG and renders it to PNG with
rsvg-convert. Usage: draw_pictures.py OUT_DIR SVG_DIR [NAME ...]

The sizes follow the screen layouts: positions inside a picture are given in
the game's units (origin bottom left, y up) and converted to SVG rows with
row = height - y. Every picture name is the file name the game asks for.
"""

import math
import os
import random
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *  # noqa: E402,F401,F403
import svgkit as K  # noqa: E402

PICTURES = {}


def picture(name):
    def register(fn):
        PICTURES[name] = fn
        return fn
    return register


def family(fmt, numbers):
    def register(fn):
        for n in numbers:
            PICTURES[fmt % n] = (lambda n=n: fn(n))
        return fn
    return register


PACKAGE_NAMES = {1: "EASY", 2: "NORMAL", 3: "HARD", 4: "EXTREME", 5: "VARIETY"}
PACKAGE_PALETTE = {1: "green", 2: "orange", 3: "red", 4: "purple", 5: "blue"}

# --- backdrops -------------------------------------------------------------------
BG_W, BG_H = 864, 1520


def planks(pic, tint=0, seed=11, plank_w=108):
    """Vertical light planks over the whole backdrop, with seams and a soft vignette."""
    rnd = random.Random(seed)
    parts = []
    n = pic.w // plank_w + 1
    x0 = (pic.w - n * plank_w) / 2
    tones = [("#ecc58f", "#deae72"), ("#e6bb82", "#d6a366"), ("#efca95", "#e1b277"),
             ("#e8c088", "#d9a86c")]
    for i in range(n):
        x = x0 + i * plank_w
        top, bottom = tones[(i * 3 + seed) % len(tones)]
        fill = pic.linear([(0, top), (0.5, bottom), (1, top)], x1=0, y1=0, x2=1, y2=0)
        parts.append('<rect x="%g" y="0" width="%g" height="%g" fill="%s"/>' % (
            x, plank_w, pic.h, fill))
        parts.append(wood_grain(pic, x + 4, 0, plank_w - 8, pic.h, seed + i * 7, "#9a6230",
                                density=0.8, vertical=True, opacity=0.16))
        # seam
        parts.append('<rect x="%g" y="0" width="3" height="%g" fill="#7a4a22" opacity="0.55"/>'
                     % (x - 1.5, pic.h))
        parts.append('<rect x="%g" y="0" width="2" height="%g" fill="#fff2d8" opacity="0.35"/>'
                     % (x + 1.5, pic.h))
        # a plank end joint somewhere
        jy = rnd.uniform(0.15, 0.85) * pic.h
        parts.append('<rect x="%g" y="%g" width="%g" height="3" fill="#7a4a22" opacity="0.45"/>'
                     % (x, jy, plank_w))
        parts.append('<rect x="%g" y="%g" width="%g" height="2" fill="#fff2d8" opacity="0.3"/>'
                     % (x, jy + 3, plank_w))
        for nail_y in (jy - 14, jy + 18):
            for nx in (x + 14, x + plank_w - 14):
                parts.append(circle(nx, nail_y, 3.2, "#7a4a22", extra='opacity="0.6"'))
    glow = pic.radial([(0, "#fff6e0", 0.45), (0.6, "#fff6e0", 0.05), (1, "#3a1a05", 0.0)],
                      cx=0.5, cy=0.42, r=0.6)
    parts.append('<rect width="%d" height="%d" fill="%s"/>' % (pic.w, pic.h, glow))
    vign = pic.radial([(0, "#2a1204", 0), (0.62, "#2a1204", 0.0), (1, "#2a1204", 0.42)],
                      cx=0.5, cy=0.5, r=0.75)
    parts.append('<rect width="%d" height="%d" fill="%s"/>' % (pic.w, pic.h, vign))
    if tint:
        parts.append('<rect width="%d" height="%d" fill="#ff9a2a" opacity="%g"/>' % (
            pic.w, pic.h, tint))
    return "".join(parts)


@picture("Setting_Bg.png")
def setting_bg():
    p = Picture(BG_W, BG_H)
    p.add(planks(p))
    return p


def logo_tiles(pic, cx, cy, word, s, gap=6, tilt=5.0, seed=4):
    rnd = random.Random(seed)
    n = len(word)
    total = n * s + (n - 1) * gap
    parts = []
    sh = pic.shadow(dy=s * 0.09, blur=s * 0.06, opacity=0.5)
    for i, ch in enumerate(word):
        x = cx - total / 2 + s / 2 + i * (s + gap)
        y = cy + (s * 0.06 if i % 2 else -s * 0.06)
        rot = (-tilt if i % 2 == 0 else tilt) * rnd.uniform(0.4, 1.0)
        face = pic.linear([(0, "#fffaf0"), (1, "#f3d9a0")])
        parts.append('<g transform="rotate(%.1f %.1f %.1f)" filter="%s">%s</g>' % (
            rot, x, y, sh, tile(pic, x, y, s, ch, face, 0.66)))
    return "".join(parts)


def quill(pic, cx, cy, length, angle=-35):
    """A feather quill, the game's emblem."""
    L = length
    vane = ("M0 0 C %g %g %g %g %g %g C %g %g %g %g 0 0 Z" % (
        L * 0.18, -L * 0.2, L * 0.75, -L * 0.22, L, -L * 0.02,
        L * 0.7, L * 0.12, L * 0.2, L * 0.12))
    fill = pic.linear([(0, "#ffffff"), (1, "#f2e2c4")], x1=0, y1=0, x2=1, y2=0)
    parts = [path(vane, fill, "#8a5228", L * 0.014)]
    for k in range(1, 9):
        t = k / 9.0
        parts.append(path("M%g %g L%g %g" % (L * t, -L * 0.005 * k, L * (t + 0.07),
                                             -L * (0.11 - 0.01 * k)), stroke="#c9a57a",
                          sw=L * 0.008))
        parts.append(path("M%g %g L%g %g" % (L * t, -L * 0.005 * k, L * (t + 0.05),
                                             L * (0.08 - 0.008 * k)), stroke="#c9a57a",
                          sw=L * 0.008))
    parts.append(path("M%g %g L%g %g" % (-L * 0.22, L * 0.02, L * 1.0, -L * 0.02),
                      stroke="#8a5228", sw=L * 0.02))
    parts.append(path("M%g %g L%g %g L%g %g Z" % (-L * 0.22, L * 0.02, -L * 0.32, L * 0.045,
                                                 -L * 0.2, -L * 0.005), "#3a1a05"))
    sh = pic.shadow(dy=6, blur=5, opacity=0.4)
    return '<g transform="translate(%g %g) rotate(%g)" filter="%s">%s</g>' % (
        cx, cy, angle, sh, "".join(parts))


def scatter_tiles(pic, seed, area, count, letters="QUILMARWORDSEK"):
    """`count` faint tiles in `area`, none touching another (rotated tiles
    need about 1.45 times their half sizes apart) and no letter twice."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = area
    parts, placed, used = [], [], set()
    while len(placed) < count:
        s = rnd.uniform(46, 70)
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        rot = rnd.uniform(-25, 25)
        opacity = rnd.uniform(0.35, 0.6)
        ch = rnd.choice(letters)
        if ch in used or any(math.hypot(x - px, y - py) < (s + ps) / 2 * 1.45 + 4
                             for px, py, ps in placed):
            continue
        placed.append((x, y, s))
        used.add(ch)
        parts.append('<g transform="rotate(%.1f %.1f %.1f)" opacity="%.2f">%s</g>' % (
            rot, x, y, opacity, tile(pic, x, y, s, ch)))
    return "".join(parts)


@picture("main_screen_bg.png")
def main_screen_bg():
    p = Picture(BG_W, BG_H)
    p.add(planks(p, seed=23))
    # soft sunburst behind the titles (design y ~ 870 -> 302 above the centre)
    cx, cy = BG_W / 2, BG_H / 2 - 300
    rays = []
    for i in range(18):
        a0 = math.radians(i * 20)
        a1 = math.radians(i * 20 + 9)
        R = 1100
        rays.append("M%g %g L%g %g L%g %g Z" % (cx, cy, cx + R * math.cos(a0),
                                               cy + R * math.sin(a0), cx + R * math.cos(a1),
                                               cy + R * math.sin(a1)))
    fade = p.radial([(0, "#fff8e6", 0.5), (0.5, "#fff8e6", 0.12), (1, "#fff8e6", 0)],
                    units="userSpaceOnUse", cx=cx, cy=cy, r=700)
    p.add(path(" ".join(rays), fade))
    # scattered tiles in the margins (clear of the buttons and titles)
    # faint tiles in the free margins (design (50, 660), (595, 640), (45, 200), (600, 215))
    p.add(scatter_tiles(p, 5, (150, 650, 175, 690), 1))
    p.add(scatter_tiles(p, 6, (695, 670, 720, 700), 1))
    p.add(scatter_tiles(p, 7, (145, 1110, 170, 1140), 1))
    p.add(scatter_tiles(p, 8, (700, 1095, 725, 1120), 1))
    return p


@picture("Loading_BG.png")
def loading_bg():
    p = Picture(BG_W, BG_H)
    p.add(planks(p, seed=31))
    cx, cy = BG_W / 2, BG_H / 2
    glow = p.radial([(0, "#fff8e6", 0.75), (1, "#fff8e6", 0)], units="userSpaceOnUse", cx=cx,
                    cy=cy - 90, r=420)
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (BG_W, BG_H, glow))
    # the phone shows x 112..752 of the backdrop; keep the decoration inside it
    p.add(scatter_tiles(p, 12, (170, 420, 280, 520), 2))
    p.add(scatter_tiles(p, 13, (600, 900, 700, 1000), 2))
    p.add(quill(p, cx + 40, cy - 150, 250, -58))
    p.add(logo_tiles(p, cx, cy - 80, "QUILLIMAR", 62, gap=5))
    p.add(ribbon(p, cx, cy + 40, 430, 74, "WORD SEARCH", "red"))
    return p


@picture("blank_bg.png")
def blank_bg():
    p = Picture(BG_W, BG_H)
    p.add('<rect width="%d" height="%d" fill="#1e0c02" opacity="0.62"/>' % (BG_W, BG_H))
    return p


# --- splash / loading --------------------------------------------------------------
@picture("LOADING.png")
def loading_title():
    p = Picture(320, 84)
    p.add(title_text(p, 160, 42, "LOADING", 54, max_w=300))
    return p


@picture("Loading_Progress_back.png")
def loading_back():
    p = Picture(460, 56)
    sh = p.shadow(dy=3, blur=3, opacity=0.5)
    p.add(rrect(4, 4, 452, 46, 23, "#5e3214", "#3a1a05", 3, 'filter="%s"' % sh))
    p.add(rrect(10, 10, 440, 34, 17, p.linear([(0, "#2a1204"), (1, "#5e3214")])))
    p.add(rrect(6, 6, 448, 42, 21, "none", "#e8b984", 1.5, 'opacity="0.5"'))
    return p


@picture("Loading_Progress.png")
def loading_fill():
    p = Picture(440, 34)
    p.add(rrect(0, 0, 440, 34, 17, p.linear([(0, "#fff09a"), (0.5, "#f5b91c"), (1, "#e08a00")])))
    p.add(rrect(8, 4, 424, 10, 5, "#ffffff", extra='opacity="0.5"'))
    return p


# --- top and bottom bars -----------------------------------------------------------
def header(pic, plaque_cx):
    w = pic.w
    parts = []
    sh = pic.shadow(dy=8, blur=6, opacity=0.5)
    parts.append('<g filter="%s">%s</g>' % (
        sh, wood_rect(pic, -20, -30, w + 40, 236, 26, "#c98d52", "#a86c36", seed=41,
                      grain="#5e3214", grain_opacity=0.22)))
    parts.append(rrect(-20, 186, w + 40, 12, 0, "#5e3214", extra='opacity="0.8"'))
    parts.append(rrect(-20, 183, w + 40, 3, 0, "#f3cf9c", extra='opacity="0.55"'))
    # title plaque (title at design 1084..1086 -> row ~132)
    px, pw = plaque_cx - 202, 404
    parts.append(rrect(px - 6, 84, pw + 12, 98, 30, "#5e3214", extra='opacity="0.85"'))
    parts.append(parchment_rect(pic, px, 90, pw, 86, 26))
    parts.append(rrect(px + 5, 95, pw - 10, 76, 22, "none", PARCH_DARK, 2,
                       'stroke-dasharray="2 7" stroke-linecap="round"'))
    # little rivets
    for x in (px + 14, px + pw - 14):
        parts.append(circle(x, 133, 4, "#b48250"))
    return "".join(parts)


@picture("LevelUPScreen.png")
def level_up_screen():
    p = Picture(640, 280)
    p.add(header(p, 320))
    return p


@picture("IPADUPSERRN.png")
def ipad_up_screen():
    p = Picture(864, 280)
    p.add(header(p, 432))
    return p


def bottom_bar(pic):
    w = pic.w
    sh = pic.shadow(dy=-6, blur=6, opacity=0.45)
    parts = ['<g filter="%s">%s</g>' % (sh, wood_rect(
        pic, -20, 72, w + 40, 240, 26, "#c98d52", "#9a6030", seed=52, grain="#5e3214",
        grain_opacity=0.22))]
    parts.append(rrect(-20, 72, w + 40, 5, 0, "#f3cf9c", extra='opacity="0.6"'))
    parts.append(rrect(-20, 86, w + 40, 3, 0, "#5e3214", extra='opacity="0.35"'))
    return "".join(parts)


@picture("Button_Penal.png")
def button_penal():
    p = Picture(640, 280)
    p.add(bottom_bar(p))
    return p


@picture("IPADButton_Penal.png")
def ipad_button_penal():
    p = Picture(864, 280)
    p.add(bottom_bar(p))
    return p


# --- board --------------------------------------------------------------------------
@picture("penal_area_box.png")
def grid_panel():
    p = Picture(524, 520)
    fill = p.linear([(0, "#6d3c1a"), (1, "#4f2a10")])
    p.add(rrect(0, 0, 524, 520, 26, fill))
    p.add(wood_grain(p, 8, 8, 508, 504, 61, "#2a1204", 0.7, opacity=0.25))
    inner = p.radial([(0, "#000000", 0), (0.7, "#000000", 0.05), (1, "#000000", 0.35)], r=0.72)
    p.add(rrect(0, 0, 524, 520, 26, inner))
    p.add(rrect(2, 2, 520, 516, 24, "none", "#2a1204", 4, 'opacity="0.6"'))
    return p


@picture("penal_area_box_1.png")
def grid_frame():
    p = Picture(596, 592)
    sh = p.shadow(dy=8, blur=7, opacity=0.5)
    p.add('<g filter="%s">%s</g>' % (sh, wood_rect(p, 18, 14, 560, 558, 40, "#d9a368", "#a86c36",
                                                   seed=62, grain="#6b3a16",
                                                   grain_opacity=0.25)))
    p.add(rrect(20, 16, 556, 554, 38, "none", "#ffe2b5", 2.5, 'opacity="0.6"'))
    p.add(rrect(33, 31, 530, 526, 30, "#3a1a05", extra='opacity="0.7"'))
    return p


def tile_face(pic, w=270):
    m = 7
    d = 16
    parts = []
    parts.append(rrect(m, m + 6, w - 2 * m, w - 2 * m - 6, 40, "#9c6a35"))
    face = pic.linear([(0, "#fffbf1"), (0.55, "#f8e8c6"), (1, "#efd39c")])
    parts.append(rrect(m, m, w - 2 * m, w - 2 * m - d, 40, face))
    parts.append(rrect(m + 3, m + 3, w - 2 * m - 6, w - 2 * m - d - 6, 37, "none", "#ffffff", 4,
                       'opacity="0.8"'))
    parts.append(rrect(m, m, w - 2 * m, w - 2 * m - d, 40, "none", "#c99a5c", 3))
    return "".join(parts)


@picture("main_box_paly.png")
def tile_box():
    p = Picture(270, 270)
    p.add(tile_face(p))
    return p


@picture("mini_Box.png")
def word_box_empty():
    p = Picture(270, 270)
    p.add(rrect(10, 10, 250, 250, 44, "#5b2b08", extra='opacity="0.42"'))
    p.add(rrect(10, 10, 250, 250, 44, "none", "#fff1d4", 8, 'opacity="0.85"'))
    p.add(rrect(24, 24, 222, 222, 34, "none", "#2a1204", 6, 'opacity="0.25"'))
    return p


@picture("mini_Box1.png")
def mini_cell():
    p = Picture(270, 270)
    p.add(rrect(8, 8, 254, 254, 40, "#fbf0d4", "#c99a5c", 8))
    return p


LETTER_SIZE = 206


@family("alfabate_main_%d.png", range(1, 27))
def letter(n):
    ch = chr(64 + n)
    p = Picture(270, 270)
    size = fit_size(ch, LETTER_SIZE, 220)
    fill = p.linear([(0, "#6e3812"), (1, "#4a2206")])
    # a thin light rim keeps the letter clear on the wood of the preview row
    p.add(text(135, 128, ch, size, fill, 700, stroke="#fbeccb", sw=7))
    return p


# --- stars ----------------------------------------------------------------------------
@picture("play_Star.png")
def play_star():
    p = Picture(100, 100)
    p.add(gold_star(p, 50, 52, 44))
    return p


@picture("level_penal_star_1.png")
def row_star():
    return play_star()


@picture("play_Star_sadow.png")
def play_star_socket():
    # the filled star is drawn 10 units (20 px at scale 0.5) below this picture's centre
    p = Picture(100, 140)
    p.add(star_socket(p, 50, 92, 44))
    return p


@picture("level_penal_star.png")
def row_star_socket():
    return play_star_socket()


@picture("play_Star_1.png")
def play_medal():
    p = Picture(104, 124)
    p.add(medal_star(p, 52, 56, 44))
    return p


@picture("level_penal_star_1_2.png")
def row_medal():
    return play_medal()


@picture("play_Star_sadow_1.png")
def play_medal_socket():
    p = Picture(104, 164)
    p.add(medal_star(p, 52, 56 + 40, 44, filled=False))
    return p


@picture("level_penal_star_1_1.png")
def row_medal_socket():
    return play_medal_socket()


# completion stars: outline centres (195, 610), (325, 640), (455, 610);
# filled centres (195, 620), (325, 630), (455, 620)
CSTAR = {1: (56, -14.0, -10), 2: (66, 0.0, 10), 3: (56, 14.0, -10)}


@family("level completed_Star_1_%d.png", (1, 2, 3))
def done_star_socket(i):
    R, rot, dy = CSTAR[i]
    w = int(R * 2 + 20)
    h = w + 20
    p = Picture(w, h)
    p.add(star_socket(p, w / 2, h / 2 + dy, R, rot))
    return p


@family("level completed_Star_2_%d.png", (1, 2, 3))
def done_star(i):
    R, rot, dy = CSTAR[i]
    w = int(R * 2 + 20)
    p = Picture(w, w)
    p.add(gold_star(p, w / 2, w / 2 + 2, R, rot))
    return p


@picture("level completed_Star_1_2_1.png")
def done_medal_socket():
    p = Picture(170, 190)
    p.add(medal_star(p, 85, 95 + 10, 62, filled=False))
    return p


@picture("level completed_Star_1_2_2.png")
def done_medal():
    p = Picture(170, 190)
    p.add(medal_star(p, 85, 95, 62))
    return p


@picture("Yallow_Smoke.png")
def smoke():
    p = Picture(48, 48)
    fill = p.radial([(0, "#fff7c0", 0.95), (0.45, "#ffd84a", 0.7), (1, "#ffb800", 0)])
    p.add(circle(24, 24, 24, fill))
    return p


# --- buttons on the puzzle screen ---------------------------------------------------------
BAR_ICONS = {1: icon_arrow_right, 2: icon_undo, 3: icon_reset, 4: icon_cart, 5: icon_bulb,
             6: icon_question}


@family("play_area_btn_%d.png", range(1, 7))
def bar_button(n):
    # The bar centres these at y 50, so their lowest 16 units lie below the
    # screen's edge: the body is drawn from y 28 up. Each label is centred at
    # (45, 110) in the button, so the buttons are 92 wide with the caption
    # band centred there. Hints (5) has its label at (25, 110) and the counter
    # "(10)" right of it, together about x -3 .. 117: that button is 120 wide
    # with the band across it (the label's first 3 units stand past any
    # picture whose corner is the button's origin).
    w = 120 if n == 5 else 92
    p = Picture(w, 132)
    top, bottom, rim, outline = PALETTES["orange"]
    sh = p.shadow(dy=3, blur=3, opacity=0.5)
    p.add(rrect(3, 3, w - 6, 101, 22, rim, extra='filter="%s"' % sh))
    p.add(rrect(3, 3, w - 6, 95, 22, p.linear([(0, top), (1, bottom)])))
    p.add(rrect(3, 3, w - 6, 101, 22, "none", outline, 2, 'opacity="0.6"'))
    # caption band (row 22 = y 110)
    bx = 5 if n == 5 else 7
    p.add(rrect(bx, 7, w - 2 * bx, 30, 13, p.linear([(0, "#fffaf0"), (1, "#f3dcae")])))
    p.add(rrect(bx, 7, w - 2 * bx, 30, 13, "none", "#b4590a", 1.5, 'opacity="0.6"'))
    gloss = p.linear([(0, "#ffffff", 0.45), (1, "#ffffff", 0)])
    p.add(rrect(10, 40, w - 20, 20, 10, gloss))
    p.add(BAR_ICONS[n](w / 2, 69, 42, "#ffffff", outline))
    return p


@picture("play_area_btn_7.png")
def words_button():
    p = Picture(96, 96)
    p.add(round_button(p, 48, 48, 42, "orange", icon_book, 0.95))
    return p


@picture("all_hide.png")
def all_found_badge():
    p = Picture(44, 44)
    p.add(circle(22, 22, 19, p.linear([(0, "#8fdb5a"), (1, "#3f8f24")]), "#ffffff", 3,
                 'filter="%s"' % p.shadow(dy=2, blur=1.5, opacity=0.5)))
    p.add(icon_check(22, 23, 26, "#ffffff", "#1f500b"))
    return p


@picture("dead_end_notice.png")
def dead_end_notice():
    # 600 x 64 parchment strip above the bottom bar; the game writes its text
    # (one line, about 26 units high) across the middle, (300, 32)
    p = Picture(600, 64)
    sh = p.shadow(dy=2, blur=2, opacity=0.45)
    p.add(rrect(3, 3, 594, 56, 28, PARCH_DARK, extra='filter="%s"' % sh))
    p.add(rrect(5, 5, 590, 52, 26, p.linear([(0, CREAM), (1, PARCH)])))
    p.add(rrect(5, 5, 590, 52, 26, "none", "#b4590a", 1.5, 'opacity="0.6"'))
    return p


@picture("back_btn.png")
def back_button():
    # 96 x 96, about 89 units across: a touch target of at least 88
    p = Picture(96, 96)
    p.add(round_button(p, 48, 48, 42, "orange", icon_arrow_left, 0.9))
    return p


@picture("HInt_qus.png")
def quest_help_button():
    p = Picture(84, 84)
    p.add(round_button(p, 42, 42, 36, "orange", icon_question, 0.85))
    return p


@picture("hidden_word_close_btn.png")
def close_button():
    # 96 x 96, about 89 units across: a touch target of at least 88
    p = Picture(96, 96)
    p.add(round_button(p, 48, 48, 42, "red", icon_cross, 0.8))
    return p


@picture("demo_video_frame.png")
def demo_video_frame():
    """The desktop stand-in's rewarded "video": a 16:9 screen with a play mark,
    drifting letter tiles and its label, so nobody takes it for a real ad."""
    p = Picture(600, 338)
    clip = p.clip_rrect(0, 0, 600, 338, 18)
    sky = p.linear([(0, "#2b6f9e"), (1, "#123553")])
    p.add(group([rrect(0, 0, 600, 338, 18, sky),
                 scatter_tiles(p, 21, (40, 30, 560, 200), 8)], 'clip-path="%s"' % clip))
    p.add(rrect(1.5, 1.5, 597, 335, 17, "none", "#ffffff", 3, 'stroke-opacity="0.6"'))
    p.add(circle(300, 150, 62, "#000000", extra='fill-opacity="0.35"'))
    p.add(icon_play(306, 150, 70))
    p.add(title_text(p, 300, 266, "Sponsored video (demo)", 34, max_w=540))
    p.add(text(300, 306, "a stand-in for a rewarded video ad", 20, "#d8e9f5"))
    return p


def chest(pic, cx, cy, s):
    h = s / 2
    parts = []
    sh = pic.shadow(dy=3, blur=2.5, opacity=0.5)
    body = pic.linear([(0, "#b8742f"), (1, "#7a4519")])
    lid = pic.linear([(0, "#d08a42"), (1, "#9a5a24")])
    parts.append(rrect(cx - h * 0.9, cy - h * 0.1, h * 1.8, h * 0.95, h * 0.1, body, "#3a1a05",
                       s * 0.035, 'filter="%s"' % sh))
    parts.append(path("M%g %g Q%g %g %g %g L%g %g Z" % (
        cx - h * 0.9, cy - h * 0.1, cx, cy - h * 0.95, cx + h * 0.9, cy - h * 0.1, cx - h * 0.9,
        cy - h * 0.1), lid, "#3a1a05", s * 0.035))
    for x in (cx - h * 0.55, cx + h * 0.55):
        parts.append(path("M%g %g L%g %g" % (x, cy - h * 0.62 + (0.1 * h if abs(x - cx) > 0
                                                                   else 0), x, cy + h * 0.85),
                          stroke="#f5b91c", sw=s * 0.07))
    parts.append(path("M%g %g L%g %g" % (cx - h * 0.9, cy - h * 0.1, cx + h * 0.9, cy - h * 0.1),
                      stroke="#f5b91c", sw=s * 0.06))
    parts.append(rrect(cx - h * 0.17, cy - h * 0.22, h * 0.34, h * 0.4, h * 0.06, "#ffd23f",
                       "#6e4700", s * 0.03))
    # coins peeking out
    for k, x in enumerate((-0.35, 0.05, 0.4)):
        parts.append(circle(cx + x * h, cy - h * 0.75 + (k % 2) * h * 0.08, h * 0.13, "#ffd23f",
                            "#b27400", s * 0.02))
    return "".join(parts)


@picture("level_aword_Box.png")
def award_box():
    p = Picture(84, 84)
    p.add(chest(p, 42, 46, 72))
    return p


@picture("back_Circle.png")
def halo():
    p = Picture(300, 300)
    rays = []
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        rays.append("M150 150 L%g %g L%g %g Z" % (150 + 150 * math.cos(a0), 150 + 150 *
                                                  math.sin(a0), 150 + 150 * math.cos(a1),
                                                  150 + 150 * math.sin(a1)))
    fill = p.radial([(0, "#fff7c0", 1), (0.55, "#ffd84a", 0.6), (1, "#ffb800", 0)])
    p.add(path(" ".join(rays), fill))
    p.add(circle(150, 150, 70, p.radial([(0, "#fffbe0", 0.9), (1, "#ffe070", 0)])))
    return p


@picture("undu_penal_1.png")
def already_found_banner():
    p = Picture(440, 104)
    p.add(ribbon(p, 220, 50, 430, 70, "ALREADY FOUND!", "orange", size=34))
    return p


def row_panel(pic, light=True):
    parts = []
    sh = pic.shadow(dy=4, blur=3, opacity=0.45)
    if light:
        parts.append(rrect(6, 4, 588, 142, 22, "#8a5228", extra='filter="%s"' % sh))
        parts.append(parchment_rect(pic, 10, 8, 580, 134, 19))
        parts.append(rrect(16, 14, 568, 122, 15, "none", PARCH_DARK, 2,
                           'stroke-dasharray="2 7" stroke-linecap="round"'))
    else:
        parts.append(rrect(6, 4, 588, 142, 22, "#4f3a2a", extra='filter="%s"' % sh))
        parts.append(rrect(10, 8, 580, 134, 19, pic.linear([(0, "#bfae95"), (1, "#a39178")])))
        parts.append(rrect(16, 14, 568, 122, 15, "none", "#8a7a62", 2,
                           'stroke-dasharray="2 7" stroke-linecap="round"'))
    return "".join(parts)


@picture("Quest_Up_Penal.png")
def quest_row():
    p = Picture(600, 150)
    p.add(row_panel(p))
    return p


@picture("Quest_Dark_Penal.png")
def quest_row_done():
    p = Picture(600, 150)
    p.add(row_panel(p, light=False))
    return p


@picture("Black_penal.png")
def row_cover():
    p = Picture(600, 150)
    # drawn at opacity 170 over a locked row: a warm dark brown rather than black
    p.add(rrect(6, 4, 588, 142, 22, "#2e1405"))
    return p


@picture("level_Wood_1.png")
def package_row():
    # title at (40, 90), text at (100, 50), lock at (460, 70), counter "07/60" at (490, 72)
    p = Picture(600, 150)
    sh = p.shadow(dy=4, blur=3, opacity=0.45)
    p.add(rrect(6, 4, 588, 142, 22, "#6b3a16", extra='filter="%s"' % sh))
    p.add(wood_rect(p, 10, 8, 580, 134, 19, "#f3d3a0", "#e2b47a", seed=71, grain="#b07a45",
                    grain_opacity=0.22))
    p.add(rrect(12, 10, 576, 130, 17, "none", "#fff2d8", 2, 'opacity="0.6"'))
    # star plaque behind the white counter
    p.add(rrect(424, 44, 156, 64, 24, p.linear([(0, "#7a4519"), (1, "#5e3214")]), "#3a1a05", 2))
    p.add(rrect(428, 47, 148, 20, 10, "#ffffff", extra='opacity="0.12"'))
    return p


@picture("level_thum.png")
def list_frame():
    p = Picture(600, 740)
    p.add(rrect(0, 0, 600, 740, 24, p.linear([(0, "#a8703e"), (1, "#8a5228")])))
    p.add(wood_grain(p, 0, 0, 600, 740, 81, "#5e3214", 0.8, opacity=0.22))
    inner = p.radial([(0, "#000000", 0), (0.75, "#000000", 0.05), (1, "#000000", 0.35)], r=0.72)
    p.add(rrect(0, 0, 600, 740, 24, inner))
    p.add(rrect(1.5, 1.5, 597, 737, 23, "none", "#3a1a05", 3, 'opacity="0.6"'))
    return p


@picture("LevelScaleLayer.png")
def big_panel():
    p = Picture(640, 800)
    p.add(panel(p, 8, 6, 624, 782, r=36, border=18, seed=91))
    # a faint emblem, seen only where no list covers the panel (the shop)
    p.add('<g opacity="0.13">%s</g>' % icon_bulb(320, 520, 300, "#b07a45", "#8a5228"))
    return p


@picture("LOCK.png")
def lock_icon():
    p = Picture(60, 68)
    p.add('<g filter="%s">%s</g>' % (p.shadow(dy=2, blur=1.5, opacity=0.5),
                                     icon_lock(30, 38, 52)))
    return p


@picture("level_LOck.png")
def big_lock():
    p = Picture(300, 340)
    glow = p.radial([(0, "#fff3c0", 0.7), (1, "#fff3c0", 0)])
    p.add(circle(150, 150, 150, glow))
    p.add('<g filter="%s">%s</g>' % (p.shadow(dy=6, blur=5, opacity=0.5),
                                     icon_lock(150, 150, 220)))
    p.add(ribbon(p, 150, 290, 290, 62, "LOCKED", "red", size=34))
    return p


# --- words list ---------------------------------------------------------------------------
@picture("hidden_word_penal.png")
def words_panel():
    p = Picture(540, 880)
    p.add(panel(p, 4, 30, 532, 846, r=34, border=16, seed=101))
    p.add(ribbon(p, 270, 52, 360, 70, "WORD LIST", "red", size=36))
    return p


@picture("hidden_word_bord.png")
def words_board():
    p = Picture(500, 680)
    p.add(rrect(0, 0, 500, 680, 24, p.linear([(0, "#6d3c1a"), (1, "#4f2a10")])))
    p.add(wood_grain(p, 0, 0, 500, 680, 111, "#2a1204", 0.7, opacity=0.25))
    p.add(rrect(2, 2, 496, 676, 22, "none", "#2a1204", 4, 'opacity="0.6"'))
    return p


def board_header(label, w, left):
    # the words list places the WORDS header's centre at x 90 and the BONUS
    # WORDS header's at x 170 of its board; both texts start at x 30 of the
    # board (`left` units into the picture), so that they line up
    p = Picture(w, 52)
    size = fit_size(label, 34, w - left - 4, 900)
    sh = p.shadow(dy=3, blur=1.5, opacity=0.7)
    p.add(text(left, 26, label, size, "#ffdd61", 900, anchor="start", stroke="#29170f", sw=6,
               extra='filter="%s"' % sh))
    return p


@picture("hidden_word_text_1.png")
def words_header():
    return board_header("WORDS", 150, 30 - (90 - 75))


@picture("hidden_word_text_2.png")
def bonus_header():
    return board_header("BONUS WORDS", 290, 30 - (170 - 145))


@picture("hidden_word_chack_Bord.png")
def entry_box():
    p = Picture(52, 54)
    p.add(rrect(4, 5, 44, 44, 10, "#fbf0d4", "#c99a5c", 3))
    p.add(rrect(8, 9, 36, 36, 7, "none", "#e6c98f", 2))
    return p


@picture("hidden_word_chack_.png")
def entry_check():
    p = Picture(44, 44)
    p.add(icon_check(22, 22, 40, "#5fc23a", "#1f500b"))
    return p


@picture("hidden_word_line.png")
def entry_line():
    p = Picture(440, 4)
    p.add(rrect(0, 0, 440, 4, 2, p.linear([(0, "#e2b47a", 0), (0.15, "#e2b47a", 0.55),
                                           (0.85, "#e2b47a", 0.55), (1, "#e2b47a", 0)],
                                          x1=0, y1=0, x2=1, y2=0)))
    return p


# --- completion panel ----------------------------------------------------------------------
DONE_W, DONE_H = 540, 580      # centred at (320, 568): x 50..590, y 278..858


def at(pic, x, y, ox=50, oy=278):
    """Design units of the screen (panel centred at (320, 568)) to picture coordinates."""
    return x - ox, pic.h - (y - oy)


@picture("level completed_penal.png")
def done_panel():
    p = Picture(DONE_W, DONE_H)
    p.add(panel(p, 6, 40, 528, 534, r=36, border=18, seed=121))
    p.add(ribbon(p, 270, 58, 430, 82, "PUZZLE SOLVED!", "red", size=38))
    # glow behind the stars
    gx, gy = at(p, 325, 625)
    p.add(circle(gx, gy, 150, p.radial([(0, "#fff6c8", 0.9), (1, "#fff6c8", 0)])))
    # attempt rows: "00" at (382, 509) and the previous count at (496, 463).
    # The two numbers stand in different columns, so the rows are framed as
    # one table: labels in one column, a dotted leader to each number's box.
    tx0, tx1, mid = 95, 545, 486
    rows = (("ATTEMPTS", (382, 509), (mid, 536)), ("LAST TIME", (496, 463), (434, mid)))
    left, top = at(p, tx0, rows[0][2][1])
    _, bottom = at(p, tx0, rows[1][2][0])
    p.add(rrect(left, top, tx1 - tx0, bottom - top, 14, "#fffaf0", "#c99a5c", 2.5,
                'fill-opacity="0.55"'))
    _, y_mid = at(p, tx0, mid)
    p.add(path("M%g %g L%g %g" % (left + 10, y_mid, left + tx1 - tx0 - 10, y_mid),
               stroke="#c99a5c", sw=1.5, extra='opacity="0.8"'))
    for label, (nx, ny), _ in rows:
        x, y = at(p, nx, ny)
        lx, _ = at(p, tx0 + 18, ny)
        p.add(text(lx, y, label, 26, BROWN, 700, anchor="start"))
        end = lx + text_width(label, 26) + 10
        p.add(path("M%g %g L%g %g" % (end, y + 2, x - 44, y + 2), stroke="#b58a55", sw=2.5,
                   extra='stroke-dasharray="0.1 8" stroke-linecap="round"'))
        p.add(rrect(x - 35, y - 22, 70, 44, 12, "#fffaf0", "#c99a5c", 2.5))
    return p


DONE_BUTTONS = {1: (icon_book, "WORDS", "blue"), 2: (icon_list, "MENU", "orange"),
                3: (icon_reset, "REPLAY", "orange"), 4: (icon_arrow_right, "NEXT", "green")}


@family("level completed_btn_%d.png", (1, 2, 3, 4))
def done_button(n):
    ic, label, pal = DONE_BUTTONS[n]
    # 100 x 124 (the buttons stand 100 apart), the circle about 89 units across
    p = Picture(100, 124)
    p.add(round_button(p, 50, 47, 42, pal, ic, 0.85))
    p.add(text(50, 110, label, fit_size(label, 21, 96), BROWN, 700))
    return p


# --- package complete panel -----------------------------------------------------------------
PKG_W, PKG_H = 560, 780        # centred at (320, 568): x 40..600, y 178..958


def package_panel(form):
    p = Picture(PKG_W, PKG_H)

    def at2(x, y):
        return x - 40, PKG_H - (y - 178)

    p.add(panel(p, 6, 30, 548, 744, r=38, border=18, seed=131 + form))
    x, y = at2(310, 906)
    p.add(ribbon(p, 262, y, 530, 86, None, "red"))
    rnd = random.Random(7 + form)
    # confetti along the edges
    for i in range(26):
        side = i % 4
        if side == 0:
            cx, cy = rnd.uniform(50, 510), rnd.uniform(110, 150)
        elif side == 1:
            cx, cy = rnd.uniform(50, 510), rnd.uniform(690, 730)
        elif side == 2:
            cx, cy = rnd.uniform(40, 80), rnd.uniform(140, 700)
        else:
            cx, cy = rnd.uniform(480, 520), rnd.uniform(140, 700)
        col = rnd.choice(["#f4795a", "#7cc6f7", "#8fdb5a", "#ffd23f", "#c59af2"])
        if rnd.random() < 0.4:
            p.add(path(star_d(cx, cy, rnd.uniform(7, 11)), col, extra='opacity="0.85"'))
        else:
            p.add('<rect x="%.1f" y="%.1f" width="10" height="5" rx="2" fill="%s" '
                  'transform="rotate(%d %.1f %.1f)" opacity="0.85"/>' % (
                      cx, cy, col, rnd.randint(0, 180), cx, cy))
    if form == 1:
        # trophy, the reward already given, and the share offer
        tx, ty = at2(320, 705)
        p.add(circle(tx, ty, 120, p.radial([(0, "#fff6c8", 0.95), (1, "#fff6c8", 0)])))
        p.add('<g filter="%s">%s</g>' % (p.shadow(dy=5, blur=4, opacity=0.45),
                                         icon_trophy(tx, ty, 170, "#ffd23f", "#8a5a00")))
        x, y = at2(320, 576)
        p.add(text(x, y, "YOU EARNED 10 HINTS!", fit_size("YOU EARNED 10 HINTS!", 34, 440),
                   BROWN, 700))
        x, y = at2(320, 360)
        p.add(text(x, y - 20, "SHARE YOUR SUCCESS", 28, BROWN2, 700))
        p.add(text(x, y + 18, "AND GET 10 MORE HINTS!", 28, BROWN2, 700))
    return p


@picture("Package_complate_1.png")
def package_panel_1():
    return package_panel(1)


@picture("Package_complate_2.png")
def package_panel_2():
    return package_panel(2)


def wide_button(label, pal, w=280, h=86, icon=None, size=None):
    p = Picture(w, h)
    p.add(pill_button(p, 4, 4, w - 8, h - 10, pal, label, icon, size=size))
    return p


@picture("Package_complate_shar_btn.png")
def share_button():
    return wide_button("SHARE", "blue", icon=icon_share)


@picture("Package_complate_next_btn.png")
def continue_button():
    return wide_button("CONTINUE", "green", icon=icon_arrow_right)


@picture("Package_complate_Level_Btn.png")
def levels_button():
    return wide_button("LEVELS", "orange", icon=icon_list)


# --- video offer -----------------------------------------------------------------------------
@picture("watch_vedio_popup.png")
def video_popup():
    # centred at (320, 568): x 80..560, y 358..778; buttons at y 425
    p = Picture(480, 420)
    p.add(panel(p, 6, 34, 468, 380, r=34, border=16, seed=141))
    p.add(ribbon(p, 240, 52, 340, 70, "FREE HINT", "red", size=36))
    p.add(icon_play(92, 190, 70, "#ffffff", "#1a5593"))
    p.add(circle(92, 190, 46, "#2f86d6", "#1a5593", 4))
    p.add(icon_play(96, 190, 50, "#ffffff", "#1a5593"))
    para, _ = paragraph(275, 188, "Watch a short video and get 1 free hint!", 30, 300)
    p.add(para)
    return p


@picture("Watch_Now_Btn.png")
def watch_button():
    return wide_button("WATCH", "green", 200, 80, icon=icon_play)


@picture("Watch_Close_Btn.png")
def watch_close_button():
    return wide_button("CLOSE", "red", 200, 80)


# --- help -------------------------------------------------------------------------------------
@picture("help_penal.png")
def help_chooser():
    # centred at (320, 568): x 70..570, y 298..838
    p = Picture(500, 540)
    p.add(panel(p, 6, 34, 488, 500, r=34, border=16, seed=151))
    p.add(ribbon(p, 250, 54, 300, 72, "HELP", "red", size=40))
    return p


@family("help_penal_item_%d.png", (1, 2))
def help_topic(n):
    label = {1: "HOW TO PLAY", 2: "BONUS & MORE"}[n]
    ic = {1: icon_question, 2: icon_star}[n]
    p = Picture(262, 76)
    p.add(pill_button(p, 3, 3, 256, 68, {1: "green", 2: "blue"}[n], label, ic, size=25,
                      icon_size=30))
    return p


HB_W, HB_H = 480, 740          # centred at (320, 568): x 80..560, y 198..938


@picture("help_second_Bord.png")
def help_board():
    p = Picture(HB_W, HB_H)
    p.add(panel(p, 2, 2, HB_W - 4, HB_H - 4, r=34, border=16, seed=161))
    return p


def help_page(title, draw, body, body_size=25):
    p = Picture(HB_W, HB_H)
    p.add(text(240, 70, title, fit_size(title, 40, 380, 900), BROWN, 900))
    p.add(path("M120 100 L360 100", stroke="#c99a5c", sw=3, extra='stroke-dasharray="2 8"'))
    draw(p)
    para, _ = paragraph(240, 520, body, body_size, 400, fill=BROWN3)
    p.add(para)
    return p


def trace_demo(p):
    letters = ["S", "T", "A", "O", "R", "E", "C", "D", "N"]
    s, x0, y0 = 76, 240 - 86, 140
    path_cells = [0, 1, 2, 4]
    centres = []
    for i in range(9):
        cx, cy = x0 + (i % 3) * 86, y0 + 43 + (i // 3) * 86
        centres.append((cx, cy))
        p.add(tile(p, cx, cy, s, None, highlight="#ffd23f" if i in path_cells else None))
    d = "M" + " L".join("%g %g" % centres[i] for i in path_cells)
    p.add(path(d, stroke="#2f86d6", sw=12, extra='opacity="0.55"'))
    p.add(circle(centres[0][0], centres[0][1], 9, "#2f86d6", extra='opacity="0.8"'))
    for i, ch in enumerate(letters):
        cx, cy = centres[i]
        p.add(text(cx, cy - 3, ch, s * 0.62, BROWN, 700))
    # the finger at the end of the trace
    fx, fy = centres[4]
    p.add(circle(fx + 24, fy + 28, 15, "#f7d2b0", "#8a5228", 3))


def words_demo(p):
    rows = [("CAT", 3), ("DOG", 0), ("BIRD", 0)]
    y = 180
    for word, shown in rows:
        n = len(word)
        s = 62
        x0 = 240 - (n * (s + 6)) / 2 + s / 2
        for k, ch in enumerate(word):
            cx = x0 + k * (s + 6)
            if k < shown or (word == "CAT"):
                p.add(tile(p, cx, y, s, ch))
            else:
                p.add(rrect(cx - s / 2, y - s / 2, s, s, 12, "#5b2b08", "#fff1d4", 3,
                            'fill-opacity="0.35"'))
        y += 76
    p.add(icon_check(380, 180, 44, "#5fc23a", "#1f500b"))


def stars_demo(p):
    rows = [("NO MISS", 4), ("1 MISS", 3), ("2 TO 14 MISSES", 2), ("15 OR MORE", 1)]
    y = 150
    for label, rating in rows:
        p.add(text(70, y, label, 24, BROWN, 700, anchor="start"))
        for i in range(3):
            cx = 300 + i * 48
            if i < min(rating, 3):
                if rating == 4 and i == 1:
                    p.add(medal_star(p, cx, y - 2, 21))
                else:
                    p.add(gold_star(p, cx, y, 21, shadow=False))
            else:
                p.add(star_socket(p, cx, y, 21))
        y += 62


def hint_demo(p):
    p.add(circle(110, 230, 70, p.radial([(0, "#fff6c8", 1), (1, "#fff6c8", 0)])))
    p.add(icon_bulb(110, 230, 110, "#ffd23f", "#8a5a00"))
    word = "BIRD"
    s = 56
    for k, ch in enumerate(word):
        cx = 218 + k * 62
        if k == 0:
            p.add('<g opacity="0.8">%s</g>' % tile(p, cx, 230, s, ch))
        else:
            p.add(rrect(cx - s / 2, 230 - s / 2, s, s, 12, "#5b2b08", "#fff1d4", 3,
                        'fill-opacity="0.35"'))


def undo_demo(p):
    for cx, ic, label, pal in ((150, icon_undo, "UNDO", "orange"),
                               (330, icon_reset, "RESET", "orange")):
        p.add(round_button(p, cx, 210, 58, pal, ic, 0.95))
        p.add(text(cx, 305, label, 30, BROWN, 900))


def bonus_demo(p):
    p.add(rrect(70, 140, 340, 200, 20, "#5e3214", "#3a1a05", 3))
    p.add(text(240, 175, "BONUS WORDS", 26, "#ffdd61", 900, stroke="#29170f", sw=5))
    for i, (w, found) in enumerate((("ACT", True), ("DOG", True), ("????", False))):
        y = 222 + i * 38
        p.add(rrect(100, y - 15, 30, 30, 6, "#fbf0d4", "#c99a5c", 2))
        if found:
            p.add(icon_check(115, y, 26, "#5fc23a", "#1f500b"))
        p.add(text(145, y, w, 26, "#ffffff", 700, anchor="start"))
    p.add(round_button(p, 360, 260, 34, "orange", icon_book, 0.95))


def quest_demo(p):
    p.add(rrect(60, 150, 360, 120, 18, PARCH, "#8a5228", 4))
    p.add(text(84, 185, "Win 20 medals", 24, BROWN3, 700, anchor="start"))
    p.add(text(84, 215, "in EASY", 20, BROWN3, 700, anchor="start"))
    p.add(rrect(84, 234, 220, 22, 11, "#3a1a05"))
    p.add(rrect(84, 234, 150, 22, 11, p.linear([(0, "#8fdb5a"), (1, "#46a524")])))
    p.add(text(194, 245, "14/20", 18, "#ffffff", 700))
    p.add(chest(p, 360, 215, 80))


def daily_demo(p):
    p.add(icon_calendar(140, 225, 130, "#ffffff", "#5e3214", day="3"))
    for k, x in enumerate((270, 350)):
        p.add(gift_box(p, x + 20, 235, 76, opened=(k == 1)))


HELP_PAGES = {
    1: ("HOW TO PLAY", trace_demo,
        "Press a letter and slide your finger over the letters next to it, in any direction, "
        "even diagonally. Slide back onto the previous letter to drop it. Lift your finger to "
        "try the word."),
    2: ("FIND THE WORDS", words_demo,
        "Only the words in the boxes below the grid clear letters: a found word flies off and "
        "the letters above it drop down. So the order matters: one word can split another."),
    3: ("STARS & ATTEMPTS", stars_demo,
        "Every word you try is an attempt, and so is a word found again after an undo (a new "
        "bonus word is not). Solve the puzzle without a miss for three stars and a medal."),
    4: ("HINTS", hint_demo,
        "Stuck? Tap HINTS to show the next letter of a word. Each hint uses one of your hints, "
        "but on puzzles you have already solved, hints are free."),
    5: ("UNDO & RESET", undo_demo,
        "Letters left that make no word? UNDO takes back the last word you found. RESET starts "
        "the puzzle again, and your attempts count from zero."),
    6: ("BONUS WORDS", bonus_demo,
        "Some puzzles also hide bonus words. Trace them on the same grid: a new one costs no "
        "attempt and clears no letters. The word list shows what is left."),
    7: ("QUESTS", quest_demo,
        "Quests are goals that earn you free hints. Tap the chest on the level screens to see "
        "them, and collect your hints when a bar is full."),
    8: ("DAILY PUZZLES", daily_demo,
        "New puzzles every day: tap the calendar on the home screen. Solve one for the first "
        "time and pick a gift box full of hints!"),
}


@family("help_second_Bord_item_%d.png", range(1, 9))
def help_item(n):
    title, draw, body = HELP_PAGES[n]
    return help_page(title, draw, body)


@picture("NEXT.png")
def next_button():
    return wide_button("NEXT", "green", 180, 84, icon=None)


@picture("PREV.png")
def prev_button():
    return wide_button("BACK", "orange", 180, 84, icon=None)


@picture("Next_help_Btn.png")
def next_arrow():
    p = Picture(104, 84)
    p.add(pill_button(p, 4, 4, 96, 74, "green", None, icon_arrow_right, icon_size=44))
    return p


# --- daily ------------------------------------------------------------------------------------
def gift_box(pic, cx, cy, s, opened=False):
    h = s / 2
    parts = []
    sh = pic.shadow(dy=4, blur=3, opacity=0.45)
    body = pic.linear([(0, "#f4795a"), (1, "#c0381b")])
    lid = pic.linear([(0, "#ff9377"), (1, "#d94a2a")])
    if opened:
        parts.append(circle(cx, cy - h * 0.3, h * 1.0, pic.radial([(0, "#fff6c8", 1),
                                                                   (1, "#fff6c8", 0)])))
    parts.append(rrect(cx - h * 0.8, cy - h * 0.25, h * 1.6, h * 1.15, h * 0.12, body, "#7a1e08",
                       s * 0.03, 'filter="%s"' % sh))
    parts.append(rrect(cx - h * 0.14, cy - h * 0.25, h * 0.28, h * 1.15, 0, "#ffd23f"))
    if opened:
        parts.append('<g transform="rotate(-28 %g %g)">%s%s</g>' % (
            cx - h * 0.9, cy - h * 0.5,
            rrect(cx - h * 0.95, cy - h * 0.95, h * 1.9, h * 0.42, h * 0.1, lid, "#7a1e08",
                  s * 0.03),
            rrect(cx - h * 0.14, cy - h * 0.95, h * 0.28, h * 0.42, 0, "#ffd23f")))
        parts.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#5e1a08"/>' % (
            cx, cy - h * 0.25, h * 0.72, h * 0.12))
    else:
        parts.append(rrect(cx - h * 0.95, cy - h * 0.62, h * 1.9, h * 0.42, h * 0.1, lid,
                           "#7a1e08", s * 0.03))
        parts.append(rrect(cx - h * 0.14, cy - h * 0.62, h * 0.28, h * 0.42, 0, "#ffd23f"))
        bow = "M%g %g Q%g %g %g %g L%g %g Z M%g %g Q%g %g %g %g L%g %g Z" % (
            cx, cy - h * 0.62, cx - h * 0.7, cy - h * 1.2, cx - h * 0.5, cy - h * 0.75, cx,
            cy - h * 0.62, cx, cy - h * 0.62, cx + h * 0.7, cy - h * 1.2, cx + h * 0.5,
            cy - h * 0.75, cx, cy - h * 0.62)
        parts.append(path(bow, "#ffd23f", "#b27400", s * 0.03))
    return "".join(parts)


@picture("daily_bouns_box.png")
def gift_closed():
    p = Picture(150, 150)
    p.add(gift_box(p, 75, 82, 130))
    return p


@picture("daily_bouns_box_1.png")
def gift_open():
    p = Picture(150, 150)
    p.add(gift_box(p, 75, 82, 130, opened=True))
    return p


@family("gift_hint_%d.png", range(1, 6))
def gift_hint(n):
    p = Picture(110, 110)
    p.add(circle(55, 55, 54, p.radial([(0, "#fff6c8", 1), (1, "#fff6c8", 0)])))
    p.add(icon_bulb(50, 54, 78, "#ffd23f", "#8a5a00"))
    p.add(circle(82, 80, 22, p.linear([(0, "#8fdb5a"), (1, "#3f8f24")]), "#ffffff", 3))
    p.add(text(82, 80, "%d" % n, 28, "#ffffff", 900, stroke="#1f500b", sw=4))
    return p


@family("gift_hint_labal_%d.png", range(1, 6))
def gift_label(n):
    label = "+%d HINT%s" % (n, "" if n == 1 else "S")
    p = Picture(300, 64)
    p.add(title_text(p, 150, 32, label, 46, max_w=290, fill="#ffdd61", outline="#5b2b08"))
    return p


@picture("gift_hint_labal_get.png")
def collect_button():
    return wide_button("COLLECT", "green", 240, 84)


@picture("daily_bouns_labal_1.png")
def pick_gift_label():
    p = Picture(300, 60)
    p.add(ribbon(p, 150, 28, 296, 46, "PICK A GIFT BOX!", "orange", size=22))
    return p


@picture("daily_bouns_labal.png")
def reward_ribbon():
    p = Picture(470, 100)
    p.add(ribbon(p, 235, 46, 460, 76, None, "red"))
    return p


@picture("daily_level_board.png")
def daily_board():
    # centred at (320, 568): x 70..570, y 238..898; buttons at 580, 450, 320 (116 high)
    p = Picture(500, 660)
    p.add(panel(p, 6, 30, 488, 622, r=34, border=16, seed=171))
    p.add(ribbon(p, 250, 50, 380, 74, "DAILY PUZZLES", "red", size=36))
    p.add(text(250, 134, "NEW PUZZLES EVERY DAY", 24, BROWN2, 700))
    return p


@family("daily_level_%d.png", (1, 2, 3))
def daily_button(n):
    # 440 x 116; stars at x 250..400, the lock at x 300
    p = Picture(440, 116)
    sh = p.shadow(dy=4, blur=3, opacity=0.45)
    p.add(rrect(4, 4, 432, 106, 24, "#6b3a16", extra='filter="%s"' % sh))
    p.add(wood_rect(p, 8, 8, 424, 96, 21, "#f3d3a0", "#e2b47a", seed=180 + n, grain="#b07a45",
                    grain_opacity=0.22))
    p.add(icon_calendar(52, 56, 58, "#ffffff", "#5e3214", day=str(n)))
    p.add(text(92, 58, "PUZZLE %d" % n, 30, BROWN, 900, anchor="start"))
    return p


@picture("daily_level_black.png")
def daily_cover():
    p = Picture(440, 116)
    p.add(rrect(4, 4, 432, 106, 24, "#2e1405"))
    return p


@picture("daily_set.png")
def daily_badge():
    p = Picture(38, 38)
    p.add(circle(19, 19, 16, p.linear([(0, "#f4795a"), (1, "#c0381b")]), "#ffffff", 3,
                 'filter="%s"' % p.shadow(dy=2, blur=1.5, opacity=0.5)))
    p.add(path(star_d(19, 20, 9), "#ffffff"))
    return p


DAILY_LOCK_TEXT = {
    2: "Daily puzzle 2 opens when you complete Learner in NORMAL.",
    3: "Daily puzzle 3 opens when you complete Learner and Moderator in HARD.",
}


@family("daily_lock_%d.png", (2, 3))
def daily_lock(n):
    # centred at (320, 568): x 80..560, y 378..758; OK button at (315, 443)
    p = Picture(480, 380)
    p.add(panel(p, 6, 30, 468, 344, r=32, border=16, seed=190 + n))
    p.add(ribbon(p, 240, 48, 300, 68, "LOCKED", "red", size=34))
    p.add(icon_lock(86, 170, 84))
    para, _ = paragraph(280, 172, DAILY_LOCK_TEXT[n], 27, 300)
    p.add(para)
    return p


@picture("daily_lock_ok_btn.png")
def ok_button():
    return wide_button("OK", "green", 180, 80)


# --- home -------------------------------------------------------------------------------------
HOME_ICONS = {1: icon_gear, 2: icon_gamepad, 3: icon_thumb, 4: icon_share, 5: icon_trophy,
              6: icon_cart, 7: icon_gift}


@family("main_screen_btn_%d.png", range(1, 8))
def home_button(n):
    # about 89 units across: a touch target of at least 88
    p = Picture(96, 96)
    p.add(round_button(p, 48, 46, 42, "orange", HOME_ICONS[n], 1.02))
    return p


@picture("main_screen_btn_8.png")
def daily_home_button():
    p = Picture(100, 100)
    p.add(round_button(p, 50, 50, 42, "red", None))
    p.add(icon_calendar(50, 48, 46, "#ffffff", "#661606", day=None))
    p.add(path(star_d(50, 55, 11), "#f2941b", "#b4590a", 2))
    return p


# The home screen places the tile row's picture at x 270 and the ribbon's at
# x 370; each picture draws its content 50 units off its own centre so that
# both look centred on the screen (x 320).
@picture("main_screen_title_1.png")
def home_logo():
    p = Picture(640, 130)
    p.add(logo_tiles(p, 320 + 50, 64, "QUILLIMAR", 56, gap=3))
    return p


@picture("main_screen_title.png")
def home_tagline():
    p = Picture(560, 100)
    p.add(ribbon(p, 280 - 50, 48, 440, 72, "WORD SEARCH", "red", size=40))
    return p


@picture("mainscreen_play.png")
def play_button():
    p = Picture(290, 124)
    p.add(pill_button(p, 6, 6, 278, 110, "green", "PLAY", icon_play, size=56, icon_size=52))
    return p


@family("level_%d.png", (1, 2, 3))
def package_button(n):
    # 270 x 104; the white progress text sits at (207, 57)
    p = Picture(270, 104)
    top, bottom, rim, outline = PALETTES[PACKAGE_PALETTE[n]]
    body, (fx, fy, fw, fh) = button_body(p, 4, 4, 262, 94, PACKAGE_PALETTE[n], r=30)
    p.add(body)
    label = PACKAGE_NAMES[n]
    p.add(title_text(p, 88, 44, label, fit_size(label, 34, 128, 900), outline=outline))
    p.add(rrect(166, 20, 84, 50, 18, "#2a1204", extra='opacity="0.45"'))
    return p


@picture("play_popup.png")
def services_panel():
    # centred at (320, 568): x 70..570, y 238..898
    p = Picture(500, 660)
    p.add(panel(p, 6, 34, 488, 620, r=34, border=16, seed=201))
    p.add(ribbon(p, 250, 54, 340, 74, "PLAY GAMES", "red", size=36))
    return p


def service_button(label, pal, ic):
    p = Picture(360, 104)
    p.add(pill_button(p, 4, 4, 352, 94, pal, label, ic, size=32, icon_size=44))
    return p


@picture("Sign-in_Btn.png")
def sign_in():
    return service_button("SIGN IN", "green", icon_gamepad)


@picture("Sign-Out_Btn.png")
def sign_out():
    return service_button("SIGN OUT", "grey", icon_gamepad)


@picture("achivements_btn.png")
def achievements_button():
    return service_button("ACHIEVEMENTS", "orange", icon_trophy)


@picture("laderboard_btn.png")
def leaderboards_button():
    return service_button("LEADERBOARDS", "blue", icon_podium)


# --- package screen -------------------------------------------------------------------------
UNLOCK_TEXT = {
    2: ("NORMAL", "Complete Learner in EASY to unlock NORMAL."),
    3: ("HARD", "Complete Learner and Moderator in NORMAL to unlock HARD."),
    4: ("EXTREME", "Complete the first five stages of HARD to unlock EXTREME."),
    5: ("VARIETY", "Complete Learner in EXTREME to unlock VARIETY."),
}


@family("unlock_level_%d.png", (2, 3, 4, 5))
def unlock_panel(n):
    # centred at (320, 568): x 90..550, y 338..798; close at (523, 775)
    name, body = UNLOCK_TEXT[n]
    p = Picture(460, 460)
    p.add(panel(p, 6, 30, 448, 424, r=32, border=16, seed=210 + n))
    p.add(ribbon(p, 222, 50, 330, 70, "%s IS LOCKED" % name, "red", size=30))
    p.add(icon_lock(230, 160, 90))
    para, _ = paragraph(230, 262, body, 28, 360)
    p.add(para)
    return p


@family("unlock_level_back_bord_%d.png", (2, 3, 4, 5))
def unlock_jump(n):
    return wide_button("GO TO %s" % PACKAGE_NAMES[n - 1], "green", 300, 86, icon=icon_arrow_left)


@family("level_1_text_%d.png", range(1, 6))
def package_badge(n):
    p = Picture(130, 52)
    label = PACKAGE_NAMES[n]
    body, _ = button_body(p, 3, 3, 124, 46, PACKAGE_PALETTE[n], r=16, depth=5)
    p.add(body)
    p.add(title_text(p, 65, 23, label, fit_size(label, 26, 108, 900),
                     outline=PALETTES[PACKAGE_PALETTE[n]][3]))
    return p


# --- settings -------------------------------------------------------------------------------
@picture("blank_POPUP.png")
def settings_panel():
    # centred at (320, 568): x 70..570, y 268..868; title at 805
    p = Picture(500, 600)
    p.add(panel(p, 6, 30, 488, 564, r=34, border=16, seed=221))
    p.add(ribbon(p, 250, 63, 360, 78, None, "red"))
    return p


SETTING_ITEMS = {1: ("SOUND", icon_speaker), 2: ("HELP", icon_question), 3: ("RATE US", icon_star)}


@family("srtting_item_%d.png", (1, 2, 3))
def setting_item(n):
    label, ic = SETTING_ITEMS[n]
    p = Picture(360, 124)
    sh = p.shadow(dy=4, blur=3, opacity=0.45)
    p.add(rrect(4, 6, 352, 112, 26, "#6b3a16", extra='filter="%s"' % sh))
    p.add(wood_rect(p, 8, 10, 344, 102, 23, "#f3d3a0", "#e2b47a", seed=230 + n, grain="#b07a45",
                    grain_opacity=0.22))
    p.add(round_button(p, 56, 60, 32, "orange", ic, 0.8))
    p.add(text(104, 61, label, 36, BROWN, 900, anchor="start"))
    if n == 1:
        # the check box; the check mark is drawn at (284, 64)
        p.add(rrect(284 - 28, 60 - 28, 56, 56, 12, "#fffaf0", "#8a5228", 4))
    return p


@picture("srtting_item_rigth.png")
def setting_check():
    p = Picture(64, 64)
    p.add(icon_check(34, 30, 56, "#5fc23a", "#1f500b"))
    return p


# --- shop -----------------------------------------------------------------------------------
@picture("Shop_Box_1.png")
def shop_box():
    # title "Hints X 1" at (270, 77), "Watch Video" at (482, 75)
    p = Picture(580, 150)
    sh = p.shadow(dy=5, blur=4, opacity=0.45)
    p.add(rrect(4, 6, 572, 138, 26, "#6b3a16", extra='filter="%s"' % sh))
    p.add(parchment_rect(p, 9, 11, 562, 128, 22))
    p.add(circle(82, 74, 52, p.radial([(0, "#fff3b0", 1), (1, "#fff3b0", 0)])))
    p.add(icon_bulb(82, 76, 84, "#ffd23f", "#8a5a00"))
    body, _ = button_body(p, 404, 24, 156, 104, "gold", r=22)
    p.add(body)
    return p


@picture("Hint_Popup_Shop.png")
def hint_balance_box():
    # the white count at (100, 34)
    p = Picture(150, 68)
    sh = p.shadow(dy=3, blur=2.5, opacity=0.45)
    p.add(rrect(4, 6, 142, 56, 28, p.linear([(0, "#7a4519"), (1, "#5e3214")]), "#3a1a05", 2.5,
                'filter="%s"' % sh))
    p.add(circle(34, 34, 30, p.linear([(0, "#fff09a"), (1, "#f5b91c")]), "#b27400", 3))
    p.add(icon_bulb(34, 35, 40, "#ffffff", "#8a5a00"))
    return p


# --- quests ---------------------------------------------------------------------------------
@picture("Q_count.png")
def quest_count():
    # 270 x 120, the white text "05/20" at (135, 60)
    p = Picture(270, 120)
    sh = p.shadow(dy=3, blur=3, opacity=0.5)
    p.add(rrect(10, 24, 250, 72, 36, p.linear([(0, "#7a4519"), (1, "#5e3214")]), "#3a1a05", 3,
                'filter="%s"' % sh))
    p.add(rrect(16, 28, 238, 24, 12, "#ffffff", extra='opacity="0.12"'))
    return p


@picture("level_penal_box_1.png")
def quest_bar():
    p = Picture(200, 48)
    p.add(rrect(0, 2, 200, 44, 22, "#3a1a05"))
    p.add(rrect(3, 5, 194, 38, 19, p.linear([(0, "#2a1204"), (1, "#5e3214")])))
    return p


@picture("green_Box.png")
def quest_bar_fill():
    p = Picture(200, 38)
    p.add(rrect(0, 0, 200, 38, 19, p.linear([(0, "#8fdb5a"), (1, "#3f8f24")])))
    p.add(rrect(10, 5, 180, 10, 5, "#ffffff", extra='opacity="0.4"'))
    return p


@picture("yellow_box.png")
def claim_box():
    p = Picture(130, 60)
    body, _ = button_body(p, 3, 3, 124, 54, "orange", r=20, depth=6)
    p.add(body)
    return p


@picture("Q_Help_popup.png")
def quest_help():
    # centred at (320, 568): x 60..580, y 198..938; OK button at (308, 250)
    p = Picture(520, 740)
    p.add(panel(p, 6, 30, 508, 704, r=34, border=16, seed=241))
    p.add(ribbon(p, 260, 50, 330, 72, "QUESTS", "red", size=38))
    p.add(chest(p, 260, 170, 120))
    items = [
        "Quests are goals that earn you free hints.",
        "Tap a quest to read it. LET'S GO takes you where you can play it.",
        "When its bar is full, the quest shows GET!: tap it to collect your hints.",
    ]
    y = 300
    for s in items:
        ls = wrap(s, 26, 400)
        p.add(circle(48, y - 2, 7, "#f2941b"))
        p.add(lines_text(66, y, ls, 26, BROWN3, 700, anchor="start"))
        y += len(ls) * 34 + 30
    return p


@picture("Q_popup.png")
def quest_detail():
    # centred at (320, 568): x 80..560, y 308..828; close at (550, 805)
    p = Picture(480, 520)
    p.add(panel(p, 6, 30, 468, 484, r=34, border=16, seed=251))
    p.add(ribbon(p, 235, 50, 300, 70, "QUEST", "red", size=36))
    return p


@picture("Q_pop_Box.png")
def quest_detail_box():
    p = Picture(420, 230)
    p.add(rrect(2, 2, 416, 226, 22, "#fffaf0", "#c99a5c", 3))
    p.add(rrect(10, 10, 400, 210, 16, "none", PARCH_DARK, 2,
                'stroke-dasharray="2 7" stroke-linecap="round"'))
    return p


@picture("Q_pop_Box1.png")
def quest_reward_box():
    p = Picture(500, 540)
    p.add(panel(p, 6, 6, 488, 528, r=34, border=16, seed=261))
    return p


def go_button(active):
    if active:
        return wide_button("LET'S GO!", "green", 270, 86, icon=icon_arrow_right)
    p = Picture(270, 86)
    body, (fx, fy, fw, fh) = button_body(p, 4, 4, 262, 76, "grey")
    p.add(body)
    p.add(icon_lock(fx + 52, fy + fh / 2 + 2, 38))
    p.add(title_text(p, fx + 150, fy + fh / 2, "LOCKED", 32, outline="#4a433a"))
    return p


@picture("GO-TO-THISE-MODE.png")
def go_mode():
    return go_button(True)


@picture("GO-TO-THISE-LEVEL.png")
def go_level():
    return go_button(True)


@picture("GO-TO-THISE-MODE_1.png")
def go_mode_locked():
    return go_button(False)


@picture("GO-TO-THISE-LEVEL_1.png")
def go_level_locked():
    return go_button(False)


# --- rendering --------------------------------------------------------------------------------
def main(argv):
    out_dir, svg_dir = argv[1], argv[2]
    only = set(argv[3:])
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    bold = os.path.join(root, "assets", "fonts", "LeagueSpartan-Bold.otf")
    black = os.environ.get("QUILLIMAR_TITLE_FONT", bold)
    K.load_fonts(bold, black if os.path.exists(black) else bold)
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(svg_dir, exist_ok=True)
    names = sorted(PICTURES) if not only else sorted(only)
    for name in names:
        pic = PICTURES[name]()
        svg_path = os.path.join(svg_dir, name[:-4] + ".svg")
        with open(svg_path, "w") as f:
            f.write(pic.svg())
        subprocess.run(["rsvg-convert", "-o", os.path.join(out_dir, name), svg_path], check=True)
    print("%d pictures" % len(names))


if __name__ == "__main__":
    main(sys.argv)
