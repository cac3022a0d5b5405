#pragma once
// Calls into the image library that are not safe on several threads at once. The
// library finds a format by a file's name with strtok, whose position lives in
// static storage, and formats a metadata tag as text in one static buffer: two
// loader threads (or a loader and the batch thread) in there at once read freed
// memory or each other's text. Every such call goes through here, under one lock;
// the library's other calls work on their own bitmap or handle and need none.

#include <QByteArray>

#include <mutex>

struct FITAG;

// The lock held around the calls below.
std::mutex& ImageLibraryMutex();

// The library's format for a file name's extension (FreeImage_GetFIFFromFilename);
// FIF_UNKNOWN (-1) when none.
int ImageFormatFromName(const QByteArray& path);

// The format of a file: from its content, else from its name; FIF_UNKNOWN when
// neither names one.
int ImageFileFormat(const QByteArray& path);

// A tag's value as text (FreeImage_TagToString), copied out while the lock is held.
QByteArray ImageTagText(int model, FITAG* tag);
