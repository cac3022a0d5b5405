// The geometry-mask editor dialog: shape sliders, command and display buttons,
// shortcuts, the strength menu, the animation timer and the write-back to the picker.

#include "gui/tools/geometry_painter.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/tools/tool_picture.h"

#include <QButtonGroup>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Builds and runs a modal dialog in which shapes are edited on a view and stored in a picker. Load
// fills the view from the picker; the editing slots change the view's geometries and then call
// Commit, which writes them back, notifies the picker and refreshes the buttons. Selection and
// display changes go through Refresh alone and store nothing. The sliders mirror the selected
// geometry, so they are synced from it on selection and copied into it on use. The animation timer
// runs between showEvent and hideEvent, and shortcuts reach their slots only while the mouse
// counts as being over the window.
CGeometryPainter::CGeometryPainter(QWidget* parent) : QDialog(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1280x720 area is assumed. The view takes 70 percent of each side,
    // cut to whole pixels, so a 1920 wide screen gives a 1344 wide view.
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1280, 720);
    m_iLabelWidth = int(0.7 * sg.width());
    m_iLabelHeight = int(0.7 * sg.height());

    setWindowTitle(tr("Geometry Painter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The layout pins the dialog to its size hint, so the fixed view size below decides how large
    // the window gets and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);

    m_pCaption = new QLabel(this);
    QFont font = m_pCaption->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setUnderline(true);
    m_pCaption->setFont(font);
    m_pCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pCaption);
    layout->addSpacing(10);

    auto* sliders = new QHBoxLayout;
    sliders->addStretch(1);
    // The gap grows with the view but never drops under 20 pixels: a width of 1344 gives 35, while
    // a width of 700 would give 18 and is raised to 20.
    const int gap = std::max(int(std::lround(m_iLabelWidth * 0.026)), 20);
    auto makeSlider = [&](const QString& name, const QString& left, const QString& right, const QString& tip) {
        auto* s = new HDRSlider(this, name, left, right, QString(), 0, 100, 1, 1, true,
                                QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"), false);
        s->setFixedWidth(200);
        s->setSpinBoxWidth(36); // 28 cuts "100" off
        s->setDefaultValueRelative(0.5f);
        s->setToolTip(GUI::ToolTipText(tip));
        // The two signals differ in cost: an update changes the geometry and the display, and only
        // the finished signal writes to the picker.
        connect(s, &HDRSlider::controlUpdated, this, &CGeometryPainter::OnSliderControlUpdated);
        connect(s, &HDRSlider::controlFinished, this, &CGeometryPainter::OnSliderControlFinished);
        return s;
    };
    m_pExponentSlider = makeSlider(tr("Rundung"), tr("Raute"), tr("Rechteck"), tr("tooltip Geometry Window Exponent"));
    m_pSharpnessSlider = makeSlider(tr("Schärfe"), tr("Weich"), tr("Scharf"), tr("tooltip Geometry Window Sharpness"));
    m_pIntensitySlider = makeSlider(tr("Stärke"), tr("Gering"), tr("Hoch"), tr("tooltip Geometry Window Intensity"));
    sliders->addWidget(m_pExponentSlider);
    sliders->addSpacing(gap);
    sliders->addWidget(m_pSharpnessSlider);
    sliders->addSpacing(gap);
    sliders->addWidget(m_pIntensitySlider);
    sliders->addStretch(1);
    layout->addLayout(sliders);

    m_pView = new CGeometryLabel(this, this);
    m_pView->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    connect(m_pView, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    // Every geometry slot is wired once here, used or not, so adding or deleting shapes later
    // needs no new connections. Edits to a geometry end in Commit, a selection change only moves
    // the sliders.
    for (int i = 0; i < kGeometryCount; ++i) {
        connect(m_pView->Geometry(i), &CGeometry::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
        connect(m_pView->Geometry(i), &CGeometry::SigSelectionChanged, this, &CGeometryPainter::OnSelectionChanged);
    }
    layout->addWidget(m_pView);

    auto button = [this](const QString& icon, const QString& tip) {
        auto* b = new QPushButton(this);
        b->setIcon(GUI::ThemeIcon(icon));
        b->setToolTip(GUI::ToolTipText(tip));
        b->setFixedSize(34, 34);
        return b;
    };
    auto* row = new QHBoxLayout;
    row->addSpacing(12);
    m_pResetButton = new QPushButton(tr("Reset"), this);
    m_pResetButton->setFixedSize(76, 34);
    m_pResetButton->setToolTip(GUI::ToolTipText(tr("tooltip Geometry Window Reset")));
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);
    m_pAddPosButton = button(QStringLiteral("GeometryAddPositive"), tr("tooltip Geometry Window Add Positive"));
    m_pAddNegButton = button(QStringLiteral("GeometryAddNegative"), tr("tooltip Geometry Window Add Negative"));
    m_pInvertButton = button(QStringLiteral("GeometryInvert"), tr("tooltip Geometry Window Invert Selected"));
    m_pDuplicateButton = button(QStringLiteral("GeometryDuplicate"), tr("tooltip Geometry Window Duplicate Selected"));
    m_pDeleteButton = button(QStringLiteral("GeometrySingleDelete"), tr("tooltip Geometry Window Delete Selected"));
    m_pInvertAllButton = button(QStringLiteral("GeometryInvertAll"), tr("tooltip Geometry Window Invert All"));
    row->addWidget(m_pAddPosButton);
    row->addWidget(m_pAddNegButton);
    row->addSpacing(10);
    row->addWidget(m_pInvertButton);
    row->addWidget(m_pDuplicateButton);
    row->addWidget(m_pDeleteButton);
    row->addSpacing(10);
    row->addWidget(m_pInvertAllButton);
    row->addSpacing(50);
    m_pDisplayGroup = new QButtonGroup(this);
    const QString displayIcons[3] = {QStringLiteral("GeometryShowNone"), QStringLiteral("GeometryShowSingle"),
                                     QStringLiteral("GeometryShowAll")};
    const QString displayTips[3] = {tr("tooltip Geometry Window Display Geometries None"),
                                    tr("tooltip Geometry Window Display Geometries Single"),
                                    tr("tooltip Geometry Window Display Geometries All")};
    for (int id = 0; id < 3; ++id) {
        auto* b = new GUI::CContextMenuPushButton(this);
        b->setIcon(GUI::ThemeIcon(displayIcons[id]));
        b->setToolTip(GUI::ToolTipText(displayTips[id]));
        b->setFixedSize(34, 34);
        b->setCheckable(true);
        // OnContextmenu opens the strength menu for id 0 only, so the button that shows no
        // geometries gets -1 and the other two get 0.
        b->SetContextMenuId(id == 0 ? -1 : 0);
        b->SetContextMenuOnlyWhenChecked(true);
        connect(b, &GUI::CContextMenuPushButton::SigContextMenu, this, &CGeometryPainter::OnContextmenu);
        m_apDisplayButtons[id] = b;
        // The group id, the index in m_apDisplayButtons and the value of m_iDisplayMode are the
        // same number; reordering the buttons means changing all three together.
        m_pDisplayGroup->addButton(b, id);
        row->addWidget(b);
    }
    row->addSpacing(50);
    m_pSelectNextButton = button(QStringLiteral("GeometrySelectNext"), tr("tooltip Geometry Window Select Next Geometry"));
    m_pSelectPreviousButton = button(QStringLiteral("GeometrySelectPrevious"),
                                     tr("tooltip Geometry Window Select Previous Geometry"));
    row->addWidget(m_pSelectNextButton);
    row->addWidget(m_pSelectPreviousButton);
    m_pFinishButton = new QPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(76, 34);
    m_pFinishButton->setToolTip(GUI::ToolTipText(tr("tooltip Geometry Window Beenden")));
    row->addWidget(m_pFinishButton, 1, Qt::AlignRight);
    row->addSpacing(12);
    layout->addLayout(row);

    connect(m_pResetButton, &QPushButton::clicked, this, &CGeometryPainter::OnReset);
    connect(m_pAddPosButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddPos);
    connect(m_pAddNegButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddNeg);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CGeometryPainter::OnInvertSelected);
    connect(m_pDuplicateButton, &QPushButton::clicked, this, &CGeometryPainter::OnDuplicateSelected);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CGeometryPainter::OnDeleteSelected);
    connect(m_pInvertAllButton, &QPushButton::clicked, this, &CGeometryPainter::OnInvertAll);
    // idPressed makes the mode switch when the button goes down. The shortcuts still work with it,
    // because click() emits pressed as well.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGeometryPainter::OnDisplayGeometriesChanged);
    connect(m_pSelectNextButton, &QPushButton::clicked, this, [this] { OnSelectOther(1); });
    connect(m_pSelectPreviousButton, &QPushButton::clicked, this, [this] { OnSelectOther(0); });
    connect(m_pFinishButton, &QPushButton::clicked, this, &CGeometryPainter::OnFinish);

    for (HDRSlider* s : {m_pExponentSlider, m_pSharpnessSlider, m_pIntensitySlider}) {
        // Blocked so that setting the start value cannot run the slider slots while the dialog is
        // still being built.
        const QSignalBlocker block(s);
        s->setValueRelative(0.5f);
    }
    // Set by hand, since setChecked emits no pressed signal and OnDisplayGeometriesChanged is
    // therefore not called.
    m_iDisplayMode = 0;
    m_apDisplayButtons[0]->setChecked(true);
}

