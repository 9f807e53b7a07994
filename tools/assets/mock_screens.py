#!/usr/bin/env python3
"""Composes the pictures into stand-in screens (640 x 1136 design units) at the
positions the screens use, to review sizes, readability and fit before the
game can render itself: mock_screens.py PICTURES_DIR OUT_DIR.

Each screen is a list of sprites and texts in design units (origin bottom
left); a child is placed in its parent's space like the game does."""

import base64
import os
import struct
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgkit as K  # noqa: E402

W, H = 640, 1136
PIC = ""


def size_of(name):
    with open(os.path.join(PIC, name), "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def data_uri(name):
    with open(os.path.join(PIC, name), "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


class Node:
    """A sprite (picture) or label placed at a point of its parent's space."""

    def __init__(self, x, y, name=None, scale=1.0, sx=None, sy=None, opacity=1.0, anchor=(0.5, 0.5),
                 text=None, size=30, color="#ffffff", flip=False, shadow=False, font_anchor="middle",
                 rot=0):
        self.x, self.y, self.name = x, y, name
        self.sx = sx if sx is not None else scale
        self.sy = sy if sy is not None else scale
        self.opacity, self.anchor = opacity, anchor
        self.text, self.size, self.color = text, size, color
        self.flip, self.shadow, self.font_anchor, self.rot = flip, shadow, font_anchor, rot
        self.children = []
        if name:
            self.w, self.h = size_of(name)
        elif text is not None:
            self.w = K.text_width(text, size) if text else 0
            self.h = size * 1.2
        else:
            self.w = self.h = 0

    def add(self, *kids):
        self.children.extend(kids)
        return self


def render(nodes, out, w=W, h=H):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d"><rect width="100%%" height="100%%" fill="#000"/>' % (w, h)]

    def emit(node):
        # node space: origin at its bottom-left corner, y up; converted by the
        # enclosing transform (which flips y once at the root).
        out = []
        tr = "translate(%g %g) rotate(%g) scale(%g %g) translate(%g %g)" % (
            node.x, node.y, -node.rot, node.sx * (-1 if node.flip else 1), node.sy,
            -node.anchor[0] * node.w, -node.anchor[1] * node.h)
        out.append('<g transform="%s" opacity="%g">' % (tr, node.opacity))
        if node.name:
            out.append('<image x="0" y="0" width="%d" height="%d" transform="translate(0 %d) '
                       'scale(1 -1)" xlink:href="%s"/>' % (node.w, node.h, node.h,
                                                          data_uri(node.name)))
        elif node.text:
            shadow = ""
            if node.shadow:
                shadow = K.esc(node.text)
                out.append('<g transform="translate(-2 -1)"><text x="%g" y="0" '
                           'font-family="%s" font-weight="700" font-size="%g" fill="#000" '
                           'text-anchor="%s" transform="translate(0 %g) scale(1 -1)">%s</text>'
                           '</g>' % (node.w / 2 if node.font_anchor == "middle" else 0,
                                     K.FONT_FAMILY, node.size, node.font_anchor,
                                     node.h / 2 - K.FONTS[700].cap(node.size) / 2, shadow))
            out.append('<text x="%g" y="0" font-family="%s" font-weight="700" font-size="%g" '
                       'fill="%s" text-anchor="%s" transform="translate(0 %g) scale(1 -1)">%s'
                       '</text>' % (node.w / 2 if node.font_anchor == "middle" else 0,
                                    K.FONT_FAMILY, node.size, node.color, node.font_anchor,
                                    node.h / 2 - K.FONTS[700].cap(node.size) / 2,
                                    K.esc(node.text)))
        for c in node.children:
            out.append(emit(c))
        out.append("</g>")
        return "".join(out)

    parts.append('<g transform="translate(0 %d) scale(1 -1)">' % h)
    for n in nodes:
        parts.append(emit(n))
    parts.append("</g></svg>")
    svg = out[:-4] + ".svg"
    with open(svg, "w") as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", "-o", out, svg], check=True)


def layer(x=0, y=0, scale=1.0):
    n = Node(x, y, scale=scale, anchor=(0, 0))
    return n


BROWN = "#5b2b08"
BROWN2 = "#7d3516"
BROWN3 = "#662f11"


def bar_button(n, x, y, label, opacity=1.0, counter=None):
    b = Node(x, y, "play_area_btn_%d.png" % n, opacity=opacity)
    lx = 25 if n == 5 else 45
    lab = Node(lx, 110, text=label, size=25, color=BROWN)
    if counter is not None:
        lab.add(Node(100, 14, text="(%02d)" % counter, size=25, color=BROWN))
    b.add(lab)
    return b


def puzzle_screen(grid, words, found=(), hinted=None, preview="", stars=0, selected=()):
    nodes = [Node(320, 568, "Setting_Bg.png"), Node(320, 1076, "LevelUPScreen.png")]
    board = layer()
    board.add(Node(320, 600, "penal_area_box_1.png"), Node(320, 600, "penal_area_box.png"))
    N = int(len(grid) ** 0.5)
    pw, ph, bw = 524, 520, 270
    for k, ch in enumerate(grid):
        r, c = k // N, k % N
        x = (c + 0.5) * pw / N + 58
        y = ph - (r + 0.5) * ph / N + 340
        sel = k in selected
        s = pw / N / bw - (0.03 if sel else 0)
        if ch == ".":
            continue
        t = Node(x, y, "main_box_paly.png", scale=s, opacity=150 / 255 if sel else 1.0)
        t.add(Node(135, 135, "alfabate_main_%d.png" % (ord(ch) - 64)))
        board.add(t)
    # word boxes
    per_row = {2: 4, 3: 9, 4: 10, 5: 10, 6: 14, 7: 14, 8: 16}[N]
    rows = []
    i = 0
    while i < len(words):
        if i + 1 < len(words) and len(words[i]) + len(words[i + 1]) <= per_row:
            rows.append([i, i + 1])
            i += 2
        else:
            rows.append([i])
            i += 1
    scale = min((pw / per_row) / 270, (225 / len(rows)) / 270)
    bwid = bh = 270 * scale
    gap = 10 / len(rows)
    for r, row in enumerate(rows):
        nlet = sum(len(words[j]) for j in row)
        x = 320 - nlet * bwid / 2 + bwid / 2 - nlet * 5 / 2
        y = 222 + len(rows) * (gap + bh) / 2 - bh / 2 - r * (gap + bh)
        for wi, j in enumerate(row):
            if wi == 1:
                x += 20
            for m, ch in enumerate(words[j]):
                shown = j in found or (hinted and m < hinted.get(j, 0))
                op = 200 / 255 if (hinted and m < hinted.get(j, 0) and j not in found) else 1.0
                box = Node(x, y, "main_box_paly.png" if shown else "mini_Box.png", scale=scale,
                           opacity=op)
                if shown:
                    box.add(Node(135, 135, "alfabate_main_%d.png" % (ord(ch) - 64)))
                board.add(box)
                x += bwid + 5
    nodes.append(board)
    nodes.append(Node(320, 1086, text="Intelligent 20", size=60, color=BROWN))
    nodes.append(Node(68, 966, "level_1_text_3.png"))
    for i, (x, yo, ys) in enumerate(((480, 955, 945), (540, 970, 960), (600, 955, 945))):
        medal = stars == 4 and i == 1
        nodes.append(Node(x, yo, "play_Star_sadow_1.png" if medal else "play_Star_sadow.png",
                          scale=0.5))
        if stars and i < min(stars, 3):
            nodes.append(Node(x, ys, "play_Star_1.png" if medal else "play_Star.png", scale=0.5))
    nodes.append(Node(56, 1075, "back_btn.png"))
    first = ("Next" if stars else "Help", 1 if stars else 6)
    nodes.append(bar_button(first[1], 75, 50, first[0]))
    nodes.append(bar_button(2, 195, 50, "Undo", opacity=150 / 255))
    nodes.append(bar_button(3, 315, 50, "Reset"))
    nodes.append(bar_button(4, 435, 50, "Shop"))
    nodes.append(bar_button(5, 555, 50, "Hints", counter=7))
    nodes.append(Node(575, 1075, "play_area_btn_7.png").add(Node(77, 80, "all_hide.png")))
    # preview row at y 905
    px = 250
    prev = []
    for k, ch in enumerate(preview):
        for p in prev:
            p.x = int(p.x - 7.5)
        lw = 270  # the letter picture's own width
        x = int(px + lw / 6) if not prev else int(prev[-1].x + lw / 6)
        n = Node(x, 905, "alfabate_main_%d.png" % (ord(ch) - 64), sx=(pw / 10) / 270,
                 sy=(ph / 10) / 270)
        prev.append(n)
        px = x
    nodes.extend(prev)
    return nodes


def popup(*items, backdrop_scale=1.0):
    lay = layer()
    lay.add(Node(320, 568, "blank_bg.png", scale=backdrop_scale), *items)
    return lay


def completion(stars):
    base = puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"], found=(0, 1, 2, 3),
                         stars=stars)
    panel = [Node(320, 568, "blank_bg.png", scale=1.5), Node(320, 568, "level completed_penal.png")]
    for i, (x, y) in enumerate(((160, 375), (260, 375), (360, 375), (460, 375)), 1):
        panel.append(Node(x, y, "level completed_btn_%d.png" % i))
    panel.append(Node(382, 509, text="05", size=40, color="#255c1a"))
    panel.append(Node(496, 463, text="06", size=40, color="#7b3d21"))
    outl = ((195, 610), (325, 640), (455, 610))
    fill = ((195, 620), (325, 630), (455, 620))
    for i in range(min(stars, 3)):
        medal = stars == 4 and i == 1
        panel.append(Node(*outl[i], name="level completed_Star_1_2_1.png" if medal
                          else "level completed_Star_1_%d.png" % (i + 1)))
        panel.append(Node(*fill[i], name="level completed_Star_1_2_2.png" if medal
                          else "level completed_Star_2_%d.png" % (i + 1)))
    return base + [layer().add(*panel)]


def home():
    n = [Node(320, 568, "main_screen_bg.png"), Node(318, 95, "Button_Penal.png")]
    for i, x in enumerate((55, 160, 265, 370, 475, 580), 1):
        n.append(Node(x, 105, "main_screen_btn_%d.png" % i))
    n.append(Node(580, 1070, "main_screen_btn_8.png").add(Node(80, 75, "daily_set.png")))
    for i, (x, y) in enumerate(((155, 365), (490, 365), (310, 255)), 1):
        n.append(Node(x, y, "level_%d.png" % i).add(Node(207, 57, text="%d/8" % (i - 1),
                                                         size=33)))
    n.append(Node(370, 795, "main_screen_title.png"))
    n.append(Node(270, 950, "main_screen_title_1.png"))
    n.append(Node(320, 525, "mainscreen_play.png"))
    return n


def daily_panel():
    lay = popup(Node(320, 568, "daily_level_board.png"), Node(555, 860, "hidden_word_close_btn.png"))
    for k, y in enumerate((580, 450, 320), 1):
        b = Node(320, y, "daily_level_%d.png" % k)
        if k == 1:
            for i, x in enumerate((250, 325, 400)):
                b.add(Node(x, 70, "level_penal_star_1_1.png" if i == 1 else "level_penal_star.png",
                           scale=0.5))
                b.add(Node(x, 60, "level_penal_star_1_2.png" if i == 1 else "level_penal_star_1.png",
                           scale=0.5))
        else:
            b.add(Node(300, 65, "LOCK.png", anchor=(0, 0.5)))
            b.add(Node(220, 58, "daily_level_black.png", opacity=170 / 255))
        lay.add(b)
    return home() + [lay]


def daily_lock():
    return daily_panel() + [popup(Node(320, 568, "daily_lock_3.png"),
                                  Node(315, 443, "daily_lock_ok_btn.png"))]


def services():
    return home() + [popup(Node(320, 568, "play_popup.png"), Node(325, 722, "Sign-in_Btn.png"),
                           Node(317, 533, "achivements_btn.png"),
                           Node(317, 350, "laderboard_btn.png"),
                           Node(555, 865, "hidden_word_close_btn.png"))]


def list_screen(title, rows_fn, award=True, quest=False):
    n = [Node(320, 568, "Setting_Bg.png"), Node(320, 1076, "LevelUPScreen.png"),
         Node(320, 510, "LevelScaleLayer.png"), Node(55, 1075, "back_btn.png")]
    if quest:
        n += [Node(574, 1075, "HInt_qus.png"),
              Node(315, 930, "Q_count.png").add(Node(135, 60, text="03/20", size=35)),
              Node(235, 932, "back_Circle.png", scale=0.32, opacity=150 / 255),
              Node(230, 934, "level_aword_Box.png")]
    elif award:
        n += [Node(570, 1075, "back_Circle.png", scale=0.35), Node(574, 1075, "level_aword_Box.png")]
    n.append(Node(310, 1080, text=title, size=60 if not quest else 50, color=BROWN))
    frame = Node(320, 507, "level_thum.png")
    rows_fn(frame)
    n.append(frame)
    return n


def package_rows(frame):
    titles = ["Learner", "Moderator", "Smart", "Intelligent", "Brillient"]
    top = 740
    for i, t in enumerate(titles):
        locked = i >= 2
        row = Node(300, top - 75 - i * 160, "level_Wood_1.png", opacity=200 / 255 if locked else 1)
        row.add(Node(40, 90, text=t, size=50, color=BROWN2, anchor=(0, 0.5)))
        row.add(Node(100, 50, text="20 puzzles", size=30, color=BROWN2))
        if locked:
            row.add(Node(460, 70, "LOCK.png", anchor=(0, 0.5)))
        else:
            row.add(Node(490, 72, text="%02d/60" % (57 - i * 50), size=34))
        frame.add(row)


def puzzle_rows(frame):
    top = 740
    grid = "CATSDOGRABITEWEN"
    for i in range(5):
        row = Node(300, top - 75 - i * 170, "Quest_Up_Penal.png")
        row.add(Node(148, 96, text="Level %d" % (i + 1), size=45, color=BROWN3, anchor=(0, 0.5)))
        mini = Node(83, 76, "penal_area_box.png", sx=0.17, sy=0.15)
        N = 4 if i != 1 else 8
        g = (grid * 4)[:N * N]
        for k, ch in enumerate(g):
            c, r = k % N, k // N
            cell = Node((524 - 10) / N * (c + 0.5) + 5, 520 - 520 / N * (r + 0.5), "mini_Box1.png",
                        scale=(524 / N) / 270)
            cell.add(Node(135, 135, text=ch, size=180, color=BROWN))
            mini.add(cell)
        row.add(mini)
        if i < 2:
            row.add(Node(148, 56, text="Solved", size=20, color=BROWN3, anchor=(0, 0.5)))
            for s, (x, yb, yf) in enumerate(((400, 65, 55), (460, 80, 70), (520, 65, 55))):
                medal = i == 0 and s == 1
                row.add(Node(x, yb, "level_penal_star_1_1.png" if medal else "level_penal_star.png",
                             scale=0.5))
                row.add(Node(x, yf, "level_penal_star_1_2.png" if medal else "level_penal_star_1.png",
                             scale=0.5))
        elif i == 2:
            for x, yb in ((400, 65), (460, 80), (520, 65)):
                row.add(Node(x, yb, "level_penal_star.png", scale=0.5))
        else:
            row.add(Node(427, 75, "LOCK.png", anchor=(0, 0.5)))
        frame.add(row)
        if i > 2:
            frame.add(Node(300, top - 75 - i * 170, "Black_penal.png", opacity=170 / 255))


def quest_rows(frame):
    top = 740
    data = [("Win 20 medals", "in EASY", "Solve puzzles without a miss", 20, 20),
            ("Find the bonus words", "of Learner 12", "in EASY", 3, 7),
            ("Collect 400 stars", "in EASY", "", 121, 400)]
    for i, (a, b, c, cnt, tgt) in enumerate(data):
        row = Node(300, top - 75 - i * 160, "Quest_Up_Penal.png")
        row.add(Node(30, 112, text=a, size=25, color=BROWN3, anchor=(0, 0.5)))
        row.add(Node(30, 80, text=b, size=22, color=BROWN3, anchor=(0, 0.5)))
        row.add(Node(30, 48, text=c, size=20, color=BROWN3, anchor=(0, 0.5)))
        bar = Node(434, 86, "level_penal_box_1.png")
        bar.add(Node(0, 24, "green_Box.png", sx=min(1, cnt / tgt), sy=1, anchor=(0, 0.5)))
        row.add(bar)
        row.add(Node(517, 87, "level_aword_Box.png"))
        if cnt >= tgt:
            row.add(Node(434, 40, "yellow_box.png").add(Node(65, 30, text="GET!", size=30)))
        else:
            row.add(Node(410, 86, text="%d/%d" % (cnt, tgt), size=30 if tgt < 100 else 20))
        frame.add(row)
    row = Node(300, top - 75 - 3 * 160, "Quest_Dark_Penal.png")
    row.add(Node(30, 100, text="Win a medal in EASY", size=28, color=BROWN3, anchor=(0, 0.5),
                 opacity=150 / 255))
    row.add(Node(517, 75, "daily_bouns_box_1.png", opacity=150 / 255, scale=0.8))
    row.add(Node(562, 124, "all_hide.png"))
    frame.add(row)


def words_list():
    lay = popup(Node(320, 568, "hidden_word_penal.png"))
    board = Node(316, 496, "hidden_word_bord.png")
    W_, H_ = ["CAT", "DOG", "BIRD", "FISH"], ["ACT", "GOD", "TAC"]
    rows = (len(W_) + 1) // 2 + (len(H_) + 1) // 2
    yrun = 50 + 80 * (rows + 2)
    off = 680 - yrun
    T = yrun - 35
    for k in range(rows + 2):
        board.add(Node(220 + 30, 50 + 80 * k + 2 + off, "hidden_word_line.png"))
    board.add(Node(90, T + off, "hidden_word_text_1.png"),
              Node(226, T + off, text="2 / 4", size=35, color="#ffdd61"))
    y = T
    x = 45
    for i, w in enumerate(W_):
        if i % 2 == 0:
            y -= 80
            x = 45
        else:
            x += 240
        found = i < 2
        board.add(Node(x, y + off, "hidden_word_chack_Bord.png").add(
            *([Node(26, 27, "hidden_word_chack_.png")] if found else [])))
        board.add(Node(x + 52, y + off, text=w if found else "?" * len(w), size=30,
                       anchor=(0, 0.5)))
    y -= 80
    board.add(Node(170, y + off, "hidden_word_text_2.png"),
              Node(380, y + off, text="1 / 3", size=35, color="#ffdd61"))
    for i, w in enumerate(H_):
        if i % 2 == 0:
            y -= 80
            x = 45
        else:
            x += 240
        found = i == 0
        board.add(Node(x, y + off, "hidden_word_chack_Bord.png").add(
            *([Node(26, 27, "hidden_word_chack_.png")] if found else [])))
        board.add(Node(x + 52, y + off, text=w if found else "?" * len(w), size=30,
                       anchor=(0, 0.5)))
    lay.add(board, Node(546, 981, "hidden_word_close_btn.png"))
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"]) + [lay]


def help_pages(page):
    lay = popup(Node(320, 568, "help_second_Bord.png"))
    lay.add(Node(320, 568, "help_second_Bord_item_%d.png" % page))
    lay.add(Node(415, 235, "NEXT.png"), Node(200, 235, "PREV.png", opacity=150 / 255),
            Node(557, 924, "hidden_word_close_btn.png"))
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"]) + [lay]


def help_chooser():
    lay = popup(Node(320, 568, "help_penal.png"), Node(320, 590, "help_penal_item_1.png", scale=1.5),
                Node(320, 410, "help_penal_item_2.png", scale=1.5),
                Node(553, 804, "hidden_word_close_btn.png"))
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"]) + [lay]


def video_offer():
    lay = popup(Node(320, 568, "watch_vedio_popup.png"), Node(215, 425, "Watch_Now_Btn.png"),
                Node(435, 425, "Watch_Close_Btn.png"))
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"]) + [lay]


def package_panel(form):
    items = [Node(320, 568, "Package_complate_%d.png" % (1 if form == 1 else 2))]
    items.append(Node(302, 906, text="Moderator Completed", size=38, shadow=True))
    items.append(Node(560, 899, "hidden_word_close_btn.png"))
    if form == 1:
        items += [Node(320, 257, "Package_complate_shar_btn.png"),
                  Node(320, 485, "Package_complate_next_btn.png")]
    else:
        items += [Node(317, 575, text="Congratulations", size=58, color=BROWN),
                  Node(320, 470, text="Complete Normal", size=55, color=BROWN),
                  Node(320, 410, text="     Moderator", size=55, color=BROWN),
                  Node(315, 290, "Package_complate_next_btn.png")]
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"], found=(0, 1, 2, 3),
                         stars=3) + [popup(*items)]


