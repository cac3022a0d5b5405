/*
 * Provides the shared behaviour of dialogs and docks: fitting a window to its screen, a help
 * panel, ready-made question and input boxes, and a scrolling dock. CScreenFit shrinks one chosen
 * part of a window until the whole fits, remembers the sizes it replaced and gives them back
 * before the next fit. HDRInfoDialog runs this when it is shown, when its help panel is toggled
 * and after it has grown. The message and input boxes are only moved onto the screen, not shrunk.
 * The help text comes from the info dock, which an activated HDRDockWidget fills.
 */
#include "gui/kit/dialog_bases.h"

#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

// ---------------------------------------------------------------- text browser

namespace Kit {

QTextBrowser::QTextBrowser(QWidget* parent) : ::QTextBrowser(parent)
{
    // The scroll bar has a context menu of its own, which the empty contextMenuEvent() below does
    // not stop.
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

QTextBrowser::~QTextBrowser() = default;

void QTextBrowser::contextMenuEvent(QContextMenuEvent*) {}

// ---------------------------------------------------------------- screen fit

void CScreenFit::setScrollingPart(QWidget* part)
{
    // Comes before the change of part, so that the old part does not keep its fitted limits.
    restoreGivenSizes();
    m_pPart = part;
}

void CScreenFit::restoreGivenSizes()
{
    if (!m_bFitted)
        return;
    m_bFitted = false;
    if (!m_pPart)
        return;
    // A size the dialog has set since the last fit is its own and stays.
    const QSize min = m_pPart->minimumSize();
    const QSize max = m_pPart->maximumSize();
    // Width and height are judged separately. If a fit narrowed 400..600 to 350..350 and the
    // dialog has since set the minimum to 380, the width no longer matches and stays, while an
    // untouched height still goes back.
    const bool width = min.width() == m_sizeFittedMin.width() && max.width() == m_sizeFittedMax.width();
    const bool height = min.height() == m_sizeFittedMin.height() && max.height() == m_sizeFittedMax.height();
    m_pPart->setMaximumSize(width ? m_sizeGivenMax.width() : max.width(), height ? m_sizeGivenMax.height() : max.height());
    m_pPart->setMinimumSize(width ? m_sizeGivenMin.width() : min.width(), height ? m_sizeGivenMin.height() : min.height());
}

namespace {

// Lays the window out at once after its part changed size: a part inside a group or
// panel otherwise reaches the window's layout only with the next posted layout
// request, and the window would be measured at its old size.
void layOutAt(QWidget* window, QWidget* part)
{
    // A null part skips this walk, and the window is only adjusted to its contents.
    for (QWidget* w = part; w && w != window; w = w->parentWidget())
        w->updateGeometry();
    window->adjustSize();
}

} // namespace

void CScreenFit::fitSize(QWidget* window, const QScreen* screen)
{
    // The window must be measured at its natural size. Otherwise a part shrunk for a small screen
    // would stay small on a larger one.
    restoreGivenSizes();
    layOutAt(window, m_pPart);
    if (!m_pPart || !screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    // The limit applies to the window with its frame: 1400 wide plus 1 on each side against 1280
    // available gives 122 too much.
    const int overWidth = window->width() + frame.left() + frame.right() - available.width();
    const int overHeight = window->height() + frame.top() + frame.bottom() - available.height();
    if (overWidth <= 0 && overHeight <= 0)
        return;
    m_sizeGivenMin = m_pPart->minimumSize();
    m_sizeGivenMax = m_pPart->maximumSize();
    // A widget without a size hint reports -1, which becomes 0 here.
    const QSize smallest = m_pPart->minimumSizeHint().expandedTo(QSize(0, 0));
    QSize fittedMin = m_sizeGivenMin;
    QSize fittedMax = m_sizeGivenMax;
    if (overWidth > 0) {
        // The part gives up the excess but does not go below its hint: 900 wide with 122 too much
        // becomes 778. The inner minimum keeps a part that is already narrower than its hint from
        // being widened. If the part cannot give enough, the window stays too large and
        // placeOnScreen() decides which edge is kept.
        const int w = std::max(std::min(smallest.width(), m_pPart->width()), m_pPart->width() - overWidth);
        fittedMin.setWidth(std::min(fittedMin.width(), w));
        fittedMax.setWidth(w);
    }
    if (overHeight > 0) {
        const int h = std::max(std::min(smallest.height(), m_pPart->height()), m_pPart->height() - overHeight);
        fittedMin.setHeight(std::min(fittedMin.height(), h));
        fittedMax.setHeight(h);
    }
    m_pPart->setMinimumSize(fittedMin);
    m_pPart->setMaximumSize(fittedMax);
    // Read back from the widget, because restoreGivenSizes() compares against what it really
    // holds.
    m_sizeFittedMin = m_pPart->minimumSize();
    m_sizeFittedMax = m_pPart->maximumSize();
    m_bFitted = true;
    layOutAt(window, m_pPart);
}

QScreen* CScreenFit::screenAt(const QWidget* window, QPoint centre)
{
    // Finds nothing when the point lies outside every screen, for example in a gap between two
    // monitors. The last fallback can be null as well, which fitSize() and placeOnScreen() accept.
    if (QScreen* screen = QGuiApplication::screenAt(centre))
        return screen;
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

QMargins CScreenFit::frameMargins(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    // The frame is known only once the native window exists. Before the first showing, the frame
    // of the nearest visible owner window serves as the estimate.
    if (const QWindow* handle = window->windowHandle(); handle && handle->handle()) {
        const QMargins own = handle->frameMargins();
        if (!own.isNull())
            return own;
    }
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget()) {
        const QWidget* top = w->window();
        if (top->isVisible() && top->windowHandle() && top->windowHandle()->handle())
            return top->windowHandle()->frameMargins();
        // Jumps to the top of this window, so the loop goes on with the window's own parent.
        w = top;
    }
    return {};
}

void CScreenFit::placeOnScreen(QWidget* window, const QScreen* screen)
{
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize outer(window->width() + frame.left() + frame.right(), window->height() + frame.top() + frame.bottom());
    const QPoint at = window->pos();
    // QRect::right() is the last column inside, hence the + 1: on a screen from 0 to 1919, a
    // window 500 wide at 1600 moves to 1420. The maximum is applied last, so a window larger than
    // the screen keeps its left and top edges visible.
    const int x = std::max(available.left(), std::min(at.x(), available.right() + 1 - outer.width()));
    const int y = std::max(available.top(), std::min(at.y(), available.bottom() + 1 - outer.height()));
    // An unneeded move() would still mark the window as moved, and QDialog would then no longer
    // centre it when it is shown.
    if (QPoint(x, y) != at)
        window->move(x, y);
}

} // namespace Kit

// ---------------------------------------------------------------- info dialog

HDRInfoDialog::HDRInfoDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog always takes exactly the size its contents need.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

HDRInfoDialog::~HDRInfoDialog() = default;

// Optional for a derived dialog; without the call m_pInfoButton stays unset and the help branches
// are skipped. The panel is appended to the horizontal main layout, so contents that belong to its
// left must be added first.
void HDRInfoDialog::createInfoPanel()
{
    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet("border: 2px solid black;");
    m_pMainLayout->addWidget(separator);

    m_pInfoLayout = new QVBoxLayout;
    m_pInfoLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMainLayout->addLayout(m_pInfoLayout);

    m_pInfoButton = new QPushButton(this);
    m_pInfoButton->setIcon(GUI::ThemeIcon("help"));
    m_pInfoButton->setFixedSize(34, 34);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(GUI::ToolTipText(tr("Informationen")));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    m_pInfoLayout->addWidget(m_pInfoButton);

    m_pInfoBrowser = new Kit::QTextBrowser(this);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pInfoLayout->addWidget(m_pInfoBrowser);

    // Only a dialog of the main window follows its show-info action.
    GUI::IMainWindow* main = GUI::MainWindow();
    if (main && parentWidget() && parentWidget() == main->widget())
        connect(this, &HDRInfoDialog::showInfo, this, [main](bool checked) { main->showInfoClickedExternal(checked); });
}

void HDRInfoDialog::infoButtonClicked()
{
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    // The help panel widens the dialog; it stays on its screen.
    fitToScreen(frameGeometry().center(), true);
}

void HDRInfoDialog::showEvent(QShowEvent* event)
{
    if (m_pInfoButton) {
        GUI::IMainWindow* main = GUI::MainWindow();
        const bool checked = main && main->isShowInfoChecked();
        // setChecked() does not emit clicked(), so taking over the main window's state does not
        // send showInfo() back to it.
        m_pInfoButton->setChecked(checked);
        HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance;
        m_pInfoBrowser->setHtml(dock ? dock->getText() : QString());
        m_pInfoBrowser->setVisible(checked);
        if (dock)
            dock->hide();
        adjustAndCenter(true);
    } else {
        // Only the size is fitted here. Placing the dialog now could move it and so prevent the
        // centring that follows.
        fitToScreen(frameGeometry().center(), false);
    }
    // The dialog's own showing centres a dialog that was not moved.
    QDialog::showEvent(event);
    // Corrects the position that QDialog has just chosen. With a help panel, adjustAndCenter() has
    // already done this.
    if (!m_pInfoButton)
        Kit::CScreenFit::placeOnScreen(this, Kit::CScreenFit::screenAt(this, frameGeometry().center()));
}

void HDRInfoDialog::done(int result)
{
    if (m_pInfoButton) {
        // Stored before the base class finishes the dialog, so the state is current when
        // finished() is emitted. The next dialog with a help panel reads it in showEvent().
        if (GUI::IMainWindow* main = GUI::MainWindow())
            main->setShowInfoChecked(m_pInfoButton->isChecked());
    }
    QDialog::done(result);
}

void HDRInfoDialog::adjustAndCenter(bool center)
{
    GUI::IMainWindow* main = center ? GUI::MainWindow() : nullptr;
    if (!main) {
        fitToScreen(frameGeometry().center(), center);
        return;
    }
    const QRect g = main->geometry();
    const QPoint c((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    // The fit comes first because it can change the size from which the centred position is
    // computed. Placing is left to the last step, after the move.
    fitToScreen(c, false);
    const QRect frame = frameGeometry();
    move(c.x() - frame.width() / 2, c.y() - frame.height() / 2);
    Kit::CScreenFit::placeOnScreen(this, Kit::CScreenFit::screenAt(this, c));
}

void HDRInfoDialog::fitToScreen(QPoint centre, bool place)
{
    const QScreen* screen = Kit::CScreenFit::screenAt(this, centre);
    // The fit gives the scrolling part its sizes back before it takes what does not
    // fit: that growth is its own.
    m_bFitting = true;
    m_screenFit.fitSize(this, screen);
    if (place)
        Kit::CScreenFit::placeOnScreen(this, screen);
    m_bFitting = false;
}

void HDRInfoDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The dialog grows by itself after it opened (a list, a box or a panel it shows)
    // and would reach past the screen's edge. Looked at once the change is laid out,
    // as the main window does: the scrolling part gives up what does not fit and the
    // frame is moved onto the screen. A size the user gives the dialog through the
    // window system stays the user's.
    const QSize grown = event->size().expandedTo(event->oldSize());
    // The size counts as grown if either side is longer: 400 x 300 to 380 x 340 does, 380 x 300
    // does not. The pending flag merges several changes into one fit.
    if (event->spontaneous() || grown == event->oldSize() || !isVisible() || m_bFitting || m_bFitPending)
        return;
    m_bFitPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that later growth can schedule a new fit. The dialog may have been
        // hidden since the timer was started, hence the check below.
        m_bFitPending = false;
        if (isVisible())
            fitToScreen(frameGeometry().center(), true);
    });
}

// ---------------------------------------------------------------- message box and input dialog

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
    : QMessageBox(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet("QPushButton{min-width:50px; min-height: 20px}");
    // An empty text makes a box with one button; setYesDefault() then does nothing and
    // isYesClicked() returns false.
    if (!yesText.isEmpty())
        m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    // The only button in the no role also answers Escape and the close button.
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    // Enter answers no unless setYesDefault() is called.
    setDefaultButton(m_pNoButton);
}

HDRMessageBox::~HDRMessageBox() = default;

void HDRMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    // QMessageBox settles its size in its own showEvent(), so the position can be checked only
    // afterwards.
    Kit::CScreenFit::placeOnScreen(this, Kit::CScreenFit::screenAt(this, frameGeometry().center()));
}

