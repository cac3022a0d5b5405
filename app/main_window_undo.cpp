// The undo store of the main window: undo points are complete projects in numbered
// folders "temp<n>" of the per-user folder, each with a hover picture, a raw
// thumbnail and the time it was written. The timeline dock lists them; a saved
// project can carry them in its data folder and brings them back when it is opened.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "document/engine_bridge.h"
#include "document/project_file.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/timeline/timeline_dock.h"
#include "io/result_writer.h"
#include "platform/save_file.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The raw thumbnail of a point: 160 x 120 pixels RGB48, no header.
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
constexpr qint64 kThumbBytes = qint64(kThumbWidth) * kThumbHeight * 6;
// Highest folder number looked at in a project's data folder.
constexpr int kMaxUndoFolder = 49999;

void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

HDRTimelineDockWidget* timelineOf(QDockWidget* dock) { return qobject_cast<HDRTimelineDockWidget*>(dock); }

// Date and time in the text form the user's language writes them (day and month
// names of the locale, as the toolkit's default form once gave them).
QString nowText()
{
    const QLocale locale;
    return locale.toString(QDate::currentDate(), QStringLiteral("ddd MMM d yyyy")) + QStringLiteral(" - ") +
           locale.toString(QTime::currentTime(), QStringLiteral("HH:mm:ss"));
}

// Reads a small INI value from a file of a project from outside: a plain file of at
// most 64 KB, else the fallback.
QVariant readSmallIni(const QString& path, const QString& key, const QVariant& fallback)
{
    if (!Document::IsPlainFile(path) || QFileInfo(path).size() > 65536)
        return fallback;
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(key, fallback);
}

// True for a folder name the undo store writes: "temp" and the number of a point in
// the form it is written ("temp0", "temp12"; never "temp007" or "my templates").
// Closing deletes these only: everything else in the per-user folder is the user's.
bool isUndoFolderName(const QString& name)
{
    if (!name.startsWith(QLatin1String("temp")) || name.size() == 4 || name.size() > 4 + 9)
        return false;
    const QStringView digits = QStringView(name).mid(4);
    if (digits.front() == u'0' && digits.size() > 1)
        return false;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString HDRMainWindow::undoFolder(int n) const { return m_strUserDataPath + QStringLiteral("temp%1").arg(n); }

void HDRMainWindow::markProjectChanged()
{
    if (saveProjectAct)
        saveProjectAct->setEnabled(true);
    ++m_iChangeCount;
    if (m_iChangeCount > 2)
        if (HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock))
            timeline->deselectAll();
    updateWindowTitle();
}

void HDRMainWindow::setUndo()
{
    saveUndoPoint();
    cleanUndoStore(true);
}

