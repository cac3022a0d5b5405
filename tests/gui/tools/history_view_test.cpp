// The history viewer over a History folder written in the entries' own format: the
// lists by kind and age, paging and dragging, the thumbnail cache, the frame's hover
// and details, the automatic run, choosing and clearing.

#include "engine/core/mp_engine.h"
#include "gui/kit/global_state.h"
#include "gui/tools/history_view.h"

#include <QColorSpace>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Readers of the entry keys, as the main window reads them.
SHistoryReaders IniReaders(const QString& folder, int* cleared, bool* safety)
{
    // The lambdas take the folder and the value helper by copy, so the returned struct can outlive
    // this call. The two pointers are kept as they are: their targets must live as long as the
    // readers are in use.
    SHistoryReaders r;
    const auto value = [](const QString& p, const char* key, const QVariant& fallback) {
        // The settings file is opened again for each read. A missing key or file gives the
        // fallback, so a picture entry without a project reads as an empty path.
        return QSettings(p, QSettings::IniFormat).value(QLatin1String(key), fallback);
    };
    r.historyPath = [folder] { return folder; };
    r.projectPath = [value](const QString& p) { return value(p, "ProjectPath", QString()).toString(); };
    r.imageCount = [value](const QString& p) { return value(p, "Images", 0).toInt(); };
    r.imageList = [](const QString& p) {
        QSettings s(p, QSettings::IniFormat);
        QStringList list;
        // Keys carry a five-digit index from zero, ImagePath_00000 onwards. AddEntry writes the
        // same pattern, and both must change together.
        for (int i = 0; i < s.value("Images", 0).toInt(); ++i)
            list << s.value(QString::asprintf("ImagePath_%05d", i)).toString();
        return list;
    };
    r.numberOfDay = [value](const QString& p) { return value(p, "NumberOfDay", 0).toInt(); };
    r.cameraData = [value](const QString& p) { return value(p, "CameraData", QString()).toString(); };
    r.width = [value](const QString& p) { return value(p, "Width", 0).toInt(); };
    r.height = [value](const QString& p) { return value(p, "Height", 0).toInt(); };
    r.dateTime = [value](const QString& p) {
        // An entry from AddEntry reads "15.12.2026, 06:00:00"; without the two keys just the comma
        // and space remain.
        return value(p, "Date", QString()).toString() + ", " + value(p, "Time", QString()).toString();
    };
    // Counts the call and leaves the folder alone, so a test can tell zero, one and two clearings
    // apart.
    r.clearHistory = [cleared] { ++*cleared; };
    r.safetyQuery = [safety] { return *safety; };
    return r;
}

// The readers are static in the viewer, so each test installs them before it builds a view and
// TearDown takes them out again. Entries must be written before the view too, because its lists
// are already filled after construction.
class HistoryView : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCursors();
        MP_UI_Init("/nonexistent/", 4);
        // A failure here ends SetUp and skips the test body, so no entry is written to an invalid
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters: AddEntry appends file names directly to this string.
        m_folder = m_dir.path() + "/History/";
        QDir().mkpath(m_folder);
        HDRHistoryView::s_readers = IniReaders(m_folder, &m_cleared, &m_safety);
    }
    void TearDown() override
    {
        // The installed lambdas point at members of this fixture object, which is destroyed after
        // the test. Empty readers keep the next test from reaching freed memory.
        HDRHistoryView::s_readers = SHistoryReaders();
        MP_UI_Exit();
    }

    // One entry: picture entries name their pictures, project entries their project.
    void AddEntry(int number, int daysAgo, bool project, int images = 1, const QString& camera = "Canon EOS 5D")
    {
        // The number, padded to four digits, ties entry and thumbnail together: 7 gives
        // hist_0007.ini and image_0007.png, the pairing ThumbnailPath computes.
        const QString base = m_folder + QString::asprintf("hist_%04d.ini", number);
        QSettings s(base, QSettings::IniFormat);
        if (project)
            s.setValue("ProjectPath", QString::asprintf("/home/user/Projekte/projekt_%d.tkp", number));
        s.setValue("Images", images);
        for (int i = 0; i < images; ++i)
            s.setValue(QString::asprintf("ImagePath_%05d", i), QString::asprintf("/home/user/Bilder/IMG_%04d_%d.jpg", number, i));
        // The age is stored as an absolute day number, counted back from today, so the tests hold
        // on any date. The Date text below is the same for all entries and plays no part in the
        // age lists.
        s.setValue("NumberOfDay", int(QDate::currentDate().toJulianDay()) - daysAgo);
        s.setValue("CameraData", camera);
        s.setValue("Width", 6000);
        s.setValue("Height", 4000);
        s.setValue("Date", "15.12.2026");
        s.setValue("Time", "06:00:00");
        // Puts the entry on disk now, before a view reads the folder.
        s.sync();
        // The photo is read once; the thumbnails are written without its colour profile.
        static const QImage thumbnail = [] {
            QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")));
            if (photo.isNull())
                photo = QImage(160, 120, QImage::Format_RGB32);
            // The default scaling ignores the aspect ratio, so the thumbnail is exactly 160 by
            // 120.
            photo = photo.scaled(160, 120).convertToFormat(QImage::Format_RGB32);
            photo.setColorSpace(QColorSpace());
            return photo;
        }();
        thumbnail.save(m_folder + QString::asprintf("image_%04d.png", number));
    }

    QTemporaryDir m_dir;
    QString m_folder;
    int m_cleared = 0;
    bool m_safety = false;
};

} // namespace

