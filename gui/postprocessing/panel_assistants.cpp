// What the film type, optimizer, colour tones, information and web animation panels
// share: the re-run after an assistant change and the variant renderer.

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_variant_browser.h"

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The static lives inside the function and is built on first use, so PP_SetVariantBrowser works
// even when called while other globals are still being initialised.
SPPVariantBrowser& browser()
{
    static SPPVariantBrowser b;
    return b;
}

} // namespace

void PP_SetVariantBrowser(const SPPVariantBrowser& b) { browser() = b; }
const SPPVariantBrowser& PP_VariantBrowser() { return browser(); }

// With full set, the running previews are stopped before the change is marked and started again
// only after the current result has been asked to update. Without it, only the mark and the update
// happen. Both host callbacks are optional.
void HDRPostProcessingDockWidget::rerunAssistant(bool full)
{
    if (full && m_host.stopPreviewRendering)
        m_host.stopPreviewRendering();
    markAssistantChanged();
    emit updateCurrentPostProcessing();
    if (full && m_host.refreshPreviews)
        m_host.refreshPreviews(true);
}

// Applies the combo rows one after another, hands a thumbnail of each to the browser and lets the
// user choose. Answers the combo row that is kept, or -2 when no browser is set or its run answers
// -2.
int HDRPostProcessingDockWidget::renderVariants(QComboBox* combo, bool filmTypes,
                                                 const std::function<void(int row)>& select,
                                                 const std::function<void(int row)>& keepRow)
{
    const SPPVariantBrowser& b = PP_VariantBrowser();
    if (!b.isSet())
        return -2;
    const double start = MP_GetTicks();
    auto previewMode = [this] { return m_host.isPreviewMode ? m_host.isPreviewMode() : true; };
    const bool wasPreview = previewMode();
    if (m_host.stopPreviewRendering)
        m_host.stopPreviewRendering();
    // The variants are rendered in preview mode; wasPreview remembers what to return to at the
    // end. Without an isPreviewMode callback the mode counts as preview and is not toggled.
    if (!wasPreview && m_host.togglePreviewMode)
        m_host.togglePreviewMode();
    const int n = combo->count();
    const int before = combo->currentIndex();
    MP_UI_SetTypBrowserActive(1);
    QStringList captions;
    std::vector<std::unique_ptr<unsigned char[]>> thumbnails;
    std::vector<int> rows;
    // Thumbnails are numbered without gaps while rows holds the combo row of each. If row 1 is
    // skipped for its empty text, thumbnail 1 stands for row 2, so rows[1] is 2.
    for (int r = 0; r < n && int(rows.size()) < 512; ++r) {
        MP_UI_SetTypBrowserProgress(float(r + 1) / float(n));
        if (filmTypes && combo->itemText(r).isEmpty())
            continue;
        {
            // The combo's own signals stay blocked so that select(r) alone applies the row.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(r);
        }
        select(r);
        int w = 0, h = 0;
        const RGB48* shown = m_host.displayImage ? m_host.displayImage(w, h) : nullptr;
        // Without an image the size becomes 0 x 0: the copy loop does not run, but the variant
        // still takes its number, which keeps thumbnails, captions and rows in step.
        if (!shown)
            w = h = 0;
        const int tw = w / 2, th = h / 2;
        std::unique_ptr<unsigned char[]> thumb(new (std::nothrow) unsigned char[size_t(tw) * size_t(th) * 3 + 1]);
        if (thumb) {
            unsigned char* p = thumb.get();
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    // Takes every second pixel of every second row and the high byte of each
                    // channel. For w = 5, tw is 2 and columns 0 and 2 are read; the halving keeps
                    // the index inside the picture.
                    const RGB48& s = shown[size_t(2 * y) * size_t(w) + size_t(2 * x)];
                    *p++ = static_cast<unsigned char>(s.r >> 8);
                    *p++ = static_cast<unsigned char>(s.g >> 8);
                    *p++ = static_cast<unsigned char>(s.b >> 8);
                }
        }
        b.setVariant(thumb.get(), int(rows.size()), tw, th);
        // The browser was given a raw pointer, so the buffer is held here until run has returned.
        // Moving the unique_ptr does not move the buffer.
        thumbnails.push_back(std::move(thumb));
        captions << combo->itemText(r);
        rows.push_back(r);
    }
    MP_UI_SetTypBrowserActive(0);
    if (filmTypes) {
        std::printf("Create Images: %d ms\n", int(MP_GetElapsedMs(start)));
        std::fflush(stdout);
    }
    if (m_host.stopPreviewRendering)
        m_host.stopPreviewRendering();
    b.setVariantNames(captions);
    const int chosen = b.run(int(rows.size()));
    thumbnails.clear();
    if (chosen == -2)
        return -2;
    // A choice outside the list, such as -1, falls back to the row that was current before the
    // browsing.
    const int keep = chosen >= 0 && chosen < int(rows.size()) ? rows[size_t(chosen)] : before;
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(keep);
    }
    if (keepRow)
        keepRow(keep);
    // When the mode is the one found at the start, nothing else would recalculate the kept row, so
    // it is asked for here.
    if (previewMode() == wasPreview) {
        markAssistantChanged();
        emit updateCurrentPostProcessing();
    } else if (m_host.togglePreviewMode) {
        // Back to the size the user had; the toggle recalculates.
        m_host.togglePreviewMode();
    }
    if (m_host.presetsVisible && m_host.presetsVisible() && m_host.refreshPreviews)
        m_host.refreshPreviews(true);
    return keep;
}
