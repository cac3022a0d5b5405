/*
 * Lets the user place points, curve nodes or a colour on a small picture, with spin boxes or a
 * preset list beside it. Everything lives in one array of 256 floats: normally 128 x/y pairs in 0
 * to 1, but in colour mode a wheel position followed by red, green and blue. Input from the mouse,
 * the boxes, the presets or a pick on the preview changes that array, then asks for a redraw, and
 * valueUpdated tells the outside about a finished user change. Setters called from code stay
 * silent. Redraws are put off while the widget is hidden and caught up just before the picture
 * label paints. A pick on the preview runs through CGlobalState, which needs its start and stop
 * callbacks to come in pairs.
 */
#include "gui/postprocessing/position_picker.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/kit_host.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <cstring>

namespace {
// The position in this list is the combo index and also the preset number passed to
// PP_SplinePreset with category 0, so the order must match the preset tables. Entry 0 stands for a
// curve that matches no preset.
const char* const kGradationKeys[12] = {
    "eSplGradation custom",        "eSplGradation linear",     "eSplGradation over exposed",
    "eSplGradation under exposed", "eSplGradation compress",   "eSplGradation expand",
    "eSplGradation compress intense", "eSplGradation overexpand", "eSplGradation bright light",
    "eSplGradation deep shadow",   "eSplGradation Artwork",    "eSplGradation inverted"};
// Same rule as above for category 1.
const char* const kEffectKeys[12] = {
    "eSplEffect custom",  "eSplEffect flat",          "eSplEffect lights",         "eSplEffect midtones",
    "eSplEffect shadows", "eSplEffect extremes",      "eSplEffect constant low",   "eSplEffect cut extremes",
    "eSplEffect protect light", "eSplEffect protect shadow", "eSplEffect protect light&shadow",
    "eSplEffect centered"};
constexpr int kPictureWidth = 228;
constexpr int kPictureMinHeight = 171;   // 3:4 of the width: the flattest picture shown

QString wrapTooltip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

const char* const kNoButtons =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// The program's cursors; filled here when no window has filled them yet.
const QCursor& programCursor(const QCursor& cursor)
{
    // The cursor comes in by reference, so a caller may pass a global that is still empty:
    // InitCursors runs before the caller reads it. The flag limits this function to one such call.
    static bool filled = false;
    if (!filled) {
        filled = true;
        InitCursors();
    }
    return cursor;
}

// Small drawn stand-ins for the pipette and position icons when the theme has none.
QIcon drawnIcon(bool pipette)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    if (pipette) {
        p.drawLine(QPointF(3, 13), QPointF(10, 6));
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(QPointF(11.5, 4.5), 2.5, 2.5);
    } else {
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
    }
    return QIcon(pm);
}

// Cuts rather than rounds: 0.5 gives 127, 1.0 gives 255, and 1.2 gives 306, which is clamped to
// 255.
int truncClamp255(float v) { return std::clamp(int(v * 255.0f), 0, 255); }
} // namespace


// -1 while no capture runs, 4 during a pipette capture and 0 during a position capture.
// Kit::QPreviewLabel::s_iPickMode is kept at the same value.
int g_iPositionPickerCapture = -1;
// Shared by all pickers and asked anew at each use. It may be empty or return false; pickers then
// keep their shape and draw without the document's picture.
std::function<bool(SPickerDocument&)> HDRPositionPicker::s_document;

// Without tracking, Qt reports moves only while a button is held, and the picker could not find
// the point under a hovering cursor.
HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

// The signal has to come before the base class paints: the picker answers it by drawing a stale
// picture, which QLabel then shows in this same pass.
void HDRPositionPickerLabel::paintEvent(QPaintEvent* event)
{
    emit aboutToPaint();
    QLabel::paintEvent(event);
}

// Turns label pixels into 0 to 1. On a label 228 wide, x = 57 gives 0.25, -10 gives 0 and 300
// gives 1. The lower bound of 1 on the size avoids a division by zero.
QPointF HDRPositionPickerLabel::relative(const QPointF& p) const
{
    // A drag beyond the edge stays on the edge.
    return {std::clamp(p.x() / std::max(1, width()), 0.0, 1.0), std::clamp(p.y() / std::max(1, height()), 0.0, 1.0)};
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent* event)
{
    const QPointF r = relative(event->position());
    emit mousePress(float(r.x()), float(r.y()));
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF r = relative(event->position());
    emit mouseRelease(float(r.x()), float(r.y()));
}

