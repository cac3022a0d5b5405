/*
 * Tells the desktop and the product family where the running program is. The project file type
 * goes through the desktop registry class, which reports problems in a message box; the family
 * entry is an INI file below the home folder. Both derive their paths from the running executable,
 * and the family entry can also be written for a program file given by the caller.
 */
#include "app/registration.h"

#include "app/program_info.h"
#include "platform/desktop/file_type_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace App {

QString ProductFamilyFilePath()
{
    return QDir::homePath() + QStringLiteral("/Kelvanis Series/Tavrin Kelvanis 3.ini");
}

} // namespace App

void registerProjectFileType()
{
    SFileTypeRegistration registration;
    registration.strIdentifier = QStringLiteral("Tavrin Kelvanis.Project");
    // No translation is installed yet at this point of start-up.
    registration.strDescription = QCoreApplication::translate("WindowsRegistryHelper", "Tavrin Kelvanis Projektdatei");
    registration.strExtension = QStringLiteral(".tavrinProject");
    registration.strProgramPath = QCoreApplication::applicationFilePath();
    registration.strProgramName = QFileInfo(registration.strProgramPath).fileName();
    // The callback opens a message box, so a QApplication must exist before this function is
    // called.
    CDesktopFileTypeRegistry registry([](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    });
    registry.registerFileType(registration);
}

void registerProductFamily()
{
    registerProductFamily(QCoreApplication::applicationFilePath());
}

// For "/opt/kelvanis/Tavrin.exe" this writes "/opt/kelvanis" as Path, "Tavrin" as Display_Name and
// the full file path as Application. Existing keys are overwritten, and other keys in the file
// stay.
void registerProductFamily(const QString& programFilePath)
{
    const QString path = App::ProductFamilyFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    const QFileInfo program(programFilePath);
    const QString folder = program.absolutePath();
    settings.setValue(QStringLiteral("Path"), folder);
    // The program registers itself, never whichever other program shares its folder.
    QString displayName = program.fileName();
    // Removes the text in either case, so "Tavrin.EXE" also becomes "Tavrin"; Application below
    // keeps the full file name.
    displayName.remove(QStringLiteral(".exe"), Qt::CaseInsensitive);
    settings.setValue(QStringLiteral("Display_Name"), displayName);
    settings.setValue(QStringLiteral("Application"), folder + u'/' + program.fileName());
    settings.setValue(QStringLiteral("Version_Family"), App::kVersionFamily);
    settings.setValue(QStringLiteral("Version_Version"), App::kProductVersion);
    settings.setValue(QStringLiteral("Version_Major"), App::kVersionMajor);
    settings.setValue(QStringLiteral("Version_Minor"), App::kVersionMinor);
    // There is no explicit sync: QSettings writes pending values when it is destroyed at the end
    // of this function.
    settings.setValue(QStringLiteral("Version_Build"), App::kVersionBuild);
}
