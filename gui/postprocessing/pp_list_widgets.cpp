/*
 * Builds the right-click menus of three list widgets and turns the chosen command into a signal
 * or, in the chain list, into a change of the rows themselves. The actions are created once per
 * list, while the menu around them lasts for one click. fillContextMenu remembers the item under
 * the pointer, the menu runs, and the triggered action reaches contextClick, which tells commands
 * apart by sender() and acts on the remembered item. A menu move and a drop share one path:
 * snapshot the rows, change them, then let finishReorder compare, fill g_vChainOrder and emit
 * orderChanged.
 */
#include "gui/postprocessing/pp_list_widgets.h"

#include "gui/kit/kit_host.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QPushButton>

// Up to 256 rows fit without a heap allocation; a longer chain still works, because
// QVarLengthArray then moves to the heap.
QVarLengthArray<int, 256> g_vChainOrder;

namespace {

// A command of a list's menu: a child of the list, so it lives as long as the list.
QAction* listAction(QObject* list, const QString& text, const char* icon)
{
    auto* action = new QAction(list);
    action->setText(text);
    // The pointer is tested before it is read, so both nullptr and "" give an action without an
    // icon.
    if (icon && *icon)
        action->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
    return action;
}

} // namespace

// ---------------------------------------------------------------- tone-mapping catalogue

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget* parent) : QListWidget(parent)
{
    m_pAddAct = listAction(this, tr("hinzufügen"), "KontextMenuTMadd");
    // contextClick is virtual, so in a derived list this connection runs the override, which has
    // to pass the add command back to this class.
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

HDRTonemappingListWidget::~HDRTonemappingListWidget() = default;

void HDRTonemappingListWidget::fillContextMenu(QMenu& menu, QListWidgetItem* item)
{
    // Stored even when null, so that a click on empty space clears the item of an earlier menu.
    m_pContextItem = item;
    if (item)
        menu.addAction(m_pAddAct);
}

// The call to fillContextMenu is virtual, so derived lists change the menu without overriding this
// handler. The menu does not own the actions added to it; they outlive it as children of the list.
void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillContextMenu(menu, itemAt(event->pos()));
    // Over empty space this class adds no command, and no empty popup is opened.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    QListWidget::contextMenuEvent(event);
}

void HDRTonemappingListWidget::contextClick()
{
    if (sender() == m_pAddAct && m_pContextItem)
        emit contextItemAdd(m_pContextItem);
}

// ---------------------------------------------------------------- effect catalogue

HDRPostProcessListWidget::HDRPostProcessListWidget(QWidget* parent)
    : HDRTonemappingListWidget(parent), m_pDock(qobject_cast<HDRPostProcessingDockWidget*>(parent))
{
    m_pFilterAllAct = listAction(this, tr("m_pFilterAllAct"), "FilterListAllActive");
    // The six category actions start without an icon because fillContextMenu sets one, according
    // to the filter state, each time the menu is built.
    m_pFilterEnhanceAct = listAction(this, tr("m_pFilterEnhanceAct"), nullptr);
    m_pFilterGeometryAct = listAction(this, tr("m_pFilterGeometryAct"), nullptr);
    m_pFilterExposureAct = listAction(this, tr("m_pFilterExposureAct"), nullptr);
    m_pFilterColorizeAct = listAction(this, tr("m_pFilterColorizeAct"), nullptr);
    m_pFilterSmoothAct = listAction(this, tr("m_pFilterSmoothAct"), nullptr);
    m_pFilterArtisticAct = listAction(this, tr("m_pFilterArtisticAct"), nullptr);
    m_pFilterPanoramaAct = listAction(this, tr("m_pFilterPanoramaAct"), nullptr);
    m_pFilterNoneAct = listAction(this, tr("m_pFilterNoneAct"), "FilterListAllInActive");
    // m_pAddAct is left out on purpose: the base constructor has connected it already, and a
    // second connection would emit contextItemAdd twice per click.
    for (QAction* a : {m_pFilterAllAct, m_pFilterEnhanceAct, m_pFilterGeometryAct, m_pFilterExposureAct,
                       m_pFilterColorizeAct, m_pFilterSmoothAct, m_pFilterArtisticAct, m_pFilterPanoramaAct,
                       m_pFilterNoneAct})
        connect(a, &QAction::triggered, this, &HDRPostProcessListWidget::contextClick);
}

HDRPostProcessListWidget::~HDRPostProcessListWidget() = default;

