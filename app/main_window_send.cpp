// Sending the result to the family's other applications and to the outside editors,
// the hand-back to the application that sent the pictures, the series crop command
// and the writers that the batch run, the series export and the job worker call.

#include "app/main_window.h"

#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/exchange_send.h"
#include "io/exchange_writers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <cstdio>

namespace {

// Converts to the local 8-bit encoding and flushes after the newline, so a process reading this
// output through a pipe gets the line at once rather than when the buffer fills.
void printLine(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Plain concatenation, so m_strUserDataPath must already end with a separator. Restoring and
// saving the target both take the path from here and so meet on the same file.
QString selectedExternalIni(const HDRMainWindow* window)
{
    return window->m_strUserDataPath + QStringLiteral("selectedexternal.ini");
}

// Adapts the writers' callback to the progress thread: they pass message, fraction, severity,
// while report takes the severity before the fraction. The lambda captures nothing, so it can
// outlive this call.
ResultReportFn stageFour()
{
    return [](const QString& message, float fraction, int severity) {
        HDRProgressThread::report(4, message, severity, fraction);
    };
}

} // namespace

// ---------------------------------------------------------------- family applications

void HDRMainWindow::findFamilyApplications()
{
    const Exchange::SFamilyApplications found = Exchange::FindFamilyApplications(m_strHomePath);
    // These two lists run in parallel: the row chosen in the send-to box indexes the names when
    // the choice is saved and the applications when a picture is sent. Keep both in the same order
    // as the box.
    m_listFamilyDisplayNames = found.displayNames;
    m_listFamilyApplications = found.applications;
}

void HDRMainWindow::restoreSelectedSendToTarget()
{
    if (!m_pSendToComboBox)
        return;
    if (!MP_SettingsFileReadable(selectedExternalIni(this)))
        return;
    QSettings settings(selectedExternalIni(this), QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("Selected")))
        return;
    // The choice is stored as a display name, not a row, so it still fits when the list of found
    // applications changes. Without a match the box keeps its current row.
    const QString name = settings.value(QStringLiteral("Selected")).toString();
    for (int i = 0; i < m_pSendToComboBox->count(); ++i)
        if (m_pSendToComboBox->itemText(i) == name)
            m_pSendToComboBox->setCurrentIndex(i);
}

void HDRMainWindow::saveSelectedSendToTarget()
{
    if (!m_pSendToComboBox || m_listFamilyDisplayNames.isEmpty())
        return;
    const int index = m_pSendToComboBox->currentIndex();
    // currentIndex is -1 for an empty box, and the box may hold more rows than the list, so both
    // ends are checked before at() is used.
    if (index < 0 || index >= m_listFamilyDisplayNames.size())
        return;
    if (!MP_SettingsFileWritable(selectedExternalIni(this)))
        return;
    QSettings settings(selectedExternalIni(this), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Selected"), m_listFamilyDisplayNames.at(index));
}

void HDRMainWindow::SelectedKelvanisComboBoxChanged(int index)
{
    (void)index;
    saveSelectedSendToTarget();
}

// ---------------------------------------------------------------- sending

QString HDRMainWindow::externalEditorPathOrAsk()
{
    if (!m_pOptionsWindow)
        return QString();
    QString path = m_pOptionsWindow->getExternalEditorPath();
    if (!path.isEmpty())
        return path;
    // The options' program chooser for the selected editor slot.
    const int slot = m_pOptionsWindow->externalEditorIndex();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Programm auswählen"), QString(),
                                                        tr("Programme") + QStringLiteral(" (*)"));
    // The slot must be one of the four editor fields, 0 to 3. The text is set before applyClicked,
    // which is what makes the options take it over.
    if (!chosen.isEmpty() && slot >= 0 && slot < 4 && m_pOptionsWindow->m_pExternalEditorEdits[slot]) {
        m_pOptionsWindow->m_pExternalEditorEdits[slot]->setText(chosen);
        m_pOptionsWindow->applyClicked();
    }
    // Read back from the options instead of returning the chosen text, so the caller gets what the
    // options really hold; after a cancelled dialog that is normally still empty, and the caller
    // stops.
    return m_pOptionsWindow->getExternalEditorPath();
}

