// The before-and-after animation: frame sizes, the wipe, the QuickTime movie's
// boxes byte for byte and a real player decoding it, and the web page text with a
// real browser running its script.

#include "io/animation_export.h"
#include "io_test_util.h"
#include "tests/io/external_tools.h"

#include "engine/core/mp_types.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new IoEnvironment);

// Movie boxes store numbers with the highest byte first. The uint8_t casts keep a byte above 0x7F
// from being sign-extended, and the widening comes before the shift so that the top byte does not
// run into the sign of an int. There is no range check: callers assert the size of the array
// first.
quint32 be32(const QByteArray& b, int at)
{
    return (quint32(uint8_t(b[at])) << 24) | (quint32(uint8_t(b[at + 1])) << 16) |
           (quint32(uint8_t(b[at + 2])) << 8) | quint32(uint8_t(b[at + 3]));
}
quint16 be16(const QByteArray& b, int at) { return quint16((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])); }

// A flat-coloured picture (RGB48) of the given size.
std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    // The size_t cast on the first factor makes the whole product 64-bit on the usual platforms,
    // so large pictures do not overflow int.
    std::vector<uint16_t> p(size_t(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
    }
    return p;
}

} // namespace

TEST(AnimationSizes, MovieAndWebFramesFollowTheirRules)
{
    using Animation::SSize;
    // A row holds the requested width and the picture's size, then the expected frame and its
    // corner in the 800 x 600 movie. 1000 x 500 becomes 800 x 400, centred at y = (600 - 400) / 2
    // = 100. 600 x 1200 is bound by the height, giving 300 x 600 at x = 250. A negative width
    // counts like 0.
    struct Case {
        int iWidth, W, H;
        SSize movie, at;
    } cases[] = {
        {0, 1600, 1200, {800, 600}, {0, 0}},
        {0, 1000, 500, {800, 400}, {0, 100}},
        {0, 600, 1200, {300, 600}, {250, 0}},
        {400, 1600, 1200, {400, 300}, {200, 150}},
        {-5, 1600, 1200, {800, 600}, {0, 0}},
    };
    for (const Case& c : cases) {
        const SSize s = Animation::movieFrameSize(c.iWidth, c.W, c.H);
        EXPECT_EQ(s, c.movie) << c.iWidth << " " << c.W << "x" << c.H << " gave " << s.w << "x" << s.h;
        EXPECT_EQ(Animation::movieFramePlacement(s), c.at);
    }
    // Fractions are cut off, not rounded: 2000 x 3000 at a height of 1024 gives 682.67 and so 682.
    // A picture below the limits is not enlarged, a given width goes beyond 1280, and a square one
    // keeps its height of 1280 although the tall one is held to 1024.
    struct WebCase {
        int iWidth, W, H;
        SSize frame;
    } web[] = {
        {0, 3000, 2000, {1280, 853}},
        {0, 2000, 3000, {682, 1024}},
        {0, 1024, 768, {1024, 768}},
        {2000, 3000, 2000, {2000, 1333}},
        {0, 1280, 1280, {1280, 1280}},
    };
    for (const WebCase& c : web)
        EXPECT_EQ(Animation::webFrameSize(c.iWidth, c.W, c.H), c.frame) << c.W << "x" << c.H;

    // The separator appears only between two non-empty parts.
    EXPECT_EQ(Animation::subtitleText("T", ""), "T");
    EXPECT_EQ(Animation::subtitleText("", "A"), "A");
    EXPECT_EQ(Animation::subtitleText("T", "A"), "T - A");
    EXPECT_EQ(Animation::subtitleText("", ""), "");
    EXPECT_EQ(Animation::movieFileName("clip"), "clip.mov");
    // An existing extension is recognised in any case and kept as typed.
    EXPECT_EQ(Animation::movieFileName("clip.MOV"), "clip.MOV");
    EXPECT_EQ(Animation::jpegQualityFromDockSlider(0.0f), 10);
    EXPECT_EQ(Animation::jpegQualityFromDockSlider(1.0f), 100);
    EXPECT_EQ(Animation::jpegQualityFromDockSlider(0.5f), 55);
}

