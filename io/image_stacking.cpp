/*
 * Adds up a list of equally sized pictures so that their mean can be taken as one stacked master
 * picture. stackImages loads the files one by one, turns them upright, matches the brightness of
 * those with a measured preview, aligns light frames to the first one and adds each to the
 * accumulator in the result. The accumulator must be allocated before add, and result divides the
 * sums by the number of pictures added. The small functions at the top supply slider values, the
 * brightness target, the default name and the file order.
 */
#include "io/image_stacking.h"

#include "document/exposure.h"
#include "document/services.h"
#include "document/job_threads.h"
#include "engine/core/mp_engine.h"
#include "engine/opencl/opencl_manager.h"
#include "engine/operators/hdr/mp_align.h"
#include "engine/operators/hdr/mp_matching.h"
#include "io/image_loading.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Stacking {


// Squeezes the lower half of the slider into 0.2 to 0.5 and leaves the rest alone: 0 gives 0.2,
// 0.25 gives 0.35. The two parts meet at 0.5 without a jump.
float alignSliderValue(float v) { return v < 0.5f ? v * 0.6f + 0.2f : v; }

// Equal luminances give the neutral 0.5; a brighter preview gives more, a darker one less. The
// small power reacts strongly to small differences: 0.01 already gives about 0.72. A difference of
// -1 would give 0 and is held at 0.01.
float reExposeTarget(float previewLuminance, float pictureLuminance)
{
    const float d = previewLuminance - pictureLuminance;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    const float s = sign * 0.5f * std::pow(std::fabs(d), 0.175f) + 0.5f;
    return std::clamp(s, 0.01f, 1.0f);
}

// For example "/a/img.cr2" with 5 frames and kind "Light" gives "img_plus_4_Light"; the reference
// itself is not counted. An empty reference falls back to myImage.
QString defaultMasterName(const QString& referenceFile, int frameCount, const QString& kindName,
                          const QString& myImage)
{
    QString path = referenceFile;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Cuts an extension only from the file name: in "/a.b/img" the dot belongs to the folder and
    // stays.
    if (dot > slash)
        path.truncate(dot);
    QString name;
    if (!path.isEmpty()) {
        name = path + QStringLiteral("_plus_%1").arg(frameCount - 1);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (name.isEmpty())
        name = myImage;
    return name + QStringLiteral("_") + kindName;
}

// Plain string order, so "img10" sorts before "img2". The list is cut after sorting, so the names
// decide which files drop out, not the order of selection.
QStringList stackOrder(QStringList files)
{
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles)
        files = files.mid(0, kMaxFiles);
    return files;
}

