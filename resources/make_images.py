#!/usr/bin/python3
"""Builds the program's images from images.table into <out>/png, <out>/cursor
and <out>/icon, one <id>.png per resource.

Theme icons are rendered from the theme's SVG files with rsvg-convert at
their glyph size and centred in their cell; drawings come from drawings.py.
A cell's state turns the rendered glyph white or grey. Any fault in the
table, or a theme icon that is not installed, stops the build with the
table line and the icon's name.

usage: make_images.py TABLE OUT [--theme DIR] [--rsvg PROGRAM]
"""
import argparse
import io
import os
import subprocess
import sys
from dataclasses import dataclass

from PIL import Image

# Run from the build, it leaves no byte code in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawings  # noqa: E402

FOLDERS = ("png", "cursor", "icon")
STATES = ("normal", "white", "accent", "disabled")
# The accent shown by a tool under the pointer on a light bar.
ACCENT = (34, 64, 255)
# Glyph sizes for cells smaller than 64 pixels: the largest that leaves a
# margin of at least one pixel on each side. Larger cells are filled.
GLYPH_SIZES = (16, 20, 32, 48)
FILLED_FROM = 64
# Sizes the theme draws its coloured icons at.
THEME_SIZES = (16, 22, 24, 32, 48, 64)
# The theme draws its monochrome action icons on a 16-pixel grid only (its
# larger action folders add a margin round the same drawing).
GRID_CONTEXTS = ("actions",)


class TableError(Exception):
    pass


@dataclass
class Cell:
    line: int
    y: int
    index: int
    width: int
    height: int
    glyph: int
    source: str
    state: str

    @property
    def box(self):
        x = self.index * self.width
        return (x, self.y, x + self.width, self.y + self.height)


@dataclass
class Resource:
    folder: str
    id: int
    canvas: tuple = None
    cells: list = None


def parse_size(text, line):
    """"20" or "360x14": the cell's width and height, and its glyph size."""
    width, _, height = text.partition("x")
    try:
        w = int(width)
        h = int(height) if height else w
    except ValueError:
        raise TableError(f"line {line}: bad size {text!r}")
    if w <= 0 or h <= 0:
        raise TableError(f"line {line}: bad size {text!r}")
    smallest = min(w, h)
    fitting = [s for s in GLYPH_SIZES if s <= smallest - 2]
    g = smallest if smallest >= FILLED_FROM or not fitting else max(fitting)
    return w, h, g


def parse_resource(text, line):
    folder, _, number = text.partition("/")
    if folder not in FOLDERS or not number.isdigit():
        raise TableError(f"line {line}: resource {text!r} is not png/<id>, cursor/<id> or icon/<id>")
    return folder, int(number)


def read_table(path):
    resources = {}
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            text = raw.split("#", 1)[0].split()
            if not text:
                continue
            key = parse_resource(text[0], number)
            resource = resources.setdefault(key, Resource(key[0], key[1], None, []))
            if len(text) == 3 and text[1] == "canvas":
                w, h, _ = parse_size(text[2], number)
                resource.canvas = (w, h)
                continue
            if len(text) != 6:
                raise TableError(f"line {number}: expected resource, y, cell, size, source and state")
            _, y, index, size, source, state = text
            if not (y.isdigit() and index.isdigit()):
                raise TableError(f"line {number}: y and cell are whole numbers")
            if state not in STATES:
                raise TableError(f"line {number}: state {state!r} is not one of {', '.join(STATES)}")
            if not source.startswith(("theme:", "draw:")):
                raise TableError(f"line {number}: source {source!r} is not theme:<context>/<name> or draw:<name>")
            w, h, g = parse_size(size, number)
            resource.cells.append(Cell(number, int(y), int(index), w, h, g, source, state))
    return resources


def theme_candidates(theme, context, name, glyph):
    if context.startswith("symbolic/"):
        return [os.path.join(theme, context, name + ".svg")]
    if context in GRID_CONTEXTS:
        return [os.path.join(theme, "16x16", context, name + ".svg")]
    # The nearest size at or above the glyph first, then the smaller ones.
    sizes = sorted(THEME_SIZES, key=lambda s: (s < glyph, abs(s - glyph)))
    return [os.path.join(theme, f"{s}x{s}", context, name + ".svg") for s in sizes]


_rendered = {}


