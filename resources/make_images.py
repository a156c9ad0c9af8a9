#!/usr/bin/python3
"""Draws the program's own images and cursors into png/ and cursor/.

Run again after changing a drawing; the build embeds whatever is there.
"""
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
DARK = (57, 57, 57, 255)
GREY = (150, 150, 150, 255)
ACCENT = (33, 73, 255, 255)


def save(image, folder, resource_id):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    image.save(os.path.join(HERE, folder, f"{resource_id}.png"), optimize=True)


def shadow_frame(width=1000, height=700, thickness=10):
    """Black soft frame; denser towards the right and bottom, clear inside."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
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


def icon_cell(draw, x, y, kind, colour):
    box = (x + 4, y + 4, x + 15, y + 15)
    shape = kind % 6
    if shape == 0:
        draw.rectangle(box, outline=colour)
    elif shape == 1:
        draw.ellipse(box, outline=colour)
    elif shape == 2:
        draw.line((x + 4, y + 10, x + 15, y + 10), fill=colour)
        draw.line((x + 10, y + 4, x + 10, y + 15), fill=colour)
    elif shape == 3:
        draw.polygon([(x + 10, y + 4), (x + 15, y + 15), (x + 4, y + 15)], outline=colour)
    elif shape == 4:
        draw.line((x + 5, y + 5, x + 14, y + 14), fill=colour)
        draw.line((x + 14, y + 5, x + 5, y + 14), fill=colour)
    else:
        draw.rectangle(box, fill=colour)


def icon_sheet(width, height, size=20):
    """Icons side by side, one column per state (normal, hover, pressed, disabled...)."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    states = [DARK, ACCENT, (238, 83, 21, 255), (164, 164, 164, 255)]
    for row in range(height // size):
        for column in range(width // size):
            icon_cell(draw, column * size, row * size, row + column // len(states), states[column % len(states)])
    return image


def check_mark(draw, x, y, colour):
    draw.line([(x + 4, y + 10), (x + 8, y + 14), (x + 16, y + 5)], fill=colour, width=2)


def icon_sheet_with_check_marks(width, height, size=20, row_y=60):
    """The icon sheet whose row at row_y holds check marks: cell 0 dark for a
    normal menu row, cell 2 white for a highlighted one."""
    image = icon_sheet(width, height, size)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, row_y, width - 1, row_y + size - 1), fill=(0, 0, 0, 0))
    colours = [DARK, ACCENT, (255, 255, 255, 255), (164, 164, 164, 255)]
    for column in range(width // size):
        check_mark(draw, column * size, row_y, colours[column % len(colours)])
    return image


def tool_glyph(draw, x, y, tool, colour):
    """A 30 x 30 tool cell: select, move view, then the element tools."""
    box = (x + 8, y + 8, x + 21, y + 21)
    if tool == 0:
        draw.polygon([(x + 9, y + 7), (x + 9, y + 22), (x + 13, y + 18), (x + 20, y + 18)], fill=colour)
    elif tool == 1:
        draw.line((x + 7, y + 15, x + 22, y + 15), fill=colour, width=2)
        draw.line((x + 15, y + 7, x + 15, y + 22), fill=colour, width=2)
    elif tool == 11:
        draw.rectangle(box, outline=colour)
        for row in range(3):
            draw.line((x + 11, y + 11 + row * 4, x + 18, y + 11 + row * 4), fill=colour)
    else:
        icon_cell(draw, x + 5, y + 5, tool, colour)
        draw.text((x + 2, y + 19), str(tool), fill=colour)


def tool_rows(image, row_y=100, more_y=130, menu_y=260):
    """Row row_y: the tools dark (cells 0-11), then white (12-23); row
    more_y: the more button, normal and white; row menu_y: 18 x 18 menu
    icons of the tool box and the dock panes."""
    draw = ImageDraw.Draw(image)
    white = (255, 255, 255, 255)
    grey = (164, 164, 164, 255)
    draw.rectangle((0, row_y, image.width - 1, more_y + 29), fill=(0, 0, 0, 0))
    for tool in range(12):
        tool_glyph(draw, tool * 30, row_y, tool, DARK)
        tool_glyph(draw, (tool + 12) * 30, row_y, tool, white)
    for cell, colour in enumerate([DARK, white]):
        x = cell * 30
        for dot in range(3):
            draw.ellipse((x + 7 + dot * 6, more_y + 13, x + 10 + dot * 6, more_y + 16), fill=colour)
    draw.rectangle((0, menu_y, image.width - 1, menu_y + 17), fill=(0, 0, 0, 0))

    def menu_icon(cell, kind, colour):
        x = cell * 18
        y = menu_y
        if kind == "hide":
            draw.line((x + 4, y + 9, x + 14, y + 9), fill=colour, width=2)
        elif kind == "show":
            draw.rectangle((x + 4, y + 4, x + 14, y + 14), outline=colour)
        elif kind == "pin":
            draw.rectangle((x + 3, y + 3, x + 6, y + 15), fill=colour)
            draw.rectangle((x + 8, y + 3, x + 15, y + 15), outline=colour)
        elif kind == "dock":
            draw.rectangle((x + 3, y + 3, x + 15, y + 15), outline=colour)
            draw.rectangle((x + 3, y + 11, x + 15, y + 15), fill=colour)
        elif kind == "float":
            draw.rectangle((x + 6, y + 3, x + 15, y + 12), outline=colour)
            draw.rectangle((x + 3, y + 6, x + 12, y + 15), outline=colour)
        else:
            draw.line((x + 4, y + 4, x + 14, y + 14), fill=colour, width=2)
            draw.line((x + 14, y + 4, x + 4, y + 14), fill=colour, width=2)

    cells = [("hide", DARK), ("pin", DARK), ("dock", DARK), ("float", DARK),
             ("hide", white), ("pin", white), ("dock", white), ("float", white),
             ("show", DARK), ("show", white), ("close", DARK), ("close", white),
             ("pin", grey), ("dock", grey), ("float", grey), ("hide", grey), ("show", grey)]
    for cell, (kind, colour) in enumerate(cells):
        menu_icon(cell, kind, colour)
    return image


def close_sprite(size=30):
    """A dark cross and, beside it, the white cross shown over the hover colour."""
    image = Image.new("RGBA", (size * 2, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for cell, colour in enumerate((DARK, (255, 255, 255, 255))):
        x = cell * size
        draw.line((x + 10, 10, x + size - 11, size - 11), fill=colour, width=1)
        draw.line((x + size - 11, 10, x + 10, size - 11), fill=colour, width=1)
    return image


def default_picture(size=40):
    """The picture image controls show without an image: a frame, a hill and a sun."""
    image = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, size - 1, size - 1), outline=(144, 144, 144, 255))
    draw.ellipse((24, 6, 33, 15), fill=(238, 83, 21, 255))
    draw.polygon([(2, 37), (15, 18), (27, 30), (31, 26), (37, 37)], fill=(120, 160, 120, 255))
    return image


def user_head_border():
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    ImageDraw.Draw(image).ellipse((1, 1, 46, 46), outline=GREY, width=2)
    return image


def hint_icon():
    image = Image.new("RGBA", (50, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((3, 3, 46, 46), fill=ACCENT)
    draw.rectangle((22, 20, 27, 38), fill=(255, 255, 255, 255))
    draw.ellipse((22, 11, 27, 16), fill=(255, 255, 255, 255))
    return image


def hue_strip(width=360, height=14):
    """Hue falling from 360 to 0 degrees left to right: red, magenta, blue,
    cyan, green, yellow, red."""
    import colorsys
    image = Image.new("RGBA", (width, height))
    pixels = image.load()
    for x in range(width):
        hue = 1.0 - x / (width - 1)
        r, g, b = colorsys.hsv_to_rgb(hue % 1.0, 1.0, 1.0)
        for y in range(height):
            pixels[x, y] = (round(r * 255), round(g * 255), round(b * 255), 255)
    return image


def check_box_strip(size=18):
    """Check box cells: empty, empty hovered, checked, checked hovered."""
    image = Image.new("RGBA", (size * 4, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for cell, (border, tick) in enumerate([(DARK, None), (ACCENT, None), (DARK, DARK), (ACCENT, ACCENT)]):
        x = cell * size
        draw.rectangle((x + 1, 1, x + size - 2, size - 2), fill=(255, 255, 255, 255), outline=border)
        if tick:
            draw.line([(x + 4, 9), (x + 7, 12), (x + 14, 5)], fill=tick, width=2)
    return image


def checkerboard(width, height, square=5):
    image = Image.new("RGBA", (width, height), (255, 255, 255, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, height, square):
        for x in range(0, width, square):
            if (x // square + y // square) % 2:
                draw.rectangle((x, y, x + square - 1, y + square - 1), fill=(204, 204, 204, 255))
    return image


def palette_ring(size=12):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, size - 1, size - 1), outline=(255, 255, 255, 255), width=2)
    draw.ellipse((1, 1, size - 2, size - 2), outline=DARK, width=1)
    return image


def eyedropper_frames(size=20):
    """Two frames: normal (dark) and active (white, over a dark button)."""
    image = Image.new("RGBA", (size * 2, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for frame, colour in enumerate((DARK, (255, 255, 255, 255))):
        ox = frame * size
        draw.line((ox + 4, 16, ox + 12, 8), fill=colour, width=2)
        draw.ellipse((ox + 11, 3, ox + 17, 9), fill=colour)
        draw.line((ox + 3, 17, ox + 5, 15), fill=colour, width=1)
    return image


def anchor_frames(size=40):
    """Nine frames: arrows up, right, down, left, up-left, up-right,
    down-right, down-left, then the marker of the chosen cell."""
    image = Image.new("RGBA", (size * 9, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size // 2
    directions = [(0, -1), (1, 0), (0, 1), (-1, 0), (-1, -1), (1, -1), (1, 1), (-1, 1)]
    for frame, (dx, dy) in enumerate(directions):
        ox = frame * size + c
        tip = (ox + dx * 10, c + dy * 10)
        tail = (ox - dx * 6, c - dy * 6)
        draw.line((tail, tip), fill=DARK, width=2)
        # Two barbs at the tip, turned back from the direction.
        for turn in (1, -1):
            bx = -dx * 5 + turn * -dy * 4 if (dx == 0 or dy == 0) else (-dx * 6 if turn > 0 else 0)
            by = -dy * 5 + turn * dx * 4 if (dx == 0 or dy == 0) else (0 if turn > 0 else -dy * 6)
            draw.line((tip, (tip[0] + bx, tip[1] + by)), fill=DARK, width=2)
    ox = 8 * size
    draw.rectangle((ox + 12, 12, ox + 27, 27), fill=ACCENT)
    return image


def anchor_background(size=120):
    """A 3 by 3 grid of cells."""
    image = Image.new("RGBA", (size, size), (246, 246, 246, 255))
    draw = ImageDraw.Draw(image)
    step = size // 3
    for i in range(4):
        p = min(i * step, size - 1)
        draw.line((p, 0, p, size - 1), fill=GREY)
        draw.line((0, p, size - 1, p), fill=GREY)
    return image


def crash_logo():
    """The crash sender's 80 x 80 logo: a soft-edged round badge with a bug."""
    image = Image.new("RGBA", (80, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 77, 77), fill=(238, 83, 21, 96))
    draw.ellipse((8, 8, 71, 71), fill=(238, 83, 21, 255))
    white = (255, 255, 255, 255)
    draw.ellipse((29, 30, 50, 59), fill=white)
    draw.ellipse((33, 20, 46, 33), fill=white)
    for y in (36, 44, 52):
        draw.line((20, y - 3, 29, y), fill=white, width=3)
        draw.line((50, y, 59, y - 3), fill=white, width=3)
    draw.line((39, 32, 39, 58), fill=(238, 83, 21, 255), width=2)
    return image


def cursor_canvas():
    return Image.new("RGBA", (32, 32), (0, 0, 0, 0))


def outlined_lines(draw, lines, width=1):
    for line in lines:
        draw.line(line, fill=(255, 255, 255, 255), width=width + 2)
    for line in lines:
        draw.line(line, fill=(0, 0, 0, 255), width=width)


def cursor_cross_square():
    """Cross hair with a hollow square centre; hot spot (16, 9)."""
    image = cursor_canvas()
    draw = ImageDraw.Draw(image)
    cx, cy = 16, 9
    outlined_lines(draw, [(cx, 0, cx, cy - 3), (cx, cy + 3, cx, 18), (cx - 9, cy, cx - 3, cy), (cx + 3, cy, cx + 9, cy)])
    draw.rectangle((cx - 2, cy - 2, cx + 2, cy + 2), outline=(0, 0, 0, 255))
    return image


def cursor_split(vertical_bars):
    """Arrows across a double bar; hot spot (15, 15)."""
    image = cursor_canvas()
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


def cursor_open_hand():
    """An open hand; hot spot (16, 9)."""
    image = cursor_canvas()
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((9, 12, 24, 27), radius=5, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    for x in (10, 14, 18, 22):
        draw.rounded_rectangle((x - 1, 4, x + 2, 15), radius=2, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    return image


def kind_glyph(draw, x, y, glyph, colour):
    """A 30 x 30 kind cell: pages (normal, master, template), then projects
    (HTML, ASP.NET with SQL Server, PHP with MySQL)."""
    if glyph in ("page", "master", "template"):
        draw.rectangle((x + 7, y + 4, x + 22, y + 25), outline=colour)
        if glyph == "page":
            for line in range(4):
                draw.line((x + 10, y + 9 + line * 4, x + 19, y + 9 + line * 4), fill=colour)
        elif glyph == "master":
            draw.rectangle((x + 7, y + 4, x + 22, y + 8), fill=colour)
            draw.rectangle((x + 7, y + 21, x + 22, y + 25), fill=colour)
        else:
            for dash in range(3):
                draw.rectangle((x + 10 + dash * 4, y + 12, x + 11 + dash * 4, y + 17), fill=colour)
        return
    if glyph == "html":
        draw.line([(x + 11, y + 9), (x + 5, y + 15), (x + 11, y + 21)], fill=colour, width=2)
        draw.line([(x + 19, y + 9), (x + 25, y + 15), (x + 19, y + 21)], fill=colour, width=2)
        draw.line((x + 17, y + 8, x + 13, y + 22), fill=colour, width=2)
        return
    draw.ellipse((x + 5, y + 4, x + 20, y + 9), outline=colour)
    draw.line((x + 5, y + 7, x + 5, y + 22), fill=colour)
    draw.line((x + 20, y + 7, x + 20, y + 22), fill=colour)
    draw.arc((x + 5, y + 19, x + 20, y + 24), 0, 180, fill=colour)
    if glyph == "aspnet":
        draw.rectangle((x + 17, y + 15, x + 26, y + 24), fill=colour)
    else:
        draw.ellipse((x + 15, y + 16, x + 27, y + 24), fill=colour)


def kind_rows(image, page_y=320, project_y=350):
    """Rows of 30 x 30 kind icons: the add-page list's page kinds at page_y
    and the project kinds of the new-project list and the recent list at
    project_y; cells 0-2 dark, cells 3-5 the same kinds in the accent that
    shows on the dark selected row and on white."""
    draw = ImageDraw.Draw(image)
    orange = (238, 83, 21, 255)
    draw.rectangle((0, page_y, image.width - 1, project_y + 29), fill=(0, 0, 0, 0))
    for row_y, glyphs in ((page_y, ("page", "master", "template")), (project_y, ("html", "aspnet", "php"))):
        for cell, glyph in enumerate(glyphs):
            kind_glyph(draw, cell * 30, row_y, glyph, DARK)
            kind_glyph(draw, (cell + 3) * 30, row_y, glyph, orange)
    return image


def file_type_icon(label, colour, size=48):
    """A page with a folded corner and the file type written on it: the
    pictures of .css (174), .js (175) and any other file (176)."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fold = 12
    left, top, right, bottom = 8, 2, size - 9, size - 3
    outline = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    draw.polygon(outline, fill=(255, 255, 255, 255), outline=DARK)
    draw.polygon([(right - fold, top), (right - fold, top + fold), (right, top + fold)], fill=GREY, outline=DARK)
    if label:
        draw.rectangle((left - 4, 24, right - 6, 37), fill=colour)
        width = draw.textlength(label)
        draw.text((left - 4 + (right - 6 - left + 4 - width) / 2, 25), label, fill=(255, 255, 255, 255))
    else:
        for line in range(4):
            draw.line((left + 5, 18 + line * 6, right - 5, 18 + line * 6), fill=GREY)
    return image


def app_icon(size=64):
    """The designer's own icon, shown for its minimised window: a dark
    rounded square with an accent frame and a page inside."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((2, 2, size - 3, size - 3), radius=12, fill=DARK)
    draw.rounded_rectangle((12, 12, size - 13, size - 13), radius=4, outline=(238, 83, 21, 255), width=3)
    draw.rectangle((20, 20, size - 21, 28), fill=(255, 255, 255, 255))
    draw.rectangle((20, 33, 32, size - 21), fill=(255, 255, 255, 255))
    draw.rectangle((36, 33, size - 21, size - 21), fill=ACCENT)
    return image


def main():
    save(app_icon(), "png", 128)
    save(crash_logo(), "png", 130)
    save(shadow_frame(), "png", 131)
    save(user_head_border(), "png", 142)
    save(hint_icon(), "png", 143)
    save(icon_sheet(1100, 20), "png", 144)
    save(kind_rows(tool_rows(icon_sheet_with_check_marks(1100, 400))), "png", 168)
    save(default_picture(), "png", 169)
    save(close_sprite(), "png", 152)
    save(hue_strip(), "png", 133)
    save(checkerboard(200, 20), "png", 134)
    save(check_box_strip(), "png", 155)
    save(checkerboard(50, 50), "png", 135)
    save(palette_ring(), "png", 136)
    save(eyedropper_frames(), "png", 138)
    save(anchor_frames(), "png", 179)
    save(anchor_background(), "png", 181)
    save(file_type_icon("CSS", ACCENT), "png", 174)
    save(file_type_icon("JS", (238, 83, 21, 255)), "png", 175)
    save(file_type_icon("", DARK), "png", 176)
    save(cursor_cross_square(), "cursor", 137)
    save(cursor_split(True), "cursor", 157)
    save(cursor_split(False), "cursor", 158)
    save(cursor_open_hand(), "cursor", 159)


if __name__ == "__main__":
    main()