TEST(AnimationFrames, TheWipeMovesFromBeforeToAfterAndBack)
{
    const int W = 10, H = 2;
    auto before = flat(W, H, 1, 1, 1);
    auto after = flat(W, H, 9, 9, 9);
    // The source holds bare pointers, so both vectors have to outlive each call that uses it.
    Animation::SSource s;
    s.unprocessed = before.data();
    s.processed = after.data();
    s.W = W;
    s.H = H;
    std::vector<uint16_t> out(size_t(W) * H * 3);
    // Composes frame i and spells out its second row, "P" for processed and "U" for unprocessed.
    // Reading row 1 and not row 0 also shows that the wipe reaches below the first line.
    auto processedColumns = [&](int i) {
        Animation::composeWipe(i, s, out.data());
        QString row;
        for (int x = 0; x < W; ++x)
            row += out[size_t(W + x) * 3] == 9 ? 'P' : 'U';
        return row;
    };
    // The edge moves by a fifth of the width per frame, here 2 columns: frame 2 has 4 processed
    // columns and frame 4 has 8. Frames 5 to 9 show the processed picture alone. From frame 10 the
    // unprocessed one returns from the left, (10 - 9) * 2 = 2 columns, up to 8 in frame 13.
    EXPECT_EQ(processedColumns(0), "UUUUUUUUUU");
    EXPECT_EQ(processedColumns(2), "PPPPUUUUUU");
    EXPECT_EQ(processedColumns(4), "PPPPPPPPUU");
    EXPECT_EQ(processedColumns(5), "PPPPPPPPPP");
    EXPECT_EQ(processedColumns(9), "PPPPPPPPPP");
    EXPECT_EQ(processedColumns(10), "UUPPPPPPPP");
    EXPECT_EQ(processedColumns(13), "UUUUUUUUPP");

    // Without masks no effect pass runs; stereo 2 and 3 drop green and blue.
    EXPECT_TRUE(Animation::effectPasses({}).isEmpty());
    // The kernels' names, compared as text: equal literals need not share an address.
    auto passNames = [](const Animation::SEffects& effects) {
        QStringList names;
        for (const char* kernel : Animation::effectPasses(effects))
            names << QString::fromLatin1(kernel);
        return names;
    };
    // The value 9 has two bits set, yet one pass is expected: bits within a field do not add
    // passes.
    EXPECT_EQ(passNames({0, 9, 0, 0}), QStringList{QStringLiteral("MP_calcPixel3draytrace")});
    EXPECT_EQ(Animation::effectPasses({1, 1, 0, 1}).size(), 3);
    // Rotation has to be the last pass in the list, so the order is part of the result.
    EXPECT_STREQ(Animation::effectPasses({0, 0, 1, 1}).last(), "MP_calcPixel3drotation");
    std::vector<uint16_t> frame(size_t(W) * H * 3);
    auto composed = std::vector<uint16_t>(out.size());
    // Frame 7 lies in the fully processed stretch, so each source pixel is 9, 9, 9 and a missing
    // channel can only come from the stereo setting. The frame has the picture's own size, which
    // rules out scaling as well.
    Animation::generateFrame(7, s, {0, 0, 0, 2}, composed.data(), frame.data(), {W, H}, false);
    EXPECT_EQ(frame[0], 9);
    EXPECT_EQ(frame[1], 0);
    EXPECT_EQ(frame[2], 9);
}

