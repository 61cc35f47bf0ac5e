// SPDX-License-Identifier: MIT
// Loading the embedded face and making the labels' fonts.
#include "desktop/label_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include "assets/fonts/label_font.h"
#include "session/window_description.h"

namespace vintello {

bool LoadEmbeddedFont() {
  bool loaded = true;
  for (const std::span<const std::uint8_t> face : LabelFontData) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()),
                                                     static_cast<qsizetype>(face.size()));
    // The call comes before `&& loaded`, so a face Qt rejects does not stop the faces after it
    // from being registered; addApplicationFontFromData gives -1 on failure.
    loaded = QFontDatabase::addApplicationFontFromData(bytes) >= 0 && loaded;
  }
  return loaded;
}

QFont LabelFont(int pixelHeight, int weight) {
  QFont font;
  font.setFamilies({QString::fromUtf8(LabelFontFace), QString::fromLatin1(EmbeddedFontFamily)});
  font.setPixelSize(pixelHeight);
  // Qt 6 weights use the same 100 to 900 scale, so 400 and 700 pass straight through as
  // QFont::Normal and QFont::Bold.
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

}  // namespace vintello
