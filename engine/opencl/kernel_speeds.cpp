// Which kernels run faster on the processor than on the device: the measurement
// after the OpenCL start and its record in kernel.ini.

#include "engine/opencl/opencl_manager.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_user_folder.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// kernel.ini keys in the order they are written. The key of LocalWhitebalance
// carries a capital B; files already written use it, so it stays.
struct FlagKey {
    // Text before the equals sign in kernel.ini; it is looked up exactly as written here.
    const char* key;
    // Name under which the engine keeps the flag, used for both setting and getting it.
    const char* kernel;
};
// The position matters as well as the names: loadKernelIni applies the first kFlagsRead entries
// and no others, so an entry that has to take effect belongs before that border.
const FlagKey kFlagKeys[] = {
    {"forceCPU_MP_calcPixelReExposePicture", "MP_calcPixelReExposePicture"},
    {"forceCPU_MP_calcPixelSyntheticExposePicture", "MP_calcPixelSyntheticExposePicture"},
    {"forceCPU_MP_calcPixelmanualbwpoint", "MP_calcPixelmanualbwpoint"},
    {"forceCPU_MP_calcPixelBasicTools", "MP_calcPixelBasicTools"},
    {"forceCPU_MP_calcPixelColorTint", "MP_calcPixelColorTint"},
    {"forceCPU_MP_calcPixelNegative", "MP_calcPixelNegative"},
    {"forceCPU_MP_calcPixelGreyscale", "MP_calcPixelGreyscale"},
    {"forceCPU_MP_calcPixelColorSolarize", "MP_calcPixelColorSolarize"},
    {"forceCPU_MP_calcPixelGammaColor", "MP_calcPixelGammaColor"},
    {"forceCPU_MP_calcPixelColorBalance", "MP_calcPixelColorBalance"},
    {"forceCPU_MP_calcPixelColorIntensity", "MP_calcPixelColorIntensity"},
    {"forceCPU_MP_calcPixelColorTemperature", "MP_calcPixelColorTemperature"},
    {"forceCPU_MP_calcPixelWhitebalance", "MP_calcPixelWhitebalance"},
    {"forceCPU_MP_calcPixelGradationLagrange", "MP_calcPixelGradationLagrange"},
    {"forceCPU_MP_calcPixelBleachBypass", "MP_calcPixelBleachBypass"},
    {"forceCPU_MP_calcPixelUnderWater", "MP_calcPixelUnderWater"},
    {"forceCPU_MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseMedian"},
    {"forceCPU_MP_calcPixelDeNoiseAverage", "MP_calcPixelDeNoiseAverage"},
    {"forceCPU_MP_calcPixelSepia", "MP_calcPixelSepia"},
    {"forceCPU_MP_calcPixelPosterize", "MP_calcPixelPosterize"},
    {"forceCPU_MP_calcPixelSharpen", "MP_calcPixelSharpen"},
    {"forceCPU_MP_calcPixelLocalWhiteBalance", "MP_calcPixelLocalWhitebalance"},
    {"forceCPU_MP_calcPixelLightShadow", "MP_calcPixelLightShadow"},
    {"forceCPU_MP_calcPixelColorLightShadow", "MP_calcPixelColorLightShadow"},
    {"forceCPU_MP_calcPixelHSL", "MP_calcPixelHSL"},
    {"forceCPU_MP_calcPixelVignette", "MP_calcPixelVignette"},
    {"forceCPU_MP_calcPixelLensCorrection", "MP_calcPixelLensCorrection"},
    {"forceCPU_MP_calcPixelAirbag", "MP_calcPixelAirbag"},
    {"forceCPU_MP_calcPixelWaveDistort", "MP_calcPixelWaveDistort"},
    {"forceCPU_MP_calcPixelColorPalette", "MP_calcPixelColorPalette"},
    {"forceCPU_MP_calcPixelColorSpaceConversion", "MP_calcPixelColorSpaceConversion"},
    {"forceCPU_MP_calcPixelDeNoiseHD", "MP_calcPixelDeNoiseHD"},
    {"forceCPU_MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"},
    {"forceCPU_MP_calcPixelHDSharpen", "MP_calcPixelHDSharpen"},
    {"forceCPU_MP_calcPixelHDLumSharpen", "MP_calcPixelHDLumSharpen"},
    {"forceCPU_MP_calcPixelHDRaverage", "MP_calcPixelHDRaverage"},
    // Written, never read back.
    {"forceCPU_MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRentropy"},
    {"forceCPU_MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRmaxentropy"},
    {"forceCPU_MP_calcPixelFastHDRrgrbgb", "MP_calcPixelFastHDRrgrbgb"},
    {"forceCPU_MP_calcPixelFastHDRdistance", "MP_calcPixelFastHDRdistance"},
    {"forceCPU_MP_calcPixelHDRlumentropy", "MP_calcPixelHDRlumentropy"},
    {"forceCPU_MP_calcPixelHDRlumrgb", "MP_calcPixelHDRlumrgb"},
    {"forceCPU_MP_calcPixelHDRlinear", "MP_calcPixelHDRlinear"},
    {"forceCPU_MP_calcPixelHDRloglinear", "MP_calcPixelHDRloglinear"},
    {"forceCPU_MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRquadriclinear"},
    {"forceCPU_MP_calcPixelHDRsatlig", "MP_calcPixelHDRsatlig"},
    {"forceCPU_MP_calcPixelFastHDRabsdist", "MP_calcPixelFastHDRabsdist"},
    {"forceCPU_MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRrgbabsdist"},
};
constexpr int kFlagKeyCount = static_cast<int>(sizeof(kFlagKeys) / sizeof(kFlagKeys[0]));
// Stops the build when an entry is added or removed without a look at this number and at
// kFlagsRead, which is counted by hand.
static_assert(kFlagKeyCount == 48);
// The entries after these are still parsed and written back, so their values survive a load, but
// they do not reach the engine.
constexpr int kFlagsRead = 36;
constexpr const char* kCounterKey = "forceCPU_MP_loaded";
// With 0 stored, the next 19 loads count 1 to 19 and apply the flags; the 20th reaches 20 and asks
// for a new measurement.
constexpr unsigned kMeasureEvery = 20;

