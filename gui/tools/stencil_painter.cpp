// The stencil painter's dialog: the panels, slots and shortcuts, the retouched and the
// unretouched preview, and the refresh that ties label, overview and panels together.

#include "gui/tools/stencil_painter.h"

#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/kit_slider.h"
#include "gui/kit/progress.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// Builds the retouching dialog and keeps one set of state, the mode flags, the template radius and
// the label's units, in step with the picture label, the overview and the side panels. Slots
// change that state, mark the pixmaps dirty where they know the preview is affected, and finish in
// Update, which lays out the label, clamps the used units, feeds the overview and refreshes the
// panel. GetPixmap renders on demand from the caller's picture through a work buffer and caches
// both results until the dirty flag is set again. A run goes Prepare, exec, Close, and the picture
// is borrowed for just that span, while the units outlive it.
const QString kGroove = QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf");

// The button class is a parameter so that plain push buttons and the kit's opacity buttons get the
// same setup and come back with their own type. The parent owns the result.
template <class B>
B* Button(QWidget* parent, const QString& icon, const QString& tip, int w, int h, bool checkable)
{
    auto* b = new B(parent);
    b->setIcon(GUI::ThemeIcon(icon));
    b->setToolTip(GUI::ToolTipText(tip));
    b->setFixedSize(w, h);
    b->setCheckable(checkable);
    return b;
}

// Pass an existing box to give a group of another class the same width; without one a plain group
// box is made. The width of 192 leaves 20 pixels around the 172-pixel contents for margins.
QGroupBox* Panel(QWidget* parent, QGroupBox* box = nullptr)
{
    if (!box)
        box = new QGroupBox(parent);
    box->setFixedWidth(192);
    return box;
}

// Sets a checkable button without letting a change pass unreported: its toggled()
// runs the slot when the state changes.
void SetChecked(QPushButton* button, bool on)
{
    // An unchanged state means no toggled(), so no slot and no Update; a caller that needs a
    // refresh in that case has to ask for it itself.
    if (button->isChecked() != on)
        button->setChecked(on);
}

} // namespace

