#include "app/single_instance.h"

#include "gui/kit/progress.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QMetaMethod>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <unistd.h>
#include <cstring>

CSingleInstanceChannel::CSingleInstanceChannel(const QString& key, const QString& lockFolder, QObject* parent)
    : QObject(parent)
{
    // The segment's name carries the user and the folder of the lock file: the
    // instances of one user and settings folder meet, and another user's instance,
    // or one that runs on another settings folder (another home), is neither reached
    // nor blocking. Without the folder two such owners would both re-use one segment
    // and take each other's messages.
    const QByteArray folder = QDir(lockFolder).absolutePath().toUtf8();
    m_sharedMemory.setKey(key + QStringLiteral("_u") + QString::number(::getuid()) + QLatin1Char('_') +
                          QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12)));

    QDir().mkpath(lockFolder);
    m_pLock = std::make_unique<QLockFile>(QDir(lockFolder).filePath(key + QStringLiteral(".lock")));
    // A lock whose process is gone is stale at once; a live owner keeps it for good.
    m_pLock->setStaleLockTime(0);
    const bool bOwner = m_pLock->tryLock(0);
    if (!bOwner && m_pLock->error() == QLockFile::LockFailedError) {
        // Another live instance holds the lock: hand messages to it when its segment exists.
        m_bIsRunning = m_sharedMemory.attach(QSharedMemory::ReadWrite);
        m_pLock.reset();
        return;
    }
    if (!bOwner) {
        // The lock file cannot be written (folder not writable): decide by the segment
        // alone, as the channel did before the lock existed.
        m_pLock.reset();
        if (m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
            m_bIsRunning = true;
            return;
        }
    }
    if (!createOrReuseSegment()) {
        qDebug("Unable to create single instance.");
        return;
    }
    m_bOwner = true;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CSingleInstanceChannel::checkForMessage);
    m_pTimer->start(kPollIntervalMs);
}

CSingleInstanceChannel::~CSingleInstanceChannel()
{
    if (m_sharedMemory.isAttached())
        m_sharedMemory.detach();
    // The lock file goes with m_pLock.
}

bool CSingleInstanceChannel::createOrReuseSegment()
{
    bool bReady = m_sharedMemory.create(kSegmentSize, QSharedMemory::ReadWrite);
    if (!bReady && m_sharedMemory.error() == QSharedMemory::AlreadyExists) {
        // Left behind by an instance that ended without detaching (a crash): this
        // instance holds the lock now, so the segment is ours to re-use.
        bReady = m_sharedMemory.attach(QSharedMemory::ReadWrite) && m_sharedMemory.size() >= 2;
        if (!bReady && m_sharedMemory.isAttached())
            m_sharedMemory.detach();
    }
    if (!bReady)
        return false;
    m_sharedMemory.lock();
    static_cast<char*>(m_sharedMemory.data())[0] = '0';
    m_sharedMemory.unlock();
    return true;
}

bool CSingleInstanceChannel::sendMessage(const QString& message)
{
    if (!m_bIsRunning)
        return false;
    QByteArray bytes;
    bytes.reserve(message.size() * 3 + 2);
    bytes.append('1');
    bytes.append(message.toUtf8());
    bytes.append('\0');
    m_sharedMemory.lock();
    const qsizetype size = std::min<qsizetype>(bytes.size(), m_sharedMemory.size());
    std::memcpy(m_sharedMemory.data(), bytes.constData(), static_cast<size_t>(size));
    m_sharedMemory.unlock();
    return true;
}

QByteArray CSingleInstanceChannel::segmentBytes()
{
    if (!m_sharedMemory.isAttached())
        return {};
    m_sharedMemory.lock();
    QByteArray copy(static_cast<const char*>(m_sharedMemory.constData()), m_sharedMemory.size());
    m_sharedMemory.unlock();
    return copy;
}

void CSingleInstanceChannel::checkForMessage()
{
    if (!m_bOwner)
        return;
    // A message is left in the segment while nobody would receive it (before the
    // main window is connected) and while a long operation pumps events: handing it
    // over then would lose it or replace the series in the middle of a calculation.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CSingleInstanceChannel::messageAvailable)) ||
        HDRBusyGuard::isBusy())
        return;
    m_sharedMemory.lock();
    const char* data = static_cast<const char*>(m_sharedMemory.constData());
    const qsizetype size = m_sharedMemory.size();
    if (size < 1 || data[0] == '0') {
        m_sharedMemory.unlock();
        return;
    }
    const char* text = data + 1;
    const qsizetype room = size - 1;
    const void* end = std::memchr(text, '\0', static_cast<size_t>(room));
    const qsizetype length = end ? static_cast<const char*>(end) - text : room;
    const QString message = QString::fromUtf8(text, length);
    static_cast<char*>(m_sharedMemory.data())[0] = '0';
    m_sharedMemory.unlock();
    emit messageAvailable(message);
}
