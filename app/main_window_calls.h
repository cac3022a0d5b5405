#pragma once
// Calls into docks and tool windows that the main window knows only as widgets made
// by the seams: a method is called when the widget has it, and otherwise nothing
// happens, as for a window that is not part of the program.

#include <QMetaMethod>
#include <QObject>
#include <QThread>
#include <QWidget>

#include "app/main_window.h"
#include "chain/post_processing.h"

class HDRImagePreview;

namespace App {

inline int methodIndex(const QObject* target, const char* signature)
{
    if (!target)
        return -1;
    return target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
}

inline bool hasMethod(const QObject* target, const char* signature) { return methodIndex(target, signature) >= 0; }

// Calls target's method of that signature with the arguments; false when it has none.
template <typename... Args>
bool callMethod(QObject* target, const char* signature, Args&&... args)
{
    const int index = methodIndex(target, signature);
    if (index < 0)
        return false;
    return target->metaObject()->method(index).invoke(target, Qt::DirectConnection, std::forward<Args>(args)...);
}

HDRImagePreview* previewOf(QWidget* widget);

// Runs work on the main window, at once on its thread and queued from any other (the
// batch run calculates off the GUI thread); nothing while there is no window.
template <typename Fn>
void onMainWindow(Fn work)
{
    HDRMainWindow* window = g_pMainWindow;
    if (!window)
        return;
    if (QThread::currentThread() == window->thread()) {
        work(window);
        return;
    }
    QMetaObject::invokeMethod(
        window, [work] {
            if (g_pMainWindow)
                work(g_pMainWindow);
        },
        Qt::QueuedConnection);
}

// The progress-window title and the translations of the context of progress titles.
QString progressTitle(const char* text);

// Marks a chain run for the view as under way. A chain edit that arrives meanwhile
// (the progress window pumps events) only notes that one more run is wanted; the
// outermost guard performs it, with the latest values, once the run has ended.
class CChainRunGuard {
public:
    explicit CChainRunGuard(HDRMainWindow* window) : m_window(window), m_outer(window->m_bChainRunning)
    {
        m_window->m_bChainRunning = true;
    }
    ~CChainRunGuard()
    {
        m_window->m_bChainRunning = m_outer;
        if (m_outer || !m_window->m_bChainRerunPending)
            return;
        m_window->m_bChainRerunPending = false;
        if (CPostProcessing* chain = m_window->m_pCurrentPostProcessing) {
            chain->m_bNeedsRecalc = true;
            m_window->updateCurrentPostProcessing();
        }
    }
    CChainRunGuard(const CChainRunGuard&) = delete;
    CChainRunGuard& operator=(const CChainRunGuard&) = delete;

private:
    HDRMainWindow* m_window;
    bool m_outer;
};

} // namespace App
