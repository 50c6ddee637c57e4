#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace autorun {

// The one error type of the engine. Its message is shown to the user as it stands, in the
// error box of the entry point that began the failing run.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) { }

    const std::string& message() const { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Replaces each "%s" of a message pattern, left to right, with the next argument.
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// Throws an Exception whose message is `pattern` with its "%s" filled in.
[[noreturn]] void raise(std::string_view pattern, std::initializer_list<std::string_view> arguments = {});

}
