// The RAW adjustment record and its descriptors against the published tables: ids and
// storage slots, names, the widget/stored mapping, the defaults and which chain steps
// they start, and the profile keys of the record (round trip, clamping, missing and
// unreadable keys).
#include "document/raw_adjust.h"
#include "gui/raw/raw_module_descs.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins the RAW parameter record to literal numbers, so a change in a descriptor, in the value
// mapping or in a profile key shows as a mismatch with a fixed value. The container tests compare
// the built lists position by position with kSliders. DescriptorDefaults turns the same containers
// into a filled record through Raw::ToStored, and the equality, chain and profile tests start from
// that record and alter copies of it. The tests share only the constant table, so they can run in
// any order.
struct SSliderRow {
    int id, min, max, def;
    float value;
    int spacing, page;
    const char* title;
};

// Id, range, default, stored default, spacer, page and title of the 45 sliders, in
// the order the container builds them.
const SSliderRow kSliders[45] = {
    {0, 1000, 14500, 5700, 0.348148f, 0, 0, "Temperatur"},
    {4, 1, 10, 3, 0.222222f, 0, 1, "Qualität"},
    {5, 0, 1000, 0, 0, 15, 1, "Entrauschen"},
    {6, 0, 1000, 0, 0, 0, 1, "Glätten"},
    {7, 0, 1000, 0, 0, 0, 1, "Hotpixel"},
    {8, 0, 1000, 0, 0, 15, 1, "Schärfen"},
    {9, -100, 100, 0, 0.5f, 0, 2, "Magenta/Grün"},
    {10, -100, 100, 0, 0.5f, 0, 2, "Cyan/Rot"},
    {11, -100, 100, 0, 0.5f, 0, 2, "Gelb/Blau"},
    {12, 0, 100, 0, 0, 0, 3, "Brillianz"},
    {13, -100, 100, 0, 0.5f, 0, 3, "Helligkeit"},
    {14, -100, 100, 0, 0.5f, 0, 3, "Kontrast"},
    {15, -100, 100, 0, 0.5f, 15, 3, "Schatten"},
    {16, -100, 100, 0, 0.5f, 0, 3, "Lichter"},
    {17, 0, 50, 0, 0, 15, 3, "Schwarzpunkt"},
    {18, 50, 100, 100, 1, 0, 3, "Weißpunkt"},
    {19, -100, 300, 0, 0.25f, 0, 4, "Klarheit"},
    {20, 0, 200, 100, 0.5f, 5, 4, "Schatten"},
    {21, 0, 200, 100, 0.5f, 0, 4, "Mitteltöne"},
    {22, 0, 200, 100, 0.5f, 0, 4, "Lichter"},
    {23, -100, 300, 0, 0.25f, 20, 4, "Mikrodetails"},
    {24, 0, 200, 100, 0.5f, 5, 4, "Schatten"},
    {25, 0, 200, 100, 0.5f, 0, 4, "Mitteltöne"},
    {26, 0, 200, 100, 0.5f, 0, 4, "Lichter"},
    {27, 0, 100, 0, 0, 0, 5, "Aberrationsk."},
    {28, -100, 300, 100, 0.5f, 15, 5, "Leuchtkraft"},
    {29, -100, 100, 0, 0.5f, 0, 5, "Schatten"},
    {30, -100, 100, 0, 0.5f, 0, 5, "Lichter"},
    {31, -100, 100, 0, 0.5f, 0, 6, "Rot"},
    {32, -100, 100, 0, 0.5f, 0, 6, "Orange"},
    {33, -100, 100, 0, 0.5f, 0, 6, "Gelb"},
    {34, -100, 100, 0, 0.5f, 0, 6, "Grün"},
    {35, -100, 100, 0, 0.5f, 0, 6, "Himmelblau"},
    {36, -100, 100, 0, 0.5f, 0, 6, "Königsblau"},
    {37, -100, 100, 0, 0.5f, 0, 6, "Violett"},
    {38, -100, 100, 0, 0.5f, 0, 6, "Magenta"},
    {39, -1000, 1000, 0, 0.5f, 0, 7, "Randlicht"},
    {40, -1000, 1000, 0, 0.5f, 15, 7, "Linsenkorrektur"},
    {41, -600, 600, 0, 0.5f, 0, 7, "Drehung"},
    {42, -1000, 1000, 0, 0.5f, 0, 7, "Vertikal"},
    {43, -1000, 1000, 0, 0.5f, 0, 7, "Horizontal"},
    {44, 500, 1500, 1000, 0.5f, 0, 7, "Zoom"},
    {45, -1000, 1000, 0, 0.5f, 15, 7, "Aspekt"},
    {46, -1000, 1000, 0, 0.5f, 15, 7, "Verschiebung L-R"},
    {47, -1000, 1000, 0, 0.5f, 0, 7, "Verschiebung O-U"},
};

