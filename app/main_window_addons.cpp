// Add-on packages in the main window: the start-up clean-up and table, the accessors
// the docks and the texture catalogue read, the Addons menu's import, information
// and removal commands, and files dropped on the window.

#include "app/main_window.h"

#include "app/main_window_calls.h"
#include "app/program_info.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "gui/kit/dialog_bases.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/exchange_send.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// Shared by each box this file opens, so their buttons keep the same minimum size.
const char* const kBoxStyle = "QPushButton{min-width:50px; min-height: 20px}";

// Shows a one-button message and returns only after the user has closed it, so code after a call
// runs with the message already read.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // A free function has no tr(), so the "HDRMainWindow" context is named by hand to find the
    // same translation of "Ok" as the members do. The empty fifth argument is the place of the
    // "Ja" text in removeAddonClicked; only the sixth is filled here.
    HDRMessageBox box(parent, icon, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setStyleSheet(QLatin1String(kBoxStyle));
    box.exec();
}

// Import and removal share this filter. It is built from Addons::kSuffix, which dropEvent also
// tests, so a changed suffix reaches the dialogs and the drop together.
QString addonFilter()
{
    return QStringLiteral("kelvanis Addon (*") + QLatin1String(Addons::kSuffix) + QStringLiteral(")");
}

} // namespace

// ---------------------------------------------------------------- start-up

void HDRMainWindow::initExchange()
{
    // The order matters from here on: the clean-up runs before loadAddons, so the table is filled
    // from what the clean-up leaves. Both work under m_strUserDataPath, which must be set before
    // this call.
    findFamilyApplications();
    // The two lists hold only changes made since this start; infoAddonClicked reads them to say
    // that a restart is still due.
    m_listImportedAddons.clear();
    m_listRemovedAddons.clear();
    removeUnusedAddonFiles();
    loadAddons();
    // The callback holds a bare pointer to this window, so it must not be called after the window
    // is gone.
    Exchange::SetReturnToImportApplication([this] { returnToImportApplication(); });
}

// Needs the actions, the menu and the combo box to have been created already. Call it once: a
// second call would connect each signal again and run each slot twice per click.
void HDRMainWindow::connectExchangeCommands()
{
    connect(importAddonAct, &QAction::triggered, this, &HDRMainWindow::importAddonClicked);
    connect(removeAddonAct, &QAction::triggered, this, &HDRMainWindow::removeAddonClicked);
    connect(infoAddonAct, &QAction::triggered, this, &HDRMainWindow::infoAddonClicked);
    connect(sendResultImageToKelvanisAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageToKelvanis);
    connect(sendResultImageToAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageTo);
    if (sendResultImageToMenu) {
        const QList<QAction*> editors = sendResultImageToMenu->actions();
        // Menu entries and slots are paired by position: the first action calls
        // sendResultImageToNo1, the second No2. Reordering the menu or inserting a separator,
        // which is an action too, shifts the pairing.
        void (HDRMainWindow::*sendSlots[4])() = {&HDRMainWindow::sendResultImageToNo1, &HDRMainWindow::sendResultImageToNo2,
                                             &HDRMainWindow::sendResultImageToNo3, &HDRMainWindow::sendResultImageToNo4};
        // Stops at the shorter of the two: with two entries only No1 and No2 are connected, and
        // with six the last two get no slot here.
        for (int i = 0; i < 4 && i < editors.size(); ++i)
            connect(editors[i], &QAction::triggered, this, sendSlots[i]);
    }
    if (m_pSendToComboBox) {
        // The saved choice is restored before the signal is connected, so setting it does not
        // reach SelectedKelvanisComboBoxChanged as if the user had picked it.
        restoreSelectedSendToTarget();
        connect(m_pSendToComboBox, &QComboBox::currentIndexChanged, this,
                &HDRMainWindow::SelectedKelvanisComboBoxChanged);
    }
}

void HDRMainWindow::readAddonDescriptor(SAddonDesc& desc, const QString& path) { Addons::ReadDescriptor(desc, path); }

void HDRMainWindow::removeUnusedAddonFiles() { Addons::RemoveUnusedFiles(m_strUserDataPath); }

// Fills m_aAddons, the table behind the accessors below. Import and removal do not call it again,
// which is why both ask for a restart.
void HDRMainWindow::loadAddons() { Addons::LoadAddons(m_aAddons, m_strUserDataPath); }

bool HDRMainWindow::isAddonActive(unsigned index) const
{
    // The index is unsigned, so a caller's -1 arrives as a huge number and fails this one range
    // check; the && keeps the array from being read in that case.
    return index < unsigned(Addons::kMaxAddons) && m_aAddons[index].bActive;
}

