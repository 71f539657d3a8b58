#!/usr/bin/env python3
"""Writes the SVGs of the breakfast activity under assets/image/food/ from one drawing per
food item, so the toast, the egg, the sausages, the cucumber, the bread and the juice look the
same on the counter, on the cutting board, on the breakfast plate and while they are eaten.

    bg.svg, steam.svg        the kitchen and its steaming teapot
    0/…                      the cooking counter: toaster, stove, pan, props, tap-here glows
    0/1/p0.svg, p1.svg       the plate, and the plate glowing while food is on its way
    0/2/f0…f6, m0…m5         the cucumber and the loaf with 0…6 (0…5) pieces cut off
    0/2/…                    the knife, the board, the pieces and the stroke bar
    0/0/…                    the serving table's things to pick, the mat, the plate and cup
    1/0…5.svg                the breakfast plate filled item by item (the toasts and the cut
                             slices, the egg, the sausages, the cucumber slices, the juice)
    1/e0…e9.svg              the finished breakfast, eaten bite by bite

Every button picture X.svg also gets a pressed X_p.svg (darker, sunk a little).
Run it after changing a drawing, then assets/build.sh.
"""
import os

from palette import *  # noqa: F401,F403  (the game's colours)

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image", "food")
PRESS = ('<filter id="press" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
         'values="0.85 0 0 0 0  0 0.85 0 0 0  0 0 0.85 0 0  0 0 0 1 0"/></filter>')


def svg(width, height, body, defs=""):
    d = f"\n  <defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{d}\n'
            f'  <g stroke="{NAVY}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">'
            f'{body}\n  </g>\n</svg>\n')


def write(rel, width, height, body, defs="", pressed=False):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(svg(width, height, body, defs))
    if pressed:
        sunk = (f'<g filter="url(#press)" transform="translate({width * 0.03:.1f} {height * 0.05:.1f}) scale(0.94)">'
                f'{body}</g>')
        with open(path[:-4] + "_p.svg", "w") as out:
            out.write(svg(width, height, sunk, defs + PRESS))


def at(x, y, drawing, scale=1.0, rotate=0):
    return f'\n<g transform="translate({x} {y}) rotate({rotate}) scale({scale})">{drawing}</g>'


# ---- food items, each drawn around its own centre (0, 0) ----

def bread_slice(toasted=False):
    crust, crumb = (WOOD, YELLOW_DEEP) if toasted else (WOOD, YELLOW_LIGHT)
    lines = (f'<path d="M-18 -6 q6 -4 12 0 M4 10 q6 -4 12 0" fill="none" stroke="{WOOD}" stroke-width="4"/>'
             if toasted else f'<circle cx="-12" cy="2" r="3" fill="{YELLOW_DEEP}" stroke="none"/>'
                             f'<circle cx="10" cy="12" r="3" fill="{YELLOW_DEEP}" stroke="none"/>')
    return (f'<path d="M-36 36 V-8 C-46 -14 -46 -40 -22 -40 H22 C46 -40 46 -14 36 -8 V36 Z" fill="{crust}" stroke-width="5"/>'
            f'<path d="M-27 28 V-12 C-36 -16 -34 -31 -20 -31 H20 C34 -31 36 -16 27 -12 V28 Z" fill="{crumb}" stroke="none"/>'
            + lines)


def fried_egg():
    return (f'<path d="M-52 4 C-58 -26 -26 -40 -2 -32 C22 -44 58 -28 52 0 C60 26 26 40 2 32 C-22 42 -56 30 -52 4 Z" fill="{WHITE}" stroke-width="5"/>'
            f'<circle cx="4" cy="-2" r="17" fill="{YELLOW}" stroke-width="4"/>'
            f'<path d="M-4 -10 q4 -4 9 -3" fill="none" stroke="{WHITE}" stroke-width="4"/>')