void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF r = relative(event->position());
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(float(r.x()), float(r.y()));
    else
        emit mouseMove(float(r.x()), float(r.y()));
}

// Builds the controls for all modes first, then lets the switch show, hide and size what the given
// mode needs. Methods can therefore touch any control without asking whether it exists in this
// mode.
HDRPositionPicker::HDRPositionPicker(int mode, const QString& caption, QWidget* parent)
    : QWidget(parent), m_iMode(mode)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 2);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    m_pCaption = new QLabel(caption, this);
    m_pCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_pCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(m_pCaption, 1);

    // Page 0: spin boxes with the pipette and position buttons; pages 1 and 2: the
    // preset combos of the two curve families.
    m_pStack = new QStackedWidget(this);
    m_pSpinPage = new QWidget(m_pStack);
    auto* spinRow = new QHBoxLayout(m_pSpinPage);
    spinRow->setSpacing(2);
    spinRow->setContentsMargins(0, 0, 0, 0);
    spinRow->setAlignment(Qt::AlignRight);
    m_pPipetteButton = new QPushButton(m_pSpinPage);
    m_pPipetteButton->setIcon(QIcon::fromTheme(QStringLiteral("Pipette")));
    if (m_pPipetteButton->icon().isNull())
        m_pPipetteButton->setIcon(drawnIcon(true));
    m_pPipetteButton->setToolTip(wrapTooltip(tr("Pipette")));
    m_pPipetteButton->setCheckable(true);
    m_pPipetteButton->setFixedSize(22, 22);
    m_pPipetteButton->hide();
    connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
    spinRow->addWidget(m_pPipetteButton);
    m_pPositionButton = new QPushButton(m_pSpinPage);
    m_pPositionButton->setIcon(QIcon::fromTheme(QStringLiteral("PositionPicker")));
    if (m_pPositionButton->icon().isNull())
        m_pPositionButton->setIcon(drawnIcon(false));
    m_pPositionButton->setToolTip(wrapTooltip(tr("tooltip Position Picker Position Pick Button")));
    m_pPositionButton->setCheckable(true);
    m_pPositionButton->setFixedSize(22, 22);
    m_pPositionButton->hide();
    connect(m_pPositionButton, &QPushButton::clicked, this, &HDRPositionPicker::OnPositionButtonClicked);
    spinRow->addWidget(m_pPositionButton);
    for (int i = 0; i < 3; ++i) {
        m_apSpinLabels[i] = new QLabel(QStringLiteral("#:"), m_pSpinPage);
        m_apSpinLabels[i]->setFixedWidth(20);
        m_apSpinLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_apSpinLabels[i]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        spinRow->addWidget(m_apSpinLabels[i]);
        m_apSpinBoxes[i] = new QSpinBox(m_pSpinPage);
        m_apSpinBoxes[i]->setFixedWidth(40);
        m_apSpinBoxes[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_apSpinBoxes[i]->setRange(0, 255);
        m_apSpinBoxes[i]->setStyleSheet(QString::fromLatin1(kNoButtons));
        m_apSpinBoxes[i]->setContextMenuPolicy(Qt::NoContextMenu);
        // With tracking off, valueChanged comes once typing is finished, not after each digit, so
        // typing 120 does not move the point to 1 and 12 on the way.
        m_apSpinBoxes[i]->setKeyboardTracking(false);
        connect(m_apSpinBoxes[i], &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
        spinRow->addWidget(m_apSpinBoxes[i]);
    }
    m_pStack->addWidget(m_pSpinPage);
    m_pGradationCombo = new QComboBox(m_pStack);
    m_pEffectCombo = new QComboBox(m_pStack);
    // Filled before the signals are connected, because adding the first item changes the current
    // index and would otherwise run comboBoxIndexChanged during construction.
    for (const char* key : kGradationKeys)
        m_pGradationCombo->addItem(tr(key));
    for (const char* key : kEffectKeys)
        m_pEffectCombo->addItem(tr(key));
    for (QComboBox* combo : {m_pGradationCombo, m_pEffectCombo}) {
        combo->setMaxVisibleItems(12);
        m_pStack->addWidget(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
    }
    m_pStack->setMaximumWidth(120);
    top->addWidget(m_pStack, 2);
    layout->addLayout(top);

    m_pPicture = new HDRPositionPickerLabel(this);
    m_pPicture->setFixedSize(kPictureWidth, kPictureWidth);
    layout->addWidget(m_pPicture);
    connect(m_pPicture, &HDRPositionPickerLabel::aboutToPaint, this, [this] {
        if (m_bImageStale)
            drawImage();
    });
    connect(m_pPicture, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::onMouseMove);
    connect(m_pPicture, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::onMouseDrag);
    connect(m_pPicture, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::onMousePress);
    connect(m_pPicture, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::onMouseRelease);

    switch (mode) {
    case ePickPoint:
        m_pStack->setCurrentIndex(0);
        m_apSpinLabels[0]->setText(QStringLiteral(" X:"));
        m_apSpinLabels[1]->setText(QStringLiteral(" Y:"));
        m_apSpinLabels[2]->hide();
        m_apSpinBoxes[2]->hide();
        m_pPositionButton->show();
        // The button and both coordinates in full: the stack's usual width would cut
        // off the second one.
        m_pStack->setFixedWidth(m_pSpinPage->sizeHint().width());
        // Positions show the document's shape; until one is known, the usual 4:3.
        m_pPicture->setFixedHeight(kPictureMinHeight);
        break;
    case ePickLine:
    case ePickTriangle:
        m_pStack->hide();
        m_pPicture->setFixedHeight(kPictureMinHeight);
        break;
    case ePickSpline:
        m_pStack->setCurrentIndex(1);
        break;
    case ePickColor: {
        m_pStack->setCurrentIndex(0);
        m_pStack->setMinimumWidth(160);
        m_pStack->setMaximumWidth(160);
        m_pPipetteButton->show();
        m_apSpinLabels[0]->setText(QStringLiteral(" "));
        m_apSpinLabels[0]->setFixedWidth(4);
        m_apSpinLabels[1]->hide();
        m_apSpinLabels[2]->hide();
        static const char* const kBorders[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i)
            m_apSpinBoxes[i]->setStyleSheet(
                QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; } ")
                    .arg(QLatin1String(kBorders[i]))
                + QString::fromLatin1(kNoButtons));
        // The middle of the colour wheel, as position and as default.
        m_fDefaults[0] = m_fDefaults[1] = 0.5f;
        m_fValues[0] = m_fValues[1] = 0.5f;
        break;
    }
    default:
        m_pStack->hide();
        break;
    }
    // The widget is not visible yet, so this just marks the picture stale; the first paint draws
    // it.
    updateImage();
}

HDRPositionPicker::~HDRPositionPicker()
{
    // A capture must not outlive its receiver.
    if (m_pPipetteButton->isChecked() || m_pPositionButton->isChecked()) {
        CGlobalState::Stop();
        g_iPositionPickerCapture = -1;
        Kit::QPreviewLabel::s_iPickMode = -1;
        QApplication::restoreOverrideCursor();
    }
}

QComboBox* HDRPositionPicker::presetCombo() const
{
    if (m_iMode != ePickSpline)
        return nullptr;
    return m_iSplineCategory == 1 ? m_pEffectCombo : m_pGradationCombo;
}

// Number of points that can be grabbed and reset. The default of 128 is the full capacity of the
// value array.
int HDRPositionPicker::pointCount() const
{
    switch (m_iMode) {
    case ePickPoint:
    case ePickColor: return 1;
    case ePickLine: return 2;
    case ePickTriangle: return 3;
    case ePickSpline: return 6;
    default: return 128;
    }
}

void HDRPositionPicker::showEvent(QShowEvent* event)
{
    // The style's box colour behind the buttons and coordinates, as the rest of the
    // page; the system palette's window colour is a light strip in the dark styles.
    m_pSpinPage->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral(".QWidget { background-color: #STYLE_BOXCOLOR+1; }")));
    QWidget::showEvent(event);
}

