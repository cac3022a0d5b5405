// The selective painter: kind registry, parameter records, mask planes and their
// operations, the brush spacing, the view's zoom arithmetic, and strokes painted by
// mouse on a real photo with every standard effect, a texture and a composite mask,
// whose result must equal the engine's result for the same masks over the whole picture.

#include "engine/core/mp_engine.h"
#include "engine/operators/paint/mp_selective_effects.h"
#include "gui/kit/global_state.h"
#include "gui/kit/kit_slider.h"
#include "gui/tools/selective_painter.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A real photo as 16-bit RGB: the post-processed picture, and a darker twin as the HDR
// picture.
struct CPhoto {
    CPhoto()
    {
        QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")));
        if (photo.isNull())
            photo = QImage(451, 300, QImage::Format_RGB32);
        // Three bytes per pixel in the order red, green, blue, which the x * 3 below depends on.
        photo = photo.convertToFormat(QImage::Format_RGB888);
        width = photo.width();
        height = photo.height();
        post.resize(size_t(width) * height);
        hdr.resize(post.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are fetched one at a time because QImage pads them to four bytes: 451
                // pixels take 1353 bytes but occupy 1356.
                const uchar* p = photo.constScanLine(y) + x * 3;
                RGB48& o = post[size_t(y) * width + x];
                // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 becomes
                // 65535. The high byte stays equal to the source byte.
                o.r = uint16_t(p[0] * 257);
                o.g = uint16_t(p[1] * 257);
                o.b = uint16_t(p[2] * 257);
                RGB48& h = hdr[size_t(y) * width + x];
                // The product is calculated as int, so 65535 * 3 does not overflow before the
                // division; the result is 49151. The difference from the other picture gives the
                // engine two distinct sources.
                h.r = uint16_t(o.r * 3 / 4);
                h.g = uint16_t(o.g * 3 / 4);
                h.b = uint16_t(o.b * 3 / 4);
            }
    }
    int width = 0, height = 0;
    // Both pictures lie row after row without padding, width * height pixels each; the byte
    // comparisons and the offsets in the tests rely on that.
    std::vector<RGB48> post, hdr;
};

