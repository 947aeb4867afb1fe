#!/usr/bin/env python3
"""Writes the game's drawings as SVG files under assets/art/.

Every picture is flat shapes in one small palette with one ink line weight;
families (uniforms, watches, chips, scenes) come from one parameterised
drawing each. Python 3 standard library; the same files every run.

A picture on a clip whose scale is animated is also written as PNG, rasterized
once by the game's own SVG rasterizer (SDL2_image, through a small C program
built with cc and pkg-config), so that the zoom scales one texture instead of
drawing the picture again at every size; so are the full-stage backdrops, in
8-bit colour, so that they are sharp in a big window and still small in memory.

    scripts/make-art.py [output folder]   (default: assets/art beside this script)
"""

import math
import os
import random
import subprocess
import sys
import tempfile

# ---------------------------------------------------------------- palette
INK = "#0b1224"
NIGHT = ["#0b1224", "#132040", "#1d3160", "#2a4780", "#3f66a8"]
PALE = "#dce8ff"
WHITE = "#f4f8ff"
GOLD, GOLD_DARK, GOLD_LIGHT = "#f2c230", "#b88a1c", "#ffe28a"
GREEN, GREEN_DARK, GREEN_LIGHT = "#3ccf6e", "#1f8a45", "#9cf5b8"
RED, RED_DARK, RED_LIGHT = "#e8443a", "#9c2420", "#ff9a8a"
STEEL, STEEL_DARK, STEEL_LIGHT = "#8a9ab4", "#56657f", "#c4d0e4"
SKIN, SKIN_DARK, HAIR = "#f1c7a0", "#d59f76", "#3b2a22"
SCREEN = "#062414"
LW = 3  # the one line weight, in stage pixels
SMALL_LW = 1.2  # the same line in the small gear pictures, thinner as they are small

# ------------------------------------------------------------ primitives


def f(v):
    """A number written short and always the same way."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def paint(fill, stroke, lw, extra=""):
    s = f' fill="{fill}"' if fill else ' fill="none"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(lw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + extra


def rect(x, y, w, h, fill, rx=0, stroke=INK, lw=LW, extra=""):
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r}{paint(fill, stroke, lw, extra)}/>'


def circle(cx, cy, r, fill, stroke=INK, lw=LW, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{paint(fill, stroke, lw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, lw=LW, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{paint(fill, stroke, lw, extra)}/>'


def poly(points, fill, stroke=INK, lw=LW, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}"{paint(fill, stroke, lw, extra)}/>'


def line(points, stroke=INK, lw=LW, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polyline points="{pts}"{paint(None, stroke, lw, extra)}/>'


def path(d, fill, stroke=INK, lw=LW, extra=""):
    return f'<path d="{d}"{paint(fill, stroke, lw, extra)}/>'


def group(body, transform="", opacity=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{f(opacity)}"' if opacity is not None else ""
    return f"<g{t}{o}>" + "".join(body) + "</g>"


def svg(box, body, plate=None):
    """A drawing of the box; plate (x, y, w, h, r) names the face texts stand on,
    so that the layout check judges a caption against what a player sees."""
    x, y, w, h = box
    named = f' data-plate="{" ".join(f(v) for v in plate)}"' if plate else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="{f(x)} {f(y)} {f(w)} {f(h)}"{named}>\n' + "\n".join(body) + "\n</svg>\n")


def rounded_frame(x, y, w, h, rx, hx, hy, hw, hh):
    """A rounded plate with a rectangular window cut through it."""
    d = (f"M{f(x + rx)},{f(y)} H{f(x + w - rx)} A{f(rx)},{f(rx)} 0 0 1 {f(x + w)},{f(y + rx)} "
         f"V{f(y + h - rx)} A{f(rx)},{f(rx)} 0 0 1 {f(x + w - rx)},{f(y + h)} H{f(x + rx)} "
         f"A{f(rx)},{f(rx)} 0 0 1 {f(x)},{f(y + h - rx)} V{f(y + rx)} A{f(rx)},{f(rx)} 0 0 1 {f(x + rx)},{f(y)} Z "
         f"M{f(hx)},{f(hy)} V{f(hy + hh)} H{f(hx + hw)} V{f(hy)} Z")
    return d


def star_points(cx, cy, r, points=5, inner=0.45, turn=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180 / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def regular(cx, cy, r, sides, turn=-90):
    return [(cx + r * math.cos(math.radians(turn + i * 360 / sides)),
             cy + r * math.sin(math.radians(turn + i * 360 / sides))) for i in range(sides)]


def shade(hex_colour, k):
    """The colour made lighter (k > 0) or darker (k < 0)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


# ------------------------------------------------------------- badges
# Fifteen badge shapes: one per uniform and per watch, so that family members
# differ in shape as well as colour.

def badge(kind, cx, cy, r, fill, lw=LW, back=None):
    if kind == "star":
        return poly(star_points(cx, cy, r), fill, lw=lw)
    if kind == "circle":
        return circle(cx, cy, r * 0.85, fill, lw=lw)
    if kind == "shield":
        return path(f"M{f(cx - r * .8)},{f(cy - r * .8)} H{f(cx + r * .8)} V{f(cy)} "
                    f"Q{f(cx + r * .8)},{f(cy + r * .7)} {f(cx)},{f(cy + r)} "
                    f"Q{f(cx - r * .8)},{f(cy + r * .7)} {f(cx - r * .8)},{f(cy)} Z", fill, lw=lw)
    if kind == "diamond":
        return poly([(cx, cy - r), (cx + r * .75, cy), (cx, cy + r), (cx - r * .75, cy)], fill, lw=lw)
    if kind == "bolt":
        return poly([(cx + r * .2, cy - r), (cx - r * .6, cy + r * .15), (cx - r * .05, cy + r * .15),
                     (cx - r * .25, cy + r), (cx + r * .6, cy - r * .2), (cx + r * .05, cy - r * .2)], fill, lw=lw)
    if kind == "heart":
        return path(f"M{f(cx)},{f(cy + r * .9)} C{f(cx - r * 1.3)},{f(cy)} {f(cx - r * .7)},{f(cy - r * 1.1)} "
                    f"{f(cx)},{f(cy - r * .35)} C{f(cx + r * .7)},{f(cy - r * 1.1)} {f(cx + r * 1.3)},{f(cy)} "
                    f"{f(cx)},{f(cy + r * .9)} Z", fill, lw=lw)
    if kind == "moon":
        return circle(cx, cy, r * .85, fill, lw=lw) + circle(cx + r * .4, cy - r * .25, r * .62, back or INK, lw=lw)
    if kind == "triangle":
        return poly(regular(cx, cy + r * .15, r, 3), fill, lw=lw)
    if kind == "square":
        return rect(cx - r * .7, cy - r * .7, r * 1.4, r * 1.4, fill, rx=r * .15, lw=lw)
    if kind == "plus":
        a, b = r * .3, r * .85
        return poly([(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a), (cx + b, cy + a),
                     (cx + a, cy + a), (cx + a, cy + b), (cx - a, cy + b), (cx - a, cy + a), (cx - b, cy + a),
                     (cx - b, cy - a), (cx - a, cy - a)], fill, lw=lw)
    if kind == "ring":
        return circle(cx, cy, r * .85, fill, lw=lw) + circle(cx, cy, r * .38, back or INK, lw=lw)
    if kind == "hexagon":
        return poly(regular(cx, cy, r * .9, 6, 0), fill, lw=lw)
    if kind == "arrow":
        return poly([(cx, cy - r), (cx + r * .8, cy), (cx + r * .3, cy), (cx + r * .3, cy + r),
                     (cx - r * .3, cy + r), (cx - r * .3, cy), (cx - r * .8, cy)], fill, lw=lw)
    if kind == "star4":
        return poly(star_points(cx, cy, r, 4, 0.38), fill, lw=lw)
    if kind == "chevron":
        return (poly([(cx - r, cy - r * .3), (cx, cy - r), (cx + r, cy - r * .3), (cx + r, cy + r * .1),
                      (cx, cy - r * .55), (cx - r, cy + r * .1)], fill, lw=lw)
                + poly([(cx - r, cy + r * .3), (cx, cy - r * .35), (cx + r, cy + r * .3), (cx + r, cy + r * .75),
                        (cx, cy + r * .1), (cx - r, cy + r * .75)], fill, lw=lw))
    raise ValueError(kind)


BADGES = ["star", "circle", "shield", "diamond", "bolt", "heart", "moon", "triangle",
          "square", "plus", "ring", "hexagon", "arrow", "star4", "chevron"]

# ---------------------------------------------------------------- agent
# Uniform n: jacket colour, trim colour, badge, and a pattern
# (0 plain, 1 sash, 2 zip, 3 stripes on the sleeves, 4 cape collar).
UNIFORMS = [
    ("#34465e", GOLD, 0), ("#9a6430", "#f7e3b0", 1), ("#1f8aa0", WHITE, 2),
    ("#7040b0", GOLD, 3), ("#2f9a50", "#d8f7a8", 4), ("#c03636", GOLD, 0),
    ("#8c98aa", "#2a4780", 1), ("#3458d8", "#ffd060", 2), ("#ecd44a", INK, 3),
    ("#7cc8f8", "#1d3160", 4), ("#b83a8a", "#ffd0f0", 2), ("#9ad040", "#2a4780", 1),
    ("#d07a30", "#fff0c0", 3), ("#1a1c22", "#e8443a", 1), ("#d8dee8", "#2a4780", 0),
]


def uniform_of(n):
    colour, trim, pattern = UNIFORMS[n - 1]
    return colour, trim, pattern, BADGES[n - 1]


def agent_head(lw=LW, legs=True):
    """Head, shoes and legs of the agent; the uniform dresses the rest.
    Coordinates: head centre (0, -82), feet at y 158."""
    below = [rect(-34, 118, 24, 30, "#1c2434", lw=lw), rect(10, 118, 24, 30, "#1c2434", lw=lw),
             ellipse(-26, 150, 22, 9, INK, lw=lw), ellipse(26, 150, 22, 9, INK, lw=lw)]
    return (below if legs else []) + [
        rect(-12, -44, 24, 30, SKIN, lw=lw),
        ellipse(-46, -80, 9, 13, SKIN, lw=lw), ellipse(46, -80, 9, 13, SKIN, lw=lw),
        circle(0, -82, 46, SKIN, lw=lw),
        path("M-49,-80 C-56,-150 56,-150 49,-80 C44,-98 30,-106 10,-102 C-8,-114 -40,-106 -49,-80 Z", HAIR, lw=lw),
        # spy shades
        rect(-36, -96, 30, 18, INK, rx=7, lw=lw), rect(6, -96, 30, 18, INK, rx=7, lw=lw),
        line([(-6, -90), (6, -90)], lw=lw),
        line([(-30, -91), (-22, -91)], stroke=STEEL_LIGHT, lw=lw), line([(12, -91), (20, -91)], stroke=STEEL_LIGHT, lw=lw),
    ]


def arm_stripe(side, colour, lw, y=50):
    """A stripe round a hanging arm (side -1 left, 1 right), inside its outline:
    the arm runs from x 84..64 at the shoulder to 76..60 at the cuff."""
    def edges(yy):
        outer = 84 - 8 * (yy - 18) / 60
        inner = 64 - 4 * (yy - 28) / 50
        return outer - lw / 2, inner + lw / 2
    (o0, i0), (o1, i1) = edges(y - lw), edges(y + lw)
    return poly([(side * o0, y - lw), (side * i0, y - lw), (side * i1, y + lw), (side * o1, y + lw)],
                colour, stroke=None)