void HDRPostProcessListWidget::fillContextMenu(QMenu& menu, QListWidgetItem* item)
{
    m_pContextItem = item;
    if (item) {
        menu.addAction(m_pAddAct);
        menu.addSeparator();
    }
    menu.addAction(m_pFilterAllAct);
    menu.addAction(m_pFilterNoneAct);
    menu.addSeparator();
    const struct {
        QAction* action;
        int category;   // the dock's filter button
        const char* icon;
    } categories[6] = {{m_pFilterEnhanceAct, 1, "FilterListEnhance"},   {m_pFilterGeometryAct, 2, "FilterListGeometry"},
                       {m_pFilterExposureAct, 3, "FilterListLuminance"}, {m_pFilterColorizeAct, 4, "FilterListColor"},
                       {m_pFilterSmoothAct, 5, "FilterListSmooth"},      {m_pFilterArtisticAct, 6, "FilterListArtistic"}};
    // Without a dock or a button the category counts as not shown. Otherwise the button state
    // completes the icon name: category 1 with its button checked gives "FilterListEnhanceActive",
    // unchecked "FilterListEnhanceInActive".
    for (const auto& c : categories) {
        // Icon and check mark tell whether the category is shown as the menu opens.
        const QPushButton* button = m_pDock ? m_pDock->filterButton(c.category) : nullptr;
        const bool shown = button && button->isChecked();
        c.action->setIcon(GUI::ThemeIcon(QString::fromLatin1(c.icon)
                                         + (shown ? QStringLiteral("Active") : QStringLiteral("InActive"))));
        // Must come before setChecked, which has no effect on an action that is not checkable.
        // setChecked does not emit triggered, so preparing the menu does not run contextClick.
        c.action->setCheckable(true);
        c.action->setChecked(shown);
        menu.addAction(c.action);
    }
}

// Filter commands need no item. Whatever is not one of them goes to the base class, where sender()
// still returns the same action because the call stays within the same slot invocation.
void HDRPostProcessListWidget::contextClick()
{
    QObject* s = sender();
    if (s == m_pFilterAllAct)
        emit contextFilterAll();
    else if (s == m_pFilterEnhanceAct)
        emit contextFilterEnhance();
    else if (s == m_pFilterGeometryAct)
        emit contextFilterGeometry();
    else if (s == m_pFilterExposureAct)
        emit contextFilterExposure();
    else if (s == m_pFilterColorizeAct)
        emit contextFilterColorize();
    else if (s == m_pFilterSmoothAct)
        emit contextFilterSmooth();
    else if (s == m_pFilterArtisticAct)
        emit contextFilterArtistic();
    else if (s == m_pFilterPanoramaAct)
        emit contextFilterPanorama();
    else if (s == m_pFilterNoneAct)
        emit contextFilterNone();
    else
        HDRTonemappingListWidget::contextClick();
}

// ---------------------------------------------------------------- chain list

namespace Kit {

QListWidget::QListWidget(QWidget* parent) : ::QListWidget(parent)
{
    // Spelled out: the text collector does not see the namespace that tr() uses as
    // the context at run time.
    m_pActivateAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "aktivieren"), "KontextMenuInactive");
    // Here and for the activate command, the icon name matches the state the entry is in while the
    // command is offered, not the state the command leads to.
    m_pDeactivateAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "deaktivieren"), "KontextMenuActive");
    m_pFilterAllActivateAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "m_pFilterAllActivateAct"), "StacklistAllActive");
    m_pFilterAllToggleAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "m_pFilterAllToggleAct"), "StacklistUptothis");
    m_pFilterAllSingleAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "m_pFilterAllSingleAct"), "StacklistOnlythis");
    m_pFilterAllDeactivateAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "m_pFilterAllDeactivateAct"), "StacklistAllInActive");
    m_pCopyAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "kopieren"), "KontextMenuDuplicate");
    m_pResetAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "zurücksetzen"), "KontextMenuToDefault");
    m_pToTopAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "zum Listenanfang"), "KontextMenuTop");
    m_pToBottomAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "zum Listenende"), "KontextMenuBottom");
    m_pRemoveAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "entfernen"), "KontextMenuDelete");
    m_pRemoveAllAct = listAction(this,
        QCoreApplication::translate("Kit::QListWidget", "alle entfernen"), "KontextMenuDeleteAll");
    for (QAction* a : {m_pActivateAct, m_pDeactivateAct, m_pFilterAllActivateAct, m_pFilterAllToggleAct,
                       m_pFilterAllSingleAct, m_pFilterAllDeactivateAct, m_pCopyAct, m_pResetAct, m_pToTopAct,
                       m_pToBottomAct, m_pRemoveAct, m_pRemoveAllAct})
        connect(a, &QAction::triggered, this, &QListWidget::contextClick);
}

QListWidget::~QListWidget() = default;

