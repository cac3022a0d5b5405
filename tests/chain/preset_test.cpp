// Preset files: the stored form, round trips, reading rules, refusal of damaged
// files from outside, fuzzed copies and the safe replacement on save.

#include "chain_test_util.h"

#include "engine/core/mp_kernels.h"
#include "tests/hostile_paths.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using tk_tests::ReadAll;
using tk_tests::WriteAll;

// Everything a load may change.
struct SChainState {
    // The snapshot holds copies, so a later load into the chain does not alter it. The file path
    // and the result of the last read are left out: a refused load sets the latter even though the
    // chain stays as it was.
    QVector<SPPOperator> entries;
    QString name, category, tag, tagText;
    uint32_t stamp;
    bool operator==(const SChainState& o) const
    {
        return entries == o.entries && name == o.name && category == o.category && tag == o.tag &&
               tagText == o.tagText && stamp == o.stamp;
    }
};
SChainState stateOf(const CPostProcessing& c)
{
    // The order must follow the field order of SChainState. Four texts stand side by side, so the
    // compiler would not notice two of them swapped.
    return {c.m_vOperators, c.m_strDisplayName, c.m_strCategory, c.m_strSearchTag, c.m_strSearchTagText,
            c.m_uiTimeStamp};
}

// The chain of the hand-written file below.
CPostProcessing handChain()
{
    // Entries, values and flags must match kHandFile line by line. A value of 0.123 stands there
    // as 123 and blend mode 3 as 3000. The rows not set here, such as the curve of the tone
    // mapper, come from the helpers in chain_test_util.h, so a change to a helper's defaults needs
    // a change in kHandFile.
    CPostProcessing c;
    c.m_strDisplayName = QStringLiteral("Weich");
    c.m_strCategory = QStringLiteral("Farbe");
    c.m_strSearchTag = QStringLiteral("Portrait");
    c.m_uiTimeStamp = 1700000000;
    SPPOperator sharpen = entry("MP_calcPixelSharpen", {0.5f, 0.123f});
    sharpen.vParameters[2].pfValues[0] = 3.0f;  // blend mode 3
    sharpen.vParameters[2].pfValues[1] = 75.0f; // opacity 75 %
    sharpen.bCalcBW = true;
    c.m_vOperators.append(sharpen);
    // Rows 0 to 4 are sliders, 5 a curve, 6 the blend row and 7 the geometry, whose sets are eight
    // values long: value 0 is the mode of set 0.
    SPPOperator tm = toneMapper("MP_calcPixelTMmeanlin", 0.02f, 0.7f);
    tm.bActive = false;
    tm.iprecalcSmooth = 1;
    tm.vParameters[7].pfValues[0] = 1.0f; // geometry set 0 adds
    tm.vParameters[7].pfValues[1] = 0.25f;
    tm.vParameters[7].pfValues[6] = 0.5f;
    c.m_vOperators.append(tm);
    return c;
}

// Written by hand from the file format: header keys in "General", one group per
// entry, one sub-group per parameter, values x 1000, zeros left out, the array
// size one past the last value that is not 0 (QSettings orders the keys).
const char* const kHandFile = R"([General]
Category=Farbe
DisplayName=Weich
SearchTag=Portrait
TimeStamp=1700000000
VersionBuild=2375
VersionFamily=6
VersionMajor=3
VersionMinor=21

[Operator_000000]
Kernel=MP_calcPixelSharpen
Parameter_0\eType=0
Parameter_0\pfValues\1\uiValue=500
Parameter_0\pfValues\size=1
Parameter_1\eType=0
Parameter_1\pfValues\1\uiValue=123
Parameter_1\pfValues\size=1
Parameter_2\eType=5
Parameter_2\pfValues\1\uiValue=3000
Parameter_2\pfValues\2\uiValue=75000
Parameter_2\pfValues\size=2
Parameter_3\eType=6
Parameter_3\pfValues\size=0
bActive=true
bCalcBW=true
bCalcGradation=false
bReadBWPoint=false
eType=0
iprecalcSmooth=0

[Operator_000001]
Kernel=MP_calcPixelTMmeanlin
Parameter_0\eType=0
Parameter_0\pfValues\1\uiValue=20
Parameter_0\pfValues\size=1
Parameter_1\eType=0
Parameter_1\pfValues\1\uiValue=700
Parameter_1\pfValues\size=1
Parameter_2\eType=0
Parameter_2\pfValues\1\uiValue=500
Parameter_2\pfValues\size=1
Parameter_3\eType=0
Parameter_3\pfValues\1\uiValue=300
Parameter_3\pfValues\size=1
Parameter_4\eType=0
Parameter_4\pfValues\1\uiValue=600
Parameter_4\pfValues\size=1
Parameter_5\eType=2
Parameter_5\pfValues\10\uiValue=1000
Parameter_5\pfValues\11\uiValue=1000
Parameter_5\pfValues\12\uiValue=1000
Parameter_5\pfValues\2\uiValue=1000
Parameter_5\pfValues\3\uiValue=200
Parameter_5\pfValues\4\uiValue=1000
Parameter_5\pfValues\5\uiValue=400
Parameter_5\pfValues\6\uiValue=1000
Parameter_5\pfValues\7\uiValue=600
Parameter_5\pfValues\8\uiValue=1000
Parameter_5\pfValues\9\uiValue=800
Parameter_5\pfValues\size=12
Parameter_6\eType=5
Parameter_6\pfValues\2\uiValue=100000
Parameter_6\pfValues\size=2
Parameter_7\eType=6
Parameter_7\pfValues\1\uiValue=1000
Parameter_7\pfValues\2\uiValue=250
Parameter_7\pfValues\7\uiValue=500
Parameter_7\pfValues\size=7
bActive=false
bCalcBW=false
bCalcGradation=false
bReadBWPoint=false
eType=0
iprecalcSmooth=1
)";