// Takes over the whole array, so the caller must supply 256 floats. Nothing is constrained and
// valueUpdated is not sent.
void HDRPositionPicker::setValues(const float* values256)
{
    std::memcpy(m_fValues, values256, sizeof(m_fValues));
    showSpinValues();
    updateImage();
}

void HDRPositionPicker::getDefaultValues(float* out256) const { std::memcpy(out256, m_fDefaults, sizeof(m_fDefaults)); }

void HDRPositionPicker::setDefaultPoint(float x, float y, int n)
{
    if (n < 0 || n >= 128)
        return;
    m_fDefaults[2 * n] = x;
    m_fDefaults[2 * n + 1] = y;
}

// Fills the colour layout of the defaults: wheel position in 0 and 1, then red, green and blue in
// 2 to 4. The arguments are on the 0 to 255 scale.
void HDRPositionPicker::setDefaultColor(int r, int g, int b)
{
    if (m_iMode != ePickColor)
        return;
    MP_UI_FindWheelPosition(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, &m_fDefaults[0], &m_fDefaults[1]);
    m_fDefaults[2] = float(r) / 255.0f;
    m_fDefaults[3] = float(g) / 255.0f;
    m_fDefaults[4] = float(b) / 255.0f;
}

void HDRPositionPicker::setDefaultColorF(float r, float g, float b)
{
    setDefaultColor(truncClamp255(r), truncClamp255(g), truncClamp255(b));
}

