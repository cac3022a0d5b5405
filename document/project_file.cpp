#include "document/project_file.h"
#include "document/project_files_shared.h"
#include "document/ini_general_value.h"
#include "document/side_file_deflate.h"

#include "document/document_log.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_progress.h"
#include "gui/kit/progress.h"
#include "platform/save_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace Document {

using namespace FileAccess;

const char* const PROJECT_EXTENSION = ".tavrinProject";
const char* const DATA_EXTENSION = ".tavrindata";

QString SystemReason(int error)
{
    // Qt's own text for the number, which QFile's errors carry too: one error reads
    // the same whichever call met it, in the program's language (the C library's
    // text would follow the system's locale instead).
    return qt_error_string(error);
}

namespace {

std::atomic<int> g_saveMode{8};

QString TrFile(const char* text) { return Tr("CProjectFile", text); }

QString Refusal(const QString& path, const char* reason) { return path + QStringLiteral(": ") + TrFile(reason); }

// The reasons a project's file or folder is refused for, each given in more than one place.
const char* const kNotAPlainFolder =
    QT_TRANSLATE_NOOP("CProjectFile", "Der Ordner fehlt oder ist kein gewöhnlicher Ordner.");
const char* const kWrongLength =
    QT_TRANSLATE_NOOP("CProjectFile", "Die Datei hat nicht die Länge, die das Projekt angibt.");
const char* const kDamaged = QT_TRANSLATE_NOOP("CProjectFile", "Die Datei ist beschädigt.");
const char* const kOutOfTheFolder =
    QT_TRANSLATE_NOOP("CProjectFile", "Der Name führt aus dem Ordner des Projekts heraus.");
const char* const kInvalidPictureSize =
    QT_TRANSLATE_NOOP("CProjectFile", "Die Projektdatei nennt eine ungültige Bildgröße.");

// Longest side file in the compressed form that can hold size bytes: zlib's stored
// blocks add at most 5 bytes a 16 KB block, plus the header and the stated length.
qint64 MaxCompressedLength(qint64 size) { return size + size / 1000 + 4096; }

// The check of an open side file against the size the project states; null when fine.
const char* CheckOpenBufferFile(CReadFile& file, qint64 size, bool compressed)
{
    if (!file.ok())
        return file.reason();
    if (size <= 0)
        return kWrongLength;
    if (!compressed)
        return file.length() == size ? nullptr : kWrongLength;
    // The compressed form states the length of its content in its first four bytes
    // (big-endian); a length that cannot be the stated size is refused before any
    // memory is taken for it.
    if (size > qint64(0xFFFFFFFFu) || file.length() < 5 || file.length() > MaxCompressedLength(size))
        return kWrongLength;
    unsigned char head[4];
    if (!file.read(head, 4))
        return kWrongLength;
    const quint32 stated = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    return qint64(stated) == size
               ? nullptr
               : QT_TRANSLATE_NOOP("CProjectFile", "Die in der Datei angegebene Größe passt nicht zum Projekt.");
}

// The zlib stream after the four length bytes of an open side file, inflated into
// exactly size bytes, a slice of the file at a time: a stream that would give more
// (a small file can inflate a thousandfold) is refused at the first byte beyond it,
// so neither the memory nor the time grows with what the stream claims. The content
// goes to out; without out it passes through a small scratch slice and is dropped,
// which checks a stream without taking memory of the picture's size. False for a
// stream that is damaged, ends early or would give more.
bool InflateSideFile(CReadFile& file, qint64 size, char* out)
{
    z_stream z{};
    if (size <= 0 || inflateInit(&z) != Z_OK)
        return false;
    std::vector<unsigned char> slice(size_t(std::clamp<qint64>(file.length() - 4, 1, qint64(1) << 20)));
    std::vector<char> scratch(out ? 0 : size_t(std::min<qint64>(size, qint64(256) << 10)));
    qint64 left = file.length() - 4;
    qint64 produced = 0;
    int status = Z_OK;
    bool damaged = false;
    while (status != Z_STREAM_END && !damaged) {
        if (z.avail_in == 0) {
            if (left <= 0) {
                damaged = true; // the file ends inside the stream
                break;
            }
            const qint64 n = std::min<qint64>(left, qint64(slice.size()));
            if (!file.read(slice.data(), n)) {
                damaged = true;
                break;
            }
            left -= n;
            z.next_in = slice.data();
            z.avail_in = uInt(n);
        }
        if (produced < size) {
            char* target = out ? out + produced : scratch.data();
            const qint64 room = out ? qint64(1) << 30 : qint64(scratch.size());
            z.next_out = reinterpret_cast<Bytef*>(target);
            z.avail_out = uInt(std::min<qint64>(size - produced, room));
            const uInt given = z.avail_out;
            status = inflate(&z, Z_NO_FLUSH);
            produced += given - z.avail_out;
        } else {
            // Full: the stream may only end here, without one more byte.
            unsigned char extra = 0;
            z.next_out = &extra;
            z.avail_out = 1;
            status = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0)
                damaged = true;
        }
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            damaged = true;
        if (status == Z_BUF_ERROR && z.avail_in != 0)
            damaged = true; // no progress with input and room left
    }
    inflateEnd(&z);
    return !damaged && produced == size;
}

void LogLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

const QString kRule61(61, QLatin1Char('_'));

} // namespace

// ---------------------------------------------------------------- paths

SProjectPaths ProjectPaths(const QString& projectPath)
{
    SProjectPaths p;
    const int slash = int(projectPath.lastIndexOf(QLatin1Char('/')));
    // A bare file name lies in the current folder (never in the root folder).
    p.folder = slash >= 0 ? projectPath.left(slash) : QStringLiteral(".");
    p.name = slash >= 0 ? projectPath.mid(slash + 1) : projectPath;
    const int dot = int(p.name.lastIndexOf(QLatin1Char('.')));
    p.base = dot >= 0 ? p.name.left(dot) : p.name;
    p.dataFolder = p.folder + QLatin1Char('/') + p.base + QLatin1String(DATA_EXTENSION);
    return p;
}

bool IsPlainFolder(const QString& path)
{
    struct stat st {};
    return Stat(path, st) && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const QString& path)
{
    struct stat st {};
    return Stat(path, st) && S_ISREG(st.st_mode);
}

QString ResolveInsideFolder(const QString& folder, const QString& name, QString* reason)
{
    auto refuse = [&](const char* text) {
        if (reason)
            *reason = Refusal(name, text);
        return QString();
    };
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return refuse(kOutOfTheFolder);
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return refuse(kOutOfTheFolder);
    if (IsSymLink(folder) || (Exists(folder) && !IsPlainFolder(folder)))
        return refuse(kSymbolicLink);
    QString path = folder;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        if (IsSymLink(path))
            return refuse(kSymbolicLink);
    }
    if (reason)
        reason->clear();
    return path;
}

QString CheckProjectForReading(const QString& projectPath)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    for (const QString& path : {projectPath, paths.dataFolder})
        if (IsSymLink(path))
            return Refusal(path, kSymbolicLink);
    struct stat st {};
    if (!Stat(projectPath, st) || !S_ISREG(st.st_mode))
        return Refusal(projectPath, kNotAPlainFile);
    if (st.st_size > PROJECT_FILE_MAX_BYTES)
        return Refusal(projectPath,
                       QT_TRANSLATE_NOOP("CProjectFile", "Die Datei ist zu groß für eine Projektdatei."));
    if (!IsPlainFolder(paths.dataFolder))
        return Refusal(paths.dataFolder, kNotAPlainFolder);
    return QString();
}

// ---------------------------------------------------------------- side files

bool WriteBufferFile(const void* data, qint64 size, const QString& path, QString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = path + QStringLiteral(": ") + why;
        return true;
    };
    if (!data || size <= 0)
        return fail(TrFile(QT_TRANSLATE_NOOP("CProjectFile", "Es liegen keine Daten vor.")));
    QSaveFile file(path);
    // Unbuffered: each write reaches the system at once, so that a refusal comes
    // with the system's reason and not as a short count when the file is put in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    bool written = false;
    if (MP_UI_GetCompression()) {
        const QByteArray packed = DeflateSideFile(data, size, MP_UI_GetCompressionLevel());
        if (packed.isEmpty()) {
            file.cancelWriting();
            return fail(TrFile(QT_TRANSLATE_NOOP("CProjectFile", "Die Daten konnten nicht komprimiert werden.")));
        }
        written = SaveFile::WriteAll(file, packed.constData(), packed.size());
    } else {
        written = SaveFile::WriteAll(file, static_cast<const char*>(data), size);
    }
    if (!written) {
        // Read before cancelling: the cancel puts its own text in place.
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    QString why;
    return SaveFile::Commit(file, &why) ? false : fail(why);
}

