// The film type, colour tones and optimizer panels in the main window as the program
// builds it: a control moved by mouse changes the picture the view shows exactly as
// a direct run of the same pass with the same value does; the variant renderers
// draw their variants of the current photo through the registered browser.

#include "app/main_window_calls.h"
#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/engine_bridge.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_variant_browser.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class AssistantPanelsTest : public ::testing::Test {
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
        MP_UI_SetFilmTypPrePost(1);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
        photo = writeCameraJpeg(m_dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
        window = new HDRMainWindow(-1, photo, QStringLiteral("Debian"));
        window->resize(1600, 1000);
        window->show();
        QApplication::processEvents();
        dock = qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
    }
    // The presets dock, the current chain and the tile that holds it (nulls where
    // one is missing).
    struct STile {
        HDRPresetsDockWidget* presets = nullptr;
        CPostProcessing* chain = nullptr;
        HDRPresetGroupBox* tile = nullptr;
    };
    STile currentTile() const
    {
        STile t;
        t.presets = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
        t.chain = window->m_pCurrentPostProcessing;
        if (t.presets && t.chain)
            for (HDRPresetGroupBox* box : t.presets->presets())
                if (box->m_pPostProcessing == t.chain)
                    t.tile = box;
        return t;
    }
    // Opens the project and gives the chain of the tile whose preset file is named
    // presetName (null when no tile has it).
    CPostProcessing* reopenWithPreset(const QString& project, const QString& presetName)
    {
        window->openProject(project);
        QApplication::processEvents();
        auto* presets = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
        if (presets)
            for (HDRPresetGroupBox* t : presets->presets())
                if (QFileInfo(t->m_pPostProcessing->GetFilePath()).fileName() == presetName)
                    return t->m_pPostProcessing;
        return nullptr;
    }
    void TearDown() override
    {
        PP_SetVariantBrowser({});
        if (window)
            window->close();
        delete window;
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }

    static std::vector<RGB48> shown()
    {
        const QSize size = CPostProcessing::GetResultSize();
        const RGB48* p = CPostProcessing::GetResultBuffer();
        return p ? std::vector<RGB48>(p, p + size_t(size.width()) * size.height()) : std::vector<RGB48>();
    }
    // A click on a slider's groove at the fraction f of its width, as the user does.
    static void clickSlider(HDRSlider* slider, double f)
    {
        QWidget* groove = slider->innerSlider();
        QTest::mouseClick(groove, Qt::LeftButton, {}, QPoint(int(f * groove->width()), groove->height() / 2));
    }
    // Chooses a row of a combo box from its open list, as the user does.
    static void chooseRow(QComboBox* combo, int row)
    {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->scrollTo(view->model()->index(row, 0));
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // No chain entries and every optimizer tool off: the view then shows the photo
    // as it enters the chain.
    void optimizerOff()
    {
        dock->host().ask = [](const QString&, const QString&) { return true; };
        dock->removeAllOperators();
        const int runs = window->m_iMainChainRuns;
        QTest::mouseClick(dock->optimizeAllInActiveButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_GT(window->m_iMainChainRuns, runs);
        ASSERT_TRUE(window->m_pCurrentPostProcessing->m_vOperators.isEmpty());
    }
    // A direct run starts as the chain's run does: the luminance weights of the picture.
    static void weighLuminance(std::vector<RGB48>& picture, QSize size)
    {
        if (Document::LuminanceAuto())
            Document::MeasureLuminanceWeights(picture.data(), size.width(), size.height(), true);
        else
            Document::ApplyLuminanceWeights();
    }
    int fullWidth() const { return window->m_pExposureSeries->m_iWidth; }
    int fullHeight() const { return window->m_pExposureSeries->m_iHeight; }

    CTempHome m_home;
    QString m_strFolderBefore;
    QTemporaryDir m_dir;
    QString photo;
    HDRMainWindow* window = nullptr;
    HDRPostProcessingDockWidget* dock = nullptr;
};

::testing::AssertionResult same(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        differing += d > 0;
        largest = std::max(largest, d);
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << a.size() << " pixels differ, by up to " << largest;
}

} // namespace

