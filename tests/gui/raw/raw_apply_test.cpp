// Anwenden after the pipette on a camera-sized DNG, in the main window as the program
// builds it: the profile question shows its text and buttons on screen from its first
// paint on, in German and in English; the window below is painted again as soon as
// the dialog is gone, before the development; the recalculation that follows runs
// every step once; and the series holds exactly one full-size adjustment of the
// picture afterwards.
#include "raw_module_fixture.h"

#include "gui/kit/dialog_bases.h"
#include "gui/kit/kit_slider.h"
#include "tests/support/sanitizer_pace.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include <cstring>

namespace {

// Answers the profile question like a user who reads it: once it is on screen and has
// had a moment to paint, its picture and widgets are kept, then "Nein" is clicked.
class CQuestionReader : public QObject {
public:
    CQuestionReader()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    int questions = 0;
    QImage shot;
    QSize size;
    QString text;
    QStringList buttons;
    bool textShown = false;
    qint64 openMs = 0;
    QImage screenShot;

private:
    void look()
    {
        auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            m_seen = nullptr;
            return;
        }
        if (m_seen != box) {
            m_seen = box;
            m_clock.start();
            return;
        }
        if (m_clock.elapsed() < 200)
            return;
        ++questions;
        size = box->size();
        text = box->text();
        shot = box->grab().toImage();
        if (QScreen* screen = box->screen()) {
            const QRect r = box->frameGeometry();
            screenShot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        }
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->text())
                textShown = label->isVisible() && label->width() > 20;
        for (QAbstractButton* b : box->buttons())
            if (b->isVisible())
                buttons << b->text();
        openMs += m_clock.elapsed();
        m_seen = nullptr;
        box->noButton()->click();
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    QWidget* m_seen = nullptr;
};

// What the profile question shows in its very first paint: a box painted before its
// size, its text or its buttons are in place is what a user sees as an empty box
// while the program works.
class CFirstPaintOfQuestion : public QObject {
public:
    CFirstPaintOfQuestion() { qApp->installEventFilter(this); }
    ~CFirstPaintOfQuestion() override { qApp->removeEventFilter(this); }
    bool seen = false;
    QSize size;
    QRect geometry;
    QWidget* owner = nullptr;
    QString text;
    bool textWhole = false;
    QStringList buttons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (seen || event->type() != QEvent::Paint)
            return false;
        auto* box = dynamic_cast<HDRMessageBox*>(watched);
        if (!box)
            return false;
        seen = true;
        size = box->size();
        geometry = box->geometry();
        owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        text = box->text();
        const QRect inside = box->rect();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->text())
                textWhole = label->isVisible() && label->width() >= label->sizeHint().width() &&
                            inside.contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
        for (QAbstractButton* b : box->buttons())
            if (b->isVisible() && inside.contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
                buttons << b->text();
        return false;
    }
};

// The first paint of the main window once the dialog is gone: when it comes, and
// whether the series was still undeveloped then.
class CWindowPaintAfterDialog : public QObject {
public:
    CWindowPaintAfterDialog(QWidget* window, QWidget* dialog, const CExposure* exposure,
                            const std::vector<uint16_t>& before, const QElapsedTimer& clock)
        : m_window(window), m_dialog(dialog), m_exposure(exposure), m_before(before), m_clock(clock)
    {
        m_window->installEventFilter(this);
    }
    ~CWindowPaintAfterDialog() override { m_window->removeEventFilter(this); }
    bool seen = false;
    qint64 ms = -1;
    bool undeveloped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (seen || watched != m_window || event->type() != QEvent::Paint || !m_clock.isValid() ||
            m_dialog->isVisible())
            return false;
        seen = true;
        ms = m_clock.elapsed();
        undeveloped = std::memcmp(m_exposure->m_pImage, m_before.data(), m_before.size() * sizeof(uint16_t)) == 0;
        return false;
    }

private:
    QWidget* m_window;
    QWidget* m_dialog;
    const CExposure* m_exposure;
    const std::vector<uint16_t>& m_before;
    const QElapsedTimer& m_clock;
};

// The share of the picture that is neither the darkest nor one flat colour.
bool showsSomething(const QImage& shot)
{
    if (shot.isNull())
        return false;
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); y += 2)
        for (int x = 0; x < rgb.width(); x += 2)
            colours.insert(rgb.pixel(x, y));
    return colours.size() > 8;
}

} // namespace

