#include "gui/postprocessing/film_types.h"

#include "engine/core/mp_outside_file.h"

#include <QDir>
#include <QDomDocument>

#include <cmath>

namespace {

// The seventeen attributes in record order: tone-curve shift, brightness,
// contrast, smoothing (below 0) or sharpening, saturation, temperature, grain
// strength and size, eight hue bands, infrared. The values are kept as written;
// the film-type pass keeps what it hands to each operator in that operator's range.
struct SAttribute {
    const char* name;
    float Chain::SFilmTypeRecord::*field;
};
const SAttribute kAttributes[17] = {
    {"gradation", &Chain::SFilmTypeRecord::gradation},
    {"brightness", &Chain::SFilmTypeRecord::brightness},
    {"contrast", &Chain::SFilmTypeRecord::contrast},
    {"denoisesharp", &Chain::SFilmTypeRecord::denoisesharp},
    {"saturation", &Chain::SFilmTypeRecord::saturation},
    {"temperature", &Chain::SFilmTypeRecord::temperature},
    {"grainstrength", &Chain::SFilmTypeRecord::grainstrength},
    {"grainsize", &Chain::SFilmTypeRecord::grainsize},
    {"pal_red", &Chain::SFilmTypeRecord::pal_red},
    {"pal_ora", &Chain::SFilmTypeRecord::pal_ora},
    {"pal_yel", &Chain::SFilmTypeRecord::pal_yel},
    {"pal_grn", &Chain::SFilmTypeRecord::pal_grn},
    {"pal_cya", &Chain::SFilmTypeRecord::pal_cya},
    {"pal_blu", &Chain::SFilmTypeRecord::pal_blu},
    {"pal_pur", &Chain::SFilmTypeRecord::pal_pur},
    {"pal_mag", &Chain::SFilmTypeRecord::pal_mag},
    {"infrared", &Chain::SFilmTypeRecord::infrared},
};

float readValue(const QDomElement& e, const SAttribute& a)
{
    bool ok = false;
    const float v = e.attribute(QString::fromLatin1(a.name)).toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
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
