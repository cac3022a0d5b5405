// The film type, optimizer, colour tones, information and web animation panels of
// the dock on their own: the film-types file and the trends file as outside input,
// the panels' arithmetic, their slots and what reaches the chain or the exports.

#include "gui/postprocessing/film_types.h"
#include "gui/postprocessing/optimizer_trends.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "engine/core/mp_engine.h"
#include "tests/app/temp_home.h"
#include "tests/chain/chain_test_util.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The file is closed when f goes out of scope, before the caller gets the path, so a reader that
// opens it next finds all the bytes.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Builds one operator element. The name and the extra text are inserted as they are, without XML
// escaping, so they must hold well-formed attribute text. An empty version still writes the
// attribute, as version="", which is how the tests give an entry an unreadable version.
QByteArray entry(const char* name, const char* extra = "", const char* visible = "1", const char* version = "100")
{
    return QByteArray("<operator name=\"") + name + "\" visible=\"" + visible + "\" version=\"" + version + "\" " +
           extra + "/>\n";
}

QByteArray document(const QByteArray& body) { return "<?xml version=\"1.0\"?>\n<filmtypes>\n" + body + "</filmtypes>\n"; }

// What one call of the reader fills in: rows holds film types and separators in file order,
// records only the film types. The id of a row is its index in records, or -1 for a separator.
struct SRead {
    QVector<SPPFilmTypeRow> rows;
    QVector<Chain::SFilmTypeRecord> records;
    QString log;
};

// Starts from empty containers for each file, so a check for no entries cannot be met or spoiled
// by what an earlier read left behind.
SRead read(const QString& path)
{
    SRead r;
    PP_ReadFilmTypes(path, &r.rows, &r.records, &r.log);
    return r;
}

} // namespace

// ---------------------------------------------------------------- film-types file