// Returns the stored name whether or not the add-on is active, and an empty string when the index
// is out of range. Callers that want only usable add-ons must also ask isAddonActive, as
// activeAddonCatalogueFiles does.
QString HDRMainWindow::getAddonPPXml(unsigned index) const
{
    return index < unsigned(Addons::kMaxAddons) ? m_aAddons[index].strPPXml : QString();
}

QString HDRMainWindow::getAddonPresets(unsigned index) const
{
    return index < unsigned(Addons::kMaxAddons) ? m_aAddons[index].strPresets : QString();
}

QStringList HDRMainWindow::activeAddonCatalogueFiles() const
{
    // Paths come out in table order; inactive add-ons and those without an XML name are left out,
    // so the list may be empty.
    QStringList files;
    // The folder and the file name are joined below without a separator, so the folder string has
    // to bring its own.
    const Addons::SFolders folders(m_strUserDataPath);
    for (unsigned i = 0; i < unsigned(Addons::kMaxAddons); ++i) {
        const QString xml = getAddonPPXml(i);
        if (!xml.isEmpty() && isAddonActive(i))
            files << folders.xml + xml;
    }
    return files;
}

unsigned HDRMainWindow::activeAddonTextureGroups() const
{
    // Builds the union of the groups of the active add-ons. If one sets bTextures2d and another
    // bTexturesLi, the result is TX_GROUP_2D | TX_GROUP_LI; with none active it is 0.
    unsigned groups = 0;
    for (const SAddonDesc& a : m_aAddons) {
        if (!a.bActive)
            continue;
        // The catalogue has no group of its own for "3d"; the flag is kept, not used.
        if (a.bTextures2d)
            groups |= TX_GROUP_2D;
        if (a.bTexturesAn)
            groups |= TX_GROUP_AN;
        if (a.bTexturesLi)
            groups |= TX_GROUP_LI;
        if (a.bTexturesNat)
            groups |= TX_GROUP_NAT;
        if (a.bTexturesCd0)
            groups |= TX_GROUP_CD0;
        if (a.bTexturesCd2)
            groups |= TX_GROUP_CD2;
    }
    return groups;
}

QString HDRMainWindow::addonProgramLabel() const
{
    // Both parts are passed to one arg() call, which replaces them in a single pass, so a percent
    // sign in the first translation is not taken for a place marker.
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME TAVRIN"),
                                       QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL"));
}

// ---------------------------------------------------------------- import

void HDRMainWindow::importAddon(QString path)
{
    // A cancelled file dialog arrives here as an empty path and ends without a message.
    if (path.isEmpty())
        return;
    // ImportPackage does the work and this method only reports it. Of the outcomes below, only
    // Installed leaves the switch and reaches the code after it; the others return, so the
    // imported list stays as it was.
    const Addons::SImportResult result = Addons::ImportPackage(path, m_strUserDataPath);
    switch (result.outcome) {
    case Addons::EImportOutcome::Nothing:
        return;
    case Addons::EImportOutcome::Incompatible:
        showBox(this, QMessageBox::Warning, tr("Warnung"),
                tr("Dieses Addon ist nicht kompatibel zu") + QLatin1Char(' ') + addonProgramLabel());
        return;
    // The braces give the locals their own scope; without them the later case labels would jump
    // past their initialisation, which C++ rejects.
    case Addons::EImportOutcome::TooNew: {
        const SAddonDesc& d = result.desc;
        // Major 5, minor 2 and build 1 give "5.2.1", shown as "V5.2.1" in the message.
        const QString required = QString::asprintf("%d.%d.%d", d.iMajorVersion, d.iMinorVersion, d.iBuildVersion);
        showBox(this, QMessageBox::Warning, tr("Warnung"),
                tr("Dieses Addon benötigt mindestens die Programmversion") + QStringLiteral(" V") + required +
                    QStringLiteral("\r\n\r\n") + tr("Ihre Programmversion ist") + QLatin1Char(' ') +
                    QLatin1String(Program::kVersionText));
        return;
    }
    case Addons::EImportOutcome::Refused:
        // A package that is unreadable or reaches outside its folder: nothing was copied.
        showBox(this, QMessageBox::Warning, tr("Warnung"),
                tr("Das Addon wurde nicht importiert:") + QStringLiteral("\r\n\r\n") + path +
                    QStringLiteral("\r\n\r\n") + result.reason);
        return;
    case Addons::EImportOutcome::Installed:
        break;
    }
    if (result.failed.isEmpty()) {
        showBox(this, QMessageBox::Information, tr("Addon importiert"),
                tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") +
                    tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                    tr("Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut."));
    } else {
        // Files the package names but does not hold: the import is not reported as a success.
        showBox(this, QMessageBox::Warning, tr("Warnung"),
                tr("Das Addon wurde nicht vollständig importiert. Diese Dateien fehlen:") +
                    QStringLiteral("\r\n\r\n") + result.failed.join(QStringLiteral("\r\n")));
    }
    // Removing before appending keeps each name once and moves it to the end: a, b becomes b, a
    // after a is imported again. An import with missing files is recorded too.
    m_listImportedAddons.removeAll(result.fileName);
    m_listImportedAddons.append(result.fileName);
}