def gift_popup():
    items = [Node(320, 568, "Package_complate_2.png"),
             Node(320, 900, text="Congratulations", size=58, shadow=True),
             Node(320, 595, "daily_bouns_labal_1.png", scale=1.5),
             Node(315, 260, "gift_hint_labal_get.png")]
    for x, v, opened in ((153, 2, False), (320, 3, True), (486, 4, False)):
        items.append(Node(x, 390, "daily_bouns_box_1.png" if opened else "daily_bouns_box.png"))
        if opened:
            items.append(Node(x, 590, "gift_hint_%d.png" % v, scale=1.5))
    items.append(Node(310, 495, "gift_hint_labal_3.png", scale=1.2))
    return puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"], found=(0, 1, 2, 3)) + [
        popup(*items)]


def settings():
    n = [Node(320, 568, "Setting_Bg.png")]
    lay = layer()
    lay.add(Node(320, 568, "blank_POPUP.png"), Node(320, 805, text="SETTINGS", size=50, shadow=True))
    for i, y in enumerate((650, 510, 370), 1):
        it = Node(320, y, "srtting_item_%d.png" % i)
        if i == 1:
            it.add(Node(284, 64, "srtting_item_rigth.png"))
        lay.add(it)
    n.append(lay)
    n.append(Node(57, 1083, "back_btn.png"))
    return n


