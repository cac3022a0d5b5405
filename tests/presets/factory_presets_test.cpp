// The factory presets as the program ships them (settings/ beside the program):
// every file reads back through the preset reader with the post-processing dock's
// kernel check and without a message, is in the full stored form, names its look
// in German and English, and runs on real photos through its own operators. The
// set uses the built-in catalogue widely, its looks differ from each other, and a
// contact sheet per category (<build>/sheets/presets_<category>.png) shows every
// look on a portrait, a landscape and a still life.

#include "tests/presets/look_checks.h"

#include "chain/chain_host.h"
#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/mp_operators.h"
#include "engine/operators/texture/tx_textures.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

namespace {

using namespace Looks;

const QString kProgramFolder = QString::fromUtf8(TK_PROGRAM_FOLDER);
const QString kSourceSettings = (QString::fromUtf8(TK_SOURCE_ROOT) + QStringLiteral("/resources/program/settings"));

// The categories of the preset browser's filter buttons that hold looks.
const char* const kCategories[] = {"wetplate", "rollfilm",  "vintage", "polarization", "pocket",
                                   "newspaper", "holga",    "lomo",    "obscura",      "freestyle"};

// The engine, the real dock (whose construction marks the texture slots its
// operators need) and the program's textures, as at start-up.
class PresetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        MP_RegisterOperators();
        MP_UI_Init("./textures/", 8);
        s_dock = PP_CreatePostProcessingDock(nullptr);
        s_seam = new DockSeam(s_dock);
        TX_RegisterTextures(0, "/nonexistent/", kProgramFolder.toStdString());
    }
    void TearDown() override
    {
        delete s_seam;
        delete s_dock;
        CPostProcessing::FreeResultBuffers();
        TX_FreeAllTextures();
        MP_UI_Exit();
    }
    static HDRPostProcessingDockWidget* s_dock;
    static DockSeam* s_seam;
};
HDRPostProcessingDockWidget* PresetEnvironment::s_dock = nullptr;
DockSeam* PresetEnvironment::s_seam = nullptr;
::testing::Environment* const g_presetEnvironment = ::testing::AddGlobalTestEnvironment(new PresetEnvironment);

QStringList factoryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("tavrinpp_v2_*.ini")}, QDir::Files, QDir::Name);
}

QString shippedPath(const QString& name) { return kProgramFolder + QStringLiteral("/settings/") + name; }

const std::vector<SPhoto>& photos()
{
    static const std::vector<SPhoto> p = {loadPhoto("astronaut.png", 300, 0.8), loadPhoto("dune.jpg", 300, 1.5),
                                          loadPhoto("coffee.png", 300, 1.5)};
    return p;
}

QString categoryOf(const QString& file)
{
    CPostProcessing chain;
    chain.SetFilePath(shippedPath(file));
    captureStdout([&] { chain.Load(); });
    return chain.m_strCategory;
}

// ---------------------------------------------------------------- reading back

TEST(FactoryPresets, TheProgramShipsTheCommittedSetOfSixtyOrMore)
{
    const QStringList shipped = factoryFiles(kProgramFolder + QStringLiteral("/settings"));
    const QStringList committed = factoryFiles(kSourceSettings);
    EXPECT_EQ(shipped, committed) << "the program folder's settings/ differs from resources/program/settings/: rebuild "
                                     "tk_program_data (and delete presets that left the set)";
    EXPECT_GE(shipped.size(), 60);
    for (const QString& name : committed)
        EXPECT_EQ(readAll(shippedPath(name)), readAll(kSourceSettings + QLatin1Char('/') + name))
            << name.toStdString();
}

