#include "model/MenuKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// The checker of autorun-pack warns about every key that model/MenuKeys.h does not list.
// The player reads its keys in the window's and the creators' code; these tests read that
// code and hold the table to it, so a key added to the player and not to the table (or the
// other way round) fails here instead of drawing false warnings.

namespace autorun {
namespace {

using menukeys::Value;

std::string source(const std::string& relative)
{
    std::ifstream file(std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a read tells of the value: ReadInteger and ReadBool convert, ReadString does not.
enum class Read { Integer, Boolean, String };

Read readOf(Value value)
{
    switch (value) {
    case Value::Integer: return Read::Integer;
    case Value::Boolean: return Read::Boolean;
    default: return Read::String;
    }
}

Read readOf(const std::string& call)
{
    return call == "ReadInteger" ? Read::Integer : call == "ReadBool" ? Read::Boolean : Read::String;
}

using KeyReads = std::set<std::pair<std::string, Read>>;

KeyReads tableReads(std::span<const menukeys::Key> keys)
{
    KeyReads reads;
    for (const menukeys::Key& key : keys)
        reads.emplace(std::string(key.name), readOf(key.value));
    return reads;
}

// Every `READ(SECTION, "key"` of the text, for a section argument matching `section`.
KeyReads sourceReads(const std::string& text, const std::string& section)
{
    KeyReads reads;
    const std::regex call("(ReadInteger|ReadBool|ReadString)\\(" + section + ", \"([A-Za-z_]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
        reads.emplace((*it)[2].str(), readOf((*it)[1].str()));
    return reads;
}

TEST(MenuKeys, MainKeysAreTheWindowsInItsOrder)
{
    const std::string window = source("src/model/TForm1.cpp");
    // The rows { "key", &TForm1::applyKey }, and each apply function's read.
    const std::regex row("\\{ \"([a-z_]+)\", &TForm1::(apply[A-Za-z]+) \\}");
    std::vector<std::pair<std::string, Read>> sourceKeys;
    for (auto it = std::sregex_iterator(window.begin(), window.end(), row); it != std::sregex_iterator(); ++it) {
        const std::regex body("TForm1::" + (*it)[2].str() + "\\(std::string_view key\\)[^]*?(ReadInteger|ReadBool|ReadString)\\(\"main\", key");
        std::smatch read;
        ASSERT_TRUE(std::regex_search(window, read, body)) << (*it)[2].str();
        sourceKeys.emplace_back((*it)[1].str(), readOf(read[1].str()));
    }
    std::vector<std::pair<std::string, Read>> tableKeys;
    for (const menukeys::Key& key : menukeys::mainKeys)
        tableKeys.emplace_back(std::string(key.name), readOf(key.value));
    EXPECT_FALSE(sourceKeys.empty());
    EXPECT_EQ(tableKeys, sourceKeys);
}

TEST(MenuKeys, KindsAndTheirKeysAreTheCreators)
{
    const std::string window = source("src/model/TForm1.cpp");
    const std::regex row("\\{ \"([a-z]+)\", ([a-z]+_create) \\}");
    std::map<std::string, std::string> creatorOfType;
    std::vector<std::string> sourceTypes;
    for (auto it = std::sregex_iterator(window.begin(), window.end(), row); it != std::sregex_iterator(); ++it) {
        sourceTypes.push_back((*it)[1].str());
        creatorOfType[(*it)[1].str()] = (*it)[2].str();
    }
    std::vector<std::string> tableTypes;
    for (const menukeys::Kind& kind : menukeys::kinds())
        tableTypes.emplace_back(kind.type);
    EXPECT_EQ(tableTypes, sourceTypes);

    std::map<std::string, std::string> creatorSources;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "src/model")) {
        const std::string text = source("src/model/" + entry.path().filename().string());
        for (const auto& [type, creator] : creatorOfType) {
            if (text.find("void " + creator + "(") != std::string::npos)
                creatorSources[type] += text;
        }
    }
    // A creator's reads include those of the model's files it includes (the font keys that
    // labels and buttons share).
    for (auto& [type, text] : creatorSources) {
        const std::regex include("#include \"model/([A-Za-z]+)\\.h\"");
        std::string included;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
            const std::string file = "src/model/" + (*it)[1].str() + ".cpp";
            if (std::filesystem::exists(std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / file))
                included += source(file);
        }
        text += included;
    }
    KeyReads options;
    for (const menukeys::Kind& kind : menukeys::kinds()) {
        SCOPED_TRACE(std::string(kind.type));
        const std::string& text = creatorSources[std::string(kind.type)];
        ASSERT_FALSE(text.empty());
        KeyReads reads = sourceReads(text, "section");
        reads.erase({ "name", Read::String }); // one of the keys of every object
        EXPECT_EQ(tableReads(kind.keys), reads);
        const KeyReads optionReads = sourceReads(text, "\"options\"");
        options.insert(optionReads.begin(), optionReads.end());
    }
    EXPECT_EQ(tableReads(menukeys::optionsKeys), options);
}

TEST(MenuKeys, EveryObjectsKeysAreReadForEveryObject)
{
    // The kind, by the window; the name, by every creator; the click sound, by the events.
    const KeyReads window = sourceReads(source("src/model/TForm1.cpp"), "(?:section|objectSection\\(k\\))");
    for (const menukeys::Key& key : menukeys::objectKeys) {
        if (key.name == "name")
            continue;
        EXPECT_TRUE(window.contains({ std::string(key.name), readOf(key.value) })) << key.name;
    }
}

std::string unquoted(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

// The top-level elements of the braces that open at `open`, trimmed: "{ ".x", get, set }"
// gives three texts. Comments are skipped, quoted text is kept whole.
std::vector<std::string> elementsOf(const std::string& text, size_t open)
{
    std::vector<std::string> elements;
    if (open >= text.size())
        return elements;
    int depth = 0;
    std::string element;
    auto flush = [&] {
        element.erase(0, element.find_first_not_of(" \n"));
        element.erase(element.find_last_not_of(" \n") + 1);
        if (!element.empty())
            elements.push_back(element);
        element.clear();
    };
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            continue;
        }
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            element += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '{' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ')' || c == ']') {
            if (depth-- == 0)
                break;
        } else if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        element += c;
    }
    flush();
    return elements;
}

