#include "document/project_file.h"
#include "document/side_file_deflate.h"

#include "document/document_log.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "engine/core/mp_progress.h"
#include "gui/kit/progress.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace Document {

const char* const PROJECT_EXTENSION = ".tavrinProject";
const char* const DATA_EXTENSION = ".tavrindata";

namespace {

std::atomic<int> g_saveMode{8};

QString TrFile(const char* text) { return Tr("CProjectFile", text); }

QString Refusal(const QString& path, const char* reason) { return path + QStringLiteral(": ") + TrFile(reason); }

// lstat of a path: false when it does not exist.
bool Stat(const QString& path, struct stat& st)
{
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::lstat(name.constData(), &st) == 0;
}

bool IsSymLink(const QString& path)
{
    struct stat st {};
    return Stat(path, st) && S_ISLNK(st.st_mode);
}

bool Exists(const QString& path)
{
    struct stat st {};
    return Stat(path, st);
}

// Longest side file in the compressed form that can hold size bytes: zlib's stored
// blocks add at most 5 bytes a 16 KB block, plus the header and the stated length.
qint64 MaxCompressedLength(qint64 size) { return size + size / 1000 + 4096; }

// An open side file for reading, never through a link; the descriptor is closed by
// the destructor.
class CReadFile {
public:
    explicit CReadFile(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            m_reason = IsSymLink(path) ? "Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen."
                                       : "Die Datei fehlt oder ist keine gewöhnliche Datei.";
            return;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_reason = "Die Datei fehlt oder ist keine gewöhnliche Datei.";
            return;
        }
        m_iLength = st.st_size;
    }
    ~CReadFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_reason == nullptr; }
    const char* reason() const { return m_reason; }
    qint64 length() const { return m_iLength; }
    // Reads exactly count bytes; false when the file ends first.
    bool read(void* buffer, qint64 count)
    {
        auto* p = static_cast<char*>(buffer);
        while (count > 0) {
            const ssize_t n = ::read(m_fd, p, size_t(std::min<qint64>(count, 1 << 30)));
            if (n <= 0)
                return false;
            p += n;
            count -= n;
        }
        return true;
    }

private:
    int m_fd = -1;
    qint64 m_iLength = 0;
    const char* m_reason = nullptr;
};

