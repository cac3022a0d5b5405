// The colour styles: the placeholder resolver with the fixed tables and the free
// style's scaling, stylecode.ini, the application style sheet under every style,
// and the main window's style menu and style choice.

#include "app/main_window.h"
#include "app/style_resolver.h"
#include "app/window_seams.h"
#include "engine/core/mp_engine.h"
#include "tests/app/temp_home.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace App;

namespace {

// The code is zero-based while the menu counts from one: fixedStyle(3) is style 4 and
// fixedStyle(6) is style 7. Colour and rounding come from the program's own tables, so a table
// change moves the expected texts below.
SStyleState fixedStyle(int code) { return SStyleState{code, FixedStyleColor(code), FixedStyleRound(code)}; }

// The free style has no table entry, so the caller supplies the base colour from which the
// resolver scales the others. The rounding flag decides the radius: 6px when true and 1px when
// false, as the default base colour test shows.
SStyleState freeStyle(int color, bool round = true) { return SStyleState{kFreeStyleCode, color, round}; }

// Returns the embedded sheet with its placeholders unresolved, or an empty string if the resource
// can't be opened; UsesTheGivenPlaceholdersOnly turns that into a failure through its size check.
QString sheetText()
{
    // Latin-1 maps each byte to one character, so a byte outside ASCII survives as a code of 128
    // or more, which the ASCII check further down can detect.
    QFile file(QStringLiteral(":/styles/style.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The bare name is a prefix of the suffixed ones. Replacing it first would turn
// #STYLE_BACKGROUND+1 into #1e170e+1, so the text mixes both forms, with suffixed ones before and
// after the bare name.
TEST(StyleResolver, SuffixedPlaceholdersAreNeverTakenForTheBareName)
{
    // Style 7, every background step and the text family.
    const QString text = QStringLiteral("#STYLE_BACKGROUND+1 #STYLE_BACKGROUND+3 #STYLE_BACKGROUND #STYLE_TEXTCOLOR-1 "
                                        "#STYLE_TEXTCOLOR");
    // One step is 0x10 per channel here: background 1e170e becomes 2e271e at +1 and 4e473e at +3,
    // and text e1d7cf becomes d1c7bf at -1.
    EXPECT_EQ(ResolveStyle(text, kStyleAll, fixedStyle(6)),
              QStringLiteral("#2e271e #4e473e #1e170e #d1c7bf #e1d7cf"));
    // Style 4 has a radius of 2px. The -3 step must stop at 0px, not go negative.
    EXPECT_EQ(ResolveStyle(QStringLiteral("STYLE_BORDERRADIUS-3 STYLE_BORDERRADIUS+1 STYLE_BORDERRADIUS"), kStyleAll,
                           fixedStyle(3)),
              QStringLiteral("0px 6px 2px"));
}

TEST(StyleResolver, MaskSelectsGroupsAndTheEngineColours)
{
    // A marker colour that the styles used here don't produce. If it is still there after a
    // partial resolve, the resolver did not write to the engine.
    MP_UI_SetBackgroundColor(0x123456);
    const QString text = QStringLiteral("#STYLE_BACKGROUND #STYLE_BORDERCOLOR STYLE_BORDERRADIUS #STYLE_SELECTCOLOR "
                                        "#STYLE_TEXTCOLOR #STYLE_MAINCOLOR #STYLE_BOXCOLOR STYLE_PROBARTEXTCOL");
    // 0x0B: background, border colour and radius only; the engine is left alone.
    EXPECT_EQ(ResolveStyle(text, 0x0B, fixedStyle(0)),
              QStringLiteral("#2e2e2e #0f0f0f 5px #STYLE_SELECTCOLOR #STYLE_TEXTCOLOR #STYLE_MAINCOLOR #STYLE_BOXCOLOR "
                             "STYLE_PROBARTEXTCOL"));
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x123456);
    // 0x8B is 0x0B plus bit 0x80, and only the select colour is resolved in addition. Placeholders
    // of groups outside the mask must stay in the text untouched.
    EXPECT_EQ(ResolveStyle(text, 0x8B, fixedStyle(0)),
              QStringLiteral("#2e2e2e #0f0f0f 5px #5fbf5f #STYLE_TEXTCOLOR #STYLE_MAINCOLOR #STYLE_BOXCOLOR "
                             "STYLE_PROBARTEXTCOL"));
    SEngineStyleColors engine;
    // With the full mask the engine colours are set as well, both in the engine and in the
    // optional output struct. The engine's background, 9e9e9e, is a different colour from the
    // sheet's 8e8e8e.
    EXPECT_EQ(ResolveStyle(text, kStyleAll, fixedStyle(3), &engine),
              QStringLiteral("#8e8e8e #4f4f4f 2px #7fff7f #272727 #cfcfcf #cecece 212121"));
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x9E9E9E);
    EXPECT_EQ(engine.line, 0x5F5F5F);
    EXPECT_FLOAT_EQ(engine.colorFactor, 0.22f);
    // A text without placeholders passes unchanged; an unknown code is style 1.
    EXPECT_EQ(ResolveStyle(QStringLiteral("QLabel { color: red; }"), kStyleAll, fixedStyle(2)),
              QStringLiteral("QLabel { color: red; }"));
    // The 0 in the state's colour field has no effect here: the colour comes from the table of
    // style 1, not from the state.
    EXPECT_EQ(ResolveStyle(QStringLiteral("#STYLE_MAINCOLOR"), kStyleAll, SStyleState{42, 0, true}),
              QStringLiteral("#8f8f9f"));
}

TEST(StyleResolver, FreeStyleFromTheDefaultBaseColour)
{
    // 0x5D564F: grey level 86, the dark scheme.
    SEngineStyleColors engine;
    const QString text = QStringLiteral("#STYLE_BACKGROUND #STYLE_BACKGROUND+4 #STYLE_BACKGROUND+9 #STYLE_BORDERCOLOR "
                                        "#STYLE_BOXCOLOR #STYLE_MAINCOLOR #STYLE_TEXTCOLOR-9 #STYLE_TEXTCOLOR "
                                        "STYLE_BORDERRADIUS STYLE_PROBARTEXTCOL #STYLE_SELECTCOLOR");
    // The channels of the base, 93, 86 and 79, are scaled and cut to whole numbers. The bare
    // background fits a factor of 0.2: 18.6, 17.2 and 15.8 become 12110f. Each step adds 0.2, so
    // +4 gives the base itself and +9 gives twice the base, baac9e.
    EXPECT_EQ(ResolveStyle(text, kStyleAll, freeStyle(0x5D564F), &engine),
              QStringLiteral("#12110f #5d564f #baac9e #201e1b #2e2b27 #6f675e #818181 #ffffff 6px f1e7df #57af57"));
    // Half the base colour: 46.5, 43 and 39.5 are cut to 2e2b27. The struct and the engine must
    // receive the same value.
    EXPECT_EQ(engine.background, 0x2E2B27);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x2E2B27);
    EXPECT_EQ(ResolveStyle(QStringLiteral("STYLE_BORDERRADIUS-2 STYLE_BORDERRADIUS"), kStyleAll,
                           freeStyle(0x5D564F, false)),
              QStringLiteral("0px 1px"));
}

// The grey level is compared with 128, and the two greys below sit on either side of that limit.
// The bright scheme scales the background by 0.8, 128 to 102 (0x66); the dark one by 0.2, 127 to
// 25 (0x19).
TEST(StyleResolver, FreeStyleSchemeFollowsTheGreyLevel)
{
    const QString text = QStringLiteral("STYLE_PROBARTEXTCOL #STYLE_BACKGROUND");
    // Grey level 128 is bright, 127 dark.
    EXPECT_EQ(ResolveStyle(text, kStyleAll, freeStyle(0x808080)), QStringLiteral("212121 #666666"));
    EXPECT_EQ(ResolveStyle(text, kStyleAll, freeStyle(0x7F7F7F)), QStringLiteral("f1e7df #191919"));
    // Black stays black everywhere, text included.
    EXPECT_EQ(ResolveStyle(QStringLiteral("#STYLE_BACKGROUND+9 #STYLE_TEXTCOLOR+2 #STYLE_MAINCOLOR+5"), kStyleAll,
                           freeStyle(0x000000)),
              QStringLiteral("#000000 #000000 #000000"));
    // A small red channel keeps its leading zero: base 0x14285A, engine background 0a142d.
    ResolveStyle(QString(), kStyleAll, freeStyle(0x14285A));
    // The resolved text is dropped, since the call is made for the engine colour it sets. The
    // channels 20, 40 and 90 are halved to 10, 20 and 45, and the first of them needs only one hex
    // digit.
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x0A142D);
}

