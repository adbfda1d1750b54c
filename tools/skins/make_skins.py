#!/usr/bin/env python3
"""Draws the shooter's skin pictures into assets/UI/<skin>/ and writes their palettes.

Standard library only; the output is deterministic (same bytes every run).

    python3 tools/skins/make_skins.py            # every skin
    python3 tools/skins/make_skins.py NIGHT      # one skin (plus the shared pictures of DAY)

Per skin folder (the names are the sprite names the game looks up, "UI/<skin>/<name>"):
    bg, board, column, endline, brick, 2 ... 8192, panel, panel_m, btn_primary, btn_secondary,
    btn_plain, btn_round, btn_round_plain, btn_small, hud
DAY also holds the pictures every skin shares (white icons tinted by the scene, the coin, the
badge, the tutorial hand, particles, the store pictures "store_<SKIN>" of all seven skins).
assets/Json/SkinPalette.json: per skin the brick colours (2 .. 2^24) and the number colours
(2 .. 8192) the bricks and the preview use.
"""

import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UI = os.path.join(ROOT, "assets", "UI")
PALETTE_FILE = os.path.join(ROOT, "assets", "Json", "SkinPalette.json")
COLOUR_TABLE_FILE = os.path.join(ROOT, "assets", "Json", "ColorData.json")
SKIN_TYPES = ["unkown", "DAY", "NIGHT", "NEON", "NOTEBOOK", "CoolSummer", "OuterSpace", "Wooden"]

VALUES = [2 ** k for k in range(1, 14)]  # 2 .. 8192


# ------------------------------------------------------------------------------------------
# Colours and pictures

def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0), t)


