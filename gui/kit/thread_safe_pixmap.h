#pragma once
// Pixmaps may only be made on the GUI thread. A CThreadSafePixmap turns a QImage into
// a QPixmap on the GUI thread whatever thread asks: on the GUI thread at once, from a
// worker through a queued call that the worker waits for in 5 ms slices.

#include <QImage>
#include <QPixmap>

class CThreadSafePixmap {
public:
    // Stores the image pointer and converts at once; the image must stay valid until
    // the constructor returns.
    explicit CThreadSafePixmap(const QImage* image);
    // Converts another image into the same record, replacing the previous pixmap.
    void convert(const QImage* image);

    const QImage* image = nullptr;
    QPixmap pixmap;
};

namespace GUI {

// Serves one request: returns when the request's pixmap is set. Requests of several
// workers are served one after the other.
void CreatePixmapThreadSafe(CThreadSafePixmap* request);

// Number of requests that went through the queued road (for tests).
int PixmapHandOverQueuedCount();

} // namespace GUI