// The check of an open side file against the size the project states; null when fine.
const char* CheckOpenBufferFile(CReadFile& file, qint64 size, bool compressed)
{
    if (!file.ok())
        return file.reason();
    if (size <= 0)
        return "Die Datei hat nicht die Länge, die das Projekt angibt.";
    if (!compressed)
        return file.length() == size ? nullptr : "Die Datei hat nicht die Länge, die das Projekt angibt.";
    // The compressed form states the length of its content in its first four bytes
    // (big-endian); a length that cannot be the stated size is refused before any
    // memory is taken for it.
    if (size > qint64(0xFFFFFFFFu) || file.length() < 5 || file.length() > MaxCompressedLength(size))
        return "Die Datei hat nicht die Länge, die das Projekt angibt.";
    unsigned char head[4];
    if (!file.read(head, 4))
        return "Die Datei hat nicht die Länge, die das Projekt angibt.";
    const quint32 stated = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    return qint64(stated) == size ? nullptr : "Die in der Datei angegebene Größe passt nicht zum Projekt.";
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

bool RenameReplacing(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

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
        return refuse("Der Name führt aus dem Ordner des Projekts heraus.");
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return refuse("Der Name führt aus dem Ordner des Projekts heraus.");
    if (IsSymLink(folder) || (Exists(folder) && !IsPlainFolder(folder)))
        return refuse("Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.");
    QString path = folder;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        if (IsSymLink(path))
            return refuse("Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.");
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
            return Refusal(path, "Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.");
    struct stat st {};
    if (!Stat(projectPath, st) || !S_ISREG(st.st_mode))
        return Refusal(projectPath, "Die Datei fehlt oder ist keine gewöhnliche Datei.");
    if (st.st_size > PROJECT_FILE_MAX_BYTES)
        return Refusal(projectPath, "Die Datei ist zu groß für eine Projektdatei.");
    if (!IsPlainFolder(paths.dataFolder))
        return Refusal(paths.dataFolder, "Die Datei fehlt oder ist keine gewöhnliche Datei.");
    return QString();
}

// ---------------------------------------------------------------- side files

bool WriteBufferFile(const void* data, qint64 size, const QString& path)
{
    if (!data || size <= 0)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return true;
    bool written = false;
    if (MP_UI_GetCompression()) {
        const QByteArray packed = DeflateSideFile(data, size, MP_UI_GetCompressionLevel());
        written = !packed.isEmpty() && file.write(packed) == packed.size();
    } else {
        written = file.write(static_cast<const char*>(data), size) == size;
    }
    if (!written) {
        file.cancelWriting();
        return true;
    }
    return !file.commit();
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
        return refuse("Die Datei hat nicht die Länge, die das Projekt angibt.");
    const bool compressed = MP_UI_GetCompression() != 0;
    CReadFile file(path);
    if (const char* text = CheckOpenBufferFile(file, size, compressed))
        return refuse(text);
    if (!compressed) {
        // Read into a scratch copy first: a file that ends early leaves the buffer as it was.
        QByteArray bytes;
        bytes.resize(qsizetype(size));
        if (!file.read(bytes.data(), size))
            return refuse("Die Datei hat nicht die Länge, die das Projekt angibt.");
        std::memcpy(buffer, bytes.constData(), size_t(size));
        return true;
    }
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    if (!InflateSideFile(file, size, content.data()))
        return refuse("Die Datei ist beschädigt.");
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
bool CopyFileInSlices(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    constexpr qint64 kSlice = qint64(4) << 20;
    QByteArray slice;
    bool ok = true;
    while (ok && !source.atEnd()) {
        slice = source.read(kSlice);
        ok = !slice.isEmpty() && target.write(slice) == slice.size();
        MP_Beat();
    }
    ok = ok && source.error() == QFileDevice::NoError && target.flush();
    target.close();
    if (!ok) {
        target.remove();
        return false;
    }
    target.setPermissions(source.permissions());
    return true;
}

} // namespace

bool CopyDir(const QString& source, const QString& destination, bool overwrite)
{
    if (!IsPlainFolder(source))
        return false;
    if (!QDir().mkpath(destination))
        return false;
    bool ok = true;
    const QDir dir(source);
    const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : dir.entryList(QDir::Dirs | all)) {
        const QString from = source + QLatin1Char('/') + entry;
        if (!IsPlainFolder(from))
            continue; // a link to a folder is not followed
        const QString to = destination + QLatin1Char('/') + entry;
        if (!QDir().mkpath(to) || !CopyDir(from, to, overwrite))
            ok = false;
    }
    for (const QString& entry : dir.entryList(QDir::Files | all)) {
        const QString from = source + QLatin1Char('/') + entry;
        if (!IsPlainFile(from))
            continue; // links and special files are not copied
        const QString to = destination + QLatin1Char('/') + entry;
        if (Exists(to) && overwrite)
            QFile::remove(to);
        if (!CopyFileInSlices(from, to))
            ok = false;
    }
    return ok;
}

bool RemoveDir(const QString& path)
{
    if (!Exists(path))
        return true;
    if (!IsPlainFolder(path))
        return QFile::remove(path); // a link (or file) in the folder's place goes alone
    const QDir dir(path);
    const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : dir.entryList(QDir::Dirs | all, QDir::DirsFirst)) {
        const QString full = path + QLatin1Char('/') + entry;
        if (IsPlainFolder(full) ? !RemoveDir(full) : !QFile::remove(full))
            return false;
    }
    for (const QString& entry : dir.entryList(QDir::Files | all)) {
        const QString full = path + QLatin1Char('/') + entry;
        if (Exists(full) && !QFile::remove(full))
            return false;
    }
    return QDir().rmdir(path);
}

// ---------------------------------------------------------------- replacing a project

bool IsCompleteProjectPair(const QString& projectFile, const QString& dataFolder);

namespace {

QString StagedProject(const QString& p) { return p + QStringLiteral(".saving"); }
QString StagedData(const SProjectPaths& p) { return p.dataFolder + QStringLiteral(".saving"); }
QString OldData(const SProjectPaths& p) { return p.dataFolder + QStringLiteral(".old"); }

} // namespace

