/*
 * Runs the installers of the separate libraries in one fixed sequence and, at shut-down, takes
 * back those that have a matching removal here.
 */
#include "app/program_seams.h"

#include "app/addons_hookup.h"
#include "app/batch_hookup.h"
#include "app/chain_hookup.h"
#include "app/document_host.h"
#include "app/exports_hookup.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "app/startup.h"
#include "app/presets_hookup.h"
#include "app/timeline_hookup.h"
#include "app/tools_hookup.h"
#include "app/workflow_hookup.h"
#include "chain/chain_host.h"
#include "document/engine_services.h"

namespace App {

void InstallProgramSeams()
{
    Document::InstallEngineServices();
    InstallImageLibraryMessages();
    InstallDocumentHost();
    InstallChainHost();
    InstallImagePreview();
    InstallMessageInterpreter();
    InstallPostProcessingDock();
    InstallSettingsWindows();
    InstallRawModule();
    InstallWorkflowDocks();
    InstallPresetWindows();
    InstallTimelineDock();
    InstallToolWindows();
    InstallAddons();
    InstallExports();
    InstallBatchWindow();
    InstallPreferenceWindows();
}

// Exports, chain host and document host go in the reverse of the order in which they were
// installed.
void RemoveProgramSeams()
{
    RemoveExports();
    RemoveChainHost();
    RemoveDocumentHost();
    // The dock was created for the main window, so chain processing must not keep a pointer to it
    // once that window is gone.
    Chain::SetPostProcessingDock(nullptr);
}

} // namespace App
