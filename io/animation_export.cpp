/*
 * Renders a short looping animation that wipes between an unprocessed and a processed picture, and
 * exports it either as a QuickTime movie of JPEG frames or as a web page that plays a folder of
 * JPEG files. For both, generateFrame composes one frame at working size, runs the chosen OpenCL
 * effects over it in place and scales the result to the output size. The movie takes two calls:
 * writeMovieFrames writes the numbered JPEG files, then assembleMovie packs them between a fixed
 * header and an index of their sizes. writeWebAnimation does its whole job in one call. The
 * exportVideo and exportWebAnimation entry points hold no logic; they forward to functions
 * installed at run time.
 */
#include "io/animation_export.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_types.h"
#include "engine/opencl/opencl_manager.h"
#include "io/safe_save.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Animation {

// ---------------------------------------------------------------- sizes and texts

SSize movieFrameSize(int iWidth, int W, int H)
{
    // Fits the picture into the movie canvas while keeping its aspect ratio; iWidth of zero or
    // less asks for the full canvas width. With the 800 by 600 canvas that movieBox declares, a
    // 3000x2000 source gives 800x533. A 2000x3000 source first gives 800x1200, and the height
    // limit then brings it to 400x600. Integer division can leave a height of 0 for an extremely
    // flat source, so callers must check the result as well as the input.
    SSize s;
    if (W <= 0 || H <= 0)
        return s;
    s.w = iWidth > 0 ? iWidth : kCanvasWidth;
    s.h = int(int64_t(s.w) * H / W);
    if (s.w > kCanvasWidth) {
        s.h = int(int64_t(s.h) * kCanvasWidth / s.w);
        s.w = kCanvasWidth;
    }
    if (s.h > kCanvasHeight) {
        s.w = int(int64_t(s.w) * kCanvasHeight / s.h);
        s.h = kCanvasHeight;
    }
    s.w = std::min(s.w, kCanvasWidth);
    s.h = std::min(s.h, kCanvasHeight);
    return s;
}

SSize movieFramePlacement(SSize frame)
{
    // The SSize returned here is an offset, not a size: w is the left margin and h the top margin.
    // A 400x600 frame on an 800x600 canvas gives {200, 0}.
    return {std::max(0, (kCanvasWidth - frame.w) / 2), std::max(0, (kCanvasHeight - frame.h) / 2)};
}

SSize webFrameSize(int iWidth, int W, int H)
{
    if (W <= 0 || H <= 0)
        return {};
    // An explicit width is taken as it is, without an upper limit, and may enlarge the picture.
    if (iWidth >= 1)
        return {iWidth, int(int64_t(H) * iWidth / W)};
    // Without a requested width the picture is only ever reduced: portrait to 1024 high, landscape
    // and square to 1280 wide. So 3000x4000 becomes 768x1024, 4000x3000 becomes 1280x960, and
    // 900x600 stays as it is.
    SSize s{W, H};
    if (H > W && H > 1024)
        s = {int(int64_t(W) * 1024 / H), 1024};
    else if (H <= W && W > 1280)
        s = {1280, int(int64_t(H) * 1280 / W)};
    return s;
}

QString subtitleText(const QString& title, const QString& author)
{
    // The separator appears only when both parts exist, so a lone title or author stands without a
    // stray dash. Two empty parts give an empty string, which webPageText uses to leave the
    // caption out.
    if (!title.isEmpty() && !author.isEmpty())
        return title + QStringLiteral(" - ") + author;
    return title.isEmpty() ? author : title;
}

int jpegQualityFromDockSlider(float s)
{
    // Maps slider 0 to 10, 0.5 to 55 and 1 to 100, dropping any fraction. The clamp matters only
    // for values outside 0 to 1, which end at 1 or 100.
    const float q = std::clamp(s * 90.0f + 10.0f, 1.0f, 100.0f);
    return int(q);
}

// ---------------------------------------------------------------- frame generator

