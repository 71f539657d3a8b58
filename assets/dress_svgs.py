#!/usr/bin/env python3
"""Writes the SVGs of the dress-up activity under assets/image/dress/ from one drawing of the
girl, so every worn picture and the button that puts it on share one shape.

All girl drawings use one coordinate system, the "girl canvas": 340 x 640 SVG pixels whose
point (170, 345) is the origin of the girl node in the scene file (girl x = svg x - 170,
girl y = 345 - svg y). Each worn part is a crop of that canvas at the part's place, so a
part's picture lines up with the body at the position dressNode/GirlNode.json gives it:

    show/body.svg           the whole canvas (head, face, neck, legs), girl (0, 25)
    show/h<n>.svg, h.svg    front hair, crop PARTS["h0"]
    show/h<n>_0.svg         back hair of items 2-5, crop PARTS["h1"]
    show/y<n>.svg, y.svg    clothes, crop PARTS["yf"]
    show/w<n>.svg, w.svg    socks, crop PARTS["wz"]
    show/x<n>.svg, x.svg    shoes, crop PARTS["xz"]
    show/yan.svg            glasses, crop PARTS["yan"]
    show/f<n>.svg           hair accessories, each a crop centred on the position the code
                            moves the part to (ACCESSORY_PLACES), drawn at its place on the hair
    select/<stem><n>.svg    the button of each item (a tile with the item on it), and
    select/<stem><n>_0.svg  its pressed twin

Run it after changing a drawing, then assets/build.sh.
"""
import os
import re

from palette import *  # noqa: F401,F403  (the game's colours)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image", "dress")
STROKE = f'stroke="{NAVY}" stroke-linejoin="round" stroke-linecap="round"'

# Worn parts: girl position (x, y) and picture size (w, h). Kept in step with
# assets/scenes/dressNode/GirlNode.json.
PARTS = {
    "body": ((0, 25), (340, 640)),
    "h1": ((0, 130), (280, 300)),
    "h0": ((0, 215), (240, 210)),
    "yf": ((0, 0), (200, 230)),
    "wz": ((0, -200), (120, 100)),
    "xz": ((0, -225), (150, 100)),
    "yan": ((0, 195), (170, 60)),
    "blink": ((0, 195), (90, 36)),
}


def crop(part):
    (x, y), (w, h) = PARTS[part]
    return (x + 170 - w / 2, 345 - y - h / 2, w, h)


def svg(w, h, body, view=None):
    vb = " ".join(f"{v:g}" for v in (view or (0, 0, w, h)))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="{vb}">\n'
            f'  <g {STROKE} stroke-width="5">{body}\n  </g>\n</svg>\n')


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


# ---- the girl herself -------------------------------------------------------------------

FACE = f"""
    <ellipse cx="145" cy="150" rx="8" ry="11" fill="{NAVY}" stroke="none"/>
    <ellipse cx="195" cy="150" rx="8" ry="11" fill="{NAVY}" stroke="none"/>
    <circle cx="148" cy="145" r="3" fill="{WHITE}" stroke="none"/>
    <circle cx="198" cy="145" r="3" fill="{WHITE}" stroke="none"/>
    <circle cx="124" cy="174" r="11" fill="{CORAL}" stroke="none" opacity="0.45"/>
    <circle cx="216" cy="174" r="11" fill="{CORAL}" stroke="none" opacity="0.45"/>
    <path d="M165 166 q5 4 10 0" fill="none" stroke-width="3"/>
    <path d="M154 182 q16 16 32 0" fill="{CORAL_DEEP}" stroke-width="4"/>"""

HEAD = f"""
    <circle cx="96" cy="148" r="15" fill="{PEACH}"/>
    <circle cx="244" cy="148" r="15" fill="{PEACH}"/>
    <circle cx="170" cy="140" r="75" fill="{PEACH}" stroke-width="6"/>{FACE}"""

BODY = f"""
    <rect x="133" y="390" width="28" height="200" rx="13" fill="{PEACH}"/>
    <rect x="179" y="390" width="28" height="200" rx="13" fill="{PEACH}"/>
    <path d="M118 244 Q170 228 222 244 L214 340 Q170 352 126 340 Z" fill="{PEACH}"/>
    <path d="M126 336 h88 l2 62 h-92 z" fill="{PEACH}"/>
    <rect x="155" y="196" width="30" height="52" rx="8" fill="{PEACH}"/>{HEAD}"""

BLINK = f"""
    <ellipse cx="145" cy="150" rx="12" ry="14" fill="{PEACH}" stroke="none"/>
    <ellipse cx="195" cy="150" rx="12" ry="14" fill="{PEACH}" stroke="none"/>
    <path d="M136 150 q9 7 18 0 M186 150 q9 7 18 0" fill="none" stroke-width="4"/>"""

