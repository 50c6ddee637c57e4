#pragma once

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "ini/TVirtualIniFile.h"
#include "model/TForm1.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TMediaPlayer.h"
#include "model/TShape.h"
#include "model/TTimer.h"
#include "platform/Recording.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "script/ScriptEngine.h"
#include "script/ScriptObserver.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace autorun::test {

// A player window over menus held in memory: "unpacking" writes the named menu (or nothing)
// to a scratch file in a temporary folder, which is also the start-up directory and the
// current directory of the test. Boxes, shell calls and sounds are recorded. The sections
// that run are recorded in `scripts` and handed to `onScript` as each run begins, unless
// `useEngine` is set (the window's engine then runs with the observer a test gives it).
class PlayerFixture : public testing::Test {
protected:
    // Hears the window's engine begin each run; the menus of these tests hold no lines.
    class RunRecorder final : public ScriptObserver {
    public:
        explicit RunRecorder(PlayerFixture& fixture) : m_fixture(fixture) { }
        void runStarted(std::string_view section) override
        {
            const std::string name(section);
            m_fixture.scripts.push_back(name);
            if (m_fixture.onScript)
                m_fixture.onScript(name);
        }
        void lineRead(std::string_view, size_t, std::string_view, LineRun) noexcept override { }
        void lineExpanded(std::string_view) noexcept override { }
        void lineFailed(std::string_view, size_t) noexcept override { }

    private:
        PlayerFixture& m_fixture;
    };

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        directory = folder.path().toStdString();
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(directory);
    }

    void TearDown() override
    {
        form.reset();
        std::filesystem::current_path(previousDirectory);
    }

    PlayerEnvironment environment()
    {
        PlayerEnvironment result;
        result.executablePath = directory + "/autorun";
        result.currentDirectory = directory;
        result.scratchFile = directory + "/tovik_menu.$$$";
        result.applicationTitle = "autorun";
        result.unpackMenu = [this, scratch = result.scratchFile](TStreamDirector&, std::string_view name) {
            unpacked.emplace_back(name);
            std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
            if (const auto found = menus.find(std::string(name)); found != menus.end())
                out << found->second;
        };
        result.hasMenu = [this](std::string_view name) {
            return std::any_of(menus.begin(), menus.end(),
                [name](const auto& menu) { return equalsIgnoreCaseAnsi(menu.first, name); });
        };
        result.userLanguages = userLanguages;
        result.createDialogs = [this](const std::string&) {
            auto recording = std::make_unique<platform::RecordingDialogs>();
            dialogs = recording.get();
            return recording;
        };
        result.createShell = [this] {
            auto recording = std::make_unique<platform::RecordingShell>();
            shell = recording.get();
            return recording;
        };
        result.createSoundPlayer = [this]() -> std::unique_ptr<SoundPlayer> {
            auto player = makeSoundPlayer ? makeSoundPlayer() : std::make_unique<platform::RecordingSoundPlayer>();
            players.push_back(static_cast<platform::RecordingSoundPlayer*>(player.get()));
            return player;
        };
        result.prepareClickSounds = [this] {
            ++clickSoundPreparations;
            return std::make_shared<int>(0);
        };
        result.quitApplication = [this] { ++quitRequests; };
        return result;
    }

    // Creates the window and runs its start-up with the menus given so far.
    TForm1& start()
    {
        form = std::make_unique<TForm1>(toolkit, environment());
        if (!useEngine)
            form->engine().setObserver(&recorder);
        form->FormCreate();
        return *form;
    }

    // start(), then shows the window and waits until it is on screen.
    TForm1& startShown()
    {
        TForm1& window = start();
        widget().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget()));
        return window;
    }

    // The Qt window that shows the form.
    QtWindow& widget() { return QtToolkit::windowOf(form->window()); }
    // The Qt widget that draws a control.
    static QWidget& widgetOf(const TControl& control) { return dynamic_cast<QWidget&>(control.peer()); }
    // The Qt widget of the control of that name.
    QWidget* widgetNamed(std::string_view name)
    {
        auto* control = dynamic_cast<TControl*>(form->components().find(name));
        return control ? &widgetOf(*control) : nullptr;
    }

    void writeFile(const std::string& name, std::string_view bytes = "x")
    {
        std::ofstream(directory + "/" + name, std::ios::binary) << bytes;
    }

    template<class T>
    T* object(std::string_view name)
    {
        return dynamic_cast<T*>(form->components().find(name));
    }

    // The texts of the script's message boxes (not the error reports), in order.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs->shown)
            if (!shown.errorReport)
                texts.push_back(shown.text);
        return texts;
    }

    std::vector<std::string> errorReports() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs->shown)
            if (shown.errorReport)
                texts.push_back(shown.text);
        return texts;
    }

    // The players are created when they first open a file; before that they recorded nothing.
    platform::RecordingSoundPlayer& recorded(TMediaPlayer& component)
    {
        auto* player = dynamic_cast<platform::RecordingSoundPlayer*>(component.loadedPlayer());
        return player ? *player : nothingPlayed;
    }
    platform::RecordingSoundPlayer& clickPlayer() { return recorded(form->clickPlayerComponent()); }
    platform::RecordingSoundPlayer& musicPlayer() { return recorded(form->musicPlayerComponent()); }

    QtToolkit toolkit;
    QTemporaryDir folder;
    std::string directory;
    std::filesystem::path previousDirectory;
    std::map<std::string, std::string> menus;
    std::vector<std::string> userLanguages; // the environment's, most wanted first
    std::vector<std::string> unpacked;
    std::vector<std::string> scripts;
    std::function<void(const std::string&)> onScript;
    RunRecorder recorder { *this };
    std::function<std::unique_ptr<SoundPlayer>()> makeSoundPlayer;
    bool useEngine { false };
    platform::RecordingDialogs* dialogs { nullptr };
    platform::RecordingShell* shell { nullptr };
    std::vector<platform::RecordingSoundPlayer*> players;
    int quitRequests { 0 };
    int clickSoundPreparations { 0 };
    platform::RecordingSoundPlayer nothingPlayed;
    std::unique_ptr<TForm1> form;
};

}
