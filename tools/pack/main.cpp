/*
 * Turns one command line into one run of the packer: the arguments are parsed, the menu code page
 * is set for the whole process, and a switch hands the options to the command for the chosen mode.
 * Modes that pack, lay out, image or run menus call checkForUse first, so an exception there stops
 * them before their main step. Exit status is 2 for a usage error, 1 for a caught exception or
 * failed standard output, and 0 otherwise.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "MenuCheck.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"
#include "core/Exception.h"

#include <iostream>

using namespace autorun;
using namespace autorun::pack;

namespace {

// File errors carry their paths as menu text (Windows-1251); the terminal wants UTF-8.
std::string forTerminal(const std::string& message)
{
    // Plain ASCII passes unchanged; a lone Windows-1251 byte such as 0xCF before an ASCII letter
    // is not valid UTF-8, so that message is converted.
    return isValidUtf8(message) ? message : cp1251ToUtf8(message);
}

}

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.usageError.empty()) {
        std::cerr << "autorun-pack: " << parsed.usageError << " (see autorun-pack --help)\n";
        return 2;
    }
    const Options& options = parsed.options;
    // Every menu text of the run, read, checked or written, is in the one page.
    autorun::setMenuCodePage(*autorun::ansiCodePage(options.codePage));
    try {
        switch (options.mode) {
        case Mode::Help:
            std::cout << helpText();
            break;
        case Mode::Pack: {
            // Warnings are kept until the packing is done, so reportChecked runs only if nothing
            // threw; with checkOnly it still runs, but nothing is packed.
            const auto warnings = checkForUse(options, std::cerr);
            if (!options.checkOnly)
                packMenus(options, std::cerr);
            reportChecked(options, warnings, std::cout, std::cerr);
            break;
        }
        case Mode::List:
            listMenus(options, std::cout);
            break;
        case Mode::Extract:
            extractMenus(options, std::cerr);
            break;
        case Mode::Media: {
            const auto warnings = checkForUse(options, std::cerr);
            if (!options.checkOnly) {
                layOutMedia(options, std::cout, std::cerr);
                writeMediumManifest(options.mediaFolder, options, std::cout);
            }
            reportChecked(options, warnings, std::cout, std::cerr);
            break;
        }
        case Mode::Iso: {
            const auto warnings = checkForUse(options, std::cerr);
            makeDiscImage(options, std::cout, std::cerr);
            reportChecked(options, warnings, std::cout, std::cerr);
            break;
        }
        case Mode::Verify:
            verifyMedium(options, std::cout);
            break;
        case Mode::Run:
            printWarnings(checkForUse(options, std::cerr), std::cerr);
            std::cout.flush();
            runMenus(options);
        }
    } catch (const Exception& error) {
        std::cerr << "autorun-pack: " << forTerminal(error.message()) << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "autorun-pack: " << error.what() << '\n';
        return 1;
    }
    std::cout.flush();
    // Stream writes set a failure state instead of throwing by default, so a full disk behind
    // redirected output shows up only here, after the flush.
    return std::cout ? 0 : 1;
}