// A preset is 12 floats, six x/y nodes. The rest is zeroed because matchSplinePreset compares the
// values behind the sixth node with zero. With no table the current values stay.
void HDRPositionPicker::applyPreset(int category, int preset)
{
    const float* table = PP_SplinePreset(category, preset);
    if (!table)
        return;
    std::memset(m_fValues, 0, sizeof(m_fValues));
    std::memcpy(m_fValues, table, 12 * sizeof(float));
}

// Switches to the combo of the category, loads the preset and makes the result the new default.
// Category and preset are remembered for resetToDefault and matchSplinePreset.
void HDRPositionPicker::setSplinePreset(int category, int preset)
{
    if (m_iMode == ePickSpline && (category == 0 || category == 1)) {
        QComboBox* active = category == 0 ? m_pGradationCombo : m_pEffectCombo;
        QComboBox* other = category == 0 ? m_pEffectCombo : m_pGradationCombo;
        other->setEnabled(false);
        active->setEnabled(true);
        m_pStack->setCurrentWidget(active);
        // Without the blocker, the index change would reach comboBoxIndexChanged and send
        // valueUpdated for a change the user did not make.
        const QSignalBlocker block(active);
        active->setCurrentIndex(std::clamp(preset, 0, 11));
        applyPreset(category, preset);
    }
    m_iSplineCategory = category;
    m_iSplinePreset = preset;
    // Copies whatever the array holds now, so if no table was loaded the present curve becomes the
    // default.
    std::memcpy(m_fDefaults, m_fValues, sizeof(m_fValues));
    updateImage();
}

// Restores the defaults by mode: a curve reloads its remembered preset, the other modes go back
// through setPoint. valueUpdated is not sent, so a caller that needs it has to report the change.
void HDRPositionPicker::resetToDefault()
{
    if (m_iMode == ePickSpline) {
        setSplinePreset(m_iSplineCategory, m_iSplinePreset);
        return;
    }
    if (m_iMode == ePickColor) {
        // The colour follows from the default place on the wheel.
        setPoint(m_fDefaults[0], m_fDefaults[1], 0);
    } else {
        for (int n = 0; n < pointCount(); ++n)
            setPoint(m_fDefaults[2 * n], m_fDefaults[2 * n + 1], n);
    }
    updateImage();
}

// Fits the coordinate range and the picture's shape to the current document. It has to be called
// again when the document changes size, since nothing here watches for that.
void HDRPositionPicker::adaptToImage()
{
    SPickerDocument doc;
    if (!s_document || !s_document(doc) || doc.width <= 0 || doc.height <= 0)
        return;   // no document yet: the picker keeps its shape
    m_apSpinBoxes[0]->setMaximum(doc.width);
    m_apSpinBoxes[1]->setMaximum(doc.height);
    if (m_iMode != ePickSpline && m_iMode != ePickColor) {
        // Height follows the document between 4:3 and square. 1250 x 1000 gives 186, scaled to 186
        // * 228 / 233 = 182 pixels. 1920 x 1080 gives 131, is raised to 174 and ends at 170; a
        // portrait document stops at 228.
        const int h = int(std::clamp(float(int(233.0 * doc.height / doc.width)), 174.75f, 233.0f));
        m_pPicture->setFixedHeight(h * kPictureWidth / 233);
    }
    showSpinValues();
    updateImage();
}

// Writes the array into the boxes with their signals blocked; otherwise each update would come
// back through spinboxEditingFinished and be taken for user input.
void HDRPositionPicker::showSpinValues()
{
    if (m_iMode == ePickColor) {
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker block(m_apSpinBoxes[i]);
            m_apSpinBoxes[i]->setValue(truncClamp255(m_fValues[2 + i]));
        }
    } else if (m_iMode == ePickPoint) {
        for (int i = 0; i < 2; ++i) {
            const QSignalBlocker block(m_apSpinBoxes[i]);
            // The + 1 lets a typed number survive the cut to int. With a maximum of 1920, typing
            // 480 stores 0.25, and 1921 * 0.25 = 480.25 shows 480 again. A value of 1.0 gives
            // 1921, which the box limits to 1920.
            m_apSpinBoxes[i]->setValue(int(float(m_apSpinBoxes[i]->maximum() + 1) * m_fValues[i]));
        }
    }
}

