#pragma once

#include "expand/ExpansionContext.h"
#include "model/FramePacer.h"
#include "model/ObjectMethodContext.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"

#include <string>
#include <string_view>

namespace autorun {

class TForm1;

// The script engine's view of the player window, and the line expansion's view of the
// running program, and the objects' methods' view of the window. It owns the program's one
// ScriptEngine, which keeps `RunFlag`, `CurrentObjectName` and the variables for every run,
// nested or not. The screen, the pointer, the clock and the event loop are the toolkit's.
class PlayerScriptHost final : public ScriptHost, public ExpansionContext, public ObjectMethodContext {
public:
    explicit PlayerScriptHost(TForm1& window);

    ScriptEngine& engine() { return m_engine; }
    const ScriptEngine& engine() const { return m_engine; }

    // ---- ScriptHost ----
    TVirtualIniFile& menu() override;
    void menu_load(std::string_view name) override;
    void dat_load(std::string_view path) override;
    void ComponentSet(std::string_view name, std::string_view value) override;
    bool IsObjectName(std::string_view text) const override;
    void ComponentMethod(std::string_view line) override;
    void hideMainWindow() override;
    void showMainWindow() override;
    void repaintMainWindow() override;
    void requestQuit() override;
    void minimizeApplication() override;
    void processPendingEvents() override;
    Dialogs& dialogs() override;
    Shell& shell() override;
    SoundPlayer& clickPlayer() override;
    void stopMusic() override;
    void playMusic() override;

    // ---- ExpansionContext ----
    std::string currentDate() const override;
    std::string currentTime() const override;
    std::string currentObjectName() const override;
    int pointerX() const override;
    int pointerY() const override;
    int screenWidth() const override;
    int screenHeight() const override;
    int formMouseX() const override;
    int formMouseY() const override;
    std::string formValue(std::string_view key) const override;
    std::string programDir() const override;
    std::string windowsDir() const override;
    std::string tempDir() const override;
    std::string languageTag() const override;
    size_t componentCount() const override;
    std::string_view componentName(size_t index) const override;
    std::span<const std::string_view> componentSuffixes(size_t index) const override;
    std::string componentValue(size_t index, size_t suffixIndex) const override;
    uint64_t componentsGeneration() const override;
    const VariableView& variables() const override;
    bool directoryExists(std::string_view path) const override;
    bool fileExists(std::string_view path) const override;
    // The medium is the program folder; the check runs under the dialogs' progress window.
    bool verifyMedium(std::string_view message) const override;

    // ---- ObjectMethodContext (with currentDate, currentTime and programDir above) ----
    int windowOuterWidth() const override;
    int windowOuterHeight() const override;
    int32_t random(int32_t bound) override;
    void click(TLbSpeedButton& button) override;

private:
    TForm1& m_window;
    ScriptEngine m_engine { *this, *this };
    FramePacer m_framePacer;
};

}
