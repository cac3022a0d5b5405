/*
 * Lets the user pick a texture slot from a grid of rendered thumbnails in a modal dialog.
 * SelectTexture stores the range through Prepare, which also picks the grid, and then runs exec;
 * showEvent fills the buttons just before the dialog appears. A pressed button passes its slot to
 * OnTextureSelected, which replaces the preset result and ends exec. The fifty buttons are created
 * once and reused, so FillGrid has to clear what an earlier run left on them.
 */
#include "gui/tools/texture_selector.h"

#include "engine/core/mp_display_pictures.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Columns and rows are paired by index, and their products rise from 3 to 50. ChooseLayout relies
// on this order to find the tightest grid, and no entry may exceed kColumns or kRows, or FillGrid
// would index past the buttons.
const int kColumnsOf[CTextureSelector::kLayouts] = {3, 4, 6, 4, 5, 4, 5, 6, 7, 6, 7, 6, 8, 9, 8, 9, 10};
const int kRowsOf[CTextureSelector::kLayouts] = {1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 4, 4, 5, 5, 5};

QRect ScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed size keeps the layout calculation going.
    return screen ? screen->geometry() : QRect(0, 0, 1280, 720);
}

} // namespace

CTextureSelector::CTextureSelector(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addLayout(grid);
    m_pGroup = new QButtonGroup(this);
    m_pGroup->setExclusive(false);
    // Each button carries its texture slot (-1 while it shows none).
    connect(m_pGroup, &QButtonGroup::buttonPressed, this, [this](QAbstractButton* b) {
        const int slot = b->property("slot").toInt();
        if (slot >= 0)
            OnTextureSelected(slot);
    });
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* b = new QPushButton(this);
            m_apButtons[r * kColumns + c] = b;
            b->setProperty("slot", -1);
            m_pGroup->addButton(b);
            grid->addWidget(b, r, c);
        }
}

CTextureSelector::~CTextureSelector() = default;

// Each cell gives up 10 pixels for a margin of 5 on both sides, and the smaller direction sets the
// square thumbnail. For a = 960 and b = 540 the 3 x 1 grid has 310 and 530, so 310; the 10 x 5
// grid has 86 and 98, so 86. A grid with no room left becomes all zero and has capacity 0.
void CTextureSelector::CalcLayouts(int a, int b, STextureLayout* layouts)
{
    for (int i = 0; i < kLayouts; ++i) {
        STextureLayout& l = layouts[i];
        const int c = kColumnsOf[i], r = kRowsOf[i];
        const int sx = a / c - 10, sy = b / r - 10;
        if (sx > 0 && sy > 0)
            l = STextureLayout{c, r, std::min(sx, sy), 5};
        else
            l = STextureLayout{};
    }
}

// A count of 7 skips the grids for 3, 4 and 6 and answers index 3, which holds 8. More than 50
// slots end at the last grid, and those beyond its capacity get no button.
int CTextureSelector::ChooseLayout(const STextureLayout* layouts, int count)
{
    for (int i = 0; i < kLayouts; ++i)
        if (layouts[i].Capacity() >= count)
            return i;
    return kLayouts - 1;
}

bool CTextureSelector::Prepare(int minimum, int maximum, int value)
{
    const QRect screen = ScreenGeometry();
    m_iHalfWidth = screen.width() / 2;
    m_iHalfHeight = screen.height() / 2;
    CalcLayouts(m_iHalfWidth, m_iHalfHeight, m_aLayouts);
    m_iMin = minimum;
    m_iMax = maximum;
    m_iCount = maximum - minimum + 1;
    m_iValue = value;
    // The result starts as the current value, so closing the dialog without a choice changes
    // nothing for the caller.
    m_iResult = value;
    m_iLayout = ChooseLayout(m_aLayouts, m_iCount);
    // Negative bounds, a reversed range or a negative value keep the dialog from running. A range
    // of 0 to 11 counts 12 slots, because both ends belong to it.
    return minimum >= 0 && maximum >= 0 && m_iCount >= 1 && value >= 0;
}

int CTextureSelector::SelectTexture(QAbstractSlider* slider)
{
    if (!slider)
        return -1;
    return SelectTexture(slider->minimum(), slider->maximum(), slider->value());
}

int CTextureSelector::SelectTexture(int minimum, int maximum, int value)
{
    if (Prepare(minimum, maximum, value))
        exec();
    return m_iResult;
}

void CTextureSelector::OnTextureSelected(int id)
{
    m_iResult = id;
    accept();
}

void CTextureSelector::FillGrid()
{
    // All buttons are reset, not just those of the current grid, since the previous run may have
    // used a larger one.
    for (QPushButton* b : m_apButtons) {
        b->hide();
        b->setIcon(QIcon());
        b->setEnabled(false);
        b->setProperty("slot", -1);
    }
    const STextureLayout& l = m_aLayouts[m_iLayout];
    const int s = l.iSize, p = l.iMargin;
    if (s <= 0)
        return;
    // One buffer serves all thumbnails and is overwritten for each slot.
    m_aThumbnail.Resize(uint32_t(s) * uint32_t(s));
    int i = m_iMin;
    for (int j = 0; j < l.iRows; ++j)
        for (int k = 0; k < l.iColumns; ++k, ++i) {
            // The button array keeps its full stride of 10 in smaller grids: the first cell of the
            // second row is button 10, even when the grid has four columns.
            QPushButton* b = m_apButtons[j * kColumns + k];
            b->setFixedSize(s + 2 * p, s + 2 * p);
            b->setIconSize(QSize(s, s));
            b->show();
            // Cells past the range and slots without a preview stay visible but disabled and keep
            // slot -1. The range is tested first, so nothing is rendered beyond m_iMax.
            if (i > m_iMax
                || MP_UI_calcTexturePreview(s, s, reinterpret_cast<ARGB32*>(m_aThumbnail.Data()), unsigned(i)) != 1)
                continue;
            QImage image(reinterpret_cast<const uchar*>(m_aThumbnail.Data()), s, s, 4 * s, QImage::Format_ARGB32);
            if (i == m_iValue) {
                // The image was built on const data, so painting makes it detach into its own copy
                // and the frame never reaches m_aThumbnail.
                QPainter painter(&image);
                painter.setPen(Qt::red);
                // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle, so
                // ending at s - 2 marks the last pixel, s - 1.
                painter.drawRect(QRect(QPoint(0, 0), QPoint(s - 2, s - 2)));
                painter.drawRect(QRect(QPoint(1, 1), QPoint(s - 3, s - 3)));
                painter.setPen(QColor(0x2E, 0x2E, 0x2E));
                painter.drawRect(QRect(QPoint(2, 2), QPoint(s - 4, s - 4)));
            }
            const CThreadSafePixmap converted(&image);
            b->setIcon(QIcon(converted.pixmap));
            b->setEnabled(true);
            b->setProperty("slot", i);
        }
}

void CTextureSelector::showEvent(QShowEvent* event)
{
    if (m_iMin >= 0 && m_iMax >= 0 && m_iValue >= 0 && m_iCount >= 1) {
        FillGrid();
        // The new size must be known before the move, because centring uses width() and height().
        adjustSize();
        const QRect screen = ScreenGeometry();
        move(screen.center() - QPoint(width() / 2, height() / 2));
        setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}
