/*
 * Fakes that write down the calls they receive, in order, in public members that can be read
 * afterwards. The dialog fake also runs an optional callback in the middle of a call, while the
 * sound fake keeps a current file name that its open and play entries copy.
 */
#pragma once

#include "toolkit/Dialogs.h"
#include "toolkit/Shell.h"
#include "toolkit/SoundPlayer.h"

#include <functional>
#include <string>
#include <vector>

// Stand-ins for tests: they record what the engine asked for instead of blocking on a box or
// launching a program.
namespace autorun::platform {

class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        MessageKind kind;
        std::string text;
        bool errorReport { false };
    };

    void showMessage(MessageKind kind, std::string_view text) override
    {
        // The entry is stored before the callback runs, so onShow already finds this box at the
        // back of the list, and a box shown from inside it lands after this one.
        shown.push_back({ kind, std::string(text), false });
        // Calling an empty std::function throws, so an unset callback is skipped.
        if (onShow)
            onShow();
    }
    void showErrorReport(std::string_view text) override
    {
        shown.push_back({ MessageKind::Error, std::string(text), true });
        if (onShow)
            onShow();
    }

    std::vector<Shown> shown;
    // Runs while the "box" is open, e.g. to let timers tick inside it.
    std::function<void()> onShow;
};

class RecordingShell : public Shell {
public:
    struct Call {
        std::string target;
        std::string parameters;
        bool run { false };
    };

    void open(std::string_view target) override { calls.push_back({ std::string(target), {}, false }); }
    void run(std::string_view program, std::string_view parameters) override
    {
        calls.push_back({ std::string(program), std::string(parameters), true });
    }

    std::vector<Call> calls;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    void setFileName(std::string_view fileName) override { m_fileName = fileName; }
    const std::string& fileName() const override { return m_fileName; }
    // The parameter hides the field of the same name, hence this->.
    void setAutoRewind(bool autoRewind) override { this->autoRewind = autoRewind; }
    void setLooping(bool looping) override { this->looping = looping; }
    // Copies the name as it is now; a later setFileName leaves earlier entries unchanged.
    void open() override { opened.push_back(m_fileName); }
    void play() override { played.push_back(m_fileName); }
    void stop() override { ++stops; }

    bool autoRewind { false };
    bool looping { false };
    std::vector<std::string> opened;
    std::vector<std::string> played;
    int stops { 0 };

private:
    std::string m_fileName;
};

}
