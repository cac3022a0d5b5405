#include "gui/postprocessing/position_picker.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {
const char* const kGradationKeys[12] = {
    "eSplGradation custom",        "eSplGradation linear",     "eSplGradation over exposed",
    "eSplGradation under exposed", "eSplGradation compress",   "eSplGradation expand",
    "eSplGradation compress intense", "eSplGradation overexpand", "eSplGradation bright light",
    "eSplGradation deep shadow",   "eSplGradation Artwork",    "eSplGradation inverted"};
const char* const kEffectKeys[12] = {
    "eSplEffect custom",  "eSplEffect flat",          "eSplEffect lights",         "eSplEffect midtones",
    "eSplEffect shadows", "eSplEffect extremes",      "eSplEffect constant low",   "eSplEffect cut extremes",
    "eSplEffect protect light", "eSplEffect protect shadow", "eSplEffect protect light&shadow",
    "eSplEffect centered"};
constexpr int kPictureWidth = 228;
} // namespace

HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

QPointF HDRPositionPickerLabel::relative(const QPointF& p) const
{
    return {p.x() / std::max(1, width()), p.y() / std::max(1, height())};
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

HDRPositionPicker::HDRPositionPicker(int mode, const QString& caption, QWidget* parent)
    : QWidget(parent), m_iMode(mode)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 2);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    m_pCaption = new QLabel(caption, this);
    m_pCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(m_pCaption);
    top->addStretch(1);
    if (mode == ePickSpline) {
        m_pGradationCombo = new QComboBox(this);
        m_pEffectCombo = new QComboBox(this);
        for (const char* key : kGradationKeys)
            m_pGradationCombo->addItem(tr(key));
        for (const char* key : kEffectKeys)
            m_pEffectCombo->addItem(tr(key));
        for (QComboBox* combo : {m_pGradationCombo, m_pEffectCombo}) {
            combo->setMaxVisibleItems(12);
            top->addWidget(combo);
            connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
        }
        m_pEffectCombo->hide();
    }
    layout->addLayout(top);
    m_pPicture = new HDRPositionPickerLabel(this);
    const int h = (mode == ePickColor || mode == ePickSpline) ? kPictureWidth : 174 * kPictureWidth / 233;
    m_pPicture->setFixedSize(kPictureWidth, h);
    layout->addWidget(m_pPicture);
    connect(m_pPicture, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::onMouseMove);
    connect(m_pPicture, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::onMouseDrag);
    connect(m_pPicture, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::onMousePress);
    connect(m_pPicture, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::onMouseRelease);
    if (mode == ePickColor) {
        m_fDefaults[0] = m_fDefaults[1] = 0.5f;
        m_fValues[0] = m_fValues[1] = 0.5f;
    }
    updateImage();
}

HDRPositionPicker::~HDRPositionPicker() = default;

QComboBox* HDRPositionPicker::presetCombo() const
{
    return m_iSplineCategory == 1 ? m_pEffectCombo : m_pGradationCombo;
}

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

void HDRPositionPicker::setValues(const float* values256)
{
    std::memcpy(m_fValues, values256, sizeof(m_fValues));
    updateImage();
}

void HDRPositionPicker::setDefaultPoint(float x, float y, int n)
{
    if (n < 0 || n >= 128)
        return;
    m_fDefaults[2 * n] = x;
    m_fDefaults[2 * n + 1] = y;
}

void HDRPositionPicker::setDefaultColorF(float r, float g, float b)
{
    MP_UI_FindWheelPosition(r, g, b, &m_fDefaults[0], &m_fDefaults[1]);
    m_fDefaults[2] = r;
    m_fDefaults[3] = g;
    m_fDefaults[4] = b;
}

void HDRPositionPicker::applyPreset(int category, int preset)
{
    const float* table = PP_SplinePreset(category, preset);
    if (!table)
        return;
    std::memset(m_fValues, 0, sizeof(m_fValues));
    std::memcpy(m_fValues, table, 12 * sizeof(float));
}

