/*
 * Shows the pet's icon in a StatusNotifier panel over the session bus. The tray watches the owner
 * of the watcher service and reports the panel's coming and going. Show stores the look, exports
 * the object and its service name once, and then registers that name with the watcher. The adaptor
 * reads the stored look, so look_ must be set before any change is announced.
 */
#include "ui/StatusNotifierTray.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>

#include "ui/StatusNotifierItemAdaptor.h"
#include "ui/art/PetIcon.h"

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher given only a service name looks for the item at this path.
const QString kItemPath = QStringLiteral("/StatusNotifierItem");

// The first line is the title and the rest the description: "Pet\nHungry" gives "Pet" and
// "Hungry".
QString TitleOf(const QString& toolTip) {
    return toolTip.section(u'\n', 0, 0);
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

SniPixmaps SniPixmapsOf(const QIcon& icon) {
    SniPixmaps pixmaps;
    for (const int side : kOfferedSides) {
        // A pixmap can differ in size from the side asked for, so the sizes below come from the
        // image. ARGB32 has colours not premultiplied by alpha.
        const QImage image =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        SniPixmap pixmap{image.width(), image.height(), {}};
        // A 22 by 22 image takes 22 * 22 * 4 = 1936 bytes.
        pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            // Each row is fetched by itself and its pixels put in network order: 0xff102030
            // becomes the bytes ff 10 20 30.
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                *out++ = qToBigEndian<quint32>(row[x]);
            }
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierTray* tray)
    : QDBusAbstractAdaptor(tray), tray_(tray) {
    // The adaptor emits its signals itself; none are relayed from the tray.
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::Title() const {
    return TitleOf(tray_->look_.toolTip);
}

SniToolTip StatusNotifierItemAdaptor::ToolTip() const {
    const QString& text = tray_->look_.toolTip;
    return {QString(), {}, TitleOf(text), text.section(u'\n', 1)};
}

void StatusNotifierItemAdaptor::IconChanged(const QIcon& icon) {
    // Replaced before the signal, because the panel answers it by reading IconPixmap.
    pixmaps_ = SniPixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItemAdaptor::ToolTipChanged() {
    emit NewToolTip();
}

void StatusNotifierItemAdaptor::Activate(int, int) {
    emit tray_->Activated();
}

// The right button shows the window too: the pet has no menu.
void StatusNotifierItemAdaptor::ContextMenu(int, int) {
    emit tray_->Activated();
}

void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}

// Does nothing, but its presence lets a panel's call succeed.
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

StatusNotifierTray::StatusNotifierTray(QDBusConnection bus)
    : bus_(bus),
      watcher_(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-1")
                       .arg(QCoreApplication::applicationPid())) {
    // The bus can only marshal these types once they are registered, so this comes before the item
    // is exported.
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
    adaptor_ = new StatusNotifierItemAdaptor(this);
    // Connected before the presence is asked for, so that a change in between is not missed.
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &StatusNotifierTray::OwnerChanged);
    if (bus_.isConnected() && bus_.interface() != nullptr) {
        present_ = bus_.interface()->isServiceRegistered(kWatcherService);
    }
}

StatusNotifierTray::~StatusNotifierTray() {
    if (exported_) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(kItemPath);
    }
}

void StatusNotifierTray::OwnerChanged(const QString&, const QString& oldOwner,
                                      const QString& newOwner) {
    const bool had = present_;
    present_ = !newOwner.isEmpty();
    // A watcher replaced by another, old owner ":1.5" and new ":1.9", counts as appearing again,
    // since the new one does not know the item. If the constructor already found the watcher, a
    // late notice with an empty old owner stays silent.
    if (present_ && (!had || !oldOwner.isEmpty())) {
        emit Appeared();
    } else if (!present_ && had) {
        emit Vanished();
    }
}

bool StatusNotifierTray::Export() {
    if (exported_) {
        return true;
    }
    // The object comes first, so that whoever sees the name finds the item behind it.
    exported_ = bus_.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors) &&
                bus_.registerService(serviceName_);
    return exported_;
}

void StatusNotifierTray::Show(const TrayLook& look) {
    look_ = look;
    if (!Export()) {
        return;
    }
    // The pictures must be ready before the registration, which makes the panel read them.
    adaptor_->IconChanged(look_.icon);
    adaptor_->ToolTipChanged();
    QDBusMessage registration =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    registration << serviceName_;
    // Sent without waiting for the reply, so a slow watcher does not hold up the window.
    bus_.asyncCall(registration);
}

void StatusNotifierTray::Update(const TrayLook& look) {
    // Compared before look_ is overwritten. Copies of one icon share a cache key, so passing the
    // same icon again renders and sends nothing.
    const bool iconChanged = look.icon.cacheKey() != look_.icon.cacheKey();
    const bool toolTipChanged = look.toolTip != look_.toolTip;
    look_ = look;
    // Before the export the new look is only stored.
    if (!exported_) {
        return;
    }
    if (iconChanged) {
        adaptor_->IconChanged(look_.icon);
    }
    if (toolTipChanged) {
        adaptor_->ToolTipChanged();
    }
}

// The object and its name stay on the bus until the destructor removes them.
void StatusNotifierTray::Withdraw() {}
