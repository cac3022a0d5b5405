/*
 * Keeps a fixed table of object pointers, filled by constructors and cleared by destructors, and
 * walks it to save or load each object's part.
 */
#include "document/project_registry.h"

IProject* IProject::s_apRegistry[IProject::REGISTRY_SLOTS] = {};
bool IProject::s_bLoading = false;

IProject::IProject(bool registerObject)
{
    if (!registerObject)
        return;
    // A freed slot is reused: with 0 to 2 taken and 1 freed, the next object gets 1 and is called
    // before slot 2.
    for (IProject*& slot : s_apRegistry) {
        if (!slot) {
            slot = this;
            return;
        }
    }
}

IProject::~IProject()
{
    // An object that never got a slot matches nothing here.
    for (IProject*& slot : s_apRegistry) {
        if (slot == this) {
            slot = nullptr;
            return;
        }
    }
}

bool IProject::IsRegistered() const
{
    for (IProject* slot : s_apRegistry)
        if (slot == this)
            return true;
    return false;
}

void IProject::SaveAll(QSettings* settings, const QString& dataFolder)
{
    for (IProject* slot : s_apRegistry)
        if (slot)
            slot->SaveProject(settings, dataFolder);
}

void IProject::LoadAll(QSettings* settings, const QString& dataFolder)
{
    s_bLoading = true;
    for (IProject* slot : s_apRegistry)
        if (slot)
            slot->LoadProject(settings, dataFolder);
    s_bLoading = false;
}
