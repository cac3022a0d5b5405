// Particle looks: rain streaks, hatching strokes, snow flakes and air bubbles.
// All random draws happen on the front's thread in a fixed order from the engine
// generator seeded anew on every run, so the same picture size and parameters
// always give the same marks; strokes are blended in 14-bit fixed point.

#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

#include <algorithm>

namespace {

// Draws many small marks over a picture and hands the result on as a finished frame. The four
// fronts share one path: particleFrame sets up the working picture, the marks are blended or added
// into it, and finish closes the run. Rain and hatching go through drawStreakBlocks, which fills
// the engine's shared tables with records and has one worker task draw a block before the next is
// filled. Snow and bubbles are drawn on the calling thread, adding texture light with saturation.
// Marks overlap, so both the drawing order and the order of random draws shape the picture.
constexpr int kBlock = 65536;
constexpr float kDrawUnit = 1.0f / 32768.0f; // 2^-15

inline float unitDraw() { return static_cast<float>(MP_Random()) * kDrawUnit; }

// The rising and falling profile of a stroke: 1 at 80 % of its length.
inline float profile(float t) { return t < 0.8f ? 1.25f * t : 1.0f - 5.0f * (t - 0.8f); }

// A 14-bit weight trunc(w * 16383), bounded to 0..16383.
inline int weight14(float w) { return art::truncClamp(w * 16383.0f, 0, 16383); }

// W must lie in 0..16383, which weight14 ensures. The two weights then add up to 16383, so the sum
// stays at or below 65535 * 16383 and fits in a signed 32-bit int.
inline void blendTowards(uint16_t* px, int W, const int target[3])
{
    // With px = 0, W = 8191 and a target of 52428 the result is 429437748 >> 14 = 26210, about
    // half of the target.
    for (int c = 0; c < 3; ++c)
        px[c] = static_cast<uint16_t>((px[c] * (16383 - W) + W * target[c]) >> 14);
}

// Shared by the rain and hatching workers, which get it through FrameJob::op. first and end count
// streaks over the whole run, while the tables are indexed from 0 within the block, so the workers
// use just the difference. dir is the sideways shift in columns per row.
struct StreakJob {
    uint16_t* work = nullptr;
    int width = 0, height = 0;
    float dir = 0.0f;
    int first = 0, end = 0;
};

// One block of rain streaks, in order (tables: start x, start y, strength, length).
void MP_calcRainStreaks(TaskFuncParams t)
{
    const StreakJob& j = *static_cast<const StreakJob*>(mpf::jobOf(t).op);
    static const int grey[3] = {52428, 52428, 52428};
    for (int k = 0; k < j.end - j.first; ++k) {
        float x = MP_SharedTable[k];
        const float a = MP_SharedTable2[k];
        const float L = MP_SharedTable3[k];
        // The start row must be inside the picture, because the step below wraps it only when it
        // reaches the height exactly.
        int row = art::truncClamp(MP_GradationTable[k], 0, j.height - 1);
        // The front keeps L at 1 or more, so there is at least one step and s / L is defined. With
        // L = 10, step 8 has the full profile of 1 and step 9 has 0.5.
        const int steps = art::truncClamp(L, 0, 1 << 24);
        for (int s = 0; s < steps; ++s) {
            const float p = profile(static_cast<float>(s) / L);
            // Splits x into a pixel column and a fraction f, which shares the mark between that
            // column and its right neighbour.
            const int xi = art::truncClamp(x, -(1 << 30), 1 << 30);
            const float f = x - static_cast<float>(xi);
            const int col = art::wrap(xi, j.width);
            uint16_t* line = j.work + static_cast<size_t>(row) * static_cast<size_t>(j.width) * 3;
            // The right pixel's weight is reduced by what the left one took. With p = 1, a = 0.4
            // and f = 0.25, w1 is 0.4 * 0.75 = 0.3 and w2 is 0.4 * 0.7 = 0.28.
            const float w1 = p * (1.0f - f) * a;
            blendTowards(line + 3 * static_cast<size_t>(col), weight14(w1), grey);
            const float w2 = p * a * (1.0f - w1);
            blendTowards(line + 3 * static_cast<size_t>(col + 1 == j.width ? 0 : col + 1), weight14(w2), grey);
            x += j.dir;
            // A streak that runs off the bottom goes on at the top, and its columns wrap as well,
            // so rain has no bare margin.
            row = row + 1 == j.height ? 0 : row + 1;
        }
    }
}

// One block of hatching strokes, in order; each takes its colour from the working
// picture at its middle, earlier strokes included.
void MP_calcHatchingStrokes(TaskFuncParams t)
{
    const StreakJob& j = *static_cast<const StreakJob*>(mpf::jobOf(t).op);
    for (int k = 0; k < j.end - j.first; ++k) {
        float x = MP_SharedTable[k];
        const float y = MP_GradationTable[k];
        const float a = MP_SharedTable2[k];
        const float L = MP_SharedTable3[k];
        // The stroke covers 2L rows, so its middle is L rows down and L * dir columns across. It
        // is clamped because the middle of a stroke may lie outside the picture.
        const int qx = art::truncClamp(x + L * j.dir, 0, j.width - 1);
        const int qy = art::truncClamp(y + L, 0, j.height - 1);
        const uint16_t* q = j.work + (static_cast<size_t>(qy) * static_cast<size_t>(j.width) + qx) * 3;
        // Copied before drawing, since the stroke will overwrite this very pixel on its way and
        // its colour must not change midway.
        const int Q[3] = {q[0], q[1], q[2]};
        // May be negative: strokes start up to a fifth of the height above the picture.
        int row = art::truncClamp(y, -(1 << 30), 1 << 30);
        const float len2 = 2.0f * L;
        const int steps = art::truncClamp(len2, 0, 1 << 24);
        // Rows only increase, so a stroke that has passed the bottom can stop. One that starts
        // below the picture draws nothing.
        for (int s = 0; s < steps && row < j.height; ++s) {
            const float p = profile(static_cast<float>(s) / len2);
            const int xi = art::truncClamp(x, -(1 << 30), 1 << 30);
            const float f = x - static_cast<float>(xi);
            // Pixels outside are skipped, not wrapped as in rain, but x and row still advance so
            // that the stroke enters the picture at the right place and strength.
            if (xi >= 0 && xi < j.width && row >= 0) {
                uint16_t* px = j.work + (static_cast<size_t>(row) * static_cast<size_t>(j.width) + xi) * 3;
                const float w1 = p * (1.0f - f) * a;
                blendTowards(px, weight14(w1), Q);
                if (xi + 1 < j.width)
                    blendTowards(px + 3, weight14(p * a * (1.0f - w1)), Q);
            }
            x += j.dir;
            ++row;
        }
    }
}

// Streaks in blocks of at most 65536 records in the engine's four tables, each
// block drawn by one task; n - 1 streaks in all.
template <class Draw>
void drawStreakBlocks(MP_TaskFunc worker, StreakJob& sj, int n, Draw draw)
{
    // The job points at sj rather than holding a copy, so changing first and end below is enough
    // to describe the next block.
    mpf::FrameJob job;
    job.width = sj.width;
    job.height = sj.height;
    job.op = &sj;
    // With n = 100000 the blocks are 0..65535 and 65536..99998. For n of 0 or 1 the loop does not
    // run, so draw is not called and its division by n cannot meet a zero.
    for (int b = 0; b < n - 1; b += kBlock) {
        const int end = b + kBlock < n ? b + kBlock : n - 1;
        // Fills the tables on this thread, which keeps the random sequence independent of task
        // timing. j is the streak's number in the run, j - b its slot in the tables.
        for (int j = b; j < end; ++j)
            draw(j, j - b);
        sj.first = b;
        sj.end = end;
        MP_RunTask(worker, mpf::installJob(job));
        // The next pass overwrites both the tables and sj, which the task is still reading until
        // this returns. Waiting also keeps later blocks on top of earlier ones.
        MP_WaitAllTasks();
        MP_ProgressReport(g_ProgressId,
                          g_ProgressOffset + g_ProgressSpan * static_cast<float>(b) / static_cast<float>(n));
    }
}

// The two row arguments are the parameter rows that follow a look's own sliders: rain reads rows 0
// to 3 and passes 4 and 5.
art::ParticleFrame particleFrame(int width, int height, const uint16_t* source, uint16_t* destination,
                                 MP_Params* params, int comboRow, int geometryRow)
{
    art::ParticleFrame pf;
    pf.width = width;
    pf.height = height;
    pf.source = source;
    pf.destination = destination;
    pf.params = params;
    pf.comboRow = comboRow;
    pf.geometryRow = geometryRow;
    // Comes after all fields are set. The fronts take pf.work from the returned frame, so they
    // must not draw before this call.
    pf.begin();
    return pf;
}

// A count from a slider, bounded so that a value from a file cannot make it run
// away (the sliders give at most 'limit').
inline int boundedCount(float v, int limit) { return art::truncClamp(v, 0, limit); }

} // namespace

