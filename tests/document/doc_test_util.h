/*
 * Linking any test that includes this header registers a global environment, so the engine and
 * FreeImage are up before the first test runs. A test then puts a TestHost on its stack to answer
 * the calls document code makes to its host, and reads the counters and flags it leaves. A
 * MessageRecorder holds a progress scope open for its own lifetime and collects the messages that
 * arrive in it. Both must outlive the work under test, because their destructors remove the host
 * and finish the scope.
 */
#pragma once
// Shared helpers of the document tests: the engine started once, a host double, a
// recorder of progress messages and small picture files written by FreeImage.

#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QDir>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

class DocumentEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init("./textures/", 8);
    }
    void TearDown() override { MP_UI_Exit(); }
};
// An inline variable is one object for the whole program, so the environment is registered once
// however many test files include this. GoogleTest owns the pointer and deletes it.
inline ::testing::Environment* const g_documentEnvironment =
    ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);

// The main window's part as the tests set it.
class TestHost : public Document::IHost {
public:
    // The destructor sets null, not the host that was there before, so two of these must not
    // overlap in one test.
    TestHost() { Document::SetHost(this); }
    ~TestHost() override { Document::SetHost(nullptr); }
    bool isPreviewMode() const override { return previewMode; }
    bool isLuminanceAuto() const override { return luminanceAuto; }
    bool isGammaView() const override { return false; }
    void applyLuminanceWeights() override { ++luminanceWeightsApplied; }
    bool isExifRotationOn() const override { return exifRotation; }
    // The bitmap goes back as it came, so the caller keeps working with the one it passed in.
    FIBITMAP* rotateByExifOrientation(FIBITMAP* bitmap) override
    {
        ++rotations;
        return bitmap;
    }
    QPixmap makePixmap(const QImage& image) override { return QPixmap::fromImage(image); }
    // The luminance is written even though no bitmap is returned, so the caller's variable is not
    // left unset.
    FIBITMAP* loadImageToFiBitmap(const QString&, float* luminance) override
    {
        *luminance = -1.0f;
        return nullptr;
    }
    void saveBufferAsJpeg(const QString&, const RGB48*, int, int, int) override {}
    void setPreviewMode(bool on) override
    {
        previewMode = on;
        previewFlags.push_back(on);
    }
    bool isRealtimeMode() const override { return realtime; }
    void markProjectChanged() override { ++projectChanges; }
    QSize previewAreaSize() const override { return area; }
    QString importApplication() const override { return importApp; }
    void addStatistic(const char* key, double value) override { statistics[key] = value; }

    bool previewMode = false;
    bool realtime = false;
    std::vector<bool> previewFlags;
    int projectChanges = 0;
    QSize area;
    QString importApp;
    std::map<std::string, double> statistics;
    bool exifRotation = false;
    bool luminanceAuto = false;
    // Atomic so that rotations counted from several threads at once are not lost.
    std::atomic<int> rotations{0};
    int luminanceWeightsApplied = 0;
};

// Opens a progress scope and keeps every message posted to it, from any thread.
class MessageRecorder : public QObject {
public:
    MessageRecorder() : m_scope(1, 100000)
    {
        connect(&m_scope, &HDRProgressThread::sendMessage, this,
                [this](SMessage m, f32) {
                    if (m.strText.isEmpty())
                        return;
                    // The direct connection runs this lambda in the posting thread, so the list
                    // needs the lock.
                    QMutexLocker lock(&m_mutex);
                    m_messages.push_back(m);
                },
                Qt::DirectConnection);
    }
    ~MessageRecorder() override
    {
        // An error line makes the end of the scope wait for Continue.
        QTimer timer;
        // The timer repeats because the wait starts at some point inside finish(), where a single
        // early click could be missed.
        QObject::connect(&timer, &QTimer::timeout, &m_scope, &HDRProgressThread::continueClicked);
        timer.start(5);
        m_scope.finish();
    }
    std::vector<SMessage> messages()
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // Works on the copy from messages(), which takes the lock itself. Holding the non-recursive
    // mutex here would deadlock.
    std::vector<SMessage> withSeverity(int severity)
    {
        std::vector<SMessage> out;
        for (const SMessage& m : messages())
            if (m.iSeverity == severity)
                out.push_back(m);
        return out;
    }
    bool contains(const QString& text)
    {
        for (const SMessage& m : messages())
            if (m.strText == text)
                return true;
        return false;
    }

private:
    HDRProgressThread m_scope;
    QMutex m_mutex;
    std::vector<SMessage> m_messages;
};

// A 24-bit bitmap whose pixel (x, y) (top-down) has the given colour function.
template <typename F>
FIBITMAP* MakeBitmap24(int w, int h, F colour)
{
    // The caller owns the bitmap and frees it with FreeImage_Unload.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const RGB48 c = colour(x, y); // high bytes are taken
            row[3 * x + FI_RGBA_RED] = BYTE(c.r >> 8);
            row[3 * x + FI_RGBA_GREEN] = BYTE(c.g >> 8);
            row[3 * x + FI_RGBA_BLUE] = BYTE(c.b >> 8);
        }
    }
    return b;
}

inline FIBITMAP* MakeGrey24(int w, int h, int level)
{
    // Level 128 becomes 0x8000, and the shift by 8 in MakeBitmap24 gives 128 again. Levels run
    // from 0 to 255.
    const uint16_t v = uint16_t(level << 8);
    return MakeBitmap24(w, h, [v](int, int) { return RGB48{v, v, v}; });
}
