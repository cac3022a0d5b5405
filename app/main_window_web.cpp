// The main window's contact with the maker's web server: the versions file with the
// update message and the news, the fingerprint of the welcome page, the homepage
// and the update page, and the link file of the installation. Everything runs on the
// GUI thread through the event loop; an unreachable server changes nothing and
// says nothing.

#include "app/main_window.h"
#include "app/program_state.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/kit_host.h"
#include "gui/preferences/hdr_statistic.h"
#include "io/version_check.h"
#include "platform/program_info.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include <cstdio>

namespace {

// Prints the text as an argument of "%s" and not as the format itself, because a logged address or
// path may contain percent signs such as "%20". The bytes are in the local 8-bit encoding.
void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The product part of the lookup in the versions file and of the update message. Both halves go
// through the translator, so the loaded translation decides the text. Without one the source
// strings stand for themselves and give "VERSION_NAME TAVRIN TAVRIN VERSION_NORMAL", so these
// literals must stay in step with the translation files.
QString versionKeyPrefix()
{
    return QCoreApplication::translate("Program", "VERSION_NAME TAVRIN") + QStringLiteral(" ") +
           QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL");
}

const char* kBoxStyle = "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:90px; min-height: 25px}";

} // namespace

// Fills the caption suffix and the two page addresses. voskarLogo(), homepage() and updatePage()
// use the addresses, so this has to run before one of them can be triggered.
void HDRMainWindow::readLinkSettings()
{
    // Cleared first, so that a missing file or an empty caption leaves no suffix from an earlier
    // call.
    m_strCaptionSuffix.clear();
    // The path hangs on the working directory, not on the program folder: started from elsewhere,
    // the program looks for the file there.
    const QString linkFile = QDir::currentPath() + QStringLiteral("/settings/link_tavrin.ini");
    if (QFileInfo(linkFile).isFile()) {
        const QString caption =
            QSettings(linkFile, QSettings::IniFormat).value(QStringLiteral("captiontext")).toString();
        if (!caption.isEmpty())
            m_strCaptionSuffix = QStringLiteral(" - ") + caption;
    }
    // The addresses come from the translation. Without a matching entry, tr() returns the key text
    // itself, which is no web address.
    m_strHomepageURL = tr("HomepageURL TAVRIN NORMAL");
    m_strUpdatePageURL = tr("UpdatepageURL TAVRIN NORMAL");
}

QUrl HDRMainWindow::webServerAddress() const
{
    return WebCheck::serverAddress(m_strUserDataPath, Program::ProgramFolder());
}

void HDRMainWindow::startWelcomeDownload()
{
    m_pWelcomeDownloader =
        new FileDownloader(WebCheck::welcomeUrl(webServerAddress(), CProgramState::instance()->m_strLocale), this);
    connect(m_pWelcomeDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedWelcomeText);
}

void HDRMainWindow::startVersionDownload()
{
    // Emptied before the request, so that the text of an earlier download cannot be taken for the
    // answer to this one.
    m_strVersionText.clear();
    const QUrl url = WebCheck::versionsUrl(webServerAddress());
    m_pVersionDownloader = new FileDownloader(url, this);
    logLine(QStringLiteral("Starting Download: ") + url.toString());
    connect(m_pVersionDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedVersionText);
}

// The actions are used without a check and must exist before this call; only the logo button may
// be missing. A second call would connect everything twice, and one click would then open a page
// twice.
void HDRMainWindow::connectWebCommands()
{
    if (logoButton)
        connect(logoButton, &QPushButton::clicked, this, &HDRMainWindow::voskarLogo);
    connect(homepageAct, &QAction::triggered, this, &HDRMainWindow::homepage);
    connect(updatePageAct, &QAction::triggered, this, &HDRMainWindow::updatePage);
    connect(printResultImageAct, &QAction::triggered, this, &HDRMainWindow::printResultImage);
}

