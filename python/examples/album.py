#!/usr/bin/env python3
"""Makes a photo album: a 300 x 200 pixel slideshow with one frame a picture.

    python3 album.py [--autoplay] album.swf picture.jpg[=title] ...

Every frame shows its picture over the whole stage, its title (the file name unless
given) in the top left corner, and arrow buttons in the bottom right corner that go
to the first, previous, next and last picture. Without --autoplay the album waits on
the first picture; with it, it shows one picture a second.
"""

import argparse
import os
import struct
import sys

import vantor

STAGE = (6000, 4000)  # twips: 300 x 200 pixels
# Where the arrows go, and the triangle each draws (tip first), in twips.
ARROWS = {
    "first": (5400, ((0, 50), (100, 0), (100, 100))),
    "previous": (5500, ((0, 50), (100, 0), (100, 100))),
    "next": (5600, ((100, 50), (0, 0), (0, 100))),
    "last": (5700, ((100, 50), (0, 0), (0, 100))),
}
ARROW_TOP = 3800


def jpeg_size(path: str) -> tuple:
    """The picture's width and height in pixels, from its frame header."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] != b"\xff\xd8":
        raise ValueError(f"{path} is not a JPEG file")
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            break
        marker = data[at + 1]
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[at + 5:at + 9])
            return width, height
        at += 2 + length
    raise ValueError(f"{path} has no frame header")


def add_arrow(movie, shape, button, action, name: str, target: int) -> None:
    left, points = ARROWS[name]
    (tip_x, tip_y), *rest = points
    shape.MakePolygon(left + tip_x, ARROW_TOP + tip_y)
    x, y = tip_x, tip_y
    for px, py in rest + [(tip_x, tip_y)]:
        shape.AddStraightLine(px - x, py - y)
        x, y = px, py
    shape.SetSolidFill(255, 255, 255, 255)
    shape.SetDepth(1)
    movie.AddObject(shape)
    button.MakeButtonSimple(shape, 128, 34, 34, 0, 128, -128, 0, 0)
    action.MakeActionGotoFrame(target)
    button.QueueEvent(action, 6)
    movie.AddObject(button)


def make_album(path: str, pictures: list, autoplay: bool) -> None:
    """`pictures`: (file, title) pairs in album order."""
    with vantor.Dispatch(vantor.SWF_MOVIE) as movie, vantor.Dispatch(vantor.SWF_OBJECT) as shape, \
            vantor.Dispatch(vantor.SWF_OBJECT) as button, vantor.Dispatch(vantor.SWF_ACTION) as action, \
            vantor.Dispatch(vantor.SWF_OBJECT) as font:
        movie.SetSize(*STAGE)
        movie.SetFrameBkColor(255, 255, 255)
        movie.SetFrameRate(1)
        if not autoplay:
            action.MakeActionStop()
            movie.AddAction(action)
        count = len(pictures)
        for k, (picture, title) in enumerate(pictures, start=1):
            width, height = jpeg_size(picture)
            shape.MakePicture(0, 0, *STAGE, width, height, picture)
            shape.SetDepth(1)
            movie.AddObject(shape)

            # The whole title is one glyph, filed under "H", of a font made for it.
            font.MakeFont("Arial")
            font.AddGlyph("Arial", title, ord("H"))
            shape.MakeTextEx("Hi", font, 40, 200, 150)
            shape.SetSolidFill(100, 255, 128, 255)
            movie.AddObject(shape)

            # The first picture shows on frames 0 and 1, picture k on frame k.
            if k != 1:
                add_arrow(movie, shape, button, action, "first", 1)
                add_arrow(movie, shape, button, action, "previous", k - 1)
            if k != count:
                add_arrow(movie, shape, button, action, "next", k + 1)
                add_arrow(movie, shape, button, action, "last", count)
            movie.GotoFrame(k + 1)
        movie.WriteMovie(vantor.WRITE_GUARD, path)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--autoplay", action="store_true", help="advance one picture a second")
    parser.add_argument("album", help="the SWF file to write")
    parser.add_argument("pictures", nargs="+", metavar="picture.jpg[=title]")
    options = parser.parse_args()
    pictures = []
    for entry in options.pictures:
        file, _, title = entry.partition("=")
        pictures.append((file, title or os.path.splitext(os.path.basename(file))[0]))
    try:
        make_album(options.album, pictures, options.autoplay)
    except (vantor.VantorError, OSError, ValueError) as error:
        sys.exit(f"album: {error}")
    print(options.album)


if __name__ == "__main__":
    main()