void HDRMessageBox::setYesDefault()
{
    if (m_pYesButton)
        setDefaultButton(m_pYesButton);
}

bool HDRMessageBox::isYesClicked() const
{
    return m_pYesButton != nullptr && clickedButton() == m_pYesButton;
}

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                               const QString& okText, const QString& cancelText)
    : QInputDialog(parent, Qt::WindowFlags())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    // The blanks widen the dialog.
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

HDRInputDialog::~HDRInputDialog() = default;

void HDRInputDialog::showEvent(QShowEvent* event)
{
    QInputDialog::showEvent(event);
    Kit::CScreenFit::placeOnScreen(this, Kit::CScreenFit::screenAt(this, frameGeometry().center()));
}

// ---------------------------------------------------------------- dock

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), m_strTitle(title)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Leaving out the closable feature means the dock's title bar offers no close button.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(282);
    m_pContent = new QWidget;
    // Relies on the fixed width set above, which takes effect at once: 282 - 10 = 272.
    m_pContent->setFixedWidth(width() - 10);
    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setWidget(m_pContent);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout = new QVBoxLayout(m_pContent);
    // The dock takes ownership of the scroll area, which already owns the content widget.
    setWidget(m_pScrollArea);
    setWindowTitle(title);
}

HDRDockWidget::~HDRDockWidget() = default;

void HDRDockWidget::setActive(bool active)
{
    if (!active) {
        // The plain title is kept in m_strTitle, so activating the dock twice does not add the
        // marks twice. Deactivating leaves the help text in the info dock.
        setWindowTitle(m_strTitle);
        return;
    }
    setWindowTitle(">> " + m_strTitle + " <<");
    QString text;
    getHelpText(text);
    if (HDRInfoDockWidget::s_pInstance)
        HDRInfoDockWidget::s_pInstance->setText(text);
}
