#pragma once
// The selective painter window: the result picture with its mask overlay and brush
// cursor in a zoomable view, an overview, a texture selector in place of the view,
// and the panels for zoom, brush, mask opacity and masks. Every component reports a
// change as SigUpdate(flags); the dialog's OnUpdate refreshes all components by them:
// 0 controls only, 1 the result picture changed, 2 redraw the overview, 4 rebuild
// the brush stamp at the pointer (and lay it during a stroke), 8 only the cursor moved.
// Nothing in the program opens it.
//
// Construction: masks, composite pictures and the result picture take the size of the
// post-processed picture when the window is shown (they are kept while that size
// stays; a mask plane or composite picture is made when its mask is first chosen, so
// that a large picture costs memory only for the masks in use); the result starts as
// the post-processed picture with the active masks applied. Masks may be edited and undone (one level). Kinds: the ten standard
// effects (0-9), four composite kinds (100-103) and sixteen texture kinds (200-215).
// Brush: 4 to 400 pixels, opacity 0.05 to 1, edge detection and softness 0 to 1.
// The view starts at zoom 1 on the picture's centre with the standard masks, the
// first one current. A stroke runs from a left press to its release while painting or
// erasing is chosen; every stamp it lays recalculates the result under the brush.
// The right button pans, the wheel zooms, a double click toggles between the whole
// picture and actual size. The overlay shows the current mask in grey at the mask
// opacity (or its overwrite value).

#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"
#include "gui/kit/zoom_view.h"
#include "gui/tools/selective_painter_model.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

class QButtonGroup;
class QComboBox;
class QStackedWidget;

namespace GUI {
class CSlider;
}

class CSelectivePainter;

class CSePa_Image : public GUI::iCBaseLabel {
    Q_OBJECT
public:
    explicit CSePa_Image(CSelectivePainter* dialog);
    ~CSePa_Image() override;

    void RebuildImage();
    // Converts only the given picture rectangle of the result into the shown picture.
    void RebuildRect(const QRect& rect);
    void CalcView();
    float GetMaxZoom() const;
    void SetZoom(const QPointF& centre, float zoom);
    float GetZoomNormalized() const;
    void SetZoomNormalized(float t);
    void ZoomToActual(const QPointF& centre, float factor);
    QPointF MapToImageRel(const QPoint& position) const;
    QPoint MapToImagePixel(const QPoint& position) const;
    void UpdateBrushCursor();
    QRegion GetCursorRegion() const;
    void Refresh(quint32 flags);

    CSelectivePainter* m_pDialog = nullptr;
    bool m_bShowSource = false;
    float fViewZoom = 1.0f;
    float fDisplayScale = 1.0f;
    QPoint m_Mouse{-1, -1};
    QPointF m_ZoomCenter{0.5, 0.5};
    QRect m_rDisplayed;
    QRectF m_ZoomArea;
    QRect m_rPreviousCursor;
    QRect m_rCursor;
    QImage m_imgShown;
    Helper::CARGB32Buffer m_Pixels;
    GUI::CZoomView m_View;

signals:
    void SigUpdate(quint32 flags);
    void SigSetZoomAera(QRectF area);

public slots:
    void OnSetZoomCenter(QPointF centre);
    void OnDoubleClick(QPointF relative);
    void OnWheel(int delta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActualSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bPanning = false;
};

class CSePa_Radar : public GUI::CZoomOverview {
    Q_OBJECT
public:
    explicit CSePa_Radar(QWidget* parent = nullptr);
    ~CSePa_Radar() override;
    QRectF m_Area;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnSetZoomAera(QRectF area);
};

class CSePa_Thumbnail : public QPushButton {
public:
    explicit CSePa_Thumbnail(QWidget* parent, bool emptyLook);
    ~CSePa_Thumbnail() override;

    void Reset();
    void SetImageView(const SImageView& view);
    void SetTexture(int slot, bool selected);
    void Apply();

