#!/usr/bin/env python3
"""Writes the forty SVGs of the bag packing game under assets/image/beibao/ from one drawing
per item, so an item, its picked-up look, its slot outline and its packed look always share
one shape and one size:

    1/<n>-0.svg  the item lying beside the bag (with a soft shadow)
    1/<n>-1.svg  the item picked up (a white and blue glow around it)
    0/<n>-0.svg  its empty slot in the bag (the item's silhouette with a rim)
    0/<n>-1.svg  the item packed in its slot

Run it after changing a drawing, then assets/build.sh.
"""
import os

from palette import *  # noqa: F401,F403  (the game's colours)

# number: (name, width, height, drawing); drawings keep 10 px clear of every edge.
ITEMS = {
    0: ("picture book", 110, 130, f"""
    <rect x="14" y="12" width="82" height="106" rx="8" fill="{SKY}" stroke-width="6"/>
    <path d="M30 12 v106" fill="none" stroke-width="5"/>
    <path d="M63 38 l7 14 l15 2 l-11 10 l3 15 l-14 -7 l-14 7 l3 -15 l-11 -10 l15 -2 z" fill="{YELLOW}" stroke-width="4"/>
    <rect x="42" y="92" width="42" height="10" rx="5" fill="{WHITE}" stroke-width="3"/>"""),
    1: ("pencil case", 130, 96, f"""
    <rect x="12" y="18" width="106" height="64" rx="26" fill="{YELLOW}" stroke-width="6"/>
    <path d="M22 36 H108" fill="none" stroke-width="4" stroke-dasharray="6 6"/>
    <rect x="94" y="26" width="14" height="22" rx="5" fill="{CORAL}" stroke-width="4"/>
    <circle cx="50" cy="60" r="9" fill="{CORAL}" stroke-width="3"/>
    <circle cx="76" cy="62" r="7" fill="{MINT}" stroke-width="3"/>"""),
    2: ("water bottle", 96, 130, f"""
    <rect x="34" y="10" width="28" height="18" rx="5" fill="{CORAL}" stroke-width="5"/>
    <path d="M28 34 q0 -8 8 -8 h24 q8 0 8 8 v10 q10 6 10 18 v46 q0 12 -12 12 h-36 q-12 0 -12 -12 v-46 q0 -12 10 -18 z" fill="{MINT}" stroke-width="6"/>
    <path d="M20 74 h56 v22 h-56 z" fill="{WHITE}" stroke-width="4"/>
    <path d="M32 46 v16" fill="none" stroke="{WHITE}" stroke-width="5"/>
    <circle cx="48" cy="85" r="6" fill="{SKY}" stroke-width="3"/>"""),
    3: ("lunch box", 130, 104, f"""
    <path d="M42 30 v-10 q0 -8 8 -8 h30 q8 0 8 8 v10" fill="none" stroke-width="6"/>
    <rect x="12" y="30" width="106" height="62" rx="12" fill="{CORAL}" stroke-width="6"/>
    <path d="M12 50 H118" fill="none" stroke-width="5"/>
    <rect x="54" y="44" width="22" height="14" rx="4" fill="{YELLOW}" stroke-width="4"/>
    <circle cx="36" cy="72" r="7" fill="{WHITE}" stroke-width="3"/>
    <circle cx="94" cy="72" r="7" fill="{WHITE}" stroke-width="3"/>"""),
    4: ("apple", 106, 110, f"""
    <path d="M53 30 q-10 -12 -28 -8 q-16 6 -16 30 q0 32 20 44 q10 6 24 0 q14 6 24 0 q20 -12 20 -44 q0 -24 -16 -30 q-18 -4 -28 8 z" fill="{CORAL}" stroke-width="6"/>
    <path d="M53 30 q0 -12 6 -20" fill="none" stroke-width="5"/>
    <path d="M60 18 q14 -12 28 -4 q-10 14 -28 4 z" fill="{MINT}" stroke-width="4"/>
    <path d="M28 46 q2 -10 12 -12" fill="none" stroke="{WHITE}" stroke-width="6"/>"""),
    5: ("box of crayons", 110, 120, f"""
    <rect x="22" y="14" width="14" height="40" rx="4" fill="{CORAL}" stroke-width="4"/>
    <rect x="40" y="10" width="14" height="44" rx="4" fill="{YELLOW}" stroke-width="4"/>
    <rect x="58" y="14" width="14" height="40" rx="4" fill="{SKY_DEEP}" stroke-width="4"/>
    <rect x="76" y="12" width="14" height="42" rx="4" fill="{MINT}" stroke-width="4"/>
    <rect x="14" y="44" width="82" height="66" rx="8" fill="{LILAC}" stroke-width="6"/>
    <path d="M28 78 q14 -18 28 0 t28 0" fill="none" stroke="{WHITE}" stroke-width="6"/>"""),
    6: ("pencils", 110, 120, f"""
    <g transform="rotate(-14 55 60)"><path d="M28 30 h16 v66 l-8 14 l-8 -14 z" fill="{YELLOW}" stroke-width="4"/><path d="M28 96 h16" fill="none" stroke-width="3"/><rect x="28" y="18" width="16" height="14" rx="3" fill="{CORAL}" stroke-width="4"/></g>
    <g><path d="M47 24 h16 v66 l-8 14 l-8 -14 z" fill="{SKY}" stroke-width="4"/><path d="M47 90 h16" fill="none" stroke-width="3"/><rect x="47" y="12" width="16" height="14" rx="3" fill="{CORAL}" stroke-width="4"/></g>
    <g transform="rotate(14 55 60)"><path d="M66 30 h16 v66 l-8 14 l-8 -14 z" fill="{MINT}" stroke-width="4"/><path d="M66 96 h16" fill="none" stroke-width="3"/><rect x="66" y="18" width="16" height="14" rx="3" fill="{CORAL}" stroke-width="4"/></g>
    <rect x="30" y="56" width="50" height="14" rx="6" fill="{LILAC}" stroke-width="4"/>"""),
    7: ("towel", 124, 96, f"""
    <rect x="12" y="16" width="100" height="66" rx="10" fill="{LILAC}" stroke-width="6"/>
    <path d="M12 62 H112" fill="none" stroke-width="5"/>
    <rect x="12" y="62" width="100" height="20" rx="6" fill="{LILAC_DEEP}" stroke-width="5"/>
    <path d="M26 36 h72 M26 46 h72" fill="none" stroke="{WHITE}" stroke-width="5"/>"""),
    8: ("sandwich", 124, 104, f"""
    <path d="M12 70 L62 14 L112 70 Z" fill="{YELLOW_LIGHT}" stroke-width="6"/>
    <path d="M12 70 q12 -10 24 0 q12 -10 26 0 q12 -10 24 0 q12 -10 26 0 v4 h-100 z" fill="{MINT}" stroke-width="4"/>
    <path d="M12 74 H112 V90 H12 Z" fill="{WOOD}" stroke-width="6"/>
    <circle cx="62" cy="46" r="8" fill="{CORAL}" stroke-width="3"/>"""),
    9: ("cap", 130, 96, f"""
    <path d="M20 66 q0 -52 50 -52 q50 0 50 52 z" fill="{SKY}" stroke-width="6"/>
    <path d="M70 14 v52" fill="none" stroke-width="4"/>
    <circle cx="70" cy="14" r="6" fill="{YELLOW}" stroke-width="4"/>
    <path d="M12 66 H120 q4 16 -14 16 H26 q-18 0 -14 -16 z" fill="{SKY_DEEP}" stroke-width="6"/>
    <path d="M36 44 q6 -16 20 -20" fill="none" stroke="{WHITE}" stroke-width="5"/>"""),
}

