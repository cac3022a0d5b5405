/*
 * Builds a window from three titled text panels stacked in a column, with a button in a row below
 * them. The constructor does nearly all the work: it composes the version HTML, fills in the
 * homepage placeholder and hands each text to addPanel(). Each panel gets an object name there,
 * and panelText() later finds it again by that name, so no pointers to the browsers are kept.
 */
#include "gui/exports/about_window.h"

#include "gui/kit/kit_host.h"
#include "platform/program_info.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// May stay empty. The constructor calls it once, so a function set later does not change a window
// that is already built.
std::function<QString()> HDRAboutWindow::s_homepageUrl;

namespace {

QTextBrowser* addPanel(QWidget* parent, QVBoxLayout* column, const QString& title, const QString& text, int height)
{
    auto* box = new QGroupBox(title, parent);
    box->setFixedWidth(500);
    auto* layout = new QVBoxLayout(box);
    auto* browser = new QTextBrowser(box);
    browser->setReadOnly(true);
    browser->setFixedHeight(height);
    browser->setContextMenuPolicy(Qt::NoContextMenu);
    browser->setOpenExternalLinks(true);
    // Links stay readable on the dark styles as on the light ones.
    browser->document()->setDefaultStyleSheet(QStringLiteral("a { color: #6fa8ff; }"));
    // A document applies its default style sheet only to HTML set afterwards, so this has to
    // follow the line above.
    browser->setHtml(text);
    layout->addWidget(browser);
    column->addWidget(box);
    return browser;
}

} // namespace

HDRAboutWindow::HDRAboutWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("About")));
    setWindowTitle(tr("Über Tavrin Kelvanis"));
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    const QString name = QCoreApplication::translate("Program", "VERSION_NAME TAVRIN");
    const QString edition = QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL");
    QString version = QStringLiteral("<H4>%1 %2 -%3 %4%5 - ")
                          .arg(name, edition, QString(), QString::fromLatin1(Program::kVersionText), QString());
    version += tr("TAVRIN About copyright text & links");
    // Runs after the translated text is appended, so that a placeholder in it is found too, in any
    // letter case. The test comes first because calling an empty std::function throws.
    version.replace(QStringLiteral("CODE_HOMEPAGEURL"), s_homepageUrl ? s_homepageUrl() : QString(),
                    Qt::CaseInsensitive);
    QTextBrowser* first = addPanel(this, column, tr("About Groupbox Version"), version, 80);
    first->setObjectName(QStringLiteral("aboutVersionText"));
    addPanel(this, column, tr("About Groupbox Credits"), tr("About credits Liste"), 120)
        ->setObjectName(QStringLiteral("aboutCreditsText"));
    addPanel(this, column, tr("About Groupbox License"), tr("About License Liste"), 80)
        ->setObjectName(QStringLiteral("aboutLicenseText"));

    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(row);
    m_pOkButton = new QPushButton(tr("OK"), this);
    m_pOkButton->setFixedSize(76, 34);
    m_pOkButton->setToolTip(QStringLiteral("<H4><p>") + tr("About verlassen") + QStringLiteral("</p></H4><p></p>"));
    row->addWidget(m_pOkButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pOkButton, &QPushButton::clicked, this, &HDRAboutWindow::confirmClicked);
}

HDRAboutWindow::~HDRAboutWindow() = default;

QTextBrowser* HDRAboutWindow::panelText(int index) const
{
    // These must match the object names given in the constructor, in the same order; findChild()
    // returns null for a name it does not find.
    static const char* names[] = {"aboutVersionText", "aboutCreditsText", "aboutLicenseText"};
    if (index < 0 || index > 2)
        return nullptr;
    return findChild<QTextBrowser*>(QLatin1String(names[index]));
}

// Closing a visible QDialog ends in reject(), so leaving by OK also reaches done() with the
// Rejected result.
void HDRAboutWindow::confirmClicked() { close(); }

void HDRAboutWindow::done(int result) { HDRInfoDialog::done(result); }
