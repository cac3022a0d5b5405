// Contact sheet tiles of the texture overlay operators at their catalogue defaults,
// and a second sheet with every generated texture file labelled with its name.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "engine/operators/texture/tx_textures.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Not derived from the sheet folder: "sheets/../bin" cannot be opened before the
// first sheet has created "sheets".
const char* const kProgramFolder = TK_PROGRAM_DIR;

// The generated textures of every group, loaded once for the tiles.
void loadTextures()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work starts, so the textures are registered at most once per process,
    // whatever the outcome of that one attempt.
    loaded = true;
    // All 1024 slots, 0 to 1023, are marked as used before the registration below runs.
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureUsed(slot, 1);
    TX_RegisterTextures(TX_GROUP_2D | TX_GROUP_CD0 | TX_GROUP_CD2 | TX_GROUP_NAT | TX_GROUP_LI, "/nonexistent/",
                        kProgramFolder);
}

// The sheet's tiles stand for a preview of a photo about 2,400 pixels wide, so the
// operators that size their figures by the preview scale get it.
constexpr float kPreviewScale = 0.15f;

// Loads the textures first, as each setup here does whose operator draws on them, and sets the
// preview scale as well. Column 0 of the last row is left as it arrives.
void soapBubbles(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[0][0] = 0.495f;
    p.p[1][0] = 0.80f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.85f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    p.p[5][1] = 100.0f;
}
void moon(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.20f;
    p.p[1][0] = 0.50f;
    p.p[2][0] = 0.80f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.20f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.20f;
    p.p[6][1] = 100.0f;
}

// Starts from moon and moves only the first value of row 5, from 0.5 to 0.12, for the title's
// position at the top left. The second value repeats moon's 0.2.
void moonInTheDark(MP_Params& p)
{
    moon(p);
    p.p[5][0] = 0.12f;
    p.p[5][1] = 0.2f;
}

// Six x, y pairs with x from 0 to 1 and y fixed at 1, spread over columns 0 to 11. The callers put
// the curve in different rows, each time directly before the row that gets 100 in column 1.
void flatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}
void glass(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.20f;
    p.p[1][0] = 0.50f;
    p.p[2][0] = 0.9f;
    p.p[2][1] = 0.1f;
    p.p[3][1] = 100.0f;
}
void tone(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.1f;
    p.p[6][0] = 0.1f;
    flatCurve(p, 7);
    p.p[8][1] = 100.0f;
}
void toneTurned(MP_Params& p)
{
    tone(p);
    // The type is a fraction of the highest index, counted from zero: 10 / 31 is index 10, which
    // the title calls type 11. The other typed tiles follow the same pattern, such as 3 / 6 for
    // type 4 and 2 / 11 for type 3.
    p.p[0][0] = 10.0f / 31.0f;
    p.p[1][0] = 0.9f;
    // The title's 45 degrees are an eighth of a turn, and 0.375 lies one eighth below the 0.5 that
    // tone sets.
    p.p[2][0] = 0.375f;
}
void cubes(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.43f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.125f;
    flatCurve(p, 3);
    p.p[4][1] = 100.0f;
}

void dust(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.40f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.90f;
    p.p[4][0] = 0.50f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][1] = 100.0f;
}
void dustWhite(MP_Params& p)
{
    // dust must run first, since it writes the same rows 0, 1 and 3 that are replaced here.
    dust(p);
    p.p[0][0] = 3.0f / 6.0f;
    p.p[1][0] = 1.0f;
    p.p[3][0] = 0.0f;
}
void light(MP_Params& p)
{
    loadTextures();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    flatCurve(p, 5);
    p.p[6][1] = 100.0f;
}
void lightRays(MP_Params& p)
{
    light(p);
    p.p[0][0] = 3.0f / 29.0f;
    p.p[1][0] = 0.9f;
    p.p[2][0] = 0.7f;
}

// Row 0 is not written, unlike in tone, dust and light, so it keeps the value the caller passed
// in.
void glow(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0.5f;
    p.p[6][1] = 0.5f;
    flatCurve(p, 7);
    p.p[8][1] = 100.0f;
}
void spot(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.25f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    p.p[7][1] = 100.0f;
}
void firework(MP_Params& p)
{
    loadTextures();
    // Rows 1 to 6 inclusive share the middle value; row 7 then gets a pair and row 8 the closing
    // 100.
    for (int r = 1; r <= 6; ++r)
        p.p[r][0] = 0.5f;
    p.p[7][0] = 0.5f;
    p.p[7][1] = 0.25f;
    p.p[8][1] = 100.0f;
}
// Serves two tiles, the light border and the exposure fault, so a change here alters both. Rows 0
// to 2 stay as they arrive.
void lightBorder(MP_Params& p)
{
    loadTextures();
    p.p[3][0] = 0.40f;
    p.p[4][0] = 0.1f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0.5f;
    flatCurve(p, 7);
    p.p[8][1] = 100.0f;
}

