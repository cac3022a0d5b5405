#pragma once
// The dock in which the user builds the current operator chain: the catalogue of
// operators (tone mapping and effect filters, with category filters and a search
// field), the list of chosen filters, and one parameter page per definition whose
// controls edit the selected chain entry. The dock never owns the chain.

#include "gui/kit/dialog_bases.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QVarLengthArray>
#include <QVector>

class CPostProcessing;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The widgets of one parameter page, one entry per control element (hidden ones too).
struct SPPOperatorWidgets {
    QVector<QComboBox*> m_vBlendCombos;
    QVector<QDoubleSpinBox*> m_vOpacitySpinBoxes;
    QVector<HDRSlider*> m_vSliders;
    QVector<QPushButton*> m_vSliderButtons;
    QVector<HDRPositionPicker*> m_vPositionPickers;
    QVector<HDRPositionPicker*> m_vLinePickers;
    QVector<HDRPositionPicker*> m_vColorPickers;
    QVector<HDRPositionPicker*> m_vSplinePickers;
    QVector<HDRPositionPicker*> m_vGeometryPickers;
    QVector<QPushButton*> m_vGeometryEditButtons;
    QVector<QPushButton*> m_vGeometryCopyButtons;
    QVector<QPushButton*> m_vGeometryPasteButtons;
    QVector<QPushButton*> m_vGeometryDeleteButtons;
};

// Background colours of the catalogue items by type (7: the panorama filter).
QColor PP_OperatorTypeColor(int type);

class HDRPostProcessingDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    // addonFiles: catalogue files of the active add-ons, read after the built-in one.
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent, const QStringList& addonFiles = {});
    ~HDRPostProcessingDockWidget() override;

    void getHelpText(QString& text) override;

    // Binds a chain to the dock (not owned) and shows its entries; null unbinds.
    void setCurrentPostProcessing(CPostProcessing* chain);
    CPostProcessing* currentPostProcessing() const { return m_pCurrentPostProcessing; }

    const CPPCatalogue& catalogue() const { return m_catalogue; }
    bool isKernelAvailable(const QString& kernel) const { return m_catalogue.indexOfKernel(kernel) >= 0; }
    int findDefinition(uint32_t id) const;
    int getChainRowDefinition(int row) const;
    const SPPOperatorWidgets& operatorWidgets(int definition) const { return m_vOperatorWidgets.at(definition); }
    QGroupBox* parameterPage(int definition) const;

    QListWidget* tonemappingList() const { return m_pTonemappingList; }
    QListWidget* postProcessList() const { return m_pPostProcessList; }
    QListWidget* chainList() const { return m_pChainList; }
    QStackedWidget* parameterStack() const { return m_pParameterStack; }
    QLineEdit* searchField() const { return m_pSearchEdit; }
    QToolButton* filterButton(int type) const;   // 1..6 categories, 0 all, 7 panorama, 8 none
    QString tonemappingTitle() const;
    QString filterTitle() const;
    QString chainTitle() const;

public slots:
    QListWidgetItem* addNewOperator(QListWidgetItem* catalogueItem);
    QListWidgetItem* copyOperator(QListWidgetItem* chainRow);
    void selectOperator(int row);
    void removeOperator(QListWidgetItem* row);
    void removeAllOperators();
    void resetOperator(QListWidgetItem* row);
    void moveOperator(int from, int to);
    void updateFilterList();
    void updateGroupTitles();
    void showAllFilters();

signals:
    void updateCurrentPostProcessing();
    // The edit button of a geometry row: the main window opens its mask editor on the store.
    void geometryEditRequested(HDRPositionPicker* store);

private slots:
    void parameterValueChanged();
    void operatorItemChanged(QListWidgetItem* item);
    void operatorOrderChanged();
    void filterButtonClicked();
    void chainContextMenu(const QPoint& pos);
    void geometryButtonPressed();

private:
    void createCataloguePanel();
    void createChainPanel();
    void buildPages();
    void buildPage(const SPPDefinition& definition);
    void fillCatalogueLists();
    QListWidgetItem* addOperator(QListWidgetItem* item, bool select);
    void loadEntryIntoPage(int row);
    void rebuildActiveStates();
    void markChanged();

    CPPCatalogue m_catalogue;
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QVector<QListWidgetItem*> m_vCatalogueItems;
    QVector<SPPOperatorWidgets> m_vOperatorWidgets;
    QVector<bool> m_vActiveStates;
    QVector<QListWidgetItem*> m_vChainSnapshot;
    bool m_bLoading = false;
    // The geometries last copied from any entry: 32 records of 8 values.
    float m_afGeometryClipboard[256] = {};
    bool m_bGeometryCopied = false;

    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pFilterCollapsible = nullptr;
    QGroupBox* m_pChainGroupBox = nullptr;
    QListWidget* m_pTonemappingList = nullptr;
    QListWidget* m_pPostProcessList = nullptr;
    QListWidget* m_pChainList = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    QLineEdit* m_pSearchEdit = nullptr;
    QToolButton* m_apFilterButtons[9] = {};
};

// The one dock of the program (set by the dock's constructor, cleared by its destructor).
extern HDRPostProcessingDockWidget* g_pPostProcessingDock;

// The seam through which the main window creates the dock.
HDRPostProcessingDockWidget* PP_CreatePostProcessingDock(QWidget* mainWindow, const QStringList& addonFiles = {});
