// The translation files against the code: every text the sources hand to tr()
// (collected by lupdate over the tree, plus the keys the code translates through
// tables) has a German and an English translation in the installed files, the
// files carry the program data, and every supported locale finds a usable file.
//
// When this fails after new texts arrived: cmake --build build --target
// tk_update_translations, then translate the new (unfinished) entries in
// resources/translations/hdrkelvanis_de_DE.ts and hdrkelvanis_en_GB.ts.

#include "app/program_state.h"
#include "tests/resources/visible_text.h"

#include <QDomDocument>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSourceRoot = QString::fromUtf8(TK_SOURCE_ROOT);
const QString kTranslations = (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"));

struct SText {
    QString context;
    QString source;
    bool plural = false;
};

std::vector<SText> readTs(const QString& path)
{
    std::vector<SText> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString context;
    SText current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message")) {
            current = SText{context, QString(), xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
            texts.push_back(current);
        }
    }
    return texts;
}

// The texts of the code as lupdate collects them now, with the table keys.
std::vector<SText> collectTexts()
{
    QTemporaryDir dir;
    const QString ts = dir.path() + QStringLiteral("/collected.ts");
    // The documents translate through Tr(context, text), which reads like translate().
    QStringList arguments = {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                             QStringLiteral("-tr-function-alias"), QStringLiteral("translate+=Tr"),
                             QStringLiteral("-recursive")};
    for (const char* folder : {"app", "gui", "io", "chain", "document", "engine", "platform", "resources/translations"})
        arguments << kSourceRoot + QLatin1Char('/') + QLatin1String(folder);
    arguments << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    lupdate.setWorkingDirectory(kSourceRoot);
    lupdate.start(QString::fromUtf8(TK_LUPDATE), arguments);
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        return {};
    return readTs(ts);
}

class TranslationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_texts = new std::vector<SText>(collectTexts()); }
    static void TearDownTestSuite()
    {
        delete s_texts;
        s_texts = nullptr;
    }
    static std::vector<SText>* s_texts;
};
std::vector<SText>* TranslationsTest::s_texts = nullptr;

TEST_F(TranslationsTest, EveryTextOfTheCodeIsTranslatedInGermanAndEnglish)
{
    ASSERT_GT(s_texts->size(), 200u) << "lupdate collected too few texts";
    for (const char* locale : {"de_DE", "en_GB"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(locale)), kTranslations))
            << locale;
        QStringList missing;
        for (const SText& text : *s_texts) {
            const QByteArray context = text.context.toUtf8();
            const QByteArray source = text.source.toUtf8();
            if (translator.translate(context.constData(), source.constData(), nullptr, text.plural ? 1 : -1).isEmpty())
                missing << text.context + QStringLiteral(" / ") + text.source;
        }
        EXPECT_TRUE(missing.isEmpty()) << locale << " lacks " << missing.size() << " texts:\n"
                                       << missing.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TranslationsTest, EveryTextOfTheOperatorCataloguesIsTranslated)
{
    // The catalogues' names, tool tips, range labels and styles are translated in
    // the context the catalogue loaders use: the catalogue's file name.
    const struct {
        const char* path;
        const char* context;
        int least;
    } catalogues[] = {{"/gui/postprocessing/PPOperators.xml", "PPOperators.xml", 100},
                      {"/gui/settings/HDROperators.xml", "HDROperators.xml", 30}};
    for (const auto& catalogue : catalogues) {
        QFile file(kSourceRoot + QLatin1String(catalogue.path));
        QDomDocument document;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file)) << catalogue.path;
        QStringList texts;
        std::function<void(const QDomElement&)> collect = [&](const QDomElement& element) {
            for (const char* attribute : {"name", "tooltip", "low", "high", "style"}) {
                const QString value = element.attribute(QLatin1String(attribute));
                if (!value.trimmed().isEmpty() && !texts.contains(value))
                    texts << value;
            }
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
                collect(child);
        };
        collect(document.documentElement());
        ASSERT_GT(texts.size(), catalogue.least) << catalogue.path;
        for (const char* locale : {"de_DE", "en_GB"}) {
            QTranslator translator;
            ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(locale)), kTranslations));
            QStringList missing;
            for (const QString& text : texts)
                if (translator.translate(catalogue.context, text.toUtf8().constData()).isEmpty())
                    missing << text;
            EXPECT_TRUE(missing.isEmpty()) << locale << " lacks " << missing.size() << " texts of "
                                           << catalogue.context << ":\n"
                                           << missing.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(TranslationsTest, EveryKeyOfTheCodeReadsAsTextInBothLanguages)
{
    // A key (not a German text) that the code hands to tr() is never shown as it
    // stands: both files turn it into a text, not into itself or another key.
    int keys = 0;
    for (const char* locale : {"de_DE", "en_GB"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(locale)), kTranslations));
        QStringList unreadable;
        keys = 0;
        for (const SText& text : *s_texts) {
            if (!VisibleText::LooksLikeKey(text.source))
                continue;
            ++keys;
            const QString shown = translator.translate(text.context.toUtf8().constData(), text.source.toUtf8().constData(),
                                                       nullptr, text.plural ? 1 : -1);
            if (!VisibleText::IsRealText(shown))
                unreadable << text.context + QStringLiteral(" / ") + text.source + QStringLiteral(" -> ") + shown;
        }
        EXPECT_TRUE(unreadable.isEmpty()) << locale << ": " << unreadable.size() << " keys read as keys:\n"
                                          << unreadable.join(QLatin1Char('\n')).toStdString();
    }
    // The catalogue's help texts alone are 203 keys.
    EXPECT_GT(keys, 203);
}