def sausage(cooked=True):
    body, mark = (CORAL_DEEP, WOOD) if cooked else (CORAL, CORAL_DEEP)
    return (f'<rect x="-40" y="-14" width="80" height="28" rx="14" fill="{body}" stroke-width="5"/>'
            f'<path d="M-18 -6 l6 10 M0 -6 l6 10 M18 -6 l6 10" fill="none" stroke="{mark}" stroke-width="4"/>'
            f'<path d="M-30 -6 h8" fill="none" stroke="{WHITE}" stroke-width="4"/>')


def cucumber_slice():
    return (f'<circle r="24" fill="{MINT_DEEP}" stroke-width="5"/>'
            f'<circle r="17" fill="{MINT}" stroke="none"/>'
            f'<g fill="{WHITE}" stroke="none"><ellipse cx="0" cy="-8" rx="3" ry="5"/><ellipse cx="7" cy="4" rx="3" ry="5" transform="rotate(120 7 4)"/>'
            f'<ellipse cx="-7" cy="4" rx="3" ry="5" transform="rotate(-120 -7 4)"/></g>')


def juice_glass(level=1.0):
    """A glass mug of orange juice; level 1 full, 0.5 half, 0 empty. The glass is pale and
    the juice bright, so drinking reads as the juice going down."""
    top = -30 + (1 - level) * 56
    juice = (f'<path d="M-26 {top:.0f} H26 V26 q0 8 -8 8 H-18 q-8 0 -8 -8 Z" fill="{YELLOW}" stroke="none"/>'
             f'<path d="M-26 {top:.0f} H26" fill="none" stroke="{YELLOW_DEEP}" stroke-width="4"/>'
             if level > 0 else "")
    return (f'<path d="M28 -18 q24 0 24 20 q0 20 -24 20" fill="none" stroke-width="8"/>'
            f'<path d="M-32 -38 H32 V28 q0 12 -12 12 H-20 q-12 0 -12 -12 Z" fill="{WHITE}" stroke-width="6"/>'
            + juice +
            f'<path d="M-32 -38 H32 V28 q0 12 -12 12 H-20 q-12 0 -12 -12 Z" fill="none" stroke-width="6"/>'
            f'<path d="M-20 -24 v30" fill="none" stroke="{SKY_LIGHT}" stroke-width="5"/>')


def plate(rx=150, ry=70):
    return (f'<ellipse cx="0" cy="8" rx="{rx}" ry="{ry}" fill="{SKY_DEEP}" stroke-width="6"/>'
            f'<ellipse cx="0" cy="0" rx="{rx}" ry="{ry}" fill="{WHITE}" stroke-width="6"/>'
            f'<ellipse cx="0" cy="0" rx="{rx - 34}" ry="{ry - 20}" fill="none" stroke="{SKY_LIGHT}" stroke-width="6"/>')


def bitten(drawing, key, bites):
    """The drawing with round bites taken out: bites are (x, y, r) in its own coordinates."""
    holes = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="black"/>' for x, y, r in bites)
    mask = (f'<mask id="{key}" maskUnits="userSpaceOnUse" x="-200" y="-200" width="400" height="400">'
            f'<rect x="-200" y="-200" width="400" height="400" fill="white"/>{holes}</mask>')
    return mask, f'<g mask="url(#{key})">{drawing}</g>'


def crumbs(x, y):
    return (f'\n<g fill="{YELLOW_DEEP}" stroke="none"><circle cx="{x}" cy="{y}" r="4"/><circle cx="{x + 14}" cy="{y + 6}" r="3"/>'
            f'<circle cx="{x - 10}" cy="{y + 10}" r="3"/></g>')


# ---- the kitchen ----

