#pragma once

#include "toolkit/Shell.h"
#include "platform/ShellAction.h"

namespace autorun::platform {

// The shell's open and run on a Linux desktop: addresses, documents and folders go to the
// desktop's handlers (xdg-open), native programs start detached without a shell.
class XdgShell final : public Shell {
public:
    void open(std::string_view target) override;
    void run(std::string_view program, std::string_view parameters) override;
};

// Carries out a decided action; failures are ignored.
void perform(const ShellAction& action);

}
