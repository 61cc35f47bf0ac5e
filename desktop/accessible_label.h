// SPDX-License-Identifier: MIT
// The window's labels as screen readers meet them.
#pragma once

#include <QAccessibleWidget>
#include <array>

#include "desktop/label.h"
#include "session/window_description.h"

namespace vintello {

// Each number and the caption that stands above it and says what it counts.
struct CaptionedNumber {
  ControlName number;
  ControlName caption;
};
constexpr std::array<CaptionedNumber, 2> CaptionedNumbers{{
    {ControlName::标签1, ControlName::标签4},  // the water
    {ControlName::标签3, ControlName::标签2},  // the level
}};

// A label as static text whose name is what it shows, unless it has a name of its own. A label
// that shows a number says its caption with it ("剩余水: 9") and is labelled by the caption, so a
// reader's ordinary commands read the number with what it counts. It offers no value: Qt's bridge
// would add actions to raise and lower it, and readers do not read a label's value.
class AccessibleLabel final : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    if (!label().accessibleName().isEmpty()) return label().accessibleName();
    if (const Label* caption = CaptionOfThisNumber()) {
      return caption->caption() + u' ' + label().caption();
    }
    return label().caption();
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    for (const CaptionedNumber& pair : CaptionedNumbers) {
      // Qt's relations say what the other one is to this one: the caption is the number's label,
      // the number is labelled by the caption.
      if (Is(pair.number) && (match & QAccessible::Label)) {
        Add(found, Sibling(pair.caption), QAccessible::Label);
      }
      if (Is(pair.caption) && (match & QAccessible::Labelled)) {
        Add(found, Sibling(pair.number), QAccessible::Labelled);
      }
    }
    return found;
  }

 private:
  const Label& label() const { return *static_cast<const Label*>(widget()); }
  bool Is(ControlName name) const {
    return label().objectName() == QString::fromUtf8(DescriptionOf(name).name);
  }
  // The window's label of that name; null before the window has made it.
  const Label* Sibling(ControlName name) const {
    const QWidget* window = label().parentWidget();
    if (window == nullptr) return nullptr;
    return dynamic_cast<const Label*>(window->findChild<QWidget*>(
        QString::fromUtf8(DescriptionOf(name).name), Qt::FindDirectChildrenOnly));
  }
  const Label* CaptionOfThisNumber() const {
    for (const CaptionedNumber& pair : CaptionedNumbers) {
      if (Is(pair.number)) return Sibling(pair.caption);
    }
    return nullptr;
  }
  static void Add(QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& relations,
                  const Label* other, QAccessible::Relation relation) {
    if (other == nullptr) return;
    if (QAccessibleInterface* partner =
            QAccessible::queryAccessibleInterface(const_cast<Label*>(other))) {
      relations.append({partner, relation});
    }
  }
};

}  // namespace vintello
