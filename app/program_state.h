#pragma once
// The single program-state object: preview or full-size calculation, real-time
// recalculation on or off, and the language (locale, translator, language.ini).

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <atomic>

class CProgramState {
public:
    // Worker threads (batch, loaders) read the two switches while the GUI thread may
    // change them, so they are atomic.
    std::atomic<bool> m_bPreviewMode{true};
    std::atomic<bool> m_bRealTimeMode{true};
    QString m_strLocale;
    QTranslator m_translator;
    // Qt's own texts (file dialogs, standard buttons) in the same language, from the
    // system's Qt translations; empty when they are not installed.
    QTranslator m_qtTranslator;

    static CProgramState* instance();
    static void release();

    // The six supported locales in fallback order.
    static const QStringList& supportedLocales();
    static bool isSupportedLocale(const QString& locale);
    // A regional variant of a supported language becomes its main locale
    // (de_CH -> de_DE, en_CA -> en_GB, fr_BE -> fr_FR); others stay as they are.
    static QString mapRegionalLocale(const QString& systemLocale);
    // The translation of locale in folder loads and names the program.
    static bool isTranslationAvailable(const QString& locale, const QString& folder);
    bool isTranslationAvailable(const QString& locale) const;

    // Stores a supported locale in language.ini and m_strLocale; others are ignored.
    void setLocale(const QString& locale);

    // Resets the switches, chooses the locale (language.ini, else the system
    // locale) and loads its translation from the working folder's translations.
    void loadTranslation();
    // The same with the system locale and the translations folder given.
    void loadTranslation(const QString& systemLocale, const QString& translationsFolder);

    // File name stem of the translation files.
    static QString translationFile(const QString& locale);
    static QString languageIniPath();

private:
    CProgramState() = default;
    static bool isUsable(const QTranslator& translator);

    QString m_strTranslationsFolder;
};
