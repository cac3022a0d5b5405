#pragma once
// The stencil painter: the retouching (clone) tool. The user places up to 200
// correction units on the processed picture; each copies a soft-edged disk from a
// source position onto a target position, hiding dust, scratches and sensor spots.
// The units live for the whole run; the chain paints their stroke block into every
// result while the engine's stencil switch is on. CStencilLabel is the zoomable view
// with the mouse editing, CStencilPainterRadarLabel the overview.

#include "document/stencil_data.h"
#include "engine/operators/paint/mp_stencil.h"
#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"
#include "gui/kit/zoom_view.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>

class CStencilLabel;
class CStencilPainter;
class CStencilUnit;
class HDRSlider;
class QPushButton;
class QShortcut;
namespace GUI {
class CSlider;
class COpacityLabel;
}

constexpr int kStencilSlots = 200;
constexpr float kStencilMinRadius = 0.009f;
constexpr float kStencilMaxRadius = 0.05f;

float StencilRadiusFromNormalized(float f);
float StencilRadiusToNormalized(float r);

// Creates a shortcut of the window's group on the widget (window context); null when
// the settings give no key for the name.
using ShortcutFactory = std::function<QShortcut*(QWidget* parent, const QString& name, int modifier)>;

class CStencilHandle {
public:
    enum { eTarget = 1, eSource = 2 };

    CStencilHandle(CStencilUnit* unit, int kind) : m_pUnit(unit), m_iKind(kind) {}
    void Clear()
    {
        m_bHovered = m_bSelected = false;
        m_dOffsetX = m_dOffsetY = 0.0;
    }
    QPointF Position() const;
    void SetPosition(const QPointF& p);
    // Hover and drag for the pointer at widget position pointer over picture position pic.
    void Update(const QPoint& pointer, const QPointF& pic, bool leftHeld);

    CStencilUnit* m_pUnit;
    int m_iKind;
    bool m_bHovered = false;
    bool m_bSelected = false;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
};

class CStencilUnit {
public:
    explicit CStencilUnit(CStencilLabel* label) : m_pLabel(label), m_Target(this, 1), m_Source(this, 2) {}

    void Free()
    {
        m_bUsed = false;
        m_sData = SStencilData();
        m_Target.Clear();
        m_Source.Clear();
    }
    bool IsSelected() const { return m_Target.m_bSelected || m_Source.m_bSelected; }
    bool IsHovered() const { return m_Target.m_bHovered || m_Source.m_bHovered; }
    void Clamp(int width, int height);
    void UpdateHover(const QPoint& pointer, const QPointF& pic, bool leftHeld);
    void StartDrag(const QPointF& pic, bool leftPressed);

    CStencilLabel* m_pLabel;
    bool m_bUsed = false;
    SStencilData m_sData;
    CStencilHandle m_Target;
    CStencilHandle m_Source;
};

class CStencilLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CStencilLabel(CStencilPainter* painter, QWidget* parent);
    ~CStencilLabel() override;

    // Units.
    int GetStencilCount() const;
    SStencilData GetStencil(int n) const;
    void SetStencil(unsigned n, const SStencilData& data);
    void ClearStencils();
    const MP_StencilStrokes* FillStencilParams();
    int GetSelectedIndex() const;
    int GetHoveredIndex() const;
    void DeselectAll();
    int AddStencil(const QPointF& pos);
    void FindBestMatch(unsigned n);
    void RematchOverlapping(unsigned n);
    void SortByRadius();
    void SelectOther(int from, bool forward);
    void DeleteSelected();
    CStencilUnit* Unit(int n) const { return n >= 0 && n < kStencilSlots ? m_apUnits[n] : nullptr; }

    // View.
    void ResetView();
    void Layout();
    float GetMaxZoom();
    float GetEditZoom();
    void SetZoom(float zoom);
    float Zoom() const { return m_View.Zoom(); }
    void ZoomToEdit();
    void SetZoomNormalized(float t);
    float GetZoomNormalized();
    void ZoomBy(float factor);
    bool IsEditable() const;
    float RadiusToPixels(float r) const;
    QPointF MapRelativeToWidget(const QPointF& p) const;
    QPointF MapWidgetToRelative(const QPoint& p) const;
    QRectF GetVisibleRect() const;
    const GUI::CZoomView& View() const { return m_View; }

    CStencilPainter* m_pPainter;
    bool m_bMouseInside = false;
    QPoint m_ptPointer;
    QPointF m_ptPicture{-1, -1};

signals:
    void SigUpdate();
    void SigSetNewStencil(bool on);
    void SigToggleBestMatch();
    void SigCreatePixmap();

public slots:
    void OnSetZoomCenter(QPointF centre);
    void OnWheel(int delta, QPoint position);
    void OnZoomIn();
    void OnZoomOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakePointer(const QPoint& position);
    void UpdateHover(const QPoint& pointer, const QPointF& pic, bool leftHeld);
    void SetViewGeometry();
    void DrawUnit(QPainter& painter, const CStencilUnit& unit) const;
    void DrawHandle(QPainter& painter, const CStencilHandle& handle) const;

    CStencilUnit* m_apUnits[kStencilSlots] = {};
    MP_StencilStrokes m_sStrokes;
    SStencilData m_sDefault;
    GUI::CZoomView m_View;
};

