#pragma once
// Averaging a sequence of equally sized frames of one kind (astronomical light, dark
// or flat frames) into one master frame. Light frames are aligned to the first one
// before they are added. Only one frame is held at a time besides the 32-bit sums,
// so the memory does not grow with the number of frames.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct FIBITMAP;

namespace Stacking {

constexpr int kMaxFiles = 30000;

enum EFrameKind { eDarkFrames = 1, eFlatFrames = 2, eLightFrames = 3 };

// The RAW development window's slider position v (0..1) as the alignment uses it.
float alignSliderValue(float v);
// The re-exposure target s for a preview luminance L and the picture's mean A.
float reExposeTarget(float previewLuminance, float pictureLuminance);
// "<reference base>_plus_<frames - 1>" after the last "/" (backslashes read as "/"),
// myImage when that is empty, then "_" + kindName.
QString defaultMasterName(const QString& referenceFile, int frameCount, const QString& kindName,
                          const QString& myImage);
// The files in plain string order, at most kMaxFiles.
QStringList stackOrder(QStringList files);

// The 32-bit sums of a stack; every added frame must have its size.
class CStackAccumulator {
public:
    bool allocate(int w, int h);
    int width() const { return m_w; }
    int height() const { return m_h; }
    int frameCount() const { return m_count; }
    bool empty() const { return m_sums.empty(); }
    void add(const uint16_t* picture);
    // Each channel: the sum divided by the frame count (truncating).
    bool result(std::vector<uint16_t>& picture) const;
    const uint32_t* sums() const { return m_sums.data(); }

private:
    std::vector<uint32_t> m_sums;
    int m_w = 0, m_h = 0, m_count = 0;
};

struct SStackRequest {
    QStringList files;           // already sorted and limited
    EFrameKind kind = eDarkFrames;
    float precision = 0.5f;      // mapped "Genauigkeit"
    float radius = 0.5f;         // mapped "Suchradius"
    bool autoRotate = false;     // the options' EXIF rotation
    // Progress of file i of n (fraction i / n) with the title's counter.
    std::function<void(int i, int n)> progress;
    // Log lines of the progress window (severity 2: error).
    std::function<void(const QString& text, int severity)> message;
};

struct SStackResult {
    CStackAccumulator stack;
    QString referenceFile;       // the first file that loaded
};

// Loads, re-exposes (files with a preview luminance), aligns (light frames) and adds
// every file; files that do not load or have another size are left out.
void stackImages(const SStackRequest& request, SStackResult& result);

} // namespace Stacking
