#!/usr/bin/env python3
"""Writes the scene files of the breakfast activity under assets/scenes/ from one table of
places, so the cooking timelines start every moving thing exactly where its button stands
and put the food where the plate and the board are.

Run it after changing a place or a timeline, then assets/build.sh.
"""
import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes")
F = "image/food/"

# Places on the cooking counter, in design points (y up).
BOARD, TOASTER, LEVER = (130, 320), (340, 375), (409, 385)
SLOTS = (307, 373)
STOVE, BURNER, KNOB = (830, 300), (830, 333), (830, 256)
PAN, IN_PAN = (871, 356), (830, 360)
FLAMES = (BURNER[0], 318)
EGG_IN_PAN = 0.72
BUBBLES = [(-70, 6), (-30, -12), (10, 10), (50, -6), (80, 12)]
# The oil bottle tipped by -110 degrees has its spout 65 left of and 24 below its centre.
SPOUT = (835, 440)
POURING = (SPOUT[0] + 65, SPOUT[1] + 24)
PLATE = (568, 190)
OIL, EGG, SPATULA, SAUSAGES = (1085, 370), (930, 185), (790, 170), (1050, 185)
CUCUMBER, LOAF = (130, 190), (330, 195)
EGG_ON_PLATE, SAUSAGES_ON_PLATE = (605, 200), ((522, 205), (548, 182))


def doc(root, timeline=None):
    d = {"format": "zevrali-scene", "version": 1, "root": root}
    if timeline:
        d["timeline"] = timeline
    return d


def write(name, document):
    with open(os.path.join(SCENES, name), "w") as out:
        json.dump(document, out, indent=2)
        out.write("\n")


def sprite(name, image, position, **more):
    return {"type": "sprite", "name": name, "image": image, "position": list(position), **more}


def button(name, picture, position, visible=True):
    node = {"type": "button", "name": name, "normal": F + picture + ".png", "pressed": F + picture + "_p.png",
            "position": list(position), "touchEnabled": False}
    if not visible:
        node["visible"] = False
    return node


def track(node, prop, *keys):
    """keys: (frame, value) or (frame, value, ease)."""
    out = []
    for key in keys:
        k = {"frame": key[0], "value": list(key[1]) if isinstance(key[1], tuple) else key[1]}
        if len(key) > 2:
            k["ease"] = key[2]
        out.append(k)
    return {"node": node, "property": prop, "keys": out}


def timeline(fps, duration, tracks, events=()):
    t = {"fps": fps, "duration": duration, "tracks": tracks}
    if events:
        t["events"] = [{"frame": f, "name": n} for f, n in events]
    return t


S = "sineInOut"


def food_scene():
    root = {"type": "layer", "name": "FoodScene", "children": [
        sprite("bg", F + "bg.png", (568, 320)),
        sprite("sun", "image/main/sun.png", (637, 552), scale=0.4),
        sprite("steam0", F + "steam.png", (1084, 580), opacity=0, scale=0.6),
        sprite("steam1", F + "steam.png", (1096, 585), opacity=0, scale=0.6),
        {"type": "instance", "name": "shou", "file": "FingerNode.csb", "position": [0, 0]},
    ]}
    tracks = [
        track("sun", "rotation", (0, 0, S), (15, 8, S), (45, -8, S), (60, 0)),
        track("steam0", "position", (0, (1084, 580)), (60, (1084, 618))),
        track("steam0", "opacity", (0, 0), (20, 220), (60, 0)),
        track("steam1", "position", (0, (1096, 599)), (30, (1096, 618), "step"), (31, (1096, 580)), (60, (1096, 599))),
        track("steam1", "opacity", (0, 150), (30, 0, "step"), (31, 0), (50, 220), (60, 150)),
    ]
    write("FoodScene.json", doc(root, timeline(30, 60, tracks)))


