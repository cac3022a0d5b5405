/*
 * Runs a modal dialog that shows picture variants in a grid and returns the number of the chosen
 * one. browse() fills the slots and blocks in exec(); showEvent() resets the view and starts a
 * timer that calls calcView() for each frame. Wheel, drag and the zoom and move shortcuts change
 * target values, and calcView() lets the current ones glide towards them, draws the grid and finds
 * the variant under the mouse. A double click takes that variant into m_iSelected, which browse()
 * returns. The pictures are not copied, so the caller has to keep them until then.
 */
#include "gui/tools/algorithm_browser.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/global_state.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A colour of the active style, given as six hexadecimal digits; the fallback when
// the text does not parse.
QColor StyleColor(const QString& placeholder, const QColor& fallback)
{
    bool ok = false;
    // Text such as 2e2e2e becomes 0xff2e2e2e, fully opaque. An empty text or a leading # does not
    // parse and leads to the fallback.
    const uint value = GUI::ResolveStyleSheet(placeholder).trimmed().toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(0xff000000u | value)) : fallback;
}

} // namespace

algorithmviewQScrollArea::algorithmviewQScrollArea(QWidget* parent) : GUI::CAnimatedViewArea(parent) {}
algorithmviewQScrollArea::~algorithmviewQScrollArea() = default;
algorithmviewQLabel::algorithmviewQLabel(QWidget* parent) : GUI::CAnimatedViewLabel(parent) {}
algorithmviewQLabel::~algorithmviewQLabel() = default;

void HDRAlgorithmBrowser::GridFor(int count, int& columns, int& rows)
{
    // Each row holds capacity, columns and rows. The first one large enough wins, so the
    // capacities have to stay ascending: 13 variants take 5 x 3 and leave two cells empty, and 0
    // takes 3 x 2.
    static const int table[][3] = {
        {6, 3, 2},   {8, 4, 2},   {12, 4, 3},  {15, 5, 3},  {24, 6, 4},  {30, 6, 5},
        {40, 8, 5},  {45, 9, 5},  {54, 9, 6},  {60, 10, 6}, {66, 11, 6}, {72, 12, 6},
        {84, 12, 7}, {98, 14, 7}, {180, 20, 9},
    };
    for (const auto& row : table)
        if (count <= row[0]) {
            columns = row[1];
            rows = row[2];
            return;
        }
    // Above 180 the grid has 25 x 12 = 300 cells; calcView() draws no variant beyond them.
    columns = 25;
    rows = 12;
}

QSize HDRAlgorithmBrowser::ViewSize(int sw, int sh)
{
    // The factor in hundredths, so that its steps of 0.05 are exact.
    int f = 85;
    // The height is half the width, since f / 200 is half of f / 100. 64 bits keep the product
    // from overflowing before the division.
    const auto size = [&] { return QSize(int(int64_t(sw) * f / 100), int(int64_t(sw) * f / 200)); };
    QSize s = size();
    // Shrinks until the height is below sh: a 1280 x 500 screen goes through heights 544, 512 and
    // 480 and ends with 960 x 480 at f = 75. The second condition stops at f = 10 even if the
    // height is still too large.
    while (s.height() >= sh && f - 5 > 5) {
        f -= 5;
        s = size();
    }
    return s;
}

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent) : HDRInfoDialog(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1600, 1000);
    const QSize view = ViewSize(screenSize.width(), screenSize.height());
    m_iViewWidth = view.width();
    m_iViewHeight = view.height();
    setWindowTitle(tr("Varianten-Browser"));

    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pViewArea = new algorithmviewQScrollArea(this);
    m_pViewArea->setAlignment(Qt::AlignCenter);
    m_pViewArea->setCursor(g_CursorOpenHand);
    // Zoom and position are drawn into a frame of fixed size, so there is nothing for scroll bars
    // to move.
    m_pViewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    // With tracking on, moves arrive without a button held; calcView() needs the position to mark
    // the variant under the mouse.
    m_pViewArea->setMouseTracking(true);
    m_pViewArea->setFrameShape(QFrame::NoFrame);
    m_pViewLabel = new algorithmviewQLabel;
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewLabel->setMouseTracking(true);
    // setWidget() takes ownership of the label, which was created without a parent.
    m_pViewArea->setWidget(m_pViewLabel);
    column->addWidget(m_pViewArea);
    setScrollingPart(m_pViewArea);

    auto* buttons = new QHBoxLayout;
    m_pExitButton = new QPushButton(tr("Browser schließen"), this);
    m_pExitButton->setFixedSize(std::max(106, m_pExitButton->sizeHint().width()), 34);
    m_pExitButton->setToolTip(GUI::ToolTipText(tr("tooltip VariantenBrowser schließen")));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::exitClicked);
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(buttons);

    connect(m_pViewArea, &GUI::CAnimatedViewArea::doubleClick, this, &HDRAlgorithmBrowser::doubleClick);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::wheelZoom, this, &HDRAlgorithmBrowser::wheelZoom);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::cursorDrag, this, &HDRAlgorithmBrowser::cursorDrag);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::mousePressed, this, &HDRAlgorithmBrowser::mousePressed);
}