QString CheckBufferFile(qint64 size, const QString& path)
{
    CReadFile file(path);
    const char* reason = CheckOpenBufferFile(file, size, MP_UI_GetCompression() != 0);
    return reason ? Refusal(path, reason) : QString();
}

bool ReadBufferFile(void* buffer, qint64 size, const QString& path, QString* reason)
{
    auto refuse = [&](const char* text) {
        if (reason)
            *reason = Refusal(path, text);
        return false;
    };
    if (!buffer)
        return refuse(kWrongLength);
    const bool compressed = MP_UI_GetCompression() != 0;
    CReadFile file(path);
    if (const char* text = CheckOpenBufferFile(file, size, compressed))
        return refuse(text);
    if (!compressed) {
        // Read into a scratch copy first: a file that ends early leaves the buffer as it was.
        QByteArray bytes;
        bytes.resize(qsizetype(size));
        if (!file.read(bytes.data(), size))
            return refuse(kWrongLength);
        std::memcpy(buffer, bytes.constData(), size_t(size));
        return true;
    }
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    if (!InflateSideFile(file, size, content.data()))
        return refuse(kDamaged);
    std::memcpy(buffer, content.constData(), size_t(size));
    return true;
}

void SetSaveMode(int mode) { g_saveMode = mode; }
int SaveMode() { return g_saveMode; }
bool IsKnownSaveMode(int mode) { return mode >= 0 && mode <= 15; }

// ---------------------------------------------------------------- folder routines

namespace {

// QFile::copy in slices: an undo point's side files are tens of megabytes, and the
// thread that copies them may own a progress window that must keep repainting.
// Like QFile::copy it never writes over an existing file and keeps the permissions.
// A failure says whether the source could not be read or the target not written.
bool CopyFileInSlices(const QString& from, const QString& to, SCopyFailure* failure)
{
    const auto fail = [failure](bool reading, const QFile& file) {
        if (failure)
            *failure = {reading, file.fileName(), file.errorString()};
        return false;
    };
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        return fail(true, source);
    // Unbuffered: each slice reaches the system at once, so that its refusal is the
    // system's own and not a short count of a later flush.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(false, target);
    constexpr qint64 kSlice = qint64(4) << 20;
    QByteArray slice;
    const auto failRemoving = [&](bool reading) {
        fail(reading, reading ? source : target);
        target.close();
        target.remove();
        return false;
    };
    while (!source.atEnd()) {
        slice = source.read(kSlice);
        if (slice.isEmpty() || source.error() != QFileDevice::NoError)
            return failRemoving(true);
        if (!SaveFile::WriteAll(target, slice.constData(), slice.size()))
            return failRemoving(false);
        MP_Beat();
    }
    if (source.error() != QFileDevice::NoError)
        return failRemoving(true);
    if (!target.flush())
        return failRemoving(false);
    target.close();
    if (target.error() != QFileDevice::NoError)
        return failRemoving(false);
    target.setPermissions(source.permissions());
    return true;
}

// The plain folders and plain files in a folder, each list sorted; links and special
// files are left out. False, with errno set and `failed` naming the folder or the
// entry, when the folder cannot be listed or an entry of it cannot be looked at: a
// listing the system refuses is never taken for an empty folder.
bool ListFolder(const QString& path, QStringList& folders, QStringList& files, QString& failed)
{
    const QByteArray name = QFile::encodeName(path);
    failed = path;
    DIR* dir = ::opendir(name.constData());
    if (!dir)
        return false;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st {};
        const QByteArray full = name + '/' + entry->d_name;
        if (::lstat(full.constData(), &st) != 0) {
            error = errno;
            failed = QFile::decodeName(full);
            break;
        }
        if (S_ISDIR(st.st_mode))
            folders << QFile::decodeName(entry->d_name);
        else if (S_ISREG(st.st_mode))
            files << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    if (error != 0) {
        errno = error;
        return false;
    }
    folders.sort();
    files.sort();
    return true;
}

} // namespace