// Stores a point without constraining it, redrawing or sending a signal; movePoint adds the first
// two. In colour mode n is ignored and the colour is worked out from the place on the wheel.
void HDRPositionPicker::setPoint(float x, float y, int n)
{
    if (m_iMode == ePickColor) {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        MP_UI_GetWheelColor(x, y, &r, &g, &b);
        m_fValues[0] = x;
        m_fValues[1] = y;
        // Cut to 8-bit steps like the spin boxes: 0.5 becomes 127 / 255, about 0.498.
        m_fValues[2] = float(truncClamp255(r)) / 255.0f;
        m_fValues[3] = float(truncClamp255(g)) / 255.0f;
        m_fValues[4] = float(truncClamp255(b)) / 255.0f;
        showSpinValues();
        return;
    }
    if (n < 0 || n >= 128)
        return;
    m_fValues[2 * n] = x;
    m_fValues[2 * n + 1] = y;
    // The boxes show the first point alone, so moving another one leaves them as they are.
    if (n == 0)
        showSpinValues();
}

// The reverse of setPoint in colour mode: the colour is given and its place on the wheel is looked
// up. The picture is not redrawn; setColorAndUpdate does that too.
void HDRPositionPicker::setColor(int r, int g, int b)
{
    if (m_iMode != ePickColor)
        return;
    MP_UI_FindWheelPosition(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, &m_fValues[0], &m_fValues[1]);
    m_fValues[2] = float(r) / 255.0f;
    m_fValues[3] = float(g) / 255.0f;
    m_fValues[4] = float(b) / 255.0f;
    showSpinValues();
}

void HDRPositionPicker::setColorAndUpdate(int r, int g, int b)
{
    if (m_iMode != ePickColor)
        return;
    setColor(r, g, b);
    updateImage();
}

void HDRPositionPicker::setColorF(float r, float g, float b)
{
    setColor(truncClamp255(r), truncClamp255(g), truncClamp255(b));
}