// Evaluates the versions file rather than the download: a usable answer is first written to
// versiondownload.ini and then read back, so that a fresh answer and the file of an earlier run
// take the same path.
void HDRMainWindow::getDownloadedVersionText()
{
    const QString prefix = versionKeyPrefix();
    const QString path = m_strUserDataPath + QStringLiteral("versiondownload.ini");
    // An answer that comes later than two seconds after start-up is not stored. At 2500 ms, for
    // example, m_strVersionText stays empty, yet the code below still evaluates the file already
    // there and may show its message.
    if (MP_GetElapsedMs(m_dStartupDoneTicks) > 2000.0) {
        logLine(QStringLiteral("VersionText skipped (2000ms elapsed)"));
    } else if (m_pVersionDownloader && !m_pVersionDownloader->failed()) {
        m_strVersionText = QString::fromUtf8(m_pVersionDownloader->downloadedData());
        logLine(QStringLiteral("Writing File: ") + path);
        WebCheck::storeVersionsFile(path, m_strVersionText);
    }
    // A failed download keeps the file of an earlier run: it is evaluated as it is.
    m_strUpdateMessage.clear();
    m_strNewsText.clear();
    WebCheck::SVersionInfo info;
    if (QFileInfo(path).isFile())
        info = WebCheck::readVersionsFile(path, prefix, CProgramState::instance()->m_strLocale);
    m_strNewsText = info.news;
    // The casts make both numbers match %lld whatever integer types they are declared with.
    std::printf("|%s| act: %lld - dwn: %lld\n", prefix.toLocal8Bit().constData(),
                static_cast<long long>(WebCheck::kOwnVersion), static_cast<long long>(info.number()));
    std::fflush(stdout);
    m_strUpdateMessage =
        WebCheck::updateMessage(prefix, info, tr("Eine neue Version ist verfügbar"), tr("Zum Download bitte den Link anklicken"));
    if (!m_strUpdateMessage.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Update-Information"), m_strUpdateMessage, QString(),
                          tr("Ok"));
        box.setObjectName(QStringLiteral("updateInformation"));
        // Rich text, because the message asks the user to click a link in it.
        box.setTextFormat(Qt::RichText);
        box.setStyleSheet(QLatin1String(kBoxStyle));
        box.exec();
    }
    // The icon follows the same test as voskarLogo(): with news a click shows them, without news
    // it opens the homepage. The two must be changed together. As exec() above blocks, the icon
    // changes only after the update box is closed.
    if (logoButton)
        logoButton->setIcon(GUI::ThemeIcon(m_strNewsText.isEmpty() ? QStringLiteral("Voskar")
                                                                   : QStringLiteral("VoskarNews")));
}

// Shows nothing itself: it decides whether the fingerprint of the arrived page replaces the stored
// one in welcome.ini.
void HDRMainWindow::getDownloadedWelcomeText()
{
    // Without a name, findChild() gives the first check box it meets in the welcome window; a
    // second one added there could be taken instead. No window or no box counts as unchecked. A
    // checked box lifts both the time limit and the hash comparison.
    const auto* check = m_pWelcomeWindow ? m_pWelcomeWindow->findChild<QCheckBox*>() : nullptr;
    const bool showAlways = check && check->isChecked();
    if (!showAlways && MP_GetElapsedMs(m_dStartupDoneTicks) > 2000.0) {
        logLine(QStringLiteral("Welcome Window skipped (2000ms elapsed)"));
        return;
    }
    // A page that did not arrive is no new page.
    if (!m_pWelcomeDownloader || m_pWelcomeDownloader->failed())
        return;
    const QString hash = WebCheck::welcomeHash(QString::fromUtf8(m_pWelcomeDownloader->downloadedData()));
    const QString welcomeIni = m_strUserDataPath + QStringLiteral("welcome.ini");
    if (!MP_SettingsFileWritable(welcomeIni))
        return; // something that is no regular file in its place is left alone
    QSettings settings(welcomeIni, QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("Hash")).toString();
    // With nothing stored yet, the comparison is against an empty text, so the first real
    // fingerprint counts as new and is written. With the box checked, an identical one is written
    // again.
    if (showAlways || hash != stored)
        settings.setValue(QStringLiteral("Hash"), hash);
    else
        logLine(QStringLiteral("Welcome Window skipped (hash identical)"));
}

void HDRMainWindow::voskarLogo()
{
    // Opens the address as it was read, without the pageUrl() step and the statistic entry that
    // homepage() has.
    if (m_strNewsText.isEmpty()) {
        QDesktopServices::openUrl(QUrl(m_strHomepageURL));
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Neuigkeiten"), m_strNewsText, QString(), tr("Ok"));
    box.setObjectName(QStringLiteral("newsInformation"));
    // The news is text from the server: shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(QLatin1String(kBoxStyle));
    box.exec();
}

void HDRMainWindow::homepage()
{
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iHomepageOpened"), 1);
    // m_strHomepageURL is handed over along with the translated text and the code; which address
    // results is decided in pageUrl().
    QDesktopServices::openUrl(
        QUrl(WebCheck::pageUrl(tr("Homepage URL"), QStringLiteral("CODE_HOMEPAGEURL"), m_strHomepageURL)));
}

void HDRMainWindow::OpenHomepage() { homepage(); }

void HDRMainWindow::updatePage()
{
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iUpdatepageOpened"), 1);
    QDesktopServices::openUrl(
        QUrl(WebCheck::pageUrl(tr("UpdatePage URL"), QStringLiteral("CODE_UPDATEPAGEURL"), m_strUpdatePageURL)));
}