// Each test gets its own temporary folder, which QTemporaryDir removes with its contents when the
// fixture is destroyed. Tests that count files in the folder rely on it starting empty.
class PresetFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        WriteAll(path(name), bytes);
        return path(name);
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PresetFiles, SavedChainReadsAsTheHandWrittenFileAndLoadsBackEqual)
{
    CPostProcessing built = handChain();
    ASSERT_TRUE(built.SaveAs(path("built.ini"), false));
    // The whole text is compared, so key order, version numbers and line ends count as well.
    // QSettings sorts keys as text, which puts element 10 of an array before element 2. A new
    // version number or stored key needs kHandFile changed to match.
    EXPECT_EQ(QString::fromUtf8(ReadAll(path("built.ini"))), QString::fromUtf8(kHandFile));
    EXPECT_TRUE(built.GetFilePath().isEmpty()); // SaveAs puts the old path back

    CPostProcessing read;
    read.SetFilePath(write("hand.ini", kHandFile));
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.GetLastRead(), EPresetRead::Loaded);
    EXPECT_EQ(stateOf(read).entries, built.m_vOperators);
    EXPECT_EQ(read.m_strDisplayName, QStringLiteral("Weich"));
    EXPECT_EQ(read.m_strCategory, QStringLiteral("Farbe"));
    EXPECT_EQ(read.m_strSearchTag, QStringLiteral("Portrait"));
    EXPECT_EQ(read.m_uiTimeStamp, 1700000000u);
    // The file has no keys for these two, so they come back as a new entry has them. The id is not
    // stored either and is worked out from the kernel name.
    EXPECT_TRUE(read.m_vOperators[0].strName.isEmpty());
    EXPECT_FALSE(read.m_vOperators[0].bPano);
    EXPECT_EQ(read.m_vOperators[1].uiId, PP_KernelId(QStringLiteral("MP_calcPixelTMmeanlin")));
}

TEST_F(PresetFiles, RoundTripKeepsEveryValueToThreeDecimals)
{
    CPostProcessing chain;
    chain.m_strDisplayName = QStringLiteral("Rundreise äöü");
    // Above 2147483647, the largest signed 32-bit number, so a stamp read or written as signed
    // would fail.
    chain.m_uiTimeStamp = 4000000000u;
    const int kinds[] = {eSLIDER, eSLIDER, ePOSITION, eLINE, eSPLINE, eCOLOR, eCOMBO, eGEO};
    for (int n = 0; n < 3; ++n) {
        SPPOperator e;
        e.strKernel = n == 1 ? QStringLiteral("MP_calcPixelTMsigmoid") : QStringLiteral("MP_calcPixelSharpen");
        e.uiId = PP_KernelId(e.strKernel);
        // Each flag has its own pattern over the three entries, so a flag stored under the key of
        // another would show in the comparison.
        e.eType = n + 3;
        e.bActive = n != 1;
        e.iprecalcSmooth = n;
        e.bReadBWPoint = n == 0;
        e.bCalcBW = n == 2;
        e.bCalcGradation = n == 1;
        for (int kind : kinds) {
            SPPParameter p = param(kind);
            // Whole thousandths from 0 to 1, which the file can hold: value 0 of the first slider
            // in entry 2 is 202 / 1000. They lie inside the row limits, so loading does not clamp
            // them. Blend values and geometry modes have other limits and are set apart below.
            for (int i = 0; i < PP_ValueCount(kind); ++i)
                p.pfValues[i] = float((i * 37 + n * 101 + kind * 13) % 1001) / 1000.0f;
            if (kind == eCOMBO)
                p.pfValues[0] = 17.0f, p.pfValues[1] = 62.5f;
            if (kind == eGEO)
                for (int s = 0; s < 32; ++s)
                    p.pfValues[8 * s] = float(s % 3);
            e.vParameters.append(p);
        }
        chain.m_vOperators.append(e);
    }
    // A value below 0.001 comes back as 0; a parameter of zeros stores size 0.
    chain.m_vOperators[0].vParameters[0].pfValues[0] = 0.0004f;
    SPPParameter zeros = param(eSLIDER);
    chain.m_vOperators[2].vParameters.insert(chain.m_vOperators[2].vParameters.begin(), zeros);

    ASSERT_TRUE(chain.SaveAs(path("trip.ini"), false));
    const QByteArray bytes = ReadAll(path("trip.ini"));
    EXPECT_TRUE(bytes.contains("Parameter_0\\pfValues\\size=0\n"));
    EXPECT_TRUE(bytes.contains("TimeStamp=4000000000\n"));

    CPostProcessing back;
    back.SetFilePath(path("trip.ini"));
    ASSERT_TRUE(back.Load());
    // The expected chain is changed to what the file can hold before the comparison: 0.0004 x 1000
    // is cut to 0.
    chain.m_vOperators[0].vParameters[0].pfValues[0] = 0.0f;
    EXPECT_EQ(firstDifference(back.m_vOperators, chain.m_vOperators), "");
    EXPECT_EQ(back.m_strDisplayName, chain.m_strDisplayName);
    EXPECT_EQ(back.m_uiTimeStamp, 4000000000u);

    // Written again, the file is the one of the chain it came from, byte for byte.
    ASSERT_TRUE(back.SaveAs(path("trip2.ini"), false));
    ASSERT_TRUE(chain.SaveAs(path("trip3.ini"), false));
    // The comparison uses trip3.ini, not trip.ini, because the first file still has the 0.0004: it
    // was not 0 when saved, so it got an element with value 0 and size 1. The 0 read back stores
    // no element and size 0.
    EXPECT_EQ(ReadAll(path("trip2.ini")), ReadAll(path("trip3.ini")));
    EXPECT_TRUE(bytes.contains("Parameter_0\\pfValues\\1\\uiValue=0\n")); // 0.0004 is not 0 but stores 0
}

