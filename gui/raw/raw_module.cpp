// The RAW adjustment dialog: joins the panels and views, owns the current values, runs
// the input capture that serves the preview worker and the pipette, and applies the
// values to the series on "Anwenden".
#include "gui/raw/raw_module.h"

#include "document/exposure_series.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/progress.h"
#include "gui/raw/raw_module_host.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Points to the dialog constructed last, and is null before the first one and after that one is
// destroyed.
CRawModule* g_pRawModule = nullptr;

CRawModule::CRawModule(QWidget* parent) : QDialog(parent)
{
    g_pRawModule = this;
    // Without a primary screen a size of 1600 by 1000 is assumed, which gives a dialog of 1360 by
    // 850.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1600, 1000);
    m_iWidth = int(float(screen.width()) * 0.85f);
    m_iHeight = int(float(screen.height()) * 0.85f);
    setWindowTitle(tr("Raw Adjust Window"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_iWidth, m_iHeight);

    auto* main = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout();
    main->addLayout(columns);
    auto* left = new QVBoxLayout();
    auto* middle = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    m_pExposures = new CRawModuleExposureSeries(this);
    left->addWidget(m_pExposures);
    connect(m_pExposures, &CRawModuleExposureSeries::SigUpdate, this, &CRawModule::OnUpdate);

    m_pProfileControls = new CRawModuleProfileControls(this);
    middle->addWidget(m_pProfileControls);
    connect(m_pProfileControls, &CRawModuleProfileControls::SigProfileDataSet, this, &CRawModule::OnProfileDataSet);
    m_pImage = new CRawModuleImage(this);
    middle->addWidget(m_pImage);
    connect(m_pImage, &CRawModuleLabel::SigUpdate, this, &CRawModule::OnUpdate);

    m_pOptions = new CRawModuleOptions(this);
    right->addWidget(m_pOptions);
    connect(m_pOptions, &CRawModuleOptions::SigResetZoom, m_pImage, &CRawModuleImage::OnResetZoom);
    connect(m_pOptions, &CRawModuleOptions::SigUpdate, this, &CRawModule::OnUpdate);
    m_pTopControls = new CRawModuleTopControls(this);
    right->addWidget(m_pTopControls);
    connect(m_pTopControls, &CRawModuleTopControls::SigUpdate, this, &CRawModule::OnUpdate);
    m_pSelector = new CRawModuleSelector(this);
    right->addWidget(m_pSelector);
    m_pControls = new CRawModuleControls(this);
    right->addWidget(m_pControls);
    connect(m_pControls, &CRawModuleControls::SigUpdate, this, &CRawModule::OnUpdate);

    // The pipette is a round trip: the controls ask the image view to start it, and the view sends
    // the picked colour and its pipette state back to the controls.
    connect(m_pControls, &CRawModuleControls::SigPipette, m_pImage, &CRawModuleImage::OnPipette);
    connect(m_pImage, &CRawModuleImage::SigSetColor, m_pControls, &CRawModuleControls::OnSetColor);
    connect(m_pImage, &CRawModuleImage::SigPipette, m_pControls, &CRawModuleControls::OnPipette);
    connect(m_pSelector, &CRawModuleSelector::SigGroupSelected, m_pControls, &CRawModuleControls::OnGroupSelected);

    auto* buttons = new QHBoxLayout();
    main->addLayout(buttons);
    auto makeButton = [this](const QString& text, int w, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setFixedSize(w, 34);
        b->setToolTip(GUI::ToolTipText(tip));
        return b;
    };
    m_pResetButton = makeButton(tr("Unbearbeitet"), 152, tr("tooltip Raw Adjust Window Reset To Defaults"));
    m_pApplyButton = makeButton(tr("Anwenden"), 152, tr("tooltip Raw Adjust Window Anwenden"));
    m_pCloseButton = makeButton(tr("Schließen"), 76, tr("tooltip Raw Adjust Window Schließen"));
    buttons->addWidget(m_pResetButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_pApplyButton, 1, Qt::AlignRight);
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModule::OnResetToDefaults);
    connect(m_pApplyButton, &QPushButton::clicked, this, &CRawModule::OnFinish);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CRawModule::OnClose);
}

