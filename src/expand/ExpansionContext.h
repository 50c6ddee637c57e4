#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace autorun {

// The script variables as the expansion sees them: names and values in creation order.
// `generation` changes whenever a variable is created, deleted or renamed (not when only a
// value changes), so an index over the names can be kept until it changes.
class VariableView {
public:
    virtual ~VariableView() = default;
    virtual size_t count() const = 0;
    virtual std::string_view name(size_t index) const = 0;
    virtual std::string_view value(size_t index) const = 0;
    virtual uint64_t generation() const = 0;
};

// What the line expansion reads of the running program. All texts are menu bytes.
class ExpansionContext {
public:
    virtual ~ExpansionContext() = default;

    virtual std::string currentDate() const = 0; // the system's short date format
    virtual std::string currentTime() const = 0; // the system's long time format
    virtual std::string currentObjectName() const = 0;
    virtual int pointerX() const = 0; // on the screen
    virtual int pointerY() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual int formMouseX() const = 0;
    virtual int formMouseY() const = 0;
    // The window's read-out of that key ("form.x", "form.caption", ...), as its property table
    // gives it.
    virtual std::string formValue(std::string_view key) const = 0;
    virtual std::string programDir() const = 0;
    virtual std::string windowsDir() const = 0;
    virtual std::string tempDir() const = 0;
    // The tag of the language the menus play in ("de", "pt-BR"); empty where none is known.
    virtual std::string languageTag() const { return {}; }

    // The window's components in component order. A component that takes part in the
    // read-outs has its kind's suffixes, in the kind's order; any other component (media
    // players, the container, the prototype speed button) has none.
    virtual size_t componentCount() const = 0;
    virtual std::string_view componentName(size_t index) const = 0;
    virtual std::span<const std::string_view> componentSuffixes(size_t index) const = 0;
    virtual std::string componentValue(size_t index, size_t suffixIndex) const = 0;
    // Changes whenever a component is created, freed or renamed.
    virtual uint64_t componentsGeneration() const = 0;

    virtual const VariableView& variables() const = 0;

    virtual bool directoryExists(std::string_view path) const = 0;
    virtual bool fileExists(std::string_view path) const = 0; // a directory is no file
    // verify_medium("MESSAGE"): whether every file of the medium is as its manifest says;
    // when not, and MESSAGE is not empty, a box shows MESSAGE and the damaged files. Where
    // no medium can be checked, it is not whole.
    virtual bool verifyMedium(std::string_view /*message*/) const { return false; }
};

}
