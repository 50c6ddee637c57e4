/*
 * Turns native paths into menu text for error messages, the numeric form going through the textual
 * one, and reads whole files through the bounded reader without a limit.
 */
#include "package/NativeFile.h"

#include "core/Exception.h"
#include "core/NativePath.h"

namespace autorun {

void raiseFileError(const char* pattern, const std::string& nativePath, const std::string& reason)
{
    raise(pattern, { fromNativePath(nativePath), reason });
}

void raiseFileError(const char* pattern, const std::string& nativePath, int error)
{
    raiseFileError(pattern, nativePath, systemReason(error));
}

std::string readNativeFile(const std::string& nativePath)
{
    return std::move(readNativeFileBounded(nativePath, NoLimit, fromNativePath(nativePath)).bytes);
}

}
