#pragma once
// Calls into docks and tool windows that the main window knows only as widgets made
// by the seams: a method is called when the widget has it, and otherwise nothing
// happens, as for a window that is not part of the program.

#include <QMetaMethod>
#include <QObject>
#include <QWidget>

class HDRImagePreview;

namespace App {

inline int methodIndex(const QObject* target, const char* signature)
{
    if (!target)
        return -1;
    return target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
}

inline bool hasMethod(const QObject* target, const char* signature) { return methodIndex(target, signature) >= 0; }

// Calls target's method of that signature with the arguments; false when it has none.
template <typename... Args>
bool callMethod(QObject* target, const char* signature, Args&&... args)
{
    const int index = methodIndex(target, signature);
    if (index < 0)
        return false;
    return target->metaObject()->method(index).invoke(target, Qt::DirectConnection, std::forward<Args>(args)...);
}

HDRImagePreview* previewOf(QWidget* widget);

// The progress-window title and the translations of the context of progress titles.
QString progressTitle(const char* text);

} // namespace App
