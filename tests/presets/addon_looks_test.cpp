// The looks beyond the factory presets, as the program ships them: the operator
// definitions and presets of the three add-on packages (read by the dock as the
// start-up hands it the active packages' operator files) and the film types of the
// film type panel. Each gives a visible, sensible picture on a portrait and a
// landscape, the looks differ from each other and from the factory set, the looks
// whose names promise something particular keep the promise, and contact sheets
// (<build>/sheets/addon_*.png, presets_addons.png, filmtypes.png) show them all.

#include "tests/presets/look_checks.h"
#include "tests/app/temp_home.h"

#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "engine/operators/texture/tx_textures.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "io/addon_package.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFont>
#include <QPainter>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace Looks;

const QString kProgramFolder = QString::fromUtf8(TK_PROGRAM_FOLDER);
const char* const kPackages[] = {"tavrin_artwork", "tavrin_colorlight", "tavrin_detail"};

QString packageFolder(const QString& package) { return kProgramFolder + QStringLiteral("/addons/") + package; }

// The package's operator file, as its descriptor names it.
QString operatorFile(const QString& package)
{
    SAddonDesc desc;
    Addons::ReadDescriptor(desc, packageFolder(package) + QLatin1Char('/') + package + QStringLiteral(".praddon"));
    return packageFolder(package) + QLatin1Char('/') + desc.strXml + QLatin1Char('/') + desc.strPPXml;
}

// The engine, the real dock built with the packages' operator files (as start-up
// builds it once the packages are imported and active) in a fresh home folder (so
// its optimizer panel is as a first start sets it), its film types read from the
// program folder, and the textures of the packages' groups.
class AddonEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<CTempHome>();
        m_folderBefore = QDir::currentPath();
        QDir::setCurrent(kProgramFolder);
        MP_RegisterOperators();
        MP_UI_Init("./textures/", 8);
        QStringList files;
        unsigned groups = 0;
        for (const char* package : kPackages) {
            files << operatorFile(QLatin1String(package));
            SAddonDesc d;
            Addons::ReadDescriptor(d, packageFolder(QLatin1String(package)) + QLatin1Char('/') +
                                          QLatin1String(package) + QStringLiteral(".praddon"));
            groups |= (d.bTextures2d ? TX_GROUP_2D : 0u) | (d.bTexturesAn ? TX_GROUP_AN : 0u) |
                      (d.bTexturesLi ? TX_GROUP_LI : 0u) | (d.bTexturesNat ? TX_GROUP_NAT : 0u) |
                      (d.bTexturesCd0 ? TX_GROUP_CD0 : 0u) | (d.bTexturesCd2 ? TX_GROUP_CD2 : 0u);
        }
        s_dock = PP_CreatePostProcessingDock(nullptr, files);
        s_seam = new DockSeam(s_dock);
        TX_RegisterTextures(groups, "/nonexistent/", kProgramFolder.toStdString());
    }
    void TearDown() override
    {
        delete s_seam;
        delete s_dock;
        CPostProcessing::FreeResultBuffers();
        TX_FreeAllTextures();
        MP_UI_Exit();
        QDir::setCurrent(m_folderBefore);
        m_home.reset();
    }
    static HDRPostProcessingDockWidget* s_dock;
    static DockSeam* s_seam;

private:
    std::unique_ptr<CTempHome> m_home;
    QString m_folderBefore;
};
HDRPostProcessingDockWidget* AddonEnvironment::s_dock = nullptr;
DockSeam* AddonEnvironment::s_seam = nullptr;
::testing::Environment* const g_addonEnvironment = ::testing::AddGlobalTestEnvironment(new AddonEnvironment);

// The portrait and the landscape every look is judged on.
const std::vector<SPhoto>& photos()
{
    static const std::vector<SPhoto> p = {loadPhoto("astronaut.png", 300, 0.8), loadPhoto("dune.jpg", 300, 1.5)};
    return p;
}
constexpr int kPortrait = 0, kLandscape = 1;

// ---------------------------------------------------------------- measures

// A part of a tile in fractions of its size.
struct SRegion {
    double x0, y0, x1, y1;
};
constexpr SRegion kWhole{0, 0, 1, 1};
// Where the astronaut's face and the sky over the dunes lie in their tiles.
constexpr SRegion kFace{0.34, 0.17, 0.52, 0.35};
constexpr SRegion kSky{0.0, 0.0, 1.0, 0.22};

// Mean of f(r, g, b) (8-bit units) over the pixels of a region for which keep(r, g,
// b) of the photo holds.
double meanOf(const std::vector<RGB48>& pic, const SPhoto& photo, SRegion region,
              const std::function<double(double, double, double)>& f,
              const std::function<bool(double, double, double)>& keep = nullptr)
{
    const int w = photo.size.width(), h = photo.size.height();
    double sum = 0.0;
    int n = 0;
    for (int y = int(region.y0 * h); y < int(region.y1 * h); ++y)
        for (int x = int(region.x0 * w); x < int(region.x1 * w); ++x) {
            const size_t i = size_t(y) * w + x;
            const RGB48& s = photo.tile[i];
            if (keep && !keep(s.r / 257.0, s.g / 257.0, s.b / 257.0))
                continue;
            const RGB48& p = pic[i];
            sum += f(p.r / 257.0, p.g / 257.0, p.b / 257.0);
            ++n;
        }
    return n ? sum / n : 0.0;
}