// The defaults as the parameter panel computes them from the descriptors.
SRawModuleParams DescriptorDefaults()
{
    CRawModuleSliderDescContainer sliders;
    CRawModuleSpinBoxDescContainer boxes;
    SRawModuleParams p;
    // The three boxes cover ids 1 to 3 and the 45 sliders cover 0 and 4 to 47, so the two loops
    // together fill all 48 values. GetParam returns null for an id outside that range and its
    // result is dereferenced unchecked here, so a descriptor must not carry another id. A box
    // default of 255 in 0..255 is stored as 1.
    for (int i = 0; i < boxes.Count(); ++i)
        *p.GetParam(boxes.At(i).eParam) = Raw::ToStored(boxes.At(i).iMin, boxes.At(i).iMax, boxes.At(i).iDefault);
    for (int i = 0; i < sliders.Count(); ++i)
        *p.GetParam(sliders.At(i).eParam) =
            Raw::ToStored(sliders.At(i).iMin, sliders.At(i).iMax, sliders.At(i).iDefault);
    // No descriptor describes this flag, so it is set by hand. A freshly constructed record has it
    // at 0.
    p.bFlags[eDISTORTION_AUTOFIT] = 1;
    return p;
}

} // namespace

TEST(RawModuleParams, IdsMapToTheirStorageSlotsAndNames)
{
    SRawModuleParams p;
    // Slots 4..8 hold ids 5, 6, 7, 8, 4; every other id is its own slot.
    for (int id = 0; id < 48; ++id) {
        const int slot = (id == 4) ? 8 : (id >= 5 && id <= 8 ? id - 1 : id);
        // Compares addresses, not values, because slots of a fresh record may hold equal numbers.
        // Id 5 must point to slot 4 and id 8 to slot 7, while id 9 is back at slot 9.
        EXPECT_EQ(p.GetParam(id), &p.fParams[slot]) << id;
    }
    // 48 is the first id past the parameters and 2 the first past the flags; both give null
    // instead of a neighbouring member. The name lookups below give a placeholder text for the
    // same ids.
    EXPECT_EQ(p.GetParam(48), nullptr);
    EXPECT_EQ(p.GetParam(-1), nullptr);
    EXPECT_EQ(p.GetFlag(2), nullptr);
    EXPECT_EQ(SRawModuleParams::GetParamName(4), QStringLiteral("eDENOISE_QUALITY"));
    EXPECT_EQ(SRawModuleParams::GetParamName(47), QStringLiteral("eDISTORTION_SCROLLV"));
    EXPECT_EQ(SRawModuleParams::GetParamName(48), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SRawModuleParams::GetParamName(-1), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SRawModuleParams::GetFlagName(0), QStringLiteral("eDISTORTION_AUTOFIT"));
    EXPECT_EQ(SRawModuleParams::GetFlagName(1), QStringLiteral("ePANORAMA_MODE"));
    EXPECT_EQ(SRawModuleParams::GetFlagName(2), QStringLiteral("___UNKNOWN___"));
    // A copy keeps the storage order and every member.
    *p.GetParam(eDENOISE_QUALITY) = 0.7f;
    p.strName = QStringLiteral("Cam");
    const SRawModuleParams copy = p;
    // Id 4 was written through GetParam and lives in slot 8. A copy that went through the ids and
    // stored them in id order would put 0.7 in slot 4.
    EXPECT_EQ(copy.fParams[8], 0.7f);
    EXPECT_EQ(copy.strName, QStringLiteral("Cam"));
    // Neither the version nor the hash was set above, so 1 and the placeholder text are what the
    // constructor gives and the copy carries over.
    EXPECT_EQ(copy.iVersionMajor, 1);
    EXPECT_EQ(copy.strHash, QStringLiteral("___EMPTY___"));
}