TEST_F(PresetFiles, ReadingRulesOfGroupsKindsAndKeys)
{
    const QByteArray entryKeys = "bActive=true\nbCalcBW=false\nbCalcGradation=false\nbReadBWPoint=false\n"
                                 "eType=1\niprecalcSmooth=0\n";
    auto group = [&](int index, const char* kernel, const QByteArray& parameters) {
        return QByteArray("[Operator_") + QByteArray::number(index).rightJustified(6, '0') + "]\nKernel=" + kernel +
               "\n" + parameters + entryKeys + "\n";
    };
    const QByteArray slider = "Parameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=250\n"
                              "Parameter_0\\pfValues\\size=1\n";
    // Twelve parameters in numeric order (the file sorts 10 and 11 before 2).
    QByteArray twelve;
    for (int j = 0; j < 12; ++j)
        twelve += "Parameter_" + QByteArray::number(j) + "\\eType=0\nParameter_" + QByteArray::number(j) +
                  "\\pfValues\\1\\uiValue=" + QByteArray::number(j + 1) + "\nParameter_" + QByteArray::number(j) +
                  "\\pfValues\\size=1\n";
    // The tag key is spelt Searchtag here while saving writes SearchTag; the check below expects
    // it to be read all the same. There is no Operator_000002, so reading ends after the second
    // group.
    const QByteArray file = "[General]\nDisplayName=Regeln\nSearchtag=Landschaft\n\n" +
                            group(0, "MP_calcPixelSharpen", slider) + group(1, "MP_calcPixelSepia", twelve) +
                            group(3, "MP_calcPixelSharpen", slider);
    CPostProcessing chain;
    chain.SetFilePath(write("rules.ini", file));
    ASSERT_TRUE(chain.Load());
    ASSERT_EQ(chain.m_vOperators.size(), 2); // Operator_000003 follows a gap
    EXPECT_EQ(chain.m_strSearchTag, QStringLiteral("Landschaft"));
    // Each entry without a geometry parameter gets an empty one.
    ASSERT_EQ(chain.m_vOperators[0].vParameters.size(), 2);
    EXPECT_FLOAT_EQ(chain.m_vOperators[0].vParameters[0].pfValues[0], 0.25f);
    EXPECT_EQ(chain.m_vOperators[0].vParameters[1].eType, eGEO);
    ASSERT_EQ(chain.m_vOperators[1].vParameters.size(), 13);
    // Parameter j holds (j + 1) / 1000. Read in text order, Parameter_10 with 0.011 would land at
    // place 2.
    for (int j = 0; j < 12; ++j)
        EXPECT_FLOAT_EQ(chain.m_vOperators[1].vParameters[j].pfValues[0], float(j + 1) * 0.001f) << j;
    EXPECT_EQ(chain.m_vOperators[1].eType, 1);

    // A kind outside 0..6 is dropped; values past the kind's count are ignored;
    // values beyond their row are clamped.
    const QByteArray odd = "Parameter_0\\eType=9\nParameter_0\\pfValues\\1\\uiValue=5\nParameter_0\\pfValues\\size=1\n"
                           "Parameter_1\\eType=0\nParameter_1\\pfValues\\1\\uiValue=4294967295\n"
                           "Parameter_1\\pfValues\\2\\uiValue=300\nParameter_1\\pfValues\\size=2\n"
                           "Parameter_2\\eType=5\nParameter_2\\pfValues\\1\\uiValue=99000\n"
                           "Parameter_2\\pfValues\\2\\uiValue=500000\nParameter_2\\pfValues\\size=2\n"
                           "Parameter_3\\eType=6\nParameter_3\\pfValues\\1\\uiValue=7000\n"
                           "Parameter_3\\pfValues\\2\\uiValue=3000\nParameter_3\\pfValues\\size=2\n";
    CPostProcessing clamped;
    clamped.SetFilePath(write("odd.ini", "[General]\nDisplayName=x\n\n" + group(0, "MP_calcPixelSharpen", odd)));
    ASSERT_TRUE(clamped.Load());
    const auto& p = clamped.m_vOperators[0].vParameters;
    // Four parameters are written, the one of kind 9 is dropped and the rest move up, so p[0] is
    // Parameter_1. The geometry row is there already and none is added. 4294967295 becomes about
    // 4294967 and is held at 1; the slider's second value 300 is past its count of one.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].pfValues[0], 1.0f);
    EXPECT_EQ(p[0].pfValues[1], 0.0f);
    EXPECT_EQ(p[1].pfValues[0], 42.0f);
    EXPECT_EQ(p[1].pfValues[1], 100.0f);
    EXPECT_EQ(p[2].pfValues[0], 2.0f);
    EXPECT_EQ(p[2].pfValues[1], 1.0f);

    // Append mode keeps the name, category, time stamp and entries and adds the
    // file's entries behind them.
    CPostProcessing base = handChain();
    // The path points nowhere to show that appending reads the file it is given and then puts the
    // chain's own path back. The append mode must not outlast the call either, or it would carry
    // over to the next Load.
    base.SetFilePath(QStringLiteral("/nowhere/own.ini"));
    base.AppendOperatorsFrom(path("rules.ini"));
    EXPECT_EQ(base.GetFilePath(), QStringLiteral("/nowhere/own.ini"));
    EXPECT_FALSE(base.m_bAppendOnly);
    ASSERT_EQ(base.m_vOperators.size(), 4);
    EXPECT_EQ(base.m_strDisplayName, QStringLiteral("Weich"));
    EXPECT_EQ(base.m_strSearchTag, QStringLiteral("Portrait"));
    EXPECT_EQ(base.m_uiTimeStamp, 1700000000u);
    EXPECT_EQ(base.m_vOperators[3].strKernel, QStringLiteral("MP_calcPixelSepia"));
}