void HDRMainWindow::sendResultImageTo()
{
    // Sending needs a result.
    if (!m_pExposureSeries || m_pExposureSeries->GetExposureCount() == 0 || !m_pOptionsWindow)
        return;
    const QString editor = externalEditorPathOrAsk();
    if (editor.isEmpty())
        return;
    saveResultImageAndSendTo(editor, m_pOptionsWindow->isExportToOriginalPath(),
                             Exchange::ExportExtension(m_pOptionsWindow->getExportFormatIndex()));
}

// Takes the program from the family list rather than the editor slots. There is no check for a
// result here because saveResultImageAndSendTo makes it.
void HDRMainWindow::sendResultImageToKelvanis()
{
    if (!m_pSendToComboBox || !m_pOptionsWindow)
        return;
    const int index = m_pSendToComboBox->currentIndex();
    if (index < 0 || index >= m_listFamilyApplications.size())
        return;
    saveResultImageAndSendTo(m_listFamilyApplications.at(index), m_pOptionsWindow->isExportToOriginalPath(),
                             Exchange::ExportExtension(m_pOptionsWindow->getExportFormatIndex()));
}

// Selects the slot in the options and then takes the common path, so the choice stays in place
// after sending. Buttons count from 1 and slots from 0: No1 is slot 0, No4 is slot 3.
void HDRMainWindow::sendResultImageToNo1()
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->setExternalEditorIndex(0);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo2()
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->setExternalEditorIndex(1);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo3()
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->setExternalEditorIndex(2);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo4()
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->setExternalEditorIndex(3);
    sendResultImageTo();
}

void HDRMainWindow::saveResultImageAndSendTo(QString program, bool inSourceFolder, QString extension)
{
    if (!m_pExposureSeries || m_pExposureSeries->GetExposureCount() == 0)
        return;
    QString base = m_pExposureSeries->GetDefaultOutputName(100);
    if (base.isEmpty())
        base = tr("MyImage");
    QString folder;
    if (inSourceFolder) {
        QString source = m_strSourcePath;
        // Without a recorded source path, the file path of the series' master picture decides the
        // folder.
        if (source.isEmpty() && m_pExposureSeries->m_pMaster)
            source = m_pExposureSeries->m_pMaster->GetFilePath();
        folder = Exchange::SourceFolderOf(source);
        printLine(QStringLiteral("MasterPath: ") + folder);
        // Only an export beside the originals gets the prefix and suffix from the options; in the
        // export folder the name stays plain.
        base = Exchange::ExportBaseName(base, m_pOptionsWindow ? m_pOptionsWindow->getExportPrefix() : QString(),
                                        m_pOptionsWindow ? m_pOptionsWindow->getExportSuffix() : QString(), true);
        printLine(QStringLiteral("MasterName: ") + base);
    } else {
        // A folder of this user only: the shared temporary folder is not trusted.
        QString why;
        // An override folder wins over the default one. Either helper signals failure by an empty
        // folder and gives the reason in why, which the warning then shows.
        folder = m_strExportFolderOverride.isEmpty() ? Exchange::ExportFolder(&why)
                                                     : Exchange::PrepareExportFolder(m_strExportFolderOverride, &why);
        if (folder.isEmpty()) {
            HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                              tr("Der Exportordner kann nicht verwendet werden:") + QStringLiteral("\r\n\r\n") + why,
                              QString(), tr("Ok"));
            box.exec();
            return;
        }
        // Runs after the empty check, so it never gets an empty path, and before the new picture
        // is written, so that one cannot be swept away with older exports.
        Exchange::CleanExportFolder(folder);
    }
    // Joined without a separator or dot: the folder must end with its separator and the extension
    // must bring its own dot.
    const QString file = folder + base + extension;
    if (QFile::exists(file))
        QFile::remove(file);
    saveResultImage(file, true);
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iImagesExported"), 1);
    // Started only after saveResultImage has returned, since the program is given nothing but the
    // file's path.
    startDetachedProgram(program, {QDir::toNativeSeparators(file)});
}