// The host is static and its lambdas hand out raw pointers into this fixture's photo. Painters are
// locals of the test bodies, so they are gone before TearDown clears the host and the photo is
// freed.
class SelectivePainter : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCursors();
        MP_UI_Init("/nonexistent/", 4);
        CSelectivePainter::s_host.postProcessedPicture = [this](int& w, int& h) -> const RGB48* {
            w = m_photo.width;
            h = m_photo.height;
            return m_photo.post.data();
        };
        // The width comes from its own member, so a test can report a size that differs from the
        // other picture while the pixels stay as they are.
        CSelectivePainter::s_host.hdrPicture = [this](int& w, int& h) -> const RGB48* {
            w = m_hdrWidth;
            h = m_photo.height;
            return m_photo.hdr.data();
        };
    }
    void TearDown() override
    {
        CSelectivePainter::s_host = SSelectivePainterHost();
        MP_UI_Exit();
    }

    // Qt separates the button that caused an event from the buttons held during it. A move has no
    // causing button but a held one, which makes it a drag; at a release the button is no longer
    // held.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // A stroke across the middle of the shown picture.
    static void Stroke(CSePa_Image* view)
    {
        // Starts at a quarter of the shown picture's width and ends at three quarters: ten steps
        // of a twentieth each. The remainder of i by 3 adds a wobble of up to two pixels. The
        // displayed rectangle must already be calculated, or the points are meaningless.
        const QRect d = view->m_rDisplayed;
        const QPoint from(d.left() + d.width() / 4, d.center().y());
        Mouse(view, QEvent::MouseMove, from);
        Mouse(view, QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 10; ++i)
            Mouse(view, QEvent::MouseMove, from + QPoint(i * d.width() / 20, i % 3));
        Mouse(view, QEvent::MouseButtonRelease, from + QPoint(d.width() / 2, 0));
    }

    // The engine's result for the window's masks and records over the whole picture.
    std::vector<RGB48> EngineResult(CSelectivePainter& painter)
    {
        // Starts as a copy of the base picture, so a pixel the engine leaves untouched still holds
        // its base value.
        std::vector<RGB48> out = m_photo.post;
        MP_SPEffectsContext c;
        // Comes before the assignments so that it cannot undo them. The brush fields are not set
        // afterwards, so no single stamp limits the calculation and the whole picture is covered.
        SePa_ResetContext(c);
        c.width = m_photo.width;
        c.height = m_photo.height;
        c.unprocessed = m_photo.hdr.data();
        c.base = m_photo.post.data();
        c.result = out.data();
        c.maskWidth = m_photo.width;
        c.maskHeight = m_photo.height;
        // Planes and records share one numbering: 0 to 9 are the standard effects, 10 to 13 the
        // composites, 14 to 29 the textures. The three loops below depend on it.
        CSePa_MaskContainer* m = painter.m_pContainer;
        for (int i = 0; i < 10; ++i) {
            c.settings.mask[i] = m->m_aPlanes[i].Data();
            c.settings.active[i] = m->m_aParams[i].bActive;
            c.settings.strength[i] = m->m_aParams[i].fIntensity;
        }
        for (int i = 0; i < 4; ++i) {
            const SSePa_MaskParams& p = m->m_aParams[10 + i];
            c.settings.compositeMask[i] = m->m_aPlanes[10 + i].Data();
            // The cast depends on RGB48 being three consecutive 16-bit channels, the layout in
            // which the buffer stores them.
            c.settings.compositePicture[i] = reinterpret_cast<RGB48*>(painter.m_pImages->m_aImages[i].Data());
            c.settings.compositeActive[i] = p.bActive;
            c.settings.compositeStrength[i] = p.fIntensity;
            // The records hold slider values from 0 to 1, and these formulas turn them into engine
            // units. A default of 0.5 gives scale 1, scroll 0, gradation 0.1 + 0.9 = 1 and aspect
            // 1. The painter must use the same formulas, or the byte comparison fails.
            c.settings.compositeScale[i] = 0.5f + p.fZoom;
            c.settings.compositeScrollH[i] = -1.0f + 2.0f * p.fScrollH;
            c.settings.compositeScrollV[i] = -1.0f + 2.0f * p.fScrollV;
            c.settings.compositeGradation[i] = 0.1f + 1.8f * p.fLuminance;
            c.settings.compositeAspect[i] = 0.1f + 1.8f * p.fAspect;
            c.settings.compositeWidth[i] = p.iImageWidth;
            c.settings.compositeHeight[i] = p.iImageHeight;
        }
        for (int i = 0; i < 16; ++i) {
            const SSePa_MaskParams& p = m->m_aParams[14 + i];
            c.settings.textureMask[i] = m->m_aPlanes[14 + i].Data();
            c.settings.textureActive[i] = p.bActive;
            c.settings.textureStrength[i] = p.fIntensity;
            // Stays at -1 until a texture is chosen, then holds the engine's texture slot, for
            // example 800.
            c.settings.textureSlot[i] = p.iTextureIndex;
            // The scale runs from 1 to 10 and the next value from 1 to 256, both at 1 for the
            // default 0. Shine and relief are 1 at their default 0.5. The default shifts differ:
            // 0.5 gives 0 across, 0.75 gives 0.5 down.
            c.settings.textureScale[i] = 1.0f + 9.0f * p.fScale;
            c.settings.texturePhong[i] = 1.0f + 255.0f * p.fSpecularity;
            c.settings.textureShine[i] = 2.0f * p.fTexLuminance;
            c.settings.textureRelief[i] = 2.0f * p.fStructure;
            c.settings.textureShiftX[i] = -1.0f + 2.0f * p.fDistortH;
            c.settings.textureShiftY[i] = -1.0f + 2.0f * p.fDistortV;
            c.settings.textureColorMix[i] = p.fColorSource;
        }
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns the picture.
        EXPECT_EQ(MP_UI_CalcSPEffects(&c), MP_SUCCESS);
        return out;
    }

    static bool SameResult(const std::vector<RGB48>& a, const Helper::CRGB48Buffer& b)
    {
        // Compares bytes, so a difference of one unit in one channel fails. The length comes from
        // the first picture; the buffer must hold at least as many pixels. HasData is asked first
        // so that memcmp gets no null pointer.
        return b.HasData() && std::memcmp(a.data(), b.Data(), a.size() * sizeof(RGB48)) == 0;
    }

    CPhoto m_photo;
    // Must be declared after m_photo: members are initialised in order of declaration, and this
    // one reads the photo's width.
    int m_hdrWidth = m_photo.width;
};

} // namespace