// Shared by loadKernelIni, which sets it, and saveKernelIni, which writes it out; a save therefore
// relies on the load that came before it.
unsigned g_startCounter = 0;

// The measured kernels in measuring order (all at 1730 x 1730 but the last two).
const char* const kMeasured[] = {
    "MP_calcPixelReExposePicture", "MP_calcPixelSyntheticExposePicture", "MP_calcPixelmanualbwpoint",
    "MP_calcPixelBasicTools", "MP_calcPixelColorTint", "MP_calcPixelNegative", "MP_calcPixelGreyscale",
    "MP_calcPixelColorSolarize", "MP_calcPixelGammaColor", "MP_calcPixelColorIntensity",
    "MP_calcPixelColorTemperature", "MP_calcPixelColorBalance", "MP_calcPixelWhitebalance",
    "MP_calcPixelGradationLagrange", "MP_calcPixelUnderWater", "MP_calcPixelDeNoiseMedian",
    "MP_calcPixelDeNoiseAverage", "MP_calcPixelSepia", "MP_calcPixelPosterize", "MP_calcPixelSharpen",
    "MP_calcPixelLocalWhitebalance", "MP_calcPixelLightShadow", "MP_calcPixelColorLightShadow", "MP_calcPixelHSL",
    "MP_calcPixelVignette", "MP_calcPixelLensCorrection", "MP_calcPixelAirbag", "MP_calcPixelWaveDistort",
    "MP_calcPixelColorPalette", "MP_calcPixelBleachBypass", "MP_calcPixelColorSpaceConversion",
    "MP_calcPixelDeNoiseHD", "MP_calcPixelDeNoiseLumHD",
};
constexpr int kMeasuredCount = static_cast<int>(sizeof(kMeasured) / sizeof(kMeasured[0]));
// 33 names less the last two leaves 31 for the large test picture. The two HD denoisers must stay
// at the end of the list for this split to hold.
constexpr int kMeasuredAtTestSize = kMeasuredCount - 2;

constexpr int kTestSize = 1730;
constexpr int kHDSize = 500;