def toaster_node():
    root = {"type": "node", "name": "KMBNode", "children": [
        sprite("board", F + "0/board.png", BOARD),
        sprite("bread0", F + "0/bread.png", (95, 350), scale=0.8),
        sprite("bread1", F + "0/bread.png", (165, 350), scale=0.8),
        sprite("toaster", F + "0/toaster.png", TOASTER),
        sprite("lever", F + "0/lever.png", LEVER),
        sprite("heat", F + "0/heat.png", (340, 500), opacity=0),
    ]}
    bread = "image/food/0/bread.png"
    toast = "image/food/0/toast.png"
    tracks = []
    for i, (home, slot, top) in enumerate((((95, 350), SLOTS[0], 540), ((165, 350), SLOTS[1], 565))):
        tracks += [
            track(f"bread{i}", "position", (0, home, S), (20 + 2 * i, ((home[0] + slot) / 2, top), S),
                  (45 + 2 * i, (slot, 505), S), (61, (slot, 440)), (70, (slot, 425)), (90, (slot, 425), S),
                  (100 + i * 2, (slot, 575 + 10 * i), S), (130 + i * 2, ((home[0] + slot) / 2, 520), S), (151, home)),
            track(f"bread{i}", "image", (0, bread), (89, toast)),
        ]
    tracks += [
        track("lever", "position", (0, LEVER), (60, LEVER), (66, (LEVER[0], 325)), (90, (LEVER[0], 325)), (96, LEVER)),
        track("heat", "opacity", (0, 0), (62, 0), (68, 255), (88, 255), (91, 0)),
        track("heat", "scale", (0, 1, S), (70, 1, S), (76, 1.15, S), (82, 1, S), (88, 1.15)),
        track("toaster", "scale", (0, 1), (90, 1), (93, (1.05, 0.93)), (97, 1)),
    ]
    events = [(59, "onKMBSet"), (89, "onKaoEnd"), (151, "onKMBOK")]
    write("KMBNode.json", doc(root, timeline(30, 151, tracks, events)))


def pan_node():
    root = {"type": "node", "name": "JJDNode", "children": [
        {"type": "instance", "name": "fire", "file": "FireNode.csb", "position": list(FLAMES)},
        {"type": "instance", "name": "you", "file": "YouNode.csb", "position": list(FLAMES)},
        sprite("pan", F + "0/pan.png", PAN),
        sprite("oilpool", F + "0/oilpool.png", IN_PAN, opacity=0),
        sprite("stream", F + "0/oilstream.png", SPOUT, anchor=[0.5, 1], visible=False),
    ] + [sprite(f"bubble{i}", F + "0/bubble.png", (IN_PAN[0] + x, IN_PAN[1] + y), opacity=0, scale=0.4)
         for i, (x, y) in enumerate(BUBBLES)] + [
        sprite("eggfried", F + "0/eggfried.png", IN_PAN, opacity=0),
        sprite("r0", F + "0/sausage.png", SAUSAGES, visible=False),
        sprite("r1", F + "0/sausage.png", SAUSAGES, visible=False),
        sprite("egg", F + "0/egg.png", EGG, visible=False),
        sprite("oil", F + "0/oil.png", OIL, visible=False),
        sprite("spatula", F + "0/spatula.png", SPATULA, visible=False),
    ]}
    under_egg, under_r = (800, 372), (820, 372)
    up_high = (690, 480)
    tracks = [
        # Oil: the bottle tips over the pan with its spout above the middle, a stream of oil
        # runs down into the pan and spreads, and the bottle goes back up to the shelf.
        track("oil", "visible", (0, True), (78, False)),
        track("oil", "position", (0, OIL, S), (20, POURING), (58, POURING, S), (76, (1000, 570))),
        track("oil", "rotation", (0, 0, S), (20, -110), (55, -110, S), (70, 0)),
        track("oil", "scale", (0, 1), (60, 1), (76, 0.5)),
        track("oil", "opacity", (0, 255), (66, 255), (76, 0)),
        track("stream", "visible", (0, False), (20, True), (56, False)),
        track("stream", "scale", (0, (1, 0.1)), (20, (1, 0.1)), (26, (1, 1)), (50, (1, 1)), (56, (0.6, 1))),
        track("stream", "opacity", (0, 255), (50, 255), (56, 0)),
        track("oilpool", "opacity", (0, 0), (25, 0), (60, 255)),
        # The stove's flames until the oil is in; then those of "you", which the knob puts out.
        track("fire", "visible", (0, True), (79, False)),
        # Egg: from the counter up over the pan, cracked in, fried; then lifted onto the plate.
        track("egg", "visible", (0, False), (82, True), (128, False)),
        track("egg", "position", (82, EGG, S), (100, (830, 470)), (118, (830, 430))),
        track("egg", "opacity", (0, 255), (120, 255), (128, 0)),
        track("egg", "rotation", (0, 0), (118, 0), (124, 20)),
        track("eggfried", "opacity", (0, 0), (120, 0), (132, 255)),
        track("eggfried", "scale", (0, 0.3), (120, 0.3, S), (140, EGG_IN_PAN), (205, EGG_IN_PAN), (236, 0.8)),
        track("eggfried", "position", (0, IN_PAN), (196, IN_PAN, S), (205, (710, 490)), (225, (605, 250), S),
              (236, EGG_ON_PLATE)),
        # The spatula: out of its place under the food, up, over the plate, back to its place.
        track("spatula", "visible", (0, False), (185, True)),
        track("spatula", "position", (0, SPATULA), (185, SPATULA, S), (196, under_egg), (205, up_high, S),
              (225, (600, 245)), (230, (600, 245), S), (236, SPATULA), (325, SPATULA, S), (338, under_r),
              (350, up_high, S), (372, (545, 240)), (385, (545, 240), S), (405, SPATULA)),
        track("spatula", "rotation", (0, 0), (185, 0), (196, -15), (225, -15), (232, 0), (325, 0), (338, -15),
              (372, -15), (386, 0)),
        # Sausages: out of the pack into the pan, browning and rolling, then onto the plate.
        track("r0", "visible", (0, False), (240, True)),
        track("r1", "visible", (0, False), (240, True)),
        track("r0", "position", (240, (1030, 190), S), (258, (800, 368)), (338, (800, 368), S), (350, (700, 500), S),
              (372, (530, 250)), (385, SAUSAGES_ON_PLATE[0])),
        track("r1", "position", (240, (1070, 190), S), (262, (860, 360)), (338, (860, 360), S), (350, (740, 490), S),
              (372, (556, 232)), (385, SAUSAGES_ON_PLATE[1])),
        track("r0", "color", (0, (255, 255, 255)), (258, (255, 255, 255)), (315, (215, 160, 140))),
        track("r1", "color", (0, (255, 255, 255)), (262, (255, 255, 255)), (318, (215, 160, 140))),
        track("r0", "rotation", (0, 0), (270, 0), (280, 10), (290, -10), (300, 10), (310, 0), (385, 0)),
        track("r1", "rotation", (0, 0), (275, 0), (285, -10), (295, 10), (305, -10), (315, 0), (385, 0)),
        track("r0", "scale", (0, 1), (372, 1), (385, 0.85)),
        track("r1", "scale", (0, 1), (372, 1), (385, 0.85)),
    ]
    tracks += bubbles(((82, 178), (242, 318)))
    events = [(79, "onYOK"), (181, "onEggOK"), (236, "onCEOK"), (321, "onROK"), (421, "onCROK")]
    write("JJDNode.json", doc(root, timeline(30, 421, tracks, events)))


