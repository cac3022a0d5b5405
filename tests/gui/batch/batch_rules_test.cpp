// The batch rules that need no window: which files a scan takes and in which order,
// the loader waves, the size kept for the list, job titles, free result names and
// the remaining-time text.

#include "gui/batch/batch_resize.h"
#include "gui/batch/batch_rules.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

using namespace Batch;

namespace {

// The file is closed when f goes out of scope, so it is on disk once touch() returns. ASSERT_TRUE
// needs a function that returns void, which rules out handing back a result.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(BatchRulesTest, FamiliesAndTheTextFilterPickTheFiles)
{
    // A row is taken only if both tests accept it, and an empty filter accepts any name. Letter
    // case does not matter: "B" finds b.jpg. A leading slash ties the filter to the start of the
    // file name, so "/IMG" takes /a/IMG_1.jpg but neither XIMG_1.jpg nor a folder called IMG.
    const struct {
        const char* path;
        int families;
        const char* filter;
        bool taken;
    } cases[] = {
        {"/a/x.JPG", eFAMILY_ALL, "", true},    {"/a/B.jpeg", eFAMILY_JPEG, "", true},
        {"/a/c.txt", eFAMILY_ALL, "", false},   {"/a/d.NEF", eFAMILY_RAW, "", true},
        {"/a/d.nef", eFAMILY_JPEG, "", false},  {"/a/e.tif32", eFAMILY_TIFF, "", true},
        {"/a/f.pfm", eFAMILY_HDR, "", true},    {"/a/g.bmp", eFAMILY_ALL, "", true},
        {"/a/g.bmp", eFAMILY_PNG, "", false},   {"/a/IMG_1.jpg", eFAMILY_ALL, "/IMG", true},
        {"/a/XIMG_1.jpg", eFAMILY_ALL, "/img", false}, {"/IMG/x.jpg", eFAMILY_ALL, "/IMG", false},
        {"/a/b.jpg", eFAMILY_ALL, "B", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFamilies(QLatin1String(c.path), c.families) && MatchesTextFilter(QLatin1String(c.path), QLatin1String(c.filter)),
                  c.taken)
            << c.path << " " << c.filter;
}

TEST(BatchRulesTest, AFolderIsListedFlatAscendingOrWithSubfoldersDescending)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + "/sub"));
    touch(root + "/a.JPG");
    touch(root + "/B.jpeg");
    // This file has no picture extension, so it must be missing from both lists below.
    touch(root + "/c.txt");
    touch(root + "/sub/z.png");
    const QStringList flat = FilterFiles(ListFolder(root, false), eFAMILY_ALL, QString());
    // The order ignores case: by character code "B.jpeg" would come before "a.JPG".
    EXPECT_EQ(flat, (QStringList{root + "/a.JPG", root + "/B.jpeg"}));
    // The folder part must not count here, because the random name of the temporary folder may
    // contain a "b" itself.
    EXPECT_EQ(FilterFiles(ListFolder(root, false), eFAMILY_ALL, "b").size(), 1);
    const QStringList deep = FilterFiles(ListFolder(root, true), eFAMILY_ALL, QString());
    // The descending order covers the path below the root: sub/z.png, then B.jpeg, then a.JPG.
    EXPECT_EQ(deep, (QStringList{root + "/sub/z.png", root + "/B.jpeg", root + "/a.JPG"}));
    // QDir reads an empty path as the current directory, so an empty folder name has to be caught
    // before listing.
    EXPECT_TRUE(ListFolder(QString(), true).isEmpty());
}

TEST(BatchRulesTest, LoadersRunInWavesByGroupSize)
{
    // Columns are group size, limit and expected wave. Without a group (0) the wave is 4, cut to a
    // smaller positive limit such as 2, while -1 leaves it at 4. Groups of 6 and 8 run in halves,
    // 3 and 4 in one wave; 12 gives 1 although 3 and 4 divide it.
    const int table[][3] = {{0, 8, 4}, {0, 2, 2}, {0, -1, 4}, {1, 8, 1}, {3, 8, 3}, {4, 8, 4},
                            {5, 8, 1}, {6, 8, 3}, {7, 8, 1}, {8, 8, 4}, {9, 8, 1}, {12, 8, 1}};
    for (const auto& row : table)
        EXPECT_EQ(WaveSize(row[0], row[1]), row[2]) << row[0] << "/" << row[1];
}

TEST(BatchRulesTest, PicturesAbove12MegapixelsAreReducedForTheList)
{
    // 4000 x 3000 is exactly 12 million pixels and stays; one more row triggers the reduction. The
    // results lie below the limit, not on it: 4024 x 2683 is about 10.8 million.
    const int table[][4] = {{6000, 4000, 4024, 2683}, {4000, 3001, 3794, 2846}, {4000, 3000, 4000, 3000}};
    for (const auto& row : table) {
        int w = 0, h = 0;
        // The return value tells whether a reduction took place. Both sizes are written either
        // way, or the last row would still read 0.
        EXPECT_EQ(ListSize(row[0], row[1], &w, &h), row[0] != row[2]);
        EXPECT_EQ(w, row[2]);
        EXPECT_EQ(h, row[3]);
    }
}

