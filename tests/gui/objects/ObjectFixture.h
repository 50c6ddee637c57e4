/*
 * Supplies what the object creators need to run inside a test. A test loads menu text, hands
 * context() and a section number to a creator, then fetches the result by name with object(). The
 * fixture is its own event receiver, so a handler that is called leaves a word in fired.
 */
#pragma once

#include "ini/TVirtualIniFile.h"
#include "objects/ComponentRegistry.h"
#include "objects/Creators.h"
#include "objects/MenuFont.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace autorun::test {

// A window with a name space and a menu, and the handlers recording what fired.
class ObjectFixture : public testing::Test, public ObjectEvents {
protected:
    ObjectFixture()
    {
        window.resize(400, 300);
        QPalette shades = window.palette();
        shades.setColor(QPalette::Window, QColor(10, 20, 30));
        window.setPalette(shades);
        window.setAutoFillBackground(true);
        windowFont.name = "Verdana";
        windowFont.size = 9;
    }

    void SpeedButton1Click(TLbSpeedButton&) override { fired.push_back("button"); }
    void Label1MouseUp(TLabel&) override { fired.push_back("label"); }
    void karMouseDown(Component&) override { fired.push_back("picture"); }
    void Timer1Timer(TTimer&) override { fired.push_back("timer"); }

    void load(std::string_view text) { menu.LoadFromText(text); }
    CreatorContext context() { return CreatorContext { window, components, menu, programDir, *this, windowFont }; }

    // The name must be registered and T must be the component's real type, as a reference cannot
    // stand for nothing.
    template<class T>
    T& object(std::string_view name)
    {
        Component* found = components.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *dynamic_cast<T*>(found);
    }

    // Declared first and so destroyed last: widgets it still holds must not use the registry or
    // fired while being destroyed.
    QWidget window;
    ComponentRegistry components;
    TVirtualIniFile menu;
    std::string programDir { "./" };
    MenuFont windowFont;
    std::vector<std::string> fired;
};

}
