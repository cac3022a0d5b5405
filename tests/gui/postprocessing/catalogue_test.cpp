// The built-in operator catalogue and the checks of add-on catalogues.

#include "gui/postprocessing/pp_catalogue.h"

#include "engine/core/mp_kernels.h"
#include "tests/hostile_paths.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>

#include <climits>
#include <gtest/gtest.h>

namespace {

// One expected slider per row. The kernel name finds the definition, and repeated rows of one
// kernel stand for its first, second and later sliders, so rows of the same kernel must keep the
// order in which the definition lists them. The test on the slider table walks the rows, picks the
// matching control with nthSlider and compares it field by field.
struct SSliderRow {
    const char* kernel;
    const char* name;
    int min, max;
    const char* unit;
    // Compared with fDefault, which is a fraction of the range and not a value between min and
    // max.
    float fraction;
    bool radius;
    bool shown;
};
const SSliderRow kSliders[] = {
#include "slider_table.inc"
};

// Returns the slider with index k, counted from 0 over sliders alone. The kind is tested first, so
// k goes down only at a slider: with a spline followed by two sliders and k = 1, the spline leaves
// k at 1, the first slider lowers it to 0 and the second one matches. Too few sliders give null.
// The pointer leads into d and is good only while d lives.
const SPPControlDef* nthSlider(const SPPDefinition& d, int k)
{
    for (const SPPControlDef& c : d.vControls)
        if (c.eKind == EPPControlKind::Slider && k-- == 0)
            return &c;
    return nullptr;
}

// The body has to be a run of complete operator elements, because it goes between the root tags as
// it is. The text is encoded as UTF-8 to match the declaration in its first line.
QByteArray addon(const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + body
            + QStringLiteral("</operators>\n"))
        .toUtf8();
}
// The kernel fills both the name and the kernel attribute, and extra lands inside the start tag as
// further attributes. A combo follows the given controls, so an operator has one control more than
// the caller passed. The three texts are put in by one arg call, which does not search the
// inserted text for further place markers.
QString op(const QString& kernel, const QString& controls = QString(), const QString& extra = QString())
{
    return QStringLiteral("<operator visible=\"1\" version=\"0\" name=\"Addon %1\" kernel=\"%1\" type=\"color\" "
                          "precalcSmooth=\"0\" %3>%2<combo visible=\"1\" version=\"0\" tooltip=\"t\"/></operator>\n")
        .arg(kernel, controls, extra);
}

// A slider control with the given range and grating.
QString ranged(int min, int max, int grating)
{
    // The default of 0.5 is valid for a slider, so that only the range and the grating decide
    // whether the add-on is accepted.
    return QStringLiteral("<slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"S\" low=\"a\" high=\"b\" "
                          "unit=\"%\" min=\"%1\" max=\"%2\" default=\"0.5\" grating=\"%3\" style=\" \"/>")
        .arg(min)
        .arg(max)
        .arg(grating);
}

} // namespace

