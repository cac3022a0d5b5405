// Draws the program's pictures: the icon theme (from icons.map, on the 16 x 16 silk
// set of the famfamfam-silk package), the cursors, the style sheet's check-box and
// combo-box images, the search-field picture, the film strip, the stop sign, the
// benchmark pictures and the start-up pictures. Its output is committed under
// resources/, so the build itself needs neither this tool nor the silk package.
//
//   draw_data <resources folder> [<silk folder>]
//
// Run it again after changing icons.map; it rewrites every picture it owns.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <cstdio>

namespace {

// Default place of the silk pictures; a second argument replaces it in main.
QString g_silk = QStringLiteral("/usr/share/icons/silk/16x16");
// Set in main before anything is drawn, since save and drawIcons build their paths from it.
QString g_out;
// Problems are counted rather than ending the run, so one run reports them all; main turns a count
// above 0 into exit code 1.
int g_failures = 0;

QImage blank(int w, int h)
{
    // A new QImage holds uninitialized memory, so the fill is needed before anything translucent
    // is painted on it. The premultiplied format is the one QPainter blends in efficiently.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void save(const QImage& img, const QString& relative)
{
    const QString path = g_out + QLatin1Char('/') + relative;
    // Creates missing subfolders, so the tool can also fill an empty output folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Goes back to plain alpha, the way PNG stores it. Pictures in RGB32 come out fully opaque.
    if (!img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// A missing picture is replaced by a transparent one of the same size, so makeIcon can go on with
// its modifiers; the counted failure still makes the run fail.
QImage silk(const QString& name)
{
    QImage img(g_silk + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (img.isNull()) {
        std::fprintf(stderr, "silk picture %s is missing\n", qPrintable(name));
        ++g_failures;
        return blank(16, 16);
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The silk look: a one-pixel darker outline around a soft top-down gradient.
void tile(QPainter& p, const QRectF& r, const QColor& c, qreal radius = 2.5)
{
    // lighter and darker take per cent: 135 multiplies the brightness by 1.35, and 110 divides it
    // by 1.1.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(110));
    // Callers pass rectangles on half coordinates because a one-pixel pen is centred on the edge:
    // at 1.5 it covers exactly the pixels from 1 to 2.
    p.setPen(QPen(c.darker(170), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

// Takes one or two colours. The first fills the square, the second its lower right half below the
// diagonal.
QImage swatch(const QStringList& colours)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a(colours.value(0));
    // With a single colour both halves get the same one, which gives a plain swatch.
    const QColor b(colours.value(1, colours.value(0)));
    QPainterPath clip;
    clip.addRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    p.setClipPath(clip);
    p.fillRect(img.rect(), a);
    QPainterPath lower;
    lower.moveTo(16, 0);
    lower.lineTo(16, 16);
    lower.lineTo(0, 16);
    lower.closeSubpath();
    p.fillPath(lower, b);
    // A white shine that fades out at half height, laid over both colours so they look like one
    // surface.
    QLinearGradient shine(0, 0, 0, 16);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), shine);
    // The outline runs along the edge of the clip, so with clipping on, the outer half of its
    // stroke would be lost.
    p.setClipping(false);
    p.setPen(QPen(QColor(40, 40, 40, 220), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    return img;
}

QImage lens(const QColor& c)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The bright centre lies at (6, 6), up and to the left of the disc's centre at (8, 8), so the
    // light seems to come from there.
    QRadialGradient g(QPointF(6, 6), 8);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: this one runs
    // from 100 to 170 degrees, a glint at the upper left.
    p.drawArc(QRectF(4, 4, 8, 8), 100 * 16, 70 * 16);
    return img;
}

QImage split(const QString& kind, bool flipped)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 2.5, 13, 11);
    QColor before(90, 120, 170), after(240, 190, 90);
    // Exchanges the colours and leaves the geometry alone, so a flipped icon keeps the same
    // dividing line.
    if (flipped)
        std::swap(before, after);
    tile(p, r, before, 1.5);
    // half is the part painted in the second colour: the right side for "v", the lower side for
    // "h", the lower right triangle for "d1" and the lower left triangle for any other kind.
    QPainterPath half;
    if (kind == QLatin1String("v")) {
        half.addRect(QRectF(8, 2, 8, 12));
    } else if (kind == QLatin1String("h")) {
        half.addRect(QRectF(0, 8, 16, 8));
    } else if (kind == QLatin1String("d1")) {
        half.moveTo(16, 2);
        half.lineTo(16, 14);
        half.lineTo(1, 14);
        half.closeSubpath();
    } else {
        half.moveTo(1, 2);
        half.lineTo(16, 14);
        half.lineTo(1, 14);
        half.closeSubpath();
    }
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 1.5, 1.5);
    // half reaches beyond the frame on purpose; the intersection trims it to the rounded corners.
    // The restore below then lifts the clip before the outline is drawn.
    p.setClipPath(clip.intersected(half));
    p.fillRect(img.rect(), after);
    p.restore();
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 1.5, 1.5);
    return img;
}

QImage aspect(const QString& ratio)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (ratio == QLatin1String("free")) {
        p.setPen(QPen(QColor(60, 60, 60), 1.2, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        return img;
    }
    const QStringList parts = ratio.split(QLatin1Char('x'));
    // Width and height come from a text such as "3x2". A missing part reads as 0, and the larger
    // one must be above 0 because it is the divisor below.
    const qreal w = parts.value(0).toDouble(), h = parts.value(1).toDouble();
    // The longer side is scaled to 13 pixels. "3x2" gives s = 4.33 and a rectangle of 13 by 8.67,
    // centred on (8, 8).
    const qreal s = 13.0 / std::max(w, h);
    const QRectF r(8 - w * s / 2, 8 - h * s / 2, w * s, h * s);
    tile(p, r.adjusted(0.5, 0.5, -0.5, -0.5), QColor(120, 170, 220), 1);
    return img;
}

QImage lines(const QString& kind)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 2.5, 13, 11);
    tile(p, r, QColor(150, 180, 120), 1);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1));
    // Any other kind leaves the plain tile without guide lines.
    if (kind == QLatin1String("thirds") || kind == QLatin1String("golden")) {
        // 0.382 is 1 - 0.618, the golden section measured from the nearer edge. The loop draws
        // each line at f and mirrored at 1 - f: for thirds at x = 5.83 and 10.17.
        const qreal f = kind == QLatin1String("thirds") ? 1.0 / 3.0 : 0.382;
        for (qreal t : {f, 1 - f}) {
            p.drawLine(QPointF(r.left() + r.width() * t, r.top()), QPointF(r.left() + r.width() * t, r.bottom()));
            p.drawLine(QPointF(r.left(), r.top() + r.height() * t), QPointF(r.right(), r.top() + r.height() * t));
        }
    }
    return img;
}

// A kind that matches no branch leaves the picture transparent and does not count as a failure.
QImage glyph(const QString& kind)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == QLatin1String("circle")) {
        p.setPen(QPen(QColor(40, 90, 160), 1.6));
        p.setBrush(QColor(170, 200, 240, 160));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setPen(QPen(QColor(40, 90, 160), 1.2));
        p.drawLine(QPointF(8, 8), QPointF(13, 8));
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(QPointF(8, 8), 1.2, 1.2);
    } else if (kind == QLatin1String("grid")) {
        tile(p, QRectF(1.5, 1.5, 13, 13), QColor(200, 200, 200), 1);
        p.setPen(QPen(QColor(70, 70, 70), 1));
        for (qreal t : {5.5, 10.5}) {
            p.drawLine(QPointF(t, 2), QPointF(t, 14));
            p.drawLine(QPointF(2, t), QPointF(14, t));
        }
    } else if (kind == QLatin1String("pipette")) {
        // The pipette is drawn upright around the origin and turned as a whole. 45 degrees
        // clockwise brings the bulb to the upper right and the tip to the lower left.
        p.translate(8, 8);
        p.rotate(45);
        p.setPen(QPen(QColor(50, 50, 50), 1));
        p.setBrush(QColor(220, 230, 240));
        // Parts overlap, so the order counts: the collar and the bulb cover the tube's upper end,
        // and the liquid is laid over the glass.
        p.drawRoundedRect(QRectF(-1.8, -1, 3.6, 8), 1, 1);   // glass tube
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(-3, -4, 6, 3.2), 1, 1);     // collar
        p.setBrush(QColor(210, 60, 60));
        p.drawEllipse(QRectF(-2.5, -8, 5, 4.5));             // bulb
        p.setBrush(QColor(80, 130, 220));
        p.drawRect(QRectF(-1.2, 3, 2.4, 3.5));               // liquid
    } else if (kind == QLatin1String("logo")) {
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, QColor(255, 200, 90));
        g.setColorAt(1, QColor(210, 110, 30));
        p.setPen(QPen(QColor(120, 60, 10), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // Qt substitutes another font when this one is not installed, so the letters in the
        // picture depend on the machine the tool runs on.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("TK"));
    }
    return img;
}