# An arm hanging from its shoulder at (22, 12); the hand's centre is (22, 132).
ARM = f"""
    <rect x="9" y="4" width="26" height="128" rx="13" fill="{PEACH}"/>
    <circle cx="22" cy="132" r="14" fill="{PEACH}"/>"""

BOUQUET = f"""
    <path d="M40 96 L40 50 M40 60 L24 34 M40 60 L58 32" fill="none" stroke="{MINT_DEEP}" stroke-width="5"/>
    <path d="M26 58 q-14 -4 -16 -16 q14 0 16 16 z M54 58 q14 -4 16 -16 q-14 0 -16 16 z" fill="{MINT}" stroke-width="3"/>
    <circle cx="24" cy="30" r="13" fill="{CORAL}" stroke-width="4"/><circle cx="24" cy="30" r="5" fill="{YELLOW}" stroke-width="2"/>
    <circle cx="58" cy="28" r="13" fill="{LILAC}" stroke-width="4"/><circle cx="58" cy="28" r="5" fill="{YELLOW}" stroke-width="2"/>
    <circle cx="40" cy="16" r="13" fill="{YELLOW}" stroke-width="4"/><circle cx="40" cy="16" r="5" fill="{CORAL}" stroke-width="2"/>
    <path d="M20 56 L60 56 L46 96 L34 96 Z" fill="{WHITE}" stroke-width="4"/>
    <path d="M30 70 h20" fill="none" stroke="{CORAL}" stroke-width="5"/>"""

BAG = f"""
    <path d="M20 34 q0 -26 15 -26 q15 0 15 26" fill="none" stroke-width="5"/>
    <path d="M8 34 h54 l-4 38 q0 4 -4 4 h-38 q-4 0 -4 -4 z" fill="{CORAL}" stroke-width="5"/>
    <path d="M35 58 l-10 -10 q-4 -6 2 -10 q5 -3 8 3 q3 -6 8 -3 q6 4 2 10 z" fill="{WHITE}" stroke-width="3"/>"""

# ---- hair: front layer (h0) and, for items 2-5, the back layer (h1) ----------------------

CAP = "M92 150 C 88 80, 130 50, 170 50 C 210 50, 252 80, 248 150 L 238 150 C 236 122, 226 110, 214 100 C 190 114, 150 114, 126 100 C 114 110, 104 122, 102 150 Z"

