/*
 * Sends each message to the notification service without waiting, and pops its own balloon when
 * the bus is not connected or the call fails. The server's id arrives later in the reply; it is
 * kept so that the next message can replace this one and a click can be matched to it. Both routes
 * end in the same Clicked signal.
 */
#include "ui/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>

#include "ui/ErrorMessage.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kDefaultAction = QStringLiteral("default");
// A uchar, so the hint travels as a D-Bus byte; an int would go out as another type.
constexpr uchar kNormalUrgency = 1;
constexpr int kServerDecidesTimeout = -1;

}  // namespace

DesktopNotifier::DesktopNotifier(std::function<QRect()> iconPlace, QDBusConnection bus)
    : iconPlace_(std::move(iconPlace)), bus_(bus) {
    if (bus_.isConnected()) {
        bus_.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                     SLOT(ActionInvoked(uint, QString)));
        bus_.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                     SLOT(NotificationClosed(uint, uint)));
    }
}

void DesktopNotifier::Notify(const QString& text) {
    if (!bus_.isConnected()) {
        PopBalloon(text);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), QStringLiteral("pukhlyonysh")},
        {QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency)},
    };
    // One message at a time: a new one takes the place of the last, if it is still up.
    const uint replaces = shown_.contains(last_) ? last_ : 0u;
    call << kApplicationTitle << replaces << QStringLiteral("pukhlyonysh") << kApplicationTitle
         << text << QStringList{kDefaultAction, QStringLiteral("Показать")} << hints
         << kServerDecidesTimeout;
    auto* reply = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The text is copied into the handler because the caller's string may be gone when the reply
    // comes.
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, text](auto* watcher) {
        const QDBusPendingReply<uint> id = *watcher;
        watcher->deleteLater();
        if (id.isError()) {
            PopBalloon(text);
        } else {
            last_ = id.value();
            shown_.insert(last_);
        }
    });
}

// Servers report a click on the message as its default action; the pet offers
// no other.
void DesktopNotifier::ActionInvoked(uint id, const QString&) {
    // The service's signals can concern other programs' messages, so only ids in the set count.
    if (shown_.contains(id)) {
        emit Clicked();
    }
}

// Once the last message has closed, its id no longer matches, so the next one goes out with 0 and
// replaces nothing.
void DesktopNotifier::NotificationClosed(uint id, uint) {
    shown_.remove(id);
}

void DesktopNotifier::PopBalloon(const QString& text) {
    if (balloon_ == nullptr) {
        balloon_ = std::make_unique<TrayBalloon>();
        connect(balloon_.get(), &TrayBalloon::Clicked, this, &TNotifier::Clicked);
    }
    // The place is asked anew at every pop, since the icon may have moved.
    balloon_->Pop(kApplicationTitle, text, iconPlace_());
}