// Parameter rows that make an operator do something: sliders at 0.5, the layer
// row (the one before the geometry row) normal at full opacity, the geometry row
// without sets, a curve row with six points off the diagonal.
void prepareRows(const char* name, MP_Params* params)
{
    // The same params serve one kernel after another, so the rows of the previous one have to go.
    // Only p is cleared; the luminance and step fields set by checkKernelSpeeds stay.
    std::memset(params->p, 0, sizeof(params->p));
    const int geometryRow = MP_GetKernelGeometryRow(name);
    // A kernel without a geometry row, or with it at row 0, gets -1 here, which no k in the loop
    // matches.
    const int layerRow = geometryRow > 0 ? geometryRow - 1 : -1;
    for (int k = 0; k < MP_PARAM_ROWS; ++k) {
        // The geometry row and the rows after it keep their zeros. With the geometry row at 5,
        // rows 0 to 3 get 0.5, row 4 becomes the layer row and rows from 5 on stay empty.
        if (k == geometryRow || (geometryRow >= 0 && k > geometryRow))
            continue;
        if (k == layerRow) {
            params->p[k][0] = 0.0f;
            params->p[k][1] = 100.0f;
        } else {
            params->p[k][0] = 0.5f;
        }
    }
    const int splineRow = MP_GetKernelSplineRow(name);
    // This comes after the loop because it replaces the 0.5 written there. The twelve floats are
    // six x, y pairs, so a row must have room for at least twelve.
    if (splineRow >= 0 && splineRow < MP_PARAM_ROWS) {
        const float points[12] = {0.0f, 0.0f, 0.2f, 0.3f, 0.4f, 0.55f, 0.6f, 0.7f, 0.8f, 0.85f, 1.0f, 1.0f};
        std::memcpy(params->p[splineRow], points, sizeof(points));
    }
    if (std::strcmp(name, "MP_calcPixelDeNoiseHD") == 0)
        params->p[1][0] = 0.445f;
    // Operators whose sliders are centred at 0.5 would be neutral there and skip the
    // run: one slider off the centre, and a white balance colour that is not grey.
    static const char* const kCentred[] = {"MP_calcPixelBasicTools",       "MP_calcPixelHSL",
                                           "MP_calcPixelColorIntensity",   "MP_calcPixelColorBalance",
                                           "MP_calcPixelColorLightShadow", "MP_calcPixelColorPalette"};
    // Only row 0 is moved off the centre; the other slider rows of these kernels remain at 0.5.
    for (const char* centred : kCentred)
        if (std::strcmp(name, centred) == 0)
            params->p[0][0] = 0.7f;
    if (std::strcmp(name, "MP_calcPixelWhitebalance") == 0) {
        params->p[0][2] = 0.6f;
        params->p[0][3] = 0.5f;
        params->p[0][4] = 0.4f;
    }
}

} // namespace

int OpenCLManager::speedMeasuredKernels(const char* const** names)
{
    // The array is static and stays owned by this file. A caller that wants only the count may
    // pass null.
    if (names)
        *names = kMeasured;
    return kMeasuredCount;
}

// Gives callers outside this file the same rows that the measurement uses, since prepareRows
// itself is local to it.
void OpenCLManager::prepareSpeedRows(const char* name, MP_Params* params) { prepareRows(name, params); }

QString OpenCLManager::kernelIniPath()
{
    // The two parts are joined without a separator, so the folder path has to end with one.
    return MP_GetUserDataPath() + QStringLiteral("kernel.ini");
}

bool OpenCLManager::isProcessorFaster(double processorMs, double deviceMs, double bufferCopyMs)
{
    // Written as a negation so that a NaN is caught along with zero and negative times; the kernel
    // then stays on the device.
    if (!(deviceMs > 0.0))
        return false;
    // The copy time is charged to the processor, because a processor run inside a device chain
    // needs the picture moved. It must also win by more than two percent: 90 + 5 against 100 gives
    // 0.95 and true, 95 + 5 gives 1.0 and false.
    return (processorMs + bufferCopyMs) / deviceMs < 0.98;
}

