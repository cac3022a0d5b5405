/*
 * A pick on the colour field travels as two fractions from the label's signal into
 * styleColorSelected, which remembers it and lets updatePicker redraw the field and the swatch and
 * derive the pending colour. The round box changes only its pending flag, while the bright box
 * repeats the last pick in the other range. Only confirmClicked copies the pending pair into the
 * confirmed one, so closing in another way leaves the confirmed values as they were. setStyle
 * belongs before the window is shown, because showEvent works out the pick position from m_iColor.
 */
#include "gui/tools/style_select_window.h"

#include "engine/core/mp_display_pictures.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// 76 x 34 as the other dialogs' buttons, wider only when the style's font needs it, so
// no translation is cut.
void FitButton(QPushButton* button)
{
    // The size hint depends on the text, so the button needs its caption before this call. A hint
    // of 60 gives a width of 76 and a hint of 112 gives 112; minimum and maximum are then equal,
    // which fixes the width.
    button->setFixedHeight(34);
    button->setMinimumWidth(std::max(76, button->sizeHint().width()));
    button->setMaximumWidth(button->minimumWidth());
}

} // namespace

// ---------------------------------------------------------------- HDRStyleColorLabel

HDRStyleColorLabel::HDRStyleColorLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(false); }

HDRStyleColorLabel::~HDRStyleColorLabel() = default;

void HDRStyleColorLabel::report(const QPointF& position)
{
    // During a drag the pointer can leave the label while Qt still delivers its moves here, so the
    // fractions may fall outside 0 to 1 until the clamp below. At x = -20 on a 350 pixel wide
    // label the fraction is about -0.057 and 0.001 is sent. A label without width or height counts
    // as 0, which avoids the division.
    const float x = width() > 0 ? float(position.x()) / float(width()) : 0.0f;
    const float y = height() > 0 ? float(position.y()) / float(height()) : 0.0f;
    emit valueSelected(std::clamp(x, 0.001f, 0.999f), std::clamp(y, 0.001f, 0.999f));
}

void HDRStyleColorLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    report(event->position());
}

// Mouse tracking is off, so moves arrive only while a button is held and a drag picks
// continuously.
void HDRStyleColorLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    report(event->position());
}

// ---------------------------------------------------------------- HDRStyleSelectWindow