// The list's reduction is the image library's bilinear rescale, byte for byte, only
// computed in bands: at the factors by which 6000 x 4000 and 4000 x 3001 photographs
// are reduced for the list (across first), for a picture that widens (down first),
// one pass alone, four bytes a pixel, and a grey picture that the library rescales
// itself.
TEST(BatchRulesTest, TheListReductionIsTheLibrarysBilinearRescale)
{
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, (std::string(TK_SAMPLE_PHOTOS) + "/chelsea.png").c_str(), 0);
    ASSERT_NE(loaded, nullptr);
    FIBITMAP* photo24 = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    // Half of 6000 x 4000 and of 4000 x 3001. The targets 2012 x 1341 and 1897 x 1423 halve the
    // list sizes too, which keeps the factors at a quarter of the pixels.
    FIBITMAP* big = FreeImage_Rescale(photo24, 3000, 2000, FILTER_CATMULLROM);
    FIBITMAP* tall = FreeImage_Rescale(photo24, 2000, 1501, FILTER_CATMULLROM);
    FIBITMAP* big32 = FreeImage_ConvertTo32Bits(tall);
    FIBITMAP* grey = FreeImage_ConvertToGreyscale(photo24);
    const struct {
        FIBITMAP* source;
        int width, height;
    } cases[] = {{big, 2012, 1341}, {tall, 1897, 1423}, {photo24, 700, 250}, {photo24, 451, 900},
                 {big, 3000, 500}, {big32, 1897, 1423}, {grey, 300, 200}};
    for (const auto& c : cases) {
        const unsigned w = FreeImage_GetWidth(c.source), h = FreeImage_GetHeight(c.source);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " -> " << c.width << "x" << c.height);
        FIBITMAP* library = FreeImage_Rescale(c.source, c.width, c.height, FILTER_BILINEAR);
        FIBITMAP* ours = RescaleBilinear(c.source, c.width, c.height);
        ASSERT_NE(ours, nullptr);
        ASSERT_EQ(FreeImage_GetWidth(ours), unsigned(c.width));
        ASSERT_EQ(FreeImage_GetHeight(ours), unsigned(c.height));
        ASSERT_EQ(FreeImage_GetBPP(ours), FreeImage_GetBPP(library));
        // FreeImage_GetLine() leaves out the padding that ends a scan line: 1897 pixels of 3 bytes
        // give 5691 bytes, stored in 5692. Padding carries no picture data and is not compared.
        const unsigned bytes = FreeImage_GetLine(library);
        // Differing rows are counted, so a mismatch is reported once per case and not once per
        // row.
        size_t differing = 0;
        for (int y = 0; y < c.height; ++y)
            differing += std::memcmp(FreeImage_GetScanLine(ours, y), FreeImage_GetScanLine(library, y), bytes) != 0;
        EXPECT_EQ(differing, 0u);
        FreeImage_Unload(ours);
        FreeImage_Unload(library);
    }
    EXPECT_EQ(RescaleBilinear(nullptr, 10, 10), nullptr);
    EXPECT_EQ(RescaleBilinear(photo24, 0, 10), nullptr);
    for (FIBITMAP* b : {big, tall, big32, grey, photo24})
        FreeImage_Unload(b);
}

TEST(BatchRulesTest, TitlesNamesAndRemainingTime)
{
    // Only the last dot becomes an underscore. A name without a dot serves as both base and
    // extension, hence "abc_abc".
    EXPECT_EQ(JobTitle("DSC_0042.NEF"), "DSC_0042_NEF");
    EXPECT_EQ(JobTitle("IMG_0001.JPG"), "IMG_0001_JPG");
    EXPECT_EQ(JobTitle("abc"), "abc_abc");
    EXPECT_EQ(JobTitle("a.b.tif"), "a.b_tif");

    QTemporaryDir dir;
    // The plain name is tried first, then _0, _1 and so on; each touch() occupies the name just
    // returned.
    EXPECT_EQ(FreeResultName(dir.path(), "IMG_0001_JPG", ".tif"), "IMG_0001_JPG.tif");
    touch(dir.path() + "/IMG_0001_JPG.tif");
    EXPECT_EQ(FreeResultName(dir.path(), "IMG_0001_JPG", ".tif"), "IMG_0001_JPG_0.tif");
    touch(dir.path() + "/IMG_0001_JPG_0.tif");
    EXPECT_EQ(FreeResultName(dir.path(), "IMG_0001_JPG", ".tif"), "IMG_0001_JPG_1.tif");

    // The time is in milliseconds: 185000 is 185 seconds, or 3 minutes 5 seconds. Zero seconds are
    // left out, but the space after "Minuten" stays.
    EXPECT_EQ(ProgressText(3, 3, 0.0), "3/3 abgeschlossen");
    EXPECT_EQ(ProgressText(1, 3, 1000.0), "1/3 abgeschlossen - geschätze Restzeit: 1 Sekunde");
    EXPECT_EQ(ProgressText(1, 3, 61000.0), "1/3 abgeschlossen - geschätze Restzeit: 1 Minute 1 Sekunde");
    EXPECT_EQ(ProgressText(2, 9, 185000.0), "2/9 abgeschlossen - geschätze Restzeit: 3 Minuten 5 Sekunden");
    EXPECT_EQ(ProgressText(2, 9, 120000.0), "2/9 abgeschlossen - geschätze Restzeit: 2 Minuten ");
    // The step is a quarter of the count, 200 giving 50, but at least 1, since 3 / 4 would be 0 in
    // whole numbers.
    EXPECT_EQ(ThumbnailStep(3), 1);
    EXPECT_EQ(ThumbnailStep(12), 3);
    EXPECT_EQ(ThumbnailStep(200), 50);
}
