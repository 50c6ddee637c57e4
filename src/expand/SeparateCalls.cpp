#include "expand/SeparateCalls.h"

#include "core/Exception.h"
#include "expand/LineReplace.h"

#include <span>
#include <unordered_map>

namespace autorun {

namespace {

// Whether the result just put in at `before` forms an opener that begins in the output,
// together with the characters before it or with the text that follows in the line.
bool formsOpener(std::string_view out, size_t before, std::string_view following, std::string_view opener)
{
    const size_t reach = opener.size() - 1;
    const size_t from = before >= reach ? before - reach : 0;
    std::string window(out.substr(from));
    const size_t ownEnd = window.size();
    window += following.substr(0, reach);
    const size_t found = window.find(opener);
    return found != std::string::npos && found < ownEnd;
}

void checkGrowth(size_t length, size_t copies, std::string_view text, std::string_view value)
{
    if (value.size() <= text.size())
        return;
    const size_t growth = value.size() - text.size();
    if (length > maximumExpandedLength || copies > (maximumExpandedLength - length) / growth)
        raise("Out of memory");
}

// Per call text: how many copies the line holds, and the result once it is resolved.
struct Call {
    size_t copies { 0 };
    bool resolved { false };
    std::string result;
};

using Calls = std::unordered_map<std::string_view, Call>;

std::string_view textOf(std::string_view text, const CallSpan& span)
{
    return text.substr(span.start, span.end - span.start);
}

Calls countCopies(std::string_view text, const std::vector<CallSpan>& spans)
{
    Calls calls;
    calls.reserve(spans.size());
    for (const CallSpan& span : spans) {
        if (span.resolvable)
            ++calls[textOf(text, span)].copies;
    }
    return calls;
}

// The rest of the line from `cursor` as the round that made the last result leaves it:
// every later copy of a resolved call replaced, the rest as written.
void putRest(std::string& out, std::string_view text, size_t cursor, std::span<const CallSpan> later, const Calls& calls)
{
    for (const CallSpan& next : later) {
        if (!next.resolvable)
            continue;
        const Call& known = calls.find(textOf(text, next))->second;
        if (!known.resolved)
            continue;
        out.append(text.substr(cursor, next.start - cursor));
        out += known.result;
        cursor = next.end;
    }
    out.append(text.substr(cursor));
}

}

bool expandSeparateCalls(std::string& line, const std::vector<CallSpan>& spans, std::string_view opener,
    const std::function<std::string(std::string_view callText)>& result, size_t& resolved)
{
    const std::string original = std::move(line);
    const std::string_view text(original);
    Calls calls = countCopies(text, spans);

    std::string out;
    out.reserve(original.size());
    size_t length = original.size(); // of the line the step by rounds holds at this point
    size_t cursor = 0;
    bool stopped = false;
    for (size_t index = 0; index < spans.size(); ++index) {
        const CallSpan& span = spans[index];
        out.append(text.substr(cursor, span.start - cursor));
        cursor = span.start;
        if (!span.resolvable) {
            stopped = true; // its text stays, as everything after it but the copies of resolved calls
            continue;
        }
        const std::string_view call = textOf(text, span);
        Call& entry = calls.find(call)->second;
        if (entry.resolved) {
            out += entry.result;
            cursor = span.end;
            continue;
        }
        if (stopped)
            continue;
        std::string value = result(call);
        ++resolved;
        checkGrowth(length, entry.copies, call, value);
        length = length - entry.copies * call.size() + entry.copies * value.size();
        const size_t before = out.size();
        out += value;
        cursor = span.end;
        entry.result = std::move(value);
        entry.resolved = true;
        if (!opener.empty() && formsOpener(out, before, text.substr(cursor), opener)) {
            putRest(out, text, cursor, std::span(spans).subspan(index + 1), calls);
            line = std::move(out);
            return false;
        }
    }
    out.append(text.substr(cursor));
    line = std::move(out);
    return true;
}

}