// Ends a running capture first, because the override cursor belongs to the application and would
// outlast the dialog. The image view and the exposure list are deleted here, while the dialog's
// other members still exist; Qt takes them off the child list, so they are not deleted twice.
CRawModule::~CRawModule()
{
    if (m_bCapturing)
        EndCapture();
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pExposures;
    m_pExposures = nullptr;
    // A dialog constructed later may have taken over the pointer, and then it must stay.
    if (g_pRawModule == this)
        g_pRawModule = nullptr;
}

// Runs the dialog once for the current series and returns whether it was accepted. Without a
// series or exposures it returns false and shows nothing. The views are set up anew before exec()
// and emptied after it, so the object can be run again.
bool CRawModule::Exec()
{
    CExposureSeries* series = Raw::CurrentSeries();
    if (!series || series->GetExposureCount() <= 0)
        return false;
    m_pOptions->m_bPreviewMode = true;
    m_pOptions->m_bSmoothTransform = true;
    m_pControls->ResetView();
    m_pSelector->m_apButtons[0]->setChecked(true);
    // Emitted by hand, so that the controls receive group -1 to go with the button checked above.
    emit m_pSelector->SigGroupSelected(-1);
    m_pImage->Reset();
    m_pExposures->Rebuild();
    m_pTopControls->m_fGridSize = 0.5f;
    m_pTopControls->m_bGrid = false;
    m_pTopControls->m_pHistogramm->Clear();
    m_pProfileControls->LoadProfiles();
    const bool accepted = exec() == QDialog::Accepted;
    if (accepted) {
        // The window below is painted again before the development holds the GUI
        // thread: the area the dialog leaves never stays empty while the series and
        // the chain are computed.
        if (QWidget* host = parentWidget())
            host->window()->repaint();
        const Raw::SRawModuleHost& host = Raw::RawModuleHost();
        // Without this hook the values go nowhere, but the result is still true.
        if (host.rawDevelopSeries)
            host.rawDevelopSeries(m_Params);
    }
    m_pImage->ClearImage();
    m_pExposures->Clear();
    return accepted;
}

void CRawModule::InitShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut)
{
    if (createShortcut)
        m_pImage->InitShortcuts(createShortcut);
}

void CRawModule::showEvent(QShowEvent* event)
{
    // The index is checked against the combo box, because there may be no automatic profile or the
    // list may be shorter. The choice is made before the base class handles the event.
    const int index = m_pProfileControls->m_iAutoProfileIndex;
    if (index >= 0 && index < m_pProfileControls->m_pComboBox->count())
        m_pProfileControls->m_pComboBox->setCurrentIndex(index);
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// The common refresh after any change of m_Params. Reset and apply are enabled only while the
// values differ from the defaults held by the controls, so an unchanged dialog offers neither.
void CRawModule::Update(bool bUpdateImage, bool bUpdateThumbnails)
{
    m_pProfileControls->UpdateButtons();
    const bool modified = !m_Params.IsEqual(m_pControls->m_Defaults);
    m_pResetButton->setEnabled(modified);
    m_pApplyButton->setEnabled(modified);
    m_pOptions->Refresh();
    m_pControls->UpdateControls();
    const int position = m_pExposures->GetSelectedIndex();
    // Translates the position in the list into the index of the exposure in the series; the two
    // need not be equal. Without a valid selection the image view gets -1.
    const int exposure = (position >= 0 && position < m_pExposures->m_Exposures.size())
                             ? m_pExposures->m_Exposures[position]->m_iExposureIndex
                             : -1;
    m_pImage->Update(bUpdateImage, exposure, m_Params);
    m_pExposures->Update(bUpdateThumbnails, m_Params);
    m_pTopControls->Refresh();
    m_pSelector->UpdateMarks();
}

void CRawModule::OnUpdate(bool bUpdateImage, bool bUpdateThumbnails) { Update(bUpdateImage, bUpdateThumbnails); }

// Asks about a modified profile before the values are overwritten, since afterwards the changes
// would be lost. Only the two arrays are copied, whereas OnProfileDataSet() takes over the whole
// parameter set.
void CRawModule::OnResetToDefaults()
{
    m_pProfileControls->AskSaveModifiedProfile();
    const SRawModuleParams& d = m_pControls->m_Defaults;
    std::copy(std::begin(d.fParams), std::end(d.fParams), std::begin(m_Params.fParams));
    std::copy(std::begin(d.bFlags), std::end(d.bFlags), std::begin(m_Params.bFlags));
    m_pControls->SetResetValues();
    m_pControls->m_bReapplyExpansion = true;
    Update(true, true);
}

// Takes over the values of the profile just set. They must be in m_Params before Update(), which
// compares them with the defaults and passes them to the views.
void CRawModule::OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages)
{
    m_Params = m_pProfileControls->m_CurrentProfile.Params;
    m_pControls->SetResetValues();
    m_pControls->m_bReapplyExpansion = bOpenModifiedGroups;
    Update(bUpdateImages, bUpdateImages);
}