def band_across(a, b, t, half, lw, colour):
    """A band of width 2 lw across a thick stroke from a to b, at t along it."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    dx, dy = (bx - ax) / length, (by - ay) / length
    cx, cy = ax + (bx - ax) * t, ay + (by - ay) * t
    px, py = -dy * half, dx * half
    return poly([(cx + px - dx * lw, cy + py - dy * lw), (cx - px - dx * lw, cy - py - dy * lw),
                 (cx - px + dx * lw, cy - py + dy * lw), (cx + px + dx * lw, cy + py + dy * lw)], colour, stroke=None)


def agent_uniform(n, lw=LW, cheer=True, badge_r=13, trousers=True):
    """The uniform over the agent's body, from the shoulders (y -18) to the hips (y 128)."""
    colour, trim, pattern, mark = uniform_of(n)
    dark = shade(colour, -0.35)
    light = shade(colour, 0.25)
    body = []
    # left arm hangs down
    body += [path("M-52,-12 L-84,18 L-76,78 L-60,78 L-64,28 L-46,12 Z", colour, lw=lw),
             circle(-68, 86, 11, SKIN, lw=lw)]
    if pattern == 3:
        body += [arm_stripe(-1, trim, lw)]
    if trousers:
        body += [path("M-50,96 L-52,126 L52,126 L50,96 Z", dark, lw=lw)]
    # jacket
    body += [path("M-54,-14 Q0,-26 54,-14 L58,100 Q0,108 -58,100 Z", colour, lw=lw)]
    # shirt and tie
    body += [poly([(-18, -18), (18, -18), (0, 30)], WHITE, lw=lw),
             poly([(-5, -12), (5, -12), (7, 16), (0, 26), (-7, 16)], trim, lw=lw)]
    # lapels
    body += [poly([(-18, -18), (-28, -12), (-4, 38), (0, 30)], light, lw=lw),
             poly([(18, -18), (28, -12), (4, 38), (0, 30)], light, lw=lw)]
    if pattern == 1:
        body += [poly([(-54, 2), (-40, -12), (56, 78), (48, 92)], trim, lw=lw)]
    if pattern == 2:
        body += [line([(0, 40), (0, 96)], stroke=trim, lw=lw)]
        body += [circle(-22, 58, 4, trim, lw=lw * .7), circle(-22, 78, 4, trim, lw=lw * .7)]
    if pattern == 4:
        body += [path("M-54,-14 Q-62,10 -44,22 L-30,-14 Z", trim, lw=lw),
                 path("M54,-14 Q62,10 44,22 L30,-14 Z", trim, lw=lw)]
    # belt
    body += [rect(-57, 86, 114, 12, INK, lw=lw), rect(-8, 86, 16, 12, GOLD, lw=lw)]
    # badge on the chest
    body += [badge(mark, -32, 36 + badge_r, badge_r, trim if trim != INK else GOLD, lw=lw, back=colour)]
    # right arm: a thumbs-up for the win, or hanging down
    if cheer:
        arm = [(56, -6), (84, 40), (88, 6)]
        body += [line(arm, stroke=INK, lw=22 + 2 * lw), line(arm, stroke=colour, lw=22)]
        if pattern == 3:
            body += [band_across((56, -6), (84, 40), 0.55, 11 - lw / 2, lw, trim)]
        # an open hand, waving
        for i, x in enumerate((78, 83.5, 89, 94.5)):
            body.append(rect(x - 2.5, -18 + abs(i - 1.5) * 2, 5, 15, SKIN, rx=2.5, lw=lw * 0.8))
        body += [group([rect(0, 0, 5, 12, SKIN, rx=2.5, lw=lw * 0.8)], "translate(73,-3) rotate(-40)"),
                 rect(75, -7, 23, 18, SKIN, rx=7, lw=lw)]
    else:
        body += [path("M52,-12 L84,18 L76,78 L60,78 L64,28 L46,12 Z", colour, lw=lw),
                 circle(68, 86, 11, SKIN, lw=lw)]
        if pattern == 3:
            body += [arm_stripe(1, trim, lw)]
    return body


def agent_mouth(frame, lw=LW):
    """The win screen's smile: frame 1 rests, frames 2 to 6 widen into a grin."""
    if frame == 1:
        return [line([(-10, 0), (10, 0)], lw=lw)]
    k = frame - 1  # 1..5
    w, d = 8 + 3 * k, 3 + 2.2 * k
    body = [path(f"M{f(-w)},-3 Q0,{f(d * 2 - 3)} {f(w)},-3 Z", "#7a1f2a" if k > 2 else INK, lw=lw)]
    if k > 2:
        body.append(path(f"M{f(-w + 3)},-2 L{f(w - 3)},-2 L{f(w - 6)},2 L{f(-w + 6)},2 Z", WHITE, stroke=None))
    return body


# ---------------------------------------------------------------- watches
# Watch n: case colour, strap colour, screen trim, case shape (corner radius) and
# a badge on the case below the keys.
WATCHES = [
    (STEEL, "#2a3448", GREEN, 26), ("#7a2438", GOLD_DARK, GOLD, 10),
    (GOLD, "#5a2a14", GOLD_LIGHT, 40), ("#2f78c8", "#1d3160", WHITE, 26),
    ("#c03636", INK, GOLD, 10), ("#2f9a50", "#e0e0d0", INK, 40),
    ("#7040b0", "#ffd060", WHITE, 26), ("#d07a30", "#34465e", INK, 10),
    ("#17a398", "#b83a8a", WHITE, 40), ("#f4f8ff", "#c03636", "#2a4780", 26),
    ("#1c2434", GOLD, GOLD, 10), ("#b83a8a", "#f4f8ff", GOLD, 40),
    ("#6f8f2a", "#3b2a22", "#f7e3b0", 26), ("#f07aa8", "#17a398", WHITE, 10),
    ("#5fb0f0", INK, RED, 40),
]


def strap(x, y0, y1, width, colour, n, lw=LW):
    body = [rect(x - width / 2, y0, width, y1 - y0, colour, lw=lw)]
    step = 18 if n % 3 == 0 else 26
    y = y0 + step / 2
    while y < y1 - 4:
        if n % 3 == 0:
            body.append(line([(x - width / 2 + 6, y), (x + width / 2 - 6, y)], stroke=shade(colour, -0.4), lw=lw))
        elif n % 3 == 1:
            body.append(circle(x, y, 3.5, INK, stroke=None))
        else:
            body.append(rect(x - width / 2 + 8, y - 4, width - 16, 8, shade(colour, 0.3), rx=4, stroke=None))
        y += step
    return body


def keypad_watch(n):
    """The watch on the agent's wrist with its answer screen's dark panel, so that
    the panel slides in with the watch; the digits stand on it, and the twelve keys
    on the key bed."""
    case, strap_colour, trim, radius = WATCHES[n - 1]
    box = (-112, -300, 224, 430)
    rim = shade(case, -0.3)
    body = [
        # the hand above the wrist; wrist and strap show only outside the case
        rect(-64, -298, 128, 140, SKIN, rx=40),
        line([(-30, -292), (-30, -262)]), line([(0, -294), (0, -264)]), line([(30, -292), (30, -262)]),
        rect(-60, -200, 120, 30, SKIN),
    ]
    body += strap(0, -236, -170, 150, strap_colour, n)
    body += strap(0, 118, 128, 150, strap_colour, n)
    body += [rect(-108, -178, 216, 302, case, rx=radius),
             rect(-72, -155, 140, 66, SCREEN, stroke=None)]
    # crown knobs, the bezel of the screen, the key bed and the watch's badge
    body += [rect(-112, -130, 6, 30, rim, rx=3), rect(106, -130, 6, 30, rim, rx=3)]
    body += [rect(-76, -159, 148, 74, None, rx=6, stroke=trim, lw=LW * 2)]
    body += [rect(-100, -84, 200, 194, shade(case, -0.45), rx=14)]
    body += [badge(BADGES[n - 1], -91, -120, 9, trim, lw=2, back=case),
             badge(BADGES[n - 1], 91, -120, 9, trim, lw=2, back=case)]
    return svg(box, body)


def watch_icon(n, cx, cy, s, lw=LW):
    """A small front view of watch n: case, strap, screen and key grid."""
    case, strap_colour, trim, radius = WATCHES[n - 1]
    r = radius / 112 * 24 * s
    body = strap(cx, cy - 32 * s, cy + 32 * s, 26 * s, strap_colour, n, lw)
    body += [rect(cx - 22 * s, cy - 24 * s, 44 * s, 48 * s, case, rx=r, lw=lw),
             rect(cx - 15 * s, cy - 18 * s, 30 * s, 12 * s, SCREEN, rx=2 * s, stroke=trim, lw=lw),
             rect(cx - 15 * s, cy - 2 * s, 30 * s, 20 * s, shade(case, -0.45), rx=3 * s, stroke=None)]
    for i in range(3):
        for j in range(3):
            body.append(rect(cx - 12 * s + i * 9 * s, cy + 1 * s + j * 6 * s, 6 * s, 4 * s, STEEL_LIGHT, stroke=None))
    return body


def watch_key():
    """One key of the keypad watch; the digit is the key's caption."""
    return svg((0, 0, 60, 42), [
        rect(2, 4, 56, 36, INK, rx=10, stroke=None),
        rect(3, 2, 54, 34, "#34465e", rx=10),
        rect(9, 6, 42, 8, "#4a6288", rx=4, stroke=None),
    ])


# ------------------------------------------------------------- scenes
# Exit and win scenes are night views; n picks the sky, the ground, the city and
# what waits there.

SKIES = ["#132040", "#1d3160", "#241a48", "#0f2a3a", "#2a1e3a"]
GROUNDS = ["#1f3a2a", "#2a2a3a", "#3a2e22", "#1a3040", "#2e3a46"]


def night_sky(w, h, n, rnd, moon_x=None):
    """A night sky; the moon stands at moon_x (a share of the width) or, by
    default, somewhere right of the left third, clear of what the scenes put
    in the top left corner."""
    body = [rect(0, 0, w, h, SKIES[n % 5], stroke=None)]
    for _ in range(18):
        body.append(circle(rnd.uniform(8, w - 8), rnd.uniform(8, h * 0.5), rnd.choice([1.5, 2, 2.5]), PALE, stroke=None))
    mx = w * (moon_x if moon_x is not None else 0.45 + 0.4 * ((n * 37) % 10) / 10)
    my = h * 0.14
    body.append(circle(mx, my, h * 0.07, GOLD_LIGHT, lw=LW))
    if n % 2:
        body.append(circle(mx + h * 0.035, my - h * 0.02, h * 0.06, SKIES[n % 5], stroke=None))
    return body


def skyline(w, base, rnd, colour, lw=LW, low=0.18, high=0.5, lit=0.45, light=GOLD_LIGHT):
    body = []
    x = -10
    while x < w:
        bw = rnd.uniform(w * 0.06, w * 0.13)
        bh = rnd.uniform(base * low, base * high)
        body.append(rect(x, base - bh, bw, bh + 4, colour, lw=lw))
        for wy in range(int(base - bh + 12), int(base - 10), 22):
            for wx in range(int(x + 8), int(x + bw - 10), 16):
                if rnd.random() < lit:
                    body.append(rect(wx, wy, 7, 9, light, stroke=None))
        x += bw + rnd.uniform(0, w * 0.02)
    return body