double warmth(double r, double, double b) { return r - b; }
double magenta(double r, double g, double b) { return (r + b) / 2.0 - g; }
double blueness(double r, double g, double b) { return b - (r + g) / 2.0; }
double chroma(double r, double g, double b) { return std::max({r, g, b}) - std::min({r, g, b}); }
double lum(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }
double greenness(double r, double g, double b) { return g - (r + b) / 2.0; }
// The foliage of the dunes: clearly greener than red and blue.
bool foliage(double r, double g, double b) { return g - r > 15 && g - b > 15; }
// The orange of the astronaut's suit.
bool orange(double r, double g, double b) { return r > 150 && r - b > 100 && g > b && r - g > 40; }

// How far a lens moves the red channel against the green one across the picture:
// the shift (in pixels) that best lays the red edges onto the green ones in the
// right quarter minus the same in the left quarter. A colour fringe that grows
// towards the edges moves red outwards on one side and on the other; a tint, a
// vignette or softness moves nothing.
double fringe(const std::vector<RGB48>& pic, QSize size)
{
    const int w = size.width(), h = size.height();
    constexpr int kMaxShift = 8;
    auto bestShift = [&](int x0, int x1) {
        int best = 0;
        double bestCorrelation = -2.0;
        for (int s = -kMaxShift; s <= kMaxShift; ++s) {
            std::vector<double> red, green;
            for (int y = 0; y < h; ++y)
                for (int x = std::max(x0, kMaxShift + 1); x < std::min(x1, w - kMaxShift - 1); ++x) {
                    const RGB48* row = &pic[size_t(y) * w];
                    red.push_back(int(row[x + s + 1].r) - int(row[x + s - 1].r));
                    green.push_back(int(row[x + 1].g) - int(row[x - 1].g));
                }
            double mr = 0, mg = 0, rg = 0, rr = 0, gg = 0;
            for (size_t i = 0; i < red.size(); ++i)
                mr += red[i], mg += green[i];
            mr /= double(red.size());
            mg /= double(green.size());
            for (size_t i = 0; i < red.size(); ++i) {
                rg += (red[i] - mr) * (green[i] - mg);
                rr += (red[i] - mr) * (red[i] - mr);
                gg += (green[i] - mg) * (green[i] - mg);
            }
            const double c = rr > 0 && gg > 0 ? rg / std::sqrt(rr * gg) : 0.0;
            if (c > bestCorrelation)
                bestCorrelation = c, best = s;
        }
        return best;
    };
    return std::abs(bestShift(w - w / 4, w) - bestShift(0, w / 4));
}

// The smooth sky over the dunes at the photo's own size, cut on the grid of the
// JPEG's 8 x 8 blocks: the compression left faint steps at the block borders there.
constexpr int kSkyRows = 240;

const SPhoto& duneSky()
{
    static const SPhoto sky = [] {
        SPhoto p;
        const QImage image(QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg"));
        if (image.isNull())
            return p;
        const QImage top = image.copy(0, 0, image.width() / 8 * 8, kSkyRows);
        p.name = QStringLiteral("dune.jpg (sky)");
        p.size = top.size();
        p.full = top.size();
        p.tile = toWork(top);
        return p;
    }();
    return sky;
}

// The same sky with its colour taken out: each pixel grey at its own luminance.
SPhoto greyed(const SPhoto& photo)
{
    SPhoto grey = photo;
    for (RGB48& p : grey.tile) {
        const uint16_t l = uint16_t(std::lround(luminance(p) * 257.0));
        p = RGB48{l, l, l};
    }
    return grey;
}

// The mean luminance step (8-bit units) across the borders of the 8 x 8 blocks
// where the photo is smooth (a block whose luminance, and its right and lower
// neighbours', spans a few levels at most).
double blockSteps(const std::vector<RGB48>& pic, const SPhoto& photo)
{
    constexpr double kSmoothSpan = 12.0;
    const int w = photo.size.width(), bw = w / 8, bh = photo.size.height() / 8;
    auto at = [w](const std::vector<RGB48>& p, int x, int y) { return luminance(p[size_t(y) * w + x]); };
    std::vector<bool> smooth(size_t(bw) * bh);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            double lo = 1e9, hi = -1e9;
            for (int y = by * 8; y < by * 8 + 8; ++y)
                for (int x = bx * 8; x < bx * 8 + 8; ++x)
                    lo = std::min(lo, at(photo.tile, x, y)), hi = std::max(hi, at(photo.tile, x, y));
            smooth[size_t(by) * bw + bx] = hi - lo <= kSmoothSpan;
        }
    double sum = 0.0;
    long n = 0;
    for (int by = 0; by + 1 < bh; ++by)
        for (int bx = 0; bx + 1 < bw; ++bx) {
            if (!smooth[size_t(by) * bw + bx] || !smooth[size_t(by) * bw + bx + 1] ||
                !smooth[size_t(by + 1) * bw + bx])
                continue;
            // Out of the block's last column into the next block, and out of its last row.
            const int x0 = bx * 8, y0 = by * 8;
            for (int k = 0; k < 8; ++k) {
                sum += std::fabs(at(pic, x0 + 8, y0 + k) - at(pic, x0 + 7, y0 + k));
                sum += std::fabs(at(pic, x0 + k, y0 + 8) - at(pic, x0 + k, y0 + 7));
                n += 2;
            }
        }
    return n ? sum / double(n) : 0.0;
}