TEST(FilmTypesFile, RowsIdsAndSeparatorsAsTheReaderTakesThem)
{
    QTemporaryDir dir;
    const QByteArray body = entry("none") + entry("Separator") + entry("Warm", "temperature=\"0.45\"") +
                            entry("Hidden", "", "0") + entry("Too new", "", "1", "201") +
                            entry("Newest", "", "1", "200") + entry("xxSeparatoryy") + entry("my separator") +
                            entry("No version", "", "1", "") + entry("Bad version", "", "1", "abc");
    // Ten entries go in and eight rows come out. "Hidden" is dropped for visible="0" and "Too new"
    // for version 201, while 200 is still accepted. An empty version and "abc" do not keep an
    // entry out.
    const SRead r = read(writeFile(dir, "f.xml", document(body)));
    ASSERT_EQ(r.rows.size(), 8);
    // Ids count film types only: separators get -1 and dropped entries leave no gap, so "Warm" is
    // 1 and "Newest" is 2. The word Separator may stand anywhere in a name but its case matters,
    // so "my separator" is an ordinary film type.
    const struct {
        const char* name;
        bool separator;
        int id;
    } expected[8] = {{"none", false, 0},       {"Separator", true, -1},     {"Warm", false, 1},
                     {"Newest", false, 2},     {"xxSeparatoryy", true, -1}, {"my separator", false, 3},
                     {"No version", false, 4}, {"Bad version", false, 5}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.rows[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(r.rows[i].separator, expected[i].separator);
        EXPECT_EQ(r.rows[i].id, expected[i].id);
    }
    // Eight rows less the two separators. Record 1 therefore belongs to "Warm", although "Warm" is
    // row 2.
    ASSERT_EQ(r.records.size(), 6);
    EXPECT_FLOAT_EQ(r.records[1].temperature, 0.45f);
    // A value the entry leaves out reads as 0, not as the neutral value.
    EXPECT_EQ(r.records[1].brightness, 0.0f);
    // Every accepted row is named, separators too, with a comma and a blank after it, even after
    // the last one. The two dropped entries do not appear.
    EXPECT_EQ(r.log, QStringLiteral("filmtypes: none, Separator, Warm, Newest, xxSeparatoryy, my separator, "
                                    "No version, Bad version, \n"));
}

TEST(FilmTypesFile, ValuesAreTakenAsWrittenAndWhatIsNoNumberReadsAsZero)
{
    QTemporaryDir dir;
    const QByteArray body =
        entry("a", "gradation=\"0.5\" brightness=\"-3\" contrast=\"nan\" denoisesharp=\"-7\" saturation=\"inf\" "
                   "temperature=\"1e30\" grainstrength=\"0.35\" grainsize=\"abc\" pal_red=\"0,7\" infrared=\"2\"");
    const SRead r = read(writeFile(dir, "f.xml", document(body)));
    ASSERT_EQ(r.records.size(), 1);
    const Chain::SFilmTypeRecord& q = r.records[0];
    // Finite numbers pass without a limit, as -3, -7 and 1e30 show, so code that uses a record
    // cannot count on a range. nan and inf must become 0, because a value that is not finite would
    // spread through the arithmetic it enters.
    EXPECT_EQ(q.gradation, 0.5f);
    EXPECT_EQ(q.brightness, -3.0f);
    EXPECT_EQ(q.contrast, 0.0f);
    EXPECT_EQ(q.denoisesharp, -7.0f);
    EXPECT_EQ(q.saturation, 0.0f);
    EXPECT_EQ(q.temperature, 1e30f);
    EXPECT_FLOAT_EQ(q.grainstrength, 0.35f);
    EXPECT_EQ(q.grainsize, 0.0f);
    EXPECT_EQ(q.pal_red, 0.0f); // a comma is no decimal separator
    EXPECT_EQ(q.infrared, 2.0f);
}

TEST(FilmTypesFile, AtMost512FilmTypesAndNoLaterSeparators)
{
    QTemporaryDir dir;
    QByteArray body;
    // The names are the running numbers, so the last name kept tells where reading stopped: 600
    // entries are offered, ids 0 to 511 are taken and the last row is "511".
    for (int i = 0; i < 600; ++i)
        body += entry(QByteArray::number(i).constData(), "saturation=\"0.25\"");
    body += entry("Separator late");
    const SRead r = read(writeFile(dir, "f.xml", document(body)));
    EXPECT_EQ(r.records.size(), PP_MAX_FILM_TYPES);
    // As many rows as records means that the separator after the limit was not added either.
    EXPECT_EQ(r.rows.size(), PP_MAX_FILM_TYPES);
    EXPECT_EQ(r.rows.last().name, QStringLiteral("511"));
}

// Files from outside that are not film-types files leave the film types as a
// missing file does: no entries, and never a crash.
TEST(FilmTypesFile, HostileFilesGiveNoFilmTypes)
{
    QTemporaryDir dir;
    QByteArray huge = document(entry("a"));
    // Five megabytes of blanks between the declaration and the root leave the XML well formed, so
    // here only the size can be the ground for refusing it.
    huge.insert(huge.indexOf("<filmtypes>"), QByteArray(5 * 1024 * 1024, ' '));
    QByteArray deep = "<a>";
    // None of the 5000 levels is closed, so this input is malformed as well as deep. The parser
    // must end with an error and not with an exhausted stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<b>";
    // The binary case gives its length, 15, explicitly: eleven characters of the tag and four
    // control bytes. Without the length the byte array would end at the zero byte and the case
    // would test only a cut-off tag.
    const struct {
        const char* name;
        QByteArray bytes;
        bool message;
    } cases[] = {
        {"malformed", "<filmtypes><operator name=\"a\" visible=\"1\"/><oops></filmtypes>", true},
        {"binary", QByteArray("<filmtypes>\0\1\2\3", 15) + entry("a") + "</filmtypes>", true},
        {"huge", huge, true},
        {"deep", deep, true},
        {"empty", "", true},
        {"not xml", "[DeNoise]\namount=3\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SRead r = read(writeFile(dir, c.name, c.bytes));
        EXPECT_TRUE(r.rows.isEmpty());
        EXPECT_TRUE(r.records.isEmpty());
        EXPECT_EQ(r.log.startsWith(QLatin1String("ERROR in filmtypes.xml: ")), c.message) << r.log.toStdString();
        // The usual list line, here without names, follows the error message, so a failed read
        // still leaves a complete log.
        EXPECT_TRUE(r.log.endsWith(QLatin1String("filmtypes: \n")));
    }
    // A missing file, and a folder where the file should be: no entries; the missing
    // one also without a message.
    const SRead missing = read(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_TRUE(missing.rows.isEmpty());
    EXPECT_EQ(missing.log, QStringLiteral("filmtypes: \n"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("folder"))).rows.isEmpty());
}

// The program's own film-types file: a neutral first entry, then at least 24 named
// film types in the four kinds, each record inside the ranges and not neutral.
TEST(FilmTypesFile, TheProgramsFileHoldsTheFilmTypes)
{
    const SRead r = read((QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/settings/filmtypes_tavrin.xml")));
    ASSERT_FALSE(r.log.startsWith(QLatin1String("ERROR")));
    ASSERT_GE(r.records.size(), 25);
    EXPECT_EQ(r.rows[0].name, QStringLiteral("Original"));
    QSet<QString> names;
    int bw = 0, cross = 0, slide = 0, negative = 0;
    for (const SPPFilmTypeRow& row : r.rows) {
        // A separator's id is -1 and must not reach the lookup in records below.
        if (row.separator)
            continue;
        // PanelsTest::rowOf finds a film type by its text and gets the first match, so a second
        // row with the same name could not be reached that way.
        EXPECT_FALSE(names.contains(row.name)) << row.name.toStdString();
        names.insert(row.name);
        const Chain::SFilmTypeRecord& q = r.records[row.id];
        // The first entry takes part in the check for unique names but not in the counts or the
        // grain check, since a neutral look may have no grain.
        if (row.id == 0)
            continue;
        // Each comparison adds 0 or 1. A B/W entry with a saturation above 0.1 does not fail by
        // itself; it is just not counted towards the five that are required.
        bw += row.name.startsWith(QLatin1String("B/W")) && q.saturation <= 0.1f;
        cross += row.name.startsWith(QLatin1String("Cross"));
        slide += row.name.startsWith(QLatin1String("Slide"));
        negative += row.name.startsWith(QLatin1String("Colour"));
        EXPECT_GT(q.grainsize, 0.0f) << row.name.toStdString();
    }
    EXPECT_GE(bw, 5);
    EXPECT_GE(cross, 3);
    EXPECT_GE(slide, 4);
    EXPECT_GE(negative, 6);
}

// ---------------------------------------------------------------- trends file

namespace {

// A clock that stands still, so that a stamped time can be compared exactly.
quint32 fixedNow() { return 5000u; }

// One stored entry: the trend in hundredths (30 means 0.30) and its time in seconds. Both are 64
// bits wide so that the tests can also write values far outside the usual range, such as a trend
// of 100000 or a time of 4000000000.
struct STrendEntry {
    qint64 trend;
    qint64 time;
};

// Writes the layout the reader expects: tool/amount, then tool/i/trend and tool/i/timestamp with i
// from 0. The settings object is destroyed on return, which writes the file out before the caller
// reads it. The smallest 64-bit number as amount means the true number of entries; another value
// makes the count disagree with them on purpose.
QString trendsFile(const QTemporaryDir& dir, const QString& tool, const std::vector<STrendEntry>& entries,
                   qint64 amount = std::numeric_limits<qint64>::min())
{
    const QString path = dir.filePath(QStringLiteral("optimizer.ini"));
    // QSettings would merge new keys into an existing file, and the entries of an earlier case or
    // of another tool would stay in it.
    QFile::remove(path);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(tool + "/amount", amount != std::numeric_limits<qint64>::min() ? amount : qint64(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        s.setValue(QStringLiteral("%1/%2/trend").arg(tool).arg(i), entries[i].trend);
        s.setValue(QStringLiteral("%1/%2/timestamp").arg(tool).arg(i), entries[i].time);
    }
    return path;
}

// The mean of the Part's rule, computed here independently.
double expectedMean(const std::vector<STrendEntry>& window)
{
    // The window must not be empty, as its first and last entries are read at once. The newest
    // time is that of the last entry, not the largest one. The span is at least 1, so a single
    // entry or equal times do not divide by zero.
    const double newest = double(window.back().time);
    const double span = std::max(1.0, newest - double(window.front().time));
    double sum = 0, weights = 0;
    for (const STrendEntry& e : window) {
        // A time of 0 means no time, and such an entry counts neither in the sum nor in the
        // weights.
        if (e.time == 0)
            continue;
        const double w = std::exp(-(newest - double(e.time)) / span);
        sum += w * e.trend * 0.01;
        weights += w;
    }
    // If no entry has a time, the weights add up to 0 and the mean is 0 instead of 0/0.
    return weights > 0 ? sum / weights : 0.0;
}

} // namespace

TEST(OptimizerTrendsFile, TimeWeightedMeanOfTheNewest30)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::vector<STrendEntry> entries;
        double expected;
    } cases[] = {
        {"three entries", {{10, 1000}, {20, 2000}, {30, 3000}}, 0.2320},
        {"one entry", {{-23, 1234}}, -0.23},
        {"one entry without time", {{40, 0}}, 0.0},
        {"equal times", {{10, 777}, {30, 777}}, 0.20},
        {"no time in the middle", {{10, 1000}, {90, 0}, {30, 3000}}, expectedMean({{10, 1000}, {30, 3000}})},
    };
    // For the three entries the span is 2000, so the weights are exp(-1) = 0.368, exp(-0.5) =
    // 0.607 and 1. The sum 0.0368 + 0.1213 + 0.3 = 0.4581 divided by 1.974 gives 0.2320. With
    // equal times both weights are 1 and the mean of 0.10 and 0.30 is 0.20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PP_ReadOptimizerTrend(trendsFile(dir, "Gamma", c.entries), "Gamma"), c.expected, 5e-5);
    }
    // 45 entries: only 15..44 are read.
    std::vector<STrendEntry> many;
    // The first 15 trends are 100 while the others lie between -9 and 9, so reading even one entry
    // too many would shift the mean visibly. The squared index spaces the times unevenly, which
    // makes a wrong weighting show as well.
    for (int i = 0; i < 45; ++i)
        many.push_back({i < 15 ? 100 : (i % 7) * 3 - 9, 100000 + 60 * i * i});
    const std::vector<STrendEntry> window(many.begin() + 15, many.end());
    EXPECT_NEAR(PP_ReadOptimizerTrend(trendsFile(dir, "Color", many), "Color"), expectedMean(window), 1e-6);
    // Another tool's entries and no file at all give 0.
    EXPECT_EQ(PP_ReadOptimizerTrend(trendsFile(dir, "Color", many), "Sharpen"), 0.0f);
    EXPECT_EQ(PP_ReadOptimizerTrend(dir.filePath("missing.ini"), "Color"), 0.0f);
}

TEST(OptimizerTrendsFile, AppendsNumberedEntriesWithTheClock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("optimizer.ini"));
    // The clock is shared by the whole program. It has to be put back with nullptr, or later code
    // would go on stamping 5000.
    PP_SetTrendClock(fixedNow);
    PP_AppendOptimizerTrend(path, "DeNoise", -0.237f, PP_TrendClock()());
    PP_AppendOptimizerTrend(path, "DeNoise", 0.5f, 7000u);
    PP_SetTrendClock(nullptr);
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value("DeNoise/amount").toInt(), 2);
    // -0.237 is -23.7 hundredths, and the fraction is cut off towards zero: -23, not -24.
    EXPECT_EQ(s.value("DeNoise/0/trend").toInt(), -23);
    EXPECT_EQ(s.value("DeNoise/0/timestamp").toUInt(), 5000u);
    EXPECT_EQ(s.value("DeNoise/1/trend").toInt(), 50);
    EXPECT_EQ(s.value("DeNoise/1/timestamp").toUInt(), 7000u);
    // Weights exp(-1) and 1 over the span of 2000 s.
    const double w = std::exp(-1.0);
    // The mean is built from the stored -0.23, not from the -0.237 that was passed in: (0.368 *
    // -0.23 + 0.5) / 1.368 is about 0.304.
    EXPECT_NEAR(PP_ReadOptimizerTrend(path, "DeNoise"), (w * -0.23 + 0.5) / (w + 1.0), 1e-6);
    EXPECT_GE(QDateTime::currentSecsSinceEpoch(), qint64(PP_TrendClock()()));
}

