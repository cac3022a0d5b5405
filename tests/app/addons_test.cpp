// Add-ons and exchange through the program as start-up builds it: packages imported
// through the Addons menu and by dropping their file on the window, the restart that
// activates them (presets in the browser, texture groups at the next load, operators
// in the post-processing dock), removal and the next start's clean-up; drops of
// projects, folders, pictures and several files; sending the result to an outside
// editor, a family application and back to the importing host; the series crop.

#include "app/program_info.h"
#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "io/addon_package.h"
#include "io/exchange_send.h"
#include "io/result_writer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <memory>

#include <sys/stat.h>

namespace {

class AddonsProgramTest : public ::testing::Test {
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
        ASSERT_TRUE(m_tmp.isValid());
        m_user = App::UserDataPath();
        QDir().mkpath(m_user);
    }
    void TearDown() override
    {
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    std::unique_ptr<HDRMainWindow> start() { return std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian")); }

    CTempHome m_home;
    QTemporaryDir m_tmp;
    QString m_user;
    QString m_strFolderBefore;
};

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A sample package: descriptor, the texture group "2d" with one texture file of its
// own, three presets made from factory presets under new names.
QString makeSamplePackage(const QString& folder, const QString& name = QStringLiteral("sample"))
{
    const QString descriptor = QStringLiteral("[Addon]\nname=Beispiel Addon\ntextures_2d=true\nppxml=\nsettings=presets\n"
                                              "textures=tex\nxml=xml\npresets=smpl_\nhash=%1\naddonversion=1\nfamily=6\n"
                                              "majorversion=3\nminorversion=21\nbuildversion=2375\n")
                                   .arg(Addons::kIdentity);
    writeFile(folder + "/" + name + ".praddon", descriptor.toUtf8());
    const QStringList factory =
        QDir((QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/settings"))).entryList({"tavrinpp_v2_*.ini"}, QDir::Files, QDir::Name);
    for (int i = 0; i < 3; ++i) {
        QFile source((QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/settings/")) + factory.at(i * 5));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        text.replace(QByteArray("DisplayName="), QByteArray("DisplayName=Beispiel ") + QByteArray::number(i) + ' ');
        writeFile(folder + QStringLiteral("/presets/smpl_%1.ini").arg(i), text);
    }
    // 2d_cubes.dat: slot 3, 512 x 512 RGB48.
    writeFile(folder + "/tex/2d_cubes.dat", QByteArray(512 * 512 * 6, char(0x40)));
    return folder + "/" + name + ".praddon";
}

void dropUrls(HDRMainWindow& window, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

QStringList presetFiles(const HDRMainWindow& window)
{
    QStringList files;
    if (auto* dock = qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget))
        for (HDRPresetGroupBox* tile : dock->presets())
            if (tile->m_pPostProcessing)
                files << tile->m_pPostProcessing->m_strFilePath;
    return files;
}

int counter(const HDRMainWindow& window, const char* key)
{
    return window.m_pStatistic ? window.m_pStatistic->value(QLatin1String(key)) : -1;
}

QString waitForText(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo(path).size() == 0 && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A stand-in editor: writes how many arguments it got and the first one.
QString standInProgram(const QString& path, const QString& out)
{
    writeFile(path, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(out).toUtf8(), true);
    return path;
}

} // namespace

TEST_F(AddonsProgramTest, ASamplePackageImportedByMenuAndDropWorksAfterTheRestartAndIsRemovedCleanly)
{
    const QString outside = m_tmp.path() + "/outside.txt";
    writeFile(outside, "keep");
    const QString package = makeSamplePackage(m_tmp.path() + "/pkg");
    const QString photo = (QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png"));
    CUserAnswers user;
    {
        auto window = start();
        // Before: no add-on, the 2d texture group stays out at a load.
        window->loadImage(photo, true);
        EXPECT_EQ(MP_UI_GetTextureData(3), nullptr);
        user.fileName = package;
        window->importAddonAct->trigger();
        EXPECT_EQ(user.dialogs, 1);
        EXPECT_TRUE(user.lastQuestion.contains("erfolgtreich importiert")) << user.lastQuestion.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/sample.praddon"));
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/sample.ini"));
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/settings/smpl_2.ini"));
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/textures/2d_cubes.dat"));
        // Dropping the file imports it again; it stands once in the list of this run.
        const int projectDrops = counter(*window, "m_iDragDropLoadImage");
        dropUrls(*window, {QUrl::fromLocalFile(package)});
        EXPECT_EQ(window->m_listImportedAddons, QStringList{"sample.praddon"});
        EXPECT_EQ(counter(*window, "m_iDragDropLoadImage"), projectDrops);
        // Nothing is active before the restart; the information box says so.
        EXPECT_FALSE(window->isAddonActive(0));
        window->infoAddonAct->trigger();
        EXPECT_TRUE(user.lastQuestion.contains("NEUSTART erforderlich"));
        EXPECT_TRUE(user.lastQuestion.contains("sample.praddon - Aktivierung"));
        window->close();
    }
    {
        auto window = start();
        ASSERT_TRUE(window->isAddonActive(0));
        EXPECT_EQ(window->m_aAddons[0].strName, "Beispiel Addon");
        EXPECT_EQ(window->getAddonPresets(0), "smpl_");
        EXPECT_FALSE(window->isAddonActive(128));
        EXPECT_EQ(window->getAddonPresets(500), QString());
        const QStringList presets = presetFiles(*window);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(presets.contains(m_user + QStringLiteral("Addons/settings/smpl_%1.ini").arg(i))) << i;
        window->infoAddonAct->trigger();
        EXPECT_TRUE(user.lastQuestion.contains("Beispiel Addon -  aktiv")) << user.lastQuestion.toStdString();
        // The package's texture group is registered at the next load, from its own file.
        window->loadImage(photo, true);
        ASSERT_NE(MP_UI_GetTextureData(3), nullptr);
        EXPECT_EQ(MP_UI_GetTextureData(3)[0], 0x40);

        // Removal: "Nein" keeps everything, "Ja" deletes what the list marks.
        user.fileName = m_user + "Addons/sample.praddon";
        user.yes = false;
        window->removeAddonAct->trigger();
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/sample.praddon"));
        EXPECT_TRUE(window->m_listRemovedAddons.isEmpty());
        user.yes = true;
        window->removeAddonAct->trigger();
        EXPECT_TRUE(user.lastQuestion.contains("erfolgtreich entfernt"));
        EXPECT_FALSE(QFileInfo::exists(m_user + "Addons/sample.praddon"));
        EXPECT_FALSE(QFileInfo::exists(m_user + "Addons/sample.ini"));
        EXPECT_TRUE(QFileInfo::exists(m_user + "Addons/settings/smpl_0.ini"));
        EXPECT_EQ(window->m_listRemovedAddons, QStringList{"sample.praddon"});
        window->close();
    }
    {
        // The next start's clean-up takes the presets and textures no list names.
        auto window = start();
        EXPECT_FALSE(window->isAddonActive(0));
        EXPECT_FALSE(QFileInfo::exists(m_user + "Addons/settings/smpl_0.ini"));
        EXPECT_FALSE(QFileInfo::exists(m_user + "Addons/textures/2d_cubes.dat"));
        EXPECT_FALSE(QFileInfo::exists(m_user + "Addons"));
        EXPECT_TRUE(QFileInfo::exists(outside));
        EXPECT_TRUE(QFileInfo::exists(package));
        window->infoAddonAct->trigger();
        EXPECT_TRUE(user.lastQuestion.contains("keine importierten Addons"));
        window->close();
    }
}

TEST_F(AddonsProgramTest, AHostilePackageIsRefusedWithAMessageAndCopiesNothing)
{
    const QString package = makeSamplePackage(m_tmp.path() + "/pkg");
    QString text = QString::fromUtf8([&] {
        QFile f(package);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    text.replace("ppxml=\n", "ppxml=../../../outside.xml\n");
    writeFile(package, text.toUtf8());
    CUserAnswers user;
    auto window = start();
    dropUrls(*window, {QUrl::fromLocalFile(package)});
    EXPECT_TRUE(user.lastQuestion.contains("nicht importiert")) << user.lastQuestion.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_user + "Addons"));
    EXPECT_TRUE(window->m_listImportedAddons.isEmpty());
    window->close();
}

TEST_F(AddonsProgramTest, TheShippedPackagesBringEveryOperatorAndTheirPresetsReadWhole)
{
    const QStringList packages = {"tavrin_artwork", "tavrin_colorlight", "tavrin_detail"};
    CUserAnswers user;
    {
        auto window = start();
        auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
        ASSERT_NE(dock, nullptr);
        // Without the packages their operators are not offered.
        EXPECT_LT(dock->catalogue().definitions().size(), 203);
        EXPECT_LT(dock->catalogue().indexOfKernel("MP_calcPixelOilpaint"), 0);
        for (const QString& p : packages) {
            user.fileName = (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/addons/")) + p + "/" + p + ".praddon";
            window->importAddonAct->trigger();
            EXPECT_TRUE(user.lastQuestion.contains("erfolgtreich importiert")) << p.toStdString();
        }
        window->close();
    }
    auto window = start();
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window->isAddonActive(unsigned(i))) << i;
    // Every definition of the built-in catalogue document is loaded now.
    EXPECT_EQ(dock->catalogue().definitions().size(), 203);
    QSet<QString> kernels;
    for (const SPPDefinition& d : dock->catalogue().definitions())
        kernels.insert(d.entry.strKernel);
    EXPECT_EQ(kernels.size(), 203);
    // Every package preset shows in the browser and reads back without a missing effect.
    const QStringList shown = presetFiles(*window);
    int presets = 0;
    for (const QString& p : packages) {
        const QStringList files =
            QDir(m_user + "Addons/settings").entryList({QStringLiteral("tavrinaddon_") + p.mid(7) + "_*.ini"});
        EXPECT_GE(files.size(), 4) << p.toStdString();
        for (const QString& f : files) {
            const QString path = m_user + "Addons/settings/" + f;
            EXPECT_TRUE(shown.contains(path)) << f.toStdString();
            CPostProcessing chain;
            chain.m_strFilePath = path;
            EXPECT_TRUE(chain.Load()) << f.toStdString();
            EXPECT_EQ(chain.GetLastRead(), EPresetRead::Loaded) << f.toStdString();
            EXPECT_FALSE(chain.m_vOperators.isEmpty());
            ++presets;
        }
    }
    EXPECT_EQ(presets, 12);
    window->close();
}

namespace {

// Slider defaults that the operators' descriptions give, as slider positions 0..1:
// the n-th slider of that name (counted from 0) of the kernel. Several are neutral
// or gentle on purpose; the packages keep them all the same.
struct SGivenDefault {
    const char* kernel;
    const char* slider;
    int nth;
    float value;
};
const SGivenDefault kGivenDefaults[] = {
    {"MP_calcPixelWeighedRGB", "Spreizung", 0, 0.05f},
    {"MP_calcPixelWeighedRGB", "Spreizung", 1, 0.05f},
    {"MP_calcPixelWeighedRGB", "Spreizung", 2, 0.05f},
    {"MP_calcPixelRedEyes", "Korrektur", 0, 0.5f},
    {"MP_calcPixelAdjustLuminance", "Schatten", 0, 0.223f},
    {"MP_calcPixelAdjustLuminance", "helle Schatten", 0, 0.334f},
    {"MP_calcPixelAdjustLuminance", "dunkle Lichter", 0, 0.667f},
    {"MP_calcPixelAdjustLuminance", "Lichter", 0, 0.778f},
    {"MP_calcPixelGammaColor", "Gamma Rotanteil", 0, 0.5f},
    {"MP_calcPixelGammaColor", "Gamma Blauanteil", 0, 0.5f},
    {"MP_calcPixelColorClouds", "Stärke", 0, 0.5f},
    {"MP_calcPixelDeNoiseBanding", "Intensität", 0, 0.5f},
    {"MP_calcPixelDeNoiseFlatten", "Intensität", 0, 0.75f},
    {"MP_calcPixelDeNoiseHD", "Schärfe", 0, 0.3f},
    {"MP_calcPixelHDSharpen", "Stärke", 0, 0.5f},
    {"MP_calcPixelColorSmooth", "Schärfe", 0, 0.5f},
    {"MP_calcPixelHWMotiv", "Intensität", 0, 0.25f},
    {"MP_calcPixelPolarLight", "Intensität", 0, 0.5f},
    {"MP_calcPixelColorEnhance", "Mikrodetail", 0, 0.2f},
    {"MP_calcPixelHueExpose", "Rot", 0, 0.5f},
    {"MP_calcPixelHueExpose", "Gelb", 0, 0.5f},
    {"MP_calcPixelHueExpose", "Blau", 0, 0.5f},
    {"MP_calcPixelManualRGBpoint", "Dunkelrot", 0, 0.0f},
    {"MP_calcPixelManualRGBpoint", "Dunkelgrün", 0, 0.0f},
    {"MP_calcPixelManualRGBpoint", "Dunkelblau", 0, 0.0f},
    {"MP_calcPixelLightShadow", "Lichter anpassen", 0, 0.5f},
    {"MP_calcPixelLightShadow", "Schatten anpassen", 0, 0.5f},
    {"MP_calcPixelColorLightShadow", "Lichter färben", 0, 0.5f},
    {"MP_calcPixelColorLightShadow", "Schatten färben", 0, 0.5f},
    {"MP_calcPixelHSL", "Sättigung", 0, 0.5f},
    {"MP_calcPixelDeNoiseLumHD", "Schärfe", 0, 0.3f},
    {"MP_calcPixelDeNoiseLumIterHD", "Schärfe", 0, 0.3f},
    {"MP_calcPixelDeNoiseLumUHD", "Schärfe", 0, 0.3f},
    {"MP_calcPixelHDLumSharpen", "Stärke", 0, 0.5f},
    {"MP_calcPixelUHDLumSharpen", "Stärke", 0, 0.5f},
    {"MP_calcPixelGradientHDSharpen", "Stärke", 0, 0.75f},
    {"MP_calcPixelGradientSoften", "Stärke", 0, 0.75f},
    {"MP_calcPixelFlash", "Breite", 0, 0.25f},
    {"MP_calcPixelFlash", "Energie", 0, 0.75f},
    {"MP_calcPixelFlash", "Aura", 0, 0.5f},
    {"MP_calcPixelStyleIndianSummer", "Sättigung", 0, 0.65f},
    {"MP_calcPixelStyleIndianSummer", "Leuchten", 0, 0.0f},
    {"MP_calcPixelStructureFirework", "Größe", 0, 0.5f},
    {"MP_calcPixelStructureFirework", "Intensität", 0, 0.5f},
    {"MP_calcPixelColorExchange", "Rot-Grün", 0, 0.0f},
    {"MP_calcPixelColorExchange", "Rot-Blau", 0, 0.0f},
    {"MP_calcPixelColorExchange", "Grün-Blau", 0, 0.0f},
};

// The sliders whose defaults no operator description gives and the packages choose
// for themselves (so that a pick shows the effect at once); every other slider of a
// package starts where the built-in catalogue's does.
struct SOwnDefault {
    const char* kernel;
    const char* slider;
};
const SOwnDefault kOwnDefaults[] = {
    {"MP_calcPixelLightPaint", "Blenden"},
    {"MP_calcPixelColorPencilPaint", "Linienstärke"}, {"MP_calcPixelColorPencilPaint", "Linienhärte"},
    {"MP_calcPixelPopart", "Anzahl"},
    {"MP_calcPixelStars", "Dichte"}, {"MP_calcPixelStars", "Größe"}, {"MP_calcPixelStars", "Himmelschärfe"},
    {"MP_calcPixelSnow", "Dichte"}, {"MP_calcPixelSnow", "Größe"}, {"MP_calcPixelSnow", "Intensität"},
    {"MP_calcPixelAirBubbles", "Dichte"}, {"MP_calcPixelAirBubbles", "Größe"}, {"MP_calcPixelAirBubbles", "Intensität"},
    {"MP_calcPixelBWcorrection", "Weiß"}, {"MP_calcPixelBWcorrection", "Schwarz"},
    {"MP_calcPixelTiltGamma", "Helligkeit"},
};

// Every definition of the built-in catalogue document, the later ones included, and
// the kernels of the later ones (those the packages bring).
struct SBuiltIn {
    CPPCatalogue catalogue;
    QSet<QString> later;
};
SBuiltIn wholeBuiltInCatalogue()
{
    SBuiltIn out;
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&file));
    for (QDomElement op = document.documentElement().firstChildElement(QStringLiteral("operator")); !op.isNull();
         op = op.nextSiblingElement(QStringLiteral("operator"))) {
        if (op.attribute(QStringLiteral("version")).toInt() > 2)
            out.later.insert(op.attribute(QStringLiteral("kernel")));
        op.setAttribute(QStringLiteral("version"), QStringLiteral("0"));
    }
    EXPECT_EQ(out.catalogue.loadDocument(document), 203);
    return out;
}

// A definition's sliders in parameter order.
QVector<const SPPControlDef*> slidersOf(const SPPDefinition& definition)
{
    QVector<const SPPControlDef*> sliders;
    for (const SPPControlDef& c : definition.vControls)
        if (c.eKind == EPPControlKind::Slider)
            sliders.append(&c);
    return sliders;
}

// The parameter row of the n-th slider of that name, -1 when there is none.
int sliderRow(const SPPDefinition& definition, const QString& name, int nth)
{
    const QVector<const SPPControlDef*> sliders = slidersOf(definition);
    for (int row = 0; row < sliders.size(); ++row)
        if (sliders[row]->strName == name && nth-- == 0)
            return row;
    return -1;
}

} // namespace

// A slider of a shipped package starts where its operator's description puts it,
// neutral or not, and where it gives none, where the built-in catalogue does, but
// for the packages' own few: in the definitions the program loads from the active
// packages, in the entry a pick adds, and in the built-in catalogue alike.
TEST_F(AddonsProgramTest, TheShippedPackagesStartTheirSlidersWhereTheOperatorsPutThem)
{
    const QString shipped = QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/addons/");
    for (const QString p : {"tavrin_artwork", "tavrin_colorlight", "tavrin_detail"})
        ASSERT_EQ(Addons::ImportPackage(shipped + p + "/" + p + ".praddon", m_user).outcome,
                  Addons::EImportOutcome::Installed);
    CUserAnswers user;
    auto window = start();
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    const CPPCatalogue& loaded = dock->catalogue();
    ASSERT_EQ(loaded.definitions().size(), 203);
    const SBuiltIn whole = wholeBuiltInCatalogue();
    const CPPCatalogue& builtIn = whole.catalogue;
    ASSERT_EQ(whole.later.size(), 135);

    for (const SGivenDefault& g : kGivenDefaults) {
        const QString name = QString::fromUtf8(g.slider);
        SCOPED_TRACE(std::string(g.kernel) + " \"" + g.slider + "\" #" + std::to_string(g.nth));
        const int index = loaded.indexOfKernel(QLatin1String(g.kernel));
        const int inBuiltIn = builtIn.indexOfKernel(QLatin1String(g.kernel));
        ASSERT_GE(index, 0);
        ASSERT_GE(inBuiltIn, 0);
        const int row = sliderRow(loaded.definitions()[index], name, g.nth);
        ASSERT_GE(row, 0);
        EXPECT_FLOAT_EQ(slidersOf(loaded.definitions()[index])[row]->fDefault, g.value) << "the package's definition";
        const SPPOperator entry = loaded.newEntry(index);
        ASSERT_GT(entry.vParameters.size(), row);
        EXPECT_FLOAT_EQ(entry.vParameters[row].pfValues[0], g.value) << "the entry a pick adds";
        const int builtInRow = sliderRow(builtIn.definitions()[inBuiltIn], name, g.nth);
        ASSERT_EQ(builtInRow, row);
        EXPECT_FLOAT_EQ(slidersOf(builtIn.definitions()[inBuiltIn])[row]->fDefault, g.value)
            << "the built-in catalogue";
    }

    // Every other slider of the packages as the built-in catalogue has it.
    int sliders = 0, own = 0;
    for (const SPPDefinition& d : builtIn.definitions()) {
        if (!whole.later.contains(d.entry.strKernel))
            continue;
        const std::string kernel = d.entry.strKernel.toStdString();
        const int index = loaded.indexOfKernel(d.entry.strKernel);
        ASSERT_GE(index, 0) << kernel;
        const QVector<const SPPControlDef*> theirs = slidersOf(d);
        const QVector<const SPPControlDef*> mine = slidersOf(loaded.definitions()[index]);
        ASSERT_EQ(mine.size(), theirs.size()) << kernel;
        for (int row = 0; row < theirs.size(); ++row) {
            ASSERT_EQ(mine[row]->strName, theirs[row]->strName) << kernel;
            ++sliders;
            const bool chosen =
                std::any_of(std::begin(kOwnDefaults), std::end(kOwnDefaults), [&](const SOwnDefault& o) {
                    return d.entry.strKernel == QLatin1String(o.kernel) &&
                           theirs[row]->strName == QString::fromUtf8(o.slider);
                });
            if (chosen) {
                ++own;
                continue;
            }
            EXPECT_FLOAT_EQ(mine[row]->fDefault, theirs[row]->fDefault)
                << kernel << " \"" << theirs[row]->strName.toStdString() << "\"";
        }
    }
    EXPECT_GT(sliders, 300);
    EXPECT_EQ(own, int(std::size(kOwnDefaults)));
    window->close();
}

TEST_F(AddonsProgramTest, DropsOpenByKindAndSeveralAtOnceWarn)
{
    CUserAnswers user;
    auto window = start();
    const QString photo = (QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png"));
    // A picture: loaded as a new project.
    dropUrls(*window, {QUrl::fromLocalFile(photo)});
    ASSERT_NE(window->m_pExposureSeries, nullptr);
    EXPECT_EQ(window->m_pExposureSeries->m_pMaster->GetFilePath(), photo);
    EXPECT_EQ(counter(*window, "m_iDragDropLoadImage"), 1);
    // A project: saved first, then dropped.
    const QString project = m_tmp.path() + "/Projekt.tavrinProject";
    window->m_strProjectPath = project;
    window->writeProjectFile();
    ASSERT_TRUE(QFileInfo::exists(project));
    window->newProject();
    dropUrls(*window, {QUrl::fromLocalFile(project)});
    EXPECT_EQ(counter(*window, "m_iDragDropLoadProject"), 1);
    ASSERT_NE(window->m_pExposureSeries, nullptr);
    EXPECT_EQ(window->m_strProjectPath, project);
    // A folder: counted, handed to the image browser. The browser itself (the batch
    // window, tested on its own) is left out here, so the drop's way is what is seen.
    QWidget* browser = window->m_pBatchWindow;
    window->m_pBatchWindow = nullptr;
    dropUrls(*window, {QUrl::fromLocalFile(m_tmp.path())});
    EXPECT_EQ(counter(*window, "m_iDragDropLoadFolder"), 1);
    // The image browser opens about 10 ms later, after the drop has returned.
    EXPECT_EQ(counter(*window, "m_iImageBrowserOpened"), 0);
    QTest::qWait(100);
    EXPECT_EQ(counter(*window, "m_iImageBrowserOpened"), 1);
    window->m_pBatchWindow = browser;
    window->loadImage(photo, true);
    // Several: a warning, nothing opened.
    const int questions = user.questions;
    CExposureSeries* series = window->m_pExposureSeries;
    dropUrls(*window, {QUrl::fromLocalFile(photo), QUrl::fromLocalFile((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")))});
    EXPECT_EQ(user.questions, questions + 1);
    EXPECT_EQ(user.lastQuestion, "Bitte nur eine Datei einladen.");
    EXPECT_EQ(window->m_pExposureSeries, series);
    // Text without URLs is refused at the door.
    QMimeData text;
    text.setText("hello");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    window->close();
}

TEST_F(AddonsProgramTest, SendingHandsTheExportToTheEditorAndTheHostRoundTripEndsInANewProject)
{
    const QString received = m_tmp.path() + "/received.txt";
    const QString editor = standInProgram(m_tmp.path() + "/bin/editor", received);
    // A family application and this program's own family file.
    const QString familyOut = m_tmp.path() + "/family.txt";
    const QString family = standInProgram(m_tmp.path() + "/apps/Nachbar", familyOut);
    {
        QSettings s(QDir::homePath() + "/Kelvanis Series/nachbar.ini", QSettings::IniFormat);
        s.setValue("Version_Family", 3);
        s.setValue("Version_Version", 1);
        s.setValue("Path", m_tmp.path() + "/apps");
        s.setValue("Display_Name", "Nachbar");
        s.setValue("Application", family);
    }
    CUserAnswers user;
    auto window = start();
    ASSERT_EQ(window->m_listFamilyDisplayNames, QStringList{"Nachbar"});
    ASSERT_EQ(window->m_pSendToComboBox->count(), 1);
    window->loadImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")), true);
    ASSERT_NE(window->m_pExposureSeries, nullptr);
    window->m_strExportFolderOverride = m_tmp.path() + "/export/";
    HDROptionsWindow* options = window->m_pOptionsWindow;
    options->m_pUseOriginalPathCheckBox->setChecked(false);
    options->m_pExportFormatComboBox->setCurrentIndex(0);
    options->m_pExternalEditorEdits[0]->setText(editor);
    writeFile(m_tmp.path() + "/export/old.tif", "old");
    writeFile(m_tmp.path() + "/export/keep.png", "keep");

    // The editor selected in the options.
    options->setExternalEditorIndex(0);
    window->sendResultImageToAct->trigger();
    const QString base = window->m_pExposureSeries->GetDefaultOutputName(100);
    const QString exported = m_tmp.path() + "/export/" + base + ".tif";
    EXPECT_EQ(waitForText(received).toStdString(), ("1|" + exported).toStdString());
    EXPECT_TRUE(QFileInfo::exists(exported));
    EXPECT_FALSE(QFileInfo::exists(m_tmp.path() + "/export/old.tif"));
    EXPECT_TRUE(QFileInfo::exists(m_tmp.path() + "/export/keep.png"));
    EXPECT_EQ(counter(*window, "m_iImagesExported"), 1);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(m_tmp.path() + "/export").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The family application chosen in the combo box, remembered for the next start.
    window->m_pSendToComboBox->setCurrentIndex(0);
    window->saveSelectedSendToTarget();
    window->sendResultImageToKelvanisAct->setEnabled(true);
    window->sendResultImageToKelvanisAct->trigger();
    EXPECT_EQ(waitForText(familyOut), "1|" + exported);
    EXPECT_EQ(QSettings(m_user + "selectedexternal.ini", QSettings::IniFormat).value("Selected").toString(), "Nachbar");

    // Source-folder mode: prefix and suffix around the name, beside the master picture.
    QFile::remove(received);
    const QString sourceFolder = m_tmp.path() + "/source/";
    window->m_strSourcePath = sourceFolder;
    QDir().mkpath(sourceFolder);
    options->m_pUseOriginalPathCheckBox->setChecked(true);
    options->m_pExportPrefixEdit->setText("vor");
    options->m_pExportSuffixEdit->setText("nach");
    options->m_pExportFormatComboBox->setCurrentIndex(1);
    window->sendResultImageTo();
    EXPECT_EQ(waitForText(received), "1|" + sourceFolder + "vor_" + base + "_nach.jpg");
    options->m_pUseOriginalPathCheckBox->setChecked(false);
    options->m_pExportFormatComboBox->setCurrentIndex(0);

    // A linked export folder is refused: nothing is written or started.
    QFile::remove(received);
    QDir().mkpath(m_tmp.path() + "/elsewhere");
    ASSERT_TRUE(QFile::link(m_tmp.path() + "/elsewhere", m_tmp.path() + "/linked"));
    window->m_strExportFolderOverride = m_tmp.path() + "/linked/";
    const int warnings = user.questions;
    window->sendResultImageTo();
    EXPECT_EQ(user.questions, warnings + 1);
    EXPECT_TRUE(user.lastQuestion.contains("Exportordner")) << user.lastQuestion.toStdString();
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(received));
    EXPECT_TRUE(QDir(m_tmp.path() + "/elsewhere").isEmpty());
    window->m_strExportFolderOverride = m_tmp.path() + "/export/";

    // The host round trip: Lightroom's editor slot receives the file, then the workspace
    // is empty, without the save question, and the save-prompt switch is as before.
    QFile::remove(received);
    options->m_pExternalEditorEdits[2]->setText(editor);
    window->setImportApplication("Lightroom");
    EXPECT_EQ(window->m_strImportApplication, "Lightroom");
    MP_UI_SetSavePrompt(1);
    window->markProjectChanged();
    Exchange::ReturnToImportApplication(); // as the dock's export buttons call it
    EXPECT_EQ(options->externalEditorIndex(), 2);
    EXPECT_EQ(waitForText(received).toStdString(), ("1|" + exported).toStdString());
    EXPECT_EQ(window->m_pExposureSeries, nullptr);
    EXPECT_EQ(window->m_strImportApplication, "none");
    EXPECT_EQ(user.saveQuestions, 0);
    EXPECT_EQ(MP_UI_GetSavePrompt(), 1);
    MP_UI_SetSavePrompt(0);
    // With the host "none" (or another spelling) nothing is sent.
    QFile::remove(received);
    window->setImportApplication("photoshop");
    window->returnToImportApplication();
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(received));
    window->close();
}

TEST_F(AddonsProgramTest, TheSeriesCropCutsWhatIsSavedAndACancelChangesNothing)
{
    CUserAnswers user;
    auto window = start();
    window->loadImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/astronaut.png")), true);
    ASSERT_NE(window->m_pExposureSeries, nullptr);
    const int w = window->m_pExposureSeries->m_iWidth, h = window->m_pExposureSeries->m_iHeight;
    ASSERT_GE(w, 500);
    ASSERT_GE(h, 500);
    // Cancelled: counted, nothing changes.
    window->m_fnRunCropWindowSeries = [](SCropData&) { return false; };
    window->OnImageCrop();
    EXPECT_EQ(window->m_pExposureSeries->m_iWidth, w);
    EXPECT_EQ(counter(*window, "m_iOriginalImageCropOpened"), 1);
    // Accepted: the series is cut to the frame (at least 500 pixels each way).
    window->m_fnRunCropWindowSeries = [](SCropData& crop) {
        crop.rect = {0.0f, 0.0f, 1.0f, 0.5f};
        return true;
    };
    window->OnImageCrop();
    EXPECT_EQ(counter(*window, "m_iOriginalImageCropOpened"), 2);
    EXPECT_EQ(window->m_pExposureSeries->m_iWidth, w);
    const int cut = std::max(500, h / 2);
    EXPECT_EQ(window->m_pExposureSeries->m_iHeight, cut);
    // What is saved has the cut size.
    const QString out = m_tmp.path() + "/cut.tiff";
    window->saveResultImage(out, false);
    FIBITMAP* back = readBack(out);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(back)), w);
    EXPECT_EQ(int(FreeImage_GetHeight(back)), cut);
    FreeImage_Unload(back);
    window->close();
}

// The information box (after an import in this run, and listing active and rejected
// packages) and the presets browser showing the shipped packages' presets on a real
// photo, in both languages and at both window sizes. With TK_SHOT_DIR set the grabs
// are saved there to be looked at.
TEST_F(AddonsProgramTest, InformationBoxAndAddonPresetsInBothLanguages)
{
    // Installed before the start: the three shipped packages and, copied by hand, one
    // made for another family (listed as deactivated).
    for (const QString p : {"tavrin_artwork", "tavrin_colorlight", "tavrin_detail"})
        ASSERT_EQ(Addons::ImportPackage((QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/addons/")) + p + "/" + p + ".praddon", m_user)
                      .outcome,
                  Addons::EImportOutcome::Installed);
    writeFile(m_user + "Addons/old_family.praddon", "[Addon]\nname=Altes Paket\nfamily=5\n");
    const QString sample = makeSamplePackage(m_tmp.path() + "/pkg");
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    const struct {
        const char* language;
        QSize size;
    } cases[] = {{"de_DE", {1600, 1000}}, {"en_GB", {1280, 720}}, {"en_GB", {1600, 1000}}, {"de_DE", {1280, 720}}};
    for (const auto& c : cases) {
        const QString tag = QStringLiteral("%1_%2").arg(QLatin1String(c.language)).arg(c.size.width());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(c.language),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        {
            CUserAnswers user;
            auto window = start();
            window->resize(c.size);
            window->show();
            // Slots follow the package file names: old_family, (sample,) tavrin_*.
            EXPECT_EQ(window->m_aAddons[0].eState, eADDON_INCOMPATIBLE);
            int active = 0;
            for (unsigned i = 0; i < 5; ++i)
                active += window->isAddonActive(i) ? 1 : 0;
            EXPECT_GE(active, 3);
            window->importAddon(sample);
            // The box is grabbed while it is shown, then answered.
            QString boxText;
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                QApplication::processEvents();
                boxText = qobject_cast<QMessageBox*>(box)->text();
                if (!shots.isEmpty())
                    box->grab().save(shots + "/addon_info_" + tag + ".png");
            });
            window->infoAddonClicked();
            EXPECT_TRUE(boxText.contains("Tavrin Detail und Weichzeichnung"));
            EXPECT_TRUE(boxText.contains("Altes Paket"));
            EXPECT_TRUE(boxText.contains("sample.praddon"));
            EXPECT_FALSE(boxText.contains("NEUSTART") && QLatin1String(c.language) == QLatin1String("en_GB"));

            // The browser filtered to the add-on presets, thumbnails of a real photo.
            window->loadImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")), true);
            auto* dock = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
            ASSERT_NE(dock, nullptr);
            dock->show();
            // "Addon ..." in German, "Add-on ..." in English.
            dock->searchField()->setText(QStringLiteral("Add"));
            QElapsedTimer timer;
            timer.start();
            int shown = 0;
            while (timer.elapsed() < 60000) {
                QTest::qWait(200);
                shown = 0;
                int done = 0;
                for (HDRPresetGroupBox* tile : dock->presets())
                    if (tile->isVisibleTo(dock)) {
                        ++shown;
                        done += tile->m_bPreviewDone ? 1 : 0;
                    }
                if (shown > 0 && done == shown)
                    break;
            }
            EXPECT_EQ(shown, 12);
            if (!shots.isEmpty()) {
                window->grab().save(shots + "/addon_presets_" + tag + ".png");
                int n = 0;
                for (HDRPresetGroupBox* tile : dock->presets())
                    if (tile->isVisibleTo(dock))
                        tile->grab().save(shots + QStringLiteral("/addon_tile_%1_%2.png").arg(tag).arg(n++));
            }
            dock->searchField()->clear();
            window->close();
        }
        QCoreApplication::removeTranslator(&translator);
    }
}
