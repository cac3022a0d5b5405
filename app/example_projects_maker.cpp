// Writes the three example projects the program's example command opens, each from
// a real photograph through the program itself: the window opens the photo, a
// preset tile is chosen and edited as a user would, and the project is saved. The
// picture each project shows is written beside as a 16-bit PNG, so that a test can
// open the example and find the same picture.
//
//   make_example_projects <program folder> <photo folder> <reference folder>
//
// The projects land in <program folder>/examples/tavrin/ as 1, 2 and 3.

#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "chain/pp_entries.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_types.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/exposure_label.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "platform/process_threads.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct SExample {
    const char* photo;
    const char* preset; // file name of the factory preset the example starts from
    std::function<void(CPostProcessing&)> edit;
};

// The first slider of the entry with this kernel.
float* firstSlider(CPostProcessing& chain, const char* kernel)
{
    for (SPPOperator& entry : chain.m_vOperators)
        if (entry.strKernel == QLatin1String(kernel))
            for (SPPParameter& p : entry.vParameters)
                if (p.eType == eSLIDER)
                    return &p.pfValues[0];
    return nullptr;
}

SPPParameter* geometryOf(CPostProcessing& chain, const char* kernel)
{
    for (SPPOperator& entry : chain.m_vOperators)
        if (entry.strKernel == QLatin1String(kernel))
            for (SPPParameter& p : entry.vParameters)
                if (p.eType == eGEO)
                    return &p;
    return nullptr;
}

bool writeReference(const RGB48* picture, int width, int height, const QString& path)
{
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
    if (!bitmap)
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap, height - 1 - y), picture + size_t(y) * width,
                    size_t(width) * sizeof(RGB48));
    const bool ok = FreeImage_Save(FIF_PNG, bitmap, QFile::encodeName(path).constData(), PNG_Z_BEST_SPEED) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

bool makeExample(int number, const SExample& example, const QString& photos, const QString& projects,
                 const QString& references)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.resize(1280, 800);
    window.loadImage(photos + QLatin1Char('/') + QLatin1String(example.photo), true);
    if (!window.m_pExposureSeries) {
        std::fprintf(stderr, "example %d: %s could not be opened\n", number, example.photo);
        return false;
    }
    auto* dock = qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget);
    HDRPresetGroupBox* tile = nullptr;
    for (int i = 0; dock && i < dock->presetCount(); ++i)
        if (QFileInfo(dock->getPreset(i)->m_pPostProcessing->GetFilePath()).fileName() ==
            QLatin1String(example.preset))
            tile = dock->getPreset(i);
    if (!tile) {
        std::fprintf(stderr, "example %d: no preset %s\n", number, example.preset);
        return false;
    }
    // Chosen as a click on the tile's picture chooses it, then edited as the dock edits.
    const QPointF centre(tile->m_pPreviewLabel->width() / 2.0, tile->m_pPreviewLabel->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, tile->m_pPreviewLabel->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile->m_pPreviewLabel, &press);
    if (window.m_pCurrentPostProcessing != tile->m_pPostProcessing) {
        std::fprintf(stderr, "example %d: the preset was not applied\n", number);
        return false;
    }
    example.edit(*tile->m_pPostProcessing);
    tile->m_pPostProcessing->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();

    const QString project = projects + QStringLiteral("/%1.tavrinProject").arg(number);
    QFile::remove(project);
    QDir(projects + QStringLiteral("/%1.tavrindata").arg(number)).removeRecursively();
    if (!window.saveProjectTo(project)) {
        std::fprintf(stderr, "example %d: the project could not be written\n", number);
        return false;
    }
    int width = 0, height = 0;
    const RGB48* shown = window.getDisplayImageBuffer(width, height);
    if (!shown || !writeReference(shown, width, height, references + QStringLiteral("/%1.png").arg(number))) {
        std::fprintf(stderr, "example %d: no picture to keep\n", number);
        return false;
    }
    window.m_bExampleProject = false;
    window.close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_example_projects <program folder> <photo folder> <reference folder>\n");
        return 2;
    }
    // The program's own settings of the person building stay untouched.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString programFolder = QFile::decodeName(argv[1]);
    const QString photos = QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath();
    const QString references = QFileInfo(QFile::decodeName(argv[3])).absoluteFilePath();
    QDir::setCurrent(programFolder);
    const QString projects = QDir::currentPath() + QStringLiteral("/examples/tavrin");
    QDir().mkpath(projects);
    QDir().mkpath(references);

    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init((QDir::currentPath() + QStringLiteral("/textures/")).toLocal8Bit().constData(),
               QThread::idealThreadCount());
    App::InstallProgramSeams();
    MP_UI_SetSavePrompt(0);
    MP_UI_SetRawDevelopment(0);
    MP_UI_SetCompression(1);
    CProgramState::instance()->m_bPreviewMode = true;
    CProgramState::instance()->m_bRealTimeMode = true;

    const SExample examples[3] = {
        // A landscape: the medium-format film look, its tone mapper opened up a little
        // for the bright sand and sky.
        {"dune.jpg", "tavrinpp_v2_03_rollfilm_06.ini",
         [](CPostProcessing& chain) {
             if (float* v = firstSlider(chain, "MP_calcPixelTMmeanlin"))
                 *v = std::min(1.0f, *v + 0.05f);
         }},
        // A portrait as a collodion plate, with a little more local contrast.
        {"astronaut.png", "tavrinpp_v2_02_wetplate_01.ini",
         [](CPostProcessing& chain) {
             if (float* v = firstSlider(chain, "MP_calcPixelLocalContrast"))
                 *v = std::min(1.0f, *v + 0.1f);
         }},
        // A still life in black and white but for the cup and saucer: an ellipse
        // around them is cut from the greyscale entry's mask.
        {"coffee.png", "tavrinpp_v2_03_rollfilm_03.ini",
         [](CPostProcessing& chain) {
             if (SPPParameter* geo = geometryOf(chain, "MP_calcPixelGreyscale")) {
                 float* set = geo->pfValues;
                 set[MP_GEO_DIRECTION] = 2.0f;
                 set[MP_GEO_SIZEX] = 0.36f;
                 set[MP_GEO_SIZEY] = 0.48f;
                 set[MP_GEO_SOFTNESS] = 0.6f;
                 set[MP_GEO_SHAPE] = 0.5f;
                 set[MP_GEO_OPACITY] = 1.0f;
                 set[MP_GEO_CENTREX] = 0.46f;
                 set[MP_GEO_CENTREY] = 0.53f;
             }
         }},
    };
    int failures = 0;
    for (int i = 0; i < 3; ++i)
        if (!makeExample(i + 1, examples[i], photos, projects, references))
            ++failures;
    App::RemoveProgramSeams();
    MP_UI_Exit();
    return failures == 0 ? 0 : 1;
}
