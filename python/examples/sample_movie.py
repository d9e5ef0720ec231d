#!/usr/bin/env python3
"""Writes a sample movie of everything Vantor draws and prints its path.

    python3 sample_movie.py [movie.swf [picture.jpg]]

Frame 0 shows every kind of shape and fill, a picture, a title and an edit field;
frame 1 is a second page. Each frame stops, and a button on each jumps to the other.
Vantor must be registered (regsvr).
"""

import os
import sys

import vantor

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PICTURE = os.path.join(HERE, "..", "..", "tests", "fixtures", "quadrants.jpg")


def add_jump_button(movie: vantor.swfMovie, action: vantor.swfAction, target: int, color) -> None:
    """A tinted button in the lower right that jumps to `target`."""
    with vantor.Dispatch(vantor.SWF_OBJECT) as face, vantor.Dispatch(vantor.SWF_OBJECT) as button:
        face.MakeRectangle(9400, 6600, 10600, 7600)
        face.SetSolidFill(*color, 255)
        button.MakeButtonSimple(face, 60, 60, 60, 0, -60, -60, -60, 0)
        action.MakeActionGotoFrame(target)
        button.QueueEvent(action, 6)
        movie.AddObject(button)


def main(path: str, picture: str) -> None:
    movie = vantor.Dispatch(vantor.SWF_MOVIE)
    shape = vantor.Dispatch(vantor.SWF_OBJECT)
    action = vantor.Dispatch(vantor.SWF_ACTION)

    movie.SetFrameRate(12)
    movie.SetFrameBkColor(255, 255, 255)
    action.MakeActionStop()
    movie.AddAction(action)

    shape.MakeRectangle(400, 400, 2400, 1600)
    shape.SetSolidFill(220, 40, 40, 255)
    movie.AddObject(shape)

    shape.MakeOval(2800, 400, 5200, 1600)
    shape.SetLinearFill(255, 200, 0, 255, 0, 120, 255, 255)
    movie.AddObject(shape)

    shape.MakeCircle(6400, 1000, 600)
    shape.SetRadialFill(255, 255, 255, 255, 0, 150, 0, 255)
    movie.AddObject(shape)

    shape.MakePolygon(8400, 400)
    shape.AddStraightLine(400, 1000)
    shape.AddCurvedLine(600, 0, 400, 200)
    shape.AddStraightLine(-1400, 0)
    shape.AddNewPath(8000, 1400)
    shape.AddStraightLine(800, 0)
    shape.SetNoFill()
    shape.SetLineWidth(60)
    shape.SetLineColor(0, 0, 160, 255)
    movie.AddObject(shape)

    shape.MakePicture(400, 2200, 3600, 4600, 32, 24, picture)
    movie.AddObject(shape)

    shape.MakeCircle(5400, 3400, 1200)
    shape.SetBitmapFillJpeg(32, 24, picture)
    shape.Rotate(30 * 65536)
    movie.AddObject(shape)

    # Drawn as one glyph, so any text the installed font covers shows.
    shape.MakeTextSimple("Arial", "What Vantor can draw", 400, 5200, 600)
    shape.SetSolidFill(20, 40, 120, 255)
    movie.AddObject(shape)

    shape.MakeEditText(7000, 2400, 10600, 3000, "Type here")
    movie.AddObject(shape)

    add_jump_button(movie, action, 1, (40, 160, 40))

    movie.GotoFrame(1)
    movie.SetFrameBkColor(224, 224, 224)
    action.MakeActionStop()
    movie.AddAction(action)
    shape.MakeRectangle(400, 400, 10600, 6000)
    shape.SetSolidFill(255, 240, 200, 255)
    movie.AddObject(shape)
    add_jump_button(movie, action, 0, (160, 40, 160))

    movie.WriteMovie(vantor.WRITE_GUARD, path)
    print(path)


if __name__ == "__main__":
    try:
        main(sys.argv[1] if len(sys.argv) > 1 else "sample.swf",
             sys.argv[2] if len(sys.argv) > 2 else DEFAULT_PICTURE)
    except vantor.VantorError as error:
        sys.exit(f"sample_movie: {error}")