bool HDRMainWindow::saveUndoPoint(bool beforeLoad)
{
    const Document::CProjectSaveRunning saving; // the whole point, thumbnail and stamp with it
    const bool wasChanged = saveProjectAct->isEnabled();
    const int undoSave = MP_UI_GetUndoSave();
    MP_UI_SetUndoSave(0);
    const int n = m_iUndoLevel + 1;
    const int changeCount = m_iChangeCount;
    m_iChangeCount = 2;
    m_bActualProjectUndo = true;
    const QString projectPath = m_strProjectPath;
    // A folder of this number from an earlier project is written over as a whole.
    Document::RemoveDir(undoFolder(n));
    m_strProjectPath = undoFolder(n) + QStringLiteral("/undo") + QLatin1String(Document::PROJECT_EXTENSION);
    const int compression = MP_UI_GetCompression();
    const int parallel = MP_UI_GetParallelExposures();
    MP_UI_SetCompression(1);
    MP_UI_SetParallelExposures(1);
    m_bUndoPointBeforeLoad = beforeLoad;
    writeProjectFile();
    m_bUndoPointBeforeLoad = false;
    MP_UI_SetCompression(compression);
    MP_UI_SetParallelExposures(parallel);
    saveProjectAct->setEnabled(wasChanged);
    if (!m_bLastProjectWriteOk) {
        // A point is listed only once its project is written whole: a half-written
        // one could never be loaded back. The write has said what failed; what it
        // left of the folder goes, and the store stays as it was.
        Document::RemoveDir(undoFolder(n));
        m_iChangeCount = changeCount;
        m_bActualProjectUndo = false;
        MP_UI_SetUndoSave(undoSave);
        m_strProjectPath = projectPath;
        updateWindowTitle();
        return false;
    }
    setUndoLevel(n);

    // The hover picture: what the view shows, fitted into the screen thumbnail and
    // centred on the interface background.
    int w = 0, h = 0;
    const RGB48* shown = getDisplayImageBuffer(w, h);
    int cw = 0, ch = 0;
    getScreenThumbnailSize(cw, ch);
    double fw = w, fh = h;
    while (fw > cw || fh > ch) {
        fw *= 0.9999;
        fh *= 0.9999;
    }
    const int sw = int(std::floor(fw + 0.5)), sh = int(std::floor(fh + 0.5));
    std::unique_ptr<RGB48[]> scaled(sw > 0 && sh > 0 ? new (std::nothrow) RGB48[size_t(sw) * sh] : nullptr);
    std::unique_ptr<RGB48[]> canvas(cw > 0 && ch > 0 ? new (std::nothrow) RGB48[size_t(cw) * ch] : nullptr);
    std::unique_ptr<RGB48[]> thumb(new (std::nothrow) RGB48[size_t(kThumbWidth) * kThumbHeight]);
    if (shown && scaled && canvas && thumb) {
        Document::ZoomPictureMT(sw, sh, w, h, shown, scaled.get());
        const int background = MP_UI_GetBackgroundColor();
        const RGB48 fill{uint16_t(((background >> 16) & 0xFF) * 256), uint16_t(((background >> 8) & 0xFF) * 256),
                         uint16_t((background & 0xFF) * 256)};
        std::fill(canvas.get(), canvas.get() + size_t(cw) * ch, fill);
        const int left = (cw - sw) / 2, top = (ch - sh) / 2;
        for (int y = 0; y < sh; ++y)
            std::copy(scaled.get() + size_t(y) * sw, scaled.get() + size_t(y + 1) * sw,
                      canvas.get() + size_t(y + top) * cw + left);
        SResultWrite request;
        request.strPath = undoFolder(n) + QStringLiteral("/undo.pn8");
        request.pBuffer = reinterpret_cast<const uint16_t*>(canvas.get());
        request.iWidth = cw;
        request.iHeight = ch;
        request.iJpegQuality = 98;
        saveImageBuffer(request);
        Document::ZoomPictureMT(kThumbWidth, kThumbHeight, cw, ch, canvas.get(), thumb.get());
        // The hover picture is a help, not part of the point: without it the point
        // shows no picture.
        SaveFile::Write(undoFolder(n) + QStringLiteral("/undo.dat"),
                        QByteArray::fromRawData(reinterpret_cast<const char*>(thumb.get()), kThumbBytes));
        if (HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock))
            timeline->addUndoPoint(reinterpret_cast<const uint16_t*>(thumb.get()), kThumbWidth, kThumbHeight, n,
                                   nowText(), true);
        QSettings stamp(undoFolder(n) + QStringLiteral("/datetime.ini"), QSettings::IniFormat);
        stamp.setValue(QStringLiteral("datetime"), nowText());
    }
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iUndoSaved"), 1);
    m_bActualProjectUndo = false;
    MP_UI_SetUndoSave(undoSave);
    m_strProjectPath = projectPath;
    updateWindowTitle();
    if (!timelineWindowAct->isChecked())
        timelineWindowAct->trigger();
    return true;
}

