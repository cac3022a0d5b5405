/*
 * Runs a dialog that turns a source folder into a list of picture jobs and processes them as a
 * batch; in browser mode the same list serves for choosing pictures. A valid path starts a scan
 * thread, its files go to loader threads in waves, the loaded pictures become job widgets, and a
 * pacing thread then has the GUI thread make their previews. A start requested too early waits for
 * the previews. startProcessing copies the settings into a run for the process thread, whose end
 * resets the dialog. Jobs are addressed by their index in m_vecJobs, so a removed job leaves a
 * null entry.
 */
#include "gui/batch/batch_window.h"

#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/batch/batch_job.h"
#include "gui/batch/batch_rules.h"
#include "gui/batch/batch_threads.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/progress.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/options_window.h"
#include "gui/kit/hdr_slider.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/raw_development_window.h"

#include <FreeImage.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Index of a tile in the presets dock, not a row of the preset combo: tiles that failed to load
// get no row, so the two can differ. batchChain reads it.
int HDRBatchWindow::s_iBatchPresetIndex = 0;
// The cut picture's job and label are set and cleared together. They are raw pointers, so code
// that deletes or hides the job or takes the label out has to clear them as well.
HDRBatchExposureWidget* HDRBatchWindow::s_pCutSourceJob = nullptr;
HDRExposureLabel* HDRBatchWindow::s_pCutLabel = nullptr;

