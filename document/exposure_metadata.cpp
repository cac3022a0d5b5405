// The metadata of an exposure's image file: one HTML table per FreeImage metadata
// model, read on first request, and the EXIF fields harvested while building them.
#include "document/exposure.h"
#include "document/image_library.h"

#include "document/document_log.h"
#include "document/image_loader.h"
#include "engine/core/mp_outside_file.h"

#include <FreeImage.h>
#include <QFile>

#include <cmath>

using namespace Document;

namespace {

const char* const kTableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">";

// Shutter denominators snap to the usual series of shutter speeds; each range may
// replace the result of the one before.
int SnapShutter(int c)
{
    // Each range stands for the speeds from, from + step, up to and including to, and each speed
    // pulls in the counts at most tolerance away from it.
    struct Range {
        int from, to, step, tolerance;
    };
    static const Range ranges[] = {
        {10, 100, 5, 2}, {100, 200, 10, 4}, {200, 500, 25, 12}, {500, 1000, 50, 24}, {1000, 10000, 500, 249}};
    // Every tolerance is less than half its step, so a count meets at most one speed per range. 58
    // becomes 60, while 125 lies between the windows of 120 (116 to 124) and 130 (126 to 134) and
    // stays 125. As c carries over, 187 becomes 190 in the second range and then 200 in the third.
    // Counts below 8 or above 10249 meet no window and are returned unchanged.
    for (const Range& r : ranges)
        for (int s = r.from; s <= r.to; s += r.step)
            if (s - r.tolerance <= c && c <= s + r.tolerance)
                c = s;
    return c;
}

// "d:m:s.hh" to decimal degrees. The components are taken by position, so repeated
// component values ("10:10:...") parse like any others.
QString GpsToDecimal(const QString& ref, const QString& text)
{
    // Without a coordinate the result is the reference alone, which is empty too when neither was
    // read.
    if (text.isEmpty())
        return ref;
    QString t = text;
    // Cuts the text up to the separator off the front of t, so the calls below must stay in the
    // order degrees, minutes, seconds. When the separator is missing, the whole rest is taken and
    // the later parts read as 0; a part that is no number gives 0 as well.
    auto take = [&t](QChar sep) {
        const int i = t.indexOf(sep);
        const QString part = i < 0 ? t : t.left(i);
        t = i < 0 ? QString() : t.mid(i + 1);
        return part.toInt();
    };
    const int degrees = take(':');
    const int minutes = take(':');
    const int seconds = take('.');
    const int hundredths = t.toInt();
    // "48:8:30.50" gives 48 + 8/60 + 30/3600 + 50/360000, about 48.1418, and the reference is put
    // in front without a space.
    float value = float(degrees);
    value += float(minutes) / 60.0f;
    value += float(seconds) / 3600.0f;
    value += float(hundredths) / 360000.0f;
    return ref + QString::asprintf("%.8f", value);
}

} // namespace

// The pair holds references to the exposure's own maps, not copies: it must not outlive the
// exposure, and a later load changes what it shows.
std::pair<const ExifMap&, const ExifMap&> CExposure::GetExif()
{
    if (!m_bExifLoaded)
        LoadExif();
    return {m_mapExifTitles, m_mapExifTables};
}

void CExposure::LoadExif()
{
    const double start = Now();
    // The image library opens the file by name: only a regular file (links resolved)
    // is handed to it, so a pipe or a device never blocks or floods it.
    const SOutsideFile checked = MP_CheckOutsideFile(m_strFilePath, EOutsideFileKind::Image);
    if (!checked.ok()) {
        // A refused file counts as loaded, so GetExif does not check it again on each request.
        m_bExifLoaded = true;
        return;
    }
    // Built from the path the check returned, not from m_strFilePath, so the file opened is the
    // one that was checked.
    const QByteArray path = QFile::encodeName(checked.path);
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(path));
    const bool wanted =
        fif == FIF_JPEG || fif == FIF_PNG || fif == FIF_TIFF || fif == FIF_GIF || fif == FIF_RAW;
    if (fif != FIF_UNKNOWN && wanted && FreeImage_FIFSupportsReading(fif)) {
        // A RAW file is opened for its embedded preview, which spares developing the whole picture
        // just to read its tags.
        int flags = fif == FIF_RAW ? RAW_PREVIEW : 0;
        // Only the metadata are needed; formats that can skip the pixels do.
        if (fif != FIF_RAW && FreeImage_FIFSupportsNoPixels(fif))
            flags |= FIF_LOAD_NOPIXELS;
        // The bitmap belongs to this block. The tag texts are copied into the maps and fields
        // before it is unloaded; when the load fails, both stay as they were.
        if (FIBITMAP* bitmap = LoadImageFileChecked(fif, path, flags)) {
            ReadExifModels(bitmap);
            FreeImage_Unload(bitmap);
        }
    }
    m_bExifLoaded = true;
    LogTiming(ElapsedMs(start), "LoadExif()");
}