def tohex(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v * 255))) for v in c)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        if a <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def fill(self, sdf, colour, box=None, alpha=1.0, aa=1.0):
        """Covers the pixels where sdf < 0 (antialiased over aa pixels); colour(x, y) -> rgb."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cover = 0.5 - d / aa
                if cover <= 0.0:
                    continue
                self.blend(x, y, colour(x + 0.5, y + 0.5), alpha * min(1.0, cover))

    def png(self, path):
        rows = []
        for y in range(self.h):
            row = bytearray(b"\x00")
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                row += bytes((round(max(0, min(1, r)) * 255), round(max(0, min(1, g)) * 255),
                              round(max(0, min(1, b)) * 255), round(max(0, min(1, a)) * 255)))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


# Signed distances (negative inside).

def rounded_rect(cx, cy, hw, hh, r):
    def sdf(x, y):
        qx = abs(x - cx) - (hw - r)
        qy = abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0


def segment(ax, ay, bx, by, width):
    def sdf(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1.0)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2.0
    return sdf


def polygon(points):
    def sdf(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy or 1.0)))
            d = min(d, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (by - ay):
                inside = not inside
        return -d if inside else d
    return sdf


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def solid(rgb):
    return lambda x, y: rgb


def vgradient(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0 or 1)))
        return mix(top, bottom, t)
    return colour


def hash01(*ints):
    """A deterministic pseudo-random number in [0, 1) for the motifs."""
    h = 2166136261
    for v in ints:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


# ------------------------------------------------------------------------------------------
# The skins

SKINS = {
    "DAY": dict(
        bg=("#FFF4DE", "#FFD9B0"), motif="sun", board="#FFFFFF", board_alpha=0.55, column="#FFF7EA",
        endline="#FF6B6B", card="#FFFDF8", card_edge="#F1D9BD", hud="#FFFFFF",
        primary="#3DBE6F", secondary="#4C8DF6", plain="#B9A48F", accent="#FFB020",
        bricks=["#F6C453", "#F4A742", "#F08A3E", "#EC6A4A", "#E8506E", "#D6508F", "#B25BC0", "#8A63D2",
                "#5F73E0", "#3F8BE6", "#2BA6D8", "#22B9B0", "#2EBF86"],
        numbers="dark"),
    "NIGHT": dict(
        bg=("#1B2140", "#0B0E1E"), motif="stars", board="#0F142B", board_alpha=0.6, column="#222A4D",
        endline="#FF5470", card="#1F2647", card_edge="#343E70", hud="#1A2042",
        primary="#2FBF88", secondary="#5B6CF0", plain="#4A537F", accent="#FFC247",
        bricks=["#56A034", "#279565", "#2B9FAD", "#3A54BA", "#5A23C2", "#66239E", "#A620B7", "#D5224C",
                "#DF3427", "#CD4516", "#E46515", "#B6A931", "#FFBA00"],
        numbers="light"),
    "NEON": dict(
        bg=("#0A0614", "#05020A"), motif="grid", board="#000000", board_alpha=0.55, column="#140C26",
        endline="#FF2BD6", card="#140C26", card_edge="#FF2BD6", hud="#120A22",
        primary="#00C9A7", secondary="#7A2CFF", plain="#3A2A5C", accent="#00FFF2",
        bricks=["#41B927", "#0D7362", "#1183B2", "#341783", "#702294", "#D03798", "#CF4B73", "#963C0D",
                "#BEAE3E", "#BDBF2B", "#81C63F", "#58BA3F", "#00C8C4"],
        numbers="light", glow=True),
    "NOTEBOOK": dict(
        bg=("#FBFAF4", "#F2EFE3"), motif="lines", board="#FFFFFF", board_alpha=0.0, column="#EEF3FB",
        endline="#E0483E", card="#FFFFFF", card_edge="#C9D6EA", hud="#FFFFFF",
        primary="#2F80C9", secondary="#E0483E", plain="#9AA7B8", accent="#E0A12B",
        bricks=["#18A892", "#239EA6", "#D0A437", "#CD6086", "#9C3E5E", "#C6275E", "#982692", "#D15555",
                "#CA5C24", "#D57749", "#DE9247", "#D5B028", "#4B4B4B"],
        numbers="light", outline="#2E3A4A"),
    "CoolSummer": dict(
        bg=("#7FE3E0", "#FFE7B8"), motif="waves", board="#FFFFFF", board_alpha=0.35, column="#E9FBFA",
        endline="#FF6F61", card="#F4FFFE", card_edge="#8ED9D3", hud="#FFFFFF",
        primary="#FF8A4C", secondary="#1FB5AC", plain="#8CB9B5", accent="#FFC93C",
        bricks=["#50BEA7", "#3B67C0", "#340FBC", "#6F3CC0", "#8144DC", "#5FCC32", "#7CB832", "#B3CC2F",
                "#8DA125", "#63A71B", "#4AA337", "#309430", "#E9D840"],
        numbers="light"),
    "OuterSpace": dict(
        bg=("#2A0F4A", "#07030F"), motif="space", board="#05020C", board_alpha=0.5, column="#1C0F33",
        endline="#FF4F9A", card="#1E1236", card_edge="#5B3A99", hud="#1A0F30",
        primary="#7C4DFF", secondary="#2FA7E8", plain="#4B3A70", accent="#FFD166",
        bricks=["#F2F2F2", "#E1F4FF", "#92DCFF", "#B1D9FF", "#96D7FF", "#B5EEFF", "#58A8FF", "#31A9DF",
                "#72D1FA", "#B0D7F4", "#84ABC9", "#729ECB", "#5078FF"],
        numbers="dark_on_light"),
    "Wooden": dict(
        bg=("#C98F5B", "#8A5632"), motif="wood", board="#5B3520", board_alpha=0.45, column="#D9A873",
        endline="#E8533E", card="#F6E3C4", card_edge="#B07A4A", hud="#F1D7AE",
        primary="#6AA84F", secondary="#C7663A", plain="#9C7B5B", accent="#FFD36B",
        bricks=["#E9D8A6", "#E3C77F", "#D9B45E", "#C7E38F", "#A9D46A", "#85C059", "#8FD3E8", "#6FB8D6",
                "#D9A0E8", "#C47BDB", "#FF8FB3", "#FF6B8B", "#FF7131"],
        numbers="dark"),
}


def number_colours(skin):
    kind = skin["numbers"]
    out = []
    for hexc in skin["bricks"]:
        c = hexrgb(hexc)
        luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]
        if kind == "dark":
            out.append("#FFFFFF" if luma < 0.55 else "#4A3522")
        elif kind == "dark_on_light":
            out.append("#1B1140" if luma > 0.5 else "#FFFFFF")
        else:
            out.append("#FFFFFF" if luma < 0.72 else "#26304A")
    return out


def brick_colours_24(skin):
    """Colours of 2 .. 2^24: the 13 of the palette, then deeper tones of the last ones."""
    base = [hexrgb(h) for h in skin["bricks"]]
    out = [tohex(c) for c in base]
    for k in range(13, 24):
        out.append(tohex(darken(base[k % 13], 0.25 + 0.03 * (k - 13))))
    return out


# ------------------------------------------------------------------------------------------
# Drawing one skin

def draw_background(skin, w=320, h=568):
    top, bottom = hexrgb(skin["bg"][0]), hexrgb(skin["bg"][1])
    pic = Picture(w, h)
    pic.fill(lambda x, y: -1.0, vgradient(top, bottom, 0, h))
    motif = skin["motif"]
    if motif == "sun":
        pic.fill(circle(w * 0.82, h * 0.1, 60), solid((1.0, 0.93, 0.7)), alpha=0.55, aa=24)
        for i in range(5):
            cx, cy = hash01(i, 1) * w, h * (0.2 + 0.6 * hash01(i, 2))
            pic.fill(rounded_rect(cx, cy, 38, 12, 12), solid((1, 1, 1)), alpha=0.35, aa=6)
    elif motif in ("stars", "space"):
        for i in range(140 if motif == "space" else 90):
            cx, cy = hash01(i, 3) * w, hash01(i, 4) * h
            r = 0.4 + 1.2 * hash01(i, 5)
            pic.fill(circle(cx, cy, r), solid((1, 1, 1)), (cx - 3, cy - 3, cx + 3, cy + 3),
                     alpha=0.35 + 0.6 * hash01(i, 6))
        if motif == "space":
            pic.fill(circle(w * 0.2, h * 0.25, 90), solid(hexrgb("#C04DFF")), alpha=0.18, aa=60)
            pic.fill(circle(w * 0.85, h * 0.7, 110), solid(hexrgb("#2FA7E8")), alpha=0.15, aa=70)
    elif motif == "grid":
        line = hexrgb("#7A2CFF")
        for gx in range(0, w + 1, 32):
            pic.fill(segment(gx, 0, gx, h, 1.0), solid(line), (gx - 2, 0, gx + 2, h), alpha=0.25)
        for gy in range(0, h + 1, 32):
            pic.fill(segment(0, gy, w, gy, 1.0), solid(line), (0, gy - 2, w, gy + 2), alpha=0.25)
    elif motif == "lines":
        blue, red = hexrgb("#9CC2E8"), hexrgb("#E8868A")
        for gy in range(24, h, 18):
            pic.fill(segment(0, gy, w, gy, 1.0), solid(blue), (0, gy - 2, w, gy + 2), alpha=0.6)
        pic.fill(segment(26, 0, 26, h, 1.2), solid(red), (23, 0, 30, h), alpha=0.7)
    elif motif == "waves":
        for k in range(6):
            y0 = h * (0.15 + 0.14 * k)
            amp, ph = 6 + 2 * k, k * 1.3
            pic.fill(lambda x, y, y0=y0, amp=amp, ph=ph: abs(y - (y0 + amp * math.sin(x / 28.0 + ph))) - 1.6,
                     solid((1, 1, 1)), (0, y0 - amp - 4, w, y0 + amp + 4), alpha=0.35)
    elif motif == "wood":
        for k in range(0, h, 71):
            pic.fill(segment(0, k, w, k, 2.0), solid(darken(bottom, 0.35)), (0, k - 3, w, k + 3), alpha=0.5)
        for i in range(60):
            y0 = hash01(i, 7) * h
            pic.fill(lambda x, y, y0=y0, i=i: abs(y - y0 - 3 * math.sin(x / (30 + 20 * hash01(i, 8)))) - 0.6,
                     solid(darken(top, 0.25)), (0, y0 - 6, w, y0 + 6), alpha=0.35)
    return pic


def draw_card(w, h, fill, edge, radius, shadow=True, alpha=1.0):
    pic = Picture(w, h)
    m = 10 if shadow else 2
    if shadow:
        pic.fill(rounded_rect(w / 2, h / 2 + 4, w / 2 - m + 2, h / 2 - m + 2, radius), solid((0, 0, 0)),
                 alpha=0.22, aa=8)
    pic.fill(rounded_rect(w / 2, h / 2, w / 2 - m, h / 2 - m, radius), solid(edge), alpha=alpha)
    pic.fill(rounded_rect(w / 2, h / 2, w / 2 - m - 3, h / 2 - m - 3, radius - 3),
             vgradient(lighten(fill, 0.04), fill, 0, h), alpha=alpha)
    return pic


def draw_button(w, h, base, radius=None):
    base = hexrgb(base) if isinstance(base, str) else base
    r = radius if radius is not None else h / 2 - 6
    pic = Picture(w, h)
    pic.fill(rounded_rect(w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 6, r), solid(darken(base, 0.35)), alpha=0.9, aa=1.5)
    pic.fill(rounded_rect(w / 2, h / 2 - 1, w / 2 - 4, h / 2 - 7, r),
             vgradient(lighten(base, 0.18), darken(base, 0.05), 0, h))
    pic.fill(rounded_rect(w / 2, h * 0.32, w / 2 - 16, h * 0.14, min(r, h * 0.14)), solid((1, 1, 1)), alpha=0.18)
    return pic


def draw_brick(fill, size=128, outline=None, glow=False):
    pic = Picture(size, size)
    c = hexrgb(fill) if isinstance(fill, str) else fill
    s = size / 2.0
    if glow:
        pic.fill(rounded_rect(s, s, s - 2, s - 2, 26), solid(c), alpha=0.45, aa=8)
    edge = hexrgb(outline) if outline else darken(c, 0.28)
    pic.fill(rounded_rect(s, s + 2, s - 6, s - 7, 24), solid(edge))
    pic.fill(rounded_rect(s, s - 1, s - 8, s - 10, 21), vgradient(lighten(c, 0.16), darken(c, 0.06), 0, size))
    pic.fill(rounded_rect(s, size * 0.3, s - 18, size * 0.12, 12), solid((1, 1, 1)), alpha=0.22)
    return pic


def draw_skin(name, skin):
    folder = os.path.join(UI, name)
    draw_background(skin).png(os.path.join(folder, "bg.png"))
    board = Picture(545, 760)
    board.fill(rounded_rect(272.5, 380, 268, 376, 28), solid(hexrgb(skin["board"])), alpha=skin["board_alpha"])
    board.png(os.path.join(folder, "board.png"))
    col = Picture(101, 744)
    col.fill(rounded_rect(50.5, 372, 48, 370, 16), solid(hexrgb(skin["column"])), alpha=0.85)
    col.png(os.path.join(folder, "column.png"))
    line = Picture(560, 12)
    for i in range(0, 560, 28):
        line.fill(rounded_rect(i + 10, 6, 9, 3, 3), solid(hexrgb(skin["endline"])))
    line.png(os.path.join(folder, "endline.png"))
    glow = skin.get("glow", False)
    draw_brick((1.0, 1.0, 1.0), outline="#D0D0D0").png(os.path.join(folder, "brick.png"))
    for value, hexc in zip(VALUES, skin["bricks"]):
        draw_brick(hexc, outline=skin.get("outline"), glow=glow).png(os.path.join(folder, "%d.png" % value))
    card, edge = hexrgb(skin["card"]), hexrgb(skin["card_edge"])
    draw_card(580, 820, card, edge, 40).png(os.path.join(folder, "panel.png"))
    draw_card(560, 560, card, edge, 36).png(os.path.join(folder, "panel_m.png"))
    draw_card(600, 130, hexrgb(skin["hud"]), edge, 30, shadow=True, alpha=0.85).png(os.path.join(folder, "hud.png"))
    draw_button(420, 110, skin["primary"]).png(os.path.join(folder, "btn_primary.png"))
    draw_button(420, 110, skin["secondary"]).png(os.path.join(folder, "btn_secondary.png"))
    draw_button(420, 110, skin["plain"]).png(os.path.join(folder, "btn_plain.png"))
    draw_button(112, 112, skin["secondary"]).png(os.path.join(folder, "btn_round.png"))
    draw_button(112, 112, skin["plain"]).png(os.path.join(folder, "btn_round_plain.png"))
    draw_button(200, 80, skin["primary"]).png(os.path.join(folder, "btn_small.png"))


def draw_store_picture(name, skin):
    w, h = 240, 300
    bg = draw_background(skin, w, h)
    pic = Picture(w, h)
    pic.fill(rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 22), lambda x, y: bg.px[int(y) * w + int(x)][:3])
    pic.fill(rounded_rect(w / 2, h / 2 + 10, 88, 110, 14), solid(hexrgb(skin["board"])),
             alpha=max(0.25, skin["board_alpha"]))
    layout = [[0, 1, 2, 4], [3, 1], [5, 6, 7], [2, 0, 8, 9, 3], [10, 4]]
    for c, column in enumerate(layout):
        for r, k in enumerate(column):
            cx, cy = 48 + c * 36, 58 + r * 36
            col = hexrgb(skin["bricks"][k])
            pic.fill(rounded_rect(cx, cy, 16, 16, 6), solid(darken(col, 0.25)))
            pic.fill(rounded_rect(cx, cy - 1, 15, 14, 5), vgradient(lighten(col, 0.15), col, cy - 15, cy + 15))
    pic.fill(rounded_rect(w / 2, h - 34, 96, 3, 2), solid(hexrgb(skin["endline"])))
    pic.png(os.path.join(UI, "DAY", "store_%s.png" % name))


# ------------------------------------------------------------------------------------------
# Shared pictures (DAY): white icons, coin, badge, hand, particles

WHITE = (1.0, 1.0, 1.0)


def icon(name, sdf, size=80):
    pic = Picture(size, size)
    pic.fill(sdf, solid(WHITE))
    pic.png(os.path.join(UI, "DAY", name + ".png"))


def star_points(cx, cy, outer, inner, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc(cx, cy, r, width, a0, a1):
    def sdf(x, y):
        a = math.atan2(y - cy, x - cx)
        if a < 0:
            a += 2 * math.pi
        if a0 <= a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return sdf


def draw_shared():
    icon("icon_pause", union(rounded_rect(28, 40, 7, 24, 4), rounded_rect(52, 40, 7, 24, 4)))
    icon("icon_play", polygon([(26, 14), (66, 40), (26, 66)]))
    icon("icon_home", union(polygon([(40, 10), (72, 38), (62, 38), (62, 68), (18, 68), (18, 38), (8, 38)])))
    icon("icon_restart", union(arc(40, 42, 22, 9, 0.0, 5.0), polygon([(62, 14), (66, 40), (44, 30)])))
    speaker = polygon([(10, 30), (24, 30), (42, 14), (42, 66), (24, 50), (10, 50)])
    icon("icon_sound", union(speaker, arc(40, 40, 16, 6, 5.5, 2 * math.pi), arc(40, 40, 16, 6, 0, 0.8),
                             arc(40, 40, 28, 6, 5.6, 2 * math.pi), arc(40, 40, 28, 6, 0, 0.7)))
    icon("icon_mute", union(speaker, segment(52, 28, 72, 52, 7), segment(72, 28, 52, 52, 7)))
    teeth = [rounded_rect(40 + 26 * math.cos(a), 40 + 26 * math.sin(a), 7, 7, 2)
             for a in [i * math.pi / 4 for i in range(8)]]
    icon("icon_gear", subtract(union(circle(40, 40, 24), *teeth), circle(40, 40, 10)))
    icon("icon_skins", subtract(circle(40, 40, 30), union(circle(30, 28, 6), circle(50, 26, 6), circle(58, 44, 6),
                                                           circle(46, 60, 9))))
    icon("icon_video", union(rounded_rect(34, 40, 24, 18, 6), polygon([(56, 34), (72, 24), (72, 56), (56, 46)])))
    icon("icon_close", union(segment(20, 20, 60, 60, 10), segment(60, 20, 20, 60, 10)))
    icon("icon_star", polygon(star_points(40, 42, 34, 14)))
    icon("icon_star_empty", subtract(polygon(star_points(40, 42, 34, 14)), polygon(star_points(40, 42, 24, 9))))
    icon("icon_levels", union(*[rounded_rect(24 + 32 * (i % 2), 24 + 32 * (i // 2), 13, 13, 4) for i in range(4)]))
    icon("icon_lock", union(rounded_rect(40, 50, 22, 18, 5), arc(40, 34, 14, 7, math.pi, 2 * math.pi),
                            segment(26, 34, 26, 42, 7), segment(54, 34, 54, 42, 7)))
    icon("icon_trophy", union(polygon([(20, 14), (60, 14), (56, 38), (40, 48), (24, 38)]), rounded_rect(40, 56, 5, 8, 2),
                              rounded_rect(40, 66, 16, 5, 2), arc(20, 24, 9, 5, math.pi / 2, 3 * math.pi / 2),
                              arc(60, 24, 9, 5, 0, math.pi / 2), arc(60, 24, 9, 5, 3 * math.pi / 2, 2 * math.pi)))
    icon("icon_check", union(segment(16, 42, 34, 60, 10), segment(34, 60, 66, 22, 10)))

    gold, deep = hexrgb("#FFC93C"), hexrgb("#D9901A")
    coin = Picture(72, 72)
    coin.fill(circle(36, 38, 32), solid(darken(deep, 0.15)))
    coin.fill(circle(36, 35, 31), vgradient(lighten(gold, 0.25), deep, 4, 68))
    coin.fill(ring(36, 35, 23, 3), solid(darken(deep, 0.1)), alpha=0.7)
    coin.fill(polygon(star_points(36, 36, 14, 6)), solid(lighten(gold, 0.45)))
    coin.png(os.path.join(UI, "DAY", "coin.png"))

    badge = Picture(40, 40)
    badge.fill(circle(20, 20, 18), solid(hexrgb("#FF3B47")))
    badge.fill(union(rounded_rect(20, 16, 3, 8, 2), circle(20, 29, 3)), solid(WHITE))
    badge.png(os.path.join(UI, "DAY", "badge.png"))

    hand = Picture(110, 140)
    finger = union(rounded_rect(46, 44, 11, 40, 11), rounded_rect(56, 96, 36, 34, 16),
                   rounded_rect(74, 72, 9, 18, 9), rounded_rect(88, 78, 9, 18, 9), rounded_rect(23, 88, 8, 22, 8))
    hand.fill(lambda x, y: finger(x, y) - 4, solid(hexrgb("#2E3A4A")))
    hand.fill(finger, vgradient(WHITE, hexrgb("#E6ECF5"), 0, 140))
    hand.png(os.path.join(UI, "DAY", "hand.png"))

    particle = Picture(32, 32)
    particle.fill(circle(16, 16, 10), solid(WHITE), aa=10)
    particle.png(os.path.join(UI, "DAY", "particle.png"))
    spark = Picture(32, 32)
    spark.fill(polygon(star_points(16, 16, 15, 4, 4, 0)), solid(WHITE))
    spark.png(os.path.join(UI, "DAY", "spark.png"))
    spinner = Picture(100, 100)
    for i in range(12):
        a = i * math.pi / 6
        spinner.fill(segment(50 + 24 * math.cos(a), 50 + 24 * math.sin(a), 50 + 40 * math.cos(a),
                             50 + 40 * math.sin(a), 9), solid(WHITE), alpha=0.25 + 0.75 * i / 11)
    spinner.png(os.path.join(UI, "DAY", "spinner.png"))
    timer = Picture(240, 240)
    timer.fill(ring(120, 120, 104, 20), solid(WHITE))
    timer.png(os.path.join(UI, "DAY", "timer_ring.png"))


def luma(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def text_colours(surface, accent):
    """Text, muted text and accent for texts on a surface of this colour."""
    light = luma(surface) > 0.5
    text = hexrgb("#33374F") if light else hexrgb("#F1F3FF")
    muted = mix(text, surface, 0.38)
    acc = darken(accent, 0.22) if light else lighten(accent, 0.1)
    return tohex(text), tohex(muted), tohex(acc)


# What each colour member of the colour table colours, by the surface it sits on.
COLOUR_ROLES = {
    "card": ["AchieveText", "Continue", "GradeText", "OverCurScore", "OverMoney", "PauseHead", "PauseScore",
             "Watch"],
    "card_muted": ["PauseText", "WatchAdTip"],
    "card_accent": ["OverGetMoney", "OverScore"],
    "hud": ["GamingCurScore", "GamingHitScore", "HomeMoney"],
    "hud_muted": ["GamingHit"],
    "hud_accent": ["GamingScore"],
    "bg": ["Tips", "Loading"],
    "button": ["HomeGetMoney", "HomeLevelBtn", "OverShare", "OverLevelBtn", "OverWatchMoney", "PauseTry",
               "PauseContinue", "PopContinue", "PopNew", "WatchAdFree"],
}


def colour_row(key, skin):
    card, hud = hexrgb(skin["card"]), hexrgb(skin["hud"])
    bg = mix(hexrgb(skin["bg"][0]), hexrgb(skin["bg"][1]), 0.5)
    accent = hexrgb(skin["accent"])
    ctext, cmuted, caccent = text_colours(card, accent)
    htext, hmuted, haccent = text_colours(hud, accent)
    btext = text_colours(bg, accent)[0]
    by_role = {"card": ctext, "card_muted": cmuted, "card_accent": caccent, "hud": htext, "hud_muted": hmuted,
               "hud_accent": haccent, "bg": btext, "button": "#FFFFFF"}
    row = {"Key": key}
    for role, members in COLOUR_ROLES.items():
        for member in members:
            row[member] = by_role[role]
    return row


def write_colour_table():
    rows = [colour_row(key, SKINS.get(key, SKINS["DAY"])) for key in SKIN_TYPES]
    with open(COLOUR_TABLE_FILE, "w", encoding="utf-8") as f:
        json.dump({"Data": rows}, f, indent=1)
        f.write("\n")


def write_palettes():
    rows = []
    for name, skin in SKINS.items():
        rows.append({"Key": name, "Bricks": brick_colours_24(skin), "Numbers": number_colours(skin)})
    with open(PALETTE_FILE, "w", encoding="utf-8") as f:
        json.dump({"Data": rows}, f, indent=1)
        f.write("\n")


def main(argv):
    names = argv[1:] or list(SKINS)
    for name in names:
        if name not in SKINS:
            sys.exit("unknown skin %s; known: %s" % (name, ", ".join(SKINS)))
    draw_shared()
    for name in names:
        draw_skin(name, SKINS[name])
        draw_store_picture(name, SKINS[name])
        print("skin", name)
    write_palettes()
    write_colour_table()


if __name__ == "__main__":
    main(sys.argv)
