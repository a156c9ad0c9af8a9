"""The pictures no theme icon gives, drawn from simple shapes in one place.

GLYPHS are icons drawn in the theme's style: one colour (the theme's text
colour) on a 16-unit grid, scaled to the glyph size, so they sit beside the
theme's own icons and take the same state treatments. PICTURES fill their
whole cell: shadows, colour strips, control parts, logos and cursors.
"""
import colorsys
import math

from PIL import Image, ImageDraw

# The theme's text colour, which its monochrome icons are drawn in.
INK = (68, 68, 68, 255)
DARK = (57, 57, 57, 255)
GREY = (150, 150, 150, 255)
ACCENT = (33, 73, 255, 255)
ORANGE = (238, 83, 21, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
# Glyphs are drawn this many times larger and scaled down, for smooth edges.
SUPERSAMPLE = 4


class Glyph:
    """A square glyph drawn in 16-unit coordinates."""

    def __init__(self, size):
        self.size = size
        self.unit = size * SUPERSAMPLE / 16.0
        self.image = Image.new("RGBA", (size * SUPERSAMPLE, size * SUPERSAMPLE), CLEAR)
        self.draw = ImageDraw.Draw(self.image)

    def _xy(self, points):
        return [(x * self.unit, y * self.unit) for x, y in points]

    def _width(self, width):
        return max(1, round(width * self.unit))

    def fill(self, x0, y0, x1, y1, alpha=255):
        self.draw.rectangle(self._xy([(x0, y0), (x1, y1)]), fill=INK[:3] + (alpha,))

    def frame(self, x0, y0, x1, y1, width=1.5, radius=0.0):
        box = self._xy([(x0, y0), (x1, y1)])
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * self.unit, outline=INK, width=self._width(width))
        else:
            self.draw.rectangle(box, outline=INK, width=self._width(width))

    def line(self, points, width=1.5):
        self.draw.line(self._xy(points), fill=INK, width=self._width(width), joint="curve")

    def dashed_line(self, a, b, dash=2.0, width=1.0):
        (ax, ay), (bx, by) = a, b
        length = math.hypot(bx - ax, by - ay)
        position = 0.0
        while position < length:
            end = min(length, position + dash)
            self.line([(ax + (bx - ax) * position / length, ay + (by - ay) * position / length),
                       (ax + (bx - ax) * end / length, ay + (by - ay) * end / length)], width)
            position += dash * 2

    def dashes(self, x0, y0, x1, y1, dash=2.0, width=1.0):
        """A dashed rectangle outline."""
        corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        for a, b in zip(corners, corners[1:] + corners[:1]):
            self.dashed_line(a, b, dash, width)

    def polygon(self, points, alpha=255):
        self.draw.polygon(self._xy(points), fill=INK[:3] + (alpha,))

    def done(self):
        return self.image.resize((self.size, self.size), Image.LANCZOS)


def arrow_head(glyph, tip, direction, size=3.0):
    """A filled head at tip pointing along direction (dx, dy)."""
    dx, dy = direction
    x, y = tip
    back = (x - dx * size, y - dy * size)
    side = (-dy * size * 0.8, dx * size * 0.8)
    glyph.polygon([tip, (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1])])


# Glyphs -------------------------------------------------------------------

def padding(size):
    """Inner space: a solid border round a dashed content box."""
    g = Glyph(size)
    g.frame(1, 1, 15, 15, width=2)
    g.dashes(5, 5, 11, 11, dash=1.5, width=1.2)
    return g.done()


def margin(size):
    """Outer space: a dashed outline round a solid box."""
    g = Glyph(size)
    g.dashes(0.5, 0.5, 15.5, 15.5, dash=1.5, width=1.2)
    g.frame(4, 4, 12, 12, width=2)
    return g.done()


def shadow(size):
    """A box with a soft shadow below and to its right."""
    g = Glyph(size)
    g.polygon([(12, 5), (15, 5), (15, 15), (5, 15), (5, 12), (12, 12)], alpha=110)
    g.frame(1, 1, 12, 12, width=2)
    return g.done()