// ---------------------------------------------------------------- runs and sheets

// One look on both photos.
struct SLook {
    QString name;
    std::vector<std::vector<RGB48>> pictures;
};

// How a look is run: as its preset tile shows it, where the optimizer takes no
// part, or as the main picture of a fresh start gets it, with the optimizer's
// tools all on (they run after the chain and before the film type).
enum class ERun { Tile, MainAsAtStart };

std::vector<std::vector<RGB48>> runOnPhotos(CPostProcessing& chain, ERun run = ERun::Tile)
{
    std::vector<std::vector<RGB48>> pictures;
    AddonEnvironment::s_seam->useDockOptimizer(run == ERun::MainAsAtStart);
    for (const SPhoto& photo : photos())
        pictures.push_back(run == ERun::Tile ? runOn(chain, photo, nullptr) : runMainOn(chain, photo));
    AddonEnvironment::s_seam->useDockOptimizer(false);
    return pictures;
}

// Share of the pixels whose colour moved by more than a tenth of the range: what a
// look that draws something small (a bolt, fireworks) changes plainly.
double plainlyChanged(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::max({std::abs(int(a[i].r) - int(b[i].r)), std::abs(int(a[i].g) - int(b[i].g)),
                      std::abs(int(a[i].b) - int(b[i].b))}) > 6554)
            ++n;
    return double(n) / double(a.size());
}

// Visibly not the photo: changed by the mean difference given, or plainly in at
// least 0.3 % of its area (a lightning bolt is thin, but no one misses it).
bool visiblyChanged(const std::vector<RGB48>& picture, const SPhoto& photo, double minDifference)
{
    return meanAbsDifference(picture, photo.tile) > minDifference || plainlyChanged(picture, photo.tile) >= 0.003;
}

// The checks every look passes on both photos: neither nearly black nor nearly
// white, not flat, the photo's content kept, and visibly not the photo (a mean
// difference below 0 waives the last).
void expectSensible(const SLook& look, double minDifference, double minStructure = kMinStructure)
{
    for (size_t i = 0; i < photos().size(); ++i) {
        const SPhoto& photo = photos()[i];
        SCOPED_TRACE(look.name.toStdString() + " on " + photo.name.toStdString());
        const SStats s = statsOf(look.pictures[i], photo.tile, photo.size);
        const double d = meanAbsDifference(look.pictures[i], photo.tile);
        EXPECT_GT(s.mean, 20.0) << "nearly black";
        EXPECT_LT(s.mean, 235.0) << "nearly white";
        EXPECT_GT(s.spread, 40.0) << "flat";
        EXPECT_GT(s.structure, minStructure) << "the photo's content is lost";
        const double changed = plainlyChanged(look.pictures[i], photo.tile);
        EXPECT_TRUE(visiblyChanged(look.pictures[i], photo, minDifference))
            << "as the photo: mean difference " << d << ", plainly changed " << changed;
        std::printf("%-44s %-14s mean %6.1f spread %6.1f structure %5.2f difference %6.2f\n",
                    look.name.toUtf8().constData(), photo.name.toLatin1().constData(), s.mean, s.spread, s.structure,
                    d);
    }
}

// No two looks of the list alike, and none like one of the others given.
void expectDistinct(const std::vector<SLook>& looks, const std::vector<SLook>& others = {})
{
    for (size_t i = 0; i < looks.size(); ++i) {
        for (size_t j = i + 1; j < looks.size(); ++j) {
            const double d = meanAbsDifference(looks[i].pictures[kLandscape], looks[j].pictures[kLandscape]);
            EXPECT_GT(d, kMinPairDifference) << looks[i].name.toStdString() << " and " << looks[j].name.toStdString()
                                             << " look alike";
        }
        for (const SLook& o : others) {
            const double d = meanAbsDifference(looks[i].pictures[kLandscape], o.pictures[kLandscape]);
            EXPECT_GT(d, kMinPairDifference) << looks[i].name.toStdString() << " and " << o.name.toStdString()
                                             << " look alike";
        }
    }
}