def render_theme_icon(theme, rsvg, context, name, glyph, line):
    """The icon at the glyph size; each file and size is rendered once."""
    candidates = theme_candidates(theme, context, name, glyph)
    found = next((path for path in candidates if os.path.exists(path)), None)
    if not found:
        raise TableError(f"line {line}: theme icon {context}/{name} is not installed "
                         f"(looked for {candidates[0]})")
    if (found, glyph) not in _rendered:
        result = subprocess.run([rsvg, "--width", str(glyph), "--height", str(glyph), "--keep-aspect-ratio", found],
                                capture_output=True)
        if result.returncode != 0:
            raise TableError(f"line {line}: rsvg-convert failed on {found}: {result.stderr.decode(errors='replace')}")
        _rendered[(found, glyph)] = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    return _rendered[(found, glyph)]


def render_source(cell, theme, rsvg):
    kind, _, name = cell.source.partition(":")
    if kind == "theme":
        context, _, icon = name.rpartition("/")
        if not context or not icon:
            raise TableError(f"line {cell.line}: theme source {name!r} is not <context>/<name>")
        return render_theme_icon(theme, rsvg, context, icon, cell.glyph, cell.line)
    if name in drawings.GLYPHS:
        return drawings.GLYPHS[name](cell.glyph)
    if name in drawings.PICTURES:
        picture = drawings.PICTURES[name](cell.width, cell.height)
        if picture.size != (cell.width, cell.height):
            raise TableError(f"line {cell.line}: drawing {name} is {picture.size[0]}x{picture.size[1]}, "
                             f"the cell {cell.width}x{cell.height}")
        return picture
    raise TableError(f"line {cell.line}: drawings.py has no drawing {name!r}")


def apply_state(image, state):
    """white: the shape in white, for cells shown on the dark highlight
    (hovered rows, selected tools); accent: the shape in the accent colour,
    for a tool under the pointer on a light bar; disabled: greyed and
    lightened."""
    if state == "normal":
        return image
    alpha = image.getchannel("A")
    if state == "white":
        white = Image.new("L", image.size, 255)
        return Image.merge("RGBA", (white, white, white, alpha))
    if state == "accent":
        r, g, b = (Image.new("L", image.size, c) for c in ACCENT)
        return Image.merge("RGBA", (r, g, b, alpha))
    grey = image.convert("L").point(lambda v: round(v * 0.35 + 140))
    return Image.merge("RGBA", (grey, grey, grey, alpha))


def compose(resource, theme, rsvg):
    if not resource.cells:
        raise TableError(f"{resource.folder}/{resource.id} has a canvas but no cells")
    width = max(cell.box[2] for cell in resource.cells)
    height = max(cell.box[3] for cell in resource.cells)
    if resource.canvas:
        if resource.canvas[0] < width or resource.canvas[1] < height:
            raise TableError(f"{resource.folder}/{resource.id}: cells reach past its canvas")
        width, height = resource.canvas
    taken = []
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for cell in resource.cells:
        x0, y0, x1, y1 = cell.box
        for other in taken:
            if x0 < other.box[2] and other.box[0] < x1 and y0 < other.box[3] and other.box[1] < y1:
                raise TableError(f"line {cell.line}: cell overlaps the cell of line {other.line}")
        taken.append(cell)
        picture = apply_state(render_source(cell, theme, rsvg), cell.state)
        offset = (x0 + (cell.width - picture.width) // 2, y0 + (cell.height - picture.height) // 2)
        image.alpha_composite(picture, offset)
    return image


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("out")
    parser.add_argument("--theme", default="/usr/share/icons/Papirus")
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()
    try:
        resources = read_table(args.table)
        images = {key: compose(resource, args.theme, args.rsvg) for key, resource in resources.items()}
    except (TableError, OSError) as error:
        sys.exit(f"{args.table}: {error}")
    for folder in FOLDERS:
        path = os.path.join(args.out, folder)
        os.makedirs(path, exist_ok=True)
        # Pictures whose lines have gone go too.
        for old in os.listdir(path):
            if old.endswith(".png"):
                os.remove(os.path.join(path, old))
    for (folder, number), image in sorted(images.items()):
        image.save(os.path.join(args.out, folder, f"{number}.png"), optimize=True)


if __name__ == "__main__":
    main()
