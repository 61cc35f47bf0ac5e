# SPDX-License-Identifier: MIT
"""The window's places and the board's grid as the program describes them: window_layout.json,
which every native build writes at the top of its tree. The scripts that press tiles or look at
controls take their numbers from here, never write them again."""

import json
import os
from dataclasses import dataclass


@dataclass(frozen=True)
class Place:
    """A rectangle in pixels from the top left corner of the window's client area."""

    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    @property
    def middle(self):
        return self.left + self.width // 2, self.top + self.height // 2


class Layout:
    def __init__(self, description):
        self.caption = description["caption"]
        self.outer_width = description["outerWidth"]
        self.outer_height = description["outerHeight"]
        self.controls = {c["name"]: c for c in description["controls"]}
        board = description["board"]
        self.rows, self.columns, self.pitch = board["rows"], board["columns"], board["pitch"]
        self.board_description = board["description"]
        self.cell_count = self.rows * self.columns

    def place(self, control):
        """Where a control (by its designed name: 标签1, 按钮1, 动画框1, ...) stands."""
        c = self.controls[control]
        return Place(c["left"], c["top"], c["width"], c["height"])

    @property
    def stage(self):
        return self.place("动画框1")

    @property
    def needed_height(self):
        """The height of client area that shows every visible control whole."""
        return max(c["top"] + c["height"] for c in self.controls.values() if c["visible"])

    # The board's cells are numbered from 1, row by row, as the game numbers them; a cell is
    # `pitch` stage pixels square, and its tile's picture covers it.
    def row_and_column(self, cell):
        """The cell's row and column, counted from 0."""
        return divmod(cell - 1, self.columns)

    def cell_at(self, row, column):
        return row * self.columns + column + 1

    def cell_box(self, cell):
        row, column = self.row_and_column(cell)
        return Place(column * self.pitch, row * self.pitch, self.pitch, self.pitch)

    def cell_middle(self, cell):
        """The middle of the cell in stage pixels: a press there reaches its tile and no other."""
        return self.cell_box(cell).middle

    def cells(self):
        return range(1, self.cell_count + 1)


def is_drop_green(r, g, b):
    """The green of the water drops on the tiles' pictures, told from their brown wood."""
    return g > r + 40 and g > b + 40


def green_in_cells(layout, stage, is_green, margin=0):
    """How many pixels of a picture of the stage meet is_green(r, g, b) in each cell, leaving out
    the cell's `margin` outermost pixels on every side, where its neighbours' pictures may reach."""
    counts = {}
    for cell in layout.cells():
        box = layout.cell_box(cell)
        inside = stage.crop(box.left + margin, box.top + margin, box.width - 2 * margin,
                            box.height - 2 * margin)
        counts[cell] = inside.count(is_green)
    return counts


def build_tree_of(program):
    """The build tree that `program` was built in: the nearest folder above it with a layout."""
    folder = os.path.dirname(os.path.abspath(program))
    while True:
        if os.path.isfile(os.path.join(folder, "window_layout.json")):
            return folder
        parent = os.path.dirname(folder)
        if parent == folder:
            raise FileNotFoundError(f"no window_layout.json in a folder above {program}: build the "
                                    "target vintello_window_layout_json")
        folder = parent


def load(program):
    """The layout of `program`, from the build tree it was built in."""
    with open(os.path.join(build_tree_of(program), "window_layout.json"), encoding="utf-8") as f:
        return Layout(json.load(f))
