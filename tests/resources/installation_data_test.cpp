// The installed data against the code that reads it: every icon, cursor and picture
// name the sources use is present, the icon theme is the one the program looks up,
// the cursors point where their hot spots are, the program folder is laid out beside
// the program file, and shortcuts.ini binds every command once per window.

#include "app/shortcut_settings.h"
#include "resources/installation_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString kSourceRoot = QString::fromUtf8(TK_SOURCE_ROOT);
const QString kProgramFolder = QString::fromUtf8(TK_PROGRAM_FOLDER);

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every C++ source of the program (not the tests).
QStringList programSources()
{
    QStringList files;
    for (const char* folder : {"app", "gui", "io", "chain", "document", "engine", "platform"}) {
        QDirIterator it(kSourceRoot + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

QSet<QString> matches(const QStringList& files, const QRegularExpression& pattern)
{
    QSet<QString> names;
    for (const QString& file : files) {
        const QString text = readText(file);
        auto it = pattern.globalMatch(text);
        while (it.hasNext())
            names.insert(it.next().captured(1));
    }
    return names;
}

// Names the code forms at run time or keeps in tables, where a call site shows no
// literal: the undo levels, the style menu, switched-off states, section arrows,
// chain-row layer states and the mask buttons of the post-processing dock.
QStringList namesFormedAtRunTime()
{
    QStringList names = {QStringLiteral("UndoLaden"), QStringLiteral("UndoLaden10p"), QStringLiteral("StyleSheetFree"),
                         QStringLiteral("PreviewMode_off"), QStringLiteral("RealtimeMode_off"),
                         QStringLiteral("CollapsableArrowUp"), QStringLiteral("CollapsableArrowDown"),
                         QStringLiteral("CollapsableArrowUp_Changed"), QStringLiteral("CollapsableArrowDown_Changed"),
                         QStringLiteral("Layer_00_normal"), QStringLiteral("Layer_01_lighten"),
                         QStringLiteral("Layer_00_normal+selective"), QStringLiteral("Layer_01_lighten+selective"),
                         QStringLiteral("Layer_xx_impossible"), QStringLiteral("GeometryEdit"),
                         QStringLiteral("GeometryCopy"), QStringLiteral("GeometryPaste"), QStringLiteral("GeometryDelete")};
    for (int level = 1; level <= 10; ++level)
        names << QStringLiteral("UndoLaden%1").arg(level, 2, 10, QLatin1Char('0'));
    for (int style = 1; style <= 7; ++style)
        names << QStringLiteral("StyleSheet%1").arg(style);
    return names;
}

class InstallationDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Resources::UseEmbeddedIconTheme();
        QIcon::setThemeName(QStringLiteral("silk"));
    }
};

TEST_F(InstallationDataTest, IconThemeIsTheEmbeddedSilkTheme)
{
    QSettings index(QStringLiteral(":/icons/silk/index.theme"), QSettings::IniFormat);
    EXPECT_EQ(index.value(QStringLiteral("Icon Theme/Name")).toString(), QStringLiteral("Silk"));
    EXPECT_EQ(index.value(QStringLiteral("Icon Theme/Inherits")).toString(), QStringLiteral("default"));
    EXPECT_EQ(index.value(QStringLiteral("Icon Theme/Directories")).toString(), QStringLiteral("16x16"));
    EXPECT_EQ(index.value(QStringLiteral("16x16/Size")).toInt(), 16);
    // Only the embedded theme is searched: no desktop theme can stand in for it.
    EXPECT_EQ(QIcon::themeSearchPaths(), QStringList{QStringLiteral(":/icons")});
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("StyleSheet3")));
    EXPECT_FALSE(QIcon::hasThemeIcon(QStringLiteral("document-open")));  // a desktop name, not ours

    // Every picture of the theme is a 16 x 16 picture that is not empty.
    QDirIterator it(QStringLiteral(":/icons/silk/16x16"), {QStringLiteral("*.png")}, QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(16, 16)) << path.toStdString();
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y)
            for (int x = 0; x < 16 && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << path.toStdString() << " is fully transparent";
        ++count;
    }
    EXPECT_GT(count, 200);
}

