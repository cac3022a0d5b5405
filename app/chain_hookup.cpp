#include "app/chain_hookup.h"

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "chain/chain_host.h"
#include "gui/kit/image_preview.h"
#include "gui/preferences/hdr_statistic.h"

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
    // The stencil painter hands out its strokes once the program has one; until then
    // there are none to paint.
    bool getStencilStrokes(Chain::SStencilStrokes* strokes) const override
    {
        (void)strokes;
        return false;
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