HAIR = {
    None: (f"""
    <path d="M88 182 C 76 84, 128 50, 170 50 C 212 50, 264 84, 252 182 C 246 194, 232 194, 230 182 L 232 150 C 230 122, 222 110, 212 100 C 190 114, 150 114, 128 100 C 118 110, 110 122, 108 150 L 110 182 C 108 194, 94 194, 88 182 Z" fill="{WOOD_DEEP}" stroke-width="6"/>
    <rect x="216" y="86" width="26" height="12" rx="6" fill="{YELLOW}" stroke-width="4" transform="rotate(30 229 92)"/>""", None),
    0: (f"""
    <path d="M86 204 C 74 90, 118 48, 170 48 C 222 48, 266 90, 254 204 C 250 218, 230 218, 226 204 L 226 128 C 204 120, 184 106, 172 92 C 156 112, 134 120, 114 124 L 114 204 C 110 218, 90 218, 86 204 Z" fill="{WOOD}" stroke-width="6"/>
    <path d="M150 66 q-20 10 -30 30" fill="none" stroke="{WHITE}" stroke-width="5" opacity="0.7"/>""", None),
    1: ("".join(f'\n    <circle cx="{cx}" cy="{cy}" r="{r}" fill="{YELLOW}" stroke-width="5"/>'
                for cx, cy, r in [(94, 168, 18), (246, 168, 18), (90, 136, 20), (250, 136, 20), (100, 102, 22),
                                  (240, 102, 22), (124, 74, 24), (216, 74, 24), (170, 60, 28)])
        + f'\n    <path d="M96 140 C 96 80, 140 56, 170 56 C 200 56, 244 80, 244 140 C 226 116, 214 104, 200 104 C 190 116, 150 116, 140 104 C 126 104, 114 116, 96 140 Z" fill="{YELLOW}" stroke="none"/>'
        + f'\n    <path d="M140 104 q10 12 30 4 q20 8 30 -4" fill="none" stroke-width="4"/>', None),
    2: (f"""
    <path d="{CAP}" fill="{CORAL}" stroke-width="6"/>
    <path d="M170 52 L170 100" fill="none" stroke-width="4"/>
    <circle cx="92" cy="126" r="11" fill="{YELLOW}" stroke-width="4"/>
    <circle cx="248" cy="126" r="11" fill="{YELLOW}" stroke-width="4"/>""", f"""
    <path d="M92 126 C 54 140, 44 200, 52 260 C 58 290, 86 290, 84 256 C 80 210, 86 170, 100 140 Z" fill="{CORAL}" stroke-width="6"/>
    <path d="M248 126 C 286 140, 296 200, 288 260 C 282 290, 254 290, 256 256 C 260 210, 254 170, 240 140 Z" fill="{CORAL}" stroke-width="6"/>"""),
    3: (f"""
    <path d="M88 250 C 76 90, 118 48, 170 48 C 222 48, 264 90, 252 250 L 228 250 C 230 190, 232 140, 218 104 C 196 116, 146 116, 122 104 C 108 140, 110 190, 112 250 Z" fill="{LILAC}" stroke-width="6"/>
    <path d="M146 66 q-18 10 -26 28" fill="none" stroke="{WHITE}" stroke-width="5" opacity="0.7"/>""", f"""
    <path d="M82 140 C 70 220, 70 300, 84 352 L 256 352 C 270 300, 270 220, 258 140 Z" fill="{LILAC_DEEP}" stroke-width="6"/>"""),
    4: (f"""
    <path d="M92 150 C 88 80, 128 52, 170 52 C 212 52, 252 80, 248 150 C 240 110, 214 84, 170 84 C 126 84, 100 110, 92 150 Z" fill="{WOOD_DEEP}" stroke-width="6"/>
    <path d="M120 84 q30 -14 60 -10" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.6"/>
    <circle cx="238" cy="84" r="13" fill="{MINT}" stroke-width="4"/>""", f"""
    <path d="M240 80 C 300 70, 308 160, 290 230 C 282 262, 300 290, 278 300 C 262 280, 262 240, 262 200 C 262 150, 250 110, 228 96 Z" fill="{WOOD_DEEP}" stroke-width="6"/>
    <path d="M100 160 C 92 120, 120 76, 170 74 C 220 76, 248 120, 240 160 Z" fill="{WOOD_DEEP}" stroke-width="6"/>"""),
    5: (f"""
    <path d="M88 200 C 72 90, 118 48, 170 48 C 222 48, 268 90, 252 200 C 244 180, 238 150, 226 116 C 210 104, 194 96, 176 92 C 160 110, 134 112, 114 116 C 102 150, 96 180, 88 200 Z" fill="{YELLOW_DEEP}" stroke-width="6"/>
    <circle cx="120" cy="56" r="22" fill="{YELLOW_DEEP}" stroke-width="5"/>
    <circle cx="220" cy="56" r="22" fill="{YELLOW_DEEP}" stroke-width="5"/>
    <path d="M110 52 q10 -8 20 0 M210 52 q10 -8 20 0" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.7"/>""", f"""
    <path d="M86 150 C 60 200, 90 230, 66 270 C 50 300, 80 330, 100 318 L 240 318 C 260 330, 290 300, 274 270 C 250 230, 280 200, 254 150 Z" fill="{YELLOW_DEEP}" stroke-width="6"/>
    <path d="M84 250 q14 14 0 34 M256 250 q-14 14 0 34" fill="none" stroke-width="4"/>"""),
}

# ---- clothes -----------------------------------------------------------------------------

def tee(colour):
    return f'\n    <path d="M118 240 Q 170 228 222 240 L 252 276 L 230 294 L 216 280 L 214 342 L 126 342 L 124 280 L 110 294 L 88 276 Z" fill="{colour}" stroke-width="6"/>\n    <path d="M150 236 q20 16 40 0" fill="{PEACH}" stroke-width="4"/>'


def shorts(colour):
    return f'\n    <path d="M124 334 L216 334 L222 408 L178 408 L170 372 L162 408 L118 408 Z" fill="{colour}" stroke-width="6"/>'


def dots(points, colour=WHITE, r=6):
    return "".join(f'\n    <circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" stroke="none"/>' for x, y in points)


DRESS_TOP = "M120 240 Q170 230 220 240 L 242 262 L 228 280 L 214 272 L 212 320"
DRESS_TOP_BACK = "L 128 320 L 126 272 L 112 280 L 98 262 Z"

