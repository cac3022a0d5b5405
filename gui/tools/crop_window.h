#pragma once
// The crop window: a modal dialog in which the user draws a crop frame over the
// displayed picture, picks a fixed aspect ratio and composition help lines, and types
// a subtitle that is burnt into the saved picture. Two instances live for the whole
// run: one for saving the result (mode 0) and one for cropping the exposure series
// (mode 1). The settings record is the writer's SCropData.

#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"
#include "io/result_writer.h"

#include <QDialog>

class CCropFrame;
class CCropLabel;
class CCropWindow;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// The dialog's answer: bCancelled is 1 until the dialog is accepted.
struct SCropDialogResult {
    int32_t bCancelled = 1;
    SCropData sCropData;
};

// One of the nine drag handles of the crop frame.
struct SCropHandle {
    enum { eLeft = 1, eTop = 2, eRight = 4, eBottom = 8, eMove = 16 };

    CCropFrame* pFrame = nullptr;
    bool bVisible = false;
    bool bHovered = false;
    bool bDragging = false;
    int iFlags = 0;
    int x = 0, y = 0;
    int iGrabDx = 0, iGrabDy = 0;

    bool IsCorner() const { return (iFlags & (eLeft | eRight)) && (iFlags & (eTop | eBottom)); }
    // Only for a visible, non-dragging handle while no button is held.
    void HoverTest(const QPoint& point);
};

// The frame editor: bounds (where the frame may lie), the frame and its handles, all
// in label pixels.
class CCropFrame {
public:
    static constexpr int kHandles = 9;
    static constexpr int kMinSize = 40;

    explicit CCropFrame(CCropLabel* label);
    ~CCropFrame();
    CCropFrame(const CCropFrame&) = delete;
    CCropFrame& operator=(const CCropFrame&) = delete;

    // Bounds and frame to zero size; every handle keeps its flags only.
    void Clear();
    // Sets the bounds from the picture rectangle once after each clearing and fits a
    // frame of the window's aspect.
    void InitFrame(const SClampedIntRect& picture);
    void UpdateHandles();
    bool BoundsEmpty() const;
    bool IsValid() const;
    SClampedRect GetRelativeFrame() const;
    bool AnyDragging() const;

    void MousePress(const QPoint& point, Qt::MouseButton button);
    void MouseMove(const QPoint& point, Qt::MouseButtons buttons);
    void MouseRelease(const QPoint& point, Qt::MouseButton button);
    void Leave();
    // True when it cleared the frame.
    bool MouseDoubleClick(const QPoint& point);

    float AspectRatio() const;

    CCropLabel* m_pLabel;
    SClampedIntRect m_rBounds;
    SClampedIntRect m_rFrame;
    SCropHandle* m_apHandles[kHandles] = {};

private:
    void DragTo(SCropHandle& h, const QPoint& point);
};

class CCropLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CCropLabel(CCropWindow* window, QWidget* parent);
    ~CCropLabel() override;

    void SetPictureRect(const SClampedRect& relative);
    bool HasCropFrame() const { return m_pFrame->IsValid(); }
    // The largest centred frame of the window's aspect inside the bounds.
    SClampedIntRect FitAspect(const SClampedIntRect& bounds) const;
    // The subtitle painter of the preview and of the saved picture.
    static void DrawSubTitle(QPainter* painter, const SClampedIntRect& rect, const SCropData& settings, bool preview);

    CCropWindow* m_pWindow;
    CCropFrame* m_pFrame;
    SClampedIntRect m_rPicture;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;
};

class CCropWindow : public QDialog {
    Q_OBJECT
public:
    CCropWindow(QWidget* parent, int mode);
    ~CCropWindow() override;

    // Runs the dialog modally and answers its settings.
    SCropDialogResult GetCropData();
    // The answer for an accepted (or a rejected) dialog, as GetCropData gives it.
    SCropDialogResult MakeResult(bool accepted) const;
    // Paints the subtitle into the whole paint device, white on what is there.
    static void PaintSubTitle(QPainter* painter, const SCropData& settings);
    Q_INVOKABLE void Reset();
    void UpdateView();

    int Mode() const { return m_iMode; }
    const SCropData& Settings() const { return m_sCropData; }
    CCropLabel* Label() const { return m_pLabel; }
    QLineEdit* SubTitleEdit() const { return m_pSubTitleEdit; }
    QPushButton* BackgroundButton() const { return m_pBackgroundButton; }
    QPushButton* AcceptButton() const { return m_pAcceptButton; }
    QPushButton* AspectButton(int id) const { return m_apAspectButtons[id]; }
    QPushButton* HelpLineButton(int id) const { return m_apHelpLineButtons[id]; }
    QPushButton* SizeButton(int id) const { return m_apSizeButtons[id]; }
    QPushButton* PositionButton(int id) const { return m_apPositionButtons[id]; }
    QWidget* SubTitleRow() const { return m_pSubTitleRow; }

    static float AspectPreset(int id);
    static float HelpLinePreset(int id);

public slots:
    void OnUpdate();
    void OnAspectChanged(int id);
    void OnHelpLinesChanged(int id);
    void OnBackgroundChanged(bool on);
    void OnSubTitleChanged(const QString& text);
    void OnSizeChanged(int id);
    void OnPositionChanged(int id);
    void OnResetClicked();
    void OnAccept();
    void OnReject();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* MakeButton(const QString& icon, const QString& tooltip, int w, int h, bool checkable);

    int m_iMode;
    int m_iLabelWidth = 0;
    int m_iLabelHeight = 0;
    SCropData m_sCropData;
    Helper::CGrowingBuffer<unsigned int> m_aOverlay;
    CCropLabel* m_pLabel = nullptr;
    QLineEdit* m_pSubTitleEdit = nullptr;
    QPushButton* m_pBackgroundButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    QPushButton* m_apPositionButtons[2] = {};
    QPushButton* m_apSizeButtons[3] = {};
    QButtonGroup* m_pPositionGroup = nullptr;
    QButtonGroup* m_pSizeGroup = nullptr;
    QWidget* m_pSubTitleRow = nullptr;
    QPushButton* m_apAspectButtons[8] = {};
    QPushButton* m_apHelpLineButtons[3] = {};
    QButtonGroup* m_pAspectGroup = nullptr;
    QButtonGroup* m_pHelpLineGroup = nullptr;
};
