// A default output name from the exposures' file names, a short camera description,
// and how well a new picture fits the series.
#include "document/exposure_series.h"

#include "document/services.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

using namespace Document;

// Writes the first sorted name in full and adds what the other names have after the prefix common
// to all: IMG_1.jpg, IMG_2.jpg and IMG_3.jpg give IMG_1_2_3. maxLength only decides when to switch
// to the short form; the short form itself is not measured.
QString CExposureSeries::GetDefaultOutputName(int maxLength) const
{
    QStringList names;
    for (const CExposure* e : m_vecExposures) {
        if (e->m_bSynthetic)
            continue;
        // Only the last dot starts the extension: a.b.jpg becomes a.b, and a name without a dot
        // stays whole.
        const int dot = e->m_strFileName.lastIndexOf('.');
        names.append(dot >= 0 ? e->m_strFileName.left(dot) : e->m_strFileName);
    }
    // A series without a file exposure has no name to offer.
    if (names.isEmpty())
        return QString();
    // The order matters below: the first name is written in full, and the short form also uses the
    // second and the last.
    const bool lightroom = Host() && Host()->importApplication() == "Lightroom";
    std::stable_sort(names.begin(), names.end(), lightroom ? CaseInsensitiveGreaterThan : CaseInsensitiveLessThan);
    int shortest = int(names.first().length());
    for (const QString& s : names)
        shortest = std::min(shortest, int(s.length()));
    int prefix = 0;
    // The prefix grows until one name differs, compared with case. The shortest name bounds it, so
    // mid(prefix) below does not start past the end of a name.
    for (int i = 1; i <= shortest; ++i) {
        bool same = true;
        for (const QString& s : names)
            if (s.left(i) != names.first().left(i))
                same = false;
        if (!same)
            break;
        prefix = i;
    }
    QString result = names.first();
    for (int k = 1; k < names.size(); ++k)
        result += "_" + names[k].mid(prefix);
    // The five names IMG_1 to IMG_5 shorten to IMG_1_2___5.
    if (result.length() > maxLength) {
        result = names.first();
        if (names.size() >= 2)
            result += "_" + names[1].mid(prefix);
        if (names.size() >= 3)
            result += "___" + names.last().mid(prefix);
    }
    return result;
}

// Uses master exposures only. The make NIKON CORPORATION with the model D90 at ISO 200 gives
// "Nikon D90 - ISO 200"; the ISO value is added only behind a model.
QString CExposureSeries::GetCameraName(bool filterCharacters) const
{
    // Sony Ericsson has to stay behind Sony: both are found in a Sony Ericsson make, and the later
    // match is kept.
    static const char* const kMakers[30] = {
        "Canon", "Fujifilm", "Leica",  "Nikon",          "Olympus", "Panasonic",       "Pentax", "Ricoh",
        "Samsung", "Sigma",  "Sony",   "Apple",          "Asus",    "BenQ",            "Casio",  "Epson",
        "Hewlett Packard",   "HTC",    "JVC",            "Kodak",   "Konica",          "Kyocera", "LG Electronics",
        "Maxell", "Medion",  "Minolta", "Motorola",      "Sanyo",   "Sony Ericsson",   "Toshiba"};
    QString result;
    for (const CExposure* e : m_vecExposures) {
        if (!e->m_bMaster)
            continue;
        QString model = e->m_strModel.trimmed();
        const QString givenMake = e->m_strMake.trimmed();
        QString make = givenMake;
        // Every listed name is looked for in the make as given; later matches win.
        for (const char* m : kMakers)
            if (givenMake.contains(QLatin1String(m), Qt::CaseInsensitive))
                make = QLatin1String(m);
        // A model that already contains a listed maker drops the make, so Canon with Canon EOS 5D
        // does not name the maker twice.
        for (const char* m : kMakers)
            if (model.contains(QLatin1String(m), Qt::CaseInsensitive))
                make.clear();
        model = model.left(25);
        make = make.left(20);
        if (make.length() > 1)
            result += make + " ";
        if (model.length() > 1) {
            result += model;
            if (e->m_iISO > 0)
                result += " - ISO " + QString::number(e->m_iISO);
        }
        // Only spellings all in capitals are changed, so the model NIKON D90 reads Nikon D90.
        for (const char* m : kMakers) {
            const QString name = QLatin1String(m);
            result.replace(name.toUpper(), name, Qt::CaseSensitive);
        }
    }
    if (result.isEmpty())
        return "Unknown";
    if (filterCharacters) {
        static const QString kAllowed =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ ";
        for (QChar& c : result)
            if (!kAllowed.contains(c))
                c = '_';
        result = result.trimmed();
    }
    return result;
}

