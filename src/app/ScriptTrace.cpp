/*
 * Turns the events of a running menu script into lines of text on a stream. Reading a script line
 * fixes its place and whether the filter shows it; the expansion and condition events reuse both,
 * so the read must come first. Places of failed lines gather until an error is reported, which
 * joins them into one line and empties the list. The event methods swallow exceptions, so that a
 * trace which fails does not stop the script.
 */
#include "app/ScriptTrace.h"

#include "core/Cp1251.h"

#include <ostream>

namespace autorun {

// The stream is kept by reference, so it must outlive the trace.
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

// Converts the whole line from the menu code page, so callers pass menu bytes; text already in
// UTF-8 would be converted twice.
void ScriptTrace::write(const std::string& line) noexcept
{
    try {
        m_out << cp1251ToUtf8(line) << '\n';
        // Flushed line by line, so that the last lines are out even when the player ends abruptly.
        m_out.flush();
    } catch (...) {
        // A trace that cannot be written must not end the script it watches.
    }
}

namespace {

// "*" any run of characters, "?" one, letters in any case.
bool matches(std::string_view pattern, std::string_view text)
{
    // Walks both texts once and remembers only the latest star. For "*_2" on "a_1_2" the star
    // first takes "a"; "_" fits but "1" fails against "2", so the star grows to "a_1" and the rest
    // fits.
    size_t p = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || equalsIgnoreCaseAnsi(pattern.substr(p, 1), text.substr(t, 1)))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            // Lets the latest star take one more character and tries the pattern after it again
            // from there.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up: only stars may be left in the pattern, since they can stand for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A fast timer writes the same lines again and again: after this many different lines the
// memory of what was written starts afresh.
constexpr size_t mostRememberedLines = 4096;

}

void ScriptTrace::filter(std::vector<std::string> patterns, std::function<std::string(std::string_view)> objectName)
{
    m_patterns = std::move(patterns);
    m_objectName = std::move(objectName);
}

// One pattern that fits one of the three names is enough. A name whose function is not set counts
// as empty text.
bool ScriptTrace::shown(std::string_view section) const
{
    if (m_patterns.empty())
        return true;
    const std::string object = m_objectName ? m_objectName(section) : std::string();
    const std::string menu = m_menuName ? m_menuName() : std::string();
    for (const std::string& pattern : m_patterns) {
        if (matches(pattern, object) || matches(pattern, section) || matches(pattern, menu))
            return true;
    }
    return false;
}

// Repeats are only counted; the next new line first writes the count. The lines A, B, A, B, C come
// out as A, B, "(2 lines seen before, left out)", C.
void ScriptTrace::writeTraced(const std::string& line) noexcept
{
    try {
        if (m_seen.contains(line)) {
            ++m_leftOut;
            return;
        }
        if (m_leftOut > 0) {
            write("trace: (" + std::to_string(m_leftOut) + " line" + (m_leftOut == 1 ? "" : "s")
                + " seen before, left out)");
            m_leftOut = 0;
            // Forgetting the old lines here lets them be written once more after the new one, so a
            // change in a loop is seen with the lines around it.
            m_seen.clear();
        }
        if (m_seen.size() >= mostRememberedLines)
            m_seen.clear();
        m_seen.insert(line);
        write(line);
    } catch (...) {
    }
}

void ScriptTrace::lineRead(std::string_view section, size_t number, std::string_view line, LineRun run) noexcept
{
    if (m_lines != TraceLines::All)
        return;
    try {
        m_lastRead = place(section, number);
        // Kept for the events that follow, which carry no section of their own to ask the filter
        // about.
        m_lastShown = shown(section);
        if (m_lastShown)
            writeTraced("trace: " + m_lastRead + (run == LineRun::Skipped ? " skipped: " : ": ") + std::string(line));
    } catch (...) {
    }
}

// Takes the place from the last lineRead, and stays silent when the filter left that line out.
void ScriptTrace::lineExpanded(std::string_view line) noexcept
{
    if (m_lines != TraceLines::All || !m_lastShown)
        return;
    try {
        writeTraced("trace: " + m_lastRead + " => " + std::string(line));
    } catch (...) {
    }
}

void ScriptTrace::conditionTested(bool result) noexcept
{
    if (m_lines != TraceLines::All || !m_lastShown)
        return;
    try {
        writeTraced("trace: " + m_lastRead + (result ? " is true" : " is false"));
    } catch (...) {
    }
}

// Does not look at m_lines or the filter: the places are needed for the error line in either mode.
void ScriptTrace::lineFailed(std::string_view section, size_t number) noexcept
{
    try {
        m_failedAt.push_back(place(section, number));
    } catch (...) {
    }
}

// The first place is where the error arose, the others are the runs around it. The places A, B, B,
// C give "error: A (from B 2 times, from C): text".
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
            // A script that runs itself fails through hundreds of runs of one line: each
            // run of equal places is named once, with its count.
            for (size_t i = 1; i < m_failedAt.size();) {
                size_t same = 1;
                while (i + same < m_failedAt.size() && m_failedAt[i + same] == m_failedAt[i])
                    ++same;
                line.append(i == 1 ? " (from " : ", from ").append(m_failedAt[i]);
                if (same > 1)
                    line.append(" ").append(std::to_string(same)).append(" times");
                i += same;
            }
            // More than one place means that the loop above opened the bracket.
            if (m_failedAt.size() > 1)
                line += ')';
        }
        line.append(": ").append(text);
        // Emptied for the next error, which would otherwise name these places as its own.
        m_failedAt.clear();
        write(line);
    } catch (...) {
    }
}

// Written in both modes, past the filter and the memory of repeats.
void ScriptTrace::warning(std::string_view text) noexcept
{
    try {
        write("warning: " + std::string(text));
    } catch (...) {
    }
}

}
