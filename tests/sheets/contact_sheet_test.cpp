// Renders every family's contact sheet and checks that no tile plainly fails: each
// operator ran its own front (no placeholder), and its picture is not one flat
// value (black, white or grey) where the photo has detail.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/mp_operators.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

// Collects the tiles that the sheet files register, runs them on one sample photo and writes a
// labelled PNG per family. Registration happens during static initialisation; gtest then creates
// one test per family name, and the environment starts the engine before the first test runs.
// Within a test the photo is converted once, and every tile gets a fresh record and output buffer,
// so tiles share only the engine's state. Failures in a tile are recorded without stopping, so the
// sheet is still saved for inspection.
std::vector<SheetTile>& SheetTiles()
{
    // A function-local static is built on first use, so registrations from other files work
    // whatever order their static objects are constructed in.
    static std::vector<SheetTile> tiles;
    return tiles;
}

namespace {

constexpr int kTileWidth = 360;
constexpr int kTileHeight = 240;
constexpr int kLabelHeight = 22;
constexpr int kColumns = 4;

class SheetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Operators are registered before the engine starts; both are in place before a tile asks
        // for run fields or a kernel.
        MP_RegisterOperators();
        MP_UI_Init("./textures/", 8);
    }
    void TearDown() override { MP_UI_Exit(); }
};
::testing::Environment* const g_sheetEnvironment = ::testing::AddGlobalTestEnvironment(new SheetEnvironment);

std::vector<std::string> Families()
{
    // The set removes duplicates and sorts, giving one test per family in a stable order.
    std::set<std::string> names;
    for (const SheetTile& tile : SheetTiles())
        names.insert(tile.family);
    return {names.begin(), names.end()};
}

// The photo at tile size as an RGB48 work picture.
std::vector<uint16_t> Photo()
{
    QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")));
    if (image.isNull())
        return {};
    // Aspect ratio is ignored so the result has exactly the tile's size, and the conversion
    // guarantees the three bytes per pixel the copy loop reads.
    image = image.scaled(kTileWidth, kTileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888);
    std::vector<uint16_t> work(static_cast<size_t>(kTileWidth) * kTileHeight * 3);
    for (int y = 0; y < kTileHeight; ++y) {
        // Rows are fetched one by one because QImage may pad them, while the work picture is
        // tightly packed.
        const uchar* row = image.constScanLine(y);
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 * 257 = 65535.
        // ToImage's shift by 8 undoes it exactly.
        for (int i = 0; i < kTileWidth * 3; ++i)
            work[static_cast<size_t>(y) * kTileWidth * 3 + i] = static_cast<uint16_t>(row[i] * 257);
    }
    return work;
}

QImage ToImage(const std::vector<uint16_t>& work)
{
    QImage image(kTileWidth, kTileHeight, QImage::Format_RGB888);
    for (int y = 0; y < kTileHeight; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < kTileWidth * 3; ++i)
            row[i] = static_cast<uchar>(work[static_cast<size_t>(y) * kTileWidth * 3 + i] >> 8);
    }
    return image;
}

// The record as the chain hands it to a run: zeroed rows, the engine's run fields.
MP_Params RunParams(const char* kernel)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    // These fields come from the running engine, so the environment's SetUp must have run. Setups
    // may read them, as the kernel width helper does with the unit multiplier.
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = MP_UI_GetSampleRate() * MP_GetKernelLoopstepFactor(kernel) * 17.5f;
    return p;
}

// Spread of the 8-bit luminance: a flat picture has none.
int LuminanceSpread(const std::vector<uint16_t>& work)
{
    int lo = 255, hi = 0;
    for (size_t i = 0; i < work.size(); i += 3) {
        // The division binds tighter than the shift, so the weighted 16-bit value is reduced to
        // 0..255 last. The largest sum, 65535 * 1000, fits in an int.
        const int l = (work[i] * 299 + work[i + 1] * 587 + work[i + 2] * 114) / 1000 >> 8;
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    return hi - lo;
}

// The parameter is the family name, which also becomes the test name, so it may hold only letters,
// digits and underscores.
class ContactSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(ContactSheet, EveryTileRendersItsOwnLook)
{
    const std::string family = GetParam();
    const std::vector<uint16_t> photo = Photo();
    ASSERT_FALSE(photo.empty()) << "sample photo missing: run scripts/fetch-sample-photos.sh";

    std::vector<const SheetTile*> tiles;
    for (const SheetTile& tile : SheetTiles())
        if (family == tile.family)
            tiles.push_back(&tile);
    const int count = static_cast<int>(tiles.size()) + 1; // the photo itself first
    // Rounds up to whole rows: 20 tiles plus the photo are 21 cells, and (21 + 3) / 4 = 6 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kTileWidth, rows * (kTileHeight + kLabelHeight), QImage::Format_RGB888);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    auto place = [&](int index, const QImage& image, const QString& label) {
        const int x = (index % kColumns) * kTileWidth;
        const int y = (index / kColumns) * (kTileHeight + kLabelHeight);
        painter.drawImage(x, y, image);
        painter.drawText(QRect(x + 4, y + kTileHeight, kTileWidth - 8, kLabelHeight), Qt::AlignVCenter, label);
    };
    place(0, ToImage(photo), QStringLiteral("Photo"));

    for (size_t i = 0; i < tiles.size(); ++i) {
        const SheetTile& tile = *tiles[i];
        SCOPED_TRACE(tile.label);
        // Zero-filled, so a kernel that reads its destination starts from black.
        std::vector<uint16_t> out(photo.size());
        if (tile.render) {
            tile.render(kTileWidth, kTileHeight, photo.data(), out.data());
            // Only render tiles must differ from the photo; a kernel at its defaults may be
            // neutral.
            EXPECT_NE(out, photo) << tile.label << " leaves the photo as it was";
        } else {
            // Checked before setup runs, since a setup can itself register a front for its kernel.
            EXPECT_FALSE(MP_isKernelPlaceholder(tile.kernel)) << tile.kernel << " still runs the placeholder";
            MP_Params params = RunParams(tile.kernel);
            tile.setup(params);
            const MP_Result r = MP_calcKernelCPU(tile.kernel, kTileWidth, kTileHeight, photo.data(), out.data(), 6, 6,
                                                 &params, -1, 0.0f, 1.0f);
            EXPECT_EQ(r, MP_SUCCESS) << tile.kernel;
        }
        // A spread of 8 out of 255 or less counts as flat.
        EXPECT_GT(LuminanceSpread(out), 8) << tile.label << " gives a flat picture";
        place(static_cast<int>(i) + 1, ToImage(out), QString::fromUtf8(tile.label));
    }
    // Painting has to end before the image is saved.
    painter.end();
    QDir().mkpath(QString::fromUtf8(TK_SHEET_DIR));
    const QString path = (QString::fromUtf8(TK_SHEET_DIR) + QStringLiteral("/")) + QString::fromStdString(family) + ".png";
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

// gtest calls Families() when it is initialised in main, after static registration has finished.
INSTANTIATE_TEST_SUITE_P(Families, ContactSheet, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
// Keeps gtest from reporting a failure when no family is registered and the suite has no tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ContactSheet);

} // namespace