def kitchen():
    tiles = "".join(f'<path d="M0 {y} H1136" />' for y in range(60, 300, 60))
    tiles += "".join(f'<path d="M{x} 0 V300" />' for x in range(0, 1136, 80))
    doors = "".join(f'<rect x="{x}" y="540" width="{w}" height="110" rx="10" fill="{MINT}" stroke-width="5"/>'
                    f'<circle cx="{x + w - 24}" cy="574" r="8" fill="{YELLOW}" stroke-width="4"/>'
                    for x, w in ((20, 260), (300, 260), (580, 260), (860, 256)))
    body = f"""
    <rect width="1136" height="640" fill="{YELLOW_LIGHT}" stroke="none"/>
    <g stroke="{WHITE}" stroke-width="3" opacity="0.8" fill="none">{tiles}</g>
    <rect x="430" y="40" width="276" height="190" rx="16" fill="{SKY_LIGHT}" stroke-width="8"/>
    <path d="M568 40 V230 M430 135 H706" fill="none" stroke-width="6"/>
    <path d="M448 210 q40 -30 80 0 q40 -26 80 0 q40 -30 80 0 V214 H448 Z" fill="{MINT}" stroke="none"/>
    <path d="M410 30 q60 30 20 210 l-30 0 q-10 -110 10 -210 Z" fill="{CORAL}" stroke-width="5"/>
    <path d="M726 30 q-60 30 -20 210 l30 0 q10 -110 -10 -210 Z" fill="{CORAL}" stroke-width="5"/>
    <rect x="380" y="22" width="376" height="16" rx="8" fill="{WOOD}" stroke-width="5"/>
    <rect x="820" y="110" width="260" height="18" rx="6" fill="{WOOD}" stroke-width="5"/>
    <rect x="850" y="64" width="40" height="46" rx="6" fill="{CORAL}" stroke-width="4"/>
    <rect x="900" y="54" width="40" height="56" rx="6" fill="{SKY}" stroke-width="4"/>
    <rect x="950" y="70" width="40" height="40" rx="6" fill="{LILAC}" stroke-width="4"/>
    <path d="M1010 110 q-10 -40 30 -44 q40 4 30 44 Z" fill="{MINT}" stroke-width="5"/>
    <path d="M1034 66 q6 -12 12 0" fill="none" stroke-width="5"/>
    <path d="M1070 84 q18 -4 16 -20" fill="none" stroke-width="5"/>
    <rect x="170" y="110" width="180" height="18" rx="6" fill="{WOOD}" stroke-width="5"/>
    <circle cx="215" cy="82" r="26" fill="{YELLOW}" stroke-width="5"/>
    <path d="M285 110 v-50 h40 v50" fill="{LILAC}" stroke-width="5"/>
    <rect x="0" y="300" width="1136" height="240" fill="{WOOD}" stroke="none"/>
    <path d="M0 300 H1136" fill="none" stroke-width="6"/>
    <rect x="0" y="300" width="1136" height="240" fill="{YELLOW_LIGHT}" opacity="0.35" stroke="none"/>
    <rect x="0" y="516" width="1136" height="26" fill="{WOOD}" stroke-width="6"/>
    <rect x="0" y="542" width="1136" height="98" fill="{MINT_DEEP}" stroke="none"/>
    {doors}"""
    write("bg.svg", 1136, 640, body)
    write("steam.svg", 40, 60, f'<path d="M20 56 C4 44 36 30 20 18 C10 10 18 4 22 2" fill="none" stroke="{WHITE}" stroke-width="7"/>')


# ---- the cooking counter ----

