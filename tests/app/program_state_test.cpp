// Locale choice and language.ini.

#include "app/program_state.h"
#include "tests/app/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A compiled translation that names the program (usable) or not, made once by
// the toolkit's translation compiler from a small source file.
QByteArray TranslationFile(bool usable)
{
    // One cache slot per kind. Only a non-empty result counts as cached, so after a failed compile
    // the next call tries again.
    static QByteArray files[2];
    QByteArray& file = files[usable ? 1 : 0];
    if (!file.isEmpty())
        return file;
    QTemporaryDir folder;
    const QString source = folder.path() + QStringLiteral("/t.ts");
    const QString compiled = folder.path() + QStringLiteral("/t.qm");
    // The two kinds differ only in this source text. The translated text is the same in both, so a
    // check that tells them apart has to depend on the source string.
    WriteText(source, QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                 "<TS version=\"2.1\"><context><name>Program</name><message><source>") +
                          (usable ? "VERSION_NAME TAVRIN" : "SOMETHING ELSE") +
                          "</source><translation>Tavrin Kelvanis</translation></message></context></TS>\n");
    // This call blocks until the compiler has ended, so the file can be read straight away. A run
    // that makes no file shows up as an empty result.
    QProcess::execute(QString::fromUtf8(TK_LRELEASE), {QStringLiteral("-silent"), source, QStringLiteral("-qm"), compiled});
    QFile result(compiled);
    // The bytes are copied into the static slot here because the temporary folder is deleted when
    // the function returns.
    if (result.open(QIODevice::ReadOnly))
        file = result.readAll();
    return file;
}

// Every locale gets the same bytes and only the file name differs. The tests therefore tell the
// chosen language by m_strLocale, not by a translated text.
void InstallTranslations(const QString& folder, const QStringList& locales)
{
    for (const QString& locale : locales)
        WriteText(folder + QStringLiteral("/hdrkelvanis_") + locale + QStringLiteral(".qm"), TranslationFile(true));
}

// Gives an empty string when the file or the key is missing, which matches no expected locale.
QString StoredLocale(const CTempHome& home)
{
    return QSettings(home.userFolder() + QStringLiteral("language.ini"), QSettings::IniFormat)
        .value(QStringLiteral("locale"))
        .toString();
}

} // namespace