// Places the picture label on the left and a column of fixed-width panels on the right, then
// connects the signals. The widgets belong to their Qt parents, so the destructor has just the
// buffers to release.
CStencilPainter::CStencilPainter(QWidget* parent) : QDialog(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the sizes below are still derived from something positive.
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1280, 720);
    // The label takes 70 percent of the full screen in each direction: 1920 x 1080 gives 1344 x
    // 756. The size is worked out once, here, and does not follow a later change of screen.
    m_iLabelWidth = int(0.7 * sg.width());
    m_iLabelHeight = int(0.7 * sg.height());

    setWindowTitle(tr("Stencil Painter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* top = new QHBoxLayout(this);
    top->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog takes the size its layout asks for and cannot be resized, which fits a label
    // whose size is fixed.
    top->setSizeConstraint(QLayout::SetFixedSize);

    m_pLabel = new CStencilLabel(this, this);
    m_pLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    top->addWidget(m_pLabel, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    top->addLayout(column);

    // View panel.
    QGroupBox* view = Panel(this);
    auto* viewLayout = new QVBoxLayout(view);
    m_pRadar = new CStencilPainterRadarLabel(this, view);
    // The overview keeps the label's proportions: with a label of 1344 x 756 the height is 172 *
    // 756 / 1344 = 96.75, rounded to 97. The max() prevents a division by zero for a label of no
    // width.
    m_pRadar->setFixedSize(172, int(std::lround(172.0 * m_iLabelHeight / std::max(1, m_iLabelWidth))));
    m_pRadar->setToolTip(GUI::ToolTipText(tr("tooltip Stencil Window Zoom")));
    viewLayout->addWidget(m_pRadar);
    m_pZoomSlider = new GUI::CSlider(view, tr("Zoom"), tr("-"), tr("+"));
    // A starting value only; showEvent replaces it with the editing zoom of the picture at hand.
    m_pZoomSlider->SetResetValueNormalized(0.0f);
    m_pZoomSlider->SetTracking(true);
    viewLayout->addWidget(m_pZoomSlider);
    viewLayout->addSpacing(20);
    auto* variationRow = new QHBoxLayout;
    m_pShowVariationButton = Button<QPushButton>(view, QStringLiteral("StencilShowVariation"),
                                                 tr("tooltip Stencil Window Show Variation"), 34, 34, true);
    variationRow->addWidget(m_pShowVariationButton);
    m_pVariationSlider = new HDRSlider(view, tr("-"), tr("+"));
    m_pVariationSlider->setFixedWidth(104);
    m_pVariationSlider->setGrooveGradient(kGroove);
    m_pVariationSlider->setSpinBoxVisible(false);
    // Matches the initial m_fVariationIntensity of 0.5. Both calls come before the signal is
    // connected, so no slot runs yet.
    m_pVariationSlider->setDefaultValueRelative(0.5f);
    m_pVariationSlider->setValueRelative(0.5f);
    m_pVariationSlider->setTracking(true);
    m_pVariationSlider->setToolTip(GUI::ToolTipText(tr("tooltip Stencil Window Variation Intensity")));
    variationRow->addWidget(m_pVariationSlider);
    viewLayout->addLayout(variationRow);
    viewLayout->addSpacing(4);
    auto* showRow = new QHBoxLayout;
    m_pStencilsActiveButton = Button<QPushButton>(view, QStringLiteral("StencilActive"),
                                                  tr("tooltip Stencil Window Stencil Active"), 76, 34, true);
    m_pShowSourcesButton = Button<QPushButton>(view, QStringLiteral("StencilShowSources"),
                                               tr("tooltip Stencil Window Show Sources"), 76, 34, true);
    showRow->addWidget(m_pStencilsActiveButton);
    showRow->addWidget(m_pShowSourcesButton);
    viewLayout->addLayout(showRow);
    column->addWidget(view);

    // Recalculation panel.
    QGroupBox* recalc = Panel(this);
    auto* recalcRow = new QHBoxLayout(recalc);
    m_pRecalcAllButton = Button<QPushButton>(recalc, QStringLiteral("StencilRecalcAll"),
                                             tr("tooltip Stencil Window Recalc All"), 76, 34, false);
    m_pDeleteAllButton = Button<QPushButton>(recalc, QStringLiteral("StencilDeleteAll"),
                                             tr("tooltip Stencil Window Delete All"), 76, 34, false);
    recalcRow->addWidget(m_pRecalcAllButton);
    recalcRow->addWidget(m_pDeleteAllButton);
    column->addWidget(recalc);

    // Units panel.
    m_pUnitsGroup = new GUI::COpacityGroupBox(this);
    // The group exists already because its class differs from the other panels; Panel only sets
    // its width.
    Panel(this, m_pUnitsGroup);
    // UpdatePanel overwrites this with the title that carries the unit count.
    m_pUnitsGroup->setTitle(QStringLiteral("Placeholder"));
    auto* units = new QVBoxLayout(m_pUnitsGroup);
    auto* newRow = new QHBoxLayout;
    m_pNewStencilButton = Button<GUI::COpacityPushButton>(m_pUnitsGroup, QStringLiteral("StencilNew"),
                                                          tr("tooltip Stencil Window New Stencil"), 34, 34, true);
    newRow->addWidget(m_pNewStencilButton);
    m_pNewSizeSlider = new GUI::CSlider(m_pUnitsGroup, tr("Größe"), tr("-"), tr("+"));
    m_pNewSizeSlider->setFixedWidth(104);
    m_pNewSizeSlider->SetGrooveGradient(kGroove);
    // The slider works in normalized values, so the radius of 0.025, which lies between
    // kStencilMinRadius and kStencilMaxRadius, is converted first.
    m_pNewSizeSlider->SetResetValueNormalized(StencilRadiusToNormalized(0.025f));
    m_pNewSizeSlider->SetTracking(true);
    m_pNewSizeSlider->setToolTip(GUI::ToolTipText(tr("tooltip Stencil Window New Stencil Size")));
    newRow->addWidget(m_pNewSizeSlider);
    units->addLayout(newRow);
    units->addSpacing(40);
    m_pSelectedLabel = new GUI::COpacityLabel(tr("Selektierter Bereich"), m_pUnitsGroup);
    m_pSelectedLabel->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    m_pSelectedLabel->setAlignment(Qt::AlignCenter);
    units->addWidget(m_pSelectedLabel);
    m_pSizeSlider = new GUI::CSlider(m_pUnitsGroup, tr("Größe"), tr("-"), tr("+"));
    m_pSizeSlider->setFixedWidth(172);
    m_pSizeSlider->SetGrooveGradient(kGroove);
    m_pSizeSlider->SetResetValueNormalized(StencilRadiusToNormalized(0.025f));
    m_pSizeSlider->SetTracking(true);
    m_pSizeSlider->setToolTip(GUI::ToolTipText(tr("tooltip Stencil Window Stencil Size")));
    units->addWidget(m_pSizeSlider, 0, Qt::AlignHCenter);
    units->addSpacing(20);
    auto* selRow = new QHBoxLayout;
    m_pBestMatchButton = Button<GUI::COpacityPushButton>(m_pUnitsGroup, QStringLiteral("StencilBestMatch"),
                                                         tr("tooltip Stencil Window Best Match"), 76, 34, false);
    m_pDeleteButton = Button<GUI::COpacityPushButton>(m_pUnitsGroup, QStringLiteral("StencilDelete"),
                                                      tr("tooltip Stencil Window Delete"), 76, 34, false);
    selRow->addWidget(m_pBestMatchButton);
    selRow->addWidget(m_pDeleteButton);
    units->addLayout(selRow);
    column->addWidget(m_pUnitsGroup);

    // Takes up the spare height, so the panel with the finish button stays at the bottom of the
    // column.
    column->addSpacerItem(new QSpacerItem(172, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));

    QGroupBox* finish = Panel(this);
    auto* finishLayout = new QVBoxLayout(finish);
    m_pFinishButton = new QPushButton(tr("Beenden"), finish);
    m_pFinishButton->setFixedSize(172, 34);
    m_pFinishButton->setToolTip(GUI::ToolTipText(tr("tooltip Stencil Window Finish")));
    finishLayout->addWidget(m_pFinishButton);
    column->addWidget(finish, 0, Qt::AlignBottom);

    connect(m_pLabel, &CStencilLabel::SigUpdate, this, &CStencilPainter::OnUpdate);
    // A direct connection runs the slot inside the emit, so the mode has already changed when the
    // label's code continues.
    connect(m_pLabel, &CStencilLabel::SigSetNewStencil, this, &CStencilPainter::OnSetNewStencil, Qt::DirectConnection);
    connect(m_pLabel, &CStencilLabel::SigToggleBestMatch, this, &CStencilPainter::OnToggleBestMatch);
    // Direct for the same reason: the dirty flag has to be set before the emitter goes on, or a
    // following Update could show the cached pixmaps.
    connect(m_pLabel, &CStencilLabel::SigCreatePixmap, this, &CStencilPainter::OnCreatePixmap, Qt::DirectConnection);
    connect(m_pRadar, &GUI::CZoomOverview::SigSetZoomCenter, m_pLabel, &CStencilLabel::OnSetZoomCenter);
    connect(m_pRadar, &GUI::CZoomOverview::SigWheel, m_pLabel, &CStencilLabel::OnWheel);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnZoomUpdated);
    connect(m_pShowVariationButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableVariation);
    connect(m_pVariationSlider, &HDRSlider::valueUpdated, this, &CStencilPainter::OnVariationIntensityUpdated);
    connect(m_pStencilsActiveButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableStencils);
    connect(m_pShowSourcesButton, &QPushButton::toggled, this, &CStencilPainter::OnShowSources);
    connect(m_pRecalcAllButton, &QPushButton::clicked, this, &CStencilPainter::OnRecalcAll);
    connect(m_pDeleteAllButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteAll);
    connect(m_pNewStencilButton, &QPushButton::toggled, this, &CStencilPainter::OnNewStencil);
    connect(m_pNewSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnNewSizeUpdated);
    connect(m_pSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnSizeUpdated);
    // The size slider reports twice: each value change sets just the radius, and the end of the
    // operation also runs the matching and the sort.
    connect(m_pSizeSlider, &GUI::CSlider::SigControlFinished, this, &CStencilPainter::OnSizeUpdateFinished);
    connect(m_pBestMatchButton, &QPushButton::clicked, this, &CStencilPainter::OnBestMatch);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteSelected);
    connect(m_pFinishButton, &QPushButton::clicked, this, &CStencilPainter::OnFinish);

    // Has to stay last. Reset switches buttons whose slots call Update, and Update reaches the
    // label, the overview and the panel widgets, so they must exist and be connected.
    Reset();
}