class CStencilPainterRadarLabel : public GUI::CZoomOverview {
    Q_OBJECT
public:
    CStencilPainterRadarLabel(CStencilPainter* painter, QWidget* parent);
    ~CStencilPainterRadarLabel() override;

    CStencilPainter* m_pPainter;

signals:
    void SigUpdate();
};

class CStencilPainter : public QDialog {
    Q_OBJECT
public:
    explicit CStencilPainter(QWidget* parent);
    ~CStencilPainter() override;

    // Runs the painter modally on the picture (16-bit RGB, rows top-down); nothing for
    // a null picture or a zero size. The picture is read, never written.
    void Open(const unsigned short* data, int width, int height);
    Q_INVOKABLE void Reset();
    int GetStencilCount() const { return m_pLabel->GetStencilCount(); }
    SStencilData GetStencil(int n) const { return m_pLabel->GetStencil(n); }
    void SetStencil(unsigned n, const SStencilData& data) { m_pLabel->SetStencil(n, data); }
    const MP_StencilStrokes* GetStencilParams() { return m_pLabel->FillStencilParams(); }
    void InitShortcuts(const ShortcutFactory& create);

    // 0: the retouched preview, 1: the unretouched picture; null without a picture.
    const QPixmap* GetPixmap(int i);
    void Update();
    void UpdatePanel();
    void SetSelectedRadius(bool finished);
    void SetSelectedBestMatch(bool toggle);

    const SImageView& Picture() const { return m_Picture; }
    // For tests and the bench: takes the picture and prepares the buffers as Open does,
    // without running the dialog; Close frees them again.
    void Prepare(const unsigned short* data, int width, int height);
    void Close();

    CStencilLabel* Label() const { return m_pLabel; }
    CStencilPainterRadarLabel* Radar() const { return m_pRadar; }

    SStencilData m_sTemplate;
    float m_fVariationIntensity = 0.5f;
    bool m_bShortcutsCreated = false;
    bool m_bPixmapDirty = true;
    bool m_bMouseInWindow = false;
    bool m_bNewStencilMode = false;
    bool m_bShowVariation = false;
    bool m_bStencilsEnabled = true;
    bool m_bShowSources = false;

    GUI::CSlider* m_pZoomSlider = nullptr;
    QPushButton* m_pShowVariationButton = nullptr;
    HDRSlider* m_pVariationSlider = nullptr;
    QPushButton* m_pStencilsActiveButton = nullptr;
    QPushButton* m_pShowSourcesButton = nullptr;
    QPushButton* m_pRecalcAllButton = nullptr;
    QPushButton* m_pDeleteAllButton = nullptr;
    GUI::COpacityGroupBox* m_pUnitsGroup = nullptr;
    GUI::COpacityPushButton* m_pNewStencilButton = nullptr;
    GUI::CSlider* m_pNewSizeSlider = nullptr;
    GUI::COpacityLabel* m_pSelectedLabel = nullptr;
    GUI::CSlider* m_pSizeSlider = nullptr;
    GUI::COpacityPushButton* m_pBestMatchButton = nullptr;
    GUI::COpacityPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;

    // By key name; null for a key the settings do not bind.
    QShortcut* Shortcut(const QString& name, int modifierIndex = 0) const;

public slots:
    void OnUpdate();
    void OnSetNewStencil(bool on);
    void OnCreatePixmap();
    void OnZoomUpdated();
    void OnEnableVariation(bool on);
    void OnVariationIntensityUpdated();
    void OnEnableStencils(bool on);
    void OnShowSources(bool on);
    void OnRecalcAll();
    void OnDeleteAll();
    void OnNewStencil(bool on);
    void OnNewSizeUpdated();
    void OnSizeUpdated();
    void OnSizeUpdateFinished();
    void OnBestMatch();
    void OnToggleBestMatch();
    void OnDeleteSelected();
    void OnFinish();
    void OnSelectOther(int forward);
    void OnMoveStencil(int k);
    void OnSizePlus();
    void OnSizeMinus();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateShortcutState();
    void FreeBuffers();

    SImageView m_Picture;
    Helper::CGrowingBuffer<unsigned short> m_aWork;
    Helper::CGrowingBuffer<unsigned int> m_aDisplay;
    std::unique_ptr<QPixmap> m_apPixmaps[2];
    int m_iLabelWidth = 0;
    int m_iLabelHeight = 0;
    CStencilLabel* m_pLabel = nullptr;
    CStencilPainterRadarLabel* m_pRadar = nullptr;
    struct SNamedShortcut {
        QString strName;
        int iModifier;
        QShortcut* pShortcut;
    };
    std::vector<SNamedShortcut> m_vShortcuts;
};