TEST_F(InstallationDataTest, EveryIconNameOfTheCodeIsInTheTheme)
{
    const QStringList files = programSources();
    ASSERT_GT(files.size(), 50);
    QSet<QString> names = matches(
        files, QRegularExpression(QStringLiteral(
                   R"re((?:ThemeIcon|fromTheme|makeButton)\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1)?\(?\s*"([^"%]+)")re")));
    names.unite(matches(files, QRegularExpression(QStringLiteral(R"re(\bmakeAction\(\s*"([^"%]+)")re"))));
    for (const QString& name : namesFormedAtRunTime())
        names.insert(name);
    ASSERT_GT(names.size(), 60);
    QStringList missing;
    for (const QString& name : names)
        if (!QFile::exists(QStringLiteral(":/icons/silk/16x16/%1.png").arg(name)) || !QIcon::hasThemeIcon(name))
            missing << name;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "icons missing from the theme: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(InstallationDataTest, EveryMappedIconWasDrawn)
{
    // The pictures are committed output of the generator; a name added to the map
    // without running the generator is missing here.
    const QString map = readText(kSourceRoot + QStringLiteral("/resources/icons/icons.map"));
    ASSERT_FALSE(map.isEmpty());
    QStringList missing;
    for (const QString& line : map.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QString name = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!QFile::exists(QStringLiteral(":/icons/silk/16x16/%1.png").arg(name)))
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(InstallationDataTest, EveryEmbeddedPictureTheCodeNamesExists)
{
    // Literal resource paths in the sources, and the style sheets' url(...) pictures.
    const QStringList files = programSources();
    QSet<QString> paths = matches(files, QRegularExpression(QStringLiteral(R"re("(:/[^"%]+\.png)")re")));
    paths.unite(matches(files, QRegularExpression(QStringLiteral(R"re(url\((:/[^)]+)\))re"))));
    const QString sheet = readText(QStringLiteral(":/styles/style.css"));
    ASSERT_FALSE(sheet.isEmpty());
    auto it = QRegularExpression(QStringLiteral(R"re(url\(([^)]+)\))re")).globalMatch(sheet);
    while (it.hasNext())
        paths.insert(it.next().captured(1));
    for (const char* path : {":/FilterSearch.png", ":/images/Filmstreifen.png", ":/images/Stop-256.png",
                             ":/images/Tacho.png", ":/images/Benchmark1.png", ":/images/Star000.png",
                             ":/images/Star025.png", ":/images/Star050.png", ":/images/Star075.png",
                             ":/images/Star100.png"})
        paths.insert(QLatin1String(path));
    QStringList missing;
    for (const QString& path : paths)
        if (QImage(path).isNull())
            missing << path;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();

    // Sizes the windows rely on.
    EXPECT_EQ(QImage(QStringLiteral(":/images/Tacho.png")).size(), QSize(63, 63));
    EXPECT_EQ(QImage(QStringLiteral(":/images/Benchmark1.png")).size(), QSize(2560, 512));
    EXPECT_EQ(QImage(QStringLiteral(":/images/Star050.png")).size(), QSize(16, 16));
    // The stop sign is blended wherever it is not black: its corners must be black.
    const QImage stop(QStringLiteral(":/images/Stop-256.png"));
    EXPECT_EQ(stop.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_NE(stop.pixel(128, 60) & 0xFFFFFF, 0u);
}

TEST_F(InstallationDataTest, CursorsAreDrawnAtTheirHotSpots)
{
    // Name and hot spot of each cursor; (-1, -1) is the picture's centre.
    const struct {
        const char* name;
        int x, y;
    } cursors[] = {{"Arrow", 0, 0},   {"Pipette", 0, 31}, {"ClosedHand", 8, 8}, {"OpenHand", 8, 8},
                   {"Cross", -1, -1}, {"Paint", 0, 0},    {"PaintStamp", 0, 0}, {"Smooth", 0, 0},
                   {"SmoothStamp", 0, 0}, {"DeGhost", 0, 0}, {"Clear", 0, 0}, {"ClearStamp", 0, 0},
                   {"DragDirection", 8, 8}};
    for (const auto& c : cursors) {
        const QImage image(QStringLiteral(":/cursor/Cursor_%1.png").arg(QLatin1String(c.name)));
        ASSERT_EQ(image.size(), QSize(32, 32)) << c.name;
        const int hx = c.x < 0 ? 16 : c.x;
        const int hy = c.y < 0 ? 16 : c.y;
        // The figure reaches the hot spot: something is drawn within two pixels of it.
        bool near = false;
        for (int y = std::max(0, hy - 2); y <= std::min(31, hy + 2); ++y)
            for (int x = std::max(0, hx - 2); x <= std::min(31, hx + 2); ++x)
                near = near || qAlpha(image.pixel(x, y)) > 100;
        EXPECT_TRUE(near) << c.name << " shows nothing at its hot spot";
    }
}

TEST_F(InstallationDataTest, ProgramFolderIsLaidOutBesideTheProgram)
{
    for (const char* file : {"images/tavrinstartup.png", "images/tavrinback.png", "settings/shortcuts.ini",
                             "translations/hdrkelvanis_de_DE.qm", "translations/hdrkelvanis_en_GB.qm",
                             "translations/hdrkelvanis_en_US.qm", "translations/hdrkelvanis.qm"})
        EXPECT_TRUE(QFile::exists(kProgramFolder + QLatin1Char('/') + QLatin1String(file))) << file;
    EXPECT_FALSE(QImage(kProgramFolder + QStringLiteral("/images/tavrinstartup.png")).isNull());
    EXPECT_FALSE(QImage(kProgramFolder + QStringLiteral("/images/tavrinback.png")).isNull());
}

TEST_F(InstallationDataTest, ShortcutsBindEveryCommandOncePerWindow)
{
    // Group, keys; groups of one window are listed together.
    const std::vector<std::pair<QStringList, QStringList>> windows = {
        {{"Menu"},
         {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct", "saveResultImageAct",
          "sendResultImageToAct", "setUndoAct", "timelineWindowAct", "exitAct", "rawModuleAct", "postProcessingAct",
          "rawDevelopmentAct", "restoreDefaultWindowStateAct", "propertiesAct", "batchProcessingAct", "homepageAct",
          "aboutAct", "showInfoAct", "showExifAct", "showHistogramMenuAct", "showFullscreenAct", "frameColorAct"}},
        {{"Other"}, {"zoomIn", "zoomOut", "zoomActualSize", "magnifierLock"}},
        {{"HDRAlgorithmBrowser"},
         {"zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "toStart", "toCenter", "select"}},
        {{"GeometryPainter"},
         {"selectPrevious", "selectNext", "displayNone", "displaySelected", "displayAll", "moveLeft", "moveRight",
          "moveUp", "moveDown", "deleteSelected"}},
        {{"StencilPainter"},
         {"selectPrevious", "selectNext", "moveLeft", "moveRight", "moveUp", "moveDown", "zoomIn", "zoomOut",
          "enableStencils", "newStencil", "deleteSelected", "sizePlus", "sizeMinus"}},
        {{"RawModule"}, {"zoomIn", "zoomOut"}},
    };
    CShortcutSettings settings(kProgramFolder + QStringLiteral("/settings/shortcuts.ini"));
    QMap<QString, QString> mainWindow;  // sequence -> command, Menu and Other share the main window
    for (const auto& [groups, keys] : windows) {
        const QString group = groups.first();
        settings.setGroup(group);
        const bool isMainWindow = group == QLatin1String("Menu") || group == QLatin1String("Other");
        QMap<QString, QString> own;
        QMap<QString, QString>& seen = isMainWindow ? mainWindow : own;
        for (const QString& key : keys) {
            const QKeySequence sequence = settings.keySequence(key, 0);
            EXPECT_FALSE(sequence.isEmpty()) << group.toStdString() << "/" << key.toStdString();
            const QString text = sequence.toString(QKeySequence::PortableText);
            if (sequence.isEmpty())
                continue;
            EXPECT_FALSE(seen.contains(text)) << group.toStdString() << "/" << key.toStdString() << " and "
                                              << seen.value(text).toStdString() << " share " << text.toStdString();
            seen.insert(text, key);
        }
    }
    // The paint tool bar's group exists, though no key of it is read.
    QSettings ini(kProgramFolder + QStringLiteral("/settings/shortcuts.ini"), QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("PaintToolBar")) ||
                readText(kProgramFolder + QStringLiteral("/settings/shortcuts.ini")).contains(QStringLiteral("[PaintToolBar]")));
}

} // namespace