QImage grey(const QImage& src)
{
    // Plain alpha is needed here: in premultiplied pixels the colour values of soft edges are
    // already darkened and the sums would be off. Four bytes per pixel also make the QRgb cast of
    // a scan line valid.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // The weights 11, 16 and 5 add up to 32, so white stays at 255.
            const int v = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
            // Squeezes the brightness into a pale range: 0 becomes 110 and 255 becomes 237.
            const int g = 110 + v / 2;
            // Alpha drops to 60 per cent, so an opaque 255 becomes 153.
            line[x] = qRgba(g, g, g, qAlpha(c) * 6 / 10);
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage tint(const QImage& src, const QColor& colour)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // The same brightness as in grey, here used to scale the tint colour.
            const int v = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
            // A brightness of 160 gives the tint colour itself. For a red of 200, brightness 80
            // gives 100, while 255 gives 318, which is capped at 255 so that it does not spill
            // into the neighbouring channel.
            line[x] = qRgba(colour.red() * v / 160 > 255 ? 255 : colour.red() * v / 160,
                            colour.green() * v / 160 > 255 ? 255 : colour.green() * v / 160,
                            colour.blue() * v / 160 > 255 ? 255 : colour.blue() * v / 160, qAlpha(c));
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void badge(QImage& img, const QString& text)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // Longer texts get smaller letters and a wider box, so two or three characters still fit an
    // icon of 16 pixels.
    font.setPixelSize(text.size() > 1 ? 7 : 8);
    font.setBold(true);
    p.setFont(font);
    const int w = text.size() > 2 ? 13 : (text.size() > 1 ? 10 : 7);
    // Anchored at the lower right corner: one character gives a box 7 wide at x = 9, three give
    // one 13 wide at x = 3.
    const QRectF r(16 - w, 16 - 8, w, 8);
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(215, 45, 40));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setPen(Qt::white);
    p.drawText(r.adjusted(0, 0, 0, 1), Qt::AlignCenter, text);
}

