#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

// One program per save file. The first start for a file holds a lock named
// after it and listens on a local socket of the same name; a later start
// finds the lock held, asks the running program through the socket to bring
// its pet forward, and ends. Both live in the user's own runtime folder. A
// lock left by a program that was killed names a process that is gone, and
// the next start takes it over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket are made; the user's runtime
    // folder unless a test gives its own.
    explicit SingleInstance(const QString& saveFile, const QString& folder = QString());

    // Takes the lock and listens. False when another program holds the lock;
    // it has then been asked to come forward.
    bool Claim();

signals:
    // A later start for the same file asked for the pet.
    void Called();

private:
    void CallRunning() const;
    void Answer();

    QString name_;  // the socket's path; the lock adds ".lock"
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
