#!/usr/bin/env python3
"""Draws the red envelope screens' sprites as RGBA PNG files (standard library only).

    tools/sprites/make_red_envelope_sprites.py              writes assets/RedPacket/*.png
    tools/sprites/make_red_envelope_sprites.py --out DIR    writes them into DIR

envelope      the closed envelope of the wait-open screen: red card, darker flap, gold rim
openButton    the gold round "open" seal
openedCard    the opened envelope: red card, a cream letter sheet in its upper part, the pocket below
panel, popup  the cream panels of the form (560 x 620) and of the popups (520 x 400), with a red
              header band (96 and 84 high)
goldButton    a gold pill button; redButton a red one
inputField    the white rounded entry box
closeButton   a round translucent close button with a cross
glow          golden rays behind an opened envelope and the amount effect
widgetEnvelope, widgetBalance   the floating widget's pending-envelope icon and balance pill
marquee       the translucent bar of the winners marquee
Pay/*         the payment-method badges of the overseas strip

Shapes are drawn from signed distances with one pixel of smoothing, so edges are anti-aliased.
Output is deterministic: the same script writes the same bytes.
"""

import argparse
import math
import os
import struct
import zlib


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


class Image:
    """RGBA floats, premultiplied only while compositing; (0, 0) is the top left."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (width * height)

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        i = y * self.width + x
        r, g, b, a = colour
        a *= coverage
        dr, dg, db, da = self.pixels[i]
        out_a = a + da * (1.0 - a)
        if out_a <= 0.0:
            return
        self.pixels[i] = (
            (r * a + dr * da * (1.0 - a)) / out_a,
            (g * a + dg * da * (1.0 - a)) / out_a,
            (b * a + db * da * (1.0 - a)) / out_a,
            out_a,
        )

    def fill(self, distance, paint, box=None):
        """Paints where distance(x, y) < 0; paint(x, y) gives the colour."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                d = distance(x + 0.5, y + 0.5)
                coverage = clamp(0.5 - d)
                if coverage > 0.0:
                    self.blend(x, y, paint(x + 0.5, y + 0.5), coverage)

    def png(self):
        rows = []
        for y in range(self.height):
            row = bytearray([0])
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                row += bytes((round(clamp(r) * 255), round(clamp(g) * 255), round(clamp(b) * 255), round(clamp(a) * 255)))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))


# --- distances (negative inside) ---

def rounded_rect(cx, cy, half_w, half_h, radius):
    def distance(x, y):
        qx = abs(x - cx) - (half_w - radius)
        qy = abs(y - cy) - (half_h - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return distance


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2.0


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def segment(ax, ay, bx, by, width):
    def distance(x, y):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        t = clamp((px * dx + py * dy) / (dx * dx + dy * dy))
        return math.hypot(px - dx * t, py - dy * t) - width / 2.0
    return distance


# --- paints ---

def solid(colour):
    return lambda x, y: colour


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, clamp((y - y0) / max(1.0, y1 - y0)))


def radial(inner, outer, cx, cy, radius):
    return lambda x, y: mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / radius))


RED_TOP = hex_colour("#E8483A")
RED_BOTTOM = hex_colour("#C8221C")
RED_DARK = hex_colour("#A8150F")
GOLD_LIGHT = hex_colour("#FFE9A3")
GOLD = hex_colour("#F7C548")
GOLD_DARK = hex_colour("#D9911C")
CREAM = hex_colour("#FFF6E6")
CREAM_DARK = hex_colour("#F6E2C0")


def envelope():
    w, h = 520, 760
    img = Image(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 36)
    img.fill(body, vertical(RED_TOP, RED_BOTTOM, 0, h))
    # The flap: the body above a wide arc, a shade darker, with a gold seam.
    flap_centre_y, flap_radius = -520, 860
    flap = intersect(body, circle(w / 2, flap_centre_y, flap_radius))
    img.fill(flap, vertical(hex_colour("#D63128"), RED_DARK, 0, 340), (0, 0, w, 360))
    seam = intersect(body, ring(w / 2, flap_centre_y, flap_radius, 6))
    img.fill(seam, solid(GOLD), (0, 250, w, 360))
    # A thin gold rim and a faint inner frame.
    rim = subtract(body, rounded_rect(w / 2, h / 2, w / 2 - 10, h / 2 - 10, 30))
    img.fill(rim, solid(GOLD))
    frame = subtract(rounded_rect(w / 2, h / 2, w / 2 - 26, h / 2 - 26, 22),
                     rounded_rect(w / 2, h / 2, w / 2 - 29, h / 2 - 29, 20))
    img.fill(frame, solid(hex_colour("#F7C548", 0.35)))
    return img


