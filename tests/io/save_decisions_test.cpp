/*
 * Pins the decisions around saving a picture: the format a file name stands for, what the dialog
 * starts with and which crop record the writer gets. The first test takes one ini file through
 * missing, present without a format and recorded, so its steps build on each other.
 */
#include "io/save_decisions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SaveDecisions, FormatIndexFollowsTheSavedNameAndTheIniFile)
{
    // The whole ending decides: tif, tiff and tif32 give 0, 2 and 5, and jpeg, which has no entry,
    // gives -1.
    const struct {
        const char* name;
        int index;
    } cases[] = {{"a.tif", 0}, {"a.jpg", 1}, {"a.tiff", 2}, {"a.hdr", 3}, {"a.exr", 4},
                 {"a.tif32", 5}, {"a.pfm", 6}, {"a.png", 7}, {"a.jp2", 8}, {"a.jpeg", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(saveFormatIndexFor(c.name), c.index) << c.name;
    EXPECT_EQ(saveFilterText(2), "TIFF 16-Bit (*.tiff)");
    EXPECT_EQ(saveFilterText(9), "");
    EXPECT_EQ(saveFilterText(-1), "");

    QTemporaryDir dir;
    const QString ini = dir.path() + "/lastsaveformat.ini";
    EXPECT_EQ(readLastSavedFormat(ini), 1); // first save: JPEG preselected
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlastDialogPath=/home/x\n");
    }
    // An ini file without a format entry gives 0, unlike a missing file, which gives 1.
    EXPECT_EQ(readLastSavedFormat(ini), 0);
    recordLastSavedFormat(ini, "/home/x/bild.tiff");
    EXPECT_EQ(saveFilterText(readLastSavedFormat(ini)), "TIFF 16-Bit (*.tiff)");
    recordLastSavedFormat(ini, "/home/x/bild.jpeg"); // no match: kept
    EXPECT_EQ(readLastSavedFormat(ini), 2);
}

TEST(SaveDecisions, DialogStartSuffixQuestionAndCropRecord)
{
    EXPECT_EQ(defaultSuffixForFilter("TIFF 16-Bit (*.tiff)"), "tiff");
    EXPECT_EQ(defaultSuffixForFilter("TIFF 32-Bit (*.tif32 *.tif)"), "tif32");
    EXPECT_EQ(defaultSuffixForFilter(""), "");
    for (const QString& f : resultSaveFilter().split(";;"))
        EXPECT_FALSE(defaultSuffixForFilter(f).isEmpty()) << f.toStdString();

    EXPECT_EQ(saveStartPath("/last", "", "serie", "/home/u/Pictures"), "/last/serie");
    // A set folder wins over the remembered one, and an empty name becomes MyImage.
    EXPECT_EQ(saveStartPath("/last", "/results", "", "/home/u/Pictures"), "/results/MyImage");
    EXPECT_EQ(saveStartPath("", "/results", "x", "/home/u/Pictures"), "/results/x");
    // Nothing remembered or set: the fallback folder, never the file system's root.
    EXPECT_EQ(saveStartPath("", "", "x", "/home/u/Pictures"), "/home/u/Pictures/x");

    EXPECT_TRUE(offerFullSizeRecalculation(true, 0.5f));
    EXPECT_FALSE(offerFullSizeRecalculation(true, 1.0f));
    EXPECT_FALSE(offerFullSizeRecalculation(false, 0.5f));

    SCropData crop;
    crop.bCrop = false;
    EXPECT_EQ(cropRecordForWriter(crop), nullptr);
    crop.strText = "Titel";
    // Text alone earns a record with the crop switched off. The result points at the caller's own
    // object, which must outlive it.
    EXPECT_EQ(cropRecordForWriter(crop), &crop);
    crop.strText.clear();
    crop.bCrop = true;
    EXPECT_EQ(cropRecordForWriter(crop), &crop);
}
