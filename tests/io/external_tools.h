#pragma once
// Real programs the export tests check their files with: ffmpeg and ffprobe for the
// movie, a headless chromium for the web page, poppler's tools for printed PDFs.
// scripts/install-deps.sh installs them; a test that needs one fails without it.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

inline QString ExternalTool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

struct BrowserRun {
    bool finished = false;
    QStringList consoleLines; // what the page's script wrote or threw
    QString log;
};

// Loads page in a headless browser of width x height, lets its script run for
// budgetMs of virtual time and writes a screenshot.
inline BrowserRun RunHeadlessBrowser(const QString& browser, const QString& page, const QString& screenshot,
                                     int width, int height, int budgetMs)
{
    BrowserRun run;
    QTemporaryDir profile;
    QProcess p;
    p.start(browser, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                      "--user-data-dir=" + profile.path(), QString("--window-size=%1,%2").arg(width).arg(height),
                      QString("--virtual-time-budget=%1").arg(budgetMs), "--screenshot=" + screenshot,
                      "--enable-logging=stderr", "--v=0", QUrl::fromLocalFile(page).toString()});
    run.finished = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    run.log = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : run.log.split('\n'))
        if (line.contains("CONSOLE"))
            run.consoleLines << line;
    return run;
}