void composeWipe(int i, const SSource& source, uint16_t* composed)
{
    // Builds one step of the loop from two full pictures. Frames 0 to 4 uncover the processed
    // picture from the left in fifths of the width, 5 to 9 show it whole, and 10 to 13 let the
    // unprocessed one return from the left. Frame 13 ends at four fifths, so going back to frame
    // 0, which is entirely unprocessed, completes the wipe without a jump.
    const int W = source.W, H = source.H;
    int q = 0;
    const uint16_t* left = source.processed;
    const uint16_t* rest = source.unprocessed;
    if (i <= 4) {
        // q is the column where the two pictures meet. For W = 1000, frame 2 gives 400: columns 0
        // to 399 are processed, the rest is not.
        q = int(int64_t(i) * W / 5);
    } else if (i <= 9) {
        q = 0;
        rest = source.processed;
    } else {
        q = int(int64_t(i - 9) * W / 5);
        left = source.unprocessed;
        rest = source.processed;
    }
    // Offsets count 16-bit samples, three to a pixel, while memcpy counts bytes, six to a pixel.
    // That is why q is multiplied by 3 in one place and by 6 in the other.
    const size_t row = size_t(W) * 3;
    for (int y = 0; y < H; ++y) {
        const size_t o = size_t(y) * row;
        if (q > 0)
            std::memcpy(composed + o, left + o, size_t(q) * 6);
        std::memcpy(composed + o + size_t(q) * 3, rest + o + size_t(q) * 3, size_t(W - q) * 6);
    }
}

QVector<const char*> effectPasses(const SEffects& e)
{
    // The order of the list is the order of execution, and each pass works on the output of the
    // one before, so reordering changes the picture. Bit 8 of the light mask swaps the light
    // kernel for the ray tracing one; the two never run together.
    QVector<const char*> passes;
    if (e.iLightMask != 0)
        passes << ((e.iLightMask & 8) ? "MP_calcPixel3draytrace" : "MP_calcPixel3dlight");
    if (e.iFocusMask != 0)
        passes << "MP_calcPixel3dfocallength";
    // Only the low four bits of the rotation mask start a rotation; the higher bits merely tune
    // it. Rotation takes precedence over the separate stereo pass and receives the stereo setting
    // through its own row 5 instead.
    if (e.iRotationMask & 15)
        passes << "MP_calcPixel3drotation";
    else if (e.iStereoMode != 0)
        passes << "MP_calcPixel3dstereo";
    return passes;
}

void setEffectParams(const char* pass, int i, const SEffects& e, MP_Params& p)
{
    const float pi = 3.14159265358979323846f;
    // The angle makes one full turn in 14 steps, so the values of a frame 14 would equal those of
    // frame 0 and the sine-driven motion loops smoothly. The divisor is a literal and must follow
    // the frame count if that changes.
    const float a = float(2.0 * 3.14159265358979323846 * i / 14.0);
    // generateFrame uses one parameter block for all passes of a frame, so slots that a branch
    // does not write still hold what the previous pass put there. Each branch clears the row after
    // its last one.
    auto clearRow = [&](int r) { std::fill(std::begin(p.p[r]), std::end(p.p[r]), 0.0f); };
    const QByteArray name(pass);
    if (name == "MP_calcPixel3draytrace") {
        const int m = e.iLightMask;
        p.p[0][0] = 1.0f;
        // The quarter-turn shift starts this value at its lowest point: -0.5 in frame 0, rising to
        // 0.5 in frame 7 and falling back.
        p.p[1][0] = (m & 4) ? std::sin(a - pi / 2) * 0.5f : 0.0f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.0f;
        p.p[4][0] = 0.3f;
        p.p[5][0] = 0.75f;
        // With bits 1 and 2 both set, the pair moves on a circle of radius 0.5 around (0.5, 0.5),
        // starting at (0.5, 1). With one bit it swings along one axis, and an unset axis rests at
        // 0.5.
        p.p[6][0] = (m & 1) ? std::sin(a) * 0.5f + 0.5f : 0.5f;
        p.p[6][1] = (m & 2) ? std::cos(a) * 0.5f + 0.5f : 0.5f;
        p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
        p.p[8][0] = 0.0f;
        p.p[8][1] = 100.0f;
        clearRow(9);
    } else if (name == "MP_calcPixel3dlight") {
        const int m = e.iLightMask;
        p.p[0][0] = 1.0f;
        // Unlike in the ray tracing branch, an offset of 0.5 keeps this value within 0 to 1: 0 in
        // frame 0 and 1 in frame 7.
        p.p[1][0] = (m & 4) ? std::sin(a - pi / 2) * 0.5f + 0.5f : 0.0f;
        p.p[2][0] = 0.5f;
        // The swing here runs from 0 to 1.5, so the position also passes beyond 1, the far end of
        // the range used by the ray tracing branch.
        p.p[3][0] = (m & 1) ? std::sin(a) * 0.75f + 0.75f : 0.5f;
        p.p[3][1] = (m & 2) ? std::cos(a) * 0.75f + 0.75f : 0.5f;
        p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
        p.p[5][0] = 0.0f;
        p.p[5][1] = 100.0f;
        clearRow(6);
    } else if (name == "MP_calcPixel3dfocallength") {
        const int m = e.iFocusMask;
        // Starts at its peak, 1 in frame 0, and reaches 0 in frame 7, the reverse of the light
        // pass.
        p.p[0][0] = (m & 4) ? std::sin(a + pi / 2) * 0.5f + 0.5f : 0.0f;
        p.p[1][0] = 1.0f;
        // The negated angle reverses the direction of travel compared with the light passes; the
        // values span 0 to 1.2.
        p.p[2][0] = (m & 1) ? std::sin(-a) * 0.6f + 0.6f : 0.5f;
        p.p[2][1] = (m & 2) ? std::cos(-a) * 0.6f + 0.6f : 0.5f;
        p.p[3][0] = 0.0f;
        p.p[3][1] = 100.0f;
        clearRow(4);
    } else if (name == "MP_calcPixel3dstereo") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.25f;
        p.p[4][0] = 0.0f;
        p.p[4][1] = 100.0f;
        clearRow(5);
    } else if (name == "MP_calcPixel3drotation") {
        const int m = e.iRotationMask;
        // Falls by 1/14 per frame, from 0.5 in frame 0 through 0 in frame 7 to about -0.43 in
        // frame 13. One more step would complete a span of exactly 1.
        const float step = 0.5f - float(i) / 14.0f;
        p.p[0][0] = (m & 1) ? step : 0.5f;
        p.p[1][0] = (m & 2) ? step : 0.5f;
        p.p[2][0] = (m & 4) ? step : 0.5f;
        // When animated, this value swings between 0.2 and 0.8 around 0.5; otherwise it is fixed
        // at 0.1.
        p.p[3][0] = (m & 8) ? std::sin(-a) * 0.3f + 0.5f : 0.1f;
        p.p[4][0] = 0.4f;
        p.p[5][0] = e.iStereoMode != 0 ? 1.0f : 0.0f;
        // Bit 0x40 wins when 0x20 is set as well.
        p.p[6][0] = (m & 0x40) ? 1.0f : ((m & 0x20) ? 0.5f : 0.0f);
        p.p[7][0] = (m & 0x80) ? 1.0f : 0.0f;
        p.p[8][0] = 0.0f;
        p.p[8][1] = 100.0f;
        clearRow(9);
    }
}

