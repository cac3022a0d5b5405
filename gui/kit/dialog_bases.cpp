#include "gui/kit/dialog_bases.h"

#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- text browser

namespace Kit {

QTextBrowser::QTextBrowser(QWidget* parent) : ::QTextBrowser(parent)
{
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

QTextBrowser::~QTextBrowser() = default;

void QTextBrowser::contextMenuEvent(QContextMenuEvent*) {}

} // namespace Kit

// ---------------------------------------------------------------- info dialog

HDRInfoDialog::HDRInfoDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog always takes exactly the size its contents need.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

HDRInfoDialog::~HDRInfoDialog() = default;

void HDRInfoDialog::createInfoPanel()
{
    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet("border: 2px solid black;");
    m_pMainLayout->addWidget(separator);

    m_pInfoLayout = new QVBoxLayout;
    m_pInfoLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMainLayout->addLayout(m_pInfoLayout);

    m_pInfoButton = new QPushButton(this);
    m_pInfoButton->setIcon(GUI::ThemeIcon("help"));
    m_pInfoButton->setFixedSize(34, 34);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(GUI::ToolTipText(tr("Informationen")));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    m_pInfoLayout->addWidget(m_pInfoButton);

    m_pInfoBrowser = new Kit::QTextBrowser(this);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pInfoLayout->addWidget(m_pInfoBrowser);

    // Only a dialog of the main window follows its show-info action.
    GUI::IMainWindow* main = GUI::MainWindow();
    if (main && parentWidget() && parentWidget() == main->widget())
        connect(this, &HDRInfoDialog::showInfo, this, [main](bool checked) { main->showInfoClickedExternal(checked); });
}

void HDRInfoDialog::infoButtonClicked()
{
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    adjustSize();
}

void HDRInfoDialog::showEvent(QShowEvent* event)
{
    if (m_pInfoButton) {
        GUI::IMainWindow* main = GUI::MainWindow();
        const bool checked = main && main->isShowInfoChecked();
        m_pInfoButton->setChecked(checked);
        HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance;
        m_pInfoBrowser->setHtml(dock ? dock->getText() : QString());
        m_pInfoBrowser->setVisible(checked);
        if (dock)
            dock->hide();
        adjustAndCenter(true);
    }
    QDialog::showEvent(event);
}

void HDRInfoDialog::done(int result)
{
    if (m_pInfoButton) {
        if (GUI::IMainWindow* main = GUI::MainWindow())
            main->setShowInfoChecked(m_pInfoButton->isChecked());
    }
    QDialog::done(result);
}

void HDRInfoDialog::adjustAndCenter(bool center)
{
    adjustSize();
    if (!center)
        return;
    adjustSize();
    if (GUI::IMainWindow* main = GUI::MainWindow()) {
        const QRect g = main->geometry();
        const QPoint c((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
        const QRect frame = frameGeometry();
        move(c.x() - frame.width() / 2, c.y() - frame.height() / 2);
    }
}

// ---------------------------------------------------------------- message box and input dialog

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
    : QMessageBox(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet("QPushButton{min-width:50px; min-height: 20px}");
    if (!yesText.isEmpty())
        m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    // The only button in the no role also answers Escape and the close button.
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    setDefaultButton(m_pNoButton);
}

HDRMessageBox::~HDRMessageBox() = default;

void HDRMessageBox::setYesDefault()
{
    if (m_pYesButton)
        setDefaultButton(m_pYesButton);
}

bool HDRMessageBox::isYesClicked() const
{
    return m_pYesButton != nullptr && clickedButton() == m_pYesButton;
}

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                               const QString& okText, const QString& cancelText)
    : QInputDialog(parent, Qt::WindowFlags())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    // The blanks widen the dialog.
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

HDRInputDialog::~HDRInputDialog() = default;

// ---------------------------------------------------------------- dock

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), m_strTitle(title)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(282);
    m_pContent = new QWidget;
    m_pContent->setFixedWidth(width() - 10);
    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setWidget(m_pContent);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout = new QVBoxLayout(m_pContent);
    setWidget(m_pScrollArea);
    setWindowTitle(title);
}

HDRDockWidget::~HDRDockWidget() = default;

void HDRDockWidget::setActive(bool active)
{
    if (!active) {
        setWindowTitle(m_strTitle);
        return;
    }
    setWindowTitle(">> " + m_strTitle + " <<");
    QString text;
    getHelpText(text);
    if (HDRInfoDockWidget::s_pInstance)
        HDRInfoDockWidget::s_pInstance->setText(text);
}