CLOTHES = {
    None: tee(WHITE) + shorts(SKY),
    0: f"""
    <path d="{DRESS_TOP} L 248 438 Q 170 454 92 438 {DRESS_TOP_BACK}" fill="{CORAL}" stroke-width="6"/>
    <path d="M150 236 q20 16 40 0" fill="{PEACH}" stroke-width="4"/>
    <rect x="124" y="312" width="92" height="16" rx="6" fill="{YELLOW}" stroke-width="4"/>""" + dots([(140, 360), (184, 372), (118, 404), (160, 414), (206, 406), (226, 370)]),
    1: tee(YELLOW) + shorts(SKY) + f"""
    <path d="M136 274 h68 v64 h-68 z" fill="{SKY}" stroke-width="5"/>
    <path d="M136 278 L 124 242 M204 278 L 216 242" fill="none" stroke="{SKY_DEEP}" stroke-width="9"/>
    <circle cx="146" cy="284" r="5" fill="{WHITE}" stroke-width="2"/><circle cx="194" cy="284" r="5" fill="{WHITE}" stroke-width="2"/>
    <rect x="156" y="296" width="28" height="22" rx="4" fill="{SKY_LIGHT}" stroke-width="3"/>""",
    2: f"""
    <path d="M134 244 L 140 236 M206 244 L 200 236" fill="none" stroke="{YELLOW_DEEP}" stroke-width="7"/>
    <path d="M128 250 Q 170 262 212 250 L 214 318 L 240 430 Q 170 446 100 430 L 126 318 Z" fill="{YELLOW}" stroke-width="6"/>""" + "".join(
        f'\n    <g transform="translate({x} {y})"><circle cx="0" cy="-7" r="5" fill="{WHITE}" stroke="none"/><circle cx="7" cy="0" r="5" fill="{WHITE}" stroke="none"/><circle cx="0" cy="7" r="5" fill="{WHITE}" stroke="none"/><circle cx="-7" cy="0" r="5" fill="{WHITE}" stroke="none"/><circle r="4" fill="{CORAL}" stroke="none"/></g>'
        for x, y in [(150, 290), (192, 300), (136, 380), (176, 364), (212, 400), (160, 416)]),
    3: tee(MINT) + f"""
    <path d="M124 326 L 216 326 L 246 400 L 230 392 L 216 404 L 200 394 L 186 406 L 170 394 L 154 406 L 140 394 L 124 404 L 110 392 L 94 400 Z" fill="{LILAC}" stroke-width="6"/>
    <path d="M160 270 l4 9 l10 1 l-7 7 l2 10 l-9 -5 l-9 5 l2 -10 l-7 -7 l10 -1 z" fill="{YELLOW}" stroke-width="3"/>""",
    4: f"""
    <path d="M124 244 Q 100 236 92 262 Q 96 286 120 282 Z M216 244 Q 240 236 248 262 Q 244 286 220 282 Z" fill="{LILAC}" stroke-width="5"/>
    <path d="M122 244 Q 170 232 218 244 L 212 318 L 254 452 Q 170 466 86 452 L 128 318 Z" fill="{LILAC}" stroke-width="6"/>
    <path d="M128 318 Q 170 330 212 318" fill="none" stroke="{WHITE}" stroke-width="6"/>
    <path d="M110 420 Q 170 436 230 420" fill="none" stroke="{LILAC_DEEP}" stroke-width="5"/>
    <path d="M170 262 l6 12 l13 2 l-10 9 l3 13 l-12 -7 l-12 7 l3 -13 l-10 -9 l13 -2 z" fill="{YELLOW}" stroke-width="3"/>""" + dots([(130, 380), (210, 384), (170, 400), (150, 438), (196, 440)], YELLOW_LIGHT, 4),
    5: f"""
    <path d="{DRESS_TOP} L 238 424 Q 170 438 102 424 {DRESS_TOP_BACK}" fill="{WHITE}" stroke-width="6"/>
    <path d="M108 398 Q 170 412 232 398 M104 414 Q 170 428 236 414" fill="none" stroke="{CORAL}" stroke-width="6"/>
    <path d="M124 240 L 170 290 L 216 240 Q 170 232 124 240 Z" fill="{SKY}" stroke-width="5"/>
    <path d="M170 290 l-14 22 l14 -6 l14 6 z" fill="{CORAL}" stroke-width="4"/>""",
}

# ---- socks and shoes (left leg x 133-161, right leg x 179-207) -----------------------------

def pair(shape):
    """One drawing for the left foot (x around 147), repeated for the right (x + 46)."""
    return f"\n    <g>{shape}</g>\n    <g transform=\"translate(46 0)\">{shape}</g>"


def sock(top, colour, extra=""):
    return pair(f'<rect x="131" y="{top}" width="32" height="{592 - top}" rx="12" fill="{colour}" stroke-width="5"/>{extra}')


SOCKS = {
    None: sock(548, WHITE),
    0: sock(504, WHITE, "".join(f'<rect x="131" y="{y}" width="32" height="9" fill="{CORAL}" stroke="none"/>' for y in (514, 534, 554))),
    1: sock(534, SKY, f'<circle cx="141" cy="552" r="4" fill="{WHITE}" stroke="none"/><circle cx="153" cy="566" r="4" fill="{WHITE}" stroke="none"/>'),
    2: sock(520, YELLOW, f'<path d="M147 552 l-7 -7 q-3 -5 2 -8 q4 -2 5 3 q1 -5 5 -3 q5 3 2 8 z" fill="{CORAL}" stroke-width="2"/>'),
    3: sock(500, MINT, f'<rect x="131" y="500" width="32" height="12" rx="5" fill="{WHITE}" stroke-width="4"/>'),
}

