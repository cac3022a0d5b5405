/*
 * Connects the algorithm browser, the variant browser, the history viewer and the selective
 * painter to the main window by storing callables in their seams. The callables that need
 * g_pMainWindow look it up at each call and have a fallback for a missing window. For the
 * variants, pictures and captions gather in one shared store, which a run hands to the browser and
 * then empties.
 */
#include "app/main_window.h"
#include "app/shortcut_settings.h"
#include "app/tools_hookup.h"
#include "app/window_seams.h"
#include "gui/postprocessing/pp_variant_browser.h"
#include "gui/preferences/options_window.h"
#include "gui/tools/algorithm_browser.h"
#include "gui/tools/history_view.h"
#include "gui/tools/selective_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace App {

void InstallBrowserWindows()
{
    SWindowSeams& seams = WindowSeams();
    seams.algorithmBrowser = [](HDRMainWindow* window) -> QWidget* {
        auto* browser = new HDRAlgorithmBrowser(window);
        // The browser's keys come from the same file and group as the main window's.
        CShortcutSettings reader(QDir::currentPath() + QStringLiteral("/settings/shortcuts.ini"));
        reader.setGroup(QStringLiteral("HDRAlgorithmBrowser"));
        // The callback holds the local reader by reference, so it may be used only while
        // initShortcuts runs; the reader is gone once this factory returns.
        browser->initShortcuts(
            [&reader](QWidget* parent, const QString& key) { return reader.createShortcut(parent, key, 0); });
        return browser;
    };

    // The dock's film-type and optimizer variants go to the main window's browser:
    // pictures and captions are collected, then the browser runs on them.
    struct SCollected {
        std::vector<SVariantPicture> variants;
        QStringList captions;
    };
    // Static because the callbacks below outlive this function and share the store without
    // capturing it. No lock guards it, so their calls must follow one another.
    static SCollected collected;
    SPPVariantBrowser browser;
    browser.setVariant = [](const unsigned char* picture, int n, int width, int height) {
        if (n < 0)
            return;
        // Pictures may arrive in any order: if n = 2 comes first, the vector grows to 3 entries
        // and 0 and 1 stay default until they are set. Setting the same n again replaces the
        // picture.
        if (size_t(n) >= collected.variants.size())
            collected.variants.resize(size_t(n) + 1);
        collected.variants[size_t(n)] = SVariantPicture{picture, width, height};
    };
    browser.setVariantNames = [](const QStringList& names) { collected.captions = names; };
    browser.run = [](int count) {
        // Makes the list exactly count entries long: surplus pictures are dropped, missing ones
        // become default entries, and a negative count gives an empty list instead of wrapping to
        // a huge size_t.
        collected.variants.resize(size_t(std::max(count, 0)));
        const int choice = g_pMainWindow ? OpenVariantBrowser(g_pMainWindow->m_pAlgorithmBrowser, collected.variants,
                                                              collected.captions)
                                         : -1;
        // Emptied after the browser has returned, so that the next run does not show pictures or
        // captions left from this one.
        collected = SCollected();
        return choice;
    };
    PP_SetVariantBrowser(browser);

    // The history viewer reads the entries through the main window's readers. Nothing
    // in the program opens it.
    SHistoryReaders& readers = HDRHistoryView::s_readers;
    // Without a main window the readers answer with an empty string, an empty list or zero, so a
    // zero count can also mean that there was no window to ask.
    readers.historyPath = [] { return g_pMainWindow ? g_pMainWindow->getHistoryPath() : QString(); };
    readers.projectPath = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryProjectPath(p) : QString(); };
    readers.imageCount = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryImageCount(p) : 0; };
    readers.imageList = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryImageList(p) : QStringList(); };
    readers.numberOfDay = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryNumberOfDay(p) : 0; };
    readers.cameraData = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryCameraData(p) : QString(); };
    readers.width = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryWidth(p) : 0; };
    readers.height = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryHeight(p) : 0; };
    readers.dateTime = [](const QString& p) { return g_pMainWindow ? g_pMainWindow->readHistoryDateTime(p) : QString(); };
    readers.clearHistory = [] {
        if (g_pMainWindow)
            g_pMainWindow->clearHistory();
    };
    // The selective painter works on the pictures of the main view. Nothing in the
    // program opens it either.
    SSelectivePainterHost& host = CSelectivePainter::s_host;
    // When there is no window, w and h keep the caller's values; the pointer has to be checked
    // before the size is used. The same holds for hdrPicture.
    host.postProcessedPicture = [](int& w, int& h) -> const RGB48* {
        return g_pMainWindow ? g_pMainWindow->getPostProcessedImageBuffer(w, h) : nullptr;
    };
    host.hdrPicture = [](int& w, int& h) -> const RGB48* {
        return g_pMainWindow ? g_pMainWindow->getHDRImageBuffer(w, h) : nullptr;
    };
    host.selectImageFile = []() -> QString {
        if (!g_pMainWindow)
            return QString();
        QString folder = g_pMainWindow->getLastPath(QStringLiteral("lastDialogPath"));
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString path = QFileDialog::getOpenFileName(
            g_pMainWindow, QCoreApplication::translate("CSelectivePainter", "Bild für die Bildmontage laden"), folder,
            g_pMainWindow->m_strImageFilter);
        // A cancelled dialog returns an empty path, which must not replace the remembered one.
        if (!path.isEmpty())
            g_pMainWindow->setLastPath(path, QStringLiteral("lastDialogPath"), true);
        return path;
    };
    readers.safetyQuery = [] {
        return g_pMainWindow && g_pMainWindow->m_pOptionsWindow && g_pMainWindow->m_pOptionsWindow->isSafetyQueryEnabled();
    };
}

} // namespace App