bool CopyDir(const QString& source, const QString& destination, bool overwrite, SCopyFailure* failure)
{
    // A read failure leaves the rest to be copied: a write failure further on must
    // still be told, since it stops what the copy serves, where a read failure only
    // leaves out what could not be read. The first write failure ends the copy.
    std::optional<SCopyFailure> readFailure;
    const auto fail = [failure](const SCopyFailure& what) {
        if (failure)
            *failure = what;
        return false;
    };
    if (!IsPlainFolder(source))
        return fail({true, source, TrFile(kNotAPlainFolder)});
    QStringList folders;
    QStringList files;
    QString unlisted;
    if (!ListFolder(source, folders, files, unlisted))
        return fail({true, unlisted, SystemReason(errno)});
    if (!QDir().mkpath(destination))
        return fail({false, destination, SystemReason(errno)});
    for (const QString& entry : folders) {
        SCopyFailure inner;
        if (CopyDir(source + QLatin1Char('/') + entry, destination + QLatin1Char('/') + entry, overwrite, &inner))
            continue;
        if (!inner.reading)
            return fail(inner);
        if (!readFailure)
            readFailure = inner;
    }
    for (const QString& entry : files) {
        const QString to = destination + QLatin1Char('/') + entry;
        if (Exists(to) && overwrite)
            QFile::remove(to);
        SCopyFailure inner;
        if (CopyFileInSlices(source + QLatin1Char('/') + entry, to, &inner))
            continue;
        if (!inner.reading)
            return fail(inner);
        if (!readFailure)
            readFailure = inner;
    }
    return readFailure ? fail(*readFailure) : true;
}

bool RemoveDir(const QString& path, QString* failure)
{
    // Each entry goes with its own call, whose refusal stops the removal and is named.
    const auto remove = [failure](const QString& entry, bool folder) {
        const QByteArray name = QFile::encodeName(entry);
        if ((folder ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0 || errno == ENOENT)
            return true;
        NoteFailure(failure, entry, errno);
        return false;
    };
    if (!Exists(path))
        return true;
    if (!IsPlainFolder(path))
        return remove(path, false); // a link (or file) in the folder's place goes alone
    const QDir dir(path);
    const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : dir.entryList(QDir::Dirs | all, QDir::DirsFirst)) {
        const QString full = path + QLatin1Char('/') + entry;
        if (IsPlainFolder(full) ? !RemoveDir(full, failure) : !remove(full, false))
            return false;
    }
    for (const QString& entry : dir.entryList(QDir::Files | all)) {
        const QString full = path + QLatin1Char('/') + entry;
        if (Exists(full) && !remove(full, false))
            return false;
    }
    return remove(path, true);
}

// ---------------------------------------------------------------- values

void WriteFloat(QSettings& settings, const QString& key, float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    settings.setValue(key, QString::fromLatin1(text, int(end - text)));
}

