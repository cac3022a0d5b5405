// The texture catalogue and its loader: rows, slots, stored sizes, halving and
// reduction, the add-on groups and their order, the per-user folder first, and
// files that are missing or have the wrong length.

#include "engine/operators/texture/tx_catalogue.h"
#include "engine/operators/texture/tx_textures.h"
#include "tests/engine/operators/operators_fixture.h"
#include "tests/engine/operators/texture/texture_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const TX_TextureFile* findFile(const std::vector<TX_TextureFile>& files, const std::string& name)
{
    for (const auto& f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

TEST(TextureCatalogue, RowsNameEveryFileWithItsSlotAndSize)
{
    const std::vector<TX_TextureFile> files = TX_CatalogueFiles();
    ASSERT_EQ(files.size(), 455u);
    struct Case {
        const char* name;
        int slot, width, height;
    } cases[] = {
        {"2d_structure.dat", 2, 993, 993},   {"2d_cubes.dat", 3, 512, 512},
        {"2d_Fabric01.dat", 4, 512, 512},    {"2d_Fabric07.dat", 10, 512, 512},
        {"2d_puzzle1.dat", 33, 1024, 768},   {"2d_puzzle2.dat", 34, 768, 1024},
        {"2d_puzzle7.dat", 39, 512, 512},    {"2d_bubble6.dat", 45, 128, 128},
        {"2d_pbrush32.dat", 471, 64, 64},    {"cd0_motiv_01.dat", 420, 1024, 768},
        {"cd0_motiv_10.dat", 429, 1024, 768}, {"cd2_hwmotiv18.dat", 497, 1024, 1024},
        {"an_Staub01.dat", 61, 512, 512},    {"an_stone28.dat", 227, 512, 512},
        {"an_vignette21.dat", 260, 320, 320}, {"an_frame30.dat", 329, 1024, 1024},
        {"nat_snow.dat", 32, 576, 640},      {"nat_moon.dat", 1, 1000, 1000},
        {"li_glow01.dat", 600, 1400, 1400},  {"li_glow12.dat", 611, 600, 600},
        {"li_spot08.dat", 767, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TX_TextureFile* f = findFile(files, c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->slot, c.slot);
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->height, c.height);
    }
    // Names are unique; only the paper and light-error pairs share slots.
    std::set<std::string> names;
    std::map<int, int> perSlot;
    for (const auto& f : files) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        ++perSlot[f.slot];
    }
    for (const auto& [slot, n] : perSlot) {
        const bool shared = (slot >= 18 && slot <= 24) || (slot >= 680 && slot <= 689);
        EXPECT_EQ(n, shared ? 2 : 1) << "slot " << slot;
    }
}

// A folder pair with texture files written on demand: every pixel of a file holds
// one marker value, so a test can tell which file filled a slot.
class TextureLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("tx_loader_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "user/Addons/textures");
        fs::create_directories(root / "program/textures");
        MP_UI_FreeAllTextures();
        for (int i = 0; i < 1024; ++i)
            MP_UI_SetTextureUsed(i, 0);
    }
    void TearDown() override
    {
        MP_UI_FreeAllTextures();
        for (int i = 0; i < 1024; ++i)
            MP_UI_SetTextureUsed(i, 0);
        fs::remove_all(root);
        txtest::fillCatalogueSlots(); // as the other operator tests expect them
    }
    std::string user() const { return (root / "user").string() + "/"; }
    std::string program() const { return (root / "program").string(); }
    void write(const fs::path& folder, const std::string& name, size_t pixels, uint16_t marker, long extraBytes = 0)
    {
        std::vector<uint16_t> data(pixels * 3, marker);
        std::ofstream out(folder / name, std::ios::binary);
        const long bytes = static_cast<long>(data.size() * 2) + extraBytes;
        std::vector<char> raw(static_cast<size_t>(std::max(0L, bytes)), 0);
        if (!raw.empty())
            std::memcpy(raw.data(), data.data(), std::min(raw.size(), data.size() * 2));
        out.write(raw.data(), static_cast<std::streamsize>(raw.size()));
    }
    void writeProgram(const std::string& name, size_t pixels, uint16_t marker, long extra = 0)
    {
        write(root / "program/textures", name, pixels, marker, extra);
    }
    fs::path root;
};

uint16_t first16(int slot) { return reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot))[0]; }