def radius(size):
    """A box with strongly rounded corners."""
    g = Glyph(size)
    g.frame(1.5, 1.5, 14.5, 14.5, width=2, radius=5)
    return g.done()


def transition(size):
    """A pale box turning into a solid one."""
    g = Glyph(size)
    g.fill(0.5, 5, 5.5, 10, alpha=110)
    g.line([(6.5, 7.5), (9.5, 7.5)], width=1.5)
    arrow_head(g, (11, 7.5), (1, 0), size=2.2)
    g.fill(11.5, 3.5, 15.5, 11.5)
    return g.done()


def expand_height_sideways(size, rightwards):
    """Grow to the full height (a double arrow), then move to one side."""
    g = Glyph(size)
    x = 4 if rightwards else 12
    g.line([(x, 3), (x, 13)], width=1.5)
    arrow_head(g, (x, 0.5), (0, -1))
    arrow_head(g, (x, 15.5), (0, 1))
    step = 1 if rightwards else -1
    g.line([(x + step * 3, 8), (x + step * 9, 8)], width=1.5)
    arrow_head(g, (x + step * 11.5, 8), (step, 0))
    return g.done()


def expand_height_right(size):
    return expand_height_sideways(size, True)


def expand_height_left(size):
    return expand_height_sideways(size, False)


def positioned_box(size):
    """A box placed by its offsets from the left and top edges."""
    g = Glyph(size)
    g.line([(1, 0.5), (1, 15.5)], width=1.5)
    g.line([(0.5, 1), (15.5, 1)], width=1.5)
    g.dashed_line((1, 7), (7, 7), dash=1)
    g.dashed_line((7, 1), (7, 7), dash=1)
    g.frame(7, 7, 15, 15, width=2)
    return g.done()


def text_field(size):
    """A one-line input box with a text caret."""
    g = Glyph(size)
    g.frame(0.75, 4, 15.25, 12, width=1.5)
    g.line([(4, 6), (4, 10)], width=1.5)
    g.line([(3, 6), (5, 6)], width=1)
    g.line([(3, 10), (5, 10)], width=1)
    return g.done()


def select_box(size):
    """A drop-down list box: a field with an arrow button."""
    g = Glyph(size)
    g.frame(0.75, 4, 15.25, 12, width=1.5)
    g.line([(10, 4), (10, 12)], width=1.2)
    g.polygon([(11.3, 7), (14, 7), (12.65, 9.5)])
    g.line([(3, 8), (8, 8)], width=1.2)
    return g.done()


def border_line(size, style):
    """A horizontal stroke in a border style: none (a crossed-out frame),
    solid, dashed or dotted."""
    g = Glyph(size)
    if style == "none":
        g.dashes(2, 5, 14, 11, dash=1.5, width=1)
        g.line([(2, 14), (14, 2)], width=1.5)
    elif style == "solid":
        g.line([(1, 8), (15, 8)], width=2.5)
    elif style == "dashed":
        g.dashed_line((1, 8), (15, 8), dash=3.0, width=2.5)
    else:
        for x in range(2, 16, 3):
            g.fill(x - 0.9, 7.1, x + 0.9, 8.9)
    return g.done()


GLYPHS = {
    "border-none": lambda size: border_line(size, "none"),
    "border-solid": lambda size: border_line(size, "solid"),
    "border-dashed": lambda size: border_line(size, "dashed"),
    "border-dotted": lambda size: border_line(size, "dotted"),
    "padding": padding,
    "margin": margin,
    "shadow": shadow,
    "radius": radius,
    "transition": transition,
    "expand-height-right": expand_height_right,
    "expand-height-left": expand_height_left,
    "positioned-box": positioned_box,
    "text-field": text_field,
    "select-box": select_box,
}


# Pictures -----------------------------------------------------------------