TEST_F(PresetFiles, UnknownKernelsAreDroppedWhenRead)
{
    QByteArray file = kHandFile;
    // The name must match as a whole: MP_calcPixelSharp is the beginning of a known kernel name
    // and still names none.
    file.replace("Kernel=MP_calcPixelSharpen", "Kernel=MP_calcPixelSharp"); // a part of a name
    CPostProcessing chain;
    chain.SetFilePath(write("partial.ini", file));
    EXPECT_FALSE(chain.Load());
    // The result is false, yet the known entry is kept: MissingEffects differs from Refused, which
    // leaves the chain as it was.
    EXPECT_EQ(chain.GetLastRead(), EPresetRead::MissingEffects);
    ASSERT_EQ(chain.m_vOperators.size(), 1); // the other entry is still read
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelTMmeanlin"));

    file = kHandFile;
    file.replace("Kernel=MP_calcPixelSharpen", "Kernel=../../bin/sh");
    chain.SetFilePath(write("odd.ini", file));
    EXPECT_FALSE(chain.Load());
    EXPECT_EQ(chain.m_vOperators.size(), 1);

    // A dock whose catalogue lacks the operator drops it too.
    FakeDock dock;
    dock.unavailable << QStringLiteral("MP_calcPixelTMmeanlin");
    chain.SetFilePath(write("hand.ini", kHandFile));
    EXPECT_FALSE(chain.Load());
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSharpen"));
}