SHOES = {
    None: pair(f'<path d="M124 596 q0 -22 23 -22 q23 0 23 22 z" fill="{WHITE}" stroke-width="5"/><rect x="122" y="594" width="50" height="10" rx="5" fill="{SKY}" stroke-width="4"/>'),
    0: pair(f'<path d="M124 598 q0 -24 23 -24 q23 0 23 24 q0 6 -6 6 h-34 q-6 0 -6 -6 z" fill="{CORAL}" stroke-width="5"/><path d="M132 580 h30" fill="none" stroke-width="4"/><circle cx="156" cy="580" r="3" fill="{YELLOW}" stroke-width="2"/>'),
    1: pair(f'<path d="M129 536 h36 v56 q6 0 6 6 v6 h-48 v-6 q0 -6 6 -6 z" fill="{YELLOW}" stroke-width="5"/><rect x="127" y="534" width="40" height="10" rx="4" fill="{YELLOW_DEEP}" stroke-width="4"/>'),
    2: pair(f'<path d="M126 598 q0 -18 21 -18 q21 0 21 18 q0 6 -6 6 h-30 q-6 0 -6 -6 z" fill="{LILAC}" stroke-width="5"/><path d="M147 586 l-8 -5 v10 z M147 586 l8 -5 v10 z" fill="{CORAL}" stroke-width="2"/>'),
    3: pair(f'<path d="M124 596 q0 -26 23 -26 q23 0 23 26 z" fill="{SKY}" stroke-width="5"/><path d="M139 582 h16 M137 589 h20" fill="none" stroke="{WHITE}" stroke-width="3"/><rect x="121" y="594" width="52" height="11" rx="5" fill="{WHITE}" stroke-width="4"/>'),
}

GLASSES = f"""
    <path d="M100 146 L 123 150 M240 146 L 217 150" fill="none" stroke-width="4"/>
    <circle cx="145" cy="150" r="22" fill="{SKY_LIGHT}" fill-opacity="0.55" stroke="{CORAL}" stroke-width="6"/>
    <circle cx="195" cy="150" r="22" fill="{SKY_LIGHT}" fill-opacity="0.55" stroke="{CORAL}" stroke-width="6"/>
    <path d="M167 148 q3 -5 6 0" fill="none" stroke="{CORAL}" stroke-width="5"/>
    <path d="M134 140 q6 -6 12 -6" fill="none" stroke="{WHITE}" stroke-width="4"/>"""

# Hair accessories, each drawn around the centre of a 100 x 90 box.
ACCESSORIES = {
    0: f"""
    <path d="M16 72 L 20 28 L 37 50 L 50 14 L 63 50 L 80 28 L 84 72 Z" fill="{YELLOW}" stroke-width="5"/>
    <circle cx="50" cy="58" r="7" fill="{CORAL}" stroke-width="3"/><circle cx="30" cy="62" r="5" fill="{SKY}" stroke-width="3"/><circle cx="70" cy="62" r="5" fill="{MINT}" stroke-width="3"/>""",
    1: f"""
    <path d="M50 72 l-26 -26 q-12 -16 4 -26 q14 -8 22 8 q8 -16 22 -8 q16 10 4 26 z" fill="{CORAL}" stroke-width="5"/>
    <path d="M34 30 q6 -6 12 -2" fill="none" stroke="{WHITE}" stroke-width="4"/>""",
    2: f"""
    <path d="M30 66 q-18 4 -22 -10 q16 -6 22 10 z M70 66 q18 4 22 -10 q-16 -6 -22 10 z" fill="{MINT}" stroke-width="4"/>"""
    + "".join(f'\n    <circle cx="{50 + dx}" cy="{45 + dy}" r="15" fill="{CORAL}" stroke-width="4"/>'
              for dx, dy in [(0, -20), (19, -6), (12, 16), (-12, 16), (-19, -6)])
    + f'\n    <circle cx="50" cy="45" r="11" fill="{YELLOW}" stroke-width="4"/>',
    3: f"""
    <g transform="rotate(28 50 45) translate(6 10)">
    <path d="M50 45 L 16 22 Q 8 45 16 68 Z M50 45 L 84 22 Q 92 45 84 68 Z" fill="{LILAC}" stroke-width="5"/>
    <path d="M44 50 L 36 78 M56 50 L 64 78" fill="none" stroke="{LILAC_DEEP}" stroke-width="7"/>
    <rect x="40" y="34" width="20" height="22" rx="6" fill="{LILAC_DEEP}" stroke-width="5"/></g>""",
}