TEST(SelectivePainterKinds, EmptyListsMakeEveryMaskInert)
{
    SePa_RegisterKinds({}, {}, {});
    for (int type = 0; type < 3; ++type)
        for (int position = 0; position < 16; ++position) {
            // Without registered kinds each position gives a description whose type and kind are
            // both -1.
            const CSePa_MaskDescription d = CSePa_MaskDescription::FromIndex(type, position);
            EXPECT_EQ(d.iType, -1);
            EXPECT_EQ(d.iKind, -1);
        }
    // The index of a kind is found even though nothing is registered. Position 10 lies one past
    // the ten standard effects, and 3 is no mask type, as the types are 0 to 2.
    EXPECT_EQ(SePa_IndexOfKind(SePa_MaskType_Standard, 7), 7);
    EXPECT_EQ(SePa_KindAt(SePa_MaskType_Standard, 10), -1);
    EXPECT_FALSE(SePa_IsKindAvailable(3, 0));

    // Only the first four composite and sixteen texture kinds count.
    SePa_RegisterKinds({0, 1, 2}, {100, 101, 102, 103, 104}, {});
    // Three standard kinds are registered, so position 2 is the last valid one. Of the five
    // composites the fifth, 104, is ignored, both by position and when its description is built
    // directly.
    EXPECT_TRUE(CSePa_MaskDescription::FromIndex(SePa_MaskType_Standard, 2).IsValid());
    EXPECT_FALSE(CSePa_MaskDescription::FromIndex(SePa_MaskType_Standard, 3).IsValid());
    EXPECT_TRUE(CSePa_MaskDescription::FromIndex(SePa_MaskType_Composite, 3).IsValid());
    EXPECT_EQ(CSePa_MaskDescription::FromIndex(SePa_MaskType_Composite, 4).iKind, -1);
    EXPECT_FALSE((CSePa_MaskDescription{SePa_MaskType_Composite, 104}).IsValid());
    // Composite slots follow the ten standard ones, so 102, the third composite, has slot 10 + 2 =
    // 12. The same number indexes planes and records in the container.
    EXPECT_EQ((CSePa_MaskDescription{SePa_MaskType_Composite, 102}).Slot(), 12);
}

TEST(SelectivePainterRecords, DefaultsAreTheDefaultValuesWithinTheirRanges)
{
    const SSePa_MaskParams p = SSePa_MaskParams::Defaults();
    // Most defaults sit in the middle of the slider, where the formulas in EngineResult mostly
    // give a neutral value. Scale and specularity start at the lower end, and the vertical shift
    // at three quarters.
    const std::pair<float, float> fields[] = {
        {p.fIntensity, 1.0f}, {p.fZoom, 0.5f},        {p.fScrollH, 0.5f},   {p.fScrollV, 0.5f},
        {p.fLuminance, 0.5f}, {p.fAspect, 0.5f},      {p.fScale, 0.0f},     {p.fSpecularity, 0.0f},
        {p.fTexLuminance, 0.5f}, {p.fStructure, 0.5f}, {p.fDistortH, 0.5f}, {p.fDistortV, 0.75f},
        {p.fColorSource, 0.5f},
    };
    for (const auto& [value, expected] : fields)
        EXPECT_FLOAT_EQ(value, expected);
    // A new record is off and has no texture; painting or pasting into a mask switches it on.
    EXPECT_FALSE(p.bActive);
    EXPECT_EQ(p.iTextureIndex, -1);
}