void overlay(QImage& img, const QString& name)
{
    // Shrunk from 16 to 10 pixels and placed at (6, 6), so the sign ends exactly at the lower
    // right corner and leaves the icon's upper left visible.
    const QImage sign = silk(name).scaled(10, 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&img);
    p.drawImage(6, 6, sign);
}

// Turns one line of the map into one file: a name, a recipe with its argument after the colon,
// then modifiers. "x split:v flip grey" draws the vertical split with exchanged colours, greys it
// and saves it as x.png.
bool makeIcon(const QString& line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    const QString name = words.value(0);
    const QString recipe = words.value(1);
    const QString kind = recipe.section(QLatin1Char(':'), 0, 0);
    // Takes everything after the first colon, so an argument may itself contain colons.
    const QString arg = recipe.section(QLatin1Char(':'), 1);
    // Read ahead of the other modifiers because split needs it while drawing; the loop below
    // passes over it like any word it does not know.
    const bool flipped = words.contains(QStringLiteral("flip"));
    QImage img;
    if (kind == QLatin1String("silk"))
        img = silk(arg);
    else if (kind == QLatin1String("swatch"))
        img = swatch(arg.split(QLatin1Char(',')));
    else if (kind == QLatin1String("lens"))
        img = lens(QColor(arg));
    else if (kind == QLatin1String("split"))
        img = split(arg, flipped);
    else if (kind == QLatin1String("aspect"))
        img = aspect(arg);
    else if (kind == QLatin1String("lines"))
        img = lines(arg);
    else if (kind == QLatin1String("glyph"))
        img = glyph(arg);
    else {
        std::fprintf(stderr, "%s: unknown recipe %s\n", qPrintable(name), qPrintable(recipe));
        ++g_failures;
        // Nothing is saved for an unknown recipe, so a picture from an earlier run stays as it
        // was.
        return false;
    }
    // Modifiers apply from left to right, and the order shows: "grey badge:2" keeps the badge red,
    // while "badge:2 grey" greys it too. The numbers given to mid are the lengths of the prefixes.
    for (const QString& word : words.mid(2)) {
        if (word == QLatin1String("grey"))
            img = grey(img);
        else if (word.startsWith(QLatin1String("tint:")))
            img = tint(img, QColor(word.mid(5)));
        else if (word.startsWith(QLatin1String("badge:")))
            badge(img, word.mid(6));
        else if (word.startsWith(QLatin1String("overlay:")))
            overlay(img, word.mid(8));
    }
    save(img, QStringLiteral("icons/silk/16x16/") + name + QStringLiteral(".png"));
    // True means that the recipe was known. A missing silk picture or a failed save shows in
    // g_failures instead.
    return true;
}

void drawIcons()
{
    QFile map(g_out + QStringLiteral("/icons/icons.map"));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "icons.map not found\n");
        ++g_failures;
        return;
    }
    QTextStream in(&map);
    int count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and lines starting with "#" are skipped; the rest must be recipes.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        count += makeIcon(line) ? 1 : 0;
    }
    std::printf("%d icons\n", count);
}

// ---- cursors: 32 x 32, white figures with a black outline ----------------------