void generateFrame(int i, const SSource& source, const SEffects& effects, uint16_t* composed, uint16_t* frame,
                   SSize frameSize, bool trimMargin)
{
    // composed must hold W * H * 3 samples and frame the same for frameSize. composed is scratch
    // space: its content is rebuilt on each call, so callers can reuse one buffer for the whole
    // animation.
    const int W = source.W, H = source.H;
    composeWipe(i, source, composed);

    const QVector<const char*> passes = effectPasses(effects);
    if (!passes.isEmpty()) {
        auto params = std::make_unique<MP_Params>();
        // Zeroing first gives defined values to the slots no branch sets, and leaves the depth map
        // size at 0 when the source has no depth map.
        std::memset(params.get(), 0, sizeof(MP_Params));
        params->loopstep = MP_UI_GetLoopstep();
        MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
        // Relates the working size to the full series size, since W and H may describe a reduced
        // picture.
        params->previewscalingfactor = MP_UI_GetScaleFactor(float(source.seriesWidth), float(source.seriesHeight),
                                                            float(W), float(H));
        params->kernel_exponent = MP_UI_GetKernelExponent();
        if (source.depthMap) {
            params->depthmapwidth = source.depthWidth;
            params->depthmapheight = source.depthHeight;
        }
        for (const char* pass : passes) {
            setEffectParams(pass, i, effects, *params);
            // Input and output are the same buffer, which is what chains the passes.
            OpenCLManager::getInstance()->executeKernel(pass, W, H, composed, composed, 6, 6, params.get(), -1, 0.0f,
                                                       0.0f, true, true);
        }
    }
    // Modes 2 and 3 blank one colour channel of each pixel, the second or the third. This has to
    // come after the passes, which would otherwise work on a picture lacking that channel.
    if (effects.iStereoMode == 2 || effects.iStereoMode == 3) {
        const int channel = effects.iStereoMode == 2 ? 1 : 2;
        const size_t pixels = size_t(W) * size_t(H);
        for (size_t k = 0; k < pixels; ++k)
            composed[k * 3 + channel] = 0;
    }
    float x0 = 0.0f, y0 = 0.0f, x1 = float(W), y1 = float(H);
    // Cuts 3 percent off each side, so a width of 1000 is read from column 30 to 970. Both axes
    // lose the same share, which keeps the aspect ratio. The movie always asks for this, the web
    // animation only when a width was given.
    if (trimMargin) {
        x0 = float(W) * 0.03f;
        y0 = float(H) * 0.03f;
        x1 = float(W) * 0.97f;
        y1 = float(H) * 0.97f;
    }
    MP_UI_zoomPreviewPictureMT(float(frameSize.w), float(frameSize.h), float(frameSize.w), float(W), float(H), x0, y0,
                               x1, y1, composed, frame);
}

