#pragma once

#include "ini/TVirtualIniFile.h"
#include "model/ComponentRegistry.h"
#include "model/ControlStack.h"
#include "model/Creators.h"
#include "model/PictureLibrary.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "toolkit/MenuFont.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace autorun::test {

// A window with a name space and a menu, and the handlers recording what fired.
class ObjectFixture : public testing::Test, public ObjectEvents, public WindowEvents {
protected:
    ObjectFixture()
    {
        window.resize(400, 300);
        QPalette shades = window.palette();
        shades.setColor(QPalette::Window, QColor(10, 20, 30));
        window.setPalette(shades);
        windowFont.name = "Verdana";
        windowFont.size = 9;
    }

    void SpeedButton1Click(TLbSpeedButton&) override { fired.push_back("button"); }
    void Label1MouseUp(TLabel&) override { fired.push_back("label"); }
    void karMouseDown(TImage&) override { fired.push_back("picture"); }
    void Timer1Timer(TTimer&) override { fired.push_back("timer"); }

    void windowMouseMoved(int, int) override { }
    bool windowKeyTyped(char) override { return false; }
    bool windowKeyPressed(WindowKey) override { return false; }
    void windowControlFocused(ControlPeer&) override { }
    void windowClosing() override { }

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

    // The Qt widget that draws a control.
    static QWidget& widgetOf(const TControl& control) { return dynamic_cast<QWidget&>(control.peer()); }
    static QRect geometryOf(const TControl& control)
    {
        return { control.x(), control.y(), control.width(), control.height() };
    }

    QtToolkit toolkit;
    std::unique_ptr<WindowPeer> windowPeer { toolkit.createWindow(*this) };
    QtWindow& window { QtToolkit::windowOf(*windowPeer) };
    ControlStack stack;
    PictureLibrary pictures { toolkit };
    ComponentRegistry components { [this](std::function<void()> task) { toolkit.post(std::move(task)); } };
    TVirtualIniFile menu;
    std::string programDir { "./" };
    MenuFont windowFont;
    std::vector<std::string> fired;
};

}