namespace {

// Writes kernel.ini with its keys in their fixed order, to a temporary file that
// replaces the old one only when it is complete.
// The keys of the file's [General] part. Read from the file itself rather than through
// QSettings, whose per-process cache can hand back an earlier content of a file that
// was rewritten with the same size within the same millisecond (this file is read and
// rewritten within one start).
QHash<QByteArray, QByteArray> readGeneralKeys(const QString& path)
{
    QHash<QByteArray, QByteArray> keys;
    QFile file(path);
    // An unreadable file looks like an empty one: loadKernelIni then counts 1 and sets its flags
    // to 0.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool general = true; // keys before any section count as [General]
    for (QByteArray line : file.readAll().split('\n')) {
        // Trimming also removes the carriage return of files with Windows line ends, which would
        // otherwise stick to the value and to the section name.
        line = line.trimmed();
        if (line.startsWith('[')) {
            general = line == "[General]";
            continue;
        }
        const int eq = line.indexOf('=');
        // Lines without an equals sign or with nothing before it are dropped. When a key occurs
        // twice, the later line replaces the earlier one.
        if (general && eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

// The array reference ties the length to kFlagKeyCount at compile time; values[i] belongs to
// kFlagKeys[i].
bool writeKernelIni(const QString& path, unsigned counter, const int (&values)[kFlagKeyCount])
{
    // On a first start the folder may not exist yet, and the file could not be created in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray text("[General]\n");
    text += QByteArray(kCounterKey) + '=' + QByteArray::number(counter) + '\n';
    for (int i = 0; i < kFlagKeyCount; ++i)
        text += QByteArray(kFlagKeys[i].key) + '=' + QByteArray::number(values[i]) + '\n';
    return SaveFile::Write(path, text);
}

} // namespace

// True means that the stored flags are now in force. False means that there is no file or that the
// count is full; no flag has been touched then, and the counter is 0 for the saveKernelIni that
// follows a measurement.
bool OpenCLManager::loadKernelIni()
{
    const QString path = kernelIniPath();
    if (!QFile::exists(path)) {
        g_startCounter = 0;
        return false;
    }
    int values[kFlagKeyCount] = {};
    {
        const QHash<QByteArray, QByteArray> ini = readGeneralKeys(path);
        // A missing or non-numeric counter converts to 0, so that load counts as the first.
        g_startCounter = ini.value(kCounterKey).toUInt() + 1;
        // Values come from a file: anything but 1 keeps the kernel on the device.
        for (int i = 0; i < kFlagKeyCount; ++i)
            values[i] = ini.value(kFlagKeys[i].key).toInt() == 1 ? 1 : 0;
    }
    // The file is left as it is, still holding the old count. Until saveKernelIni has written the
    // 0, a further load comes to the same answer and asks again.
    if (g_startCounter >= kMeasureEvery) {
        g_startCounter = 0;
        return false;
    }
    for (int i = 0; i < kFlagsRead; ++i)
        MP_SetKernelForceCPUFlag(kFlagKeys[i].kernel, values[i]);
    // A failed write is only reported: the flags are already set, so the result stays true, but
    // the count in the file does not advance.
    if (!writeKernelIni(path, g_startCounter, values)) {
        std::printf("ERROR loadKernelIni: %s could not be written\n", qPrintable(path));
        std::fflush(stdout);
    }
    return true;
}

// Collects the flags from the engine for the whole key table, so kernels that were not measured
// are written with whatever flag they hold at this moment.
void OpenCLManager::saveKernelIni()
{
    int values[kFlagKeyCount] = {};
    for (int i = 0; i < kFlagKeyCount; ++i)
        values[i] = MP_GetKernelForceCPUFlag(kFlagKeys[i].kernel) == 1 ? 1 : 0;
    if (!writeKernelIni(kernelIniPath(), g_startCounter, values)) {
        std::printf("ERROR saveKernelIni: %s could not be written\n", qPrintable(kernelIniPath()));
        std::fflush(stdout);
    }
}

// Times the same run twice, first forced to the processor and then with the mode left to
// chooseMode. The kernel's own processor flag must be clear beforehand: with it set, chooseMode
// keeps the second run on the processor too and the comparison says nothing.
bool OpenCLManager::compareKernelSpeed(const char* name, int width, int height, const uint16_t* source,
                                       uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params,
                                       bool upload, bool download, double bufferCopyMs)
{
    // Silences the line that executeKernel prints for a run, so that only the verdict appears.
    // Logging is switched on again at the end whatever its state was before.
    MP_UI_SetLogOutput(0);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    double start = MP_GetTicks();
    executeKernel(name, width, height, source, destination, srcBpp, dstBpp, params, -1, 0.0f, 0.0f, upload,
                  download);
    const double processorMs = MP_GetElapsedMs(start);
    // Lifting the force also leaves it lifted for whatever runs after this comparison.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    start = MP_GetTicks();
    executeKernel(name, width, height, source, destination, srcBpp, dstBpp, params, -1, 0.0f, 0.0f, upload,
                  download);
    const double deviceMs = MP_GetElapsedMs(start);
    const bool verdict = isProcessorFaster(processorMs, deviceMs, bufferCopyMs);
    if (verdict)
        std::printf("%s --> CPU: %f vs GPU: %f\n", name, processorMs, deviceMs);
    else
        std::printf("%s --> GPU: %f vs CPU: %f\n", name, deviceMs, processorMs);
    std::fflush(stdout);
    MP_UI_SetLogOutput(1);
    return verdict;
}

// Fills a random picture, measures what the transfers cost, then compares the kernels one by one
// and stores the verdicts as flags. Writing them to kernel.ini is left to saveKernelIni. If memory
// runs out it returns before a flag is changed.
void OpenCLManager::checkKernelSpeeds()
{
    std::printf("_____________________________________________________________\n"
                "Checking kernel specific execution speeds\n");
    std::fflush(stdout);
    // Three 16-bit samples a pixel match the 6 bytes a pixel passed below: 1730 * 1730 * 3 is
    // 8978700 samples, about 18 MB for each picture.
    const size_t samples = static_cast<size_t>(kTestSize) * kTestSize * 3;
    auto* source = static_cast<uint16_t*>(std::malloc(samples * sizeof(uint16_t)));
    auto* destination = static_cast<uint16_t*>(std::malloc(samples * sizeof(uint16_t)));
    if (!source || !destination) {
        // Either of the two may be the one that failed; free accepts null.
        std::free(source);
        std::free(destination);
        return;
    }
    for (size_t i = 0; i < samples; ++i) {
        MP_UI_StepRandom();
        source[i] = static_cast<uint16_t>(MP_Random() % 32767);
    }

    // The zeros cover the fields that are not set here; executeKernel fills in others, such as the
    // size, on its own for a run.
    auto* params = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    if (!params) {
        std::free(source);
        std::free(destination);
        return;
    }
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->lummin = 0.1f;
    params->lummax = 0.9f;
    params->previewscalingfactor = 1.0f;
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->loopstep = MP_UI_GetLoopstep();

    std::printf("Calulating GPU buffer copy time ...\n");
    const char* copyKernel = "MP_calcPixelNegative";
    prepareRows(copyKernel, params);
    // An untimed run first, so that the costs of a first use do not count as copy time.
    executeKernel(copyKernel, kTestSize, kTestSize, source, destination, 6, 6, params, -1, 0.0f, 0.0f, true, true);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    double start = MP_GetTicks();
    executeKernel(copyKernel, kTestSize, kTestSize, source, destination, 6, 6, params, -1, 0.0f, 0.0f, true, true);
    const double withCopy = MP_GetElapsedMs(start);
    // Uploads without fetching the result, which on the device road leaves the picture there. The
    // timed run after it can then go without any transfer.
    executeKernel(copyKernel, kTestSize, kTestSize, source, destination, 6, 6, params, -1, 0.0f, 0.0f, true, false);
    start = MP_GetTicks();
    executeKernel(copyKernel, kTestSize, kTestSize, source, destination, 6, 6, params, -1, 0.0f, 0.0f, false,
                  false);
    const double withoutCopy = MP_GetElapsedMs(start);
    // With 12 ms for the run with both transfers and 4 ms for the one without, 8 ms are taken as
    // the cost of copying.
    const double copyMs = withCopy - withoutCopy;
    std::printf("Time with Buffercopy: %f\nTime without Buffercopy: %f\nTime Buffercopy: %f\n", withCopy,
                withoutCopy, copyMs);
    std::fflush(stdout);

    for (int i = 0; i < kMeasuredAtTestSize; ++i) {
        const char* name = kMeasured[i];
        prepareRows(name, params);
        const bool verdict = compareKernelSpeed(name, kTestSize, kTestSize, source, destination, 6, 6, params,
                                                false, false, copyMs);
        // The flag is set after the comparison of its kernel, never before, because it would steer
        // the second run of that comparison.
        MP_SetKernelForceCPUFlag(name, verdict ? 1 : 0);
    }
    // The smaller runs use the beginning of the same host pictures. A picture of 500 x 500 needs
    // 1500000 bytes, so device buffers left from the larger runs are big enough to be kept.
    for (int i = kMeasuredAtTestSize; i < kMeasuredCount; ++i) {
        const char* name = kMeasured[i];
        prepareRows(name, params);
        const bool verdict =
            compareKernelSpeed(name, kHDSize, kHDSize, source, destination, 6, 6, params, false, false, copyMs);
        MP_SetKernelForceCPUFlag(name, verdict ? 1 : 0);
        // The HD sharpeners share the denoiser's neighbourhood search.
        if (std::strcmp(name, "MP_calcPixelDeNoiseHD") == 0) {
            // Neither sharpener is in kMeasured, so they take their flags from this verdict alone.
            MP_SetKernelForceCPUFlag("MP_calcPixelHDSharpen", verdict ? 1 : 0);
            MP_SetKernelForceCPUFlag("MP_calcPixelHDLumSharpen", verdict ? 1 : 0);
        }
    }
    // The measured runs were a chain left on the device; its buffers go now.
    releaseImageBuffers();
    // The chain has to be forgotten before the memory goes: after a processor run
    // m_chainHostPicture points to destination, which is freed below, and a later chained run
    // would read from it.
    m_chainState = ChainState::None;
    m_chainHostPicture = nullptr;
    std::free(params);
    std::free(source);
    std::free(destination);
}
