#pragma once
// What the look tests share: the post-processing dock registered for chain
// processing as at start-up, real photos cut to preset-tile size, a chain run as a
// preset tile runs it, and the measures a look is judged by (difference, brightness,
// spread and how much of the photo's layout it keeps).

#include "chain/chain_host.h"
#include "chain/post_processing.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <unistd.h>

namespace Looks {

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
// which kernels exist and its film-type file gives the film types; the assistant
// panels are at rest, and a film type is chosen through selectFilmType as the
// panel chooses it (full intensity, the type's own grain). The optimizer is off
// unless a test asks for the dock's own optimizer panel, which a fresh start
// leaves with every tool on and no trend (it acts on main runs only).
class DockSeam : public Chain::IPostProcessingDock {
public:
    explicit DockSeam(HDRPostProcessingDockWidget* dock) : m_dock(dock) { Chain::SetPostProcessingDock(this); }
    ~DockSeam() override { Chain::SetPostProcessingDock(nullptr); }
    bool isKernelAvailable(const QString& kernel) const override { return m_dock->isKernelAvailable(kernel); }
    void selectFilmType(int id)
    {
        Chain::SFilmTypeRecord record;
        m_filmType = id > 0 && m_dock->getFilmTypeRecord(id, &record) ? id : 0;
        m_filmGrain = m_filmType > 0 ? record.grainstrength : 0.0f;
    }
    // The grain slider, which the user moves apart from the type.
    void setFilmGrain(float grain) { m_filmGrain = grain; }
    int getFilmTypeId() const override { return m_filmType; }
    float getFilmIntensity() const override { return m_filmType > 0 ? 1.0f : 0.0f; }
    float getFilmGrain() const override { return m_filmGrain; }
    bool getFilmTypeRecord(int id, Chain::SFilmTypeRecord* record) const override
    {
        return m_dock->getFilmTypeRecord(id, record);
    }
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
    void useDockOptimizer(bool on) { m_optimizer = on; }
    bool isOptimizerOn(Chain::EOptimizerTool tool) const override
    {
        return m_optimizer && m_dock->isOptimizerOn(tool);
    }
    float getOptimizerTrend(Chain::EOptimizerTool tool) const override
    {
        return m_optimizer ? m_dock->getOptimizerTrend(tool) : 0.0f;
    }
    int getOptimizationType() const override { return m_optimizer ? m_dock->getOptimizationType() : 0; }
    void setOptimizerOptimum(Chain::EOptimizerTool tool, float optimum) override
    {
        if (m_optimizer)
            m_dock->setOptimizerOptimum(tool, optimum);
    }

private:
    HDRPostProcessingDockWidget* m_dock;
    int m_filmType = 0;
    float m_filmGrain = 0.0f;
    bool m_optimizer = false;
};

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard output of a call (the preset reader reports there).
template <typename Fn>
inline QByteArray captureStdout(Fn fn)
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

inline SLoaded loadPreset(const QString& path)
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

inline std::vector<RGB48> toWork(const QImage& image)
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

inline QImage toImage(const RGB48* work, QSize size)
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
inline SPhoto loadPhoto(const char* file, int tileHeight, double aspect)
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

// The chain on a photo as a preset tile runs it (a preview run at tile size).
inline std::vector<RGB48> runOn(CPostProcessing& chain, const SPhoto& photo, QStringList* unchanged)
{
    const QSize size = photo.size;
    EXPECT_TRUE(CPostProcessing::InitBuffer(photo.tile.data(), size, size, true));
    captureStdout([&] { chain.Process(photo.full.width(), photo.full.height(), true); });
    if (unchanged)
        *unchanged = chain.GetUnchangedEntries();
    const RGB48* out = CPostProcessing::GetPreviewResultBuffer();
    return std::vector<RGB48>(out, out + size_t(size.width()) * size.height());
}

// The chain on a photo as the main picture gets it (a main run at tile size, in
// which the optimizer takes its part).
inline std::vector<RGB48> runMainOn(CPostProcessing& chain, const SPhoto& photo)
{
    const QSize size = photo.size;
    EXPECT_TRUE(CPostProcessing::InitBuffer(photo.tile.data(), size, size, false));
    captureStdout([&] { chain.Process(photo.full.width(), photo.full.height(), false); });
    const RGB48* out = CPostProcessing::GetResultBuffer();
    return std::vector<RGB48>(out, out + size_t(size.width()) * size.height());
}

inline double meanAbsDifference(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i].r) - int(b[i].r)) + std::abs(int(a[i].g) - int(b[i].g)) +
               std::abs(int(a[i].b) - int(b[i].b));
    return sum / (3.0 * double(a.size()) * 257.0);
}

inline double luminance(const RGB48& p) { return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 257.0; }

struct SStats {
    double mean = 0.0;      // mean 8-bit luminance
    double spread = 0.0;    // 2nd to 98th percentile of the luminance
    double structure = 0.0; // how much of the photo's layout the picture keeps (0..1)
};

// Absolute correlation of two equally long series.
inline double correlation(const std::vector<double>& a, const std::vector<double>& b)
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
inline std::vector<double> cellMeans(const std::vector<RGB48>& pic, QSize size, int n, int* cw, int* ch)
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
inline std::vector<double> innerGradients(const std::vector<double>& c, int cw, int ch, int orientation)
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

inline SStats statsOf(const std::vector<RGB48>& pic, const std::vector<RGB48>& photo, QSize size)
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

} // namespace Looks
