#pragma once
// The main window as the program builds it (every seam filled as at start-up, in the
// program's folder, with a private home folder) holding a real photo, and the helpers
// that drive the modal RAW adjustment dialog from inside its own event loop.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/raw/raw_module.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <vector>

class RawModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        App::InstallProgramSeams();
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    QString profileFolder() const { return m_home.path() + QStringLiteral("/Kelvanis Series/Camera Profiles/"); }

    CTempHome m_home;
    QString m_strFolderBefore;
};

// Waits (processing events) until the dialog computes nothing and nothing is pending.
inline bool waitIdle(CRawModule* dialog, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!g_pRawModuleCalcThread && !dialog->m_pImage->m_bCalcPending && !dialog->m_bCapturing)
            return true;
    }
    return false;
}

// Opens the dialog through the main window's command and runs body inside it; body
// ends the dialog (a button) or the helper closes it when body leaves it open.
inline void runRawDialog(HDRMainWindow& window, const std::function<void(CRawModule*)>& body)
{
    auto* dialog = qobject_cast<CRawModule*>(window.m_pRawModule);
    ASSERT_NE(dialog, nullptr);
    bool ran = false;
    // The body starts once the modal dialog shows, from inside its event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
        if (!dialog->isVisible() || ran)
            return;
        poll.stop();
        ran = true;
        body(dialog);
        if (dialog->isVisible()) {
            waitIdle(dialog);
            dialog->OnClose();
        }
    });
    poll.start();
    window.rawModuleAct->trigger();
    EXPECT_TRUE(ran);
}

// An uncompressed 16-bit RGGB mosaic DNG made from a real photo (w x h).
inline QString writePhotoDng(const QString& path, const char* photo, int w, int h)
{
    using namespace testfiles;
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo).constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FreeImage_Unload(source);
    FIBITMAP* small = FreeImage_Rescale(rgb, w, h, FILTER_BILINEAR);
    FreeImage_Unload(rgb);
    QByteArray pixels;
    pixels.reserve(w * h * 2);
    for (int y = 0; y < h; ++y) {
        // FreeImage keeps the bottom row first.
        const BYTE* row = FreeImage_GetScanLine(small, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const BYTE* px = row + 3 * x;
            const int channel = (y & 1) == 0 ? ((x & 1) == 0 ? FI_RGBA_RED : FI_RGBA_GREEN)
                                             : ((x & 1) == 0 ? FI_RGBA_GREEN : FI_RGBA_BLUE);
            char le[2];
            qToLittleEndian<quint16>(quint16(px[channel] * 257), le);
            pixels.append(le, 2);
        }
    }
    FreeImage_Unload(small);
    return WriteFile(path, BayerDngFile(w, h, pixels)) ? path : QString();
}

inline std::vector<uint16_t> pictureOf(const CExposure* e)
{
    const uint16_t* p = reinterpret_cast<const uint16_t*>(e->m_pImage);
    return std::vector<uint16_t>(p, p + size_t(e->m_iWidth) * e->m_iHeight * 3);
}