CGeometryPainter::~CGeometryPainter() = default;

// Prepares the dialog without showing it. The button states are not touched here; they follow with
// the Refresh in showEvent.
void CGeometryPainter::Load(HDRPositionPicker* picker, const QString& caption)
{
    m_pPicker = picker;
    m_pCaption->setText(caption);
    m_pView->LoadFromPicker(picker);
}

void CGeometryPainter::Edit(HDRPositionPicker* picker, const QString& caption)
{
    if (!picker)
        return;
    Load(picker, caption);
    // Blocks until the dialog closes. The result is ignored because each Commit has already stored
    // its change, so closing has nothing left to save or undo.
    exec();
}

void CGeometryPainter::InitShortcuts(const ShortcutFactory& create)
{
    if (!create)
        return;
    m_vShortcuts.clear();
    auto make = [&](const char* name, int modifierIndex, int modifier, auto&& slot, bool repeat = true) {
        QShortcut* s = create(this, QString::fromLatin1(name), modifier);
        // The entry is stored even if the factory returned null, which is why EnableShortcuts
        // tests each pointer.
        m_vShortcuts.push_back({QString::fromLatin1(name), modifierIndex, s});
        if (!s)
            return;
        s->setAutoRepeat(repeat);
        // Starts silent; the EnableShortcuts call at the end opens the shortcuts if the mouse is
        // already over the window.
        s->blockSignals(true);
        connect(s, &QShortcut::activated, this, slot);
    };
    // Going through click() makes the shortcut obey the button state: with nothing selected the
    // delete button is disabled and the key does nothing.
    make("deleteSelected", 0, 0, [this] { m_pDeleteButton->click(); });
    make("selectPrevious", 0, 0, [this] { OnSelectOther(0); });
    make("selectNext", 0, 0, [this] { OnSelectOther(1); });
    make("displayNone", 0, 0, [this] { m_apDisplayButtons[0]->click(); });
    make("displaySelected", 0, 0, [this] { m_apDisplayButtons[1]->click(); });
    make("displayAll", 0, 0, [this] { m_apDisplayButtons[2]->click(); });
    static const char* moves[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    const int modifiers[3] = {0, int(Qt::SHIFT), int(Qt::CTRL)};
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 4; ++k) {
            // Packs step size and direction into one id that OnMoveGeometry unpacks. Shift with
            // moveUp has m = 1 and k = 2, so id 6. The order of moves and modifiers must match the
            // tables there.
            const int id = m * 4 + k;
            // Auto-repeat is off, so a held key gives one move and one Commit instead of a stream
            // of picker notifications.
            make(moves[k], m, modifiers[m], [this, id] { OnMoveGeometry(id); }, false);
        }
    // Must be set before the next call, because EnableShortcuts returns early while it is false.
    m_bShortcutsCreated = true;
    EnableShortcuts(m_bMouseOverWindow);
}

