#pragma once
// Registration of a document type for the current user on a freedesktop desktop:
// a shared-mime-info package (the type, its description and its file-name glob),
// a desktop entry for the program (how it opens such a file) and, unless another
// program already is the default for the type, the default-application entry in
// mimeapps.list. Everything goes below the user's XDG data and config folders,
// so no administrator rights are needed. Files are rewritten only when their
// content changes; then the desktop's caches are refreshed in the background.

#include <QString>

#include <functional>

struct SFileTypeRegistration {
    QString strIdentifier;   // programmatic identifier, e.g. "Tavrin Kelvanis.Project"
    QString strDescription;  // shown by file managers
    QString strExtension;    // with its dot, e.g. ".tavrinProject"
    QString strProgramPath;  // the program started for such a file
    QString strProgramName;  // display name of the program
    QString strIcon;         // icon name or path; empty for none
};

class CDesktopFileTypeRegistry {
public:
    // Reports a failed write: title and text of a warning.
    using WarningFunction = std::function<void(const QString& title, const QString& text)>;

    explicit CDesktopFileTypeRegistry(WarningFunction warn = {});

    // Writes the three entries in order; the first failure is reported once and
    // ends the registration. A default already held by another program is kept.
    bool registerFileType(const SFileTypeRegistration& registration);

    // "application/x-" and the identifier reduced to lower-case letters, digits and '-'.
    static QString mimeTypeName(const QString& identifier);
    // File name (without folder) of the desktop entry and of the mime package.
    static QString desktopFileName(const QString& identifier);
    static QString mimePackageFileName(const QString& identifier);

    static QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
    static QString configHome(); // $XDG_CONFIG_HOME or ~/.config

    // Texts of the two files, as written.
    static QByteArray mimePackageText(const SFileTypeRegistration& registration);
    static QByteArray desktopEntryText(const SFileTypeRegistration& registration);

private:
    // Writes text to path unless it already holds it; *changed tells which.
    bool writeIfChanged(const QString& path, const QByteArray& text, bool* changed);
    bool setDefaultApplication(const QString& mimeType, const QString& desktopFile, bool* changed);
    void warnWriteFailed(const QString& path);

    WarningFunction m_warn;
};