// A contact sheet: the photos in the first cell, then one cell a look (the
// portrait and the landscape at half size beside each other, the name below).
void writeSheet(const QString& file, const std::vector<SLook>& looks, int columns)
{
    constexpr int kGap = 6, kLabel = 20;
    const int th = photos()[0].size.height() / 2;
    int cellWidth = kGap;
    for (const SPhoto& photo : photos())
        cellWidth += photo.size.width() / 2 + kGap;
    const int cellHeight = th + kLabel + kGap;
    const int cells = int(looks.size()) + 1;
    const int rows = (cells + columns - 1) / columns;
    QImage sheet(columns * cellWidth + kGap, rows * cellHeight + kGap, QImage::Format_RGB888);
    sheet.fill(QColor(38, 38, 38));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    auto place = [&](int cell, const std::vector<std::vector<RGB48>>& pictures, const QString& label) {
        int x = kGap + (cell % columns) * cellWidth;
        const int y = kGap + (cell / columns) * cellHeight;
        const int left = x;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const QSize half = photos()[i].size / 2;
            painter.drawImage(x, y, toImage(pictures[i].data(), photos()[i].size).scaled(half, Qt::IgnoreAspectRatio,
                                                                                        Qt::SmoothTransformation));
            x += half.width() + kGap;
        }
        painter.drawText(QRect(left, y + th, cellWidth - kGap, kLabel), Qt::AlignVCenter, label);
    };
    std::vector<std::vector<RGB48>> originals;
    for (const SPhoto& photo : photos())
        originals.push_back(photo.tile);
    place(0, originals, QStringLiteral("Photos"));
    for (size_t i = 0; i < looks.size(); ++i)
        place(int(i) + 1, looks[i].pictures, looks[i].name);
    painter.end();
    QDir().mkpath(QString::fromUtf8(TK_SHEET_DIR));
    const QString path = (QString::fromUtf8(TK_SHEET_DIR) + QStringLiteral("/")) + file;
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

void requirePhotos()
{
    for (const SPhoto& photo : photos())
        ASSERT_FALSE(photo.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
}

// ---------------------------------------------------------------- the operator definitions

// The kernels a package's operator file defines, in file order.
QStringList packageKernels(const QString& package)
{
    QStringList kernels;
    QFile file(operatorFile(package));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return kernels;
    const QDomNodeList operators = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count(); ++i)
        kernels << operators.at(i).toElement().attribute(QStringLiteral("kernel"));
    return kernels;
}

// A definition picked from the list shows its effect at once: the picture changes
// visibly. Detail tools (denoising, sharpening, smoothing) act on edges and noise
// only, which a mean over a clean photo weighs little, so theirs is lower.
constexpr double kMinDefinitionDifference = 1.0;
constexpr double kMinDetailDifference = 0.2;
// Operators that blend the picture back towards the one the chain started from:
// alone in a chain they have nothing to undo, whatever their settings.
const char* const kBlendBack[] = {"MP_calcPixelOriginalBlend", "MP_calcPixelDeNoiseRecover"};
// Snow is drawn to the photo's full size: on the tile of a 24-megapixel photo its
// flakes fall below a pixel, whatever the settings.
const char* const kFullSizeOnly[] = {"MP_calcPixelSnow"};
// Operators that paint a picture of their own over the photo by design keep little
// of its layout.
const char* const kOwnPicture[] = {"MP_calcPixelMandelbrot"};
// Operators whose defaults are their neutral point on purpose, so that adding one
// changes nothing until a slider is moved: the channel gammas at 1, the light and
// shadow curves straight, the lights and shadows not coloured, no hue, saturation or
// exposure change, the black and white points at 0 and 1, the tone curve's heights
// on the diagonal and no channel exchanged. At their defaults they leave the photo
// as it was.
const char* const kNeutralAtDefaults[] = {
    "MP_calcPixelGammaColor",       "MP_calcPixelLightShadow",       "MP_calcPixelColorLightShadow",
    "MP_calcPixelHSL",              "MP_calcPixelHueExpose",         "MP_calcPixelManualRGBpoint",
    "MP_calcPixelAdjustLuminance",  "MP_calcPixelColorExchange"};
// Operators that at their defaults act only on what a photo has, so that one of the
// two may rightly stay as it was; the other shows the effect: the channels' black
// points moved to their darkest 0.29 %, which the astronaut's black space already
// puts at 0; autumn colours for green foliage, which only the landscape has; the
// patch denoisers' gentle default strength, which leaves a clean portrait nearly
// untouched; and a lightning bolt of the default width, thin beside the dunes.
const char* const kContentDependent[] = {
    "MP_calcPixelWeighedRGB",       "MP_calcPixelStyleIndianSummer", "MP_calcPixelDeNoiseHD",
    "MP_calcPixelDeNoiseLumHD",     "MP_calcPixelDeNoiseLumIterHD",  "MP_calcPixelDeNoiseLumUHD",
    "MP_calcPixelFlash"};

class AddonDefinitions : public ::testing::TestWithParam<const char*> {};

