/*
 * Keeps a row of entries for undo points that lie on disk as numbered folders, and keeps widgets,
 * texts and folders in step. The entry lists run parallel: position i in each belongs to the same
 * entry and to undoFolder(i), so adding, deleting and clearing have to touch them together. Button
 * clicks find their entry by looking up sender() in the list of buttons. Saving and loading a
 * state go through the hooks in m_host, and m_bLoadingUndoPoint makes clear() spare the entries
 * meanwhile. m_iLastIndex bounds the size measurement, on which the title and the trimming of old
 * points rest.
 */
#include "gui/timeline/timeline_dock.h"

#include "platform/program_info.h"
#include "document/project_file.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/progress.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include <sys/stat.h>

namespace {

QString tip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Bytes of the regular files under a folder; links are not followed.
qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    // Hidden and system files are included because they take space too. Without FollowSymlinks the
    // iterator does not descend into linked folders, and isSymLink() below leaves out linked
    // files.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isSymLink())
            total += info.size();
    }
    return total;
}

} // namespace

// ---------------------------------------------------------------- dock

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(640);
    setFixedHeight(188);

    m_pEntryLayout = new QHBoxLayout;
    m_pEntryLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pEntryContainer = new QWidget(this);
    m_pEntryContainer->setLayout(m_pEntryLayout);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is shown even when the entries fit, so the height left for them inside the fixed 188
    // pixels does not change as entries come and go.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(m_pEntryContainer);
    setWidget(m_pScrollArea);

    for (auto* list : {&m_vecToolTips, &m_vecTitles})
        list->reserve(100);
    m_vecLabels.reserve(100);
    m_vecLoadButtons.reserve(100);
    m_vecDeleteButtons.reserve(100);
    m_vecGroupBoxes.reserve(100);
    m_iLastIndex = -1;
    // Stored first because updateTitle() builds on it; with no entries yet, the plain title is
    // set.
    m_strTitle = title;
    updateTitle();
    m_bLoadingUndoPoint = false;
}

HDRTimelineDockWidget::~HDRTimelineDockWidget() = default;

QString HDRTimelineDockWidget::undoFolder(int index) const
{
    // The number follows directly and no separator is added: entry 3 gets the user data path
    // followed by temp3.
    return Program::UserDataPath() + QStringLiteral("temp") + QString::number(index);
}

double HDRTimelineDockWidget::freeDiskSpace() const
{
    double total = -1.0, free = -1.0;
    // free is preset to -1, so it still reads as unknown if the call leaves it unwritten;
    // updateTitle() and the trimming both test for that.
    MP_UI_GetDiskFreeSpace(QFile::encodeName(Program::UserDataPath()).constData(), &total, &free);
    return free;
}

QString HDRTimelineDockWidget::hoverText(int index, const QString& title) const
{
    QString picture = undoFolder(index) + QStringLiteral("/undo.png");
    // PNG is preferred. The JPEG name is taken without a check, so with neither file present the
    // text names a missing picture.
    if (!QFileInfo::exists(picture))
        picture = undoFolder(index) + QStringLiteral("/undo.jpg");
    return QStringLiteral("<H3>") + title.toHtmlEscaped() + QStringLiteral("<br/>") + QStringLiteral("</H3>") +
           QStringLiteral("<img src = '") + picture.toHtmlEscaped() + QStringLiteral("'") + QStringLiteral(">");
}

