// The factory presets as the program ships them (settings/ beside the program):
// every file reads back through the preset reader with the post-processing dock's
// kernel check and without a message, is in the full stored form, names its look
// in German and English, and runs on real photos through its own operators. The
// set uses the built-in catalogue widely, its looks differ from each other, and a
// contact sheet per category (<build>/sheets/presets_<category>.png) shows every
// look on a portrait, a landscape and a still life.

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
#include <map>
#include <set>
#include <unistd.h>

namespace {

const QString kProgramFolder = QString::fromUtf8(TK_PROGRAM_FOLDER);
const QString kSourceSettings = (QString::fromUtf8(TK_SOURCE_ROOT) + QStringLiteral("/resources/program/settings"));

// The categories of the preset browser's filter buttons that hold looks.
const char* const kCategories[] = {"wetplate", "rollfilm",  "vintage", "polarization", "pocket",
                                   "newspaper", "holga",    "lomo",    "obscura",      "freestyle"};

// Smallest mean absolute difference (8-bit units, averaged over all channels of
// the landscape tile) between the pictures of any two looks, and between a look
// and the photo it started from.
constexpr double kMinPairDifference = 3.0;
constexpr double kMinSourceDifference = 3.0;
// Smallest share of the photo's layout a look keeps (correlation, see statsOf):
// noise alone or a lost picture stays below 0.1; the looks that move the picture
// most (a projection onto a wall, a fisheye) keep about 0.25.
constexpr double kMinStructure = 0.2;

// Looks are judged as they come out of a 24-megapixel photo: the runs get the
// scale of a tile of such a photo, so radii and figures have their real size.
constexpr int kFullLongSide = 6000;

// The dock as start-up registers it for chain processing: its catalogue answers
// which kernels exist; the assistant panels are at rest.
class DockSeam : public Chain::IPostProcessingDock {
public:
    explicit DockSeam(HDRPostProcessingDockWidget* dock) : m_dock(dock) { Chain::SetPostProcessingDock(this); }
    ~DockSeam() override { Chain::SetPostProcessingDock(nullptr); }
    bool isKernelAvailable(const QString& kernel) const override { return m_dock->isKernelAvailable(kernel); }
    int getFilmTypeId() const override { return 0; }
    float getFilmIntensity() const override { return 0.0f; }
    float getFilmGrain() const override { return 0.0f; }
    bool getFilmTypeRecord(int, Chain::SFilmTypeRecord*) const override { return false; }
    float getHSLBlendAmount() const override { return 0.0f; }
    int getHSLBlendType() const override { return 0; }
    int getColorTonesType() const override { return 0; }
    float getColorTonesOpacity() const override { return 0.0f; }
    float getColorTonesSaturation() const override { return 0.0f; }
    void getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const override
    {
        *r1 = *g1 = *b1 = *r2 = *g2 = *b2 = 0.0f;
    }
    bool isLuminanceViewOn() const override { return false; }
    bool isOptimizerOn(Chain::EOptimizerTool) const override { return false; }
    float getOptimizerTrend(Chain::EOptimizerTool) const override { return 0.0f; }
    int getOptimizationType() const override { return 0; }
    void setOptimizerOptimum(Chain::EOptimizerTool, float) override {}

private:
    HDRPostProcessingDockWidget* m_dock;
};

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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard output of a call (the preset reader reports there).
template <typename Fn>
QByteArray captureStdout(Fn fn)
{
    std::fflush(stdout);
    char name[] = "/tmp/tk_stdout_XXXXXX";
    const int fd = mkstemp(name);
    const int kept = dup(1);
    dup2(fd, 1);
    fn();
    std::fflush(stdout);
    dup2(kept, 1);
    close(kept);
    close(fd);
    const QByteArray text = readAll(QString::fromLatin1(name));
    std::remove(name);
    return text;
}

struct SLoaded {
    CPostProcessing chain;
    bool ok = false;
    QByteArray output;
};

SLoaded loadPreset(const QString& path)
{
    SLoaded l;
    l.chain.SetFilePath(path);
    l.output = captureStdout([&] { l.ok = l.chain.Load(); });
    return l;
}

// ---------------------------------------------------------------- photos

struct SPhoto {
    QString name;
    QSize full;                  // the notional camera photo the tile stands for
    std::vector<RGB48> tile;     // the photo at tile size
    QSize size;
};

std::vector<RGB48> toWork(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<RGB48> work(size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            work[size_t(y) * rgb.width() + x] =
                RGB48{uint16_t(row[3 * x] * 257), uint16_t(row[3 * x + 1] * 257), uint16_t(row[3 * x + 2] * 257)};
    }
    return work;
}

QImage toImage(const RGB48* work, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const RGB48& p = work[size_t(y) * size.width() + x];
            row[3 * x] = uchar(p.r >> 8);
            row[3 * x + 1] = uchar(p.g >> 8);
            row[3 * x + 2] = uchar(p.b >> 8);
        }
    }
    return image;
}