TEST_F(AssistantPanelsTest, FilmTypeChosenAndMovedByMouseMatchesADirectRun)
{
    ASSERT_NE(dock, nullptr);
    optimizerOff();
    const std::vector<RGB48> input = shown();
    ASSERT_FALSE(input.empty());
    const QSize size = CPostProcessing::GetResultSize();
    // The group shows in the dock; its row of controls is there to click.
    EXPECT_TRUE(dock->filmTypeComboBox()->isVisible());

    QComboBox* combo = dock->filmTypeComboBox();
    const int row = combo->findText(QStringLiteral("Slide 64 Classic"));
    ASSERT_GT(row, 0);
    const int runs = window->m_iMainChainRuns;
    chooseRow(combo, row);
    ASSERT_EQ(combo->currentIndex(), row);
    EXPECT_GT(window->m_iMainChainRuns, runs);
    EXPECT_TRUE(dock->filmTypeIntensitySlider()->isVisible());
    // Grain off (the left end), intensity at about 60 %.
    clickSlider(dock->filmTypeGrainSlider(), 0.0);
    EXPECT_EQ(dock->filmTypeGrainSlider()->value(), 0);
    clickSlider(dock->filmTypeIntensitySlider(), 0.6);
    const float intensity = dock->filmTypeIntensitySlider()->getValueRelative();
    EXPECT_GT(intensity, 0.4f);
    EXPECT_LT(intensity, 0.8f);
    const std::vector<RGB48> result = shown();
    EXPECT_FALSE(same(result, input));
    EXPECT_EQ(CPostProcessing::GetResultSize(), size);

    CPostProcessing direct;
    direct.m_iFilmType = dock->getFilmTypeId();
    direct.m_fFilmIntensity = intensity;
    direct.m_fFilmGrain = 0.0f;
    std::vector<RGB48> expected = input;
    weighLuminance(expected, size);
    direct.ProcessFilmType(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height());
    EXPECT_TRUE(same(result, expected));

    // Before the chain instead of after it: the engine switch follows the buttons.
    QTest::mouseClick(dock->filmTypePreButton(), Qt::LeftButton);
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 0);
    EXPECT_TRUE(same(shown(), expected)); // an empty chain: the same picture
    QTest::mouseClick(dock->filmTypePostButton(), Qt::LeftButton);
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);

    // The reset button brings back the photo.
    QTest::mouseClick(dock->filmTypeResetButton(), Qt::LeftButton);
    EXPECT_TRUE(same(shown(), input));
}

TEST_F(AssistantPanelsTest, ColourToneClickedAndMovedByMouseMatchesADirectRun)
{
    ASSERT_NE(dock, nullptr);
    optimizerOff();
    const std::vector<RGB48> input = shown();
    const QSize size = CPostProcessing::GetResultSize();
    QTest::mouseClick(dock->colorTonesButton(5), Qt::LeftButton);
    clickSlider(dock->colorTonesHueSlider(), 0.3);
    clickSlider(dock->colorTonesOpacitySlider(), 0.8);
    const std::vector<RGB48> result = shown();
    EXPECT_FALSE(same(result, input));
    EXPECT_EQ(CPostProcessing::GetResultSize(), size);
    CPostProcessing direct;
    std::vector<RGB48> expected = input;
    weighLuminance(expected, size);
    direct.ProcessColorTones(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height(), 5,
                             dock->getColorTonesOpacity(), dock->getColorTonesSaturation());
    EXPECT_TRUE(same(result, expected));
    // The information panel names the toning after the next refresh; its clear button ends it.
    // (The panel shows in the expert mode; its rows are checked within it.)
    dock->updateInfoPanel();
    EXPECT_TRUE(dock->infoRowLabel(4)->isVisibleTo(dock->infoGroupBox()));
    QTest::mouseClick(dock->infoRowClearButton(4), Qt::LeftButton);
    EXPECT_TRUE(same(shown(), input));
    EXPECT_FALSE(dock->infoRowLabel(4)->isVisibleTo(dock->infoGroupBox()));
}