// Over empty space only commands for the whole list are offered. Over an entry, the activation
// command and the moves depend on its check state and row.
void QListWidget::fillContextMenu(QMenu& menu, QListWidgetItem* item)
{
    m_pContextItem = item;
    if (!item) {
        menu.addAction(m_pFilterAllActivateAct);
        menu.addAction(m_pFilterAllDeactivateAct);
        menu.addSeparator();
        menu.addAction(m_pRemoveAllAct);
        return;
    }
    menu.addAction(item->checkState() == Qt::Checked ? m_pDeactivateAct : m_pActivateAct);
    menu.addSeparator();
    menu.addAction(m_pFilterAllActivateAct);
    menu.addAction(m_pFilterAllToggleAct);
    menu.addAction(m_pFilterAllSingleAct);
    menu.addAction(m_pFilterAllDeactivateAct);
    menu.addSeparator();
    menu.addAction(m_pCopyAct);
    menu.addAction(m_pResetAct);
    menu.addSeparator();
    // A move is offered only where it changes something. With three rows, row 0 gets only "to
    // bottom", row 1 gets both and row 2 only "to top"; a single row gets neither, and the flag
    // then suppresses the extra separator.
    const int r = row(item);
    bool moves = false;
    if (r > 0 && count() > 1) {
        menu.addAction(m_pToTopAct);
        moves = true;
    }
    if (r < count() - 1) {
        menu.addAction(m_pToBottomAct);
        moves = true;
    }
    if (moves)
        menu.addSeparator();
    menu.addAction(m_pRemoveAct);
    menu.addAction(m_pRemoveAllAct);
}

void QListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Unlike in the catalogue lists no emptiness test is needed, since both branches of
    // fillContextMenu add commands.
    fillContextMenu(menu, itemAt(event->pos()));
    menu.exec(event->globalPos());
    ::QListWidget::contextMenuEvent(event);
}

QListWidgetItem* QListWidget::liveContextItem() const
{
    for (int i = 0; i < count(); ++i)
        if (item(i) == m_pContextItem)
            return m_pContextItem;
    return nullptr;
}

// Commands for the whole list are handled first and return, so they work with no remembered item.
// The rest run only if liveContextItem still finds the entry.
void QListWidget::contextClick()
{
    QObject* s = sender();
    if (s == m_pFilterAllActivateAct) {
        emit contextFilterAllActivate();
        return;
    }
    if (s == m_pFilterAllToggleAct) {
        emit contextFilterAllToggle();
        return;
    }
    if (s == m_pFilterAllSingleAct) {
        emit contextFilterAllSingle();
        return;
    }
    if (s == m_pFilterAllDeactivateAct) {
        emit contextFilterAllDeactivate();
        return;
    }
    if (s == m_pRemoveAllAct) {
        emit itemContextRemoveAllClicked();
        return;
    }
    QListWidgetItem* entry = liveContextItem();
    if (!entry)
        return;
    if (s == m_pActivateAct)
        entry->setCheckState(Qt::Checked);   // the list's itemChanged tells the dock
    else if (s == m_pDeactivateAct)
        entry->setCheckState(Qt::Unchecked);
    else if (s == m_pCopyAct)
        emit itemContextCopyClicked(entry);
    else if (s == m_pResetAct)
        emit itemContextResetClicked(entry);
    else if (s == m_pRemoveAct)
        emit itemContextRemoveClicked(entry);
    else if (s == m_pToTopAct)
        moveContextItem(true);
    else if (s == m_pToBottomAct)
        moveContextItem(false);
}

// Relies on contextClick having checked that m_pContextItem is still a row; otherwise row() would
// give no valid index to take.
void QListWidget::moveContextItem(bool toTop)
{
    const QVector<QListWidgetItem*> snapshot = snapshotItems();
    {
        // Only orderChanged reports the move and the new current row.
        const QSignalBlocker block(this);
        // takeItem removes the row without deleting the item; inserting it again below hands
        // ownership back to the list.
        QListWidgetItem* entry = takeItem(row(m_pContextItem));
        if (toTop)
            insertItem(0, entry);
        else
            addItem(entry);
        setCurrentRow(toTop ? 0 : count() - 1);
    }
    // Has to stay outside the block above: while the blocker exists, orderChanged would be
    // swallowed too.
    finishReorder(snapshot);
}

void QListWidget::dropEvent(QDropEvent* event)
{
    const QVector<QListWidgetItem*> snapshot = snapshotItems();
    ::QListWidget::dropEvent(event);   // the internal move keeps the items
    // A drop that leaves the rows as they were still refills g_vChainOrder, with each row mapped
    // to itself, but emits nothing.
    finishReorder(snapshot);
}

QVector<QListWidgetItem*> QListWidget::snapshotItems() const
{
    QVector<QListWidgetItem*> items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(item(i));
    return items;
}

void QListWidget::finishReorder(const QVector<QListWidgetItem*>& snapshot)
{
    bool moved = false;
    // Stops at the first difference. The size test comes first because it keeps snapshot[i] within
    // range if the list has grown.
    for (int i = 0; i < count() && !moved; ++i)
        moved = i >= snapshot.size() || item(i) != snapshot[i];
    g_vChainOrder.clear();
    for (int i = 0; i < count(); ++i) {
        // Example: rows A B C D with C moved to the top become C A B D, recorded as 2, 0, 1, 3.
        // Moving B to the bottom instead gives A C D B, recorded as 0, 2, 3, 1.
        const int before = int(snapshot.indexOf(item(i)));
        // An item missing from the snapshot has no former row and gets no entry.
        if (before >= 0)
            g_vChainOrder.append(before);
    }
    // Emitted last, because directly connected slots run inside the emit and must find
    // g_vChainOrder complete.
    if (moved)
        emit orderChanged();
}

} // namespace Kit