bool CStackAccumulator::allocate(int w, int h)
{
    // Old sums and sizes go first and the new size is stored last, so a failed call leaves an
    // empty accumulator that add and result refuse.
    m_sums.clear();
    m_w = m_h = m_count = 0;
    if (w <= 0 || h <= 0)
        return false;
    try {
        m_sums.assign(size_t(w) * size_t(h) * 3, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_w = w;
    m_h = h;
    return true;
}

// The picture must hold width x height x 3 values of the allocated size; nothing here can check
// that, so stackImages compares sizes beforehand.
void CStackAccumulator::add(const uint16_t* picture)
{
    if (m_sums.empty() || !picture)
        return;
    MP_StackAddImage(m_w, m_h, m_sums.data(), picture);
    ++m_count;
}

bool CStackAccumulator::result(std::vector<uint16_t>& picture) const
{
    if (m_sums.empty() || m_count <= 0)
        return false;
    try {
        picture.resize(m_sums.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const uint32_t n = uint32_t(m_count);
    // Whole-number division drops the fraction: 10 + 11 + 11 = 32 over 3 pictures gives 10. The
    // sums are not changed, so more pictures can be added afterwards.
    for (size_t i = 0; i < m_sums.size(); ++i)
        picture[i] = uint16_t(m_sums[i] / n);
    return true;
}

void stackImages(const SStackRequest& request, SStackResult& result)
{
    const int n = int(std::min<qsizetype>(request.files.size(), kMaxFiles));
    std::vector<uint8_t> referenceBitmap;
    bool referenceMade = false;
    // Remembers a failed allocation, so that it is not tried and reported again for each further
    // file.
    bool accumulatorFailed = false;
    auto say = [&](const QString& text, int severity) {
        if (request.message)
            request.message(text, severity);
    };
    for (int i = 0; i < n; ++i) {
        if (request.progress)
            request.progress(i, n);
        MP_UI_FreeTempBuffer();
        std::printf("\n");
        const double loadTicks = MP_GetTicks();
        FIBITMAP* bitmap = nullptr;
        float luminance = -1.0f;
        {
            // The job is read after Run but inside this block, while the pool that handed it out
            // still exists. The bitmap taken from it is unloaded further down.
            CAlignmentThreadPool pool(1);
            CAlignmentThread* job = pool.AddJob(eJOB_LOAD_BITMAP);
            job->m_strFile = request.files[i];
            pool.Run();
            bitmap = job->m_pLoadedBitmap;
            luminance = job->m_fLoadedLuminance;
        }
        // Without the documents' host (a tool run outside the program) the file is
        // read here, by the same loader.
        if (!bitmap && !Document::Host())
            bitmap = LoadImageToFiBitmap(request.files[i], &luminance);
        std::printf("%6.2f ms Load\n", MP_GetElapsedMs(loadTicks));
        std::fflush(stdout);
        std::unique_ptr<uint16_t[]> picture;
        if (bitmap) {
            // Must come before the size is read, since a quarter turn swaps width and height. The
            // old pointer may have been released, so the returned one replaces it.
            bitmap = applyExifOrientation(bitmap, request.autoRotate);
            const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
            // The first picture that loads sets the size and becomes the reference file;
            // unreadable files before it are passed over.
            if (result.stack.empty() && !accumulatorFailed) {
                if (!result.stack.allocate(w, h)) {
                    accumulatorFailed = true;
                    say(QCoreApplication::translate("HDRMainWindow", "Nicht genug Speicher für das Stacking-Ergebnisbild"), 2);
                } else {
                    result.referenceFile = request.files[i];
                }
            }
            // A picture of another size is left out without a message, though progress still
            // counts it.
            if (!result.stack.empty() && w == result.stack.width() && h == result.stack.height()) {
                picture.reset(new (std::nothrow) uint16_t[size_t(w) * size_t(h) * 3]);
                if (!picture) {
                    say(QCoreApplication::translate("HDRMainWindow", "Nicht genug Speicher für die Bildverrechnung"), 2);
                } else {
                    FiBitmapToRGB48(bitmap, reinterpret_cast<RGB48*>(picture.get()), true);
                    // A negative luminance means no preview was measured, so there is nothing to
                    // match. Otherwise the picture's own mean is compared with the preview's, and
                    // the kernel works in place on the same buffer.
                    if (luminance >= 0.0f) {
                        const float mean = MP_UI_GetAverageLuminance(float(w), float(h), picture.get());
                        auto params = std::make_unique<MP_Params>();
                        std::memset(params.get(), 0, sizeof(MP_Params));
                        params->p[0][0] = 0.5f;
                        params->p[1][0] = reExposeTarget(luminance, mean);
                        OpenCLManager::getInstance()->executeKernel("MP_calcPixelReExposePicture", w, h,
                                                                   picture.get(), picture.get(), 6, 6, params.get(),
                                                                   -1, 0.0f, 0.0f, true, true);
                    }
                    if (request.kind == eLightFrames) {
                        if (!referenceMade) {
                            // Set before the attempt, so a later frame does not become the
                            // reference if memory runs out: the first frame is added unaligned,
                            // and the others have to match that one.
                            referenceMade = true;
                            try {
                                referenceBitmap.assign(size_t(w) * size_t(h), 0);
                                std::vector<uint8_t> scratch(size_t(w) * size_t(h));
                                MP_CreateMTB(picture.get(), referenceBitmap.data(), w, h, nullptr, nullptr, nullptr);
                                MP_SmoothMTB(2, w, h, referenceBitmap.data(), scratch.data());
                            } catch (const std::bad_alloc&) {
                                // Without a reference the later light frames are added as they are.
                                referenceBitmap.clear();
                            }
                        } else if (!referenceBitmap.empty()) {
                            CAlignmentThreadPool pool(1);
                            CAlignmentThread* job = pool.AddJob(eJOB_ALIGN_SCROLL_ROTATE_ZOOM);
                            // Source and target are the same buffer, so the aligned frame replaces
                            // the loaded one before it is added.
                            job->m_pImage1 = reinterpret_cast<RGB48*>(picture.get());
                            job->m_pImage2 = reinterpret_cast<RGB48*>(picture.get());
                            job->m_iWidth = w;
                            job->m_iHeight = h;
                            job->m_pReferenceBitmap = referenceBitmap.data();
                            job->m_fSearch1 = request.precision;
                            job->m_fSearch2 = request.radius;
                            job->m_iGrid = 64;
                            job->m_fThreshold = 0.9f;
                            job->m_iAlignParam1 = 6;
                            job->m_iAlignParam2 = 1;
                            job->m_iRowExtra = 0;
                            pool.Run();
                        }
                    }
                }
            }
            FreeImage_Unload(bitmap);
        }
        // Still null when loading, the size check or the allocation failed; such files do not
        // enter the sum or the count.
        if (picture) {
            const double addTicks = MP_GetTicks();
            result.stack.add(picture.get());
            std::printf("Add to Stack: %d ms\n", int(MP_GetElapsedMs(addTicks)));
            std::fflush(stdout);
        }
        if (request.progress)
            request.progress(i + 1, n);
    }
}

} // namespace Stacking