TEST(SelectivePainterBuffers, PlaneOperationsAndSizeGuard)
{
    CSePa_MaskBuffer empty;
    InvertMask(empty);
    // The flag follows the operation and not the pixels: inverting sets it even on a buffer
    // without memory, and zeroing clears it.
    EXPECT_TRUE(empty.bHasContent);
    ZeroMask(empty);
    EXPECT_FALSE(empty.bHasContent);

    CSePa_MaskBuffer a, b, c;
    a.Create(4, 2);
    b.Create(4, 2);
    c.Create(3, 3);
    // The sixth of eight values, the second pixel of the second row.
    a.Data()[5] = 1000;
    EXPECT_TRUE(CopyMask(b, a));
    EXPECT_EQ(b.Data()[5], 1000);
    // Nine values do not fit eight, and a source without memory is refused as well. The return
    // value is the sign that nothing was copied.
    EXPECT_FALSE(CopyMask(c, a)); // unequal counts
    EXPECT_FALSE(CopyMask(a, empty));
    InvertMask(b);
    // Inverting subtracts from 65535, so 1000 becomes 64535 and an unpainted 0 becomes full
    // opacity.
    EXPECT_EQ(b.Data()[5], 65535 - 1000);
    EXPECT_EQ(b.Data()[0], 65535);
    FreeMask(b);
    EXPECT_FALSE(b.HasData());
    EXPECT_EQ(b.Width(), 0);

    Helper::CARGB32Buffer argb;
    // Written out as try and catch because the message is checked along with the type. A zero
    // width is refused by exception, not by the return value.
    try {
        argb.Create(0, 5);
        FAIL() << "no exception";
    } catch (const Helper::CExceptionInvalidParameter& e) {
        EXPECT_STREQ(e.what(), "System error: Invalid parameter detected.");
    }
    Helper::CRGB48Buffer rgb;
    EXPECT_TRUE(rgb.Create(4, 4));
    // False means here that no new array was needed, not that the call failed. The size still
    // changes: Count gives 2 * 2 * 3 = 12 channel values, not the 48 of the kept array.
    EXPECT_FALSE(rgb.Create(2, 2)); // the larger array is kept
    EXPECT_EQ(rgb.Count(), 12u);
}

TEST_F(SelectivePainter, StampSpacingViewArithmeticAndOverwrite)
{
    CSelectivePainter painter(nullptr);
    SSePa_BrushSettings& brush = painter.m_pPaint->m_Brush;
    // Equal smallest and largest sizes fix the brush size. The results match a quarter of it held
    // between 1 and 5: 3 gives 1, 12 gives 3, and 40 would give 10 but stops at 5.
    for (const auto& [size, spacing] : {std::pair{3, 1}, {12, 3}, {40, 5}, {400, 5}}) {
        brush.iSizeMin = brush.iSizeMax = size;
        EXPECT_EQ(painter.m_pPainter->GetStampSpacing(), spacing) << size;
    }
    brush.iSizeMin = brush.iSizeMax = 12;
    // The point (-1, -1) stands for no stamp yet. It needs its own case: it is about 1.4 pixels
    // from (0, 0), less than the spacing of 3 for a 12-pixel brush, and the first stamp would be
    // refused.
    painter.m_pPainter->m_LastStamp = QPoint(-1, -1);
    EXPECT_TRUE(painter.m_pPainter->IsFarEnough(QPoint(0, 0))); // the first stamp
    painter.m_pPainter->m_LastStamp = QPoint(10, 10);
    // The distance to (12, 12) is about 2.83 and stays under 3; the distance to (13, 10) is
    // exactly 3 and is enough.
    EXPECT_FALSE(painter.m_pPainter->IsFarEnough(QPoint(12, 12)));
    EXPECT_TRUE(painter.m_pPainter->IsFarEnough(QPoint(13, 10)));

    // A 1000 x 500 picture in a 400 x 400 view.
    CSePa_Image* view = painter.m_pCentral->m_pImage;
    view->setFixedSize(400, 400);
    view->m_imgShown = QImage(1000, 500, QImage::Format_RGB32);
    view->CalcView();
    // The picture is fitted by the tighter side: 400 / 1000 = 0.4, so 500 rows become 200.
    EXPECT_EQ(view->m_rDisplayed.size(), QSize(400, 200));
    // Zoom counts from the fitted size. At 25 a picture pixel covers 25 * 0.4 = 10 view pixels.
    EXPECT_FLOAT_EQ(view->GetMaxZoom(), 25.0f);
    EXPECT_EQ(view->m_ZoomArea, QRectF(0, 0, 1, 1));
    view->ZoomToActual(QPointF(0.5, 0.5), 1.0f);
    // Actual size needs the inverse of the fitted scale: 1 / 0.4 = 2.5.
    EXPECT_FLOAT_EQ(view->fViewZoom, 2.5f);
    // Values outside the range are held at its ends: 0.5 gives 1, the fitted picture, and 50 gives
    // the maximum of 25.
    view->SetZoom(QPointF(0.5, 0.5), 0.5f);
    EXPECT_FLOAT_EQ(view->fViewZoom, 1.0f);
    view->SetZoom(QPointF(0.5, 0.5), 50.0f);
    EXPECT_FLOAT_EQ(view->fViewZoom, 25.0f);

    // The brush cursor: a 20-pixel brush at display scale 0.5.
    painter.m_pPainter->iMode = 1;
    SSePa_BrushStamp& stamp = painter.m_pPainter->m_Stamp;
    stamp.bValid = true;
    stamp.iSize = 20;
    stamp.fRadius = 0.02f;
    stamp.widget = QPoint(100, 100);
    stamp.image = QPoint(5, 5);
    stamp.imgBrush = QImage(4, 4, QImage::Format_ARGB32);
    // Set by hand after the zoom calls, so the cursor's size does not depend on the zoom they left
    // behind.
    view->fDisplayScale = 0.5f;
    view->UpdateBrushCursor();
    // The brush takes 20 * 0.5 = 10 view pixels around (100, 100). The rectangle from 85 to 115
    // leaves a border of ten on each side.
    EXPECT_EQ(view->m_rCursor, QRect(85, 85, 30, 30));

    // Overwriting the mask opacity: on with 0, off, then on with 1.
    CSePa_MaskOpacityControls* opacity = painter.m_pMaskOpacity;
    // The handler is a toggle: calling it again ends the overwriting and does not set 0 once more.
    opacity->OnOpacityOverwriteMin();
    EXPECT_TRUE(opacity->bOverwrite);
    EXPECT_FLOAT_EQ(opacity->ShownOpacity(), 0.0f);
    opacity->OnOpacityOverwriteMin();
    EXPECT_FALSE(opacity->bOverwrite);
    opacity->OnOpacityOverwriteMax();
    EXPECT_TRUE(opacity->bOverwrite);
    EXPECT_FLOAT_EQ(opacity->ShownOpacity(), 1.0f);

    // A selection outside the thumbnails only closes the selector.
    int chosen = 0, closed = 0;
    // The two counters tell the signals apart: closing must be reported without a texture being
    // chosen.
    QObject::connect(painter.m_pCentral->m_pSelector, &CSePa_Selector::SigTextureSelected, [&](int) { ++chosen; });
    QObject::connect(painter.m_pCentral->m_pSelector, &CSePa_Selector::SigClose, [&] { ++closed; });
    painter.m_pCentral->m_pSelector->OnThumbnailSelected(-1);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(closed, 1);

    // The selector offers the textures 800-863 and frames the chosen one.
    CSePa_Selector* selector = painter.m_pCentral->m_pSelector;
    selector->Fill(805);
    // Thumbnail i stands for texture slot 800 + i, so slot 805 is thumbnail 5.
    EXPECT_EQ(selector->m_apThumbnails[5]->m_iTextureSlot, 805);
    EXPECT_TRUE(selector->m_apThumbnails[5]->m_bSelected);
    EXPECT_FALSE(selector->m_apThumbnails[4]->m_bSelected);
}

