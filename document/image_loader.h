#pragma once
// Image files read with FreeImage on loader threads, two at a time, results in the
// order the files were added.

#include "document/thread_waves.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <cstdint>
#include <memory>

struct FIBITMAP;
namespace Document {
struct SDecodedPicture;
}

// Checks made before a file from outside is decoded: only regular files are opened
// (a named pipe would block its reader), and the picture size the file's header
// claims is read without decoding pixels (for a PICT, the largest of its frame, its
// pixel maps and the JPEG streams inside it). False when the header cannot be read,
// or a PICT's opcodes cannot be walked or hold a layout the image library would
// write past its bitmap for.
bool IsRegularImageFile(const QByteArray& path);
bool ReadClaimedPictureSize(int fif, const QByteArray& path, qint64* width, qint64* height);
// Reads a file from outside with FreeImage_Load's format and flags. A TIFF whose IPTC
// block the image library would read past its end (tiff_iptc.h) is read without that
// block: the picture and its other metadata stay usable. A PICT is read only when
// its walk succeeds and claims no more than the exposure limit. Null when the file
// cannot be read.
FIBITMAP* LoadImageFileChecked(int fif, const QByteArray& path, int flags);

// What the image library says while this thread decodes. A damaged or cut-off file
// often still gives a picture (a truncated JPEG decodes grey below the cut), and the
// library's message is then the only sign of it. Reports nest; the innermost one of
// the thread takes the messages.
class CImageLibraryReport {
public:
    CImageLibraryReport();
    ~CImageLibraryReport();
    CImageLibraryReport(const CImageLibraryReport&) = delete;
    CImageLibraryReport& operator=(const CImageLibraryReport&) = delete;

    const QStringList& messages() const { return m_lstMessages; }
    bool empty() const { return m_lstMessages.isEmpty(); }

private:
    friend void NoteImageLibraryMessage(const char* message);
    CImageLibraryReport* m_pOuter = nullptr;
    QStringList m_lstMessages;
};
// Hands one message of the image library to the calling thread's report, if one is
// open; the program's message handler passes every message here.
void NoteImageLibraryMessage(const char* message);

class CLoadThread : public QThread {
    Q_OBJECT
public:
    CLoadThread(const QString& fileName, bool load);

    QString m_strFileName;
    bool m_bLoad;
    // The loaded bitmap (owned by whoever takes it); null when nothing was loaded and
    // always null in check mode.
    FIBITMAP* m_pBitmap = nullptr;
    // Check mode: the file is an image FreeImage can read.
    bool m_bReadable = false;
    // What the image library said while this thread read the file; with a bitmap, a
    // sign that the picture is damaged or incomplete (a cut-off JPEG decodes grey
    // below the cut).
    QStringList m_lstLibraryMessages;
    // Average luminance of a RAW file's embedded preview; -1 when none was measured.
    float m_fLuminance = -1.0f;
    // Keep the RAW preview's pixels instead of measuring them here: a loader that runs
    // ahead of the work measures with the weights of the moment the work takes its
    // files (MeasureDeferredLuminance), not with whatever weights the job before set.
    bool m_bDeferLuminance = false;
    // Measures the kept preview (with the luminance weights in force now), frees it
    // and leaves the result in m_fLuminance. Call after the thread has finished.
    void MeasureDeferredLuminance();
    // The options' EXIF rotation, taken on the GUI thread before the thread starts:
    // loader threads never read widgets.
    bool m_bExifRotation = false;
    // Camera JPEGs may be decoded straight into a work picture (jpeg_reader.h), in
    // the bands the luminance weights are summed in; the picture then takes the
    // place of the bitmap.
    bool m_bDirectJpeg = false;
    int m_iWeightBands = 1;
    float m_fPreviewMegapixels = 0.0f; // the preview made on the way; 0: none
    std::shared_ptr<Document::SDecodedPicture> m_pPicture;
    // Set when run() ends; the waiting thread collects the results through it.
    Document::CThreadResults m_results;

protected:
    void run() override;

private:
    void Read();

    std::unique_ptr<uint16_t[]> m_pPreviewPixels; // RGB, 16 bits a channel
    int m_iPreviewWidth = 0, m_iPreviewHeight = 0;
};

class CImageLoader {
public:
    CImageLoader() = default;
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void AddFile(const QString& fileName, bool load);
    // Runs every thread to its end (on the GUI thread, inside the caller's progress
    // scope), fills the result lists and deletes the threads.
    void Run();
    bool AllFinished() const;
    bool HasUnstartedThreads() const;
    void ReportProgress() const;
    void DeleteThreads();

    int m_iMaxThreads = 2;
    // Whether the threads may decode camera JPEGs straight into work pictures; a
    // caller that sets it takes each file's result from m_vecPictures when its
    // bitmap is null.
    bool m_bDirectJpeg = false;
    QVector<CLoadThread*> m_vecThreads;
    QVector<FIBITMAP*> m_vecBitmaps;  // entry k belongs to the k-th added file
    QVector<std::shared_ptr<Document::SDecodedPicture>> m_vecPictures;
    QVector<float> m_vecLuminances;
    QVector<bool> m_vecReadable;      // check mode: entry k is a readable image
    QVector<QStringList> m_vecLibraryMessages; // what the image library said about file k
};