TEST_F(TextureLoader, StoredSizesAndFormatsFollowTheHalveAndReduceFlags)
{
    struct Case {
        const char* name;
        int slot, w, h, outW, outH, bytes;
        bool halve, reduce;
    } cases[] = {
        {"2d_structure.dat", 2, 993, 993, 496, 496, 6, true, false},
        {"an_frame01.dat", 300, 1024, 1024, 512, 512, 3, true, true},
        {"an_Bokeh01.dat", 68, 64, 64, 64, 64, 6, false, false},
        {"an_obscura01.dat", 340, 1024, 1024, 1024, 1024, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeProgram(c.name, static_cast<size_t>(c.w) * c.h, 0x1234);
        MP_UI_SetTextureUsed(c.slot, 1);
        TX_LoadTexture(c.name, c.slot, c.w, c.h, 6, 0, c.halve, c.reduce, user(), program());
        ASSERT_NE(MP_UI_GetTextureData(c.slot), nullptr);
        EXPECT_EQ(MP_UI_GetTextureWidth(c.slot), c.outW);
        EXPECT_EQ(MP_UI_GetTextureHeight(c.slot), c.outH);
        EXPECT_EQ(MP_UI_GetTextureChannels(c.slot), c.bytes);
        // A flat picture stays flat through the halving; the reduction keeps the high byte.
        if (c.bytes == 3)
            EXPECT_EQ(MP_UI_GetTextureData(c.slot)[0], 0x12);
        else
            EXPECT_EQ(first16(c.slot), 0x1234);
    }
}

TEST_F(TextureLoader, GroupsDecideWhichRowsFillTheSharedSlots)
{
    for (int i = 1; i <= 7; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "2d_paper%02d.dat", i);
        writeProgram(name, 512 * 512, 1000);
        std::snprintf(name, sizeof(name), "an_paper%02d.dat", i);
        writeProgram(name, 512 * 512, 2000);
    }
    writeProgram("an_lierr01.dat", 1024 * 1024, 3000);
    writeProgram("li_lierr01.dat", 1024 * 1024, 4000);
    writeProgram("2d_bubble1.dat", 128 * 128, 5000);
    for (int slot : {18, 24, 680})
        MP_UI_SetTextureUsed(slot, 1);

    // No add-on: only the program's own group; slot 40 is not marked.
    TX_RegisterTextures(0, user(), program());
    EXPECT_EQ(MP_UI_GetTextureData(18)[0], 2000 >> 8);
    EXPECT_EQ(MP_UI_GetTextureData(24)[0], 2000 >> 8);
    EXPECT_EQ(MP_UI_GetTextureData(680)[0], 3000 >> 8);
    EXPECT_EQ(MP_UI_GetTextureData(40), nullptr);

    // Add-ons with 2d and li: the 2d group marks slots 40..45 itself, the program's
    // papers still win slots 18..24, the li light errors replace the program's.
    TX_RegisterTextures(TX_GROUP_2D | TX_GROUP_LI, user(), program());
    ASSERT_NE(MP_UI_GetTextureData(40), nullptr);
    EXPECT_EQ(first16(40), 5000);
    EXPECT_EQ(MP_UI_GetTextureData(18)[0], 2000 >> 8);
    EXPECT_EQ(MP_UI_GetTextureData(680)[0], 4000 >> 8);
    // A slot whose file exists but that nobody marked stays empty.
    EXPECT_EQ(MP_UI_GetTextureData(681), nullptr);
}

TEST_F(TextureLoader, PerUserAddOnFileWinsOverTheProgramFile)
{
    writeProgram("an_Bokeh01.dat", 64 * 64, 111);
    write(root / "user/Addons/textures", "an_Bokeh01.dat", 64 * 64, 222);
    MP_UI_SetTextureUsed(68, 1);
    TX_LoadTexture("an_Bokeh01.dat", 68, 64, 64, 6, 0, false, false, user(), program());
    EXPECT_EQ(first16(68), 222);
}

// Add-on files are not trusted: a file of the wrong length, or none, leaves the slot
// without pixels (so the operators that need it fail cleanly), and says why.
TEST_F(TextureLoader, MissingOrWrongSizedFilesLeaveTheSlotEmptyWithAMessage)
{
    struct Case {
        const char* what;
        long extra; // bytes added to (negative: taken from) the right length
        bool present;
    } cases[] = {{"missing", 0, false}, {"short", -6, true}, {"long", 6, true}, {"empty", -64 * 64 * 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root / "program/textures/an_Bokeh02.dat");
        if (c.present)
            writeProgram("an_Bokeh02.dat", 64 * 64, 7, c.extra);
        MP_UI_SetTextureUsed(69, 1);
        testing::internal::CaptureStdout();
        TX_LoadTexture("an_Bokeh02.dat", 69, 64, 64, 6, 0, false, false, user(), program());
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(MP_UI_GetTextureData(69), nullptr);
        EXPECT_NE(said.find("an_Bokeh02.dat"), std::string::npos) << said;
        EXPECT_NE(said.find("slot 69 stays empty"), std::string::npos) << said;
    }
    // The right length loads.
    writeProgram("an_Bokeh02.dat", 64 * 64, 7);
    TX_LoadTexture("an_Bokeh02.dat", 69, 64, 64, 6, 0, false, false, user(), program());
    ASSERT_NE(MP_UI_GetTextureData(69), nullptr);
    EXPECT_EQ(first16(69), 7);
}

TEST_F(TextureLoader, FreeingAllTexturesReportsNoMemoryLeft)
{
    writeProgram("an_Bokeh01.dat", 64 * 64, 1);
    MP_UI_SetTextureUsed(68, 1);
    testing::internal::CaptureStdout();
    TX_RegisterTextures(0, user(), program());
    const std::string loaded = testing::internal::GetCapturedStdout();
    EXPECT_NE(loaded.find("LoadAllTextures - Texture Memory: 0.0234375 MB"), std::string::npos) << loaded;
    testing::internal::CaptureStdout();
    TX_FreeAllTextures();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FreeAllTextures - Texture Memory: 0 MB\n");
    EXPECT_EQ(MP_UI_GetTextureData(68), nullptr);
    EXPECT_EQ(MP_UI_GetTextureUsed(68), 1); // the marks survive
}

} // namespace