void HDRMainWindow::reportLoadStopped()
{
    QString why = m_strLastWriteFailure.isEmpty() ? Document::ProjectWriteFailure() : m_strLastWriteFailure;
    if (why.isEmpty())
        why = QCoreApplication::translate("CExposureSeries", "Eine Datei konnte nicht geschrieben werden");
    if (why.endsWith(QLatin1Char('.'))) // the sentence brings its own full stop
        why.chop(1);
    HDRProgressThread::report(9,
                              tr("Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: %1. Der ältere "
                                 "Undo-Punkt wurde deshalb nicht geladen.")
                                  .arg(why),
                              2, -1.0f);
}

void HDRMainWindow::loadUndoPoint(int n)
{
    const QString projectPath = m_strProjectPath;
    const bool wasChanged = saveProjectAct->isEnabled();
    const bool example = m_bExampleProject;
    const QString pointPath = undoFolder(n) + QStringLiteral("/undo") + QLatin1String(Document::PROJECT_EXTENSION);
    const int savePrompt = MP_UI_GetSavePrompt();
    MP_UI_SetSavePrompt(0);
    const int compression = MP_UI_GetCompression();
    MP_UI_SetCompression(1);
    const int level = m_iUndoLevel;
    HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock);
    const int lastIndex = timeline ? timeline->m_iLastIndex : -1;

    // A point whose files are missing, not regular or not of the sizes it states
    // would be refused only after the current project is gone: it is checked
    // first, and a point that fails leaves the current project as it is.
    const QString refusal = Document::CheckProjectFiles(pointPath);
    if (!refusal.isEmpty()) {
        MP_UI_SetCompression(compression);
        MP_UI_SetSavePrompt(savePrompt);
        logLine(QStringLiteral("Undo point refused: ") + refusal);
        QMessageBox box(QMessageBox::Warning, tr("Warnung"), tr("Projektdateien unvollständig."), QMessageBox::Ok,
                        this);
        box.setInformativeText(refusal);
        box.exec();
        return;
    }

    newProject();
    openProject(pointPath);

    if (timeline)
        timeline->m_iLastIndex = lastIndex;
    m_iUndoLevel = level;
    MP_UI_SetCompression(compression);
    MP_UI_SetSavePrompt(savePrompt);
    getUndoAct->setEnabled(true);
    saveProjectAct->setEnabled(wasChanged);
    // The point belongs to the project it was taken of: an example stays an example.
    m_bExampleProject = example;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iUndoLoaded"), 1);
    m_strProjectPath = projectPath;
    updateWindowTitle();
    if (timeline)
        timeline->updateTitle();
}

void HDRMainWindow::getUndo()
{
    if (m_iUndoLevel < 0)
        return;
    HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock);
    if (timeline)
        timeline->m_bLoadingUndoPoint = true;
    const int level = m_iUndoLevel;
    loadUndoPoint(level);
    if (timeline) {
        timeline->deleteUndoPoint(level);
    } else {
        Document::RemoveDir(undoFolder(level));
        setUndoLevel(level - 1);
    }
}

void HDRMainWindow::clearUndo()
{
    const QDir folder(m_strUserDataPath);
    const QStringList entries =
        folder.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(17, false);
        HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
        for (int i = 0; i < entries.size(); ++i) {
            if (isUndoFolderName(entries[i])) {
                const QString path = m_strUserDataPath + entries[i];
                Document::RemoveDir(path);
                logLine(QStringLiteral("removeDir: ") + path);
            }
            HDRProgressThread::setProgress(17, float(i + 1) / float(entries.size()));
        }
        if (HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock))
            timeline->clear();
    }
}