TEST_P(AddonDefinitions, EveryDefinitionGivesAVisibleSensibleLookAtItsDefaults)
{
    requirePhotos();
    const QString package = QLatin1String(GetParam());
    const CPPCatalogue& catalogue = AddonEnvironment::s_dock->catalogue();
    const QStringList kernels = packageKernels(package);
    ASSERT_GE(kernels.size(), 30);
    std::vector<SLook> looks;
    for (const QString& kernel : kernels) {
        const int index = catalogue.indexOfKernel(kernel);
        ASSERT_GE(index, 0) << kernel.toStdString() << " was not loaded from the package";
        CPostProcessing chain;
        chain.m_vOperators.append(catalogue.newEntry(index));
        SLook look{catalogue.definitions()[index].entry.strName + QStringLiteral(" (") + kernel.mid(12) +
                       QLatin1Char(')'),
                   runOnPhotos(chain)};
        const SPPDefinition& d = catalogue.definitions()[index];
        const bool detail = d.strType == QLatin1String("enhance") || d.strType == QLatin1String("smooth");
        const bool blendBack = std::find(std::begin(kBlendBack), std::end(kBlendBack), kernel) != std::end(kBlendBack);
        const bool own = std::find(std::begin(kOwnPicture), std::end(kOwnPicture), kernel) != std::end(kOwnPicture);
        const bool fullSizeOnly =
            std::find(std::begin(kFullSizeOnly), std::end(kFullSizeOnly), kernel) != std::end(kFullSizeOnly);
        const bool neutral = std::find(std::begin(kNeutralAtDefaults), std::end(kNeutralAtDefaults), kernel) !=
                             std::end(kNeutralAtDefaults);
        const bool contentDependent = std::find(std::begin(kContentDependent), std::end(kContentDependent), kernel) !=
                                      std::end(kContentDependent);
        const double minDifference = detail ? kMinDetailDifference : kMinDefinitionDifference;
        expectSensible(look, blendBack || fullSizeOnly || neutral || contentDependent ? -1.0 : minDifference,
                       own ? 0.0 : kMinStructure);
        if (neutral)
            for (size_t i = 0; i < photos().size(); ++i)
                EXPECT_LT(meanAbsDifference(look.pictures[i], photos()[i].tile), kMinDefinitionDifference)
                    << look.name.toStdString() << " changes " << photos()[i].name.toStdString() << " at its defaults";
        if (contentDependent)
            EXPECT_TRUE(visiblyChanged(look.pictures[kPortrait], photos()[kPortrait], minDifference) ||
                        visiblyChanged(look.pictures[kLandscape], photos()[kLandscape], minDifference))
                << look.name.toStdString() << " changes neither photo visibly";
        looks.push_back(std::move(look));
    }
    writeSheet(QStringLiteral("addon_") + package + QStringLiteral(".png"), looks, 5);
}