HDRAlgorithmBrowser::~HDRAlgorithmBrowser() = default;

void HDRAlgorithmBrowser::setVariant(const unsigned char* picture, int n, int width, int height)
{
    // The unsigned comparison turns away negative numbers too, as they become very large; 0 to
    // kSlots - 1 are valid.
    if (unsigned(n) > unsigned(kSlots - 1))
        return;
    if (!picture || width <= 0 || height <= 0) {
        m_apVariantImage[n] = nullptr;
        return;
    }
    // Just the pointer is stored. calcView() reads width * 3 bytes per row from it while the
    // dialog runs, so rows must have no padding.
    m_apVariantImage[n] = picture;
    m_aiVariantWidth[n] = width;
    m_aiVariantHeight[n] = height;
    // Start value for the growth in calcView(): the picture begins at a twentieth of its size.
    m_afVariantFade[n] = 0.05f;
}

void HDRAlgorithmBrowser::abort()
{
    // reject() ends the exec() in browse(), which then returns kAborted instead of a variant.
    m_iSelected = kAborted;
    reject();
}

void HDRAlgorithmBrowser::initShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut)
{
    // Earlier shortcuts are deleted here, so a repeated call leaves no key bound twice. Whoever
    // creates them must not delete them as well.
    for (QShortcut* shortcut : m_apShortcuts)
        delete shortcut;
    m_apShortcuts.clear();
    if (!createShortcut)
        return;
    const std::pair<const char*, void (HDRAlgorithmBrowser::*)()> keys[] = {
        {"zoomIn", &HDRAlgorithmBrowser::shortcutZoomIn},       {"zoomOut", &HDRAlgorithmBrowser::shortcutZoomOut},
        {"moveLeft", &HDRAlgorithmBrowser::shortcutMoveLeft},   {"moveRight", &HDRAlgorithmBrowser::shortcutMoveRight},
        {"moveUp", &HDRAlgorithmBrowser::shortcutMoveUp},       {"moveDown", &HDRAlgorithmBrowser::shortcutMoveDown},
        {"toStart", &HDRAlgorithmBrowser::shortcutToStart},     {"toCenter", &HDRAlgorithmBrowser::shortcutToCenter},
        {"select", &HDRAlgorithmBrowser::shortcutSelect},
    };
    for (const auto& [key, slot] : keys) {
        QShortcut* shortcut = createShortcut(this, QLatin1String(key));
        // A null result leaves that one command without a key; the others are still connected.
        if (!shortcut)
            continue;
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
        m_apShortcuts.push_back(shortcut);
    }
}

int HDRAlgorithmBrowser::browse(const std::vector<SVariantPicture>& variants, const QStringList& captions)
{
    const int count = int(std::min<size_t>(variants.size(), kSlots));
    for (int n = 0; n < count; ++n)
        setVariant(variants[size_t(n)].picture, n, variants[size_t(n)].width, variants[size_t(n)].height);
    // Count and captions have to stand before exec(), because showEvent() hands calcView() to the
    // calibration. Slots left over from a longer earlier list are ignored, as calcView() checks
    // against the count.
    m_iVariantCount = count;
    m_slVariantNames = captions;
    // Every shown variant has a caption, empty when the caller gave fewer.
    while (m_slVariantNames.size() < count)
        m_slVariantNames << QString();
    exec();
    // The dialog's own result code is not used; the answer is in m_iSelected, which showEvent()
    // presets to kClosed.
    return m_iSelected;
}

