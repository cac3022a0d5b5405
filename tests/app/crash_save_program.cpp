// A program built like the real one that meets an exception in an event handler:
// the application's last-resort handler saves the recovery project and ends the
// program. Started by the project tests with a private home folder and a photo.

#include "app/document_host.h"
#include "app/hdr_application.h"
#include "app/main_window.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "app/program_state.h"
#include "app/timeline_hookup.h"
#include "document/engine_services.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "platform/process_threads.h"

#include <FreeImage.h>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

class CThrowingHandler : public QObject {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("a fault in an event handler");
        return QObject::event(event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
    HDRApplication application(argc, argv, QStringLiteral("tk-crash-save-test"));
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("/nonexistent/", 4);
    Document::InstallEngineServices();
    App::InstallImagePreview();
    App::InstallTimelineDock();
    App::InstallDocumentHost();
    App::InstallMessageInterpreter();
    MP_UI_SetRawDevelopment(0);
    HDRApplication::fatalErrorPresenter() = [](const QString& text) {
        std::printf("FATAL: %s\n", text.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    int code = 0;
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        if (argc > 1)
            window.loadImage(QString::fromLocal8Bit(argv[1]), true);
        std::printf("LOADED %d\n", window.m_pExposureSeries ? 1 : 0);
        std::fflush(stdout);
        CThrowingHandler handler;
        QTimer::singleShot(0, [&handler] { QCoreApplication::postEvent(&handler, new QEvent(QEvent::User)); });
        code = application.exec();
    }
    App::RemoveDocumentHost();
    MP_UI_Exit();
    return code;
}