// A trends file from outside: garbage, future times, a huge count, a huge file.
TEST(OptimizerTrendsFile, UntrustedFilesGiveBoundedTrends)
{
    QTemporaryDir dir;
    // Garbage values read as 0 (and a 0 time does not count).
    {
        const QString path = trendsFile(dir, "Gamma", {{10, 1000}, {20, 2000}});
        QSettings s(path, QSettings::IniFormat);
        s.setValue("Gamma/1/trend", "lots");
        s.setValue("Gamma/0/timestamp", "yesterday");
        // The settings object is still alive when the file is read below, so the changes have to
        // be written out here.
        s.sync();
        // Entry 0 drops out because its time reads as 0. Entry 1 keeps its time of 2000 but its
        // trend reads as 0, so the mean is 0.
        EXPECT_NEAR(PP_ReadOptimizerTrend(path, "Gamma"), 0.0, 1e-9);
    }
    // Trends beyond the slider range count as its end.
    EXPECT_NEAR(PP_ReadOptimizerTrend(trendsFile(dir, "Gamma", {{100000, 1000}}), "Gamma"), 1.0, 1e-6);
    // An entry stamped after the newest one does not outweigh it.
    const float future = PP_ReadOptimizerTrend(trendsFile(dir, "Gamma", {{90, 4000000000LL}, {10, 1000}}), "Gamma");
    // The newest time is 1000, that of the last entry, so the first one has a negative age. An
    // unlimited weight would be exp of about 4e9, which overflows and ends in infinity divided by
    // infinity. The expected 0.5 is the plain mean of 0.9 and 0.1: the early entry weighs as much
    // as the newest and no more.
    EXPECT_TRUE(std::isfinite(future));
    EXPECT_NEAR(future, 0.5, 1e-6);
    // A count of a million (only the newest 30, all missing) and a negative one.
    EXPECT_EQ(PP_ReadOptimizerTrend(trendsFile(dir, "Gamma", {{50, 1000}}, 1000000), "Gamma"), 0.0f);
    // With a negative count no entry is read, not even the valid entry 0, which would give 0.5.
    EXPECT_EQ(PP_ReadOptimizerTrend(trendsFile(dir, "Gamma", {{50, 1000}}, -5), "Gamma"), 0.0f);
    // A file of a million entries is not parsed at all, and appending leaves it alone.
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    {
        // Written by hand in the form QSettings uses, where a backslash inside a key stands for
        // the slash of a subgroup: 0\trend under [Gamma] is Gamma/0/trend. The block closes the
        // file before its size is taken.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Gamma]\namount=1000000\n");
        for (int i = 0; i < 1000000; ++i)
            f.write(QStringLiteral("%1\\trend=30\n%1\\timestamp=%2\n").arg(i).arg(1000 + i).toLatin1());
    }
    const qint64 size = QFileInfo(big).size();
    QElapsedTimer timer;
    timer.start();
    // Every trend in this file is 30, so a reader that took the entries in would return 0.3 and
    // not 0.
    EXPECT_EQ(PP_ReadOptimizerTrend(big, "Gamma"), 0.0f);
    PP_AppendOptimizerTrend(big, "Gamma", 0.3f, 5000u);
    // The limit covers both calls, so appending must also turn the file down before parsing it.
    // Appending through QSettings would otherwise load and rewrite the million entries.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(QFileInfo(big).size(), size);
}

