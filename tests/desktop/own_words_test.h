// SPDX-License-Identifier: MIT
// The own-words test cases; kept apart so that moc reads Qt's headers only.
#pragma once

#include <QObject>

namespace vintello {

class OwnWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void closeButtonIsNamedInTheSystemsLanguage_data();
  void closeButtonIsNamedInTheSystemsLanguage();
};

}  // namespace vintello