TEST(FactoryPresets, EveryFileReadsBackWithTheDocksKernelCheckWithoutAMessage)
{
    QTemporaryDir dir;
    std::map<QString, int> perCategory;
    for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings"))) {
        SCOPED_TRACE(name.toStdString());
        const SLoaded l = loadPreset(shippedPath(name));
        EXPECT_TRUE(l.ok);
        EXPECT_EQ(l.chain.GetLastRead(), EPresetRead::Loaded);
        EXPECT_TRUE(l.output.isEmpty()) << l.output.constData();
        EXPECT_GE(l.chain.m_vOperators.size(), 1);
        for (const SPPOperator& e : l.chain.m_vOperators)
            EXPECT_TRUE(e.bActive) << e.strKernel.toStdString();
        EXPECT_FALSE(l.chain.m_strDisplayName.isEmpty());
        EXPECT_FALSE(l.chain.m_strSearchTag.isEmpty());
        EXPECT_GT(l.chain.m_uiTimeStamp, 0u);
        EXPECT_TRUE(std::find(std::begin(kCategories), std::end(kCategories), l.chain.m_strCategory.toStdString()) !=
                    std::end(kCategories))
            << l.chain.m_strCategory.toStdString();
        ++perCategory[l.chain.m_strCategory];

        // Every key of the full form is in the file, with the version of the writer.
        QSettings file(shippedPath(name), QSettings::IniFormat);
        for (const char* key : {"TimeStamp", "DisplayName", "Category", "SearchTag"})
            EXPECT_TRUE(file.contains(QLatin1String(key))) << key;
        EXPECT_EQ(file.value(QStringLiteral("VersionMajor")).toInt(), 3);
        EXPECT_EQ(file.value(QStringLiteral("VersionMinor")).toInt(), 21);
        EXPECT_EQ(file.value(QStringLiteral("VersionBuild")).toInt(), 2375);
        EXPECT_EQ(file.value(QStringLiteral("VersionFamily")).toInt(), 6);

        // Written again by the preset writer, the file is byte for byte the same:
        // nothing was dropped, added or rounded on the way in.
        CPostProcessing copy = l.chain;
        const QString again = dir.filePath(name);
        ASSERT_TRUE(copy.SaveAs(again, false));
        EXPECT_EQ(readAll(again), readAll(shippedPath(name)));
    }
    for (const char* category : kCategories)
        EXPECT_GE(perCategory[QLatin1String(category)], 6) << category;
}

TEST(FactoryPresets, NamesCategoriesAndSearchTagsAreTranslatedIntoGermanAndEnglish)
{
    for (const char* language : {"de_DE", "en_GB"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(kProgramFolder + QStringLiteral("/translations/hdrkelvanis_") +
                                    QLatin1String(language) + QStringLiteral(".qm")));
        std::set<QString> names;
        for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings"))) {
            SCOPED_TRACE(name.toStdString());
            const SLoaded l = loadPreset(shippedPath(name));
            const QByteArray display = l.chain.m_strDisplayName.toUtf8();
            const QByteArray category = l.chain.m_strCategory.toUtf8();
            const QByteArray tag = l.chain.m_strSearchTag.toUtf8();
            const QString shownName = translator.translate("PPPreset", display.constData());
            const QString shownCategory = translator.translate("PPPresetCategory", category.constData());
            EXPECT_FALSE(shownName.isEmpty()) << display.constData();
            EXPECT_FALSE(shownCategory.isEmpty()) << category.constData();
            EXPECT_FALSE(translator.translate("PPPresetCategory", tag.constData()).isEmpty()) << tag.constData();
            // The browser shows category and name together: no two looks alike.
            EXPECT_TRUE(names.insert(shownCategory + QLatin1Char(' ') + shownName).second)
                << shownName.toStdString();
        }
    }
}

// The browser's search and the user's talk name a look by its name alone: no two
// looks of the set share one, in either language.
TEST(FactoryPresets, NoTwoLooksShareANameInEitherLanguage)
{
    for (const char* language : {"de_DE", "en_GB"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(kProgramFolder + QStringLiteral("/translations/hdrkelvanis_") +
                                    QLatin1String(language) + QStringLiteral(".qm")));
        std::map<QString, QString> fileOf;
        for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings"))) {
            const QByteArray display = loadPreset(shippedPath(name)).chain.m_strDisplayName.toUtf8();
            const QString shown = translator.translate("PPPreset", display.constData());
            const auto [it, fresh] = fileOf.emplace(shown, name);
            EXPECT_TRUE(fresh) << it->second.toStdString() << " and " << name.toStdString() << " are both called "
                               << shown.toStdString();
        }
        EXPECT_GE(fileOf.size(), 60u);
    }
}

// ---------------------------------------------------------------- the operators used

TEST(FactoryPresets, TheSetUsesMostOfTheBuiltInCatalogueAcrossAllOperatorTypes)
{
    const CPPCatalogue& catalogue = PresetEnvironment::s_dock->catalogue();
    std::set<QString> used;
    std::set<int> types;
    for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings"))) {
        const SLoaded l = loadPreset(shippedPath(name));
        for (const SPPOperator& e : l.chain.m_vOperators) {
            used.insert(e.strKernel);
            types.insert(e.eType);
        }
    }
    std::printf("The factory presets use %zu of the %d kernels of the built-in catalogue:\n", used.size(),
                int(catalogue.kernelNames().size()));
    for (const QString& kernel : used) {
        std::printf("  %s\n", kernel.toLatin1().constData());
        EXPECT_TRUE(PresetEnvironment::s_dock->isKernelAvailable(kernel)) << kernel.toStdString();
        EXPECT_FALSE(MP_isKernelPlaceholder(kernel.toLatin1().constData())) << kernel.toStdString();
    }
    for (const QString& kernel : catalogue.kernelNames())
        if (!used.count(kernel))
            std::printf("  not used: %s\n", kernel.toLatin1().constData());
    EXPECT_EQ(catalogue.kernelNames().size(), 68);
    EXPECT_GE(used.size(), 60u);
    for (int type = eTYPE_TONEMAPPING; type <= eTYPE_ARTWORK; ++type)
        EXPECT_TRUE(types.count(type)) << "no operator of type " << type;
}

