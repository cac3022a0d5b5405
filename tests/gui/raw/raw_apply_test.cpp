// Anwenden after the pipette on a camera-sized DNG, in the main window as the program
// builds it: the profile question shows its text and buttons on screen, and the
// series holds exactly one full-size adjustment of the picture afterwards.
#include "raw_module_fixture.h"

#include "gui/kit/dialog_bases.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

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
    std::printf("One full-size adjustment: %lld ms\n", static_cast<long long>(one.elapsed()));
    EXPECT_EQ(pictureOf(series->m_vecExposures[0]), direct);
    window.close();
}