TEST(StyleResolver, ScaledColourTextIsSixLowercaseDigits)
{
    // Products are cut, not rounded: 93 * 1.3 = 120.9 gives 120, which is 78. Results are also
    // held within 0 to 255, so a factor of 2 leaves white at ffffff and a negative factor gives
    // 000000.
    const struct {
        int r, g, b;
        float f;
        const char* hex;
    } cases[] = {{0, 0, 5, 1.0f, "000005"},   {255, 255, 255, 2.0f, "ffffff"}, {93, 86, 79, 1.3f, "786f66"},
                 {171, 205, 239, 1.0f, "abcdef"}, {10, 20, 30, 0.0f, "000000"}, {100, 100, 100, -1.0f, "000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaledColorHex(c.r, c.g, c.b, c.f), QLatin1String(c.hex)) << c.hex;
}

TEST(StyleCodeFile, DefaultsRoundTripAndMissingKeys)
{
    CTempHome home;
    // These defaults need a home without a stored style, so they are read before the first write.
    // 6116943 is 0x5D564F, the base colour of the free style tests.
    EXPECT_EQ(ReadStyleCode(), 99);
    EXPECT_EQ(ReadStyleColor(), 6116943);
    EXPECT_TRUE(ReadStyleBorder());
    WriteStyleCode(5, 0x6F5F5F, false);
    {
        // Reading the raw text pins the stored format: the colour is a decimal number, not hex.
        // The block ends this QSettings object before the file is removed below.
        QSettings ini(StyleCodeIniPath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("stylecode")).toString(), QStringLiteral("5"));
        EXPECT_EQ(ini.value(QStringLiteral("stylecolor")).toString(), QString::number(0x6F5F5F));
    }
    EXPECT_EQ(ReadStyleCode(), 5);
    EXPECT_EQ(ReadStyleColor(), 0x6F5F5F);
    EXPECT_FALSE(ReadStyleBorder());
    // A file without the keys reads 0, 0 and false.
    QFile::remove(StyleCodeIniPath());
    QFile empty(StyleCodeIniPath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("[General]\nother=1\n");
    // Closing flushes the text to disk; the reads below open the file on their own and could
    // otherwise find it empty.
    empty.close();
    EXPECT_EQ(ReadStyleCode(), 0);
    EXPECT_EQ(ReadStyleColor(), 0);
    EXPECT_FALSE(ReadStyleBorder());
}

TEST(StyleSheet, UsesTheGivenPlaceholdersOnly)
{
    const QString sheet = sheetText();
    ASSERT_GT(sheet.size(), 10000);
    QSet<QString> used;
    // The optional suffix belongs to the match, so STYLE_BACKGROUND+4 is collected as one name and
    // the bare name only where it stands alone.
    auto it = QRegularExpression(QStringLiteral("STYLE_[A-Z]+(?:[+-][0-9])?")).globalMatch(sheet);
    while (it.hasNext())
        used.insert(it.next().captured(0));
    const QSet<QString> expected = {
        "STYLE_BACKGROUND+9", "STYLE_BACKGROUND+6", "STYLE_BACKGROUND+5", "STYLE_BACKGROUND+4", "STYLE_BACKGROUND+3",
        "STYLE_BACKGROUND+2", "STYLE_BACKGROUND+1", "STYLE_BACKGROUND", "STYLE_BORDERCOLOR+3", "STYLE_BORDERCOLOR+1",
        "STYLE_BORDERCOLOR", "STYLE_BOXCOLOR+1", "STYLE_BOXCOLOR-1", "STYLE_BOXCOLOR", "STYLE_BORDERRADIUS-3",
        "STYLE_BORDERRADIUS-2", "STYLE_BORDERRADIUS-1", "STYLE_BORDERRADIUS+1", "STYLE_BORDERRADIUS",
        "STYLE_TEXTCOLOR-4", "STYLE_TEXTCOLOR-1", "STYLE_TEXTCOLOR+1", "STYLE_TEXTCOLOR", "STYLE_MAINCOLOR-2",
        "STYLE_MAINCOLOR-1", "STYLE_MAINCOLOR+1", "STYLE_MAINCOLOR+2", "STYLE_MAINCOLOR+3", "STYLE_MAINCOLOR",
        "STYLE_PROBARTEXTCOL"};
    // Equality works in both directions: a new placeholder in the sheet fails, and so does a
    // listed one the sheet no longer uses. Change the list together with the sheet.
    EXPECT_EQ(used, expected);
    // Plain ASCII: the program converts it to 8-bit text before setting it.
    for (QChar c : sheet)
        ASSERT_LT(c.unicode(), 128);
}

// Warnings Qt prints while it parses a style sheet.
QStringList g_styleWarnings;
// A Qt message handler is a plain function without a context argument, hence the global list. It
// records messages of every type, so even a debug message during styling fails the test.
void collectWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_styleWarnings << message;
}

TEST(StyleSheet, ParsesUnderEveryStyleAndColoursEveryWidgetKind)
{
    const QString sheet = sheetText();
    // The seven fixed styles, then a dark and a bright free style, so both scaling schemes meet
    // the whole sheet.
    std::vector<SStyleState> styles;
    for (int code = 0; code <= 6; ++code)
        styles.push_back(fixedStyle(code));
    styles.push_back(freeStyle(0x5D564F));
    styles.push_back(freeStyle(0xC8D0E0, false));  // a bright free style
    for (const SStyleState& style : styles) {
        const QString resolved = ResolveStyle(sheet, kStyleAll, style);
        // The colour check that follows matches a # after a space, line break or colon unless six
        // hex digits come next. An id selector standing alone, such as #name, would match too, so
        // in the sheet it has to be attached to its type name.
        EXPECT_FALSE(resolved.contains(QLatin1String("STYLE_"))) << style.iCode;
        // Every colour is a complete six-digit colour.
        EXPECT_FALSE(resolved.contains(QRegularExpression(QStringLiteral("(?<=[\\s:])#[0-9a-f]{0,5}(?![0-9a-f])")))) << style.iCode;

        // The window is on the stack and becomes the owner of the widgets through the layouts,
        // setCentralWidget and addToolBar, so each style starts with fresh widgets and nothing is
        // deleted by hand.
        QMainWindow window;
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        auto* group = new QGroupBox(QStringLiteral("Gruppe"));
        group->setCheckable(true);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(new QLabel(QStringLiteral("Text")));
        inner->addWidget(new QCheckBox(QStringLiteral("Auswahl")));
        inner->addWidget(new QPushButton(QStringLiteral("Knopf")));
        layout->addWidget(group);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        layout->addWidget(combo);
        layout->addWidget(new QSpinBox);
        layout->addWidget(new QDoubleSpinBox);
        layout->addWidget(new QSlider(Qt::Horizontal));
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QTextEdit);
        auto* progress = new QProgressBar;
        // A value above the minimum makes the bar draw its filled part, so the rules for it are
        // used as well.
        progress->setValue(40);
        layout->addWidget(progress);
        auto* list = new QListWidget;
        list->addItem(QStringLiteral("eins"));
        layout->addWidget(list);
        auto* tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("options_programm_tab"));
        tabs->addTab(new QWidget, QStringLiteral("Programm"));
        layout->addWidget(tabs);
        layout->addWidget(new QScrollBar(Qt::Vertical));
        window.setCentralWidget(central);
        auto* bar = new QToolBar;
        bar->addAction(QStringLiteral("Werkzeug"));
        window.addToolBar(bar);
        window.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"));

        g_styleWarnings.clear();
        // The handler is in place only while the sheet is set, polished and drawn. No assertion
        // that could leave the test stands before the previous handler is restored, so it can't
        // stay installed.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        window.setStyleSheet(resolved);
        window.resize(500, 700);
        // The window is never shown, so polishing is requested explicitly; grab then renders it
        // off screen.
        window.ensurePolished();
        const QImage picture = window.grab().toImage();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_styleWarnings.isEmpty()) << style.iCode << ": " << g_styleWarnings.join(" | ").toStdString();
        EXPECT_FALSE(picture.isNull());
        // The sheet's background reaches the widgets: the label's area shows the
        // style's group-box colours, not the platform's default grey.
        const QColor expectedBackground(QLatin1Char('#') +
                                        ResolveStyle(QStringLiteral("STYLE_BACKGROUND"), kStyleBackground, style));
        // The expected colour is resolved from the placeholder without its #, which is why the #
        // is put in front of the result. Both sides are compared as #rrggbb text.
        EXPECT_EQ(central->palette().color(QPalette::Window).name(), expectedBackground.name()) << style.iCode;
    }
}