// ---------------------------------------------------------------- the looks

// The content check itself: the photo keeps all of its layout, a vignetted copy
// most of it, and noise with the photo's brightness none.
TEST(FactoryPresets, TheContentCheckTellsAPhotoFromNoise)
{
    const SPhoto& photo = photos()[1];
    ASSERT_FALSE(photo.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    EXPECT_GT(statsOf(photo.tile, photo.tile, photo.size).structure, 0.99);
    std::vector<RGB48> vignetted = photo.tile, noise = photo.tile;
    uint32_t seed = 1;
    for (int y = 0; y < photo.size.height(); ++y)
        for (int x = 0; x < photo.size.width(); ++x) {
            const double dx = 2.0 * x / photo.size.width() - 1.0, dy = 2.0 * y / photo.size.height() - 1.0;
            const double f = std::max(0.0, 1.0 - 0.8 * (dx * dx + dy * dy));
            RGB48& v = vignetted[size_t(y) * photo.size.width() + x];
            v = RGB48{uint16_t(v.r * f), uint16_t(v.g * f), uint16_t(v.b * f)};
            seed = seed * 214013u + 2531011u;
            const uint16_t n = uint16_t(((seed >> 16) & 0x7fff) * 2);
            noise[size_t(y) * photo.size.width() + x] = RGB48{n, n, n};
        }
    EXPECT_GT(statsOf(vignetted, photo.tile, photo.size).structure, 0.5);
    EXPECT_LT(statsOf(noise, photo.tile, photo.size).structure, kMinStructure / 2);
}

TEST(FactoryPresets, EveryLookDiffersFromTheOthersAndFromThePhoto)
{
    ASSERT_FALSE(photos()[1].tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    const SPhoto& landscape = photos()[1];
    std::vector<std::pair<QString, std::vector<RGB48>>> results;
    for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings"))) {
        SLoaded l = loadPreset(shippedPath(name));
        results.emplace_back(name, runOn(l.chain, landscape, nullptr));
        EXPECT_GT(meanAbsDifference(results.back().second, landscape.tile), kMinSourceDifference)
            << name.toStdString() << " leaves the photo nearly as it was";
    }
    double closest = 1e9;
    QString closestPair;
    for (size_t i = 0; i < results.size(); ++i)
        for (size_t j = i + 1; j < results.size(); ++j) {
            const double d = meanAbsDifference(results[i].second, results[j].second);
            if (d < closest) {
                closest = d;
                closestPair = results[i].first + QStringLiteral(" and ") + results[j].first;
            }
            EXPECT_GT(d, kMinPairDifference) << results[i].first.toStdString() << " and "
                                             << results[j].first.toStdString() << " look alike";
        }
    std::printf("Closest looks: %s, mean absolute difference %.2f\n", closestPair.toLatin1().constData(), closest);
}

class PresetSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(PresetSheet, EveryLookOfTheCategoryRunsItsOwnOperatorsOnThreePhotos)
{
    const QString category = QLatin1String(GetParam());
    for (const SPhoto& photo : photos())
        ASSERT_FALSE(photo.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    QStringList files;
    for (const QString& name : factoryFiles(kProgramFolder + QStringLiteral("/settings")))
        if (categoryOf(name) == category)
            files << name;
    ASSERT_GE(files.size(), 6);

    QTranslator english;
    ASSERT_TRUE(english.load(kProgramFolder + QStringLiteral("/translations/hdrkelvanis_en_GB.qm")));
    constexpr int kGap = 6, kLabel = 24;
    int rowWidth = kGap;
    for (const SPhoto& photo : photos())
        rowWidth += photo.size.width() + kGap;
    const int rowHeight = photos()[0].size.height() + kLabel + kGap;
    QImage sheet(rowWidth, (files.size() + 1) * rowHeight + kGap, QImage::Format_RGB888);
    sheet.fill(QColor(38, 38, 38));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(Qt::white);
    auto placeRow = [&](int row, const std::vector<std::vector<RGB48>>& pictures, const QString& label) {
        int x = kGap;
        const int y = kGap + row * rowHeight;
        for (size_t i = 0; i < pictures.size(); ++i) {
            painter.drawImage(x, y, toImage(pictures[i].data(), photos()[i].size));
            x += photos()[i].size.width() + kGap;
        }
        painter.drawText(QRect(kGap, y + photos()[0].size.height(), rowWidth - 2 * kGap, kLabel),
                         Qt::AlignVCenter, label);
    };
    std::vector<std::vector<RGB48>> originals;
    for (const SPhoto& photo : photos())
        originals.push_back(photo.tile);
    placeRow(0, originals, QStringLiteral("Photos"));

    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        SLoaded l = loadPreset(shippedPath(files[i]));
        ASSERT_TRUE(l.ok);
        const CPostProcessing read = l.chain;
        std::vector<std::vector<RGB48>> pictures;
        for (const SPhoto& photo : photos()) {
            SCOPED_TRACE(photo.name.toStdString());
            QStringList unchanged;
            pictures.push_back(runOn(l.chain, photo, &unchanged));
            EXPECT_TRUE(unchanged.isEmpty()) << unchanged.join(QLatin1Char(' ')).toStdString();
            const SStats s = statsOf(pictures.back(), photo.tile, photo.size);
            EXPECT_GT(s.mean, 20.0) << "nearly black";
            EXPECT_LT(s.mean, 235.0) << "nearly white";
            EXPECT_GT(s.spread, 40.0) << "flat";
            EXPECT_GT(s.structure, kMinStructure) << "the photo's content is lost";
            EXPECT_GT(meanAbsDifference(pictures.back(), photo.tile), kMinSourceDifference) << "as the photo";
        }
        // The sheet shows the chain the file holds, and running it changed nothing of it.
        EXPECT_TRUE(l.chain.m_vOperators == read.m_vOperators);
        const QByteArray key = l.chain.m_strDisplayName.toUtf8();
        const QString en = english.translate("PPPreset", key.constData());
        placeRow(i + 1, pictures,
                 QStringLiteral("%1  (%2)  —  %3").arg(l.chain.m_strDisplayName, en, files[i]));
    }
    painter.end();
    QDir().mkpath(QString::fromUtf8(TK_SHEET_DIR));
    const QString path = (QString::fromUtf8(TK_SHEET_DIR) + QStringLiteral("/presets_")) + category + QStringLiteral(".png");
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Categories, PresetSheet, ::testing::ValuesIn(kCategories),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---------------------------------------------------------------- looks that promise something

std::vector<std::vector<RGB48>> runPreset(const QString& file)
{
    SLoaded l = loadPreset(shippedPath(file));
    EXPECT_TRUE(l.ok) << file.toStdString();
    std::vector<std::vector<RGB48>> pictures;
    for (const SPhoto& photo : photos())
        pictures.push_back(runOn(l.chain, photo, nullptr));
    return pictures;
}

// Where a pixel lies, in fractions of the tile (0 at the left or top edge).
using SPlace = std::function<bool(double u, double v)>;
const SPlace kCentre = [](double u, double v) { return std::fabs(u - 0.5) < 0.15 && std::fabs(v - 0.5) < 0.15; };
const SPlace kEdges = [](double u, double v) {
    const double d = std::max(std::fabs(u - 0.5), std::fabs(v - 0.5));
    return d > 0.35 && d < 0.47;
};

// Fine detail of a part of a picture: the mean absolute Laplacian of the luminance
// over its mean, taken on 2 x 2 pixel means (so grain finer than that, and a shift
// by a pixel, count little) and divided by the mean luminance (so a vignette that
// only darkens keeps the detail it darkens).
double detail(const std::vector<RGB48>& pic, QSize size, const SPlace& where)
{
    const int w = size.width() / 2, h = size.height() / 2;
    std::vector<double> half(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto at = [&](int u, int v) { return luminance(pic[size_t(2 * y + v) * size.width() + 2 * x + u]); };
            half[size_t(y) * w + x] = (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1)) / 4.0;
        }
    auto at = [&](int x, int y) { return half[size_t(y) * w + x]; };
    double laplace = 0.0, light = 0.0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            if (where(double(x) / w, double(y) / h)) {
                laplace += std::fabs(4.0 * at(x, y) - at(x - 1, y) - at(x + 1, y) - at(x, y - 1) - at(x, y + 1));
                light += at(x, y);
            }
    return light > 0.0 ? laplace / light : 0.0;
}

// Share of the photo's fine detail a look keeps in a part of the picture.
double detailKept(const std::vector<RGB48>& look, const SPhoto& photo, const SPlace& where)
{
    return detail(look, photo.size, where) / detail(photo.tile, photo.size, where);
}

// The plastic lens blurs towards the edges; "Soft zones" makes more of that zone
// of softness than the classic look, but the middle of the picture stays sharp.
TEST(FactoryPresets, SoftZonesKeepsTheCentreSharpAndSoftensTheEdges)
{
    for (const SPhoto& photo : photos())
        ASSERT_FALSE(photo.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    const auto classic = runPreset(QStringLiteral("tavrinpp_v2_08_holga_01.ini"));
    const auto soft = runPreset(QStringLiteral("tavrinpp_v2_08_holga_04.ini"));
    for (size_t i = 0; i < photos().size(); ++i) {
        const SPhoto& photo = photos()[i];
        SCOPED_TRACE(photo.name.toStdString());
        const double centre = detailKept(soft[i], photo, kCentre), edges = detailKept(soft[i], photo, kEdges);
        const double classicCentre = detailKept(classic[i], photo, kCentre);
        const double classicEdges = detailKept(classic[i], photo, kEdges);
        std::printf("Detail kept on %s: soft zones %.0f %% in the centre, %.0f %% at the edges; classic %.0f %% / %.0f %%\n",
                    photo.name.toLatin1().constData(), 100 * centre, 100 * edges, 100 * classicCentre,
                    100 * classicEdges);
        EXPECT_GT(centre, 0.9 * classicCentre);
        EXPECT_LT(edges, 0.85 * classicEdges);
        EXPECT_GT(centre, 2.0 * edges);
    }
}

// Mean of f(r, g, b) (8-bit units) over the pixels of a picture for which where(u, v) holds.
double meanOf(const std::vector<RGB48>& pic, QSize size, const SPlace& where,
              const std::function<double(double, double, double)>& f)
{
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (where(double(x) / size.width(), double(y) / size.height())) {
                const RGB48& p = pic[size_t(y) * size.width() + x];
                sum += f(p.r / 257.0, p.g / 257.0, p.b / 257.0);
                ++n;
            }
    return n ? sum / n : 0.0;
}

// Share of the pixels for which where(u, v) holds that a look turned red: plainly
// red (red above green and blue by a fifth of the range) where the photo was not.
double turnedRed(const std::vector<RGB48>& look, const SPhoto& photo, const SPlace& where)
{
    auto red = [](const RGB48& p, double by) { return p.r / 257.0 - std::max(p.g, p.b) / 257.0 > by; };
    const int w = photo.size.width(), h = photo.size.height();
    int turned = 0, n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (where(double(x) / w, double(y) / h)) {
                const size_t i = size_t(y) * w + x;
                turned += red(look[i], 50.0) && !red(photo.tile[i], 25.0);
                ++n;
            }
    return n ? double(turned) / n : 0.0;
}

// Yellowed paper tints the picture yellow and nothing red: over the dunes'
// horizon, where sea, grass and sky meet in the middle of the picture, and on the
// portrait no patch turns red.
TEST(FactoryPresets, YellowedTurnsThePictureYellowWithoutARedPatch)
{
    for (const SPhoto& photo : photos())
        ASSERT_FALSE(photo.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    const auto yellowed = runPreset(QStringLiteral("tavrinpp_v2_04_vintage_05.ini"));
    const auto yellowness = [](double r, double g, double b) { return (r + g) / 2.0 - b; };
    const SPlace everywhere = [](double, double) { return true; };
    const SPlace horizon = [](double, double v) { return v > 0.25 && v < 0.5; };
    struct Case {
        const char* name;
        size_t photo;
        SPlace where;
    };
    for (const Case& c : {Case{"the portrait", 0, everywhere}, Case{"the dunes' horizon", 1, horizon},
                          Case{"the dunes", 1, everywhere}}) {
        const SPhoto& photo = photos()[c.photo];
        SCOPED_TRACE(c.name);
        const double yellower = meanOf(yellowed[c.photo], photo.size, everywhere, yellowness) -
                                meanOf(photo.tile, photo.size, everywhere, yellowness);
        const double red = turnedRed(yellowed[c.photo], photo, c.where);
        std::printf("Yellowed on %s: yellower by %.1f, %.1f %% turned red\n", c.name, yellower, 100 * red);
        EXPECT_GT(yellower, 10.0);
        EXPECT_LT(red, 0.005);
    }
}

} // namespace