TEST_F(PresetFiles, FilesThatLeaveThingsOutReadWithTheFormatsDefaults)
{
    const QByteArray hand = kHandFile;
    // Removes the line wherever it occurs, so a line found in both entries goes from both, as with
    // the array size of Parameter_0. The check guards against a case that removes nothing after
    // kHandFile has changed.
    auto without = [&](const QByteArray& line) {
        QByteArray b = hand;
        EXPECT_TRUE(b.contains(line)) << line.constData();
        return b.replace(line, QByteArray());
    };
    const CPostProcessing expectedHand = handChain();
    using Edit = std::function<void(CPostProcessing&)>;
    // Each case gives the bytes, whether the file is written at all, the result of Load and an
    // edit that turns the hand-written chain into the expected one. An edit that does nothing
    // means the change must not matter.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool create;
        bool result;
        Edit expect; // applied to the hand-written file's chain; null: an empty chain
    } cases[] = {
        // A missing or empty file is an empty chain.
        {"missing", QByteArray(), false, true, nullptr},
        {"empty", QByteArray(), true, true, nullptr},
        {"blank", QByteArray("\n \n\t\n"), true, true, nullptr},
        // No line end after the last line.
        {"no-final-newline", hand.left(hand.size() - 1), true, true, [](CPostProcessing&) {}},
        // A line cut short is skipped: the key it held reads as 0.
        {"cut-in-line", hand.left(hand.size() - 5), true, true,
         [](CPostProcessing& c) { c.m_vOperators[1].iprecalcSmooth = 0; }},
        // Missing entry keys read as false or 0.
        {"no-bActive", without("bActive=true\n"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[0].bActive = false; }},
        {"no-bCalcBW", without("bCalcBW=true\n"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[0].bCalcBW = false; }},
        {"cut-after-line", hand.left(hand.lastIndexOf("bReadBWPoint")), true, true,
         [](CPostProcessing& c) { c.m_vOperators[1].iprecalcSmooth = 0; }},
        // A parameter without its kind is a slider (one value, in the slider's range).
        {"no-parameter-kind", without("Parameter_2\\eType=5\n"), true, true,
         [](CPostProcessing& c) {
             SPPParameter& p = c.m_vOperators[0].vParameters[2];
             p.eType = eSLIDER;
             p.pfValues[0] = 1.0f; // 3 clamped
             p.pfValues[1] = 0.0f;
         }},
        // A parameter without its array size has no values (both entries' first).
        {"no-array-size", without("Parameter_0\\pfValues\\size=1\n"), true, true,
         [](CPostProcessing& c) {
             c.m_vOperators[0].vParameters[0].pfValues[0] = 0.0f;
             c.m_vOperators[1].vParameters[0].pfValues[0] = 0.0f;
         }},
        // The last array element missing reads as 0.
        {"no-last-element", without("Parameter_7\\pfValues\\7\\uiValue=500\n"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[1].vParameters[7].pfValues[6] = 0.0f; }},
        // An array size beyond the kind's count reads the kind's count.
        {"huge-array", QByteArray(hand).replace("pfValues\\size=12", "pfValues\\size=100000"), true, true,
         [](CPostProcessing&) {}},
        // A time stamp or value that is no unsigned number reads as 0.
        {"time-stamp-text", QByteArray(hand).replace("TimeStamp=1700000000", "TimeStamp=gestern"), true, true,
         [](CPostProcessing& c) { c.m_uiTimeStamp = 0; }},
        {"value-text", QByteArray(hand).replace("uiValue=123", "uiValue=12x"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[0].vParameters[1].pfValues[0] = 0.0f; }},
        {"value-negative", QByteArray(hand).replace("uiValue=123", "uiValue=-123"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[0].vParameters[1].pfValues[0] = 0.0f; }},
        {"value-too-large", QByteArray(hand).replace("uiValue=123", "uiValue=4294967296"), true, true,
         [](CPostProcessing& c) { c.m_vOperators[0].vParameters[1].pfValues[0] = 0.0f; }},
        // A flag reads as QSettings reads it: anything but empty, "0" and "false" is true.
        {"flag-text", QByteArray(hand).replace("bCalcGradation=false\nbReadBWPoint=false\neType=0\niprecalcSmooth=1",
                                              "bCalcGradation=ja\nbReadBWPoint=false\neType=0\niprecalcSmooth=1"),
         true, true, [](CPostProcessing& c) { c.m_vOperators[1].bCalcGradation = true; }},
        // An entry without a kernel names no operator: dropped, the load fails, the
        // other entry is read.
        {"no-kernel", without("Kernel=MP_calcPixelSharpen\n"), true, false,
         [](CPostProcessing& c) { c.m_vOperators.removeFirst(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chain starts with the hand-written entries plus one more and a filled header, so
        // entries or header texts that a load leaves behind show up in the comparison. An empty or
        // missing file must clear the name, category, tag and time stamp too.
        CPostProcessing chain = handChain();
        chain.m_vOperators.append(entry("MP_calcPixelSepia", {0.3f}));
        chain.SetFilePath(QStringLiteral("%1/%2.ini").arg(m_dir.path(), QLatin1String(c.name)));
        if (c.create)
            write(QLatin1String(c.name) + QStringLiteral(".ini"), c.bytes);
        CPostProcessing expected;
        if (c.expect) {
            expected = expectedHand;
            c.expect(expected);
        } else {
            expected.m_strSearchTagText = QString("");
        }
        EXPECT_EQ(chain.Load(), c.result);
        // A missing file counts as Loaded, not as an error; in this table the false result comes
        // only from a dropped entry.
        EXPECT_EQ(chain.GetLastRead(), c.result ? EPresetRead::Loaded : EPresetRead::MissingEffects);
        EXPECT_EQ(firstDifference(chain.m_vOperators, expected.m_vOperators), "");
        EXPECT_EQ(chain.m_strDisplayName, expected.m_strDisplayName);
        EXPECT_EQ(chain.m_strCategory, expected.m_strCategory);
        EXPECT_EQ(chain.m_strSearchTag, expected.m_strSearchTag);
        EXPECT_EQ(chain.m_uiTimeStamp, expected.m_uiTimeStamp);
        if (c.create)
            EXPECT_EQ(ReadAll(chain.GetFilePath()), c.bytes);
        else
            EXPECT_FALSE(QFile::exists(chain.GetFilePath()));
        // Appended, the file adds its entries and keeps the header.
        CPostProcessing base = handChain();
        base.AppendOperatorsFrom(chain.GetFilePath());
        // The count follows the entries that could be read: 2 + 2 = 4 for the full file, 2 + 1 = 3
        // where the kernel line is gone, 2 + 0 for an empty or missing file.
        EXPECT_EQ(base.m_vOperators.size(), expectedHand.m_vOperators.size() + expected.m_vOperators.size());
        EXPECT_EQ(base.m_strDisplayName, expectedHand.m_strDisplayName);
        EXPECT_EQ(base.m_uiTimeStamp, expectedHand.m_uiTimeStamp);
    }
}

TEST_F(PresetFiles, UnsafeFilesAreRefusedAndChangeNeitherChainNorFile)
{
    const QByteArray hand = kHandFile;
    // 201 entries, one more than the 200 a loaded chain may hold; the groups are well formed, so
    // the count alone is the reason for the refusal.
    QByteArray manyEntries = "[General]\nDisplayName=viele\n\n";
    for (int i = 0; i < 201; ++i)
        manyEntries += QByteArray("[Operator_") + QByteArray::number(i).rightJustified(6, '0') +
                       "]\nKernel=MP_calcPixelSharpen\nbActive=true\nbCalcBW=false\nbCalcGradation=false\n"
                       "bReadBWPoint=false\neType=0\niprecalcSmooth=0\n\n";
    QByteArray manyParameters = "[Operator_000000]\nKernel=MP_calcPixelSharpen\n";
    for (int j = 0; j < 257; ++j)
        manyParameters += "Parameter_" + QByteArray::number(j) + "\\eType=0\n";
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Cases built from the hand-written file differ from it in one thing, such as a zero byte, a
    // byte that is not UTF-8 or a value stored as @Variant, so the refusal can be traced to it.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"binary", png},
        {"nul", hand.left(200) + QByteArray(1, '\0') + hand.mid(200)},
        {"latin1", hand + "DisplayName=\xe4\n"},
        {"oversized", hand + QByteArray(5 * 1024 * 1024, '#') + "\n"},
        {"many-entries", manyEntries},
        {"many-parameters", manyParameters},
        {"stored-object", QByteArray(hand).replace("DisplayName=Weich", "DisplayName=@Variant(\\0\\0\\0\\x7f\\0)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPostProcessing chain = handChain();
        chain.SetFilePath(write(QLatin1String(c.name) + QStringLiteral(".ini"), c.bytes));
        // Taken after the path is set and before the load; the header and entries of the chain
        // must survive both a refused load and a refused append.
        const SChainState before = stateOf(chain);
        EXPECT_FALSE(chain.Load());
        EXPECT_EQ(chain.GetLastRead(), EPresetRead::Refused);
        EXPECT_TRUE(chain.GetLastReadMessage().startsWith(QStringLiteral("Preset refused: ")));
        EXPECT_TRUE(stateOf(chain) == before);
        EXPECT_EQ(ReadAll(chain.GetFilePath()), c.bytes);
        // Appending a refused file adds nothing either.
        chain.AppendOperatorsFrom(chain.GetFilePath());
        EXPECT_TRUE(stateOf(chain) == before);
    }
}

TEST_F(PresetFiles, PipesDevicesFoldersAndLinkLoopsAreRefusedWithoutBlocking)
{
    hostile::CPaths paths(QStringLiteral(".ini"));
    for (const hostile::SPath& p : paths.paths()) {
        SCOPED_TRACE(p.name);
        CPostProcessing chain = handChain();
        chain.SetFilePath(p.path);
        const SChainState before = stateOf(chain);
        // Starts as true so that the check below fails if Load never sets it.
        bool loaded = true;
        // Opening a pipe that has no writer can block for ever, so both calls run inside the
        // bounded helper, and ASSERT ends the test if they do not come back.
        ASSERT_TRUE(paths.RunBounded([&] {
            loaded = chain.Load();
            chain.AppendOperatorsFrom(p.path);
        }));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(chain.GetLastRead(), EPresetRead::Refused);
        EXPECT_TRUE(chain.GetLastReadMessage().endsWith(QStringLiteral(": not a regular file")))
            << chain.GetLastReadMessage().toStdString();
        EXPECT_TRUE(stateOf(chain) == before);
    }
}

TEST_F(PresetFiles, MutatedCopiesNeverCrashOrChangeTheCurrentChain)
{
    CPostProcessing current = handChain();
    current.m_vOperators.append(entry("MP_calcPixelTMsigmoid", {0.01f, 0.4f}));
    current.m_vOperators.last().vParameters.last().pfValues[8] = 2.0f;
    ASSERT_TRUE(current.SaveAs(path("valid.ini"), false));
    const QByteArray valid = ReadAll(path("valid.ini"));
    const SChainState currentState = stateOf(current);
    const std::vector<RGB48> picture = makePicture(24, 16);

    // A fixed seed makes the edits the same on each run, so the mutation number in a failure
    // message is enough to find the case again.
    MP_UI_SetRandomSeed(20261214);
    // The cast to unsigned keeps the remainder from 0 to n - 1 even for a negative random number.
    // n must not be 0.
    auto rnd = [](int n) { return int(unsigned(MP_Random()) % unsigned(n)); };
    int refused = 0, loaded = 0;
    const int kMutations = 1500;
    for (int m = 0; m < kMutations; ++m) {
        QByteArray bytes = valid;
        const int edits = 1 + rnd(4);
        // Up to four edits are stacked on one copy. A removal or a truncation at 0 can leave
        // nothing, and rnd(0) would divide by zero, hence the test for empty.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = rnd(int(bytes.size()));
            switch (rnd(7)) {
            case 0: bytes[at] = char(rnd(256)); break;
            case 1: bytes.insert(at, char(rnd(256))); break;
            case 2: bytes.remove(at, 1 + rnd(40)); break;
            case 3: bytes.truncate(at); break;
            case 4: { // a digit becomes a long number
                // The digits go in front of the old value: 42 inserted into uiValue=500 gives
                // 42500, so numbers can grow beyond their row or the 32-bit range.
                const int d = bytes.indexOf('=', at);
                if (d >= 0)
                    bytes.insert(d + 1, QByteArray::number(rnd(1000000000)));
                break;
            }
            case 5: { // a line repeated elsewhere
                // With no line end before it, lastIndexOf gives -1 and s is 0, the first line. If
                // at itself is a line end, s lies behind t and nothing is copied; the same goes
                // for a last line without an end, where t is -1.
                const int s = bytes.lastIndexOf('\n', at) + 1;
                const int t = bytes.indexOf('\n', at);
                if (t > s)
                    bytes.insert(rnd(int(bytes.size())), bytes.mid(s, t - s + 1));
                break;
            }
            default: { // one number of the group names changed
                // Operator_ has nine characters and six digits follow, so d + 14 is the last
                // digit. Changing it can leave a gap in the numbering or give two groups the same
                // name.
                const int d = bytes.indexOf("Operator_0", at);
                if (d >= 0)
                    bytes[d + 14] = char('0' + rnd(10));
                break;
            }
            }
        }
        const QString file = write(QStringLiteral("mutated.ini"), bytes);
        // The load runs on a copy, and current must stay as it was even though Qt containers may
        // share their data between copies until one is written.
        CPostProcessing other = current;
        other.SetFilePath(file);
        const SChainState before = stateOf(other);
        other.Load();
        ASSERT_TRUE(stateOf(current) == currentState) << "mutation " << m;
        ASSERT_EQ(ReadAll(file), bytes) << "mutation " << m;
        if (other.GetLastRead() == EPresetRead::Refused) {
            ++refused;
            ASSERT_TRUE(stateOf(other) == before) << "mutation " << m;
            continue;
        }
        ++loaded;
        // What was read is in range: known kernels, bounded counts, clamped values.
        ASSERT_LE(other.m_vOperators.size(), 200);
        for (const SPPOperator& e : other.m_vOperators) {
            ASSERT_TRUE(MP_isKernelName(e.strKernel.toLatin1().constData())) << e.strKernel.toStdString();
            ASSERT_LE(e.vParameters.size(), PP_INLINE_PARAMETERS);
            ASSERT_EQ(e.vParameters.last().eType, eGEO);
            for (const SPPParameter& p : e.vParameters) {
                // Clamping a second time must change nothing, which shows that the values were
                // already within their rows.
                SPPParameter c = p;
                PP_ClampParameter(c);
                ASSERT_EQ(c, p) << "mutation " << m;
            }
        }
        // Now and then the read chain runs over a small picture.
        if (m % 25 == 0) {
            ASSERT_TRUE(CPostProcessing::InitBuffer(picture.data(), QSize(24, 16), QSize(24, 16), true));
            other.Process(24, 16, true);
        }
    }
    // Both outcomes must occur, otherwise the edits would reach only one side of the checks above.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    std::printf("mutations: %d refused, %d read\n", refused, loaded);
}

TEST_F(PresetFiles, SavingAsUserPresetWritesUserAndNowButKeepsTheChain)
{
    CPostProcessing chain = handChain();
    // The clock is read before the save and again after the load, so the stamp in the file needs
    // only to lie between the two.
    const uint32_t before = CPostProcessing::GetTimeStamp();
    ASSERT_TRUE(chain.SaveAs(path("user.ini"), true));
    CPostProcessing back;
    back.SetFilePath(path("user.ini"));
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_strCategory, QStringLiteral("user"));
    EXPECT_GE(back.m_uiTimeStamp, before);
    EXPECT_LE(back.m_uiTimeStamp, CPostProcessing::GetTimeStamp());
    EXPECT_EQ(chain.m_strCategory, QStringLiteral("Farbe"));
    EXPECT_EQ(chain.m_uiTimeStamp, 1700000000u);
    // A user preset saved as a user preset keeps its time stamp.
    ASSERT_TRUE(back.SaveAs(path("user2.ini"), true));
    CPostProcessing again;
    again.SetFilePath(path("user2.ini"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.m_uiTimeStamp, back.m_uiTimeStamp);
}

TEST_F(PresetFiles, SaveReplacesTheFileWholeOrNotAtAll)
{
    // A replaced file holds only the new chain, and no temporary file stays.
    write("preset.ini", QByteArray(kHandFile) + "[Operator_000002]\nKernel=MP_calcPixelSepia\n");
    CPostProcessing chain = handChain();
    // One entry is left while the old file names three, so an entry remaining from it would be
    // noticed on reading back.
    chain.m_vOperators.removeLast();
    chain.SetFilePath(path("preset.ini"));
    ASSERT_TRUE(chain.Save(false));
    CPostProcessing back;
    back.SetFilePath(path("preset.ini"));
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_vOperators, chain.m_vOperators);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("preset.ini")});

    // A write that fails keeps the old file: the name leaves no room for the
    // temporary file beside it.
    const QString longName = QString(250, QLatin1Char('p')) + QStringLiteral(".ini");
    const QString target = write(longName, kHandFile);
    chain.SetFilePath(target);
    EXPECT_FALSE(chain.Save(false));
    EXPECT_EQ(ReadAll(target), QByteArray(kHandFile));
    // So does a folder that does not exist.
    chain.SetFilePath(path("missing/preset.ini"));
    EXPECT_FALSE(chain.Save(false));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PresetFiles, TextsBeginningWithAtRoundTrip)
{
    CPostProcessing chain = handChain();
    // QSettings gives a leading @ a special meaning and writes such texts with a second @.
    // @Variant(x) must therefore come back as plain text, whereas a raw @Variant value in a file
    // is refused.
    chain.m_strDisplayName = QStringLiteral("@Variant(x)");
    chain.m_strSearchTag = QStringLiteral("@home");
    ASSERT_TRUE(chain.SaveAs(path("at.ini"), false));
    CPostProcessing back;
    back.SetFilePath(path("at.ini"));
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_strDisplayName, chain.m_strDisplayName);
    EXPECT_EQ(back.m_strSearchTag, chain.m_strSearchTag);
}