def shadow_frame(width, height, thickness=10):
    """Black soft frame; denser towards the right and bottom, clear inside."""
    image = Image.new("RGBA", (width, height), CLEAR)
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            dx = max(thickness - x, 0, x - (width - 1 - thickness))
            dy = max(thickness - y, 0, y - (height - 1 - thickness))
            if dx == 0 and dy == 0:
                continue
            distance = math.hypot(dx, dy)
            if distance >= thickness:
                continue
            strength = (1.0 - distance / thickness) ** 2
            peak = 107 if (x > width - 1 - thickness or y > height - 1 - thickness) else 69
            pixels[x, y] = (0, 0, 0, round(peak * strength))
    return image


def default_picture(width, height):
    """The picture image controls show without an image: a frame, a hill and a sun."""
    image = Image.new("RGBA", (width, height), WHITE)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=(144, 144, 144, 255))
    draw.ellipse((24, 6, 33, 15), fill=ORANGE)
    draw.polygon([(2, 37), (15, 18), (27, 30), (31, 26), (37, 37)], fill=(120, 160, 120, 255))
    return image


def user_head_border(width, height):
    image = Image.new("RGBA", (width, height), CLEAR)
    ImageDraw.Draw(image).ellipse((1, 1, width - 2, height - 2), outline=GREY, width=2)
    return image


def hue_strip(width, height):
    """Hue falling from 360 to 0 degrees left to right: red, magenta, blue,
    cyan, green, yellow, red."""
    image = Image.new("RGBA", (width, height))
    pixels = image.load()
    for x in range(width):
        hue = 1.0 - x / (width - 1)
        r, g, b = colorsys.hsv_to_rgb(hue % 1.0, 1.0, 1.0)
        for y in range(height):
            pixels[x, y] = (round(r * 255), round(g * 255), round(b * 255), 255)
    return image


def checkerboard(width, height, square=5):
    image = Image.new("RGBA", (width, height), WHITE)
    draw = ImageDraw.Draw(image)
    for y in range(0, height, square):
        for x in range(0, width, square):
            if (x // square + y // square) % 2:
                draw.rectangle((x, y, x + square - 1, y + square - 1), fill=(204, 204, 204, 255))
    return image


def palette_ring(width, height):
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, width - 1, height - 1), outline=WHITE, width=2)
    draw.ellipse((1, 1, width - 2, height - 2), outline=DARK, width=1)
    return image


def check_box(width, height, border, tick):
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.rectangle((1, 1, width - 2, height - 2), fill=WHITE, outline=border)
    if tick:
        draw.line([(4, 9), (7, 12), (14, 5)], fill=border, width=2)
    return image


def anchor_arrow(width, height, dx, dy):
    """An arrow from the centre towards one of the eight neighbours."""
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    c = width // 2
    tip = (c + dx * 10, c + dy * 10)
    tail = (c - dx * 6, c - dy * 6)
    draw.line((tail, tip), fill=DARK, width=2)
    # Two barbs at the tip, turned back from the direction.
    for turn in (1, -1):
        bx = -dx * 5 + turn * -dy * 4 if (dx == 0 or dy == 0) else (-dx * 6 if turn > 0 else 0)
        by = -dy * 5 + turn * dx * 4 if (dx == 0 or dy == 0) else (0 if turn > 0 else -dy * 6)
        draw.line((tip, (tip[0] + bx, tip[1] + by)), fill=DARK, width=2)
    return image


def anchor_marker(width, height):
    image = Image.new("RGBA", (width, height), CLEAR)
    ImageDraw.Draw(image).rectangle((12, 12, width - 13, height - 13), fill=ACCENT)
    return image


def anchor_background(width, height):
    """A 3 by 3 grid of cells."""
    image = Image.new("RGBA", (width, height), (246, 246, 246, 255))
    draw = ImageDraw.Draw(image)
    step = width // 3
    for i in range(4):
        p = min(i * step, width - 1)
        draw.line((p, 0, p, height - 1), fill=GREY)
        draw.line((0, p, width - 1, p), fill=GREY)
    return image