TEST_F(TranslationsTest, EveryProgressTitleIsCollectedAndTranslated)
{
    QStringList titles;
    for (const SText& text : *s_texts)
        if (text.context == QLatin1String("ProgressWindowTitle"))
            titles << text.source;
    const struct {
        const char* key;
        const char* german;
        const char* english;
    } rows[] = {{"Projekt speichern", "Projekt speichern", "Saving project"},
                {"Projekt laden", "Projekt laden", "Loading project"},
                {"Undo recovery", "Undo-Daten wiederherstellen", "Recovering undo data"},
                {"Undo-Daten bereinigen", "Undo-Daten bereinigen", "Cleaning up undo data"},
                {"Bild speichern", "Bild speichern", "Saving picture"}};
    QTranslator german, english;
    ASSERT_TRUE(german.load(QStringLiteral("hdrkelvanis_de_DE"), kTranslations));
    ASSERT_TRUE(english.load(QStringLiteral("hdrkelvanis_en_GB"), kTranslations));
    for (const auto& row : rows) {
        EXPECT_TRUE(titles.contains(QLatin1String(row.key))) << row.key << " is not collected for translation";
        EXPECT_EQ(german.translate("ProgressWindowTitle", row.key), QString::fromUtf8(row.german)) << row.key;
        EXPECT_EQ(english.translate("ProgressWindowTitle", row.key), QString::fromUtf8(row.english)) << row.key;
    }
    for (const QString& title : titles)
        for (QTranslator* translator : {&german, &english})
            EXPECT_TRUE(VisibleText::IsRealText(translator->translate("ProgressWindowTitle", title.toUtf8().constData())))
                << title.toStdString();
}

TEST_F(TranslationsTest, TheGermanProgramNamesItsWindowsAndSettingsInGerman)
{
    // Source texts in English or in a mix of languages read German in the German
    // program; the English program keeps its own words.
    const struct {
        const char* context;
        const char* key;
        const char* german;
        const char* english;
    } rows[] = {{"HDRMainWindow", "Timeline Window", "Zeitleiste", "Timeline"},
                {"HDRMainWindow", "Timeline", "Zeitleiste", "Timeline"},
                {"HDRMainWindow", "Addon Information", "Addon-Information", "Add-on information"},
                {"HDRMainWindow", "Addon Informationen", "Addon-Informationen", "Add-on information"},
                {"HDROptionsWindow", "Previewgröße", "Vorschaugröße", "Preview size"},
                {"HDROptionsWindow", "Groupbox Previewgröße", "Vorschaugröße", "Preview size"},
                {"HDRPostProcessingDockWidget", "Post-Processing Filter", "Nachbearbeitungsfilter",
                 "Post-processing filters"},
                // A hand-over is refused while the batch window is open, finished or not.
                {"App", "Der Ladevorgang konnte nicht während des Batch ausgeführt werden.",
                 "Solange das Fenster der Stapelverarbeitung geöffnet ist, kann kein Bild geladen werden.",
                 "No picture can be loaded while the batch processing window is open."}};
    QTranslator german, english;
    ASSERT_TRUE(german.load(QStringLiteral("hdrkelvanis_de_DE"), kTranslations));
    ASSERT_TRUE(english.load(QStringLiteral("hdrkelvanis_en_GB"), kTranslations));
    for (const auto& row : rows) {
        EXPECT_EQ(german.translate(row.context, row.key), QString::fromUtf8(row.german)) << row.key;
        EXPECT_EQ(english.translate(row.context, row.key), QString::fromUtf8(row.english)) << row.key;
    }
}