def shop():
    n = [Node(320, 568, "Setting_Bg.png"), Node(320, 510, "LevelScaleLayer.png")]
    box = Node(320, 810, "Shop_Box_1.png")
    box.add(Node(270, 77, text="Hints X 1", size=45, color="#672812"),
            Node(482, 95, text="Watch ", size=35, color="#672812"),
            Node(482, 55, text=" Video", size=35, color="#672812"))
    n += [box, Node(320, 1076, "LevelUPScreen.png"), Node(63, 1076, "back_btn.png"),
          Node(320, 1080, text="Shop", size=60, color=BROWN),
          Node(535, 1080, "Hint_Popup_Shop.png").add(Node(100, 34, text="07", size=33))]
    return n


def locked_package():
    n = list_screen("Normal", package_rows)
    n.append(popup(Node(320, 568, "level_LOck.png")))
    n.append(layer().add(Node(320, 568, "unlock_level_2.png"),
                         Node(320, 396, "unlock_level_back_bord_2.png"),
                         Node(523, 775, "hidden_word_close_btn.png")))
    return n


def loading():
    return [Node(320, 568, "Loading_BG.png"), Node(335, 180, "LOADING.png"),
            Node(320, 295, "Loading_Progress_back.png"),
            Node(320 - 220 + 0.35 * 220, 295, "Loading_Progress.png", sx=0.6, sy=1)]