void HDRMainWindow::startDetachedProgram(QString program, QStringList arguments)
{
    Exchange::StartDetachedProgram(program, arguments);
}

// ---------------------------------------------------------------- hand-back

void HDRMainWindow::setImportApplication(QString name)
{
    // Kept even when the dock does not exist yet, because returnToImportApplication later derives
    // the editor slot from this name.
    m_strImportApplication = name;
    if (m_pPostProcessingDockWidget)
        App::callMethod(m_pPostProcessingDockWidget, "showExportButtons(QString)", Q_ARG(QString, name));
    printLine(QStringLiteral("Set ImportApplication: ") + name);
}

void HDRMainWindow::returnToImportApplication()
{
    // A negative slot means the name belongs to no known host; then nothing is sent and the
    // project stays open.
    const int editor = Exchange::ExternalEditorForHost(m_strImportApplication);
    if (editor < 0)
        return;
    // Preview mode is left before sending. Toggling the button keeps its checked state in step
    // with the mode; the direct call serves when there is no checkable button.
    if (CProgramState::instance()->m_bPreviewMode) {
        HDRImagePreview* view = App::previewOf(m_pImagePreview);
        if (view && view->m_pPreviewModeButton && view->m_pPreviewModeButton->isCheckable())
            view->m_pPreviewModeButton->toggle();
        else
            previewModeToggled(false);
    }
    if (m_pOptionsWindow)
        m_pOptionsWindow->setExternalEditorIndex(editor);
    sendResultImageTo();
    // The save prompt is switched off only around newProject and then put back to its former
    // value. Sending has to come first, because it needs the current series.
    const int prompt = MP_UI_GetSavePrompt();
    MP_UI_SetSavePrompt(0);
    newProject();
    MP_UI_SetSavePrompt(prompt);
}

// ---------------------------------------------------------------- crop command

void HDRMainWindow::OnImageCrop()
{
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iOriginalImageCropOpened"), 1);
    SCropData crop;
    // An unset callback or a false return ends the command before any progress is shown; the
    // opening was counted already.
    if (!m_fnRunCropWindowSeries || !m_fnRunCropWindowSeries(crop))
        return;
    // A local object, so it lives until the function ends and also covers geometryClicked.
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(24, false);
    HDRProgressThread::setTitle(tr("Bilddaten werden zugeschnitten"));
    HDRProgressThread::setProgress(24, 0.0f);
    HDRProgressThread::setProgress(24, 0.01f);
    CropExposureSeriesFromCropData(&crop);
    // The values are fixed marks, not measurements: 0.01 before the crop begins, 0.5 once it has
    // returned.
    HDRProgressThread::setProgress(24, 0.5f);
    HDRProgressThread::setProgress(24, 1.0f);
    geometryClicked();
}

// ---------------------------------------------------------------- writers

void HDRMainWindow::saveImage32(QString strPath, int iWidth, int iHeight, FIBITMAP* pFloatBitmap)
{
    (void)iWidth;
    (void)iHeight;
    // The writer gets only the bitmap, so the width and height passed in have no effect on the
    // file.
    SaveImage32(strPath, pFloatBitmap, stageFour());
}

void HDRMainWindow::saveImage16WithMetadata(QString strPath, const RGB48* pBuffer, const quint16* pWeightMap,
                                            const qint16* pManualWeightMap, int iWidth, int iHeight,
                                            int iExposureIndex, const QString& strMasterFile)
{
    // The casts reinterpret the pixels without copying, so RGB48 must consist of packed 16-bit
    // samples with no padding.
    SaveImage16WithMetadata(strPath, reinterpret_cast<const uint16_t*>(pBuffer), pWeightMap,
                            reinterpret_cast<const int16_t*>(pManualWeightMap), iWidth, iHeight, iExposureIndex,
                            strMasterFile, stageFour());
}

void HDRMainWindow::saveBufferAsJpeg(QString strPath, const RGB48* pBuffer, int iJpegFlags, int iWidth, int iHeight)
{
    // Unlike the two writers above, this one gets no progress callback.
    SaveBufferAsJpeg(strPath, reinterpret_cast<const uint16_t*>(pBuffer), iJpegFlags, iWidth, iHeight);
}