namespace {

// The window made last. batchChain is a free function handed to the jobs without an object, so it
// finds its window through this.
HDRBatchWindow* g_pBatchWindow = nullptr;

// The batch preset's chain: the chain of the presets-dock tile the preset combo names.
CPostProcessing* batchChain()
{
    if (!g_pBatchWindow || !g_pBatchWindow->m_pPresetsDock)
        return nullptr;
    HDRPresetsDockWidget* dock = g_pBatchWindow->m_pPresetsDock;
    const int index = HDRBatchWindow::s_iBatchPresetIndex;
    // The stored index can outlive the tiles it was taken from, so it is checked on each use. A
    // null result means there is no chain to apply, and startProcessing then does not set
    // bHaveChain.
    if (index < 0 || index >= dock->presetCount())
        return nullptr;
    HDRPresetGroupBox* tile = dock->getPreset(index);
    return tile ? tile->m_pPostProcessing : nullptr;
}

QLabel* fixedLabel(const QString& text, int width, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(width);
    return label;
}

QHBoxLayout* rowLayout()
{
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

} // namespace

// One host for the whole process, built on first use. Its callbacks are optional: the code here
// tests each one before calling it.
SBatchWindowHost& HDRBatchWindow::host()
{
    static SBatchWindowHost h;
    return h;
}

HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pOperatorDock(operatorDock), m_pPresetsDock(presetsDock)
{
    // The last window made takes over what the jobs share; the destructor gives it up only if no
    // newer window has done so since.
    g_pBatchWindow = this;
    HDRBatchExposureWidget::s_pOperatorDock = operatorDock;
    HDRBatchExposureWidget::s_fnBatchChain = &batchChain;
    // Room for 256 jobs without reallocation; a longer list simply grows.
    m_vecJobs.reserve(256);
    // Kept without a count: updateImagesTitle appends the number, and clearJobs puts this bare
    // title back.
    m_strImagesTitle = tr("Bilder");
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("batch")));
    setWindowTitle(tr("Stapelverarbeitung"));
    setMouseTracking(true);

    auto* content = new QVBoxLayout();
    content->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->insertLayout(0, content);
    auto tip = [](QWidget* w, const QString& key) { w->setToolTip(GUI::ToolTipText(key)); };
    // A folder row: its caption, the path field and the button that picks a folder.
    auto folderRow = [this, tip](QGroupBox* group, QVBoxLayout* column, const QString& caption,
                                 const QString& buttonTip, QLineEdit*& edit, QPushButton*& button,
                                 void (HDRBatchWindow::*pick)()) {
        auto* row = rowLayout();
        row->addWidget(fixedLabel(caption, 100, group));
        // edit and button are references to the window's members, so the row fills in
        // m_pSourceEdit or m_pTargetEdit itself.
        edit = new QLineEdit(group);
        edit->setFixedWidth(200);
        // Both path fields call pathChanged, which reads the source field alone. A new target
        // therefore leaves the list of a valid, unchanged source as it is.
        connect(edit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
        row->addWidget(edit);
        button = new QPushButton(QStringLiteral("..."), group);
        button->setFixedSize(64, 24);
        tip(button, buttonTip);
        connect(button, &QPushButton::clicked, this, pick);
        row->addWidget(button);
        column->addLayout(row);
    };

    // Source and output side by side.
    auto* top = new QHBoxLayout();
    m_pSourceGroup = new QGroupBox(tr("Quelldaten"), this);
    auto* sourceColumn = new QVBoxLayout(m_pSourceGroup);
    sourceColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    folderRow(m_pSourceGroup, sourceColumn, tr("Quellordner:"), tr("Tooltip Quellpfad auswählen"), m_pSourceEdit,
              m_pSourceButton, &HDRBatchWindow::selectSource);
    {
        auto* row = rowLayout();
        QLabel* label = fixedLabel(tr("Zuordnung:"), 100, m_pSourceGroup);
        label->hide();
        row->addWidget(label);
        m_pMatchModeCombo = new QComboBox(m_pSourceGroup);
        m_pMatchModeCombo->setFixedWidth(200);
        // The item data is the group size placeExposure works with: 0 groups automatically, 1
        // gives a job per picture, n collects up to n pictures of equal size. Row and size agree
        // here, which defaultClicked relies on when it selects row 1.
        m_pMatchModeCombo->addItem(tr("Automatische Zuordnung"), 0);
        m_pMatchModeCombo->addItem(tr("Einzelbilder"), 1);
        for (int n = 2; n <= 9; ++n)
            m_pMatchModeCombo->addItem(tr("%1-Bilder Gruppierung").arg(n), n);
        tip(m_pMatchModeCombo, tr("Zuordnungsverfahren wählen"));
        m_pMatchModeCombo->hide();
        row->addWidget(m_pMatchModeCombo);
        sourceColumn->addLayout(row);
    }
    {
        auto* row = rowLayout();
        row->addWidget(fixedLabel(QStringLiteral(" "), 100, m_pSourceGroup));
        m_pRecursiveCheckBox = new QCheckBox(tr("Unterverzeichnisse einbeziehen"), m_pSourceGroup);
        tip(m_pRecursiveCheckBox, tr("Checkbox rekursiv"));
        // clicked comes from the user and not from setChecked, so ticking the box again in
        // defaultClicked starts no scan.
        connect(m_pRecursiveCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::recursiveClicked);
        row->addWidget(m_pRecursiveCheckBox);
        sourceColumn->addLayout(row);
    }
    top->addWidget(m_pSourceGroup);

    m_pOutputGroup = new QGroupBox(tr("Ausgabedaten"), this);
    auto* outputColumn = new QVBoxLayout(m_pOutputGroup);
    outputColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    folderRow(m_pOutputGroup, outputColumn, tr("Zielordner:"), tr("Tooltip Ausgabepfad auswählen"), m_pTargetEdit,
              m_pTargetButton, &HDRBatchWindow::selectTarget);
    {
        auto* row = rowLayout();
        row->addWidget(fixedLabel(tr("Zielformat:"), 100, m_pOutputGroup));
        m_pFormatCombo = new QComboBox(m_pOutputGroup);
        m_pFormatCombo->setFixedWidth(200);
        tip(m_pFormatCombo, tr("Speicherformat wählen"));
        row->addWidget(m_pFormatCombo);
        outputColumn->addLayout(row);
    }
    {
        auto* row = rowLayout();
        QLabel* label = fixedLabel(QStringLiteral(" "), 100, m_pOutputGroup);
        label->hide();
        row->addWidget(label);
        m_pResortCheckBox = new QCheckBox(tr("Dateien auf Festplatte umsortieren"), m_pOutputGroup);
        tip(m_pResortCheckBox, tr("tooltip Dateien auf Festplatte umsortieren"));
        m_pResortCheckBox->hide();
        connect(m_pResortCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::resortOnlyClicked);
        row->addWidget(m_pResortCheckBox);
        outputColumn->addLayout(row);
    }
    top->addWidget(m_pOutputGroup);
    content->addLayout(top);

    m_pFilterGroup = new QGroupBox(tr("Dateifilter"), this);
    {
        auto* row = rowLayout();
        m_pFilterGroup->setLayout(row);
        row->addWidget(fixedLabel(tr("Dateityp:"), 100, m_pFilterGroup));
        m_pExtensionCombo = new QComboBox(m_pFilterGroup);
        m_pExtensionCombo->setFixedSize(200, 22);
        // The item data carries the family to the scan thread, which gets it together with the
        // folder and the text filter.
        m_pExtensionCombo->addItem(tr("alle Bilder"), int(Batch::eFAMILY_ALL));
        m_pExtensionCombo->addItem(tr("Kamera RAW"), int(Batch::eFAMILY_RAW));
        m_pExtensionCombo->addItem(tr("Jpeg"), int(Batch::eFAMILY_JPEG));
        m_pExtensionCombo->addItem(tr("Tif"), int(Batch::eFAMILY_TIFF));
        m_pExtensionCombo->addItem(tr("Png"), int(Batch::eFAMILY_PNG));
        m_pExtensionCombo->addItem(tr("HDR-Formate"), int(Batch::eFAMILY_HDR));
        tip(m_pExtensionCombo, tr("tooltip Dateiextension Filter wählen"));
        row->addWidget(m_pExtensionCombo);
        row->addWidget(fixedLabel(QString(), 97, m_pFilterGroup));
        row->addWidget(fixedLabel(tr("Textfilter:"), 100, m_pFilterGroup));
        m_pTextFilterEdit = new QLineEdit(m_pFilterGroup);
        m_pTextFilterEdit->setFixedSize(200, 22);
        m_pTextFilterEdit->setContextMenuPolicy(Qt::NoContextMenu);
        tip(m_pTextFilterEdit, tr("tooltip Textfilter eingeben"));
        row->addWidget(m_pTextFilterEdit);
        m_pResetFilterButton = new QPushButton(m_pFilterGroup);
        m_pResetFilterButton->setIcon(GUI::ThemeIcon(QStringLiteral("ResetTextFilter")));
        m_pResetFilterButton->setFixedSize(22, 22);
        tip(m_pResetFilterButton, tr("Tooltip Textfilter zurücksetzen"));
        row->addWidget(m_pResetFilterButton);
    }
    content->addWidget(m_pFilterGroup);

    m_pProcessingGroup = new QGroupBox(tr("Verarbeitung"), this);
    {
        auto* column = new QVBoxLayout(m_pProcessingGroup);
        auto* row = rowLayout();
        row->addWidget(fixedLabel(tr("HDR Vorbereitung tavrin:"), 100, m_pProcessingGroup));
        m_pPrepareButton = new QPushButton(m_pProcessingGroup);
        m_pPrepareButton->setIcon(GUI::ThemeIcon(QStringLiteral("rawdevelopmentSmall")));
        m_pPrepareButton->setFixedSize(64, 24);
        tip(m_pPrepareButton, tr("Tooltip HDR Vorbereiten tavrin"));
        row->addWidget(m_pPrepareButton);
        row->addSpacing(10);
        m_pHDRPresetCombo = new QComboBox(m_pProcessingGroup);
        m_pHDRPresetCombo->setFixedWidth(200);
        m_pHDRPresetCombo->setMaxVisibleItems(15);
        // A copy of the operator dock's preset names, made once. The two combos are matched by
        // text afterwards, so a name the dock gains later is not found in this one.
        if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox)
            for (int i = 0; i < m_pOperatorDock->m_pPresetComboBox->count(); ++i)
                m_pHDRPresetCombo->addItem(m_pOperatorDock->m_pPresetComboBox->itemText(i));
        tip(m_pHDRPresetCombo, tr("Batch HDR Preset"));
        m_pHDRPresetCombo->hide();
        row->addWidget(m_pHDRPresetCombo);
        m_pPanoramaCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), m_pProcessingGroup);
        tip(m_pPanoramaCheckBox, tr("tooltip 360 Grad Panorama mode"));
        m_pPanoramaCheckBox->hide();
        row->addWidget(m_pPanoramaCheckBox);
        row->addSpacing(10);
        m_pPresetLabel = fixedLabel(tr("PP Voreinstellung Tavrin:"), 100, m_pProcessingGroup);
        m_pPresetLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(m_pPresetLabel);
        // Filled in showEvent, not here, so that each opening lists the presets the dock has by
        // then.
        m_pPresetCombo = new QComboBox(m_pProcessingGroup);
        m_pPresetCombo->setFixedWidth(200);
        m_pPresetCombo->setMaxVisibleItems(15);
        tip(m_pPresetCombo, tr("Batch PostProcessing Preset"));
        row->addWidget(m_pPresetCombo);
        column->addLayout(row);
        auto* row2 = rowLayout();
        m_pOptimizerCheckBox = new QCheckBox(tr("automatische Bildoptimierung"), m_pProcessingGroup);
        tip(m_pOptimizerCheckBox, tr("tooltip automatische Bildoptimierung"));
        row2->addWidget(m_pOptimizerCheckBox);
        column->addLayout(row2);
        column->addSpacing(6);
    }
    content->addWidget(m_pProcessingGroup);

    m_pImagesGroup = new QGroupBox(m_strImagesTitle, this);
    tip(m_pImagesGroup, tr("Batch Einzelbildbereich"));
    {
        auto* column = new QVBoxLayout(m_pImagesGroup);
        m_pScrollArea = new QScrollArea(m_pImagesGroup);
        m_pScrollArea->setMinimumWidth(802);
        m_pScrollArea->setFixedHeight(405);
        m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        m_pScrollArea->setAlignment(Qt::AlignTop);
        m_pJobList = new QWidget(m_pScrollArea);
        m_pJobLayout = new QVBoxLayout(m_pJobList);
        m_pJobLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The list widget takes the size its layout asks for, so it grows with the jobs and the
        // scroll area has something to scroll.
        m_pJobLayout->setSizeConstraint(QLayout::SetFixedSize);
        // Jobs are appended to the layout but shown from the bottom up, so the newest stands on
        // top; contextCreateNewSeries scrolls to 0 to show it.
        m_pJobLayout->setDirection(QBoxLayout::BottomToTop);
        m_pScrollArea->setWidget(m_pJobList);
        column->addWidget(m_pScrollArea);
        // On a screen too small for the window the job list gives up the difference.
        setScrollingPart(m_pScrollArea);
        column->addSpacing(4);
        m_pStatusLabel = new QLabel(m_pImagesGroup);
        column->addWidget(m_pStatusLabel);
        m_pLeftOutBox = new QPlainTextEdit(m_pImagesGroup);
        m_pLeftOutBox->setObjectName(QStringLiteral("batch_left_out"));
        m_pLeftOutBox->setReadOnly(true);
        m_pLeftOutBox->setContextMenuPolicy(Qt::NoContextMenu);
        m_pLeftOutBox->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_pLeftOutBox->hide();
        column->addWidget(m_pLeftOutBox);
        m_pProgressBar = new QProgressBar(m_pImagesGroup);
        m_pProgressBar->setTextVisible(true);
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(false);
        column->addWidget(m_pProgressBar);
    }
    content->addWidget(m_pImagesGroup);

    auto* buttons = new QHBoxLayout();
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(34, 34);
    tip(m_pDefaultButton, tr("Stapelverarbeitung auf Standardwerte zurücksetzen"));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addStretch(1);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setMinimumWidth(76);
    m_pCancelButton->setFixedHeight(34);
    tip(m_pCancelButton, tr("Stapelverarbeitung Abbrechen"));
    buttons->addWidget(m_pCancelButton);
    m_pStartButton = new QPushButton(this);
    m_pStartButton->setMinimumWidth(76);
    m_pStartButton->setFixedHeight(34);
    tip(m_pStartButton, tr("Stapelverarbeitung starten"));
    buttons->addWidget(m_pStartButton);
    m_pCloseButton = new QPushButton(tr("Batchbutton Beenden"), this);
    m_pCloseButton->setMinimumWidth(76);
    m_pCloseButton->setFixedHeight(34);
    tip(m_pCloseButton, tr("Browser beenden"));
    m_pCloseButton->hide();
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    content->addLayout(buttons);

    // The connections whose slots read other widgets come after all widgets exist.
    connect(m_pMatchModeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::matchModeSelected);
    // Unlike clicked, currentIndexChanged also fires when the program changes the row. A refill or
    // reset that must not set off a scan or previews has to block the combo's signals or come when
    // there is no folder to scan.
    connect(m_pExtensionCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::extensionSelected);
    // Fires on Return and when the field loses focus, not on each letter, so no scan is restarted
    // while the filter is being typed.
    connect(m_pTextFilterEdit, &QLineEdit::editingFinished, this, &HDRBatchWindow::filterTextChanged);
    connect(m_pResetFilterButton, &QPushButton::clicked, this, &HDRBatchWindow::resetFilterClicked);
    connect(m_pPrepareButton, &QPushButton::clicked, this, &HDRBatchWindow::prepare);
    connect(m_pHDRPresetCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::operatorSelected);
    connect(m_pPanoramaCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::panoramaModeClicked);
    connect(m_pPresetCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::presetSelected);
    connect(m_pOptimizerCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::optimizerModeClicked);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::defaultClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRBatchWindow::startClicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    // The RAW window has to exist before this one: otherwise the connection is not made and
    // rawDevelopmentClosed does not run for it.
    if (g_pRAWDevelopmentWindow)
        connect(g_pRAWDevelopmentWindow, &HDRRAWDevelopmentWindow::closed, this, &HDRBatchWindow::rawDevelopmentClosed);

    // The jobs show the hover label of the window made last; each window deletes its own.
    m_pHoverLabel = new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    m_pHoverLabel->setFixedSize(300, 300);
    m_pHoverLabel->hide();
    HDRBatchExposureWidget::s_pHoverLabel = m_pHoverLabel;

    fillFormatCombo();
    createInfoPanel();
}

HDRBatchWindow::~HDRBatchWindow()
{
    // The threads end before the jobs and flags they work with. stopLoaders moves a running scan
    // to m_vecStoppedScans, so the loop below waits for that one too; no scanThreadFinished call
    // will come any more to delete it.
    stopLoaders();
    for (HDRBatchScanThread* scan : m_vecStoppedScans) {
        scan->wait();
        scan->m_results.collect();
        delete scan;
    }
    m_vecStoppedScans.clear();
    stopPreviews();
    if (m_pProcessThread) {
        // The process thread holds the address of m_bStopRequested, so it has to end before the
        // window does. clearJobs sets the flag back to false and therefore comes after the wait.
        m_bStopRequested = true;
        m_pProcessThread->wait();
        delete m_pProcessThread;
        m_pProcessThread = nullptr;
    }
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    clearJobs();
    // If a newer window has put its own label here, the shared pointer stays and only this
    // window's label is deleted.
    if (HDRBatchExposureWidget::s_pHoverLabel == m_pHoverLabel)
        HDRBatchExposureWidget::s_pHoverLabel = nullptr;
    delete m_pHoverLabel;
    // What the jobs share is another window's when one was made after this one.
    if (g_pBatchWindow == this) {
        HDRBatchExposureWidget::s_pOperatorDock = nullptr;
        HDRBatchExposureWidget::s_fnBatchChain = nullptr;
        g_pBatchWindow = nullptr;
    }
}