TEST_F(AssistantPanelsTest, OptimizerToolSwitchedAndMovedByMouseMatchesADirectRun)
{
    ASSERT_NE(dock, nullptr);
    optimizerOff();
    const std::vector<RGB48> input = shown();
    const QSize size = CPostProcessing::GetResultSize();
    const SOptimizerTool& denoise = dock->optimizerTool(Chain::eOPT_DENOISE);
    QTest::mouseClick(denoise.pButton, Qt::LeftButton);
    ASSERT_TRUE(denoise.pSlider->isVisible());
    EXPECT_TRUE(dock->optimizeAllActiveButton()->isChecked());
    clickSlider(denoise.pSlider, 0.9);
    EXPECT_GT(denoise.fTrend, 0.0f);
    const std::vector<RGB48> result = shown();
    EXPECT_FALSE(same(result, input));
    EXPECT_EQ(CPostProcessing::GetResultSize(), size);
    CPostProcessing direct;
    std::vector<RGB48> expected = input;
    weighLuminance(expected, size);
    direct.OptimizeDeNoise(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height());
    EXPECT_TRUE(same(result, expected));
    // The tool's groove shows the band from its optimum to the value.
    EXPECT_TRUE(denoise.pSlider->innerSlider()->styleSheet().contains(QStringLiteral("#bfbfbf")));
}

namespace {

struct SRecordingBrowser {
    struct SVariant {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
    };
    std::vector<SVariant> variants;
    QStringList names;
    int count = -1;
    int answer = -1;
    SPPVariantBrowser seam()
    {
        SPPVariantBrowser b;
        b.setVariant = [this](const unsigned char* p, int n, int w, int h) {
            if (int(variants.size()) <= n)
                variants.resize(size_t(n) + 1);
            variants[size_t(n)].pixels.assign(p, p + size_t(w) * size_t(h) * 3);
            variants[size_t(n)].width = w;
            variants[size_t(n)].height = h;
        };
        b.setVariantNames = [this](const QStringList& n) { names = n; };
        b.run = [this](int c) {
            count = c;
            return answer;
        };
        return b;
    }
};

// The half-size 24-bit copy of a picture: every second pixel of every second row.
std::vector<unsigned char> halved(const std::vector<RGB48>& p, int w, int h)
{
    std::vector<unsigned char> out;
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const RGB48& s = p[size_t(2 * y) * size_t(w) + size_t(2 * x)];
            out.insert(out.end(), {uint8_t(s.r >> 8), uint8_t(s.g >> 8), uint8_t(s.b >> 8)});
        }
    return out;
}

} // namespace

TEST_F(AssistantPanelsTest, VariantRenderersDrawEveryEntryOfTheCurrentPhoto)
{
    ASSERT_NE(dock, nullptr);
    optimizerOff();
    const std::vector<RGB48> input = shown();
    const QSize size = CPostProcessing::GetResultSize();
    SRecordingBrowser browser;
    browser.answer = 4;
    PP_SetVariantBrowser(browser.seam());
    QComboBox* combo = dock->filmTypeComboBox();
    int filmTypes = 0;
    for (int r = 0; r < combo->count(); ++r)
        filmTypes += !combo->itemText(r).isEmpty();
    QMetaObject::invokeMethod(dock, "filmTypeTypBrowserButtonClicked");
    ASSERT_EQ(browser.count, filmTypes);
    ASSERT_EQ(browser.names.size(), filmTypes);
    EXPECT_EQ(browser.names[0], QStringLiteral("Original"));
    EXPECT_EQ(browser.variants[0].width, size.width() / 2);
    EXPECT_EQ(browser.variants[0].pixels, halved(input, size.width(), size.height()));
    for (int k = 1; k < filmTypes; ++k)
        EXPECT_NE(browser.variants[size_t(k)].pixels, browser.variants[0].pixels) << browser.names[k].toStdString();
    // The chosen variant's film type is selected and applied.
    EXPECT_EQ(combo->currentText(), browser.names[4]);
    EXPECT_EQ(window->m_pCurrentPostProcessing->m_iFilmType, dock->getFilmTypeId());
    EXPECT_EQ(halved(shown(), size.width(), size.height()), browser.variants[4].pixels);
    EXPECT_EQ(MP_UI_GetTypBrowserActive(), 0);

    // Closed without a choice: the row before stays.
    browser.answer = -1;
    const int before = combo->currentIndex();
    QMetaObject::invokeMethod(dock, "filmTypeTypBrowserButtonClicked");
    EXPECT_EQ(combo->currentIndex(), before);

    // The optimizer's types: eight variants with the tone tools on.
    QTest::mouseClick(dock->filmTypeResetButton(), Qt::LeftButton);
    QTest::mouseClick(dock->optimizeAllActiveButton(), Qt::LeftButton);
    browser = SRecordingBrowser();
    browser.answer = 6;
    PP_SetVariantBrowser(browser.seam());
    QMetaObject::invokeMethod(dock, "optimizeTypBrowserButtonClicked");
    ASSERT_EQ(browser.count, 8);
    EXPECT_EQ(dock->getOptimizationType(), 6);
    int differing = 0;
    for (int k = 1; k < 8; ++k)
        differing += browser.variants[size_t(k)].pixels != browser.variants[0].pixels;
    EXPECT_GE(differing, 6);
}

