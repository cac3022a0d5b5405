// The magnifier ("Lupe"): a 230 x 172 enlarged view of the picture around the point
// under the mouse in the preview, the unprocessed HDR result on the left half and the
// processed result on the right. A shortcut freezes the position.

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/assistant_panel_util.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace {

// Keeps a position in the picture, has the engine draw the enlarged view around it and shows the
// result in a label. updateRadar is the central step: it takes the mouse position, fetches both
// pictures from the host and draws; the lock and the type change go through it too. The position
// in use and the last one reported are kept apart, so the view can stand still while the mouse
// moves on.
constexpr int kRadarWidth = 230;
constexpr int kRadarHeight = 172;

} // namespace

void HDRPostProcessingDockWidget::createRadarPanel()
{
    m_pRadarCollapsible = new HDRCollapsible(m_pContent);
    m_pContentLayout->addWidget(m_pRadarCollapsible);
    m_pRadarCollapsible->setTitle(tr("Lupe"));
    m_pRadarCollapsible->setMaximumWidth(260);
    m_pRadarCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    setRadarToolTip(QString());
    m_pRadarLabel = new QLabel(this);
    m_pRadarCollapsible->addWidget(m_pRadarLabel, true, true);
    m_pRadarLabel->setFixedSize(kRadarWidth, kRadarHeight);
    m_fRadarX = m_fRadarY = 0.5f;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
    m_bRadarLocked = false;
}

void HDRPostProcessingDockWidget::setRadarToolTip(const QString& shortcut)
{
    // createRadarPanel calls this with an empty shortcut, which just removes the %1 placeholder.
    m_pRadarCollapsible->setToolTip(PP::WrapTooltip(tr("tooltip Radar groupBox").replace(QLatin1String("%1"), shortcut)));
}

void HDRPostProcessingDockWidget::showRadarImage(const QImage& image)
{
    CThreadSafePixmap pixmap(&image);
    m_pRadarLabel->setPixmap(pixmap.pixmap);
}

void HDRPostProcessingDockWidget::updateRadar(float x, float y)
{
    // The top row (y = 0) never moves the magnifier; negative values keep the position.
    if (!m_bRadarLocked && x >= 0.0f && y > 0.0f) {
        // The position is scaled by the size divisor and then limited to the picture: with divisor
        // 2, 0.3 becomes 0.6 and 0.7 becomes 1.
        const float d = float(MP_UI_GetPictureSizeDivisor());
        m_fRadarX = MP_clampf(d * x, 0.0f, 1.0f);
        m_fRadarY = MP_clampf(d * y, 0.0f, 1.0f);
    }
    // Stored even while locked, so that unlocking moves the view to the last reported place.
    m_fRadarLastX = x;
    m_fRadarLastY = y;
    int w = 0, h = 0;
    RGB48* hdr = m_host.hdrPicture ? m_host.hdrPicture(w, h) : nullptr;
    RGB48* processed = m_host.processedPicture ? m_host.processedPicture(w, h) : nullptr;
    // Both calls write the same w and h, so the pictures must be equal in size. If one is missing,
    // the old image stays.
    if (!hdr || !processed || w <= 0 || h <= 0)
        return;
    QImage image(kRadarWidth, kRadarHeight, QImage::Format_ARGB32);
    // ARGB32 rows have no padding, so the width also serves as row length.
    MP_UI_calcLoupe(reinterpret_cast<ARGB32*>(image.bits()), kRadarWidth, kRadarHeight, kRadarWidth, m_fRadarX,
                    m_fRadarY, w, h, reinterpret_cast<const uint16_t*>(hdr),
                    reinterpret_cast<const uint16_t*>(processed), 0, m_bRadarLocked ? 1 : 0);
    showRadarImage(image);
}

void HDRPostProcessingDockWidget::resetRadar()
{
    m_bRadarLocked = false;
    m_fRadarX = m_fRadarY = 0.5f;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
}

// Paints the empty background but leaves position and lock alone; resetRadar does the opposite.
void HDRPostProcessingDockWidget::clearRadar()
{
    QImage image(kRadarWidth, kRadarHeight, QImage::Format_ARGB32);
    MP_UI_FillBackground(reinterpret_cast<ARGB32*>(image.bits()), kRadarWidth, kRadarHeight, kRadarWidth);
    showRadarImage(image);
}

void HDRPostProcessingDockWidget::OnRadarLock()
{
    if (!isVisible() || !m_host.isMouseOverPreview || !m_host.isMouseOverPreview())
        return;
    m_bRadarLocked = !m_bRadarLocked;
    // Redraws at once, so the changed lock shows without a mouse move.
    updateRadar(m_fRadarLastX, m_fRadarLastY);
}

// Negative coordinates redraw the view without moving it.
void HDRPostProcessingDockWidget::radarTypIndexChanged() { updateRadar(-1.0f, -1.0f); }