// The second argument is the index 0, 1 or 2 for none, Shift or Ctrl, not the Qt modifier value.
// Returns null for an unknown pair and also for an entry whose shortcut was not created.
QShortcut* CGeometryPainter::Shortcut(const QString& name, int modifierIndex) const
{
    for (const SNamedShortcut& s : m_vShortcuts)
        if (s.strName == name && s.iModifier == modifierIndex)
            return s.pShortcut;
    return nullptr;
}

// Works by blocking signals, so the shortcuts stay registered and enabled but do not reach their
// slots.
void CGeometryPainter::EnableShortcuts(bool on)
{
    if (!m_bShortcutsCreated)
        return;
    for (const SNamedShortcut& s : m_vShortcuts)
        if (s.pShortcut)
            s.pShortcut->blockSignals(!on);
}

// The return value tells the caller whether a refresh took place. A hidden dialog can skip it, as
// showEvent refreshes anyway.
bool CGeometryPainter::UpdateIfVisible()
{
    if (!isVisible())
        return false;
    Refresh();
    return true;
}

// Derives all control states from the view, so it can be called at any time and never writes to
// the picker. Adding needs a free slot, duplicating needs a selection as well, and stepping
// through the selection needs at least two used geometries.
void CGeometryPainter::Refresh()
{
    m_pView->UpdateView();
    const bool sel = m_pView->GetSelectedIndex() >= 0;
    const int used = m_pView->CountUsed();
    const bool free = m_pView->HasFreeSlot();
    for (HDRSlider* s : {m_pExponentSlider, m_pSharpnessSlider, m_pIntensitySlider})
        s->setEnabledSilently(sel);
    m_pResetButton->setEnabled(used > 0);
    m_pAddPosButton->setEnabled(free);
    m_pAddNegButton->setEnabled(free);
    m_pInvertButton->setEnabled(sel);
    m_pDuplicateButton->setEnabled(sel && free);
    m_pDeleteButton->setEnabled(sel);
    m_pInvertAllButton->setEnabled(used > 0);
    m_pSelectNextButton->setEnabled(used > 1);
    m_pSelectPreviousButton->setEnabled(used > 1);
    update();
    m_pView->update();
}

