// Preset files: a chain in an INI file (header keys, one group per entry, one
// sub-group per parameter, values stored x 1000 as unsigned integers).
//
// Preset files come from outside (downloads, add-ons, exports of other users), so
// reading never trusts them: the file is read once into memory with a size limit,
// refused as a whole when it is empty, binary, malformed or cut short, and parsed
// into a new chain that replaces the current one only when it is complete. Kernel
// names must be names of the dispatcher, and every value is brought into the range
// of its parameter kind before it can reach an operator. Writing goes through a
// temporary file in the same folder that replaces the old file only once complete.

#include "chain/chain_host.h"
#include "chain/post_processing.h"

#include "engine/core/mp_kernels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Largest preset file read (a long chain with every geometry set in use stays far
// below it).
constexpr qint64 kMaxPresetBytes = 4 * 1024 * 1024;
// Most entries of one chain and parameters of one entry a file may hold: every
// entry keeps room for 256 parameters inline, so the count bounds the memory a
// file can claim.
constexpr int kMaxEntries = 200;
constexpr int kMaxParameters = PP_INLINE_PARAMETERS;

const char* const kEntryKeys[] = {"Kernel", "eType", "bActive", "iprecalcSmooth", "bReadBWPoint", "bCalcBW",
                                  "bCalcGradation"};

void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Why the bytes of a file cannot be a preset, or an empty text when they can.
QString checkBytes(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return QStringLiteral("the file is not a text file");
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("the file is not a text file");
    // Every line the writer produces ends with a line end; a file that stops
    // inside a line was cut short.
    if (!bytes.endsWith('\n'))
        return QStringLiteral("the file is truncated");
    // Values beginning with "@" are serialised objects (the writer escapes a text
    // that begins with "@" as "@@"): a preset holds numbers and texts only, and a
    // crafted object must never reach the deserialiser.
    for (const QByteArray& line : bytes.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (value.startsWith('@') && !value.startsWith("@@"))
            return QStringLiteral("the file holds a stored object");
    }
    return QString();
}

struct SReadHeader {
    uint32_t timeStamp = 0;
    QString displayName;
    QString category;
    bool hasSearchTag = false;
    QString searchTag;
};

// One parsed file: the header and the entries, or the reason it was refused.
struct SReadChain {
    SReadHeader header;
    QVector<SPPOperator> entries;
    bool missingEffects = false;
    QString refusal;
};

bool readUInt(const QVariant& v, uint32_t* out)
{
    bool ok = false;
    const uint value = v.toString().trimmed().toUInt(&ok);
    if (ok)
        *out = value;
    return ok;
}

bool readInt(const QVariant& v, int* out)
{
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    if (ok)
        *out = value;
    return ok;
}

