/*
 * Translates the menu path to a native one and passes both on.
 */
#include "core/BoundedRead.h"

#include "core/NativePath.h"

namespace autorun {

BoundedFile readFileBounded(std::string_view menuPath, size_t limit)
{
    return readNativeFileBounded(toNativePath(menuPath), limit, menuPath);
}

}