void CGeometryPainter::Commit()
{
    if (m_pPicker) {
        // The values go in before the notification, so that whoever reacts to it reads the new
        // state.
        m_pView->WriteToPicker(m_pPicker);
        m_pPicker->notifyValueUpdated();
    }
    // The buttons follow at once, also when no recalculation comes back.
    Refresh();
}

// With no selection the sliders keep their last values; Refresh disables them.
void CGeometryPainter::SyncSlidersFromGeometry()
{
    const int sel = m_pView->GetSelectedIndex();
    if (sel < 0)
        return;
    const SGeometryValues& v = m_pView->Geometry(sel)->m_sValues;
    const std::pair<HDRSlider*, float> pairs[3] = {{m_pExponentSlider, v.fExponent.fValue},
                                                   {m_pSharpnessSlider, v.fSharpness.fValue},
                                                   {m_pIntensitySlider, v.fIntensity.fValue}};
    for (const auto& [slider, value] : pairs) {
        // A signal in the middle of this loop would run SyncGeometryFromSliders, which reads all
        // three sliders and would overwrite the values not yet copied with those of the previously
        // selected geometry.
        const QSignalBlocker block(slider);
        slider->setValueRelative(value);
    }
}

// Copies all three sliders whichever one moved, so they must already match the selected geometry.
// This changes the view's data only; storing it takes a Commit.
void CGeometryPainter::SyncGeometryFromSliders()
{
    const int sel = m_pView->GetSelectedIndex();
    if (sel < 0)
        return;
    SGeometryValues& v = m_pView->Geometry(sel)->m_sValues;
    v.fExponent.SetValue(m_pExponentSlider->getValueRelative());
    v.fSharpness.SetValue(m_pSharpnessSlider->getValueRelative());
    v.fIntensity.SetValue(m_pIntensitySlider->getValueRelative());
}

// With run set, the menu is shown and deletes itself after closing, so the returned pointer must
// not be kept. Without it the menu is only built, stays owned by the dialog and can be used by the
// caller.
QMenu* CGeometryPainter::ShowStrengthMenu(const QPoint& globalPoint, bool run)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose, run);
    const std::pair<QString, float> items[3] = {{tr("Darstellung stark"), 0.7f},
                                                {tr("Darstellung normal"), 0.5f},
                                                {tr("Darstellung schwach"), 0.3f}};
    for (int i = 0; i < 3; ++i) {
        QAction* a = menu->addAction(items[i].first);
        a->setCheckable(true);
        a->setData(i);
        // The strengths lie 0.2 apart, so a tolerance of 0.1 checks one entry and absorbs float
        // rounding: at 0.5 the others differ by 0.2 and stay unchecked.
        a->setChecked(std::fabs(m_fDisplayStrength - items[i].second) < 0.1f);
        const float value = items[i].second;
        connect(a, &QAction::triggered, this, [this, value] {
            m_fDisplayStrength = value;
            Refresh();
        });
    }
    // Moved up by its own height so that the menu opens above the point: for y = 600 and a height
    // of 80 it starts at 520.
    if (run)
        menu->exec(QPoint(globalPoint.x(), globalPoint.y() - menu->sizeHint().height()));
    return menu;
}

// ---------------------------------------------------------------- slots

void CGeometryPainter::OnUpdate() { Refresh(); }

void CGeometryPainter::OnSliderControlUpdated()
{
    SyncGeometryFromSliders();
    Refresh();
}

void CGeometryPainter::OnSliderControlFinished()
{
    // Copied once more so that the final slider position is what Commit stores.
    SyncGeometryFromSliders();
    Commit();
}