TEST(AnimationFrames, EffectParametersFollowTheTable)
{
    auto params = std::make_unique<MP_Params>();
    // Starting from zeros, each non-zero value checked below must have been set by the call.
    std::memset(params.get(), 0, sizeof(MP_Params));
    // Planted to show that row 9 is cleared and not just left as it was.
    params->p[9][7] = 5.0f;
    // Frame 7 is half of the 14-frame cycle, which makes the expected values easy to work out by
    // hand.
    Animation::setEffectParams("MP_calcPixel3drotation", 7, {0, 0, 0x1 | 0x8 | 0x20 | 0x40 | 0x80, 1}, *params);
    EXPECT_FLOAT_EQ(params->p[0][0], 0.0f); // 0.5 - 7/14
    EXPECT_FLOAT_EQ(params->p[1][0], 0.5f);
    EXPECT_NEAR(params->p[3][0], 0.5f, 1e-6f); // sin(-pi) * 0.3 + 0.5
    EXPECT_FLOAT_EQ(params->p[5][0], 1.0f);
    EXPECT_FLOAT_EQ(params->p[6][0], 1.0f); // 0x40 wins over 0x20
    EXPECT_FLOAT_EQ(params->p[7][0], 1.0f);
    EXPECT_FLOAT_EQ(params->p[8][1], 100.0f);
    EXPECT_FLOAT_EQ(params->p[9][7], 0.0f); // row 9 cleared
    // Runs on the same parameters without a reset, so the 0.5 that the first call left in row 3
    // must be overwritten.
    Animation::setEffectParams("MP_calcPixel3dlight", 0, {0, 1, 0, 0}, *params);
    EXPECT_FLOAT_EQ(params->p[3][0], 0.75f); // sin(0) * 0.75 + 0.75
    EXPECT_FLOAT_EQ(params->p[3][1], 0.5f);
}