CStencilPainter::~CStencilPainter() { FreeBuffers(); }

// Leaves both pixmap pointers null, which makes GetPixmap return null. Update can therefore still
// run between two pictures; it then gives the overview no new one.
void CStencilPainter::FreeBuffers()
{
    m_apPixmaps[0].reset();
    m_apPixmaps[1].reset();
    m_aWork.Free();
    m_aDisplay.Free();
}

// Makes no checks of its own: data must be non-null, both sizes positive and the sample count
// within 32 bits, as Open tests. The picture is not copied into the work buffer until GetPixmap
// renders, so it must stay valid until Close.
void CStencilPainter::Prepare(const unsigned short* data, int width, int height)
{
    FreeBuffers();
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // The work buffer holds three 16-bit samples per pixel, the display buffer one 32-bit value. A
    // picture of 6000 x 4000 needs 72,000,000 and 24,000,000 elements.
    m_aWork.Resize(uint32_t(pixels * 3));
    m_aDisplay.Resize(uint32_t(pixels));
    m_apPixmaps[0] = std::make_unique<QPixmap>();
    m_apPixmaps[1] = std::make_unique<QPixmap>();
    m_Picture.Set(data, QSize(width, height));
    m_bPixmapDirty = true;
}

// Counterpart of Prepare. The label's units and the mode flags are left alone, so the next picture
// starts with the same corrections.
void CStencilPainter::Close()
{
    FreeBuffers();
    // Nothing may read the caller's picture once it has been handed back.
    m_Picture.Clear();
}

