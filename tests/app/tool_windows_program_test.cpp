// The crop window, the geometry-mask editor, the stencil painter and the texture
// selector inside the main window as the program builds it (every seam filled as at
// start-up, in the program's folder): the save writes the cropped, subtitled picture,
// a chain entry's geometry button edits its masks, the stencil units reach the chain's
// result and the dock's texture control takes the chosen slot.

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/support/sanitizer_pace.h"

#include "document/exposure_series.h"
#include "engine/operators/paint/mp_stencil.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/tools/crop_window.h"
#include "gui/tools/geometry_painter.h"
#include "gui/tools/sequence_player.h"
#include "gui/tools/stencil_painter.h"
#include "gui/tools/texture_selector.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QScreen>

#include <cmath>

namespace {

class ToolWindowsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        App::InstallProgramSeams();
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        MP_UI_SetStencilActive(0);
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    CTempHome m_home;
    QString m_strFolderBefore;
};

void Send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPointF from, QPointF to)
{
    Send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

std::vector<uint16_t> ResultPicture(QSize* size)
{
    *size = CPostProcessing::GetResultSize();
    const auto* p = reinterpret_cast<const uint16_t*>(CPostProcessing::GetResultBuffer());
    return p ? std::vector<uint16_t>(p, p + size_t(size->width()) * size->height() * 3) : std::vector<uint16_t>();
}

HDRPostProcessingDockWidget* DockOf(HDRMainWindow& window)
{
    return qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
}

// The catalogue entry of a kernel, whatever the language shows.
QListWidgetItem* CatalogueItem(QListWidget* list, const char* kernel)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toUInt() == PP_KernelId(QString::fromLatin1(kernel)))
            return list->item(i);
    return nullptr;
}