TEST(HistoryViewRules, ThumbnailPathDaysAndNames)
{
    EXPECT_EQ(HDRHistoryView::ThumbnailPath("/home/a/History/hist_0001.ini"), "/home/a/History/image_0001.png");
    // A folder that holds "hist" stays as it is: the thumbnail lies beside the entry.
    EXPECT_EQ(HDRHistoryView::ThumbnailPath("/home/histo/History/hist_0001.ini"),
              "/home/histo/History/image_0001.png");
    // Index 0 means today and 4 a year. Indexes 5 and 6 share a bound of more than 360,000 years,
    // which no real entry exceeds.
    const int days[] = {0, 7, 30, 90, 365, 134217727, 134217727};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(HDRHistoryView::DaysBackForIndex(i), days[i]) << i;
    // Of 100 characters 23 remain at each end around the five-character gap, 51 together. A short
    // name comes back unchanged.
    const QString name = QString(50, 'a') + QString(50, 'b');
    EXPECT_EQ(HDRHistoryView::ShortenedName(name, 700), QString(23, 'a') + " ... " + QString(23, 'b'));
    EXPECT_EQ(HDRHistoryView::ShortenedName("kurz", 700), "kurz");
}

TEST_F(HistoryView, ListsFollowKindAndAgeAndStartAtTheNewest)
{
    // The ages lie on different sides of the limits of 30, 90 and 365 days, so stepping through
    // the combo box adds the older entries one by one.
    AddEntry(1, 1000, false);
    AddEntry(2, 100, false);
    AddEntry(3, 10, true);
    AddEntry(4, 0, false);
    AddEntry(5, 0, true);
    HDRHistoryView view(nullptr);
    EXPECT_EQ(view.m_slImageEntries.size(), 3);
    EXPECT_EQ(view.m_slProjectEntries.size(), 2);
    EXPECT_EQ(view.m_pImageButton->text(), "Bilder (3)");
    EXPECT_EQ(view.m_pProjectButton->text(), "Projekte (2)");
    // Entries run from oldest to newest, so three pictures put the newest at index 2. The position
    // starts a quarter of an entry short of that target.
    EXPECT_FLOAT_EQ(view.m_afPosition[0], 1.75f);
    EXPECT_FLOAT_EQ(view.m_afTarget[0], 2.0f);

    // Index 2 allows 30 days and lets in the project of 10 days; index 4 allows 365 and adds the
    // picture of 100 days; index 5 adds the one of 1000.
    const struct {
        int index, images, projects;
    } ages[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 3, 2}};
    for (const auto& age : ages) {
        view.m_pDaysBackCombo->setCurrentIndex(age.index);
        EXPECT_EQ(view.m_slShownImageEntries.size(), age.images) << age.index;
        EXPECT_EQ(view.m_slShownProjectEntries.size(), age.projects) << age.index;
        // A shorter list must not leave the target beyond its end: with one picture shown the last
        // index is 0. The max keeps the bound at 0 should the last index be negative.
        EXPECT_LE(view.m_afTarget[0], std::max(0.0f, view.m_afLastIndex[0]));
    }
    // The kinds keep their own positions; the buttons switch between them.
    view.m_pProjectButton->click();
    EXPECT_TRUE(view.m_pProjectButton->isChecked());
    EXPECT_FALSE(view.m_pImageButton->isChecked());
    view.m_pProjectButton->click(); // a second click keeps it checked
    EXPECT_TRUE(view.m_pProjectButton->isChecked());
}

