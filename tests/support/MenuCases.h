#pragma once

// The end-to-end menu cases that both players run: packed menus whose start scripts act on
// files in the current folder and close, and the file-system effects they must leave. The
// Linux player's run is the oracle; the Windows player under Wine must leave the same.
// Menus are written as on Windows: "\r\n" line ends, "\" between folders.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace autorun::test {

struct ExpectedPath {
    std::string path; // relative to the case's folder, "/" between folders
    bool exists;
    std::optional<std::string> content; // nullopt: not compared
};

struct MenuCase {
    std::string name;
    // Files made in the case's folder before the player starts.
    std::vector<std::pair<std::string, std::string>> files;
    // The packed menus (name, text); the first is the one the player starts with. Each
    // menu's caption is the case's name: a runner may mark it to find the player's scratch
    // folder by it.
    std::vector<std::pair<std::string, std::string>> menus;
    std::vector<ExpectedPath> expected;
    int exitCode { 0 };
};

inline const std::vector<MenuCase>& menuCases()
{
    static const std::vector<MenuCase> cases {
        { "file-commands",
            { { "a.txt", "alpha" }, { "old.txt", "old" }, { "gone.txt", "gone" } },
            { { "menu1",
                "[main]\r\ncaption=file-commands\r\nobj_count=2\r\n"
                "run1=create_dir(\"out\\deep\")\r\n"
                "run2=copy_file(\"a.txt\",\"out\\b.txt\")\r\n"
                "run3=rename_file(\"old.txt\",\"out\\deep\\new.txt\")\r\n"
                "run4=delete_file(\"gone.txt\")\r\n"
                "run5=cut_file(\"out\\b.txt\",\"c.txt\")\r\n"
                "run6=close\r\n"
                // After "close" the rest of the script still runs.
                "run7=copy_file(\"a.txt\",\"late.txt\")\r\n"
                // The objects' names read out their properties: the label and the button
                // are built before the script runs.
                "run8=create_dir(\"seen-hello.caption-go.w-go.caption\")\r\n"
                "[obj_1]\r\ntype=label\r\nname=hello\r\ncaption=Hello\r\n"
                "[obj_2]\r\ntype=button\r\nname=go\r\nw=80\r\nh=24\r\ncaption=Go\r\nrun1=close\r\n" } },
            {
                { "out/deep", true, std::nullopt },
                { "out/b.txt", false, std::nullopt },
                { "c.txt", true, "alpha" },
                { "out/deep/new.txt", true, "old" },
                { "old.txt", false, std::nullopt },
                { "gone.txt", false, std::nullopt },
                { "late.txt", true, "alpha" },
                { "a.txt", true, "alpha" },
                { "seen-Hello-80-Go", true, std::nullopt },
            } },
        { "property-assignments",
            {},
            { { "menu1",
                "[main]\r\ncaption=property-assignments\r\nobj_count=2\r\n"
                "run1=hello.caption=Bye\r\n"
                "run2=go.w=120\r\n"
                "run3=create_dir(\"now-hello.caption-go.w-go.caption\")\r\n"
                "run4=close\r\n"
                "[obj_1]\r\ntype=label\r\nname=hello\r\ncaption=Hello\r\n"
                "[obj_2]\r\ntype=button\r\nname=go\r\nw=80\r\nh=24\r\ncaption=Go\r\n" } },
            {
                { "now-Bye-120-Go", true, std::nullopt },
            } },
        { "conditions",
            { { "here.txt", "x" } },
            { { "menu1",
                "[main]\r\ncaption=conditions\r\n"
                "run1=create_dir(\"sub\")\r\n"
                "run2=create_dir(\"seen-fileexists(\"here.txt\")-fileexists(\"none.txt\")-direxists(\"sub\")"
                "-direxists(\"here.txt\")\")\r\n"
                "run3=close\r\n" } },
            {
                { "seen-true-false-true-false", true, std::nullopt },
                { "here.txt", true, "x" },
            } },
        { "variables-and-menu-switch",
            {},
            { { "menu1", "[main]\r\ncaption=variables-and-menu-switch\r\nrun1=load_menu(\"second\")\r\nrun2=create_dir(\"from-first\")\r\n" },
                { "second",
                    "[main]\r\ncaption=variables-and-menu-switch\r\nrun1=never\r\nrun2=create_dir(\"from-second\")\r\nrun3=x=calc(\"6*7\")\r\n"
                    "run4=create_dir(\"answer-x\")\r\nrun5=close\r\n" } },
            {
                { "from-first", false, std::nullopt },
                { "from-second", true, std::nullopt },
                { "answer-42", true, std::nullopt },
            } },
    };
    return cases;
}

}
