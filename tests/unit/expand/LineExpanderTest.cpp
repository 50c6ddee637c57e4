#include "expand/LineExpander.h"
#include "support/Files.h"
#include "unit/expand/FakeContext.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace autorun;
using namespace autorun::test;

namespace {

struct Variable {
    const char* name;
    std::string value;
};

class Expansion : public ::testing::Test {
protected:
    Expansion()
    {
        context.addAuxiliaryComponents();
        context.add("button_1", Kind::Button);
        set("button_1", { { ".x", "10" }, { ".y", "20" }, { ".w", "100" }, { ".h", "30" }, { ".hotcolor", "255" },
                            { ".caption", "Install" }, { ".length", "7" }, { ".flat", "-1" }, { ".transparent", "0" },
                            { ".visible", "true" } });
        context.add("label_1", Kind::Label);
        set("label_1", { { ".caption", "Hello" }, { ".transparent", "true" } });
        context.add("memo_1", Kind::Memo);
        set("memo_1", { { ".wordwrap", "true" }, { ".w", "200" }, { ".text", "a\r\nb" } });
        context.add("timer_1", Kind::Timer);
        set("timer_1", { { ".interval", "90000" }, { ".interval.sek", "90" }, { ".interval.min", "1" } });
        // b comes before bb, so its key b.x is replaced first, even inside bb.x. That is why the
        // table expects a=bb.x b.x to become a=b5 5, and why the value 7 does not appear there.
        context.add("b", Kind::Button);
        set("b", { { ".x", "5" } });
        context.add("bb", Kind::Button);
        set("bb", { { ".x", "7" } });
    }

    // Suffixes carry their leading dot, since a key is the component name followed directly by the
    // suffix, as in button_1.x.
    void set(std::string_view component, std::initializer_list<std::pair<std::string_view, std::string>> values)
    {
        for (const auto& [suffix, value] : values)
            context.setValue(component, suffix, value);
    }

    // The order of the list matters, because variables are replaced one after the other. With
    // one=two and two=2, a=one ends as a=2; with one=two and two=one, a=two ends as a=one, since
    // the first variable has already had its turn.
    void setVariables(std::initializer_list<Variable> variables)
    {
        context.vars.clear();
        for (const Variable& variable : variables)
            context.vars.set(variable.name, variable.value);
    }

    std::string expand(std::string_view line) { return expander.constant(context, line); }