void HDRPositionPicker::setSplinePreset(int category, int preset)
{
    if (m_iMode == ePickSpline && (category == 0 || category == 1)) {
        QComboBox* active = category == 0 ? m_pGradationCombo : m_pEffectCombo;
        QComboBox* other = category == 0 ? m_pEffectCombo : m_pGradationCombo;
        other->hide();
        other->setEnabled(false);
        active->show();
        active->setEnabled(true);
        const QSignalBlocker block(active);
        active->setCurrentIndex(std::clamp(preset, 0, 11));
        applyPreset(category, preset);
    }
    m_iSplineCategory = category;
    m_iSplinePreset = preset;
    std::memcpy(m_fDefaults, m_fValues, sizeof(m_fValues));
    updateImage();
}

void HDRPositionPicker::resetToDefault()
{
    if (m_iMode == ePickSpline) {
        setSplinePreset(m_iSplineCategory, m_iSplinePreset);
        return;
    }
    std::memcpy(m_fValues, m_fDefaults, sizeof(m_fValues));
    updateImage();
}

void HDRPositionPicker::setPoint(float x, float y, int n)
{
    if (n < 0 || n >= 128)
        return;
    m_fValues[2 * n] = x;
    m_fValues[2 * n + 1] = y;
}

void HDRPositionPicker::setColorF(float r, float g, float b)
{
    m_fValues[2] = r;
    m_fValues[3] = g;
    m_fValues[4] = b;
    MP_UI_FindWheelPosition(r, g, b, &m_fValues[0], &m_fValues[1]);
    updateImage();
}

void HDRPositionPicker::constrainPoint(float& x, float& y, int n) const
{
    const float cx = m_fValues[2 * n], cy = m_fValues[2 * n + 1];
    auto refuseNear = [&](int other) {
        const float dx = x - m_fValues[2 * other], dy = y - m_fValues[2 * other + 1];
        if (std::sqrt(dx * dx + dy * dy) <= 0.05f) {
            x = cx;
            y = cy;
        }
    };
    switch (m_iMode) {
    case ePickColor: {
        const float dx = x - 0.5f, dy = y - 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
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
        if (n > 0 && m_fValues[2 * (n - 1)] + 0.05f > x)
            x = cx;
        if (n < 5 && x > m_fValues[2 * (n + 1)] - 0.05f)
            x = cx;
        if (n == 0)
            x = 0.0f;
        if (n == 5)
            x = 1.0f;
        break;
    default:
        break;
    }
}

void HDRPositionPicker::matchSplinePreset()
{
    if (m_iMode != ePickSpline)
        return;
    int found = 0;
    for (int p = 1; p <= 11 && !found; ++p) {
        const float* t = PP_SplinePreset(m_iSplineCategory, p);
        bool all = true;
        for (int i = 0; i < 256 && all; ++i) {
            const float tv = i < 12 ? t[i] : 0.0f;
            all = std::fabs(tv - m_fValues[i]) <= 0.05f + 1e-6f;
        }
        if (all)
            found = p;
    }
    QComboBox* combo = presetCombo();
    if (combo) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(found);
    }
    updateImage();
}

