// SPDX-License-Identifier: MIT
// The accessibility test cases; kept apart so that moc reads Qt's headers only.
#pragma once

#include <QObject>

namespace vintello {

// Qt Test runs every private slot as one test case, in the order declared here; Q_OBJECT lets moc
// list them.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // A slot ending in _data builds the table of rows that QTest feeds, one row at a time, to the
  // slot of the same name without the suffix.
  void controlsAreNamed_data();
  void controlsAreNamed();
  void numbersAreReadWithTheirCaptions_data();
  void numbersAreReadWithTheirCaptions();
  void changesAreReadBack_data();
  void changesAreReadBack();
  void theButtonCanBePressedByAScreenReader();
  void numbersAreLabelledByTheirCaptions_data();
  void numbersAreLabelledByTheirCaptions();
  void theTilesAreTheBoardsChildrenInBoardOrder();
  void theTileAtAPointIsTheOneAPressThereReaches();
  void aTileActionIsOnePress();
  void aShortGamePlayedByTileActionsOnly();
  void theCurrentTileHasTheFocusWhileTheBoardHasIt();
  void theGamesNewsIsTheWindowsNotification();
  void theBoardsKeysAreDescribedByTheTileFocusedOnTheWayIn();
  void theBoardsDescriptionNamesTheKeys();
};

}  // namespace vintello