def quest_help():
    n = list_screen("Quest", quest_rows, quest=True)
    n.append(popup(Node(320, 568, "Q_Help_popup.png"), Node(308, 250, "daily_lock_ok_btn.png")))
    return n


def quest_detail():
    n = list_screen("Quest", quest_rows, quest=True)
    n.append(popup(Node(320, 568, "Q_popup.png"), Node(320, 600, "Q_pop_Box.png"),
                   Node(320, 600, text="Win 20 medals in EASY.", size=30, color=BROWN3),
                   Node(550, 805, "hidden_word_close_btn.png"),
                   Node(311, 355, "GO-TO-THISE-MODE.png")))
    return n


SCREENS = {
    "loading": loading,
    "home": home,
    "home_daily": daily_panel,
    "home_daily_lock": daily_lock,
    "home_services": services,
    "puzzle_8x8": lambda: puzzle_screen(
        "QUILMARWORDSEARCHTILEBOXSTARGOLDHINTPLAYCATDOGBIRDFISHMOONSUNSKY",
        ["QUILL", "WORD", "STAR", "GOLD", "HINT", "PLAY", "MOON", "FISH"], found=(1,),
        hinted={0: 2}, preview="STAR", selected=(16, 17, 18, 19)),
    "puzzle_4x4": lambda: puzzle_screen("CATSDOGRABITEWEN", ["CAT", "DOG", "BITE", "SEWN"],
                                        found=(0,), stars=4),
    "puzzle_done": lambda: completion(4),
    "puzzle_done_2": lambda: completion(2),
    "words_list": words_list,
    "help_chooser": help_chooser,
    "help_page_1": lambda: help_pages(1),
    "help_page_3": lambda: help_pages(3),
    "video_offer": video_offer,
    "package_panel_1": lambda: package_panel(1),
    "package_panel_2": lambda: package_panel(2),
    "daily_gift": gift_popup,
    "package_screen": lambda: list_screen("Easy", package_rows),
    "package_locked": locked_package,
    "puzzle_list": lambda: list_screen("Learner", puzzle_rows),
    "quests": lambda: list_screen("Quest", quest_rows, quest=True),
    "quest_help": quest_help,
    "quest_detail": quest_detail,
    "settings": settings,
    "shop": shop,
}


def main(argv):
    global PIC
    PIC, out = argv[1], argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    K.load_fonts(os.path.join(here, "..", "..", "assets", "fonts", "LeagueSpartan-Bold.otf"))
    os.makedirs(out, exist_ok=True)
    only = argv[3:] or sorted(SCREENS)
    for name in only:
        render(SCREENS[name](), os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main(sys.argv)
