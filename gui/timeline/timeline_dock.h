#pragma once
// The undo timeline: a dock at the bottom of the main window with one entry per undo
// point, oldest at the left. Each entry shows the point's thumbnail, its time and a
// load and a delete button; the title bar shows the number of points, the space they
// take and the free space of the disk. The dock also keeps the undo folders numbered
// without gaps and trims the oldest points to the limits of the options.

#include "gui/kit/exposure_label.h"

#include <QDockWidget>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

// What the dock needs of the main window; filled where the dock is created. A hook
// left empty does nothing (or answers 0, false, an empty size).
struct STimelineHost {
    // Writes an undo point of the current state before an older one is loaded; false
    // when it could not be written (the failure, and that nothing is loaded, has been
    // shown).
    std::function<bool()> saveUndoPoint;
    std::function<void(int)> loadUndoPoint;
    std::function<int()> undoLevel;
    std::function<void(int)> setUndoLevel;
    // Calculations since the last undo point.
    std::function<int()> changesSinceUndo;
    std::function<QSize()> screenThumbnailSize;
    std::function<QRect()> mainWindowGeometry;
    // The option "Sicherheitsabfragen immer anzeigen".
    std::function<bool()> safetyQueries;
};

// How many of the oldest points must go: s GB in the store, f GB free (-1 unknown),
// lastIndex the newest entry; below 1 means nothing to do.
int TimelineUndoPointsToDelete(double s, double f, int lastIndex, int maxLevels, double minFreeGB);

class HDRTimelineDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRTimelineDockWidget() override;

    STimelineHost& host() { return m_host; }

    // Adds the entry of undo folder `index`: thumbnail pixels RGB48, width x height.
    void addUndoPoint(const uint16_t* thumbnail, int width, int height, int index, const QString& title,
                      bool updateTitle);
    // Deletes the entry's folder, renumbers the later folders one down and tells the
    // main window that its level is one lower.
    void deleteUndoPoint(int index);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void updateTitle();
    // Gigabytes (2^30 bytes) the undo folders of the entries hold.
    double getUndoDataSize() const;
    int getUndoPointsToDelete(int maxLevels, double minFreeGB) const;
    void removeOldUndoPoints(int maxLevels, double minFreeGB, int expected);
    void selectEntry(int index);
    Q_INVOKABLE void deselectAll();
    void adjustFloatingSize(bool adjust);

    // The undo folder of entry `index` in the per-user folder.
    QString undoFolder(int index) const;
    // Free space of the disk of the per-user folder in GB; -1 when unknown.
    double freeDiskSpace() const;

    int entryCount() const { return int(m_vecLabels.size()); }
    HDRExposureLabel* thumbnail(int index) const { return m_vecLabels.value(index); }
    QPushButton* loadButton(int index) const { return m_vecLoadButtons.value(index); }
    QPushButton* deleteButton(int index) const { return m_vecDeleteButtons.value(index); }
    QGroupBox* entryBox(int index) const { return m_vecGroupBoxes.value(index); }
    QString toolTipText(int index) const { return m_vecToolTips.value(index); }
    QScrollArea* scrollArea() const { return m_pScrollArea; }

    QString m_strTitle;
    int m_iLastIndex = -1;
    // Set while a chosen point is loaded: clear() then keeps the entries.
    bool m_bLoadingUndoPoint = false;

signals:
    void SigClosed();

public slots:
    void labelEntered();
    void labelLeft();
    void loadButtonClicked();
    void deleteButtonClicked();
    void labelClicked();
    void labelDoubleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadEntry(int index, int threshold);
    QString hoverText(int index, const QString& title) const;

    STimelineHost m_host;
    QHBoxLayout* m_pEntryLayout = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pEntryContainer = nullptr;
    QVector<HDRExposureLabel*> m_vecLabels;
    QVector<QPushButton*> m_vecLoadButtons;
    QVector<QPushButton*> m_vecDeleteButtons;
    QVector<QGroupBox*> m_vecGroupBoxes;
    QVector<QString> m_vecToolTips;
    // The title of each entry, so a hover text can be formed anew after a renumbering.
    QVector<QString> m_vecTitles;
};