// The "Post-Processing Filter" group collapsed by its header stays collapsed in the
// next run of the program ("collapsibles.ini", written when the window closes); the
// web animation group is never shown.
TEST_F(AssistantPanelsTest, CollapsedFilterGroupSurvivesARestart)
{
    ASSERT_NE(dock, nullptr);
    // The catalogue's groups and the information panel show in the expert mode.
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    EXPECT_FALSE(dock->webAnimGroupBox()->isVisible());
    EXPECT_TRUE(dock->infoGroupBox()->isVisible());
    auto filterGroup = [](HDRPostProcessingDockWidget* d) -> HDRCollapsible* {
        for (HDRCollapsible* c : d->findChildren<HDRCollapsible*>())
            if (c->isAncestorOf(d->postProcessList()))
                return c;
        return nullptr;
    };
    HDRCollapsible* group = filterGroup(dock);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->isExpanded());
    dock->scrollArea()->ensureWidgetVisible(group->header());
    QTest::mouseClick(group->header(), Qt::LeftButton, {}, QPoint(10, group->header()->height() / 2));
    EXPECT_FALSE(group->isExpanded());
    window->close();
    delete window;
    EXPECT_TRUE(QFile::exists(m_home.userFolder() + QStringLiteral("collapsibles.ini")));
    window = new HDRMainWindow(-1, photo, QStringLiteral("Debian"));
    window->show();
    dock = qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(filterGroup(dock)->isExpanded());
}

namespace {

// Labels, buttons and slider texts of a group: each whole, none over another.
void expectWhole(QWidget* group, const std::string& where)
{
    QList<QWidget*> parts;
    for (QWidget* w : group->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            parts.append(w);
    for (QWidget* w : parts) {
        const QRect inGroup(w->mapTo(group, QPoint(0, 0)), w->size());
        EXPECT_TRUE(group->rect().contains(inGroup)) << where << " " << w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << where << " " << label->text().toStdString();
        if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty())
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width(),
                      button->width())
                << where << " " << button->text().toStdString();
    }
    for (int i = 0; i < parts.size(); ++i)
        for (int j = i + 1; j < parts.size(); ++j) {
            if (parts[i]->isAncestorOf(parts[j]) || parts[j]->isAncestorOf(parts[i]))
                continue;
            const QRect a(parts[i]->mapTo(group, QPoint(0, 0)), parts[i]->size());
            const QRect b(parts[j]->mapTo(group, QPoint(0, 0)), parts[j]->size());
            EXPECT_FALSE(a.intersects(b)) << where << " " << parts[i]->metaObject()->className() << " "
                                          << parts[j]->metaObject()->className();
        }
}

} // namespace

