// The name space's rules: names are identifiers, one name per object whatever its kind,
// unnamed objects apart, components in creation order whatever the stacking, and each
// kind's read-outs in its order.
#include "StandInFixture.h"

#include "core/Exception.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TShape.h"
#include "model/TTimer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace autorun::test {

namespace {

// Builds objects from menu texts through each kind's creator and checks what the registry accepts,
// finds and lists. This helper runs one such creation and returns the message of the Exception it
// throws, or an empty string if it throws none; exceptions of other types pass through and fail
// the test. Most cases load a text first and then create its sections by number in the fixture's
// registry, so a later section can clash with an earlier one.
std::string errorOf(const std::function<void()>& build)
{
    try {
        build();
    } catch (const Exception& error) {
        return error.message();
    }
    return {};
}

}

using NameSpaceTest = StandInFixture;

TEST_F(NameSpaceTest, NamesMustBeIdentifiers)
{
    struct Case {
        std::string name;
        std::string error;
    };
    // An empty error means the name is accepted. An empty name passes too, as it leaves the object
    // unnamed. A digit may not come first, and spaces, hyphens and bytes outside ASCII are
    // refused.
    const Case cases[] = {
        { "label_1", "" },
        { "_x9", "" },
        { "", "" },
        { "1abc", "''1abc'' is not a valid component name" },
        { "two words", "''two words'' is not a valid component name" },
        { "a-b", "''a-b'' is not a valid component name" },
        { "\xEC\xE5\xED\xFE", "''\xEC\xE5\xED\xFE'' is not a valid component name" }, // Cyrillic
    };
    for (const Case& row : cases) {
        // Each row gets a registry of its own, so labels from earlier rows cannot affect the
        // result. The context is put together by hand to make the creator use it.
        ComponentRegistry registry { nullptr };
        load("[obj_1]\ntype=label\nname=" + row.name + "\n");
        const CreatorContext creators { site(), registry, menu, programDir, *this, windowFont };
        EXPECT_EQ(errorOf([&] { txt_create(creators, 1); }), row.error) << row.name;
    }
}

TEST_F(NameSpaceTest, AnotherKindsNameIsADuplicate)
{
    // The three names differ only in case and each belongs to another kind. They count as the same
    // name, while the message repeats the spelling of the newcomer.
    load("[obj_1]\ntype=label\nname=thing\n[obj_2]\ntype=shape\nname=Thing\n[obj_3]\ntype=timer\nname=THING\n");
    txt_create(context(), 1);
    EXPECT_EQ(errorOf([&] { shape_create(context(), 2); }), "A component named Thing already exists");
    EXPECT_EQ(errorOf([&] { timer_create(context(), 3); }), "A component named THING already exists");
    // The refused objects have not displaced the first: the name still leads to the label.
    EXPECT_EQ(components.find("thing")->kind(), ComponentKind::Label);
}

TEST_F(NameSpaceTest, UnnamedObjectsCoexistAndAreNeverReused)
{
    load("[obj_1]\ntype=shape\n[obj_2]\ntype=shape\n");
    shape_create(context(), 1);
    shape_create(context(), 2);
    EXPECT_EQ(components.count(), 2u);
    // Looking up the empty name finds nothing although two objects have it, so neither can be
    // taken for the other.
    EXPECT_EQ(components.find(""), nullptr);
}

TEST_F(NameSpaceTest, ComponentsKeepCreationOrderWhateverTheStacking)
{
    load("[obj_1]\ntype=shape\nname=a\n[obj_2]\ntype=label\nname=b\n[obj_3]\ntype=button\nname=c\n");
    shape_create(context(), 1);
    txt_create(context(), 2);
    knk_create(context(), 3);
    // Stacked from the bottom the objects are now c, b, a, the reverse of the order in which they
    // were made.
    object<TShape>("a").bringToFront();
    object<TLbSpeedButton>("c").sendToBack();
    std::vector<std::string> names;
    for (Component* component : components.components())
        names.push_back(component->name());
    EXPECT_EQ(names, (std::vector<std::string> { "a", "b", "c" }));
}

TEST_F(NameSpaceTest, ReadOutsFollowEachKindsOrder)
{
    load("[obj_1]\ntype=timer\nname=tick\ninterval=-1\nenabled=0\n"
         "[obj_2]\ntype=shape\nname=box\nx=5\ny=6\nw=7\nh=8\npen_w=3\npen_color=255\ncolor=-16777201\n");
    timer_create(context(), 1);
    shape_create(context(), 2);
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> readOuts;
    };
    // The interval of -1 is read as an unsigned number of milliseconds, 4294967295. Seconds and
    // minutes are whole numbers with the rest cut off: divided by 1000 it gives 4294967, by 60000
    // it gives 71582. The shape's colour keeps its sign.
    const Case cases[] = {
        { "tick", { { ".interval.sek", "4294967" }, { ".interval.min", "71582" }, { ".interval", "4294967295" },
                      { ".enabled", "false" }, { ".name", "tick" } } },
        { "box", { { ".x", "5" }, { ".y", "6" }, { ".w", "7" }, { ".h", "8" }, { ".pen.size", "3" },
                     { ".pen.color", "255" }, { ".color", "-16777201" }, { ".name", "box" },
                     { ".enabled", "true" }, { ".visible", "true" } } },
    };
    for (const Case& row : cases) {
        Component& component = *components.find(row.name);
        const auto suffixes = component.readOutSuffixes();
        // Ends the test on a different count, because the loop below uses one index for both lists
        // and would run past the shorter one.
        ASSERT_EQ(suffixes.size(), row.readOuts.size()) << row.name;
        for (size_t i = 0; i < suffixes.size(); ++i) {
            EXPECT_EQ(suffixes[i], row.readOuts[i].first) << row.name;
            // The position in the suffix list is also the index of the value, so both have to
            // follow the same order.
            EXPECT_EQ(component.readOut(i), row.readOuts[i].second) << row.name << row.readOuts[i].first;
        }
    }
}

}
