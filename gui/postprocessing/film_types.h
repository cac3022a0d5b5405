#pragma once
// The film-types file: the film emulations of the dock's film type panel, one
// "operator" element each, read once when the dock is built.

#include "chain/chain_host.h"

#include <QString>
#include <QVector>

// One row of the film type combo box: a separator or the film type with that id.
struct SPPFilmTypeRow {
    QString name;
    bool separator = false;
    int id = -1;
};

// At most this many film types are accepted; later entries are dropped.
constexpr int PP_MAX_FILM_TYPES = 512;

// Reads the file at path into rows and records (record n belongs to id n). The log
// receives what goes to standard output: "filmtypes: " and every accepted name
// followed by ", ", and the parser's error line when the file is not well-formed
// XML. A file that does not open gives no entries and no message; a file that is
// larger than the catalogue limit, binary, nested too deep or not well-formed gives no entries. Every value is
// kept as written; a missing, unreadable or non-finite value reads as 0.
void PP_ReadFilmTypes(const QString& path, QVector<SPPFilmTypeRow>* rows, QVector<Chain::SFilmTypeRecord>* records,
                      QString* log);

// The path of the program's film-types file: the working folder's settings folder.
QString PP_FilmTypesPath();