def crash_logo(width, height):
    """The crash sender's 80 x 80 logo: a soft-edged round badge with a bug."""
    image = Image.new("RGBA", (80, 80), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 77, 77), fill=ORANGE[:3] + (96,))
    draw.ellipse((8, 8, 71, 71), fill=ORANGE)
    draw.ellipse((29, 30, 50, 59), fill=WHITE)
    draw.ellipse((33, 20, 46, 33), fill=WHITE)
    for y in (36, 44, 52):
        draw.line((20, y - 3, 29, y), fill=WHITE, width=3)
        draw.line((50, y, 59, y - 3), fill=WHITE, width=3)
    draw.line((39, 32, 39, 58), fill=ORANGE, width=2)
    return image


def outlined_lines(draw, lines, width=1):
    for line in lines:
        draw.line(line, fill=WHITE, width=width + 2)
    for line in lines:
        draw.line(line, fill=(0, 0, 0, 255), width=width)


def cursor_cross_square(width, height):
    """Cross hair with a hollow square centre; hot spot (16, 9)."""
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    cx, cy = 16, 9
    outlined_lines(draw, [(cx, 0, cx, cy - 3), (cx, cy + 3, cx, 18), (cx - 9, cy, cx - 3, cy), (cx + 3, cy, cx + 9, cy)])
    draw.rectangle((cx - 2, cy - 2, cx + 2, cy + 2), outline=(0, 0, 0, 255))
    return image


def cursor_split(width, height, vertical_bars):
    """Arrows across a double bar; hot spot (15, 15)."""
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    c = 15
    if vertical_bars:
        lines = [(c - 1, 6, c - 1, 24), (c + 1, 6, c + 1, 24), (4, c, 26, c),
                 (4, c, 8, c - 4), (4, c, 8, c + 4), (26, c, 22, c - 4), (26, c, 22, c + 4)]
    else:
        lines = [(6, c - 1, 24, c - 1), (6, c + 1, 24, c + 1), (c, 4, c, 26),
                 (c, 4, c - 4, 8), (c, 4, c + 4, 8), (c, 26, c - 4, 22), (c, 26, c + 4, 22)]
    outlined_lines(draw, lines)
    return image


def cursor_open_hand(width, height):
    """An open hand; hot spot (16, 9)."""
    image = Image.new("RGBA", (width, height), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((9, 12, 24, 27), radius=5, fill=WHITE, outline=(0, 0, 0, 255))
    for x in (10, 14, 18, 22):
        draw.rounded_rectangle((x - 1, 4, x + 2, 15), radius=2, fill=WHITE, outline=(0, 0, 0, 255))
    return image


PICTURES = {
    "shadow-frame": shadow_frame,
    "default-picture": default_picture,
    "user-head-border": user_head_border,
    "hue-strip": hue_strip,
    "checkerboard": checkerboard,
    "palette-ring": palette_ring,
    "check-box-empty": lambda w, h: check_box(w, h, DARK, False),
    "check-box-empty-hover": lambda w, h: check_box(w, h, ACCENT, False),
    "check-box-checked": lambda w, h: check_box(w, h, DARK, True),
    "check-box-checked-hover": lambda w, h: check_box(w, h, ACCENT, True),
    "anchor-up": lambda w, h: anchor_arrow(w, h, 0, -1),
    "anchor-right": lambda w, h: anchor_arrow(w, h, 1, 0),
    "anchor-down": lambda w, h: anchor_arrow(w, h, 0, 1),
    "anchor-left": lambda w, h: anchor_arrow(w, h, -1, 0),
    "anchor-up-left": lambda w, h: anchor_arrow(w, h, -1, -1),
    "anchor-up-right": lambda w, h: anchor_arrow(w, h, 1, -1),
    "anchor-down-right": lambda w, h: anchor_arrow(w, h, 1, 1),
    "anchor-down-left": lambda w, h: anchor_arrow(w, h, -1, 1),
    "anchor-marker": anchor_marker,
    "anchor-background": anchor_background,
    "crash-logo": crash_logo,
    "cursor-cross-square": cursor_cross_square,
    "cursor-split-vertical": lambda w, h: cursor_split(w, h, True),
    "cursor-split-horizontal": lambda w, h: cursor_split(w, h, False),
    "cursor-open-hand": cursor_open_hand,
}