// A photo at the tile height; the portrait is cropped to a portrait frame.
SPhoto loadPhoto(const char* file, int tileHeight, double aspect)
{
    QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/")) + QLatin1String(file));
    SPhoto photo;
    photo.name = QLatin1String(file);
    if (image.isNull())
        return photo;
    const double own = double(image.width()) / image.height();
    if (own > aspect) {
        const int w = int(image.height() * aspect);
        image = image.copy((image.width() - w) / 2, 0, w, image.height());
    } else if (own < aspect) {
        const int h = int(image.width() / aspect);
        image = image.copy(0, (image.height() - h) / 2, image.width(), h);
    }
    photo.size = QSize(int(std::lround(tileHeight * aspect)), tileHeight);
    photo.tile = toWork(image.scaled(photo.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    photo.full = aspect >= 1.0 ? QSize(kFullLongSide, int(kFullLongSide / aspect))
                               : QSize(int(kFullLongSide * aspect), kFullLongSide);
    return photo;
}

const std::vector<SPhoto>& photos()
{
    static const std::vector<SPhoto> p = {loadPhoto("astronaut.png", 300, 0.8), loadPhoto("dune.jpg", 300, 1.5),
                                          loadPhoto("coffee.png", 300, 1.5)};
    return p;
}

// The chain on a photo as a preset tile runs it (a preview run at tile size).
std::vector<RGB48> runOn(CPostProcessing& chain, const SPhoto& photo, QStringList* unchanged)
{
    const QSize size = photo.size;
    EXPECT_TRUE(CPostProcessing::InitBuffer(photo.tile.data(), size, size, true));
    captureStdout([&] { chain.Process(photo.full.width(), photo.full.height(), true); });
    if (unchanged)
        *unchanged = chain.GetUnchangedEntries();
    const RGB48* out = CPostProcessing::GetPreviewResultBuffer();
    return std::vector<RGB48>(out, out + size_t(size.width()) * size.height());
}

double meanAbsDifference(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i].r) - int(b[i].r)) + std::abs(int(a[i].g) - int(b[i].g)) +
               std::abs(int(a[i].b) - int(b[i].b));
    return sum / (3.0 * double(a.size()) * 257.0);
}

double luminance(const RGB48& p) { return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 257.0; }

struct SStats {
    double mean = 0.0;      // mean 8-bit luminance
    double spread = 0.0;    // 2nd to 98th percentile of the luminance
    double structure = 0.0; // how much of the photo's layout the picture keeps (0..1)
};

// Absolute correlation of two equally long series.
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i)
        ma += a[i], mb += b[i];
    ma /= double(a.size());
    mb /= double(b.size());
    double cab = 0, caa = 0, cbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        cab += (a[i] - ma) * (b[i] - mb);
        caa += (a[i] - ma) * (a[i] - ma);
        cbb += (b[i] - mb) * (b[i] - mb);
    }
    return caa > 0 && cbb > 0 ? std::fabs(cab / std::sqrt(caa * cbb)) : 0.0;
}

// The luminance in cells of n x n pixels (dots, grain and dither average out).
std::vector<double> cellMeans(const std::vector<RGB48>& pic, QSize size, int n, int* cw, int* ch)
{
    *cw = size.width() / n;
    *ch = size.height() / n;
    std::vector<double> cells(size_t(*cw) * *ch, 0.0);
    for (int y = 0; y < *ch * n; ++y)
        for (int x = 0; x < *cw * n; ++x)
            cells[size_t(y / n) * *cw + x / n] += luminance(pic[size_t(y) * size.width() + x]);
    return cells;
}

// Gradient magnitudes of the inner part of a cell map (frames and dark corners
// left out), the map taken upright, turned half round or mirrored.
std::vector<double> innerGradients(const std::vector<double>& c, int cw, int ch, int orientation)
{
    auto at = [&](int x, int y) {
        if (orientation == 1)
            x = cw - 1 - x, y = ch - 1 - y;
        else if (orientation == 2)
            x = cw - 1 - x;
        return c[size_t(y) * cw + x];
    };
    std::vector<double> g;
    for (int y = ch / 8; y < ch - ch / 8; ++y)
        for (int x = cw / 8; x < cw - cw / 8; ++x)
            g.push_back(std::hypot(at(x + 1, y) - at(x - 1, y), at(x, y + 1) - at(x, y - 1)));
    return g;
}

SStats statsOf(const std::vector<RGB48>& pic, const std::vector<RGB48>& photo, QSize size)
{
    SStats s;
    std::vector<double> lum(pic.size());
    for (size_t i = 0; i < pic.size(); ++i) {
        lum[i] = luminance(pic[i]);
        s.mean += lum[i];
    }
    s.mean /= double(pic.size());
    std::sort(lum.begin(), lum.end());
    s.spread = lum[lum.size() * 98 / 100] - lum[lum.size() * 2 / 100];
    // Two views of the layout, each taken upright, turned or mirrored (a camera
    // obscura turns the picture over): the luminance of 16 x 16 blocks, which a
    // tint or a frame leaves in place, and the edges between cells of 4 x 4 pixels,
    // which a vignette or a projection onto a wall leaves in place. Noise alone
    // correlates with neither.
    int bw = 0, bh = 0, cw = 0, ch = 0;
    const std::vector<double> blocks = cellMeans(pic, size, 16, &bw, &bh);
    const std::vector<double> photoBlocks = cellMeans(photo, size, 16, &bw, &bh);
    const std::vector<double> cells = cellMeans(pic, size, 4, &cw, &ch);
    const std::vector<double> photoCells = cellMeans(photo, size, 4, &cw, &ch);
    const std::vector<double> edges = innerGradients(cells, cw, ch, 0);
    for (int orientation = 0; orientation < 3; ++orientation) {
        s.structure = std::max(s.structure, correlation(innerGradients(photoCells, cw, ch, orientation), edges));
        std::vector<double> turned(photoBlocks);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int sx = orientation == 0 ? x : bw - 1 - x, sy = orientation == 1 ? bh - 1 - y : y;
                turned[size_t(y) * bw + x] = photoBlocks[size_t(sy) * bw + sx];
            }
        s.structure = std::max(s.structure, correlation(blocks, turned));
    }
    return s;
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

} // namespace