TEST(RawModuleParams, DescriptorsMatchTheTables)
{
    CRawModuleSliderDescContainer sliders;
    // Ends the test on another count, because the loop pairs container position i with table row
    // i.
    ASSERT_EQ(sliders.Count(), 45);
    for (int i = 0; i < 45; ++i) {
        const SSliderRow& row = kSliders[i];
        const SRawModuleSliderDesc& d = sliders.At(i);
        SCOPED_TRACE(row.title);
        EXPECT_EQ(d.eParam, row.id);
        EXPECT_EQ(d.iMin, row.min);
        EXPECT_EQ(d.iMax, row.max);
        EXPECT_EQ(d.iDefault, row.def);
        // The table gives the stored value to six decimals, hence the tolerance. For id 0 it is
        // (5700 - 1000) / 13500 = 0.3481481, and for id 19 it is (0 + 100) / 400 = 0.25, so a
        // default of 0 is not stored as 0.5 when the range is lopsided.
        EXPECT_NEAR(Raw::ToStored(d.iMin, d.iMax, d.iDefault), row.value, 1e-6f);
        EXPECT_EQ(d.iSpacing, row.spacing);
        EXPECT_EQ(d.iCategory, row.page);
        EXPECT_EQ(d.strName, QString::fromUtf8(row.title));
        EXPECT_TRUE(d.strToolTip.startsWith(QStringLiteral("tooltip Raw Adjust Window ")));
        EXPECT_TRUE(d.strStyleSheet.startsWith(QStringLiteral("stop:0 ")));
    }
    // Units and end labels with their exact spelling.
    EXPECT_EQ(sliders.At(0).strUnit, QStringLiteral("K"));
    EXPECT_TRUE(sliders.At(1).strUnit.isEmpty());
    EXPECT_EQ(sliders.At(1).strHigh, QStringLiteral("hoch "));
    EXPECT_EQ(sliders.At(2).strUnit, QString(QChar(0x2030)));
    EXPECT_EQ(sliders.At(38).strUnit, QStringLiteral("'"));
    EXPECT_EQ(sliders.At(43).strHigh, QStringLiteral("rechts "));
    EXPECT_EQ(sliders.At(0).strToolTip, QStringLiteral("tooltip Raw Adjust Window Weißabgleich Temperatur"));
    EXPECT_EQ(sliders.At(44).strStyleSheet, QStringLiteral("stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf"));
    // The invalid descriptor outside the list.
    EXPECT_EQ(sliders.At(45).eParam, -1);
    // Past either end At returns a descriptor with -1 as id and page. GetParam answers null for
    // that id, so loops have to stop at Count().
    EXPECT_EQ(sliders.At(-1).iCategory, -1);

    CRawModuleSpinBoxDescContainer boxes;
    ASSERT_EQ(boxes.Count(), 3);
    const char* colours[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        // The ids 1, 2 and 3 fill the gap between the slider ids 0 and 4.
        EXPECT_EQ(boxes.At(i).eParam, i + 1);
        EXPECT_EQ(boxes.At(i).iMin, 0);
        EXPECT_EQ(boxes.At(i).iMax, 255);
        EXPECT_EQ(boxes.At(i).iDefault, 255);
        EXPECT_EQ(boxes.At(i).iCategory, 0);
        EXPECT_EQ(boxes.At(i).strStyleSheet,
                  QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; }")
                      .arg(colours[i]));
    }
}

