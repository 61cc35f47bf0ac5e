// SPDX-License-Identifier: MIT
// The program's own words follow the system's language: English when it asks for English first,
// Chinese otherwise. Qt reads the system's language once per process, so each case runs this
// program again in that environment and reads the drawn frame's close button there.
#include "tests/desktop/own_words_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>
#include <cstdio>

#include "desktop/drawn_frame.h"

namespace vintello {

namespace {

// Set in the environment of the program run again for one case.
constexpr char ChildVariable[] = "VINTELLO_PRINT_CLOSE_NAME";

// What the case's run prints: the accessible name of the drawn frame's one button.
int PrintCloseButtonName(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget content;
  const DrawnFrame frame(content);
  const auto buttons = frame.findChildren<QAbstractButton*>();
  if (buttons.size() != 1) return 1;
  std::fputs(buttons.first()->accessibleName().toUtf8().constData(), stdout);
  return 0;
}

}  // namespace

void OwnWordsTest::closeButtonIsNamedInTheSystemsLanguage_data() {
  QTest::addColumn<QString>("lang");
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("name");
  QTest::newRow("en_US") << "en_US.UTF-8"
                         << ""
                         << "Close";
  QTest::newRow("en_GB") << "en_GB.UTF-8"
                         << ""
                         << "Close";
  QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                         << ""
                         << "关闭";
  QTest::newRow("zh_TW") << "zh_TW.UTF-8"
                         << ""
                         << "关闭";
  // Neither: Chinese, as the window is.
  QTest::newRow("fr_FR") << "fr_FR.UTF-8"
                         << ""
                         << "关闭";
  QTest::newRow("C") << "C"
                     << ""
                     << "关闭";
  // LANGUAGE names the languages for messages before LANG's.
  QTest::newRow("en_US, LANGUAGE zh_CN") << "en_US.UTF-8"
                                         << "zh_CN:en"
                                         << "关闭";
  QTest::newRow("zh_CN, LANGUAGE en_US") << "zh_CN.UTF-8"
                                         << "en_US:zh"
                                         << "Close";
}

void OwnWordsTest::closeButtonIsNamedInTheSystemsLanguage() {
  QFETCH(QString, lang);
  QFETCH(QString, language);
  QFETCH(QString, name);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
    environment.remove(QString::fromLatin1(variable));
  }
  environment.insert(QStringLiteral("LANG"), lang);
  if (!language.isEmpty()) environment.insert(QStringLiteral("LANGUAGE"), language);
  environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {});
  QVERIFY2(child.waitForFinished(60000), "the run for the case did not end");
  QCOMPARE(child.exitCode(), 0);
  QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), name);
}

}  // namespace vintello

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet(vintello::ChildVariable)) {
    return vintello::PrintCloseButtonName(argc, argv);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vintello::OwnWordsTest test;
  return QTest::qExec(&test, argc, argv);
}