TEST(QuickTimeMovie, HeaderAndMovieBoxAreWrittenByteForByte)
{
    // The argument counts the frame bytes only. The "mdat" size adds its own 8 header bytes, hence
    // 1008, and the whole header is 20 + 8 + 8 = 36 bytes.
    const QByteArray head = Animation::movieHeader(1000);
    ASSERT_EQ(head.size(), 36);
    EXPECT_EQ(be32(head, 0), 20u);
    EXPECT_EQ(head.mid(4, 8), QByteArray("ftypqt  "));
    EXPECT_EQ(be32(head, 12), 0x200u);
    EXPECT_EQ(head.mid(16, 4), QByteArray("qt  "));
    EXPECT_EQ(be32(head, 20), 8u);
    EXPECT_EQ(head.mid(24, 4), QByteArray("wide"));
    EXPECT_EQ(be32(head, 28), 1008u);
    EXPECT_EQ(head.mid(32, 4), QByteArray("mdat"));

    // Fourteen different sizes, so that a swapped or repeated entry in the size table shows up.
    QVector<quint32> sizes;
    for (int k = 0; k < 14; ++k)
        sizes << quint32(1000 + k);
    const QByteArray m = Animation::movieBox(sizes);
    ASSERT_EQ(m.size(), 736);
    // Each box starts with its size and a four-letter type, and its first child follows 8 bytes
    // later unless it has fields of its own. A size covers all children, so "trak" at 116 with 587
    // bytes ends at 703, where "udta" begins. Changing one box's length shifts the offsets behind
    // it and the sizes of its parents.
    const struct {
        int at;
        quint32 size;
        const char* type;
    } boxes[] = {{0, 736, "moov"},   {8, 108, "mvhd"},   {116, 587, "trak"}, {124, 92, "tkhd"},
                 {216, 36, "edts"},  {224, 28, "elst"},  {252, 451, "mdia"}, {260, 32, "mdhd"},
                 {292, 45, "hdlr"},  {337, 366, "minf"}, {345, 20, "vmhd"},  {365, 44, "hdlr"},
                 {409, 36, "dinf"},  {417, 28, "dref"},  {445, 258, "stbl"}, {453, 102, "stsd"},
                 {555, 24, "stts"},  {579, 28, "stsc"},  {607, 76, "stsz"},  {683, 20, "stco"},
                 {703, 33, "udta"}};
    for (const auto& b : boxes) {
        EXPECT_EQ(be32(m, b.at), b.size) << b.type;
        EXPECT_EQ(m.mid(b.at + 4, 4), QByteArray(b.type)) << b.at;
    }
    // mvhd: time scale, duration, rate, volume, matrix corner, next track.
    EXPECT_EQ(be32(m, 28), 1000u);
    EXPECT_EQ(be32(m, 32), 14000u);
    // The rate is a 16.16 fixed-point number and the volume 8.8, so both values mean 1.0. The
    // matrix corner is 2.30, where 0x40000000 is 1.0.
    EXPECT_EQ(be32(m, 36), 0x10000u);
    EXPECT_EQ(be16(m, 40), 0x100u);
    EXPECT_EQ(be32(m, 52), 0x10000u);
    EXPECT_EQ(be32(m, 84), 0x40000000u);
    EXPECT_EQ(be32(m, 112), 2u);
    // tkhd: flags 3, track 1, duration, the matrix, 800.0 x 600.0.
    EXPECT_EQ(be32(m, 132), 3u);
    EXPECT_EQ(be32(m, 144), 1u);
    EXPECT_EQ(be32(m, 152), 14000u);
    // Width and height are 16.16 as well: 800 is 0x320 and 600 is 0x258, each in the upper half.
    EXPECT_EQ(be32(m, 208), 0x03200000u);
    EXPECT_EQ(be32(m, 212), 0x02580000u);
    // elst, mdhd.
    EXPECT_EQ(be32(m, 236), 1u);
    EXPECT_EQ(be32(m, 240), 14000u);
    EXPECT_EQ(be32(m, 248), 0x10000u);
    // With 15360 units a second and 1024 units a frame the movie runs at 15 frames a second. The
    // length is 14 * 1024 = 14336.
    EXPECT_EQ(be32(m, 280), 15360u);
    EXPECT_EQ(be32(m, 284), 14336u);
    // The two handlers with their length-prefixed names.
    EXPECT_EQ(m.mid(304, 8), QByteArray("mhlrvide"));
    // The length byte has to match the text after it, and it also settles the box size: 32 + 1 +
    // 12 = 45 here and 44 for "DataHandler".
    EXPECT_EQ(uint8_t(m[324]), 12);
    EXPECT_EQ(m.mid(325, 12), QByteArray("VideoHandler"));
    EXPECT_EQ(be32(m, 353), 1u); // vmhd flags
    EXPECT_EQ(m.mid(377, 8), QByteArray("dhlrurl "));
    EXPECT_EQ(uint8_t(m[397]), 11);
    EXPECT_EQ(m.mid(398, 11), QByteArray("DataHandler"));
    EXPECT_EQ(be32(m, 429), 1u);  // one reference
    EXPECT_EQ(be32(m, 433), 12u); // "url " entry
    EXPECT_EQ(be32(m, 441), 1u);  // data in this file
    // stsd entry.
    EXPECT_EQ(be32(m, 469), 86u);
    EXPECT_EQ(m.mid(473, 4), QByteArray("jpeg"));
    EXPECT_EQ(be16(m, 483), 1u);
    EXPECT_EQ(m.mid(489, 4), QByteArray("FFMP"));
    EXPECT_EQ(be32(m, 493), 512u);
    EXPECT_EQ(be32(m, 497), 512u);
    EXPECT_EQ(be16(m, 501), 800u);
    EXPECT_EQ(be16(m, 503), 600u);
    EXPECT_EQ(be32(m, 505), 0x00480000u);
    EXPECT_EQ(be16(m, 517), 1u);
    EXPECT_EQ(m.mid(519, 32), QByteArray(32, '\0'));
    EXPECT_EQ(be16(m, 551), 24u);
    EXPECT_EQ(be16(m, 553), 0xFFFFu);
    // stts, stsc, stsz, stco.
    EXPECT_EQ(be32(m, 571), 14u);
    // One entry covers all 14 frames, each lasting 1024 units.
    EXPECT_EQ(be32(m, 575), 1024u);
    EXPECT_EQ(be32(m, 595), 1u);
    // All 14 frames lie in a single chunk, which is why one chunk offset is enough.
    EXPECT_EQ(be32(m, 599), 14u);
    EXPECT_EQ(be32(m, 603), 1u);
    // A common size of 0 tells the player to read the table of single sizes that follows.
    EXPECT_EQ(be32(m, 619), 0u);
    EXPECT_EQ(be32(m, 623), 14u);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(be32(m, 627 + 4 * k), quint32(1000 + k));
    // The chunk begins right behind the 36-byte header. If movieHeader() changes its length, this
    // offset has to change with it or players read the frames from the wrong place.
    EXPECT_EQ(be32(m, 699), 36u);
    // The writer tag.
    EXPECT_EQ(be32(m, 711), 25u);
    EXPECT_EQ(uint8_t(m[715]), 0xA9);
    EXPECT_EQ(m.mid(716, 3), QByteArray("swr"));
    EXPECT_EQ(be16(m, 719), 13u);
    EXPECT_EQ(be16(m, 721), 0x55C4u);
    EXPECT_EQ(m.mid(723, 13), QByteArray("Lavf55.16.102"));
}

