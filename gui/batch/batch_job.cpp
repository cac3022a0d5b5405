/*
 * Keeps one row of the batch list in step with the series behind it. addExposure and
 * removeExposure change the series and then call updateLabels, which refills the thumbnails,
 * merges through applyOperator and puts the merged picture in the preview label. updatePreview can
 * repeat that merge and then sends the picture through the batch chain. The hover and menu
 * handlers work on static state shared between jobs, so one hover label serves the whole list.
 * After deleteSeries the series pointer is null, and the methods here then do nothing or return an
 * empty result.
 */
#include "gui/batch/batch_job.h"

#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "gui/batch/batch_rules.h"
#include "gui/kit/kit_host.h"
#include "gui/settings/hdr_operator_dock.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

// Not created in this class: while it is null the enter and leave handlers return at once and no
// hover view appears.
QLabel* HDRBatchExposureWidget::s_pHoverLabel = nullptr;
::HDRExposureLabel* HDRBatchExposureWidget::s_pHoveredLabel = nullptr;
// True while a job's context menu runs; it keeps labelEntered and labelLeft from touching the
// hover view meanwhile.
bool HDRBatchExposureWidget::s_bMenuOpen = false;
HDROperatorDockWidget* HDRBatchExposureWidget::s_pOperatorDock = nullptr;
CPostProcessing* (*HDRBatchExposureWidget::s_fnBatchChain)() = nullptr;

namespace {

// Upper limit of thumbnails in a row. The loops over exposures stop at m_labels.size(), so a
// sixteenth exposure would belong to the series without having a label.
constexpr int kThumbnailCount = 15;
constexpr int kShownThumbnails = 3;

const char* const kPreviewSheet =
    "QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: "
    "#STYLE_BACKGROUND; } QLabel:hover { border-color: #STYLE_MAINCOLOR+1; background: #STYLE_MAINCOLOR-2; }";
// Filled in two steps: QString::arg replaces %1 to %3 with the background colour, then
// GUI::ResolveStyleSheet handles the STYLE_ words.
const char* const kThumbnailSheet =
    "QLabel { border: 2px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: rgb(%1, %2, "
    "%3); } QLabel:hover { border-color: #STYLE_MAINCOLOR+1;  background: #STYLE_MAINCOLOR-2; } QLabel:disabled { "
    "border-color: #STYLE_BORDERCOLOR+3; }";

} // namespace

// ---------------------------------------------------------------- labels