def open_button():
    s = 200
    img = Image(s, s)
    c = s / 2
    img.fill(circle(c, c + 4, 92), solid(hex_colour("#7A1008", 0.35)))
    img.fill(circle(c, c, 92), radial(GOLD_LIGHT, GOLD_DARK, c - 30, c - 34, 150))
    img.fill(ring(c, c, 78, 4), solid(hex_colour("#B8720F", 0.8)))
    img.fill(circle(c - 26, c - 34, 26), solid(hex_colour("#FFFFFF", 0.18)))
    return img


def opened_card():
    """560 x 920; the letter sheet shows from 80 to 380 units above the centre, the pocket below."""
    w, h = 560, 920
    img = Image(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 40)
    img.fill(body, vertical(RED_TOP, RED_BOTTOM, 0, h))
    sheet = rounded_rect(w / 2, 250, w / 2 - 40, 170, 26)
    img.fill(sheet, vertical(CREAM, CREAM_DARK, 80, 420))
    img.fill(subtract(sheet, rounded_rect(w / 2, 250, w / 2 - 48, 162, 20)), solid(hex_colour("#E9C48A")))
    # The envelope's front pocket covers the sheet's lower edge, its rim arching up in the middle.
    pocket_y, pocket_radius = 380 + 1100, 1100
    front = intersect(body, circle(w / 2, pocket_y, pocket_radius))
    img.fill(front, vertical(hex_colour("#D8342A"), RED_BOTTOM, 380, h), (0, 360, w, h))
    img.fill(intersect(body, ring(w / 2, pocket_y, pocket_radius, 6)), solid(GOLD), (0, 360, w, 440))
    rim = subtract(body, rounded_rect(w / 2, h / 2, w / 2 - 10, h / 2 - 10, 34))
    img.fill(rim, solid(GOLD))
    return img


def panel(w=560, h=620, header=96):
    img = Image(w, h)
    img.fill(rounded_rect(w / 2, h / 2 + 6, w / 2 - 4, h / 2 - 6, 30), solid(hex_colour("#000000", 0.25)))
    body = rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 6, 30)
    img.fill(body, vertical(CREAM, hex_colour("#FBEBD2"), 0, h))
    img.fill(intersect(body, lambda x, y: y - header), vertical(RED_TOP, RED_BOTTOM, 0, header), (0, 0, w, header + 4))
    img.fill(intersect(body, lambda x, y: abs(y - header - 1) - 2), solid(GOLD), (0, header - 6, w, header + 8))
    return img


def pill(w, h, top, bottom, edge):
    img = Image(w, h)
    r = h / 2 - 4
    img.fill(rounded_rect(w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 4, r), solid(hex_colour("#000000", 0.22)))
    body = rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 5, r)
    img.fill(body, vertical(top, bottom, 0, h))
    img.fill(subtract(body, rounded_rect(w / 2, h / 2, w / 2 - 7, h / 2 - 8, r - 3)), solid(edge))
    img.fill(intersect(body, rounded_rect(w / 2, h * 0.3, w / 2 - 18, h * 0.14, h * 0.14)),
             solid(hex_colour("#FFFFFF", 0.22)))
    return img


def input_field():
    w, h = 440, 84
    img = Image(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 16)
    img.fill(body, solid(hex_colour("#FFFFFF")))
    img.fill(subtract(body, rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 14)), solid(hex_colour("#E2C9A0")))
    return img


def close_button():
    s = 72
    img = Image(s, s)
    c = s / 2
    img.fill(circle(c, c, 32), solid(hex_colour("#000000", 0.35)))
    img.fill(ring(c, c, 30, 3), solid(hex_colour("#FFFFFF", 0.85)))
    for (ax, ay, bx, by) in ((c - 11, c - 11, c + 11, c + 11), (c + 11, c - 11, c - 11, c + 11)):
        img.fill(segment(ax, ay, bx, by, 5), solid(hex_colour("#FFFFFF", 0.95)))
    return img


def glow():
    s = 640
    img = Image(s, s)
    c = s / 2
    rays = 16

    def paint(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy) / c
        angle = math.atan2(dy, dx) * rays / 2.0
        ray = 0.5 + 0.5 * math.cos(angle * 2.0)
        strength = clamp(1.0 - r) ** 1.4 * (0.35 + 0.65 * ray ** 3)
        return (1.0, 0.86, 0.42, clamp(strength * 0.9))

    img.fill(circle(c, c, c - 2), paint)
    img.fill(circle(c, c, c * 0.35), radial(hex_colour("#FFF6D0", 0.55), hex_colour("#FFE08A", 0.0), c, c, c * 0.35))
    return img


