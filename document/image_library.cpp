/*
 * Finds picture formats and formats tags as text, serialising the library's calls that use static
 * storage.
 */
#include "document/image_library.h"

#include <FreeImage.h>

std::mutex& ImageLibraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

int ImageFormatFromName(const QByteArray& path)
{
    const std::lock_guard<std::mutex> lock(ImageLibraryMutex());
    return FreeImage_GetFIFFromFilename(path.constData());
}

int ImageFileFormat(const QByteArray& path)
{
    // Reading the signature works on a handle of its own: no lock.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.constData(), 0);
    // ImageFormatFromName takes the mutex itself; holding it here too would deadlock, since
    // std::mutex is not recursive.
    return fif != FIF_UNKNOWN ? fif : ImageFormatFromName(path);
}

QByteArray ImageTagText(int model, FITAG* tag)
{
    const std::lock_guard<std::mutex> lock(ImageLibraryMutex());
    // Should the library return null, the result is an empty QByteArray.
    return QByteArray(FreeImage_TagToString(FREE_IMAGE_MDMODEL(model), tag, nullptr));
}