TEST_F(HistoryView, PagingDraggingAndThePositionBar)
{
    // Eleven entries give the indexes 0 to 10, so 10 is the upper stop in the steps below.
    for (int i = 0; i < 11; ++i)
        AddEntry(i, 0, false);
    HDRHistoryView view(nullptr);
    view.calcView(); // sets the position bar's click zone
    // A page is three entries and lands on a whole index: 5.5 goes on to 8, 5.0 back to 2. From
    // 9.5 and 1.0 a full page would overshoot, so the target stops at 10 and 0. The target is set
    // anew for each row, which makes the rows independent.
    const struct {
        float from;
        void (HDRHistoryView::*step)();
        float to;
    } steps[] = {
        {5.5f, &HDRHistoryView::nextPage, 8.0f},     {5.0f, &HDRHistoryView::previousPage, 2.0f},
        {0.3f, &HDRHistoryView::toPrev, 0.0f},       {9.5f, &HDRHistoryView::nextPage, 10.0f},
        {1.0f, &HDRHistoryView::previousPage, 0.0f}, {4.2f, &HDRHistoryView::toNext, 5.0f},
        {4.2f, &HDRHistoryView::toEnd, 10.0f},       {4.2f, &HDRHistoryView::toStart, 0.0f},
    };
    for (const auto& s : steps) {
        view.m_afTarget[0] = s.from;
        (view.*s.step)();
        EXPECT_FLOAT_EQ(view.m_afTarget[0], s.to) << s.from;
    }
    view.m_afTarget[0] = 2.0f;
    view.m_pAutoButton->setChecked(true);
    // The drag moves the target by 1.25 entries and ends the automatic run, which would otherwise
    // overwrite the target in the next calcView.
    view.cursorDrag(350, 99);
    EXPECT_FLOAT_EQ(view.m_afTarget[0], 3.25f);
    EXPECT_FALSE(view.m_pAutoButton->isChecked());

    // The bar: a press in the middle picks the middle entry; above it nothing happens.
    const QRect zone = view.m_rClickZone;
    EXPECT_EQ(zone.top(), int(0.96f * view.m_iViewHeight) - 10);
    // Half the zone's width stands for half the last index, 10 / 2 = 5.
    view.mousePressed(zone.left() + (zone.right() - zone.left()) / 2, zone.top() + 5);
    EXPECT_FLOAT_EQ(view.m_afTarget[0], 5.0f);
    // At the zone's right end a press that counted would pick another entry, so the unchanged 5
    // shows that the height is checked.
    view.mousePressed(zone.right(), zone.top() - 1);
    EXPECT_FLOAT_EQ(view.m_afTarget[0], 5.0f);

    // Positions glide a tenth of the way per 30 ms of frame interval.
    view.m_fFrameInterval = 30.0f;
    // With the interval fixed the result does not depend on real time: 0 + (10 - 0) / 10 = 1.
    view.m_afPosition[0] = 0.0f;
    view.m_afTarget[0] = 10.0f;
    view.calcView();
    EXPECT_FLOAT_EQ(view.m_afPosition[0], 1.0f);

    // The automatic run: target on the cosine of the phase, which advances per frame.
    view.m_pAutoButton->setChecked(true);
    // A quarter turn makes the cosine 0, which puts the target halfway between 0 and 10. The
    // target must be taken before the phase advances: one step of 0.0007 later it would be about
    // 0.02 off, far outside the tolerance.
    view.m_fAutoPhase = 0.25f;
    view.calcView();
    EXPECT_NEAR(view.m_afTarget[0], 5.0f, 1e-4);
    EXPECT_NEAR(view.m_fAutoPhase, 0.25f + 0.007f / 10.0f, 1e-6);
}