// The two halves check each other: the XML holds 203 operators, 135 of them have a version above
// 2, and the remaining 203 - 135 = 68 are the definitions the catalogue loads.
TEST(Catalogue, BuiltInLoadsItsSixtyEightDefinitionsInFileOrder)
{
    CPPCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadBuiltIn());
    ASSERT_EQ(catalogue.definitions().size(), 68);
    EXPECT_EQ(catalogue.definitions().front().entry.strKernel, QStringLiteral("MP_calcPixelTMfattal"));
    EXPECT_EQ(catalogue.definitions().back().entry.strKernel, QStringLiteral("MP_calcPixelLensGlow"));
    int perType[7] = {};
    for (const SPPDefinition& d : catalogue.definitions()) {
        EXPECT_TRUE(MP_isKernelName(d.entry.strKernel.toLatin1().constData())) << d.entry.strKernel.toStdString();
        EXPECT_EQ(d.entry.uiId, PP_KernelId(d.entry.strKernel));
        ASSERT_GE(d.entry.eType, 0);
        ++perType[d.entry.eType];
        EXPECT_LE(d.vControls.size(), PP_MAX_CONTROLS) << d.entry.strKernel.toStdString();
        // Comparing two truth values checks both directions: a flag set on the wrong operator
        // fails just like a flag missing on the right one.
        EXPECT_EQ(d.entry.bCalcGradation, d.entry.eType == eTYPE_TONEMAPPING);
        EXPECT_EQ(d.entry.bReadBWPoint, d.entry.strKernel == QLatin1String("MP_calcPixelautomaticbwpoint"));
        EXPECT_EQ(d.entry.bCalcBW, d.entry.strKernel == QLatin1String("MP_calcPixelWhitebalance"));
    }
    // Every built-in kernel name, loaded or not, is one the engine knows.
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    // The XML is read again from the Qt resource, apart from the catalogue, because definitions()
    // holds just the loaded operators and the skipped ones have to be checked too.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&file));
    const QDomNodeList ops = doc.elementsByTagName(QStringLiteral("operator"));
    EXPECT_EQ(ops.count(), 203);
    int pano = 0, skipped = 0;
    for (int i = 0; i < ops.count(); ++i) {
        const QDomElement e = ops.at(i).toElement();
        EXPECT_TRUE(MP_isKernelName(e.attribute(QStringLiteral("kernel")).toLatin1().constData()))
            << e.attribute(QStringLiteral("kernel")).toStdString();
        pano += e.attribute(QStringLiteral("pano")) == QLatin1String("1");
        // toInt gives 0 for a version that is missing or not a number, so such an operator does
        // not count as skipped.
        skipped += e.attribute(QStringLiteral("version")).toInt() > 2;
    }
    EXPECT_EQ(pano, 105);
    EXPECT_EQ(skipped, 135);
}

TEST(Catalogue, EverySliderHasTheRangeDefaultAndUnitOfItsRow)
{
    CPPCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadBuiltIn());
    QHash<QString, int> seen;
    int rows = 0;
    for (const SSliderRow& row : kSliders) {
        const int n = catalogue.indexOfKernel(QString::fromLatin1(row.kernel));
        // A negative index means an unknown kernel. The test has to stop here, because n is used
        // as an index two lines on.
        ASSERT_GE(n, 0) << row.kernel;
        // The hash creates a missing count as 0 and the increment comes after the read, so the
        // first row of a kernel gets slider 0 and the next row of that kernel slider 1.
        const int k = seen[QString::fromLatin1(row.kernel)]++;
        const SPPControlDef* c = nthSlider(catalogue.definitions()[n], k);
        ASSERT_NE(c, nullptr) << row.kernel << " slider " << k;
        SCOPED_TRACE(std::string(row.kernel) + " / " + row.name);
        EXPECT_EQ(c->strName, QString::fromUtf8(row.name));
        EXPECT_EQ(c->iMin, row.min);
        EXPECT_EQ(c->iMax, row.max);
        EXPECT_EQ(c->strUnit, QString::fromUtf8(row.unit));
        EXPECT_FLOAT_EQ(c->fDefault, row.fraction);
        EXPECT_EQ(c->bIsRadius, row.radius);
        EXPECT_EQ(c->bVisible, row.shown);
        ++rows;
    }
    int all = 0;
    for (const SPPDefinition& d : catalogue.definitions())
        for (const SPPControlDef& c : d.vControls)
            all += c.eKind == EPPControlKind::Slider;
    // A row without a slider already failed at the null check. This comparison finds the opposite
    // case, a slider in the catalogue that has no row.
    EXPECT_EQ(rows, all);
}

