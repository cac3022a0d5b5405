#pragma once
// The three operator lists of the post-processing dock: the tone-mapping catalogue,
// the effect catalogue and the chain of chosen operators. Each list offers its own
// context menu, but never touches the chain or the catalogue itself: every command
// becomes a signal that the dock connects to its slots or to the click of one of its
// hidden command buttons. The chain list also reports a reorder, by drag and drop or
// by its menu, as one signal after it recorded how the rows moved (g_vChainOrder).

#include <QListWidget>
#include <QVarLengthArray>
#include <QVector>

class HDRPostProcessingDockWidget;
class QAction;
class QMenu;

// The last reorder of the chain list: for every row i, the row that the entry now at
// i had before the move. Refilled by every reorder, read by the dock's reorder slot.
extern QVarLengthArray<int, 256> g_vChainOrder;

// The tone-mapping catalogue: over an entry the menu offers to add it to the chain.
class HDRTonemappingListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit HDRTonemappingListWidget(QWidget* parent);
    ~HDRTonemappingListWidget() override;

    // Puts the commands offered over item (null: empty space) into menu, in menu
    // order, and remembers item for them. The context menu shows exactly these.
    virtual void fillContextMenu(QMenu& menu, QListWidgetItem* item);

signals:
    void contextItemAdd(QListWidgetItem* item);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

    QAction* m_pAddAct = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;
};

// The effect catalogue: the add command over an entry, and everywhere the commands
// of the category filter. The parent must be the dock, whose filter buttons give the
// category icons their state.
class HDRPostProcessListWidget : public HDRTonemappingListWidget {
    Q_OBJECT
public:
    explicit HDRPostProcessListWidget(QWidget* parent);
    ~HDRPostProcessListWidget() override;

    void fillContextMenu(QMenu& menu, QListWidgetItem* item) override;

signals:
    void contextFilterAll();
    void contextFilterEnhance();
    void contextFilterGeometry();
    void contextFilterExposure();
    void contextFilterColorize();
    void contextFilterSmooth();
    void contextFilterArtistic();
    void contextFilterPanorama();
    void contextFilterNone();

public slots:
    void contextClick() override;

private:
    QAction* m_pFilterAllAct = nullptr;
    QAction* m_pFilterEnhanceAct = nullptr;
    QAction* m_pFilterGeometryAct = nullptr;
    QAction* m_pFilterExposureAct = nullptr;
    QAction* m_pFilterColorizeAct = nullptr;
    QAction* m_pFilterSmoothAct = nullptr;
    QAction* m_pFilterArtisticAct = nullptr;
    QAction* m_pFilterPanoramaAct = nullptr;   // dispatched, never put into the menu
    QAction* m_pFilterNoneAct = nullptr;
    HDRPostProcessingDockWidget* m_pDock = nullptr;
};

// Kit subclasses keep the Qt class's name inside namespace Kit: a leading underscore
// and capital (_QListWidget) is a name C++ reserves for the implementation.
namespace Kit {

// The chain list: activation, bulk activation, copy, reset, moves and removal from
// its menu, and rows reordered by internal drag and drop.
class QListWidget : public ::QListWidget {
    Q_OBJECT
public:
    explicit QListWidget(QWidget* parent);
    ~QListWidget() override;

    // As HDRTonemappingListWidget::fillContextMenu.
    void fillContextMenu(QMenu& menu, QListWidgetItem* item);

signals:
    void orderChanged();
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextCopyClicked(QListWidgetItem* item);
    void itemContextResetClicked(QListWidgetItem* item);
    void itemContextRemoveClicked(QListWidgetItem* item);
    void itemContextRemoveAllClicked();

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The rows' items in row order, taken before a move.
    QVector<QListWidgetItem*> snapshotItems() const;
    // Records the move since the snapshot in g_vChainOrder and reports it when a row moved.
    void finishReorder(const QVector<QListWidgetItem*>& snapshot);
    // The remembered item while it is still a row of the list (an earlier command
    // may have removed it); null otherwise. Never dereferences a removed item.
    QListWidgetItem* liveContextItem() const;
    void moveContextItem(bool toTop);

    QAction* m_pActivateAct = nullptr;
    QAction* m_pDeactivateAct = nullptr;
    QAction* m_pFilterAllActivateAct = nullptr;
    QAction* m_pFilterAllToggleAct = nullptr;
    QAction* m_pFilterAllSingleAct = nullptr;
    QAction* m_pFilterAllDeactivateAct = nullptr;
    QAction* m_pCopyAct = nullptr;
    QAction* m_pResetAct = nullptr;
    QAction* m_pToTopAct = nullptr;
    QAction* m_pToBottomAct = nullptr;
    QAction* m_pRemoveAct = nullptr;
    QAction* m_pRemoveAllAct = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;
};

} // namespace Kit