// Reads the array as 32 groups of four points, eight floats each: n = 2 covers floats 16 to 23.
// Null pointers are skipped, and for n out of range no output is written.
void HDRPositionPicker::getGeometry(float* x1, float* y1, float* x2, float* y2, float* x3, float* y3, float* x4,
                                    float* y4, int n) const
{
    if (n < 0 || n >= 32)
        return;
    float* out[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    for (int i = 0; i < 8; ++i)
        if (out[i])
            *out[i] = m_fValues[8 * n + i];
}

// Counterpart of getGeometry: group n = 2 is points 8 to 11. It neither constrains nor redraws, so
// updateImage has to follow for the change to show.
void HDRPositionPicker::setGeometry(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                   int n)
{
    if (n < 0 || n >= 32)
        return;
    setPoint(x1, y1, 4 * n);
    setPoint(x2, y2, 4 * n + 1);
    setPoint(x3, y3, 4 * n + 2);
    setPoint(x4, y4, 4 * n + 3);
}

// Leaves valueUpdated to the caller, which knows when the user's change is complete.
void HDRPositionPicker::movePoint(float x, float y, int n)
{
    constrainPoint(x, y, n);
    setPoint(x, y, n);
    updateImage();
}

// Adjusts x and y in place to what the mode allows for point n, measured against the stored
// points. It must run before setPoint, because a refused move falls back to the old position still
// in the array. n is not checked here.
void HDRPositionPicker::constrainPoint(float& x, float& y, int n) const
{
    const float cx = m_fValues[2 * n], cy = m_fValues[2 * n + 1];
    auto refuseNear = [&](int other) {
        const float dx = x - m_fValues[2 * other], dy = y - m_fValues[2 * other + 1];
        // Closer than 0.05 to another point, the whole move is refused, so the ends of a line or
        // the corners of a triangle cannot fall together.
        if (std::sqrt(dx * dx + dy * dy) <= 0.05f) {
            x = cx;
            y = cy;
        }
    };
    switch (m_iMode) {
    case ePickColor: {
        const float dx = x - 0.5f, dy = y - 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Outside the wheel, the point is pulled back along its ray to the rim of radius 0.5. From
        // (1, 1) the distance is 0.707, and the result is about (0.854, 0.854).
        if (d > 0.5f) {
            x = 0.5f + 0.5f * dx / d;
            y = 0.5f + 0.5f * dy / d;
        }
        break;
    }
    case ePickLine:
        refuseNear(1 - n);
        break;
    case ePickTriangle:
        for (int o = 0; o < 3; ++o)
            if (o != n)
                refuseNear(o);
        break;
    case ePickSpline:
        // Nodes keep their order with at least 0.05 between neighbours in x. With neighbours at
        // 0.2 and 0.4, a move to x = 0.38 keeps the old x while y still follows the mouse.
        if (n > 0 && m_fValues[2 * (n - 1)] + 0.05f > x)
            x = cx;
        if (n < 5 && x > m_fValues[2 * (n + 1)] - 0.05f)
            x = cx;
        // Set after the neighbour checks so that it wins over them: the first and last nodes stay
        // on the left and right edges and move just up and down.
        if (n == 0)
            x = 0.0f;
        if (n == 5)
            x = 1.0f;
        break;
    default:
        break;
    }
}

// Finds the preset that the current curve equals and shows it in the combo. The first match
// counts, and 0, the custom entry, remains when there is none. The values themselves are not
// changed.
void HDRPositionPicker::matchSplinePreset()
{
    if (m_iMode != ePickSpline)
        return;
    int found = 0;
    for (int p = 1; p <= 11 && !found; ++p) {
        const float* t = PP_SplinePreset(m_iSplineCategory, p);
        if (!t)
            break;
        bool all = true;
        for (int i = 0; i < 256 && all; ++i) {
            const float tv = i < 12 ? t[i] : 0.0f;
            // Inclusive: a value that is exactly 0.05 off in float still matches.
            all = std::fabs(tv - m_fValues[i]) <= 0.05f + 1e-6f;
        }
        if (all)
            found = p;
    }
    if (QComboBox* combo = presetCombo()) {
        // Selecting the entry must not load its table, which would replace values that are merely
        // close to it.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(found);
    }
    updateImage();
}

// Finds the point under the cursor and remembers it in m_iHoverPoint, which later decides what a
// drag moves and whether a release is reported. If points overlap, the lowest index wins.
void HDRPositionPicker::onMouseMove(float rx, float ry)
{
    const int w = m_pPicture->width(), h = m_pPicture->height();
    // The catch area reaches 6 pixels to each side. Width and height are converted separately,
    // since the picture need not be square: at 228 x 171 this is about 0.026 and 0.035.
    const float dx = 6.0f / float(w), dy = 6.0f / float(h);
    m_iHoverPoint = -1;
    for (int n = 0; n < pointCount(); ++n) {
        const float px = m_fValues[2 * n];
        // Curve values count upwards from the bottom, the label's coordinates downwards from the
        // top.
        const float py = m_iMode == ePickSpline ? 1.0f - m_fValues[2 * n + 1] : m_fValues[2 * n + 1];
        if (px - dx < rx && rx < px + dx && py - dy < ry && ry < py + dy) {
            m_iHoverPoint = n;
            break;
        }
    }
    m_pPicture->setCursor(m_iHoverPoint >= 0 ? QCursor(Qt::ArrowCursor) : programCursor(g_CursorCross));
}

void HDRPositionPicker::onMousePress(float rx, float ry)
{
    // A point or a colour goes where the user presses, and the drag goes on from there.
    if (m_iMode != ePickPoint && m_iMode != ePickColor)
        return;
    // Lines, triangles and curves never get here; their points have to be caught by hovering
    // first.
    float x = rx, y = ry;
    constrainPoint(x, y, 0);
    setPoint(x, y, 0);
    updateImage();
    onMouseMove(rx, ry);
    if (m_iMode == ePickColor)
        m_iHoverPoint = 0;   // the point may sit on the rim away from the cursor
}

// The grabbed index stays fixed through the drag, because onMouseMove does not run while the left
// button is down. A fast movement therefore cannot switch to another point.
void HDRPositionPicker::onMouseDrag(float rx, float ry)
{
    if (m_iHoverPoint < 0)
        return;
    const int n = m_iHoverPoint;
    const float oldX = m_fValues[2 * n], oldY = m_fValues[2 * n + 1];
    // From here on ry is in curve direction, as are the stored value and the comparison below.
    if (m_iMode == ePickSpline)
        ry = 1.0f - ry;
    float x = rx, y = ry;
    constrainPoint(x, y, n);
    setPoint(x, y, n);
    updateImage();
    if (m_iMode == ePickSpline && (rx != oldX || ry != oldY)) {
        m_pGradationCombo->setCurrentIndex(0);   // "custom" loads nothing
        m_pEffectCombo->setCurrentIndex(0);
    }
}

// Reports a drag once at its end rather than at each step, and not at all if no point was grabbed.
void HDRPositionPicker::onMouseRelease(float, float)
{
    if (m_iHoverPoint >= 0)
        emit valueUpdated();
}

void HDRPositionPicker::comboBoxIndexChanged(int index)
{
    if (m_iMode != ePickSpline)
        return;
    if (sender() == m_pGradationCombo || sender() == m_pEffectCombo) {
        if (index == 0)
            return;
        const int category = sender() == m_pGradationCombo ? 0 : 1;
        const float* table = PP_SplinePreset(category, index);
        if (!table)
            return;
        // Goes through setPoint and not movePoint: checking nodes one by one against the old curve
        // could refuse moves to a valid new one. Points from the seventh on are zeroed, as in
        // applyPreset.
        for (int i = 0; i < 128; ++i)
            setPoint(i < 6 ? table[2 * i] : 0.0f, i < 6 ? table[2 * i + 1] : 0.0f, i);
    }
    updateImage();
    emit valueUpdated();
}

// Runs for changes made by the user, since showSpinValues blocks the signals. For a point, one box
// gives its coordinate as value / maximum and the other coordinate is kept; for a colour, all
// three boxes are read together.
void HDRPositionPicker::spinboxEditingFinished()
{
    QObject* s = sender();
    if (m_iMode == ePickPoint) {
        if (s == m_apSpinBoxes[0])
            movePoint(float(m_apSpinBoxes[0]->value()) / float(std::max(1, m_apSpinBoxes[0]->maximum())), m_fValues[1], 0);
        else if (s == m_apSpinBoxes[1])
            movePoint(m_fValues[0], float(m_apSpinBoxes[1]->value()) / float(std::max(1, m_apSpinBoxes[1]->maximum())), 0);
        else
            return;
        emit valueUpdated();
    } else if (m_iMode == ePickColor) {
        if (s != m_apSpinBoxes[0] && s != m_apSpinBoxes[1] && s != m_apSpinBoxes[2])
            return;
        setColor(m_apSpinBoxes[0]->value(), m_apSpinBoxes[1]->value(), m_apSpinBoxes[2]->value());
        updateImage();
        emit valueUpdated();
    }
}

void HDRPositionPicker::pipetteButtonClicked()
{
    if (m_bPipetteUnderMouse) {
        // The click that ended a capture on this button starts none.
        m_bPipetteUnderMouse = false;
        m_pPipetteButton->setChecked(false);
        return;
    }
    // The click has already toggled the button, so checked means that a capture is wanted.
    if (m_pPipetteButton->isChecked())
        CGlobalState::Start(this);
}

void HDRPositionPicker::OnPositionButtonClicked()
{
    if (m_bPositionUnderMouse) {
        m_bPositionUnderMouse = false;
        m_pPositionButton->setChecked(false);
        return;
    }
    if (m_pPositionButton->isChecked())
        CGlobalState::Start(this);
}

// The checked button tells which kind of capture this is, so it must be checked before
// CGlobalState::Start is called.
void HDRPositionPicker::OnGlobalStateStart()
{
    m_bPressedOnPreview = false;
    if (m_pPipetteButton->isChecked()) {
        QApplication::setOverrideCursor(programCursor(g_CursorPipette));
        g_iPositionPickerCapture = 4;
    } else if (m_pPositionButton->isChecked()) {
        QApplication::setOverrideCursor(programCursor(g_CursorCross));
        g_iPositionPickerCapture = 0;
    }
    Kit::QPreviewLabel::s_iPickMode = g_iPositionPickerCapture;
}

void HDRPositionPicker::OnGlobalStateStop()
{
    // Remembers whether the mouse is over a button as the capture ends, so the button's click
    // handler can recognise that click and not start again.
    m_bPipetteUnderMouse = m_pPipetteButton->isVisible() && m_pPipetteButton->underMouse();
    m_bPositionUnderMouse = m_pPositionButton->isVisible() && m_pPositionButton->underMouse();
    m_pPipetteButton->setChecked(false);
    m_pPositionButton->setChecked(false);
    g_iPositionPickerCapture = -1;
    Kit::QPreviewLabel::s_iPickMode = -1;
    // Qt keeps override cursors on a stack, so each one set at the start needs exactly one
    // restore.
    QApplication::restoreOverrideCursor();
}

// Sees the input while a capture runs. Returning false lets the capture go on, returning true ends
// it.
bool HDRPositionPicker::eventFilter(QObject* watched, QEvent* event)
{
    QLabel* preview = Kit::QPreviewLabel::s_pInstance;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press reaches the filter twice, at its window and at its widget: both
        // count as a press on the preview when it lands on the preview's label.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool onPreview = preview && preview->isVisible()
                               && (watched == preview || watched == static_cast<QObject*>(preview->window()->windowHandle()))
                               && preview->rect().contains(preview->mapFromGlobal(mouse->globalPosition()).toPoint());
        if (!onPreview || !(mouse->buttons() & Qt::LeftButton))
            return true;
        m_bPressedOnPreview = true;
        // An event's position is relative to its receiver, so the coordinates fit the label only
        // in the label's own delivery.
        if (watched != preview)
            return false;   // picked when the label itself sees the press
        const QPointF pos = mouse->position();
        if (m_iMode == ePickColor) {
            const QPixmap pm = preview->pixmap();
            if (!pm.isNull() && preview->width() > 0) {
                // The pixmap may have more pixels than the label shows. With 800 pixels on a width
                // of 400 the factor is 2, and a press at (100, 50) reads pixel (200, 100). A place
                // outside the image picks nothing.
                const double s = double(pm.width()) / double(preview->width());
                const QImage image = pm.toImage();
                const QPoint at(int(pos.x() * s), int(pos.y() * s));
                if (image.valid(at)) {
                    const QColor c = image.pixelColor(at);
                    setColorAndUpdate(c.red(), c.green(), c.blue());
                    emit valueUpdated();
                }
            }
        } else if (m_iMode == ePickPoint) {
            const int W = preview->width(), H = preview->height();
            if (W > 0 && H > 0) {
                movePoint(std::clamp(float(pos.x()) / float(W), 0.0f, 1.0f),
                          std::clamp(float(pos.y()) / float(H), 0.0f, 1.0f), 0);
                emit valueUpdated();
            }
        }
        return false;   // picks go on until another click or key
    }
    case QEvent::MouseButtonRelease:
        if (m_bPressedOnPreview) {
            // Both deliveries of the release are swallowed.
            if (preview && watched == preview)
                m_bPressedOnPreview = false;
            return false;
        }
        return true;
    default:
        return true;   // a double click, a key or a drop ends the capture
    }
}