void doubleExposure(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    flatCurve(p, 5);
    p.p[6][1] = 100.0f;
}
void doubleSkyline(MP_Params& p)
{
    doubleExposure(p);
    // Index 2 of 11, the title's type 3; doubleExposure itself leaves row 0 alone.
    p.p[0][0] = 2.0f / 11.0f;
    p.p[1][0] = 0.8f;
}
void filmFrame(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.7f;
    p.p[2][1] = 100.0f;
}
void projection(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.498f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 1.0f;
    p.p[4][1] = 100.0f;
}
void vignette(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}

// Shared by the cloth, linen and crack tiles, which differ only in the kernel they name.
void cloth(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.25f;
    p.p[4][1] = 100.0f;
}
// Has the same first rows as cloth, but row 4 is skipped and a pair goes into row 5, which pushes
// the closing row to 6.
void stone(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.25f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][1] = 100.0f;
}
void paper(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[1][0] = 0.10f;
    p.p[2][0] = 0.5f;
    p.p[3][2] = 1.0f;
    p.p[3][3] = 0.95f;
    p.p[3][4] = 0.85f;
    p.p[4][1] = 100.0f;
}

void metal(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.75f;
    p.p[4][1] = 0.25f;
    p.p[5][1] = 100.0f;
}
void wave(MP_Params& p)
{
    loadTextures();
    p.previewscalingfactor = kPreviewScale;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.75f;
    p.p[3][1] = 0.25f;
    p.p[4][1] = 100.0f;
}
void puzzle(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.9f;
    p.p[3][1] = 0.1f;
    p.p[4][1] = 100.0f;
}

void flag(MP_Params& p)
{
    loadTextures();
    // Index 4 of 31, shown as type 5 in the title.
    p.p[0][0] = 4.0f / 31.0f;
    p.p[1][0] = 0.25f;
    p.p[2][1] = 100.0f;
}
void motif(MP_Params& p)
{
    loadTextures();
    p.p[1][0] = 0.25f;
    p.p[2][1] = 100.0f;
}
void motifStrong(MP_Params& p)
{
    motif(p);
    p.p[0][0] = 2.0f / 17.0f;
    p.p[1][0] = 0.9f;
}

// Needs the preview scale but does not load the textures. The setups from here down do not call
// loadTextures, so one whose operator comes to read a texture must add that call.
void blackWhite(MP_Params& p)
{
    p.previewscalingfactor = kPreviewScale;
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}

void lensFlare(MP_Params& p)
{
    p.p[0][0] = 0.60f;
    p.p[1][0] = 0.50f;
    p.p[2][0] = 0.50f;
    p.p[3][0] = 0.15f;
    p.p[4][0] = 0.30f;
    p.p[5][0] = 0.75f;
    p.p[5][1] = 0.35f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    p.p[7][1] = 100.0f;
}
void lensGlow(MP_Params& p)
{
    p.p[0][0] = 0.60f;
    p.p[1][0] = 0.50f;
    p.p[2][0] = 0.50f;
    p.p[3][0] = 0.20f;
    p.p[4][0] = 0.30f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][2] = 0.9f;
    p.p[6][3] = 0.9f;
    p.p[6][4] = 0.7f;
    p.p[7][1] = 100.0f;
}

void rainbow(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.1f;
    p.p[4][0] = 0.9f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][1] = 100.0f;
}
// Row 4 carries four values here instead of the usual pair, and row 5 uses columns 2 to 4 for its
// triple.
void polarLight(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.3f;
    p.p[4][0] = 0.1f;
    p.p[4][1] = 0.15f;
    p.p[4][2] = 0.9f;
    p.p[4][3] = 0.35f;
    p.p[5][2] = 0.55f;
    p.p[5][3] = 0.98f;
    p.p[5][4] = 0.69f;
    p.p[6][1] = 100.0f;
}

void polarLightStrong(MP_Params& p)
{
    // The base values go in first; only rows 0 and 1 are then raised, to the 100 % and 60 % of the
    // title.
    polarLight(p);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.6f;
}