TEST_F(SelectivePainter, StrokesWithEveryStandardEffectGiveTheEnginesResult)
{
    CSelectivePainter painter(nullptr);
    painter.show();
    // The stroke's points come from the displayed rectangle, which needs the window's final
    // layout. The ASSERTs below stop the test before it paints on an empty rectangle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    CSePa_Image* view = painter.m_pCentral->m_pImage;
    ASSERT_EQ(painter.m_pContainer->m_iWidth, m_photo.width);
    ASSERT_EQ(view->m_imgShown.size(), QSize(m_photo.width, m_photo.height));
    ASSERT_FALSE(view->m_rDisplayed.isEmpty());
    EXPECT_TRUE(SameResult(m_photo.post, painter.m_pPainter->m_Result)); // nothing painted yet

    painter.m_pPaint->m_pSizeSlider->SetValueNormalized(0.1f, false);
    // The strokes add up: after effect n the masks 0 to n are active on the same path. The painter
    // builds its result while stamps are laid, EngineResult in one pass over the whole picture, so
    // equality shows that no stamp left a stale area behind.
    for (int effect = 0; effect < 10; ++effect) {
        painter.m_pMasks->m_pMaskCombo->setCurrentIndex(effect);
        ASSERT_EQ(painter.m_pContainer->m_Current.iKind, effect);
        painter.m_pPaint->m_pAddButton->click();
        // Mode 1 is adding paint. Choosing another mask may have changed the button's state, so
        // the mode is checked before each stroke.
        ASSERT_EQ(painter.m_pPainter->iMode, 1);
        Stroke(view);
        // More than one stamp shows that the moves of the drag painted too, not just the press.
        EXPECT_GT(painter.m_pPainter->m_iStampCount, 1) << effect;
        EXPECT_TRUE(painter.m_pContainer->m_aPlanes[effect].bHasContent);
        EXPECT_TRUE(painter.m_pContainer->m_aParams[effect].bActive);
        EXPECT_TRUE(SameResult(EngineResult(painter), painter.m_pPainter->m_Result)) << "effect " << effect;
        // The overlay shows the current mask where the last stamp was laid.
        const QPoint last = painter.m_pPainter->m_LastStamp;
        ASSERT_TRUE(painter.m_pContainer->m_bOverlayValid);
        // The last stamp is kept in picture pixels, the same grid as the overlay, so it can be
        // used as an overlay position directly.
        EXPECT_GT(qAlpha(painter.m_pContainer->m_imgOverlay.pixel(last)), 0) << effect;
    }
    // The picture shown is the result.
    const Helper::CRGB48Buffer& result = painter.m_pPainter->m_Result;
    EXPECT_NE(std::memcmp(result.Data(), m_photo.post.data(), m_photo.post.size() * sizeof(RGB48)), 0);
    const QPoint middle(m_photo.width / 2, m_photo.height / 2);
    // Three channel values per pixel, hence the factor 3. The widening to size_t comes before the
    // multiplication, so a large picture cannot overflow int.
    const uint16_t* r = result.Data() + (size_t(middle.y()) * m_photo.width + middle.x()) * 3;
    // The screen image has 8 bits per channel and shows the high byte of the 16-bit result.
    EXPECT_EQ(qRed(view->m_imgShown.pixel(middle)), r[0] >> 8);

    // Erasing takes paint away again.
    const CSePa_MaskBuffer& plane = painter.m_pContainer->m_aPlanes[9];
    const auto sum = [&] {
        // Needs 64 bits: 451 * 300 pixels at 65535 add up to almost 9 billion, more than 32 bits
        // hold.
        uint64_t s = 0;
        for (uint32_t i = 0; i < plane.Count(); ++i)
            s += plane.Data()[i];
        return s;
    };
    const uint64_t painted = sum();
    painter.m_pPaint->m_pSubtractButton->click();
    // Adding and subtracting exclude each other; pressing one button releases the other.
    EXPECT_FALSE(painter.m_pPaint->m_pAddButton->isChecked());
    Stroke(view);
    EXPECT_LT(sum(), painted);
    EXPECT_TRUE(SameResult(EngineResult(painter), painter.m_pPainter->m_Result));
    painter.close();
}