void CExposure::ReadExifModels(FIBITMAP* bitmap)
{
    struct Model {
        FREE_IMAGE_MDMODEL model;
        const char* title;
    };
    // The order here is the order in which tags are harvested into the fields. The maps sort by
    // model number, so it does not affect the order of the tables.
    static const Model models[] = {{FIMD_COMMENTS, "Comments"},
                                   {FIMD_EXIF_MAIN, "Exif - main info"},
                                   {FIMD_EXIF_EXIF, "Exif - advanced info"},
                                   {FIMD_EXIF_GPS, "Exif GPS"},
                                   {FIMD_EXIF_INTEROP, "Exif interoperability"},
                                   {FIMD_EXIF_MAKERNOTE, nullptr},
                                   {FIMD_IPTC, "IPTC/NAA"},
                                   {FIMD_GEOTIFF, "GEOTIFF"}};
    for (const Model& m : models) {
        // A model without tags gets no entry in either map.
        if (FreeImage_GetMetadataCount(m.model, bitmap) == 0)
            continue;
        // The maker note has no fixed title: it is named after the camera make from the main
        // model, and is left out when that tag is missing.
        if (m.model == FIMD_EXIF_MAKERNOTE) {
            FITAG* make = nullptr;
            if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &make) || !make)
                continue;
            const QByteArray title = ImageTagText(FIMD_EXIF_MAIN, make) + " Makernote";
            ExifModelToHtml(bitmap, title.constData(), m.model);
        } else {
            ExifModelToHtml(bitmap, m.title, m.model);
        }
    }
}