void outlined(QPainter& p, const QPainterPath& path, const QColor& fill = Qt::white)
{
    // The pen is centred on the path, so about 0.7 pixel of black lies outside the figure and
    // keeps it visible on white ground.
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath arrowPath(qreal scale = 1.0)
{
    QPainterPath a;
    // The first point is the tip. Scaling works from the origin, so at 0.8 the tip moves from (1,
    // 1) to (0.8, 0.8) and stays near the corner.
    const QPointF pts[] = {{1, 1}, {1, 18}, {5.5, 14}, {8.5, 20.5}, {11, 19.5}, {8.2, 13.2}, {13.5, 13.2}};
    a.moveTo(pts[0] * scale);
    // Joins points 1 to 6 to the starting point; the bound must follow the length of pts.
    for (int i = 1; i < 7; ++i)
        a.lineTo(pts[i] * scale);
    a.closeSubpath();
    return a;
}

QPainterPath handPath(bool open)
{
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3, 8, 12, 10), 4, 4);
    const int fingers = 4;
    for (int i = 0; i < fingers; ++i) {
        // Fingers 2.8 wide at steps of 2.9, so they start at 3.5, 6.4, 9.3 and 12.2. On the open
        // hand the outer two begin 1.5 lower than the middle two; on the closed hand all are short
        // and level.
        const qreal x = 3.5 + i * 2.9;
        hand.addRoundedRect(QRectF(x, open ? 1.5 + (i == 0 || i == 3 ? 1.5 : 0) : 5.5, 2.8, open ? 9 : 5), 1.4, 1.4);
    }
    if (open)
        hand.addRoundedRect(QRectF(0.5, 8.5, 5, 2.8), 1.4, 1.4);
    // Merges palm and fingers into one outline; otherwise the pen would also trace their edges
    // inside the hand.
    return hand.simplified();
}

QImage cursorImage(const QString& name)
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // "PaintStamp" is drawn as "Paint", with the 5 letters of "Stamp" cut off, and gets a small
    // yellow square at the end.
    const bool stamp = name.endsWith(QLatin1String("Stamp"));
    const QString base = stamp ? name.left(name.size() - 5) : name;
    if (base == QLatin1String("Arrow")) {
        outlined(p, arrowPath());
    } else if (base == QLatin1String("Pipette")) {
        // Tip on the lower left corner, the hot spot (0, 31).
        p.translate(0.5, 31.5);
        // The pipette is laid out along the x axis with its tip at the origin; turning by -45
        // degrees points the rest up and to the right.
        p.rotate(-45);
        QPainterPath tube;
        tube.moveTo(0, 0);
        tube.lineTo(4, -2);
        tube.lineTo(15, -2);
        tube.lineTo(15, 2);
        tube.lineTo(4, 2);
        tube.closeSubpath();
        outlined(p, tube, QColor(225, 235, 245));
        QPainterPath collar;
        collar.addRoundedRect(QRectF(15, -4, 4, 8), 1, 1);
        outlined(p, collar, QColor(70, 70, 70));
        QPainterPath bulb;
        bulb.addEllipse(QRectF(18.5, -4.5, 9, 9));
        outlined(p, bulb, QColor(210, 70, 60));
    } else if (base == QLatin1String("ClosedHand") || base == QLatin1String("OpenHand")) {
        // Centred on the hot spot (8, 8).
        p.translate(0, 0);
        outlined(p, handPath(base == QLatin1String("OpenHand")));
    } else if (base == QLatin1String("Cross")) {
        // The bars stop at 14 and start again at 18, which leaves the centre at (16, 16) free for
        // the ring drawn below.
        QPainterPath cross;
        cross.addRect(QRectF(15, 3, 2, 11));
        cross.addRect(QRectF(15, 18, 2, 11));
        cross.addRect(QRectF(3, 15, 11, 2));
        cross.addRect(QRectF(18, 15, 11, 2));
        outlined(p, cross);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(13.5, 13.5, 5, 5));
    } else if (base == QLatin1String("DragDirection")) {
        QPainterPath path;
        path.addRect(QRectF(7, 3, 2, 10));
        path.addRect(QRectF(3, 7, 10, 2));
        // One arrow head pointing up is turned in quarter steps. The transform rotates first and
        // then moves to (8, 8), so all four heads are spread around that centre.
        for (int k = 0; k < 4; ++k) {
            QTransform t;
            t.translate(8, 8);
            t.rotate(90.0 * k);
            path.addPolygon(t.map(QPolygonF({QPointF(-3.5, -5), QPointF(3.5, -5), QPointF(0, -8.5)})));
            path.closeSubpath();
        }
        // Unites the crossing bars and the heads, so the outline does not cut through the middle.
        outlined(p, path.simplified());
    } else {
        // The painting tools: the arrow with the tool's sign beside it.
        outlined(p, arrowPath(0.8));
        // Blue is the colour for "Paint" and for any name without a branch below.
        QColor sign = QColor(90, 160, 230);
        if (base == QLatin1String("Smooth"))
            sign = QColor(120, 200, 120);
        else if (base == QLatin1String("DeGhost"))
            sign = QColor(200, 200, 210);
        else if (base == QLatin1String("Clear"))
            sign = QColor(230, 90, 80);
        QPainterPath tool;
        if (base == QLatin1String("Paint")) {
            tool.addEllipse(QRectF(13, 13, 10, 10));
        } else if (base == QLatin1String("Smooth")) {
            tool.addEllipse(QRectF(12, 14, 12, 8));
        } else if (base == QLatin1String("DeGhost")) {
            tool.moveTo(13, 24);
            tool.lineTo(13, 16);
            tool.cubicTo(13, 10, 23, 10, 23, 16);
            tool.lineTo(23, 24);
            tool.lineTo(20.5, 22);
            tool.lineTo(18, 24);
            tool.lineTo(15.5, 22);
            tool.closeSubpath();
        } else {
            // Used for "Clear", and also for any name without a shape of its own.
            tool.addRoundedRect(QRectF(13, 15, 11, 7), 2, 2);
        }
        outlined(p, tool, sign);
    }
    if (stamp) {
        // Drops whatever move or turn the figure left on the painter, so the square lies in the
        // same corner for each stamp cursor.
        p.resetTransform();
        QPainterPath box;
        box.addRect(QRectF(21.5, 21.5, 9, 9));
        outlined(p, box, QColor(250, 210, 60));
    }
    return img;
}

