#include "app/chain_hookup.h"

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "chain/chain_host.h"
#include "gui/kit/image_preview.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/tools/stencil_painter.h"

namespace App {
namespace {

class CChainHost final : public Chain::IChainHost {
public:
    void mainRunStarted() override
    {
        onMainWindow([](HDRMainWindow* window) {
            window->refreshPreviewOnce();
            window->markProjectChanged();
        });
    }
    // The stencil painter's units as the stroke block, refilled at every request.
    bool getStencilStrokes(Chain::SStencilStrokes* strokes) const override
    {
        HDRMainWindow* window = g_pMainWindow;
        auto* painter = window ? qobject_cast<CStencilPainter*>(window->m_pStencilPainter) : nullptr;
        if (!painter || !strokes)
            return false;
        const MP_StencilStrokes* block = painter->GetStencilParams();
        strokes->count = block->count;
        strokes->targetX = block->targetX;
        strokes->targetY = block->targetY;
        strokes->sourceX = block->sourceX;
        strokes->sourceY = block->sourceY;
        strokes->radius = block->radius;
        return block->count > 0;
    }
    // The statistic serialises its own counts, so runs on any thread may add.
    void addStatisticValue(const char* key, int value) override
    {
        if (HDRMainWindow* window = g_pMainWindow)
            if (window->m_pStatistic)
                window->m_pStatistic->addValue(QLatin1String(key), value);
    }
    // The picture now shows the stop overlay: the refresh button stays pending until
    // the user recalculates.
    void setRefreshPending() override
    {
        onMainWindow([](HDRMainWindow* window) {
            if (HDRImagePreview* view = previewOf(window->m_pImagePreview)) {
                view->setRefreshPending(true);
                view->setKeepRefreshState(true);
            }
        });
    }
};

CChainHost g_chainHost;

} // namespace

void InstallChainHost() { Chain::SetChainHost(&g_chainHost); }

void RemoveChainHost()
{
    if (Chain::ChainHost() == &g_chainHost)
        Chain::SetChainHost(nullptr);
}

} // namespace App