int OpenVariantBrowser(QWidget* browser, const std::vector<SVariantPicture>& variants, const QStringList& captions)
{
    // A null pointer or another kind of widget is answered like an abort.
    auto* dialog = qobject_cast<HDRAlgorithmBrowser*>(browser);
    return dialog ? dialog->browse(variants, captions) : HDRAlgorithmBrowser::kAborted;
}

// ---------------------------------------------------------------- slots

void HDRAlgorithmBrowser::exitClicked() { close(); }

void HDRAlgorithmBrowser::doubleClick()
{
    // m_iHovered comes from the last drawn frame. With no variant under the mouse it is -1 and the
    // dialog stays open.
    m_iSelected = m_iHovered;
    if (m_iSelected >= 0)
        close();
}

void HDRAlgorithmBrowser::shortcutSelect() { doubleClick(); }

void HDRAlgorithmBrowser::wheelZoom(qint32 delta)
{
    // A delta of 120 at a frame period of 16 ms adds 0.192. The inner max keeps the upper bound
    // from falling below 1, where std::clamp would be undefined; m_fMaxZoom can do so when a
    // picture is smaller than its cell.
    m_fTargetZoom = std::clamp(m_fTargetZoom + m_fFramePeriod * float(delta) * 0.0001f, 1.0f, std::max(1.0f, m_fMaxZoom));
}