// A staged project file of the program's own: a regular file within the limit that
// reads as a project this program writes (every one carries Version and SaveMode).
bool IsOwnStagedProject(const QString& path)
{
    if (!IsPlainFile(path) || QFileInfo(path).size() > PROJECT_FILE_MAX_BYTES)
        return false;
    // A save makes its staged file empty before it writes the project into it: an
    // empty one is what a save stopped at that first step leaves, and holds nothing.
    if (QFileInfo(path).size() == 0)
        return true;
    const QSettings s(path, QSettings::IniFormat);
    return s.status() == QSettings::NoError && s.contains(QStringLiteral("Version")) &&
           s.contains(QStringLiteral("SaveMode"));
}

// A project file this program wrote: a regular file within the limit carrying the
// keys every one of them carries.
static bool IsOwnProjectFile(const QString& path)
{
    return IsPlainFile(path) && QFileInfo(path).size() > 0 && IsOwnStagedProject(path);
}

namespace {

// The thumbnail an undo point keeps beside its project: 160 x 120 RGB48 pixels, raw.
constexpr qint64 kUndoThumbBytes = qint64(160) * 120 * 6;

// An INI file of one of the project's folders, read through the road for outside
// files (a regular file within its kind's limit, opened without blocking) into a
// private copy that the settings reader then parses: the file itself is opened
// once. Text that the writers here never give is not parsed at all: control
// characters, and values that would be read as stored objects (the settings writer
// escapes a text beginning with "@" as "@@").
class CIniCopy {
public:
    CIniCopy(const QString& path, EOutsideFileKind kind)
    {
        QByteArray bytes;
        if (!MP_ReadOutsideFile(path, kind, &bytes).ok() || !IsPlainIniText(bytes))
            return;
        m_copy.setFileTemplate(QDir::tempPath() + QStringLiteral("/tk_ini_XXXXXX.ini"));
        if (!m_copy.open() || m_copy.write(bytes) != bytes.size() || !m_copy.flush())
            return;
        m_copy.close();
        m_settings = std::make_unique<QSettings>(m_copy.fileName(), QSettings::IniFormat);
        if (m_settings->status() != QSettings::NoError)
            m_settings.reset();
    }
    // Null when the file cannot be read as an INI.
    QSettings* settings() const { return m_settings.get(); }

private:
    static bool IsPlainIniText(const QByteArray& bytes)
    {
        for (char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
                return false;
        }
        for (const QByteArray& line : bytes.split('\n')) {
            const qsizetype eq = line.indexOf('=');
            const QByteArray value = eq < 0 ? QByteArray() : line.mid(eq + 1).trimmed();
            if (value.startsWith('@') && !value.startsWith("@@"))
                return false;
        }
        return true;
    }