// ---------------------------------------------------------------- the panels in the dock

namespace {

// Gives each test a dock of its own, with a chain attached and the dock's calls to its host
// replaced by counters. The tests drive the widgets as a user would, then compare the counters,
// the chain and the engine's switch with what the action should have caused.
class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown.
        m_saved = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        QDir().mkpath(m_home.userFolder());
        // This switch lives in the engine and outlasts the dock, so an earlier test may have left
        // it at 0. It is set before the dock is built because the tests expect the dock to start
        // with the "post" button on.
        MP_UI_SetFilmTypPrePost(1);
        dock = PP_CreatePostProcessingDock(nullptr);
        dock->resize(300, 1400);
        dock->show();
        dock->setCurrentPostProcessing(&chain);
        // The answer is looked up when the dock asks, so a test can change it between two clicks.
        dock->host().ask = [this](const QString&, const QString&) { return answer; };
        dock->host().stopPreviewRendering = [this] { ++tileStops; };
        dock->host().refreshPreviews = [this](bool) { ++tileRestarts; };
        dock->host().setPresetsFilmType = [this](int id) { tileFilmType = id; };
        // Stands in for the re-run of the chain: it counts the request and clears the flag that a
        // real run would clear. Being connected after the chain was attached, it does not count
        // requests made during the set-up, and updates starts at 0.
        QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [this] {
            ++updates;
            chain.m_bNeedsRecalc = false;
        });
    }
    void TearDown() override
    {
        // The dock has to go while the fixture still exists, since its callbacks and the connected
        // lambda write to the fixture's members.
        delete dock;
        QDir::setCurrent(m_saved);
    }
    // The row of the film type with exactly this text, or -1 if there is none. Row and film type
    // id differ, as separators take up rows but no ids.
    int rowOf(const char* name) const { return dock->filmTypeComboBox()->findText(QLatin1String(name)); }

    CTempHome m_home;
    QString m_saved;
    HDRPostProcessingDockWidget* dock = nullptr;
    CPostProcessing chain;
    // -1 tells "never called" apart from film type 0, which is a valid id.
    int updates = 0, tileStops = 0, tileRestarts = 0, tileFilmType = -1;
    bool answer = true;
};

} // namespace

TEST_F(PanelsTest, FilmTypeChoiceShowsItsSlidersAndReachesTheChainAndTiles)
{
    QComboBox* combo = dock->filmTypeComboBox();
    ASSERT_GE(dock->filmTypeCount(), 25);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(dock->getFilmTypeId(), 0);
    // isHidden asks for the widget's own flag. isVisible would also be false when only a parent,
    // such as a folded group, is not shown.
    EXPECT_TRUE(dock->filmTypeIntensitySlider()->isHidden());
    EXPECT_TRUE(dock->filmTypeGrainSlider()->isHidden());
    EXPECT_FALSE(dock->filmTypeResetButton()->isEnabled());
    EXPECT_TRUE(dock->filmTypeBrowserButton()->isHidden());
    EXPECT_EQ(dock->filmTypeIntensitySlider()->value(), 100);
    EXPECT_EQ(dock->filmTypeGrainSlider()->value(), 20);
    EXPECT_TRUE(dock->filmTypePostButton()->isChecked());
    EXPECT_FALSE(dock->filmTypePreButton()->isChecked());

    // A separator row carries no id.
    EXPECT_FALSE(combo->itemData(1, Qt::UserRole).isValid());
    const int row = rowOf("B/W 400 Classic");
    ASSERT_GT(row, 0);
    // Moves the intensity away from 100 first, so that the check after the choice shows that
    // choosing a film type really sets it back.
    dock->filmTypeIntensitySlider()->setValueRelative(0.3f);
    combo->setCurrentIndex(row);
    const int id = dock->getFilmTypeId();
    EXPECT_GT(id, 0);
    Chain::SFilmTypeRecord q;
    ASSERT_TRUE(dock->getFilmTypeRecord(id, &q));
    EXPECT_FALSE(dock->filmTypeIntensitySlider()->isHidden());
    EXPECT_TRUE(dock->filmTypeResetButton()->isEnabled());
    EXPECT_EQ(dock->filmTypeIntensitySlider()->value(), 100);
    // The grain slider takes the film type's own strength in whole percent, with the fraction cut
    // off, instead of its starting value of 20.
    EXPECT_EQ(dock->filmTypeGrainSlider()->value(), int(100 * q.grainstrength));
    EXPECT_EQ(chain.m_iFilmType, id);
    EXPECT_EQ(tileFilmType, id);
    // One request for the whole sequence: neither the intensity set by the program above nor the
    // sliders that the choice itself moves ask for a further run.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tileStops, 1);
    EXPECT_EQ(tileRestarts, 1);
    // The count is one past the last id, so the lookup must refuse it.
    EXPECT_FALSE(dock->getFilmTypeRecord(dock->filmTypeCount(), &q));

    // The before/after pair: a click on the button that is on changes nothing.
    QTest::mouseClick(dock->filmTypePostButton(), Qt::LeftButton);
    EXPECT_TRUE(dock->filmTypePostButton()->isChecked());
    EXPECT_EQ(updates, 1);
    QTest::mouseClick(dock->filmTypePreButton(), Qt::LeftButton);
    EXPECT_TRUE(dock->filmTypePreButton()->isChecked());
    EXPECT_FALSE(dock->filmTypePostButton()->isChecked());
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 0);
    EXPECT_EQ(updates, 2);

    // The reset returns to row 0; a switch with no film type changes the engine only.
    QTest::mouseClick(dock->filmTypeResetButton(), Qt::LeftButton);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(dock->filmTypeGrainSlider()->isHidden());
    EXPECT_EQ(updates, 3);
    QTest::mouseClick(dock->filmTypePostButton(), Qt::LeftButton);
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    EXPECT_EQ(updates, 3);
    MP_UI_SetFilmTypPrePost(1);
}

