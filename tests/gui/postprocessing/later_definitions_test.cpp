// The definitions the built-in catalogue holds for later versions: they are not
// offered now, but each must name a kernel of the dispatcher, carry the controls
// its operator reads with the ranges and defaults the operator descriptions give,
// and build a parameter page once its version is admitted.

#include "gui/postprocessing/post_processing_dock.h"

#include "engine/core/mp_kernels.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kOpen = NAN;

struct SLaterRow {
    const char* kernel;
    const char* kind;
    const char* name;
    float a, b;          // slider min, max; position x, y; line x1, y1; curve category, preset; colour r, g
    const char* unit;    // slider unit
    float c;             // slider default; position type; line x2; curve colour; colour b
    bool radius, texture;
};
const SLaterRow kRows[] = {
#include "later_controls_table.inc"
};

QDomDocument builtIn()
{
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&file));
    return document;
}

// The later definitions alone, with their version admitted.
QDomDocument laterDefinitions()
{
    QDomDocument document = builtIn();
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
    return document;
}

EPPControlKind kindOf(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("slider"))
        return EPPControlKind::Slider;
    if (k == QLatin1String("position"))
        return EPPControlKind::Position;
    if (k == QLatin1String("line"))
        return EPPControlKind::Line;
    if (k == QLatin1String("spline"))
        return EPPControlKind::Spline;
    return EPPControlKind::Color;
}

void expectGiven(float given, float actual, const char* what)
{
    if (!std::isnan(given)) {
        EXPECT_FLOAT_EQ(actual, given) << what;
    }
}

QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !text.contains(QLatin1String("This plugin does not support")))
        g_warnings.append(text);
}

} // namespace

TEST(LaterDefinitions, EveryKernelOfTheCatalogueIsOneOfTheDispatcher)
{
    int operators = 0;
    const QDomElement root = builtIn().documentElement();
    for (QDomElement op = root.firstChildElement(QStringLiteral("operator")); !op.isNull();
         op = op.nextSiblingElement(QStringLiteral("operator"))) {
        const QByteArray kernel = op.attribute(QStringLiteral("kernel")).toLatin1();
        EXPECT_TRUE(MP_isKernelName(kernel.constData())) << kernel.constData();
        ++operators;
    }
    EXPECT_EQ(operators, 203);
}

TEST(LaterDefinitions, ControlsHaveTheRangesAndDefaultsOfTheirOperators)
{
    CPPCatalogue catalogue;
    ASSERT_EQ(catalogue.loadDocument(laterDefinitions()), 135);
    // Every later definition but the negative (which has only blend mode and masks)
    // carries controls besides its combo and geometry.
    for (const SPPDefinition& d : catalogue.definitions()) {
        EXPECT_LE(d.vControls.size(), PP_MAX_CONTROLS) << d.entry.strKernel.toStdString();
        if (d.entry.strKernel != QLatin1String("MP_calcPixelNegative")) {
            EXPECT_GT(d.vControls.size(), 2) << d.entry.strKernel.toStdString();
        }
    }
    // Walk the table: the k-th control of a kind of each kernel is the table's next row of that kind.
    QHash<QString, int> seen;
    int rows = 0;
    for (const SLaterRow& row : kRows) {
        const int n = catalogue.indexOfKernel(QString::fromLatin1(row.kernel));
        ASSERT_GE(n, 0) << row.kernel;
        const SPPDefinition& d = catalogue.definitions()[n];
        const EPPControlKind kind = kindOf(row.kind);
        const QString key = QString::fromLatin1(row.kernel) + QString::fromLatin1(row.kind);
        int k = seen[key]++;
        const SPPControlDef* c = nullptr;
        for (const SPPControlDef& x : d.vControls)
            if (x.eKind == kind && k-- == 0)
                c = &x;
        ASSERT_NE(c, nullptr) << row.kernel << " " << row.kind << " " << row.name;
        SCOPED_TRACE(std::string(row.kernel) + " / " + row.name);
        EXPECT_EQ(c->strName, QString::fromUtf8(row.name));
        switch (kind) {
        case EPPControlKind::Slider:
            expectGiven(row.a, float(c->iMin), "min");
            expectGiven(row.b, float(c->iMax), "max");
            if (row.unit) {
                EXPECT_EQ(c->strUnit, QString::fromUtf8(row.unit));
            }
            expectGiven(row.c, c->fDefault, "default");
            EXPECT_EQ(c->bIsRadius, row.radius);
            EXPECT_EQ(c->bHasTexture, row.texture);
            EXPECT_GE(c->fDefault, 0.0f);
            EXPECT_LE(c->fDefault, 1.0f);
            break;
        case EPPControlKind::Position:
            expectGiven(row.a, c->fX, "x");
            expectGiven(row.b, c->fY, "y");
            expectGiven(row.c, float(c->iPositionType), "type");
            break;
        case EPPControlKind::Line:
            expectGiven(row.a, c->fX, "x1");
            expectGiven(row.b, c->fY, "y1");
            expectGiven(row.c, c->fX2, "x2");
            break;
        case EPPControlKind::Spline:
            expectGiven(row.a, float(c->iCategory), "category");
            expectGiven(row.b, float(c->iPreset), "preset");
            expectGiven(row.c, float(c->iCurveColor), "colour");
            break;
        default:
            expectGiven(row.a, c->fR, "red");
            expectGiven(row.b, c->fG, "green");
            expectGiven(row.c, c->fB, "blue");
            break;
        }
        ++rows;
    }
    // The table covers every control but the combos and geometry rows.
    int all = 0;
    for (const SPPDefinition& d : catalogue.definitions())
        for (const SPPControlDef& c : d.vControls)
            all += c.eKind != EPPControlKind::Combo && c.eKind != EPPControlKind::Geometry;
    EXPECT_EQ(rows, all);
}

TEST(LaterDefinitions, EveryPageBuildsWithoutAWarningAsAnAddon)
{
    // The later definitions pass every check an outside catalogue must pass.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("later.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(laterDefinitions().toByteArray());
    file.close();

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    auto* dock = PP_CreatePostProcessingDock(nullptr, {path});
    dock->show();
    EXPECT_EQ(dock->catalogue().definitions().size(), 68 + 135);
    for (int n = 68; n < dock->parameterStack()->count(); ++n) {
        dock->parameterStack()->setCurrentIndex(n);
        QApplication::processEvents();
    }
    EXPECT_EQ(dock->parameterStack()->count(), 203);
    delete dock;
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
}
