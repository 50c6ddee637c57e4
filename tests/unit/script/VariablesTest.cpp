#include "TestHost.h"

#include "core/Exception.h"

#include <chrono>

using namespace autorun;
using namespace autorun::test;

// An assignment under another case replaces the value but keeps the first spelling and position.
TEST(VariableStore, NamesIgnoreCaseByTheCyrillicTable)
{
    VariableStore store;
    store.assign("x", "1");
    store.assign("X", "2");
    store.assign("\xE8\xEC\xFF", "name"); // "имя"
    store.assign("\xC8\xCC\xDF", "NAME"); // "ИМЯ"
    EXPECT_EQ(variableList(store), "x=2;\xE8\xEC\xFF=NAME");
    EXPECT_TRUE(store.contains("\xC8\xEC\xFF"));
}

// Assigning a new value, or calling create for a name already stored, leaves the generation alone;
// adding or removing a name changes it.
TEST(VariableStore, GenerationChangesWithTheNamesOnly)
{
    VariableStore store;
    const uint64_t empty = store.generation();
    store.assign("a", "1");
    const uint64_t one = store.generation();
    EXPECT_NE(one, empty);
    store.assign("A", "2");
    EXPECT_EQ(store.generation(), one);
    EXPECT_FALSE(store.create("a", "3"));
    EXPECT_EQ(store.generation(), one);
    EXPECT_TRUE(store.remove("a"));
    EXPECT_NE(store.generation(), one);
    EXPECT_FALSE(store.remove("a"));
}

TEST(VariableStore, DeletingKeepsTheLookupOfTheOthers)
{
    VariableStore store;
    for (const char* name : { "a", "b", "c", "d" })
        store.assign(name, std::string(name) + "!");
    store.remove("b");
    EXPECT_EQ(variableList(store), "a=a!;c=c!;d=d!");
    // Removing b moved d from index 3 to 2, so an index found before a removal may be stale after
    // it.
    EXPECT_EQ(store.find("d"), 2u);
    EXPECT_EQ(store.find("a"), 0u);
    store.assign("b", "new");
    EXPECT_EQ(variableList(store), "a=a!;c=c!;d=d!;b=new");
}

namespace {

struct VariableCase {
    const char* name;
    std::vector<std::string> lines;
    std::string variables;
    std::string error {};
};

// The second bound plus one is the element count, not the last index: [2..2] makes three elements
// from 2, and [0..-1] makes none. New elements hold a single blank. In the row with '0]=', the
// text after the dots, 0]=5, has lost its last character, and what is left must parse as an
// integer.
const VariableCase variableCases[] = {
    { "one variable whatever the case", { "x=1", "X=2" }, "x=2" },
    { "value holding an equals sign", { "a=b=c" }, "a=b=c" },
    { "blanks belong to name and value", { "a = 5" }, "a = 5" },
    { "empty value", { "e=" }, "e=" },
    { "array of b + 1 elements from a", { "array m[2..2]" }, "m[2]= ;m[3]= ;m[4]= " },
    { "array from zero", { "array list[0..3]" }, "list[0]= ;list[1]= ;list[2]= ;list[3]= " },
    { "negative count creates nothing", { "array m[0..-1]" }, "" },
    { "range after the bracket does nothing", { "array m[5]..1" }, "" },
    { "repeated declaration keeps values", { "array m[1..1]", "m[1]=kept", "array m[0..2]" }, "m[1]=kept;m[2]= ;m[0]= " },
    { "hexadecimal bounds", { "array h[$A..$1]" }, "h[10]= ;h[11]= " },
    { "name is not trimmed", { "array  m [1..0]" }, " m [1]= " },
    { "bound that is no integer", { "array m[1..x]" }, "", "'x' is not a valid integer value" },
    { "lower bound that is no integer", { "array m[one..2]" }, "", "'one' is not a valid integer value" },
    { "array without the blank is an assignment", { "arrayx[1..2]=5" }, "arrayx[1..2]=5" },
    { "a declaration holding = is still a declaration", { "array m[0..0]=5" }, "", "'0]=' is not a valid integer value" },
    { "indexes wrap at 32 bits", { "array w[2147483647..1]" }, "w[2147483647]= ;w[-2147483648]= " },
    { "var_delete removes one", { "a=1", "b=2", "var_delete(\"A\")" }, "b=2" },
    { "var_delete of an unknown name", { "a=1", "var_delete(\"zz\")" }, "a=1" },
};

}

TEST(Variables, AssignDeclareAndDelete)
{
    for (const VariableCase& row : variableCases) {
        SCOPED_TRACE(row.name);
        TestHost host;
        ScriptEngine engine(host, host.context);
        std::string error;
        try {
            for (const std::string& line : row.lines)
                engine.script(line);
        } catch (const Exception& raised) {
            error = raised.message();
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(variableList(engine.variables()), row.variables);
    }
}

TEST(Variables, DeleteTakesTheNameAsWrittenBeforeExpansion)
{
    TestHost host;
    ScriptEngine engine(host, host.context);
    expandVariables(host, engine);
    engine.script("total=5");
    engine.script("other=1");
    engine.script("var_delete(\"total\")");
    EXPECT_EQ(variableList(engine.variables()), "other=1");
}

TEST(Variables, AssignmentKeepsTheTargetAndExpandsTheRest)
{
    TestHost host;
    ScriptEngine engine(host, host.context);
    expandVariables(host, engine);
    engine.script("n=1");
    engine.script("n=n+1");
    EXPECT_EQ(variableList(engine.variables()), "n=1+1");
}

TEST(Variables, HugeArrayIsRefusedAtOnce)
{
    TestHost host;
    ScriptEngine engine(host, host.context);
    engine.script("keep=1");
    const auto started = std::chrono::steady_clock::now();
    try {
        engine.script("array big[0..2000000000]");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Out of memory");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(variableList(engine.variables()), "keep=1");
}

TEST(Variables, ArrayThatWouldOverfillTheStoreCreatesNothing)
{
    TestHost host;
    ScriptEngine engine(host, host.context);
    const size_t half = VariableStore::maxCount / 2;
    engine.script("array a[1.." + std::to_string(half - 1) + "]");
    EXPECT_EQ(engine.variables().count(), half);
    // Redeclaring what exists fits; a second array of the same size does not quite fit.
    engine.script("array a[1.." + std::to_string(half - 1) + "]");
    engine.script("x=1");
    EXPECT_THROW(engine.script("array b[1.." + std::to_string(half - 1) + "]"), Exception);
    EXPECT_EQ(engine.variables().count(), half + 1);
    EXPECT_FALSE(engine.variables().contains("b[1]"));
}
