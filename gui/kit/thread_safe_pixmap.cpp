#include "gui/kit/thread_safe_pixmap.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace {

// The GUI-thread end of the hand-over: one pending request, one done flag.
class CPixmapHandOver : public QObject {
public:
    CPixmapHandOver()
    {
        if (QCoreApplication::instance())
            moveToThread(QCoreApplication::instance()->thread());
    }

    void serve(CThreadSafePixmap* request)
    {
        // A second lock for the whole request, so two workers asking at the same
        // moment do not share the one pending slot.
        QMutexLocker serial(&m_serialMutex);
        m_pPendingPixmapRequest = request;
        m_bPixmapRequestDone = false;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            convertPending();
            return;
        }
        m_queued.fetch_add(1);
        QMutexLocker lock(&m_pixmapMutex);
        QMetaObject::invokeMethod(this, [this] { convertPending(); }, Qt::QueuedConnection);
        while (!m_bPixmapRequestDone)
            m_pixmapCondition.wait(&m_pixmapMutex, 5);
        m_pPendingPixmapRequest = nullptr;
    }

    int queuedCount() const { return m_queued.load(); }

private:
    void convertPending()
    {
        CThreadSafePixmap* request = m_pPendingPixmapRequest;
        QPixmap pixmap;
        if (request && request->image && !request->image->isNull())
            pixmap = QPixmap::fromImage(*request->image);
        if (request)
            request->pixmap = pixmap;
        QMutexLocker lock(&m_pixmapMutex);
        m_bPixmapRequestDone = true;
    }

    QMutex m_serialMutex;
    QMutex m_pixmapMutex;
    QWaitCondition m_pixmapCondition;
    CThreadSafePixmap* m_pPendingPixmapRequest = nullptr;
    bool m_bPixmapRequestDone = false;
    std::atomic<int> m_queued{0};
};

CPixmapHandOver& HandOver()
{
    static CPixmapHandOver* handOver = new CPixmapHandOver;
    return *handOver;
}

} // namespace

CThreadSafePixmap::CThreadSafePixmap(const QImage* source)
{
    convert(source);
}

void CThreadSafePixmap::convert(const QImage* source)
{
    image = source;
    GUI::CreatePixmapThreadSafe(this);
}

namespace GUI {

void CreatePixmapThreadSafe(CThreadSafePixmap* request)
{
    HandOver().serve(request);
}

int PixmapHandOverQueuedCount()
{
    return HandOver().queuedCount();
}

} // namespace GUI