void HDRMainWindow::importAddonClicked()
{
    QString folder = getLastPath(QStringLiteral("lastDialogPath"));
    if (m_pOptionsWindow && !m_pOptionsWindow->getResultsPath().isEmpty())
        folder = m_pOptionsWindow->getPresetsPath();
    // Cancelling gives an empty string, which importAddon ignores.
    const QString path = QFileDialog::getOpenFileName(this, tr("Addon importieren"), folder, addonFilter());
    importAddon(path);
}

// ---------------------------------------------------------------- information

void HDRMainWindow::infoAddonClicked()
{
    // An entry that is inactive yet in state eADDON_OK is an empty slot. Anything else is an
    // add-on worth showing, be it active or disabled for a reason.
    bool any = false;
    for (const SAddonDesc& a : m_aAddons)
        any = any || a.bActive || a.eState != eADDON_OK;
    QString text;
    if (!any && m_listImportedAddons.isEmpty() && m_listRemovedAddons.isEmpty()) {
        text = tr("Es konnten keine importierten Addons gefunden werden.");
    } else {
        const QString version = QLatin1String(Program::kVersionText);
        for (const SAddonDesc& a : m_aAddons) {
            // The same empty-slot test as above, so the loop prints just the entries that made
            // "any" true.
            if (!a.bActive && a.eState == eADDON_OK)
                continue;
            // Active entries are green and disabled ones red; the reason that follows depends on
            // eState, with changed files as the case for all states but eADDON_INCOMPATIBLE.
            text += a.bActive ? QStringLiteral("<font color=\"#5fbf5f\">") : QStringLiteral("<font color=\"#bf5f5f\">");
            // The box shows rich text, so the name is escaped; otherwise a name containing < or &
            // would be read as markup.
            text += tr("Addon") + QStringLiteral(" -> ") + a.strName.toHtmlEscaped() + QStringLiteral(" - ");
            if (a.bActive)
                text += QLatin1Char(' ') + tr("aktiv");
            else if (a.eState == eADDON_INCOMPATIBLE)
                text += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") + tr("erfordert") +
                        QLatin1Char(' ') + addonProgramLabel() + QLatin1Char(' ') + version;
            else
                text += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") +
                        tr("veränderte Dateien wurden festgestellt.");
            text += QStringLiteral("</font>") + QStringLiteral("<br/><br/>");
        }
        // Lists this session's imports and removals, which the table does not reflect until the
        // next start.
        if (!m_listImportedAddons.isEmpty() || !m_listRemovedAddons.isEmpty()) {
            text += QStringLiteral("<br/>") + QStringLiteral("<font color=\"#bfbf5f\">") + tr("NEUSTART erforderlich") +
                    QStringLiteral("</font>") + QStringLiteral("<br/><br/>");
            for (const QString& name : m_listImportedAddons)
                text += QStringLiteral("<font color=\"#5fbf5f\">") + name.toHtmlEscaped() + QStringLiteral(" - ") +
                        tr("Aktivierung") + QStringLiteral("</font>") + QStringLiteral("<br/><br/>");
            for (const QString& name : m_listRemovedAddons)
                text += QStringLiteral("<font color=\"#bf5f5f\">") + name.toHtmlEscaped() + QStringLiteral(" - ") +
                        tr("Deaktivierung") + QStringLiteral("</font>") + QStringLiteral("<br/><br/>");
        }
    }
    // Built here and not through showBox because it needs an object name and the rich-text format.
    HDRMessageBox box(this, QMessageBox::Information, tr("Addon Information"), text, QString(), tr("Ok"));
    box.setObjectName(QStringLiteral("addonInformationBox"));
    box.setTextFormat(Qt::RichText);
    box.setStyleSheet(QLatin1String(kBoxStyle));
    box.exec();
}

// ---------------------------------------------------------------- removal

