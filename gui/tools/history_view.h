#pragma once
// The history viewer: the saved history entries (pictures worked on, projects saved)
// as an animated cover-flow strip of thumbnails with the details of the entry under
// the pointer, paging, an age filter and an automatic back-and-forth run. A double
// click chooses an entry. Nothing in the program opens it.
//
// Construction: a view of 0.7 of the screen's width, 0.45 of that high (smaller
// while it does not fit the screen); above it the pictures and projects buttons (the
// pictures shown first), the days-back box (today, 7, 30, 90, 365 days, all; all
// chosen) and the automatic-run button; below it the six paging buttons, the clear
// button and the close button. The entries are the "hist*.ini" files of the History
// folder in name order, project entries being those with a project path. Both kinds
// start below position 0 so that the first fill shows the newest entry; the cache
// reuses slots from 0. The frame timer runs while the dialog is shown, at the period
// calibrated at each showing.

#include "gui/kit/animated_view.h"
#include "gui/kit/dialog_bases.h"

#include <QImage>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;
class QTimer;

class historyviewQScrollArea : public GUI::CAnimatedViewArea {
    Q_OBJECT
public:
    explicit historyviewQScrollArea(QWidget* parent = nullptr);
    ~historyviewQScrollArea() override;
};

class historyviewQLabel : public GUI::CAnimatedViewLabel {
    Q_OBJECT
public:
    explicit historyviewQLabel(QWidget* parent = nullptr);
    ~historyviewQLabel() override;
};

// What the viewer reads of the history folder and its entries; the program fills it
// with the main window's readers.
struct SHistoryReaders {
    std::function<QString()> historyPath;
    std::function<QString(const QString&)> projectPath;
    std::function<int(const QString&)> imageCount;
    std::function<QStringList(const QString&)> imageList;
    std::function<int(const QString&)> numberOfDay;
    std::function<QString(const QString&)> cameraData;
    std::function<int(const QString&)> width;
    std::function<int(const QString&)> height;
    std::function<QString(const QString&)> dateTime;
    std::function<void()> clearHistory;
    // Whether the safety questions are on.
    std::function<bool()> safetyQuery;
};

class HDRHistoryView : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kCacheSlots = 500;
    static constexpr int kAllDays = 134217727;

    explicit HDRHistoryView(QWidget* parent);
    ~HDRHistoryView() override;

    static SHistoryReaders s_readers;

    static QSize ViewSize(int screenWidth, int screenHeight);
    // The thumbnail beside an entry: "hist" becomes "image" and ".ini" ".png" in the
    // file name (not in the folders above it).
    static QString ThumbnailPath(const QString& entryPath);
    static int DaysBackForIndex(int index);
    // The detail line's name shortened to the view width.
    static QString ShortenedName(const QString& name, int viewWidth);

    // Reads the History folder into the two source lists and refills the shown ones.
    void readEntries();
    void refreshLists(int daysBack);
    int getCachedImage(const QString& path);
    int findCachedImage(const QString& path) const;

    int m_iViewWidth = 0;
    int m_iViewHeight = 2;
    historyviewQScrollArea* m_pViewArea = nullptr;
    historyviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pImageButton = nullptr;
    QPushButton* m_pProjectButton = nullptr;
    QComboBox* m_pDaysBackCombo = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pPreviousPageButton = nullptr;
    QPushButton* m_pPreviousButton = nullptr;
    QPushButton* m_pNextButton = nullptr;
    QPushButton* m_pNextPageButton = nullptr;
    QPushButton* m_pEndButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QTimer* m_pTimer = nullptr;

    QStringList m_slImageEntries;
    QStringList m_slProjectEntries;
    QStringList m_slShownImageEntries;
    QStringList m_slShownProjectEntries;
    QImage m_aCacheImage[kCacheSlots];
    QString m_astrCachePath[kCacheSlots];
    int m_iNextCacheSlot = 0;
    QString m_strHoveredPath;
    QString m_strChosenPath;
    QString m_strLastInfoName;
    float m_fInfoFade = 0.0f;
    float m_fAutoPhase = 0.0f;
    // Per kind: 0 pictures, 1 projects.
    float m_afPosition[2] = {-1.0f, -1.0f};
    float m_afLastIndex[2] = {-1.0f, -1.0f};
    float m_afTarget[2] = {0.0f, 0.0f};
    QRect m_rClickZone;
    float m_fFrameInterval = 33.33f;

public slots:
    void calcView();
    void imageButtonClicked();
    void projectButtonClicked();
    void daysBackIndexChanged();
    void clearClicked();
    void exitClicked();
    void previousPage();
    void nextPage();
    void toStart();
    void toEnd();
    void toPrev();
    void toNext();
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int kind() const;
    const QStringList& shownList() const;
    void clampTargets();
};
