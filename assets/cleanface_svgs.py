#!/usr/bin/env python3
"""Writes the twelve spot SVGs of the face washing screen under assets/image/cleanface/:

    mud0.svg ... mud5.svg       smudges of mud (the face's "y0" ... "y5"), wiped away with the cleanser
    paint0.svg ... paint5.svg   blots of paint (the face's "x0" ... "x5"), rinsed away with water

Each spot is a wobbly blob that fills its picture, so the box a child sees is the box that
takes the rubbing. Run it after changing a spot, then assets/build.sh.
"""
import math
import os

from palette import *  # noqa: F401,F403  (the game's colours)
MUD = WOOD_DEEP

# name: (width, height, wobble phase, colour)
MUD_SPOTS = {
    "mud0": (80, 52, 0.3, MUD), "mud1": (80, 52, 1.9, MUD), "mud2": (56, 48, 2.6, MUD),
    "mud3": (68, 52, 4.1, MUD), "mud4": (70, 56, 0.9, MUD), "mud5": (80, 40, 3.3, MUD),
}
PAINT_SPOTS = {
    "paint0": (80, 52, 1.2, CORAL), "paint1": (70, 56, 2.2, LILAC_DEEP), "paint2": (60, 40, 3.7, SKY_DEEP),
    "paint3": (60, 44, 0.5, CORAL), "paint4": (60, 40, 5.0, LILAC_DEEP), "paint5": (68, 52, 2.9, SKY_DEEP),
}


def blob_path(cx, cy, rx, ry, phase, lobes=5, wobble=0.14, points=20):
    """A closed smooth outline around an ellipse whose radius waves `lobes` times."""
    pts = []
    for i in range(points):
        t = 2 * math.pi * i / points
        r = 1 - wobble + wobble * math.sin(lobes * t + phase)
        pts.append((cx + rx * r * math.cos(t), cy + ry * r * math.sin(t)))
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f}"
    n = len(pts)
    for i in range(n):  # Catmull-Rom through the points, as cubic Beziers
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}"
    return d + " Z"


def mud(w, h, phase, colour):
    body = blob_path(w / 2, h / 2, w / 2 - 2.5, h / 2 - 2.5, phase, wobble=0.1)
    patch = blob_path(w * 0.42, h * 0.42, w * 0.2, h * 0.16, phase + 1, lobes=3, wobble=0.2)
    specks = "".join(
        f'<circle cx="{w * fx:.1f}" cy="{h * fy:.1f}" r="{r}" fill="{NAVY}" fill-opacity="0.45"/>'
        for fx, fy, r in ((0.66, 0.62, 3), (0.3, 0.7, 2.5), (0.74, 0.34, 2)))
    return (f'<path d="{body}" fill="{colour}" stroke="{NAVY}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="{patch}" fill="{WOOD}"/>{specks}')


def paint(w, h, phase, colour):
    body = blob_path(w / 2, h / 2, w / 2 - 2.5, h / 2 - 2.5, phase, lobes=7, wobble=0.16)
    shine = f'<ellipse cx="{w * 0.36:.1f}" cy="{h * 0.36:.1f}" rx="{w * 0.12:.1f}" ry="{h * 0.09:.1f}" fill="{WHITE}" fill-opacity="0.8"/>'
    return (f'<path d="{body}" fill="{colour}" stroke="{NAVY}" stroke-width="3" stroke-linejoin="round"/>'
            f'{shine}')


def write(folder, name, w, h, drawing):
    with open(os.path.join(folder, name + ".svg"), "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                  f'  {drawing}\n</svg>\n')


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image", "cleanface")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, phase, colour) in MUD_SPOTS.items():
        write(folder, name, w, h, mud(w, h, phase, colour))
    for name, (w, h, phase, colour) in PAINT_SPOTS.items():
        write(folder, name, w, h, paint(w, h, phase, colour))


if __name__ == "__main__":
    main()
