// SPDX-License-Identifier: MIT
// Keys asked of the screen readers' registry before the window gets them.
#include "desktop/reader_first_keys.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <algorithm>

#include "desktop/x11_keys.h"

namespace vintello {

namespace {

// The registry's address and method, as AT-SPI names them.
constexpr char RegistryService[] = "org.a11y.atspi.Registry";
constexpr char RegistryPath[] = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr char RegistryInterface[] = "org.a11y.atspi.DeviceEventController";
constexpr char ConnectionName[] = "vintello-reader-first-keys";

// AT-SPI's kinds of key event and modifier bits.
constexpr unsigned KeyPressed = 0;
constexpr unsigned KeyReleased = 1;
constexpr int ShiftBit = 1 << 0;
constexpr int ControlBit = 1 << 2;
constexpr int AltBit = 1 << 3;
constexpr int MetaBit = 1 << 4;

// The accessibility bus's address: the environment's, or the one the session bus knows.
QString AccessibilityBusAddress() {
  if (const QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS"); !address.isEmpty()) {
    return address;
  }
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
  const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 2000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().constFirst().toString();
}

// What readers match a key by: the character it types, or the name of its key symbol.
QString KeyString(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.size() == 1 && text.at(0).isPrint()) return text;
  const QString name = KeySymbolName(key.nativeVirtualKey());
  return name.isEmpty() ? text : name;
}

int ModifierBits(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers();
  return (held.testFlag(Qt::ShiftModifier) ? ShiftBit : 0) |
         (held.testFlag(Qt::ControlModifier) ? ControlBit : 0) |
         (held.testFlag(Qt::AltModifier) ? AltBit : 0) |
         (held.testFlag(Qt::MetaModifier) ? MetaBit : 0);
}

// The registry's question for one key: does any reader consume it?
QDBusMessage NotifyListeners(const QKeyEvent& key) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QString::fromLatin1(RegistryService), QString::fromLatin1(RegistryPath),
      QString::fromLatin1(RegistryInterface), QStringLiteral("NotifyListenersSync"));
  const QString string = KeyString(key);
  QDBusArgument event;
  event.beginStructure();
  event << (key.type() == QEvent::KeyPress ? KeyPressed : KeyReleased)
        << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode())
        << ModifierBits(key) << static_cast<int>(QDateTime::currentMSecsSinceEpoch()) << string
        << (string.size() == 1 && key.text() == string);
  event.endStructure();
  message.setArguments({QVariant::fromValue(event)});
  return message;
}

}  // namespace

bool ReaderFirstKeys::Hold(QObject* receiver, QEvent* event) {
  // The system hands keys to the window, which hands them to the widget with the focus; a key
  // delivered from here is no longer spontaneous, and passes.
  if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
      !event->spontaneous() || !receiver->isWindowType() || !QAccessible::isActive()) {
    return false;
  }
  QDBusConnection* registry = Registry();
  // A key that comes while others wait queues behind them, even if it cannot be asked.
  if (registry == nullptr && held_.empty()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const std::uint64_t number = nextNumber_++;
  held_.push_back({number, receiver, std::unique_ptr<QKeyEvent>(key.clone())});
  if (registry == nullptr) {
    Answered(number, false);
    return true;
  }
  auto* watcher =
      new QDBusPendingCallWatcher(registry->asyncCall(NotifyListeners(key), ReplyTimeoutMs), this);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                   [this, number](QDBusPendingCallWatcher* call) {
                     const QDBusPendingReply<bool> reply = *call;
                     Answered(number, !reply.isError() && reply.value());
                     call->deleteLater();
                   });
  return true;
}

QDBusConnection* ReaderFirstKeys::Registry() {
  if (!registry_) {
    registry_ = QDBusConnection::connectToBus(AccessibilityBusAddress(),
                                              QString::fromLatin1(ConnectionName));
  }
  if (registry_->isConnected()) return &*registry_;
  // Asked again with the next key: the bus may come back.
  registry_.reset();
  QDBusConnection::disconnectFromBus(QString::fromLatin1(ConnectionName));
  return nullptr;
}

void ReaderFirstKeys::Answered(std::uint64_t number, bool taken) {
  const auto key = std::find_if(held_.begin(), held_.end(),
                                [number](const HeldKey& held) { return held.number == number; });
  if (key == held_.end()) return;
  key->answered = true;
  key->taken = taken;
  DeliverAnswered();
}

void ReaderFirstKeys::DeliverAnswered() {
  while (!held_.empty() && held_.front().answered) {
    HeldKey key = std::move(held_.front());
    held_.pop_front();
    if (!key.taken && !key.receiver.isNull()) {
      QCoreApplication::sendEvent(key.receiver.data(), key.key.get());
    }
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  if (readerFirstKeys_.Hold(receiver, event)) return true;
  return QApplication::notify(receiver, event);
}

}  // namespace vintello