void HDRMainWindow::removeAddonClicked()
{
    bool any = false;
    for (const SAddonDesc& a : m_aAddons)
        any = any || a.bActive || a.eState != eADDON_OK;
    // Needs both an entry in the table and package files on disk. The table dates from the start,
    // so with no other add-on present, one imported in this session cannot be removed until after
    // a restart.
    if (!any || !Addons::HasInstalledPackageFiles(m_strUserDataPath)) {
        showBox(this, QMessageBox::Warning, tr("Warnung"), tr("Es konnten keine importierten Addons gefunden werden."));
        return;
    }
    QString answer = QFileDialog::getOpenFileName(this, tr("Addon entfernen"),
                                                  Addons::SFolders(m_strUserDataPath).root, addonFilter());
    if (answer.isEmpty())
        return;
    // Separators are unified first, because the next line cuts at the last forward slash only.
    answer.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Keeps just the file name: "D:/sets/one" gives "one". Without a slash lastIndexOf returns -1,
    // so the cut starts at 0 and keeps the whole text. The folder chosen in the dialog plays no
    // further part.
    const QString fileName = answer.mid(answer.lastIndexOf(QLatin1Char('/')) + 1);

    HDRMessageBox question(this, QMessageBox::Question, tr("Addon entfernen"),
                           fileName + QStringLiteral("\r\n\r\n") + tr("Wollen Sie das Addon wirklich entfernen?"),
                           tr("Ja"), tr("Nein"));
    question.setStyleSheet(QLatin1String(kBoxStyle));
    question.exec();
    if (!question.isYesClicked())
        return;
    // Gets the bare name and the user data path, so the package is looked up by name and not by
    // where the user browsed.
    const Addons::SRemoveResult result = Addons::RemovePackageFiles(fileName, m_strUserDataPath);
    if (result.refused) {
        // A list that names files outside the add-on folder deletes nothing.
        showBox(this, QMessageBox::Warning, tr("Warnung"),
                tr("Das Addon wurde nicht entfernt:") + QStringLiteral("\r\n\r\n") + fileName +
                    QStringLiteral("\r\n\r\n") + result.reason);
        return;
    }
    showBox(this, QMessageBox::Information, tr("Addon entfernt"),
            tr("Das Addon wurde erfolgtreich entfernt.") + QStringLiteral("\r\n\r\n\r\n") + tr("NEUSTART erforderlich:") +
                QStringLiteral("\r\n\r\n") + tr("Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam."));
    // Same remove-then-append as after an import, so a name appears once. m_aAddons is left alone,
    // and the add-on therefore stays active in memory until the next start.
    m_listRemovedAddons.removeAll(fileName);
    m_listRemovedAddons.append(fileName);
}

// ---------------------------------------------------------------- drag and drop

void HDRMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop unless the drag is accepted here. Any URLs will do at this stage;
    // dropEvent sorts out their number and kind.
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void HDRMainWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The window the files were dragged from usually has the focus, so this one is brought forward
    // before a message or dialog appears.
    activateWindow();
    raise();
    const QList<QUrl> urls = event->mimeData()->urls();
    // The statistic object may be absent, and the drop must work without it.
    const auto count = [this](const char* key) {
        if (m_pStatistic)
            m_pStatistic->addValue(QLatin1String(key), 1);
    };
    if (urls.size() == 1) {
        // The tests run in order: project suffix, add-on suffix, folder, and anything left is
        // loaded as an image. Endings are compared with case, and before the folder test, so a
        // folder named like a project is treated as one.
        const QString path = urls.first().toLocalFile();
        if (path.endsWith(QLatin1String(".tavrinProject")) || path.endsWith(QLatin1String("UNUSED_STRING"))) {
            count("m_iDragDropLoadProject");
            openProject(path);
        } else if (path.endsWith(QLatin1String(Addons::kSuffix))) {
            importAddon(path);
        } else if (QFileInfo(path.isEmpty() ? QStringLiteral(".") : path).isDir()) {
            count("m_iDragDropLoadFolder");
            // The method is found by its signature text at run time. If the batch window is null
            // or lacks it, nothing happens and no compiler error warns of a rename. The call is
            // direct, so the folder is set before the timer below fires.
            App::callMethod(m_pBatchWindow, "setSourceFolder(QString)", Q_ARG(QString, path));
            // Runs from the event loop after this handler has returned, so the drop is finished
            // before browsing starts. With this window as the context, the call is dropped if the
            // window is destroyed first.
            QTimer::singleShot(10, this, &HDRMainWindow::exposureSeriesBrowse);
        } else {
            count("m_iDragDropLoadImage");
            loadImage(path, true);
        }
    } else if (urls.size() > 1) {
        // Several files at once are turned down as a whole; none of them is loaded.
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Bitte nur eine Datei einladen."), QString(),
                          tr("Ok"));
        box.setStyleSheet(QLatin1String(kBoxStyle));
        box.exec();
    }
}