class StyleMainWindowTest : public ::testing::Test {
protected:
    // The engine has to run before a window is built, because styling the window writes the
    // background colour into it. Each test's window is a local variable and is gone before
    // TearDown stops the engine.
    void SetUp() override { MP_UI_Init("/nonexistent/", 2); }
    void TearDown() override
    {
        // Assigning a default-constructed struct drops whatever a test has put into the shared
        // seams, so it can't reach the next test.
        App::WindowSeams() = App::SWindowSeams();
        MP_UI_Exit();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives
    // every window a test creates.
    CTempHome m_home;
};

TEST_F(StyleMainWindowTest, FirstStartShowsTheFreeStyleAndPickingAStyleStoresItsColour)
{
    HDRMainWindow window(-1, QString(), QString());
    EXPECT_EQ(window.m_iStyleCode, 99);
    EXPECT_EQ(window.m_iStyleColor, 0x5D564F);
    EXPECT_TRUE(window.styleSheetFreeAct->isChecked());
    // Only the closing bracket is checked, because the style name inside depends on the language.
    EXPECT_TRUE(window.styleMenu->title().endsWith(QLatin1String(")")));
    EXPECT_FALSE(window.styleSheet().isEmpty());
    EXPECT_FALSE(window.styleSheet().contains(QLatin1String("STYLE_")));
    // The start page is drawn in the engine's background colour of the style.
    EXPECT_TRUE(window.m_strBackPageHtml.contains(QLatin1String("bgcolor=\"#2e2b27\""))) << window.m_strBackPageHtml.toStdString();
    EXPECT_TRUE(window.m_strBackPageHtml.contains(QLatin1String("tavrinback.png")));

    window.styleSheet4Act->trigger();
    // Entry 4 has code 3. Its fixed colour and its square border replace the free style's values
    // in the window and in the stored file.
    EXPECT_EQ(window.m_iStyleCode, 3);
    EXPECT_EQ(window.m_iStyleColor, 0xBFBFBF);
    EXPECT_FALSE(window.m_bStyleBorder);
    EXPECT_TRUE(window.styleSheet4Act->isChecked());
    EXPECT_FALSE(window.styleSheetFreeAct->isChecked());
    EXPECT_EQ(App::ReadStyleCode(), 3);
    EXPECT_EQ(App::ReadStyleColor(), 0xBFBFBF);
    EXPECT_TRUE(window.styleSheet().contains(QLatin1String("#8e8e8e")));
    // The sheet carries the style's background, 8e8e8e, but the start page uses the engine's,
    // 9e9e9e. Both have to follow a style change, as does the submenu's separate sheet.
    EXPECT_TRUE(window.m_strBackPageHtml.contains(QLatin1String("#9e9e9e")));
    EXPECT_TRUE(window.sendResultImageToMenu->styleSheet().contains(QLatin1String("#bebebe")));

    // Picking the active style again rewrites the file but changes nothing else.
    window.setStyleSheet(QStringLiteral("QWidget {}"));
    {
        // The block matters: the QSettings destructor writes the changes out before the next
        // trigger reads the file.
        QSettings ini(App::StyleCodeIniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("styleborder"), false);
        ini.remove(QStringLiteral("stylecolor"));  // reads 0: the stored style is not the active one
    }
    window.styleSheet4Act->trigger();
    EXPECT_EQ(App::ReadStyleColor(), 0xBFBFBF) << "the file is rewritten";
    // A marker sheet. The trigger before this may have replaced the earlier one, so it is set
    // again; now stored and active style agree, and the marker must survive the next trigger.
    window.setStyleSheet(QStringLiteral("QWidget {}"));
    window.styleSheet4Act->trigger();
    EXPECT_EQ(window.styleSheet(), QStringLiteral("QWidget {}")) << "re-styled although nothing changed";
}

TEST_F(StyleMainWindowTest, StoredStyleIsRestoredAtTheNextStart)
{
    // Written before the window exists, since the constructor reads the stored style. Code 6 must
    // come back as entry 7 with that style's background, 1e170e.
    App::WriteStyleCode(6, 0x6F675F, true);
    HDRMainWindow window(-1, QString(), QString());
    EXPECT_EQ(window.m_iStyleCode, 6);
    EXPECT_TRUE(window.styleSheet7Act->isChecked());
    EXPECT_TRUE(window.styleSheet().contains(QLatin1String("#1e170e")));
    // Without a style window the free style keeps the stored colour and flag.
    window.styleSheetFreeAct->trigger();
    // Triggering the free entry must not leave the tick there while code 6 stays active, or the
    // menu would disagree with the style in use.
    EXPECT_EQ(window.m_iStyleCode, 6);
    EXPECT_TRUE(window.styleSheet7Act->isChecked());
}

} // namespace