void HDRPositionPicker::onMouseMove(float rx, float ry)
{
    const int w = m_pPicture->width(), h = m_pPicture->height();
    const float dx = 6.0f / float(w), dy = 6.0f / float(h);
    m_iHoverPoint = -1;
    const int count = m_iMode == ePickGeometry ? 0 : pointCount();
    for (int n = 0; n < count; ++n) {
        const float px = m_fValues[2 * n];
        const float py = m_iMode == ePickSpline ? 1.0f - m_fValues[2 * n + 1] : m_fValues[2 * n + 1];
        if (px - dx < rx && rx < px + dx && py - dy < ry && ry < py + dy) {
            m_iHoverPoint = n;
            break;
        }
    }
    setCursor(m_iHoverPoint >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HDRPositionPicker::onMousePress(float rx, float ry)
{
    m_bMoved = false;
    onMouseMove(rx, ry);
}

void HDRPositionPicker::onMouseDrag(float rx, float ry)
{
    if (m_iHoverPoint < 0)
        return;
    const int n = m_iHoverPoint;
    const float oldX = m_fValues[2 * n], oldY = m_fValues[2 * n + 1];
    if (m_iMode == ePickSpline)
        ry = 1.0f - ry;
    float x = std::clamp(rx, 0.0f, 1.0f), y = std::clamp(ry, 0.0f, 1.0f);
    const bool moved = x != oldX || y != oldY;
    constrainPoint(x, y, n);
    setPoint(x, y, n);
    if (m_iMode == ePickColor) {
        float r, g, b;
        MP_UI_GetWheelColor(x, y, &r, &g, &b);
        m_fValues[2] = r;
        m_fValues[3] = g;
        m_fValues[4] = b;
    }
    if (m_iMode == ePickSpline && moved) {
        for (QComboBox* combo : {m_pGradationCombo, m_pEffectCombo}) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(0);
        }
    }
    m_bMoved = true;
    updateImage();
}

void HDRPositionPicker::onMouseRelease(float, float)
{
    if (m_iHoverPoint >= 0 || m_bMoved)
        emit valueUpdated();
    m_bMoved = false;
}

void HDRPositionPicker::comboBoxIndexChanged(int index)
{
    if (m_iMode != ePickSpline)
        return;
    if (sender() == m_pGradationCombo || sender() == m_pEffectCombo) {
        if (index == 0)
            return;
        applyPreset(sender() == m_pGradationCombo ? 0 : 1, index);
    }
    updateImage();
    emit valueUpdated();
}

void HDRPositionPicker::updateImage()
{
    if (!m_pPicture)
        return;
    const int w = m_pPicture->width(), h = m_pPicture->height();
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(46, 46, 46));
    if (m_iMode == ePickColor)
        MP_UI_calcColorWheel(reinterpret_cast<ARGB32*>(image.bits()), w, h, int(image.bytesPerLine() / 4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto at = [&](int n) {
        const float y = m_iMode == ePickSpline ? 1.0f - m_fValues[2 * n + 1] : m_fValues[2 * n + 1];
        return QPointF(m_fValues[2 * n] * w, y * h);
    };
    const QColor curveColors[4] = {QColor(230, 230, 230), QColor(240, 70, 70), QColor(70, 220, 70),
                                   QColor(90, 130, 255)};
    if (m_iMode == ePickSpline) {
        p.setPen(QPen(QColor(80, 80, 80), 1));
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(i * w / 4.0, 0), QPointF(i * w / 4.0, h));
            p.drawLine(QPointF(0, i * h / 4.0), QPointF(w, i * h / 4.0));
        }
        QPainterPath path(at(0));
        for (int n = 1; n < 6; ++n) {
            const QPointF a = at(n - 1), b = at(n);
            const double mx = (a.x() + b.x()) / 2;
            path.cubicTo(QPointF(mx, a.y()), QPointF(mx, b.y()), b);
        }
        p.setPen(QPen(curveColors[std::clamp(m_iCurveColor, 0, 3)], 2));
        p.drawPath(path);
    } else if (m_iMode == ePickLine) {
        p.setPen(QPen(QColor(255, 200, 60), 2));
        p.drawLine(at(0), at(1));
    } else if (m_iMode == ePickPoint) {
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
        p.drawLine(QPointF(at(0).x(), 0), QPointF(at(0).x(), h));
        p.drawLine(QPointF(0, at(0).y()), QPointF(w, at(0).y()));
    }
    const int count = m_iMode == ePickGeometry ? 0 : pointCount();
    for (int n = 0; n < count; ++n) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(n == m_iHoverPoint ? QColor(255, 220, 0) : QColor(250, 250, 250));
        p.drawEllipse(at(n), 5, 5);
    }
    p.end();
    m_pPicture->setPixmap(QPixmap::fromImage(image));
}