// Blocks in exec() until the dialog is closed, however that happens, and then lets go of the
// picture. Unusable input returns without showing anything.
void CStencilPainter::Open(const unsigned short* data, int width, int height)
{
    if (!data || width <= 0 || height <= 0)
        return;
    // Prepare narrows the sample count to 32 bits, so larger pictures are refused here, with the
    // product formed in 64 bits. For example, 40000 x 40000 x 3 is 4,800,000,000, above the limit
    // of 4,294,967,295.
    if (uint64_t(width) * uint64_t(height) * 3 > UINT32_MAX)
        return;
    Prepare(data, width, height);
    exec();
    Close();
}

// Each flag is written before its button, and a button that really changes runs its slot and thus
// an Update in the middle of the sequence. Reset makes no Update call of its own, so if no button
// changes, the dirty flag waits for the next one.
void CStencilPainter::Reset()
{
    m_pLabel->ClearStencils();
    m_fVariationIntensity = 0.5f;
    m_sTemplate = SStencilData();
    m_bShowVariation = false;
    SetChecked(m_pShowVariationButton, false);
    m_bStencilsEnabled = true;
    SetChecked(m_pStencilsActiveButton, true);
    m_bShowSources = false;
    SetChecked(m_pShowSourcesButton, false);
    m_pLabel->ResetView();
    m_bPixmapDirty = true;
    m_bNewStencilMode = false;
    SetChecked(m_pNewStencilButton, false);
}

// May be called again: the list is rebuilt from scratch. Every name is recorded even if the
// factory returns null for it, so readers of the list must expect null pointers.
void CStencilPainter::InitShortcuts(const ShortcutFactory& create)
{
    if (!create)
        return;
    m_vShortcuts.clear();
    auto make = [&](const char* name, int modifierIndex, int modifier, auto&& slot, bool repeat = true) {
        QShortcut* s = create(this, QString::fromLatin1(name), modifier);
        m_vShortcuts.push_back({QString::fromLatin1(name), modifierIndex, s});
        if (!s)
            return;
        s->setAutoRepeat(repeat);
        // Shortcuts start muted. Blocking the signals keeps activated() from reaching the slot;
        // UpdateShortcutState decides when to lift the block.
        s->blockSignals(true);
        connect(s, &QShortcut::activated, this, slot);
    };
    make("zoomIn", 0, 0, [this] { m_pLabel->OnZoomIn(); });
    make("zoomOut", 0, 0, [this] { m_pLabel->OnZoomOut(); });
    // Going through click() instead of the slot keeps the button's checked state in step and makes
    // a disabled button ignore the key.
    make("enableStencils", 0, 0, [this] { m_pStencilsActiveButton->click(); });
    make("newStencil", 0, 0, [this] { m_pNewStencilButton->click(); });
    make("deleteSelected", 0, 0, [this] { m_pDeleteButton->click(); });
    make("sizePlus", 0, 0, [this] { OnSizePlus(); });
    make("sizeMinus", 0, 0, [this] { OnSizeMinus(); });
    make("selectPrevious", 0, 0, [this] { OnSelectOther(0); });
    make("selectNext", 0, 0, [this] { OnSelectOther(1); });
    static const char* moves[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    const int modifiers[3] = {0, int(Qt::SHIFT), int(Qt::CTRL)};
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 4; ++k) {
            // Packs direction and modifier into one number that OnMoveStencil takes apart again:
            // moveUp with Shift is m = 1, k = 2, so id 6.
            const int id = m * 4 + k;
            // Auto-repeat is off here, so a held key moves the unit once; each move runs a
            // best-match search.
            make(moves[k], m, modifiers[m], [this, id] { OnMoveStencil(id); }, false);
        }
    // Until this is set UpdateShortcutState returns at once, so it must precede the call below.
    m_bShortcutsCreated = true;
    UpdateShortcutState();
}

