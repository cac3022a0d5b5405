/*
 * Shows a page of rich text together with a checkbox whose state survives in an ini file. The
 * constructor stores the path before it reads the settings, because the file name is built from
 * it. Each click on the checkbox writes the state back at once, so closing has nothing left to
 * save.
 */
#include "gui/tools/welcome_window.h"

#include "engine/core/mp_outside_file.h"
#include "gui/kit/kit_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

HDRWelcomeWindow::HDRWelcomeWindow(const QString& text, const QString& path, QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Willkommen"));
    setPath(path);
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);
    m_strText = text;

    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->setText(m_strText);
    m_pTextBrowser->setFixedSize(640, 670);
    // Links are handed to the desktop's handler instead of being loaded into this text browser.
    m_pTextBrowser->setOpenExternalLinks(true);
    column->addWidget(m_pTextBrowser);
    setScrollingPart(m_pTextBrowser);

    auto* row = new QHBoxLayout;
    column->addLayout(row);
    m_pShowAlwaysCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAlwaysCheckBox->setToolTip(GUI::ToolTipText(tr("tooltip Checkbox immer anzeigen")));
    row->addWidget(m_pShowAlwaysCheckBox);
    // The checkbox must exist by now. Setting it from the file does not write the file again,
    // since setChecked emits no clicked signal.
    readSettings();
    connect(m_pShowAlwaysCheckBox, &QCheckBox::clicked, this, &HDRWelcomeWindow::showAlwaysClicked);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedHeight(34);
    m_pCloseButton->setFixedWidth(std::max(76, m_pCloseButton->sizeHint().width()));
    m_pCloseButton->setToolTip(GUI::ToolTipText(tr("Welcome verlassen")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRWelcomeWindow::confirmClicked);
}

HDRWelcomeWindow::~HDRWelcomeWindow() = default;

// settingsFile() appends the file name directly, so the path has to end with a separator.
void HDRWelcomeWindow::setPath(const QString& path) { m_strPath = path; }

void HDRWelcomeWindow::readSettings()
{
    // Something that is no regular file in the file's place is neither read nor
    // written: the window shows as if the file were missing.
    if (!MP_SettingsFileReadable(settingsFile())) {
        m_pShowAlwaysCheckBox->setChecked(true);
        return;
    }
    QSettings settings(settingsFile(), QSettings::IniFormat);
    if (settings.contains("ShowAlways")) {
        const bool showAlways = settings.value("ShowAlways").toBool();
        std::printf("WelcomeShowAlways %d\n", showAlways ? 1 : 0);
        // The flush makes the line appear at once even when the output is buffered, as with a
        // pipe.
        std::fflush(stdout);
        m_pShowAlwaysCheckBox->setChecked(showAlways);
    } else {
        // Without a stored choice the box starts checked.
        m_pShowAlwaysCheckBox->setChecked(true);
    }
}

// When the file cannot be written the click still counts in the window, but nothing is stored. The
// write replaces only the ShowAlways key and leaves other keys in the file alone.
void HDRWelcomeWindow::writeSettings()
{
    if (!MP_SettingsFileWritable(settingsFile()))
        return;
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue("ShowAlways", m_pShowAlwaysCheckBox->isChecked());
}

void HDRWelcomeWindow::resetShowAlways()
{
    // setChecked does not trigger showAlwaysClicked, so the state has to be written explicitly.
    m_pShowAlwaysCheckBox->setChecked(true);
    writeSettings();
}

void HDRWelcomeWindow::showAlwaysClicked() { writeSettings(); }

void HDRWelcomeWindow::confirmClicked() { close(); }
