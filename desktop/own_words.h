// SPDX-License-Identifier: MIT
// The program's own words, which the window's description does not give, in the system's language.
#pragma once

#include <QLocale>
#include <QString>

namespace vintello {

enum class OwnWord {
  Close,  // the drawn frame's close button, as screen readers name it
};

// English when the system's first language for the user interface is English, Chinese otherwise,
// as the window's own texts are.
QString OwnWords(OwnWord word, const QLocale& locale = QLocale::system());

}  // namespace vintello