TEST(Catalogue, DefaultEntryOfFattalHasItsParametersInKindOrder)
{
    CPPCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadBuiltIn());
    // The name is written in lower case on purpose: the lookup has to ignore the case of letters.
    // The new entry holds five sliders, then a spline, a combo and the geometries, eight
    // parameters in all.
    const SPPOperator e = catalogue.newEntry(catalogue.indexOfKernel(QStringLiteral("mp_calcpixeltmfattal")));
    ASSERT_EQ(e.vParameters.size(), 8);
    const float sliders[5] = {0.5f, 0.65f, 0.25f, 0.5f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e.vParameters[i].eType, eSLIDER);
        EXPECT_FLOAT_EQ(e.vParameters[i].pfValues[0], sliders[i]);
    }
    EXPECT_EQ(e.vParameters[5].eType, eSPLINE);
    // Effect preset 1 ("flat"): six points at y = 1.
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(e.vParameters[5].pfValues[i], flat[i]);
    EXPECT_EQ(e.vParameters[6].eType, eCOMBO);
    EXPECT_EQ(e.vParameters[6].pfValues[0], 0.0f);
    EXPECT_EQ(e.vParameters[6].pfValues[1], 100.0f);
    EXPECT_EQ(e.vParameters[7].eType, eGEO);
    // ASSERT ends the test at the first value that is not zero, instead of reporting one failure
    // for each value of the array.
    for (float v : e.vParameters[7].pfValues)
        ASSERT_EQ(v, 0.0f);
}

TEST(Catalogue, DocumentAcceptRules)
{
    // Version 2 is the newest that loads. The visible attribute must be "1": "0", an empty value
    // and a missing attribute all keep the operator out. A version that is no number does not.
    struct Case {
        const char* attrs;
        bool loaded;
    } cases[] = {
        {"visible=\"1\" version=\"2\"", true},   {"visible=\"1\" version=\"3\"", false},
        {"visible=\"0\" version=\"0\"", false},  {"visible=\"\" version=\"0\"", false},
        {"version=\"0\"", false},                {"visible=\"1\" version=\"x\"", true},
    };
    for (const Case& c : cases) {
        // A fresh catalogue per case is needed because the cases share one kernel, and from the
        // second accepted case on it would be skipped as already loaded.
        CPPCatalogue catalogue;
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<operators><operator %1 name=\"A\" kernel=\"MP_calcPixelNegative\" "
                                                  "type=\"color\" precalcSmooth=\"0\"/></operators>")
                                       .arg(QString::fromLatin1(c.attrs))));
        // loadDocument returns the number of definitions it added.
        EXPECT_EQ(catalogue.loadDocument(doc), c.loaded ? 1 : 0) << c.attrs;
    }
    // A second definition of a loaded kernel, in any letter case, is skipped; a
    // newer control is created hidden but keeps its default.
    CPPCatalogue catalogue;
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<operators><operator visible=\"1\" version=\"0\" name=\"A\" kernel=\"MP_calcPixelNegative\" type=\"color\" "
        "precalcSmooth=\"0\"><slider visible=\"1\" version=\"3\" name=\"S\" min=\"0\" max=\"100\" default=\"0.3\"/>"
        "<spline visible=\"1\" version=\"0\" name=\"C\" category=\"1\" default=\"2\"/></operator>"
        "<operator visible=\"1\" version=\"0\" name=\"B\" kernel=\"mp_calcpixelnegative\" type=\"enhance\" "
        "precalcSmooth=\"0\"/></operators>")));
    // The count is 1 although the document has two operators. The two controls found below belong
    // to the first, which shows that the later duplicate did not replace it.
    EXPECT_EQ(catalogue.loadDocument(doc), 1);
    const SPPDefinition& d = catalogue.definitions()[0];
    ASSERT_EQ(d.vControls.size(), 2);
    EXPECT_FALSE(d.vControls[0].bVisible);
    EXPECT_EQ(d.vControls[1].iCurveColor, 0);
    EXPECT_FLOAT_EQ(catalogue.newEntry(0).vParameters[0].pfValues[0], 0.3f);
}