TEST_F(RawModuleTest, AnwendenAfterThePipetteAsksReadablyAndClosesAtTheCostOfOneAdjustment)
{
    QTemporaryDir dir;
    const QString dng = writePhotoDng(dir.path() + "/camera.dng", "astronaut.png", 6000, 4000);
    ASSERT_FALSE(dng.isEmpty());
    HDRMainWindow window(-1, dng, QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->m_iWidth * series->m_iHeight, 6000 * 4000);
    const std::vector<uint16_t> before = pictureOf(series->m_vecExposures[0]);
    CQuestionReader reader;
    QElapsedTimer clock;
    SRawModuleParams applied;
    qint64 applyMs = -1;
    ASSERT_TRUE(window.isPostProcessingStage());
    const int hdrRuns = window.m_iHDRRuns;
    const int mainRuns = window.m_iMainChainRuns;
    const int tileRuns = window.m_iTileChainRuns;
    CWindowPaintAfterDialog repainted(&window, window.m_pRawModule, series->m_vecExposures[0], before, clock);
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d, 120000));
        CRawModuleImage* img = d->m_pImage;
        QTest::mouseClick(d->m_pControls->m_pPipetteButton, Qt::LeftButton);
        ASSERT_EQ(img->m_iMode, 2);
        QTest::mouseClick(img, Qt::LeftButton, Qt::NoModifier, QPoint(img->width() / 3, img->height() / 2));
        EXPECT_EQ(img->m_iMode, 0);
        ASSERT_TRUE(waitIdle(d, 120000));
        applied = d->m_Params;
        ASSERT_TRUE(d->m_pApplyButton->isEnabled());
        clock.start();
        QTest::mouseClick(d->m_pApplyButton, Qt::LeftButton);
    });
    applyMs = clock.elapsed() - reader.openMs;
    // How long the dialog took to close besides the question, for the log.
    std::printf("Anwenden: %lld ms\n", static_cast<long long>(applyMs));
    EXPECT_FALSE(window.m_pRawModule->isVisible());
    // One merge, one run of the chain for the view and one for its tile: the tiles
    // were refreshed by the recalculation, not once more after the dialog closed.
    EXPECT_EQ(window.m_iHDRRuns - hdrRuns, 1);
    EXPECT_EQ(window.m_iMainChainRuns - mainRuns, 1);
    EXPECT_EQ(window.m_iTileChainRuns - tileRuns, 1);
    // The window was painted again once the dialog was gone and before the series
    // was developed, so nothing of the dialog stays on screen while the work runs.
    ASSERT_TRUE(repainted.seen);
    EXPECT_TRUE(repainted.undeveloped);
    ASSERT_EQ(reader.questions, 1);
    EXPECT_EQ(reader.text, QStringLiteral("Soll das Profil gespeichert werden?"));
    EXPECT_TRUE(reader.textShown);
    EXPECT_EQ(reader.buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_GT(reader.size.width(), 164);
    EXPECT_TRUE(showsSomething(reader.shot));
    const QByteArray shots = qgetenv("TK_SHOT_DIR");
    if (!shots.isEmpty())
    {
        reader.shot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/raw_question.png"));
        reader.screenShot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/raw_question_screen.png"));
    }

    // The reference: one full-size adjustment of the same picture with the same values.
    std::vector<uint16_t> direct(before.size());
    QElapsedTimer one;
    one.start();
    series->CalcRAWAdjustOnBuffer(applied, series->m_iWidth, series->m_iHeight,
                                  reinterpret_cast<const RGB48*>(before.data()), reinterpret_cast<RGB48*>(direct.data()),
                                  -1, 0.0f, 1.0f, 1.0f);
    const qint64 oneMs = one.elapsed();
    std::printf("One full-size adjustment: %lld ms\n", static_cast<long long>(oneMs));
    EXPECT_EQ(pictureOf(series->m_vecExposures[0]), direct);
    // From the click to the window painted again without the dialog (the question's
    // reading time aside) costs less than one full-size adjustment; twice that is the
    // slack a shared machine needs, while waiting for the development alone would
    // take three and more. A sanitizer build's painting is slowed more than the
    // development, so the ratio is paced there.
    const qint64 closedMs = repainted.ms - reader.openMs;
    std::printf("Anwenden to the window painted again: %lld ms\n", static_cast<long long>(closedMs));
    EXPECT_LT(closedMs, tk_tests::Paced(2) * std::max<qint64>(oneMs, 1)) << "adjustment " << oneMs << " ms";
    window.close();
}

// In German and in English the question is laid out, sized and placed over the dialog
// before it first paints: its whole text and both buttons are in that first picture,
// and it stays the size it first painted at.
TEST_F(RawModuleTest, TheProfileQuestionShowsItsTextAndButtonsFromItsFirstPaint)
{
    QTemporaryDir dir;
    const QString dng = writePhotoDng(dir.path() + "/camera.dng", "astronaut.png", 1200, 800);
    ASSERT_FALSE(dng.isEmpty());
    struct Case {
        const char* language;
        QString text;
        QStringList buttons;
    };
    const Case cases[] = {
        {"de_DE", QStringLiteral("Soll das Profil gespeichert werden?"), {QStringLiteral("Ja"), QStringLiteral("Nein")}},
        {"en_GB", QStringLiteral("Save the profile?"), {QStringLiteral("Yes"), QStringLiteral("No")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + c.language,
                                    QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
        QCoreApplication::installTranslator(&translator);
        {
            HDRMainWindow window(-1, dng, QStringLiteral("Debian"));
            window.show();
            ASSERT_NE(window.m_pExposureSeries, nullptr);
            CQuestionReader reader;
            CFirstPaintOfQuestion first;
            QRect dialogGeometry;
            runRawDialog(window, [&](CRawModule* d) {
                ASSERT_TRUE(waitIdle(d));
                d->m_pControls->m_Sliders[0]->TriggerAction(QAbstractSlider::SliderToMaximum);
                ASSERT_TRUE(waitIdle(d));
                ASSERT_TRUE(d->m_pApplyButton->isEnabled());
                dialogGeometry = d->frameGeometry();
                QTest::mouseClick(d->m_pApplyButton, Qt::LeftButton);
            });
            ASSERT_EQ(reader.questions, 1);
            ASSERT_TRUE(first.seen);
            EXPECT_EQ(first.text, c.text);
            EXPECT_TRUE(first.textWhole);
            EXPECT_EQ(first.buttons, c.buttons);
            EXPECT_EQ(first.size, reader.size);
            EXPECT_EQ(first.owner, window.m_pRawModule);
            EXPECT_TRUE(dialogGeometry.contains(first.geometry.center()))
                << first.geometry.x() << "," << first.geometry.y();
            EXPECT_TRUE(showsSomething(reader.shot));
            window.close();
        }
        QCoreApplication::removeTranslator(&translator);
    }
}