def counter():
    write("0/board.svg", 200, 70,
          f'<rect x="8" y="10" width="184" height="52" rx="24" fill="{WOOD}" stroke-width="6"/>'
          f'<path d="M30 24 H150" fill="none" stroke="{YELLOW_LIGHT}" stroke-width="5"/>'
          f'<circle cx="170" cy="36" r="7" fill="{YELLOW_LIGHT}" stroke-width="4"/>')
    write("0/bread.svg", 90, 90, at(45, 46, bread_slice()))
    write("0/toast.svg", 90, 90, at(45, 46, bread_slice(True)))
    write("0/toaster.svg", 230, 170,
          f'<path d="M16 156 V60 C16 24 36 10 70 10 H160 C194 10 214 24 214 60 V156 Z" fill="{CORAL}" stroke-width="6"/>'
          f'<rect x="56" y="22" width="52" height="12" rx="6" fill="{NAVY}" stroke="none"/>'
          f'<rect x="122" y="22" width="52" height="12" rx="6" fill="{NAVY}" stroke="none"/>'
          f'<path d="M36 70 V130" fill="none" stroke="{WHITE}" stroke-width="8"/>'
          f'<rect x="176" y="70" width="16" height="70" rx="8" fill="{CORAL_DEEP}" stroke-width="4"/>'
          f'<circle cx="115" cy="100" r="16" fill="{YELLOW}" stroke-width="4"/>'
          f'<path d="M115 100 l0 -10" fill="none" stroke-width="4"/>'
          f'<rect x="30" y="152" width="30" height="14" rx="6" fill="{NAVY}" stroke="none"/>'
          f'<rect x="170" y="152" width="30" height="14" rx="6" fill="{NAVY}" stroke="none"/>')
    write("0/lever.svg", 44, 28, f'<rect x="4" y="4" width="36" height="20" rx="8" fill="{YELLOW}" stroke-width="4"/>')
    write("0/heat.svg", 150, 60,
          f'<g fill="none" stroke="{CORAL_DEEP}" stroke-width="6">'
          f'<path d="M30 56 C18 44 42 32 30 18 C24 10 30 6 32 4"/><path d="M75 56 C63 44 87 32 75 18 C69 10 75 6 77 4"/>'
          f'<path d="M120 56 C108 44 132 32 120 18 C114 10 120 6 122 4"/></g>')
    write("0/stove.svg", 330, 170,
          f'<rect x="10" y="40" width="310" height="120" rx="18" fill="{WHITE}" stroke-width="6"/>'
          f'<ellipse cx="165" cy="52" rx="120" ry="28" fill="{SKY_LIGHT}" stroke-width="6"/>'
          f'<ellipse cx="165" cy="52" rx="70" ry="14" fill="{NAVY}" stroke="none"/>'
          f'<rect x="30" y="112" width="270" height="34" rx="12" fill="{SKY_LIGHT}" stroke-width="4"/>'
          f'<circle cx="165" cy="129" r="20" fill="{CORAL}" stroke-width="5"/>'
          f'<path d="M165 129 v-14" fill="none" stroke="{WHITE}" stroke-width="5"/>'
          f'<circle cx="70" cy="129" r="9" fill="{MINT}" stroke-width="4"/><circle cx="260" cy="129" r="9" fill="{MINT}" stroke-width="4"/>')
    write("0/pan.svg", 330, 120,
          f'<rect x="236" y="44" width="90" height="22" rx="11" fill="{WOOD}" stroke-width="6"/>'
          f'<ellipse cx="124" cy="66" rx="116" ry="48" fill="{NAVY}" stroke-width="6"/>'
          f'<ellipse cx="124" cy="58" rx="100" ry="38" fill="{SKY_DEEP}" stroke="none"/>'
          f'<path d="M50 48 q30 -20 70 -22" fill="none" stroke="{SKY}" stroke-width="6"/>')
    write("0/oilstream.svg", 24, 86,
          f'<path d="M8 2 H16 C16 30 18 60 20 78 Q12 86 4 78 C6 60 8 30 8 2 Z" fill="{YELLOW}" stroke="{YELLOW_DEEP}" stroke-width="3"/>'
          f'<path d="M11 10 V60" fill="none" stroke="{YELLOW_LIGHT}" stroke-width="3"/>')
    write("0/oilpool.svg", 180, 60, f'<ellipse cx="90" cy="30" rx="84" ry="24" fill="{YELLOW}" opacity="0.75" stroke="none"/>'
                                    f'<path d="M40 24 q20 -10 44 -8" fill="none" stroke="{WHITE}" stroke-width="5"/>')
    oil = (f'<rect x="26" y="6" width="22" height="18" rx="5" fill="{MINT_DEEP}" stroke-width="5"/>'
           f'<path d="M28 24 V40 C10 50 8 60 8 80 V132 q0 12 12 12 H54 q12 0 12 -12 V80 C66 60 64 50 46 40 V24 Z" fill="{YELLOW}" stroke-width="6"/>'
           f'<rect x="8" y="84" width="58" height="34" fill="{WHITE}" stroke-width="4"/>'
           f'<path d="M37 90 c-10 10 -8 22 0 22 c8 0 10 -12 0 -22 Z" fill="{YELLOW_DEEP}" stroke-width="3"/>'
           f'<path d="M20 56 v20" fill="none" stroke="{YELLOW_LIGHT}" stroke-width="5"/>')
    write("0/oil.svg", 74, 150, oil, pressed=True)
    egg = (f'<path d="M31 6 C52 6 58 42 58 52 C58 66 46 74 31 74 C16 74 4 66 4 52 C4 42 10 6 31 6 Z" fill="{WHITE}" stroke-width="5"/>'
           f'<path d="M16 34 q4 -12 12 -16" fill="none" stroke="{PEACH}" stroke-width="5"/>')
    write("0/egg.svg", 62, 80, egg, pressed=True)
    write("0/eggfried.svg", 130, 90, at(65, 45, fried_egg(), 1.1))
    write("0/spatula.svg", 180, 80,
          f'<rect x="8" y="32" width="84" height="16" rx="8" fill="{WOOD}" stroke-width="5"/>'
          f'<path d="M90 40 H106" fill="none" stroke-width="8"/>'
          f'<rect x="104" y="12" width="68" height="56" rx="12" fill="{MINT}" stroke-width="6"/>'
          f'<path d="M122 26 V54 M138 26 V54 M154 26 V54" fill="none" stroke-width="5"/>', pressed=True)
    write("0/sausages.svg", 150, 100,
          f'<path d="M8 52 H142 L128 92 H22 Z" fill="{SKY}" stroke-width="6"/>'
          + at(52, 40, sausage(False), 0.9, -12) + at(98, 40, sausage(False), 0.9, 12)
          + at(75, 58, sausage(False), 0.9), pressed=True)
    write("0/sausage.svg", 90, 34, at(45, 17, sausage(False)))
    write("0/cucumber.svg", 180, 70,
          f'<path d="M20 40 C20 14 50 12 90 14 C130 12 162 16 164 36 C166 58 130 60 90 58 C50 60 20 62 20 40 Z" fill="{MINT_DEEP}" stroke-width="6"/>'
          f'<path d="M44 28 q40 -8 90 -2" fill="none" stroke="{MINT}" stroke-width="6"/>'
          f'<path d="M164 34 q10 -6 12 -16" fill="none" stroke="{MINT_DEEP}" stroke-width="6"/>', pressed=True)
    write("0/loaf.svg", 180, 100, loaf_body(), pressed=True)
    write("0/flame.svg", 40, 56,
          f'<path d="M20 4 C34 20 38 32 36 40 C34 50 26 54 20 54 C14 54 6 50 4 40 C2 30 10 20 20 4 Z" fill="{CORAL}" stroke-width="4"/>'
          f'<path d="M20 24 C28 34 28 40 26 44 C24 48 16 48 14 44 C12 40 14 32 20 24 Z" fill="{YELLOW}" stroke="none"/>')
    write("0/bubble.svg", 22, 22, f'<circle cx="11" cy="11" r="7" fill="{WHITE}" stroke="{YELLOW_DEEP}" stroke-width="3"/>')
    for name, w, h in (("hot_s", 96, 96), ("hot_m", 200, 130), ("hot_l", 300, 170)):
        glow = (f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 8}" ry="{h / 2 - 8}" fill="{YELLOW}" opacity="0.35" stroke="none"/>'
                f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 8}" ry="{h / 2 - 8}" fill="none" stroke="{WHITE}" stroke-width="6" stroke-dasharray="14 10"/>'
                f'<path d="M{w - 22} 8 l3 7 l7 3 l-7 3 l-3 7 l-3 -7 l-7 -3 l7 -3 z" fill="{WHITE}" stroke="{YELLOW_DEEP}" stroke-width="2"/>')
        write(f"0/{name}.svg", w, h, glow, pressed=True)
    write("0/1/p0.svg", 280, 130, at(140, 62, plate(128, 54)))
    ring = (f'<ellipse cx="140" cy="66" rx="134" ry="60" fill="{YELLOW}" opacity="0.5" stroke="none"/>'
            f'<ellipse cx="140" cy="66" rx="134" ry="60" fill="none" stroke="{WHITE}" stroke-width="4" stroke-dasharray="12 8"/>')
    write("0/1/p1.svg", 280, 130, ring + at(140, 62, plate(128, 54)))