TEST_F(PresetFiles, StoredNumberFormsOfValues)
{
    // Values are stored as whole thousandths in an unsigned 32-bit number: the fraction is cut,
    // negatives and NAN give 0, and too large values stop at 4294967295. The float 0.7 is slightly
    // below 0.7, yet 700 must come out, while 0.1239 must give 123 and not 124. As a float
    // 4294967.295 is 4294967.5, so it is over the limit as well.
    struct Case {
        float value;
        const char* stored; // nullptr: no key
    } cases[] = {
        {0.5f, "500"},   {0.253f, "253"},  {0.7f, "700"}, {0.1239f, "123"}, {0.0009f, "0"},
        {-0.3f, "0"},    {12.5f, "12500"}, {0.0f, nullptr}, {4294967.295f, "4294967295"},
        {1.0e10f, "4294967295"}, {NAN, "0"},
    };
    CPostProcessing chain;
    SPPOperator e = entry("MP_calcPixelSharpen", {});
    e.vParameters.clear();
    for (const Case& c : cases)
        e.vParameters.append(param(eSLIDER, {c.value}));
    chain.m_vOperators = {e};
    ASSERT_TRUE(chain.SaveAs(path("forms.ini"), false));
    const QByteArray bytes = ReadAll(path("forms.ini"));
    for (int j = 0; j < int(std::size(cases)); ++j) {
        // The key ends in the equals sign and the check adds the line end, so the whole stored
        // number must match: 12 would not pass for 123.
        const QByteArray key = "Parameter_" + QByteArray::number(j) + "\\pfValues\\1\\uiValue=";
        const QByteArray size = "Parameter_" + QByteArray::number(j) + "\\pfValues\\size=";
        if (cases[j].stored) {
            EXPECT_TRUE(bytes.contains(key + cases[j].stored + "\n")) << j;
            EXPECT_TRUE(bytes.contains(size + "1\n")) << j;
        } else {
            // Exactly 0 writes no element and size 0. 0.0009 differs: it is not 0 when saved, so
            // it keeps an element holding 0 and size 1.
            EXPECT_FALSE(bytes.contains(key)) << j;
            EXPECT_TRUE(bytes.contains(size + "0\n")) << j;
        }
    }
}
