/*
 * Chooses the program's language, loads the matching translators and holds them with the two
 * calculation switches in one shared object. loadTranslation takes the locale from language.ini or
 * from the system, narrows it to a supported one, falls back to whichever translation is usable,
 * and passes the outcome to setLocale, which stores it for the next start. The translators are
 * loaded here but not installed into the application.
 */
#include "app/program_state.h"

#include "app/program_info.h"
#include "engine/core/mp_outside_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

#include <cstdio>

namespace {

CProgramState* s_pInstance = nullptr;

QString defaultTranslationsFolder()
{
    return QDir::currentPath() + QStringLiteral("/translations/");
}

} // namespace

// Creation takes no lock, so the first call has to be over before other threads ask for the
// object.
CProgramState* CProgramState::instance()
{
    if (!s_pInstance)
        s_pInstance = new CProgramState();
    return s_pInstance;
}

// Pointers from earlier instance() calls are dangling afterwards; a later instance() builds a new
// object with default switches and no translation.
void CProgramState::release()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

const QStringList& CProgramState::supportedLocales()
{
    static const QStringList locales = {QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("en_US"),
                                        QStringLiteral("fr_FR"), QStringLiteral("it_IT"), QStringLiteral("es_ES")};
    return locales;
}

bool CProgramState::isSupportedLocale(const QString& locale)
{
    // Case counts here, unlike in mapRegionalLocale: "DE_at" is mapped to "de_DE" and passes,
    // while "DE_de" matches no variant, stays as it is and is rejected.
    return supportedLocales().contains(locale, Qt::CaseSensitive);
}

QString CProgramState::mapRegionalLocale(const QString& systemLocale)
{
    struct Variant {
        const char* from;
        const char* to;
    };
    static const Variant variants[] = {
        {"de_AT", "de_DE"}, {"de_CH", "de_DE"}, {"de_LU", "de_DE"}, {"de_LI", "de_DE"}, {"en_AU", "en_GB"},
        {"en_BZ", "en_GB"}, {"en_CA", "en_GB"}, {"en_CB", "en_GB"}, {"en_IN", "en_GB"}, {"en_IE", "en_GB"},
        {"en_JM", "en_GB"}, {"en_NZ", "en_GB"}, {"en_PH", "en_GB"}, {"en_ZA", "en_GB"}, {"en_TT", "en_GB"},
        {"fr_BE", "fr_FR"}, {"fr_CA", "fr_FR"}, {"fr_LU", "fr_FR"}, {"fr_CH", "fr_FR"},
    };
    for (const Variant& variant : variants)
        if (systemLocale.compare(QLatin1String(variant.from), Qt::CaseInsensitive) == 0)
            return QLatin1String(variant.to);
    return systemLocale;
}

QString CProgramState::translationFile(const QString& locale)
{
    return QStringLiteral("hdrkelvanis_") + locale;
}

QString CProgramState::languageIniPath()
{
    // The name is appended without a separator, so UserDataPath() has to end with a slash.
    return App::UserDataPath() + QStringLiteral("language.ini");
}

bool CProgramState::isUsable(const QTranslator& translator)
{
    // A file can load and still lack the program's texts; translate() then returns an empty string
    // for this marker and the file is rejected.
    return !translator.isEmpty() && !translator.translate("Program", "VERSION_NAME TAVRIN").isEmpty();
}

bool CProgramState::isTranslationAvailable(const QString& locale, const QString& folder)
{
    // The probe uses its own translator, so the one in m_translator stays untouched.
    QTranslator scratch;
    return scratch.load(translationFile(locale), folder) && isUsable(scratch);
}

bool CProgramState::isTranslationAvailable(const QString& locale) const
{
    return isTranslationAvailable(locale, m_strTranslationsFolder.isEmpty() ? defaultTranslationsFolder()
                                                                            : m_strTranslationsFolder);
}

// Changes the stored choice only: m_translator keeps its language until loadTranslation runs
// again.
void CProgramState::setLocale(const QString& locale)
{
    if (!isSupportedLocale(locale))
        return;
    App::EnsureUserDataPath();
    // Something that is no regular file in the file's place (a pipe, a device, a
    // link loop) is left alone: the locale holds for this run only.
    if (MP_SettingsFileWritable(languageIniPath())) {
        QSettings settings(languageIniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("locale"), locale);
        settings.sync();
    }
    m_strLocale = locale;
}

void CProgramState::loadTranslation()
{
    loadTranslation(QLocale::system().name(), defaultTranslationsFolder());
}

void CProgramState::loadTranslation(const QString& systemLocale, const QString& translationsFolder)
{
    m_strTranslationsFolder = translationsFolder;
    m_bPreviewMode = true;
    m_bRealTimeMode = true;

    QString candidate;
    // An unreadable file is the same as none: the system locale decides.
    if (MP_SettingsFileReadable(languageIniPath())) {
        QSettings settings(languageIniPath(), QSettings::IniFormat);
        candidate = settings.value(QStringLiteral("locale")).toString();
    } else {
        candidate = mapRegionalLocale(systemLocale);
    }
    // A readable language.ini without a locale entry leaves candidate empty and ends here as well,
    // without asking the system locale. From the system, "fr_CA" has become "fr_FR", while "pt_BR"
    // came through unchanged and turns into "en_GB".
    if (!isSupportedLocale(candidate))
        candidate = QStringLiteral("en_GB");

    if (!m_translator.load(translationFile(candidate), translationsFolder) || !isUsable(m_translator)) {
        // The first usable locale in list order wins: if the en_GB file is missing and de_DE is
        // usable, the program runs in German. If none is usable, candidate keeps its value.
        for (const QString& locale : supportedLocales()) {
            if (isTranslationAvailable(locale, translationsFolder)) {
                candidate = locale;
                (void)m_translator.load(translationFile(candidate), translationsFolder);
                break;
            }
        }
    }
    (void)m_qtTranslator.load(QLocale(candidate), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    std::printf("Selected Locale: %s\n", candidate.toLocal8Bit().constData());
    std::fflush(stdout);
    // This also writes a fallback to language.ini, so the next start begins with that locale and
    // no longer with the system's.
    setLocale(candidate);
}
