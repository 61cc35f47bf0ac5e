// SPDX-License-Identifier: MIT
// The table of the program's own words in Chinese and English.
#include "desktop/own_words.h"

#include <QStringList>

namespace vintello {

namespace {

struct Wording {
  OwnWord word;
  const char* chinese;
  const char* english;
};

constexpr Wording Wordings[] = {
    {OwnWord::Close, "关闭", "Close"},
};

bool AsksForEnglish(const QLocale& locale) {
  // uiLanguages() lists LANGUAGE's choices before the locale's own language.
  const QStringList languages = locale.uiLanguages();
  const QString first = languages.isEmpty() ? locale.name() : languages.first();
  return first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
         first.startsWith(QLatin1String("en_"));
}

}  // namespace

QString OwnWords(OwnWord word, const QLocale& locale) {
  for (const Wording& wording : Wordings) {
    if (wording.word != word) continue;
    return QString::fromUtf8(AsksForEnglish(locale) ? wording.english : wording.chinese);
  }
  return {};
}

}  // namespace vintello