// ---------------------------------------------------------------- QuickTime movie

namespace {

// Appends big-endian fields to a byte array, as the QuickTime format requires on any host. Sizes
// are not computed: box() writes the number it is given, which must count its own 8 header bytes
// and everything nested inside. Adding or removing a field therefore means correcting the size of
// each enclosing box by hand.
class CBoxWriter {
public:
    void u32(quint32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            m_bytes.append(char((v >> s) & 0xFF));
    }
    void u16(quint16 v)
    {
        m_bytes.append(char(v >> 8));
        m_bytes.append(char(v & 0xFF));
    }
    void u8(quint8 v) { m_bytes.append(char(v)); }
    // Writes the characters alone, with neither length nor terminator; where the format wants a
    // counted string, the caller writes the count first.
    void text(const char* t) { m_bytes.append(t, int(std::strlen(t))); }
    void zeros(int n) { m_bytes.append(n, '\0'); }
    void box(quint32 size, const char* type)
    {
        u32(size);
        text(type);
    }
    void matrix()
    {
        // The identity transformation: 1.0 is 0x00010000 in 16.16 fixed point, but 0x40000000 in
        // the last entry, which has 2 integer and 30 fraction bits.
        for (quint32 v : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
            u32(v);
    }
    QByteArray m_bytes;
};

} // namespace

QByteArray movieHeader(quint32 frameBytes)
{
    // Yields exactly 36 bytes: 20 for "ftyp", 8 for "wide" and 8 for the header of "mdat", whose
    // content is the frames that follow. assembleMovie checks this length and movieBox names it as
    // the offset of the first frame. The caller must make sure that frameBytes + 8 fits into 32
    // bits.
    CBoxWriter w;
    w.box(20, "ftyp");
    w.text("qt  ");
    w.u32(0x00000200);
    w.text("qt  ");
    w.box(8, "wide");
    w.box(frameBytes + 8, "mdat");
    return w.m_bytes;
}

QByteArray movieBox(const QVector<quint32>& frameSizes)
{
    CBoxWriter w;
    // The whole index is laid out for 14 frames, with sizes worked out in advance: 8 + 108
    // ("mvhd") + 587 ("trak") + 33 ("udta") = 736.
    w.box(736, "moov");
    w.box(108, "mvhd");
    w.u32(0);     // version and flags
    w.u32(0);     // creation
    w.u32(0);     // modification
    w.u32(1000);  // time scale
    w.u32(14000); // duration
    w.u32(0x00010000);
    w.u16(0x0100);
    w.zeros(10);
    w.matrix();
    w.zeros(24); // preview, poster, selection and current times
    w.u32(2);    // next track ID

    // 8 + 92 ("tkhd") + 36 ("edts") + 451 ("mdia") = 587.
    w.box(587, "trak");
    w.box(92, "tkhd");
    w.u32(3); // version 0, flags 3
    w.u32(0);
    w.u32(0);
    w.u32(1); // track ID
    w.u32(0);
    w.u32(14000);
    w.zeros(8);
    w.zeros(8); // layer, alternate group, volume, reserved
    w.matrix();
    // Track width and height in 16.16 fixed point: 0x0320 is 800 and 0x0258 is 600. They have to
    // agree with the plain 800 and 600 in the "jpeg" entry below and with the canvas on which the
    // frames are written.
    w.u32(0x03200000);
    w.u32(0x02580000);

    w.box(36, "edts");
    w.box(28, "elst");
    w.u32(0);
    w.u32(1);
    w.u32(14000);
    w.u32(0);
    w.u32(0x00010000);

    w.box(451, "mdia");
    w.box(32, "mdhd");
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(15360);
    // The media duration must equal the sum of the frame durations in "stts": 14 * 1024 = 14336.
    w.u32(14336);
    w.u16(0);
    w.u16(0);
    w.box(45, "hdlr");
    w.u32(0);
    w.text("mhlr");
    w.text("vide");
    w.u32(0);
    w.u32(0);
    w.u32(0);
    // A counted string: the length byte, then 12 characters. A different name changes this byte
    // and the sizes of "hdlr", "mdia", "trak" and "moov".
    w.u8(12);
    w.text("VideoHandler");

    w.box(366, "minf");
    w.box(20, "vmhd");
    w.u32(1); // version 0, flags 1
    w.u16(0);
    w.zeros(6);
    w.box(44, "hdlr");
    w.u32(0);
    w.text("dhlr");
    w.text("url ");
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u8(11);
    w.text("DataHandler");
    w.box(36, "dinf");
    w.box(28, "dref");
    w.u32(0);
    w.u32(1);
    w.box(12, "url ");
    w.u32(1); // version 0, flags 1: the data is in this file

    // 8 + 102 + 24 + 28 + 76 + 20 = 258, the five tables that tell a player how to find and time
    // the frames.
    w.box(258, "stbl");
    w.box(102, "stsd");
    w.u32(0);
    w.u32(1);
    w.box(86, "jpeg");
    w.zeros(6);
    w.u16(1); // data reference index
    w.u16(0);
    w.u16(0);
    w.text("FFMP");
    w.u32(512);
    w.u32(512);
    w.u16(800);
    w.u16(600);
    w.u32(0x00480000);
    w.u32(0x00480000);
    w.u32(0);
    w.u16(1);
    w.zeros(32);
    w.u16(24);
    w.u16(0xFFFF);
    w.box(24, "stts");
    w.u32(0);
    w.u32(1);
    w.u32(14);
    w.u32(1024);
    // One run of chunks, starting at chunk 1, with 14 frames in each. As there is a single chunk,
    // the frames must lie in the file back to back and in order.
    w.box(28, "stsc");
    w.u32(0);
    w.u32(1);
    w.u32(1);
    w.u32(14);
    w.u32(1);
    w.box(76, "stsz");
    w.u32(0);
    // A common size of 0 announces that a table of individual sizes follows.
    w.u32(0);
    w.u32(14);
    // The box size of 76 leaves room for exactly 14 entries (20 + 14 * 4), so kFrameCount must be
    // 14. A list that is too short is filled up with zeros to keep the layout intact.
    for (int k = 0; k < kFrameCount; ++k)
        w.u32(k < frameSizes.size() ? frameSizes[k] : 0);
    w.box(20, "stco");
    w.u32(0);
    w.u32(1);
    // Offset of the only chunk, counted from the start of the file: the length of movieHeader.
    w.u32(36);

    w.box(33, "udta");
    // 4 + 4 + 2 + 2 + 13 = 25, where 13 is the length of the text. The type begins with the byte
    // 0xA9, which is written as a number because it is not ASCII.
    w.u32(25);
    w.u8(0xA9);
    w.text("swr");
    w.u16(13);
    w.u16(0x55C4);
    w.text("Lavf55.16.102");
    return w.m_bytes;
}

QString movieFileName(const QString& chosen)
{
    // "clip" becomes "clip.mov", while "clip.MOV" is kept as it is.
    if (chosen.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".mov");
}

bool assembleMovie(const QString& path, const QStringList& frameFiles)
{
    // Works in two passes, because the header in front of the frames already needs their total
    // size. A file that cannot be opened here is entered with size 0, which keeps its place in the
    // table without adding data.
    QVector<quint32> sizes;
    quint64 total = 0;
    for (const QString& file : frameFiles) {
        QFile f(file);
        const quint32 size = f.open(QIODevice::ReadOnly) ? quint32(f.size()) : 0;
        sizes << size;
        total += size;
    }
    // The box sizes are 32-bit: a movie beyond them cannot be described.
    if (total + 8 > 0xFFFFFFFFull)
        return false;
    return replaceFileSafely(path, [&](const QString& temporary) {
        QFile out(temporary);
        // Without a buffer, a failed or short write shows up in the result of write() itself,
        // which is checked at each step.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        if (out.write(movieHeader(quint32(total))) != 36)
            return false;
        for (int k = 0; k < frameFiles.size(); ++k) {
            QFile f(frameFiles[k]);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = f.readAll();
            // A frame that changed size since it was measured would break every offset.
            if (quint32(data.size()) != sizes[k] || out.write(data) != data.size())
                return false;
        }
        // The index goes last; it can be placed there because its only file offset points at the
        // fixed position behind the header.
        const QByteArray box = movieBox(sizes);
        return out.write(box) == box.size() && out.flush();
    });
}

// ---------------------------------------------------------------- web page

namespace {

// Escapes <, >, & and double quotes, so the result fits both between tags and inside a
// double-quoted attribute such as href.
QString html(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

QString webPageText(const SWebPage& page)
{
    // Collects the page line by line. Its script runs in a circle: Next advances the index and
    // wraps it at 14, ShowImage copies the source of the matching preloaded image, and the load
    // event calls NextImage, which starts the timer for the next step. The one-second delay thus
    // begins only once a frame has loaded. The event handler receives an event object instead of
    // an index, hence the isNaN test that falls back to 0.
    QStringList l;
    l << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">") << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />")
      << QStringLiteral(" <title>") + html(page.pageTitle) + QStringLiteral("</title>")
      << QStringLiteral("<SCRIPT language=\"JavaScript\">;") << QStringLiteral("var DelayMs = 1000;")
      << QStringLiteral("var AnimationArr = new Array ();") << QStringLiteral("    AnimationArr[0] = new Array ();")
      << QStringLiteral("    AnimationArr[0][1] = 14;") << QStringLiteral("    AnimationArr[0][2] = 0;")
      << QStringLiteral("    AnimationArr[0][3] = null;") << QStringLiteral("function StartAnimation() {")
      << QStringLiteral("    for (var i = 0; i < AnimationArr.length; i++)") << QStringLiteral("        Next(i);")
      << QStringLiteral("}") << QStringLiteral("function ShowImage(idx) {")
      << QStringLiteral("    var ImageAnimator = window.document.getElementById(\"Animation\");")
      << QStringLiteral("    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);")
      << QStringLiteral("    ImageAnimator.onload = NextImage;")
      << QStringLiteral("    ImageAnimator.src = CurrentImage.src;") << QStringLiteral("}")
      << QStringLiteral("function Next(idx) {") << QStringLiteral("    AnimationArr[idx][2]++;")
      << QStringLiteral("    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)")
      << QStringLiteral("        AnimationArr[idx][2] = 0;") << QStringLiteral("    ShowImage(idx);")
      << QStringLiteral("}") << QStringLiteral("function NextImage(idx) {")
      << QStringLiteral("    if (isNaN(parseInt(idx)))") << QStringLiteral("        idx = 0;")
      << QStringLiteral("    AnimationArr[idx][3] = window.setTimeout('Next('+idx+')', DelayMs);")
      << QStringLiteral("}") << QStringLiteral("</SCRIPT>") << QStringLiteral("<style>")
      << QStringLiteral("    BR.clear {") << QStringLiteral("        height: 2px;")
      << QStringLiteral("        font-size: 2px;") << QStringLiteral("        clear: both;") << QStringLiteral("    }")
      << QStringLiteral("    #LoadAllImages {") << QStringLiteral("        display: none;") << QStringLiteral("    }")
      << QStringLiteral("    #ImageStart {") << QStringLiteral("        float: left;")
      << QStringLiteral("        margin: 0 0px;") << QStringLiteral("        padding: 3px;")
      << QStringLiteral("        border: 3px solid #808080;") << QStringLiteral("    }")
      << QStringLiteral("    #resolution {") << QStringLiteral("        float: left;")
      << QStringLiteral("        margin: 0 0px;") << QStringLiteral("        padding: 3px;")
      << QStringLiteral("        border: 3px solid #808080;") << QStringLiteral("        display: none;")
      << QStringLiteral("    }") << QStringLiteral("</style>") << QStringLiteral("</head>")
      << QStringLiteral("<body bgcolor=\"#272727\">") << QStringLiteral("<font face=Arial,Verdana>");
    const QString caption = subtitleText(page.title, page.author);
    if (!caption.isEmpty())
        l << QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> ") + html(caption) + QStringLiteral("</br>");
    l << QStringLiteral("<div id=\"frame\">") << QStringLiteral(" <br class=\"clear\" />")
      << QStringLiteral(" <div id=\"content\">") << QStringLiteral("  <br class=\"clear\"/>")
      << QStringLiteral("  <div id=\"images-container\">")
      << QStringLiteral("    <div id='ImageStart'><img src=\"ImageSequence/0000.jpg\" id=\"Animation\" align=\"left\" "
                        "valign=\"top\" /></div>")
      << QStringLiteral("    <div id='resolution'><img src=\"ImageSequence/0000.jpg\" /></div>")
      << QStringLiteral("    <br class=\"clear\"/>") << QStringLiteral("  </div>") << QStringLiteral(" <br class=\"clear\"/>")
      << QStringLiteral(" </div>") << QStringLiteral(" <br class=\"clear\"/>") << QStringLiteral("</div>");
    QString preload = QStringLiteral("<div id=\"LoadAllImages\">");
    // The hidden images make the browser load the whole sequence up front. Their ids FP0 to FP13
    // are what ShowImage looks up, so the id pattern, the file names of writeWebAnimation and the
    // literal 14 in the script must stay in step.
    for (int n = 0; n < kFrameCount; ++n)
        preload += QString::asprintf(" <img src=\"ImageSequence/%04d.jpg\" id=\"FP%d\"/>", n, n);
    preload += QStringLiteral("</div>");
    l << preload;
    l << QStringLiteral(" <font size=\"4\" color=\"#cfcfcf\">") + html(page.date) + QStringLiteral(", ") +
             html(page.time) + QStringLiteral("</font></br></br>");
    // The homepage address of the translations may already carry its scheme.
    QString link = page.homepageUrl;
    // Without a scheme the browser would take the address for a path relative to the page.
    if (!link.contains(QStringLiteral("://")))
        link.prepend(QStringLiteral("http://"));
    l << QStringLiteral(" <font size=\"5\" color=\"#cfcfcf\">") + html(page.createdWith) + QStringLiteral(" <a href=\"") +
             html(link) + QStringLiteral("\">") + html(page.pageTitle) + QStringLiteral("</a></font></br>");
    l << QStringLiteral("</font>") << QStringLiteral("</body>") << QStringLiteral("<SCRIPT language=\"JavaScript\">")
      << QStringLiteral("    window.onload = function() \t{") << QStringLiteral("        StartAnimation();")
      << QStringLiteral("    }") << QStringLiteral("</SCRIPT>") << QStringLiteral("</html>");
    QString text;
    for (const QString& line : l)
        text += line + QLatin1Char('\n');
    return text;
}

QString exportStamp(const QString& programName)
{
    // Gives the program name, the date as eight digits and the time as six, joined by underscores.
    // The colons are dropped because Windows does not allow them in file names. Two calls within
    // the same second return the same stamp.
    const QDate d = QDate::currentDate();
    return programName + QStringLiteral("_") + QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()) +
           QStringLiteral("_") + QTime::currentTime().toString(Qt::TextDate).remove(QLatin1Char(':'));
}

// ---------------------------------------------------------------- the exports

SCropData movieSubtitleRecord(const QString& title, const QString& author)
{
    SCropData crop;
    crop.bCrop = true;
    crop.bTextBackground = true;
    crop.strText = subtitleText(title, author);
    // The painter function runs after this one has returned, so it carries its own copy of the
    // text.
    const QString text = crop.strText;
    // Bottom, horizontally centred, the smallest of the three text sizes.
    crop.paintSubTitle = [text](QPainter& painter, const QImage& target) {
        QFont font(QStringLiteral("Arial"));
        // Text size and margin follow the picture height: 600 lines give 20 pixel text and a
        // margin of 10. The lower limits of 8 and 2 keep the text visible on small pictures.
        font.setPixelSize(std::max(8, target.height() / 30));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int margin = std::max(2, target.height() / 60);
        painter.drawText(QRect(0, 0, target.width(), target.height() - margin), Qt::AlignHCenter | Qt::AlignBottom,
                         text);
    };
    return crop;
}

namespace {

bool writeFrame(const SExportRequest& request, const QString& path, const uint16_t* picture, int w, int h,
                const SCropData* crop)
{
    // Gathers what differs per frame and what the request fixes for the whole export into one
    // record for the image writer.
    SResultWrite write;
    write.strPath = path;
    write.pBuffer = picture;
    write.iWidth = w;
    write.iHeight = h;
    write.iJpegQuality = request.iJpegQuality;
    write.bSeriesStage = false;
    write.strMasterFile = request.masterFile;
    write.pCropData = crop;
    write.options = request.options;
    write.report = request.report;
    return saveImageBuffer(write);
}

} // namespace

QStringList writeMovieFrames(const SExportRequest& request, int iWidth, const QString& folder)
{
    // Returns the paths in playing order, the order assembleMovie expects. The list is empty when
    // the frame would have no area or memory runs out. The folder must end with a separator, since
    // the file name is appended directly.
    QStringList files;
    const SSource& s = request.source;
    const SSize frame = movieFrameSize(iWidth, s.W, s.H);
    if (frame.w <= 0 || frame.h <= 0)
        return files;
    const size_t workPixels = size_t(s.W) * size_t(s.H);
    // The non-throwing form returns null on failure, so that running out of memory ends in the
    // check below and not in an exception.
    std::unique_ptr<uint16_t[]> composed(new (std::nothrow) uint16_t[workPixels * 3]);
    std::unique_ptr<uint16_t[]> picture(new (std::nothrow) uint16_t[size_t(frame.w) * frame.h * 3]);
    std::unique_ptr<uint16_t[]> canvas(new (std::nothrow) uint16_t[size_t(kCanvasWidth) * kCanvasHeight * 3]);
    if (!composed || !picture || !canvas)
        return files;
    const SSize at = movieFramePlacement(frame);
    for (int i = 0; i < kFrameCount; ++i) {
        generateFrame(i, s, request.effects, composed.get(), picture.get(), frame, true);
        // Zero is black; it forms the bars around a picture that does not fill the canvas.
        std::memset(canvas.get(), 0, size_t(kCanvasWidth) * kCanvasHeight * 6);
        for (int y = 0; y < frame.h; ++y)
            std::memcpy(canvas.get() + (size_t(at.h + y) * kCanvasWidth + at.w) * 3,
                        picture.get() + size_t(y) * frame.w * 3, size_t(frame.w) * 6);
        const QString path = folder + QString::asprintf("%04d.jpg", i);
        writeFrame(request, path, canvas.get(), kCanvasWidth, kCanvasHeight, request.crop);
        // The path is listed whatever the write returned, so the list keeps one entry per frame.
        files << path;
        if (request.progress)
            request.progress(float(i + 1) / 14.0f * 0.995f);
    }
    return files;
}

bool writeWebAnimation(const SExportRequest& request, int iWidth, const QString& folder, const SWebPage& page)
{
    // Here the folder comes without a trailing separator. False means that the frame has no area,
    // that memory ran out or that the page could not be written; the result of a single image does
    // not count.
    const SSource& s = request.source;
    const SSize frame = webFrameSize(iWidth, s.W, s.H);
    if (frame.w <= 0 || frame.h <= 0)
        return false;
    std::unique_ptr<uint16_t[]> composed(new (std::nothrow) uint16_t[size_t(s.W) * size_t(s.H) * 3]);
    std::unique_ptr<uint16_t[]> picture(new (std::nothrow) uint16_t[size_t(frame.w) * size_t(frame.h) * 3]);
    if (!composed || !picture)
        return false;
    const QString sequence = folder + QStringLiteral("/ImageSequence");
    QDir().mkpath(sequence);
    for (int i = 0; i < kFrameCount; ++i) {
        // The margin is trimmed only for an explicit width; at automatic size the whole picture is
        // shown.
        generateFrame(i, s, request.effects, composed.get(), picture.get(), frame, iWidth >= 1);
        writeFrame(request, sequence + QString::asprintf("/%04d.jpg", i), picture.get(), frame.w, frame.h,
                   request.crop);
        if (request.progress)
            request.progress(float(i + 1) / 14.0f * 0.995f);
    }
    // UTF-8 matches the charset the page declares, and the comparison below then counts bytes, not
    // characters.
    const QByteArray text = webPageText(page).toUtf8();
    return replaceFileSafely(folder + QStringLiteral("/Web.html"), [&](const QString& temporary) {
        QFile out(temporary);
        return out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(text) == text.size();
    });
}

// ---------------------------------------------------------------- seams

namespace {

ExportFn& videoExport()
{
    // A static inside the function is created on first use, so a setter may run during the
    // start-up of another source file without depending on initialization order.
    static ExportFn fn;
    return fn;
}

ExportFn& webExport()
{
    static ExportFn fn;
    return fn;
}

} // namespace

void SetVideoExport(ExportFn fn) { videoExport() = std::move(fn); }
void SetWebAnimationExport(ExportFn fn) { webExport() = std::move(fn); }

void exportVideo(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask, int iRotationMask,
                 int iStereoMode, const QString& strAuthor, const QString& strTitle)
{
    // Does nothing until a function has been installed through SetVideoExport.
    if (videoExport())
        videoExport()(bCopyMetadata, iJpegQuality, iWidth, iFocusMask, iLightMask, iRotationMask, iStereoMode,
                      strAuthor, strTitle);
}

void exportWebAnimation(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask,
                        int iRotationMask, int iStereoMode, const QString& strAuthor, const QString& strTitle)
{
    // Like exportVideo, has no effect while no function is installed.
    if (webExport())
        webExport()(bCopyMetadata, iJpegQuality, iWidth, iFocusMask, iLightMask, iRotationMask, iStereoMode,
                    strAuthor, strTitle);
}

} // namespace Animation