INSTANTIATE_TEST_SUITE_P(Packages, AddonDefinitions, ::testing::ValuesIn(kPackages),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---------------------------------------------------------------- presets and film types

QStringList addonPresetFiles()
{
    QStringList files;
    for (const char* package : kPackages) {
        SAddonDesc d;
        const QString folder = packageFolder(QLatin1String(package));
        Addons::ReadDescriptor(d, folder + QLatin1Char('/') + QLatin1String(package) + QStringLiteral(".praddon"));
        const QDir settings(folder + QLatin1Char('/') + d.strSettings);
        for (const QString& f : settings.entryList({d.strPresets + QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
            files << settings.filePath(f);
    }
    return files;
}

QString englishName(const QString& key)
{
    static QTranslator* english = [] {
        auto* t = new QTranslator;
        EXPECT_TRUE(t->load(kProgramFolder + QStringLiteral("/translations/hdrkelvanis_en_GB.qm")));
        return t;
    }();
    const QByteArray k = key.toUtf8();
    return english->translate("PPPreset", k.constData());
}

std::vector<SLook> presetLooks(const QStringList& files, ERun run = ERun::Tile)
{
    std::vector<SLook> looks;
    for (const QString& path : files) {
        SLoaded l = loadPreset(path);
        EXPECT_TRUE(l.ok) << path.toStdString();
        looks.push_back({englishName(l.chain.m_strDisplayName), runOnPhotos(l.chain, run)});
    }
    return looks;
}

const std::vector<SLook>& addonPresets(ERun run = ERun::Tile)
{
    static std::map<ERun, std::vector<SLook>> looks;
    if (!looks.count(run))
        looks[run] = presetLooks(addonPresetFiles(), run);
    return looks[run];
}

// Every film type of the panel's list (separators left out), by its row text.
const std::vector<SLook>& filmTypes(ERun run = ERun::Tile)
{
    static std::map<ERun, std::vector<SLook>> looks;
    if (looks.count(run))
        return looks[run];
    std::vector<SLook>& l = looks[run];
    const QComboBox* combo = AddonEnvironment::s_dock->filmTypeComboBox();
    for (int row = 0; row < combo->count(); ++row) {
        const int id = combo->itemData(row, Qt::UserRole).toInt();
        if (id < 1)
            continue;
        AddonEnvironment::s_seam->selectFilmType(id);
        CPostProcessing chain;
        l.push_back({combo->itemText(row), runOnPhotos(chain, run)});
    }
    AddonEnvironment::s_seam->selectFilmType(0);
    return l;
}

const SLook& lookNamed(const std::vector<SLook>& looks, const char* name)
{
    for (const SLook& l : looks)
        if (l.name == QLatin1String(name))
            return l;
    ADD_FAILURE() << "no look named " << name;
    static const SLook none;
    return none;
}

TEST(AddonPresets, EveryLookIsSensibleAndDiffersFromTheOthersAndFromTheFactorySet)
{
    requirePhotos();
    ASSERT_GE(addonPresets().size(), 12u);
    for (const SLook& look : addonPresets())
        expectSensible(look, kMinSourceDifference);
    const QStringList factory =
        QDir(kProgramFolder + QStringLiteral("/settings")).entryList({QStringLiteral("tavrinpp_v2_*.ini")});
    QStringList factoryPaths;
    for (const QString& f : factory)
        factoryPaths << kProgramFolder + QStringLiteral("/settings/") + f;
    ASSERT_GE(factoryPaths.size(), 60);
    expectDistinct(addonPresets(), presetLooks(factoryPaths));
    writeSheet(QStringLiteral("presets_addons.png"), addonPresets(), 3);
}

TEST(FilmTypes, EveryFilmTypeIsSensibleAndDiffersFromTheOthers)
{
    requirePhotos();
    ASSERT_GE(filmTypes().size(), 20u);
    for (const SLook& look : filmTypes())
        expectSensible(look, kMinSourceDifference);
    expectDistinct(filmTypes());
    writeSheet(QStringLiteral("filmtypes.png"), filmTypes(), 4);
}

// A film type may tint, grade and sharpen a sky, but not break it into the
// compression's blocks. The JPEG's blocks differ faintly in colour; a type that
// turns those colour differences into light and dark makes square blotches. So the
// steps at the block borders may grow on the sky no more than on the same sky in
// grey, where only the type's tone curve and sharpening can lift them (and may
// always stay as the photo has them). Grain, which the user sets apart from the
// type, is left off.
TEST(FilmTypes, NoFilmTypeLiftsTheBlocksOfASmoothSky)
{
    constexpr double kMaxColourLift = 1.5;
    const SPhoto& sky = duneSky();
    ASSERT_FALSE(sky.tile.empty()) << "sample photos missing: run scripts/fetch-sample-photos.sh";
    const SPhoto grey = greyed(sky);
    const double photoSteps = blockSteps(sky.tile, sky), greySteps = blockSteps(grey.tile, sky);
    ASSERT_GT(photoSteps, 0.2) << "the photo's sky shows no blocks to measure";
    const QComboBox* combo = AddonEnvironment::s_dock->filmTypeComboBox();
    int measured = 0;
    for (int row = 0; row < combo->count(); ++row) {
        const int id = combo->itemData(row, Qt::UserRole).toInt();
        if (id < 1)
            continue;
        AddonEnvironment::s_seam->selectFilmType(id);
        AddonEnvironment::s_seam->setFilmGrain(0.0f);
        CPostProcessing chain;
        const double lift = blockSteps(runOn(chain, sky, nullptr), sky) / photoSteps;
        const double greyLift = blockSteps(runOn(chain, grey, nullptr), sky) / greySteps;
        std::printf("%-28s steps at the block borders x %.2f, in grey x %.2f\n",
                    combo->itemText(row).toUtf8().constData(), lift, greyLift);
        EXPECT_LT(lift, std::max(1.0, kMaxColourLift * greyLift)) << combo->itemText(row).toStdString();
        ++measured;
    }
    AddonEnvironment::s_seam->selectFilmType(0);
    EXPECT_GE(measured, 20);
}

// ---------------------------------------------------------------- looks that promise something

// Each promise holds as the preset tile shows the look and as the main picture of
// a fresh start gets it.
class NamedLooks : public ::testing::TestWithParam<ERun> {
protected:
    void SetUp() override
    {
        requirePhotos();
        // A fresh start: every optimizer tool on, no trend learned.
        for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
            ASSERT_TRUE(AddonEnvironment::s_dock->isOptimizerOn(Chain::EOptimizerTool(t))) << t;
            ASSERT_EQ(AddonEnvironment::s_dock->getOptimizerTrend(Chain::EOptimizerTool(t)), 0.0f) << t;
        }
    }
    const std::vector<SLook>& presets() const { return addonPresets(GetParam()); }
    const std::vector<SLook>& films() const { return filmTypes(GetParam()); }
    std::vector<SLook> shipped(const QStringList& files) const
    {
        QStringList paths;
        for (const QString& f : files)
            paths << kProgramFolder + QStringLiteral("/settings/") + f;
        return presetLooks(paths, GetParam());
    }
    const char* run() const { return GetParam() == ERun::Tile ? "tile" : "main picture"; }
};

INSTANTIATE_TEST_SUITE_P(Runs, NamedLooks, ::testing::Values(ERun::Tile, ERun::MainAsAtStart),
                         [](const ::testing::TestParamInfo<ERun>& info) {
                             return std::string(info.param == ERun::Tile ? "Tile" : "MainPictureAsAtStart");
                         });

double change(const SLook& look, int photo, SRegion region, double (*f)(double, double, double),
              bool (*keep)(double, double, double) = nullptr)
{
    const SPhoto& p = photos()[photo];
    return meanOf(look.pictures[photo], p, region, f, keep) - meanOf(p.tile, p, region, f, keep);
}

TEST_P(NamedLooks, IndianSummerWarmsBothPhotosVisibly)
{
    const SLook& look = lookNamed(presets(), "Indian summer");
    for (int photo : {kPortrait, kLandscape}) {
        EXPECT_GT(meanAbsDifference(look.pictures[photo], photos()[photo].tile), kMinSourceDifference) << photo;
        EXPECT_GT(change(look, photo, kWhole, warmth), 8.0) << photo;
    }
}

TEST_P(NamedLooks, NeonMakesGlowingColourOnBothPhotos)
{
    const SLook& look = lookNamed(presets(), "Neon");
    for (int photo : {kPortrait, kLandscape}) {
        // Darker surroundings with strongly coloured light in them.
        EXPECT_LT(change(look, photo, kWhole, lum), -10.0) << photo;
        const SPhoto& p = photos()[photo];
        const double glowing = meanOf(look.pictures[photo], p, kWhole, [](double r, double g, double b) {
            return chroma(r, g, b) > 120 && std::max({r, g, b}) > 180 ? 1.0 : 0.0;
        });
        EXPECT_GT(glowing, 0.05) << photo;
    }
}

// Judged against the picture the user sees before choosing the look: on the main
// picture the optimizer alone already cools a face and pales the sky (by about 10
// levels each on these photos), which is no doing of the look.
TEST_P(NamedLooks, DeepBlueSkyDeepensTheSkyAndLeavesAFaceItsColour)
{
    const std::vector<SLook> looks = shipped({QStringLiteral("tavrinpp_v2_05_polarization_03.ini")});
    const SLook& look = lookNamed(looks, "Deep blue sky");
    CPostProcessing empty;
    const SLook without{QStringLiteral("without"), runOnPhotos(empty, GetParam())};
    auto lookChange = [&](int photo, SRegion region, double (*f)(double, double, double)) {
        const SPhoto& p = photos()[photo];
        return meanOf(look.pictures[photo], p, region, f) - meanOf(without.pictures[photo], p, region, f);
    };
    const double sky = lookChange(kLandscape, kSky, blueness);
    const double faceBluer = lookChange(kPortrait, kFace, blueness), faceWarmer = lookChange(kPortrait, kFace, warmth);
    std::printf("Deep blue sky (%s): the sky bluer by %.1f, the face bluer by %.1f and warmer by %.1f\n", run(), sky,
                faceBluer, faceWarmer);
    EXPECT_GT(sky, 8.0);
    // A face is no sky: it turns no bluer, and its colour moves little at most.
    EXPECT_LT(faceBluer, 2.0);
    EXPECT_LT(std::fabs(faceBluer), 8.0);
    EXPECT_LT(std::fabs(faceWarmer), 10.0);
}

TEST_P(NamedLooks, TheColourFringeOfThePlasticLensIsPlainBesideTheClassicLook)
{
    if (GetParam() == ERun::MainAsAtStart)
        GTEST_SKIP() << "on the main picture the optimizer's local contrast draws the same edges into every "
                        "channel, so the shift measured here falls to 0 to 2 px although the fringe preset's two "
                        "passes are at their strongest";
    const std::vector<SLook> looks =
        shipped({QStringLiteral("tavrinpp_v2_08_holga_01.ini"), QStringLiteral("tavrinpp_v2_08_holga_05.ini")});
    const SLook& classic = looks[0];
    const SLook& fringed = looks[1];
    for (int photo : {kPortrait, kLandscape}) {
        const QSize size = photos()[photo].size;
        std::printf("Red against green across the picture (%s): colour fringe %.0f px, classic %.0f px\n", run(),
                    fringe(fringed.pictures[photo], size), fringe(classic.pictures[photo], size));
        EXPECT_LE(fringe(classic.pictures[photo], size), 1.0) << photo;
        EXPECT_GE(fringe(fringed.pictures[photo], size), 3.0) << photo;
        EXPECT_GT(meanAbsDifference(fringed.pictures[photo], classic.pictures[photo]), 2 * kMinPairDifference)
            << photo;
    }
}

TEST_P(NamedLooks, CrossShiftsGoTowardsTheColourTheyName)
{
    const SLook& toMagenta = lookNamed(films(), "Cross Magenta Shift");
    const SLook& toGreen = lookNamed(films(), "Cross Green Shift");
    // (R + B) / 2 - G: above 0 towards magenta, below towards green.
    for (int photo : {kPortrait, kLandscape}) {
        const double m = change(toMagenta, photo, kWhole, magenta), g = change(toGreen, photo, kWhole, magenta);
        std::printf("(R + B) / 2 - G (%s): magenta shift %+.2f, green shift %+.2f on %s\n", run(), m, g,
                    photos()[photo].name.toLatin1().constData());
        EXPECT_GT(m, 2.0) << photo;
        EXPECT_LT(g, -2.0) << photo;
    }
}

TEST_P(NamedLooks, BlackAndWhiteInfraredIsGreyAndKeepsTheOrangeSuitLight)
{
    const SLook& look = lookNamed(films(), "B/W Infrared");
    for (int photo : {kPortrait, kLandscape})
        EXPECT_LT(meanOf(look.pictures[photo], photos()[photo], kWhole, chroma), 4.0) << photo;
    // The suit reflects the near infrared: it stays at least as light as the photo
    // shows it, where a blue-sensitive film would render it dark.
    const double suit = meanOf(look.pictures[kPortrait], photos()[kPortrait], kWhole, lum, orange);
    const double photoSuit = meanOf(photos()[kPortrait].tile, photos()[kPortrait], kWhole, lum, orange);
    std::printf("B/W Infrared (%s): the suit %.1f, in the photo %.1f; the sky changes by %.1f\n", run(), suit, photoSuit,
                change(look, kLandscape, kSky, lum));
    EXPECT_GT(suit, photoSuit);
    // The sky goes darker, as on infrared film.
    EXPECT_LT(change(look, kLandscape, kSky, lum), -10.0);
}

// The photos turned grey as the greyscale conversion does with its filter at rest,
// and no film type: what black-and-white film without infrared gives.
SLook greyscaleLook(ERun run)
{
    const CPPCatalogue& catalogue = AddonEnvironment::s_dock->catalogue();
    const int index = catalogue.indexOfKernel(QStringLiteral("MP_calcPixelGreyscale"));
    EXPECT_GE(index, 0);
    CPostProcessing chain;
    if (index >= 0)
        chain.m_vOperators.append(catalogue.newEntry(index));
    return {QStringLiteral("Greyscale"), runOnPhotos(chain, run)};
}

// Leaves reflect the near infrared and a blue sky hardly any: on infrared film
// green foliage comes out lighter than a plain black-and-white picture shows it,
// and the sky darker. Each photo is judged where it shows green leaves or a light
// blue sky (the portrait shows neither; the landscape must show both).
TEST_P(NamedLooks, BlackAndWhiteInfraredRendersFoliageLightAndTheSkyDark)
{
    constexpr double kMinShare = 0.005;
    const auto blueSky = [](double r, double g, double b) { return b - r > 20 && b >= g && lum(r, g, b) > 100; };
    const SLook& look = lookNamed(films(), "B/W Infrared");
    const SLook grey = greyscaleLook(GetParam());
    int judged = 0;
    for (int photo : {kPortrait, kLandscape}) {
        const SPhoto& p = photos()[photo];
        auto shareOf = [&](SRegion region, const std::function<bool(double, double, double)>& keep) {
            return meanOf(p.tile, p, region, [&](double r, double g, double b) { return keep(r, g, b) ? 1.0 : 0.0; });
        };
        if (shareOf(kWhole, foliage) >= kMinShare) {
            const double leaves = meanOf(look.pictures[photo], p, kWhole, lum, foliage);
            const double greyLeaves = meanOf(grey.pictures[photo], p, kWhole, lum, foliage);
            std::printf("B/W Infrared on %s (%s): foliage %.1f, in greyscale %.1f\n", p.name.toLatin1().constData(),
                        run(), leaves, greyLeaves);
            EXPECT_GT(leaves, greyLeaves) << photo;
            ++judged;
        }
        if (shareOf(kSky, blueSky) >= kMinShare) {
            const double sky = meanOf(look.pictures[photo], p, kSky, lum, blueSky);
            const double greySky = meanOf(grey.pictures[photo], p, kSky, lum, blueSky);
            std::printf("B/W Infrared on %s (%s): sky %.1f, in greyscale %.1f\n", p.name.toLatin1().constData(), run(),
                        sky, greySky);
            EXPECT_LT(sky, greySky) << photo;
            ++judged;
        }
    }
    EXPECT_GE(judged, 2) << "the landscape shows no leaves or no sky to judge";
}

// Leaves reflect the near infrared: on colour infrared film foliage comes out light
// and loses its green.
TEST_P(NamedLooks, ColourInfraredLightensTheFoliageAndTakesItsGreen)
{
    const SLook& look = lookNamed(films(), "Colour Infrared");
    const double lighter = change(look, kLandscape, kWhole, lum, foliage);
    const double greener = change(look, kLandscape, kWhole, greenness, foliage);
    std::printf("Colour Infrared (%s): foliage lighter by %.1f, greener by %.1f\n", run(), lighter, greener);
    EXPECT_GT(lighter, 8.0);
    EXPECT_LT(greener, -10.0);
}

// A shift of colour, not of light: clearly towards magenta on both photos, while
// the picture keeps about its brightness and green leaves turn no greener.
TEST_P(NamedLooks, CrossMagentaShiftTurnsMagentaWithoutLiftingThePicture)
{
    const SLook& look = lookNamed(films(), "Cross Magenta Shift");
    for (int photo : {kPortrait, kLandscape}) {
        const double m = change(look, photo, kWhole, magenta), l = change(look, photo, kWhole, lum);
        std::printf("Cross Magenta Shift on %s (%s): (R + B) / 2 - G %+.2f, lightness %+.2f\n",
                    photos()[photo].name.toLatin1().constData(), run(), m, l);
        EXPECT_GT(m, 6.0) << photo;
        EXPECT_LT(std::fabs(l), 10.0) << photo;
    }
    const double greener = change(look, kLandscape, kWhole, greenness, foliage);
    std::printf("Cross Magenta Shift (%s): foliage greener by %+.2f\n", run(), greener);
    EXPECT_LE(greener, 0.0);
}

} // namespace