def exit_scene(n):
    """Exit n: the way out of the vault, a lit door, a ladder, a boat or a
    helicopter waiting under the night sky."""
    w, h = 660, 500
    rnd = random.Random(1000 + n)
    kind, block = (n - 1) % 5, (n - 1) // 5
    # the helicopter hovers in the middle of the sky: its moon stands far right
    body = night_sky(w, h, kind + 2 * block, rnd, 0.94 if kind == 1 else None)
    body += skyline(w, h * 0.62, rnd, [NIGHT[1], "#2a2458", "#14343a"][block])
    ground = GROUNDS[(kind + 2 * block) % 5]
    vehicle = ["#2f9a50", "#2f78c8", RED][block]
    if kind == 2:  # harbour water
        body.append(rect(-4, h * 0.62, w + 8, h * 0.4, "#1d4a7a"))
        for i in range(6):
            y = h * 0.68 + i * 24
            body.append(line([(40 + i * 50, y), (120 + i * 50, y)], stroke=PALE, lw=LW))
    else:
        body.append(rect(-4, h * 0.62, w + 8, h * 0.4, ground))
    # the way out, lit in signal green; at the harbour the boat is the way out,
    # and no road runs over the water
    path_colour = shade(GREEN, -0.2)
    if kind != 2:
        body.append(poly([(w * 0.44, h * 0.62), (w * 0.56, h * 0.62), (w * 0.75, h + 4), (w * 0.25, h + 4)],
                         shade(ground, 0.25)))
        for i in range(4):
            y0 = h * (0.68 + 0.08 * i)
            body.append(line([(w * 0.5, y0), (w * 0.5, y0 + h * 0.04)], stroke=GOLD, lw=LW * 2))
    if kind == 0:  # a door left open, light pouring out
        body += [rect(w * 0.40, h * 0.30, w * 0.2, h * 0.32, INK),
                 rect(w * 0.42, h * 0.33, w * 0.16, h * 0.29, [GREEN_LIGHT, GOLD_LIGHT, "#9ad8ff"][block]),
                 poly([(w * 0.42, h * 0.33), (w * 0.50, h * 0.36), (w * 0.50, h * 0.62), (w * 0.42, h * 0.62)], path_colour),
                 rect(w * 0.44, h * 0.24, w * 0.12, h * 0.05, GREEN, rx=4),
                 poly([(w * 0.53, h * 0.265), (w * 0.48, h * 0.245), (w * 0.48, h * 0.285)], WHITE, stroke=None)]
    elif kind == 1:  # helicopter over the roofs
        cx, cy = w * 0.62, h * 0.26
        body += [rect(cx - 150, cy - 52, 300, 8, STEEL_LIGHT, rx=4), rect(cx - 4, cy - 46, 8, 16, INK, stroke=None),
                 ellipse(cx, cy, 70, 34, vehicle), ellipse(cx + 24, cy - 6, 30, 18, PALE),
                 rect(cx - 150, cy - 10, 90, 12, vehicle), poly([(cx - 160, cy - 30), (cx - 140, cy - 30), (cx - 140, cy + 2)], vehicle),
                 line([(cx - 40, cy + 44), (cx + 40, cy + 44)]), line([(cx - 24, cy + 32), (cx - 30, cy + 44)]),
                 line([(cx + 24, cy + 32), (cx + 30, cy + 44)])]
        for i in range(6):  # a rope ladder down
            body.append(line([(cx - 10, cy + 44 + i * 24), (cx + 10, cy + 44 + i * 24)], stroke=GOLD, lw=LW))
        body += [line([(cx - 10, cy + 34), (cx - 10, cy + 164)], stroke=GOLD), line([(cx + 10, cy + 34), (cx + 10, cy + 164)], stroke=GOLD)]
    elif kind == 2:  # speed boat at the pier
        bx, by = w * 0.62, h * 0.80
        body += [rect(w * 0.05, h * 0.58, w * 0.35, h * 0.05, "#5a4632"),
                 path(f"M{f(bx - 110)},{f(by - 20)} H{f(bx + 110)} L{f(bx + 80)},{f(by + 20)} H{f(bx - 100)} Z", RED),
                 rect(bx - 40, by - 50, 70, 30, PALE), rect(bx - 30, by - 44, 22, 16, "#5fa0e0", stroke=None),
                 line([(bx - 110, by - 6), (bx + 100, by - 6)], stroke=WHITE, lw=LW)]
    elif kind == 3:  # a manhole with a ladder going down
        cx, cy = w * 0.5, h * 0.84
        body += [ellipse(cx, cy, 110, 34, INK), ellipse(cx + 150, cy - 20, 90, 26, [STEEL, GOLD_DARK, STEEL_DARK][block], lw=LW),
                 line([(cx - 30, cy - 50), (cx - 30, cy + 10)], stroke=GOLD), line([(cx + 30, cy - 50), (cx + 30, cy + 10)], stroke=GOLD)]
        for i in range(3):
            body.append(line([(cx - 30, cy - 40 + i * 20), (cx + 30, cy - 40 + i * 20)], stroke=GOLD))
    else:  # a getaway car waiting with its lights on
        cx, cy = w * 0.5, h * 0.78
        body += [poly([(cx + 90, cy - 14), (w + 4, cy - 60), (w + 4, cy + 40)], GOLD_LIGHT, stroke=None, extra=' opacity="0.45"'),
                 path(f"M{f(cx - 120)},{f(cy + 20)} V{f(cy - 14)} L{f(cx - 70)},{f(cy - 24)} L{f(cx - 40)},{f(cy - 58)} "
                      f"H{f(cx + 50)} L{f(cx + 80)},{f(cy - 24)} L{f(cx + 100)},{f(cy - 20)} V{f(cy + 20)} Z", vehicle),
                 poly([(cx - 30, cy - 50), (cx + 40, cy - 50), (cx + 62, cy - 26), (cx - 52, cy - 26)], PALE),
                 circle(cx - 70, cy + 22, 20, INK), circle(cx + 60, cy + 22, 20, INK),
                 circle(cx - 70, cy + 22, 8, STEEL_LIGHT), circle(cx + 60, cy + 22, 8, STEEL_LIGHT),
                 rect(cx + 88, cy - 16, 14, 10, GOLD_LIGHT)]
    # a number of arrows for the mission block: one, two or three green arrows
    for i in range((n - 1) // 5 + 1):
        x = 40 + i * 54
        body.append(poly([(x, 30), (x + 30, 30), (x + 30, 18), (x + 52, 42), (x + 30, 66), (x + 30, 54), (x, 54)], GREEN))
    body.append(rect(1.5, 1.5, w - 3, h - 3, None, rx=0))
    return svg((0, 0, w, h), body)


TREASURES = ["gem", "case", "key", "disk", "crown"]
# How far each treasure reaches below its centre, at scale 1, so it can stand on
# something.
TREASURE_FOOT = {"gem": 38, "case": 36, "key": 22, "disk": 38, "crown": 24}
ROOMS = [("#1d3160", GREEN), ("#3a2458", GOLD), ("#4a1c24", RED)]


def treasure(kind, cx, cy, s, lw=LW):
    if kind == "gem":
        return [poly([(cx - 40 * s, cy - 14 * s), (cx - 22 * s, cy - 36 * s), (cx + 22 * s, cy - 36 * s),
                      (cx + 40 * s, cy - 14 * s), (cx, cy + 38 * s)], "#4ad0ff", lw=lw),
                poly([(cx - 40 * s, cy - 14 * s), (cx + 40 * s, cy - 14 * s), (cx, cy + 38 * s)], "#2a9ae0", lw=lw),
                poly([(cx - 12 * s, cy - 30 * s), (cx + 4 * s, cy - 30 * s), (cx - 8 * s, cy - 18 * s)], WHITE, stroke=None)]
    if kind == "case":
        return [rect(cx - 16 * s, cy - 40 * s, 32 * s, 16 * s, None, rx=6 * s, lw=lw * 2),
                rect(cx - 46 * s, cy - 28 * s, 92 * s, 64 * s, "#8a5a2a", rx=8 * s, lw=lw),
                line([(cx - 46 * s, cy - 4 * s), (cx + 46 * s, cy - 4 * s)], lw=lw),
                rect(cx - 8 * s, cy - 10 * s, 16 * s, 12 * s, GOLD, lw=lw)]
    if kind == "key":
        return [circle(cx - 24 * s, cy, 22 * s, GOLD, lw=lw), circle(cx - 24 * s, cy, 9 * s, INK, lw=lw),
                rect(cx - 4 * s, cy - 7 * s, 56 * s, 14 * s, GOLD, lw=lw),
                rect(cx + 30 * s, cy + 5 * s, 8 * s, 16 * s, GOLD, lw=lw), rect(cx + 42 * s, cy + 5 * s, 8 * s, 12 * s, GOLD, lw=lw)]
    if kind == "disk":
        return [rect(cx - 38 * s, cy - 38 * s, 76 * s, 76 * s, "#2f78c8", rx=6 * s, lw=lw),
                rect(cx - 22 * s, cy - 38 * s, 44 * s, 26 * s, STEEL_LIGHT, lw=lw),
                rect(cx + 4 * s, cy - 34 * s, 10 * s, 18 * s, INK, stroke=None),
                rect(cx - 26 * s, cy + 2 * s, 52 * s, 36 * s, WHITE, lw=lw)]
    if kind == "crown":
        return [poly([(cx - 44 * s, cy + 24 * s), (cx - 48 * s, cy - 30 * s), (cx - 22 * s, cy - 4 * s), (cx, cy - 40 * s),
                      (cx + 22 * s, cy - 4 * s), (cx + 48 * s, cy - 30 * s), (cx + 44 * s, cy + 24 * s)], GOLD, lw=lw),
                circle(cx, cy + 8 * s, 8 * s, RED, lw=lw), circle(cx - 26 * s, cy + 12 * s, 6 * s, "#4ad0ff", lw=lw),
                circle(cx + 26 * s, cy + 12 * s, 6 * s, GREEN, lw=lw)]
    raise ValueError(kind)


def win_scene(n):
    """Win n: the mission's target, secured on its stand in the vault."""
    w, h = 440, 260
    room, glow = ROOMS[(n - 1) // 5]
    kind = TREASURES[(n - 1) % 5]
    body = [rect(0, 0, w, h, room, stroke=None)]
    for i in range(12):  # rays behind the stand
        a = math.radians(i * 30 + 15)
        body.append(poly([(w / 2, h * 0.45), (w / 2 + 400 * math.cos(a), h * 0.45 + 400 * math.sin(a)),
                          (w / 2 + 400 * math.cos(a + 0.22), h * 0.45 + 400 * math.sin(a + 0.22))],
                         shade(room, 0.18), stroke=None))
    stand, s = h * 0.66, 1.05
    cy = stand - LW / 2 - TREASURE_FOOT[kind] * s
    body += [rect(-4, h * 0.76, w + 8, h * 0.3, shade(room, -0.4)),
             ellipse(w / 2, cy, 80, 80, glow, stroke=None, extra=' opacity="0.35"'),
             rect(w / 2 - 60, stand, 120, 24, STEEL_LIGHT), rect(w / 2 - 42, h * 0.74, 84, 50, STEEL)]
    body += treasure(kind, w / 2, cy, s)
    for sx, sy in ((w * 0.2, h * 0.25), (w * 0.8, h * 0.2), (w * 0.85, h * 0.55), (w * 0.14, h * 0.6)):
        body.append(poly(star_points(sx, sy, 14, 4, 0.35), GOLD_LIGHT, stroke=None))
    body.append(rect(1.5, 1.5, w - 3, h - 3, None, stroke=glow))
    return svg((0, 0, w, h), body)


def target_photo(n):
    """The intelligence photo of mission n's target: the win scene's treasure,
    snapped in its room, circled in red."""
    w, h = 300, 180
    room, _ = ROOMS[(n - 1) // 5]
    kind = TREASURES[(n - 1) % 5]
    body = [rect(0, 0, w, h, WHITE, stroke=None), rect(10, 10, w - 20, h - 20, shade(room, 0.1)),
            rect(10, h * 0.7, w - 20, h * 0.3 - 10, shade(room, -0.35))]
    body += treasure(kind, w / 2, h * 0.5, 0.8)
    body += [ellipse(w / 2, h * 0.5, 70, 50, None, stroke=RED, lw=LW * 1.5)]
    for cx, cy, sx, sy in ((18, 18, 1, 1), (w - 18, 18, -1, 1), (18, h - 18, 1, -1), (w - 18, h - 18, -1, -1)):
        # the camera's viewfinder corners
        body.append(line([(cx, cy + sy * 18), (cx, cy), (cx + sx * 18, cy)], stroke=WHITE, lw=LW))
    for i in range((n - 1) // 5 + 1):  # the block's stars of difficulty, left of the corner
        body.append(poly(star_points(w - 54 - i * 24, 30, 10), GOLD))
    return svg((0, 0, w, h), body)


# ------------------------------------------------------------- little ones

CHIP_COLOURS = [GREEN, GOLD, RED]
CHIP_MARKS = ["circle", "triangle", "square", "diamond", "star"]


def mission_chip(n):
    """Mission n's chip: colour by block (easy green, medium gold, hard red),
    a mark by its place in the block, and that many lit pins."""
    colour = CHIP_COLOURS[(n - 1) // 5]
    place = (n - 1) % 5
    body = []
    for i in range(5):
        p = -24 + i * 12
        lit = GOLD_LIGHT if i <= place else STEEL_DARK
        body += [rect(p - 3, -38, 6, 12, lit, lw=2), rect(p - 3, 26, 6, 12, lit, lw=2),
                 rect(-38, p - 3, 12, 6, lit, lw=2), rect(26, p - 3, 12, 6, lit, lw=2)]
    body += [rect(-29, -29, 58, 58, "#1c2434", rx=6), rect(-21, -21, 42, 42, colour, rx=4)]
    body += [badge(CHIP_MARKS[place], 0, 0, 14, WHITE)]
    return svg((-40, -40, 80, 80), body)


def padlock_shape(cx, cy, k, body, shackle):
    """A closed padlock of scale k centred on (cx, cy): the body below, the shackle
    above."""
    top = cy - 4 * k
    left_end = cy + 1 * k
    r = 8 * k
    d = (f"M{f(cx - r)},{f(left_end)} V{f(top)} A{f(r)},{f(r)} 0 0 1 {f(cx + r)},{f(top)} "
         f"V{f(cy + 1 * k)}")
    return [path(d, None, stroke=INK, lw=7 * k), path(d, None, stroke=shackle, lw=3.2 * k),
            rect(cx - 13 * k, cy, 26 * k, 18 * k, body, rx=4 * k, lw=LW * min(1, k + 0.2)),
            circle(cx, cy + 7 * k, 3.2 * k, INK, stroke=None),
            rect(cx - 1.3 * k, cy + 8 * k, 2.6 * k, 6 * k, INK, stroke=None)]


# A lock waits at this transparency over its socket on the mission panel until it
# opens; the socket is drawn so that, seen through the waiting lock, it makes
# one closed lock.
LOCK_WAIT_ALPHA = 0.35
# What a lock shows opened (its own picture) and waiting to open (through it).
LOCK_OPENED = {"disc": "#1d4a30", "ring": GREEN, "core": GOLD_LIGHT, "body": GOLD}
LOCK_CLOSED = {"disc": "#0e2236", "ring": "#2f78c8", "core": "#acb8b6", "body": STEEL}
LOCK_RING_R = 20  # the lock's ring; the picture holds it and its line whole
LOCK_LEG = 7.2  # the shackle's legs, each side of the middle
LOCK_ARC_Y = -7  # where the shackle's arc meets its legs
LOCK_BODY = (-11, 1.5, 22, 13)
LOCK_OPEN_LEG_END = -5  # an opened shackle's left leg stops here, clear of the body


def under(seen, through, alpha=LOCK_WAIT_ALPHA):
    """The colour that, with `through` laid over it at `alpha`, shows as `seen`."""
    def channels(c):
        return [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    mixed = [round((a - alpha * b) / (1 - alpha)) for a, b in zip(channels(seen), channels(through))]
    return "#" + "".join("%02x" % max(0, min(255, v)) for v in mixed)


def shackle(cx, cy, left_end):
    """The path of a lock's shackle, from the end of its left leg over to the right
    leg in the body."""
    leg, arc = LOCK_LEG, cy + LOCK_ARC_Y
    return (f"M{f(cx - leg)},{f(cy + left_end)} V{f(arc)} A{f(leg)},{f(leg)} 0 0 1 {f(cx + leg)},{f(arc)} "
            f"V{f(cy + LOCK_BODY[1] + 1)}")


LOCK_LEG_INK, LOCK_LEG_CORE = 6.3, 2.9  # a shackle's outline and the metal inside it


def lock_face(cx, cy, face, shackles):
    """A lock in its ring centred on (cx, cy), coloured by `face`, with `shackles`
    [(left leg's end, ink, core)] drawn in turn over one another."""
    bx, by, bw, bh = LOCK_BODY
    body = [circle(cx, cy, LOCK_RING_R, face["disc"], stroke=face["ring"], lw=LW)]
    for left_end, ink, core in shackles:
        if ink:
            body.append(path(shackle(cx, cy, left_end), None, stroke=ink, lw=LOCK_LEG_INK))
        body.append(path(shackle(cx, cy, left_end), None, stroke=core, lw=LOCK_LEG_CORE))
    return body + [rect(cx + bx, cy + by, bw, bh, face["body"], rx=3, lw=LW),
                   circle(cx, cy + by + 5.5, 2.6, INK, stroke=None),
                   rect(cx - 1.1, cy + by + 6, 2.2, 4.5, INK, stroke=None)]


def padlock():
    """An opened lock on the mission panel: lit, gold, its shackle's left leg out
    of the body. It hides its socket whole once fully shown."""
    return svg((-22, -22, 44, 44),
               lock_face(0, 0, LOCK_OPENED, [(LOCK_OPEN_LEG_END, INK, LOCK_OPENED["core"])]))


def lock_socket(cx, cy):
    """The socket under a waiting lock: seen through it, one closed lock, grey,
    both legs of its shackle in the body. Under the opened lock's lit disc the
    closed shackle runs whole; under its gold shackle, the grey that shows through."""
    seen = {part: under(LOCK_CLOSED[part], LOCK_OPENED[part]) for part in LOCK_CLOSED}
    closed_leg = LOCK_BODY[1] + 1
    return lock_face(cx, cy, seen, [
        (closed_leg, under(INK, LOCK_OPENED["disc"]), under(LOCK_CLOSED["core"], LOCK_OPENED["disc"])),
        (LOCK_OPEN_LEG_END, None, seen["core"])])


def lock_pulse(frame):
    """A green ring that swells round the next lock."""
    big = frame >= 5
    r = 24 if not big else 26
    k = (frame - 1) % 4
    size = 28
    return svg((-size, -size, 2 * size, 2 * size), [
        circle(0, 0, r - k * 0.5, None, stroke=GREEN, lw=LW, extra=f' opacity="{f(1 - k * 0.18)}"'),
        circle(0, 0, r - 7 - k, None, stroke=GREEN_LIGHT, lw=LW, extra=' opacity="0.6"'),
    ])


LOCK_PANEL = (14, 284, 244, 424)  # the lock panel, its border whole round every lock and ring


def lock_path(frame, layout):
    """The mission panel: a circuit board with the path the locks sit on."""
    x0, y0, w, h = LOCK_PANEL
    body = [rect(x0 + 1.5, y0 + 1.5, w - 3, h - 3, "#0a1a2a", rx=10, stroke="#3fa0ff")]
    rnd = random.Random(50 + frame)
    for _ in range(10):  # faint traces of the board, clear of its border
        x = rnd.uniform(x0 + 14, x0 + w - 34)
        y = rnd.uniform(y0 + 14, y0 + h - 54)
        body.append(line([(x, y), (x, y + 30), (x + 20, y + 40)], stroke="#16324e", lw=LW))
    pts = layout
    body.append(line(pts, stroke="#16324e", lw=22))
    body.append(line(pts, stroke="#2f78c8", lw=LW * 2))
    for x, y in pts:
        body += lock_socket(x, y)
    ex, ey = pts[-1]  # the way out, ringed in gold
    body.append(circle(ex, ey, 25, None, stroke=GOLD, lw=LW * 2))
    return svg((x0, y0, w, h), body)


# The intro's eyes stop 414 units apart, the left one 30 lower: mission
# control's head is drawn upright round the middle of its eyes and then tilted
# to meet them. FACE_PIVOT is that middle, in the face's own units.
FACE_PIVOT = (0, 35)
FACE_TILT = math.degrees(math.atan2(-30, 414))
FACE_BOX = (-340, -212, 680, 352)
GREY_HAIR, GREY_HAIR_DARK = "#d4d9e2", "#9aa3b2"


def intro_face():
    """Mission control on the screen, leaning close: a friendly grey-haired chief
    with a headset and a big moustache, in the agent's style; the eyes are clips
    of their own, drawn over the empty sockets."""
    x, y, w, h = FACE_BOX
    head = [
        # headset band over the hair, ear cups, and the microphone on its arm
        ellipse(-268, 4, 26, 44, SKIN), ellipse(268, 4, 26, 44, SKIN),
        ellipse(0, -56, 272, 148, SKIN),
        path("M-266,-40 C-286,-190 -150,-226 0,-226 C150,-226 286,-190 266,-40 "
             "C250,-92 226,-118 182,-126 C124,-150 66,-128 0,-140 C-66,-128 -124,-150 -182,-126 "
             "C-226,-118 -250,-92 -266,-40 Z", GREY_HAIR),
        path("M-120,-160 C-70,-190 60,-196 130,-168", None, stroke=GREY_HAIR_DARK, lw=LW),
        path("M-284,-10 C-284,-244 284,-244 284,-10", None, stroke=INK, lw=LW * 5),
        path("M-284,-10 C-284,-244 284,-244 284,-10", None, stroke=STEEL_DARK, lw=LW * 3),
        rect(-302, -34, 36, 70, STEEL_DARK, rx=14), rect(266, -34, 36, 70, STEEL_DARK, rx=14),
        path("M-286,26 C-280,70 -230,86 -172,84", None, stroke=INK, lw=LW * 3),
        path("M-286,26 C-280,70 -230,86 -172,84", None, stroke=STEEL, lw=LW),
        # eyebrows, raised kindly; cheeks; sockets for the eye clips
        path("M-262,-52 C-240,-84 -180,-92 -150,-66 C-190,-72 -230,-66 -262,-52 Z", GREY_HAIR_DARK),
        path("M262,-52 C240,-84 180,-92 150,-66 C190,-72 230,-66 262,-52 Z", GREY_HAIR_DARK),
        ellipse(-150, 44, 40, 24, "#f0a090", stroke=None, extra=' opacity="0.55"'),
        ellipse(150, 44, 40, 24, "#f0a090", stroke=None, extra=' opacity="0.55"'),
        ellipse(-207, 0, 44, 28, SKIN_DARK, stroke=None), ellipse(207, 0, 44, 28, SKIN_DARK, stroke=None),
        # the smile under the moustache, the moustache, the nose
        path("M-44,80 Q0,104 44,80", None, stroke=INK, lw=LW),
        path("M0,34 C-40,22 -110,24 -150,50 C-170,62 -188,54 -194,34 C-184,84 -120,96 -70,84 "
             "C-40,78 -14,70 0,64 C14,70 40,78 70,84 C120,96 184,84 194,34 C188,54 170,62 150,50 "
             "C110,24 40,22 0,34 Z", GREY_HAIR),
        ellipse(0, 22, 40, 32, SKIN_DARK),
        ellipse(-12, 12, 12, 8, "#f6dcc4", stroke=None),
        # the microphone in front of the cheek
        circle(-170, 84, 12, INK, stroke=None),
    ]
    px, py = FACE_PIVOT
    return svg(FACE_BOX, [
        rect(x + 1.5, y + 1.5, w - 3, h - 3, "#1b2733", rx=18, stroke="#5a7a99"),
        rect(x + 12, y + 12, w - 24, h - 24, "#22364a", rx=12, stroke=None),
        group(head, f"translate({f(px)},{f(py)}) rotate({f(FACE_TILT)})"),
    ])


EYE_BOX = (-40, -24, 80, 48)


def intro_eye():
    """One of mission control's eyes, in the agent's line."""
    return svg(EYE_BOX, [
        ellipse(0, 0, 36, 21, WHITE),
        circle(4, 2, 15, "#2f78c8", lw=2), circle(4, 2, 7, INK, stroke=None), circle(0, -3, 3.5, WHITE, stroke=None),
    ])


def id_card(n):
    """The agent's file card on the mission terminal, in uniform n."""
    s = 0.38
    body = [rect(1.5, 1.5, 117, 157, "#e8f0ff", rx=8), rect(8, 8, 104, 118, "#2a4780", rx=4),
            group(agent_head(1.5 / s) + agent_uniform(n, 1.5 / s, cheer=False) + agent_mouth(3, 1.5 / s),
                  f"translate(60,68) scale({f(s)})"),
            rect(14, 134, 60, 6, NIGHT[2], stroke=None), rect(14, 146, 40, 6, NIGHT[3], stroke=None),
            badge(BADGES[n - 1], 98, 144, 9, uniform_of(n)[1] if uniform_of(n)[1] != INK else GOLD, lw=2)]
    return svg((0, 0, 120, 160), body)


def sleeve(n):
    """The agent's forearm sleeve in uniform n, from the cuff down off the stage."""
    colour, trim, pattern, mark = uniform_of(n)
    body = [path("M-76,4 L76,4 L90,220 L-90,220 Z", colour),
            rect(-80, 0, 160, 26, trim if trim != INK else GOLD_DARK, rx=6),
            line([(-78, 13), (78, 13)], stroke=colour if trim != INK else INK, lw=LW)]
    if pattern in (1, 3):
        for y in (60, 78):
            top, bottom = y - LW * 1.5, y + LW * 1.5
            edge = [76 + 14 * (v - 4) / 216 - LW / 2 for v in (top, bottom)]
            body.append(poly([(-edge[0], top), (edge[0], top), (edge[1], bottom), (-edge[1], bottom)], trim, stroke=None))
    if pattern == 2:
        body += [line([(40, 30), (44, 236)], stroke=trim, lw=LW)]
    if pattern == 4:
        body += [poly([(-70, 30), (-30, 30), (-60, 90)], trim)]
    body += [circle(0, 74, 26, shade(colour, -0.3)),
             badge(mark, 0, 74, 18, trim if trim != INK else GOLD, back=shade(colour, -0.3))]
    return svg((-110, 0, 220, 217), body)


def agent_small(n, cx, cy, s, whole):
    """The agent in uniform n at a small size, with a line that shrinks with the
    figure: whole, from the hair to the shoes, or from the hair to the jacket's hem."""
    lw = SMALL_LW / s
    return [group(agent_head(lw, legs=whole) +
                  agent_uniform(n, lw, cheer=False, badge_r=16 if whole else 24, trousers=whole),
                  f"translate({f(cx)},{f(cy)}) scale({f(s)})")]


def agent_bust(n, cx, cy, s):
    """The agent down to the jacket's hem on a round backdrop of the uniform's
    tint, for the small gear tiles, its badge big enough to read at tile size."""
    return ([circle(cx, cy - 8 * s, 122 * s, shade(uniform_of(n)[0], 0.35), lw=SMALL_LW)]
            + agent_small(n, cx, cy, s, whole=False))


WORN_UNIFORM_H = 136  # the right column's picture of the worn uniform, the whole agent


def gear_tile(picture, w=110, h=66):
    return svg((0, 0, w, h), picture)


# The win screen's scene, report and unlock words, left, top, right, bottom.
WIN_PANEL = (390, 150, 890, 615)


def explosion(frame, total, win):
    """A burst of rays and sparks; win bursts are gold and green, a failure
    red and orange. frame 1..total grows and then thins out."""
    w, h = 1280, 720
    cx, cy = 640, 330
    t = frame / total
    grow = min(1.0, t * 2.2)
    colours = [GOLD, GREEN, GOLD_LIGHT, "#4ad0ff"] if win else [RED, "#ff8a30", GOLD, RED_DARK]
    body = []
    for i in range(16):
        a = math.radians(i * 22.5 + frame * 2)
        r = 120 + 720 * grow
        body.append(poly([(cx, cy), (cx + r * math.cos(a - 0.06), cy + r * math.sin(a - 0.06)),
                          (cx + r * math.cos(a + 0.06), cy + r * math.sin(a + 0.06))],
                         colours[i % 2], stroke=None, extra=f' opacity="{f(0.55 * (1 - t * 0.6))}"'))
    body.append(circle(cx, cy, 60 + 160 * grow * (1 - t * 0.5), colours[2], stroke=None, extra=f' opacity="{f(0.7 * (1 - t))}"'))
    rnd = random.Random(7 if win else 9)
    for i in range(40):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.3, 1.0) * 620 * grow
        x, y = cx + d * math.cos(a), cy + d * math.sin(a) * 0.8 + 120 * t * t
        c = colours[i % 4]
        if win and WIN_PANEL[0] < x < WIN_PANEL[2] and WIN_PANEL[1] < y < WIN_PANEL[3]:
            continue  # no confetti over the scene and the words of the win
        if win:
            body.append(rect(x - 7, y - 4, 14, 8, c, stroke=INK, lw=2,
                             extra=f' transform="rotate({f(rnd.uniform(0, 180) + frame * 9)} {f(x)} {f(y)})"'))
        else:
            body.append(poly(star_points(x, y, 12 * (1 - t * 0.5), 5, 0.4), c, stroke=INK, lw=2))
    return svg((0, 0, w, h), body)


# Where the fail screen's captions and buttons fly in and come to rest, and its
# report, left, top, right, bottom: no debris flies there, so every word reads on
# the quiet reds of the blast.
FAIL_CLEAR = [(340, 0, 670, 165), (0, 520, 340, 720), (830, 630, 1280, 720), (350, 200, 930, 470)]


def clear_of(zones, x0, y0, x1, y1):
    return all(x1 < zx0 or x0 > zx1 or y1 < zy0 or y0 > zy1 for zx0, zy0, zx1, zy1 in zones)


def fail_explosion():
    w, h = 1280, 720
    body = [rect(0, 0, w, h, "#2a0806", stroke=None)]
    cx, cy = 640, 330
    for i in range(20):
        a = math.radians(i * 18)
        r = 900
        body.append(poly([(cx, cy), (cx + r * math.cos(a - 0.05), cy + r * math.sin(a - 0.05)),
                          (cx + r * math.cos(a + 0.05), cy + r * math.sin(a + 0.05))],
                         "#5a1410", stroke=None))
    body.append(poly(star_points(cx, cy, 300, 12, 0.6), "#7a1c14", stroke=None))
    body.append(poly(star_points(cx, cy, 200, 12, 0.55), "#a03018", stroke=None))
    rnd = random.Random(3)
    shards = 0
    while shards < 24:
        # shards of the door flying out from the blast, each with a streak behind it
        x, y = rnd.uniform(40, w - 40), rnd.uniform(40, h - 40)
        r = rnd.uniform(9, 18)
        a = math.atan2(y - cy, x - cx)
        back = (x - 3.2 * r * math.cos(a), y - 3.2 * r * math.sin(a))
        reach = r + LW
        if not clear_of(FAIL_CLEAR, min(x, back[0]) - reach, min(y, back[1]) - reach,
                        max(x, back[0]) + reach, max(y, back[1]) + reach):
            continue
        body.append(line([back, (x, y)], stroke="#ff8a30", lw=LW, extra=' opacity="0.55"'))
        turn = rnd.uniform(0, 360)
        pts = [(x + r * math.cos(math.radians(turn + k)), y + r * math.sin(math.radians(turn + k)) * 0.7)
               for k in (0, 110, 200, 290)]
        body.append(poly(pts, [STEEL, GOLD, "#ff8a30"][shards % 3]))
        body.append(poly([pts[0], pts[1], (x, y)], WHITE, stroke=None, extra=' opacity="0.35"'))
        shards += 1
    return svg((0, 0, w, h), body)


# The fail report: a title band and one row for each of its three lines.
FAIL_REPORT = (-290, -120, 580, 244)
FAIL_REPORT_TITLE = (-280, -110, 560, 62)
FAIL_REPORT_ROWS = (-16, 32, 80)


def hazard_stripes(x0, y0, w, h, colour):
    body = []
    for k in range(int(w // 16)):
        x = x0 + k * 16
        body.append(poly([(x, y0 + h), (x + 8, y0 + h), (x + 8 + h / 2, y0), (x + h / 2, y0)], colour, stroke=None))
    return body


def fail_report():
    x, y, w, h = FAIL_REPORT
    tx, ty, tw, th = FAIL_REPORT_TITLE
    body = [rect(x + 1.5, y + 1.5, w - 3, h - 3, "#1a0a0a", rx=16),
            rect(tx, ty, tw, th, RED_DARK, rx=10, stroke=None),
            rect(tx, ty + th / 2, tw, th / 2, RED_DARK, stroke=None)]
    # warning stripes at both ends of the title band, clear of the title
    body += hazard_stripes(tx + 14, ty + 12, 96, th - 24, INK)
    body += hazard_stripes(tx + tw - 124, ty + 12, 96, th - 24, INK)
    body += [line([(tx, ty + th), (tx + tw, ty + th)], stroke=RED, lw=LW)]
    marks = ["target", "chip", "lock"]
    for row_y, mark in zip(FAIL_REPORT_ROWS, marks):
        body.append(rect(-262, row_y - 20, 524, 40, "#2e1212", rx=10, stroke="#4a1c1c", lw=LW))
        for side in (-1, 1):
            mx = side * 242
            if mark == "target":
                body += [circle(mx, row_y, 12, GOLD_DARK, lw=2), circle(mx, row_y, 4, INK, stroke=None)]
                body += [line([(mx + dx * 7, row_y + dy * 7), (mx + dx * 15, row_y + dy * 15)], lw=2)
                         for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            elif mark == "chip":
                body += [poly(star_points(mx, row_y, 13, 5, 0.45), WHITE, lw=2)]
            else:
                body += padlock_shape(mx, row_y - 3, 0.9, RED_LIGHT, "#ffc4b8")
    body.append(rect(tx, ty, tw, h - 2 * (ty - y), None, rx=10, stroke=RED, lw=LW))
    return svg(FAIL_REPORT, body)


# ------------------------------------------------------------- portal icons

PORTAL_COLOURS = ["#c0392b", "#d35400", "#f39c12", "#27ae60", "#16a085", "#2980b9", "#8e44ad", "#2c3e50", "#7f8c8d", "#b8860b"]


def portal_icon(i):
    """Icon i (1..10) of the portal page, one picture per game shown there."""
    c = PORTAL_COLOURS[i - 1]
    body = [rect(6, 6, 188, 188, c, rx=30), rect(20, 14, 160, 10, shade(c, 0.3), rx=5, stroke=None)]
    k = i - 1
    if k == 0:  # rocket
        body += [path("M100,30 C130,60 130,110 120,140 H80 C70,110 70,60 100,30 Z", WHITE),
                 circle(100, 80, 14, "#4ad0ff"), poly([(80, 118), (60, 150), (82, 140)], GOLD), poly([(120, 118), (140, 150), (118, 140)], GOLD),
                 poly([(88, 142), (112, 142), (100, 172)], "#ff8a30")]
    elif k == 1:  # star
        body += [poly(star_points(100, 96, 66), GOLD_LIGHT)]
    elif k == 2:  # fish
        body += [ellipse(92, 98, 56, 36, "#4ad0ff"), poly([(140, 98), (172, 70), (172, 126)], "#4ad0ff"), circle(66, 90, 7, INK, stroke=None)]
    elif k == 3:  # tree
        body += [rect(90, 110, 20, 50, "#8a5a2a"), circle(100, 86, 48, GREEN), circle(80, 76, 10, GREEN_LIGHT, stroke=None)]
    elif k == 4:  # planet
        body += [circle(100, 96, 44, GOLD), ellipse(100, 96, 78, 18, None, stroke=WHITE, lw=LW * 2), circle(84, 84, 8, GOLD_DARK, stroke=None)]
    elif k == 5:  # boat
        body += [path("M40,120 H160 L140,150 H60 Z", RED), rect(96, 40, 6, 80, INK), poly([(104, 44), (150, 110), (104, 110)], WHITE)]
    elif k == 6:  # music note
        body += [rect(112, 40, 10, 90, WHITE), ellipse(98, 132, 24, 18, WHITE), poly([(122, 40), (156, 58), (156, 78), (122, 62)], WHITE)]
    elif k == 7:  # puzzle piece
        body += [path("M56,60 H86 A14,14 0 1 1 114,60 H144 V90 A14,14 0 1 1 144,118 V148 H56 Z", "#4ad0ff")]
    elif k == 8:  # robot head
        body += [rect(56, 56, 88, 80, STEEL_LIGHT, rx=14), circle(80, 92, 10, GREEN), circle(120, 92, 10, GREEN),
                 rect(78, 114, 44, 8, INK, stroke=None), line([(100, 56), (100, 36)]), circle(100, 32, 6, RED)]
    else:  # crown
        body += treasure("crown", 100, 100, 1.3)
    return svg((0, 0, 200, 200), body)


# ------------------------------------------------------------- mission map

MAP_SEA = "#1d4a7a"


def mission_map(stations, quarter):
    """A quarter of the city map the mission selector flies over (river, roads,
    blocks and a mark for each mission); each sector of the map carries its own,
    so that no one picture is as big as the zoomed map. The city runs on to every
    edge a mission's view shows, and the joins of the quarters fall in the open
    ground between blocks, clear of the streets."""
    x0, y0, w, h = MAP_AREA
    rnd = random.Random(11)
    body = [rect(x0, y0, w, h, "#12302c", stroke=None)]
    # blocks of 56 on a grid of 80 whose open ground is centred on the joins (x 0, y 0)
    for gx in range(x0 - (x0 - 12) % 80, x0 + w, 80):
        for gy in range(y0 - (y0 - 12) % 80, y0 + h, 80):
            if rnd.random() < 0.7:
                body.append(rect(gx, gy, 56, 56, "#1a4038", rx=4, stroke=None))
    body.append(path("M-700,130 C-400,40 -260,260 -40,180 C160,110 300,300 640,220 C820,178 940,150 1100,190 "
                     "V260 C940,220 820,248 640,290 C300,370 160,180 -40,250 C-260,330 -400,110 -700,200 Z",
                     MAP_SEA, stroke=None))
    # streets down the open ground halfway between the joins
    for gx in range(x0 - (x0 - 80) % 160, x0 + w, 160):
        body.append(line([(gx, y0), (gx, y0 + h)], stroke="#2f6f62", lw=LW * 2))
    for gy in range(y0 - (y0 - 80) % 160, y0 + h, 160):
        body.append(line([(x0, gy), (x0 + w, gy)], stroke="#2f6f62", lw=LW * 2))
    for i, (x, y) in enumerate(stations):
        # a flat mark, no ink ring: only the marker and the buttons look pressable
        body.append(poly(regular(x, y, 7, 4, 0), shade(CHIP_COLOURS[i // 5], -0.3), stroke=None))
    qx, qy, qw, qh = quarter
    return svg((qx, qy, qw, qh), body)


def map_marker():
    return svg((-16, -16, 32, 32), [
        circle(0, 0, 13, RED, lw=2.5), circle(0, 0, 7, WHITE, lw=2), circle(0, 0, 2.5, RED, stroke=None),
    ])


# ------------------------------------------------------------- lettering
# Words on a drawing are the game's one typeface (fonts-dejavu-core), its glyph
# outlines written as paths: the rasterizer draws no <text>, and a word that must
# part with a door has to be part of the door's picture.
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


class Outlines:
    """The glyph outlines of a TrueType font, read with the standard library."""

    def __init__(self, file):
        import struct
        with open(file, "rb") as fh:
            self.data = data = fh.read()
        self.u16 = lambda at: struct.unpack_from(">H", data, at)[0]
        self.s16 = lambda at: struct.unpack_from(">h", data, at)[0]
        self.u32 = lambda at: struct.unpack_from(">I", data, at)[0]
        self.tables = {data[12 + 16 * i:16 + 16 * i].decode("latin-1"): self.u32(20 + 16 * i)
                       for i in range(self.u16(4))}
        head, maxp, hhea = self.tables["head"], self.tables["maxp"], self.tables["hhea"]
        self.em = self.u16(head + 18)
        long_loca = self.s16(head + 50) == 1
        glyphs = self.u16(maxp + 4)
        loca = self.tables["loca"]
        self.loca = [self.u32(loca + 4 * i) if long_loca else 2 * self.u16(loca + 2 * i) for i in range(glyphs + 1)]
        metrics = self.u16(hhea + 34)
        hmtx = self.tables["hmtx"]
        self.advances = [self.u16(hmtx + 4 * min(i, metrics - 1)) for i in range(glyphs)]
        self.cmap = self.read_cmap()

    def read_cmap(self):
        cmap = self.tables["cmap"]
        for i in range(self.u16(cmap + 2)):
            platform, encoding, offset = self.u16(cmap + 4 + 8 * i), self.u16(cmap + 6 + 8 * i), self.u32(cmap + 8 + 8 * i)
            sub = cmap + offset
            if platform == 3 and encoding == 1 and self.u16(sub) == 4:
                break
        else:
            raise ValueError("no Unicode character map")
        segments = self.u16(sub + 6) // 2
        ends, starts = sub + 14, sub + 16 + 2 * segments
        deltas, ranges = starts + 2 * segments, starts + 4 * segments
        table = {}
        for s in range(segments):
            end, start = self.u16(ends + 2 * s), self.u16(starts + 2 * s)
            delta, rng = self.s16(deltas + 2 * s), self.u16(ranges + 2 * s)
            for c in range(start, min(end, 0x24FF) + 1):
                if rng == 0:
                    table[c] = (c + delta) & 0xFFFF
                else:
                    g = self.u16(ranges + 2 * s + rng + 2 * (c - start))
                    table[c] = (g + delta) & 0xFFFF if g else 0
        return table

    def contours(self, gid, dx=0, dy=0):
        """The glyph's closed contours as lists of (x, y, on_curve), in font units."""
        start, end = self.tables["glyf"] + self.loca[gid], self.tables["glyf"] + self.loca[gid + 1]
        if end <= start:
            return []
        count = self.s16(start)
        if count < 0:  # a composite: parts placed by offsets
            out, at = [], start + 10
            while True:
                flags, part = self.u16(at), self.u16(at + 2)
                if flags & 2 == 0:
                    raise ValueError("composite glyph placed by points")
                if flags & 1:
                    ox, oy, at = self.s16(at + 4), self.s16(at + 6), at + 8
                else:
                    ox, oy, at = (self.data[at + 4] ^ 0x80) - 0x80, (self.data[at + 5] ^ 0x80) - 0x80, at + 6
                if flags & 0xC8:
                    raise ValueError("scaled composite glyph")
                out += self.contours(part, dx + ox, dy + oy)
                if flags & 0x20 == 0:
                    return out
        ends = [self.u16(start + 10 + 2 * i) for i in range(count)]
        points = ends[-1] + 1 if ends else 0
        at = start + 10 + 2 * count
        at += 2 + self.u16(at)  # skip the instructions
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[at]
                at += 1
            flags += [flag] * repeat
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags:
                if flag & short:
                    step = self.data[at]
                    at += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += self.s16(at)
                    at += 2
                values.append(value)
            coords.append(values)
        pts = [(x + dx, y + dy, bool(fl & 1)) for x, y, fl in zip(coords[0], coords[1], flags)]
        out, first = [], 0
        for e in ends:
            out.append(pts[first:e + 1])
            first = e + 1
        return out

    def width(self, text, size):
        return sum(self.advances[self.cmap.get(ord(c), 0)] for c in text) * size / self.em

    def word(self, text, x, baseline, size):
        """Path data of `text` set at `size` pixels from x along the baseline."""
        k = size / self.em
        d = []
        for c in text:
            gid = self.cmap.get(ord(c), 0)
            for contour in self.contours(gid):
                d.append(contour_path(contour, lambda px, py: (x + px * k, baseline - py * k)))
            x += self.advances[gid] * k
        return " ".join(d)


def contour_path(contour, to):
    """One TrueType contour (quadratic, with implied on-curve midpoints) as path data."""
    n = len(contour)
    start = next((i for i, p in enumerate(contour) if p[2]), None)
    if start is None:  # all off-curve: begin between the first two
        a, b = contour[0], contour[1]
        contour = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + contour[1:] + contour[:1]
        start, n = 0, len(contour)
    pts = contour[start:] + contour[:start]
    sx, sy = to(pts[0][0], pts[0][1])
    d = [f"M{f(sx)},{f(sy)}"]
    i = 1
    while i <= n:
        p = pts[i % n]
        if p[2]:
            px, py = to(p[0], p[1])
            d.append(f"L{f(px)},{f(py)}")
            i += 1
            continue
        q = pts[(i + 1) % n]
        end = (q[0], q[1]) if q[2] else ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
        cx, cy = to(p[0], p[1])
        ex, ey = to(*end)
        d.append(f"Q{f(cx)},{f(cy)} {f(ex)},{f(ey)}")
        i += 2 if q[2] else 1
    return "".join(d) + "Z"


_OUTLINES = []


def lettering(text, cx, baseline, size, colour=WHITE):
    """A word in the game's typeface, centred on cx."""
    if not _OUTLINES:
        _OUTLINES.append(Outlines(FONT_FILE))
    font = _OUTLINES[0]
    x = cx - font.width(text, size) / 2
    return path(font.word(text, x, baseline, size), colour, stroke=None)


# ------------------------------------------------------------- vault doors

def vault_door(side):
    """One half of the vault door that carries a problem's operand. side is
    'left' or 'right'; the bolts run along the meeting edge, and the digit plate
    keeps clear of the sign plate half at the seam (DOOR_DIGITS)."""
    if side == "left":
        x0, edge, out = -330, 0, -330
    else:
        x0, edge, out = 0, 0, 330
    w, h = 330, 500
    sx = 1 if side == "left" else -1
    body = [rect(x0 + 1.5, -248.5, w - 3, h - 3, "#3a4252"),
            rect(x0 + 18, -230, w - 36, h - 40, "#4a5468", rx=10)]
    # the hinge side
    hx = out + sx * 10
    for y in (-180, 0, 180):
        body.append(rect(hx - 8, y - 30, 16, 60, STEEL_DARK, rx=4))
    # bolts on the meeting edge
    for y in range(-200, 201, 80):
        body.append(rect(edge - sx * 40 if side == "left" else edge, y - 9, 40, 18, STEEL_LIGHT, rx=4))
    # rivets all round
    for i in range(9):
        y = -220 + i * 55
        body += [circle(x0 + 30, y, 4, STEEL, lw=2), circle(x0 + w - 30, y, 4, STEEL, lw=2)]
    # the digit plate behind the operand caption
    px, py, pw, ph = DOOR_DIGITS[side]
    body.append(rect(px, py, pw, ph, "#1c2434", rx=14, stroke=STEEL_LIGHT))
    return svg((x0, -250, w, h), body)


# Where each half's operand stands: its digit plate, clear of the sign plate,
# whose half reaches 72 units in from the seam. The scenes set the operand in the
# plate's inside (banks.json, textBox).
DOOR_DIGITS = {"left": (-306, -95, 222, 190), "right": (84, -95, 222, 190)}


def sign_plate(side, colour, sign):
    """Half of the pill-shaped plate where the door halves meet, with its half of
    the one sign: the sign stands on the seam, so the halves part through it."""
    if side == "left":
        box = (-72, -46, 72, 92)
        rim = "M0,-44 H-26 A44,44 0 0 0 -26,44 H0"
    else:
        box = (0, -46, 72, 92)
        rim = "M0,-44 H26 A44,44 0 0 1 26,44 H0"
    # no rim along the seam: it would cut the sign in two
    return svg(box, [path(rim + " Z", colour, stroke=None)] + sign_shapes(sign, 0, 0, 26)
               + [path(rim, None, stroke=GOLD, lw=LW)])


def door_label(side, name, colour):
    """Half of the name strip across the top of the door: one name centred on the
    seam, each half drawing its part of the strip and of the word."""
    seam = 330 if side == "left" else 0
    strip = rect(4, 4, 340, 48, colour, rx=10) if side == "left" else rect(-14, 4, 340, 48, colour, rx=10)
    rivet = 20 if side == "left" else 310
    return svg((0, 0, 330, 56), [strip, circle(rivet, 28, 5, STEEL_LIGHT, lw=2),
                                 lettering(name, seam, 38, 28)])


def door_light(state):
    colour = {"off": "#222428", "right": GREEN, "wrong": RED}[state]
    lamp = {"off": STEEL_DARK, "right": GREEN_LIGHT, "wrong": RED_LIGHT}[state]
    body = [rect(1.5, 1.5, 237, 49, "#1c2434", rx=12),
            rect(8, 7, 224, 38, colour, rx=10, lw=2),
            rect(18, 11, 204, 7, lamp, rx=3, stroke=None, extra=' opacity="0.6"')]
    # the words stand on the lit lamp, not on its dark surround
    return svg((0, 0, 240, 52), body, plate=(9, 8, 222, 36, 9))


# ------------------------------------------------------------- operation signs

def sign_shapes(op, cx, cy, r, colour=WHITE):
    bar = r * 0.28
    plus = [rect(cx - r, cy - bar / 2, 2 * r, bar, colour, rx=bar / 3, stroke=None),
            rect(cx - bar / 2, cy - r, bar, 2 * r, colour, rx=bar / 3, stroke=None)]
    minus = [rect(cx - r, cy - bar / 2, 2 * r, bar, colour, rx=bar / 3, stroke=None)]
    times = [group(plus, f"rotate(45 {f(cx)} {f(cy)})")]
    divide = minus + [circle(cx, cy - r * .66, bar * .62, colour, stroke=None),
                      circle(cx, cy + r * .66, bar * .62, colour, stroke=None)]
    table = {"plus": plus, "minus": minus, "times": times, "divide": divide}
    return table[op]


OPERATIONS = {
    "add": (["plus"], "#2a6ad0"), "subtract": (["minus"], "#c04a2a"), "multiply": (["times"], "#2a9a4a"),
    "divide": (["divide"], "#8a3ac0"), "add-subtract": (["plus", "minus"], "#c08a1a"),
    "multiply-divide": (["times", "divide"], "#1a9aa0"), "all": (["plus", "minus", "times", "divide"], "#a02a6a"),
}


def operation_button(op, w, h):
    """A big operation button: the pressable style, the caption in the middle
    and the operation's signs on a row of discs under it, clear of the
    highlight along the top and of one another."""
    signs, colour = OPERATIONS[op]
    body = button_shapes(w, h, colour, "normal")
    n = len(signs)
    gap = w / (n + 1)
    disc = min(h * 0.1, gap * 0.38)
    cy = h * 0.8
    for i, s in enumerate(signs):
        cx = gap * (i + 1)
        body += [circle(cx, cy, disc, shade(colour, -0.3), lw=LW)]
        body += sign_shapes(s, cx, cy, disc * 0.66)
    return svg((0, 0, w, h), body, button_plate(w, h, "normal"))


# ------------------------------------------------------------- buttons

def button_shapes(w, h, colour, state):
    """The one pressable style: a raised plate with a lip below. Selected ones
    glow gold, locked ones sit flat and grey."""
    rx = min(14, h / 3.2)
    lip = min(6, h / 8)
    if state == "locked":
        return [rect(1.5, 1.5, w - 3, h - 3, "#3c3f46", rx=rx, stroke="#5a5e68"),
                line([(rx, h - 6), (w - rx, h - 6)], stroke="#2a2d33", lw=LW)]
    body = [rect(1.5, lip, w - 3, h - lip - 1.5, shade(colour, -0.45), rx=rx),
            rect(1.5, 1.5, w - 3, h - lip - 3, colour, rx=rx),
            rect(rx * 0.7, 5, w - rx * 1.4, max(2, h * 0.08), shade(colour, 0.3), rx=2, stroke=None)]
    if state == "selected":
        body.append(rect(1.5, 1.5, w - 3, h - lip - 3, None, rx=rx, stroke=GOLD_LIGHT, lw=LW))
    return body


def button_plate(w, h, state):
    """The face of button_shapes inside its ink line: where a caption may stand."""
    rx = min(14, h / 3.2)
    lip = 0 if state == "locked" else min(6, h / 8)
    return (LW, LW, w - 2 * LW, h - lip - 2 * LW, max(0, rx - LW / 2))


def button(w, h, colour, state):
    return svg((0, 0, w, h), button_shapes(w, h, colour, state), button_plate(w, h, state))


def check_mark(cx, cy, r, colour=WHITE):
    pts = [(cx - r, cy), (cx - r * 0.3, cy + r * 0.7), (cx + r, cy - r * 0.75)]
    return [line(pts, stroke=INK, lw=r * 0.55 + 2 * LW), line(pts, stroke=colour, lw=r * 0.55)]


def go_arrow(cx, cy, r, colour=WHITE):
    return [poly([(cx - r * 0.6, cy - r), (cx + r, cy), (cx - r * 0.6, cy + r)], colour)]


def state_button(w, h, colour, state, mark, cx, cy):
    """A button that tells its state by a picture, where a word would not fit:
    a padlock when locked, an arrow when open to play, a tick when chosen."""
    body = button_shapes(w, h, colour, state)
    if state == "selected":
        body.append(rect(6, 6, w - 12, h - min(6, h / 8) - 12, None, rx=8, stroke=WHITE, lw=LW))
    r = min(w, h) * 0.2
    if mark == "padlock":
        body += padlock_shape(cx, cy - r * 0.2, r / 11, "#8a94a6", "#b4bccb")
    elif mark == "arrow":
        body += go_arrow(cx, cy, r)
    else:
        body += check_mark(cx, cy, r)
    return svg((0, 0, w, h), body)


OPEN_LEVEL = "#1e5a32"  # a mission open to play
RING_LW = 8  # the mark of where to press next: a gold band edged in ink, seen on any ground


def ring_shapes(x, y, w, h, r):
    """A rounded ring along the rectangle (x, y, w, h): gold in an ink edge, so that
    it shows on dark ground and on light."""
    return [rect(x, y, w, h, None, rx=r, stroke=INK, lw=RING_LW),
            rect(x, y, w, h, None, rx=r, stroke=GOLD, lw=RING_LW / 2)]


def focus_ring(w, h):
    """The blinking mark around the control to press next, wholly inside its box;
    small marks are round."""
    half = RING_LW / 2
    r = min(w, h) / 2 - half if min(w, h) < 80 else 19
    return svg((0, 0, w, h), ring_shapes(half, half, w - RING_LW, h - RING_LW, r))


def selected_level_ring(w, h):
    """The ring round the chosen mission, which stays an open one (its arrow still
    says play). A picture of its own, so that the button is pressed where an open
    one is and not on the ring around it."""
    edge = RING_LW / 2 + 0.5
    body = ring_shapes(-0.5, -0.5, w + 1, h + 1, min(14, h / 3.2) + edge)
    return svg((-edge - 0.5, -edge - 0.5, w + 2 * edge + 1, h + 2 * edge + 1), body)


def reference_last_header():
    """The addition sheet's last header, 20, stands at the stage's right edge: its
    plate keeps a margin from the edge, like the gaps between the others."""
    w, h, plate = 41, 26, 38
    x, y, pw, ph, r = button_plate(plate, h, "normal")
    colour = OPERATIONS["add"][1]
    return svg((0, 0, w, h), [group(button_shapes(plate, h, colour, "normal"), "translate(1,0)")],
               (x + 1, y, pw, ph, r))


def splash():
    """The first picture: the title's night city with a searchlight and a badge;
    the title itself is the caption over it."""
    w, h = 1280, 720
    rnd = random.Random(5)
    body = night_sky(w, h, 3, rnd, 0.2)
    body += [poly([(200, 720), (560, -10), (700, -10)], GOLD_LIGHT, stroke=None, extra=' opacity="0.18"'),
             poly([(1080, 720), (720, -10), (860, -10)], "#4ad0ff", stroke=None, extra=' opacity="0.14"')]
    # the city stays low, so that the title in the middle stands in the sky
    body += skyline(w, 720, rnd, NIGHT[1], low=0.1, high=0.28)
    body += [circle(640, 190, 70, GOLD), poly(star_points(640, 190, 50), GOLD_LIGHT)]
    return svg((0, 0, w, h), body)


FILE_MENU_H = 768  # the stage and the street the name keyboard lifts into view


def file_menu():
    """The file menu's night: stars and a moon above, the city along the foot of
    the stage, and below it the street that shows when the name keyboard lifts
    the menu."""
    w, h = 1280, FILE_MENU_H
    rnd = random.Random(8)
    body = [rect(0, 0, w, h, "#0c1220", stroke=None)]
    for _ in range(40):
        body.append(circle(rnd.uniform(10, w - 10), rnd.uniform(10, 560), rnd.choice([1.5, 2, 2.5]), PALE,
                           stroke=None, extra=' opacity="0.7"'))
    body += [circle(1120, 120, 44, GOLD_LIGHT), circle(1140, 108, 38, "#0c1220", stroke=None),
             poly([(80, 720), (330, 0), (420, 0)], GOLD_LIGHT, stroke=None, extra=' opacity="0.08"'),
             poly([(1200, 720), (900, 0), (990, 0)], "#4ad0ff", stroke=None, extra=' opacity="0.07"')]
    body += skyline(w, 722, rnd, "#121c32", low=0.08, high=0.24, lit=0.3, light="#6a5a30")
    body += [rect(-4, 712, w + 8, h - 712 + 4, "#0a101c", stroke=None),
             rect(-4, 712, w + 8, 8, "#1a2640", stroke=None)]
    for x in range(40, w, 160):  # street lamps and the kerb's dashes
        body += [rect(x - 2, 724, 4, 30, STEEL_DARK, stroke=None), circle(x, 724, 6, GOLD_LIGHT, stroke=None),
                 rect(x + 60, 758, 40, 4, "#2a3a58", stroke=None)]
    return svg((0, 0, w, h), body)


def terminal():
    """The mission terminal of the intro: a screen in a steel case; its words are
    the clip's captions."""
    w, h = 600, 300
    body = [rect(1.5, 1.5, w - 3, h - 3, STEEL_DARK, rx=18),
            rect(14, 14, w - 28, h - 40, "#102030", rx=10, stroke="#3fa0ff"),
            rect(w / 2 - 60, h - 20, 120, 8, INK, rx=4, stroke=None),
            circle(w - 30, h - 16, 5, GREEN, lw=2)]
    for y in range(24, h - 30, 12):
        body.append(line([(22, y), (w - 22, y)], stroke="#16293d", lw=2))
    return svg((0, 0, w, h), body)


def training_page():
    """The training brief: a sheet of paper on a clipboard."""
    w, h = 440, 330
    return svg((0, 0, w, h), [
        rect(1.5, 8, w - 3, h - 9.5, "#8a5a2a", rx=14),
        rect(14, 20, w - 28, h - 32, "#dcd6be", rx=4, stroke="#5a503c"),
        path(f"M{w - 60},{h - 12} L{w - 14},{h - 58} L{w - 14},{h - 12} Z", "#c4bc9e", stroke="#5a503c"),
        rect(w / 2 - 60, 2, 120, 26, STEEL_LIGHT, rx=8),
        rect(w / 2 - 20, 8, 40, 10, STEEL_DARK, rx=4, stroke=None),
    ])


def training_room():
    """The training room: a gym of number targets on a deep teal wall."""
    w, h = 1280, 720
    body = [rect(0, 0, w, h, "#0e1e28", stroke=None), rect(-4, 560, w + 8, 170, "#16303c")]
    for x in range(0, w, 160):
        body.append(rect(x + 10, 40, 140, 480, "#122734", rx=10, stroke="#1c3a4a"))
    for x, y, c in ((170, 140, GREEN), (1110, 140, GOLD), (170, 430, RED), (1110, 430, "#4ad0ff")):
        body += [circle(x, y, 60, None, stroke=c, lw=LW * 2, extra=' opacity="0.5"'),
                 circle(x, y, 30, None, stroke=c, lw=LW * 2, extra=' opacity="0.5"'), circle(x, y, 8, c, stroke=None)]
    for x in range(0, w, 80):
        body.append(line([(x, 560), (x - 60, 720)], stroke="#1c3a4a", lw=LW))
    return svg((0, 0, w, h), body)


def operations_room():
    """The operation choice: mission headquarters at night, a wall screen with
    the world on it, side monitors and a console along the foot."""
    w, h = 1280, 720
    rnd = random.Random(21)
    body = [rect(0, 0, w, h, "#0a1322", stroke=None), rect(-4, 600, w + 8, 124, "#0e1a2e")]
    for x in range(0, w, 128):  # the wall's panels
        body.append(rect(x + 6, 10, 116, 574, "#0d182b", rx=8, stroke="#15233a"))
    # the big wall screen: a world map in faint blue, with a grid and pins
    body.append(rect(320, 96, 940, 500, "#0c2036", rx=14, stroke="#1f4a78", lw=LW))
    for gx in range(360, 1240, 80):
        body.append(line([(gx, 104), (gx, 588)], stroke="#11304e", lw=2))
    for gy in range(136, 590, 80):
        body.append(line([(328, gy), (1252, gy)], stroke="#11304e", lw=2))
    for cx, cy, rx, ry in ((520, 250, 120, 70), (560, 420, 70, 110), (800, 230, 150, 80),
                           (880, 400, 80, 90), (1120, 300, 90, 60), (1080, 480, 60, 40)):
        body.append(ellipse(cx, cy, rx, ry, "#123456", stroke=None))
    for _ in range(9):
        x, y = rnd.uniform(380, 1200), rnd.uniform(150, 560)
        body += [circle(x, y, 10, None, stroke=GREEN, lw=2, extra=' opacity="0.5"'), circle(x, y, 4, GREEN_LIGHT, stroke=None)]
    # side monitors on the left wall, below the way back
    for i, y in enumerate((220, 360, 500)):
        body += [rect(40, y, 240, 110, "#0c2036", rx=10, stroke="#1f4a78", lw=LW),
                 line([(60, y + 80), (110, y + 40), (160, y + 64), (210, y + 24), (260, y + 50)],
                      stroke=[GREEN, GOLD, "#4ad0ff"][i], lw=LW, extra=' opacity="0.6"')]
    # the console: keys and lamps
    body.append(rect(-4, 640, w + 8, 84, "#16243a", stroke="#22385a", lw=LW))
    for x in range(24, w, 56):
        body += [rect(x, 662, 36, 14, "#22385a", rx=4, stroke=None),
                 circle(x + 18, 696, 5, [GREEN, GOLD, RED, "#4ad0ff"][(x // 56) % 4], stroke=None, extra=' opacity="0.7"')]
    return svg((0, 0, w, h), body)


def dossier_desk():
    """The dossier: an open case file on the desk, with a photo, a fingerprint
    card, a stamp and a magnifier lying where the records and the gear leave
    room for them."""
    w, h = 1280, 720
    body = [rect(0, 0, w, h, "#0c1422", stroke=None)]
    for y in range(30, h, 46):  # the desk's grain
        body.append(path(f"M0,{y} C320,{y - 8} 900,{y + 10} 1280,{y - 4}", None, stroke="#101a2c", lw=LW))
    # the open folder with its tab, and the page inside
    body += [rect(24, 100, 1020, 612, "#1a2a44", rx=16, stroke="#2a4268", lw=LW),
             rect(60, 84, 200, 30, "#1a2a44", rx=8, stroke="#2a4268", lw=LW),
             rect(60, 96, 200, 20, "#1a2a44", stroke=None),
             rect(40, 180, 988, 516, "#1e3050", rx=8, stroke="#2c4670", lw=2)]
    # a snapshot of the city, clipped to the page
    body += [group([rect(0, 0, 150, 120, "#e8ecf4", rx=4), rect(10, 10, 130, 84, "#24406a", stroke=None),
                    rect(18, 52, 24, 42, "#142640", stroke=None), rect(48, 38, 30, 56, "#142640", stroke=None),
                    rect(84, 58, 22, 36, "#142640", stroke=None), rect(112, 44, 22, 50, "#142640", stroke=None),
                    circle(118, 26, 9, GOLD_LIGHT, stroke=None)], "translate(404,300) rotate(-6)"),
             line([(448, 292), (448, 318)], stroke=STEEL_LIGHT, lw=LW * 2)]
    # a fingerprint card
    body += [rect(592, 300, 120, 130, "#dcd6be", rx=6, stroke="#5a503c")]
    for r in range(8, 44, 7):
        body.append(path(f"M{652 - r},{372} A{r},{r * 1.2} 0 0 1 {652 + r},{372}", None, stroke="#5a6a8a", lw=2))
    # a red stamp, tilted, and a pencil
    body += [group([rect(0, 0, 150, 56, None, rx=6, stroke=RED, lw=LW * 2, extra=' opacity="0.7"'),
                    rect(16, 20, 118, 16, RED, rx=3, stroke=None, extra=' opacity="0.55"')], "translate(744,318) rotate(8)"),
             group([rect(0, 0, 150, 14, GOLD, rx=3), poly([(150, 0), (174, 7), (150, 14)], SKIN),
                    rect(-14, 0, 14, 14, RED_LIGHT, rx=3)], "translate(736,414) rotate(-4)")]
    # the magnifier
    body += [line([(996, 404), (1030, 438)], stroke=INK, lw=22), line([(996, 404), (1030, 438)], stroke="#8a5a2a", lw=16),
             circle(966, 374, 44, "#9ad8ff", lw=LW * 2, extra=' fill-opacity="0.35"'), circle(966, 374, 44, None, stroke=STEEL_LIGHT, lw=LW * 2)]
    # a large thumbprint down the page's left, under the gear's free corner
    for r in range(12, 100, 12):
        body.append(path(f"M{170 - r},{620} A{r},{r * 1.25} 0 0 1 {170 + r},{620}", None, stroke="#2c4670", lw=LW))
    return svg((0, 0, w, h), body)


DOOR_OPENING = (-330, -250, 660, 500)  # where the two door halves stand
# The frame's width round the opening: the training run's side bar starts 9
# units right of the doors, and the frame and its outline stand whole beside it.
DOOR_FRAME_WIDTH = 7


def door_frame_body(rim, dx=0):
    """The steel frame round the vault's opening, with rivets, moved by dx; the
    opening itself is cut through, so what stands in it shows."""
    x, y, w, h = DOOR_OPENING
    x += dx
    m = DOOR_FRAME_WIDTH
    body = [path(rounded_frame(x - m, y - m, w + 2 * m, h + 2 * m, 5, x, y, w, h), STEEL_DARK,
                 extra=' fill-rule="evenodd"'),
            rect(x, y, w, h, None, stroke=rim, lw=LW)]
    at = m / 2 + 0.25  # between the two edges' lines
    for i in range(9):  # rivets along the top and the bottom
        bx = x + 20 + i * (w - 40) / 8
        body += [circle(bx, y - at, 1.5, STEEL_LIGHT, stroke=None),
                 circle(bx, y + h + at, 1.5, STEEL_LIGHT, stroke=None)]
    for j in range(7):  # and down the sides
        by = y + 20 + j * (h - 40) / 6
        body += [circle(x - at, by, 1.5, STEEL_LIGHT, stroke=None),
                 circle(x + w + at, by, 1.5, STEEL_LIGHT, stroke=None)]
    return body


def door_frame_box(dx=0):
    x, y, w, h = DOOR_OPENING
    m = DOOR_FRAME_WIDTH + 2  # and its outline
    return (x + dx - m, y - m, w + 2 * m, h + 2 * m)


def door_frame():
    """The missions' door frame: the wall round it hides the halves as they slide away."""
    return svg(door_frame_box(), door_frame_body(INK))


# The training board stands 4 units right of the doors, so it draws their frame
# 4 units left of its middle.
TRAINING_BOARD_DX = -4


def training_board(state):
    """The training run's board behind the front door, in the doors' own frame,
    whose inner edge is green while all is well and red after a wrong answer."""
    colour, edge = ((18, 60, 40), (80, 220, 120)) if state == 1 else ((80, 20, 20), (240, 80, 80))
    fill = "#%02x%02x%02x" % colour
    stroke = "#%02x%02x%02x" % edge
    x, y, w, h = DOOR_OPENING
    x += TRAINING_BOARD_DX
    body = [rect(x, y, w, h, fill, stroke=None)]
    for i in range(-300, 301, 60):
        body.append(line([(x + w / 2 + i, y), (x + w / 2 + i, y + h)], stroke=shade(fill, 0.12), lw=LW))
    for j in range(-240, 241, 60):
        body.append(line([(x, j), (x + w, j)], stroke=shade(fill, 0.12), lw=LW))
    return svg(door_frame_box(TRAINING_BOARD_DX), body + door_frame_body(stroke, TRAINING_BOARD_DX))


# ------------------------------------------------------------- the list

STATIONS_FROM = [((432, 304), (821, 522)), ((334, 304), (381, 522)), ((314, 400), (823, 500)),
                 ((415, 414), (438, 614)), ((378, 420), (19, 528)), ((487, 278), (370, 528)),
                 ((480, 322), (462, 528)), ((518, 434), (418, 528)), ((562, 365), (96, 528)),
                 ((84, 394), (765, 301)), ((627, 487), (-53, 338)), ((319, 383), (788, 416)),
                 ((487, 560), (761, 376)), ((628, 218), (0, 470)), ((395, 278), (373, 439))]
MAP_SCALE = 1.28

LOCK_LAYOUTS = [
    [(135, 605), (135, 548), (135, 491), (135, 434), (135, 377)],
    [(135, 663), (135, 606), (135, 549), (135, 492), (135, 435), (135, 378), (135, 321)],
    [(135, 663), (135, 606), (192, 606), (192, 549), (135, 549), (135, 492), (135, 435), (78, 435), (78, 378),
     (135, 378), (135, 321)],
    [(135, 663), (78, 663), (78, 606), (78, 549), (135, 549), (135, 606), (192, 606), (192, 549), (192, 492),
     (135, 492), (78, 492), (78, 435), (135, 435), (192, 435), (192, 378), (135, 378), (135, 321)],
    [(221, 671), (164, 671), (107, 671), (50, 671), (50, 614), (50, 557), (107, 557), (107, 614), (164, 614),
     (221, 614), (221, 557), (164, 557), (164, 500), (107, 500), (50, 500), (50, 443), (107, 443), (164, 443),
     (221, 443), (221, 386), (164, 386), (107, 386), (107, 329)],
]


def all_art():
    art = {}
    for n in range(1, 16):
        nn = f"{n:02d}"
        art[f"agent-uniform-{nn}.svg"] = svg((-100, -20, 200, 150), agent_uniform(n))
        art[f"agent-card-{nn}.svg"] = id_card(n)
        art[f"sleeve-uniform-{nn}.svg"] = sleeve(n)
        art[f"keypad-watch-{nn}.svg"] = keypad_watch(n)
        # inside the tile's raised face, clear of the worn tile's inner ring
        art[f"watch-{nn}.svg"] = gear_tile(watch_icon(n, 28, 30, 0.66, SMALL_LW * 1.5))
        art[f"uniform-{nn}.svg"] = gear_tile(agent_bust(n, 28, 32, 0.19))
        art[f"worn-watch-{nn}.svg"] = gear_tile(watch_icon(n, 100, 28, 0.74, SMALL_LW * 1.5), 200, 56)
        art[f"worn-uniform-{nn}.svg"] = gear_tile(agent_small(n, 100, 63, 0.41, whole=True), 200, WORN_UNIFORM_H)
        art[f"mission-chip-{nn}.svg"] = mission_chip(n)
        art[f"exit-scene-{nn}.svg"] = exit_scene(n)
        art[f"win-scene-{nn}.svg"] = win_scene(n)
        art[f"target-photo-{nn}.svg"] = target_photo(n)
    art["agent.svg"] = svg((-110, -160, 220, 320), agent_head())
    for fr in range(1, 7):
        art[f"smile-{fr}.svg"] = svg((-30, -14, 60, 28), agent_mouth(fr))
    art["watch-key.svg"] = watch_key()
    art["lock.svg"] = padlock()
    for fr in range(1, 9):
        art[f"lock-pulse-{fr}.svg"] = lock_pulse(fr)
    for i, layout in enumerate(LOCK_LAYOUTS, 1):
        art[f"lock-path-{i}.svg"] = lock_path(i, layout)
    art["mission-control-face.svg"] = intro_face()
    art["mission-control-eye.svg"] = intro_eye()
    for i in range(1, 11):
        art[f"portal-icon-{i:02d}.svg"] = portal_icon(i)
    stations = [((m[0] - p[0]) / MAP_SCALE, (m[1] - p[1]) / MAP_SCALE) for m, p in STATIONS_FROM]
    for name, quarter in MAP_QUARTERS.items():
        art[f"mission-map-{name}.svg"] = mission_map(stations, quarter)
    art["map-marker.svg"] = map_marker()
    art["door-left.svg"] = vault_door("left")
    art["door-right.svg"] = vault_door("right")
    for name, title in (("add", "ADDITION"), ("subtract", "SUBTRACTION"),
                        ("multiply", "MULTIPLICATION"), ("divide", "DIVISION")):
        (sign,), colour = OPERATIONS[name]
        for side in ("left", "right"):
            art[f"sign-plate-{side}-{name}.svg"] = sign_plate(side, colour, sign)
            art[f"door-label-{side}-{name}.svg"] = door_label(side, title, colour)
    for state in ("off", "right", "wrong"):
        art[f"door-light-{state}.svg"] = door_light(state)
    for name, colour, state, mark in (("locked", "#2a2a2a", "locked", "padlock"),
                                      ("open", OPEN_LEVEL, "normal", "arrow")):
        art[f"level-{name}.svg"] = state_button(56, 62, colour, state, mark, 28, 28)
    art["level-selected-ring.svg"] = selected_level_ring(56, 62)
    art["gear-worn.svg"] = state_button(110, 66, "#288c46", "selected", "tick", 82, 30)
    art["gear-locked.svg"] = state_button(110, 66, "#3c3c3c", "locked", "padlock", 82, 33)
    for op in OPERATIONS:
        art[f"operation-{op}.svg"] = operation_button(op, 210, 140)
        art[f"training-operation-{op}.svg"] = operation_button(op, 240, 140)
    for fr in range(1, 3):
        art[f"win-burst-{fr:02d}.svg"] = explosion(fr * 5 - 2, 13, True)
    art["fail-burst.svg"] = fail_explosion()
    art["fail-report.svg"] = fail_report()
    art["splash.svg"] = splash()
    art["training-room.svg"] = training_room()
    art["operations-room.svg"] = operations_room()
    art["dossier-desk.svg"] = dossier_desk()
    art["door-frame.svg"] = door_frame()
    art["reference-last-header.svg"] = reference_last_header()
    art["file-menu.svg"] = file_menu()
    art["terminal.svg"] = terminal()
    art["training-page.svg"] = training_page()
    art["training-board-1.svg"] = training_board(1)
    art["training-board-2.svg"] = training_board(2)
    return art


def named_in(scene_dir, pattern):
    """Pictures the scenes ask for by a name that says how to draw them."""
    import re
    names = set()
    for name in sorted(os.listdir(scene_dir)):
        if name.endswith(".json"):
            with open(os.path.join(scene_dir, name), encoding="utf-8") as fh:
                names.update(re.findall(pattern, fh.read()))
    return sorted(names)


def buttons_named_in(scene_dir):
    """Button pictures the scenes ask for, named button-<w>x<h>-<colour>-<state>.svg."""
    return named_in(scene_dir, r"art/(button-\d+x\d+-[0-9a-f]{6}-(?:normal|selected|locked)\.svg)")


def rings_named_in(scene_dir):
    """Focus rings the scenes ask for, named focus-ring-<w>x<h>.svg."""
    return named_in(scene_dir, r"art/(focus-ring-\d+x\d+\.svg)")


def ring_from_name(name):
    w, h = (int(v) for v in name[len("focus-ring-"):-len(".svg")].split("x"))
    return focus_ring(w, h)


def button_from_name(name):
    size, colour, state = name[len("button-"):-len(".svg")].split("-")
    w, h = (int(v) for v in size.split("x"))
    return button(w, h, "#" + colour, state)


# The whole map, in its own units: every part a mission's view shows (the map
# stands further left at some missions, lower at others), the south past the
# mission bar left out.
MAP_AREA = (-660, -500, 1720, 840)
# The map's sectors, x, y, w and h: split at the map's middle, each later one
# reaching a little over the one drawn before it, so that the joins fall inside
# a picture and not on its clamped edge.
MAP_OVERLAP = 4
MAP_QUARTERS = {"north-west": (-660, -500, 660, 500),
                "north-east": (-MAP_OVERLAP, -500, 1060 + MAP_OVERLAP, 500),
                "south-west": (-660, -MAP_OVERLAP, 660, 340 + MAP_OVERLAP),
                "south-east": (-MAP_OVERLAP, -MAP_OVERLAP, 1060 + MAP_OVERLAP, 340 + MAP_OVERLAP)}

# Pictures also written as PNG, name, SVG, the size rasterized at and whether
# in 8-bit colour: the map's sectors, which zoom; the file menu's night, which
# the name keyboard lifts, at three quarters of the stage; and the full-stage
# backdrops, which stand still, at the pixels of a 1920x1080 window in 8-bit
# colour (flat art needs no more than a palette), so that each keeps no more
# bytes than half as many pixels would in full colour.
BIG_WINDOW = (1920, 1080)
AS_PNG = ([(f"mission-map-{name}.png", f"mission-map-{name}.svg", w, h, False)
           for name, (_, _, w, h) in MAP_QUARTERS.items()]
          + [("file-menu.png", "file-menu.svg", 960, FILE_MENU_H * 3 // 4, False)]
          + [(f"{name}.png", f"{name}.svg", *BIG_WINDOW, True)
             for name in ("win-burst-01", "win-burst-02", "splash", "training-room", "fail-burst",
                          "operations-room", "dossier-desk")])

RASTERIZER = r"""
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>
#include <string.h>

typedef struct { Uint32 colour, count; } Tally;
static int by_colour(const void* a, const void* b) {
  Uint32 x = *(const Uint32*)a, y = *(const Uint32*)b;
  return x < y ? -1 : x > y;
}
static int most_drawn_first(const void* a, const void* b) {
  const Tally *x = a, *y = b;
  if (x->count != y->count) return x->count > y->count ? -1 : 1;
  return x->colour < y->colour ? -1 : x->colour > y->colour;
}
static long distance(Uint32 a, Uint32 b) {
  long d = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    long c = (long)((a >> shift) & 0xFF) - (long)((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

/* The 256 colours most drawn (flat shapes and the blends along their edges), every
   other pixel set to the nearest of them: the same palette every run. */
static SDL_Surface* paletted(SDL_Surface* drawn) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return NULL;
  size_t n = (size_t)rgba->w * rgba->h, kinds = 0;
  Uint32* sorted = malloc(n * sizeof *sorted);
  Tally* tallies = malloc(n * sizeof *tallies);
  for (int y = 0; y < rgba->h; ++y) memcpy(sorted + (size_t)y * rgba->w, (Uint8*)rgba->pixels + y * rgba->pitch, rgba->w * 4);
  qsort(sorted, n, sizeof *sorted, by_colour);
  for (size_t i = 0; i < n; ++i) {
    if (kinds == 0 || tallies[kinds - 1].colour != sorted[i]) tallies[kinds++] = (Tally){sorted[i], 0};
    ++tallies[kinds - 1].count;
  }
  Tally* palette = malloc(kinds * sizeof *palette);
  memcpy(palette, tallies, kinds * sizeof *palette);
  qsort(palette, kinds, sizeof *palette, most_drawn_first);
  int colours = kinds < 256 ? (int)kinds : 256;
  /* each colour drawn, in colour order, and the index it is set to */
  Uint8* nearest = malloc(kinds);
  for (size_t k = 0; k < kinds; ++k) {
    int best = 0;
    for (int p = 1; p < colours; ++p)
      if (distance(tallies[k].colour, palette[p].colour) < distance(tallies[k].colour, palette[best].colour)) best = p;
    nearest[k] = (Uint8)best;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color table[256];
  for (int p = 0; p < colours; ++p) {
    Uint32 c = palette[p].colour;
    table[p] = (SDL_Color){c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24};
  }
  SDL_SetPaletteColors(out->format->palette, table, 0, colours);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      Uint32 c = ((Uint32*)((Uint8*)rgba->pixels + y * rgba->pitch))[x];
      size_t lo = 0, hi = kinds - 1;
      while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (tallies[mid].colour < c) lo = mid + 1; else hi = mid;
      }
      ((Uint8*)out->pixels)[y * out->pitch + x] = nearest[lo];
    }
  free(sorted); free(tallies); free(palette); free(nearest);
  SDL_FreeSurface(rgba);
  return out;
}

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, atoi(argv[3]), atoi(argv[4])) : NULL;
  if (rw) SDL_RWclose(rw);
  if (s && atoi(argv[5])) s = paletted(s);
  return s && IMG_SavePNG(s, argv[2]) == 0 ? 0 : 1;
}
"""


def write_pngs(out):
    with tempfile.TemporaryDirectory() as tmp:
        source, tool = os.path.join(tmp, "rasterize.c"), os.path.join(tmp, "rasterize")
        with open(source, "w", encoding="utf-8") as fh:
            fh.write(RASTERIZER)
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", source, "-o", tool] + flags, check=True)
        for png, source_svg, w, h, paletted in AS_PNG:
            subprocess.run([tool, os.path.join(out, source_svg), os.path.join(out, png), str(w), str(h),
                            str(int(paletted))], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "art")
    os.makedirs(out, exist_ok=True)
    art = all_art()
    for name in buttons_named_in(os.path.join(root, "assets", "scenes")):
        art[name] = button_from_name(name)
    for name in rings_named_in(os.path.join(root, "assets", "scenes")):
        art[name] = ring_from_name(name)
    for name, text in sorted(art.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
    write_pngs(out)
    print(f"{len(art)} drawings in {out}, {len(AS_PNG)} of them as PNG too")


if __name__ == "__main__":
    main()