TEST_F(SelectivePainter, TextureAndCompositeMasksPaintedByMouse)
{
    // A texture in the first selector slot, made from another photo.
    QImage texture = QImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png"))).convertToFormat(QImage::Format_RGB888);
    // The texture photo has no substitute, so the test stops here if the sample is missing.
    ASSERT_FALSE(texture.isNull());
    texture = texture.scaled(256, 256);
    // The engine owns its texture memory.
    MP_UI_AllocTexture(800, 256, 256, 3, 0);
    unsigned char* bytes = MP_UI_GetTextureData(800);
    ASSERT_NE(bytes, nullptr);
    // Copied row by row, since a QImage row may be padded while the engine's rows follow each
    // other at 256 * 3 bytes.
    for (int y = 0; y < 256; ++y)
        std::memcpy(bytes + y * 256 * 3, texture.constScanLine(y), 256 * 3);
    // Marked as used once its pixels are in place.
    MP_UI_SetTextureUsed(800, 1);
    const QString composite = (QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/astronaut.png"));
    // Stands in for the file choice, so the click on the composite thumbnail gets a path at once
    // and no dialog blocks the test. The string is captured by copy; TearDown drops the lambda.
    CSelectivePainter::s_host.selectImageFile = [composite] { return composite; };

    CSelectivePainter painter(nullptr);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    CSePa_Image* view = painter.m_pCentral->m_pImage;
    CSePa_MaskControls* masks = painter.m_pMasks;
    painter.m_pPaint->m_pSizeSlider->SetValueNormalized(0.15f, false);

    // Texture: choose the type, paint, pick the texture through the selector.
    masks->m_pTypeCombo->setCurrentIndex(SePa_MaskType_Texture);
    ASSERT_EQ(painter.m_pContainer->m_Current.iType, SePa_MaskType_Texture);
    painter.m_pPaint->m_pAddButton->click();
    Stroke(view);
    // Record 14 is the first texture mask. The stroke switches it on before a texture is chosen,
    // while its index is still -1.
    ASSERT_TRUE(painter.m_pContainer->m_aParams[14].bActive);
    EXPECT_EQ(masks->m_pTypeStack->currentIndex(), 3);
    masks->m_pTextureThumbnail->click();
    EXPECT_EQ(painter.m_pCentral->m_pStack->currentIndex(), 1);
    EXPECT_EQ(painter.m_pPainter->iMode, 0); // opening the selector stops painting
    EXPECT_FALSE(painter.m_pPaint->m_pAddButton->isEnabled());
    // Thumbnail 0 stands for slot 800, the texture filled above. Choosing it also closes the
    // selector, so the stack returns to page 0.
    painter.m_pCentral->m_pSelector->m_apThumbnails[0]->click();
    EXPECT_EQ(painter.m_pCentral->m_pStack->currentIndex(), 0);
    EXPECT_EQ(painter.m_pContainer->m_aParams[14].iTextureIndex, 800);
    // No stroke follows the choice of texture, so a match shows that choosing alone recalculates
    // the picture.
    EXPECT_TRUE(SameResult(EngineResult(painter), painter.m_pPainter->m_Result));
    // A copy is needed because the painter's buffer is overwritten by the composite step, which is
    // compared with this state at the end.
    const std::vector<RGB48> withTexture(reinterpret_cast<RGB48*>(painter.m_pPainter->m_Result.Data()),
                                         reinterpret_cast<RGB48*>(painter.m_pPainter->m_Result.Data()) + m_photo.post.size());
    EXPECT_NE(std::memcmp(withTexture.data(), m_photo.post.data(), m_photo.post.size() * sizeof(RGB48)), 0);

    // Composite: load a picture through the thumbnail, then paint it in.
    masks->m_pTypeCombo->setCurrentIndex(SePa_MaskType_Composite);
    ASSERT_EQ(painter.m_pContainer->m_Current.iType, SePa_MaskType_Composite);
    painter.m_pPaint->m_pAddButton->click();
    Stroke(view);
    EXPECT_EQ(masks->m_pTypeStack->currentIndex(), 2);
    // The stroke came first, so loading the picture must recalculate the painted area by itself.
    // The picture goes into image buffer 0, while its record and plane have index 10.
    masks->m_pCompositeThumbnail->click();
    const SSePa_MaskParams& p = painter.m_pContainer->m_aParams[10];
    EXPECT_EQ(p.sPath, composite);
    EXPECT_GT(p.iImageWidth, 0);
    EXPECT_TRUE(painter.m_pImages->HasContent(0));
    EXPECT_TRUE(SameResult(EngineResult(painter), painter.m_pPainter->m_Result));
    EXPECT_NE(std::memcmp(painter.m_pPainter->m_Result.Data(), withTexture.data(), withTexture.size() * sizeof(RGB48)),
              0);
    painter.close();
}

TEST_F(SelectivePainter, CopyPasteUndoInvertAndClearThroughTheButtons)
{
    CSelectivePainter painter(nullptr);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    CSePa_MaskControls* masks = painter.m_pMasks;
    CSePa_MaskContainer* container = painter.m_pContainer;
    painter.m_pPaint->m_pAddButton->click();
    Stroke(painter.m_pCentral->m_pImage);
    // A copy of the plane as painted, so the paste can be compared with it later.
    const std::vector<uint16_t> stroke(container->m_aPlanes[0].Data(),
                                       container->m_aPlanes[0].Data() + container->m_aPlanes[0].Count());
    EXPECT_TRUE(masks->m_pCopyButton->isEnabled());
    masks->m_pCopyButton->click();
    // What is compared is the description of the mask, its type and kind, not the pixels.
    EXPECT_EQ(container->m_Clipboard, container->m_Current);

    // Paste into effect 3; undo brings back its empty plane, a second undo does nothing.
    masks->m_pMaskCombo->setCurrentIndex(3);
    EXPECT_TRUE(masks->m_pPasteButton->isEnabled());
    masks->m_pPasteButton->click();
    // The vector counts 16-bit values and memcmp counts bytes, hence the factor 2.
    EXPECT_EQ(std::memcmp(container->m_aPlanes[3].Data(), stroke.data(), stroke.size() * 2), 0);
    EXPECT_TRUE(container->m_aParams[3].bActive);
    EXPECT_TRUE(masks->m_pUndoButton->isEnabled());
    masks->m_pUndoButton->click();
    // The values are unsigned, so a maximum of 0 means that the whole plane is empty again.
    EXPECT_EQ(*std::max_element(container->m_aPlanes[3].Data(), container->m_aPlanes[3].Data() + stroke.size()), 0);
    EXPECT_FALSE(container->IsUndoAvailable());

    // Invert and clear, each undoable once.
    masks->m_pInvertButton->click();
    // The plane was empty after the undo, so inverting gives full opacity even in the corner, far
    // from any stroke.
    EXPECT_EQ(container->m_aPlanes[3].Data()[0], 65535);
    masks->m_pClearButton->click();
    EXPECT_FALSE(container->m_aPlanes[3].bHasContent);
    masks->m_pUndoButton->click();
    // Undo takes back the clearing and not the inverting before it: the plane is at full opacity
    // again.
    EXPECT_EQ(container->m_aPlanes[3].Data()[0], 65535);
    EXPECT_TRUE(SameResult(EngineResult(painter), painter.m_pPainter->m_Result));
    painter.close();
}

TEST_F(SelectivePainter, WheelDoubleClickAndTypeChoice)
{
    CSelectivePainter painter(nullptr);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    CSePa_Image* view = painter.m_pCentral->m_pImage;
    // A view smaller than the picture, so that actual size is a zoom above 1.
    view->setFixedSize(300, 200);
    // Lets the pending resize reach the widgets before CalcView reads the new size.
    QApplication::processEvents();
    view->CalcView();
    view->OnWheel(0); // a delta of 0 zooms in
    EXPECT_FLOAT_EQ(view->fViewZoom, 1.1f);
    view->OnWheel(-120);
    // The way back goes through rounding, so the comparison has a wider tolerance than the one
    // above.
    EXPECT_NEAR(view->fViewZoom, 1.0f, 1e-5);
    // At zoom 1 a double click on the picture's far edge does nothing, inside it shows
    // actual size; at any other zoom it returns to 1.
    view->OnDoubleClick(QPointF(1.0, 0.5));
    EXPECT_FLOAT_EQ(view->fViewZoom, 1.0f);
    view->OnDoubleClick(QPointF(0.5, 0.5));
    EXPECT_GT(view->fViewZoom, 1.0f);
    // Away from zoom 1 the clicked point does not matter; the view returns to the fitted picture.
    view->OnDoubleClick(QPointF(0.2, 0.2));
    EXPECT_FLOAT_EQ(view->fViewZoom, 1.0f);

    // Choosing the current type again leaves the mask; forcing it refills the list.
    CSePa_MaskControls* masks = painter.m_pMasks;
    masks->m_pMaskCombo->setCurrentIndex(4);
    // Mask 4 must survive this call. With the second argument set, the list is built again, which
    // puts both the combo box and the container's current mask back to 0.
    masks->OnTypeSelected(SePa_MaskType_Standard);
    EXPECT_EQ(masks->m_pMaskCombo->currentIndex(), 4);
    masks->OnTypeSelected(SePa_MaskType_Standard, true);
    EXPECT_EQ(masks->m_pMaskCombo->currentIndex(), 0);
    EXPECT_EQ(painter.m_pContainer->m_Current.iKind, 0);
    EXPECT_EQ(masks->m_pMaskCombo->count(), 10);
    painter.close();
}

TEST_F(SelectivePainter, PicturesOfDifferentSizesLeaveTheEngineWithoutPictures)
{
    // Set before the painter is built, because it asks the host for its pictures. One column less
    // is already a mismatch.
    m_hdrWidth = m_photo.width - 1;
    CSelectivePainter painter(nullptr);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    // The error comes back as a return value. The context then holds no base picture, and a
    // default stamp leaves the brush at position -1 with radius 0.
    EXPECT_EQ(painter.m_pPainter->CalcResult(SSePa_BrushStamp()), MP_ZEROPOINTER);
    EXPECT_EQ(painter.m_pPainter->m_Context.base, nullptr);
    EXPECT_EQ(painter.m_pPainter->m_Context.brushX, -1);
    EXPECT_FLOAT_EQ(painter.m_pPainter->m_Context.brushRadius, 0.0f);
    painter.close();
}
