// The parameter panel of the RAW adjustment dialog (one slider or spin box per value on
// nine collapsible pages) and the row of category buttons above it.
#include "gui/raw/raw_module.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/kit_slider.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The low 24 bits are used as RRGGBB and the top byte is forced to 0xff, so 0x00336699 becomes the
// opaque 0xff336699.
QColor MarkColor() { return QColor(QRgb(0xff000000u | unsigned(MP_UI_GetMixedButtonColor()))); }

// Looks the text up at run time. The context has to be the one given in the QT_TRANSLATE_NOOP
// marks, or no translation is found and the source text is shown.
QString TrControls(const char* text) { return QCoreApplication::translate("CRawModuleControls", text); }

// A gap made from an empty widget instead of layout spacing, because a widget can be hidden:
// UpdateControls does that with the gaps between pages. The parent owns and deletes it.
QWidget* Spacer(QWidget* parent, int w, int h)
{
    auto* s = new QWidget(parent);
    s->setFixedSize(w, h);
    return s;
}

} // namespace

// ---------------------------------------------------------------- parameter panel

CRawModuleControls::CRawModuleControls(QWidget* parent) : QScrollArea(parent)
{
    // Reset comes first, so a parameter that neither descriptor table names keeps its reset value
    // when CalcDefaults fills in the others.
    m_Defaults.Reset();
    setFixedWidth(320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    // The scroll area does not resize its content, so the content has to follow the size hint of
    // its layout. Folding or hiding a page then also shortens the scroll range.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Set after the layout exists, as QScrollArea requires for a widget whose size comes from its
    // layout.
    setWidget(content);

    // Has to run before the check boxes are built, since they take their reference state from
    // m_Defaults.
    CalcDefaults();

    for (int page = 0; page < RAW_MODULE_PAGE_COUNT; ++page) {
        // The gap sits above its page: none above the first, 16 above page 8 to set it apart, 6
        // above the rest. Gaps and pages are appended in step, so m_PageSpacers[k] belongs to
        // m_Pages[k].
        QWidget* spacer = Spacer(content, 0, page == 0 ? 0 : (page == 8 ? 16 : 6));
        auto* collapsible = new HDRCollapsible(content);
        collapsible->setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
        collapsible->setTitle(GetCategoryTitle(page));
        layout->addWidget(spacer);
        layout->addWidget(collapsible);
        m_PageSpacers.append(spacer);
        m_Pages.append(collapsible);
    }

    const QColor mark = MarkColor();
    for (int i = 0; i < m_SliderDescs.Count(); ++i) {
        const SRawModuleSliderDesc& d = m_SliderDescs.At(i);
        auto* slider = new GUI::CSlider(content, d.strName, d.strLow, d.strHigh, d.strUnit, d.iMin, d.iMax);
        slider->SetGrooveGradient(d.strStyleSheet);
        slider->setFixedWidth(266);
        // This value and the reset value below are only starting points; UpdateControls and
        // SetResetValues replace them with the module's parameters.
        slider->SetValueNormalized(0.0f, true);
        slider->SetResetValueNormalized(0.0f);
        slider->SetMarkChanges(true);
        // The reference is the fixed default from the descriptor and is set only here. The reset
        // value is a separate baseline that SetResetValues moves, so a slider can be at its reset
        // value and still differ from the default.
        slider->SetReferenceValueNormalized(Raw::ToStored(d.iMin, d.iMax, d.iDefault));
        slider->SetMarkColor(mark);
        slider->setToolTip(GUI::ToolTipText(d.strToolTip));
        if (d.iCategory >= 0 && d.iCategory < RAW_MODULE_PAGE_COUNT) {
            HDRCollapsible* page = m_Pages[d.iCategory];
            if (d.iSpacing > 0)
                page->addWidget(Spacer(content, 0, GUI::Scaled(d.iSpacing)), true, true);
            page->addWidget(slider, true, true);
        }
        // Appended even when the category is out of range and no page took the slider. Index i
        // must mean the same entry in m_Sliders and m_SliderDescs, because the other methods pair
        // them by index alone.
        m_Sliders.append(slider);
        connect(slider, &GUI::CSlider::SigControlFinished, this, &CRawModuleControls::OnControlUpdated);

        // The white-balance colour row follows the temperature.
        if (d.eParam == eWHITEBALANCE_TEMPERATURE) {
            // Built inside the loop so that the row lands directly below the temperature slider.
            // The slider table must contain that entry: UpdateControls and OnPipette use the two
            // buttons created here without a null check.
            HDRCollapsible* page = m_Pages[0];
            page->addWidget(Spacer(content, 0, 15), true, true);
            auto* row = new QHBoxLayout();
            page->addLayout(row, true);
            auto* label = new QLabel(TrControls(QT_TRANSLATE_NOOP("CRawModuleControls", "Farbe")), content);
            row->addWidget(label, 1, Qt::AlignLeft);
            // The row reaches the page as a layout, so its widgets are registered with the page
            // one by one, while sliders are handed over through addWidget.
            page->registerWidget(label);
            m_pPipetteButton = new QPushButton(content);
            m_pPipetteButton->setFixedSize(22, 22);
            m_pPipetteButton->setIcon(GUI::ThemeIcon(QStringLiteral("Pipette")));
            m_pPipetteButton->setFlat(true);
            m_pPipetteButton->setCheckable(true);
            m_pPipetteButton->setChecked(false);
            m_pPipetteButton->setToolTip(GUI::ToolTipText(TrControls(
                QT_TRANSLATE_NOOP("CRawModuleControls", "tooltip Raw Adjust Window Weißabgleich Farbe Pipette"))));
            connect(m_pPipetteButton, &QPushButton::toggled, this, &CRawModuleControls::OnPipette);
            m_pResetColorButton = new QPushButton(content);
            m_pResetColorButton->setFixedSize(22, 22);
            m_pResetColorButton->setIcon(GUI::ThemeIcon(QStringLiteral("Reset")));
            m_pResetColorButton->setFlat(true);
            m_pResetColorButton->setToolTip(GUI::ToolTipText(TrControls(QT_TRANSLATE_NOOP(
                "CRawModuleControls", "tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen"))));
            connect(m_pResetColorButton, &QPushButton::clicked, this, &CRawModuleControls::OnResetColor);
            QWidget* gap1 = Spacer(content, 22, 0);
            QWidget* gap2 = Spacer(content, 10, 0);
            for (QWidget* w : {static_cast<QWidget*>(m_pPipetteButton), gap1,
                               static_cast<QWidget*>(m_pResetColorButton), gap2}) {
                row->addWidget(w, 0, Qt::AlignRight);
                page->registerWidget(w);
            }
            // The boxes keep descriptor order. OnSetColor relies on the first three descriptors
            // being red, green and blue.
            for (int k = 0; k < m_SpinBoxDescs.Count(); ++k) {
                const SRawModuleSpinBoxDesc& s = m_SpinBoxDescs.At(k);
                auto* box = new GUI::CSpinBox(s.iMin, s.iMax, content);
                box->setFixedWidth(34);
                box->SetMarkChanges(true);
                box->SetReferenceValue(s.iDefault);
                box->SetMarkColor(mark);
                // Set before the signal is connected, so the starting value cannot reach
                // OnControlUpdated.
                box->SetValue(s.iMin, true);
                // The arrows are shrunk to nothing because the box is only 34 pixels wide and
                // needs the room for its digits.
                box->SetBaseStyleSheet(s.strStyleSheet + QStringLiteral(
                                           "QSpinBox::up-button { width: 0px; height: 0px; } "
                                           "QSpinBox::down-button { width: 0px; height: 0px; }"));
                box->setToolTip(GUI::ToolTipText(s.strToolTip));
                connect(box, &GUI::CSpinBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
                row->addWidget(box, 0, Qt::AlignRight);
                page->registerWidget(box);
                m_SpinBoxes.append(box);
            }
            // Tab goes from the reset button to the pipette, the reverse of their order in the
            // row.
            QWidget::setTabOrder(m_pResetColorButton, m_pPipetteButton);
        }
    }

    // Autofit on the distortion page.
    m_Pages[7]->addWidget(Spacer(content, 0, 20), true, true);
    m_pAutofitCheckBox = new GUI::CCheckBox(content);
    m_pAutofitCheckBox->setText(TrControls(QT_TRANSLATE_NOOP("CRawModuleControls", "Automatisch einpassen")));
    m_pAutofitCheckBox->SetMarkChanges(true);
    m_pAutofitCheckBox->SetReferenceState(m_Defaults.bFlags[eDISTORTION_AUTOFIT] != 0);
    m_pAutofitCheckBox->SetMarkColor(mark);
    m_pAutofitCheckBox->setToolTip(GUI::ToolTipText(
        TrControls(QT_TRANSLATE_NOOP("CRawModuleControls", "tooltip Raw Adjust Window DistortionAutofit"))));
    connect(m_pAutofitCheckBox, &GUI::CCheckBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    m_Pages[7]->addWidget(m_pAutofitCheckBox, true, true);

    // The panorama switch is the general page's only control.
    m_Pages[8]->addWidget(Spacer(content, 0, 15), true, true);
    m_pPanoramaCheckBox = new GUI::CCheckBox(content);
    m_pPanoramaCheckBox->setText(TrControls(QT_TRANSLATE_NOOP("CRawModuleControls", "360-Grad Panorama-Modus")));
    m_pPanoramaCheckBox->SetMarkChanges(true);
    m_pPanoramaCheckBox->SetReferenceState(m_Defaults.bFlags[ePANORAMA_MODE] != 0);
    m_pPanoramaCheckBox->SetMarkColor(mark);
    m_pPanoramaCheckBox->setToolTip(GUI::ToolTipText(
        TrControls(QT_TRANSLATE_NOOP("CRawModuleControls", "tooltip Raw Adjust Window PanoramaMode"))));
    connect(m_pPanoramaCheckBox, &GUI::CCheckBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    m_Pages[8]->addWidget(m_pPanoramaCheckBox, true, true);

    // Every page as wide as the widest one.
    int widest = 0;
    // Pages are opened for measuring so that their contents count towards the width; ResetView
    // folds them again below.
    for (HDRCollapsible* page : m_Pages) {
        page->setExpanded(true);
        page->adjustSize();
        widest = std::max(widest, page->sizeHint().width());
    }
    for (HDRCollapsible* page : m_Pages)
        page->setFixedWidth(widest);
    ResetView();
}

CRawModuleControls::~CRawModuleControls() = default;

// Turns the defaults of both tables from widget units into the stored form the parameters use.
// Entries for which GetParam returns null are skipped.
void CRawModuleControls::CalcDefaults()
{
    for (int i = 0; i < m_SpinBoxDescs.Count(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_SpinBoxDescs.At(i);
        if (float* v = m_Defaults.GetParam(d.eParam))
            *v = Raw::ToStored(d.iMin, d.iMax, d.iDefault);
    }
    for (int i = 0; i < m_SliderDescs.Count(); ++i) {
        const SRawModuleSliderDesc& d = m_SliderDescs.At(i);
        if (float* v = m_Defaults.GetParam(d.eParam))
            *v = Raw::ToStored(d.iMin, d.iMax, d.iDefault);
    }
    // The two switches have no descriptor, so their defaults are set by hand: autofit on, panorama
    // off.
    m_Defaults.bFlags[eDISTORTION_AUTOFIT] = 1;
    m_Defaults.bFlags[ePANORAMA_MODE] = 0;
}

QString CRawModuleControls::GetCategoryTitle(int page)
{
    // The order is fixed: the index is the page number, which is also the iCategory of the
    // descriptors and the selector's button number minus one.
    static const char* const titles[RAW_MODULE_PAGE_COUNT] = {
        QT_TRANSLATE_NOOP("CRawModuleControls", "Weißabgleich"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Entrauschen / Schärfen"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Farbbalance"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Belichtung"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Detail"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Farbe"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Palette"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Verzeichnung"),
        QT_TRANSLATE_NOOP("CRawModuleControls", "Allgemein")};
    if (page < 0 || page >= RAW_MODULE_PAGE_COUNT)
        return QString();
    return TrControls(titles[page]);
}

// Returns to the view of all pages, folded. Visibility is not touched here; the raised
// m_bGroupChanged makes the next UpdateControls restore it.
void CRawModuleControls::ResetView()
{
    m_bReapplyExpansion = false;
    m_bGroupChanged = true;
    m_iSelectedGroup = -1;
    for (HDRCollapsible* page : m_Pages) {
        // A page that was shown alone had been made non-collapsible by UpdateControls, so this is
        // undone before it is folded.
        page->setCollapsible(true);
        page->setExpanded(false);
    }
}

// Takes the module's current parameters as the values a reset returns to. The change marks are
// unaffected, since they depend on the reference values.
void CRawModuleControls::SetResetValues()
{
    if (!g_pRawModule)
        return;
    const SRawModuleParams& p = g_pRawModule->m_Params;
    for (int i = 0; i < m_Sliders.size(); ++i)
        if (const float* v = p.GetParam(m_SliderDescs.At(i).eParam))
            m_Sliders[i]->SetResetValueNormalized(GUI::ClampF(*v, 0.0f, 1.0f));
    for (int i = 0; i < m_SpinBoxes.size(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_SpinBoxDescs.At(i);
        if (const float* v = p.GetParam(d.eParam))
            m_SpinBoxes[i]->SetResetValue(Raw::ToWidget(d.iMin, d.iMax, *v));
    }
}

// Reads back every widget, whichever one sent the signal, and stores only real differences.
// However many values changed, one SigUpdate goes out; with no difference there is none, so no
// needless preview is started.
void CRawModuleControls::OnControlUpdated()
{
    if (!g_pRawModule)
        return;
    SRawModuleParams& p = g_pRawModule->m_Params;
    bool changed = false;
    auto store = [&](int id, float v) {
        float* target = p.GetParam(id);
        if (!target)
            return;
        v = GUI::ClampF(v, 0.0f, 1.0f);
        // Both sides are clamped because UpdateControls shows a clamped value. A stored 1.3
        // appears as 1.0 on the slider; reading 1.0 back equals the clamped 1.3, so the stored
        // value survives until the user really moves the slider.
        if (!GUI::IsEqual(v, GUI::ClampF(*target, 0.0f, 1.0f))) {
            *target = v;
            changed = true;
        }
    };
    for (int i = 0; i < m_Sliders.size(); ++i)
        store(m_SliderDescs.At(i).eParam, m_Sliders[i]->GetValueNormalized());
    for (int i = 0; i < m_SpinBoxes.size(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_SpinBoxDescs.At(i);
        store(d.eParam, Raw::ToStored(d.iMin, d.iMax, m_SpinBoxes[i]->value()));
    }
    const std::pair<GUI::CCheckBox*, int> boxes[] = {{m_pAutofitCheckBox, eDISTORTION_AUTOFIT},
                                                     {m_pPanoramaCheckBox, ePANORAMA_MODE}};
    for (const auto& [box, flag] : boxes) {
        const int state = box->isChecked() ? 1 : 0;
        // Compared as on or off, so a flag holding some other non-zero value is not rewritten
        // while its box stays checked.
        if ((p.bFlags[flag] != 0) != (state != 0)) {
            p.bFlags[flag] = state;
            changed = true;
        }
    }
    if (changed)
        emit SigUpdate(true, true);
}

// Writes the picked colour straight into the parameters, bypassing the boxes, which show it at the
// next UpdateControls. The update is sent even if the colour is the same as before.
void CRawModuleControls::OnSetColor(QColor Color)
{
    if (!g_pRawModule)
        return;
    SRawModuleParams& p = g_pRawModule->m_Params;
    const int rgb[3] = {Color.red(), Color.green(), Color.blue()};
    for (int i = 0; i < 3 && i < m_SpinBoxDescs.Count(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_SpinBoxDescs.At(i);
        if (float* v = p.GetParam(d.eParam))
            *v = Raw::ToStored(d.iMin, d.iMax, rgb[i]);
    }
    emit SigUpdate(true, true);
}

// Goes back to the values recorded by SetResetValues, which need not be the defaults. The closing
// call collects all boxes; if their values are already stored, it finds no difference and sends
// nothing.
void CRawModuleControls::OnResetColor()
{
    for (GUI::CSpinBox* box : m_SpinBoxes)
        if (!box->IsAtResetValue())
            box->Reset(true);
    OnControlUpdated();
}

// Serves the button's own toggle as well as calls from elsewhere. On a toggle the button already
// has the new state, so only the signal is passed on.
void CRawModuleControls::OnPipette(bool bState)
{
    if (m_pPipetteButton->isChecked() != bState) {
        // Without the blocker, setChecked would emit toggled, enter this slot again and send
        // SigPipette twice.
        const QSignalBlocker block(m_pPipetteButton);
        m_pPipetteButton->setChecked(bState);
    }
    emit SigPipette(bState);
}

void CRawModuleControls::OnGroupSelected(int iSelectedGroup)
{
    // An index outside the pages, such as -1, means all pages. The request is only noted here,
    // because which pages to open depends on the change markers that UpdateControls computes.
    if (!m_Pages.isEmpty() && (iSelectedGroup < 0 || iSelectedGroup >= m_Pages.size()))
        m_bReapplyExpansion = true;
    m_bGroupChanged = true;
    m_iSelectedGroup = iSelectedGroup;
    UpdateControls();
}

// Carries the module's parameters into the widgets, and the order matters: values first, since the
// page markers are read from the widgets, and the expansion last, since it depends on the markers.
void CRawModuleControls::UpdateControls()
{
    if (!g_pRawModule)
        return;
    const SRawModuleParams& p = g_pRawModule->m_Params;
    for (int i = 0; i < m_Sliders.size(); ++i)
        if (const float* v = p.GetParam(m_SliderDescs.At(i).eParam))
            m_Sliders[i]->SetValueNormalized(GUI::ClampF(*v, 0.0f, 1.0f), true);
    bool colourChanged = false;
    for (int i = 0; i < m_SpinBoxes.size(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_SpinBoxDescs.At(i);
        if (const float* v = p.GetParam(d.eParam))
            m_SpinBoxes[i]->SetValue(Raw::ToWidget(d.iMin, d.iMax, *v), true);
        // Measured against the reset value, not the default, so the button is enabled exactly when
        // OnResetColor has something to do.
        colourChanged |= !m_SpinBoxes[i]->IsAtResetValue();
    }
    m_pResetColorButton->setEnabled(colourChanged);
    m_pAutofitCheckBox->SetChecked(p.bFlags[eDISTORTION_AUTOFIT] != 0, true);
    m_pPanoramaCheckBox->SetChecked(p.bFlags[ePANORAMA_MODE] != 0, true);

    // Done only after a group change, so ordinary value updates leave the page layout alone. With
    // group 3 selected, page 3 alone is visible and cannot be folded, and all gaps are hidden.
    if (m_bGroupChanged) {
        const bool one = m_iSelectedGroup >= 0 && m_iSelectedGroup < m_Pages.size();
        for (int k = 0; k < m_Pages.size(); ++k) {
            m_PageSpacers[k]->setVisible(!one);
            if (one) {
                m_Pages[k]->setVisible(k == m_iSelectedGroup);
                m_Pages[k]->setCollapsible(k != m_iSelectedGroup);
            } else {
                m_Pages[k]->setVisible(true);
                m_Pages[k]->setCollapsible(true);
            }
        }
        m_bGroupChanged = false;
    }

    // Rebuilt from nothing on each call, so a page loses its marker once its last value is back at
    // the reference. CRawModuleSelector::UpdateMarks reads this array and must therefore run after
    // this method.
    for (bool& c : m_abPageChanged)
        c = false;
    for (int i = 0; i < m_Sliders.size(); ++i) {
        const int page = m_SliderDescs.At(i).iCategory;
        if (page >= 0 && page < RAW_MODULE_PAGE_COUNT && !m_Sliders[i]->IsUnchanged())
            m_abPageChanged[page] = true;
    }
    for (int i = 0; i < m_SpinBoxes.size(); ++i) {
        const int page = m_SpinBoxDescs.At(i).iCategory;
        if (page >= 0 && page < RAW_MODULE_PAGE_COUNT && !m_SpinBoxes[i]->IsUnchanged())
            m_abPageChanged[page] = true;
    }
    // The check boxes are in neither table, so their pages are named directly; 7 and 8 must match
    // the pages the constructor put them on.
    if (!m_pAutofitCheckBox->IsUnchanged())
        m_abPageChanged[7] = true;
    if (!m_pPanoramaCheckBox->IsUnchanged())
        m_abPageChanged[8] = true;
    for (int k = 0; k < m_Pages.size(); ++k)
        m_Pages[k]->setChanged(m_abPageChanged[k]);

    // Opens the pages with changes and folds the others, once per request. Clearing the flag keeps
    // later updates from undoing what the user opens or folds by hand.
    if (m_bReapplyExpansion) {
        for (int k = 0; k < m_Pages.size(); ++k)
            m_Pages[k]->setExpanded(m_abPageChanged[k]);
        m_bReapplyExpansion = false;
    }
}

// ---------------------------------------------------------------- category selector

CRawModuleSelector::CRawModuleSelector(QWidget* parent) : GUI::CSectionFrame(parent)
{
    setFixedWidth(320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    QMargins m = layout->contentsMargins();
    layout->setContentsMargins(m.left() + 2, m.top(), m.right() + 2, m.bottom());
    m_pGroup = new QButtonGroup(this);
    m_pGroup->setExclusive(true);
    static const char* const icons[10] = {"Raw_Cat00_All",         "Raw_Cat01_WhiteBalance", "Raw_Cat02_DeNoise",
                                          "Raw_Cat03_ColorBalance", "Raw_Cat04_Luminance",    "Raw_Cat05_Detail",
                                          "Raw_Cat06_Color",        "Raw_Cat07_Palette",      "Raw_Cat08_Verzeichnung",
                                          "Raw_Cat09_General"};
    const QColor mark = MarkColor();
    for (int k = 0; k < 10; ++k) {
        auto* button = new GUI::CPushButton(this);
        button->setFixedSize(22, 22);
        button->setCheckable(true);
        button->setIcon(GUI::ThemeIcon(QLatin1String(icons[k])));
        button->SetMarkColor(mark);
        static const char* const kAll =
            QT_TRANSLATE_NOOP("CRawModuleSelector", "tooltip Raw Adjust Window Category Selector All");
        static const char* const kOne =
            QT_TRANSLATE_NOOP("CRawModuleSelector", "tooltip Raw Adjust Window Category Selector %1");
        const QString tip = k == 0 ? QCoreApplication::translate("CRawModuleSelector", kAll)
                                   : QCoreApplication::translate("CRawModuleSelector", kOne)
                                         .arg(CRawModuleControls::GetCategoryTitle(k - 1));
        button->setToolTip(GUI::ToolTipText(tip));
        m_pGroup->addButton(button, k);
        // The button for all pages stays on the left. Button 1 gets the only stretch and is
        // right-aligned, so it takes up the free width and the nine category buttons gather at the
        // right edge.
        if (k == 0)
            layout->addWidget(button, 0, Qt::AlignLeft);
        else
            layout->addWidget(button, k == 1 ? 1 : 0, Qt::AlignRight);
        m_apButtons[k] = button;
    }
    // idPressed also fires for the button that is already checked, so pressing "all" again sends
    // -1 once more.
    connect(m_pGroup, &QButtonGroup::idPressed, this, &CRawModuleSelector::OnSelection);
}

CRawModuleSelector::~CRawModuleSelector() = default;

// Button 0 becomes -1 for all pages, button 1 becomes page 0 and button 9 becomes page 8.
void CRawModuleSelector::OnSelection(int iButtonId) { emit SigGroupSelected(iButtonId - 1); }

void CRawModuleSelector::UpdateMarks()
{
    // The button for all pages carries no marker of its own. The others show the marker of page k
    // - 1, or none while there is no module or panel.
    m_apButtons[0]->SetChanged(false);
    const CRawModuleControls* controls = g_pRawModule ? g_pRawModule->m_pControls : nullptr;
    for (int k = 1; k < 10; ++k)
        m_apButtons[k]->SetChanged(controls && controls->m_abPageChanged[k - 1]);
}