TEST_F(PanelsTest, ColourTonePresetsColoursAndGroove)
{
    // Tone 0 means no tone. Button 0 is the reset and buttons 1 to 8 are the tones, so the reset
    // stays disabled until a tone is chosen.
    EXPECT_EQ(dock->getColorTonesType(), 0);
    EXPECT_TRUE(dock->colorTonesHueSlider()->isHidden());
    EXPECT_FALSE(dock->colorTonesButton(0)->isEnabled());
    QTest::mouseClick(dock->colorTonesButton(2), Qt::LeftButton);
    EXPECT_EQ(dock->getColorTonesType(), 2);
    EXPECT_EQ(dock->colorTonesOpacitySlider()->value(), 75);
    EXPECT_EQ(dock->colorTonesSaturationSlider()->value(), 75);
    EXPECT_EQ(dock->colorTonesHueSlider()->value(), 234);
    // The preset's hue also becomes the default of the slider, so going back to the default leads
    // to the chosen tone's hue and not to a common one.
    EXPECT_EQ(dock->colorTonesHueSlider()->getDefaultValue(), 234);
    EXPECT_FALSE(dock->colorTonesHueSlider()->isHidden());
    EXPECT_TRUE(dock->colorTonesButton(0)->isEnabled());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tileStops, 1);
    const struct {
        int tone;
        int opacity, saturation, hue;
    } presets[] = {{1, 50, 50, 20}, {3, 50, 40, 108}, {4, 50, 60, 180}, {5, 40, 60, 144},
                   {6, 60, 40, 270}, {7, 50, 40, 57}, {8, 50, 35, 0}};
    // Tone 2 is missing from the table because it was checked above. The tones are clicked one
    // after the other without a reset, so each preset must replace all three values of the one
    // before.
    for (const auto& p : presets) {
        SCOPED_TRACE(p.tone);
        QTest::mouseClick(dock->colorTonesButton(p.tone), Qt::LeftButton);
        EXPECT_EQ(dock->getColorTonesType(), p.tone);
        EXPECT_EQ(dock->colorTonesOpacitySlider()->value(), p.opacity);
        EXPECT_EQ(dock->colorTonesSaturationSlider()->value(), p.saturation);
        EXPECT_EQ(dock->colorTonesHueSlider()->value(), p.hue);
    }
    // Two checked buttons (set from outside): the higher one counts.
    dock->colorTonesButton(2)->setChecked(true);
    dock->colorTonesButton(5)->setChecked(true);
    // Tone 8 is still on from the last click of the loop and would win as the highest checked
    // button. With it off, 2 and 5 are left and 5 counts.
    dock->colorTonesButton(8)->setChecked(false);
    EXPECT_EQ(dock->getColorTonesType(), 5);

    // The hue ring: the colour and its opposite.
    const struct {
        int hue;
        float first[3];
        float second[3];
    } colours[] = {{180, {0.1f, 1, 1}, {1, 0.1f, 0.1f}},
                   {360, {1, 0.1f, 0.1f}, {0.1f, 1, 1}},
                   {30, {1, 0.55f, 0.1f}, {0.1f, 0.55f, 1}}};
    // The expected channels are those of the pure hue, moved from 0..1 to 0.1..1. At hue 30 the
    // pure green is 0.5, which gives 0.1 + 0.9 * 0.5 = 0.55. The second colour is the hue 180
    // degrees further on, and 360 is the same red as 0.
    for (const auto& c : colours) {
        SCOPED_TRACE(c.hue);
        dock->colorTonesHueSlider()->setValue(c.hue);
        float v[6];
        dock->getColorTonesColors(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], c.first[i], 1e-5);
            EXPECT_NEAR(v[3 + i], c.second[i], 1e-5);
        }
        // Callers may pass null for outputs they do not need; here all six are null and nothing
        // may be written.
        dock->getColorTonesColors(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    float r, g, b;
    dock->saturateToneColor(0, 0, 0, 0.7f, &r, &g, &b);
    // Black has no largest channel to scale by. The comparison with 0 also fails for NaN, so it
    // would catch a division by zero.
    EXPECT_EQ(r + g + b, 0.0f);

    // Hue 0: the saturation groove runs from the grey 95 92 92 to the red fc 18 18.
    dock->colorTonesHueSlider()->setValue(0);
    // Called directly, so the check does not depend on whether a hue set by the program redraws
    // the groove by itself.
    dock->updateColorTonesGroove();
    const QString groove = dock->colorTonesSaturationSlider()->innerSlider()->styleSheet();
    EXPECT_TRUE(groove.contains(QStringLiteral("stop:0.0 #959292, stop:1.0 #fc1818"))) << groove.toStdString();

    // The reset clears every tone and re-runs, also when nothing was chosen.
    const int before = updates;
    // A disabled button ignores the click, so it is enabled by hand to make sure that the reset is
    // really run.
    dock->colorTonesButton(0)->setEnabled(true);
    QTest::mouseClick(dock->colorTonesButton(0), Qt::LeftButton);
    EXPECT_EQ(dock->getColorTonesType(), 0);
    EXPECT_EQ(dock->colorTonesOpacitySlider()->value(), 0);
    EXPECT_TRUE(dock->colorTonesOpacitySlider()->isHidden());
    EXPECT_FALSE(dock->colorTonesButton(0)->isEnabled());
    EXPECT_EQ(updates, before + 1);
}

