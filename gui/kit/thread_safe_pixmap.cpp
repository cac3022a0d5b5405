#include "gui/kit/thread_safe_pixmap.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
        std::lock_guard<std::mutex> serial(m_serialMutex);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            {
                std::lock_guard<std::mutex> lock(m_pixmapMutex);
                m_pPendingPixmapRequest = request;
                m_bPixmapRequestDone = false;
            }
            convertPending();
            return;
        }
        m_queued.fetch_add(1);
        // The request (and the picture it points to) is handed to the GUI thread under
        // the pixmap lock: the event queue that carries the call is no ordering the
        // thread checker can see.
        std::unique_lock<std::mutex> lock(m_pixmapMutex);
        m_pPendingPixmapRequest = request;
        m_bPixmapRequestDone = false;
        QMetaObject::invokeMethod(this, [this] { convertPending(); }, Qt::QueuedConnection);
        // The GUI thread wakes the worker when the pixmap is made; the short timeout
        // only bounds a wake-up that could come before the wait began.
        while (!m_bPixmapRequestDone)
            m_pixmapCondition.wait_for(lock, std::chrono::milliseconds(5));
        m_pPendingPixmapRequest = nullptr;
    }

    int queuedCount() const { return m_queued.load(); }

private:
    void convertPending()
    {
        CThreadSafePixmap* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_pixmapMutex);
            request = m_pPendingPixmapRequest;
        }
        QPixmap pixmap;
        if (request && request->image && !request->image->isNull())
            pixmap = QPixmap::fromImage(*request->image);
        if (request)
            request->pixmap = pixmap;
        {
            std::lock_guard<std::mutex> lock(m_pixmapMutex);
            m_bPixmapRequestDone = true;
        }
        m_pixmapCondition.notify_all();
    }

    std::mutex m_serialMutex;
    std::mutex m_pixmapMutex;
    std::condition_variable m_pixmapCondition;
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
