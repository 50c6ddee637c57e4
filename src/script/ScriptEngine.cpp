#include "script/ScriptEngine.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/Replace.h"
#include "ini/ObjectSections.h"
#include "ini/TVirtualIniFile.h"
#include "toolkit/Dialogs.h"
#include "script/CommandInterpreter.h"
#include "script/RunnerWords.h"
#include "script/ScriptHost.h"
#include "script/ScriptObserver.h"

#include <exception>
#include <optional>
#include <vector>

namespace autorun {

namespace {

// A key whose value is exactly this text counts as missing: reading with it as the default
// tells a missing key from an empty one.
constexpr std::string_view sentinel = "tovik1989.ini.ini.iniexe.man.6879";

std::string lineKey(size_t number)
{
    return "run" + std::to_string(number);
}

std::optional<std::string> readLine(ScriptHost& host, std::string_view section, size_t number)
{
    std::string text = host.menu().ReadString(section, lineKey(number), sentinel);
    if (text == sentinel)
        return std::nullopt;
    return text;
}

// Counts a run for as long as it is on the stack. The limit is tested before the increment: at
// depth 200 the constructor raises, its destructor never runs, and the count stays balanced.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (m_depth >= ScriptEngine::maxDepth)
            raise("Stack overflow");
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

// Tells the observer which line of a run an error that leaves the run came from.
class FailureWitness {
public:
    FailureWitness(ScriptObserver* observer, const std::string& section, const size_t& number)
        : m_observer(observer), m_section(section), m_number(number), m_uncaught(std::uncaught_exceptions())
    {
    }
    ~FailureWitness()
    {
        // Compared with the count at construction, not with zero, so a run started while another
        // exception is unwinding does not report that one as its own.
        if (m_observer && std::uncaught_exceptions() > m_uncaught)
            m_observer->lineFailed(m_section, m_number);
    }
    FailureWitness(const FailureWitness&) = delete;
    FailureWitness& operator=(const FailureWitness&) = delete;

private:
    ScriptObserver* m_observer;
    const std::string& m_section;
    const size_t& m_number;
    int m_uncaught;
};

bool isEndMarker(std::string_view text)
{
    return text == endMarkers[0] || text == endMarkers[1];
}

std::optional<size_t> findLabel(const std::vector<std::string>& lines, std::string_view target)
{
    // The whole stored line must equal the label, and the first of several equal labels wins.
    for (size_t index = 0; index < lines.size(); ++index) {
        if (equalsIgnoreCaseAnsi(lines[index], target))
            return index;
    }
    return std::nullopt;
}

}

void ScriptEngine::ScriptDoing(std::string_view section)
{
    const DepthGuard guard(m_depth);
    const std::string sectionName(section); // the caller's text may change while we run
    if (m_observer)
        m_observer->runStarted(sectionName);

    // The lines that run are those of the store as it stands, so a menu switch inside the
    // run goes on in the new menu; the labels are those of the lines collected here. While
    // the store has not changed, the collected lines are the ones it holds.
    std::vector<std::string> collected;
    for (size_t number = 1;; ++number) {
        auto text = readLine(m_host, sectionName, number);
        if (!text)
            break;
        collected.push_back(std::move(*text));
    }
    const uint64_t collectedGeneration = m_host.menu().generation();

    m_runFlag = true;
    size_t number = 1;
    const FailureWitness witness(m_observer, sectionName, number);
    std::string reread;
    for (;;) {
        std::string_view line;
        if (m_host.menu().generation() == collectedGeneration) {
            if (number > collected.size())
                return;
            line = collected[number - 1];
        } else {
            auto text = readLine(m_host, sectionName, number);
            if (!text)
                return;
            reread = std::move(*text);
            line = reread;
        }
        if (m_observer)
            m_observer->lineRead(sectionName, number, line, m_runFlag ? LineRun::Runs : LineRun::Skipped);
        if (isEndMarker(line)) {
            m_runFlag = true;
            ++number;
            continue;
        }
        if (!m_runFlag) {
            ++number;
            continue;
        }
        if (line == exitWord)
            return;
        if (startsWith(line, gotoWord)) {
            const std::string target = jumpTarget(line);
            const auto label = findLabel(collected, target);
            if (!label) {
                m_host.dialogs().showMessage(MessageKind::Error, "\"" + target + "\" - is not Integer");
                return;
            }
            number = *label + 1;
            continue;
        }
        script(line);
        ++number;
    }
}

void ScriptEngine::script(std::string_view line)
{
    interpretLine(*this, line);
}

std::string ScriptEngine::constant(std::string_view line)
{
    return m_expander.constant(m_context, line);
}

std::string ScriptEngine::FindObjectSection(std::string_view name) const
{
    const TVirtualIniFile& menu = m_host.menu();
    // Object numbers need not be consecutive, so the section name is built from the number found,
    // not from a loop counter. The first match is returned.
    for (const int32_t tag : objectSectionNumbers(menu, menu.ReadInteger("main", "obj_count", 0))) {
        std::string section = "obj_" + std::to_string(tag);
        if (menu.ReadString(section, "name", "") == name)
            return section;
    }
    return {};
}

}