def loaf_body():
    """The whole loaf seen from the side."""
    return (f'<path d="M14 88 V40 C14 18 30 12 50 12 H140 C164 12 172 22 172 40 V88 Z" fill="{WOOD}" stroke-width="6"/>'
            f'<path d="M40 30 q10 -10 20 0 M80 30 q10 -10 20 0 M120 30 q10 -10 20 0" '
            f'fill="none" stroke="{YELLOW_LIGHT}" stroke-width="5"/>')


# ---- the two stroke stages ----

def stroke_stages():
    # Cucumber: 320 x 110 canvas; cut k (1..6) at canvas x 265 - 35 (k - 1); whole it ends at 300.
    for k in range(0, 7):
        right = 300 if k == 0 else 265 - 35 * (k - 1)
        tip = (f'<path d="M300 50 q12 -6 14 -18" fill="none" stroke="{MINT_DEEP}" stroke-width="6"/>' if k == 0 else "")
        body = (f'<path d="M10 56 C10 26 34 22 60 22 H{right - 10} C{right} 22 {right} 24 {right} 30 V84 '
                f'C{right} 88 {right} 90 {right - 10} 90 H60 C34 90 10 86 10 56 Z" fill="{MINT_DEEP}" stroke-width="6"/>'
                f'<path d="M40 38 H{max(right - 30, 50)}" fill="none" stroke="{MINT}" stroke-width="6"/>' + tip)
        if k:
            body += (f'<ellipse cx="{right}" cy="56" rx="10" ry="33" fill="{MINT}" stroke="{MINT_DEEP}" stroke-width="5"/>'
                     f'<path d="M{right} 40 v32" fill="none" stroke="{WHITE}" stroke-width="4" stroke-dasharray="3 6"/>')
        write(f"0/2/f{k}.svg", 320, 110, body)
    # Loaf: 320 x 130 canvas; cut k (1..5) at canvas x 260 - 15 (k - 1); whole it ends at 290.
    for k in range(0, 6):
        right = 290 if k == 0 else 260 - 15 * (k - 1)
        round_end = f'C{right + 2} 20 {right + 2} 26 {right + 2} 40' if k == 0 else f'V40'
        body = (f'<path d="M20 116 V56 C20 30 40 20 66 20 H{right - 24 if k == 0 else right} {round_end} V116 Z" '
                f'fill="{WOOD}" stroke-width="6"/>'
                + "".join(f'<path d="M{x} 40 q12 -12 24 0" fill="none" stroke="{YELLOW_LIGHT}" stroke-width="5"/>'
                          for x in range(50, right - 30, 44)))
        if k:
            body += f'<rect x="{right - 6}" y="22" width="12" height="94" rx="5" fill="{YELLOW_LIGHT}" stroke-width="4"/>'
        write(f"0/2/m{k}.svg", 320, 130, body)
    write("0/2/cslice.svg", 60, 60, at(30, 30, cucumber_slice()))
    write("0/2/bslice.svg", 84, 84, at(42, 44, bread_slice(), 0.95))
    write("0/2/cutboard.svg", 780, 420,
          f'<rect x="14" y="22" width="752" height="386" rx="60" fill="{YELLOW_DEEP}" stroke-width="6"/>'
          f'<rect x="14" y="12" width="752" height="380" rx="60" fill="{WOOD}" stroke-width="6"/>'
          f'<circle cx="80" cy="202" r="18" fill="{YELLOW_DEEP}" stroke-width="5"/>'
          f'<path d="M150 70 H640 M180 340 H600" fill="none" stroke="{YELLOW_LIGHT}" stroke-width="6" opacity="0.7"/>')
    write("0/2/knife.svg", 70, 200,
          f'<rect x="22" y="6" width="26" height="70" rx="10" fill="{CORAL}" stroke-width="6"/>'
          f'<circle cx="35" cy="24" r="4" fill="{WHITE}" stroke="none"/><circle cx="35" cy="52" r="4" fill="{WHITE}" stroke="none"/>'
          f'<path d="M18 78 H52 V150 C52 176 40 190 30 196 C24 186 18 170 18 150 Z" fill="{SKY_LIGHT}" stroke-width="6"/>'
          f'<path d="M42 90 V150" fill="none" stroke="{WHITE}" stroke-width="5"/>')
    write("0/2/barbox.svg", 60, 44,
          f'<rect x="5" y="5" width="50" height="34" rx="10" fill="{YELLOW}" opacity="0.6" stroke="{WHITE}" stroke-width="4" stroke-dasharray="8 5"/>'
          f'<path d="M30 12 V30 M22 23 L30 31 L38 23" fill="none" stroke="{NAVY}" stroke-width="5"/>')
    write("0/2/bartrack.svg", 112, 26, f'<rect x="4" y="4" width="104" height="18" rx="9" fill="{WHITE}" stroke-width="4"/>')
    write("0/2/barfill.svg", 100, 14, f'<rect x="0" y="0" width="100" height="14" rx="7" fill="{MINT_DEEP}" stroke="none"/>')