bool readBool(const QVariant& v, bool* out)
{
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (s == QLatin1String("false") || s == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

// Sub-groups named prefix + decimal number, in numeric order; false when a number
// does not parse.
QVector<QPair<qint64, QString>> numberedGroups(const QStringList& groups, const QString& prefix)
{
    QVector<QPair<qint64, QString>> out;
    for (const QString& g : groups) {
        if (!g.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 n = g.mid(prefix.size()).toLongLong(&ok);
        out.append({ok ? n : -1, g});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Reads one parameter group (the settings object inside it); an empty refusal on
// success. kept is false for a kind outside 0..6 (dropped without a message).
QString readParameter(QSettings& s, SPPParameter* parameter, bool* kept)
{
    *kept = false;
    int kind = 0;
    if (!s.contains(QStringLiteral("eType")) || !readInt(s.value(QStringLiteral("eType")), &kind))
        return QStringLiteral("a parameter has no kind");
    if (!s.contains(QStringLiteral("pfValues/size")))
        return QStringLiteral("a parameter has no values");
    const int size = s.beginReadArray(QStringLiteral("pfValues"));
    QString refusal;
    if (size < 0 || size > PP_PARAMETER_VALUES) {
        refusal = QStringLiteral("a parameter holds too many values");
    } else if (size > 0) {
        // The writer ends every array at its last value that is not 0, which it
        // always writes: a missing last value means the file was cut.
        s.setArrayIndex(size - 1);
        if (!s.contains(QStringLiteral("uiValue")))
            refusal = QStringLiteral("the file is truncated");
    }
    if (refusal.isEmpty() && kind >= eSLIDER && kind <= eGEO) {
        parameter->eType = kind;
        std::fill(std::begin(parameter->pfValues), std::end(parameter->pfValues), 0.0f);
        const int n = std::min(size, PP_ValueCount(kind));
        for (int i = 0; i < n && refusal.isEmpty(); ++i) {
            s.setArrayIndex(i);
            if (!s.contains(QStringLiteral("uiValue")))
                continue;
            uint32_t raw = 0;
            if (!readUInt(s.value(QStringLiteral("uiValue")), &raw))
                refusal = QStringLiteral("a parameter value is not a number");
            else
                parameter->pfValues[i] = static_cast<float>(double(raw) * 0.001);
        }
        PP_ClampParameter(*parameter);
        *kept = refusal.isEmpty();
    }
    s.endArray();
    return refusal;
}

void readChain(QSettings& s, bool headerToo, SReadChain* out)
{
    if (s.status() != QSettings::NoError) {
        out->refusal = QStringLiteral("the file is not a valid preset file");
        return;
    }
    if (headerToo) {
        SReadHeader& h = out->header;
        if (s.contains(QStringLiteral("TimeStamp")) && !readUInt(s.value(QStringLiteral("TimeStamp")), &h.timeStamp)) {
            out->refusal = QStringLiteral("the time stamp is not a number");
            return;
        }
        h.displayName = s.value(QStringLiteral("DisplayName")).toString();
        h.category = s.value(QStringLiteral("Category")).toString();
        // The key is matched without regard to case ("SearchTag", "Searchtag").
        for (const QString& key : s.childKeys())
            if (key.compare(QLatin1String("Searchtag"), Qt::CaseInsensitive) == 0) {
                h.hasSearchTag = true;
                h.searchTag = s.value(key).toString();
            }
    }

    QStringList groups = s.childGroups();
    std::sort(groups.begin(), groups.end());
    Chain::IPostProcessingDock* dock = Chain::PostProcessingDock();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i] != QString::asprintf("Operator_%06d", i))
            break;
        if (i >= kMaxEntries) {
            out->refusal = QStringLiteral("the file holds more than %1 entries").arg(kMaxEntries);
            return;
        }
        s.beginGroup(groups[i]);
        QString refusal;
        for (const char* key : kEntryKeys)
            if (!s.contains(QLatin1String(key)))
                refusal = QStringLiteral("the file is truncated");
        auto entry = std::make_unique<SPPOperator>();
        entry->strKernel = s.value(QStringLiteral("Kernel")).toString();
        const QByteArray kernel = entry->strKernel.toLatin1();
        const bool known = refusal.isEmpty() && entry->strKernel.size() <= 255 &&
                           entry->strKernel == QString::fromLatin1(kernel) && MP_isKernelName(kernel.constData()) &&
                           (!dock || dock->isKernelAvailable(entry->strKernel));
        if (refusal.isEmpty() && !known) {
            logLine(QStringLiteral("Missing Effect: ") + entry->strKernel);
            out->missingEffects = true;
            s.endGroup();
            continue;
        }
        int type = 0, smooth = 0;
        if (refusal.isEmpty() &&
            (!readInt(s.value(QStringLiteral("eType")), &type) ||
             !readBool(s.value(QStringLiteral("bActive")), &entry->bActive) ||
             !readInt(s.value(QStringLiteral("iprecalcSmooth")), &smooth) ||
             !readBool(s.value(QStringLiteral("bReadBWPoint")), &entry->bReadBWPoint) ||
             !readBool(s.value(QStringLiteral("bCalcBW")), &entry->bCalcBW) ||
             !readBool(s.value(QStringLiteral("bCalcGradation")), &entry->bCalcGradation)))
            refusal = QStringLiteral("an entry value is not valid");
        entry->uiId = PP_KernelId(entry->strKernel);
        entry->eType = std::clamp(type, int(eTYPE_TONEMAPPING), int(eTYPE_ARTWORK));
        entry->iprecalcSmooth = std::clamp(smooth, 0, 1000);

        const auto parameters = numberedGroups(s.childGroups(), QStringLiteral("Parameter_"));
        for (int j = 0; j < parameters.size() && refusal.isEmpty(); ++j) {
            if (parameters[j].first != j || parameters[j].second != QStringLiteral("Parameter_%1").arg(j))
                break;
            if (j >= kMaxParameters) {
                refusal = QStringLiteral("an entry holds more than %1 parameters").arg(kMaxParameters);
                break;
            }
            s.beginGroup(parameters[j].second);
            SPPParameter parameter;
            bool kept = false;
            refusal = readParameter(s, &parameter, &kept);
            if (kept)
                entry->vParameters.append(parameter);
            s.endGroup();
        }
        s.endGroup();
        if (!refusal.isEmpty()) {
            out->refusal = refusal;
            return;
        }
        const bool hasGeo = std::any_of(entry->vParameters.begin(), entry->vParameters.end(),
                                        [](const SPPParameter& p) { return p.eType == eGEO; });
        if (!hasGeo) {
            logLine(entry->strKernel + QStringLiteral(" - added missing eGEO Param"));
            SPPParameter geo;
            geo.eType = eGEO;
            entry->vParameters.append(geo);
        }
        out->entries.append(*entry);
    }
}

// The file's bytes, or the reason they cannot be read.
QString readBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be opened");
    if (file.size() > kMaxPresetBytes)
        return QStringLiteral("the file is larger than %1 bytes").arg(kMaxPresetBytes);
    *bytes = file.read(kMaxPresetBytes + 1);
    if (bytes->size() > kMaxPresetBytes)
        return QStringLiteral("the file is larger than %1 bytes").arg(kMaxPresetBytes);
    return checkBytes(*bytes);
}

} // namespace