// One setup may serve several entries, and one kernel may appear with several setups. The titles
// contain umlauts and ß, so the file's encoding matters to what is printed on the sheet.
const SheetTile kTiles[] = {
    {"texture", "Seifenblasen", "MP_calcPixelSoapBubbles", &soapBubbles},
    {"texture", "Mond", "MP_calcPixelMoon", &moon},
    {"texture", "Mond (Position oben links)", "MP_calcPixelMoon", &moonInTheDark},
    {"texture", "Glasscheibe", "MP_calcPixelGlasStruct", &glass},
    {"texture", "Struktur (Tonung)", "MP_calcPixelStructureTone", &tone},
    {"texture", "Struktur (Tonung) Typ 11, 90 %, 45 Grad", "MP_calcPixelStructureTone", &toneTurned},
    {"texture", "Würfel", "MP_calcPixelCubify", &cubes},
    {"texture", "Struktur (Staub)", "MP_calcPixelStructureDust", &dust},
    {"texture", "Struktur (Staub) Typ 4, weiß, 100 %", "MP_calcPixelStructureDust", &dustWhite},
    {"texture", "Struktur (Licht)", "MP_calcPixelStructureLight", &light},
    {"texture", "Struktur (Licht) Typ 4, 90 %, Farbton", "MP_calcPixelStructureLight", &lightRays},
    {"texture", "Struktur (Glow)", "MP_calcPixelStructureGlow", &glow},
    {"texture", "Struktur (Spot)", "MP_calcPixelStructureSpot", &spot},
    {"texture", "Struktur (Feuerwerk)", "MP_calcPixelStructureFirework", &firework},
    {"texture", "Lichtrahmen", "MP_calcPixelLightBorder", &lightBorder},
    {"texture", "Belichtungsfehler", "MP_calcPixelFaultExposure", &lightBorder},
    {"texture", "Struktur (Doppelbelichtung)", "MP_calcPixelStructureDouble", &doubleExposure},
    {"texture", "Struktur (Doppelbelichtung) Typ 3, 80 %", "MP_calcPixelStructureDouble", &doubleSkyline},
    {"texture", "Struktur (Filmrahmen)", "MP_calcPixelStructureFilmframe", &filmFrame},
    {"texture", "Struktur (Projektion)", "MP_calcPixelStructureProjection", &projection},
    {"texture", "Struktur (Vignette)", "MP_calcPixelStructureVignette", &vignette},
    {"texture", "Struktur (Stoffe)", "MP_calcPixelStructureCloth", &cloth},
    {"texture", "Struktur (Leinen)", "MP_calcPixelStructureLinen", &cloth},
    {"texture", "Struktur (Risse)", "MP_calcPixelStructureCrack", &cloth},
    {"texture", "Struktur (Stein)", "MP_calcPixelStructureStone", &stone},
    {"texture", "Struktur (Papier)", "MP_calcPixelStructurePaper", &paper},
    {"texture", "Struktur (Metalle)", "MP_calcPixelStructureMetal", &metal},
    {"texture", "Struktur (Wellen)", "MP_calcPixelStructureWave", &wave},
    {"texture", "Struktur (Puzzle)", "MP_calcPixelStructurePuzzle", &puzzle},
    {"texture", "Flaggen Typ 5", "MP_calcPixelFlags", &flag},
    {"texture", "Motive (Fußball)", "MP_calcPixelMotiv", &motif},
    {"texture", "Motive (Halloween) Typ 3, 90 %", "MP_calcPixelHWMotiv", &motifStrong},
    {"texture", "Schwarz-Weiß", "MP_calcPixelBlackWhite", &blackWhite},
    {"texture", "Linsenreflexion", "MP_calcPixelLensFlare", &lensFlare},
    {"texture", "Lichtschein", "MP_calcPixelLensGlow", &lensGlow},
    {"texture", "Regenbogen", "MP_calcPixelRegenbogen", &rainbow},
    {"texture", "Polarlicht", "MP_calcPixelPolarLight", &polarLight},
    {"texture", "Polarlicht 100 %, Höhe 60 %", "MP_calcPixelPolarLight", &polarLightStrong},
};
TK_SHEET_TILES(kTiles);

