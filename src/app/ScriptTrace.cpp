/*
 * Turns script events into text lines on a stream: lines as read, lines after expansion, errors
 * with the places they passed through, and warnings. lineRead remembers its place for the
 * lineExpanded that follows it, and lineFailed gathers places until errorReported joins them into
 * one line and empties the list. With ErrorsOnly the first two write nothing. The callbacks
 * swallow their own exceptions, so tracing cannot end a script.
 */
#include "app/ScriptTrace.h"

#include "core/Cp1251.h"

#include <ostream>

namespace autorun {

ScriptTrace::ScriptTrace(std::ostream& out, std::function<std::string()> menuName, TraceLines lines)
    : m_out(out), m_menuName(std::move(menuName)), m_lines(lines)
{
}

std::string ScriptTrace::place(std::string_view section, size_t number) const
{
    std::string text = m_menuName ? m_menuName() : std::string();
    text.append(" [").append(section).append("] run").append(std::to_string(number));
    return text;
}

void ScriptTrace::write(const std::string& line) noexcept
{
    try {
        m_out << cp1251ToUtf8(line) << '\n';
        // Flushed line by line, so what was traced is not left in the buffer if the program ends
        // abruptly.
        m_out.flush();
    } catch (...) {
        // A trace that cannot be written must not end the script it watches.
    }
}

void ScriptTrace::lineRead(std::string_view section, size_t number, std::string_view line, LineRun run) noexcept
{
    if (m_lines != TraceLines::All)
        return;
    try {
        m_lastRead = place(section, number);
        write("trace: " + m_lastRead + (run == LineRun::Skipped ? " skipped: " : ": ") + std::string(line));
    } catch (...) {
    }
}

void ScriptTrace::lineExpanded(std::string_view line) noexcept
{
    if (m_lines != TraceLines::All)
        return;
    try {
        write("trace: " + m_lastRead + " => " + std::string(line));
    } catch (...) {
    }
}

void ScriptTrace::lineFailed(std::string_view section, size_t number) noexcept
{
    try {
        m_failedAt.push_back(place(section, number));
    } catch (...) {
    }
}

void ScriptTrace::errorReported(std::string_view text, std::string_view applyingSection) noexcept
{
    try {
        std::string line = "error: ";
        if (m_failedAt.empty()) {
            line += m_menuName ? m_menuName() : std::string();
            if (!applyingSection.empty())
                line.append(" [").append(applyingSection).append("]");
        } else {
            line += m_failedAt.front();
            if (!applyingSection.empty())
                line.append(" building [").append(applyingSection).append("]");
            // Three gathered places a, b and c read `a (from b, from c)`; a single place gets no
            // bracket.
            for (size_t i = 1; i < m_failedAt.size(); ++i)
                line.append(i == 1 ? " (from " : ", from ").append(m_failedAt[i]);
            if (m_failedAt.size() > 1)
                line += ')';
        }
        line.append(": ").append(text);
        // Emptied once used, so that the next error does not carry these places.
        m_failedAt.clear();
        write(line);
    } catch (...) {
    }
}

void ScriptTrace::warning(std::string_view text) noexcept
{
    try {
        write("warning: " + std::string(text));
    } catch (...) {
    }
}

}
