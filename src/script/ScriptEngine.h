#pragma once

#include "expand/LineExpander.h"
#include "script/VariableStore.h"

#include <string>
#include <string_view>

namespace autorun {

class ExpansionContext;
class ScriptHost;
class ScriptObserver;

// The script runner and interpreter with the state that nested runs share: `RunFlag`,
// `CurrentObjectName` and the variables. One engine lives as long as the main window.
class ScriptEngine {
public:
    // Runs nest through `script("...")`, the click method and events delivered inside a
    // waiting line; past this depth a run raises "Stack overflow" instead of running.
    static constexpr int maxDepth = 200;

    // The expansion reads the running program through `context`, which outlives the engine.
    ScriptEngine(ScriptHost& host, const ExpansionContext& context) : m_host(host), m_context(context) { }

    // Runs the numbered lines run1, run2, ... of the section of the current menu. Raises
    // whatever a line raises; the run and every run around it end there.
    void ScriptDoing(std::string_view section);

    // Executes one line: expands it and tests it against the commands in their fixed order.
    void script(std::string_view line);

    // The line expanded against the engine's expansion context: placeholders, read-outs,
    // variables and built-in calls replaced. Raises what the expansion raises.
    std::string constant(std::string_view line);

    // "obj_K" of the object section whose `name` key is exactly `name`, or empty.
    std::string FindObjectSection(std::string_view name) const;

    bool RunFlag() const { return m_runFlag; }
    void setRunFlag(bool runFlag) { m_runFlag = runFlag; }

    const std::string& CurrentObjectName() const { return m_currentObjectName; }
    void setCurrentObjectName(std::string_view name) { m_currentObjectName = name; }

    VariableStore& variables() { return m_variables; }
    const VariableStore& variables() const { return m_variables; }

    int depth() const { return m_depth; }
    ScriptHost& host() { return m_host; }

    // The trace's view of the runs; null (the default) for none. Not owned.
    void setObserver(ScriptObserver* observer) { m_observer = observer; }
    ScriptObserver* observer() const { return m_observer; }

private:
    ScriptHost& m_host;
    const ExpansionContext& m_context;
    bool m_runFlag { true };
    std::string m_currentObjectName;
    VariableStore m_variables;
    int m_depth { 0 };
    ScriptObserver* m_observer { nullptr };
    // Keeps its indexes of names from line to line, so it lives as long as the engine.
    LineExpander m_expander;
};

}