// A copy of a sample photo with a dark speck of dust at (x, y), radius r.
QString WriteSpottedPhoto(const QString& path, int x, int y, int r)
{
    QImage img((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")));
    img = img.convertToFormat(QImage::Format_RGB32);
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if ((i - x) * (i - x) + (j - y) * (j - y) <= r * r)
                img.setPixel(i, j, qRgb(6, 6, 6));
    return img.save(path) ? path : QString();
}

} // namespace

// Save with the post-processing dock shown: the crop window opens, the user drags a
// corner and the frame and types a subtitle; the file holds exactly the cut of the
// result with the subtitle burnt in.
TEST_F(ToolWindowsProgramTest, TheSaveWritesTheCroppedSubtitledPicture)
{
    QTemporaryDir dir;
    const QString photo = WriteSpottedPhoto(dir.path() + QStringLiteral("/Foto.png"), 10, 10, 1);
    CUserAnswers user;
    user.yes = false; // keep the preview size
    user.acceptCropWindow = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    auto* crop = qobject_cast<CCropWindow*>(window.m_pCropWindow);
    ASSERT_NE(crop, nullptr);
    ASSERT_NE(qobject_cast<CCropWindow*>(window.m_pCropWindowSeries), nullptr);
    QSize size;
    const std::vector<uint16_t> result = ResultPicture(&size);
    ASSERT_FALSE(result.empty());

    SCropDialogResult expected;
    bool shown = false;
    QTimer::singleShot(150, [&] {
        shown = crop->isVisible();
        const SCropHandle* corner = crop->Label()->m_pFrame->m_apHandles[0];
        Drag(crop->Label(), QPointF(corner->x, corner->y), QPointF(corner->x + 60, corner->y + 40));
        const SCropHandle* move = crop->Label()->m_pFrame->m_apHandles[8];
        Drag(crop->Label(), QPointF(move->x, move->y), QPointF(move->x - 20, move->y + 10));
        QTest::keyClicks(crop->SubTitleEdit(), QStringLiteral("Kaffee"));
        expected = crop->MakeResult(true);
        user.fileName = dir.path() + QStringLiteral("/Ergebnis.png");
        crop->AcceptButton() ? crop->AcceptButton()->click() : crop->findChild<QPushButton*>("crop_accept")->click();
    });
    window.saveResultImage();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(window.m_strLastSaveError.isEmpty()) << window.m_strLastSaveError.toStdString();
    ASSERT_TRUE(expected.sCropData.bCrop);
    EXPECT_GT(expected.sCropData.rect.x1, 0.05f);

    FIBITMAP* saved = FreeImage_Load(FIF_PNG, QFile::encodeName(dir.path() + "/Ergebnis.png").constData(), 0);
    ASSERT_NE(saved, nullptr);
    const SCropFrame f = resultCropFrame(size.width(), size.height(), expected.sCropData.rect, -1.0f);
    const int fw = f.right - f.left, fh = f.bottom - f.top;
    ASSERT_EQ(int(FreeImage_GetWidth(saved)), fw);
    ASSERT_EQ(int(FreeImage_GetHeight(saved)), fh);
    ASSERT_EQ(FreeImage_GetImageType(saved), FIT_RGB16);

    // The subtitle as the window paints it into the cut's size.
    QImage mask(fw, fh, QImage::Format_RGB32);
    mask.fill(0xFF000000u);
    {
        QPainter p(&mask);
        CCropWindow::PaintSubTitle(&p, expected.sCropData);
    }
    int textTop = fh, textPixels = 0;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (mask.pixel(x, y) & 0xFFFFFFu) {
                textTop = std::min(textTop, y);
                ++textPixels;
            }
    ASSERT_GT(textPixels, 20);
    EXPECT_GT(textTop, fh / 2); // at the bottom edge
    int checked = 0;
    for (int y = 0; y < fh; ++y) {
        const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(saved, fh - 1 - y));
        for (int x = 0; x < fw; ++x) {
            const uint16_t* src = &result[(size_t(f.top + y) * size.width() + f.left + x) * 3];
            if (mask.pixel(x, y) & 0xFFFFFFu) {
                // Text: mostly white over the (shaded) picture.
                ASSERT_GE(row[x].red, 46000) << x << "," << y;
                ASSERT_GE(row[x].green, 46000) << x << "," << y;
            } else if (y < textTop - 30) {
                // Far from the text: the picture itself, pixel for pixel.
                ASSERT_EQ(row[x].red, src[0]) << x << "," << y;
                ASSERT_EQ(row[x].green, src[1]) << x << "," << y;
                ASSERT_EQ(row[x].blue, src[2]) << x << "," << y;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, fw * fh / 2);
    FreeImage_Unload(saved);

    // Cancelling the crop window saves nothing.
    QTimer::singleShot(150, [&] { crop->findChild<QPushButton*>("crop_cancel")->click(); });
    const int dialogs = user.dialogs;
    window.saveResultImage();
    EXPECT_EQ(user.dialogs, dialogs);
    // A new project resets both windows.
    window.newProject();
    EXPECT_TRUE(crop->Settings().strText.isEmpty());
    window.close();
}

// The geometry button of a chain entry opens the editor on its picker; shapes are
// added, moved, resized and deleted by mouse, moved by a shortcut, the strength menu
// is used, and the chain's result equals a run with the same geometry rows.
TEST_F(ToolWindowsProgramTest, TheGeometryButtonEditsTheEntrysMasks)
{
    QTemporaryDir dir;
    const QString photo = WriteSpottedPhoto(dir.path() + QStringLiteral("/Foto.png"), 10, 10, 1);
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = DockOf(window);
    ASSERT_NE(dock, nullptr);
    auto* editor = qobject_cast<CGeometryPainter*>(window.m_pGeometryPainter);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(dock->addNewOperator(CatalogueItem(dock->postProcessList(), "MP_calcPixelSharpen")), nullptr);
    CPostProcessing* chain = window.m_pCurrentPostProcessing;
    ASSERT_NE(chain, nullptr);
    const int row = int(chain->m_vOperators.size()) - 1;
    dock->selectOperator(row);
    QApplication::processEvents();
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(row));
    ASSERT_FALSE(w.m_vGeometryEditButtons.isEmpty());

    bool opened = false;
    QString caption;
    QTimer::singleShot(200, [&] {
        opened = editor->isVisible();
        caption = editor->m_pCaption->text();
        CGeometryLabel* view = editor->View();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(editor, &enter);
        // Thirty-three adds give thirty-two shapes.
        for (int i = 0; i < 33; ++i)
            editor->m_pAddPosButton->click();
        EXPECT_EQ(view->CountUsed(), 32);
        EXPECT_FALSE(editor->m_pAddPosButton->isEnabled());
        EXPECT_FALSE(editor->m_pDuplicateButton->isEnabled());
        // Delete all but two by the delete button.
        while (view->CountUsed() > 2)
            editor->m_pDeleteButton->click();
        EXPECT_EQ(view->GetSelectedIndex(), 1);
        // Both start at the centre: the unselected one's centre wins the press and is
        // dragged to the upper left.
        CGeometry* first = view->Geometry(0);
        CGeometry* g = view->Geometry(1);
        QPoint c = first->CenterPixel();
        Drag(view, c, c - QPoint(60, 40));
        EXPECT_EQ(first->CenterPixel(), c - QPoint(60, 40));
        EXPECT_EQ(view->GetSelectedIndex(), 0);
        // The next one is selected, made negative and widened by its right edge handle.
        editor->m_pSelectNextButton->click();
        EXPECT_EQ(view->GetSelectedIndex(), 1);
        editor->m_pInvertButton->click();
        editor->Refresh();
        const SGeometryHandle& right = g->m_Handles.m_aHandles[6];
        ASSERT_TRUE(right.bVisible);
        const int halfBefore = g->HalfSizePixels().x();
        Drag(view, QPoint(right.x, right.y), QPoint(right.x + 25, right.y));
        EXPECT_EQ(g->HalfSizePixels().x(), halfBefore + 25);
        EXPECT_EQ(g->m_iState, CGeometry::eSelected);
        // Ctrl + move right by the shortcut: ten pixels.
        QShortcut* s = editor->Shortcut(QStringLiteral("moveRight"), 2);
        ASSERT_NE(s, nullptr);
        c = g->CenterPixel();
        emit s->activated();
        EXPECT_EQ(g->CenterPixel().x(), c.x() + 10);
        // The strength menu of the checked display button.
        editor->m_apDisplayButtons[2]->click();
        EXPECT_EQ(editor->m_iDisplayMode, 2);
        QMenu* menu = editor->ShowStrengthMenu(QPoint(100, 100), false);
        ASSERT_EQ(menu->actions().size(), 3);
        EXPECT_TRUE(menu->actions()[1]->isChecked());
        menu->actions()[0]->trigger();
        EXPECT_FLOAT_EQ(editor->m_fDisplayStrength, 0.7f);
        delete menu;
        // The sharpness slider of the selected shape commits when it is let go.
        editor->m_pSharpnessSlider->setValueRelative(0.9f);
        emit editor->m_pSharpnessSlider->controlFinished();
        editor->m_pFinishButton->click();
    });
    w.m_vGeometryEditButtons[0]->click();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(caption.isEmpty());

    // The chain entry holds the editor's two shapes.
    const SPPParameter* geo = nullptr;
    for (const SPPParameter& p : chain->m_vOperators[row].vParameters)
        if (p.eType == eGEO)
            geo = &p;
    ASSERT_NE(geo, nullptr);
    float rows[256] = {};
    for (int i = 0; i < 2; ++i)
        editor->View()->Geometry(i)->m_sValues.ToFloats(rows + 8 * i);
    EXPECT_EQ(rows[0], 1.0f);
    EXPECT_EQ(rows[8], 2.0f);
    EXPECT_NEAR(rows[8 + 3], 0.9f, 0.011f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(geo->pfValues[i], rows[i]) << i;
    QSize size;
    window.updateCurrentPostProcessing();
    const std::vector<uint16_t> edited = ResultPicture(&size);

    // A run with the same rows written straight into the entry gives the same picture.
    std::memset(chain->m_vOperators[row].vParameters[int(geo - chain->m_vOperators[row].vParameters.data())].pfValues, 0,
                sizeof(rows));
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    const std::vector<uint16_t> plain = ResultPicture(&size);
    std::memcpy(chain->m_vOperators[row].vParameters[int(geo - chain->m_vOperators[row].vParameters.data())].pfValues, rows,
                sizeof(rows));
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    EXPECT_EQ(ResultPicture(&size), edited);
    EXPECT_NE(plain, edited);
    window.close();
}

// The stencil painter opened on the chain's result: a unit clicked onto a dust spot;
// with the stencil switch on, the chain's result is the picture the painter showed and
// the spot is gone.
TEST_F(ToolWindowsProgramTest, StencilUnitsReachTheChainsResult)
{
    QTemporaryDir dir;
    const int sx = 270, sy = 220;
    const QString clean = (QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png"));
    const QString photo = WriteSpottedPhoto(dir.path() + QStringLiteral("/Staub.png"), sx, sy, 5);
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    // The dock's optimizer joins every run from the start; switched off, the result
    // changes by the stencil step alone.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.m_pPostProcessingDockWidget, "optimizeAllInActiveButtonClicked"));
    QCoreApplication::processEvents();
    auto* painter = qobject_cast<CStencilPainter*>(window.m_pStencilPainter);
    ASSERT_NE(painter, nullptr);
    QSize size;
    const std::vector<uint16_t> spotted = ResultPicture(&size);
    int w = 0, h = 0;
    const auto* picture = reinterpret_cast<const unsigned short*>(window.getPostProcessedImageBuffer(w, h));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(size, QSize(w, h));
    // The program may work at another size than the file's: the spot scales along.
    const double k = double(w) / 600.0;
    const int cx = int(sx * k), cy = int(sy * k), r = int(4 * k);
    QImage shown;
    QTimer::singleShot(200, [&] {
        CStencilLabel* label = painter->Label();
        painter->m_pNewStencilButton->click();
        const QPointF at = label->MapRelativeToWidget(QPointF((cx + 0.5) / w, (cy + 0.5) / h));
        Send(label, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(label, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(label, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        shown = painter->GetPixmap(0)->toImage().convertToFormat(QImage::Format_RGB32);
        painter->m_pFinishButton->click();
    });
    painter->Open(picture, w, h);
    ASSERT_EQ(painter->GetStencilCount(), 1);
    ASSERT_FALSE(shown.isNull());

    MP_UI_SetStencilActive(1);
    window.m_pCurrentPostProcessing->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    const std::vector<uint16_t> retouched = ResultPicture(&size);
    ASSERT_EQ(size, QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* p = &retouched[(size_t(y) * w + x) * 3];
            const QRgb c = shown.pixel(x, y);
            ASSERT_EQ(qRed(c), p[0] >> 8) << x << "," << y;
            ASSERT_EQ(qGreen(c), p[1] >> 8) << x << "," << y;
            ASSERT_EQ(qBlue(c), p[2] >> 8) << x << "," << y;
        }
    // The spot is gone: its disk now looks like the ring of picture around it.
    auto mean = [&](const std::vector<uint16_t>& p, int r0, int r1) {
        double sum = 0.0;
        int n = 0;
        for (int y = cy - r1; y <= cy + r1; ++y)
            for (int x = cx - r1; x <= cx + r1; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 >= r0 * r0 && d2 <= r1 * r1) {
                    sum += p[(size_t(y) * w + x) * 3 + 1] >> 8;
                    ++n;
                }
            }
        return sum / n;
    };
    const double ring = mean(spotted, r + 4, r + 9);
    const double before = std::abs(mean(spotted, 0, r) - ring);
    const double after = std::abs(mean(retouched, 0, r) - ring);
    EXPECT_GT(before, 20.0);
    (void)clean;
    EXPECT_LT(after, before * 0.25) << before << " -> " << after;
    window.close();
}

// The texture button of an operator page: the selector shows the slots of the slider's
// range and the pressed one becomes the slider's value.
TEST_F(ToolWindowsProgramTest, TheDocksTextureControlTakesTheChosenSlot)
{
    QTemporaryDir dir;
    const QString photo = WriteSpottedPhoto(dir.path() + QStringLiteral("/Foto.png"), 10, 10, 1);
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = DockOf(window);
    auto* selector = qobject_cast<CTextureSelector*>(window.m_pTextureSelector);
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(dock->addNewOperator(CatalogueItem(dock->postProcessList(), "MP_calcPixelStructureTone")),
              nullptr);
    const int row = int(window.m_pCurrentPostProcessing->m_vOperators.size()) - 1;
    dock->selectOperator(row);
    QApplication::processEvents();
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(row));
    HDRSlider* slider = w.m_vSliders[0];
    ASSERT_EQ(slider->minimum(), 140);
    ASSERT_EQ(slider->maximum(), 171);
    // Slots without a loaded texture get a small one, as the catalogue would load.
    for (int slot = 140; slot <= 171; ++slot)
        if (!MP_UI_GetTextureData(slot)) {
            MP_UI_AllocTexture(slot, 8, 8, 3, 0);
            std::memset(MP_UI_GetTextureData(slot), slot, 8 * 8 * 3);
        }
    const float before = window.m_pCurrentPostProcessing->m_vOperators[row].vParameters[0].pfValues[0];
    int layout = -1;
    QTimer::singleShot(200, [&] {
        layout = selector->LayoutIndex();
        // Slot 140 + 9 sits in the second row of the eight-column grid.
        QTest::mousePress(selector->Button(1, 1), Qt::LeftButton);
    });
    w.m_vSliderButtons[0]->click();
    EXPECT_EQ(layout, 12); // 32 slots: 8 x 4
    EXPECT_EQ(slider->value(), 149);
    // The chain entry took the new value.
    EXPECT_NE(window.m_pCurrentPostProcessing->m_vOperators[row].vParameters[0].pfValues[0], before);
    window.close();
}

// For looking at: with TK_SHOT_DIR=<folder> (run under Xvfb with QT_QPA_PLATFORM=xcb
// and the language in LANG) each window is left there as a picture of the screen,
// open on a real photo inside the main window.
TEST_F(ToolWindowsProgramTest, ScreenshotsOfEachWindowWhenAsked)
{
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TK_SHOT_DIR is not set";
    CProgramState::instance()->loadTranslation();
    QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
    const QString tag = QStringLiteral("%1_%2x%3")
                            .arg(QLocale::system().name())
                            .arg(QGuiApplication::primaryScreen()->geometry().width())
                            .arg(QGuiApplication::primaryScreen()->geometry().height());
    auto grab = [&](const QString& name) {
        QApplication::processEvents();
        QThread::msleep(300);
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/" + name + "_" + tag + ".png");
    };
    QTemporaryDir dir;
    const QString photo = WriteSpottedPhoto(dir.path() + QStringLiteral("/Staub.png"), 270, 220, 5);
    CUserAnswers user;
    user.yes = false;
    user.acceptCropWindow = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.showMaximized();
    QApplication::processEvents();
    HDRPostProcessingDockWidget* dock = DockOf(window);

    auto* crop = qobject_cast<CCropWindow*>(window.m_pCropWindow);
    QTimer::singleShot(300, [&] {
        const SCropHandle* corner = crop->Label()->m_pFrame->m_apHandles[0];
        Drag(crop->Label(), QPointF(corner->x, corner->y), QPointF(corner->x + 80, corner->y + 50));
        crop->HelpLineButton(2)->click();
        QTest::mousePress(crop->HelpLineButton(2), Qt::LeftButton);
        QTest::keyClicks(crop->SubTitleEdit(), QStringLiteral("Kaffeepause 2026"));
        crop->BackgroundButton()->click();
        grab(QStringLiteral("crop_window"));
        crop->OnReject();
    });
    crop->GetCropData();

    ASSERT_NE(dock->addNewOperator(CatalogueItem(dock->postProcessList(), "MP_calcPixelSharpen")), nullptr);
    const int row = int(window.m_pCurrentPostProcessing->m_vOperators.size()) - 1;
    dock->selectOperator(row);
    QApplication::processEvents();
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(row));
    auto* editor = qobject_cast<CGeometryPainter*>(window.m_pGeometryPainter);
    QTimer::singleShot(300, [&] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(editor, &enter);
        editor->m_pAddPosButton->click();
        editor->m_pAddNegButton->click();
        CGeometry* g = editor->View()->Geometry(1);
        const QPoint c = g->CenterPixel();
        Drag(editor->View(), c, c + QPoint(150, 60));
        editor->View()->Geometry(1)->m_iState = CGeometry::eSelected;
        editor->m_apDisplayButtons[2]->click();
        QTest::mousePress(editor->m_apDisplayButtons[2], Qt::LeftButton);
        editor->Refresh();
        grab(QStringLiteral("geometry_editor"));
        editor->m_pFinishButton->click();
    });
    w.m_vGeometryEditButtons[0]->click();

    auto* painter = qobject_cast<CStencilPainter*>(window.m_pStencilPainter);
    int pw = 0, ph = 0;
    const auto* picture = reinterpret_cast<const unsigned short*>(window.getPostProcessedImageBuffer(pw, ph));
    QTimer::singleShot(300, [&] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(painter, &enter);
        CStencilLabel* label = painter->Label();
        for (const QPointF p : {QPointF(0.45, 0.55), QPointF(0.4, 0.45)}) {
            painter->m_pNewStencilButton->click();
            const QPointF at = label->MapRelativeToWidget(p);
            Send(label, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            Send(label, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Send(label, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        painter->m_pShowSourcesButton->click();
        grab(QStringLiteral("stencil_painter"));
        painter->m_pFinishButton->click();
    });
    painter->Open(picture, pw, ph);

    ASSERT_NE(dock->addNewOperator(CatalogueItem(dock->postProcessList(), "MP_calcPixelStructureTone")), nullptr);
    const int row2 = int(window.m_pCurrentPostProcessing->m_vOperators.size()) - 1;
    dock->selectOperator(row2);
    QApplication::processEvents();
    const SPPOperatorWidgets& w2 = dock->operatorWidgets(dock->getChainRowDefinition(row2));
    auto* selector = qobject_cast<CTextureSelector*>(window.m_pTextureSelector);
    QTimer::singleShot(300, [&] {
        grab(QStringLiteral("texture_selector"));
        selector->reject();
    });
    w2.m_vSliderButtons[0]->click();
    window.close();
}

namespace {

// A bracket of three files made from one photograph: a quarter, half and the full
// brightness (-2, -1 and 0 EV).
QStringList WriteBracket(const QString& folder, const char* photo)
{
    const QImage source = QImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/")) + QLatin1String(photo))
                              .convertToFormat(QImage::Format_RGB32);
    QStringList files;
    const int gains[3] = {4, 2, 1};
    for (int k = 0; k < 3; ++k) {
        QImage shot = source;
        for (int y = 0; y < shot.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                line[x] = qRgb(qRed(line[x]) / gains[k], qGreen(line[x]) / gains[k], qBlue(line[x]) / gains[k]);
        }
        const QString path = QStringLiteral("%1/Dune %2 EV.png").arg(folder).arg(-2 + k);
        if (!shot.save(path))
            return {};
        files << path;
    }
    return files;
}

} // namespace

// The program holds one picture a series; here the window's series gets the other two
// exposures of a bracket, loaded by the same steps, and is calculated again, so its
// weight maps are the program's own. The player opened from the window plays the three
// as a flip-book with its film strip. With TK_SHOT_DIR (under Xvfb with
// QT_QPA_PLATFORM=xcb and the language in LANG) the screen is left there as a picture.
TEST_F(ToolWindowsProgramTest, SequencePlayerPlaysABracketOfThreeSetOnTheWindow)
{
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    if (!shots.isEmpty()) {
        CProgramState::instance()->loadTranslation();
        QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
    }
    QTemporaryDir dir;
    const QStringList bracket = WriteBracket(dir.path(), "dune.jpg");
    ASSERT_EQ(bracket.size(), 3);
    CUserAnswers user;
    HDRMainWindow window(-1, bracket[2], QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetExposureCount(), 1);
    for (const QString& path : {bracket[0], bracket[1]}) {
        const QByteArray name = QFile::encodeName(path);
        FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
        bitmap = RescaleBitmapWithMetadata(bitmap, -1.0f, series->m_iWidth, series->m_iHeight);
        auto* exposure = new CExposure;
        ASSERT_TRUE(exposure->InitFromBitmap(path, bitmap));
        ASSERT_TRUE(exposure->LoadFromBitmap(bitmap, -1.0f));
        series->AddBatchExposure(exposure);
    }
    ASSERT_EQ(series->GetExposureCount(), 3);
    series->UpdateMaster();
    series->NeedsRecalculation(true);
    ASSERT_TRUE(series->CalcHDR(true));
    ASSERT_EQ(g_pExposureSeries, series);
    // In order of brightness, each with its weight maps (the calculation of a series
    // here takes the master's picture and leaves the computed maps empty).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(series->GetExposureFileName(i), QStringLiteral("Dune %1 EV.png").arg(-2 + i));
        EXPECT_NE(series->GetExposureWeightMap(i), nullptr);
        EXPECT_NE(series->GetExposureManualWeightMap(i), nullptr);
    }

    auto* player = qobject_cast<CSequencePlayer*>(window.m_pSequencePlayer);
    ASSERT_NE(player, nullptr);
    int frames = 0, ticks = 0, played = 0, playedTicks = 0;
    qint64 lastKey = 0;
    QObject::connect(player->m_pTimer, &QTimer::timeout, player, [&] {
        ++ticks;
        const qint64 key = player->m_pImageLabel->pixmap().cacheKey();
        frames += key != lastKey ? 1 : 0;
        lastKey = key;
    });
    bool opened = false, stripShown = false;
    float position = 0.0f;
    unsigned first = 0;
    QTimer::singleShot(200, [&] {
        opened = !player->m_pImageLabel->pixmap().isNull();
        stripShown = !player->m_pTimelineLabel->pixmap().isNull();
        player->m_pPlayButton->click();
        lastKey = player->m_pImageLabel->pixmap().cacheKey();
        frames = ticks = 0;
        QTest::qWait(1500);
        position = player->m_sState.fPosition;
        first = player->m_sFrames.uFirst;
        played = frames;
        playedTicks = ticks;
        if (!shots.isEmpty()) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(player->m_pTimelineLabel, &enter);
            QTest::qWait(300);
            const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QStringLiteral("%1/sequence_player_%2_%3x%4.png")
                    .arg(shots, QLocale::system().name())
                    .arg(screen.width())
                    .arg(screen.height()));
        }
        player->m_pCloseButton->click();
    });
    window.sequencePlayer();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stripShown);
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(player->m_pTimer->isActive());
    // 1.5 s at 1.2 exposures a second: past the middle of the three, a frame every
    // 50 ms or a little more. A sanitizer build may draw a single frame in that time:
    // there the player only has to move on, the pace is not judged.
    EXPECT_LE(played, 1500 / 50 + 1);
    if (tk_tests::kSanitizerPace == 1) {
        EXPECT_GT(position, 0.5f);
        EXPECT_LT(position, 0.7f);
        EXPECT_EQ(first, 1u);
        EXPECT_GE(played, 5);
        EXPECT_GT(playedTicks, played);
    } else {
        EXPECT_GT(position, 0.0f);
        EXPECT_LT(position, 0.7f);
        EXPECT_GE(played, 1);
    }
    if (!shots.isEmpty())
        QCoreApplication::removeTranslator(&CProgramState::instance()->m_translator);
    window.close();
}