TEST_F(PanelsTest, OptimizerToolsOptimaGroovesAndTrends)
{
    // After construction every tool is on with its slider at 50.
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        // The trend is the distance of the slider from the tool's optimum, so a slider at 50 with
        // a trend of 0 stands for an optimum of 0.5.
        const SOptimizerTool& tool = dock->optimizerTool(t);
        EXPECT_TRUE(tool.pButton->isChecked());
        EXPECT_FALSE(tool.pSlider->isHidden());
        EXPECT_EQ(tool.pSlider->value(), 50);
        EXPECT_EQ(tool.fTrend, 0.0f);
        EXPECT_TRUE(dock->isOptimizerOn(Chain::EOptimizerTool(t)));
    }
    EXPECT_TRUE(dock->optimizeAllActiveButton()->isChecked());
    EXPECT_FALSE(dock->optimizeAllInActiveButton()->isChecked());
    EXPECT_FALSE(dock->optimizeResetButton()->isEnabled());
    EXPECT_TRUE(dock->optimizeTypeComboBox()->isHidden());
    EXPECT_TRUE(dock->optimizeBrowserButton()->isHidden());
    EXPECT_EQ(dock->getOptimizationType(), 0);

    // Grooves: a light band up from the optimum, a darker one below it, a line at it.
    EXPECT_EQ(HDRPostProcessingDockWidget::makeOptimizerGroove(0.4f, 0.6f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.399000 #5f5f5f, stop:0.400000 #bfbfbf, stop:0.600000 #bfbfbf, "
                             "stop:0.601000 #5f5f5f, stop:1 #5f5f5f"));
    // The first argument is the optimum, the second the slider. With the slider at 0.3 the darker
    // band runs from 0.3 to 0.5. The stops 0.001 outside the band keep its edges hard, because a
    // gradient blends between neighbouring stops.
    EXPECT_EQ(HDRPostProcessingDockWidget::makeOptimizerGroove(0.5f, 0.3f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.299000 #5f5f5f, stop:0.300000 #9f9f9f, stop:0.500000 #9f9f9f, "
                             "stop:0.501000 #5f5f5f, stop:1 #5f5f5f"));
    // With the slider on the optimum the band has no width. The single light stop between two dark
    // ones is what still draws the line.
    EXPECT_EQ(HDRPostProcessingDockWidget::makeOptimizerGroove(0.5f, 0.5f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.501000 #5f5f5f, "
                             "stop:1 #5f5f5f"));

    // An optimum of 0.8 with a trend of 0.3: the slider at its end, the default at 80.
    HDRSlider* gamma = dock->optimizerTool(Chain::eOPT_GAMMA).pSlider;
    gamma->setValueRelative(0.8f);
    // The optimum comes before the click because the trend is measured from it when the user moves
    // the slider.
    dock->setOptimizerOptimum(Chain::eOPT_GAMMA, 0.5f);
    QTest::mouseClick(gamma->innerSlider(), Qt::LeftButton, {},
                      QPoint(gamma->innerSlider()->width() - 1, gamma->innerSlider()->height() / 2));
    // The click lands one pixel short of the right end, so the slider may stop a step of 0.01
    // below its maximum. The tolerance of 0.011 allows for that.
    EXPECT_NEAR(dock->getOptimizerTrend(Chain::eOPT_GAMMA), 0.5f, 0.011f);
    // Only the click counts as a change by the user; setting the slider and the optimum from code
    // asks for no run.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tileStops, 0); // the short re-run
    // The next run reports the optimum again.
    dock->setOptimizerGammaOptimum(0.8f);
    EXPECT_TRUE(dock->optimizeResetButton()->isEnabled());
    // An optimum of 0.8 plus the trend of about 0.5 would be 1.3, so the slider stays at its
    // maximum. Its default follows the optimum alone, which is 80.
    EXPECT_EQ(gamma->value(), gamma->maximum());
    EXPECT_EQ(gamma->getDefaultValue(), 80);

    // Switching a tool off and on again returns it to its learned trend (0 here).
    QPushButton* button = dock->optimizerTool(Chain::eOPT_GAMMA).pButton;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(dock->isOptimizerOn(Chain::eOPT_GAMMA));
    EXPECT_TRUE(gamma->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dock->getOptimizerTrend(Chain::eOPT_GAMMA), 0.0f);
    // The reset button follows the trends: it was enabled while gamma had one and is disabled
    // again now that no tool differs from its optimum.
    EXPECT_FALSE(dock->optimizeResetButton()->isEnabled());

    // "Alle abschalten" and "Alle aktivieren".
    QTest::mouseClick(dock->optimizeAllInActiveButton(), Qt::LeftButton);
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        EXPECT_FALSE(dock->isOptimizerOn(Chain::EOptimizerTool(t)));
    EXPECT_TRUE(dock->optimizeAllInActiveButton()->isChecked());
    EXPECT_FALSE(dock->optimizeAllActiveButton()->isChecked());
    QTest::mouseClick(dock->optimizeAllActiveButton(), Qt::LeftButton);
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        EXPECT_TRUE(dock->isOptimizerOn(Chain::EOptimizerTool(t)));

    // The batch window's save and restore.
    dock->saveOptimizerState();
    // The state must have been saved before this call, as switching the tools off overwrites what
    // the restore is to bring back.
    dock->deactivateAllOptimizers();
    EXPECT_FALSE(dock->isOptimizerOn(Chain::eOPT_SHARPEN));
    dock->restoreOptimizerState();
    EXPECT_TRUE(dock->isOptimizerOn(Chain::eOPT_SHARPEN));
}

