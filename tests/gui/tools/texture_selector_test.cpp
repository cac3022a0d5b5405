// The texture selector: the grid layout by screen size and range, thumbnails drawn from
// the texture slots with the current one framed, and the pressed slot as the answer.

#include "engine/core/mp_engine.h"
#include "gui/tools/texture_selector.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void MakeTexture(int slot, unsigned char shade)
{
    MP_UI_AllocTexture(slot, 16, 16, 3, 0);
    unsigned char* d = MP_UI_GetTextureData(slot);
    for (int i = 0; i < 16 * 16 * 3; ++i)
        d[i] = shade;
}

} // namespace

TEST(TextureSelectorLayout, TheFirstLayoutThatHoldsTheRangeOnTheScreen)
{
    STextureLayout l[CTextureSelector::kLayouts];
    CTextureSelector::CalcLayouts(960, 540, l); // a 1920 x 1080 screen
    // count, layout index, columns, rows
    const int cases[][4] = {{5, 2, 6, 1}, {3, 0, 3, 1}, {11, 5, 4, 3}, {50, 16, 10, 5}, {60, 16, 10, 5}, {1, 0, 3, 1}};
    for (const auto& c : cases) {
        const int i = CTextureSelector::ChooseLayout(l, c[0]);
        EXPECT_EQ(i, c[1]) << c[0];
        EXPECT_EQ(l[i].iColumns, c[2]) << c[0];
        EXPECT_EQ(l[i].iRows, c[3]) << c[0];
    }
    EXPECT_EQ(l[2].iSize, 150);
    EXPECT_EQ(l[2].iMargin, 5);
    EXPECT_EQ(l[16].iSize, std::min(960 / 10 - 10, 540 / 5 - 10));
    // A screen 60 pixels wide has no usable layout.
    CTextureSelector::CalcLayouts(30, 540, l);
    for (const STextureLayout& x : l)
        EXPECT_EQ(x.Capacity(), 0);
    EXPECT_EQ(CTextureSelector::ChooseLayout(l, 3), 16);
}

TEST(TextureSelector, APressedThumbnailAnswersItsSlot)
{
    MP_UI_Init("/nonexistent/", 2);
    for (int slot = 700; slot <= 704; ++slot)
        MakeTexture(slot, static_cast<unsigned char>(40 * (slot - 699)));
    CTextureSelector selector(nullptr);
    QSlider slider;
    slider.setRange(700, 704);
    slider.setValue(702);
    QImage current;
    QTimer::singleShot(100, [&] {
        // Five textures: one row of six, the sixth shown but empty and disabled.
        EXPECT_EQ(selector.LayoutIndex(), 2);
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(selector.Button(0, k)->isVisible()) << k;
        EXPECT_FALSE(selector.Button(0, 5)->isEnabled());
        EXPECT_TRUE(selector.Button(0, 5)->icon().isNull());
        EXPECT_FALSE(selector.Button(1, 0)->isVisible());
        current = selector.Button(0, 2)->icon().pixmap(selector.Button(0, 2)->iconSize()).toImage();
        QTest::mousePress(selector.Button(0, 3), Qt::LeftButton);
    });
    EXPECT_EQ(selector.SelectTexture(&slider), 703);
    // The current slot carries the red frame.
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(current.pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(current.pixel(2, 2) & 0xFFFFFFu, 0x2E2E2Eu);

    // Closing without a choice answers the slider's value; a bad range shows nothing.
    QTimer::singleShot(100, [&] { selector.reject(); });
    EXPECT_EQ(selector.SelectTexture(&slider), 702);
    EXPECT_EQ(selector.SelectTexture(-1, 3, 2), 2);
    EXPECT_FALSE(selector.isVisible());
    MP_UI_Exit();
}