QString HDRBatchWindow::invalidSourceText() const { return tr("Bitte gültigen Quell & Zielordner wählen..."); }

// ---------------------------------------------------------------- modes

void HDRBatchWindow::setBrowserMode(bool browser)
{
    // createJob reads the mode for each new job, so it has to be chosen before a folder is
    // scanned.
    m_iBrowserMode = browser ? 1 : 0;
    const int h = parentWidget() ? parentWidget()->height() : 0;
    setWindowTitle(browser ? tr("Bilddaten-Browser") : tr("Stapelverarbeitung"));
    m_pSourceEdit->setFixedWidth(browser ? 627 : 200);
    m_pProcessingGroup->setVisible(!browser);
    m_pOutputGroup->setVisible(!browser);
    m_pStatusLabel->show();
    m_pDefaultButton->setVisible(!browser);
    m_pCancelButton->setVisible(!browser);
    m_pStartButton->setVisible(!browser);
    m_pCloseButton->setVisible(browser);
    // Without a parent h is 0 and the lower limits hold, 415 or 315. Under a parent 1080 high the
    // list gets 1080 - 370 = 710 pixels in the browser and 1080 - 490 = 590 in the batch.
    m_pScrollArea->setFixedHeight(browser ? std::max(415, h - 370) : std::max(315, h - 490));
}

// Changes the offered formats with the next show: fillFormatCombo reads the flag in showEvent, and
// this method does not refill the combo itself.
void HDRBatchWindow::setHDR32Mode(bool on)
{
    m_bHDR32Mode = on;
    m_pPresetLabel->setVisible(!on);
    m_pPresetCombo->setVisible(!on);
    m_pOptimizerCheckBox->setVisible(!on);
}

// Kept for the next showEvent, which prefers it to the other start folders and uses it once.
void HDRBatchWindow::setSourceFolder(const QString& folder) { m_strDroppedFolder = folder; }

// Can be read after the dialog has closed: contextMenuOpenSeriesAsProject fills the list, closing
// leaves it alone, and the next showEvent empties it. It is empty when no job was opened that way.
QStringList HDRBatchWindow::chosenFiles() const
{
    QStringList files;
    for (const SExp& item : m_vecOpenAsProject)
        files << item.strPath;
    return files;
}

void HDRBatchWindow::fillFormatCombo()
{
    // The item data is the extension the run is given, and it alone tells the three TIFF kinds
    // apart: .tif for 8 bits, .tiff for 16 and .tif32 for 32.
    const QSignalBlocker block(m_pFormatCombo);
    m_pFormatCombo->clear();
    if (!m_bHDR32Mode) {
        m_pFormatCombo->addItem(tr("TIF 8-Bit (*.tif)"), QStringLiteral(".tif"));
        m_pFormatCombo->addItem(tr("Jpeg 8-Bit (*.jpg)"), QStringLiteral(".jpg"));
        m_pFormatCombo->addItem(tr("TIFF 16-Bit (*.tiff)"), QStringLiteral(".tiff"));
        m_pFormatCombo->addItem(tr("PNG 16-Bit (*.png)"), QStringLiteral(".png"));
        m_pFormatCombo->addItem(tr("Jpeg 16-Bit (*.jp2)"), QStringLiteral(".jp2"));
    } else {
        m_pFormatCombo->addItem(tr("Radiance RGBE (*.hdr)"), QStringLiteral(".hdr"));
        m_pFormatCombo->addItem(tr("Open EXR (*.exr)"), QStringLiteral(".exr"));
        m_pFormatCombo->addItem(tr("TIFF 32-Bit (*.tif32)"), QStringLiteral(".tif32"));
        m_pFormatCombo->addItem(tr("Portable Floatmap 32-Bit (*.pfm)"), QStringLiteral(".pfm"));
    }
    // showEvent fills the combo after its call of defaultClicked, so an opening starts with the
    // first format of the mode, while a later reset picks row 1.
    m_pFormatCombo->setCurrentIndex(0);
}

// ---------------------------------------------------------------- show and close

void HDRBatchWindow::showEvent(QShowEvent* event)
{
    // Cleared first: the scan that the start folder begins pumps events, and a job
    // chosen meanwhile must not be forgotten.
    m_vecOpenAsProject.clear();
    m_lstOpenFiles.clear();
    MP_UI_SetBatchMode(1);
    // The batch runs without the structure assistant, and the chain's optimizer
    // applies its tools as the box says: the run reads the dock's tool switches.
    // Neither step hands anything to the chains; the dock gets its own settings back
    // when the window closes. A second show of the same opening (the window restored
    // from an icon) keeps what the first one saved.
    const bool take = !m_bSettingsTaken;
    if (take) {
        // Remembered for the whole opening, so that the settings go back to the dock they were
        // taken from. The pointer is tested again on closing, as the dock may be gone by then.
        m_pSettingsDock = g_pPostProcessingDock;
        if (m_pSettingsDock) {
            m_iSavedStructureType = m_pSettingsDock->getStructureDetectionType();
            m_pSettingsDock->setStructureDetectionType(0);
        }
        m_iSavedLogOutput = MP_UI_GetLogOutput();
        MP_UI_SetLogOutput(0);
        m_iSavedTonemappingMultipleMode = MP_UI_GetTonemappingMultipleMode();
        MP_UI_SetTonemappingMultipleMode(0);
        // Has to come before optimizerModeClicked below, which overwrites the dock's tool
        // switches; saved after it, the user's own choice would be lost.
        if (m_pSettingsDock)
            m_pSettingsDock->saveOptimizerState();
    }
    optimizerModeClicked();
    setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral(".QScrollArea { background-color: #STYLE_BACKGROUND; }")));
    if (HDRBatchExposureWidget::s_pHoverLabel)
        HDRBatchExposureWidget::s_pHoverLabel->setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral(".QLabel { border: 2px outset; border-color: #STYLE_MAINCOLOR-2; border-radius: 0px; }")));
    // The present text is parked in the dock itself; done sets it again.
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance) {
        dock->m_strSavedText = dock->getText();
        dock->setText(m_iBrowserMode ? tr("HDRBatchWindowBrowser Infotext tavrin") : tr("HDRBatchWindow Infotext tavrin"));
    }
    {
        // Blocked because clear and the first added item change the current row, and
        // presetSelected would start previews for that. defaultClicked below stores
        // s_iBatchPresetIndex by hand instead.
        const QSignalBlocker block(m_pPresetCombo);
        m_pPresetCombo->clear();
        if (m_pPresetsDock)
            for (int i = 0; i < m_pPresetsDock->presetCount(); ++i) {
                // Unusable tiles get no row, so the item data carries the dock index. With tiles
                // 0, 1 and 2 and a failed tile 1, row 1 of the combo holds index 2.
                HDRPresetGroupBox* tile = m_pPresetsDock->getPreset(i);
                if (tile && !tile->m_bLoadFailed && tile->m_pPostProcessing)
                    m_pPresetCombo->addItem(tile->title(), i);
            }
    }
    // Comes before the start folder is set: the reset empties the source field and would undo it.
    defaultClicked();
    QString folder;
    if (m_iBrowserMode) {
        // Later choices win: the folder used last, then the configured one, then a folder given to
        // setSourceFolder. That last one also counts outside the browser; without it a batch opens
        // with no source.
        folder = host().lastPath ? host().lastPath(QStringLiteral("lastDialogPath")) : QString();
        // The browser starts in the configured folder of single images, when one is set.
        if (g_pOptionsWindow && !g_pOptionsWindow->getSinglePath().isEmpty())
            folder = g_pOptionsWindow->getSinglePath();
    }
    if (!m_strDroppedFolder.isEmpty()) {
        folder = m_strDroppedFolder;
        m_strDroppedFolder.clear();
    }
    // Setting the text runs pathChanged at once, so the scan has begun before showEvent goes on.
    if (!folder.isEmpty())
        m_pSourceEdit->setText(folder);
    // The reset above did not touch the engine's mode, because unchecking the box emits no
    // clicked. For the same reason the mode is set to 0 by hand below.
    if (take)
        m_iSavedPanoramaMode = MP_UI_GetPanoramaMode();
    // Set once everything is saved: from here on giveSettingsBack has something to restore, and
    // another show skips the saving.
    m_bSettingsTaken = true;
    m_pPanoramaCheckBox->setChecked(false);
    MP_UI_SetPanoramaMode(0);
    if (host().registerTextures)
        host().registerTextures();
    fillFormatCombo();
    HDRInfoDialog::showEvent(event);
}

void HDRBatchWindow::closeEvent(QCloseEvent* event)
{
    giveSettingsBack();
    HDRInfoDialog::closeEvent(event);
}

void HDRBatchWindow::giveSettingsBack()
{
    // Once per opening: a close gives them back here, and Escape ends the dialog
    // through done alone.
    if (!m_bSettingsTaken)
        return;
    m_bSettingsTaken = false;
    MP_UI_SetLogOutput(m_iSavedLogOutput);
    MP_UI_SetPanoramaMode(m_iSavedPanoramaMode);
    if (m_pSettingsDock)
        m_pSettingsDock->setStructureDetectionType(m_iSavedStructureType);
    MP_UI_SetTonemappingMultipleMode(m_iSavedTonemappingMultipleMode);
    if (m_pSettingsDock)
        m_pSettingsDock->restoreOptimizerState();
    // Dropped so that the next opening takes the dock that is current then; in between
    // optimizerModeClicked falls back to the global one.
    m_pSettingsDock = nullptr;
    MP_UI_SetBatchMode(0);
    if (host().freeTextures)
        host().freeTextures();
}

