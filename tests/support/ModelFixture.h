#pragma once

#include "ini/TVirtualIniFile.h"
#include "model/ComponentRegistry.h"
#include "model/ControlStack.h"
#include "model/Creators.h"
#include "model/PictureLibrary.h"
#include "toolkit/MenuFont.h"
#include "toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace autorun::test {

// Which of the window's own events the handlers record besides the objects'.
enum class WindowEventRecord { None, All };

// The handlers of a window and its objects, recording what fired: "button", "label",
// "picture" and "timer" for the objects; "move X,Y", "key C" and "closing" for the window
// when asked to.
class RecordedEvents : public ObjectEvents, public WindowEvents {
public:
    explicit RecordedEvents(WindowEventRecord window) : m_window(window) { }

    void SpeedButton1Click(TLbSpeedButton&) override { fired.push_back("button"); }
    void Label1MouseUp(TLabel&) override { fired.push_back("label"); }
    void karMouseDown(TImage&) override { fired.push_back("picture"); }
    void Timer1Timer(TTimer&) override { fired.push_back("timer"); }

    void windowMouseMoved(int x, int y) override
    {
        if (m_window == WindowEventRecord::All)
            fired.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    // A recording window takes every key; one that does not record takes none.
    bool windowKeyTyped(char key) override
    {
        if (m_window != WindowEventRecord::All)
            return false;
        fired.push_back(std::string("key ") + key);
        return true;
    }
    // Like the typed keys: a recording window takes every key and notes each focus change.
    bool windowKeyPressed(WindowKey key) override
    {
        if (m_window != WindowEventRecord::All)
            return false;
        fired.push_back("window key " + std::to_string(static_cast<int>(key)));
        return true;
    }
    void windowControlFocused(ControlPeer&) override
    {
        if (m_window == WindowEventRecord::All)
            fired.push_back("focused");
    }
    void windowClosing() override
    {
        if (m_window == WindowEventRecord::All)
            fired.push_back("closing");
    }

    std::vector<std::string> fired;

private:
    WindowEventRecord m_window;
};

// A menu window of a toolkit with a name space and a menu, whose objects are made by the
// model's creators; the same for the stand-in toolkit and for both players' toolkits, so
// a case reads alike on each.
template<class ToolkitType>
class ModelFixture : public testing::Test, public RecordedEvents {
protected:
    explicit ModelFixture(WindowEventRecord window = WindowEventRecord::None) : RecordedEvents(window) { }

    void load(std::string_view text) { menu.LoadFromText(text); }
    ControlSite site() { return ControlSite { toolkit, *windowPeer, stack, pictures }; }
    CreatorContext context() { return CreatorContext { site(), components, menu, programDir, *this, windowFont }; }

    template<class T>
    T& object(std::string_view name)
    {
        Component* found = components.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *dynamic_cast<T*>(found);
    }

    ToolkitType toolkit;
    std::unique_ptr<WindowPeer> windowPeer { toolkit.createWindow(*this) };
    ControlStack stack;
    PictureLibrary pictures { toolkit };
    ComponentRegistry components { [this](std::function<void()> task) { toolkit.post(std::move(task)); } };
    TVirtualIniFile menu;
    std::string programDir { "./" };
    MenuFont windowFont;
};

}