// The elements of the table that follows `marker` ("Rows[] = {"): a row spelt out
// ("{ ... }") or a call of a shared row builder ("rows::x<TShape>()").
std::vector<std::string> tableElements(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    return at == std::string::npos ? std::vector<std::string>() : elementsOf(text, text.find('{', at));
}

// The name of a builder call ("x" of "rows::x<TShape>()") and its quoted argument, if any.
std::pair<std::string, std::string> builderCall(const std::string& element)
{
    static const std::regex call("^(?:[A-Za-z]+::)?([A-Za-z]+)<[^>]*>\\((\"[^\"]*\")?\\)$");
    std::smatch match;
    if (!std::regex_match(element, match, call))
        return {};
    return { match[1].str(), unquoted(match[2].str()) };
}

// What the shared builders of the model's headers give: a property row's suffix and whether
// it assigns (its setter takes the object as T&), a method row's name.
struct Builders {
    std::map<std::string, std::pair<std::string, bool>> properties;
    std::map<std::string, std::string> methods;
};

const Builders& builders()
{
    static const Builders found = [] {
        Builders result;
        const std::regex property("Property<T> ([A-Za-z]+)\\(\\)\\s*\\{\\s*return \\{ \"([^\"]+)\"([\\s\\S]*?)\n\\}");
        const std::regex method("Method<T> ([A-Za-z]+)\\(\\)\\s*\\{\\s*return \\{ \"([^\"]+)\"");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "src/model")) {
            if (entry.path().extension() != ".h")
                continue;
            const std::string text = source("src/model/" + entry.path().filename().string());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), property); it != std::sregex_iterator(); ++it)
                result.properties[(*it)[1].str()] = { (*it)[2].str(), (*it)[3].str().find("[](T& ") != std::string::npos };
            for (auto it = std::sregex_iterator(text.begin(), text.end(), method); it != std::sregex_iterator(); ++it)
                result.methods[(*it)[1].str()] = (*it)[2].str();
        }
        return result;
    }();
    return found;
}