# Where each accessory sits on the hair: the girl position the code moves the part "fs" to
# (kept in step with the code's table), and the girl canvas point its box's centre goes to
# with the box's scale. The points lie on the hair of every hairstyle (above the fringe,
# below the crown's top), clear of the eyes and the glasses.
ACCESSORY_PLACES = {
    0: ((0, 265), (170, 44), 0.85),
    1: ((-15, 250), (132, 80), 0.7),
    2: ((85, 270), (208, 78), 0.68),
    3: ((-85, 290), (124, 70), 0.8),
}


def accessory_picture(n):
    """The picture of accessory n: a crop of the girl canvas centred on the part's position,
    large enough to hold the accessory at its place on the hair."""
    (gx, gy), (cx, cy), scale = ACCESSORY_PLACES[n]
    px, py = gx + 170, 345 - gy
    w = 2 * (abs(cx - px) + 50 * scale) + 8
    h = 2 * (abs(cy - py) + 45 * scale) + 8
    # Strokes widened by 1 / scale keep the outline weight of every other picture.
    drawing = re.sub(r'stroke-width="([\d.]+)"', lambda m: f'stroke-width="{float(m.group(1)) / scale:.3g}"',
                     ACCESSORIES[n])
    placed = (f'\n    <g transform="translate({cx - 50 * scale:g} {cy - 45 * scale:g}) scale({scale:g})" '
              f'stroke-width="{5 / scale:.3g}">{drawing}</g>')
    return svg(round(w), round(h), placed, (px - round(w) / 2, py - round(h) / 2, round(w), round(h)))


# ---- buttons -----------------------------------------------------------------------------

PRESSED = ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           '  <defs><filter id="press" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
           'values="0.85 0 0 0 0  0 0.85 0 0 0  0 0 0.85 0 0  0 0 0 1 0"/></filter></defs>\n'
           '  <image href="{name}.svg" x="{x:g}" y="{y:g}" width="{iw:g}" height="{ih:g}" filter="url(#press)"/>\n'
           '</svg>\n')


def button(rel, w, h, body):
    """A button picture and its pressed twin (darker, a little smaller, sunk by 3 px)."""
    write(rel + ".svg", f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                        f'  <g {STROKE} stroke-width="5">{body}\n  </g>\n</svg>\n')
    name = os.path.basename(rel)
    write(rel + "_0.svg", PRESSED.format(w=w, h=h, name=name, x=w * 0.05, y=h * 0.05 + 3, iw=w * 0.9, ih=h * 0.9))


def tile(w, h, colour, deep, view, content):
    """A rounded white tile with a coloured rim; `content` (girl canvas coordinates) is
    shown fitted into it through the crop `view`."""
    vb = " ".join(f"{v:g}" for v in view)
    return (f'\n    <rect x="3" y="8" width="{w - 6}" height="{h - 11}" rx="16" fill="{deep}"/>'
            f'\n    <rect x="3" y="3" width="{w - 6}" height="{h - 10}" rx="16" fill="{WHITE}" stroke="{colour}" stroke-width="6"/>'
            f'\n    <svg x="10" y="9" width="{w - 20}" height="{h - 22}" viewBox="{vb}">\n'
            f'    <g {STROKE} stroke-width="5">{content}</g></svg>')


def main():
    # the girl
    write("show/body.svg", svg(340, 640, BODY))
    write("show/blink.svg", svg(*PARTS["blink"][1], BLINK, crop("blink")))
    write("show/arm.svg", svg(44, 150, ARM))
    write("show/b0.svg", svg(80, 100, BOUQUET))
    write("show/b1.svg", svg(70, 80, BAG))
    write("show/yan.svg", svg(*PARTS["yan"][1], GLASSES, crop("yan")))

    for n, (front, back) in HAIR.items():
        stem = "h" if n is None else f"h{n}"
        write(f"show/{stem}.svg", svg(*PARTS["h0"][1], front, crop("h0")))
        if back:
            write(f"show/{stem}_0.svg", svg(*PARTS["h1"][1], back, crop("h1")))
    for table, part, stem in ((CLOTHES, "yf", "y"), (SOCKS, "wz", "w"), (SHOES, "xz", "x")):
        for n, drawing in table.items():
            write(f"show/{stem}{'' if n is None else n}.svg", svg(*PARTS[part][1], drawing, crop(part)))
    for n in ACCESSORIES:
        write(f"show/f{n}.svg", accessory_picture(n))

    # the item buttons
    for n in range(6):
        front, back = HAIR[n]
        button(f"select/h{n}", 88, 88, tile(88, 88, CORAL, CORAL_DEEP, (40, 30, 260, 250), (back or "") + HEAD + front))
    for n in range(6):
        button(f"select/y{n}", 120, 150, tile(120, 150, SKY, SKY_DEEP, (66, 226, 208, 236), CLOTHES[n]))
    for n in range(4):
        button(f"select/f{n}", 70, 70, tile(70, 70, YELLOW, YELLOW_DEEP, (0, 0, 100, 90), ACCESSORIES[n]))
        button(f"select/w{n}", 84, 84, tile(84, 84, MINT, MINT_DEEP, (118, 494, 104, 102), SOCKS[n]))
        button(f"select/x{n}", 84, 84, tile(84, 84, LILAC, LILAC_DEEP, (116, 526, 108, 84), SHOES[n]))
    button("select/yan0", 70, 70, tile(70, 70, YELLOW, YELLOW_DEEP, (100, 112, 140, 76), GLASSES))
    scenery()