def widget_envelope():
    w, h = 112, 136
    img = Image(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 14)
    img.fill(rounded_rect(w / 2, h / 2 + 3, w / 2 - 6, h / 2 - 6, 14), solid(hex_colour("#000000", 0.25)))
    img.fill(body, vertical(RED_TOP, RED_BOTTOM, 0, h))
    img.fill(intersect(body, circle(w / 2, -70, 120)), solid(RED_DARK), (0, 0, w, 60))
    img.fill(circle(w / 2, 52, 20), radial(GOLD_LIGHT, GOLD_DARK, w / 2 - 6, 46, 30))
    img.fill(subtract(body, rounded_rect(w / 2, h / 2, w / 2 - 9, h / 2 - 9, 11)), solid(GOLD))
    return img


def widget_balance():
    img = pill(230, 84, hex_colour("#EF5A45"), RED_BOTTOM, GOLD)
    # A small envelope at the left end.
    env = rounded_rect(40, 42, 18, 23, 5)
    img.fill(env, solid(hex_colour("#FFD45C")))
    img.fill(intersect(env, circle(40, 8, 26)), solid(hex_colour("#F0A92A")))
    img.fill(circle(40, 40, 6), solid(hex_colour("#C8221C")))
    return img


def marquee():
    w, h = 580, 60
    img = Image(w, h)
    img.fill(rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2), solid(hex_colour("#2A0A06", 0.55)))
    return img


# 5 x 7 glyphs for the badge letters.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
}

BADGES = [
    ("PayPayIcon", "PP", "#FF0033"),
    ("GooglePlayIcon", "GP", "#01875F"),
    ("NubackIcon", "NU", "#820AD1"),
    ("BancoIcon", "BB", "#F5C400"),
    ("MoMoIcon", "MO", "#A50064"),
    ("ZaloIcon", "ZA", "#0068FF"),
    ("GCashIcon", "GC", "#007CFF"),
    ("PayMayaIcon", "PM", "#1DB954"),
    ("OVOIcon", "OVO", "#4C2A86"),
    ("DANAIcon", "DA", "#118EEA"),
    ("GojekIcon", "GO", "#00AA13"),
    ("LinkAjaIcon", "LA", "#E82529"),
    ("TrueMoneyIcon", "TM", "#F58220"),
    ("KPlusIcon", "K+", "#00A950"),
    ("AirPay", "AP", "#FF5722"),
]


def badge(text, colour):
    s = 96
    img = Image(s, s)
    img.fill(rounded_rect(s / 2, s / 2 + 2, s / 2 - 4, s / 2 - 4, 20), solid(hex_colour("#000000", 0.2)))
    body = rounded_rect(s / 2, s / 2, s / 2 - 4, s / 2 - 5, 20)
    img.fill(body, vertical(mix(hex_colour(colour), (1, 1, 1, 1), 0.18), hex_colour(colour), 0, s))
    cell = 4.0 if len(text) <= 2 else 3.2
    gap = cell
    width = len(text) * 5 * cell + (len(text) - 1) * gap
    left = (s - width) / 2
    top = (s - 7 * cell) / 2
    for n, letter in enumerate(text):
        rows = GLYPHS[letter]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit != "1":
                    continue
                cx = left + n * (5 * cell + gap) + (gx + 0.5) * cell
                cy = top + (gy + 0.5) * cell
                img.fill(rounded_rect(cx, cy, cell / 2 + 0.3, cell / 2 + 0.3, cell * 0.3), solid(hex_colour("#FFFFFF")),
                         (int(cx - cell), int(cy - cell), int(cx + cell) + 1, int(cy + cell) + 1))
    return img


SPRITES = {
    "envelope": envelope,
    "openButton": open_button,
    "openedCard": opened_card,
    "panel": panel,
    "popup": lambda: panel(520, 400, 84),
    "goldButton": lambda: pill(360, 100, GOLD_LIGHT, GOLD_DARK, hex_colour("#C27A12")),
    "redButton": lambda: pill(360, 100, hex_colour("#F0604A"), RED_BOTTOM, hex_colour("#9E140E")),
    "inputField": input_field,
    "closeButton": close_button,
    "glow": glow,
    "widgetEnvelope": widget_envelope,
    "widgetBalance": widget_balance,
    "marquee": marquee,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "RedPacket"))
    out = parser.parse_args().out
    os.makedirs(os.path.join(out, "Pay"), exist_ok=True)
    for name, draw in SPRITES.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(draw().png())
    for name, text, colour in BADGES:
        with open(os.path.join(out, "Pay", name + ".png"), "wb") as f:
            f.write(badge(text, colour).png())


if __name__ == "__main__":
    main()
