/*
 * Declares the data and the D-Bus interface through which a panel sees the pet's tray item. The
 * panel reads the properties, which come from constants, the tray's current look or pictures
 * prepared beforehand. When the look changes, the tray calls IconChanged or ToolTipChanged, whose
 * signals make the panel read again. Presses come back as slot calls and are passed on as the
 * tray's own signal.
 */
#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>

// One picture of an icon as the protocol carries it: ARGB32, big-endian.
struct SniPixmap {
    int width = 0;
    int height = 0;
    // Four bytes a pixel, rows from the top without padding: width * height * 4 in all.
    QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

// The protocol fixes the order of these fields; the streaming operators write and read them in the
// same order.
struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString description;
};

// Qt must know these types before they can serve as property values on the bus.
Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

// The icon's pictures at the sides a panel is likely to want.
SniPixmaps SniPixmapsOf(const QIcon& icon);

class StatusNotifierTray;

// The org.kde.StatusNotifierItem interface of the pet's item: what the panel
// reads, and the presses it reports.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(SniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ IconName)
    Q_PROPERTY(SniPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ IconName)
    Q_PROPERTY(SniPixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ IconName)
    Q_PROPERTY(SniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)

public:
    // The tray is also the adaptor's parent, so it owns the adaptor and outlives it.
    explicit StatusNotifierItemAdaptor(StatusNotifierTray* tray);

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return QStringLiteral("pukhlyonysh"); }
    QString Title() const;
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    // Empty, which leaves the panel to use the pictures; the overlay and attention names share
    // this getter.
    QString IconName() const { return {}; }
    // Hands out the pictures kept by the last IconChanged, so that a read does not render the icon
    // again.
    SniPixmaps IconPixmap() const { return pixmaps_; }
    SniPixmaps NoPixmaps() const { return {}; }
    SniToolTip ToolTip() const;
    // False tells the panel that a press should activate the item, not open a menu.
    bool ItemIsMenu() const { return false; }
    QDBusObjectPath Menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

    // Tells the panel what changed since it last read.
    void IconChanged(const QIcon& icon);
    void ToolTipChanged();

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierTray* tray_;
    // Empty until the first IconChanged.
    SniPixmaps pixmaps_;
};