TEST(RawModuleParams, WidgetAndStoredValuesMapBothWays)
{
    EXPECT_NEAR(Raw::ToStored(1000, 14500, 5700), 0.34814814f, 1e-7f);
    EXPECT_EQ(Raw::ToWidget(1000, 14500, 0.5f), 7750);
    // The product is 0.3481481 * 13500 = 4699.999, so the mapping has to round; cutting off the
    // fraction would show 5699 and the widget would drift on each round trip.
    EXPECT_EQ(Raw::ToWidget(1000, 14500, 0.3481481f), 5700);
    // Unclamped, 1.3 would give 18550 and -0.2 would give -1700, both outside the widget's range.
    EXPECT_EQ(Raw::ToWidget(1000, 14500, 1.3f), 14500);
    EXPECT_EQ(Raw::ToWidget(1000, 14500, -0.2f), 1000);
    // 128 / 255 is 0.50196, not 0.5. A range with an odd width has no middle step, so a stored 0.5
    // changes once it has passed through the widget.
    EXPECT_NEAR(Raw::ToStored(0, 255, 128), 0.50196f, 1e-5f);
    EXPECT_EQ(Raw::ToWidget(0, 255, 0.5f), 128); // 127.5 rounds away from zero
    // An empty range would divide zero by zero; the result must be 0 and not NaN, which would
    // spread into later comparisons.
    EXPECT_EQ(Raw::ToStored(5, 5, 5), 0.0f);
}