// Many changes while hidden cost a single drawing this way, done when the label next paints.
void HDRPositionPicker::updateImage()
{
    if (!isVisible()) {
        m_bImageStale = true;
        return;
    }
    drawImage();
}

void HDRPositionPicker::drawImage()
{
    m_bImageStale = false;
    if (!m_pPicture || m_iMode == ePickGeometry)
        return;
    const int w = m_pPicture->width(), h = m_pPicture->height();
    SPickerDocument doc;
    // Relies on the order of the mode values: those after ePickSpline get no document picture.
    // Without one, the routine receives zero sizes and a null pointer.
    const bool picture = m_iMode <= ePickSpline && s_document && s_document(doc) && doc.preview
                         && doc.previewWidth > 0 && doc.previewHeight > 0;
    QImage image(w, h, QImage::Format_ARGB32);
    // Filled first: a picture the routine cannot draw shows the background, never
    // uninitialised memory.
    image.fill(QColor(46, 46, 46));
    MP_UI_calcPositionPicker(picture ? doc.previewWidth : 0, picture ? doc.previewHeight : 0,
                             picture ? doc.preview : nullptr, w, h, reinterpret_cast<ARGB32*>(image.bits()),
                             m_fValues, 11776, 11776, 11776, picture ? 0 : 1, picture ? 1 : 0, m_iMode == ePickPoint,
                             m_iMode == ePickLine, m_iMode == ePickTriangle, m_iMode == ePickSpline,
                             m_iMode == ePickColor, m_iPositionType, m_iCurveColor, m_iSplineCategory == 0);
    // The ring has the radius of the catch area in onMouseMove, and the curve's y is flipped here
    // in the same way.
    if (m_iHoverPoint >= 0 && m_iHoverPoint < pointCount()) {
        // The grabbed point stands out while it is dragged.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = m_iHoverPoint;
        const float y = m_iMode == ePickSpline ? 1.0f - m_fValues[2 * n + 1] : m_fValues[2 * n + 1];
        p.setPen(QPen(QColor(255, 220, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(m_fValues[2 * n] * w, y * h), 6, 6);
    }
    m_pPicture->setPixmap(QPixmap::fromImage(image));
}