int HDRMainWindow::cleanUndoStore(bool askFirst)
{
    HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock);
    if (!timeline || !m_pOptionsWindow)
        return -1;
    const int maxLevels = m_pOptionsWindow->getMaxUndoLevels();
    const double minFree = m_pOptionsWindow->getUndoSafetyMemory();
    const int k = timeline->getUndoPointsToDelete(maxLevels, minFree);
    if (k < 1)
        return k;
    if (askFirst && m_pOptionsWindow->isSafetyQueryEnabled()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Undo-Speicherplatz"),
                          tr("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die "
                             "Undo-Punkte automatisch bereinigen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        box.exec();
        if (!box.isYesClicked())
            return 0;
    }
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(17, false);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
    timeline->removeOldUndoPoints(maxLevels, minFree, k);
    return 0;
}

void HDRMainWindow::storeUndoPointsInProject(const QString& dataFolder)
{
    // A write that fails stops the save: the project would say it has undo points it
    // does not have. A point of the store that cannot be read is left out with those
    // after it, so that one lost point never blocks every later save.
    const auto writeFailed = [](const QString& path, const QString& reason) {
        Document::MarkProjectWriteFailed();
        HDRProgressThread::report(9, tr("Dateifehler:") + QLatin1Char(' ') + path + QStringLiteral(": ") + reason, 2,
                                  0.001f);
    };
    int level = m_iUndoLevel;
    for (int i = 0; i <= m_iUndoLevel; ++i) {
        const QString source = undoFolder(i);
        const QString target = dataFolder + QStringLiteral("/temp%1").arg(i);
        logLine(QStringLiteral("copyDir: ") + source + QStringLiteral(" -> ") + target);
        Document::SCopyFailure failure;
        if (!Document::RemoveDir(target)) {
            writeFailed(target, Document::SystemReason(errno));
            return;
        }
        if (!Document::CopyDir(source, target, true, &failure)) {
            if (!failure.reading) {
                writeFailed(failure.path, failure.reason);
                return;
            }
            if (!Document::RemoveDir(target)) {
                writeFailed(target, Document::SystemReason(errno));
                return;
            }
            level = i - 1;
            const QString text = i == 0 ? tr("Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). "
                                             "Das Projekt enthält keinen Undo-Punkt.")
                                        : tr("Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). "
                                             "Das Projekt enthält die Undo-Punkte davor.");
            // The window waits, so that the user reads it.
            HDRProgressThread::report(9, text.arg(i + 1).arg(failure.path, failure.reason), 2, 0.75f);
            break;
        }
        HDRProgressThread::setProgress(9, 0.75f + 0.25f * float(i + 1) / float(m_iUndoLevel + 1));
    }
    for (int i = level + 1; i <= kMaxUndoFolder; ++i) {
        const QString stale = dataFolder + QStringLiteral("/temp%1").arg(i);
        if (!QFileInfo::exists(stale))
            break;
        logLine(QStringLiteral("removeDir: ") + stale);
        Document::RemoveDir(stale);
    }
    // Written as a file of its own, so that a failed write says why.
    const QString timeline = dataFolder + QStringLiteral("/timeline.ini");
    const QByteArray text = QByteArrayLiteral("[General]\nundolevel=") + QByteArray::number(level) + '\n';
    QString why;
    if (!SaveFile::Write(timeline, text, &why))
        writeFailed(timeline, why);
}