# ---- the dressing room and the show stage -------------------------------------------------

def room():
    stripes = "".join(f'<rect x="{x}" y="0" width="40" height="470" fill="{WHITE}" opacity="0.35" stroke="none"/>' for x in range(20, 1136, 80))
    bulbs = "".join(f'<circle cx="{568 + 150 * __import__("math").cos(a / 10)}" cy="{250 - 150 * __import__("math").sin(a / 10)}" r="9" fill="{YELLOW_LIGHT}" stroke-width="3"/>' for a in range(0, 32, 4))
    return f"""
    <rect x="0" y="0" width="1136" height="470" fill="{LILAC}" stroke="none"/>{stripes}
    <rect x="0" y="470" width="1136" height="170" fill="{WOOD}" stroke="none"/>
    <path d="M0 530 H1136 M0 590 H1136" fill="none" stroke-width="3" opacity="0.3"/>
    <path d="M200 470 V530 M640 530 V590 M960 470 V530 M380 590 V640 M860 590 V640" fill="none" stroke-width="3" opacity="0.3"/>
    <rect x="-10" y="458" width="1156" height="16" fill="{WHITE}" stroke-width="5"/>
    <ellipse cx="568" cy="604" rx="200" ry="30" fill="{CORAL}" stroke-width="5"/>
    <ellipse cx="568" cy="604" rx="160" ry="20" fill="none" stroke="{WHITE}" stroke-width="5" stroke-dasharray="12 10"/>
    <path d="M418 470 V120 Q418 60 568 60 Q718 60 718 120 V470" fill="{SKY_LIGHT}" stroke-width="8"/>
    <path d="M452 190 q30 -80 110 -96" fill="none" stroke="{WHITE}" stroke-width="14" opacity="0.8"/>{bulbs}
    <g transform="translate(568 28)"><path d="M0 -14 l4 9 l10 1 l-7 7 l2 10 l-9 -5 l-9 5 l2 -10 l-7 -7 l10 -1 z" fill="{YELLOW}" stroke-width="3"/></g>"""


def stage():
    rays = "".join(f'<path d="M{x} -10 L{x - 130} 640 L{x + 130} 640 Z" fill="{YELLOW_LIGHT}" opacity="0.28" stroke="none"/>' for x in (300, 568, 836))
    stars = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WHITE}" opacity="0.6" stroke="none"/>' for x, y, r in
                    [(240, 120, 5), (420, 80, 4), (700, 110, 5), (900, 70, 4), (980, 220, 5), (160, 300, 4), (1000, 380, 4), (130, 450, 5)])
    return f"""
    <rect x="0" y="0" width="1136" height="640" fill="{LILAC_DEEP}" stroke="none"/>{stars}{rays}
    <path d="M0 0 H180 Q150 300 200 640 H0 Z" fill="{CORAL}" stroke-width="6"/>
    <path d="M1136 0 H956 Q986 300 936 640 H1136 Z" fill="{CORAL}" stroke-width="6"/>
    <path d="M60 0 Q40 300 80 640 M120 0 Q95 300 140 640 M1076 0 Q1096 300 1056 640 M1016 0 Q1041 300 996 640" fill="none" stroke="{CORAL_DEEP}" stroke-width="6"/>
    <path d="M0 0 H1136 V56 Q1060 96 984 56 Q908 96 832 56 Q756 96 680 56 Q604 96 528 56 Q452 96 376 56 Q300 96 224 56 Q148 96 72 56 Q36 80 0 56 Z" fill="{CORAL_DEEP}" stroke-width="6"/>
    <g transform="translate(568 46)"><path d="M0 -24 l7 15 l17 2 l-12 12 l3 17 l-15 -8 l-15 8 l3 -17 l-12 -12 l17 -2 z" fill="{YELLOW}" stroke-width="4"/></g>"""