HDRStyleSelectWindow::HDRStyleSelectWindow(QWidget* parent)
    : HDRInfoDialog(parent), m_field(size_t(kFieldWidth) * kFieldHeight)
{
    setWindowTitle(tr("Interface Stil anpassen"));
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    auto* group = new QGroupBox(tr("Stil anpassen"), this);
    group->setFixedWidth(550);
    auto* groupLayout = new QVBoxLayout(group);
    const QString frame = "QLabel { border-style: solid; border-width: 1px; border-color: black; }";

    auto* colours = new QHBoxLayout;
    m_pColorField = new HDRStyleColorLabel(group);
    m_pColorField->setFixedSize(kFieldWidth, kFieldHeight);
    m_pColorField->setScaledContents(true);
    m_pColorField->setStyleSheet(frame);
    m_pColorField->setToolTip(GUI::ToolTipText(tr("Tooltip ColorSelectLabel")));
    // Only the field is connected; the swatch has the same type, but nothing listens to its picks.
    connect(m_pColorField, &HDRStyleColorLabel::valueSelected, this, &HDRStyleSelectWindow::styleColorSelected);
    m_pSwatch = new HDRStyleColorLabel(group);
    m_pSwatch->setFixedSize(150, 150);
    m_pSwatch->setScaledContents(true);
    m_pSwatch->setStyleSheet(frame);
    m_pSwatch->setToolTip(GUI::ToolTipText(tr("Tooltip ColorLabel")));
    colours->addWidget(m_pColorField, 0, Qt::AlignLeft | Qt::AlignVCenter);
    colours->addWidget(m_pSwatch, 0, Qt::AlignRight | Qt::AlignVCenter);
    groupLayout->addLayout(colours);

    auto* switches = new QHBoxLayout;
    m_pBrightCheckBox = new QCheckBox(tr("helles Design"), group);
    m_pBrightCheckBox->setChecked(true);
    m_pBrightCheckBox->setToolTip(GUI::ToolTipText(tr("Tooltip helles Design")));
    // clicked comes from the user alone, not from setChecked, so showEvent can set the box without
    // starting an extra redraw.
    connect(m_pBrightCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::brightCheckBoxClicked);
    m_pRoundCheckBox = new QCheckBox(tr("rundes Design"), group);
    m_pRoundCheckBox->setChecked(true);
    m_pRoundCheckBox->setToolTip(GUI::ToolTipText(tr("Tooltip rundes Design")));
    connect(m_pRoundCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::borderCheckBoxClicked);
    switches->addWidget(m_pBrightCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    switches->addWidget(m_pRoundCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    groupLayout->addLayout(switches);
    column->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pConfirmButton = new QPushButton(tr("Übernehmen"), this);
    FitButton(m_pConfirmButton);
    m_pConfirmButton->setToolTip(GUI::ToolTipText(tr("tooltip Übernehmen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::confirmClicked);
    m_pDiscardButton = new QPushButton(tr("Verwerfen"), this);
    FitButton(m_pDiscardButton);
    m_pDiscardButton->setToolTip(GUI::ToolTipText(tr("tooltip Verwerfen")));
    connect(m_pDiscardButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::discardClicked);
    buttons->addWidget(m_pConfirmButton, 0, Qt::AlignRight | Qt::AlignBottom);
    buttons->addWidget(m_pDiscardButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(buttons);
}

HDRStyleSelectWindow::~HDRStyleSelectWindow() = default;

// Overwriting the pending pair as well drops edits left over from an earlier run that ended
// without confirmation. The bright box is not touched here, since showEvent derives it from the
// colour.
void HDRStyleSelectWindow::setStyle(int color, bool round)
{
    m_iColor = m_iPendingColor = color;
    m_bRound = m_bPendingRound = round;
    m_pRoundCheckBox->setChecked(round);
}

void HDRStyleSelectWindow::updatePicker(float x, float y)
{
    // One call fills m_field with the pixels to show and answers the colour for the pick. The
    // stride is given in pixels here, while the QImage below needs it in bytes: 350 * 4 = 1400.
    m_iPendingColor = MP_UI_calcStylePicker(reinterpret_cast<ARGB32*>(m_field.data()), kFieldWidth, kFieldHeight,
                                            kFieldWidth, x, y, m_pBrightCheckBox->isChecked() ? 1 : 0);
    // The image only wraps m_field and copies nothing, so the buffer must stay unchanged until the
    // pixmap is made.
    const QImage field(reinterpret_cast<const uchar*>(m_field.data()), kFieldWidth, kFieldHeight, kFieldWidth * 4,
                       QImage::Format_ARGB32);
    CThreadSafePixmap fieldPixmap(&field);
    m_pColorField->setPixmap(fieldPixmap.pixmap);
    QImage swatch(150, 150, QImage::Format_ARGB32);
    // The alpha byte is forced to opaque for the swatch only: 0x00336699 is filled as 0xFF336699,
    // while m_iPendingColor keeps its own bits.
    swatch.fill(QColor::fromRgba(QRgb(unsigned(m_iPendingColor) | 0xFF000000u)));
    CThreadSafePixmap swatchPixmap(&swatch);
    m_pSwatch->setPixmap(swatchPixmap.pixmap);
}

void HDRStyleSelectWindow::styleColorSelected(float x, float y)
{
    // The pick is kept so that brightCheckBoxClicked can evaluate the same place again.
    m_fPickX = x;
    m_fPickY = y;
    updatePicker(x, y);
}

void HDRStyleSelectWindow::brightCheckBoxClicked() { updatePicker(m_fPickX, m_fPickY); }

void HDRStyleSelectWindow::borderCheckBoxClicked() { m_bPendingRound = m_pRoundCheckBox->isChecked(); }

void HDRStyleSelectWindow::discardClicked() { close(); }

void HDRStyleSelectWindow::confirmClicked()
{
    m_iColor = m_iPendingColor;
    m_bRound = m_bPendingRound;
    close();
}

void HDRStyleSelectWindow::showEvent(QShowEvent* event)
{
    const int r = (m_iColor >> 16) & 0xFF, g = (m_iColor >> 8) & 0xFF, b = m_iColor & 0xFF;
    // The threshold lies at half of the largest sum, 765: 0x808080 adds up to 384 and counts as
    // bright, 0x7F7F7F adds up to 381 and does not. The box has to be set first, because the
    // position search and updatePicker both read it.
    m_pBrightCheckBox->setChecked(r + g + b > 383);
    MP_UI_FindStylePickerPosition(400, 100, m_iColor, m_pBrightCheckBox->isChecked() ? 1 : 0, &m_fPickX, &m_fPickY);
    updatePicker(m_fPickX, m_fPickY);
    HDRInfoDialog::showEvent(event);
}
