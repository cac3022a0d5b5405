#pragma once
// Objects that keep part of the project's state register here; the project writer
// and reader reach them all, in slot order, with one broadcast.

#include <QString>

class QSettings;

class IProject {
public:
    static constexpr int REGISTRY_SLOTS = 8;

    virtual ~IProject();
    // Writes the object's group into the open project file; side files go into dataFolder.
    virtual void SaveProject(QSettings* settings, const QString& dataFolder) = 0;
    // Reads the object's group back.
    virtual void LoadProject(QSettings* settings, const QString& dataFolder) = 0;

    static void SaveAll(QSettings* settings, const QString& dataFolder);
    static void LoadAll(QSettings* settings, const QString& dataFolder);
    // True while LoadAll runs.
    static bool s_bLoading;

    // Whether this object holds a registry slot.
    bool IsRegistered() const;

protected:
    // Registers the object in the first free slot; when all slots are taken it works
    // on without taking part in broadcasts. register = false keeps it out entirely.
    explicit IProject(bool registerObject = true);

private:
    static IProject* s_apRegistry[REGISTRY_SLOTS];
};
