// SPDX-License-Identifier: MIT
// Writes the window's description as JSON, as the page reads it, to the file named on the command
// line: the scripts and browser tests take the places of the controls and the board's grid from
// there instead of writing them again.
#include <fstream>
#include <iostream>

#include "assets/fonts/label_font.h"
#include "web/layout_json.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: vintello_window_layout FILE\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  out << vintello::WindowLayoutJson(vintello::LabelFontFiles) << '\n';
  return out ? 0 : 1;
}