    bool m_bEmptyLook = false;
    int m_iShownState = 0;
    int m_iWantedState = 1;
    bool m_bSelected = false;
    int m_iTextureSlot = -1;
    SImageView m_View;
};

class CSePa_Selector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnails = 64;
    explicit CSePa_Selector(QWidget* parent = nullptr);
    ~CSePa_Selector() override;
    void Fill(int selectedSlot);

    std::vector<CSePa_Thumbnail*> m_apThumbnails;

signals:
    void SigTextureSelected(int slot);
    void SigClose();

public slots:
    void OnThumbnailSelected(int i);
};

class CSePa_CentralControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_CentralControls(CSelectivePainter* dialog);
    ~CSePa_CentralControls() override;
    bool ShowsImage() const;

    CSelectivePainter* m_pDialog = nullptr;
    QStackedWidget* m_pStack = nullptr;
    CSePa_Selector* m_pSelector = nullptr;
    CSePa_Image* m_pImage = nullptr;
    QPushButton* m_pCloseSelectorButton = nullptr;

signals:
    void SigStopPainting();
    void SigUpdate(quint32 flags);

public slots:
    void OnOpenSelector(int selectedSlot);
    void OnCloseSelector();
};

class CSePa_MainControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_MainControls(CSelectivePainter* dialog);
    ~CSePa_MainControls() override;
    void Refresh(quint32 flags);

    CSelectivePainter* m_pDialog = nullptr;
    CSePa_Radar* m_pRadar = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnZoom();

private:
    Helper::CRGB48Buffer m_Overview;
    Helper::CARGB32Buffer m_OverviewPixels;
};

class CSePa_PaintControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_PaintControls(CSelectivePainter* dialog);
    ~CSePa_PaintControls() override;
    void Refresh();
    void UpdateEnabled();

    CSelectivePainter* m_pDialog = nullptr;
    GUI::CSlider* m_pSizeSlider = nullptr;
    GUI::CSlider* m_pOpacitySlider = nullptr;
    GUI::CSlider* m_pEdgeSlider = nullptr;
    GUI::CSlider* m_pSoftnessSlider = nullptr;
    GUI::CPushButton* m_pAddButton = nullptr;
    GUI::CPushButton* m_pSubtractButton = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
    QPushButton* m_apModeButtons[2] = {};
    SSePa_BrushSettings m_Brush;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnAdding();
    void OnSubtracting();
    void OnStopPainting();
    void OnMode(int id);
    void OnSize();
    void OnOpacity();
    void OnEdgeDetect();
    void OnSoftness();
};

class CSePa_MaskOpacityControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_MaskOpacityControls(CSelectivePainter* dialog);
    ~CSePa_MaskOpacityControls() override;
    // The opacity the overlay is drawn with.
    float ShownOpacity() const;

    CSelectivePainter* m_pDialog = nullptr;
    GUI::CSlider* m_pOpacitySlider = nullptr;
    QPushButton* m_pMinButton = nullptr;
    QPushButton* m_pMaxButton = nullptr;
    float fMaskOpacity = 0.8f;
    float fOverwriteValue = 0.0f;
    bool bOverwrite = false;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnMaskOpacity();
    void OnOpacityOverwriteMin();
    void OnOpacityOverwriteMax();
};

class CSePa_MaskControls : public QScrollArea {
    Q_OBJECT
public:
    explicit CSePa_MaskControls(CSelectivePainter* dialog);
    ~CSePa_MaskControls() override;

    static QString GetMaskName(int typeIndex, int position);
    bool LoadImage();
    void FillSubtypes();
    void ResetThumbnailForType();
    void UpdateControls();
    void RefreshItems();
    int CurrentType() const { return m_iType; }