TEST_F(PanelsTest, SavingRecordsTheActiveToolsAndTheResetDeletesOnlyTheTrends)
{
    PP_SetTrendClock(fixedNow);
    // Switches all tools off first, so that the next click leaves noise reduction as the only
    // active one and the saved file can hold entries for that tool alone.
    QTest::mouseClick(dock->optimizeAllInActiveButton(), Qt::LeftButton);
    QTest::mouseClick(dock->optimizerTool(Chain::eOPT_DENOISE).pButton, Qt::LeftButton);
    HDRSlider* denoise = dock->optimizerTool(Chain::eOPT_DENOISE).pSlider;
    // The optimum has to be in place before the slider moves: 0.60 - 0.40 gives the trend of 0.20
    // expected below.
    dock->setOptimizerDeNoiseOptimum(0.4f);
    denoise->setValue(60);
    // setValue alone does not stand for a change by the user, so the signal that reports one is
    // sent by hand.
    emit denoise->valueUpdated();
    EXPECT_NEAR(dock->getOptimizerTrend(Chain::eOPT_DENOISE), 0.2f, 1e-6);
    dock->saveOptimizerTrends();
    PP_SetTrendClock(nullptr);
    const QString file = m_home.userFolder() + "optimizer.ini";
    {
        QSettings s(file, QSettings::IniFormat);
        EXPECT_EQ(s.value("DeNoise/amount").toInt(), 1);
        // Calculated from the dock's own trend and not written as 20: in floating point 0.6 - 0.4
        // may lie a hair below 0.2, and cutting off the fraction would then store 19.
        EXPECT_EQ(s.value("DeNoise/0/trend").toInt(), int(dock->getOptimizerTrend(Chain::eOPT_DENOISE) * 100.0f));
        EXPECT_EQ(s.value("DeNoise/0/timestamp").toUInt(), 5000u);
        QStringList others = s.allKeys().filter(QRegularExpression("^(Gamma|Contrast|Color|Sharpen)"));
        EXPECT_TRUE(others.isEmpty()) << others.join(' ').toStdString();
    }
    // The learned trend follows the file at once.
    const float learned = dock->optimizerTool(Chain::eOPT_DENOISE).fLearnedTrend;
    // The learned trend comes from the stored hundredths, so it may be up to 0.01 away from the
    // 0.2 on the slider.
    EXPECT_NEAR(learned, 0.2f, 0.0101f);
    dock->setOptimizerDeNoiseOptimum(0.4f);
    EXPECT_TRUE(dock->optimizeResetButton()->isEnabled());
    // A new dock starts from the learned trend.
    {
        HDRPostProcessingDockWidget* second = PP_CreatePostProcessingDock(nullptr);
        EXPECT_EQ(second->getOptimizerTrend(Chain::eOPT_DENOISE), learned);
        delete second;
        // Attaches the chain to the first dock again once the second one is gone, so that the
        // clicks below work on it.
        dock->setCurrentPostProcessing(&chain);
    }
    // "Nein" leaves everything; "Ja" deletes the trends file and nothing else.
    const QString neighbour = m_home.userFolder() + "options.ini";
    // An empty neighbour in the same folder, which shows whether the reset removes more than the
    // trends. The temporary QFile closes itself at the end of the statement.
    QFile(neighbour).open(QIODevice::WriteOnly);
    answer = false;
    QTest::mouseClick(dock->optimizeResetButton(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));
    answer = true;
    const int before = updates;
    QTest::mouseClick(dock->optimizeResetButton(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(neighbour));
    EXPECT_EQ(dock->getOptimizerTrend(Chain::eOPT_DENOISE), 0.0f);
    // Without a trend the slider falls back to the optimum of 0.4, which was set above and is not
    // touched by the reset.
    EXPECT_EQ(denoise->value(), 40);
    EXPECT_FALSE(dock->optimizeResetButton()->isEnabled());
    EXPECT_EQ(updates, before + 1);
}

TEST_F(PanelsTest, InformationPanelRowsAndClearButtons)
{
    // The rows used here are 1 for the film type, 2 for the optimizer and 4 for the colour tones.
    // The label's own hidden flag stands for the whole row.
    auto shown = [this](int row) { return !dock->infoRowLabel(row)->isHidden(); };
    // At start the optimizer is on.
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(dock->infoNoneLabel()->isHidden());

    // Choices change the panel only at the next refresh.
    dock->filmTypeComboBox()->setCurrentIndex(rowOf("Slide 50 Vivid"));
    // Film type and tone are both chosen before the refresh, so one call of updateInfoPanel has to
    // bring up both rows.
    QTest::mouseClick(dock->colorTonesButton(3), Qt::LeftButton);
    EXPECT_FALSE(shown(1));
    dock->updateInfoPanel();
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(shown(4));
    EXPECT_FALSE(dock->infoRowButton(4)->isHidden());
    EXPECT_FALSE(dock->infoRowClearButton(4)->isHidden());

    // Each clear button switches its function off and hides its row at once.
    QTest::mouseClick(dock->infoRowClearButton(1), Qt::LeftButton);
    EXPECT_EQ(dock->getFilmTypeId(), 0);
    EXPECT_FALSE(shown(1));
    QTest::mouseClick(dock->infoRowClearButton(4), Qt::LeftButton);
    EXPECT_EQ(dock->getColorTonesType(), 0);
    EXPECT_FALSE(shown(4));
    // The optimizer's row is still there. The label for "none" may appear only after the last row
    // has been cleared, as the end of the test checks.
    EXPECT_TRUE(dock->infoNoneLabel()->isHidden());
    QTest::mouseClick(dock->infoRowClearButton(2), Qt::LeftButton);
    EXPECT_FALSE(dock->isOptimizerOn(Chain::eOPT_DENOISE));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(dock->infoNoneLabel()->isHidden());
}

TEST_F(PanelsTest, WebAnimationValuesReachTheExports)
{
    EXPECT_TRUE(dock->webAnimGroupBox()->isHidden());
    struct SCall {
        bool copy;
        int quality, width, focus, light, rotation, stereo;
        QString author, title;
    };
    QVector<SCall> web, video;
    // Both lambdas hold references to the local lists, so nothing may start an export after the
    // body of this test has ended. SCall's members stand in the order of the callback's arguments,
    // since it is filled by position.
    dock->host().exportWebAnimation = [&](bool c, int q, int w, int f, int l, int r, int s, const QString& a,
                                          const QString& t) { web.append({c, q, w, f, l, r, s, a, t}); };
    dock->host().exportVideo = [&](bool c, int q, int w, int f, int l, int r, int s, const QString& a,
                                   const QString& t) { video.append({c, q, w, f, l, r, s, a, t}); };
    // The group is never shown; its widgets are driven directly.
    dock->webAnimSaveButton()->click();
    ASSERT_EQ(web.size(), 1);
    EXPECT_EQ(web[0].quality, 80);
    EXPECT_FALSE(web[0].copy);
    // Five settings nobody has touched; 0 is their starting value.
    EXPECT_EQ(web[0].width + web[0].focus + web[0].light + web[0].rotation + web[0].stereo, 0);
    EXPECT_TRUE(web[0].author.isEmpty());
    EXPECT_TRUE(web[0].title.isEmpty());
    dock->webAnimTitleEdit()->setText(QStringLiteral("Hafen <b>"));
    dock->webAnimAuthorEdit()->setText(QStringLiteral("A. Müller"));
    const struct {
        int value;
        int quality;
    } ends[] = {{10, 10}, {100, 100}, {50, 50}};
    for (const auto& e : ends) {
        dock->webAnimQualitySlider()->setValue(e.value);
        // Called by name through Qt's meta-object system, so it must remain a slot or an invokable
        // method under this name. If the call fails, video stays empty and the next check stops
        // the test.
        QMetaObject::invokeMethod(dock, "webAnimVideoSaveButtonClicked");
        ASSERT_FALSE(video.isEmpty());
        // The loop covers both ends of the range and a value between them; the texts must arrive
        // unchanged each time, with their angle brackets and umlaut.
        EXPECT_EQ(video.last().quality, e.quality);
        EXPECT_EQ(video.last().author, QStringLiteral("A. Müller"));
        EXPECT_EQ(video.last().title, QStringLiteral("Hafen <b>"));
    }
    // Without a registered export nothing happens.
    dock->host().exportWebAnimation = nullptr;
    dock->webAnimSaveButton()->click();
    EXPECT_EQ(web.size(), 1);
}

TEST_F(PanelsTest, CollapsedStatesSurviveARestart)
{
    dock->setUserFolder(m_home.userFolder());
    QList<HDRCollapsible*> groups = dock->findChildren<HDRCollapsible*>();
    HDRCollapsible* filters = nullptr;
    // Finds the group by its content, the one that contains the filter list, so the test does not
    // depend on a title.
    for (HDRCollapsible* c : groups)
        if (c->isAncestorOf(dock->postProcessList()))
            filters = c;
    ASSERT_NE(filters, nullptr);
    EXPECT_TRUE(filters->isExpanded());
    filters->setExpanded(false);
    dock->saveCollapsibleStates();
    QSettings s(m_home.userFolder() + "collapsibles.ini", QSettings::IniFormat);
    // The state is stored as text. The settings object is opened after the save and therefore sees
    // what was written to the file.
    EXPECT_EQ(s.value("PostProcessingDock/PostProcess").toString(), QStringLiteral("false"));

    HDRPostProcessingDockWidget* next = PP_CreatePostProcessingDock(nullptr);
    next->setUserFolder(m_home.userFolder());
    // The folder must be set before the states are loaded, because it decides which
    // collapsibles.ini is read.
    next->loadCollapsibleStates();
    HDRCollapsible* nextFilters = nullptr;
    for (HDRCollapsible* c : next->findChildren<HDRCollapsible*>())
        if (c->isAncestorOf(next->postProcessList()))
            nextFilters = c;
    ASSERT_NE(nextFilters, nullptr);
    EXPECT_FALSE(nextFilters->isExpanded());
    delete next;
    // A missing file leaves the groups as built.
    QFile::remove(m_home.userFolder() + "collapsibles.ini");
    next = PP_CreatePostProcessingDock(nullptr);
    next->setUserFolder(m_home.userFolder());
    next->loadCollapsibleStates();
    for (HDRCollapsible* c : next->findChildren<HDRCollapsible*>())
        if (c->isAncestorOf(next->postProcessList()))
            EXPECT_TRUE(c->isExpanded());
    delete next;
    // The other docks are gone, so the chain is attached to the fixture's own dock again.
    dock->setCurrentPostProcessing(&chain);
}

// ---------------------------------------------------------------- contact sheet

namespace {

// Size of one tile in pixels, the height of the label strip below it and the number of tiles side
// by side.
constexpr int kTileW = 360, kTileH = 240, kLabelH = 22, kColumns = 4;

// Returns an empty vector when the photo is missing, so that the caller can stop with a message
// that says how to get it.
std::vector<RGB48> photoTile()
{
    QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")));
    if (image.isNull())
        return {};
    // The aspect ratio is given up so that the result has exactly the tile size, which the loops
    // below and the film-type pass rely on.
    image = image.scaled(kTileW, kTileH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888);
    std::vector<RGB48> out(size_t(kTileW) * kTileH);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const uchar* p = image.constScanLine(y) + 3 * x;
            // 257 spreads 8 bits over the full 16-bit range: 255 * 257 = 65535 and 128 * 257 =
            // 32896.
            out[size_t(y) * kTileW + x] = {uint16_t(p[0] * 257), uint16_t(p[1] * 257), uint16_t(p[2] * 257)};
        }
    return out;
}

// Expects exactly kTileW * kTileH pixels, stored row by row without gaps. Taking the high byte
// undoes the factor of 257 in photoTile: 32896 >> 8 is 128 again.
QImage toImage(const std::vector<RGB48>& p)
{
    QImage image(kTileW, kTileH, QImage::Format_RGB888);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const RGB48& s = p[size_t(y) * kTileW + x];
            uchar* d = image.scanLine(y) + 3 * x;
            d[0] = uchar(s.r >> 8);
            d[1] = uchar(s.g >> 8);
            d[2] = uchar(s.b >> 8);
        }
    return image;
}

} // namespace