// MP_calcPixelNegative serves as the add-on kernel because the engine knows it while the built-in
// catalogue does not load it. Several cases put a valid operator in front of a bad one, so an
// add-on taken in part would change the number of definitions.
TEST(Catalogue, AddonsFromOutsideAreCheckedAndRefusedWhole)
{
    // Only %1 is a place marker. The percent sign of the unit is followed by a quote and stays as
    // it is.
    const QString slider = QStringLiteral(
        "<slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"S\" low=\"a\" high=\"b\" unit=\"%\" min=\"0\" "
        "max=\"100\" default=\"%1\" grating=\"0\" style=\" \"/>");
    // The message is a fragment that tells which check refused the data. Ten sliders and the combo
    // from op make eleven controls. The range 0 to INT_MAX has 2^31 values, one more than an int
    // can count, and so has -1 to INT_MAX - 1. From -1000000000 to 1000000000 the span of
    // 2000000000 fits, but a grating of INT_MAX is larger than that span. The root and 256 nested
    // elements make 257 levels.
    struct Case {
        const char* what;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"duplicate of a built-in kernel", addon(op(QStringLiteral("MP_calcPixelSepia"))), "already loaded"},
        {"duplicate inside the file",
         addon(op(QStringLiteral("MP_calcPixelNegative")) + op(QStringLiteral("MP_CALCPIXELNEGATIVE"))),
         "already loaded"},
        {"unknown kernel", addon(op(QStringLiteral("MP_calcPixelNegative")) + op(QStringLiteral("MP_calcPixelNope"))),
         "unknown kernel name"},
        {"partial kernel name", addon(op(QStringLiteral("MP_calcPixelNeg"))), "unknown kernel name"},
        {"malformed XML", QByteArray("<operators><operator visible=\"1\"></operators>"), "at line"},
        {"default above one", addon(op(QStringLiteral("MP_calcPixelNegative"), slider.arg(QStringLiteral("1.5")))),
         "outside its range"},
        {"negative default", addon(op(QStringLiteral("MP_calcPixelNegative"), slider.arg(QStringLiteral("-0.1")))),
         "outside its range"},
        {"curve preset beyond the table",
         addon(op(QStringLiteral("MP_calcPixelNegative"),
                  QStringLiteral("<spline visible=\"1\" version=\"0\" name=\"C\" category=\"1\" default=\"40\"/>"))),
         "outside its range"},
        {"too many controls",
         addon(op(QStringLiteral("MP_calcPixelNegative"), slider.arg(QStringLiteral("0.5")).repeated(10))),
         "controls"},
        {"unknown type",
         addon(op(QStringLiteral("MP_calcPixelNegative"), QString()).replace("type=\"color\"", "type=\"magic\"")),
         "unknown type"},
        {"huge file", QByteArray(PP_MAX_ADDON_BYTES + 1, ' '), "larger than"},
        // Ranges whose span, or count of values, no int holds.
        {"range of every int", addon(op(QStringLiteral("MP_calcPixelNegative"), ranged(INT_MIN, INT_MAX, 0))),
         "outside its range"},
        {"range of 2^31 values", addon(op(QStringLiteral("MP_calcPixelNegative"), ranged(0, INT_MAX, 0))),
         "outside its range"},
        {"range from -1", addon(op(QStringLiteral("MP_calcPixelNegative"), ranged(-1, INT_MAX - 1, 0))),
         "outside its range"},
        {"grating beyond a wide range",
         addon(op(QStringLiteral("MP_calcPixelNegative"), ranged(-1000000000, 1000000000, INT_MAX))),
         "outside its range"},
        // Nesting beyond any real file is refused before the document is parsed.
        {"nested 257 levels", addon(QString::fromLatin1(QByteArray("<x>").repeated(256) + QByteArray("</x>").repeated(256))),
         "nest deeper than 256"},
        {"nested 100000 levels", QByteArray("<x>").repeated(100000) + QByteArray("</x>").repeated(100000),
         "nest deeper than 256"},
    };
    for (const Case& c : cases) {
        CPPCatalogue catalogue;
        ASSERT_TRUE(catalogue.loadBuiltIn());
        // A copy taken before the call, so that it cannot change along with the catalogue.
        const auto before = catalogue.definitions();
        QString message;
        EXPECT_FALSE(catalogue.loadAddon(c.data, QStringLiteral("addon.xml"), &message)) << c.what;
        EXPECT_TRUE(message.contains(QLatin1String(c.message))) << c.what << ": " << message.toStdString();
        // The data is passed in directly; the file name serves to label the message.
        EXPECT_TRUE(message.startsWith(QLatin1String("ERROR in addon.xml"))) << c.what;
        ASSERT_EQ(catalogue.definitions().size(), before.size()) << c.what;
        // A name left behind by a refused add-on would show here even with the definitions
        // unchanged.
        EXPECT_EQ(catalogue.kernelNames().size(), 68) << c.what;
    }
    // A good add-on joins the catalogue after the built-in definitions.
    CPPCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadBuiltIn());
    QString message;
    ASSERT_TRUE(catalogue.loadAddon(addon(op(QStringLiteral("MP_calcPixelNegative"), slider.arg(QStringLiteral("0.25")))),
                                    QStringLiteral("good.xml"), &message));
    EXPECT_EQ(message, QStringLiteral("Addon XML good.xml successful"));
    ASSERT_EQ(catalogue.definitions().size(), 69);
    EXPECT_EQ(catalogue.definitions().back().entry.strKernel, QStringLiteral("MP_calcPixelNegative"));
    // The widest range a slider can hold, and nesting at the limit, are accepted.
    ASSERT_TRUE(catalogue.loadAddon(addon(op(QStringLiteral("MP_calcPixelColorClouds"), ranged(1, INT_MAX, 1000))),
                                    QStringLiteral("wide.xml"), &message))
        << message.toStdString();
    QByteArray deep = addon(op(QStringLiteral("MP_calcPixelEnhance")));
    // The elements go in front of the closing root tag, beside the operator and not inside it.
    // With the root, 254 of them reach a depth of 255.
    deep.replace("</operators>", QByteArray("<x>").repeated(254) + QByteArray("</x>").repeated(254) + "</operators>");
    EXPECT_TRUE(catalogue.loadAddon(deep, QStringLiteral("deep.xml"), &message)) << message.toStdString();
}

