// SPDX-License-Identifier: MIT
// The main window as screen readers meet it: a frame titled by the window's caption, and the
// game's news, spoken as it happens.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <array>

namespace vintello {

// What the game has just told: a notification that readers speak when it is shown, whatever has
// the focus. It is never on screen, so a reader's review of the window passes it by.
class AccessibleNews final : public QAccessibleInterface {
 public:
  explicit AccessibleNews(QWidget* window) : window_(window) {}

  void Show(const QString& text) {
    text_ = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.isNull() ? nullptr : window_->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return window_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(window_.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = window_.isNull() || !window_->isVisible();
    return state;
  }
  QRect rect() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
};

// The main window: a frame titled by the window's caption, whose last child is the game's news.
class AccessibleWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {
    for (QAccessible::Id& id : news_) {
      id = QAccessible::registerAccessibleInterface(new AccessibleNews(window));
    }
  }
  ~AccessibleWindow() override {
    for (const QAccessible::Id id : news_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    return index == QAccessibleWidget::childCount() ? LatestNews()
                                                    : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child == LatestNews() ? QAccessibleWidget::childCount()
                                 : QAccessibleWidget::indexOfChild(child);
  }

  // A reader reads the notification's name only when it comes to the event, which may be after
  // the next news: each piece of news takes the next notification in turn, keeping its words.
  void Announce(const QString& text) {
    latest_ = (latest_ + 1) % news_.size();
    static_cast<AccessibleNews*>(LatestNews())->Show(text);
  }

 private:
  QAccessibleInterface* LatestNews() const {
    return QAccessible::accessibleInterface(news_[latest_]);
  }

  std::array<QAccessible::Id, 4> news_{};
  std::size_t latest_ = 0;
};

}  // namespace vintello
