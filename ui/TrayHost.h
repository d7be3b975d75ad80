#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

// What the notification area shows of the pet.
struct TrayLook {
    QIcon icon;
    QString toolTip;  // first line a title, the rest the description
};

// One kind of notification area on the desktop: it watches for its host to
// come and go and, while one is there, holds the pet's icon in it. Every call
// and signal is on the user-interface thread; nothing here runs on a timer.
class TrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a host of this kind is there now.
    virtual bool Present() const = 0;

    // Puts the icon into the present host. Called once for each appearance.
    virtual void Show(const TrayLook& look) = 0;
    // Changes the look of the icon shown.
    virtual void Update(const TrayLook& look) = 0;
    // Takes the icon out, when another kind of host takes over.
    virtual void Withdraw() = 0;

    // Where the icon is on the screen, when the host says so.
    virtual QRect IconGeometry() const { return {}; }

signals:
    // A host appeared, or a new one replaced the one there (Appeared alone).
    void Appeared();
    void Vanished();
    // A left or right press on the icon.
    void Activated();
};
