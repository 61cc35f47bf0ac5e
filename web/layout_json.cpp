// SPDX-License-Identifier: MIT
// Writing the window's description as JSON.
#include "web/layout_json.h"

#include <cstdio>

#include "session/tile_names.h"
#include "session/window_description.h"

namespace vintello {

namespace {

// The name the page gets for each control kind; "unknown" is returned only for a value outside the
// four listed.
std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::PushButton:
      return "button";
    case ControlKind::AnimationObject:
      return "template";
    case ControlKind::AnimationBox:
      return "stage";
  }
  return "unknown";
}

// Eight bytes hold '#', six lowercase hex digits and the terminator: red 255, green 128 and blue 0
// give "#ff8000".
std::string CssColour(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
  return text;
}

// Keys are written in a fixed order, and the name and text go through JsonString so that quotes
// and control characters in them stay valid JSON.
std::string ControlJson(const ControlDescription& c) {
  std::string json =
      "{\"name\":" + JsonString(c.name) + ",\"kind\":\"" + std::string(KindName(c.kind)) + "\"" +
      ",\"left\":" + std::to_string(c.place.left) + ",\"top\":" + std::to_string(c.place.top) +
      ",\"width\":" + std::to_string(c.place.width) +
      ",\"height\":" + std::to_string(c.place.height) +
      ",\"visible\":" + (c.visible ? "true" : "false") +
      ",\"tabStop\":" + (c.tabStop ? "true" : "false") + ",\"text\":" + JsonString(c.text);
  // Only labels get font, colour and alignment fields; any alignment other than Left is written as
  // "centre".
  if (c.kind == ControlKind::Label) {
    json += ",\"fontPixelHeight\":" + std::to_string(c.fontPixelHeight) +
            ",\"fontWeight\":" + std::to_string(c.fontWeight) + ",\"textColour\":\"" +
            CssColour(c.textColour) + "\"" + ",\"alignment\":\"" +
            (c.alignment == TextAlignment::Left ? "left" : "centre") + "\"";
  }
  return json + "}";
}

std::string FocusRingJson() {
  // The ring's line width, then one CSS colour string per line, in the order of
  // BoardFocusRing.lines.
  std::string json = "{\"lineWidth\":" + std::to_string(BoardFocusRing.lineWidth) + ",\"lines\":[";
  for (std::size_t i = 0; i < BoardFocusRing.lines.size(); ++i) {
    if (i > 0) json += ',';
    // Appended piece by piece: GCC 12 takes "\"" + a temporary string for an overlapping copy.
    json += '"';
    json += CssColour(BoardFocusRing.lines[i]);
    json += '"';
  }
  return json + "]}";
}

// The board as screen readers find it: a grid of rows of tiles, `pitch` stage pixels apart.
std::string BoardJson() {
  // Rows, columns and pitch are written as plain numbers, and the name and description as escaped
  // strings.
  return "{\"name\":" + JsonString(BoardReaderTexts.name) +
         ",\"description\":" + JsonString(BoardReaderTexts.description) +
         ",\"rows\":" + std::to_string(TileRow(CellCount)) +
         ",\"columns\":" + std::to_string(TileColumn(CellCount)) +
         ",\"pitch\":" + std::to_string(TilePitch()) + "}";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    // Compared as unsigned, bytes from 0x80 up are not mistaken for control characters and are
    // copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      // Seven chars fit a backslash, 'u', four hex digits and the terminator.
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// The top-level object is built in one fixed key order; the font list and the controls come last
// because they are built by the loops below.
std::string WindowLayoutJson(std::span<const LabelFontFile> labelFonts) {
  std::string json = "{\"caption\":" + JsonString(MainWindowDescription.caption) +
                     ",\"outerWidth\":" + std::to_string(MainWindowDescription.outerWidth) +
                     ",\"outerHeight\":" + std::to_string(MainWindowDescription.outerHeight) +
                     ",\"labelFontFace\":" + JsonString(LabelFontFace) +
                     ",\"embeddedFontFamily\":" + JsonString(EmbeddedFontFamily) +
                     ",\"focusRing\":" + FocusRingJson() + ",\"board\":" + BoardJson() +
                     ",\"labelFonts\":[";
  // A comma goes before every entry but the first; an empty span gives "labelFonts":[].
  for (std::size_t i = 0; i < labelFonts.size(); ++i) {
    if (i > 0) json += ',';
    json += "{\"file\":" + JsonString(labelFonts[i].name) +
            ",\"weight\":" + std::to_string(labelFonts[i].weight) + "}";
  }
  json += "],\"controls\":[";
  bool first = true;
  // Controls appear in the order of MainWindowControls, each as the object ControlJson builds.
  for (const ControlDescription& control : MainWindowControls) {
    if (!first) json += ',';
    first = false;
    json += ControlJson(control);
  }
  return json + "]}";
}

}  // namespace vintello