bool CPostProcessing::Load()
{
    const bool headerToo = !m_bAppendOnly;
    SReadChain read;
    QByteArray bytes;
    read.refusal = readBytes(m_strFilePath, &bytes);
    if (read.refusal.isEmpty()) {
        // The settings reader works on a private copy of exactly the bytes checked,
        // so the file itself is never touched by reading.
        QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/tk_preset_XXXXXX.ini"));
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
            read.refusal = QStringLiteral("the file cannot be read");
        } else {
            copy.close();
            QSettings settings(copy.fileName(), QSettings::IniFormat);
            readChain(settings, headerToo, &read);
        }
    }
    if (!read.refusal.isEmpty()) {
        m_eLastRead = EPresetRead::Refused;
        m_strLastReadMessage = QStringLiteral("Preset refused: ") + m_strFilePath + QStringLiteral(": ") + read.refusal;
        logLine(m_strLastReadMessage);
        return false;
    }

    if (headerToo) {
        m_vOperators.clear();
        m_uiTimeStamp = read.header.timeStamp;
        m_strDisplayName = read.header.displayName;
        m_strCategory = read.header.category;
        if (read.header.hasSearchTag) {
            m_strSearchTag = read.header.searchTag;
            const QByteArray key = m_strSearchTag.toUtf8();
            m_strSearchTagText = QCoreApplication::translate("PPPresetCategory", key.constData());
        } else {
            m_strSearchTag.clear();
            m_strSearchTagText = QString("");
        }
    }
    m_vOperators += read.entries;
    m_eLastRead = read.missingEffects ? EPresetRead::MissingEffects : EPresetRead::Loaded;
    m_strLastReadMessage.clear();
    return !read.missingEffects;
}