void HDRTimelineDockWidget::addUndoPoint(const uint16_t* thumbnail, int width, int height, int index,
                                         const QString& title, bool updateTitleNow)
{
    auto* box = new QGroupBox(title, this);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    m_pEntryLayout->addWidget(box);
    m_vecGroupBoxes.append(box);

    auto* label = new HDRExposureLabel(this);
    boxLayout->addWidget(label);
    label->setFixedSize(160, 120);
    label->setSelected(false);

    QString hover;
    // Negative sizes count as 0, and the product is formed in 64 bits so that it cannot overflow
    // an int. With no pixels, or when the nothrow allocation fails, buffer stays null and the
    // entry appears without picture, hover text or hover signals.
    const qint64 pixels = qint64(std::max(width, 0)) * std::max(height, 0);
    std::unique_ptr<ARGB32[]> buffer(thumbnail && pixels > 0 ? new (std::nothrow) ARGB32[size_t(pixels)] : nullptr);
    if (buffer) {
        MP_UI_ConvertRGB48ToARGB32(width, height, thumbnail, buffer.get());
        // The image uses the buffer without copying it, at 4 bytes per pixel, so the buffer has to
        // stay alive until the scaled pixmap has been made.
        const QImage image(reinterpret_cast<const uchar*>(buffer.get()), width, height, 4 * width,
                           QImage::Format_ARGB32);
        CThreadSafePixmap pixmap(&image);
        label->setPixmap(pixmap.pixmap.scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        label->m_bClickLocked = true; // a thumbnail is chosen with its load button
        hover = hoverText(index, title);
        connect(label, &HDRExposureLabel::entered, this, &HDRTimelineDockWidget::labelEntered);
        connect(label, &HDRExposureLabel::left, this, &HDRTimelineDockWidget::labelLeft);
    }
    // Appended even without a thumbnail, because a gap in one list would shift the later entries
    // against the other lists.
    m_vecLabels.append(label);
    m_vecToolTips.append(hover);
    m_vecTitles.append(title);

    auto* buttons = new QVBoxLayout;
    boxLayout->addLayout(buttons);
    auto* load = new QPushButton(this);
    load->setCheckable(false);
    load->setFixedSize(24, 24);
    load->setIcon(GUI::ThemeIcon(QStringLiteral("TimelineLoad")));
    load->setToolTip(tip(tr("tooltip Timeline-Punkt einladen")));
    buttons->addWidget(load, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(load, &QPushButton::clicked, this, &HDRTimelineDockWidget::loadButtonClicked);
    m_vecLoadButtons.append(load);
    auto* remove = new QPushButton(this);
    remove->setCheckable(false);
    remove->setFixedSize(24, 24);
    remove->setIcon(GUI::ThemeIcon(QStringLiteral("TimelineDelete")));
    remove->setToolTip(tip(tr("tooltip Timeline-Punkt löschen")));
    buttons->addWidget(remove, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(remove, &QPushButton::clicked, this, &HDRTimelineDockWidget::deleteButtonClicked);
    m_vecDeleteButtons.append(remove);

    for (HDRExposureLabel* other : m_vecLabels)
        other->setSelected(other == label);

    m_pEntryContainer->adjustSize();
    // Pending layout events are handled first; otherwise maximum() could still be the range from
    // before this entry, and the view would stop short of the newest one at the right.
    QCoreApplication::processEvents();
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());

    // The caller's index has to equal the entry's position in the lists, as undoFolder() is later
    // called with that position.
    m_iLastIndex = index;
    if (updateTitleNow)
        updateTitle();
}

void HDRTimelineDockWidget::deleteUndoPoint(int index)
{
    if (index < 0 || index >= m_vecLabels.size())
        return;
    Document::RemoveDir(undoFolder(index));
    // Ascending order matters, since each rename needs its target name to be free. With index 1
    // and m_iLastIndex 3, temp1 is removed, temp2 becomes temp1, then temp3 becomes temp2.
    for (int m = index; m < m_iLastIndex; ++m)
        QDir().rename(undoFolder(m + 1), undoFolder(m));
    // Label and buttons go before their box: its layout made them children of the box, so deleting
    // the box first would destroy them and leave dangling pointers in the other lists.
    delete m_vecLabels.takeAt(index);
    delete m_vecLoadButtons.takeAt(index);
    delete m_vecDeleteButtons.takeAt(index);
    delete m_vecGroupBoxes.takeAt(index);
    // The later entries moved one folder down: their hover texts name the new folders.
    m_vecToolTips.removeAt(index);
    m_vecTitles.removeAt(index);
    // Entries without a thumbnail have an empty text and keep it.
    for (int i = index; i < m_vecToolTips.size(); ++i)
        if (!m_vecToolTips[i].isEmpty())
            m_vecToolTips[i] = hoverText(i, m_vecTitles[i]);
    if (m_host.setUndoLevel && m_host.undoLevel)
        m_host.setUndoLevel(m_host.undoLevel() - 1);
    --m_iLastIndex;
    updateTitle();
}

void HDRTimelineDockWidget::clear()
{
    // The flag set by loadEntry() spares the widgets and texts for one call only: it is reset
    // below, so a second clear() during the same load would remove them. The folders on disk are
    // left alone either way.
    if (!m_bLoadingUndoPoint) {
        qDeleteAll(m_vecLabels);
        qDeleteAll(m_vecLoadButtons);
        qDeleteAll(m_vecDeleteButtons);
        qDeleteAll(m_vecGroupBoxes);
        m_vecLabels.clear();
        m_vecLoadButtons.clear();
        m_vecDeleteButtons.clear();
        m_vecGroupBoxes.clear();
        m_vecToolTips.clear();
        m_vecTitles.clear();
    }
    m_iLastIndex = -1;
    m_bLoadingUndoPoint = false;
    updateTitle();
}

// With entries present, each call walks the files of their folders again; addUndoPoint() can skip
// this through its last argument. Three points of 1.25 GB in total with 80 GB free append " - 3
// Undo-Einträge - 1.25 GB (80.00 GB verfügbar)" when untranslated.
void HDRTimelineDockWidget::updateTitle()
{
    QString title = m_strTitle;
    const int n = int(m_vecLabels.size());
    if (n > 0) {
        title += QString::asprintf(" - %d ", n) + (n == 1 ? tr("Undo-Eintrag") : tr("Undo-Einträge"));
        const double s = getUndoDataSize();
        if (s > 0.0)
            title += QString::asprintf(" - %.2f GB ", s);
        const double f = freeDiskSpace();
        if (f >= 0.0)
            title += QString::asprintf("(%.2f GB ", f) + tr("verfügbar") + QStringLiteral(")");
    }
    setWindowTitle(title);
}

double HDRTimelineDockWidget::getUndoDataSize() const
{
    qint64 total = 0;
    // The range comes from m_iLastIndex, not from the lists; at -1 the loop does not run and the
    // size is 0.
    for (int i = 0; i <= m_iLastIndex; ++i)
        if (Document::IsPlainFolder(undoFolder(i)))
            total += folderBytes(undoFolder(i));
    return double(total) / (1024.0 * 1024.0 * 1024.0);
}

int TimelineUndoPointsToDelete(double s, double f, int lastIndex, int maxLevels, double minFreeGB)
{
    // Written as !(x > 0) so that NaN is turned away as well. A size or free space that is zero or
    // unknown, two limits that are both kept, or a single remaining point give -1.
    if (!(s > 0.0) || !(f > 0.0) || !(f < minFreeGB || lastIndex >= maxLevels) || lastIndex < 1)
        return -1;
    // Deleting this many leaves lastIndex one below maxLevels: 12 with a maximum of 10 gives 3,
    // which brings it to 9.
    const int excess = lastIndex >= maxLevels ? lastIndex - maxLevels + 1 : 0;
    if (f < minFreeGB) {
        // Reckons with points of average size. With 5 GB in 10 points each counts 0.5 GB; 8.2 GB
        // free against a minimum of 10 lacks 1.8 GB, and the quotient 3.6 is cut to 3. A shortfall
        // below one average point gives 0.
        const double perPoint = s / double(lastIndex + 1);
        const double shortfall = std::trunc((minFreeGB - f) / perPoint);
        // The cap comes before the cast, because converting a double beyond the int range is
        // undefined. The larger demand wins, as the same deletions serve both limits.
        return std::max(excess, shortfall >= 2.0e9 ? 2000000000 : int(shortfall));
    }
    return excess;
}

int HDRTimelineDockWidget::getUndoPointsToDelete(int maxLevels, double minFreeGB) const
{
    return TimelineUndoPointsToDelete(getUndoDataSize(), freeDiskSpace(), m_iLastIndex, maxLevels, minFreeGB);
}

// expected only switches the work on and scales the progress. Where to stop is decided by
// measuring size and free space again before each deletion, as real points differ from the
// average.
void HDRTimelineDockWidget::removeOldUndoPoints(int maxLevels, double minFreeGB, int expected)
{
    if (expected < 1)
        return;
    int count = 0;
    for (;;) {
        const double s = getUndoDataSize();
        const double f = freeDiskSpace();
        // Both limits have to hold before this stops, yet the last remaining point is kept even if
        // the disk is still too full. An unknown free space ends the loop too.
        if (s <= 0.0 || f <= 0.0 || (f >= minFreeGB && m_iLastIndex < maxLevels) || m_iLastIndex < 1)
            break;
        // The renumbering makes the next oldest point the new entry 0.
        deleteUndoPoint(0);
        ++count;
        HDRProgressThread::setProgress(17, float(count) / float(expected));
    }
    HDRProgressThread::setProgress(17, 1.0f);
}

void HDRTimelineDockWidget::selectEntry(int index)
{
    if (index >= 0 && index < m_vecLabels.size())
        m_vecLabels[index]->setSelected(true);
}

void HDRTimelineDockWidget::deselectAll()
{
    for (HDRExposureLabel* label : m_vecLabels)
        label->setSelected(false);
}

void HDRTimelineDockWidget::adjustFloatingSize(bool adjust)
{
    if (isFloating() && adjust)
        adjustSize();
}

void HDRTimelineDockWidget::loadEntry(int index, int threshold)
{
    // The current state is kept as a point before another one replaces it; where
    // that point cannot be written no point holds it, and nothing is loaded.
    if (m_host.changesSinceUndo && m_host.changesSinceUndo() > threshold && m_host.saveUndoPoint &&
        !m_host.saveUndoPoint())
        return;
    if (index < 0)
        return;
    // Set around the hook so that a clear() reached from it keeps the entries; reset afterwards in
    // case no clear() ran.
    m_bLoadingUndoPoint = true;
    if (m_host.loadUndoPoint)
        m_host.loadUndoPoint(index);
    m_bLoadingUndoPoint = false;
    deselectAll();
    selectEntry(index);
}

void HDRTimelineDockWidget::loadButtonClicked()
{
    // The current state is saved first once more than 3 calculations have been made, so from 4 on.
    // A sender not found in the list gives -1, which loads nothing.
    loadEntry(int(m_vecLoadButtons.indexOf(qobject_cast<QPushButton*>(sender()))), 3);
}

void HDRTimelineDockWidget::labelDoubleClicked()
{
    const int index = int(m_vecLabels.indexOf(qobject_cast<HDRExposureLabel*>(sender())));
    if (index >= 0)
        m_vecLabels[index]->setSelected(true);
    // With threshold 2 the current state is saved from 3 calculations on, one earlier than with
    // the load button.
    loadEntry(index, 2);
}

void HDRTimelineDockWidget::labelClicked()
{
    auto* label = qobject_cast<HDRExposureLabel*>(sender());
    for (HDRExposureLabel* other : m_vecLabels)
        other->setSelected(other == label);
}

void HDRTimelineDockWidget::deleteButtonClicked()
{
    const int index = int(m_vecDeleteButtons.indexOf(qobject_cast<QPushButton*>(sender())));
    if (index < 0)
        return;
    // With the hook empty or the option off, the entry is deleted without a question.
    if (m_host.safetyQueries && m_host.safetyQueries()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                          tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    deleteUndoPoint(index);
}

void HDRTimelineDockWidget::labelEntered()
{
    const QSize size = m_host.screenThumbnailSize ? m_host.screenThumbnailSize() : QSize();
    const QRect window = m_host.mainWindowGeometry ? m_host.mainWindowGeometry() : QRect();
    const int cx = window.left() + window.width() / 2;
    const int cy = window.top() + window.height() / 2;
    auto* label = qobject_cast<HDRExposureLabel*>(sender());
    const int index = int(m_vecLabels.indexOf(label));
    if (index < 0)
        return;
    // Centres the picture in the main window instead of at the cursor, allowing 20 pixels more in
    // width and 30 in height. A window centre of (960, 540) and an 800 x 600 thumbnail give (550,
    // 225).
    QToolTip::showText(QPoint(cx - (size.width() + 20) / 2, cy - (size.height() + 30) / 2), m_vecToolTips.value(index),
                       label);
}

void HDRTimelineDockWidget::labelLeft() {}

void HDRTimelineDockWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, so receivers run ahead of the hiding.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