void CRawModule::OnFinish() { accept(); }

void CRawModule::OnClose() { reject(); }

// The question about the profile comes before the base class closes the dialog. Exec() hands the
// values to the series only after that, once exec() has returned.
void CRawModule::accept()
{
    m_pProfileControls->AskSaveModifiedProfile();
    QDialog::accept();
}

// Also reached by the Escape key and the window's close button, so the check for a running capture
// covers these ways out too.
void CRawModule::reject()
{
    // The dialog stays open while a preview is computed or the pipette is active.
    if (m_bCapturing)
        return;
    m_pProfileControls->AskSaveModifiedProfile();
    QDialog::reject();
}

// Starts filtering the input of the whole application. With no target all mouse input to widgets
// is blocked; with one, that widget still gets its presses, releases and moves. Returns false if a
// capture is already on, so the filter and cursor are never set twice. Each successful call needs
// one EndCapture().
bool CRawModule::BeginCapture(QObject* target)
{
    if (m_bCapturing)
        return false;
    m_pCaptureTarget = target;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    // The connection is made by name at run time, so the target must have a slot OnAbort().
    if (target)
        connect(this, SIGNAL(SigAbort()), target, SLOT(OnAbort()));
    m_bCapturing = true;
    return true;
}

// May be called without a capture. Override cursors form a stack in Qt, so restoring one that was
// not set here would take away someone else's; the flag check prevents that.
void CRawModule::EndCapture()
{
    if (m_pCaptureTarget) {
        disconnect(this, SIGNAL(SigAbort()), nullptr, nullptr);
        m_pCaptureTarget = nullptr;
    }
    // Only a capture that is on has a filter and a cursor to take back.
    if (!m_bCapturing)
        return;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    m_bCapturing = false;
}

// Installed on the application by BeginCapture(), so it sees the events of every object. Returning
// true swallows an event; the base class call lets it through.
bool CRawModule::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The window hands the event on to the widget under the pointer; that delivery
        // is the one decided on.
        if (!watched->isWidgetType() || (m_pCaptureTarget && watched == m_pCaptureTarget))
            return QDialog::eventFilter(watched, event);
        // A press beside the pipette's view ends the pipette and does nothing else.
        if (m_pCaptureTarget && event->type() == QEvent::MouseButtonPress)
            emit SigAbort();
        // Reached by mouse events for widgets other than the target. Releases and moves just
        // vanish, and so does a press when there is no target.
        return true;
    // These are swallowed for the target as well, so during a pipette run neither keys nor the
    // wheel reach its view.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    // Everything else passes, painting and timers included, so the windows keep being drawn during
    // a capture.
    default:
        return QDialog::eventFilter(watched, event);
    }
}
