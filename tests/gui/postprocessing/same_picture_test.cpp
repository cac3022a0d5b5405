// Every operator definition of the built-in catalogue (those offered now and those
// kept for later versions) gives the same picture every time: run at its defaults
// over a small real photo twice, then once on one thread and once on eight, through
// the chain as the program runs it. Operators that draw random numbers seed them
// with fixed values; only film grain, and the photo styles that add it, take the
// engine's random state as it is (see readsRandomState).

#include "gui/postprocessing/post_processing_dock.h"

#include "chain/chain_host.h"
#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "engine/operators/texture/tx_textures.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

// The built-in catalogue with the definitions kept for later versions admitted, as an
// add-on file the dock reads after its own catalogue: the dock then holds all of them.
QString writeLaterDefinitions(const QString& folder)
{
    QFile in(QStringLiteral(":/operators/PPOperators.xml"));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument document;
    if (!document.setContent(&in))
        return QString();
    QDomElement root = document.documentElement();
    QList<QDomElement> drop;
    for (QDomElement op = root.firstChildElement(QStringLiteral("operator")); !op.isNull();
         op = op.nextSiblingElement(QStringLiteral("operator"))) {
        if (op.attribute(QStringLiteral("version")).toInt() > 2)
            op.setAttribute(QStringLiteral("version"), QStringLiteral("0"));
        else
            drop.append(op);
    }
    for (QDomElement& op : drop)
        root.removeChild(op);
    const QString path = folder + QStringLiteral("/later.xml");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(document.toByteArray());
    return path;
}

// The dock as start-up registers it for chain processing, its assistant panels at rest.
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

// A small real photo, several row bands high; the runs get the scale of a preview of
// a 24-megapixel photo, so radii and figures have the size they have there.
struct SPhoto {
    QSize size;
    QSize full;
    std::vector<RGB48> pixels;
};

SPhoto loadPhoto()
{
    SPhoto photo;
    const QImage image = QImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")))
                             .scaled(QSize(300, 200), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return photo;
    photo.size = image.size();
    photo.full = photo.size * 20;
    photo.pixels.resize(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            photo.pixels[size_t(y) * image.width() + x] =
                RGB48{uint16_t(row[3 * x] * 257), uint16_t(row[3 * x + 1] * 257), uint16_t(row[3 * x + 2] * 257)};
    }
    return photo;
}

// Runs fn with standard output swallowed (the chain and the operators log each run).
template <class F>
void quietly(F&& fn)
{
    std::fflush(stdout);
    const int saved = dup(1);
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink)
        dup2(fileno(sink), 1);
    fn();
    std::fflush(stdout);
    if (sink) {
        dup2(saved, 1);
        std::fclose(sink);
    }
    close(saved);
}

// Film grain is a hash of the position and the engine's random state, which it reads
// and leaves as it is: the same state gives the same grain. So do the photo styles
// that add film grain. Their runs start from one state; every other operator starts
// from a state that differs from pass to pass, so one that draws random numbers
// without seeding them first shows.
bool readsRandomState(const QString& kernel)
{
    static const QStringList kGrain = {
        QStringLiteral("MP_calcPixelAddGrain"),        QStringLiteral("MP_calcPixelStyleButtercream"),
        QStringLiteral("MP_calcPixelStyleCross"),      QStringLiteral("MP_calcPixelStyleHolga"),
        QStringLiteral("MP_calcPixelStyleInfrared"),   QStringLiteral("MP_calcPixelStyleLithPrint"),
        QStringLiteral("MP_calcPixelStyleLomo"),       QStringLiteral("MP_calcPixelStyleOrton")};
    return kGrain.contains(kernel);
}

// Every definition of the catalogue at its defaults, each alone in a chain, over the
// photo as the preview run gives it.
std::map<QString, std::vector<RGB48>> runAll(int threads, const SPhoto& photo, const QString& later, int* count)
{
    std::map<QString, std::vector<RGB48>> results;
    MP_UI_Init("./textures/", threads);
    // The dock's construction marks the texture slots its operators read.
    HDRPostProcessingDockWidget* dock = PP_CreatePostProcessingDock(nullptr, {later});
    {
        DockSeam seam(dock);
        // Every texture group, those of the add-on packages included: the later
        // definitions read textures of those groups.
        quietly([] {
            TX_RegisterTextures(TX_GROUP_2D | TX_GROUP_CD0 | TX_GROUP_CD2 | TX_GROUP_NAT | TX_GROUP_LI, "/nonexistent/",
                                TK_PROGRAM_FOLDER);
        });
        const auto& definitions = dock->catalogue().definitions();
        *count = int(definitions.size());
        for (int n = 0; n < int(definitions.size()); ++n) {
            CPostProcessing chain;
            chain.m_vOperators.append(dock->catalogue().newEntry(n));
            const QString kernel = definitions[n].entry.strKernel;
            MP_UI_SetRandomSeed(readsRandomState(kernel) ? 4711 : 1000 * threads + n);
            EXPECT_TRUE(CPostProcessing::InitBuffer(photo.pixels.data(), photo.size, photo.size, true));
            quietly([&] { chain.Process(photo.full.width(), photo.full.height(), true); });
            EXPECT_TRUE(chain.GetUnchangedEntries().isEmpty()) << kernel.toStdString();
            const RGB48* out = CPostProcessing::GetPreviewResultBuffer();
            results[kernel].assign(out, out + photo.pixels.size());
        }
    }
    delete dock;
    CPostProcessing::FreeResultBuffers();
    TX_FreeAllTextures();
    MP_UI_Exit();
    return results;
}

// Pixels that differ and by how much at most (any channel).
std::pair<size_t, int> difference(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    size_t pixels = 0;
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        pixels += d > 0;
        largest = std::max(largest, d);
    }
    return {pixels, largest};
}

} // namespace

TEST(SamePicture, EveryDefinitionGivesTheSamePictureEveryTimeOnAnyThreadCount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString later = writeLaterDefinitions(dir.path());
    ASSERT_FALSE(later.isEmpty());
    MP_RegisterOperators();
    const SPhoto photo = loadPhoto();
    ASSERT_FALSE(photo.pixels.empty());

    const struct {
        const char* run;
        int threads;
    } runs[] = {{"second run", 4}, {"one thread", 1}, {"eight threads", 8}};
    int count = 0;
    const std::map<QString, std::vector<RGB48>> first = runAll(4, photo, later, &count);
    EXPECT_EQ(count, 203);
    ASSERT_EQ(int(first.size()), count); // one definition per kernel

    int changed = 0;
    for (const auto& [kernel, picture] : first)
        changed += difference(picture, photo.pixels).first > 0;
    // Nearly every operator changes the photo at its defaults (this is no run of no-ops).
    EXPECT_GT(changed, 180);

    for (const auto& r : runs) {
        int n = 0;
        const std::map<QString, std::vector<RGB48>> again = runAll(r.threads, photo, later, &n);
        ASSERT_EQ(again.size(), first.size());
        for (const auto& [kernel, picture] : first) {
            const auto d = difference(picture, again.at(kernel));
            EXPECT_EQ(d.first, 0u) << kernel.toStdString() << ", " << r.run << ": " << d.first
                                   << " pixels differ, by up to " << d.second;
        }
    }
}