    QTemporaryFile m_copy;
    std::unique_ptr<QSettings> m_settings;
};

// The undo store's small INI files hold one key each: the undo points' list of a
// data folder the level of its last point (a number), an undo point the time it
// was taken.
bool IsIniOfOneKey(const QString& path, const QString& key, bool number)
{
    const CIniCopy ini(path, EOutsideFileKind::Settings);
    QSettings* s = ini.settings();
    if (!s || s->allKeys() != QStringList{key})
        return false;
    bool isNumber = true;
    if (number)
        s->value(key).toString().toInt(&isNumber);
    return isNumber;
}

// A tile's preset as the preset writer leaves it: its eight header keys and the
// chain's entries as groups "Operator_" and six digits, nothing else.
bool IsPresetIni(const QString& path)
{
    const CIniCopy ini(path, EOutsideFileKind::Preset);
    QSettings* s = ini.settings();
    if (!s)
        return false;
    QStringList keys = s->childKeys();
    keys.sort();
    QStringList header = {QStringLiteral("TimeStamp"),    QStringLiteral("DisplayName"),
                          QStringLiteral("Category"),     QStringLiteral("SearchTag"),
                          QStringLiteral("VersionMajor"), QStringLiteral("VersionMinor"),
                          QStringLiteral("VersionBuild"), QStringLiteral("VersionFamily")};
    header.sort();
    if (keys != header)
        return false;
    static const QRegularExpression entry(QStringLiteral("^Operator_\\d{6}$"));
    for (const QString& group : s->childGroups())
        if (!entry.match(group).hasMatch())
            return false;
    return true;
}

// The hover picture of an undo point, written as PNG: the signature and the
// header chunk first.
bool IsPngFile(const QString& path)
{
    CReadFile file(path);
    static const unsigned char start[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    unsigned char head[16];
    return file.ok() && file.length() > 16 && file.read(head, 16) && std::memcmp(head, start, 16) == 0;
}

// A side file whose head reads as the writer's compressed form: the length it states
// is a whole number of units (6 bytes a pixel of the picture, 2 of the weights) that
// fits the file's own length. Its stream is inflated later, once everything else of
// the folder has passed.
struct SSideFile {
    QString path;
    qint64 size = 0;
};

bool HasSideFileHead(const QString& path, qint64 unit, std::vector<SSideFile>* streams)
{
    CReadFile file(path);
    unsigned char head[4];
    if (!file.ok() || file.length() < 5 || !file.read(head, 4))
        return false;
    const qint64 stated = qint64((quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3]);
    if (stated <= 0 || stated % unit != 0 || file.length() > MaxCompressedLength(stated))
        return false;
    streams->push_back({path, stated});
    return true;
}

// The stream of a side file inflated, through the side-file reader's own checks, to
// exactly the length its head states; the content is dropped as it comes.
bool InflatesToItsStatedLength(const SSideFile& side)
{
    CReadFile file(side.path);
    return CheckOpenBufferFile(file, side.size, true) == nullptr && InflateSideFile(file, side.size, nullptr);
}

// The folders a project writer makes: a project's data folder (side files, the
// presets of changed tiles, the undo points and their list), an undo point (its
// project, hover picture, thumbnail and time) and an undo point's own data folder
// (as a project's, without undo points: none are stored while a point is written).
enum class EOwnFolder { Data, UndoPoint, UndoData };

bool HoldsOnlyWhatTheWriterMakes(const QString& folder, EOwnFolder kind, std::vector<SSideFile>* streams)
{
    if (!IsPlainFolder(folder))
        return false;
    static const QRegularExpression undoFolder(QStringLiteral("^temp(0|[1-9]\\d{0,8})$"));
    const QString undoProject = QStringLiteral("undo") + QLatin1String(PROJECT_EXTENSION);
    const QString undoData = QStringLiteral("undo") + QLatin1String(DATA_EXTENSION);
    const QDir dir(folder);
    const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : dir.entryList(QDir::AllEntries | all)) {
        const QString path = folder + QLatin1Char('/') + entry;
        bool own = false;
        if (IsPlainFolder(path)) {
            if (kind == EOwnFolder::Data && undoFolder.match(entry).hasMatch())
                own = HoldsOnlyWhatTheWriterMakes(path, EOwnFolder::UndoPoint, streams);
            else if (kind == EOwnFolder::UndoPoint && entry == undoData)
                own = HoldsOnlyWhatTheWriterMakes(path, EOwnFolder::UndoData, streams);
        } else if (!IsPlainFile(path)) {
            own = false;
        } else if (kind == EOwnFolder::UndoPoint) {
            if (entry == undoProject)
                own = IsOwnProjectFile(path);
            else if (entry == QLatin1String("undo.png"))
                own = IsPngFile(path);
            else if (entry == QLatin1String("undo.dat"))
                own = QFileInfo(path).size() == kUndoThumbBytes;
            else if (entry == QLatin1String("datetime.ini"))
                own = IsIniOfOneKey(path, QStringLiteral("datetime"), false);
        } else if (entry == QLatin1String("CMap0000.dat")) {
            own = HasSideFileHead(path, 6, streams);
        } else if (entry == QLatin1String("MWMap0000.dat")) {
            own = HasSideFileHead(path, 2, streams);
        } else if (kind == EOwnFolder::Data && entry == QLatin1String("timeline.ini")) {
            own = IsIniOfOneKey(path, QStringLiteral("undolevel"), true);
        } else if (entry.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
            own = IsPresetIni(path);
        }
        if (!own)
            return false;
    }
    return true;
}

// The streams of a folder's side files each inflated to the length they state, on a
// few threads at once (each holds a slice of its file and a scratch slice); the first
// that fails stops the others from taking another file.
bool EveryStreamInflatesToItsStatedLength(const std::vector<SSideFile>& streams)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t i; !failed && (i = next.fetch_add(1)) < streams.size();)
            if (!InflatesToItsStatedLength(streams[i]))
                failed = true;
    };
    Document::RunOnSomeThreads(std::min<size_t>(streams.size(), 4), work);
    return !failed;
}

} // namespace

