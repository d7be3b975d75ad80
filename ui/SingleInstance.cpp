#include "ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// The running program listens right after taking the lock, before its
// windows are made; a start that comes in between waits this long for it.
constexpr int kListenWaitMs = 3000;
constexpr int kRetryMs = 50;

// One name per save file: its full path with links resolved, hashed so that
// the name stays short and plain. The links are resolved in the deepest
// folder that exists, which a first save may make deeper, not in the file:
// the name must be the same before and after the file and its folders exist.
QString NameFor(const QString& saveFile) {
    QString existing = QFileInfo(saveFile).absolutePath();
    QString rest = QFileInfo(saveFile).fileName();
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
        rest = QFileInfo(existing).fileName() + u'/' + rest;
        existing = QFileInfo(existing).absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString path = (canonical.isEmpty() ? existing : canonical) + u'/' + rest;
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("pukhlyonysh-") + QString::fromLatin1(hash);
}

QString RuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace

SingleInstance::SingleInstance(const QString& saveFile, const QString& folder)
    : name_(QDir(folder.isEmpty() ? RuntimeFolder() : folder).filePath(NameFor(saveFile))) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
}

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(name_ + QStringLiteral(".lock"));
    // The lock is held for the whole run: never stale by its age, only when
    // the process it names is gone.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            CallRunning();
            return false;
        }
        // No lock can be made here (no runtime folder): the pet runs unguarded
        // rather than not at all.
        return true;
    }
    // A socket left by a killed program is in the way; the lock says it is not in use.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    return true;
}

void SingleInstance::CallRunning() const {
    const QDeadlineTimer deadline(kListenWaitMs);
    QLocalSocket socket;
    while (!deadline.hasExpired()) {
        socket.connectToServer(name_);
        // The connection is the whole message.
        if (socket.waitForConnected(kRetryMs)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::Answer() {
    while (QLocalSocket* caller = server_.nextPendingConnection()) {
        caller->deleteLater();
        emit Called();
    }
}
