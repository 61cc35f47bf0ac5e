// SPDX-License-Identifier: MIT
// A screen reader hears every key before the program does, as in every GTK and Qt program: its
// commands, its learn mode and its way out of learn mode (Esc) are its own, and only the keys it
// lets pass reach the window.
#pragma once

#include <QApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace vintello {

// Hands each key that the system sends to a window to the screen readers' registry first, and
// delivers it once the registry says that no reader took it, in the order the keys came.
//
// Qt's own bridge does the same from an application event filter, but under load it fails a
// reader: it gives up on a reply after 100 ms and then delivers every key it holds, and the
// replies that come later are taken for the following keys, so keys that the reader claimed
// (Orca's keypad, its learn mode) reach the board. Here each key waits for its own reply, long
// enough for a busy machine; a key whose question cannot be asked, or that gets no answer in
// time, goes to the window, so that the keyboard never dies with the reader.
class ReaderFirstKeys final : public QObject {
 public:
  // How long a key waits for the registry, which waits for the readers. Measured with Orca at a
  // load of 9 on two cores, one second was not always enough.
  static constexpr int ReplyTimeoutMs = 5000;

  using QObject::QObject;

  // Called for each event before anything else sees it. True: the event is a key on its way to a
  // window while a reader may listen, and is held until the readers have seen it.
  bool Hold(QObject* receiver, QEvent* event);

 private:
  struct HeldKey {
    std::uint64_t number;
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
    bool answered = false;
    bool taken = false;  // a reader consumed it
  };

  // Null when the accessibility bus cannot be reached.
  QDBusConnection* Registry();
  void Answered(std::uint64_t number, bool taken);
  // Delivers the keys at the front of the line that have their answer.
  void DeliverAnswered();

  std::deque<HeldKey> held_;
  std::uint64_t nextNumber_ = 0;
  std::optional<QDBusConnection> registry_;
};

// The program's application: keys go to screen readers first (ReaderFirstKeys).
class Application final : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  ReaderFirstKeys readerFirstKeys_;
};

}  // namespace vintello
