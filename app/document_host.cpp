/*
 * Answers the exposure documents' requests by forwarding them to the program state, the options
 * window, the preview, the main window and the image readers and writers. One stateless object
 * serves every call, and the window pointers are looked up each time, so a request made before a
 * window exists or after it is gone gets a neutral answer or is dropped. InstallDocumentHost must
 * run before the documents can reach this object.
 */
#include "app/document_host.h"

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "document/services.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/exchange_writers.h"
#include "io/image_loading.h"
#include "io/result_writer.h"

#include <QDockWidget>
#include <QScrollArea>

#include <cmath>

namespace App {
namespace {

class CDocumentHost final : public Document::IHost {
public:
    bool isPreviewMode() const override { return CProgramState::instance()->m_bPreviewMode.load(); }
    void setPreviewMode(bool on) override { CProgramState::instance()->m_bPreviewMode = on; }
    bool isRealtimeMode() const override { return CProgramState::instance()->m_bRealTimeMode.load(); }
    bool isLuminanceAuto() const override { return g_pOptionsWindow && g_pOptionsWindow->isLuminanceAuto(); }
    bool isGammaView() const override { return g_pOptionsWindow && g_pOptionsWindow->isGammaViewEnabled(); }
    void applyLuminanceWeights() override
    {
        if (g_pOptionsWindow)
            g_pOptionsWindow->applyLuminanceWeights();
    }
    // The "automatische Drehung" switch lives in the RAW development window; while
    // that window is not part of the program the pictures keep the turn the reader
    // gives them (JPEG files are turned upright by the reader itself).
    bool isExifRotationOn() const override { return false; }
    FIBITMAP* rotateByExifOrientation(FIBITMAP* bitmap) override { return applyExifOrientation(bitmap, true); }
    QPixmap makePixmap(const QImage& image) override
    {
        // The request has its pixmap ready once the constructor returns, which is why the member
        // can be read straight away.
        CThreadSafePixmap request(&image);
        return request.pixmap;
    }
    FIBITMAP* loadImageToFiBitmap(const QString& path, float* luminance) override
    {
        return LoadImageToFiBitmap(path, luminance);
    }
    void saveBufferAsJpeg(const QString& path, const RGB48* picture, int flags, int width, int height) override
    {
        SaveBufferAsJpeg(path, reinterpret_cast<const uint16_t*>(picture), flags, width, height);
    }
    void markProjectChanged() override
    {
        onMainWindow([](HDRMainWindow* window) { window->markProjectChanged(); });
    }
    void refreshPreviewOnce() override
    {
        onMainWindow([](HDRMainWindow* window) { window->refreshPreviewOnce(); });
    }
    void refreshCompareDock() override
    {
        // The compare dock is refreshed from here only while the post-processing dock is missing
        // or hidden; with that dock visible the call does nothing.
        onMainWindow([](HDRMainWindow* window) {
            if (!window->m_pPostProcessingDockWidget || !window->m_pPostProcessingDockWidget->isVisible())
                window->refreshCompareDock();
        });
    }
    QSize previewAreaSize() const override
    {
        const auto* preview = HDRImagePreview::s_pInstance;
        // A default QSize is invalid (-1 by -1), so callers can tell a missing preview from a real
        // area with isValid().
        if (!preview || !preview->m_pScrollArea)
            return QSize();
        return preview->m_pScrollArea->viewport()->size();
    }
    QString importApplication() const override
    {
        return g_pMainWindow ? g_pMainWindow->m_strImportApplication : QString();
    }
    void addStatistic(const char* key, double value) override
    {
        // The finite check comes first because std::clamp lets NaN through and converting NaN to
        // int is undefined. The limits stay inside the int range: 3.0e9 is counted as 2000000000,
        // and 1.9 is cut to 1.
        if (g_pMainWindow && g_pMainWindow->m_pStatistic && std::isfinite(value))
            g_pMainWindow->m_pStatistic->addValue(QString::fromLatin1(key),
                                                  static_cast<int>(std::clamp(value, -2.0e9, 2.0e9)));
    }
};

CDocumentHost g_host;

} // namespace

void InstallDocumentHost() { Document::SetHost(&g_host); }

void RemoveDocumentHost()
{
    // Takes out only this file's own host; one that was set in its place stays installed.
    if (Document::Host() == &g_host)
        Document::SetHost(nullptr);
}

} // namespace App