TEST(ProgramState, LocaleChoiceTable)
{
    struct Case {
        const char* name;
        const char* stored;        // language.ini value; nullptr: no file
        const char* system;        // system locale
        QStringList installed;     // usable translation files
        const char* expected;
    };
    const QStringList all = {"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES"};
    // A stored value outranks the system locale even when it is unsupported: nl_NL stored on a
    // de_DE system gives en_GB, not de_DE. In the row with fr_FR and de_DE installed, de_DE is
    // expected although fr_FR is written first, so the order of installing does not decide.
    const Case cases[] = {
        {"regional German", nullptr, "de_CH", all, "de_DE"},
        {"regional French", nullptr, "fr_BE", all, "fr_FR"},
        {"regional English", nullptr, "en_CA", all, "en_GB"},
        {"US English kept", nullptr, "en_US", all, "en_US"},
        {"unsupported system locale", nullptr, "nl_NL", all, "en_GB"},
        {"stored locale wins", "fr_FR", "de_DE", all, "fr_FR"},
        {"unsupported stored locale", "nl_NL", "de_DE", all, "en_GB"},
        {"missing translation: first installed", nullptr, "en_GB", {"fr_FR", "de_DE"}, "de_DE"},
        {"no translation at all", nullptr, "it_IT", {}, "it_IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own home: a language.ini left by the row before would count as a
        // stored choice.
        CTempHome home;
        QTemporaryDir translations;
        InstallTranslations(translations.path(), c.installed);
        if (c.stored) {
            QDir().mkpath(home.userFolder());
            // The temporary QSettings writes the file when it is destroyed at the end of this
            // statement, so the value is on disk before loadTranslation runs.
            QSettings(home.userFolder() + QStringLiteral("language.ini"), QSettings::IniFormat)
                .setValue(QStringLiteral("locale"), QString::fromLatin1(c.stored));
        }
        CProgramState* state = CProgramState::instance();
        // Both flags start as false so that the checks below prove loadTranslation switches them
        // on.
        state->m_bPreviewMode = false;
        state->m_bRealTimeMode = false;
        state->loadTranslation(QString::fromLatin1(c.system), translations.path() + u'/');
        EXPECT_EQ(state->m_strLocale, QString::fromLatin1(c.expected));
        // The file must hold the locale finally chosen, so a stored nl_NL is replaced by en_GB.
        EXPECT_EQ(StoredLocale(home), QString::fromLatin1(c.expected));
        EXPECT_TRUE(state->m_bPreviewMode);
        EXPECT_TRUE(state->m_bRealTimeMode);
        // With nothing installed the locale it_IT is still kept and stored, but the translator
        // stays empty.
        EXPECT_EQ(!state->m_translator.isEmpty(), !c.installed.isEmpty());
        CProgramState::release();
    }
}

TEST(ProgramState, UnusableTranslationCountsAsMissing)
{
    // Without this check a failed compile would make es_ES look missing too, and the cause would
    // be hard to see.
    ASSERT_FALSE(TranslationFile(true).isEmpty()) << "the translation compiler made no file";
    CTempHome home;
    QTemporaryDir translations;
    WriteText(translations.path() + QStringLiteral("/hdrkelvanis_en_GB.qm"), TranslationFile(false));
    InstallTranslations(translations.path(), {QStringLiteral("es_ES")});
    EXPECT_FALSE(CProgramState::isTranslationAvailable(QStringLiteral("en_GB"), translations.path()));
    EXPECT_TRUE(CProgramState::isTranslationAvailable(QStringLiteral("es_ES"), translations.path()));
    CProgramState::instance()->loadTranslation(QStringLiteral("en_GB"), translations.path());
    EXPECT_EQ(CProgramState::instance()->m_strLocale, QStringLiteral("es_ES"));
    CProgramState::release();
}

TEST(ProgramState, SetLocaleStoresOnlySupportedCodes)
{
    CTempHome home;
    CProgramState* state = CProgramState::instance();
    // Codes are compared with their case: de_de is refused although de_DE is supported.
    EXPECT_FALSE(CProgramState::isSupportedLocale(QStringLiteral("de_de")));
    state->setLocale(QStringLiteral("de_de"));
    EXPECT_FALSE(QFile::exists(home.userFolder() + QStringLiteral("language.ini")));
    state->setLocale(QStringLiteral("it_IT"));
    EXPECT_EQ(state->m_strLocale, QStringLiteral("it_IT"));
    // The whole text is compared, so any further key or section in the file would fail the test.
    EXPECT_EQ(ReadText(home.userFolder() + QStringLiteral("language.ini")),
              QStringLiteral("[General]\nlocale=it_IT\n"));
    CProgramState::release();
}

// Qt's own dialogs speak the program's language: the system's Qt translation of the
// chosen locale is loaded beside the program's own.
TEST(ProgramState, QtsOwnTextsFollowTheChosenLanguage)
{
    CTempHome home;
    QTemporaryDir translations;
    InstallTranslations(translations.path(), {QStringLiteral("de_DE"), QStringLiteral("en_GB"),
                                              QStringLiteral("fr_FR")});
    const struct {
        const char* system;
        const char* lookIn;
        const char* cancel;
    } cases[] = {
        {"de_DE", "Suchen in:", "Abbrechen"},
        {"de_AT", "Suchen in:", "Abbrechen"},
        {"fr_FR", "Voir dans :", "Annuler"},
        {"en_GB", "Look in:", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        // The rows share one home. Without this removal the de_DE stored by the first row would
        // outrank fr_FR in the third.
        QFile::remove(home.userFolder() + QStringLiteral("language.ini"));
        CProgramState* state = CProgramState::instance();
        state->loadTranslation(QString::fromLatin1(c.system), translations.path());
        QCoreApplication::installTranslator(&state->m_qtTranslator);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8(c.lookIn));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        // The application keeps only a pointer to this member of the state, so it is taken out
        // before the state is released.
        QCoreApplication::removeTranslator(&state->m_qtTranslator);
        CProgramState::release();
    }
}