def bubbles(spans):
    """The oil bubbling while the pan's timeline plays the frying in `spans` (first, last
    frame); every bubble is gone at the frames where the timeline stops between steps."""
    tracks = []
    for i in range(len(BUBBLES)):
        opacity, scale = [(0, 0)], [(0, 0.4)]
        for first, last in spans:
            for start in range(first + 6 * i, last - 16, 30):
                opacity += [(start, 0), (start + 8, 255), (start + 16, 0)]
                scale += [(start, 0.4), (start + 16, 1.3, "step"), (start + 17, 0.4)]
        tracks += [track(f"bubble{i}", "opacity", *opacity), track(f"bubble{i}", "scale", *scale)]
    return tracks


def flames(name, period):
    """Four flames under the pan flickering over `period` frames."""
    root = {"type": "node", "name": name, "children": [
        sprite("f0", F + "0/flame.png", (-105, 0), opacity=0),
        sprite("f1", F + "0/flame.png", (-72, -12), opacity=0, scale=0.7),
        sprite("f2", F + "0/flame.png", (72, -12), opacity=0, scale=0.7),
        sprite("f3", F + "0/flame.png", (105, 0), opacity=0),
    ]}
    tracks = []
    flicker = [(1, 1.18, 0.9, 1.12), (0.9, 1.12, 1, 1.18), (1.12, 1, 1.18, 0.9), (1.18, 0.9, 1.12, 1)]
    for i, heights in enumerate(flicker):
        base = 1.0 if i in (0, 3) else 0.7
        keys = [(period * k // 4, (base * 0.95, base * h)) for k, h in enumerate(heights)]
        tracks.append(track(f"f{i}", "scale", *keys, (period, keys[0][1])))
        tracks.append(track(f"f{i}", "opacity", (0, 255)))
    return root, tracks


def fire_node():
    root, tracks = flames("FireNode", 40)
    write("FireNode.json", doc(root, timeline(30, 40, tracks)))


def oil_node():
    # The flames once the oil is in the pan: the code hides this node when the knob is
    # turned, so the fire goes out there and stays out through the cutting and the meal.
    root, tracks = flames("YouNode", 60)
    write("YouNode.json", doc(root, timeline(30, 60, tracks)))


def cooking_layer():
    root = {"type": "layer", "name": "FoodLayer_0", "children": [
        sprite("stove", F + "0/stove.png", STOVE),
        sprite("p", F + "0/1/p0.png", PLATE),
        {"type": "instance", "name": "KMB", "file": "KMBNode.csb", "position": [0, 0]},
        {"type": "instance", "name": "JJD", "file": "JJDNode.csb", "position": [0, 0]},
        button("btn0", "0/hot_m", (BOARD[0], BOARD[1] + 10), visible=False),
        button("btn1", "0/hot_s", LEVER, visible=False),
        button("btn2", "0/hot_m", (330, 455), visible=False),
        button("btn3", "0/oil", OIL),
        button("btn4", "0/egg", EGG),
        button("btn5", "0/spatula", SPATULA),
        button("btn6", "0/sausages", SAUSAGES),
        button("btn7", "0/hot_l", (815, 350), visible=False),
        button("btn8", "0/loaf", LOAF),
        button("btn9", "0/cucumber", CUCUMBER),
        button("btn10", "0/hot_s", KNOB, visible=False),
    ]}
    write("FoodLayer_0.json", doc(root))


def stroke_layer():
    root = {"type": "layer", "name": "FoodLayer_1", "children": [
        sprite("shade", "image/room/shade.png", (568, 320)),
        sprite("board", F + "0/2/cutboard.png", (568, 300)),
        sprite("d", F + "0/2/knife.png", (245, 360), anchor=[0.43, 0.02]),
    ]}
    write("FoodLayer_1.json", doc(root))
    write("QHNode.json", doc({"type": "node", "name": "QHNode", "children": [
        sprite("bg", F + "0/2/f0.png", (-10, -10))] + [
        sprite(f"s{i}", F + "0/2/cslice.png", (-150 + 60 * i, -125)) for i in range(6)]}))
    write("QMNode.json", doc({"type": "node", "name": "QMNode", "children": [
        sprite("bg", F + "0/2/m0.png", (-60, -10))] + [
        sprite(f"s{i}", F + "0/2/bslice.png", (-105 + 70 * i, -140)) for i in range(4)]}))
    write("BarNode.json", doc({"type": "node", "name": "BarNode", "children": [
        sprite("track", F + "0/2/bartrack.png", (0, -20), rotation=90),
        {"type": "loadingbar", "name": "bar", "image": F + "0/2/barfill.png", "position": [0, -20], "rotation": 90,
         "percent": 0},
        sprite("box", F + "0/2/barbox.png", (0, 52)),
    ]}))


def eating_layer():
    root = {"type": "layer", "name": "FoodLayer_2", "children": [
        sprite("table", F + "0/0/table.png", (568, 235)),
        # High enough that the hint's hand, which reaches 148 points below the button,
        # stays on screen; the board stays below the table's edge.
        button("btn0", "0/0/b0", (220, 385)),
        button("btn1", "0/0/b1", (220, 262)),
        button("btn2", "0/0/b2", (220, 150)),
        button("btn3", "0/0/b3", (916, 400)),
        button("btn4", "0/0/01", (916, 200)),
        button("btn5", "0/0/mat", (568, 250)),
        sprite("mb", F + "1/0.png", (568, 250)),
    ]}
    write("FoodLayer_2.json", doc(root))
    write("EatNode.json", doc({"type": "node", "name": "EatNode", "children": [
        sprite("shade", "image/room/shade.png", (0, 0)),
        sprite("Sprite_5", F + "1/e0.png", (0, -40), scale=1.4),
        sprite("barbg", F + "1/barbg.png", (0, 250)),
        {"type": "loadingbar", "name": "bar", "image": F + "1/bar.png", "position": [0, 250], "percent": 0},
        sprite("yum", F + "1/spoon.png", (-262, 250)),
    ]}))


if __name__ == "__main__":
    food_scene()
    toaster_node()
    pan_node()
    fire_node()
    oil_node()
    cooking_layer()
    stroke_layer()
    eating_layer()