HDRMainWindow::SRecoveredUndoPoints HDRMainWindow::recoverUndoPoints(const QString& dataFolder)
{
    SRecoveredUndoPoints recovered;
    const QString list = dataFolder + QStringLiteral("/timeline.ini");
    if (!Document::IsPlainFile(list))
        return recovered;
    recovered.bCarried = true;
    // The level comes from outside: it counts only the numbered folders that are
    // really there, one after the other.
    int level = std::clamp(readSmallIni(list, QStringLiteral("undolevel"), -1).toInt(), -1, kMaxUndoFolder);
    for (int i = 0; i <= level; ++i) {
        if (!Document::IsPlainFolder(dataFolder + QStringLiteral("/temp%1").arg(i))) {
            level = i - 1;
            break;
        }
    }
    recovered.iLevel = level;
    if (level < 0)
        return recovered;
    // A stage of the open's own progress: a scope of its own could wait for
    // "Fortfahren" at its end while the project is still held.
    HDRProgressThread::registerStage(16, false);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo recovery")));
    HDRProgressThread::setProgress(16, 0.0f);
    recovered.points.resize(size_t(level + 1));
    for (int i = 0; i <= level; ++i) {
        const QString source = dataFolder + QStringLiteral("/temp%1").arg(i);
        const QString target = undoFolder(i);
        logLine(QStringLiteral("copyDir: ") + source + QStringLiteral(" -> ") + target);
        // A point is taken whole or not at all: one that cannot be copied is left
        // out with those after it (a step back must never reach a partial point),
        // and said so once the project is let go.
        Document::SCopyFailure failure;
        bool copied = false;
        // What of a partial copy could not be removed stays in the store: the user
        // is told where, and why.
        QString leftOver;
        if (!Document::RemoveDir(target))
            failure = {false, target, Document::SystemReason(errno)};
        else if (Document::CopyDir(source, target, true, &failure))
            copied = true;
        else if (!Document::RemoveDir(target)) {
            const QString reason = Document::SystemReason(errno);
            leftOver = QLatin1Char(' ') + tr("Die unvollständige Kopie %1 konnte nicht entfernt werden (%2).")
                                              .arg(target, reason);
        }
        if (!copied) {
            const QString what =
                failure.reading ? tr("Undo-Punkt %1 nicht geladen: %2 konnte nicht gelesen werden (%3).")
                                : tr("Undo-Punkt %1 nicht geladen: %2 konnte nicht geschrieben werden (%3).");
            const QString kept = i == 0 ? tr("Das nächste Speichern behält keinen Undo-Punkt.")
                                        : tr("Das nächste Speichern behält nur die Undo-Punkte davor.");
            recovered.strNotLoaded =
                what.arg(i + 1).arg(failure.path, failure.reason) + leftOver + QLatin1Char(' ') + kept;
            level = i - 1;
            recovered.iLevel = level;
            recovered.points.resize(size_t(i));
            break;
        }
        SRecoveredUndoPoints::SPoint& point = recovered.points[size_t(i)];
        const QString file = source + QStringLiteral("/undo.dat");
        // The thumbnail is raw pixels of a fixed size: anything else gives no picture.
        if (Document::IsPlainFile(file) && QFileInfo(file).size() == kThumbBytes) {
            point.thumbnail.resize(size_t(kThumbBytes / 2));
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) ||
                f.read(reinterpret_cast<char*>(point.thumbnail.data()), kThumbBytes) != kThumbBytes)
                point.thumbnail.clear();
        }
        point.strStamp =
            readSmallIni(source + QStringLiteral("/datetime.ini"), QStringLiteral("datetime"), QString()).toString();
        HDRProgressThread::setProgress(16, float(i + 1) / float(level + 1));
    }
    // Should the open's window wait for "Fortfahren" after the load, it says so again.
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt laden")));
    return recovered;
}

void HDRMainWindow::applyRecoveredUndoPoints(const SRecoveredUndoPoints& recovered)
{
    if (!recovered.bCarried)
        return;
    const int level = recovered.iLevel;
    setUndoLevel(level);
    if (level >= 0 && !timelineWindowAct->isChecked())
        timelineWindowAct->trigger();
    if (HDRTimelineDockWidget* timeline = timelineOf(m_pTimelineDock)) {
        timeline->clear();
        for (int j = 0; j <= level; ++j) {
            const SRecoveredUndoPoints::SPoint& point = recovered.points[size_t(j)];
            timeline->addUndoPoint(point.thumbnail.empty() ? nullptr : point.thumbnail.data(), kThumbWidth,
                                   kThumbHeight, j, point.strStamp, j == level);
        }
    }
    cleanUndoStore(false);
}