TEST_F(TranslationsTest, FilesCarryTheProgramData)
{
    const struct {
        const char* context;
        const char* key;
        const char* german;
        const char* english;
    } rows[] = {
        {"Program", "VERSION_NAME TAVRIN", "Tavrin Kelvanis", "Tavrin Kelvanis"},
        {"Program", "V3.21.02375", "V3.21.02375", "V3.21.02375"},
        {"HDRMainWindow", "Raw Adjust Window", "RAW-Anpassung", "RAW adjustment"},
        {"HDRMainWindow", "Compare Window", "Vergleichsfenster", "Compare window"},
        {"HDRMainWindow", "Datei", "Datei", "File"},
        {"HDRPostProcessingDockWidget", "Blendmode Negativ Multiplizieren", "Negativ multiplizieren", "Screen"},
    };
    QTranslator german, english;
    ASSERT_TRUE(german.load(QStringLiteral("hdrkelvanis_de_DE"), kTranslations));
    ASSERT_TRUE(english.load(QStringLiteral("hdrkelvanis_en_GB"), kTranslations));
    for (const auto& row : rows) {
        EXPECT_EQ(german.translate(row.context, row.key), QString::fromUtf8(row.german)) << row.key;
        EXPECT_EQ(english.translate(row.context, row.key), QString::fromUtf8(row.english)) << row.key;
    }
    // Texts with data: the start page names its picture and the homepage, the
    // about window credits the icon set under its licence.
    for (QTranslator* translator : {&german, &english}) {
        const QString start = translator->translate("HDRMainWindow", "Tavrin Kelvanis Start");
        EXPECT_TRUE(start.contains(QLatin1String("startup.png")));
        EXPECT_TRUE(start.contains(QLatin1String("CODE_HOMEPAGEURL")));
        EXPECT_TRUE(translator->translate("HDRAboutWindow", "About License Liste").contains(QLatin1String("CC BY 3.0")));
        EXPECT_TRUE(translator->translate("HDRMainWindow", "Homepage URL").contains(QLatin1String("CODE_HOMEPAGEURL")));
        EXPECT_TRUE(translator->translate("HDRMainWindow", "HomepageURL TAVRIN NORMAL").startsWith(QLatin1String("https://")));
        EXPECT_FALSE(translator->translate("Program", "TAVRIN VERSION_NORMAL").isEmpty());
    }
    // The program translates a placeholder into the tool tip of the radar.
    EXPECT_TRUE(english.translate("HDRPostProcessingDockWidget", "tooltip Radar groupBox").contains(QLatin1String("%1")));
}

TEST_F(TranslationsTest, EverySupportedLocaleFindsAUsableTranslation)
{
    // German and British English have their own files; American English reads its
    // copy of the British one and the other locales fall back to English.
    const struct {
        const char* locale;
        const char* quit;
    } rows[] = {{"de_DE", "Beenden"}, {"en_GB", "Quit"}, {"en_US", "Quit"},
                {"fr_FR", "Quit"},    {"it_IT", "Quit"}, {"es_ES", "Quit"}};
    for (const auto& row : rows) {
        EXPECT_TRUE(CProgramState::isTranslationAvailable(QLatin1String(row.locale), kTranslations + QLatin1Char('/')))
            << row.locale;
        QTranslator translator;
        ASSERT_TRUE(translator.load(CProgramState::translationFile(QLatin1String(row.locale)), kTranslations));
        EXPECT_EQ(translator.translate("HDRMainWindow", "Beenden"), QLatin1String(row.quit)) << row.locale;
    }
}

} // namespace