namespace {

// The stored form of a value: x 1000 truncated toward zero as an unsigned 32-bit
// integer; negative and NaN values store 0, values beyond the range its largest.
// A float is the nearest binary value of a decimal such as 0.253, which lies a
// little below it: a product within two float steps of a whole number is that
// number, so a value with three decimals comes back as written.
uint32_t storedValue(float v)
{
    const double x = double(v) * 1000.0;
    if (!(x > 0.0))
        return 0;
    if (x >= 4294967295.0)
        return 4294967295u;
    const double nearest = std::round(x);
    if (std::fabs(x - nearest) <= x * (1.0 / 4194304.0)) // 2^-22: two float steps
        return static_cast<uint32_t>(nearest);
    return static_cast<uint32_t>(x);
}

void writeChain(QSettings& s, const CPostProcessing& chain, bool asUserPreset)
{
    s.clear();
    const bool newUserPreset = asUserPreset && chain.m_strCategory != QLatin1String("user");
    s.setValue(QStringLiteral("TimeStamp"), uint(newUserPreset ? CPostProcessing::GetTimeStamp() : chain.m_uiTimeStamp));
    s.setValue(QStringLiteral("DisplayName"), chain.m_strDisplayName);
    s.setValue(QStringLiteral("Category"), newUserPreset ? QStringLiteral("user") : chain.m_strCategory);
    s.setValue(QStringLiteral("SearchTag"), chain.m_strSearchTag);
    s.setValue(QStringLiteral("VersionMajor"), 3);
    s.setValue(QStringLiteral("VersionMinor"), 21);
    s.setValue(QStringLiteral("VersionBuild"), 2375);
    s.setValue(QStringLiteral("VersionFamily"), 6);
    for (int i = 0; i < chain.m_vOperators.size(); ++i) {
        const SPPOperator& e = chain.m_vOperators[i];
        s.beginGroup(QString::asprintf("Operator_%06d", i));
        s.setValue(QStringLiteral("Kernel"), e.strKernel);
        s.setValue(QStringLiteral("eType"), e.eType);
        s.setValue(QStringLiteral("bActive"), e.bActive);
        s.setValue(QStringLiteral("iprecalcSmooth"), e.iprecalcSmooth);
        s.setValue(QStringLiteral("bReadBWPoint"), e.bReadBWPoint);
        s.setValue(QStringLiteral("bCalcBW"), e.bCalcBW);
        s.setValue(QStringLiteral("bCalcGradation"), e.bCalcGradation);
        for (int j = 0; j < e.vParameters.size(); ++j) {
            const SPPParameter& p = e.vParameters[j];
            s.beginGroup(QStringLiteral("Parameter_%1").arg(j));
            s.setValue(QStringLiteral("eType"), p.eType);
            int size = 0;
            for (int k = PP_PARAMETER_VALUES - 1; k >= 0; --k)
                if (p.pfValues[k] != 0.0f) { // NaN counts as not 0
                    size = k + 1;
                    break;
                }
            s.beginWriteArray(QStringLiteral("pfValues"), size);
            for (int k = 0; k < size; ++k) {
                if (p.pfValues[k] == 0.0f)
                    continue;
                s.setArrayIndex(k);
                s.setValue(QStringLiteral("uiValue"), uint(storedValue(p.pfValues[k])));
            }
            s.endArray();
            s.endGroup();
        }
        s.endGroup();
    }
}

} // namespace

bool CPostProcessing::Save(bool asUserPreset)
{
    const QString path = m_strFilePath;
    if (path.isEmpty())
        return false;
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    bool ok = temp.open();
    if (ok) {
        temp.close();
        QSettings settings(temp.fileName(), QSettings::IniFormat);
        writeChain(settings, *this, asUserPreset);
        settings.sync();
        ok = settings.status() == QSettings::NoError && QFileInfo(temp.fileName()).size() > 0;
    }
    if (ok) {
        // Readable like any other file the user writes, or as the old file was.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (target.exists())
            permissions = QFile(path).permissions();
        QFile::setPermissions(temp.fileName(), permissions);
        const QByteArray from = QFile::encodeName(temp.fileName());
        const QByteArray to = QFile::encodeName(path);
        ok = std::rename(from.constData(), to.constData()) == 0;
        if (ok)
            temp.setAutoRemove(false);
    }
    if (!ok)
        logLine(QStringLiteral("Preset not saved, the old file is kept: ") + path);
    return ok;
}

bool CPostProcessing::SaveAs(const QString& path, bool asUserPreset)
{
    const QString kept = m_strFilePath;
    m_strFilePath = path;
    const bool ok = Save(asUserPreset);
    m_strFilePath = kept;
    return ok;
}

void CPostProcessing::AppendOperatorsFrom(const QString& path)
{
    const QString kept = m_strFilePath;
    m_strFilePath = path;
    m_bAppendOnly = true;
    Load();
    m_bAppendOnly = false;
    m_strFilePath = kept;
}
