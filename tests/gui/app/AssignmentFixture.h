#pragma once

#include "PlayerFixture.h"

#include "app/PlayerScriptHost.h"
#include "objects/MemoComponent.h"
#include "objects/PictureComponent.h"
#include "script/ScriptEngine.h"

#include <QImage>

namespace autorun::test {

// A shown player window with one object of every kind (two buttons, two memos, two
// pictures), whose script lines run through the window's own engine as an entry point, so a
// line's error lands in the (recorded) error box.
class AssignmentFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
        QImage photo(20, 10, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(QString::fromStdString(directory + "/photo.jpg"), "JPEG"));
        menus["menu1"] = "[main]\nobj_count=10\nw=400\nh=300\n"
                         "[obj_1]\ntype=picture\nname=picture_1\nw=40\nh=30\nfile_name=photo.jpg\nrun1=message(\"picture\")\n"
                         "[obj_2]\ntype=label\nname=label_1\nx=5\ny=5\ncaption=Hello\n"
                         "[obj_3]\ntype=button\nname=button_1\nx=10\ny=50\nw=80\nh=24\ncaption=One\n"
                         "run1=message(\"one\")\n"
                         "[obj_4]\ntype=button\nname=button_2\nx=10\ny=80\nw=80\nh=24\ncaption=Two\n"
                         "run1=message(\"two\")\n"
                         "[obj_5]\ntype=shape\nname=shape_1\nx=200\ny=10\nw=30\nh=30\n"
                         "[obj_6]\ntype=memo\nname=memo_1\nx=100\ny=100\nw=120\nh=60\n"
                         "[obj_7]\ntype=memo\nname=memo_2\nx=100\ny=170\nw=120\nh=60\n"
                         "[obj_8]\ntype=timer\nname=timer_1\ninterval=1000\nenabled=0\n"
                         "[obj_9]\ntype=picture\nname=picture_2\nx=300\nw=20\nh=20\n"
                         "[obj_10]\ntype=button\nname=button_3\nx=10\ny=110\nw=80\nh=24\n";
    }

    // Runs one script line as an event would; returns the error it raised, or empty.
    std::string run(std::string_view line)
    {
        const size_t before = errorReports().size();
        form->runEntryPoint([&] { form->engine().script(line); });
        const std::vector<std::string> errors = errorReports();
        return errors.size() > before ? errors.back() : std::string();
    }

    // What the expansion reads for a property ("label_1.x"); a key at the line's start would
    // be kept as an assignment's target.
    std::string readOut(std::string_view key)
    {
        return form->engine().constant("=" + std::string(key)).substr(1);
    }

    bool hasVariable(std::string_view name) { return form->engine().variables().contains(name); }

    std::string variable(std::string_view name)
    {
        const auto index = form->engine().variables().find(name);
        return index ? std::string(form->engine().variables().value(*index)) : std::string("<none>");
    }

    // Sets the section's script (the menu in use, so clicks see it at once).
    void setScript(std::string_view section, std::vector<std::string> lines)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            form->MenuIni().WriteString(section, "run" + std::to_string(i + 1), lines[i]);
    }

    std::string fileBytes(const std::string& name)
    {
        std::ifstream in(directory + "/" + name, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
};

}