// Every film type of the program's file through the chain's film-type pass, at full
// intensity with its own grain, on a real photo: one labelled tile each in
// <build>/sheets/film_types.png. Each look differs from the photo, black and white
// stocks come out grey, colour stocks keep their colour.
TEST_F(PanelsTest, ContactSheetOfEveryFilmType)
{
    const std::vector<RGB48> photo = photoTile();
    ASSERT_FALSE(photo.empty()) << "sample photo missing: run scripts/fetch-sample-photos.sh";
    Chain::SetPostProcessingDock(dock);
    QComboBox* combo = dock->filmTypeComboBox();
    QStringList names;
    QVector<int> ids;
    // Separator rows have no id and are left out. names and ids grow together, so the same index
    // in both means the same film type.
    for (int r = 0; r < combo->count(); ++r)
        if (combo->itemData(r, Qt::UserRole).isValid()) {
            names << combo->itemText(r);
            ids << combo->itemData(r, Qt::UserRole).toInt();
        }
    // Rounds up so that a last row that is only partly filled still gets its space: 25 film types
    // need (25 + 3) / 4 = 7 rows.
    const int rows = (int(ids.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kTileW, rows * (kTileH + kLabelH), QImage::Format_RGB888);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        Chain::SFilmTypeRecord q;
        ASSERT_TRUE(dock->getFilmTypeRecord(ids[i], &q));
        // The pass works in place, so each film type starts from a fresh copy and photo stays as
        // the reference for the comparisons.
        std::vector<RGB48> tile = photo;
        CPostProcessing pass;
        pass.m_iFilmType = ids[i];
        pass.m_fFilmIntensity = 1.0f;
        pass.m_fFilmGrain = q.grainstrength;
        pass.ProcessFilmType(kTileW, kTileH, false, tile.data(), kTileW, kTileH);
        // The mean distance between the largest and the smallest channel of a pixel, as a share of
        // the 16-bit range: 0 for grey, 1 for a picture of pure red.
        double chroma = 0.0;
        for (const RGB48& p : tile)
            chroma += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
        chroma /= double(tile.size()) * 65535.0;
        if (ids[i] == 0) {
            // The neutral entry must leave every byte alone, even at full intensity.
            EXPECT_TRUE(std::memcmp(tile.data(), photo.data(), photo.size() * sizeof(RGB48)) == 0);
        } else {
            EXPECT_FALSE(std::memcmp(tile.data(), photo.data(), photo.size() * sizeof(RGB48)) == 0);
            // Only stocks with a saturation of exactly 0 have to come out grey; the others may
            // keep a tint.
            if (names[i].startsWith(QLatin1String("B/W")) && q.saturation == 0.0f)
                EXPECT_LT(chroma, 0.01);
            if (names[i].startsWith(QLatin1String("Slide 50")))
                EXPECT_GT(chroma, 0.1);
        }
        // Tiles are filled in from left to right, then downwards. Tile 5 is in column 1 of row 1,
        // so x = 360 and y = 240 + 22 = 262.
        const int x = (i % kColumns) * kTileW, y = (i / kColumns) * (kTileH + kLabelH);
        painter.drawImage(x, y, toImage(tile));
        painter.drawText(QRect(x + 4, y + kTileH, kTileW - 8, kLabelH), Qt::AlignVCenter,
                         QStringLiteral("%1 (%2)").arg(names[i]).arg(ids[i]));
    }
    // Painting has to be finished before the image it draws on is saved.
    painter.end();
    // The registration outlives this test, and TearDown deletes the dock, so the pointer is
    // withdrawn before it can dangle.
    Chain::SetPostProcessingDock(nullptr);
    // Saving an image does not create folders, so the target folder has to exist first.
    QDir().mkpath(QString::fromUtf8(TK_SHEET_DIR));
    EXPECT_TRUE(sheet.save((QString::fromUtf8(TK_SHEET_DIR) + QStringLiteral("/film_types.png"))));
}