// In German and English, at 1600 x 1000 and 1280 x 720: the film type, optimizer,
// colour tones and information panels stand whole in the dock, their texts
// translated and uncut. With TK_SHOT_DIR set, the window is saved there with the
// three panels in view.
TEST_F(AssistantPanelsTest, PanelsStandWholeInBothLanguages)
{
    window->close();
    delete window;
    window = nullptr;
    const struct {
        const char* language;
        QSize size;
    } cases[] = {{"de_DE", {1600, 1000}}, {"en_GB", {1600, 1000}}, {"de_DE", {1280, 720}}, {"en_GB", {1280, 720}}};
    for (const auto& c : cases) {
        const std::string where = std::string(c.language) + " " + std::to_string(c.size.width());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(c.language),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        {
            HDRMainWindow w(-1, photo, QStringLiteral("Debian"));
            w.resize(c.size);
            w.show();
            QApplication::processEvents();
            auto* d = qobject_cast<HDRPostProcessingDockWidget*>(w.m_pPostProcessingDockWidget);
            ASSERT_NE(d, nullptr);
            QComboBox* combo = d->filmTypeComboBox();
            combo->setCurrentIndex(combo->findText(QStringLiteral("Colour 400 Vivid")));
            QTest::mouseClick(d->colorTonesButton(2), Qt::LeftButton);
            d->updateInfoPanel();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QGroupBox* film = d->findChild<QGroupBox*>(QStringLiteral("FilmTypGroupBox"));
            QGroupBox* optimizer = d->findChild<QGroupBox*>(QStringLiteral("OptimizerGroupBox"));
            QGroupBox* tones = d->findChild<QGroupBox*>(QStringLiteral("ColorTonesGroupBox"));
            ASSERT_TRUE(film && optimizer && tones);
            // The finishing mode shows the three panels, the expert mode the information panel.
            for (QGroupBox* g : {film, optimizer, tones, d->infoGroupBox()}) {
                if (g == d->infoGroupBox()) {
                    QTest::mouseClick(d->m_pExpertModeButton, Qt::LeftButton);
                    for (int i = 0; i < 3; ++i)
                        QApplication::processEvents();
                }
                EXPECT_TRUE(g->isVisible()) << where;
                expectWhole(g, where + " " + g->title().toStdString());
                EXPECT_LE(g->width(), d->scrollArea()->viewport()->width()) << where;
            }
            if (std::strcmp(c.language, "en_GB") == 0) {
                EXPECT_EQ(film->title(), QStringLiteral("Film type"));
                EXPECT_EQ(d->optimizerTool(0).pButton->text(), QStringLiteral("optimal noise reduction"));
            }
            const QByteArray shots = qgetenv("TK_SHOT_DIR");
            if (!shots.isEmpty()) {
                const QString base = QString::fromLocal8Bit(shots) + QStringLiteral("/panels_%1_%2x%3")
                                                                         .arg(QLatin1String(c.language))
                                                                         .arg(c.size.width())
                                                                         .arg(c.size.height());
                d->scrollArea()->ensureWidgetVisible(d->postProcessList(), 0, 0);
                QApplication::processEvents();
                w.grab().save(base + QStringLiteral("_effects.png"));
                d->scrollArea()->ensureWidgetVisible(film, 0, 0);
                QApplication::processEvents();
                w.grab().save(base + QStringLiteral("_film.png"));
                d->scrollArea()->ensureWidgetVisible(tones, 0, 0);
                QApplication::processEvents();
                w.grab().save(base + QStringLiteral("_tones.png"));
            }
            w.close();
        }
        QCoreApplication::removeTranslator(&translator);
    }
}

// Every optimizer tool on ("Alle aktivieren"), each tool's slider moved by mouse in
// turn, and the colour tones' saturation: the view shows what the optimizer's two
// passes and the toning give the photo directly.
TEST_F(AssistantPanelsTest, EveryOptimizerSliderAndTheToneSaturationMatchDirectRuns)
{
    ASSERT_NE(dock, nullptr);
    optimizerOff();
    const std::vector<RGB48> input = shown();
    const QSize size = CPostProcessing::GetResultSize();
    QTest::mouseClick(dock->optimizeAllActiveButton(), Qt::LeftButton);
    auto direct = [&] {
        CPostProcessing chain;
        std::vector<RGB48> expected = input;
        weighLuminance(expected, size);
        chain.OptimizeDeNoise(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height());
        chain.OptimizeToneAndDetail(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height());
        if (const int type = dock->getColorTonesType())
            chain.ProcessColorTones(fullWidth(), fullHeight(), false, expected.data(), size.width(), size.height(),
                                    type, dock->getColorTonesOpacity(), dock->getColorTonesSaturation());
        return expected;
    };
    EXPECT_TRUE(same(shown(), direct()));
    const char* const names[Chain::eOPT_TOOLS] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        SCOPED_TRACE(names[t]);
        const SOptimizerTool& tool = dock->optimizerTool(t);
        const std::vector<RGB48> before = shown();
        clickSlider(tool.pSlider, t % 2 ? 0.15 : 0.85);
        EXPECT_NE(tool.fTrend, 0.0f);
        EXPECT_FALSE(same(shown(), before));
        EXPECT_TRUE(same(shown(), direct()));
    }
    QTest::mouseClick(dock->colorTonesButton(1), Qt::LeftButton);
    clickSlider(dock->colorTonesSaturationSlider(), 0.95);
    EXPECT_GT(dock->colorTonesSaturationSlider()->value(), 80);
    EXPECT_TRUE(same(shown(), direct()));
}