// Returns the average bitmap match with a sample of the series, times the square root of a time
// factor t between 0 and 1. Zero also stands for a picture that cannot be compared: another size
// or extension, no preview, no operators registered or no memory.
float CExposureSeries::CalcSimilarity(CExposure* exposure) const
{
    if (!exposure || m_vecExposures.isEmpty())
        return 0.0f;
    if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight)
        return 0.0f;
    auto extension = [](const QString& name) {
        const int dot = name.lastIndexOf('.');
        return dot >= 0 ? name.mid(dot + 1) : QString();
    };
    if (extension(exposure->m_strFileName) != extension(m_vecExposures.first()->m_strFileName))
        return 0.0f;
    float t = 1.0f;
    const int count = GetExposureCount();
    // Time counts only from three exposures on and for a picture with a stamp; a negative stamp
    // means there is none. Otherwise t stays 1.
    if (exposure->m_iTimeStamp >= 0 && count > 2) {
        qint64 earliest = -1, latest = -1;
        for (const CExposure* e : m_vecExposures) {
            if (e->m_iTimeStamp < 0)
                continue;
            earliest = earliest < 0 ? e->m_iTimeStamp : std::min(earliest, e->m_iTimeStamp);
            latest = std::max(latest, e->m_iTimeStamp);
        }
        if (earliest >= 0) {
            const qint64 time = exposure->m_iTimeStamp;
            // A stamp 300 before the earliest or after the latest gives t = 0.75, and one inside
            // the range keeps 1.
            if (time < earliest)
                t = 1.0f - float(earliest - time) / 1200.0f;
            else if (time > latest)
                t = 1.0f - float(time - latest) / 1200.0f;
            // Beyond a distance of 1200 t would turn negative, and the square root below would not
            // be a number.
            t = std::max(t, 0.0f);
        }
    }
    IHdrOperators* hdr = HdrOperators();
    const int pw = m_iWidthPrev, ph = m_iHeightPrev;
    if (!hdr || pw <= 0 || ph <= 0 || !exposure->m_pImagePrev)
        return 0.0f;
    const size_t n = size_t(pw) * size_t(ph);
    std::unique_ptr<unsigned char[]> bitmap(new (std::nothrow) unsigned char[n]);
    std::unique_ptr<unsigned char[]> smoothed(new (std::nothrow) unsigned char[n]);
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[n]);
    if (!bitmap || !smoothed || !scratch)
        return 0.0f;
    hdr->createMTB(exposure->m_pImagePrev, bitmap.get(), pw, ph);
    // bitmap stays the reference for the whole loop below; smoothed and scratch are work buffers
    // that are reused for each comparison.
    hdr->smoothMTB(2, pw, ph, bitmap.get(), smoothed.get());
    // Up to 39 exposures are all compared. With 50 the step is 2, which makes 25 comparisons and a
    // divisor of 25.
    const int step = std::max(1, count / 20);
    float sum = 0.0f;
    for (int k = 0; k < count; k += step)
        sum += hdr->compareMTB(bitmap.get(), smoothed.get(), scratch.get(), m_vecExposures[k]->m_pImagePrev, pw, ph);
    return std::sqrt(t) * sum / (float(count) / float(step));
}
