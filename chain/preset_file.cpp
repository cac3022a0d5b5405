// Preset files: a chain in an INI file (header keys, one group per entry, one
// sub-group per parameter, values stored x 1000 as unsigned integers).
//
// Preset files come from outside (downloads, add-ons, exports of other users), and
// older or hand-written ones leave out what the writer always writes (keys, array
// sizes, zero values, the last line end). Reading takes what the file holds and
// fills the rest with the defaults of the format (a missing or empty file is an
// empty chain; a missing key reads as 0 or false; a value that is not a number as
// 0). It refuses a file as a whole only where reading it would be unsafe: files
// that are no regular files or are too large, binary content, stored objects, and
// more entries or parameters than a chain holds. A refused file leaves the chain as
// it was. Kernel names must be names of the dispatcher, and every value is brought
// into the range of its parameter kind before it can reach an operator. Writing
// goes through a temporary file in the same folder that replaces the old file only
// once complete.

#include "chain/chain_host.h"
#include "chain/post_processing.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_outside_file.h"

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

// Most entries of one chain and parameters of one entry a file may hold: every
// entry keeps room for 256 parameters inline, so the count bounds the memory a
// file can claim.
constexpr int kMaxEntries = 200;
constexpr int kMaxParameters = PP_INLINE_PARAMETERS;

void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Why the bytes of a file cannot be read as a preset, or an empty text when they
// can.
QString checkBytes(const QByteArray& bytes)
{
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return QStringLiteral("the file is not a text file");
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("the file is not a text file");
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

// Sub-groups named prefix + decimal number, in numeric order (a name whose number
// does not parse sorts first and stops the walk).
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

// Reads one parameter group (the settings object inside it). False for a kind
// outside 0..6 (dropped without a message). A missing kind reads as 0 and a missing
// array size as 0; missing elements and values that are no number read as 0.
bool readParameter(QSettings& s, SPPParameter* parameter)
{
    const int kind = s.value(QStringLiteral("eType")).toInt();
    if (kind < eSLIDER || kind > eGEO)
        return false;
    parameter->eType = kind;
    std::fill(std::begin(parameter->pfValues), std::end(parameter->pfValues), 0.0f);
    // Bounded by the kind before anything is read: a claimed size of millions costs
    // nothing.
    const int n = std::clamp(s.beginReadArray(QStringLiteral("pfValues")), 0, PP_ValueCount(kind));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        const QVariant v = s.value(QStringLiteral("uiValue"));
        if (v.isValid())
            parameter->pfValues[i] = static_cast<float>(double(v.toUInt()) * 0.001);
    }
    s.endArray();
    PP_ClampParameter(*parameter);
    return true;
}

void readChain(QSettings& s, bool headerToo, SReadChain* out)
{
    // A line QSettings cannot parse (one cut short, say) is skipped by it; the keys
    // it did read stand, as they would for any reader of the format.
    if (headerToo) {
        SReadHeader& h = out->header;
        h.timeStamp = s.value(QStringLiteral("TimeStamp")).toUInt();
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
        auto entry = std::make_unique<SPPOperator>();
        entry->strKernel = s.value(QStringLiteral("Kernel")).toString();
        const QByteArray kernel = entry->strKernel.toLatin1();
        const bool known = entry->strKernel.size() <= 255 && entry->strKernel == QString::fromLatin1(kernel) &&
                           MP_isKernelName(kernel.constData()) &&
                           (!dock || dock->isKernelAvailable(entry->strKernel));
        if (!known) {
            logLine(QStringLiteral("Missing Effect: ") + entry->strKernel);
            out->missingEffects = true;
            s.endGroup();
            continue;
        }
        entry->uiId = PP_KernelId(entry->strKernel);
        entry->eType = std::clamp(s.value(QStringLiteral("eType")).toInt(), int(eTYPE_TONEMAPPING), int(eTYPE_ARTWORK));
        entry->bActive = s.value(QStringLiteral("bActive"), false).toBool();
        entry->iprecalcSmooth = std::clamp(s.value(QStringLiteral("iprecalcSmooth")).toInt(), 0, 1000);
        entry->bReadBWPoint = s.value(QStringLiteral("bReadBWPoint"), false).toBool();
        entry->bCalcBW = s.value(QStringLiteral("bCalcBW"), false).toBool();
        entry->bCalcGradation = s.value(QStringLiteral("bCalcGradation"), false).toBool();

        QString refusal;
        const auto parameters = numberedGroups(s.childGroups(), QStringLiteral("Parameter_"));
        for (int j = 0; j < parameters.size(); ++j) {
            if (parameters[j].first != j || parameters[j].second != QStringLiteral("Parameter_%1").arg(j))
                break;
            if (j >= kMaxParameters) {
                refusal = QStringLiteral("an entry holds more than %1 parameters").arg(kMaxParameters);
                break;
            }
            s.beginGroup(parameters[j].second);
            SPPParameter parameter;
            if (readParameter(s, &parameter))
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

// The file's bytes, or the reason they cannot be read. A missing file, or one that
// exists but cannot be opened, reads as an empty file.
QString readBytes(const QString& path, QByteArray* bytes)
{
    const SOutsideFile file = MP_ReadOutsideFile(path, EOutsideFileKind::Preset, bytes);
    switch (file.status) {
    case EOutsideFileStatus::Ok:
        return checkBytes(*bytes);
    case EOutsideFileStatus::Missing:
    case EOutsideFileStatus::Unreadable:
        bytes->clear();
        return QString();
    default:
        return file.reason();
    }
}

} // namespace

bool CPostProcessing::Load()
{
    const bool headerToo = !m_bAppendOnly;
    SReadChain read;
    QByteArray bytes;
    read.refusal = readBytes(m_strFilePath, &bytes);
    if (read.refusal.isEmpty() && !bytes.isEmpty()) {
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