// Draws one labelled cell per catalogue file into an image of its own, apart from the tiles above.
// A file that cannot be opened or has the wrong size ends the test at once, before anything is
// saved. A flat texture only records a failure, so the sheet is still written and can be looked
// at.
TEST(TextureFilesSheet, EveryGeneratedFileIsShownWithItsName)
{
    constexpr int kThumb = 112, kLabel = 16, kColumns = 14;
    const std::vector<TX_TextureFile> files = TX_CatalogueFiles();
    // Rounds up so that a last, partly filled row still gets space: 15 files give (15 + 13) / 14 =
    // 2 rows. An empty catalogue gives none, which makes a null image, and the save at the end
    // fails.
    const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kThumb, rows * (kThumb + kLabel), QImage::Format_RGB888);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (size_t i = 0; i < files.size(); ++i) {
        const TX_TextureFile& f = files[i];
        QFile file(QString::fromUtf8(kProgramFolder) + "/textures/" + QString::fromStdString(f.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.name << ": " << file.errorString().toStdString();
        const QByteArray bytes = file.readAll();
        // Six bytes per pixel are three channels of 16 bits. The check guards the raw pointer
        // reads below, which have no bounds test of their own. Widening the width first keeps the
        // product from overflowing an int.
        ASSERT_EQ(static_cast<size_t>(bytes.size()), static_cast<size_t>(f.width) * f.height * 6) << f.name;
        // Points into the byte array, which has to outlive it, and reads the samples in the
        // machine's own byte order.
        const auto* px = reinterpret_cast<const uint16_t*>(bytes.constData());
        // Fit the texture into the thumbnail, keeping its proportions.
        const float scale = static_cast<float>(kThumb - 4) / static_cast<float>(std::max(f.width, f.height));
        // The longer side becomes about 108 pixels, leaving a small margin in the 112-pixel cell.
        // The lower limit of 1 keeps very narrow textures drawable: 4096 x 16 scales to 108 x
        // 0.42, which would otherwise be cut to height 0.
        const int tw = std::max(1, static_cast<int>(f.width * scale)), th = std::max(1, static_cast<int>(f.height * scale));
        QImage thumb(tw, th, QImage::Format_RGB888);
        // Starting at the opposite ends lets the first sample set both limits.
        int lo = 65535, hi = 0;
        for (int y = 0; y < th; ++y) {
            uchar* row = thumb.scanLine(y);
            for (int x = 0; x < tw; ++x) {
                // Takes the nearest source pixel without averaging. The limit keeps a rounded-up
                // quotient from reading past the last column, and the next line does the same for
                // rows.
                const size_t sx = std::min<size_t>(f.width - 1, static_cast<size_t>(x / scale));
                const size_t sy = std::min<size_t>(f.height - 1, static_cast<size_t>(y / scale));
                const uint16_t* p = px + (sy * f.width + sx) * 3;
                // The high byte of each 16-bit sample is kept, so 65535 becomes 255.
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = static_cast<uchar>(p[c] >> 8);
                // The range is taken from the middle channel alone, and only at the sampled
                // pixels.
                lo = std::min<int>(lo, p[1]);
                hi = std::max<int>(hi, p[1]);
            }
        }
        // 2000 is about 3 % of the 16-bit range, or nearly 8 of the thumbnail's 256 levels.
        EXPECT_GT(hi - lo, 2000) << f.name << " is flat";
        // Cells fill row by row: i = 17 is column 3 of row 1, so its corner is at x = 336, y =
        // 128.
        const int cx = static_cast<int>(i % kColumns) * kThumb, cy = static_cast<int>(i / kColumns) * (kThumb + kLabel);
        // Centres the thumbnail in its cell; one of 108 x 54 is shifted by 2 and 29 pixels.
        painter.drawImage(cx + (kThumb - tw) / 2, cy + (kThumb - th) / 2, thumb);
        // The label goes into the 16-pixel strip below the thumbnail, without the last four
        // characters of the name, the length of a dot and a three-letter extension.
        painter.drawText(QRect(cx, cy + kThumb, kThumb, kLabel), Qt::AlignCenter,
                         QString::fromStdString(f.name.substr(0, f.name.size() - 4)));
    }
    // Painting has to be finished before the image it draws on is saved.
    painter.end();
    // Saving an image does not create missing folders, and this test may run before anything else
    // has made the sheet folder.
    QDir().mkpath(QString::fromUtf8(TK_SHEET_DIR));
    EXPECT_TRUE(sheet.save((QString::fromUtf8(TK_SHEET_DIR) + QStringLiteral("/texture_files.png"))));
}

} // namespace