void CGeometryPainter::OnReset()
{
    if (!m_pPicker)
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Alle Geometrien löschen"),
                      tr("Sollen alle Geometrien wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    box.exec();
    if (!box.isYesClicked())
        return;
    m_pPicker->resetToDefault();
    // The view has to reload before Commit, which would otherwise write the old geometries back
    // over the picker's defaults.
    m_pView->LoadFromPicker(m_pPicker);
    Commit();
}

void CGeometryPainter::OnAddPos()
{
    if (!m_pPicker)
        return;
    m_pView->AddGeometry(true);
    Commit();
}

void CGeometryPainter::OnAddNeg()
{
    if (!m_pPicker)
        return;
    m_pView->AddGeometry(false);
    Commit();
}

// Zero steps to the previous geometry, anything else to the next. Selection is not stored in the
// picker, so Refresh is enough.
void CGeometryPainter::OnSelectOther(int id)
{
    m_pView->SelectOther(id != 0);
    Refresh();
}

void CGeometryPainter::OnMoveGeometry(int id)
{
    static const int dx[4] = {-1, 1, 0, 0};
    static const int dy[4] = {0, 0, -1, 1};
    if (id >= 0 && id < 12) {
        // Ids 0 to 3 move by 1, 4 to 7 by 5 and 8 to 11 by 10, with the remainder by 4 giving the
        // direction. Id 6 gives (0, -5) and id 9 gives (10, 0). Other ids move nothing.
        const int f = id < 4 ? 1 : (id < 8 ? 5 : 10);
        m_pView->MoveSelected(dx[id % 4] * f, dy[id % 4] * f);
    }
    Commit();
}

void CGeometryPainter::OnInvertSelected()
{
    if (!m_pPicker)
        return;
    m_pView->InvertGeometry(m_pView->GetSelectedIndex());
    Commit();
}

void CGeometryPainter::OnDuplicateSelected()
{
    if (!m_pPicker)
        return;
    m_pView->DuplicateSelected();
    Commit();
}

void CGeometryPainter::OnDeleteSelected()
{
    if (!m_pPicker)
        return;
    m_pView->DeleteSelected();
    Commit();
}

void CGeometryPainter::OnInvertAll()
{
    if (!m_pPicker)
        return;
    m_pView->InvertAll();
    Commit();
}

void CGeometryPainter::OnFinish() { accept(); }

void CGeometryPainter::OnDisplayGeometriesChanged(int id)
{
    // Any id besides 1 and 2, including -1, falls back to showing none.
    m_iDisplayMode = (id == 1 || id == 2) ? id : 0;
    Refresh();
}

void CGeometryPainter::OnContextmenu(int id, QPoint point)
{
    if (id == 0)
        ShowStrengthMenu(point);
}

void CGeometryPainter::OnTimer()
{
    if (!m_pPicker || !isVisible())
        return;
    const double now = MP_GetTicks();
    // The phase advances by measured time instead of the nominal 100 ms, so late timer events do
    // not slow the animation.
    const double elapsed = MP_GetElapsedMs(m_dLastTick);
    m_dLastTick = now;
    m_pView->AdvancePhase(float(elapsed));
    // A repaint is enough here; button states do not depend on the phase.
    m_pView->update();
}

void CGeometryPainter::OnUpdateGeometry() { Commit(); }

void CGeometryPainter::OnSelectionChanged() { SyncSlidersFromGeometry(); }

// ---------------------------------------------------------------- events

void CGeometryPainter::showEvent(QShowEvent* event)
{
    const SToolPicture pic = ToolPictures::Displayed();
    m_pView->SetExpectedSize(pic.iWidth, pic.iHeight);
    // Reset before the timer starts, so the time spent hidden does not make the animation jump on
    // the first tick.
    m_dLastTick = MP_GetTicks();
    m_pTimer->start(100);
    Refresh();
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CGeometryPainter::hideEvent(QHideEvent* event)
{
    m_pView->SetExpectedSize(0, 0);
    m_pTimer->stop();
    QDialog::hideEvent(event);
}

void CGeometryPainter::enterEvent(QEnterEvent* event)
{
    m_bMouseOverWindow = true;
    EnableShortcuts(true);
    Refresh();
    QDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent* event)
{
    // A leave event can also arrive while the cursor is still inside the dialog's rectangle, for
    // example when a popup opens over it. The shortcuts stay active in that case.
    if (!geometry().contains(QCursor::pos())) {
        m_bMouseOverWindow = false;
        EnableShortcuts(false);
        Refresh();
    }
    QDialog::leaveEvent(event);
}
