// Which objects the keyboard reaches, in which order, and where the focus goes when the menu
// changes: the model's rules, the same for both players, on a toolkit without a screen.
#include "StandInToolkit.h"

#include "ini/TVirtualIniFile.h"
#include "model/ComponentRegistry.h"
#include "model/ControlStack.h"
#include "model/KeyboardFocus.h"
#include "model/PictureLibrary.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"

#include <gtest/gtest.h>

namespace autorun::test {

class KeyboardFocusTest : public testing::Test {
protected:
    // The registry owns the object and the caller gets a reference to it. The number becomes the
    // tag, which ties the object to its section: number 3 goes with [obj_3] in the text given to
    // load(). Names have to differ within a case, since the registry refuses a second object of
    // the same name.
    template<class Kind>
    Kind& make(std::string_view name, int32_t number)
    {
        auto& made = components.add(std::make_unique<Kind>(ControlSite { toolkit, window, stack, pictures }, MenuFont {}));
        components.setName(made, name);
        made.setTag(number);
        return made;
    }

    // The object numbers of the focus chain.
    std::vector<int32_t> chainNumbers() const
    {
        std::vector<int32_t> numbers;
        for (const TControl* control : focus.chain())
            numbers.push_back(control->tag());
        return numbers;
    }

    // No focus reads as -1, which no object here has as its number.
    int32_t focusedNumber() const { return focus.focusedNumber().value_or(-1); }

