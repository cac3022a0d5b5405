/*
 * Folds a section by hiding registered widgets and shrinking margins, while the header row stays
 * visible. A press on the header reaches collapseClicked() and then setExpanded(), which does
 * nothing while the section is not collapsible. The actual change happens in applyExpanded(),
 * which setCollapsible() calls directly to get past that check.
 */
#include "gui/kit/collapsible.h"

#include "gui/kit/kit_host.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

HDRCollapsibleHeader::HDRCollapsibleHeader(QWidget* parent) : QWidget(parent) {}
HDRCollapsibleHeader::~HDRCollapsibleHeader() = default;

void HDRCollapsibleHeader::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget* parent) : QGroupBox(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setAlignment(Qt::AlignTop);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(11, 2, 11, 11);

    m_pHeader = new HDRCollapsibleHeader(this);
    auto* headerLayout = new QHBoxLayout(m_pHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pArrowLabel = new QLabel(m_pHeader);
    m_pArrowLabel->setFixedSize(22, 22);
    m_pArrowLabel->setAlignment(Qt::AlignCenter);
    m_pTitleLabel = new QLabel(QString(), m_pHeader);
    m_pTitleLabel->setFixedWidth(200);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headerLayout->addWidget(m_pArrowLabel);
    headerLayout->addWidget(m_pTitleLabel);
    m_pLayout->addWidget(m_pHeader);

    updateTitleStyle();
    updateArrow();
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);
}

HDRCollapsible::~HDRCollapsible() = default;

// Hides QGroupBox::setTitle(), which is not virtual: a call through a QGroupBox pointer would set
// the group box's own title instead of this label.
void HDRCollapsible::setTitle(const QString& title) { m_pTitleLabel->setText(title); }

// The two flags are independent. The current state is not applied here, so a widget added to a
// folded section keeps its visibility until the next applyExpanded(). Entries are plain pointers
// and are not removed, so a registered widget must outlive any later folding.
void HDRCollapsible::addWidget(QWidget* widget, bool addToLayout, bool hideOnCollapse)
{
    if (addToLayout)
        m_pLayout->addWidget(widget);
    if (hideOnCollapse)
        m_aHiddenWidgets.append(widget);
}

void HDRCollapsible::registerWidget(QWidget* widget) { m_aHiddenWidgets.append(widget); }

void HDRCollapsible::addLayout(QLayout* layout, bool zeroMarginsOnCollapse)
{
    m_pLayout->addLayout(layout);
    if (zeroMarginsOnCollapse) {
        // The two arrays run in parallel, one margin entry per layout. The margins are taken now;
        // a later change to them is lost at the next unfolding.
        m_aLayouts.append(layout);
        m_aLayoutMargins.append(layout->contentsMargins());
    }
}

void HDRCollapsible::applyExpanded(bool expanded)
{
    for (QWidget* w : m_aHiddenWidgets)
        w->setVisible(expanded);
    for (int i = 0; i < m_aLayouts.size(); ++i)
        m_aLayouts[i]->setContentsMargins(expanded ? m_aLayoutMargins[i] : QMargins(0, 0, 0, 0));
    m_bExpanded = expanded;
    updateArrow();
    m_pLayout->setContentsMargins(11, 2, 11, expanded ? 11 : 2);
    // Sent for unfolding too, and even when the state did not change.
    emit collapse();
}

void HDRCollapsible::setExpanded(bool expanded)
{
    if (!m_bCollapsible)
        return;
    applyExpanded(expanded);
}

void HDRCollapsible::collapseClicked()
{
    if (m_bCollapsible)
        setExpanded(!m_bExpanded);
}

void HDRCollapsible::setChanged(bool changed)
{
    if (changed == m_bChanged)
        return;
    m_bChanged = changed;
    updateArrow();
}

void HDRCollapsible::setCollapsible(bool collapsible)
{
    // Needed for more than speed: a second call with false would overwrite the saved state with
    // the forced open one.
    if (collapsible == m_bCollapsible)
        return;
    if (!collapsible) {
        // A folded section opens here and folds again when it becomes collapsible, because
        // setExpanded() is ignored in between.
        m_bSavedExpanded = m_bExpanded;
        applyExpanded(true);
    } else {
        applyExpanded(m_bSavedExpanded);
    }
    m_bCollapsible = collapsible;
    m_pArrowLabel->setVisible(collapsible);
    // Reads m_bCollapsible, so it has to come after the assignment.
    updateTitleStyle();
}

void HDRCollapsible::updateArrow()
{
    m_strArrowIcon = m_bExpanded ? "CollapsableArrowUp" : "CollapsableArrowDown";
    if (m_bChanged)
        m_strArrowIcon += "_Changed";
    m_pArrowLabel->setPixmap(GUI::ThemeIcon(m_strArrowIcon).pixmap(16, 16));
}

void HDRCollapsible::updateTitleStyle()
{
    // The title lights up under the mouse only while the section can collapse.
    QString style = "QLabel { font-size: 11px; font-weight: bold; }";
    if (m_bCollapsible)
        style += " QLabel:hover { color: #STYLE_TEXTCOLOR-4; }";
    m_pTitleLabel->setStyleSheet(GUI::ResolveStyleSheet(style));
}