def podium():
    return f"""
    <ellipse cx="280" cy="52" rx="270" ry="24" fill="{YELLOW_DEEP}" stroke-width="6"/>
    <rect x="10" y="28" width="540" height="24" fill="{YELLOW_DEEP}" stroke="none"/>
    <path d="M10 28 V52 M550 28 V52" fill="none" stroke-width="6"/>
    <ellipse cx="280" cy="28" rx="270" ry="24" fill="{YELLOW}" stroke-width="6"/>
    <ellipse cx="280" cy="28" rx="220" ry="15" fill="none" stroke="{WHITE}" stroke-width="5" stroke-dasharray="14 12"/>"""


SHINE = f"""
    <path d="M32 2 Q36 28 62 32 Q36 36 32 62 Q28 36 2 32 Q28 28 32 2 Z" fill="{YELLOW}" stroke-width="3"/>
    <circle cx="32" cy="32" r="6" fill="{WHITE}" stroke="none"/>"""


def board(w, h, colour, deep):
    return (f'\n    <rect x="3" y="9" width="{w - 6}" height="{h - 12}" rx="22" fill="{deep}"/>'
            f'\n    <rect x="3" y="3" width="{w - 6}" height="{h - 10}" rx="22" fill="{WHITE}" stroke="{colour}" stroke-width="6"/>')


def round_button(d, colour, deep, icon):
    r = d / 2 - 8
    return (f'\n    <circle cx="{d / 2}" cy="{d / 2 + 4}" r="{r}" fill="{deep}" stroke-width="6"/>'
            f'\n    <circle cx="{d / 2}" cy="{d / 2}" r="{r}" fill="{colour}" stroke-width="6"/>{icon}')


def scenery():
    write("bg.svg", svg(1136, 640, room()))
    write("stage.svg", svg(1136, 640, stage()))
    write("podium.svg", svg(560, 80, podium()))
    write("shine.svg", svg(64, 64, SHINE))
    for name, (w, h), colour, deep in [("tf", (390, 116), CORAL, CORAL_DEEP), ("yf", (390, 176), SKY, SKY_DEEP),
                                       ("fs", (400, 96), YELLOW, YELLOW_DEEP), ("wz", (400, 108), MINT, MINT_DEEP),
                                       ("xz", (400, 108), LILAC, LILAC_DEEP)]:
        write(f"{name}.svg", svg(w, h, board(w, h, colour, deep)))
    arrow = f'\n    <rect x="3" y="6" width="38" height="72" rx="14" fill="{YELLOW_DEEP}"/>\n    <rect x="3" y="3" width="38" height="70" rx="14" fill="{YELLOW}"/>'
    button("left", 44, 80, arrow + f'\n    <path d="M30 20 L12 38 L30 56 Z" fill="{WHITE}" stroke-width="4"/>')
    button("right", 44, 80, arrow + f'\n    <path d="M14 20 L32 38 L14 56 Z" fill="{WHITE}" stroke-width="4"/>')
    # reset: a round arrow turning back
    button("rest", 120, 120, round_button(120, SKY, SKY_DEEP, f"""
    <path d="M84 44 A 30 30 0 1 0 90 72" fill="none" stroke="{WHITE}" stroke-width="12"/>
    <path d="M70 24 L96 36 L80 58 Z" fill="{WHITE}" stroke-width="4"/>"""))
    # show: a camera
    button("camera", 160, 140, f"""
    <rect x="6" y="30" width="148" height="104" rx="22" fill="{CORAL_DEEP}"/>
    <rect x="6" y="24" width="148" height="104" rx="22" fill="{CORAL}"/>
    <path d="M52 24 l10 -16 h36 l10 16 z" fill="{CORAL}"/>
    <circle cx="80" cy="76" r="36" fill="{WHITE}"/>
    <circle cx="80" cy="76" r="24" fill="{SKY}"/>
    <circle cx="72" cy="68" r="7" fill="{WHITE}" stroke="none"/>
    <rect x="118" y="38" width="22" height="14" rx="5" fill="{YELLOW}" stroke-width="4"/>""")
    # again: a big play arrow inside a ring
    button("again", 150, 150, round_button(150, MINT, MINT_DEEP, f"""
    <path d="M60 44 L108 75 L60 106 Z" fill="{WHITE}" stroke-width="6"/>"""))
    button("more", 150, 150, round_button(150, YELLOW, YELLOW_DEEP, "".join(
        f'\n    <rect x="{x}" y="{y}" width="30" height="30" rx="8" fill="{WHITE}" stroke-width="4"/>' for x in (40, 80) for y in (38, 78))))


if __name__ == "__main__":
    main()
