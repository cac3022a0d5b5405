/*
 * Maps an application name to an editor slot and starts that editor on a freshly exported file.
 * The checks run before the costly work: slot, options window and callback first, then the program
 * path, and only then the export, so no file is written when there is no editor to open it.
 */
#include "gui/postprocessing/editor_handback.h"

#include "gui/preferences/options_window.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

int PP_EditorSlotForApplication(const QString& application)
{
    if (application == QLatin1String("Photoshop"))
        return 1;
    if (application == QLatin1String("Lightroom"))
        return 2;
    if (application == QLatin1String("Photoshop Elements"))
        return 3;
    return -1;
}

QString PP_ExportExtension(int formatIndex)
{
    switch (formatIndex) {
    case 0: return QStringLiteral(".tif");
    case 1: return QStringLiteral(".jpg");
    default: return QStringLiteral(".tiff");
    }
}

bool PP_ReturnToImportApplication(const QString& application,
                                  const std::function<QString(const QString& extension)>& exportResult)
{
    const int slot = PP_EditorSlotForApplication(application);
    if (slot < 0 || !g_pOptionsWindow || !exportResult)
        return false;
    // The path query takes no slot and answers for the selected one, so the selection has to come
    // first. It is not put back when a later step fails.
    g_pOptionsWindow->setExternalEditorIndex(slot);
    // Empty unless the slot names an executable regular file.
    const QString program = g_pOptionsWindow->getExternalEditorPath();
    if (program.isEmpty())
        return false;
    const QString file = exportResult(PP_ExportExtension(g_pOptionsWindow->getExportFormatIndex()));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    // The file is one argument of its own: no shell ever reads it.
    return QProcess::startDetached(QDir::toNativeSeparators(program), {QDir::toNativeSeparators(file)});
}
