#pragma once
// The single-instance channel: a named shared-memory segment through which a second
// start hands its command line to the running instance.
//
// Segment layout (the only data two processes share): byte 0 is '0' when no message
// waits and '1' when one does; bytes 1.. hold the message as UTF-8 ending in a zero
// byte. Every read, clear and write happens under the segment's own lock.
//
// Who owns the channel is decided by a lock file in the per-user folder, not by
// whether the segment exists: a System V segment outlives a crashed process, so
// "attach succeeded" alone would make every later start think an instance runs.
// The lock file names its owner's process id and is taken over when that process
// is gone; the winner then re-uses or creates the segment and clears it.

#include <QLockFile>
#include <QObject>
#include <QSharedMemory>

#include <memory>

class QTimer;

class CSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // Usable size of the segment; Linux maps exactly what is asked for, so the
    // page the message needs is asked for explicitly.
    static constexpr int kSegmentSize = 4096;
    static constexpr int kPollIntervalMs = 100;

    // key: the single-instance key; lockFolder: where the owner's lock file lives.
    CSingleInstanceChannel(const QString& key, const QString& lockFolder, QObject* parent = nullptr);
    ~CSingleInstanceChannel() override;

    // True when another live instance owns the channel and this one attached to it.
    bool isRunning() const { return m_bIsRunning; }
    // True when this instance owns the channel (segment created and polled).
    bool ownsChannel() const { return m_bOwner; }

    // Second instance: writes '1', the UTF-8 text and a zero byte; false when this
    // instance is not attached to a running one. No acknowledgement is awaited.
    bool sendMessage(const QString& message);

    // A copy of the segment's bytes (empty when there is no segment).
    QByteArray segmentBytes();

signals:
    void messageAvailable(const QString& message);

public slots:
    // First instance, every 100 ms: fetches and clears a waiting message, then emits it.
    void checkForMessage();

private:
    bool createOrReuseSegment();

    bool m_bIsRunning = false;
    bool m_bOwner = false;
    QSharedMemory m_sharedMemory;
    std::unique_ptr<QLockFile> m_pLock;
    QTimer* m_pTimer = nullptr;
};