MP_Result MP_calcPixelRain(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                           MP_Params* params)
{
    // Held for the whole run, because the tables and the random generator are shared engine state.
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    art::ParticleFrame pf = particleFrame(width, height, source, destination, params, 4, 5);
    // Maps a slider of 0..1 to 0.01..1, so the lowest setting still leaves some rain.
    const float r = art::finite(params->p[0][0]) * 0.99f + 0.01f;
    // The longest streak grows more slowly than the picture: at the top setting a height of 1024
    // gives 1024^0.6 = 64 rows.
    const float lambda =
        (art::finite(params->p[1][0]) * 0.99f + 0.01f) * std::pow(static_cast<float>(height), 0.6f);
    // Inverted: a slider of 1 makes the streaks fully transparent. Hatching uses its slider
    // directly.
    const float share = 1.0f - art::finite(params->p[3][0]);
    StreakJob sj;
    sj.work = pf.work;
    sj.width = width;
    sj.height = height;
    // A slider of 0.5 falls straight down; 0 and 1 lean by one column per row to the left and
    // right.
    sj.dir = (art::finite(params->p[2][0]) - 0.5f) * 2.0f;
    // A 1000 x 600 picture at full density gives 1600 * 50 = 80000.
    const int n = boundedCount(static_cast<float>(height + width) * 50.0f * r, (height + width) * 50);
    const float fn = static_cast<float>(n);
    const float fh = static_cast<float>(height), fw = static_cast<float>(width);
    // The three draws are taken in the order start column, strength, length. Swapping these lines
    // would change the picture for the same settings.
    drawStreakBlocks(MP_calcRainStreaks, sj, n, [&](int j, int k) {
        MP_SharedTable[k] = static_cast<float>(MP_Random()) * kDrawUnit * fw;
        // Start rows are spread evenly by streak number, not drawn at random: with n = 80000 and a
        // height of 600, streak 40000 starts at row 300.
        MP_GradationTable[k] = static_cast<float>(j) / fn * fh;
        MP_SharedTable2[k] = static_cast<float>(MP_Random()) * kDrawUnit * 0.4f * share;
        // A draw of 0 gives half of lambda, and larger draws lengthen the streak. The floor of 1
        // protects the worker's division by L on small pictures.
        MP_SharedTable3[k] = std::max(1.0f, (static_cast<float>(MP_Random()) * kDrawUnit * 0.5f + 0.5f) * lambda);
    });
    pf.finish(8);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelHatching(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                               MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    art::ParticleFrame pf = particleFrame(width, height, source, destination, params, 4, 5);
    const float r = art::finite(params->p[0][0]) * 0.99f + 0.01f;
    const float lambda =
        (art::finite(params->p[1][0]) * 0.99f + 0.01f) * std::pow(static_cast<float>(height), 0.6f);
    const float share = art::finite(params->p[3][0]);
    StreakJob sj;
    sj.work = pf.work;
    sj.width = width;
    sj.height = height;
    // Hatching may lean twice as far as rain, up to two columns per row either way.
    sj.dir = (art::finite(params->p[2][0]) - 0.5f) * 4.0f;
    // Five times the density of rain for the same slider value.
    const int n = boundedCount(static_cast<float>(height + width) * 250.0f * r, (height + width) * 250);
    const float fn = static_cast<float>(n);
    const float fh = static_cast<float>(height), fw = static_cast<float>(width);
    drawStreakBlocks(MP_calcHatchingStrokes, sj, n, [&](int j, int k) {
        MP_SharedTable[k] = static_cast<float>(MP_Random()) * kDrawUnit * fw;
        // Start rows run from -0.2 to 1.2 times the height, so at a height of 1000 the first
        // stroke begins at -200. This lets strokes already under way cross the top edge.
        MP_GradationTable[k] = (static_cast<float>(j) / fn * 1.4f - 0.2f) * fh;
        MP_SharedTable2[k] = static_cast<float>(MP_Random()) * kDrawUnit * 0.4f * share;
        // The worker draws twice this length, since it takes L as the distance from start to
        // middle.
        MP_SharedTable3[k] = std::max(1.0f, (static_cast<float>(MP_Random()) * kDrawUnit * 0.5f + 0.5f) * lambda);
    });
    pf.finish(8);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSnow(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                           MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    art::ParticleFrame pf = particleFrame(width, height, source, destination, params, 3, 4);
    // Without a usable atlas no flakes are drawn, yet finish still runs and the front succeeds.
    const art::Texture16 tex = art::texture16(32);
    // The atlas: eight flake columns and one mask column of 64 x 64 cells, ten rows.
    if (tex.data && tex.width >= 576 && tex.height >= 640) {
        const float psf = params->previewscalingfactor;
        const float r = art::finite(params->p[0][0]) * 0.99f + 0.01f;
        const float g = art::finite(params->p[1][0]) * 0.99f + 0.01f;
        const float gain = art::finite(params->p[2][0]);
        // This is the number of flakes per pass, and there are ten passes.
        const int count = boundedCount(r * 40000.0f * psf, 40000);
        const size_t tw = static_cast<size_t>(tex.width);
        // Takes the green channel halved to 0..32767. The product of two such values shifted by 14
        // is then at most 65532.
        auto green = [&](int x, int y) { return static_cast<int>(tex.data[(static_cast<size_t>(y) * tw + x) * 3 + 1]) >> 1; };
        // Pass i limits the flake size, so pass 0 draws the smallest ones and larger flakes tend
        // to land on top later.
        for (int i = 0; i < 10; ++i) {
            for (int flake = 0; flake < count; ++flake) {
                const float sizeDraw = static_cast<float>(MP_Random()) * static_cast<float>(i) * psf * kDrawUnit * g;
                // Bounded to the atlas's ten size rows.
                const int G = 9 - art::truncClamp(sizeDraw, 0, 9);
                // A flake is the sum of three layers, each with its own flake column, mask row and
                // weight. All draws are made before any pixel is touched, and their order is part
                // of the look.
                int cv[3], mv[3];
                int64_t W[3];
                for (int& c : cv)
                    c = MP_Random() & 7;
                for (int& m : mv)
                    m = MP_Random() % 10;
                // A 14-bit weight of about a sixth of the gain: half the generator scale at gain 1
                // gives 0.083 * 16384, so 1359.
                for (int64_t& w : W)
                    w = art::truncClamp(static_cast<float>(MP_Random()) * gain * 0.166f / 32768.0f * 16384.0f, 0,
                                        1 << 30);
                const int x = art::truncClamp(static_cast<float>(MP_Random()) * static_cast<float>(width) * kDrawUnit,
                                              0, width - 1);
                const int y = art::truncClamp(
                    static_cast<float>(MP_Random()) * static_cast<float>(height) * kDrawUnit, 0, height - 1);
                // Each step down in size trims three pixels from every side of the 64-pixel cell.
                // Size row 9 leaves 10 x 10 pixels and row 0 the full 64 x 64. The largest index
                // read is 575 across and 639 down, just inside the size checked above.
                const int I = 3 * G;
                const int side = 64 - 2 * I;
                for (int v = 0; v < side; ++v) {
                    // Flakes over an edge continue on the opposite side, in both directions.
                    uint16_t* line = pf.work + static_cast<size_t>(art::wrap(y + I + v, height)) * width * 3;
                    for (int u = 0; u < side; ++u) {
                        int64_t add = 0;
                        for (int k = 0; k < 3; ++k) {
                            const int64_t F = green(64 * cv[k] + I + u, 64 * G + I + v);
                            const int64_t K = green(512 + I + u, 64 * mv[k] + I + v);
                            add += (((F * K) >> 14) * W[k]) >> 14;
                        }
                        uint16_t* px = line + 3 * static_cast<size_t>(art::wrap(x + I + u, width));
                        // The same amount goes to all three channels, so flakes add neutral light.
                        // The sum is capped at 65535 before it is narrowed, as it would otherwise
                        // wrap to dark.
                        for (int c = 0; c < 3; ++c)
                            px[c] = static_cast<uint16_t>(std::min<int64_t>(65535, px[c] + add));
                    }
                }
            }
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(i) / 9.0f);
        }
    }
    pf.finish(0);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelAirBubbles(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    art::ParticleFrame pf = particleFrame(width, height, source, destination, params, 5, 6);
    art::Texture16 tex[6];
    bool complete = true;
    // One missing texture is enough to leave out all bubbles, since any of the six may be drawn by
    // chance.
    for (int k = 0; k < 6; ++k) {
        tex[k] = art::texture16(40 + k);
        complete = complete && tex[k].data;
    }
    // Slot 40's size stands for all six: each must be at least that large.
    for (int k = 1; k < 6 && complete; ++k)
        complete = tex[k].width >= tex[0].width && tex[k].height >= tex[0].height;
    if (complete) {
        const float psf = params->previewscalingfactor;
        const float r = art::finite(params->p[0][0]) * 0.99f + 0.01f;
        const float g = art::finite(params->p[1][0]) * 0.99f + 0.01f;
        // Brightness as a 14-bit factor, where 16383 leaves the texture value almost unchanged.
        const int gamma = art::truncClamp(art::finite(params->p[2][0]) * 16383.0f, 0, 1 << 20);
        // At the top setting a bubble starts at most 0.25 of the picture size from the chosen
        // point, as the draw is centred on zero.
        const float spread = art::finite(params->p[3][0]) * 0.5f;
        const float ex = art::finite(params->p[4][0]), ey = art::finite(params->p[4][1]);
        const int tw = tex[0].width, th = tex[0].height;
        const bool panorama = MP_UI_GetPanoramaMode() != 0;
        const int m = boundedCount(r * 1000.0f, 1000);
        auto part = [] { return static_cast<float>(MP_Random() & 0x7ff) / 2047.0f; };
        for (int b = 0; b < m; ++b) {
            float x = (part() - 0.5f) * spread + ex;
            float y = (part() - 0.5f) * spread + ey;
            float vx = (part() - 0.5f) * 0.002f;
            float vy = (part() + 0.1f) * 0.001f;
            // Simulates 0 to 255 steps of ascent: the sideways speed fades by 1 % a step while the
            // upward speed grows. Only the final position is drawn.
            const int steps = MP_Random() & 0xff;
            for (int s = 0; s < steps; ++s) {
                x += vx;
                y -= vy;
                vx *= 0.99f;
                vy += 0.0001f;
            }
            // Half the side of the drawn square. With a draw of 128, g and psf of 1 and a texture
            // 64 wide, K is 32.
            const int K = art::truncClamp(static_cast<float>(MP_Random() & 0xff) / 256.0f * g * psf *
                                              static_cast<float>(tw),
                                          0, 1 << 20);
            // The bounds leave room for adding dx or dy without integer overflow.
            const int cx = art::truncClamp(x * static_cast<float>(width), -(1 << 28), 1 << 28);
            const int cy = art::truncClamp(y * static_cast<float>(height), -(1 << 28), 1 << 28);
            // Drawn before the size test, so a bubble too small to show uses up as many random
            // numbers as any other. Moving it below would alter every bubble after such a one.
            const art::Texture16& t = tex[MP_Random() % 6];
            if (K <= 0)
                continue;
            for (int dy = -K; dy <= K; ++dy) {
                const int py = cy + dy;
                if (py < 0 || py >= height)
                    continue;
                // Maps -K..K onto the texture around its middle. With th = 64 and K = 10, dy = -10
                // reads row 1, 0 reads row 32 and 10 reads row 63.
                const int ty = dy * (th / 2 - 1) / K + th / 2;
                if (ty < 0 || ty >= th)
                    continue;
                uint16_t* line = pf.work + static_cast<size_t>(py) * width * 3;
                // Steps by this texture's own width, which may exceed the common width tw.
                const uint16_t* trow = t.data + static_cast<size_t>(ty) * t.width * 3;
                for (int dx = -K; dx <= K; ++dx) {
                    int px = cx + dx;
                    // In panorama mode the left and right edges meet, so columns wrap; rows are
                    // still cut off at top and bottom.
                    if (panorama)
                        px = art::wrap(px, width);
                    else if (px < 0 || px >= width)
                        continue;
                    const int tx = dx * (tw / 2 - 1) / K + tw / 2;
                    if (tx < 0 || tx >= tw)
                        continue;
                    const uint16_t* texel = trow + 3 * static_cast<size_t>(tx);
                    // A weighted grey with green counted twice. Texels at or below 128 add
                    // nothing, which keeps a nearly black background from lifting the picture.
                    const int v = (texel[0] + 2 * texel[1] + texel[2]) >> 2;
                    if (v <= 128)
                        continue;
                    // 64 bits are needed because gamma may reach 2^20 for values beyond the
                    // slider.
                    const int64_t add = (static_cast<int64_t>(v) * gamma) >> 14;
                    uint16_t* d = line + 3 * static_cast<size_t>(px);
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<uint16_t>(std::min<int64_t>(65535, d[c] + add));
                }
            }
        }
    }
    pf.finish(0);
    return MP_SUCCESS;
}