void HDRAlgorithmBrowser::cursorDrag(qint32 dx, qint32 dy)
{
    // Pixels become shares of the whole grid: at zoom 2, 100 pixels in a view 1000 wide are 0.05.
    // The margin is half a cell, so the view's centre goes no further than the middle of an
    // outermost cell.
    m_fTargetX = std::clamp(m_fTargetX - float(dx) / float(m_iViewWidth) / m_fZoom, m_fMarginX, 1.0f - m_fMarginX);
    m_fTargetY = std::clamp(m_fTargetY - float(dy) / float(m_iViewHeight) / m_fZoom, m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::mousePressed(qint32, qint32) {}

void HDRAlgorithmBrowser::shortcutZoomIn()
{
    // Half the zoom range per press: with m_fMaxZoom at 2.2 the target goes from 1 to 1.6 to 2.2.
    m_fTargetZoom = std::clamp(m_fTargetZoom + (m_fMaxZoom - 1.0f) * 0.5f, 1.0f, std::max(1.0f, m_fMaxZoom));
}

void HDRAlgorithmBrowser::shortcutZoomOut()
{
    m_fTargetZoom = std::clamp(m_fTargetZoom - (m_fMaxZoom - 1.0f) * 0.5f, 1.0f, std::max(1.0f, m_fMaxZoom));
}

void HDRAlgorithmBrowser::shortcutMoveLeft()
{
    // One column per press. calcView() works with 1 - m_fX, so a larger value brings columns
    // further left to the middle; with 4 columns the step is 0.25 within 0.125 to 0.875.
    m_fTargetX = std::clamp(m_fTargetX + 1.0f / float(std::max(1, m_iColumns)), m_fMarginX, 1.0f - m_fMarginX);
}

void HDRAlgorithmBrowser::shortcutMoveRight()
{
    m_fTargetX = std::clamp(m_fTargetX - 1.0f / float(std::max(1, m_iColumns)), m_fMarginX, 1.0f - m_fMarginX);
}

void HDRAlgorithmBrowser::shortcutMoveUp()
{
    // As with the columns, a larger value leads to rows further up.
    m_fTargetY = std::clamp(m_fTargetY + 1.0f / float(std::max(1, m_iRows)), m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::shortcutMoveDown()
{
    m_fTargetY = std::clamp(m_fTargetY - 1.0f / float(std::max(1, m_iRows)), m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::shortcutToStart()
{
    m_fTargetZoom = 1.0f;
    m_fTargetX = m_fTargetY = 0.5f;
}

void HDRAlgorithmBrowser::shortcutToCenter() { m_fTargetX = m_fTargetY = 0.5f; }

void HDRAlgorithmBrowser::done(int result)
{
    // Accepting, rejecting and closing the open dialog all pass through here, so no timer frame is
    // drawn after its end. The pointer is cleared because showEvent() deletes it again.
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(result);
}

// ---------------------------------------------------------------- one frame

void HDRAlgorithmBrowser::calcView()
{
    const double start = MP_GetTicks();
    const int W = m_iViewWidth, H = m_iViewHeight;
    void* buffer = MP_UI_GetTempBuffer(uint64_t(W) * uint64_t(H) * 4);
    const float p = m_fFramePeriod;
    // Each frame covers a share of the remaining way: at a period of 16 ms, 8 % for the zoom and
    // 12.8 % for the position. The period as a factor keeps the speed about the same whether
    // frames are fast or slow.
    m_fZoom += (m_fTargetZoom - m_fZoom) * p * 0.005f;
    m_fX += (m_fTargetX - m_fX) * p * 0.008f;
    m_fY += (m_fTargetY - m_fY) * p * 0.008f;

    if (buffer && W > 0 && H > 0) {
        QImage frame(static_cast<uchar*>(buffer), W, H, W * 4, QImage::Format_RGB32);
        const QColor background = StyleColor(QStringLiteral("STYLE_BACKGROUND+1"), QColor(46, 46, 46));
        const QColor border = StyleColor(QStringLiteral("STYLE_BORDERCOLOR"), QColor(46, 46, 46));
        frame.fill(background);

        GridFor(m_iVariantCount, m_iColumns, m_iRows);
        m_fMarginX = 0.5f / float(std::max(1, m_iColumns));
        m_fMarginY = 0.5f / float(std::max(1, m_iRows));
        int hovered = -1;
        const QPoint mouse = m_pViewArea->m_currentPosition;
        const int cells = m_iColumns * m_iRows;
        // The drawn size of the last usable variant; before the first one a cell's
        // share of the view at the present zoom.
        int dw = int(float(W) / float(m_iColumns) * 0.9f * m_fZoom);
        int dh = int(float(H) / float(m_iRows) * 0.9f * m_fZoom);

        QPainter painter(&frame);
        for (int n = 0; n < cells; ++n) {
            const int c = n % m_iColumns, r = n / m_iColumns;
            // Centre of the cell in view pixels. In a view 1600 wide with 4 columns, column 0 has
            // its middle at 0.125; with m_fX at 0.5 that gives 200 at zoom 1 and -400, outside the
            // view, at zoom 2.
            const float X = float(W) * (0.5f + ((float(c) + 0.5f) / float(m_iColumns) - (1.0f - m_fX)) * m_fZoom);
            const float Y = float(H) * (0.5f + ((float(r) + 0.5f) / float(m_iRows) - (1.0f - m_fY)) * m_fZoom);
            const bool usable = n < m_iVariantCount && m_apVariantImage[n] && m_aiVariantWidth[n] > 0 &&
                                m_aiVariantHeight[n] > 0;
            if (!usable) {
                const QRect box(int(X - float(dw) / 2.0f), int(Y - float(dh) / 2.0f), dw, dh);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setOpacity(0.1);
                painter.fillRect(box, Qt::black);
                painter.setOpacity(1.0);
                painter.setPen(border);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                continue;
            }
            const int pw = m_aiVariantWidth[n], ph = m_aiVariantHeight[n];
            // s fits the picture into its cell with the aspect ratio kept. A 2000 x 1000 picture
            // in a 400 x 400 cell has s = 0.2 and is drawn 380 x 190 at zoom 1 once grown.
            // m_fMaxZoom, here 5.26, is the zoom at which 0.95 * s * zoom reaches 1, one view
            // pixel per picture pixel.
            const float s = std::min(float(W / m_iColumns) / float(pw), float(H / m_iRows) / float(ph));
            m_fMaxZoom = 1.0f / s / 0.95f;
            float scale = std::clamp(0.95f * s * m_fZoom, 0.0f, 1.0f);
            const float share = float(m_iVariantCount - n) / float(m_iVariantCount);
            // Pictures grow into place, the earlier ones faster: of 8 variants the last has share
            // 0.125 and grows at about 0.66 of the first one's speed. usable guarantees n <
            // m_iVariantCount, so the share is above 0 and its divisor is not 0.
            m_afVariantFade[n] = std::clamp(m_afVariantFade[n] + p * 0.002f * std::pow(share, 0.2f), 0.05f, 1.0f);
            scale *= m_afVariantFade[n];
            dw = int(float(pw) * scale);
            dh = int(float(ph) * scale);
            const int left = int(X - float(dw) / 2.0f), top = int(Y - float(dh) / 2.0f);
            if (left <= mouse.x() && mouse.x() < int(X + float(dw) / 2.0f) && top <= mouse.y() &&
                mouse.y() < int(Y + float(dh) / 2.0f))
                hovered = n;
            // Skipped only now, so that variants outside the view keep growing and still set dw,
            // dh and m_fMaxZoom.
            if (left + dw < 0 || left > W || top + dh < 0 || top > H)
                continue;
            const QImage picture(m_apVariantImage[n], pw, ph, pw * 3, QImage::Format_RGB888);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setOpacity(1.0);
            painter.drawImage(QRect(left, top, dw, dh), picture);
            if (hovered == n) {
                painter.setOpacity(0.5);
                painter.setPen(Qt::white);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRect(left, top, dw, dh));
            }
            const bool hot = hovered == n;
            // The caption is drawn half transparent unless hovered, so it has to blend with the
            // picture below it.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QFont font(QStringLiteral("Arial"));
            // The size follows the drawn width up to a cap: 1600 / 240 + 380 / 70 gives 12. The
            // higher cap for the hovered variant shows only when dw is above 840. setPointSize()
            // needs a value above 0.
            font.setPointSize(std::max(1, int(float(W) / 240.0f + std::min(hot ? 14.0f : 12.0f, float(dw) / 70.0f))));
            painter.setFont(font);
            painter.setOpacity(hot ? 1.0 : 0.5);
            // The box is centred on the picture horizontally and lies just below its top edge, at
            // 45 % of the height above the middle. It is 0.8 of the view wide, so long captions
            // may reach past their cell.
            const QRect box(int(X) - int(0.4f * float(W)), int(Y - 0.45f * float(dh)) - int(0.05f * float(H)),
                            int(0.8f * float(W)), int(0.1f * float(H)));
            const QString caption = n < m_slVariantNames.size() ? m_slVariantNames[n] : QString();
            // A dark copy two pixels down and right keeps the white text legible on bright
            // pictures.
            painter.setPen(QColor(16, 16, 16));
            painter.drawText(box.translated(2, 2), Qt::AlignCenter, caption);
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, caption);
        }
        // The painter has to let go of the frame before the frame is turned into a pixmap.
        painter.end();
        m_iHovered = hovered;
        CThreadSafePixmap request(&frame);
        if (!request.pixmap.isNull())
            m_pViewLabel->setPixmap(request.pixmap);
    }
    // Set even when nothing was drawn, because the calibration in showEvent() reads it after each
    // call.
    m_pViewLabel->m_fRenderTime = float(MP_GetElapsedMs(start));
}

void HDRAlgorithmBrowser::showEvent(QShowEvent* event)
{
    m_iHovered = -1;
    // Holds until calcView() has met a usable picture and works out the real limit.
    m_fMaxZoom = 2.2f;
    m_iSelected = kClosed;
    // Current and target values start equal, so the view does not glide in from where the last run
    // ended.
    m_fTargetZoom = m_fZoom = 1.0f;
    m_fTargetX = m_fX = 0.5f;
    m_fTargetY = m_fY = 0.5f;
    // Comes after the resets, since the callback draws with these values. It returns the
    // milliseconds one frame took, from which the period is found.
    m_fFramePeriod = GUI::CalibrateFramePeriod([this] {
        calcView();
        return m_pViewLabel->m_fRenderTime;
    });
    // Covers a show that had no done() before it; otherwise two timers would drive calcView().
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRAlgorithmBrowser::calcView);
    m_pTimer->start(int(m_fFramePeriod));
    HDRInfoDialog::showEvent(event);
}
