#pragma once

#include <QObject>
#include <QString>

// Tells the user something while the window is out of sight, the way the
// desktop shows such messages. Calls and signals are on the user-interface
// thread.
class TNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows a short message from the pet. It never takes the focus.
    virtual void Notify(const QString& text) = 0;

signals:
    // The user clicked one of the messages.
    void Clicked();
};