TEST_F(HistoryView, CacheReusesSlotsInTurnOnceFull)
{
    HDRHistoryView view(nullptr);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(view.getCachedImage(QString::asprintf("/none/image_%04d.png", i)), i);
    EXPECT_EQ(view.getCachedImage("/none/image_0007.png"), 7); // already there
    // With 500 slots taken the next new path replaces slot 0, then slot 1. The repeated lookup of
    // image 7 used up no slot, so the turn goes by loading and not by last use.
    EXPECT_EQ(view.getCachedImage("/none/image_0500.png"), 0);
    EXPECT_EQ(view.getCachedImage("/none/image_0501.png"), 1);
    // The replaced path is gone. findCachedImage reports that with -1 and does not load the
    // picture, as getCachedImage would.
    EXPECT_EQ(view.findCachedImage("/none/image_0000.png"), -1);
    EXPECT_TRUE(view.m_aCacheImage[0].isNull()); // missing files still take their slot
}

TEST_F(HistoryView, TheEntryUnderThePointerShowsItsDetailsAndIsChosenByDoubleClick)
{
    AddEntry(1, 0, false, 3);
    AddEntry(2, 0, false, 1, "unknown camera");
    HDRHistoryView view(nullptr);
    std::string hovered;
    QString chosen;
    float fade = 0.0f;
    // exec() below blocks until the dialog closes, so the whole interaction is queued first and
    // runs inside its event loop. The results go into locals declared outside and are checked
    // afterwards.
    QTimer::singleShot(0, [&] {
        // Position and target are set together, or the strip would glide away from entry 0 during
        // the wait.
        view.m_afPosition[0] = view.m_afTarget[0] = 0.0f;
        // Entry 0 stands in the middle of the strip, its bottom edge a little below
        // the middle of the view.
        const QPoint centre(view.m_iViewWidth / 2, int(view.m_iViewHeight * 0.6));
        // No button is held, so this is a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre), view.m_pViewArea->viewport()->mapToGlobal(QPointF(centre)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.m_pViewArea->viewport(), &move);
        QTest::qWait(200);
        // Two frames at least, however late the timer is: the second fades the details in.
        view.calcView();
        view.calcView();
        hovered = view.m_strHoveredPath.toStdString();
        fade = view.m_fInfoFade;
        if (!qEnvironmentVariable("TK_SHOT_DIR").isEmpty())
            view.grab().save(qEnvironmentVariable("TK_SHOT_DIR") + "/history_view.png");
        QTest::mouseDClick(view.m_pViewLabel, Qt::LeftButton, Qt::NoModifier, centre);
        chosen = view.m_strChosenPath;
        // Ends exec() even if the double click did not close the dialog, so a failure shows up in
        // the checks and does not hang the run. With the view as context the call is dropped if
        // the view is destroyed first.
        QTimer::singleShot(200, &view, &QDialog::reject);
    });
    view.exec();
    EXPECT_NE(hovered.find("hist_0001.ini"), std::string::npos) << hovered;
    EXPECT_GT(fade, 0.0f);
    EXPECT_TRUE(chosen.endsWith("hist_0001.ini"));
    EXPECT_FALSE(view.isVisible());
    // Closing also ends the frame timer; no frames are calculated for a closed view.
    EXPECT_EQ(view.m_pTimer, nullptr);
}

TEST_F(HistoryView, ClearingAsksWhenTheSafetyQuestionsAreOn)
{
    AddEntry(1, 0, false);
    HDRHistoryView view(nullptr);
    // Must be called before the click: the question box runs its own event loop, and click()
    // returns once it is answered. The timer fires inside that loop and presses the button with
    // the wanted text.
    const auto answer = [](bool yes) {
        QTimer::singleShot(100, [yes] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    EXPECT_EQ(box->windowTitle(), "History löschen?");
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == (yes ? "Ja" : "Nein"))
                            b->click();
                }
        });
    };
    // The reader looks at this flag through a pointer, so changing it takes effect without new
    // readers.
    m_safety = true;
    view.show();
    answer(false);
    view.m_pClearButton->click();
    EXPECT_EQ(m_cleared, 0);
    EXPECT_TRUE(view.isVisible());
    answer(true);
    view.m_pClearButton->click();
    EXPECT_EQ(m_cleared, 1);
    EXPECT_FALSE(view.isVisible());
    // Without the safety questions it clears at once.
    m_safety = false;
    // The confirmed clearing closed the view, so it is shown again. No answer is queued this time,
    // as no question is expected.
    view.show();
    view.m_pClearButton->click();
    EXPECT_EQ(m_cleared, 2);
}