FILTERS = {
    # The item lying beside the bag: a soft navy shadow under it.
    "shadow": f"""<filter id="look" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
      <feGaussianBlur in="SourceAlpha" stdDeviation="2"/><feOffset dx="0" dy="4"/>
      <feColorMatrix type="matrix" values="0 0 0 0 0.18  0 0 0 0 0.23  0 0 0 0 0.36  0 0 0 0.3 0"/>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>""",
    # Picked up: a white and blue glow all round, clear on the pale lining and the backdrop.
    "glow": f"""<filter id="look" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
      <feMorphology in="SourceAlpha" operator="dilate" radius="7" result="wide"/>
      <feFlood flood-color="{SKY_DEEP}"/><feComposite in2="wide" operator="in" result="halo"/>
      <feMorphology in="SourceAlpha" operator="dilate" radius="4" result="near"/>
      <feFlood flood-color="{WHITE}"/><feComposite in2="near" operator="in" result="rim"/>
      <feMerge><feMergeNode in="halo"/><feMergeNode in="rim"/><feMergeNode in="SourceGraphic"/></feMerge></filter>""",
    # Empty slot: the shape as a golden hollow with a darker rim, on the bag's pale lining.
    "slot": f"""<filter id="look" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
      <feMorphology in="SourceAlpha" operator="dilate" radius="3" result="wide"/>
      <feFlood flood-color="{YELLOW_DEEP}"/><feComposite in2="wide" operator="in" result="rim"/>
      <feFlood flood-color="{YELLOW_DEEP}" flood-opacity="0.5"/><feComposite in2="SourceAlpha" operator="in" result="hollow"/>
      <feComposite in="hollow" in2="SourceAlpha" operator="in"/>
      <feComposite in="rim" in2="SourceAlpha" operator="out" result="ring"/>
      <feFlood flood-color="{YELLOW_LIGHT}"/><feComposite in2="SourceAlpha" operator="in" result="floor"/>
      <feMerge><feMergeNode in="floor"/><feMergeNode in="hollow"/><feMergeNode in="ring"/></feMerge></filter>""",
    "none": None,
}

LOOKS = {("1", 0): "shadow", ("1", 1): "glow", ("0", 0): "slot", ("0", 1): "none"}


def svg(width, height, drawing, look):
    flt = FILTERS[look]
    defs = f"\n  <defs>{flt}</defs>" if flt else ""
    attr = ' filter="url(#look)"' if flt else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">{defs}\n'
            f'  <g{attr} stroke="{NAVY}" stroke-linejoin="round" stroke-linecap="round">{drawing}\n  </g>\n</svg>\n')


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image", "beibao")
    for (folder, state), look in LOOKS.items():
        os.makedirs(os.path.join(here, folder), exist_ok=True)
        for n, (_, width, height, drawing) in ITEMS.items():
            with open(os.path.join(here, folder, f"{n}-{state}.svg"), "w") as out:
                out.write(svg(width, height, drawing, look))


if __name__ == "__main__":
    main()