// The name alone is not enough, since each move name is listed three times, once per modifier.
// Null means either an unknown pair or a key without a binding.
QShortcut* CStencilPainter::Shortcut(const QString& name, int modifierIndex) const
{
    for (const SNamedShortcut& s : m_vShortcuts)
        if (s.strName == name && s.iModifier == modifierIndex)
            return s.pShortcut;
    return nullptr;
}

// Three levels apply: the zoom keys always work, enableStencils needs the mouse in the window, and
// the rest also need a label that is editable. UpdatePanel calls this, so the state follows each
// Update.
void CStencilPainter::UpdateShortcutState()
{
    if (!m_bShortcutsCreated)
        return;
    const bool inWindow = m_bMouseInWindow;
    const bool editing = inWindow && m_pLabel->IsEditable();
    for (const SNamedShortcut& s : m_vShortcuts) {
        if (!s.pShortcut)
            continue;
        bool on = editing;
        if (s.strName == QLatin1String("zoomIn") || s.strName == QLatin1String("zoomOut"))
            on = true;
        else if (s.strName == QLatin1String("enableStencils"))
            on = inWindow;
        s.pShortcut->blockSignals(!on);
    }
}

// Index i only picks what is returned. Both pixmaps share one dirty flag, so a dirty call renders
// both, whichever was asked for. Index 1 is the plain conversion of the picture; strokes and
// sketch go into index 0 alone. The pointer stays owned by the dialog and ends with FreeBuffers.
const QPixmap* CStencilPainter::GetPixmap(int i)
{
    if (i < 0 || i >= 2 || !m_aWork.HasData() || !m_aDisplay.HasData() || !m_apPixmaps[0] || !m_apPixmaps[1]
        || !m_Picture.IsValid())
        return nullptr;
    const int w = m_Picture.iWidth, h = m_Picture.iHeight;
    const auto* picture = static_cast<const uint16_t*>(m_Picture.pData);
    for (int k = 0; k < 2; ++k) {
        // A null pixmap is rendered even when the flag is clear, so a fresh one is never returned
        // empty just because nothing changed.
        if (!m_bPixmapDirty && !m_apPixmaps[k]->isNull())
            continue;
        uint16_t* work = m_aWork.Data();
        // Each pass starts from a new copy, 6 bytes per pixel, because painting alters the buffer
        // and the caller's picture must stay as it is.
        std::memcpy(work, picture, size_t(w) * size_t(h) * 6);
        if (k == 0) {
            if (m_bStencilsEnabled) {
                // The strokes are written to the copy while the untouched picture is passed as a
                // separate const input.
                const MP_StencilStrokes* s = m_pLabel->FillStencilParams();
                MP_StencilPaint(s->count, s->targetX, s->targetY, s->radius, s->sourceX, s->sourceY, w, h,
                                reinterpret_cast<RGB48*>(work), reinterpret_cast<const RGB48*>(picture));
            }
            // Runs after the strokes so that the sketch is computed from the retouched picture.
            // Input and output are the same buffer.
            if (m_bShowVariation)
                MP_StencilCalcSketch(m_fVariationIntensity, w, h, reinterpret_cast<const RGB48*>(work),
                                     reinterpret_cast<RGB48*>(work));
        }
        MP_UI_ConvertRGB48ToARGB32(w, h, work, reinterpret_cast<ARGB32*>(m_aDisplay.Data()));
        // QImage only wraps m_aDisplay here and does not copy it. The pixmap has to be made before
        // the next pass writes over that buffer.
        const QImage image(reinterpret_cast<const uchar*>(m_aDisplay.Data()), w, h, 4 * w, QImage::Format_ARGB32);
        const CThreadSafePixmap converted(&image);
        *m_apPixmaps[k] = converted.pixmap;
    }
    // Cleared only after the loop, when both pixmaps match the current state.
    m_bPixmapDirty = false;
    return m_apPixmaps[i].get();
}

