#pragma once
// The variant browser: up to 512 small renderings of the current picture, handed in
// by the caller, laid out on an animated grid that the user zooms into and pans
// across, and from which one variant is picked by double click or key.

#include "gui/kit/animated_view.h"
#include "gui/kit/dialog_bases.h"

#include <QStringList>

#include <functional>
#include <vector>

class QPushButton;
class QShortcut;
class QTimer;

class algorithmviewQScrollArea : public GUI::CAnimatedViewArea {
    Q_OBJECT
public:
    explicit algorithmviewQScrollArea(QWidget* parent = nullptr);
    ~algorithmviewQScrollArea() override;
};

class algorithmviewQLabel : public GUI::CAnimatedViewLabel {
    Q_OBJECT
public:
    explicit algorithmviewQLabel(QWidget* parent = nullptr);
    ~algorithmviewQLabel() override;
};

// One variant as the caller hands it over: 24-bit RGB, rows of exactly width x 3
// bytes, top row first; owned by the caller.
struct SVariantPicture {
    const unsigned char* picture = nullptr;
    int width = 0;
    int height = 0;
};

class HDRAlgorithmBrowser : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 512;
    // The result of a run.
    static constexpr int kClosed = -1;
    static constexpr int kAborted = -2;

    explicit HDRAlgorithmBrowser(QWidget* parent);
    ~HDRAlgorithmBrowser() override;

    // Columns and rows of the grid for a variant count.
    static void GridFor(int count, int& columns, int& rows);
    // The view size for a screen: the widest of 0.85, 0.80, ... of the screen's width
    // whose half is below the screen's height.
    static QSize ViewSize(int screenWidth, int screenHeight);

    // A picture for slot n (0..511; others are ignored). Null leaves the slot empty.
    void setVariant(const unsigned char* picture, int n, int width, int height);
    Q_INVOKABLE void abort();
    // Makes the nine keyboard shortcuts; createShortcut gives the binding of a key of
    // the group "HDRAlgorithmBrowser" on the dialog, or null for a key without one.
    void initShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut);
    // Fills the slots, the count and the captions, runs the dialog modally and returns
    // the result: -2 aborted, -1 closed without a choice, else the chosen variant.
    int browse(const std::vector<SVariantPicture>& variants, const QStringList& captions);

    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    const unsigned char* m_apVariantImage[kSlots] = {};
    int m_aiVariantWidth[kSlots] = {};
    int m_aiVariantHeight[kSlots] = {};
    float m_afVariantFade[kSlots] = {};
    int m_iVariantCount = 0;
    QStringList m_slVariantNames;
    int m_iColumns = 3;
    int m_iRows = 2;
    float m_fTargetZoom = 1.0f;
    float m_fTargetX = 0.5f;
    float m_fTargetY = 0.5f;
    float m_fZoom = 1.0f;
    float m_fX = 0.5f;
    float m_fY = 0.5f;
    float m_fMaxZoom = 2.2f;
    float m_fMarginX = 0.1f;
    float m_fMarginY = 0.1f;
    float m_fFramePeriod = 1.0f;
    int m_iHovered = -1;
    int m_iSelected = kClosed;
    QTimer* m_pTimer = nullptr;
    algorithmviewQScrollArea* m_pViewArea = nullptr;
    algorithmviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pExitButton = nullptr;
    std::vector<QShortcut*> m_apShortcuts;

public slots:
    void calcView();
    void exitClicked();
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);
    void shortcutZoomIn();
    void shortcutZoomOut();
    void shortcutMoveLeft();
    void shortcutMoveRight();
    void shortcutMoveUp();
    void shortcutMoveDown();
    void shortcutToStart();
    void shortcutToCenter();
    void shortcutSelect();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

// For the callers that hold the browser as a plain widget (the main window's
// instance): runs it as HDRAlgorithmBrowser::browse does; -2 when it is none.
int OpenVariantBrowser(QWidget* browser, const std::vector<SVariantPicture>& variants, const QStringList& captions);