void HDRBatchWindow::done(int result)
{
    giveSettingsBack();
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance)
        dock->setText(dock->m_strSavedText);
    // Emptying the source field makes pathChanged stop loaders and previews and delete the jobs,
    // so the list does not outlive the opening. The files picked for a project stay in
    // m_vecOpenAsProject.
    defaultClicked();
    MP_UI_SetAnimCount(0.0f);
    HDRInfoDialog::done(result);
}

void HDRBatchWindow::defaultClicked()
{
    // Goes first, so that pathChanged clears m_strSourceFolder and the jobs. The match mode set
    // below may start a rescan, and with no folder left that one ends at once; the other way round
    // it would walk the old folder again.
    m_pSourceEdit->clear();
    m_pRecursiveCheckBox->setChecked(true);
    // Row 1 gives one job per picture. At the first reset the combo still stands on row 0, so this
    // fires matchModeSelected; when row 1 is set already, nothing fires.
    m_pMatchModeCombo->setCurrentIndex(1);
    m_pTargetEdit->clear();
    m_pFormatCombo->setCurrentIndex(1);
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox) {
        QComboBox* dockCombo = m_pOperatorDock->m_pPresetComboBox;
        // The batch combo follows the dock's choice by text. If the dock names a preset this list
        // lacks, the index is -1 and the combo shows none.
        const int index = m_pHDRPresetCombo->findText(dockCombo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        {
            const QSignalBlocker block(m_pHDRPresetCombo);
            m_pHDRPresetCombo->setCurrentIndex(index);
        }
        // Here the combo is blocked along with the dock, so the reset reaches no slot.
        // operatorSelected blocks the dock alone, which leaves slots connected to the dock's combo
        // working.
        const QSignalBlocker blockDock(m_pOperatorDock);
        const QSignalBlocker blockDockCombo(dockCombo);
        const int back = dockCombo->findText(m_pHDRPresetCombo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (back >= 0)
            dockCombo->setCurrentIndex(back);
    }
    if (m_pPresetCombo->count() > 0)
        m_pPresetCombo->setCurrentIndex(0);
    // Stored by hand because presetSelected does not run when row 0 was current already, as it is
    // after the filling in showEvent.
    if (m_pPresetCombo->currentIndex() >= 0)
        s_iBatchPresetIndex = m_pPresetCombo->currentData().toInt();
    m_pPanoramaCheckBox->setChecked(false);
    // Written after the combos are set, since their slots put up status texts of their own.
    m_pStatusLabel->setText(invalidSourceText());
    m_pResortCheckBox->setChecked(false);
    m_pStartButton->setText(tr("Starten"));
    m_pStartButton->setEnabled(true);
    hideHoverLabel();
    // Withdraws a start that was still waiting for the previews.
    m_bStartRequested = false;
}

// ---------------------------------------------------------------- folders

void HDRBatchWindow::selectSource()
{
    // The dialog opens at the folder in the field; if that is empty, at the configured series
    // folder, and without one at the folder used last.
    QString start = m_pSourceEdit->text();
    const QString optionsFolder = g_pOptionsWindow ? g_pOptionsWindow->getSeriesPath() : QString();
    if (start.isEmpty()) {
        start = host().lastPath ? host().lastPath(QStringLiteral("lastDialogPath")) : QString();
        if (!optionsFolder.isEmpty())
            start = optionsFolder;
    }
    const QString answer = QFileDialog::getExistingDirectory(this, tr("Quellpfad auswählen"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (answer.isEmpty())
        return;
    // A configured folder takes precedence over the one used last, so in that case the shared last
    // path stays as it is.
    if (optionsFolder.isEmpty() && host().setLastPath)
        host().setLastPath(answer, QStringLiteral("lastDialogPath"));
    // Emptied first so that choosing the same folder again counts as a change: an equal text would
    // emit no textChanged, and the folder would not be scanned anew.
    m_pSourceEdit->setText(QString());
    m_pSourceEdit->setText(answer);
}

void HDRBatchWindow::selectTarget()
{
    // Works as selectSource does, but with the configured results folder. The answer is not tested
    // here; startClicked checks the target when a run needs it.
    QString start = m_pTargetEdit->text();
    const QString optionsFolder = g_pOptionsWindow ? g_pOptionsWindow->getResultsPath() : QString();
    if (start.isEmpty()) {
        start = host().lastPath ? host().lastPath(QStringLiteral("lastDialogPath")) : QString();
        if (!optionsFolder.isEmpty())
            start = optionsFolder;
    }
    const QString answer = QFileDialog::getExistingDirectory(this, tr("Zielpfad auswählen"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (answer.isEmpty())
        return;
    if (optionsFolder.isEmpty() && host().setLastPath)
        host().setLastPath(answer, QStringLiteral("lastDialogPath"));
    m_pTargetEdit->setText(QString());
    m_pTargetEdit->setText(answer);
}

void HDRBatchWindow::pathChanged(const QString&)
{
    // Runs on each change of either path field, so also while a path is typed. On the way to
    // /data/pics the text is /data for a moment, and if that is a folder its scan starts and is
    // stopped again by the next letters. Relative paths count as invalid, as they would depend on
    // the working directory.
    const QString text = m_pSourceEdit->text();
    const QFileInfo info(text);
    if (text.isEmpty() || info.isRelative() || !info.isDir()) {
        stopLoaders();
        stopPreviews();
        // With the folder forgotten, entering the same path again later counts as new and is
        // scanned.
        m_strSourceFolder.clear();
        clearJobs();
        // The pictures left out were the folder's that is gone: they go with its jobs.
        m_lstLeftOut.clear();
        showLeftOut();
        m_pStatusLabel->setText(invalidSourceText());
        return;
    }
    // The two are equal when just the target field has changed; the list then stays.
    if (text != m_strSourceFolder) {
        // The jobs of the folder before go with it: a run must not take them along.
        m_strSourceFolder = text;
        rescan();
    }
}

// Drops the list and reads the folder again with the present filters. Loaders and previews stop
// first, because their results would otherwise arrive for a list that is being emptied.
void HDRBatchWindow::rescan()
{
    stopLoaders();
    stopPreviews();
    clearJobs();
    scanFolder();
}

void HDRBatchWindow::recursiveClicked() { rescan(); }
void HDRBatchWindow::filterTextChanged() { rescan(); }
void HDRBatchWindow::extensionSelected(int) { rescan(); }
void HDRBatchWindow::matchModeSelected(int) { rescan(); }
void HDRBatchWindow::reloadClicked() { rescan(); }

void HDRBatchWindow::resetFilterClicked()
{
    // Clearing by program emits no editingFinished, so the scan has to be started here.
    m_pTextFilterEdit->clear();
    rescan();
}

// ---------------------------------------------------------------- start and stop

void HDRBatchWindow::startClicked()
{
    // Without a source or a job on show the user is asked for a folder first. A folder chosen here
    // starts a scan, so the run then waits at the test of m_bLoading below.
    if (m_strSourceFolder.isEmpty() || countVisibleJobs() == 0) {
        selectSource();
        if (m_strSourceFolder.isEmpty())
            return;
    }
    auto targetValid = [this] {
        const QFileInfo info(m_pTargetEdit->text());
        return !m_pTargetEdit->text().isEmpty() && info.isAbsolute() && info.isDir();
    };
    // A relative or missing target counts as none. If the folder dialog is cancelled it stays that
    // way, and no start is requested.
    if (!targetValid()) {
        selectTarget();
        if (!targetValid())
            return;
    }
    QMutexLocker lock(&m_mutex);
    // Set before the test: while pictures load or previews are pending the request stays, and
    // previewsThreadFinished starts the run. A reset takes the request back and enables the button
    // again.
    m_bStartRequested = true;
    if (m_bLoading || !m_bPreviewsDone) {
        m_pStartButton->setEnabled(false);
        m_pStartButton->setText(tr("starte..."));
        return;
    }
    startProcessing();
}

void HDRBatchWindow::stopClicked()
{
    // Keeps the jobs made so far: pictures not yet taken over are dropped, and the jobs on hand
    // are marked ready and get previews. stopLoaders also clears m_bLoading; with it still set
    // startPreviews would return at once.
    stopLoaders();
    for (HDRBatchExposureWidget* job : m_vecJobs)
        if (job)
            job->m_bReady = true;
    showLeftOut();
    startPreviews(-1, -1, true);
}

void HDRBatchWindow::cancelClicked() { close(); }

// The message goes out for the first press alone. The process thread was given the address of the
// flag, so setting it is all that is needed here.
void HDRBatchWindow::progressCancelRequested()
{
    if (!m_bStopRequested)
        HDRProgressThread::message(11, tr("Wird abgebrochen"), 1);
    m_bStopRequested = true;
}

void HDRBatchWindow::prepare()
{
    if (!g_pRAWDevelopmentWindow)
        return;
    // Held while the RAW window is open and put back in rawDevelopmentClosed, so that done still
    // restores the text from before the batch window.
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance)
        m_strSavedInfoText = dock->m_strSavedText;
    g_pRAWDevelopmentWindow->show();
}

void HDRBatchWindow::rawDevelopmentClosed()
{
    // The RAW window can also close while this one is not open; then there is nothing to put back.
    if (!isVisible())
        return;
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance) {
        dock->m_strSavedText = m_strSavedInfoText;
        dock->hide();
    }
    GUI::IMainWindow* main = GUI::MainWindow();
    // The info panel follows the main window's setting, and the window is resized only if the
    // button's state really changes.
    const bool info = main && main->isShowInfoChecked();
    if (infoButton() && infoButton()->isChecked() != info) {
        infoButton()->setChecked(info);
        if (infoBrowser())
            infoBrowser()->setVisible(info);
        adjustSize();
    }
}

void HDRBatchWindow::operatorSelected(int)
{
    // Carries the choice over to the operator dock, because startProcessing reads the kernel and
    // its parameters there. The previews are then requested with a new merge, which presetSelected
    // does not ask for.
    QMutexLocker lock(&m_mutex);
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox) {
        QComboBox* dockCombo = m_pOperatorDock->m_pPresetComboBox;
        const QSignalBlocker block(m_pOperatorDock);
        const int index = dockCombo->findText(m_pHDRPresetCombo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            dockCombo->setCurrentIndex(index);
    }
    startPreviews(-1, -1, true);
}

void HDRBatchWindow::presetSelected(int)
{
    QMutexLocker lock(&m_mutex);
    // The row number would be wrong here when a tile was left out of the combo; the item data is
    // the dock index batchChain needs.
    s_iBatchPresetIndex = m_pPresetCombo->currentData().toInt();
    startPreviews(-1, -1, false);
}

void HDRBatchWindow::panoramaModeClicked() { MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0); }

void HDRBatchWindow::optimizerModeClicked()
{
    // While the window is open this is the dock whose switches showEvent saved, so the changes
    // made here are undone on closing. startProcessing does not read the box: it takes effect
    // through these switches.
    HDRPostProcessingDockWidget* dock = m_pSettingsDock ? m_pSettingsDock.data() : g_pPostProcessingDock;
    if (!dock)
        return;
    if (m_pOptimizerCheckBox->isChecked())
        dock->activateAllOptimizers();
    else
        dock->deactivateAllOptimizers();
}

void HDRBatchWindow::resortOnlyClicked()
{
    // Warns when sorting is switched on, since the next start then moves the source files instead
    // of processing them.
    if (!m_pResortCheckBox->isChecked())
        return;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Batch Dateisortierung wurde aktiviert."),
                      QString(), tr("Ok"));
    box.exec();
}

// ---------------------------------------------------------------- job list

int HDRBatchWindow::jobIndexOf(QObject* object) const
{
    // Gives the position of a job, which the slots look up for sender(). Null entries are passed
    // over, so a null object yields -1, as does a job of another window.
    for (int i = 0; i < m_vecJobs.size(); ++i)
        if (m_vecJobs[i] && m_vecJobs[i] == object)
            return i;
    return -1;
}

int HDRBatchWindow::countVisibleJobs() const
{
    int count = 0;
    for (const HDRBatchExposureWidget* job : m_vecJobs)
        if (job && job->isShownInList())
            ++count;
    return count;
}

void HDRBatchWindow::updateImagesTitle(int extra)
{
    // With the title "Bilder", 12 jobs on show and extra at 0 this reads "Bilder: 12".
    m_pImagesGroup->setTitle(m_strImagesTitle + QStringLiteral(": %1").arg(countVisibleJobs() + extra));
}

void HDRBatchWindow::hideHoverLabel()
{
    if (HDRBatchExposureWidget::s_pHoverLabel)
        HDRBatchExposureWidget::s_pHoverLabel->hide();
    // The hovered label may belong to a job that is about to be deleted, so the pointer to it is
    // dropped together with the display.
    HDRBatchExposureWidget::s_pHoveredLabel = nullptr;
}

void HDRBatchWindow::clearCutMarks()
{
    s_pCutSourceJob = nullptr;
    s_pCutLabel = nullptr;
}

// Deletes the jobs and lets the indices begin at 0 again, so threads that refer to indices must
// have stopped before; rescan and pathChanged see to that. It also takes back a stop request.
void HDRBatchWindow::clearJobs()
{
    m_bStopRequested = false;
    hideHoverLabel();
    for (int i = m_vecJobs.size() - 1; i >= 0; --i) {
        if (!m_vecJobs[i])
            continue;
        m_pJobLayout->removeWidget(m_vecJobs[i]);
        delete m_vecJobs[i];
    }
    m_vecJobs.clear();
    m_pImagesGroup->setTitle(m_strImagesTitle);
    clearCutMarks();
}

// Deletes the widget but leaves a null entry, so the indices of the other jobs, which a preview
// run may still be using, stay right. An index that is out of range or already emptied is ignored.
void HDRBatchWindow::removeBatchExposure(quint32 index)
{
    if (index >= quint32(m_vecJobs.size()) || !m_vecJobs[int(index)])
        return;
    HDRBatchExposureWidget* job = m_vecJobs[int(index)];
    // The cut marks point into this job and would dangle after the delete.
    if (s_pCutSourceJob == job)
        clearCutMarks();
    hideHoverLabel();
    m_pJobLayout->removeWidget(job);
    delete job;
    m_vecJobs[int(index)] = nullptr;
    updateImagesTitle();
}

// Takes a job out of the list without deleting its widget: it is unchecked, hidden and loses its
// series. That suits slots called by the job's own signal, such as contextMenuRemoveSeries, where
// a delete would destroy the sender in the middle of its call.
void HDRBatchWindow::disableBatchExposure(quint32 index)
{
    if (index >= quint32(m_vecJobs.size()) || !m_vecJobs[int(index)])
        return;
    HDRBatchExposureWidget* job = m_vecJobs[int(index)];
    if (s_pCutSourceJob == job)
        clearCutMarks();
    hideHoverLabel();
    // startProcessing enters an unchecked job as inactive, so a hidden one does not go into the
    // run as active.
    if (job->isCheckable())
        job->setChecked(false);
    job->hide();
    job->deleteSeries();
    updateImagesTitle();
}

// Jobs that are disabled or have no check box keep their state.
void HDRBatchWindow::allActiveClicked()
{
    for (HDRBatchExposureWidget* job : m_vecJobs)
        if (job && job->isEnabled() && job->isCheckable())
            job->setChecked(true);
}

void HDRBatchWindow::allInactiveClicked()
{
    for (HDRBatchExposureWidget* job : m_vecJobs)
        if (job && job->isEnabled() && job->isCheckable())
            job->setChecked(false);
}

void HDRBatchWindow::onepicSeriesClicked()
{
    // Hides the jobs that hold exactly one picture. disableBatchExposure leaves the length of the
    // vector alone, so the loop can go on over it.
    for (int i = 0; i < m_vecJobs.size(); ++i)
        if (m_vecJobs[i] && m_vecJobs[i]->isEnabled() && m_vecJobs[i]->exposureCount() == 1)
            disableBatchExposure(quint32(i));
}

void HDRBatchWindow::loadSelectedClicked() {}

// ---------------------------------------------------------------- job context slots

void HDRBatchWindow::contextMenuOpenSeriesAsProject()
{
    const int index = jobIndexOf(sender());
    // The file list is taken before the window closes, since closing deletes the jobs; chosenFiles
    // returns it afterwards.
    if (index >= 0) {
        m_vecJobs[index]->updateFileList();
        m_vecOpenAsProject = m_vecJobs[index]->getFileList();
    }
    // Closing deletes the job whose signal is being handled here, so it is left to the event loop
    // until this call has returned.
    QTimer::singleShot(5, this, &QWidget::close);
}

void HDRBatchWindow::contextMenuRemoveSeries()
{
    const int index = jobIndexOf(sender());
    if (index >= 0)
        disableBatchExposure(quint32(index));
}

// Marks a picture without moving it: it stays in its job with its label disabled until a paste
// takes it. One picture can be marked at a time, so a second cut enables the first label again.
void HDRBatchWindow::contextMenuCutExposure(HDRExposureLabel* label)
{
    const int index = jobIndexOf(sender());
    if (index < 0 || !label)
        return;
    if (s_pCutLabel)
        s_pCutLabel->setEnabled(true);
    label->setEnabled(false);
    s_pCutSourceJob = m_vecJobs[index];
    s_pCutLabel = label;
}

void HDRBatchWindow::contextMenuPasteExposure()
{
    const int index = jobIndexOf(sender());
    if (index < 0 || !s_pCutSourceJob || !s_pCutLabel)
        return;
    // The marks are static and shared between windows, so the source job may be another window's.
    // The index is then -1, and the paste just ends the cut.
    const int source = jobIndexOf(s_pCutSourceJob);
    // Done before removeExposure, after which the label is not touched again.
    s_pCutLabel->setEnabled(true);
    if (source >= 0) {
        HDRBatchExposureWidget* from = m_vecJobs[source];
        // With false the picture is handed over to this method. addExposure takes it when it
        // returns true; otherwise it still belongs here and has to be deleted.
        CExposure* exposure = from->removeExposure(s_pCutLabel, false);
        if (exposure) {
            if (!m_vecJobs[index]->addExposure(static_cast<CExposureBatch*>(exposure)))
                delete exposure;
            m_vecJobs[index]->updateLabels(true);
            // A job emptied by the move is hidden rather than left in the list without pictures.
            if (from->exposureCount() > 0)
                from->updateLabels(true);
            else
                disableBatchExposure(quint32(source));
            // Just the two jobs involved have changed, so previews are renewed for them alone.
            startPreviews(source, index, true);
        }
    }
    clearCutMarks();
}

void HDRBatchWindow::contextCreateNewSeries(HDRExposureLabel* label)
{
    const int index = jobIndexOf(sender());
    if (index < 0 || !label)
        return;
    // The label may be the one marked as cut, so its state and the marks are reset before
    // removeExposure takes the picture out.
    label->setEnabled(true);
    if (s_pCutLabel == label)
        clearCutMarks();
    CExposure* exposure = m_vecJobs[index]->removeExposure(label, false);
    if (!exposure)
        return;
    m_vecJobs[index]->updateLabels(true);
    HDRBatchExposureWidget* job = createJob(static_cast<CExposureBatch*>(exposure));
    // Jobs made by the loaders get this flag when loading ends; one made by hand has to get it
    // here.
    job->m_bReady = true;
    m_pScrollArea->verticalScrollBar()->setValue(0);
    // createJob appends, so the new job has the last index.
    startPreviews(m_vecJobs.size() - 1, -1, true);
}

void HDRBatchWindow::contextMenuRemoveExposure(HDRExposureLabel* label)
{
    const int index = jobIndexOf(sender());
    if (index < 0 || !label)
        return;
    // The marks must not keep pointing at a label that is being removed.
    if (s_pCutSourceJob == m_vecJobs[index] && s_pCutLabel == label)
        clearCutMarks();
    m_vecJobs[index]->removeExposure(label, true);
    if (m_vecJobs[index]->exposureCount() == 0) {
        disableBatchExposure(quint32(index));
    } else {
        m_vecJobs[index]->updateLabels(true);
        startPreviews(index, -1, true);
    }
}

// ---------------------------------------------------------------- scan and loaders

void HDRBatchWindow::scanFolder()
{
    stopLoaders();
    m_lstLeftOut.clear();
    showLeftOut();
    m_pStatusLabel->setText(tr("Der Quellordner wird nach Dateien durchsucht."));
    m_pStatusLabel->repaint();
    // Lets the status text appear before the walk begins, with clicks and keys held back so that
    // they cannot start another scan inside this one. Other queued events do run here, which is
    // why showEvent clears the chosen files first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::printf("LoadPath: %s\n", m_strSourceFolder.toLocal8Bit().constData());
    std::fflush(stdout);
    // A reset gets here without a folder when it changes the match mode; the empty file list ends
    // the loading at once.
    if (m_strSourceFolder.isEmpty()) {
        std::printf("Batchfiles before Extension Filter: 0\n");
        startLoaders({});
        return;
    }
    // The listing runs on a thread of its own and counts as the scan's loading: the
    // window answers while a large tree is walked, and a newer path stops it.
    m_pScanThread = new HDRBatchScanThread(m_strSourceFolder, m_pRecursiveCheckBox->isChecked(),
                                           m_pExtensionCombo->currentData().toInt(), m_pTextFilterEdit->text());
    connect(m_pScanThread, &QThread::finished, this, &HDRBatchWindow::scanThreadFinished, Qt::QueuedConnection);
    // Set before the files are known: from here on startClicked puts off the run and startPreviews
    // does nothing until the loaders have finished.
    m_bLoading = true;
    m_pScanThread->start(QThread::LowPriority);
}

void HDRBatchWindow::stopScanThread()
{
    if (!m_pScanThread)
        return;
    // Not waited for: the walk ends at its next entry, and its end deletes it.
    m_pScanThread->m_bStop = true;
    // Kept in a list until its finished signal arrives, so that the destructor can wait for scans
    // that are still walking.
    m_vecStoppedScans.append(m_pScanThread);
    m_pScanThread = nullptr;
}

void HDRBatchWindow::scanThreadFinished()
{
    auto* scan = qobject_cast<HDRBatchScanThread*>(sender());
    if (!scan)
        return;
    // finished is emitted while the thread is still winding up. Deleting it before wait returns
    // could destroy a running thread.
    scan->wait();
    scan->m_results.collect();
    // A scan that was stopped for a newer one: its listing is dropped, and it is deleted if the
    // list of stopped scans still held it.
    if (scan != m_pScanThread) {
        if (m_vecStoppedScans.removeAll(scan) > 0)
            delete scan;
        return;
    }
    // Cleared before the files go on, so that stopLoaders no longer takes this scan for a running
    // one. The results are copied out before the delete.
    m_pScanThread = nullptr;
    const int listed = scan->m_iListed;
    const QStringList files = scan->m_lstFiles;
    delete scan;
    std::printf("Batchfiles before Extension Filter: %d\n", listed);
    startLoaders(files);
}

// Makes a thread object for each file but leaves the starting to startNextLoaders, which goes wave
// by wave. m_bLoading, set since scanFolder, stays true only if a first wave has begun.
void HDRBatchWindow::startLoaders(const QStringList& files)
{
    std::printf("Batchfiles after Extension Filter: %d\n", int(files.size()));
    std::fflush(stdout);
    if (files.isEmpty()) {
        m_bLoading = false;
        m_pStatusLabel->setText(tr("Der Quellordner enthält keine Bilddateien."));
        return;
    }
    for (const QString& path : files) {
        auto* thread = new HDRBatchLoadThread(path);
        connect(thread, &QThread::finished, this, &HDRBatchWindow::loadThreadFinished);
        m_vecLoadThreads.append(thread);
    }
    m_pStatusLabel->setText(tr("Order wird nach Bildmaterial durchsucht..."));
    m_bLoading = startNextLoaders();
    if (m_bLoading) {
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(true);
    }
}

// Starts up to one wave of loaders that have not run yet and returns false when none was left.
// With a wave of 4 and 10 files the calls start 4, 4 and 2. loadThreadFinished calls this with
// m_mutex held, so the mutex has to be recursive.
bool HDRBatchWindow::startNextLoaders()
{
    QMutexLocker lock(&m_mutex);
    const int wave = Batch::WaveSize(m_pMatchModeCombo->currentData().toInt(), MP_UI_GetIdealThreadCount());
    int started = 0;
    for (HDRBatchLoadThread* thread : m_vecLoadThreads) {
        if (started >= wave)
            break;
        if (thread->isRunning() || thread->isFinished())
            continue;
        // Not the idle class: on Linux it runs a thread only while every processor is
        // idle, so any other work (a compile, another program) would stall the list.
        thread->start(QThread::LowPriority);
        ++started;
    }
    m_iLoadsRunning += started;
    return started > 0;
}

// Ends the scan and the loaders and frees the bitmaps they still hold; with nothing running it
// just resets the counters and the bar. It waits for running loaders on the calling thread.
void HDRBatchWindow::stopLoaders()
{
    stopScanThread();
    if (m_bLoading) {
        QMutexLocker lock(&m_mutex);
        for (HDRBatchLoadThread* thread : m_vecLoadThreads) {
            // No finished signal may be sent from here on. One queued earlier can still arrive;
            // loadThreadFinished turns it away because m_bLoading is false or the thread is no
            // longer listed.
            thread->blockSignals(true);
            // A loader that has not started is never started now; a running one ends soon.
            thread->wait();
            thread->m_results.collect();
            if (thread->m_pBitmap) {
                FreeImage_Unload(thread->m_pBitmap);
                thread->m_pBitmap = nullptr;
            }
            thread->blockSignals(false);
            delete thread;
        }
    } else {
        for (HDRBatchLoadThread* thread : m_vecLoadThreads) {
            thread->wait();
            thread->m_results.collect();
            // loadThreadFinished sets the pointer to null after unloading, so a bitmap found here
            // belongs to a loader whose end was not handled.
            if (thread->m_pBitmap)
                FreeImage_Unload(thread->m_pBitmap);
            delete thread;
        }
    }
    m_vecLoadThreads.clear();
    // Both counters refer to the list just emptied; leftovers would spoil the wave count and the
    // progress of the next scan.
    m_iLoadsFinished = 0;
    m_iLoadsRunning = 0;
    m_bLoading = false;
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

// Takes over the picture: the job keeps it, or it is deleted when the job refuses it. The job is
// returned in either case, and setting m_bReady is left to the caller.
HDRBatchExposureWidget* HDRBatchWindow::createJob(CExposureBatch* exposure)
{
    // Made without a parent; adding it to the layout makes the list widget its parent.
    auto* job = new HDRBatchExposureWidget(m_iBrowserMode != 0);
    m_pJobLayout->addWidget(job);
    m_vecJobs.append(job);
    if (!job->addExposure(exposure))
        delete exposure;
    m_pJobList->adjustSize();
    updateImagesTitle();
    connect(job, &HDRBatchExposureWidget::openSeriesAsProject, this, &HDRBatchWindow::contextMenuOpenSeriesAsProject);
    connect(job, &HDRBatchExposureWidget::removeSeries, this, &HDRBatchWindow::contextMenuRemoveSeries);
    connect(job, &HDRBatchExposureWidget::createNewSeries, this, &HDRBatchWindow::contextCreateNewSeries);
    connect(job, &HDRBatchExposureWidget::cutExposure, this, &HDRBatchWindow::contextMenuCutExposure);
    connect(job, &HDRBatchExposureWidget::pasteExposure, this, &HDRBatchWindow::contextMenuPasteExposure);
    // removeExposure is the name of both a signal and a method of the job, hence the choice by
    // parameter list.
    connect(job, qOverload<HDRExposureLabel*>(&HDRBatchExposureWidget::removeExposure), this,
            &HDRBatchWindow::contextMenuRemoveExposure);
    hideHoverLabel();
    return job;
}

// Owns the picture from here on: on each path it ends up in a job or is deleted, so the caller
// must not touch it again.
void HDRBatchWindow::placeExposure(CExposureBatch* exposure, int groupSize)
{
    if (groupSize > 0) {
        // Searches from the newest job back for one with room and the same width and height. With
        // a group size of 3, six equal pictures fill two jobs; with 1, no job that holds a picture
        // has room, so each picture gets its own.
        for (int i = m_vecJobs.size() - 1; i >= 0; --i) {
            HDRBatchExposureWidget* job = m_vecJobs[i];
            if (!job || !job->m_pSeries)
                continue;
            CExposureSeries* series = job->m_pSeries;
            if (series->GetExposureCount() < groupSize && series->m_iWidth == exposure->m_iWidth &&
                series->m_iHeight == exposure->m_iHeight) {
                // A job's series takes at most three pictures; one that does not fit
                // any more starts a job of its own instead of being dropped.
                if (job->addExposure(exposure))
                    return;
                // Older jobs are not tried after a refusal. With a group size of 5, the fourth
                // equal picture is refused by the job that holds three and starts a new one, which
                // then takes the fifth.
                break;
            }
        }
        createJob(exposure);
        return;
    }
    // Automatic grouping by capture time, brightness and similarity.
    const float e = MP_UI_GetAverageLuminanceFull(float(exposure->m_iWidthPrev), float(exposure->m_iHeightPrev),
                                                  reinterpret_cast<const uint16_t*>(exposure->m_pImagePrev));
    // Nearly black and nearly white pictures are not grouped: they get no job and are deleted.
    if (e < 0.01f || e >= 0.95f) {
        delete exposure;
        return;
    }
    // The bar a job's similarity has to exceed. It is 0.5 for medium brightness and drops towards
    // both ends: an average of 0.9 gives 0.5 - 0.1 = 0.4, and so does one of 0.1.
    float r = 0.5f;
    if (e >= 0.8f)
        r = 0.5f - std::fabs(e - 0.8f);
    if (e <= 0.2f)
        r = r - std::fabs(e - 0.2f);
    HDRBatchExposureWidget* chosen = nullptr;
    float best = r;
    for (int i = m_vecJobs.size() - 1; i >= 0 && !chosen; --i) {
        HDRBatchExposureWidget* job = m_vecJobs[i];
        if (!job || job->exposureCount() >= 1)
            continue;
        const float s = job->calcSimilarity(exposure);
        if (s >= 0.99f) {
            chosen = job;
            break;
        }
        if (s > best) {
            best = s;
            chosen = job;
        }
    }
    // A refused picture still belongs to this method, so it can go on to a job of its own.
    if (!chosen || !chosen->addExposure(exposure))
        createJob(exposure);
}

// Runs on the GUI thread for each loader that ends and turns its bitmap into a picture of a job.
// The last one to end also closes the loading and starts the previews.
void HDRBatchWindow::loadThreadFinished()
{
    QMutexLocker lock(&m_mutex);
    // Signals queued before stopLoaders can arrive after it; they are dropped here or, if a new
    // scan is loading by then, by the look into the list below.
    if (!m_bLoading)
        return;
    auto* thread = qobject_cast<HDRBatchLoadThread*>(sender());
    if (!thread || !m_vecLoadThreads.contains(thread))
        return;
    // The finished signal comes through the event queue, which the thread checker
    // cannot follow; the thread's published end is the hand-over it can.
    thread->m_results.collect();
    const int groupSize = m_pMatchModeCombo->currentData().toInt();
    // The next wave starts before this picture is taken: its files decode while the
    // GUI thread builds this one's exposure.
    --m_iLoadsRunning;
    // With a wave of 4 the fourth end brings the count to 0, and startNextLoaders raises it again
    // by the size of the next wave. It stays 0 when no loader was left, and the test further down
    // then sees the end of the loading.
    if (m_iLoadsRunning == 0)
        startNextLoaders();
    if (thread->m_pBitmap) {
        auto* exposure = new CExposureBatch();
        if (exposure->InitFromBitmap(thread->m_strPath, thread->m_pBitmap) &&
            exposure->LoadFromBitmap(thread->m_pBitmap, thread->m_fTargetLuminance)) {
            // The capture time serves the automatic grouping alone and has to be read before
            // placeExposure compares the picture.
            if (groupSize == 0)
                exposure->ReadExifTimeStamp(thread->m_pBitmap);
            placeExposure(exposure, groupSize);
        } else {
            delete exposure;
            // Finds the reason while the bitmap still exists: a picture under the minimum size is
            // reported as too small, whatever else failed as unreadable.
            const bool small = FreeImage_HasPixels(thread->m_pBitmap) &&
                               BelowExposureMinimum(FreeImage_GetWidth(thread->m_pBitmap),
                                                    FreeImage_GetHeight(thread->m_pBitmap));
            leaveOut(thread->m_strPath, small ? tr("kleiner als 500 Pixel") : tr("nicht lesbar"));
        }
        // Done after each picture and not once at the end, so that full-size buffers do not pile
        // up while a long folder loads.
        if (Document::PreviewMode())
            for (int i = m_vecJobs.size() - 1; i >= 0; --i)
                if (m_vecJobs[i] && m_vecJobs[i]->m_pSeries)
                    m_vecJobs[i]->m_pSeries->ReleaseFullBufferInPreviewMode();
        FreeImage_Unload(thread->m_pBitmap);
        // Null marks the bitmap as freed; stopLoaders unloads any pointer that is still set.
        thread->m_pBitmap = nullptr;
#ifdef __GLIBC__
        // Every loader is a thread of its own, and the allocator keeps the freed
        // picture in that thread's arena; handing it back keeps a long list flat.
        malloc_trim(0);
#endif
    } else {
        std::printf("Batch: %s could not be read\n", thread->m_strPath.toLocal8Bit().constData());
        std::fflush(stdout);
        leaveOut(thread->m_strPath, tr("nicht lesbar"));
    }
    ++m_iLoadsFinished;
    // Loading fills the first 80 percent of the bar, the previews the rest: 5 of 10 files give 100
    // * 0.8 * 5 / 10 = 40. Finished threads stay in m_vecLoadThreads until stopLoaders, so the
    // divisor does not shrink.
    m_pProgressBar->setValue(int(m_pProgressBar->maximum() * 0.8 * m_iLoadsFinished / m_vecLoadThreads.size()));
    if (m_iLoadsRunning > 0)
        return;
    if (groupSize == 0)
        for (HDRBatchExposureWidget* job : m_vecJobs)
            if (job)
                job->updateLabels(true);
    m_pProgressBar->setValue(int(m_pProgressBar->maximum() * 0.8));
    // Has to be false before startPreviews is called, which does nothing while loading.
    m_bLoading = false;
    for (HDRBatchExposureWidget* job : m_vecJobs)
        if (job)
            job->m_bReady = true;
    showLeftOut();
    startPreviews(-1, -1, true);
}

void HDRBatchWindow::leaveOut(const QString& path, const QString& reason)
{
    // Just collects the line, such as "a.jpg nicht aufgenommen: nicht lesbar"; showLeftOut puts
    // the lines on display when loading ends or is stopped.
    m_lstLeftOut << tr("%1 nicht aufgenommen: %2").arg(QFileInfo(path).fileName(), reason);
}

// The list holds fewer pictures than the folder: the box names each one missing with
// its reason. It is three lines tall at most and scrolls beyond; the window stays on
// its screen, its job list giving up the height the box takes.
void HDRBatchWindow::showLeftOut()
{
    const bool shown = !m_lstLeftOut.isEmpty();
    // Nothing to show and nothing to take away, so the window is not resized. isHidden is asked
    // because isVisible is also false while the whole window is hidden.
    if (!shown && m_pLeftOutBox->isHidden())
        return;
    // By name, as the folder lists them: the loaders end in any order.
    QStringList lines = m_lstLeftOut;
    lines.sort(Qt::CaseInsensitive);
    m_pLeftOutBox->setPlainText(lines.join(QLatin1Char('\n')));
    if (shown) {
        // Two pictures left out give a box of two rows; ten give one of three rows with a scroll
        // bar.
        const int rows = int(std::min<qsizetype>(lines.size(), 3));
        // The style sheet's padding counts too; a box that shows every line needs no
        // scroll bar.
        const QMargins contents = m_pLeftOutBox->contentsMargins();
        const int margins = 2 * (m_pLeftOutBox->frameWidth() + int(m_pLeftOutBox->document()->documentMargin())) +
                            contents.top() + contents.bottom();
        m_pLeftOutBox->setFixedHeight(rows * m_pLeftOutBox->fontMetrics().lineSpacing() + margins + 2);
        m_pLeftOutBox->setVerticalScrollBarPolicy(lines.size() > rows ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    }
    m_pLeftOutBox->setVisible(shown);
    if (isVisible()) {
        adjustAndCenter(false);
        Kit::CScreenFit::placeOnScreen(this, Kit::CScreenFit::screenAt(this, frameGeometry().center()));
    }
}

// ---------------------------------------------------------------- previews

void HDRBatchWindow::startPreviews(int jobA, int jobB, bool remerge)
{
    // Asks for the previews of the whole list when both indices are -1, otherwise for the one or
    // two jobs named; calculatePreview passes over the others. While loading it returns, because
    // the end of the loading calls it again.
    if (m_bLoading)
        return;
    m_bRemergePreviews = remerge;
    if (m_vecJobs.isEmpty()) {
        // A folder whose pictures were all left out does hold pictures: the box under
        // the status names each one with its reason.
        if (m_lstLeftOut.isEmpty())
            m_pStatusLabel->setText(tr("Der Quellordner enthält keine Bilddateien."));
        else
            m_pStatusLabel->setText(tr("Kein Bild des Quellordners konnte aufgenommen werden (die Gründe stehen unten)."));
        m_pProgressBar->setValue(0);
        // With no previews to wait for, the state is set as if they were finished, and a button
        // that startClicked had disabled is enabled again.
        m_bPreviewsDone = true;
        m_pStartButton->setText(tr("Starten"));
        m_pStartButton->setEnabled(true);
        return;
    }
    // Comes before the two indices are stored, because stopPreviews resets them to -1. It also
    // clears m_bPreviewsDone, so a start waits for the new previews.
    stopPreviews();
    m_iPreviewJobA = jobA;
    m_iPreviewJobB = jobB;
    m_pStatusLabel->setText(tr("Previews der gefundenen Bilder werden erzeugt..."));
    // The thread gets the number of entries, null ones included. The previews themselves are made
    // on the GUI thread, to which the queued connection brings each request.
    m_pPreviewsThread = new HDRBatchPreviewsThread(quint32(m_vecJobs.size()));
    connect(m_pPreviewsThread, &HDRBatchPreviewsThread::calculatePreview, this, &HDRBatchWindow::calculatePreview,
            Qt::QueuedConnection);
    connect(m_pPreviewsThread, &QThread::finished, this, &HDRBatchWindow::previewsThreadFinished, Qt::QueuedConnection);
    m_pPreviewsThread->start(QThread::LowPriority);
}

// Stops the pacing thread, waits for it and deletes it. A calculatePreview call queued before that
// may still arrive; it finds no thread or a different sender and returns.
void HDRBatchWindow::stopPreviews()
{
    m_bPreviewsDone = false;
    if (m_pPreviewsThread) {
        m_pPreviewsThread->m_bStop = true;
        m_pPreviewsThread->blockSignals(true);
        m_pPreviewsThread->wait();
        delete m_pPreviewsThread;
        m_pPreviewsThread = nullptr;
    }
    m_iPreviewJobA = -1;
    m_iPreviewJobB = -1;
}

void HDRBatchWindow::calculatePreview(quint32 index)
{
    if (!m_pPreviewsThread || sender() != m_pPreviewsThread)
        return;
    // The pacer hands the next index once this one is done, whatever it did.
    struct SHandled {
        // Turns null if the thread is deleted before this call ends; then there is nobody left to
        // tell.
        QPointer<HDRBatchPreviewsThread> pacer;
        ~SHandled()
        {
            if (pacer)
                pacer->previewHandled();
        }
    } handled{m_pPreviewsThread};
    // A removed job still gets its turn: the early return reports it as handled through the
    // destructor above.
    if (index >= quint32(m_vecJobs.size()) || !m_vecJobs[int(index)])
        return;
    const int i = int(index);
    if ((m_iPreviewJobA == -1 && m_iPreviewJobB == -1) || i == m_iPreviewJobA || i == m_iPreviewJobB)
        m_vecJobs[i]->updatePreview(m_bRemergePreviews);
    const int maximum = m_pProgressBar->maximum();
    // The last fifth of the bar: the second of four jobs gives 80 + 20 * 2 / 4 = 90.
    m_pProgressBar->setValue(int(maximum * 0.8 + maximum * 0.2 * (i + 1) / m_vecJobs.size()));
}

void HDRBatchWindow::previewsThreadFinished()
{
    // A preview run that was replaced by a newer one must not declare the previews done.
    if (sender() != m_pPreviewsThread)
        return;
    m_pProgressBar->setValue(m_pProgressBar->maximum());
    m_iPreviewJobA = -1;
    m_iPreviewJobB = -1;
    m_pStatusLabel->setText(m_iBrowserMode ? tr("Bildersuche abgeschlossen") : tr("Bilder anpassen oder Berechnung starten"));
    QMutexLocker lock(&m_mutex);
    m_bPreviewsDone = true;
    // A start that came too early is carried out here; startProcessing takes the request back.
    if (m_bStartRequested)
        startProcessing();
}

// ---------------------------------------------------------------- the run

void HDRBatchWindow::startProcessing()
{
    // One run at a time: both pointers are null again after batchProcessFinished or once file
    // sorting is through.
    if (m_pProcessThread || m_pProgressThread)
        return;
    m_bStartRequested = false;
    m_pProgressThread = new HDRProgressThread(1, 0);
    m_bStopRequested = false;
    HDRProgressThread::registerStage(11, true);
    HDRProgressThread::message(11, tr("Progress Stapelverarbeitung starten"), 1);
    HDRProgressThread::setTitle(QCoreApplication::translate("ProgressWindowTitle", "Stapelverarbeitung"));

    // Everything the run needs is taken here, on the GUI thread.
    SBatchRun run;
    // The entries match m_vecJobs index for index, and a null job leaves its entry unfilled. The
    // process thread's signal carries such an index back to disableBatchExposure.
    run.jobs.resize(m_vecJobs.size());
    for (int i = 0; i < m_vecJobs.size(); ++i) {
        HDRBatchExposureWidget* job = m_vecJobs[i];
        if (!job)
            continue;
        // File list and title are taken before deleteSeries drops the loaded pictures; the run is
        // given the files, not the pictures in memory.
        job->updateFileList();
        SBatchRunJob& entry = run.jobs[i];
        entry.bPresent = true;
        // A job that cannot be checked counts as inactive.
        entry.bActive = job->isCheckable() ? job->isChecked() : false;
        entry.strTitle = job->title();
        entry.files = job->getFileList();
        job->deleteSeries();
        // The list only shows its rows from here on (the run holds the window behind
        // its progress window and ends with a reset).
        job->keepShownPicturesOnly();
    }
    run.strTarget = m_pTargetEdit->text();
    run.strExtension = m_pFormatCombo->currentData().toString();
    run.bHDR32 = m_bHDR32Mode;
    // The kernel and its parameters come from the dock, which operatorSelected sets to the preset
    // chosen in this window.
    if (m_pOperatorDock) {
        run.method.kernel = m_pOperatorDock->getOperatorKernel();
        m_pOperatorDock->getOperatorParameters(run.method.params.data());
    }
    // Assigned by value, so the thread is not handed a pointer to the chain in the dock's tile.
    if (CPostProcessing* chain = batchChain()) {
        run.chain = *chain;
        run.bHaveChain = true;
    }
    // Without an options window the run keeps the initial values of its structures, and
    // bApplyLuminance is not set.
    if (g_pOptionsWindow) {
        SResultFormatOptions& o = run.format;
        o.tifCompressionIndex = g_pOptionsWindow->getTiffCompressionIndex();
        o.pngCompressionIndex = g_pOptionsWindow->getPngCompressionIndex();
        o.pngInterlace = g_pOptionsWindow->isPngInterlaced();
        o.jpgQualityRelative = g_pOptionsWindow->getJpegQuality();
        o.jpgOptimize = g_pOptionsWindow->isJpegOptimized();
        o.jpgProgressive = g_pOptionsWindow->isJpegProgressive();
        run.afLuminance[0] = g_pOptionsWindow->m_pLuminanceRSlider->getValueRelative();
        run.afLuminance[1] = g_pOptionsWindow->m_pLuminanceGSlider->getValueRelative();
        run.afLuminance[2] = g_pOptionsWindow->m_pLuminanceBSlider->getValueRelative();
        run.bApplyLuminance = true;
    }

    if (m_pResortCheckBox->isChecked()) {
        // File sorting: each checked job's files are moved into a folder named
        // after the job in the target folder; nothing is processed.
        const int n = m_vecJobs.size();
        // removeBatchExposure leaves null entries behind, so run.jobs and m_vecJobs keep matching
        // while the jobs go.
        for (int i = n - 1; i >= 0; --i) {
            const SBatchRunJob& entry = run.jobs[i];
            if (entry.bPresent && entry.bActive) {
                // With the target /out, the title Trip and the file /in/a.jpg, the copy becomes
                // /out/Trip/a.jpg.
                QString folder = m_pTargetEdit->text() + QLatin1Char('/') + entry.strTitle + QLatin1Char('/');
                folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
                QDir().mkpath(folder);
                for (const SExp& item : entry.files) {
                    // QFile::copy does not overwrite: if a file of that name is there already, the
                    // copy fails and the source stays where it is.
                    const QString destination = folder + item.strPath.section(QLatin1Char('/'), -1);
                    // The source goes only once its copy is there whole.
                    if (destination != item.strPath && QFile::copy(item.strPath, destination) &&
                        QFileInfo(destination).size() == QFileInfo(item.strPath).size())
                        QFile::remove(item.strPath);
                }
            }
            // Unchecked jobs leave the list too, though their files are not moved.
            if (entry.bPresent)
                removeBatchExposure(quint32(i));
            // The index runs down, so with four jobs i = 3 reports 0.25 and i = 0 reports 1.
            HDRProgressThread::setProgress(11, 1.0f - float(i) / float(n));
        }
        HDRProgressThread::setProgress(11, 1.0f);
        delete m_pProgressThread;
        m_pProgressThread = nullptr;
        defaultClicked();
        return;
    }

    // Reached for a processing run alone; file sorting returns before a stop button is connected.
    if (HDRProgressWindow* progressWindow = m_pProgressThread->window())
        if (QPushButton* stop = progressWindow->showStopButton(false))
            connect(stop, &QPushButton::clicked, this, &HDRBatchWindow::progressCancelRequested);
    // run is moved from and must not be read below. The thread gets the address of
    // m_bStopRequested, so this window has to outlive it.
    m_pProcessThread = new HDRBatchProcessThread(std::move(run), &m_bStopRequested);
    // Whatever the signal's name says, the job is hidden and not deleted. The queued connection
    // brings the call from the process thread to the GUI thread, where widgets may be touched.
    connect(m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, this, &HDRBatchWindow::disableBatchExposure,
            Qt::QueuedConnection);
    connect(m_pProcessThread, &QThread::finished, this, &HDRBatchWindow::batchProcessFinished, Qt::QueuedConnection);
    m_pProcessThread->start(QThread::InheritPriority);
}

void HDRBatchWindow::batchProcessFinished()
{
    if (!m_pProcessThread || sender() != m_pProcessThread)
        return;
    // finished arrives before the thread has fully ended; its list of written files is read after
    // the wait and before the delete.
    m_pProcessThread->wait();
    m_lstLastWritten = m_pProcessThread->writtenFiles();
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    delete m_pProcessThread;
    m_pProcessThread = nullptr;
    // Both thread pointers are null by now, so a new run can begin. The reset empties the source,
    // and the next batch starts with an empty list.
    defaultClicked();
}