// The order matters: the layout comes first because the visible rectangle and the panel are read
// from the label afterwards. update() merely schedules painting, so the label is drawn once the
// units are clamped and the pixmaps are current.
void CStencilPainter::Update()
{
    m_pLabel->Layout();
    for (int i = 0; i < kStencilSlots; ++i)
        if (CStencilUnit* u = m_pLabel->Unit(i); u->m_bUsed)
            u->Clamp(m_Picture.iWidth, m_Picture.iHeight);
    m_pLabel->update();
    // Null without a picture; the overview then keeps what it had.
    if (const QPixmap* overview = GetPixmap(1))
        m_pRadar->SetPicture(*overview);
    m_pRadar->SetVisibleRect(m_pLabel->GetVisibleRect());
    m_pRadar->Layout();
    m_pRadar->update();
    UpdatePanel();
}

// Works out the enabled states first and applies them at the end. It only reflects the state of
// label and flags, so it can be called at any time after construction.
void CStencilPainter::UpdatePanel()
{
    // These defaults describe a label that cannot be edited: the unit controls are off and drawn
    // at a quarter of full opacity.
    bool canAdd = false, newMode = false, hasSelection = false, bestMatchOff = false;
    float opacity = 0.25f;
    if (m_pLabel->IsEditable()) {
        const int count = m_pLabel->GetStencilCount();
        canAdd = count < kStencilSlots;
        // New-unit mode wins over a selection: while it is on, the size slider and the delete
        // button of a selected unit stay disabled.
        if (m_bNewStencilMode) {
            newMode = true;
        } else if (const int sel = m_pLabel->GetSelectedIndex(); sel >= 0) {
            const SStencilData d = m_pLabel->GetStencil(sel);
            m_pSizeSlider->SetValueNormalized(StencilRadiusToNormalized(d.fRadius), true);
            hasSelection = true;
            // The best-match button is offered only while the selected unit has its search
            // switched off, since pressing it can only switch it on.
            bestMatchOff = !d.bFindBestMatch;
        }
        opacity = 1.0f;
    }
    m_pZoomSlider->SetValueNormalized(m_pLabel->GetZoomNormalized(), true);
    m_pUnitsGroup->SetOpacity(opacity);
    m_pNewStencilButton->SetOpacity(opacity);
    m_pBestMatchButton->SetOpacity(opacity);
    m_pDeleteButton->SetOpacity(opacity);
    m_pNewSizeSlider->SetOpacity(opacity);
    m_pSizeSlider->SetOpacity(opacity);
    m_pSelectedLabel->SetOpacity(opacity);
    m_pVariationSlider->setEnabledSilently(m_bShowVariation);
    {
        // Without the blocker, writing the value back could run OnVariationIntensityUpdated, which
        // calls Update and so comes back here.
        const QSignalBlocker block(m_pVariationSlider);
        m_pVariationSlider->setValueRelative(m_fVariationIntensity);
    }
    // Counted again outside the editable branch, because recalculating and deleting all units stay
    // possible when the label is not editable.
    const int count = m_pLabel->GetStencilCount();
    // With three units in use the title ends in "( 3/200 )".
    m_pUnitsGroup->setTitle(tr("Korrektureinheiten") + QStringLiteral("  ")
                            + QString::asprintf("( %i/%i )", count, kStencilSlots));
    m_pNewSizeSlider->SetValueNormalized(StencilRadiusToNormalized(m_sTemplate.fRadius), true);
    m_pNewStencilButton->setEnabled(canAdd);
    m_pNewSizeSlider->SetEnabled(newMode);
    m_pSizeSlider->SetEnabled(hasSelection);
    m_pDeleteButton->setEnabled(hasSelection);
    m_pBestMatchButton->setEnabled(bestMatchOff);
    m_pRecalcAllButton->setEnabled(count > 0);
    m_pDeleteAllButton->setEnabled(count > 0);
    // Zooming can change whether the label is editable, so the shortcuts are brought up to date
    // along with the buttons.
    UpdateShortcutState();
}

// Called with false while the slider moves, which changes just the radius, and with true at the
// end, which adds the searches. Does nothing without a selection.
void CStencilPainter::SetSelectedRadius(bool finished)
{
    const int sel = m_pLabel->GetSelectedIndex();
    if (sel < 0)
        return;
    CStencilUnit* u = m_pLabel->Unit(sel);
    u->m_sData.fRadius = StencilRadiusFromNormalized(m_pSizeSlider->GetValueNormalized());
    // Changing the size switches the automatic search back on, even for a unit that had it off.
    u->m_sData.bFindBestMatch = true;
    if (finished && u->m_bUsed) {
        m_pLabel->FindBestMatch(unsigned(sel));
        m_pLabel->RematchOverlapping(unsigned(sel));
        // Sorting comes last: the calls above take sel as a slot number, which need not mean the
        // same unit after a sort.
        m_pLabel->SortByRadius();
    }
    m_bPixmapDirty = true;
}

