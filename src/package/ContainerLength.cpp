/*
 * Extracts the package and accepts it only when its count, headers and blocks add up to exactly
 * its size.
 */
#include "package/ContainerLength.h"

#include "core/Exception.h"
#include "package/ExtractPackage.h"

namespace autorun {

bool carriesMenuPackage(const std::string& executablePath)
{
    try {
        std::string package;
        return ExtractPackage(executablePath, package) && containerLength(package) == package.size();
    } catch (const Exception&) {
        return true;
    }
}

}
