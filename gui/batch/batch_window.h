#pragma once
// The batch window: scans a source folder for pictures, loads them in the
// background into jobs with thumbnails and previews under the chosen preset, and
// processes every active job into a result file in the target folder while the
// progress window shows what is done and how long the rest will take. The same
// dialog is the image browser, from which one job is opened as a project.

#include "document/exposure.h"
#include "gui/kit/dialog_bases.h"

#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

class CExposureBatch;
class CPostProcessing;
class HDRBatchExposureWidget;
class HDRBatchLoadThread;
class HDRBatchPreviewsThread;
class HDRBatchProcessThread;
class HDRBatchScanThread;
class HDRExposureLabel;
class HDROperatorDockWidget;
class HDRPostProcessingDockWidget;
class HDRPresetsDockWidget;
class HDRProgressThread;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// What the window needs of the main window; empty hooks do nothing.
struct SBatchWindowHost {
    std::function<QString(const QString& key)> lastPath;
    std::function<void(const QString& path, const QString& key)> setLastPath;
    std::function<void()> registerTextures;
    std::function<void()> freeTextures;
};

class HDRBatchWindow : public HDRInfoDialog {
    Q_OBJECT
    // The files of the job chosen to be opened as a project (read by the main window).
    Q_PROPERTY(QStringList chosenFiles READ chosenFiles)
public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock);
    ~HDRBatchWindow() override;

    static SBatchWindowHost& host();

    Q_INVOKABLE void setBrowserMode(bool browser);
    Q_INVOKABLE void setHDR32Mode(bool on);
    Q_INVOKABLE void setSourceFolder(const QString& folder);
    QStringList chosenFiles() const;

    void fillFormatCombo();
    void scanFolder();
    bool startNextLoaders();
    void stopLoaders();
    HDRBatchExposureWidget* createJob(CExposureBatch* exposure);
    void startPreviews(int jobA, int jobB, bool remerge);
    void stopPreviews();
    void startProcessing();
    int countVisibleJobs() const;
    void clearJobs();
    void updateImagesTitle(int extra = 0);

    // State the other batch parts and the tests read.
    HDROperatorDockWidget* m_pOperatorDock = nullptr;
    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QVector<HDRBatchExposureWidget*> m_vecJobs;
    // The folder listing of the current scan (part of its loading), and listings a
    // newer path has stopped, each deleted once it has ended.
    HDRBatchScanThread* m_pScanThread = nullptr;
    QVector<HDRBatchScanThread*> m_vecStoppedScans;
    QVector<HDRBatchLoadThread*> m_vecLoadThreads;
    int m_iLoadsFinished = 0;
    int m_iLoadsRunning = 0;
    HDRBatchPreviewsThread* m_pPreviewsThread = nullptr;
    int m_iPreviewJobA = -1;
    int m_iPreviewJobB = -1;
    bool m_bRemergePreviews = false;
    HDRBatchProcessThread* m_pProcessThread = nullptr;
    HDRProgressThread* m_pProgressThread = nullptr;
    QRecursiveMutex m_mutex;
    bool m_bLoading = false;
    bool m_bPreviewsDone = false;
    bool m_bStartRequested = false;
    std::atomic<bool> m_bStopRequested{false};
    int m_iBrowserMode = 0;
    bool m_bHDR32Mode = false;
    QString m_strSourceFolder;
    QString m_strDroppedFolder;
    QString m_strImagesTitle;
    QString m_strSavedInfoText;
    int m_iSavedLogOutput = 0;
    int m_iSavedPanoramaMode = 0;
    int m_iSavedTonemappingMultipleMode = 0;
    int m_iSavedStructureType = 0;
    // The dock whose settings this opening took over (given back at the end).
    QPointer<HDRPostProcessingDockWidget> m_pSettingsDock;
    bool m_bSettingsTaken = false;
    VecSExp m_vecOpenAsProject;
    QStringList m_lstOpenFiles;
    // The files the last run wrote, in the order written.
    QStringList m_lstLastWritten;
    // The scan's pictures that did not enter the list, each with its reason; shown
    // once the scan has ended.
    QStringList m_lstLeftOut;

    static int s_iBatchPresetIndex;
    static HDRBatchExposureWidget* s_pCutSourceJob;
    static HDRExposureLabel* s_pCutLabel;

    // Widgets.
    QLineEdit* m_pSourceEdit = nullptr;
    QPushButton* m_pSourceButton = nullptr;
    QComboBox* m_pMatchModeCombo = nullptr;
    QCheckBox* m_pRecursiveCheckBox = nullptr;
    QLineEdit* m_pTargetEdit = nullptr;
    QPushButton* m_pTargetButton = nullptr;
    QComboBox* m_pFormatCombo = nullptr;
    QCheckBox* m_pResortCheckBox = nullptr;
    QComboBox* m_pExtensionCombo = nullptr;
    QLineEdit* m_pTextFilterEdit = nullptr;
    QPushButton* m_pResetFilterButton = nullptr;
    QPushButton* m_pPrepareButton = nullptr;
    QComboBox* m_pHDRPresetCombo = nullptr;
    QCheckBox* m_pPanoramaCheckBox = nullptr;
    QLabel* m_pPresetLabel = nullptr;
    QComboBox* m_pPresetCombo = nullptr;
    QCheckBox* m_pOptimizerCheckBox = nullptr;
    QGroupBox* m_pSourceGroup = nullptr;
    QGroupBox* m_pOutputGroup = nullptr;
    QGroupBox* m_pFilterGroup = nullptr;
    QGroupBox* m_pProcessingGroup = nullptr;
    QGroupBox* m_pImagesGroup = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pJobList = nullptr;
    QVBoxLayout* m_pJobLayout = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QPlainTextEdit* m_pLeftOutBox = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    // This window's label the jobs show a preview in while the pointer rests on one.
    QLabel* m_pHoverLabel = nullptr;

public slots:
    void selectSource();
    void selectTarget();
    void pathChanged(const QString& text);
    void prepare();
    void recursiveClicked();
    void resetFilterClicked();
    void filterTextChanged();
    void extensionSelected(int index);
    void matchModeSelected(int index);
    void operatorSelected(int index);
    void presetSelected(int index);
    void calculatePreview(quint32 index);
    void allActiveClicked();
    void allInactiveClicked();
    void onepicSeriesClicked();
    void loadSelectedClicked();
    void defaultClicked();
    void resortOnlyClicked();
    void reloadClicked();
    void stopClicked();
    void cancelClicked();
    void startClicked();
    void removeBatchExposure(quint32 index);
    void disableBatchExposure(quint32 index);
    void batchProcessFinished();
    void loadThreadFinished();
    void scanThreadFinished();
    void previewsThreadFinished();
    void progressCancelRequested();
    void rawDevelopmentClosed();
    void panoramaModeClicked();
    void optimizerModeClicked();
    void contextMenuOpenSeriesAsProject();
    void contextMenuRemoveSeries();
    void contextCreateNewSeries(HDRExposureLabel* label);
    void contextMenuCutExposure(HDRExposureLabel* label);
    void contextMenuPasteExposure();
    void contextMenuRemoveExposure(HDRExposureLabel* label);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The engine and dock settings taken over at show, back as they were.
    void giveSettingsBack();
    int jobIndexOf(QObject* object) const;
    void rescan();
    void clearCutMarks();
    void hideHoverLabel();
    void placeExposure(CExposureBatch* exposure, int groupSize);
    void stopScanThread();
    void startLoaders(const QStringList& files);
    void leaveOut(const QString& path, const QString& reason);
    void showLeftOut();
    QString invalidSourceText() const;
};