// With toggle the search flag is flipped, otherwise it is forced on. Searches run only if the flag
// ends up on; switching it off leaves the unit's data otherwise unchanged.
void CStencilPainter::SetSelectedBestMatch(bool toggle)
{
    const int sel = m_pLabel->GetSelectedIndex();
    if (sel < 0)
        return;
    CStencilUnit* u = m_pLabel->Unit(sel);
    u->m_sData.bFindBestMatch = toggle ? !u->m_sData.bFindBestMatch : true;
    if (u->m_sData.bFindBestMatch) {
        m_pLabel->FindBestMatch(unsigned(sel));
        m_pLabel->RematchOverlapping(unsigned(sel));
    }
}

// ---------------------------------------------------------------- slots

void CStencilPainter::OnUpdate() { Update(); }

// The label reports a mode change here. If the button has to follow, its toggled() runs
// OnNewStencil, which deselects when switching on and calls Update; if it already agrees, only the
// flag is written.
void CStencilPainter::OnSetNewStencil(bool on)
{
    m_bNewStencilMode = on;
    SetChecked(m_pNewStencilButton, on);
}

// Rendering is put off until the next GetPixmap, so several reports in a row cost one rendering.
void CStencilPainter::OnCreatePixmap() { m_bPixmapDirty = true; }

// Update writes the label's zoom back to the slider, so the slider ends up showing the value the
// label really uses. The pixmaps do not depend on the zoom and stay cached.
void CStencilPainter::OnZoomUpdated()
{
    m_pLabel->SetZoomNormalized(m_pZoomSlider->GetValueNormalized());
    Update();
}

void CStencilPainter::OnEnableVariation(bool on)
{
    m_bShowVariation = on;
    m_bPixmapDirty = true;
    Update();
}

// The intensity is rendered into pixmap 0, so a new value needs a new rendering, not just a
// repaint.
void CStencilPainter::OnVariationIntensityUpdated()
{
    m_fVariationIntensity = m_pVariationSlider->getValueRelative();
    m_bPixmapDirty = true;
    Update();
}

void CStencilPainter::OnEnableStencils(bool on)
{
    m_bStencilsEnabled = on;
    m_bPixmapDirty = true;
    Update();
}

void CStencilPainter::OnShowSources(bool on)
{
    m_bShowSources = on;
    m_bPixmapDirty = true;
    Update();
}

// Runs in the calling thread and returns when all used units are done. Without units it only
// refreshes the dialog.
void CStencilPainter::OnRecalcAll()
{
    const int count = m_pLabel->GetStencilCount();
    if (count > 0) {
        const double start = MP_GetTicks();
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(19, false);
        HDRProgressThread::setTitle(QCoreApplication::translate("ProgressWindowTitle", "Neuberechnung"));
        int done = 0;
        // Used units may sit in any slot, so all are visited, while the progress is measured
        // against the used ones alone: after the third of four units it is 0.75.
        for (int i = 0; i < kStencilSlots; ++i) {
            if (!m_pLabel->Unit(i)->m_bUsed)
                continue;
            m_pLabel->FindBestMatch(unsigned(i));
            m_pLabel->RematchOverlapping(unsigned(i));
            HDRProgressThread::setProgress(19, float(++done) / float(count));
        }
        std::cout << "OnRecalcAll: " << MP_GetElapsedMs(start) << " ms" << std::endl;
        // The progress object lives until the end of this block, so the pause keeps it for another
        // quarter of a second after the last step.
        QThread::msleep(250);
    }
    Update();
}