    FakeContext context;
    LineExpander expander;
};

// Several rows fix the order of the steps. With a variable 10 holding bb.x, a=button_1.x ends as
// a=bb.x, because components are done before variables and not visited again. varexists("q") gives
// false before variables are replaced, so a variable s holding abc turns it into falabce.
// (1)or(0)[2] first becomes true[2]; with a variable named true holding xyz it then becomes y,
// because single characters are looked up once more after the logic steps.
TEST_F(Expansion, Table)
{
    // Brings arguments to the edge of what a scan covers. In calc, 250 blanks, 1+1 and one more
    // blank make 254 characters and are worked out; a second blank makes 255 and the call stays as
    // written. In copy the quote, commas and numbers count too, so 249 blanks still fit and 250 do
    // not.
    const std::string spaces250(250, ' ');
    const struct {
        std::string line;
        std::string expected;
        // The arrays behind these lists live as long as the table, because initialising a member
        // of an aggregate this way extends their lifetime. Assigning a list to a row later would
        // not.
        std::initializer_list<Variable> variables {};
    } cases[] = {
        { "", "" },
        { "plain text", "plain text" },
        { "$date$ $time$", "01.02.2024 13:14:15" },
        { "$self$", "button_1" },
        { "myself", "mybutton_1" },
        { "self.x=10", "button_1.x=10" },
        { "a=self.x", "a=10" },
        { "a=self.caption", "a=Install" },
        { "mouse.x,mouse.y", "640,480" },
        { "screen.w*screen.h", "1920*1080" },
        { "cursor.x;cursor.y", "11;22" },
        { "form.x=form.x+10", "form.x=120+10" },
        { "form.x=form.x", "form.x=120" },
        { "a=form.hint|form.h", "a=the hint|300" },
        { "a=form.y form.w form.caption form.color", "a=80 400 Menu -16777201" },
        { "$prog_dir$setup.exe", "C:\\menu\\setup.exe" },
        { "$windows$;$temp$", "C:\\WINDOWS;C:\\TEMP\\" },
        { "Line one#13Line two", "Line one\rLine two" },
        { "a=button_1.hotcolor button_1.h button_1.caption", "a=255 30 Install" },
        { "button_1.caption=button_1.caption", "button_1.caption=Install" },
        { "a=memo_1.wordwrap memo_1.w memo_1.text", "a=true 200 a\r\nb" },
        { "a=timer_1.interval timer_1.interval.sek timer_1.interval.min", "a=90000 90 1" },
        { "a=button_1.flat button_1.visible button_1.transparent label_1.transparent", "a=-1 true 0 true" },
        { "a=bb.x b.x", "a=b5 5" },
        { "bb.x=1", "b5=1" },
        { "a=SpeedButton1.x m_klik.x", "a=SpeedButton1.x m_klik.x" },
        { "a=Label1.caption Timer1.name memo_chars.x", "a=<0:5> <10:4> <9:0>" },
        { "a=BUTTON_1.x", "a=BUTTON_1.x" },
        { "a=varexists(\"S\") varexists(\"q\")", "a=true falabce", { { "s", "abc" } } },
        { "t=s[1]s[3]", "t=ac", { { "s", "abc" } } },
        { "s[1]=x", "s[1]=x", { { "s", "abc" } } },
        { "t=s[4]", "t=abc[4]", { { "s", "abc" } } },
        { "t=S", "t=S", { { "s", "abc" } } },
        { "t=s[01]", "t=abc[01]", { { "s", "abc" } } },
        { "a=twice", "a=2", { { "twice", "calc(\"1+1\")" } } },
        { "twice", "twice", { { "twice", "calc(\"1+1\")" } } },
        { "x=calc(\"x+1\")", "x=6", { { "x", "5" } } },
        { "a=one", "a=2", { { "one", "two" }, { "two", "2" } } },
        { "a=two", "a=one", { { "one", "two" }, { "two", "one" } } },
        { "a=button_1.x", "a=bb.x", { { "a", "zz" }, { "10", "bb.x" } } },
        { "a=v", "a=ab[2]", { { "v", "w[2]" }, { "w", "ab" } } },
        { "a=(1)or(0)[2]", "a=y", { { "true", "xyz" } } },
        { "list[2]=list[1]", "list[2]= ", { { "list[1]", " " }, { "list[2]", " " } } },
        { "a=calc(\"2*(3+1)\")", "a=8" },
        { "calc(\"1+1\")calc(\"1+1\")", "22" },
        { "(true)or(xyz)", "true" },
        { "(false)and(xyz)", "false" },
        { "(1)and(0)", "false" },
        { "(false)||(true)", "true" },
        { "not(false) !(0) !(true)", "true true false" },
        { "((true)or(false))and(true)", "true" },
        { "not((true)or(false))", "false" },
        { "if ((1)and(2)) then", "if (true) then" },
        { "copy(\"hello\",2,3)", "ell" },
        { "copy(\"hello\",0,2)", "he" },
        { "[copy(\"hello\",9,2)]", "[]" },
        { "cut(\"hello\",2,3)", "ho" },
        { "cut(\"hello\",0,2)", "hello" },
        { "cut(\"hello\",2,0)", "hello" },
        { "copy(\"a(b\",1,2)", "a(" },
        { "copy(\"(x))\",2,9)", "x))" },
        { "copy(\"hello\",-1,2)", "he" },
        { "copy(\"hello\",2,-1)", "" },
        { "copy(\"ab\",1,2)copy(\"ab\",1,2)", "abab" },
        { "copy(\"noseparator\")", "copy(\"noseparator\")" },
        { "calc(\"" + spaces250 + "1+1 \")", "2" },
        { "calc(\"" + spaces250 + "1+1  \")", "calc(\"" + spaces250 + "1+1  \")" },
        { "!(" + spaces250 + "   0)", "true" },
        { "!(" + spaces250 + "    0)", "!(" + spaces250 + "    0)" },
        { "(true)and(" + spaces250 + "   0)", "false" },
        { "(true)and(" + spaces250 + "    0)", "(true)and(" + spaces250 + "    0)" },
        { "copy(\"" + spaces250.substr(1) + "\",1,2)", "  " },
        { "copy(\"" + spaces250 + "\",1,2)", "copy(\"" + spaces250 + "\",1,2)" },
        { "calc(\"1+1", "calc(\"1+1" },
        { "calc(\"1\") calc(\"2", "1 calc(\"2" },
        { "calc(\"1 calc(\"2\")", "calc(\"1 calc(\"2\")" },
        { "!(true", "!(true" },
        { "(true)or(false", "(true)or(false" },
        { "true)or(false)", "true)or(false)" },
        { "copy(\"abc\",1", "copy(\"abc\",1" },
        { "varexists(\"", "varexists(\"" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        // Runs for rows without variables too, as the empty list is what clears those of the row
        // before.
        setVariables(row.variables);
        EXPECT_EQ(expand(row.line), row.expected);
    }
}

// The messages show which piece of the line reached the conversion. In ((true)and(false))or(true)
// the )or( step runs before )and( and collects its left operand without the opening brackets,
// which gives true)andfalse). In cut("hello",+2,3) the first number is read as 2, one character
// shorter than it was written, so the second one starts at the comma and reads ,3.
TEST_F(Expansion, ConversionErrors)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        { "(xyz)or(true)", "'xyz' is not a valid boolean value" },
        { "(true)and(maybe)", "'maybe' is not a valid boolean value" },
        { "not(yes)", "'yes' is not a valid boolean value" },
        { "()or(true)", "'' is not a valid boolean value" },
        { ")or(true)", "'' is not a valid boolean value" },
        { "((true)and(false))or(true)", "'true)andfalse)' is not a valid boolean value" },
        { "copy(\"hello\",x,2)", "'x' is not a valid integer value" },
        { "copy(\"hello\",2,y)", "'y' is not a valid integer value" },
        { "cut(\"hello\",+2,3)", "',3' is not a valid integer value" },
        { "copy(\"hello\",)", "'' is not a valid integer value" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        try {
            expand(row.line);
            // Reached only when expand() returns normally; an error goes straight to the handler.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

// A file does not count as a folder, nor a folder as a file, and an empty path is neither. The
// last row works because the file calls have become true or false by the time )and( is evaluated.
TEST_F(Expansion, FileSystemCalls)
{
    const test::TemporaryFolder folder("expand-test");
    const std::string dir = folder.path().string();
    const std::string file = folder.file("file.txt");
    test::writeFile(file, "x");
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        { "direxists(\"" + dir + "\")", "true" },
        { "direxists(\"" + file + "\")", "false" },
        { "fileexists(\"" + file + "\")", "true" },
        { "fileexists(\"" + dir + "\")", "false" },
        { "fileexists(\"" + dir + "/none\")", "false" },
        { "direxists(\"\") fileexists(\"\")", "false false" },
        { "(direxists(\"" + dir + "\"))and(fileexists(\"" + file + "\"))", "true" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(expand(row.line), row.expected);
    }
}

// Guards against stale lookups: the same expander must see a changed variable, a changed component
// value, and a component or variable added after earlier expansions. Anything it remembers between
// calls has to follow such changes.
TEST_F(Expansion, ValuesAreReadAtEachExpansion)
{
    setVariables({ { "i", "1" } });
    EXPECT_EQ(expand("a=i"), "a=1");
    context.vars.set("i", "2");
    EXPECT_EQ(expand("a=i"), "a=2");
    context.setValue("button_1", ".x", "99");
    EXPECT_EQ(expand("a=button_1.x"), "a=99");
    context.add("late", Kind::Shape);
    context.setValue("late", ".color", "42");
    EXPECT_EQ(expand("a=late.color"), "a=42");
    context.vars.set("j", "3");
    EXPECT_EQ(expand("a=j+i"), "a=3+2");
}

}