TEST(QuickTimeMovie, APlayerDecodesEveryFrameOfTheWrittenMovie)
{
    const QString ffprobe = ExternalTool("ffprobe");
    const QString ffmpeg = ExternalTool("ffmpeg");
    // A missing tool fails the test and does not skip it.
    ASSERT_FALSE(ffprobe.isEmpty()) << "ffprobe is missing (scripts/install-deps.sh installs ffmpeg)";
    ASSERT_FALSE(ffmpeg.isEmpty());
    QTemporaryDir dir;
    const WorkPicture after = loadPhoto("astronaut.png");
    ASSERT_GT(after.width, 0);
    // The "before" picture is the photo at a third of its brightness, so the frames of the wipe
    // really differ.
    std::vector<uint16_t> before(after.rgb.size());
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = uint16_t(after.rgb[i] / 3);
    Animation::SExportRequest request;
    request.source.processed = after.rgb.data();
    request.source.unprocessed = before.data();
    request.source.W = after.width;
    request.source.H = after.height;
    const SCropData subtitle = Animation::movieSubtitleRecord("Titel", "Autor");
    // The request keeps only a pointer, so the subtitle record must live until the frames are
    // written.
    request.crop = &subtitle;
    request.iJpegQuality = 80;
    const QStringList frames = Animation::writeMovieFrames(request, 0, dir.path() + "/");
    ASSERT_EQ(frames.size(), 14);
    QVector<quint32> sizes;
    qint64 total = 0;
    for (const QString& f : frames) {
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        sizes << quint32(QFileInfo(f).size());
        total += QFileInfo(f).size();
    }
    const QString movie = dir.path() + "/clip.mov";
    ASSERT_TRUE(Animation::assembleMovie(movie, frames));
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Header, frames and movie box follow each other without padding, so the three lengths must
    // add up exactly.
    ASSERT_EQ(bytes.size(), 36 + total + 736);
    EXPECT_EQ(bytes.left(36), Animation::movieHeader(quint32(total)));
    EXPECT_EQ(bytes.mid(36 + total), Animation::movieBox(sizes));
    QFile first(frames[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.mid(36, int(sizes[0])), first.readAll());

    QProcess probe;
    // With -count_frames the tool reads the whole stream, so nb_read_frames is a real count and
    // not the number stated in the boxes.
    probe.start(ffprobe, {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of", "default=nw=1", movie});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("codec_name=mjpeg")) << out.toStdString();
    EXPECT_TRUE(out.contains("width=800")) << out.toStdString();
    EXPECT_TRUE(out.contains("height=600")) << out.toStdString();
    EXPECT_TRUE(out.contains("r_frame_rate=15/1")) << out.toStdString();
    EXPECT_TRUE(out.contains("nb_read_frames=14")) << out.toStdString();

    QProcess decode;
    // -xerror turns a decoding error into a failing exit code, and at this log level only errors
    // are printed. An empty error output is therefore the second half of the check.
    decode.start(ffmpeg, {"-v", "error", "-xerror", "-i", movie, "-f", "null", "-"});
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_EQ(decode.exitCode(), 0);
    EXPECT_TRUE(decode.readAllStandardError().trimmed().isEmpty());
}

TEST(QuickTimeMovie, AMovieThatCannotBeWrittenLeavesNoFile)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be opened.
    const QString blocked = dir.path() + "/missing/clip.mov";
    EXPECT_FALSE(Animation::assembleMovie(blocked, {dir.path() + "/none.jpg"}));
    EXPECT_FALSE(QFile::exists(blocked));
    // A frame that cannot be read counts 0 bytes and adds nothing.
    const QString movie = dir.path() + "/empty.mov";
    ASSERT_TRUE(Animation::assembleMovie(movie, {dir.path() + "/none.jpg"}));
    // The movie box keeps its full 736 bytes although a single frame name was passed, so its
    // length does not depend on the number of names.
    EXPECT_EQ(QFileInfo(movie).size(), 36 + 736);
}

TEST(WebAnimation, ThePageIsWrittenLineForLine)
{
    Animation::SWebPage page;
    page.pageTitle = "Tavrin Kelvanis 3 - V3.21.02375";
    page.title = "Abend am See";
    page.author = "Anna & Ben";
    page.date = "Tue Dec 15 2026";
    page.time = "06:31:00";
    page.createdWith = "Created with";
    page.homepageUrl = "https://www.tavrin-kelvanis.example/";
    // The page is compared byte for byte with a stored file, so a change to the page's text or
    // line ends needs a matching change there.
    QFile expected(QString(qgetenv("TK_TEST_DATA")) + "/data/web_page.html");
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(Animation::webPageText(page).toUtf8(), expected.readAll());

    // No title and no author: no caption line. A bare address gets the web scheme.
    page.title.clear();
    page.author.clear();
    page.homepageUrl = "www.example.org";
    const QString text = Animation::webPageText(page);
    EXPECT_FALSE(text.contains("size=\"6\""));
    EXPECT_TRUE(text.contains("<a href=\"http://www.example.org\">"));
    EXPECT_EQ(text.count('\n'), 84);
    // Markup in a user text stays text.
    page.title = "<script>alert(1)</script>";
    // Only the raw tag is ruled out here. The exact escaped form is not tested.
    EXPECT_FALSE(Animation::webPageText(page).contains("<script>alert"));
}

TEST(WebAnimation, ABrowserRunsThePageAndShowsFrameOne)
{
    const QString browser = ExternalTool("chromium");
    ASSERT_FALSE(browser.isEmpty()) << "chromium is missing (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    // Frames of distinct flat colours, written by the exporter itself: frame i is the
    // wipe of a red "before" and a blue "after" picture, so frames 0, 1 and 2 differ.
    const int W = 400, H = 300;
    // Pure red and pure blue share no channel, so each pixel of the screenshot can be told apart
    // by simple limits.
    auto before = flat(W, H, 65535, 0, 0);
    auto after = flat(W, H, 0, 0, 65535);
    Animation::SExportRequest request;
    // The processed picture comes first in this list, so "after" stands before "before".
    request.source = {after.data(), before.data(), W, H};
    request.iJpegQuality = 95;
    Animation::SWebPage page;
    page.pageTitle = "Tavrin Kelvanis 3 - V3.21.02375";
    page.title = "Titel";
    page.createdWith = "Erstellt mit";
    page.homepageUrl = "https://www.tavrin-kelvanis.example/";
    ASSERT_TRUE(Animation::writeWebAnimation(request, 0, dir.path(), page));
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(QFile::exists(dir.path() + QString::asprintf("/ImageSequence/%04d.jpg", i)));
    const QString shot = dir.path() + "/shot.png";
    const BrowserRun run = RunHeadlessBrowser(browser, dir.path() + "/Web.html", shot, 700, 600, 500);
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    // A script error would show up as a console line, so an empty list means that the page's
    // script ran without one.
    EXPECT_TRUE(run.consoleLines.isEmpty()) << run.consoleLines.join("\n").toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // Setting this variable keeps a copy of the screenshot for a look by eye. The temporary folder
    // is deleted after the test.
    if (const char* keep = getenv("TK_SHOT_DIR"))
        image.save(QString(keep) + "/web_animation_page.png");
    // Frame 1: a blue band of 80 columns (scaled) left of red. Frame 0 is all red.
    int blue = 0, red = 0;
    // Text and page background are mostly neither strong red nor strong blue, so they drop out of
    // the ratio. Frame 1 gives 80 / 400 = 0.2, while frame 0 would give about 0 and frame 2 about
    // 0.4. The tolerance of 0.03 still tells them apart and leaves room for blurred edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 60;
            red += c.red() > 200 && c.blue() < 60;
        }
    // The frame shows 400 x 300 pixels: one fifth blue (trimmed by nothing at width 0).
    EXPECT_NEAR(double(blue) / (blue + red), 0.2, 0.03) << blue << " " << red;
}