// Any answer but yes, closing the box included, leaves the units as they are.
void CStencilPainter::OnDeleteAll()
{
    HDRMessageBox box(this, QMessageBox::Question, tr("Alle Korrekturen löschen"),
                      tr("Sollen alle Korrekturen wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    box.exec();
    if (!box.isYesClicked())
        return;
    m_pLabel->ClearStencils();
    m_bPixmapDirty = true;
    Update();
}

// Switching the mode on drops the selection first, so the panel shows either the new-unit controls
// or those of a selected unit.
void CStencilPainter::OnNewStencil(bool on)
{
    if (on)
        m_pLabel->DeselectAll();
    m_bNewStencilMode = on;
    Update();
}

// Changes the template radius only. No placed unit takes this value here, so the pixmaps are not
// marked dirty.
void CStencilPainter::OnNewSizeUpdated()
{
    m_sTemplate.fRadius = StencilRadiusFromNormalized(m_pNewSizeSlider->GetValueNormalized());
    Update();
}

void CStencilPainter::OnSizeUpdated()
{
    SetSelectedRadius(false);
    Update();
}

void CStencilPainter::OnSizeUpdateFinished()
{
    SetSelectedRadius(true);
    Update();
}

// Passes false, so repeated requests leave the search on; OnToggleBestMatch passes true and flips
// it.
void CStencilPainter::OnBestMatch()
{
    SetSelectedBestMatch(false);
    Update();
}

void CStencilPainter::OnToggleBestMatch()
{
    SetSelectedBestMatch(true);
    Update();
}

void CStencilPainter::OnDeleteSelected()
{
    m_pLabel->DeleteSelected();
    Update();
}

// Ends the exec() in Open, which then releases the picture.
void CStencilPainter::OnFinish() { accept(); }

// Without a selection the index passed on is negative, and the label gets it as it is.
void CStencilPainter::OnSelectOther(int forward)
{
    m_pLabel->SelectOther(m_pLabel->GetSelectedIndex(), forward != 0);
    Update();
}

// Takes the number built in InitShortcuts: k % 4 gives the direction, and the group of four gives
// the step. Values outside 0 to 11, a missing selection or a missing picture move nothing.
void CStencilPainter::OnMoveStencil(int k)
{
    const int sel = m_pLabel->GetSelectedIndex();
    if (sel >= 0 && k >= 0 && k < 12 && m_Picture.IsValid()) {
        static const int dx[4] = {-1, 1, 0, 0};
        static const int dy[4] = {0, 0, -1, 1};
        // Steps are 1 pixel plain, 5 with Shift and 10 with Ctrl. For k = 6, 6 % 4 = 2 means up
        // and the factor is 5.
        const int factor = k < 4 ? 1 : (k < 8 ? 5 : 10);
        CStencilUnit* u = m_pLabel->Unit(sel);
        // Positions are fractions of the picture, so pixels are divided by its size: 5 pixels up
        // in a picture 4000 high changes dDstY by -0.00125.
        u->m_sData.dDstX += double(dx[k % 4] * factor) / m_Picture.iWidth;
        u->m_sData.dDstY += double(dy[k % 4] * factor) / m_Picture.iHeight;
        m_pLabel->FindBestMatch(unsigned(sel));
        m_pLabel->RematchOverlapping(unsigned(sel));
    }
    m_bPixmapDirty = true;
    Update();
}

// Both sliders are asked to step, but UpdatePanel leaves at most one of them enabled: the new-unit
// slider in new-unit mode, the other with a selection.
void CStencilPainter::OnSizePlus()
{
    m_pNewSizeSlider->SingleStepPlus();
    m_pSizeSlider->SingleStepPlus();
}

void CStencilPainter::OnSizeMinus()
{
    m_pNewSizeSlider->SingleStepMinus();
    m_pSizeSlider->SingleStepMinus();
}

// ---------------------------------------------------------------- events

void CStencilPainter::showEvent(QShowEvent* event)
{
    // The view is reset before the zoom is set below, as the other order would throw the editing
    // zoom away.
    m_pLabel->ResetView();
    m_bPixmapDirty = true;
    m_bNewStencilMode = false;
    SetChecked(m_pNewStencilButton, false);
    m_pLabel->ZoomToEdit();
    // Read after ZoomToEdit, so resetting the slider returns to the zoom the dialog opened with.
    m_pZoomSlider->SetResetValueNormalized(m_pLabel->GetZoomNormalized());
    Update();
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CStencilPainter::enterEvent(QEnterEvent* event)
{
    // Set before Update, which passes the flag on to the shortcuts.
    m_bMouseInWindow = true;
    Update();
    QDialog::enterEvent(event);
}

void CStencilPainter::leaveEvent(QEvent* event)
{
    // A leave event can arrive while the pointer is still over the dialog, for instance when
    // another window opens on top; the shortcuts then stay active. geometry() excludes the window
    // frame, so moving onto the title bar counts as leaving.
    if (!geometry().contains(QCursor::pos())) {
        m_bMouseInWindow = false;
        Update();
    }
    QDialog::leaveEvent(event);
}
