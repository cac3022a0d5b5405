// Texture slots, the engine's scratch buffer and the drive-space query.

#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"

#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

struct TextureTable {
    unsigned char* data[MP_TEXTURE_SLOTS] = {};
    int width[MP_TEXTURE_SLOTS];
    int height[MP_TEXTURE_SLOTS];
    int channels[MP_TEXTURE_SLOTS] = {};
    int extra[MP_TEXTURE_SLOTS] = {};
    int needed[MP_TEXTURE_SLOTS] = {};
    TextureTable()
    {
        for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
            width[i] = height[i] = -1;
    }
};
TextureTable g_tex;

// Indexes are compared unsigned, so a negative index counts as too large.
inline bool validIndex(int index) { return static_cast<unsigned>(index) < MP_TEXTURE_SLOTS; }

void* g_tempBuffer = nullptr;
uint64_t g_tempSize = 0;

} // namespace

void MP_ResetTextureTable()
{
    // Emptying the table frees what its slots hold, as freeing a slot does: an engine
    // started again over loaded textures would otherwise lose them.
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i) {
        MP_UI_FreeTexture(i);
        g_tex.data[i] = nullptr;
        g_tex.width[i] = g_tex.height[i] = -1;
        g_tex.needed[i] = 0;
    }
}

int MP_UI_SetTextureUsed(int index, int flag)
{
    if (validIndex(index))
        g_tex.needed[index] = flag;
    return index;
}

int MP_UI_GetTextureUsed(int index) { return validIndex(index) ? g_tex.needed[index] : 0; }

void MP_UI_AllocTexture(int index, int width, int height, int channels, int extra)
{
    if (!validIndex(index))
        return;
    MP_UI_FreeTexture(index);
    if (width <= 0 || height <= 0 || channels <= 0)
        return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
    auto* p = static_cast<unsigned char*>(std::malloc(bytes));
    g_tex.data[index] = p;
    if (p) {
        g_tex.width[index] = width;
        g_tex.height[index] = height;
        g_tex.extra[index] = extra;
        g_tex.channels[index] = channels;
    }
}

int MP_UI_SetTexture(int index, int width, int height, unsigned char* data, int channels)
{
    if (validIndex(index)) {
        g_tex.data[index] = data;
        g_tex.width[index] = width;
        g_tex.height[index] = height;
        g_tex.channels[index] = channels;
    }
    return index;
}

unsigned char* MP_UI_GetTextureData(int index) { return validIndex(index) ? g_tex.data[index] : nullptr; }
int MP_UI_GetTextureWidth(int index) { return validIndex(index) ? g_tex.width[index] : -1; }
int MP_UI_GetTextureHeight(int index) { return validIndex(index) ? g_tex.height[index] : -1; }
int MP_UI_GetTextureChannels(int index) { return validIndex(index) ? g_tex.channels[index] : 0; }
int MP_UI_GetTextureExtra(int index) { return validIndex(index) ? g_tex.extra[index] : 0; }

void MP_UI_FreeTexture(int index)
{
    if (!validIndex(index) || !g_tex.data[index])
        return;
    std::free(g_tex.data[index]);
    g_tex.data[index] = nullptr;
    g_tex.width[index] = g_tex.height[index] = g_tex.extra[index] = -1;
    g_tex.channels[index] = 0;
}

void MP_UI_FreeAllTextures()
{
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i) {
        if (g_tex.data[i])
            std::free(g_tex.data[i]);
        g_tex.data[i] = nullptr;
        g_tex.width[i] = g_tex.height[i] = -1;
    }
}

double MP_UI_GetTextureMemory()
{
    double sum = 0.0;
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
        if (g_tex.data[i])
            sum += static_cast<double>(g_tex.width[i]) * g_tex.height[i] * g_tex.channels[i];
    return sum;
}

// The block only grows, so a step that asks for less reuses it. A failed
// allocation records nothing: a later request tries again instead of failing for
// as long as no larger size is asked for. Freeing it sets the block aside, so the
// next step that needs one does not fault in a fresh picture.
void* MP_UI_GetTempBuffer(uint64_t size)
{
    if (size <= g_tempSize && g_tempBuffer)
        return g_tempBuffer;
    if (size == 0)
        return g_tempBuffer;
    g_tempBuffer = nullptr;
    g_tempSize = 0;
    if (size > static_cast<uint64_t>(SIZE_MAX / 2))
        return nullptr;
    g_tempBuffer = mp_picture_memory::acquireScratch(static_cast<size_t>(size));
    if (g_tempBuffer)
        g_tempSize = size;
    return g_tempBuffer;
}

void MP_UI_FreeTempBuffer()
{
    g_tempBuffer = nullptr;
    g_tempSize = 0;
    mp_picture_memory::setScratchAside();
}

uint64_t MP_UI_GetTempBufferSize() { return g_tempSize; }

void MP_UI_GetDiskFreeSpace(const char* path, double* total, double* freeSpace)
{
    double t = -1.0, f = -1.0;
    if (path && *path) {
        std::error_code ec;
        const auto info = std::filesystem::space(std::filesystem::path(path), ec);
        if (!ec) {
            constexpr double kGiB = 1.0 / (1024.0 * 1024.0 * 1024.0);
            t = static_cast<double>(info.capacity) * kGiB;
            f = static_cast<double>(info.free) * kGiB;
        }
    }
    if (total)
        *total = t;
    if (freeSpace)
        *freeSpace = f;
}