// The assignable properties of a kind's table, in its order.
std::vector<std::string> assignableProperties(const std::string& text)
{
    std::vector<std::string> properties;
    for (const std::string& element : tableElements(text, "Rows[] = {")) {
        if (element.front() == '{') {
            // Assignable: a row whose third element (the setter) is there and not nullptr.
            const std::vector<std::string> row = elementsOf(element, 0);
            if (row.size() >= 3 && row[2] != "nullptr")
                properties.push_back(unquoted(row[0]));
            continue;
        }
        const auto [builder, argument] = builderCall(element);
        const auto found = builders().properties.find(builder);
        EXPECT_NE(found, builders().properties.end()) << element;
        if (found != builders().properties.end() && found->second.second)
            properties.push_back(found->second.first);
    }
    return properties;
}

std::vector<std::string> methodNames(const std::string& text)
{
    std::vector<std::string> methods;
    for (const std::string& element : tableElements(text, "Methods[] = {")) {
        if (element.front() == '{') {
            const std::vector<std::string> row = elementsOf(element, 0);
            if (!row.empty())
                methods.push_back(unquoted(row[0]));
            continue;
        }
        const auto [builder, argument] = builderCall(element);
        if (!argument.empty()) {
            methods.push_back(argument);
            continue;
        }
        const auto found = builders().methods.find(builder);
        EXPECT_NE(found, builders().methods.end()) << element;
        if (found != builders().methods.end())
            methods.push_back(found->second);
    }
    return methods;
}

TEST(MenuKeys, PropertiesAndMethodsAreTheComponents)
{
    const std::map<std::string, std::string> componentOfType = {
        { "label", "TLabel.cpp" }, { "button", "TLbSpeedButton.cpp" }, { "memo", "TRichEdit.cpp" },
        { "picture", "TImage.cpp" }, { "shape", "TShape.cpp" }, { "timer", "TTimer.cpp" },
    };
    for (const menukeys::Kind& kind : menukeys::kinds()) {
        SCOPED_TRACE(std::string(kind.type));
        const std::string text = source("src/model/" + componentOfType.at(std::string(kind.type)));
        const std::vector<std::string> properties = assignableProperties(text);
        const std::vector<std::string> methods = methodNames(text);
        EXPECT_FALSE(properties.empty());
        EXPECT_EQ(std::vector<std::string>(kind.properties.begin(), kind.properties.end()), properties);
        EXPECT_EQ(std::vector<std::string>(kind.methods.begin(), kind.methods.end()), methods);
    }
    // The freeing methods are the script host's own, for every kind.
    const std::string host = source("src/model/PlayerScriptHost.cpp");
    for (std::string_view method : menukeys::freeingMethods)
        EXPECT_NE(host.find("method == \"" + std::string(method) + "\""), std::string::npos) << method;
}

TEST(MenuKeys, FormPropertiesAreTheWindows)
{
    const std::string text = source("src/model/WindowProperties.cpp");
    const std::regex row("\\{ \"(form\\.[a-z.]+)\", ");
    std::vector<std::string> sourceNames;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        sourceNames.push_back((*it)[1].str());
    const std::vector<std::string> tableNames(std::begin(menukeys::formProperties()), std::end(menukeys::formProperties()));
    EXPECT_FALSE(sourceNames.empty());
    EXPECT_EQ(tableNames, sourceNames);
}

TEST(MenuKeys, ShapeWordsAreTheShapeCreators)
{
    const std::string text = source("src/model/ShapeCreator.cpp");
    const std::regex row("\\{ \"([a-z]+)\", TShape::Figure::");
    std::vector<std::string> sourceWords;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        sourceWords.push_back((*it)[1].str());
    const std::vector<std::string> tableWords(std::begin(menukeys::shapeWords), std::end(menukeys::shapeWords));
    EXPECT_FALSE(sourceWords.empty());
    EXPECT_EQ(tableWords, sourceWords);
}

}
}
