#include "script/CommandInterpreter.h"

#include "core/Replace.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Shell.h"
#include "toolkit/SoundPlayer.h"
#include "script/Conditions.h"
#include "script/FileCommands.h"
#include "script/FileNameRules.h"
#include "script/LineArguments.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"
#include "script/ScriptObserver.h"
#include "script/VariableCommands.h"

#include <array>
#include <string>

namespace autorun {

namespace {


struct Line {
    ScriptEngine& engine;
    ScriptHost& host;
    std::string text;    // the expanded line the tests look at
    std::string written; // the line before expansion, for the commands that need the name
};

enum class Next {
    Done,     // the line has been handled
    Continue, // go on testing with the next step
};

enum class Match { Equals, BeginsWith, Custom };

struct Step {
    Match match;
    std::string_view word;
    bool (*test)(const Line&); // for Match::Custom
    Next (*action)(Line&);
};

bool matches(const Step& step, const Line& line)
{
    switch (step.match) {
    case Match::Equals:
        return line.text == step.word;
    case Match::BeginsWith:
        return line.text.starts_with(step.word);
    case Match::Custom:
        return step.test(line);
    }
    return false;
}

// An argument whose `("` has no matching `")` runs nothing.
template<typename Use>
Next withArgument(const Line& line, Use use)
{
    if (const auto argument = quotedArgument(line.text))
        use(*argument);
    return Next::Done;
}

template<typename Use>
Next withPair(const Line& line, Use use)
{
    return withArgument(line, [&](std::string_view argument) {
        const ArgumentPair pair = argumentPair(argument);
        use(pair.first, pair.second);
    });
}

Next showMessage(const Line& line, size_t prefixLength, MessageKind kind)
{
    line.host.dialogs().showMessage(kind, fixedFrame(line.text, prefixLength));
    return Next::Done;
}

bool opensFile(const Line& line)
{
    return line.text.starts_with("http") || (mayNameFile(line.text) && FileExists(line.text));
}

Next openFile(Line& line)
{
    // The existence test resolved a relative path against the directory current before the
    // change, so that is the file the shell gets.
    const std::string target = startsWith(line.text, "http") ? line.text : absoluteMenuPath(line.text);
    changeDirectory(folderPart(line.text));
    line.host.shell().open(target);
    return Next::Done;
}

bool isCondition(const Line& line)
{
    return startsWith(line.text, "if");
}

Next condition(Line& line)
{
    const std::string expanded = line.engine.constant(line.text);
    const std::string_view text = conditionText(expanded);
    if (const auto parts = splitCondition(text)) {
        const bool result = CompareValues(parts->left, parts->right, parts->op);
        line.engine.setRunFlag(result);
        if (ScriptObserver* observer = line.engine.observer())
            observer->conditionTested(result);
        return Next::Done;
    }
    // Without a comparison the rest runs as a line of its own, from the next step on.
    line.text = std::string(text);
    line.written = line.text;
    return Next::Continue;
}

bool isArrayDeclaration(const Line& line)
{
    const std::string_view text = line.text;
    return text.find('[') != std::string_view::npos && text.find(']') != std::string_view::npos
        && text.find("..") != std::string_view::npos && startsWith(text, "array ");
}

bool isAssignment(const Line& line)
{
    return line.text.find('=') != std::string::npos;
}

bool isObjectMethod(const Line& line)
{
    return line.host.IsObjectName(line.text);
}

constexpr std::string_view varDeletePrefix = "var_delete(\"";

Next deleteNamedVariable(Line& line)
{
    // The expansion has put the variable's value in place of its name; the name as written
    // is what the deletion needs.
    const std::string_view source = startsWith(line.written, varDeletePrefix) ? line.written : line.text;
    deleteVariable(fixedFrame(source, varDeletePrefix.size()), line.engine.variables());
    return Next::Done;
}

// copy_file keeps the file it copied, cut_file removes it.
enum class Original { Kept, Removed };

Next copyCommand(Line& line, Original original)
{
    const bool removeSource = original == Original::Removed;
    return withPair(line, [&](std::string_view source, std::string_view destination) {
        if (!FileExists(source))
            return;
        // Moving a file onto itself must not delete it; onto another spelling of its name, on
        // a medium that ignores letter case, it only takes that spelling.
        if (removeSource && isSameFile(source, destination)) {
            renameFile(source, destination);
            return;
        }
        FileCopy(source, destination, [&] { line.host.processPendingEvents(); });
        // The source goes only once its copy is complete under its new name, and never when
        // that name turned out to be its own.
        if (removeSource && !isSameFile(source, destination))
            deleteFile(source);
    });
}

constexpr std::string_view messageWord = "message(\"";
constexpr std::string_view messageInfoWord = "message_info(\"";
constexpr std::string_view messageErrorWord = "message_error(\"";
constexpr std::string_view messageWarningWord = "message_warning(\"";

constexpr std::array steps {
    Step { Match::Equals, "form.hide", nullptr, [](Line& l) { l.host.hideMainWindow(); return Next::Done; } },
    Step { Match::Equals, "form.show", nullptr, [](Line& l) { l.host.showMainWindow(); return Next::Done; } },
    // A line that names an existing file opens it, whatever else it looks like.
    Step { Match::Custom, {}, opensFile, openFile },
    Step { Match::BeginsWith, "execute(\"", nullptr,
        [](Line& l) { return withArgument(l, [&](std::string_view a) { l.host.shell().open(a); }); } },
    Step { Match::BeginsWith, "script(\"", nullptr,
        [](Line& l) {
            return withArgument(l, [&](std::string_view a) { l.engine.ScriptDoing(l.engine.FindObjectSection(a)); });
        } },
    Step { Match::BeginsWith, "load(\"", nullptr,
        [](Line& l) {
            return withArgument(l, [&](std::string_view a) {
                if (FileExists(a))
                    l.host.dat_load(a);
            });
        } },
    Step { Match::BeginsWith, "load_menu(\"", nullptr,
        [](Line& l) { return withArgument(l, [&](std::string_view a) { l.host.menu_load(a); }); } },
    Step { Match::Custom, {}, isCondition, condition },
    Step { Match::BeginsWith, "execute_with(\"", nullptr,
        [](Line& l) {
            return withPair(l, [&](std::string_view file, std::string_view parameters) { l.host.shell().run(file, parameters); });
        } },
    // A line that passes the test ends here even when the declaration is malformed.
    Step { Match::Custom, {}, isArrayDeclaration,
        [](Line& l) { declareArray(l.text, l.engine.variables()); return Next::Done; } },
    // Before every later command, so any of them holding "=" is an assignment.
    Step { Match::Custom, {}, isAssignment,
        [](Line& l) { assignLine(l.text, l.engine.variables(), l.host); return Next::Done; } },
    Step { Match::BeginsWith, varDeletePrefix, nullptr, deleteNamedVariable },
    Step { Match::Custom, {}, isObjectMethod, [](Line& l) { l.host.ComponentMethod(l.text); return Next::Done; } },
    Step { Match::BeginsWith, "create_dir(\"", nullptr,
        [](Line& l) { return withArgument(l, [](std::string_view a) { createDirectory(a); }); } },
    Step { Match::BeginsWith, "delete_dir(\"", nullptr,
        [](Line& l) { return withArgument(l, [](std::string_view a) { removeDirectory(a); }); } },
    Step { Match::BeginsWith, "rename_file(\"", nullptr,
        [](Line& l) {
            return withPair(l, [](std::string_view from, std::string_view to) {
                if (FileExists(from))
                    renameFile(from, to);
            });
        } },
    Step { Match::BeginsWith, "copy_file(\"", nullptr, [](Line& l) { return copyCommand(l, Original::Kept); } },
    Step { Match::BeginsWith, "cut_file(\"", nullptr, [](Line& l) { return copyCommand(l, Original::Removed); } },
    Step { Match::BeginsWith, "delete_file(\"", nullptr,
        [](Line& l) {
            return withArgument(l, [](std::string_view a) {
                if (FileExists(a))
                    deleteFile(a);
            });
        } },
    Step { Match::BeginsWith, "beep(\"", nullptr,
        [](Line& l) {
            return withArgument(l, [&](std::string_view a) {
                SoundPlayer& player = l.host.clickPlayer();
                player.setFileName(a);
                player.open();
                player.play();
            });
        } },
    // The program ends only when control is back in the event loop, so the rest of
    // the line's tests (and the rest of the run) still go on.
    Step { Match::Equals, "close", nullptr, [](Line& l) { l.host.requestQuit(); return Next::Continue; } },
    Step { Match::Equals, "hide", nullptr, [](Line& l) { l.host.minimizeApplication(); return Next::Continue; } },
    Step { Match::BeginsWith, messageWord, nullptr,
        [](Line& l) { return showMessage(l, messageWord.size(), MessageKind::Plain); } },
    Step { Match::BeginsWith, messageInfoWord, nullptr,
        [](Line& l) { return showMessage(l, messageInfoWord.size(), MessageKind::Information); } },
    Step { Match::BeginsWith, messageErrorWord, nullptr,
        [](Line& l) { return showMessage(l, messageErrorWord.size(), MessageKind::Error); } },
    Step { Match::BeginsWith, messageWarningWord, nullptr,
        [](Line& l) {
            l.text = l.engine.constant(l.text);
            return showMessage(l, messageWarningWord.size(), MessageKind::Warning);
        } },
    // An empty target opens the current directory in the file manager.
    Step { Match::Equals, "open_prog_dir", nullptr, [](Line& l) { l.host.shell().open(""); return Next::Continue; } },
    // Not a command of the Windows menus: last, so a line that any command above takes (a
    // file of that name, an assignment, an object of that name) keeps its meaning.
    Step { Match::Equals, "music_stop", nullptr, [](Line& l) { l.host.stopMusic(); return Next::Done; } },
    Step { Match::Equals, "music_play", nullptr, [](Line& l) { l.host.playMusic(); return Next::Done; } },
};

}

void interpretLine(ScriptEngine& engine, std::string_view line)
{
    if (!engine.RunFlag())
        return;
    ScriptHost& host = engine.host();
    Line current { engine, host, engine.constant(line), std::string(line) };
    if (ScriptObserver* observer = engine.observer())
        observer->lineExpanded(current.text);
    for (const Step& step : steps) {
        if (matches(step, current) && step.action(current) == Next::Done)
            break;
    }
    // Every executed line ends with a repaint, so a script loop that moves objects is seen
    // moving; the window limits the painting to one per display frame.
    host.repaintMainWindow();
}

std::vector<CommandWord> commandWords()
{
    std::vector<CommandWord> words;
    bool afterAssignment = false;
    for (const Step& step : steps) {
        afterAssignment = afterAssignment || (step.match == Match::Custom && step.test == isAssignment);
        if (step.match != Match::Custom)
            words.push_back({ step.word, step.match == Match::Equals, afterAssignment });
    }
    return words;
}

}