TEST(RawModuleParams, EqualityIgnoresNamesAndToleratesOneMillionth)
{
    SRawModuleParams a = DescriptorDefaults();
    SRawModuleParams b = a;
    b.strName = QStringLiteral("other");
    b.strHash = QStringLiteral("x");
    EXPECT_TRUE(a.IsEqual(b));
    *b.GetParam(eEXPOSE_GAMMA) += 1e-6f;
    EXPECT_TRUE(a.IsEqual(b));
    *b.GetParam(eEXPOSE_GAMMA) = *a.GetParam(eEXPOSE_GAMMA) + 2e-6f;
    // The value was set from a again, not added to b, so the difference is 2e-6 and not the sum of
    // both steps.
    EXPECT_FALSE(a.IsEqual(b));
    // Takes back the names and the changed value as well, so the flag is the only difference left.
    b = a;
    b.bFlags[ePANORAMA_MODE] = 1;
    EXPECT_FALSE(a.IsEqual(b));
    // Values outside 0..1 compare clamped.
    b = a;
    *a.GetParam(eEXPOSE_WHITEPOINT) = 1.0f;
    *b.GetParam(eEXPOSE_WHITEPOINT) = 1.4f;
    // 1.4 is clamped to 1 before the comparison; unclamped, the two would differ by 0.4.
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(RawModuleParams, DefaultsStartNoStepOfTheChain)
{
    const SRawModuleParams d = DescriptorDefaults();
    // The default set has the flag on and the plain constructor has it off, so the two are not
    // interchangeable as a starting point.
    EXPECT_EQ(d.bFlags[eDISTORTION_AUTOFIT], 1);
    EXPECT_EQ(SRawModuleParams().bFlags[eDISTORTION_AUTOFIT], 0);
    for (int id = 0; id < 48; ++id)
        EXPECT_FALSE(RawModuleChanged(d, id)) << SRawModuleParams::GetParamName(id).toStdString();
    // The white balance step runs only when the three colours differ.
    EXPECT_EQ(*d.GetParam(eWHITEBALANCE_RED), *d.GetParam(eWHITEBALANCE_BLUE));
    // The detail weights never start a step by themselves.
    SRawModuleParams w = d;
    // These ids follow 19 and 23, the sliders "Klarheit" and "Mikrodetails", which stay at their
    // defaults. The weights go from 0.5 to 0.9, far beyond the thresholds tested below, so only
    // the role of the ids keeps the two steps idle.
    for (int id : {20, 21, 22, 24, 25, 26})
        *w.GetParam(id) = 0.9f;
    EXPECT_FALSE(RawModuleChanged(w, eDETAIL_CLARITY));
    EXPECT_FALSE(RawModuleChanged(w, eDETAIL_MICRODETAIL));
    // The thresholds: 0.001, and 0.0001 for lens and rotation.
    SRawModuleParams t = d;
    *t.GetParam(eEXPOSE_GAMMA) = 0.5f + 0.0009f;
    *t.GetParam(eDISTORTION_LENS) = 0.5f + 0.0002f;
    // 0.0009 stays under 0.001. The lens value moved by only 0.0002, which counts because its
    // threshold is 0.0001; one common threshold would fail one of these two checks.
    EXPECT_FALSE(RawModuleChanged(t, eEXPOSE_GAMMA));
    EXPECT_TRUE(RawModuleChanged(t, eDISTORTION_LENS));
}

TEST(RawModuleParams, ProfileKeysRoundTripAndReadWithoutTrust)
{
    QTemporaryDir dir;
    const SRawModuleParams defaults = DescriptorDefaults();
    SRawModuleParams written = defaults;
    written.strName = QStringLiteral("Maker Model ISO 100");
    written.strHash = QStringLiteral("abc");
    *written.GetParam(eDENOISE_QUALITY) = 0.75f;
    *written.GetParam(eCOLOR_INTENSITY) = 0.3f;
    written.bFlags[ePANORAMA_MODE] = 1;
    {
        // The inner scope destroys the QSettings object, which writes pending changes to the file
        // before the next object reads it.
        QSettings s(dir.filePath("a.prf"), QSettings::IniFormat);
        written.Write(s);
    }
    SRawModuleParams read;
    {
        QSettings s(dir.filePath("a.prf"), QSettings::IniFormat);
        read.Read(s, defaults);
    }
    // IsEqual allows for small rounding in the stored text but ignores the name and hash, so those
    // two are compared separately.
    EXPECT_TRUE(read.IsEqual(written));
    EXPECT_EQ(read.strName, written.strName);
    EXPECT_EQ(read.strHash, written.strHash);
    EXPECT_EQ(read.iVersionMajor, 1);

    // Out of range, missing, not a number: clamped or the default.
    {
        QSettings s(dir.filePath("a.prf"), QSettings::IniFormat);
        // Both numbers are readable but outside 0..1, so they are clamped to 1 and 0 and not
        // replaced by the defaults.
        s.setValue("Param/eCOLOR_INTENSITY", 1.7);
        s.setValue("Param/eEXPOSE_GAMMA", -3);
        s.remove("Param/eDENOISE_NOISE");
        s.remove("Param/eDISTORTION_AUTOFIT");
        s.setValue("Param/eCOLOR_LIGHTS", "nonsense");
        // Unlike "nonsense", Qt parses this text as a valid number, so a check of the conversion
        // alone lets it through. Comparisons with NaN are false, so a plain clamp can miss it too.
        // The default 0.5 is expected.
        s.setValue("Param/eCOLOR_SHADOWS", "nan");
        s.remove("Header/iVersionMajor");
    }
    {
        QSettings s(dir.filePath("a.prf"), QSettings::IniFormat);
        // Reads into the record that already holds the first profile, so old values must be
        // overwritten: the intensity goes from 0.3 to 1 and the version from 1 to 0.
        read.Read(s, defaults);
    }
    EXPECT_EQ(*read.GetParam(eCOLOR_INTENSITY), 1.0f);
    EXPECT_EQ(*read.GetParam(eEXPOSE_GAMMA), 0.0f);
    EXPECT_EQ(*read.GetParam(eDENOISE_NOISE), 0.0f);
    // A missing flag takes the value of the passed defaults, here 1, and is not read as 0.
    EXPECT_EQ(read.bFlags[eDISTORTION_AUTOFIT], 1);
    EXPECT_EQ(*read.GetParam(eCOLOR_LIGHTS), 0.5f);
    EXPECT_EQ(*read.GetParam(eCOLOR_SHADOWS), 0.5f);
    // The version has no fallback to the current 1. A missing key reads as 0, which Check reports
    // below.
    EXPECT_EQ(read.iVersionMajor, 0);

    // The check names every failure and runs all three.
    testing::internal::CaptureStdout();
    // The version is 0 and the stored hash is "abc", so two checks fail. Finding both messages
    // shows that the first failure does not end the run; the name is set and must not be reported.
    EXPECT_FALSE(read.Check(QStringLiteral("other")));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("iVersionMajor isn't valid: 0"), std::string::npos);
    EXPECT_NE(out.find("strHash isn't valid: abc"), std::string::npos);
    EXPECT_EQ(out.find("strName isn't valid"), std::string::npos);
}