// What an assistant panel changes is not an edit of the applied preset: its tile
// keeps its reset and save buttons off and the project does not store the preset as
// changed. An edit of the chain's own entries is, and does both.
TEST_F(AssistantPanelsTest, AssistantChangesAreNoEditOfThePresetTile)
{
    ASSERT_NE(dock, nullptr);
    const auto [presets, chain, tile] = currentTile();
    ASSERT_TRUE(presets && chain && tile);
    ASSERT_FALSE(chain->m_vOperators.isEmpty());
    ASSERT_FALSE(tile->isResetEnabled());

    // The greyscale, structure and light groups are hidden in both modes of the
    // dock; their slots are what their controls would run.
    auto invoke = [&](const char* slot) { return [this, slot] { QMetaObject::invokeMethod(dock, slot); }; };
    const struct {
        const char* panel;
        std::function<void()> change;
    } changes[] = {
        {"film type", [&] { chooseRow(dock->filmTypeComboBox(), dock->filmTypeComboBox()->findText("Slide 64 Classic")); }},
        {"film type intensity", [&] { clickSlider(dock->filmTypeIntensitySlider(), 0.4); }},
        {"colour tones", [&] { QTest::mouseClick(dock->colorTonesButton(3), Qt::LeftButton); }},
        {"optimizer", [&] { QTest::mouseClick(dock->optimizeAllActiveButton(), Qt::LeftButton); }},
        {"greyscale", invoke("GreyScaleChanged")},
        {"structure", invoke("structureSliderChanged")},
        {"light", invoke("tonemappingEdgeProtectSliderClicked")},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.panel);
        const int runs = window->m_iMainChainRuns;
        c.change();
        QApplication::processEvents();
        EXPECT_GT(window->m_iMainChainRuns, runs);
        EXPECT_EQ(window->m_pCurrentPostProcessing, chain);
        EXPECT_FALSE(tile->isResetEnabled());
        EXPECT_FALSE(tile->m_pSaveButton->isEnabled());
        EXPECT_FALSE(chain->m_bKeepPresetButtons);
    }
    const QString project = m_dir.path() + QStringLiteral("/Projekt.tavrinProject");
    const QString data = m_dir.path() + QStringLiteral("/Projekt.tavrindata");
    const QStringList presetFiles = {QStringLiteral("tavrinpp_*.ini")};
    window->m_strProjectPath = project;
    window->writeProjectFile();
    ASSERT_TRUE(QFileInfo::exists(project));
    EXPECT_TRUE(QDir(data).entryList(presetFiles, QDir::Files).isEmpty());

    // Switching an entry off is an edit of the preset.
    const int runs = window->m_iMainChainRuns;
    dock->chainList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_GT(window->m_iMainChainRuns, runs);
    EXPECT_TRUE(tile->isResetEnabled());
    EXPECT_TRUE(tile->m_pSaveButton->isEnabled());
    window->writeProjectFile();
    EXPECT_EQ(QDir(data).entryList(presetFiles, QDir::Files),
              QStringList{QFileInfo(chain->GetFilePath()).fileName()});
}

