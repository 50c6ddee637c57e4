// The window's own hidden components, which take part in the name space and the read-outs.
#include "PlayerFixture.h"

#include "model/AuxiliaryComponents.h"
#include "model/InputFilters.h"
#include "model/TImage.h"
#include "model/TRichEdit.h"

namespace autorun::test {

using AuxiliaryComponentsTest = PlayerFixture;

TEST_F(AuxiliaryComponentsTest, AuxiliaryPrototypesAreHiddenRealControls)
{
    // Showing a window also shows the children that were not explicitly hidden, so the isHidden
    // checks mean something only after this.
    startShown();
    auto* kar = object<TImage>("kar");
    auto* editor = object<TRichEdit>("memo_cif");
    ASSERT_TRUE(kar && editor);
    EXPECT_TRUE(widgetOf(*kar).isHidden());
    EXPECT_TRUE(widgetOf(*editor).isHidden());
    EXPECT_EQ(widgetOf(*kar).parentWidget(), &widget());
    // Filters are plain functions, compared by address.
    EXPECT_EQ(editor->keyPressFilter(), &memo_cifKeyPress);
    EXPECT_EQ(kar->readOutSuffixes().size(), 13u);
    EXPECT_EQ(editor->readOut(13), "true"); // ".enabled"
    EXPECT_EQ(editor->readOut(14), "false"); // ".visible"
}

TEST_F(AuxiliaryComponentsTest, TheWindowsComponentsComeInTheirOrderWithTheirFilters)
{
    start();
    std::vector<std::string> names;
    for (const Component* component : form->components().components()) {
        EXPECT_TRUE(component->isAuxiliary()) << component->name();
        EXPECT_EQ(component->tag(), 13) << component->name();
        names.push_back(component->name());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Label1", "kar", "Sh", "SpeedButton1", "m_klik", "MediaPlayer1",
                         "RichEdit1", "memo_cif", "memo_numb", "memo_chars", "Timer1", "sd" }));
    // The checker of autorun-pack warns about these names from the list.
    EXPECT_EQ(names, std::vector<std::string>(std::begin(auxiliaryComponentNames), std::end(auxiliaryComponentNames)));
    EXPECT_EQ(object<TRichEdit>("RichEdit1")->keyPressFilter(), &RichEdit1KeyPress);
    EXPECT_EQ(object<TRichEdit>("memo_numb")->keyPressFilter(), &memo_numbKeyPress);
    EXPECT_EQ(object<TRichEdit>("memo_chars")->keyPressFilter(), nullptr);
    EXPECT_FALSE(object<TTimer>("Timer1")->isEnabled());
}

}