# ---- serving and eating ----

# Where each item lies on the breakfast plate (400 x 260 canvas, plate centred at 170, 140).
ON_PLATE = {
    "toast": (102, 120, 0.9, -10),
    "egg": (178, 150, 0.9, 0),
    "sausages": (250, 110, 0.75, 0),
    "cucumber": (150, 78, 0.6, 0),
    "juice": (345, 150, 1.0, 0),
}


def sausage_pair(count=2):
    return "".join(at(0, dy, sausage(), 1, -8) for dy in (-16, 18)[:count])


def cucumber_row(count=3):
    return "".join(at(x, 0, cucumber_slice()) for x in (-44, 0, 44)[:count])


def toast_pair():
    """The two toasts from the toaster and, in front, two of the slices cut off the loaf."""
    return (at(-26, -6, bread_slice(True), 0.8, -8) + at(10, -10, bread_slice(True), 0.8, 6)
            + at(-6, 20, bread_slice(), 0.72, -4) + at(30, 18, bread_slice(), 0.72, 10))


def dish(items, stages=None):
    """The plate with `items` on it; stages maps an item to how far it has been eaten (0 = whole)."""
    stages = stages or {}
    defs, body = "", at(170, 140, plate(160, 96))
    for name in ("cucumber", "toast", "sausages", "egg", "juice"):
        if name not in items:
            continue
        x, y, scale, rot = ON_PLATE[name]
        stage = stages.get(name, 0)
        if name == "toast":
            drawing = toast_pair()
            if stage == 1:
                d, drawing = bitten(drawing, "bt", [(-46, -30, 22), (-26, -42, 18)])
                defs += d
            if stage >= 2:
                drawing = crumbs(-10, 0)
        elif name == "egg":
            drawing = fried_egg()
            if stage == 1:
                d, drawing = bitten(drawing, "be", [(40, -20, 30), (52, 12, 26), (24, 30, 20)])
                defs += d
            if stage >= 2:
                drawing = f'<path d="M-20 6 q10 -8 20 0 q10 8 20 0" fill="none" stroke="{YELLOW}" stroke-width="6"/>'
        elif name == "sausages":
            drawing = sausage_pair(2 - min(stage, 2))
        elif name == "cucumber":
            drawing = cucumber_row(0 if stage else 3)
        else:
            drawing = juice_glass(1 - 0.5 * stage)
        body += at(x, y, drawing, scale, rot)
    return defs, body