// With real-time mode off, an assistant's change must not swallow the user's next
// edit: that edit offers the tile's reset and save buttons, and the project saved
// then stores it and brings it back.
TEST_F(AssistantPanelsTest, AnEditAfterAnAssistantChangeWithRealTimeOffIsKeptInTheProject)
{
    ASSERT_NE(dock, nullptr);
    const auto [presets, chain, tile] = currentTile();
    ASSERT_TRUE(presets && chain && tile);
    ASSERT_GE(chain->m_vOperators.size(), 1);
    HDRImagePreview* view = App::previewOf(window->m_pImagePreview);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_pRealTimeButton->isChecked());
    view->m_pRealTimeButton->click();
    ASSERT_FALSE(CProgramState::instance()->m_bRealTimeMode.load());

    chooseRow(dock->filmTypeComboBox(), dock->filmTypeComboBox()->findText("Slide 64 Classic"));
    QApplication::processEvents();
    EXPECT_FALSE(tile->isResetEnabled());
    dock->chainList()->item(0)->setCheckState(Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(tile->isResetEnabled());
    EXPECT_TRUE(tile->m_pSaveButton->isEnabled());

    const QString project = m_dir.path() + QStringLiteral("/Projekt.tavrinProject");
    const QString data = m_dir.path() + QStringLiteral("/Projekt.tavrindata");
    window->m_strProjectPath = project;
    window->writeProjectFile();
    const QString presetName = QFileInfo(chain->GetFilePath()).fileName();
    ASSERT_EQ(QDir(data).entryList({QStringLiteral("tavrinpp_*.ini")}, QDir::Files), QStringList{presetName});

    CPostProcessing* reopened = reopenWithPreset(project, presetName);
    ASSERT_NE(reopened, nullptr);
    ASSERT_GE(reopened->m_vOperators.size(), 1);
    EXPECT_FALSE(reopened->m_vOperators[0].bActive);
}

// What follows an assistant's change decides whether the preset tile was edited:
// the run that carries the change (the refresh button, real-time switched back on)
// leaves the tile's reset and save buttons off and the project stores no preset;
// the user's own edit turns them on, and the project stores the preset and brings
// it back. With real-time mode on and off.
enum class EAfterAssistant { Refresh, RealTimeOn, UserEdit };
struct SAssistantCase {
    const char* name;
    const char* assistant; // "film type" or "greyscale"
    bool realTime;
    EAfterAssistant then;
    bool edited; // the tile's buttons on and the preset in the project
};

void PrintTo(const SAssistantCase& c, std::ostream* os) { *os << c.name; }

class AssistantChangeThen : public AssistantPanelsTest, public ::testing::WithParamInterface<SAssistantCase> {};