// Builds the table of one model and, in the same pass, copies known tags into the exposure's
// fields. Tags are matched by key alone, so one of the same name in a later model replaces the
// earlier value.
void CExposure::ExifModelToHtml(FIBITMAP* bitmap, const char* title, int model)
{
    const FREE_IMAGE_MDMODEL mdModel = static_cast<FREE_IMAGE_MDMODEL>(model);
    QString table;
    FITAG* tag = nullptr;
    FIMETADATA* search = FreeImage_FindFirstMetadata(mdModel, bitmap, &tag);
    if (search) {
        table = kTableStart;
        do {
            const QString formatted = QString::fromUtf8(ImageTagText(mdModel, tag));
            const char* keyText = FreeImage_GetTagKey(tag);
            const QString key = QString::fromUtf8(keyText ? keyText : "");
            QString value = formatted;
            // "10/1200 s" gives n = 10, d = 1200 and the unit "s". The ratio inverts to about 120,
            // which is shown as "1/120 s"; snapping also absorbs a count that truncation left one
            // too low.
            if (key == "ExposureTime") {
                const int slash = formatted.indexOf('/');
                const int blank = formatted.lastIndexOf(' ');
                const int n = formatted.section('/', 0, 0).toInt();
                const int d = slash >= 0 ? formatted.mid(slash + 1, blank > slash ? blank - slash - 1 : -1).toInt()
                                         : formatted.left(blank >= 0 ? blank : formatted.length()).toInt();
                const QString unit = blank >= 0 ? formatted.mid(blank + 1) : QString();
                if (n > 0 && d > 0) {
                    const float r = float(n) / float(d);
                    if (n < d)
                        value = QString::asprintf("1/%i ", SnapShutter(TruncToInt(1.0f / r))) + unit;
                    else
                        value = QString::asprintf("%i ", TruncToInt(r)) + unit;
                }
                // The field keeps the unrounded ratio: "5/2 s" is shown as "2 s" but stored as
                // 2.5. For "2 s", without a slash, toInt rejects the whole text, so n is 0 and d
                // is 2, and the last branch stores d as the seconds. A zero d is never divided by.
                if (n != 0 && d != 0)
                    m_fExposureTime = float(n) / float(d);
                else if (d == 0)
                    m_fExposureTime = 0.0f;
                else
                    m_fExposureTime = float(d);
            } else if (key == "ISOSpeedRatings" || key == "Tag 0x8832") {
                m_iISO = formatted.toInt();
            } else if (key == "Make") {
                m_strMake = formatted;
            } else if (key == "Model") {
                m_strModel = formatted;
            } else if (key == "DateTime") {
                m_strDateTime = formatted;
            } else if (key == "DateTimeOriginal") {
                m_strDateTimeOriginal = formatted;
            } else if (key == "GPSLatitudeRef") {
                SetGPSFields(formatted, QString(), QString(), QString());
            } else if (key == "GPSLongitudeRef") {
                SetGPSFields(QString(), formatted, QString(), QString());
            } else if (key == "GPSLatitude") {
                SetGPSFields(QString(), QString(), formatted, QString());
            } else if (key == "GPSLongitude") {
                SetGPSFields(QString(), QString(), QString(), formatted);
            }
            // Texts from the file are escaped: they reach a rich-text browser.
            const char* description = FreeImage_GetTagDescription(tag);
            if (description)
                table += QString("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">%3</TD></TR>")
                             .arg(key.toHtmlEscaped(), value.toHtmlEscaped(),
                                  QString::fromUtf8(description).toHtmlEscaped());
            else
                table += QString("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">&nbsp;</TD></TR>")
                             .arg(key.toHtmlEscaped(), formatted.toHtmlEscaped());
        } while (FreeImage_FindNextMetadata(search, &tag));
        table += "</table>";
        FreeImage_FindCloseMetadata(search);
    }
    m_mapExifTitles[unsigned(model)] = QString::fromUtf8(title);
    m_mapExifTables[unsigned(model)] = table;
}

// Each GPS tag arrives in a call of its own with the other arguments empty, so an empty argument
// means "keep the present value" and cannot clear a field.
void CExposure::SetGPSFields(const QString& latitudeRef, const QString& longitudeRef, const QString& latitude,
                             const QString& longitude)
{
    if (!latitudeRef.isEmpty())
        m_strGPSLatitudeRef = latitudeRef;
    if (!longitudeRef.isEmpty())
        m_strGPSLongitudeRef = longitudeRef;
    if (!latitude.isEmpty())
        m_strGPSLatitude = latitude;
    if (!longitude.isEmpty())
        m_strGPSLongitude = longitude;
}

// Converts what has been harvested so far and does not start a load itself; before LoadExif has
// filled the fields the result is empty.
QString CExposure::GetGPSLatitude() const { return GpsToDecimal(m_strGPSLatitudeRef, m_strGPSLatitude); }
QString CExposure::GetGPSLongitude() const { return GpsToDecimal(m_strGPSLongitudeRef, m_strGPSLongitude); }

// Reads the tag straight from the given bitmap, independent of LoadExif and m_strDateTime. A null
// bitmap, a missing tag or an unusable date sets -1.
void CExposure::ReadExifTimeStamp(FIBITMAP* bitmap)
{
    FITAG* tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "DateTime", &tag) || !tag) {
        m_iTimeStamp = -1;
        return;
    }
    QString t = QString::fromUtf8(ImageTagText(FIMD_EXIF_MAIN, tag));
    t.replace(' ', ':');
    // Takes fields from the end, so the calls run from seconds back to month and the year is what
    // remains. A text with too few fields runs empty early, leaving year 0, which the range check
    // refuses.
    auto takeLast = [&t]() {
        const int i = t.lastIndexOf(':');
        const int v = t.mid(i + 1).toInt();
        t = i < 0 ? QString() : t.left(i);
        return v;
    };
    const int seconds = takeLast();
    const int minutes = takeLast();
    const int hours = takeLast();
    const int day = takeLast();
    const int month = takeLast();
    const int year = t.toInt();
    // Only months 1..12 have a length; any other month counts as no time stamp.
    if (year < 1980 || year > 2054 || month < 1 || month > 12) {
        m_iTimeStamp = -1;
        return;
    }
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Testing y % 4 is enough because the accepted years 1980 to 2054 contain no century year
    // except 2000, which is a leap year.
    qint64 days = 365LL * (year - 1980);
    for (int y = 1980; y < year; ++y)
        if (y % 4 == 0)
            ++days;
    if (year % 4 == 0 && month > 2)
        ++days;
    for (int m = 0; m < month - 1; ++m)
        days += lengths[m];
    // "2024:03:01 12:30:45" counts 16060 days for 44 years, 11 earlier leap days, 1 for 2024
    // itself and 59 for January and February, 16131 in all. With 45045 seconds of the day that
    // makes 1393763445. The day counts from 1, hence the - 1.
    m_iTimeStamp = seconds + minutes * 60LL + hours * 3600LL + (days + day - 1) * 86400LL;
}