// A folder is the program's own when it holds only what the project writer makes:
// every file under a name the writer gives and reading as that file, every undo
// point's folder holding only what an undo point writes, nothing else (no link, no
// special file). Its names alone prove nothing: a user's folder may carry them. The
// side files' streams are inflated last, a slice at a time, so a folder that fails
// anywhere else costs no more than its names and heads.
bool IsOwnDataFolder(const QString& folder)
{
    std::vector<SSideFile> streams;
    if (!HoldsOnlyWhatTheWriterMakes(folder, EOwnFolder::Data, &streams))
        return false;
    return EveryStreamInflatesToItsStatedLength(streams);
}

static bool IsReplaceableDataFolder(const QString& projectPath, const QString& dataFolder)
{
    if (!IsPlainFolder(dataFolder))
        return false;
    return IsOwnProjectFile(projectPath) || IsOwnDataFolder(dataFolder);
}

void RecoverInterruptedSave(const QString& projectPath)
{
    // Only leftovers that are the program's own and complete are acted on, and
    // nothing is deleted unless a complete project stays in its place: a folder
    // that merely carries the staging names (made by hand, or copied from
    // elsewhere) keeps everything in it.
    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString staged = StagedProject(projectPath);
    const QString old = OldData(paths);
    const QString stagedData = StagedData(paths);
    const bool ownStaged = IsOwnStagedProject(staged);
    if (Exists(staged) && !ownStaged)
        return;
    if (ownStaged) {
        if (Exists(old)) {
            // The final rename did not happen: the project file is the old one and
            // the old data folder goes back under it, when both fit together and the
            // folder it replaces holds the staged project's own data.
            if (!IsCompleteProjectPair(projectPath, old) || !IsOwnDataFolder(old))
                return;
            if (Exists(paths.dataFolder)) {
                if (!IsCompleteProjectPair(staged, paths.dataFolder) || !IsOwnDataFolder(paths.dataFolder))
                    return;
                RemoveDir(paths.dataFolder);
            }
            if (!RenameReplacing(old, paths.dataFolder))
                return;
        }
        QFile::remove(staged);
    } else if (Exists(old)) {
        // The save went through; only its old data folder was left. It goes when
        // the saved project is whole without it; without a data folder it takes
        // that place.
        if (!IsOwnDataFolder(old))
            return;
        if (!Exists(paths.dataFolder))
            RenameReplacing(old, paths.dataFolder);
        else if (IsCompleteProjectPair(projectPath, paths.dataFolder))
            RemoveDir(old);
    }
    if (IsOwnDataFolder(stagedData))
        RemoveDir(stagedData);
}

CProjectSave::CProjectSave(const QString& projectPath)
    : m_strProjectPath(projectPath), m_paths(ProjectPaths(projectPath))
{
}

CProjectSave::~CProjectSave()
{
    if (m_bBegun && !m_bCommitted) {
        QFile::remove(stagedProjectFile());
        RemoveDir(stagedDataFolder());
    }
}

bool CProjectSave::begin(QString* error)
{
    if (!m_paths.folder.isEmpty() && !QDir().mkpath(m_paths.folder)) {
        if (error)
            *error = m_strProjectPath;
        return false;
    }
    RecoverInterruptedSave(m_strProjectPath);
    // The staging names taken by something that is not a leftover of the program's
    // own: the save fails rather than delete it.
    const QString old = OldData(m_paths);
    for (const QString& taken : {stagedProjectFile(), stagedDataFolder(), old}) {
        if (!Exists(taken))
            continue;
        const bool own = taken == stagedProjectFile() ? IsOwnStagedProject(taken) : IsOwnDataFolder(taken);
        if (!own) {
            if (error)
                *error = taken;
            return false;
        }
    }
    // The data folder's name taken by something the program did not write: a commit
    // would move it aside and delete it. It is replaced only when it is the data
    // folder of the project being overwritten, or holds nothing but what a project
    // writer puts there.
    if (Exists(m_paths.dataFolder) && !IsReplaceableDataFolder(m_strProjectPath, m_paths.dataFolder)) {
        if (error)
            *error = m_paths.dataFolder;
        return false;
    }
    m_bBegun = true;
    QFile::remove(stagedProjectFile());
    RemoveDir(stagedDataFolder());
    // The project file comes first: in a folder that takes no new file it is the
    // project that cannot be created, and the user is told its name, not the folder's.
    {
        QFile probe(stagedProjectFile());
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error)
                *error = m_strProjectPath;
            return false;
        }
    }
    if (!QDir().mkpath(stagedDataFolder())) {
        if (error)
            *error = m_paths.folder;
        return false;
    }
    return true;
}