    CSelectivePainter* m_pDialog = nullptr;
    QIcon m_iconInactive;
    QIcon m_iconActive;
    QComboBox* m_pTypeCombo = nullptr;
    QComboBox* m_pMaskCombo = nullptr;
    GUI::CPushButton* m_pActivateButton = nullptr;
    GUI::CSlider* m_pIntensitySlider = nullptr;
    GUI::CPushButton* m_pTilingButton = nullptr;
    GUI::CPushButton* m_pAutoAspectButton = nullptr;
    GUI::CSlider* m_pComZoom = nullptr;
    GUI::CSlider* m_pComScrollH = nullptr;
    GUI::CSlider* m_pComScrollV = nullptr;
    GUI::CSlider* m_pComLuminance = nullptr;
    GUI::CSlider* m_pComAspect = nullptr;
    GUI::CSlider* m_pTxtScale = nullptr;
    GUI::CSlider* m_pTxtSpecularity = nullptr;
    GUI::CSlider* m_pTxtLuminance = nullptr;
    GUI::CSlider* m_pTxtStructure = nullptr;
    GUI::CSlider* m_pTxtDistortH = nullptr;
    GUI::CSlider* m_pTxtDistortV = nullptr;
    GUI::CSlider* m_pTxtColorSource = nullptr;
    QPushButton* m_pCopyButton = nullptr;
    QPushButton* m_pPasteButton = nullptr;
    QPushButton* m_pUndoButton = nullptr;
    QPushButton* m_pInvertButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
    CSePa_Thumbnail* m_pCompositeThumbnail = nullptr;
    CSePa_Thumbnail* m_pTextureThumbnail = nullptr;
    QStackedWidget* m_pTypeStack = nullptr;
    int m_iType = 0;

signals:
    void SigSelected(CSePa_MaskDescription description);
    void SigSelectTexture(int slot);
    void SigStopPainting();
    void SigUpdate(quint32 flags);

public slots:
    void OnTypeSelected(int type, bool forced);
    void OnTypeSelected(int type);
    void OnSubTypeSelected(int item);
    void OnActivate();
    void OnIntensity();
    void OnCopy();
    void OnPaste();
    void OnUndo();
    void OnInvert();
    void OnClear();
    void COM_OnImageClicked();
    void COM_OnZoom();
    void COM_OnScrollH();
    void COM_OnScrollV();
    void COM_OnLuminance();
    void COM_OnAspect();
    void COM_OnTiling();
    void COM_OnAutoAspect();
    void TXT_OnTextureClicked();
    void OnTextureSelected(int slot);
    void TXT_OnScale();
    void TXT_OnSpecularity();
    void TXT_OnLuminance();
    void TXT_OnImageStructure();
    void TXT_OnDistortH();
    void TXT_OnDistortV();
    void TXT_OnColorSource();

private:
    // Stores through the setter, recalculates and reports a changed result picture.
    void Changed(const std::function<void(SSePa_MaskParams&)>& set);
    SSePa_MaskParams& Params();
};

class CSePa_PageControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_PageControls(CSelectivePainter* dialog);
    ~CSePa_PageControls() override;
    QPushButton* m_pCloseButton = nullptr;
};

class CSelectivePainter : public QDialog {
    Q_OBJECT
public:
    explicit CSelectivePainter(QWidget* parent);
    ~CSelectivePainter() override;

    static SSelectivePainterHost s_host;

    // Sizes masks, composite pictures and the result to the post-processed picture
    // and recalculates the result; false without a picture.
    bool Prepare();

    const RGB48* PostProcessedPicture(int& width, int& height) const;
    const RGB48* HdrPicture(int& width, int& height) const;
    const SSePa_BrushSettings& BrushSettings() const;

    CSePa_MaskContainer* m_pContainer = nullptr;
    CSePa_ImageContainer* m_pImages = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    CSePa_CentralControls* m_pCentral = nullptr;
    CSePa_PaintControls* m_pPaint = nullptr;
    CSePa_MainControls* m_pMain = nullptr;
    CSePa_MaskOpacityControls* m_pMaskOpacity = nullptr;
    CSePa_MaskControls* m_pMasks = nullptr;
    CSePa_PageControls* m_pPage = nullptr;

public slots:
    void reject() override;
    void OnClose();
    void OnUpdate(quint32 flags);

protected:
    void showEvent(QShowEvent* event) override;
};