TEST_P(AssistantChangeThen, OnlyTheUsersEditMakesTheTilesPresetAChangedOne)
{
    const SAssistantCase& c = GetParam();
    ASSERT_NE(dock, nullptr);
    const auto [presets, chain, tile] = currentTile();
    ASSERT_TRUE(presets && chain && tile);
    ASSERT_GE(chain->m_vOperators.size(), 1);
    ASSERT_FALSE(tile->isResetEnabled());
    HDRImagePreview* view = App::previewOf(window->m_pImagePreview);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_pRealTimeButton->isChecked());
    if (!c.realTime)
        view->m_pRealTimeButton->click();
    ASSERT_EQ(CProgramState::instance()->m_bRealTimeMode.load(), c.realTime);

    if (QLatin1String(c.assistant) == QLatin1String("film type"))
        chooseRow(dock->filmTypeComboBox(), dock->filmTypeComboBox()->findText("Slide 64 Classic"));
    else
        QMetaObject::invokeMethod(dock, "GreyScaleChanged");
    QApplication::processEvents();
    EXPECT_FALSE(tile->isResetEnabled());
    EXPECT_FALSE(tile->m_pSaveButton->isEnabled());

    const int runs = window->m_iMainChainRuns;
    switch (c.then) {
    case EAfterAssistant::Refresh:
        ASSERT_TRUE(view->m_pRefreshButton->isEnabled());
        QTest::mouseClick(view->m_pRefreshButton, Qt::LeftButton);
        EXPECT_GT(window->m_iMainChainRuns, runs);
        break;
    case EAfterAssistant::RealTimeOn:
        view->m_pRealTimeButton->click();
        ASSERT_TRUE(CProgramState::instance()->m_bRealTimeMode.load());
        EXPECT_GT(window->m_iMainChainRuns, runs);
        break;
    case EAfterAssistant::UserEdit:
        dock->chainList()->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(window->m_iMainChainRuns > runs, c.realTime);
        break;
    }
    QApplication::processEvents();
    EXPECT_EQ(window->m_pCurrentPostProcessing, chain);
    EXPECT_EQ(tile->isResetEnabled(), c.edited);
    EXPECT_EQ(tile->m_pSaveButton->isEnabled(), c.edited);

    const QString project = m_dir.path() + QStringLiteral("/Projekt.tavrinProject");
    const QString data = m_dir.path() + QStringLiteral("/Projekt.tavrindata");
    window->m_strProjectPath = project;
    window->writeProjectFile();
    ASSERT_TRUE(QFileInfo::exists(project));
    const QStringList presetFiles = QDir(data).entryList({QStringLiteral("tavrinpp_*.ini")}, QDir::Files);
    if (!c.edited) {
        EXPECT_TRUE(presetFiles.isEmpty()) << presetFiles.join(u' ').toStdString();
        return;
    }
    const QString presetName = QFileInfo(chain->GetFilePath()).fileName();
    ASSERT_EQ(presetFiles, QStringList{presetName});
    CPostProcessing* reopened = reopenWithPreset(project, presetName);
    ASSERT_NE(reopened, nullptr);
    ASSERT_GE(reopened->m_vOperators.size(), 1);
    EXPECT_FALSE(reopened->m_vOperators[0].bActive);
}

INSTANTIATE_TEST_SUITE_P(
    AssistantPanelsTest, AssistantChangeThen,
    ::testing::Values(
        SAssistantCase{"FilmTypeRealTimeOffThenRefresh", "film type", false, EAfterAssistant::Refresh, false},
        SAssistantCase{"FilmTypeRealTimeOffThenRealTimeOn", "film type", false, EAfterAssistant::RealTimeOn, false},
        SAssistantCase{"FilmTypeRealTimeOffThenEdit", "film type", false, EAfterAssistant::UserEdit, true},
        SAssistantCase{"FilmTypeRealTimeOnThenEdit", "film type", true, EAfterAssistant::UserEdit, true},
        SAssistantCase{"GreyscaleRealTimeOffThenRefresh", "greyscale", false, EAfterAssistant::Refresh, false},
        SAssistantCase{"GreyscaleRealTimeOffThenRealTimeOn", "greyscale", false, EAfterAssistant::RealTimeOn, false},
        SAssistantCase{"GreyscaleRealTimeOffThenEdit", "greyscale", false, EAfterAssistant::UserEdit, true},
        SAssistantCase{"GreyscaleRealTimeOnThenEdit", "greyscale", true, EAfterAssistant::UserEdit, true}),
    [](const ::testing::TestParamInfo<SAssistantCase>& info) { return std::string(info.param.name); });

// The panorama switch brings the series' merge up to date before the chain reruns on
// it: a series whose result is out of date gets it recalculated.
TEST_F(AssistantPanelsTest, ThePanoramaSwitchRecalculatesAnOutdatedSeriesResult)
{
    ASSERT_NE(dock, nullptr);
    CExposureSeries* series = window->m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_NE(series->m_pImagePrev, nullptr);
    const size_t pixels = size_t(series->m_iWidthPrev) * size_t(series->m_iHeightPrev);
    const auto blank = [&] { return std::all_of(series->m_pImagePrev, series->m_pImagePrev + pixels,
                                                [](const RGB48& p) { return p.r == 0 && p.g == 0 && p.b == 0; }); };
    ASSERT_FALSE(blank());
    // An outdated result: marked changed, and its pixels gone.
    series->NeedsRecalculation(true);
    std::fill(series->m_pImagePrev, series->m_pImagePrev + pixels, RGB48{});
    dock->panoramaCheckBox()->click();
    QApplication::processEvents();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_FALSE(blank());
    dock->panoramaCheckBox()->click();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
}
