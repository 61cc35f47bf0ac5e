// SPDX-License-Identifier: MIT
// XKB's detectable auto-repeat for the program's connection to the X server, and key symbols'
// names.
#include "desktop/x11_keys.h"

#include <QGuiApplication>

// After Qt's headers, which its macros would break.
#include <X11/XKBlib.h>

namespace vintello {

void AskForDetectableKeyRepeat() {
  const auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
}

QString KeySymbolName(quint32 keySymbol) {
  const char* name = XKeysymToString(static_cast<KeySym>(keySymbol));
  return name == nullptr ? QString() : QString::fromLatin1(name);
}

}  // namespace vintello