QString CProjectSave::stagedProjectFile() const { return StagedProject(m_strProjectPath); }
QString CProjectSave::stagedDataFolder() const { return StagedData(m_paths); }

bool CProjectSave::commit()
{
    if (!m_bBegun || m_bCommitted)
        return m_bCommitted;
    const QString old = OldData(m_paths);
    RemoveDir(old);
    const bool hadData = Exists(m_paths.dataFolder);
    if (hadData && !RenameReplacing(m_paths.dataFolder, old))
        return false;
    if (!RenameReplacing(stagedDataFolder(), m_paths.dataFolder)) {
        if (hadData)
            RenameReplacing(old, m_paths.dataFolder);
        return false;
    }
    // The commit point: from this rename on the new project is the saved one.
    if (!RenameReplacing(stagedProjectFile(), m_strProjectPath)) {
        RemoveDir(m_paths.dataFolder);
        if (hadData)
            RenameReplacing(old, m_paths.dataFolder);
        return false;
    }
    m_bCommitted = true;
    RemoveDir(old);
    return true;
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
        bool failed = false;
        for (const CAlignmentThread* job : pool.m_vecThreads) {
            if (job->m_iResult != 0) {
                failed = true;
                Message(9,
                        Tr("CExposureSeries", "Dateifehler:") + QLatin1Char(' ') +
                            Tr("CExposureSeries", "Eine Datei konnte nicht geschrieben werden"),
                        2);
            }
        }
        if (failed)
            g_writeFailed = true;
        else
            Message(9, Tr("CExposureSeries", "Projekt gespeichert"), 0);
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
            refuse(Refusal(settings->fileName(), "Die Projektdatei nennt eine ungültige Bildgröße."));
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
            refuse(Refusal(settings->fileName(), "Die Projektdatei nennt eine ungültige Bildgröße."));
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
                refuse(Refusal(image, "Die Datei ist beschädigt."));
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

    bool writeBufferFile(const void* data, qint64 size, const QString& path) override
    {
        return WriteBufferFile(data, size, path);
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
        return Refusal(projectPath, "Die Datei ist beschädigt.");
    if (!SeriesSizesValid(settings))
        return Refusal(projectPath, "Die Projektdatei nennt eine ungültige Bildgröße.");
    if (settings.value(QStringLiteral("ExposureSeries/Size")).toInt() < 1)
        return QString();
    if (settings.value(QStringLiteral("Exposure0000/Synthetic")).toBool())
        return Refusal(projectPath, "Die Projektdatei nennt eine ungültige Bildgröße.");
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

bool IsCompleteProjectPair(const QString& projectFile, const QString& dataFolder)
{
    struct stat st {};
    if (!Stat(projectFile, st) || !S_ISREG(st.st_mode) || st.st_size > PROJECT_FILE_MAX_BYTES ||
        !IsPlainFolder(dataFolder))
        return false;
    // Every project file this program writes carries both keys.
    const QSettings settings(projectFile, QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("Version")) || !settings.contains(QStringLiteral("SaveMode")))
        return false;
    return CheckProjectAgainst(projectFile, dataFolder).isEmpty();
}

void BeginProjectWrite() { g_writeFailed = false; }
void MarkProjectWriteFailed() { g_writeFailed = true; }
bool ProjectWriteFailed() { return g_writeFailed; }

void InstallProjectFile()
{
    static CProjectFileServices services;
    SetSeriesServices(&services);
}

} // namespace Document