namespace Kit {

HDRExposureLabel::HDRExposureLabel(QWidget* parent) : ::HDRExposureLabel(parent) { setScaledContents(true); }

// Leaves one pixel free on each side and keeps the proportions. In a 44 x 34 label the inner size
// is 42 x 32, so a 300 x 200 picture becomes 42 x 28. The label's own pixmap stays unchanged,
// which lets the hover view show it at its stored size.
QPixmap HDRExposureLabel::shownPixmap() const
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return picture;
    // A picture that fits already keeps its size: fitting it again changes nothing.
    return picture.scaled(width() - 2, height() - 2, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void HDRExposureLabel::paintEvent(QPaintEvent*)
{
    const QPixmap scaled = shownPixmap();
    if (scaled.isNull())
        return;
    QPainter painter(this);
    // Centres the fitted picture: 42 x 28 in a 44 x 34 label is drawn at x = 1, y = 3.
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

} // namespace Kit

HDRPreviewLabel::HDRPreviewLabel(QWidget* parent) : Kit::HDRExposureLabel(parent) {}

void HDRPreviewLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit SigDoubleClicked();
    Kit::HDRExposureLabel::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------- job

HDRBatchExposureWidget::HDRBatchExposureWidget(bool browserMode) : m_bBrowserMode(browserMode)
{
    // A browser job has no check box. Its menu leaves out the deactivate action for the same
    // reason, since that action works by unchecking the box.
    setCheckable(!browserMode);
    if (!browserMode)
        setChecked(true);
    setToolTip(GUI::ToolTipText(browserMode ? tr("gefundene Belichtungsreihe tavrin Browser")
                                            : tr("gefundene Belichtungsreihe tavrin")));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The labels are made once and nothing here adds or drops one later. Position i in m_labels
    // stands for exposure i of the series, and findLabel, removeExposure and the context menu rely
    // on that order.
    for (int i = 0; i < kThumbnailCount; ++i) {
        auto* label = new Kit::HDRExposureLabel(this);
        label->setFixedSize(44, 34);
        label->setLineWidth(0);
        label->m_bSelectable = false;
        // The labels share one slot for entering and one for leaving; the slots find out which
        // label it was through sender().
        connect(label, &::HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
        connect(label, &::HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
        row->addWidget(label);
        m_labels.append(label);
    }
    column->addLayout(row);
    outer->addLayout(column);
    outer->addSpacing(57);
    // The preview label is not part of m_labels, so code that must cover every picture of the row
    // has to name it separately, as the destructor, findLabel and keepShownPicturesOnly do.
    m_pPreviewLabel = new HDRPreviewLabel(this);
    m_pPreviewLabel->setFixedSize(84, 68);
    m_pPreviewLabel->m_bSelectable = false;
    m_pPreviewLabel->setStyleSheet(GUI::ResolveStyleSheet(QLatin1String(kPreviewSheet)));
    connect(m_pPreviewLabel, &::HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
    connect(m_pPreviewLabel, &::HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
    connect(m_pPreviewLabel, &HDRPreviewLabel::SigDoubleClicked, this, &HDRBatchExposureWidget::OnPreviewDoubleClicked);
    outer->addWidget(m_pPreviewLabel);

    // The actions share one slot that tells them apart by sender(). They are children of the job,
    // so Qt deletes them with it and a menu merely borrows them.
    auto action = [this](const char* icon, const QString& text) {
        auto* a = new QAction(GUI::ThemeIcon(QLatin1String(icon)), text, this);
        connect(a, &QAction::triggered, this, &HDRBatchExposureWidget::contextMenuClicked);
        return a;
    };
    m_pOpenAsProjectAction = action("BatchSeriesLoad", tr("Als Projekt öffnen"));
    m_pDeactivateAction = action("BatchSeriesDeactivate", tr("Bild deaktivieren"));
    m_pRemoveSeriesAction = action("BatchSeriesDelete", tr("Bild entfernen"));
    m_pNewSeriesAction = action("BatchSeriesNew", tr("Bild in neue Reihe verschieben"));
    m_pCutAction = action("BatchImageCut", tr("Bild ausschneiden"));
    m_pPasteAction = action("BatchImagePaste", tr("Bild einfügen"));
    m_pRemoveExposureAction = action("BatchImageDelete", tr("Bild entfernen"));
    // Owned through a raw pointer: the destructor frees it unless deleteSeries has already done so
    // and set it to null.
    m_pSeries = new CExposureSeries(true);
}

HDRBatchExposureWidget::~HDRBatchExposureWidget()
{
    // The hovered label is static and would dangle once this job's labels are gone. It is cleared
    // only if it belongs to this job, so that a hover view over another job stays up.
    if (s_pHoveredLabel && (s_pHoveredLabel == m_pPreviewLabel || m_labels.contains(s_pHoveredLabel))) {
        s_pHoveredLabel = nullptr;
        if (s_pHoverLabel)
            s_pHoverLabel->hide();
    }
    delete m_pSeries;
}

int HDRBatchExposureWidget::exposureCount() const { return m_pSeries ? m_pSeries->GetExposureCount() : 0; }

bool HDRBatchExposureWidget::addExposure(CExposureBatch* exposure)
{
    if (!m_pSeries || !exposure)
        return false;
    // Whether the series took the exposure is read from its count. If the count has not grown,
    // ownership stays with the caller.
    const int before = m_pSeries->GetExposureCount();
    m_pSeries->AddBatchExposure(exposure);
    if (m_pSeries->GetExposureCount() <= before)
        return false;
    // Not forced, so the row may lag behind the series while it is being filled;
    // updateLabels(true) at the end brings it up to date.
    updateLabels(false);
    return true;
}

CExposure* HDRBatchExposureWidget::removeExposure(::HDRExposureLabel* label, bool deleteIt)
{
    // The search covers labels that stand for an exposure. An empty thumbnail or the preview label
    // finds no index and leaves the series alone.
    const int n = exposureCount();
    int index = -1;
    for (int i = 0; i < n && i < m_labels.size(); ++i)
        if (m_labels[i] == label)
            index = i;
    if (index < 0)
        return nullptr;
    CExposure* exposure = m_pSeries->m_vecExposures.value(index);
    m_pSeries->RemoveExposure(exposure, deleteIt, true);
    updateLabels(false);
    // With deleteIt the result is null whether an exposure was deleted or the label was not found,
    // so the caller cannot tell the two apart by it.
    return deleteIt ? nullptr : exposure;
}

float HDRBatchExposureWidget::calcSimilarity(CExposure* exposure) const
{
    return m_pSeries ? m_pSeries->CalcSimilarity(exposure) : 0.0f;
}

void HDRBatchExposureWidget::deleteSeries()
{
    delete m_pSeries;
    m_pSeries = nullptr;
}

void HDRBatchExposureWidget::keepShownPicturesOnly()
{
    // A copy, so that appending the preview label does not lengthen m_labels and upset its match
    // with the exposures.
    QVector<Kit::HDRExposureLabel*> labels = m_labels;
    labels.append(m_pPreviewLabel);
    for (Kit::HDRExposureLabel* label : labels) {
        const QPixmap shown = label->shownPixmap();
        // Pictures already at their painted size are skipped. After the swap the label holds just
        // the small picture, and a hover view would show that one.
        if (!shown.isNull() && shown.size() != label->pixmap().size())
            label->setPixmap(shown);
    }
}

void HDRBatchExposureWidget::updateFileList()
{
    // Cleared before the null test, so a job without a series ends up with an empty list rather
    // than an old one.
    m_vecFiles.clear();
    if (!m_pSeries)
        return;
    for (const CExposure* exposure : m_pSeries->m_vecExposures) {
        SExp item;
        item.strPath = exposure->GetFilePath();
        m_vecFiles.append(item);
    }
}

::HDRExposureLabel* HDRBatchExposureWidget::findLabel(QObject* object) const
{
    // Labels beyond the exposure count are not reported, so hovering over an empty slot finds null
    // and does nothing. A null object also gives null.
    const int n = exposureCount();
    for (int i = 0; i < n && i < m_labels.size(); ++i)
        if (m_labels[i] == object)
            return m_labels[i];
    if (object == m_pPreviewLabel)
        return m_pPreviewLabel;
    return nullptr;
}

void HDRBatchExposureWidget::updateLabels(bool force)
{
    const int n = exposureCount();
    // Saves a merge for each added exposure: with a step of 5, a count of 12 returns here and a
    // count of 15 goes on. Force skips this test.
    if (!force && n % Batch::ThumbnailStep(n) != 0)
        return;
    // Puts the first slots back to empty before refilling. Two stay visible even without a
    // picture; the third is hidden until an exposure needs it.
    for (int i = 0; i < kShownThumbnails; ++i) {
        Kit::HDRExposureLabel* label = m_labels[i];
        label->setStyleSheet(QString());
        label->clear();
        label->setLineWidth(0);
        label->setVisible(i < 2);
    }
    const QString sheet = GUI::ResolveStyleSheet(QString::fromLatin1(kThumbnailSheet).arg(46).arg(46).arg(46));
    for (int i = 0; i < n && i < m_labels.size(); ++i) {
        CExposure* exposure = m_pSeries->m_vecExposures[i];
        const QPixmap pixmap = exposure->GetPixmap(exposure->m_iWidthPrev, exposure->m_iHeightPrev);
        Kit::HDRExposureLabel* label = m_labels[i];
        label->setStyleSheet(sheet);
        label->setPixmap(pixmap);
        label->setLineWidth(2);
        label->show();
    }
    // An empty series is neither merged nor given a title.
    if (n > 0) {
        // Must come before CurrentImage is read, because it makes the merged picture. The batch
        // chain is not applied here; that is left to updatePreview.
        applyOperator();
        if (m_pSeries->CurrentImage()) {
            const QPixmap result = m_pSeries->GetPixmap(m_pSeries->m_iWidthPrev, m_pSeries->m_iHeightPrev);
            if (!result.isNull())
                m_pPreviewLabel->setPixmap(result);
        }
        updateTitle();
    }
}

void HDRBatchExposureWidget::updateTitle()
{
    if (!m_pSeries || m_pSeries->m_vecExposures.isEmpty())
        return;
    setTitle(Batch::JobTitle(m_pSeries->m_vecExposures.first()->GetFileName()));
}

void HDRBatchExposureWidget::applyOperator()
{
    if (!m_pSeries)
        return;
    // Without a dock the series is merged with the kernel and parameters it already holds.
    if (s_pOperatorDock) {
        m_pSeries->m_strOperatorKernel = s_pOperatorDock->getOperatorKernel();
        // The dock writes straight into the series' parameter block from its first element on, so
        // both must agree on the size of that block.
        s_pOperatorDock->getOperatorParameters(&m_pSeries->m_afOperatorParams[0][0]);
    }
    m_pSeries->CalcHDR(false);
}

void HDRBatchExposureWidget::renderPostProcessing(CPostProcessing* chain)
{
    if (!m_pSeries || !chain)
        return;
    // The series may currently hold its preview or its full-size picture. The same flag picks the
    // dimensions and goes to InitBuffer and Process, so that size and buffers match.
    const bool preview = m_pSeries->CurrentImage() == m_pSeries->m_pImagePrev;
    const int w = preview ? m_pSeries->m_iWidthPrev : m_pSeries->m_iWidth;
    const int h = preview ? m_pSeries->m_iHeightPrev : m_pSeries->m_iHeight;
    chain->SetExposureSeries(m_pSeries);
    if (CPostProcessing::InitBuffer(m_pSeries->CurrentImage(), QSize(w, h), QSize(w, h), preview))
        chain->Process(w, h, preview);
    // The chain only borrows the series. It is detached even when InitBuffer fails, so it keeps no
    // pointer to a series this job may delete.
    chain->SetExposureSeries(nullptr);
}

void HDRBatchExposureWidget::updatePreview(bool remerge)
{
    if (!m_pSeries || m_pSeries->GetExposureCount() == 0 || !isShownInList())
        return;
    // Without remerge the picture of the last merge goes through the chain again, which is enough
    // when just the chain's settings have changed.
    if (remerge)
        applyOperator();
    CPostProcessing* chain = s_fnBatchChain ? s_fnBatchChain() : nullptr;
    if (!chain || !m_pSeries->CurrentImage())
        return;
    // Read after the merge, since applyOperator may have changed which picture is current.
    const bool preview = m_pSeries->CurrentImage() == m_pSeries->m_pImagePrev;
    renderPostProcessing(chain);
    // The result is asked of the class and not of this chain object, so it has to be fetched
    // before another chain run.
    const QPixmap result = CPostProcessing::GetResultPixmap(false, preview);
    if (!result.isNull())
        m_pPreviewLabel->setPixmap(result);
}

// ---------------------------------------------------------------- hover view and menu

void HDRBatchExposureWidget::labelEntered()
{
    if (!m_bReady || s_bMenuOpen || !s_pHoverLabel)
        return;
    ::HDRExposureLabel* label = findLabel(sender());
    if (!label || label == s_pHoveredLabel)
        return;
    const QPixmap picture = label->pixmap();
    if (picture.isNull())
        return;
    s_pHoverLabel->setPixmap(picture);
    // The size must be set before the move, which uses the hover label's width and height.
    s_pHoverLabel->setFixedSize(picture.size());
    const QPoint origin = mapToGlobal(label->pos());
    // Centred above the thumbnail with a gap of 10 pixels: for a 44 wide label at (500, 400) and a
    // 300 x 200 picture the corner is x = 500 + 22 - 150 = 372, y = 400 - 200 - 10 = 190.
    s_pHoverLabel->move(origin.x() + label->width() / 2 - s_pHoverLabel->width() / 2,
                        origin.y() - s_pHoverLabel->height() - 10);
    s_pHoverLabel->show();
    s_pHoveredLabel = label;
}

void HDRBatchExposureWidget::labelLeft()
{
    if (!m_bReady || s_bMenuOpen || !s_pHoverLabel)
        return;
    // Only the label whose picture is shown may close the view. The second test matters when both
    // sides are null, which would otherwise count as a match.
    if (findLabel(sender()) == s_pHoveredLabel && s_pHoveredLabel) {
        s_pHoverLabel->clear();
        s_pHoverLabel->hide();
        s_pHoveredLabel = nullptr;
    }
}

void HDRBatchExposureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (s_pHoverLabel) {
        s_pHoverLabel->clear();
        s_pHoverLabel->hide();
    }
    s_pHoveredLabel = nullptr;
    // Set before exec, which runs its own event loop and can deliver enter and leave events while
    // the menu is open.
    s_bMenuOpen = true;
    if (isCheckable())
        setChecked(true);
    QMenu menu(this);
    if (m_bReady) {
        // Remembers the filled thumbnail under the mouse as the argument for the signals in
        // contextMenuClicked; it stays null when the click was elsewhere in the row.
        m_pMenuLabel = nullptr;
        const int n = exposureCount();
        for (int i = 0; i < n && i < m_labels.size() && !m_pMenuLabel; ++i)
            if (m_labels[i]->underMouse())
                m_pMenuLabel = m_labels[i];
        menu.addAction(m_pOpenAsProjectAction);
        menu.addSeparator();
        if (!m_bBrowserMode) {
            menu.addAction(m_pDeactivateAction);
            menu.addAction(m_pRemoveSeriesAction);
        }
    } else if (!m_bBrowserMode) {
        menu.addAction(m_pDeactivateAction);
    }
    // A browser job that is not ready has no entries, and then no menu opens. The chosen action
    // fires while exec is still running, so a receiver must not delete this job before exec has
    // returned.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    s_bMenuOpen = false;
    QGroupBox::contextMenuEvent(event);
}

void HDRBatchExposureWidget::contextMenuClicked()
{
    // Unchecking is handled in the job itself; the other actions become signals, because they
    // concern the list or the project around it.
    QObject* action = sender();
    if (action == m_pOpenAsProjectAction)
        emit openSeriesAsProject();
    else if (action == m_pDeactivateAction)
        setChecked(false);
    else if (action == m_pRemoveSeriesAction)
        emit removeSeries();
    else if (action == m_pNewSeriesAction)
        emit createNewSeries(m_pMenuLabel);
    else if (action == m_pCutAction)
        emit cutExposure(m_pMenuLabel);
    else if (action == m_pPasteAction)
        emit pasteExposure();
    else if (action == m_pRemoveExposureAction)
        emit removeExposure(m_pMenuLabel);
}

void HDRBatchExposureWidget::OnPreviewDoubleClicked()
{
    if (m_bReady)
        emit openSeriesAsProject();
}