float ReadFloat(QSettings& settings, const QString& key, float fallback, float lo, float hi)
{
    bool ok = false;
    const float v = settings.value(key).toFloat(&ok);
    if (!ok || std::isnan(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

// ---------------------------------------------------------------- the series' group

namespace {

QString SideFile(const QString& dataFolder, const char* pattern, int index)
{
    return dataFolder + QDir::separator() + QString::asprintf(pattern, index);
}

bool SeriesSizesValid(const QSettings& settings)
{
    const int size = settings.value(QStringLiteral("ExposureSeries/Size")).toInt();
    const int w = settings.value(QStringLiteral("ExposureSeries/Width")).toInt();
    const int h = settings.value(QStringLiteral("ExposureSeries/Height")).toInt();
    const int wp = settings.value(QStringLiteral("ExposureSeries/WidthPrev")).toInt();
    const int hp = settings.value(QStringLiteral("ExposureSeries/HeightPrev")).toInt();
    return size < 1 || !(w < 1 || h < 1 || ExceedsExposureLimit(w, h) || wp < 1 || hp < 1 || wp > w || hp > h);
}

// The two side files of exposure 0 of a w x h series: present, regular and of the
// lengths the series states ("" when both pass).
QString CheckSideFiles(int w, int h, const QString& dataFolder)
{
    const qint64 pixels = qint64(w) * h;
    for (const auto& [pattern, bytes] : {std::pair<const char*, qint64>{"CMap%04i.dat", pixels * 6},
                                         {"MWMap%04i.dat", pixels * 2}}) {
        const QString reason = CheckBufferFile(bytes, SideFile(dataFolder, pattern, 0));
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

// Set when a part of the current project write failed; the writer then keeps the
// old project.
std::atomic<bool> g_writeFailed{false};
// The reason the first failed part gave; under the mutex.
std::mutex g_writeFailureMutex;
QString g_writeFailure;

class CProjectFileServices final : public ISeriesServices {
public:
    void saveProject(CExposureSeries* series, QSettings* settings, const QString& dataFolder) override
    {
        const double start = Now();
        const int n = series->GetExposureCount();
        Message(9, Tr("CExposureSeries", "Speichere Projektdatei."), 0);
        settings->setValue(QStringLiteral("ExposureSeries/Size"), n);
        settings->setValue(QStringLiteral("ExposureSeries/Width"), series->m_iWidth);
        settings->setValue(QStringLiteral("ExposureSeries/Height"), series->m_iHeight);
        settings->setValue(QStringLiteral("ExposureSeries/WidthPrev"), series->m_iWidthPrev);
        settings->setValue(QStringLiteral("ExposureSeries/HeightPrev"), series->m_iHeightPrev);
        WriteFloat(*settings, QStringLiteral("ExposureSeries/ScalingFactor"), MP_UI_GetPreviewScalingFactor());
        LogLine(kRule61);
        LogLine(QStringLiteral("Save Project"));
        MP_UI_FreeTempBuffer();
        CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(series->m_iWidth, series->m_iHeight, 14));
        const QString image = SideFile(dataFolder, "CMap%04i.dat", 0);
        const QString weights = SideFile(dataFolder, "MWMap%04i.dat", 0);
        QFile::remove(image);
        QFile::remove(weights);
        if (n >= 1) {
            CExposure* e = series->m_vecExposures.at(0);
            const QString g = QStringLiteral("Exposure0000/");
            settings->setValue(g + QStringLiteral("FileName"), e->m_strFileName);
            settings->setValue(g + QStringLiteral("FilePath"), e->m_strFilePath);
            settings->setValue(g + QStringLiteral("Active"), e->m_bActive);
            settings->setValue(g + QStringLiteral("Master"), e->m_bMaster);
            settings->setValue(g + QStringLiteral("Dark"), e->m_bDark);
            settings->setValue(g + QStringLiteral("Flat"), e->m_bFlat);
            settings->setValue(g + QStringLiteral("Synthetic"), e->m_bSynthetic);
            WriteFloat(*settings, g + QStringLiteral("GlobalWeight"), e->m_fGlobalWeight);
            WriteFloat(*settings, g + QStringLiteral("ExposureValue"), e->m_fExposureValue);
            WriteFloat(*settings, g + QStringLiteral("AvgLuminance"), e->m_fAvgLuminance);
            CAlignmentThread* job = pool.AddJob(eJOB_SAVE_SIDE_FILES);
            job->m_pExposure = e;
            job->m_strImageFile = image;
            job->m_strWeightFile = weights;
            HDRProgressThread::report(
                9, Tr("CExposureSeries", "Belichtungsreihenbild wird komprimiert") + QStringLiteral(" ... %1/%2").arg(1).arg(n),
                0, 0.75f / float(n));
        }
        Message(9, Tr("CExposureSeries", "Bitte Geduld"), 1);
        pool.Run();
        for (const CAlignmentThread* job : pool.m_vecThreads) {
            if (job->m_iResult != 0) {
                // The file and the system's reason where the job has them.
                const QString why = job->m_strError.isEmpty()
                                        ? Tr("CExposureSeries", "Eine Datei konnte nicht geschrieben werden")
                                        : job->m_strError;
                Message(9, Tr("CExposureSeries", "Dateifehler:") + QLatin1Char(' ') + why, 2);
                MarkProjectWriteFailed(why);
            }
        }
        // Success is told by the project writer once the whole project is in place.
        LogTiming(ElapsedMs(start), QStringLiteral("Save Project time"));
    }

    void loadProject(CExposureSeries* series, QSettings* settings, const QString& dataFolder) override
    {
        const double start = Now();
        Message(10, Tr("CExposureSeries", "Lade Projektdatei."), 0);
        const int size = std::max(settings->value(QStringLiteral("ExposureSeries/Size")).toInt(), 0);
        const int w = settings->value(QStringLiteral("ExposureSeries/Width")).toInt();
        const int h = settings->value(QStringLiteral("ExposureSeries/Height")).toInt();
        const int wp = settings->value(QStringLiteral("ExposureSeries/WidthPrev")).toInt();
        const int hp = settings->value(QStringLiteral("ExposureSeries/HeightPrev")).toInt();
        auto refuse = [&](const QString& text) {
            for (CExposure* e : series->m_vecExposures)
                delete e;
            series->m_vecExposures.clear();
            series->m_pMaster = nullptr;
            Message(10, text, 2);
        };
        // Sizes from the file decide every allocation and every side file's length:
        // a series is only made of sizes a loaded picture can have.
        if (!SeriesSizesValid(*settings)) {
            refuse(Refusal(settings->fileName(), kInvalidPictureSize));
            return;
        }
        series->m_iWidth = w;
        series->m_iHeight = h;
        series->m_iWidthPrev = wp;
        series->m_iHeightPrev = hp;
        MP_UI_SetPreviewScalingFactor(
            ReadFloat(*settings, QStringLiteral("ExposureSeries/ScalingFactor"), 1.0f, 0.0f, 1.0f));
        LogLine(kRule61);
        LogLine(QStringLiteral("Load Project"));
        MP_UI_FreeTempBuffer();
        if (size < 1)
            return;

        const QString g = QStringLiteral("Exposure0000/");
        const bool synthetic = settings->value(g + QStringLiteral("Synthetic")).toBool();
        if (synthetic) {
            // Its picture is made from the master, and a series of one has no other.
            refuse(Refusal(settings->fileName(), kInvalidPictureSize));
            return;
        }
        const QString image = SideFile(dataFolder, "CMap%04i.dat", 0);
        const QString weights = SideFile(dataFolder, "MWMap%04i.dat", 0);
        const QString reason = CheckSideFiles(w, h, dataFolder);
        if (!reason.isEmpty()) {
            refuse(reason);
            return;
        }
        auto* e = new CExposure;
        e->m_strFileName = settings->value(g + QStringLiteral("FileName")).toString();
        e->m_strFilePath = settings->value(g + QStringLiteral("FilePath")).toString();
        e->m_bActive = settings->value(g + QStringLiteral("Active")).toBool();
        e->m_bMaster = settings->value(g + QStringLiteral("Master")).toBool();
        e->m_bSynthetic = false;
        e->m_bDark = settings->contains(g + QStringLiteral("Dark")) && settings->value(g + QStringLiteral("Dark")).toBool();
        e->m_bFlat = settings->contains(g + QStringLiteral("Flat")) && settings->value(g + QStringLiteral("Flat")).toBool();
        e->m_fGlobalWeight = ReadFloat(*settings, g + QStringLiteral("GlobalWeight"), 0.5f, 0.0f, 1.0f);
        e->m_fExposureValue = ReadFloat(*settings, g + QStringLiteral("ExposureValue"), 0.5f, 0.0f, 1.0f);
        e->m_fAvgLuminance = ReadFloat(*settings, g + QStringLiteral("AvgLuminance"), 0.0f, 0.0f, 1.0f);
        e->m_iWidth = w;
        e->m_iHeight = h;
        e->m_iWidthPrev = wp;
        e->m_iHeightPrev = hp;
        series->m_vecExposures.append(e);
        if (!e->AllocateBuffers()) {
            refuse(Tr("CExposureSeries", "Projekt could not be loaded"));
            return;
        }
        e->ClearBuffers();
        if (e->m_bMaster)
            series->m_pMaster = e;

        {
            CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(w, h, 14));
            CAlignmentThread* job = pool.AddJob(eJOB_LOAD_SIDE_FILES);
            job->m_pExposure = e;
            job->m_strImageFile = image;
            job->m_strWeightFile = weights;
            HDRProgressThread::report(10,
                                      Tr("CExposureSeries", "Belichtungsreihenbild wird dekomprimiert") +
                                          QStringLiteral(" ... %1/%2").arg(1).arg(size),
                                      0, 0.8f / float(size));
            Message(10, Tr("CExposureSeries", "Bitte Geduld"), 1);
            pool.Run();
            if (job->m_iResult != 0) {
                refuse(Refusal(image, kDamaged));
                return;
            }
        }
        HDRProgressThread::report(10, Tr("CExposureSeries", "Erzeuge Previewbilder"), 0, 0.8f);
        LogTiming(ElapsedMs(start), QStringLiteral("time for Load"));
        {
            CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(w, h, 1));
            for (CExposure* x : series->m_vecExposures)
                pool.AddJob(eJOB_REBUILD_PREVIEW)->m_pExposure = x;
            pool.Run();
        }
        HDRProgressThread::report(10, Tr("CExposureSeries", "Erzeuge synthetische Bilder"), 0, 0.92f);
        // A project whose exposure is not marked as the master still gets one: the
        // merge and the display need it.
        if (!series->m_pMaster)
            series->UpdateMaster();
        series->UpdateSyntheticExposures();
        HDRProgressThread::report(10, Tr("CExposureSeries", "Projekt geladen"), 0, 1.0f);
        LogTiming(ElapsedMs(start), QStringLiteral("Zoom Previews"));
    }

    bool writeBufferFile(const void* data, qint64 size, const QString& path, QString* reason) override
    {
        return WriteBufferFile(data, size, path, reason);
    }
    bool readBufferFile(void* buffer, qint64 size, const QString& path) override
    {
        return ReadBufferFile(buffer, size, path);
    }
    int saveMode() const override { return SaveMode(); }
};

} // namespace

namespace {

// The project file at projectPath read as this program writes it, and the side files
// it names checked in dataFolder ("" when they would be read).
QString CheckProjectAgainst(const QString& projectPath, const QString& dataFolder)
{
    const QSettings settings(projectPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return Refusal(projectPath, kDamaged);
    if (!SeriesSizesValid(settings))
        return Refusal(projectPath, kInvalidPictureSize);
    if (settings.value(QStringLiteral("ExposureSeries/Size")).toInt() < 1)
        return QString();
    if (settings.value(QStringLiteral("Exposure0000/Synthetic")).toBool())
        return Refusal(projectPath, kInvalidPictureSize);
    return CheckSideFiles(settings.value(QStringLiteral("ExposureSeries/Width")).toInt(),
                          settings.value(QStringLiteral("ExposureSeries/Height")).toInt(), dataFolder);
}

} // namespace

QString CheckProjectFiles(const QString& projectPath)
{
    const QString refusal = CheckProjectForReading(projectPath);
    if (!refusal.isEmpty())
        return refusal;
    return CheckProjectAgainst(projectPath, ProjectPaths(projectPath).dataFolder);
}

void BeginProjectWrite()
{
    const std::lock_guard<std::mutex> lock(g_writeFailureMutex);
    g_writeFailed = false;
    g_writeFailure.clear();
}
void MarkProjectWriteFailed(const QString& why)
{
    const std::lock_guard<std::mutex> lock(g_writeFailureMutex);
    if (!g_writeFailed)
        g_writeFailure = why;
    g_writeFailed = true;
}
bool ProjectWriteFailed() { return g_writeFailed; }
QString ProjectWriteFailure()
{
    const std::lock_guard<std::mutex> lock(g_writeFailureMutex);
    return g_writeFailure;
}

void InstallProjectFile()
{
    static CProjectFileServices services;
    SetSeriesServices(&services);
}

} // namespace Document
