/*
 * Each shape is a value record inside a CGeometry object, which also keeps the interaction state
 * and eight handles. A view holds a fixed array of 32 such objects, addressed by index, and a
 * shape counts as present only while its mode is not 0. Shapes and view announce changes through
 * Qt signals, and the dialog declares slots for updates, selection changes, sliders and buttons.
 * The dialog reaches the picker and the view through plain pointers.
 */
#pragma once
// The geometry-mask editor: up to 32 soft-edged shapes between diamond and rectangle
// that add to or subtract from the area in which an operator acts. CGeometryLabel is
// the picture area with the engine's mask preview and the mouse editing of the shapes;
// CGeometryPainter the modal dialog around it, which writes every finished edit back
// to the chain entry's position picker.

#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"
#include "gui/tools/stencil_painter.h"

#include <QDialog>
#include <QObject>

#include <vector>

class CGeometry;
class CGeometryLabel;
class CGeometryPainter;
class HDRPositionPicker;
class HDRSlider;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QTimer;
namespace GUI {
class CContextMenuPushButton;
}

// Sizes the pointer array of the view, so valid geometry indices run from 0 to 31.
constexpr int kGeometryCount = 32;

// A default-constructed record has mode 0 and is therefore a free slot; no separate flag for being
// in use exists.
struct SGeometryValues {
    int32_t iMode = 0; // 0 free, 1 positive, 2 negative
    SClampedValue fSizeX;
    SClampedValue fSizeY;
    SClampedValue fSharpness;
    SClampedValue fExponent;
    SClampedValue fIntensity;
    SClampedValue fCenterX;
    SClampedValue fCenterY;

    // Assigns a freshly built record, so a field added later is reset as well, provided its
    // default is right. The mode falls back to 0, which frees the slot.
    void Clear() { *this = SGeometryValues(); }
    void SetNew(bool positive);
    // The pointer carries no length, so the caller has to provide the room. The record itself has
    // eight fields, counting the mode.
    void ToFloats(float* out8) const;
};

struct SGeometryHandle {
    // The flags are bits and can be combined: a top left corner is 1 + 2 = 3, a bottom right
    // corner 4 + 8 = 12.
    int iFlags = 0; // 1 left, 2 top, 4 right, 8 bottom
    bool bVisible = false;
    bool bHovered = false;
    bool bDragging = false;
    int x = 0, y = 0;
    int iGrabDx = 0, iGrabDy = 0;

    void Clear()
    {
        // The flags say which edges the handle belongs to, so they must survive the reset. A
        // handle with flags 12 that is being dragged ends up with flags 12, hidden, not dragging
        // and at position 0, 0.
        const int flags = iFlags;
        *this = SGeometryHandle();
        iFlags = flags;
    }
};

class CGeometryHandles {
public:
    explicit CGeometryHandles(CGeometry* geometry);
    void Clear();
    void Update();
    int HitRadius(int i) const;
    bool AnyDragging() const;

    // Points back to the geometry. CGeometry holds this object by value and, being a QObject,
    // cannot be copied, so the pointer cannot end up referring to the source of a copy.
    CGeometry* m_pGeometry;
    SGeometryHandle m_aHandles[8];
};

class CGeometry : public QObject {
    Q_OBJECT
public:
    // The order matters because IsHighlighted and IsSelected compare with >=. A shape being moved
    // (3) or resized (4) thus also counts as selected and highlighted; a new state has to be
    // placed with these comparisons in mind.
    enum { eIdle = 0, eHovered = 1, eSelected = 2, eMoving = 3, eResizing = 4 };

    CGeometry(int index, CGeometryLabel* label);
    ~CGeometry() override;

    bool IsUsed() const { return m_sValues.iMode != 0; }
    bool IsHighlighted() const { return m_iState >= eHovered; }
    bool IsSelected() const { return m_iState >= eSelected; }
    void ClearAll();

    QPoint CenterPixel() const;
    QPoint HalfSizePixels() const;
    QRect RectPixels() const; // x2 and y2 are the right and bottom coordinates
    void StoreCenter(const QPoint& c);
    void StoreHalfSize(int hx, int hy);
    bool CenterHit(const QPoint& p) const;

    void MousePress(const QPoint& p, Qt::MouseButton button, bool justSelected = false);
    void MouseMove(const QPoint& p, Qt::MouseButtons buttons);
    void MouseRelease(const QPoint& p, Qt::MouseButton button);
    void Leave();

    int m_iIndex;
    CGeometryLabel* m_pLabel;
    int m_iState = eIdle;
    int m_iGrabX = 0, m_iGrabY = 0;
    // Members are built in the order of declaration, so this one is constructed before m_sValues.
    // Its constructor may store the geometry pointer but must not read the values through it.
    CGeometryHandles m_Handles;
    SGeometryValues m_sValues;

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    void HandleMove(const QPoint& p, Qt::MouseButtons buttons);
};

class CGeometryLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CGeometryLabel(CGeometryPainter* painter, QWidget* parent);
    ~CGeometryLabel() override;

    void Clear();
    void LoadFromPicker(HDRPositionPicker* picker);
    void WriteToPicker(HDRPositionPicker* picker);
    void AddGeometry(bool positive);
    void DuplicateSelected();
    void DeleteSelected();
    void InvertGeometry(int index);
    void InvertAll();
    void SelectOther(bool next);
    void MoveSelected(int dx, int dy);
    int GetSelectedIndex() const;
    SGeometryValues GetSelectedValues() const;
    int CountUsed() const;
    bool HasFreeSlot() const;
    void DeselectAll();
    void AdvancePhase(float ms);
    void UpdateView();
    // Only stores the two numbers; nothing is resized or redrawn here.
    void SetExpectedSize(int w, int h)
    {
        m_iExpectedWidth = w;
        m_iExpectedHeight = h;
    }

    // There is no range check: i must lie between 0 and 31, and the answer is null as long as the
    // slot has not been filled.
    CGeometry* Geometry(int i) const { return m_apGeometries[i]; }
    const SClampedIntRect& PictureRect() const { return m_rPicture; }
    const SClampedIntRect& HoverArea() const { return m_rHover; }
    // Hands out the member array itself, 256 floats long, so the pointer is valid only while the
    // view exists and shows later changes to the row.
    const float* PreviewRow() const { return m_afRow; }

    CGeometryPainter* m_pPainter;
    float m_fPhase = 0.0f;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawGeometry(QPainter& painter, const CGeometry& g) const;

    int m_iExpectedWidth = 0;
    int m_iExpectedHeight = 0;
    Helper::CGrowingBuffer<unsigned int> m_aOverlay;
    SClampedIntRect m_rHover;
    SClampedIntRect m_rPicture;
    CGeometry* m_apGeometries[kGeometryCount] = {};
    float m_afRow[256] = {};
};

class CGeometryPainter : public QDialog {
    Q_OBJECT
public:
    explicit CGeometryPainter(QWidget* parent);
    ~CGeometryPainter() override;

    // Edits the geometries of the picker modally; nothing with a null picker.
    void Edit(HDRPositionPicker* picker, const QString& caption);
    void InitShortcuts(const ShortcutFactory& create);
    // Q_INVOKABLE lets this be called by name through Qt's meta-object system. Such calls are
    // resolved at run time, so after a rename they fail without a compile error.
    Q_INVOKABLE bool UpdateIfVisible();
    void Refresh();
    // The strength menu at a point (its bottom edge there); answers the menu so that a
    // test can pick an action. Runs it modally unless run is false.
    QMenu* ShowStrengthMenu(const QPoint& globalPoint, bool run = true);

    // Prepares the view as Edit does, without running the dialog.
    void Load(HDRPositionPicker* picker, const QString& caption);

    CGeometryLabel* View() const { return m_pView; }
    HDRPositionPicker* Picker() const { return m_pPicker; }
    QShortcut* Shortcut(const QString& name, int modifierIndex = 0) const;

    bool m_bShortcutsCreated = false;
    bool m_bMouseOverWindow = false;
    float m_fDisplayStrength = 0.5f;
    int m_iDisplayMode = 0;
    double m_dLastTick = 0.0;

    QLabel* m_pCaption = nullptr;
    HDRSlider* m_pExponentSlider = nullptr;
    HDRSlider* m_pSharpnessSlider = nullptr;
    HDRSlider* m_pIntensitySlider = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;
    QPushButton* m_pAddPosButton = nullptr;
    QPushButton* m_pAddNegButton = nullptr;
    QPushButton* m_pInvertButton = nullptr;
    QPushButton* m_pDuplicateButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pInvertAllButton = nullptr;
    GUI::CContextMenuPushButton* m_apDisplayButtons[3] = {};
    QPushButton* m_pSelectNextButton = nullptr;
    QPushButton* m_pSelectPreviousButton = nullptr;
    QButtonGroup* m_pDisplayGroup = nullptr;
    QTimer* m_pTimer = nullptr;

public slots:
    void OnUpdate();
    void OnSliderControlUpdated();
    void OnSliderControlFinished();
    void OnReset();
    void OnAddPos();
    void OnAddNeg();
    void OnSelectOther(int id);
    void OnMoveGeometry(int id);
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnInvertAll();
    void OnFinish();
    void OnDisplayGeometriesChanged(int id);
    void OnContextmenu(int id, QPoint point);
    void OnTimer();
    void OnUpdateGeometry();
    void OnSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Commit();
    void SyncSlidersFromGeometry();
    void SyncGeometryFromSliders();
    void EnableShortcuts(bool on);

    int m_iLabelWidth = 0;
    int m_iLabelHeight = 0;
    // Null until a picker has been set, so callers of Picker() must be ready for a null answer.
    HDRPositionPicker* m_pPicker = nullptr;
    CGeometryLabel* m_pView = nullptr;
    // An entry carries a modifier number besides its name, and Shortcut() takes the same pair, so
    // a name alone need not identify one shortcut.
    struct SNamedShortcut {
        QString strName;
        int iModifier;
        QShortcut* pShortcut;
    };
    std::vector<SNamedShortcut> m_vShortcuts;
};