TEST(Catalogue, AddonFilesThatArePipesDevicesFoldersOrLinkLoopsAreRefusedWithoutBlocking)
{
    hostile::CPaths paths(QStringLiteral(".xml"));
    for (const hostile::SPath& p : paths.paths()) {
        SCOPED_TRACE(p.name);
        CPPCatalogue catalogue;
        ASSERT_TRUE(catalogue.loadBuiltIn());
        QString message;
        // Starts as true, so the check below fails unless the call really stored a refusal.
        bool loaded = true;
        ASSERT_TRUE(paths.RunBounded([&] { loaded = catalogue.loadAddonFile(p.path, &message); }));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(message, QStringLiteral("ERROR in %1: not a regular file").arg(p.path));
        EXPECT_EQ(catalogue.definitions().size(), 68);
    }
    // A missing file is skipped quietly; a link to a good file is read.
    CPPCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadBuiltIn());
    // Filled beforehand, so that an empty message afterwards proves that loadAddonFile cleared it.
    QString message = QStringLiteral("x");
    EXPECT_FALSE(catalogue.loadAddonFile(paths.dir() + QStringLiteral("/none.xml"), &message));
    EXPECT_TRUE(message.isEmpty());
    const QString good = paths.dir() + QStringLiteral("/good.xml");
    {
        // The inner block closes the file and writes out its buffer before the catalogue reads it
        // through the link.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(addon(op(QStringLiteral("MP_calcPixelNegative"))));
    }
    ASSERT_TRUE(QFile::link(good, paths.dir() + QStringLiteral("/link.xml")));
    // What counts is the target of a link: this one leads to a regular file, while a link loop
    // leads to none.
    EXPECT_TRUE(catalogue.loadAddonFile(paths.dir() + QStringLiteral("/link.xml"), &message)) << message.toStdString();
    EXPECT_EQ(catalogue.definitions().size(), 69);
}