    // Each text takes the place of the one before, so a script from an earlier load() no longer
    // counts. Calling it a second time acts as a switch to another menu.
    void load(std::string_view text)
    {
        menu.LoadFromText(text);
        focus.restore(menu);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // focus goes before the registry, and the registry's objects go before the stack, window and
    // toolkit they were built on.
    StandInToolkit toolkit;
    StandInWindow window;
    ControlStack stack;
    PictureLibrary pictures { toolkit };
    // A task the registry hands over runs at once, within the call, as there is no event loop here
    // to run it later.
    ComponentRegistry components { [](std::function<void()> task) { task(); } };
    TVirtualIniFile menu;
    KeyboardFocus focus { components, window };
};

TEST_F(KeyboardFocusTest, TheChainHoldsWhatAClickWorksInTheMenusObjectOrder)
{
    // Made in another order than their numbers, as reused objects are.
    make<TLbSpeedButton>("later", 7);
    make<TLabel>("plain", 2);
    make<TLabel>("link", 3);
    make<TLbSpeedButton>("first", 1);
    make<TLbSpeedButton>("hidden", 4).hide();
    make<TLbSpeedButton>("disabled", 5).setEnabled(false);
    make<TLabel>("emptyScript", 6);
    // With number 0 it would head the chain if auxiliary objects were let in, and both checks
    // below would show it.
    auto& auxiliary = make<TLbSpeedButton>("aux", 0);
    auxiliary.setAuxiliary(true);
    // A script whose first line is empty is still a script; a label without one does nothing.
    load("[obj_3]\nrun1=x=1\n[obj_6]\nrun1=\n[obj_2]\ncaption=no script\n");
    // Of the eight objects four remain: buttons 1 and 7, and labels 3 and 6 with their scripts.
    // Label 2 has no script, 4 is hidden, 5 is disabled and 0 is auxiliary. Button 7 was made
    // first, yet 1 leads the chain and gets the focus.
    EXPECT_EQ(chainNumbers(), (std::vector<int32_t> { 1, 3, 6, 7 }));
    EXPECT_EQ(focusedNumber(), 1);
}

TEST_F(KeyboardFocusTest, TabAndShiftTabWrapAtEitherEnd)
{
    make<TLbSpeedButton>("a", 1);
    make<TLbSpeedButton>("b", 2);
    make<TLbSpeedButton>("c", 3);
    load("");
    // The focus starts on 1. The third step forward wraps from 3 to 1, and the first step back
    // wraps from 1 to 3.
    const std::pair<KeyboardFocus::Step, int32_t> steps[] = {
        { KeyboardFocus::Step::Next, 2 },
        { KeyboardFocus::Step::Next, 3 },
        { KeyboardFocus::Step::Next, 1 },
        { KeyboardFocus::Step::Previous, 3 },
        { KeyboardFocus::Step::Previous, 2 },
        { KeyboardFocus::Step::Previous, 1 },
    };
    for (const auto& [step, expected] : steps) {
        focus.step(step);
        EXPECT_EQ(focusedNumber(), expected);
        EXPECT_EQ(window.focused, &focus.focused()->peer());
    }
}

TEST_F(KeyboardFocusTest, TheRingShowsOnlyOnceTheKeyboardIsInUse)
{
    make<TLbSpeedButton>("a", 1);
    make<TLbSpeedButton>("b", 2);
    load("");
    // The focus is set as soon as the menu is loaded, but without a ring. Using the keyboard turns
    // the ring on and leaves the focus on object 1.
    EXPECT_EQ(window.ring, FocusRing::Hidden);
    EXPECT_FALSE(focus.ringShown());
    EXPECT_NE(window.focused, nullptr);
    focus.keyboardUsed();
    EXPECT_EQ(window.ring, FocusRing::Shown);
    EXPECT_EQ(focusedNumber(), 1);
}

TEST_F(KeyboardFocusTest, AMenuSwitchKeepsTheObjectNumberWhenTheKeysStillReachIt)
{
    auto& one = make<TLbSpeedButton>("one", 1);
    make<TLbSpeedButton>("two", 2);
    auto& three = make<TLabel>("three", 3);
    load("[obj_3]\nrun1=x\n");
    // One step back from object 1 wraps to the end of the chain, which is label 3 because its
    // script lets it in.
    focus.step(KeyboardFocus::Step::Previous);
    EXPECT_EQ(focusedNumber(), 3);
    // The next menu's section 3 has a script too: the focus stays.
    load("[obj_3]\nrun1=y\n");
    EXPECT_EQ(focusedNumber(), 3);
    EXPECT_EQ(window.focused, &three.peer());
    // Its section 3 has none: the first object takes the focus.
    load("[obj_3]\ncaption=z\n");
    EXPECT_EQ(focusedNumber(), 1);
    EXPECT_EQ(window.focused, &one.peer());
    // Nothing left to reach: no object holds the focus, and the window is told so.
    for (Component* component : components.components())
        static_cast<TControl*>(component)->hide();
    // The chain is now empty, so the window must get a null control; otherwise it would go on
    // pointing at the peer of a hidden object.
    load("");
    EXPECT_FALSE(focus.focusedNumber());
    EXPECT_EQ(window.focused, nullptr);
}

TEST_F(KeyboardFocusTest, AScriptThatHidesTheFocusedObjectMovesTheFocusToTheFirst)
{
    make<TLbSpeedButton>("one", 1);
    auto& two = make<TLbSpeedButton>("two", 2);
    load("");
    focus.step(KeyboardFocus::Step::Next);
    // Taken after the step, so that only calls made by settle() can raise the count.
    const int calls = window.focusCalls;
    focus.settle();
    EXPECT_EQ(window.focusCalls, calls) << "nothing changed, nothing told";
    two.hide();
    // Object 2 holds the focus when it is hidden, so settle() finds it out of reach and falls back
    // to the head of the chain.
    focus.settle();
    EXPECT_EQ(focusedNumber(), 1);
    // Showing the object again does not bring the focus back to it: once moved, the focus stays
    // where it is.
    two.show();
    focus.settle();
    EXPECT_EQ(focusedNumber(), 1);
}

TEST_F(KeyboardFocusTest, AClickIntoAnObjectMovesTheFocusThere)
{
    make<TLbSpeedButton>("one", 1);
    auto& two = make<TLbSpeedButton>("two", 2);
    auto& plain = make<TLabel>("plain", 3);
    load("");
    focus.follow(two);
    EXPECT_EQ(focusedNumber(), 2);
    // The click neither clears the focus nor sends it to the first object: 2 keeps it.
    focus.follow(plain);
    EXPECT_EQ(focusedNumber(), 2) << "a label without a script takes no focus";
}

TEST_F(KeyboardFocusTest, ReturnAndSpaceClickAsThePointerDoes)
{
    auto& button = make<TLbSpeedButton>("b", 1);
    auto& label = make<TLabel>("l", 2);
    std::vector<std::string> clicked;
    // The two kinds answer to different events, a button to its click and a label to the mouse
    // button's release, so clickAsPointer() has to raise the right one for each.
    button.setOnClick([&](TLbSpeedButton& it) { clicked.push_back(it.name()); });
    label.setOnMouseUp([&](TLabel& it) { clicked.push_back(it.name()); });
    clickAsPointer(button);
    clickAsPointer(label);
    EXPECT_EQ(clicked, (std::vector<std::string> { "b", "l" }));
}

TEST_F(KeyboardFocusTest, ScreenReadersHearRolesAndCaptionsWithoutTheirAmpersands)
{
    using Role = AccessibleDescription::Role;
    struct Case {
        bool button;
        std::string caption;
        std::string_view section;
        Role role;
        std::string name;
    };
    // A single ampersand marks the access key and is dropped, a doubled one stands for one real
    // ampersand, and one at the very end stays because no character follows it. The last two rows
    // are both labels: only the script turns the role from text into a button.
    const Case cases[] = {
        { true, "&Install", "", Role::PushButton, "Install" },
        { true, "Fish && chips", "", Role::PushButton, "Fish & chips" },
        { true, "Ends with &", "", Role::PushButton, "Ends with &" },
        { false, "Just &text", "", Role::StaticText, "Just text" },
        { false, "&Open the site", "run1=x\n", Role::PushButton, "Open the site" },
    };
    // The objects of earlier rows stay in the registry, so each row needs a number of its own for
    // its name and section: o1 with [obj_1], o2 with [obj_2].
    int32_t number = 1;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.caption);
        const std::string name = "o" + std::to_string(number);
        TControl* control = nullptr;
        if (row.button) {
            auto& button = make<TLbSpeedButton>(name, number);
            button.setCaption(row.caption);
            control = &button;
        } else {
            auto& label = make<TLabel>(name, number);
            label.setCaption(row.caption);
            control = &label;
        }
        // This has to come before the description, as a label's role depends on whether the loaded
        // section has a script.
        load("[obj_" + std::to_string(number) + "]\n" + std::string(row.section));
        const AccessibleDescription told = describeForScreenReaders(*control);
        EXPECT_EQ(told.role, row.role);
        EXPECT_EQ(told.name, row.name);
        ++number;
    }
}

}
