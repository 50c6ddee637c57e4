#pragma once

#include <cstddef>
#include <string_view>

namespace autorun {

// Whether a line read by the runner is acted on or passed over while `RunFlag` is false.
enum class LineRun {
    Runs,
    Skipped,
};

// Watches the script engine at work, for the player's trace. The engine calls it only when
// one is attached, so a player without a trace pays one pointer test per line. Texts are
// menu bytes (Windows-1251). No call but runStarted may raise.
class ScriptObserver {
public:
    virtual ~ScriptObserver() = default;

    // A run of the section begins, before its first line is read (also for a section that
    // has none). The one call that may raise: what it raises ends the run there, as an error
    // of its first line would.
    virtual void runStarted(std::string_view /*section*/) { }

    // A line as read from the store, before anything is done with it: end markers, jumps
    // and skipped lines included.
    virtual void lineRead(std::string_view section, size_t number, std::string_view line, LineRun run) noexcept = 0;
    // The line last read, as the interpreter tests it after the expansion.
    virtual void lineExpanded(std::string_view line) noexcept = 0;
    // A line raised an error that ends its run: called for the failing line, then for the
    // line of each run around it as the error travels out.
    virtual void lineFailed(std::string_view section, size_t number) noexcept = 0;
    // The condition of the line last read came out true or false.
    virtual void conditionTested(bool /*result*/) noexcept { }
};

}
