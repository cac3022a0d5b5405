#pragma once
// Shared helpers of the preset browser tests: a private home folder and program
// folder (with its settings/ folder of factory presets), preset files written
// through the chain's own writer, the main window as the program builds it with a
// real photo loaded, and an answerer for the dialogs a command opens.

#include "app/document_host.h"
#include "app/main_window.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "app/presets_hookup.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/dialog_bases.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/presets/presets_host.h"
#include "gui/kit/exposure_label.h"
#include "tests/app/temp_home.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace PresetsTest {

// A chain entry of an operator of the built-in catalogue, as a pick in the
// post-processing dock adds it, with its first sliders set to the values given.
inline SPPOperator Entry(const char* kernel, std::initializer_list<float> sliders)
{
    static const CPPCatalogue catalogue = [] {
        CPPCatalogue c;
        c.loadBuiltIn();
        return c;
    }();
    const int index = catalogue.indexOfKernel(QLatin1String(kernel));
    EXPECT_GE(index, 0) << kernel;
    SPPOperator e = index >= 0 ? catalogue.newEntry(index) : SPPOperator();
    e.bActive = true;
    auto value = sliders.begin();
    for (SPPParameter& p : e.vParameters)
        if (p.eType == eSLIDER && value != sliders.end())
            p.pfValues[0] = *value++;
    return e;
}

inline QVector<SPPOperator> Sepia(float opacity)
{
    SPPOperator e = Entry("MP_calcPixelSepia", {});
    for (SPPParameter& p : e.vParameters)
        if (p.eType == eCOMBO)
            p.pfValues[1] = 100.0f * opacity;
    return {e};
}
inline QVector<SPPOperator> Greyscale() { return {Entry("MP_calcPixelGreyscale", {0.5f, 0.6f, 0.5f, 0.4f, 0.5f, 0.5f})}; }
// Darker edges (the catalogue's centre light), more with a larger amount.
inline QVector<SPPOperator> Vignette(float amount)
{
    return {Entry("MP_calcPixelCenterLight", {0.55f, 0.5f - 0.45f * amount})};
}

// Writes a preset file through the chain's own writer.
inline void WritePreset(const QString& path, const QString& category, const QString& name,
                        const QVector<SPPOperator>& entries, uint32_t timeStamp = 1000, const QString& tag = QString())
{
    CPostProcessing chain;
    chain.m_strCategory = category;
    chain.m_strDisplayName = name;
    chain.m_uiTimeStamp = timeStamp;
    chain.m_strSearchTag = tag;
    chain.m_vOperators = entries;
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(chain.SaveAs(path, false)) << path.toStdString();
}

// A private home folder and a program folder that is the working folder while the
// test runs, as start-up makes it.
class CPresetFolders {
public:
    CPresetFolders() : m_oldCurrent(QDir::currentPath())
    {
        QDir().mkpath(settings());
        QDir().mkpath(m_home.userFolder());
        QDir::setCurrent(m_program.path());
    }
    ~CPresetFolders() { QDir::setCurrent(m_oldCurrent); }
    QString settings() const { return m_program.path() + QStringLiteral("/settings/"); }
    QString user() const { return m_home.userFolder(); }
    QString factory(const QString& name) const { return settings() + QStringLiteral("tavrinpp_v2_") + name + ".ini"; }
    QString userFile(int number) const { return user() + QString::asprintf("tavrinpp_vu_%06d.ini", number); }

private:
    CTempHome m_home;
    QTemporaryDir m_program;
    QString m_oldCurrent;
};

// The engine and the program's hooks as start-up installs them.
class CProgramEnvironment {
public:
    CProgramEnvironment()
    {
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        Document::InstallEngineServices();
        App::InstallImagePreview();
        App::InstallDocumentHost();
        App::InstallMessageInterpreter();
        App::InstallPresetWindows();
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    ~CProgramEnvironment()
    {
        App::RemoveDocumentHost();
        App::WindowSeams() = App::SWindowSeams();
        PresetsHost() = SPresetsHost();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
    }
};

// A JPEG of a real photo (PNG sample converted).
inline QString WritePhoto(const QString& path, const char* photo = "chelsea.png", int scale = 1)
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo).constData(), 0);
    if (!source)
        return QString();
    FIBITMAP* b = FreeImage_ConvertTo24Bits(source);
    FreeImage_Unload(source);
    if (scale > 1) {
        FIBITMAP* big = FreeImage_Rescale(b, int(FreeImage_GetWidth(b)) * scale, int(FreeImage_GetHeight(b)) * scale,
                                          FILTER_BILINEAR);
        FreeImage_Unload(b);
        b = big;
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 95);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

inline HDRPresetsDockWidget* DockOf(const HDRMainWindow& window)
{
    return qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget);
}

// Answers the modal dialogs a command opens: the file dialogs (with the names and
// folder given), the name query (with the text given, or cancelled), the question
// box and the report box. Records the texts it saw.
class CDialogAnswers : public QObject {
public:
    CDialogAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    QString folder;           // file dialogs: the folder to go to
    QString fileNames;        // typed into the name field; empty cancels
    QString inputText;        // the name query's text; null keeps the offered one
    bool acceptInput = true;
    bool yes = true;
    int fileDialogs = 0, inputs = 0, boxes = 0;
    QString offeredInput, lastBoxText;
    std::function<bool(QWidget*)> other; // any other modal window; true when it answered

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
            ++boxes;
            lastBoxText = box->text();
            (yes && box->yesButton() ? box->yesButton() : box->noButton())->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++fileDialogs;
            if (fileNames.isEmpty()) {
                dialog->reject();
                return;
            }
            if (!folder.isEmpty())
                dialog->setDirectory(folder);
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(fileNames);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            ++inputs;
            offeredInput = input->textValue();
            if (!acceptInput) {
                input->reject();
                return;
            }
            if (!inputText.isNull())
                input->setTextValue(inputText);
            input->accept();
        } else if (other) {
            other(modal);
        }
    }
    QTimer m_timer;
};

// Pixel-exact comparison of two pictures.
inline bool SamePicture(const RGB48* a, const RGB48* b, size_t pixels)
{
    return std::memcmp(a, b, pixels * sizeof(RGB48)) == 0;
}

} // namespace PresetsTest