def serving():
    write("0/0/table.svg", 1136, 470,
          f'<rect x="0" y="20" width="1136" height="450" fill="{WHITE}" stroke="none"/>'
          + "".join(f'<rect x="{x}" y="{y}" width="56" height="56" fill="{CORAL}" opacity="0.55" stroke="none"/>'
                    for y in range(20, 470, 112) for x in range(0, 1136, 112))
          + "".join(f'<rect x="{x}" y="{y}" width="56" height="56" fill="{CORAL}" opacity="0.55" stroke="none"/>'
                    for y in range(76, 470, 112) for x in range(56, 1136, 112))
          + f'<path d="M0 20 H1136" fill="none" stroke-width="6"/>')
    write("0/0/mat.svg", 440, 300,
          f'<rect x="10" y="10" width="420" height="280" rx="40" fill="{SKY}" stroke-width="6"/>'
          f'<rect x="30" y="30" width="380" height="240" rx="28" fill="none" stroke="{WHITE}" stroke-width="5" stroke-dasharray="16 10"/>',
          pressed=True)
    write("0/0/01.svg", 220, 160, at(80, 100, plate(70, 40)) + at(170, 80, juice_glass(), 0.8), pressed=True)
    write("0/0/02.svg", 220, 160, at(170, 80, juice_glass(), 0.8))
    write("0/0/b0.svg", 200, 140,
          at(100, 100, f'<rect x="-92" y="-22" width="184" height="44" rx="20" fill="{WOOD}" stroke-width="6"/>')
          + at(100, 60, toast_pair(), 0.95), pressed=True)
    write("0/0/b1.svg", 200, 140, at(100, 80, plate(90, 46)) + at(100, 72, fried_egg(), 0.9), pressed=True)
    write("0/0/b2.svg", 200, 140, at(100, 80, plate(90, 46)) + at(100, 72, sausage_pair(), 0.9), pressed=True)
    write("0/0/b3.svg", 200, 140,
          f'<path d="M24 60 H176 C176 110 140 130 100 130 C60 130 24 110 24 60 Z" fill="{LILAC}" stroke-width="6"/>'
          + at(100, 52, cucumber_row(), 0.8)
          + f'<path d="M24 60 H176" fill="none" stroke-width="6"/>', pressed=True)
    steps = ["", "toast", "egg", "sausages", "cucumber", "juice"]
    for n in range(6):
        defs, body = dish(steps[1:n + 1])
        write(f"1/{n}.svg", 400, 260, body, defs)
    # Bite by bite: toast, toast, egg, egg, one sausage, the other, the cucumber, juice, juice.
    bites = ["toast", "toast", "egg", "egg", "sausages", "sausages", "cucumber", "juice", "juice"]
    for n in range(10):
        stages = {}
        for item in bites[:n]:
            stages[item] = stages.get(item, 0) + 1
        defs, body = dish(steps[1:], stages)
        write(f"1/e{n}.svg", 400, 260, body, defs)
    write("1/barbg.svg", 460, 60,
          f'<rect x="6" y="6" width="448" height="48" rx="24" fill="{WHITE}" stroke-width="6"/>')
    write("1/bar.svg", 424, 28, f'<rect x="0" y="0" width="424" height="28" rx="14" fill="{CORAL}" stroke="none"/>'
                                f'<rect x="10" y="5" width="404" height="6" rx="3" fill="{YELLOW_LIGHT}" stroke="none"/>')
    write("1/spoon.svg", 80, 80,
          f'<circle cx="40" cy="40" r="34" fill="{YELLOW}" stroke-width="6"/>'
          f'<circle cx="28" cy="34" r="5" fill="{NAVY}" stroke="none"/><circle cx="52" cy="34" r="5" fill="{NAVY}" stroke="none"/>'
          f'<path d="M24 48 q16 16 32 0" fill="{CORAL}" stroke-width="5"/>')


if __name__ == "__main__":
    kitchen()
    counter()
    stroke_stages()
    serving()
