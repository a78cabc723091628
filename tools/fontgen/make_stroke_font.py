#!/usr/bin/env python3
"""Generates toolkit/stroke_font.cpp, the small stroked font of the graphics layer, from a
Hershey font in James Hurt's .jhf format (Debian's hershey-fonts-data ships them).

Usage: make_stroke_font.py [--font JHF] [--output CPP]
The output depends only on the font file, so a rerun reproduces the committed table.

The .jhf format: one glyph per line for the codes 32 to 126 in order. Columns 1-5 hold a
glyph number, 6-8 the count of coordinate pairs (the bearings included), then pairs of
characters, each coordinate being its character code minus that of 'R'. The first pair is
the left and right bearing; " R" lifts the pen."""

import argparse
import hashlib
import os
import sys

DEFAULT_FONT = "/usr/share/hershey-fonts/futural.jhf"  # the simplex roman
REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

FIRST_CODE = 32
LAST_CODE = 126
ORIGIN = ord("R")
PEN_UP = -128  # our marker for a pen lift in the point list

# The vertical band every glyph is kept inside, in font units (y grows downwards): from the
# top of the capitals to the bottom of the descenders. Glyphs that reach further (brackets,
# braces, the bar, slashes, the caret, the dots of i and j) are squeezed into it, so that a
# line of text never pokes out of its strip.
BAND_TOP = -12
BAND_BOTTOM = 16
BASELINE = 9


def parse_jhf(path):
    glyphs = []
    with open(path, "r", encoding="ascii") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if not line.strip():
                continue
            count = int(line[5:8])
            body = line[8:8 + 2 * count]
            if len(body) != 2 * count:
                raise ValueError(f"{path}: glyph {len(glyphs)} is cut short")
            left = ord(body[0]) - ORIGIN
            right = ord(body[1]) - ORIGIN
            strokes = []
            current = []
            for i in range(2, len(body), 2):
                pair = body[i:i + 2]
                if pair == " R":
                    if current:
                        strokes.append(current)
                    current = []
                    continue
                current.append((ord(pair[0]) - ORIGIN, ord(pair[1]) - ORIGIN))
            if current:
                strokes.append(current)
            glyphs.append((left, right, strokes))
    expected = LAST_CODE - FIRST_CODE + 1
    if len(glyphs) < expected:
        raise ValueError(f"{path}: {len(glyphs)} glyphs, expected {expected}")
    return glyphs[:expected]


def fit_band(strokes):
    ys = [y for stroke in strokes for _, y in stroke]
    if not ys:
        return strokes
    top, bottom = min(ys), max(ys)
    if top >= BAND_TOP and bottom <= BAND_BOTTOM:
        return strokes
    new_top = max(top, BAND_TOP)
    new_bottom = min(bottom, BAND_BOTTOM)
    if bottom == top:
        return [[(x, new_top) for x, _ in stroke] for stroke in strokes]

    def squeeze(y):
        # Rounded half up in integers, so the result never depends on float formatting.
        num = (y - top) * (new_bottom - new_top)
        den = bottom - top
        return new_top + (2 * num + den) // (2 * den)

    out = []
    for stroke in strokes:
        points = []
        for x, y in stroke:
            p = (x, squeeze(y))
            if not points or points[-1] != p:
                points.append(p)
        out.append(points)
    return out


# A closed stroke no larger than this (in font units, each way) is a dot: the period, the dots
# of i, j, the colon and the like. Drawn as loops they blur into dashes at small sizes, so
# they are stored as a single point, which the renderer draws as a square dot.
DOT_SPAN = 2


def dots_to_points(strokes):
    out = []
    for stroke in strokes:
        xs = [x for x, _ in stroke]
        ys = [y for _, y in stroke]
        closed = len(stroke) > 2 and stroke[0] == stroke[-1]
        if closed and max(xs) - min(xs) <= DOT_SPAN and max(ys) - min(ys) <= DOT_SPAN:
            # The centre, rounded half up in integers.
            cx = (min(xs) + max(xs) + 1) // 2 if (min(xs) + max(xs)) % 2 else (min(xs) + max(xs)) // 2
            cy = (min(ys) + max(ys) + 1) // 2 if (min(ys) + max(ys)) % 2 else (min(ys) + max(ys)) // 2
            out.append([(cx, cy)])
        else:
            out.append(stroke)
    return out


# futural.jhf sets the dots of the period, comma, colon and semicolon 3 units above the
# baseline (the roman simplex of the same set has them on it); they are lowered to match.
LOWERED = {ord(","): 3, ord("."): 3, ord(":"): 3, ord(";"): 3}


def lower(strokes, units):
    return [[(x, y + units) for x, y in stroke] for stroke in strokes]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--output", default=os.path.join(REPO, "toolkit", "stroke_font.cpp"))
    args = parser.parse_args()

    glyphs = parse_jhf(args.font)
    with open(args.font, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()

    points = []
    table = []
    for code, (left, right, strokes) in enumerate(glyphs, start=FIRST_CODE):
        strokes = lower(strokes, LOWERED.get(code, 0))
        strokes = fit_band(dots_to_points(strokes))
        first = len(points)
        for n, stroke in enumerate(strokes):
            if n > 0:
                points.append((PEN_UP, 0))
            points.extend(stroke)
        table.append((left, right, first, len(points) - first))

    out = []
    out.append("// Generated by tools/fontgen/make_stroke_font.py: do not edit by hand.")
    out.append(f"// Source: {os.path.basename(args.font)} of Debian's hershey-fonts-data, "
               f"sha256 {digest[:16]}...")
    out.append("// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the")
    out.append("// U. S. National Bureau of Standards. The format of the font data in that distribution")
    out.append("// was originally created by James Hurt, Cognition, Inc. See assets/fonts/README.md.")
    out.append('#include "toolkit/stroke_font.h"')
    out.append("")
    out.append("namespace gfx {")
    out.append("namespace {")
    out.append("")
    out.append(f"constexpr StrokePoint kPoints[{len(points)}] = {{")
    for code, (left, right, first, count) in enumerate(table, start=FIRST_CODE):
        pts = points[first:first + count]
        label = "\\\\" if code == 0x5C else chr(code)
        out.append(f"    // {code} '{label}'")
        if pts:
            # Wrap long lists at a fixed count so that the file stays readable.
            items = [f"{{{x}, {y}}}," for x, y in pts]
            for i in range(0, len(items), 10):
                out.append("    " + " ".join(items[i:i + 10]))
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const std::array<StrokeGlyph, kStrokeGlyphCount> kStrokeGlyphs = {{")
    for code, (left, right, first, count) in enumerate(table, start=FIRST_CODE):
        label = "\\\\" if code == 0x5C else chr(code)
        out.append(f"    {{{left}, {right}, {first}, {count}}},  // {code} '{label}'")
    out.append("}};")
    out.append("")
    out.append("const std::span<const StrokePoint> kStrokePoints(kPoints);")
    out.append("")
    out.append("}  // namespace gfx")
    text = "\n".join(out) + "\n"
    with open(args.output, "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
