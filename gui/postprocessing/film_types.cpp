#include "gui/postprocessing/film_types.h"

#include "engine/core/mp_outside_file.h"

#include <QDir>
#include <QDomDocument>

#include <cmath>

namespace {

// The seventeen attributes in record order, with the range the film-type pass
// works in: tone-curve shift, brightness, contrast, smoothing (below 0) or
// sharpening, saturation, temperature, grain strength and size, eight hue bands,
// infrared.
struct SAttribute {
    const char* name;
    float Chain::SFilmTypeRecord::*field;
    float min;
    float max;
};
const SAttribute kAttributes[17] = {
    {"gradation", &Chain::SFilmTypeRecord::gradation, -0.2f, 0.2f},
    {"brightness", &Chain::SFilmTypeRecord::brightness, 0.0f, 1.0f},
    {"contrast", &Chain::SFilmTypeRecord::contrast, 0.0f, 1.0f},
    {"denoisesharp", &Chain::SFilmTypeRecord::denoisesharp, -1.0f, 1.0f},
    {"saturation", &Chain::SFilmTypeRecord::saturation, 0.0f, 1.0f},
    {"temperature", &Chain::SFilmTypeRecord::temperature, 0.0f, 1.0f},
    {"grainstrength", &Chain::SFilmTypeRecord::grainstrength, 0.0f, 1.0f},
    {"grainsize", &Chain::SFilmTypeRecord::grainsize, 0.0f, 1.0f},
    {"pal_red", &Chain::SFilmTypeRecord::pal_red, 0.0f, 1.0f},
    {"pal_ora", &Chain::SFilmTypeRecord::pal_ora, 0.0f, 1.0f},
    {"pal_yel", &Chain::SFilmTypeRecord::pal_yel, 0.0f, 1.0f},
    {"pal_grn", &Chain::SFilmTypeRecord::pal_grn, 0.0f, 1.0f},
    {"pal_cya", &Chain::SFilmTypeRecord::pal_cya, 0.0f, 1.0f},
    {"pal_blu", &Chain::SFilmTypeRecord::pal_blu, 0.0f, 1.0f},
    {"pal_pur", &Chain::SFilmTypeRecord::pal_pur, 0.0f, 1.0f},
    {"pal_mag", &Chain::SFilmTypeRecord::pal_mag, 0.0f, 1.0f},
    {"infrared", &Chain::SFilmTypeRecord::infrared, 0.0f, 1.0f},
};

float readValue(const QDomElement& e, const SAttribute& a)
{
    bool ok = false;
    const float v = e.attribute(QString::fromLatin1(a.name)).toFloat(&ok);
    if (!ok || !std::isfinite(v))
        return 0.0f;
    return std::fmin(std::fmax(v, a.min), a.max);
}

} // namespace

QString PP_FilmTypesPath() { return QDir::currentPath() + QStringLiteral("/settings/filmtypes_tavrin.xml"); }

void PP_ReadFilmTypes(const QString& path, QVector<SPPFilmTypeRow>* rows, QVector<Chain::SFilmTypeRecord>* records,
                      QString* log)
{
    rows->clear();
    records->clear();
    QString out = QStringLiteral("filmtypes: ");
    QByteArray bytes;
    const SOutsideFile file = MP_ReadOutsideXml(path, EOutsideFileKind::Catalogue, &bytes);
    QDomDocument document;
    if (file.status == EOutsideFileStatus::Missing) {
        // No film types and no message, as without the file.
    } else if (!file.ok()) {
        out = QStringLiteral("ERROR in filmtypes.xml: %1\n").arg(file.reason()) + out;
    } else if (bytes.contains('\0')) {
        out = QStringLiteral("ERROR in filmtypes.xml: not a text file\n") + out;
    } else {
        QString error;
        int line = 0, column = 0;
        // A document with an error is not walked: what the parser kept of it is not
        // a list of film types one can trust.
        if (!document.setContent(bytes, &error, &line, &column)) {
            out = QStringLiteral("ERROR in filmtypes.xml: %1 at line %2 column %3\n").arg(error).arg(line).arg(column) +
                  out;
            document.clear();
        }
    }
    const QDomNodeList operators = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count() && records->size() < PP_MAX_FILM_TYPES; ++i) {
        const QDomElement e = operators.at(i).toElement();
        if (e.attribute(QStringLiteral("visible")) != QLatin1String("1"))
            continue;
        bool ok = false;
        int version = e.attribute(QStringLiteral("version")).toInt(&ok);
        if (!ok)
            version = 0;
        if (version > 200)
            continue;
        SPPFilmTypeRow row;
        row.name = e.attribute(QStringLiteral("name"));
        out += row.name + QStringLiteral(", ");
        if (row.name.contains(QLatin1String("Separator"))) {
            row.separator = true;
        } else {
            Chain::SFilmTypeRecord record;
            for (const SAttribute& a : kAttributes)
                record.*a.field = readValue(e, a);
            row.id = records->size();
            records->append(record);
        }
        rows->append(row);
    }
    if (log)
        *log = out + QLatin1Char('\n');
}
