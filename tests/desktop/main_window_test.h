// SPDX-License-Identifier: MIT
// The main window's test cases; kept apart so that moc reads Qt's headers only.
#pragma once

#include <QObject>

namespace vintello {

// Each private slot is one test case, which QTest::qExec runs in declaration order. A slot ending
// in _data fills a table of rows, and the slot with the same name minus the suffix then runs once
// for each row.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAreCreatedInTableOrder();
  // The rows added here are read back in controlGeometry with QFETCH by column name and type. A
  // column that is renamed or retyped must therefore change in both slots, and the same holds for
  // every other _data pair below.
  void controlGeometry_data();
  void controlGeometry();
  void windowHasOnlyTheCloseButtonAndFixedOuterSize();
  void labelLooks_data();
  void labelLooks();
  void captionsAfterCreation_data();
  void captionsAfterCreation();
  void escape_data();
  void escape();
  void enterAndF1DoNothing_data();
  void enterAndF1DoNothing();
  void boardKeys_data();
  void boardKeys();
  void ringMarksTheCurrentTile();
  void tabMovesBetweenButtonAndStage();
  void grabShowsOneSurface_data();
  void grabShowsOneSurface();
  void faceColourFollowsThePalette();
  void labelInkIsPlacedAndColoured_data();
  void labelInkIsPlacedAndColoured();
  void tooWideCaptionIsCutNotWrapped_data();
  void tooWideCaptionIsCutNotWrapped();
  void pressesReachTiles_data();
  void pressesReachTiles();
  void timerRunsOnlyWhileDropletsMove();
  void firstStepComes25MsAfterAPressAlsoAfterIdling();
  void eachStartAndEachLevelDrawsItsOwnBoard();
  void onlyChangedAreasAreRepainted();
  void restartButtonStartsOver();
  void textsNeedNoInstalledFont_data();
  void textsNeedNoInstalledFont();
  void embeddedFontCoversEveryText_data();
  void embeddedFontCoversEveryText();
  void normalWeightLabelsAreNotDrawnBold_data();
  void normalWeightLabelsAreNotDrawnBold();
  void buttonKeepsThePlatformFont();
};

}  // namespace vintello
