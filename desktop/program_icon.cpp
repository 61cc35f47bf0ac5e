// SPDX-License-Identifier: MIT
// Reading the embedded icon.
#include "desktop/program_icon.h"

#include <QByteArray>
#include <QPixmap>

#include "assets/window_icon.h"

namespace vintello {

QImage ProgramIconImage() {
  // fromRawData wraps the embedded bytes without copying them, and fromData decodes them as PNG
  // before this returns.
  return QImage::fromData(
      QByteArray::fromRawData(reinterpret_cast<const char*>(WindowIconPicture.data()),
                              static_cast<qsizetype>(WindowIconPicture.size())),
      "PNG");
}

QIcon ProgramIcon() {
  const QImage image = ProgramIconImage();
  // A picture that does not decode gives an empty QIcon rather than one built from a null pixmap.
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace vintello