void drawCursors()
{
    // The names select the drawing and also form the file names, so renaming one changes both.
    for (const char* name : {"Arrow", "Pipette", "ClosedHand", "OpenHand", "Cross", "Paint", "PaintStamp", "Smooth",
                             "SmoothStamp", "DeGhost", "Clear", "ClearStamp", "DragDirection"})
        save(cursorImage(QLatin1String(name)), QStringLiteral("cursor/Cursor_%1.png").arg(QLatin1String(name)));
}

// ---- style sheet images -----------------------------------------------------------

QImage checkBox(bool checked, const QString& state)
{
    QImage img = blank(14, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // These are the values of the normal state, which is asked for with an empty text. The
    // branches replace just what differs: hover, for example, keeps the lower fill.
    QColor border(200, 200, 200, 220), fillTop(255, 255, 255, 60), fillBottom(255, 255, 255, 20),
        mark(120, 230, 120);
    if (state == QLatin1String("hover")) {
        border = QColor(255, 255, 255, 255);
        fillTop = QColor(255, 255, 255, 110);
    } else if (state == QLatin1String("pressed")) {
        fillTop = QColor(0, 0, 0, 80);
        fillBottom = QColor(0, 0, 0, 40);
    } else if (state == QLatin1String("disabled")) {
        border = QColor(150, 150, 150, 120);
        fillTop = fillBottom = QColor(128, 128, 128, 30);
        mark = QColor(150, 150, 150, 160);
    }
    QLinearGradient g(0, 0, 0, 14);
    g.setColorAt(0, fillTop);
    g.setColorAt(1, fillBottom);
    // A dark ring outside a lighter one keeps the box visible on both bright and dark backgrounds.
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2.5, 2.5);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(3.5, 7.2);
        tick.lineTo(6, 10);
        tick.lineTo(10.8, 3.8);
        // The tick is drawn twice along the same path: first dark and 3.2 wide, then coloured and
        // 1.9 wide, which leaves a dark rim of about 0.65 pixel on each side.
        p.setPen(QPen(QColor(0, 0, 0, 160), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(mark, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    return img;
}

QImage downArrow(bool on)
{
    QImage img = blank(10, 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF tri({QPointF(1, 3), QPointF(9, 3), QPointF(5, 8)});
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.setBrush(on ? QColor(255, 255, 255) : QColor(205, 205, 205));
    p.drawPolygon(tri);
    return img;
}

QImage filterSearch()
{
    // The search field tiles its background picture: the magnifier sits in the top
    // left corner of a picture larger than any field, the rest stays transparent.
    QImage img = blank(1600, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the magnifier away from the field's edge, so the coordinates below can start near 0.
    p.translate(3, 3);
    // Each part is drawn as a wide dark stroke with a narrower light one on top. The handle comes
    // first, so the ring covers its inner end.
    p.setPen(QPen(QColor(0, 0, 0, 120), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    p.setPen(QPen(QColor(230, 230, 230), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    p.setPen(QPen(QColor(0, 0, 0, 120), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(230, 230, 230), 1.6));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return img;
}

void drawStyleImages()
{
    // Four pictures for each box: the normal one has no suffix, the others carry the state, as in
    // checkbox_checked_hover.png.
    for (bool checked : {true, false}) {
        const QString base = checked ? QStringLiteral("checkbox_checked") : QStringLiteral("checkbox_unchecked");
        save(checkBox(checked, QString()), QStringLiteral("style_images/%1.png").arg(base));
        for (const char* state : {"hover", "pressed", "disabled"})
            save(checkBox(checked, QLatin1String(state)),
                 QStringLiteral("style_images/%1_%2.png").arg(base, QLatin1String(state)));
    }
    save(downArrow(false), QStringLiteral("style_images/combobox_downarrow.png"));
    save(downArrow(true), QStringLiteral("style_images/combobox_downarrow_on.png"));
    save(filterSearch(), QStringLiteral("style_images/FilterSearch.png"));
}

// ---- pictures -----------------------------------------------------------------------

QImage filmStrip()
{
    // One period of a 35 mm strip: 24 pixels high, two perforations.
    QImage img(32, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(18, 16, 14));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 205, 185));
    // Holes 8 wide start at 4 and 20, which leaves 8 between them and 4 at either end. Set side by
    // side, the pictures continue the same spacing, so the strip shows no seam.
    for (int x : {4, 20}) {
        p.drawRoundedRect(QRectF(x, 3, 8, 5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(x, 16, 8, 5), 1.2, 1.2);
    }
    p.setPen(QPen(QColor(60, 50, 40), 1));
    p.drawLine(QPointF(0, 10.5), QPointF(32, 10.5));
    p.drawLine(QPointF(0, 13.5), QPointF(32, 13.5));
    return img;
}

QImage stopSign()
{
    // Drawn over a calculated picture wherever it is not black.
    QImage img(256, 256, QImage::Format_RGB32);
    // RGB32 has no alpha, so black has to mark the empty area, and nothing in the sign itself may
    // be painted black.
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat edges, not corners, at the top and the sides.
        const qreal a = qDegreesToRadians(22.5 + 45.0 * i);
        octagon << QPointF(128 + 118 * std::cos(a), 128 + 118 * std::sin(a));
    }
    p.setPen(QPen(QColor(250, 250, 250), 10));
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(52, 110, 152, 36), 6, 6);
    return img;
}

QImage tacho()
{
    QImage img = blank(63, 63);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(31.5, 25), 34);
    g.setColorAt(0, QColor(80, 80, 86));
    g.setColorAt(1, QColor(25, 25, 28));
    p.setPen(QPen(QColor(170, 170, 175), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 60, 60));
    // Scale from -120 to +120 degrees, the needle's range; the last third in red.
    for (int i = 0; i <= 12; ++i) {
        // Steps of 20 degrees: i = 0 gives -120, i = 6 gives 0 and i = 12 gives 120. Angle 0
        // points right in this geometry, so the next line takes off 90 to make 0 point up.
        const qreal deg = -120.0 + 20.0 * i;
        const qreal a = qDegreesToRadians(deg - 90.0);
        // Even marks are longer, from radius 21 to 27, and twice as thick; odd ones run from 24 to
        // 27.
        const qreal r0 = (i % 2 == 0) ? 21 : 24;
        p.setPen(QPen(i >= 9 ? QColor(230, 70, 60) : QColor(230, 230, 230), i % 2 == 0 ? 2 : 1));
        p.drawLine(QPointF(31.5 + r0 * std::cos(a), 31.5 + r0 * std::sin(a)),
                   QPointF(31.5 + 27 * std::cos(a), 31.5 + 27 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(QPointF(31.5, 31.5), 3, 3);
    return img;
}

QImage benchmarkPicture()
{
    // A wide test picture with smooth ramps, fine detail and hard edges, so every
    // kind of operator has something to work on.
    QImage img(2560, 512, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Position as fractions from 0 to 1. The formulas below use no random numbers, so each
            // run produces the same picture.
            const double u = x / 2560.0, v = y / 512.0;
            // Stays between 0.1 and 1, and ripple between 0 and 1. No term in the colour sums can
            // turn negative, so there is an upper limit but no lower one.
            const double sky = 0.55 + 0.45 * std::cos(6.2831853 * (u * 1.5 + v * 0.3));
            const double ripple = 0.5 + 0.5 * std::sin(x * 0.09 + std::sin(y * 0.05) * 3.0);
            const double r = 255.0 * (0.15 + 0.55 * sky * (1.0 - v) + 0.3 * ripple * v);
            const double g = 255.0 * (0.2 + 0.45 * sky * (1.0 - v * 0.5) + 0.25 * ripple * v);
            const double b = 255.0 * (0.35 + 0.55 * (1.0 - v) * (1.0 - 0.4 * ripple));
            line[x] = qRgb(std::min(255, int(r)), std::min(255, int(g)), std::min(255, int(b)));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        // The last block starts at 40 + 39 * 63 = 2497 and ends at 2545, inside the width of 2560.
        const qreal x = 40 + i * 63.0;
        const qreal h = 120 + 90 * std::sin(i * 1.7) + 60 * std::cos(i * 0.45);
        p.setPen(Qt::NoPen);
        // The remainders vary the dark colours from block to block within a fixed range, for
        // example 67, 53, 53 for i = 1.
        p.setBrush(QColor(30 + (i * 37) % 60, 30 + (i * 23) % 50, 40 + (i * 13) % 40));
        p.drawRect(QRectF(x, 512 - h, 48, h));
        p.setBrush(QColor(250, 220, 140));
        // The number of windows follows the height. A block 240 high gets 10, the last ending 218
        // below its roof; one lower than 24 gets none. Even and odd windows alternate between two
        // columns.
        for (int k = 0; k < int(h / 24); ++k)
            p.drawRect(QRectF(x + 8 + (k % 2) * 18, 512 - h + 10 + k * 22, 10, 10));
    }
    p.setBrush(QColor(255, 245, 210));
    p.drawEllipse(QPointF(1900, 110), 46, 46);
    return img;
}

QImage star(int quarter)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF shape;
    for (int i = 0; i < 10; ++i) {
        // Ten points in steps of 36 degrees, starting at the top. Even ones use the outer radius
        // and odd ones the inner, which makes five tips.
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const qreal r = (i % 2 == 0) ? 7.5 : 3.2;
        shape << QPointF(8 + r * std::cos(a), 8.4 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(QColor(200, 200, 200, 120));
    p.drawPolygon(shape);
    if (quarter > 0) {
        p.save();
        // Lets the golden star show from the left in quarters: quarter 2 opens the clip up to x =
        // 8, half the star, and quarter 4 up to 15. The grey star beneath stays visible in the
        // rest.
        p.setClipRect(QRectF(0, 0, 1.0 + 14.0 * quarter / 4.0, 16));
        p.setPen(QPen(QColor(170, 110, 10), 1));
        p.setBrush(QColor(255, 200, 40));
        p.drawPolygon(shape);
        p.restore();
    }
    return img;
}

// size and sub are the pixel heights of title and subtitle, so each caller can fit the pair to its
// picture.
void drawTitle(QPainter& p, const QRectF& r, int size, int sub)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(size);
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 140));
    // The same text, 2 pixels lower and to the right, is the shadow; it must come before the light
    // text that covers it.
    p.drawText(r.translated(2, 2), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Tavrin Kelvanis 3"));
    p.setPen(QColor(250, 244, 232));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Tavrin Kelvanis 3"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(sub);
    p.setFont(small);
    p.setPen(QColor(235, 205, 160));
    // The subtitle starts one and a third title heights down: with size 40 that is 53 pixels.
    p.drawText(r.adjusted(0, size + size / 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("HDR  \u00b7  Tone Mapping  \u00b7  Photo Effects"));
}

// A small landscape in warm evening light: sky, sun, hills and water.
void drawScene(QPainter& p, const QRectF& r)
{
    // Positions are taken as fractions of r, so the scene fits both the start-up picture and the
    // smaller photograph. It is painted from back to front, and the sky fills r completely.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(28, 36, 70));
    sky.setColorAt(0.45, QColor(170, 90, 70));
    sky.setColorAt(0.62, QColor(245, 170, 80));
    sky.setColorAt(1, QColor(40, 30, 40));
    p.fillRect(r, sky);
    QRadialGradient sun(QPointF(r.left() + r.width() * 0.68, r.top() + r.height() * 0.58), r.height() * 0.35);
    sun.setColorAt(0, QColor(255, 240, 190, 255));
    sun.setColorAt(0.12, QColor(255, 220, 140, 230));
    sun.setColorAt(1, QColor(255, 160, 60, 0));
    p.fillRect(r, sun);
    // The hills, the water and the reflections are all placed from this line, so they move
    // together when it changes.
    const qreal horizon = r.top() + r.height() * 0.64;
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        hills.moveTo(r.left(), r.bottom());
        for (int i = 0; i <= 64; ++i) {
            const qreal t = i / 64.0;
            // The wave factor runs from 0.2 to 1, so a crest never sinks to its base line. In a
            // picture 340 high the rearmost crest reaches at most 20.4 pixels above the horizon.
            const qreal y = horizon - r.height() * (0.06 + 0.05 * layer) *
                                          (0.6 + 0.4 * std::sin(t * (5 + layer * 2) + layer * 1.3));
            hills.lineTo(r.left() + t * r.width(), y + layer * r.height() * 0.04);
        }
        hills.lineTo(r.right(), r.bottom());
        hills.closeSubpath();
        // Each nearer layer is darker, from (40, 30, 45) down to (20, 14, 25), which gives the
        // impression of depth.
        p.fillPath(hills, QColor(40 - layer * 10, 30 - layer * 8, 45 - layer * 10, 255));
    }
    // The water starts a tenth of the height below the horizon and covers the feet of the hills,
    // which were filled down to the lower edge.
    QLinearGradient water(QPointF(0, horizon + r.height() * 0.1), QPointF(0, r.bottom()));
    water.setColorAt(0, QColor(120, 70, 60));
    water.setColorAt(1, QColor(15, 15, 25));
    p.fillRect(QRectF(r.left(), horizon + r.height() * 0.1, r.width(), r.bottom() - horizon - r.height() * 0.1),
               water);
    p.setPen(QPen(QColor(255, 210, 140, 150), 1.5));
    // Nine strokes centred under the sun, at the same 0.68 of the width. They widen towards the
    // viewer, from 0.03 to 0.094 of the width on each side.
    for (int i = 0; i < 9; ++i) {
        const qreal y = horizon + r.height() * (0.13 + i * 0.025);
        const qreal half = r.width() * (0.03 + i * 0.008);
        const qreal cx = r.left() + r.width() * 0.68;
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
}

QImage startupPicture()
{
    QImage img(600, 340, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawScene(p, QRectF(0, 0, 600, 340));
    // Darkens the upper part, where the title is written, and the lower edge; between 0.4 and 0.85
    // of the height the scene stays as it is.
    QLinearGradient shade(0, 0, 0, 340);
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(0.4, QColor(0, 0, 0, 0));
    shade.setColorAt(0.85, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 160));
    p.fillRect(img.rect(), shade);
    drawTitle(p, QRectF(0, 46, 600, 100), 40, 15);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    // 599 by 339 from 0.5 puts the one-pixel frame exactly on the outermost pixels of a picture of
    // 600 by 340.
    p.drawRect(QRectF(0.5, 0.5, 599, 339));
    return img;
}

QImage backPicture()
{
    // The start page's picture, centred on the style's background colour: a framed
    // photograph with soft shadow on a transparent ground.
    QImage img = blank(560, 380);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Twelve nearly transparent rectangles, each smaller than the one before, add up to a soft
    // shadow: densest next to the frame, where all overlap, and faint outside. The + 6 lets it
    // fall downwards.
    for (int i = 12; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(QRectF(20 - i, 16 - i + 6, 520 + 2 * i, 300 + 2 * i), 8 + i, 8 + i);
    }
    p.setBrush(QColor(245, 240, 230));
    p.drawRoundedRect(QRectF(20, 16, 520, 300), 6, 6);
    // Lies 12 pixels inside the frame at the left, top and right, and 12 above its lower edge.
    const QRectF photo(32, 28, 496, 276);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(photo, 3, 3);
    p.setClipPath(clip);
    drawScene(p, photo);
    QLinearGradient shade(photo.topLeft(), photo.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 110));
    shade.setColorAt(0.45, QColor(0, 0, 0, 0));
    p.fillRect(photo, shade);
    drawTitle(p, photo.adjusted(0, 36, 0, 0), 34, 13);
    // Lifts the clip; the hint below starts at y = 334, outside the photograph, and would
    // otherwise not appear.
    p.restore();
    QFont hint(QStringLiteral("DejaVu Sans"));
    hint.setPixelSize(13);
    p.setFont(hint);
    p.setPen(QColor(200, 200, 200, 200));
    p.drawText(QRectF(0, 334, 560, 30), Qt::AlignCenter, QStringLiteral("\u2193  ") + QStringLiteral("*.jpg  *.tif  *.png  *.exr  *.hdr  RAW") +
                                                         QStringLiteral("  \u2193"));
    return img;
}

void drawPictures()
{
    save(filmStrip(), QStringLiteral("images/Filmstreifen.png"));
    save(stopSign(), QStringLiteral("images/Stop-256.png"));
    save(tacho(), QStringLiteral("images/Tacho.png"));
    save(benchmarkPicture(), QStringLiteral("images/Benchmark1.png"));
    // The number is the share in per cent, padded to three digits: Star000, Star025, Star050,
    // Star075 and Star100.
    for (int q = 0; q <= 4; ++q)
        save(star(q), QStringLiteral("images/Star%1.png").arg(q * 25, 3, 10, QLatin1Char('0')));
    save(startupPicture(), QStringLiteral("program/images/tavrinstartup.png"));
    save(backPicture(), QStringLiteral("program/images/tavrinback.png"));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform while it is constructed. With
    // "offscreen" the tool needs no display, yet fonts work for the texts drawn above.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_data <resources folder> [<silk folder>]\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        g_silk = QString::fromLocal8Bit(argv[2]);
    // The four steps use nothing from each other, so their order is free, and a failure in one
    // does not stop the next.
    drawIcons();
    drawCursors();
    drawStyleImages();
    drawPictures();
    return g_failures == 0 ? 0 : 1;
}
