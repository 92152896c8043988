/*
 * Runs short scripts in a fixture world and compares each one's trace text, or its first error as
 * line:column: message, with the expected string. The fixture gives self and three further
 * instances a local variable name, so the traces show which instances a specifier, a with
 * statement or a destroyed flag reaches. Cases cover instance specifiers, global, local and
 * built-in scopes, two-dimensional arrays, compound assignment and with loops. Each case builds a
 * new World, so variables written by one case are absent in the next.
 */
#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

// self "s" (object 0, id 100001), then "a" and "b" (object 1), "c" (object 2).
class World : public Fixture {
public:
    // Resolve turns the name into its variable index, and Set stores the value at combined index
    // 0, the plain slot. The cases rely on the added instances taking ids after self's 100001: a
    // is 100002, b is 100003 and c is 100004.
    World() {
        const std::int32_t name = engine.variables.Resolve("name");
        self->localVariables.Set(name, 0, Value::String("s"));
        a = &world.Add(1);
        b = &world.Add(1);
        c = &world.Add(2);
        a->localVariables.Set(name, 0, Value::String("a"));
        b->localVariables.Set(name, 0, Value::String("b"));
        c->localVariables.Set(name, 0, Value::String("c"));
    }
    // A successful run gives its trace text and a failed one gives the error formatted by Where,
    // so a case can expect either kind of result as one string.
    std::string Result(const char* code) {
        const Outcome o = Run(code);
        return o.ok ? o.trace : Where(o.error);
    }
    ScriptInstance* a;
    ScriptInstance* b;
    ScriptInstance* c;
};

struct Case {
    const char* code;
    const char* expected;
};

TEST(VariableAccess, InstanceSpecifiers) {
    // Here other is also s. A number below 100000 reads from the first live instance of that
    // object, and a larger one reads from the instance with that id. Reading through all gives the
    // first instance, s. Object 7 and missing ids name no instance.
    const Case cases[] = {
        {"trace(self.name, other.name, (100003).name, (1).name, all.name)", "\"s\",\"s\",\"b\",\"a\",\"s\""},
        {"trace(noone.name)", "1:13: Unknown variable name"},
        {"trace((-8).name)", "1:12: Unknown variable name"},
        {"trace((100099).name)", "1:16: Unknown variable name"},
        {"trace((7).name)", "1:11: Unknown variable name"},                  // an object without instances
        {"(1).v = 5; with (all) trace(self.v)", "1:34: Unknown variable v"}, // self has no v
        {"(1).v = 5; trace((100002).v, (100003).v)", "5,5"},
        {"all.w = 1; trace(w, (100004).w)", "1,1"},
        {"(100099).q = 1; trace(1)", "1"}, // writing to a missing instance does nothing
        {"noone.v = 1", "1:7: Cannot assign to the variable"},
        {"(-10).v = 1", "1:7: Cannot assign to the variable"},
        {"s = \"x\"; s.v = 1", "1:12: Wrong type of variable index"},
        {"obj = 2; trace(obj.name, (obj - 1).name)", "\"c\",\"a\""},
        {"a.b.c = 1", "1:1: Unknown variable a"},
        {"(2.5).name = \"x\"; trace((2).name)", "\"x\""}, // specifiers round, ties to even
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(w.Result(c.code), c.expected) << c.code;
    }
}

// Destroyed instances are skipped by with, by object numbers and by ids alike. Once both instances
// of object 1 are destroyed, (1).name finds nothing.
TEST(VariableAccess, DestroyedInstancesAreSkipped) {
    World w;
    w.b->destroyed = true;
    EXPECT_EQ(w.Result("with (all) trace(name)"), "\"s\" \"a\" \"c\"");
    EXPECT_EQ(w.Result("with (1) trace(name)"), "\"a\"");
    EXPECT_EQ(w.Result("with (100003) trace(name)"), "");
    EXPECT_EQ(w.Result("trace((100003).name)"), "1:16: Unknown variable name");
    // Writing through object 1 reaches only a, so (100002).z reads 1. b.z then fails on b itself,
    // an unset script variable, at column 37.
    EXPECT_EQ(w.Result("(1).z = 1; trace((100002).z); trace(b.z)"), "1:37: Unknown variable b");
    w.a->destroyed = true;
    EXPECT_EQ(w.Result("trace((1).name)"), "1:11: Unknown variable name");
}

// Without a fixture world, all and object 3 name no instance. The writes succeed while storing
// nothing, so the later read of all.x fails.
TEST(VariableAccess, NoInstancesAtAll) {
    ScriptEngine engine;
    ScriptInstance lone;
    CCode write("all.x = 1; (3).y = 2", false);
    ASSERT_TRUE(write.Compile(engine));
    Value r;
    EXPECT_TRUE(engine.Execute(write, &lone, &lone, r));
    CCode read("z = all.x", false);
    ASSERT_TRUE(read.Compile(engine));
    EXPECT_FALSE(engine.Execute(read, &lone, &lone, r));
    EXPECT_NE(engine.errors.RecordedMessage().find("Unknown variable x"), std::string::npos);
}

TEST(VariableAccess, GlobalLocalAndBuiltinIndexes) {
    // argument_relative reads as 0 but refuses assignment. A plain argumentN and argument[N] name
    // the same slot, while global.argument0 is a separate entry.
    const Case cases[] = {
        {"trace(global.argument0)", "1:14: Unknown variable argument0"},
        // `global.` a built-in name is a global entry, separate from the built-in variable.
        {"argument0 = 5; global.argument0 = 7; trace(argument0, global.argument0)", "5,7"},
        {"global.k = 2; trace(global.k); trace(k)", "1:38: Unknown variable k"},
        {"local.x = 2; trace(local.x); trace(x)", "1:36: Unknown variable x"},
        {"trace(local.x)", "1:13: Unknown variable x"},
        {"argument[20] = 7; trace(argument0)", "7"}, // outside 0..15 means slot 0
        {"argument[3] = 1; argument15 = 2; trace(argument3, argument[15], argument[1,2])", "1,2,0"},
        {"argument_relative = 1", "1:1: Cannot assign to the variable"},
        {"trace(argument_relative)", "0"},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(w.Result(c.code), c.expected) << c.code;
    }
}

TEST(VariableAccess, Arrays) {
    // A plain variable is element [0,0], so a, a[0] and a[0,0] read the same value. Indexes are
    // rounded ties to even before the 0..31999 check, so 31999.5 becomes 32000 and is rejected,
    // while -0.5 becomes 0 and is accepted. A read past the stored rows or columns fails with the
    // combined message.
    const Case cases[] = {
        {"a = 5; b = a[0]; trace(b, a[0,0])", "5,5"},
        {"a[3] = 1; trace(a[0,3], a[2])", "1,0"},
        {"a[2,5] = 1; trace(a[2,4], a[2,5])", "0,1"},
        {"a[2,5] = 1; trace(a[1,0])", "1:19: Unknown variable a or array index out of bounds"},
        {"a = 1; trace(a); trace(a[1])", "1:24: Unknown variable a or array index out of bounds"},
        {"a[\"x\"] = 1", "1:1: Wrong type of array index"},
        {"a[-1] = 1", "1:1: Negative array index"},
        {"a[32000] = 1", "1:1: Array index >= 32000"},
        {"a[0, 32000] = 1", "1:1: Array index >= 32000"},
        {"a[31999.5] = 1", "1:1: Array index >= 32000"}, // rounds to 32000
        {"a[-0.5] = 1; trace(a)", "1"},                  // rounds to 0
        {"a[31999, 31999] = 9; trace(a[31999, 31999])", "9"},
        // Each index is checked as soon as it is evaluated.
        {"z = 0; a[\"x\", 1 / z] = 1", "1:8: Wrong type of array index"},
        {"z = 0; trace(a[1 / z])", "1:20: Division by 0."},
        // Arrays and indexes that are `var` locals.
        {"var a, i; i = 2; a[i] = 5; a[i] += 1; trace(a[i], a[0, 2], a)", "6,6,0"},
        {"var a, i; i = -1; a[i] = 1", "1:19: Negative array index"},
        {"var a, i; i = \"x\"; trace(a[i])", "1:26: Wrong type of array index"},
        {"var a, i; a[i] = 1", "1:13: Unknown variable i"},
        {"var a, i; a[1] = 1; trace(a[i])", "1:29: Unknown variable i"},
        {"var a, i, j; i = -1; a[i, j] = 1", "1:22: Negative array index"},
        {"var a; a[1] = 1; trace(a[2])", "1:24: Unknown variable a or array index out of bounds"},
        // A local last index: rounded for the read only, the row before it from the stack.
        {"var i; a[2] = 3; i = 1.6; trace(a[i], i)", "3,1.6"},
        {"var i, j; i = 1; j = 2; a[1, 2] = 7; a[2] = 8; trace(a[i, j], a[0, j], self.a[i, j])", "7,8,7"},
        {"var j; j = 32000; trace(a[0, j])", "1:25: Array index >= 32000"},
        {"var j; a = 1; j = 1; trace(a[j])", "1:28: Unknown variable a or array index out of bounds"},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(w.Result(c.code), c.expected) << c.code;
    }
}

// With treatUninitializedAsZero set, every missing read gives 0: plain, array element, through
// noone, or local. A compound assignment also starts from 0, so u += 2 gives 2.
TEST(VariableAccess, UninitializedAsZero) {
    World w;
    w.engine.settings.treatUninitializedAsZero = true;
    EXPECT_EQ(w.Result("trace(u, u[3], noone.v, local.q); u += 2; trace(u)"), "0,0,0,0 2");
}

TEST(VariableAccess, CompoundAssignment) {
    // Worked values: 1 + 2 = 3, 3 - 0.5 = 2.5, 2.5 * 4 = 10, 10 / 5 = 2. For the bitwise ones, 1 |
    // 4 = 5, 5 & 6 = 4 and 4 ^ 1 = 5. A real times a string repeats the string that many times.
    // Unlike the setting above, a compound assignment to an unset variable fails here.
    const Case cases[] = {
        {"x = 1; x += 2; x -= 0.5; x *= 4; x /= 5; trace(x)", "2"},
        {"x = 1; x |= 4; trace(x); x &= 6; trace(x); x ^= 1; trace(x)", "5 4 5"},
        {"s = \"a\"; s += \"b\"; trace(s)", "\"ab\""},
        {"n = 3; n *= \"ab\"; trace(n)", "\"ababab\""},
        {"x = 1; x += \"a\"", "1:13: Wrong type of arguments to +."},
        {"zz += 1", "1:1: Unknown variable zz"},
        {"var v; v = 1; v += \"a\"", "1:20: Wrong type of arguments to +."},
        {"var v; v += 1", "1:8: Unknown variable v"},
        {"var v, w; v = \"a\"; w = \"b\"; v += w; v += \"c\"; trace(v)", "\"abc\""},
        {"a[2] = 1; a[2] += 1; a[1] += 5; trace(a[2], a[1])", "2,5"},
        // The current value is read after the right side ran.
        {"x = 1; x += ret(run(\"x = 10\")); trace(x)", "10"},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(w.Result(c.code), c.expected) << c.code;
    }
    // One World is kept across both runs, so the second run sees whatever the failed += left in x.
    World w;
    w.Result("x = 1; x += \"a\"");
    EXPECT_EQ(w.Result("trace(x)"), "1"); // a failed compound assignment writes nothing
}

TEST(VariableAccess, With) {
    // with (1) visits a then b, and other becomes the instance that ran the with, so a nested with
    // sees the outer instance as other. break ends the whole with loop, continue skips only the
    // current instance, and exit stops the script. In the last case continue applies to the with,
    // not to the for, so only i == 1 traces.
    const Case cases[] = {
        {"with (all) trace(name)", "\"s\" \"a\" \"b\" \"c\""},
        {"with (1) trace(name, other.name)", "\"a\",\"s\" \"b\",\"s\""},
        {"with (100003) trace(name)", "\"b\""},
        {"with (100099) trace(name)", ""},
        {"with (noone) trace(1); with (-100) trace(2); with (7) trace(3)", ""},
        {"with (self) trace(name); with (other) trace(name)", "\"s\" \"s\""},
        {"with (global) trace(1)", "1:7: Cannot use global in with statement."},
        {"with (local) trace(1)", "1:7: Cannot use local in with statement."},
        {"with (\"a\") trace(1)", "1:7: Object id expected"},
        {"with (1) with (2) trace(name, other.name)", "\"c\",\"a\" \"c\",\"b\""},
        {"with (all) if (name == \"a\") break else trace(name)", "\"s\""},
        {"with (all) { if (name == \"a\") continue; trace(name) }", "\"s\" \"b\" \"c\""},
        {"with (1) {} trace(name); with (all) break; trace(name)", "\"s\" \"s\""},
        {"with (all) { if (name == \"b\") exit; trace(name) }", "\"s\" \"a\""},
        {"globalvar i; for (i = 0; i < 2; i += 1) with (1) { if (i == 0) continue; trace(name) }",
         "\"a\" \"b\""},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(w.Result(c.code), c.expected) << c.code;
    }
}

// Executed with a as self and b as other. x = 1 sets a.x, then with (other) runs as b with other
// now a, so b.x becomes 1 + 1 = 2.
TEST(VariableAccess, WithChangesTheViewpoint) {
    World w;
    CCode code("x = 1; with (other) x = other.x + 1", false);
    ASSERT_TRUE(code.Compile(w.engine));
    Value r;
    ASSERT_TRUE(w.engine.Execute(code, w.a, w.b, r));
    const std::int32_t x = w.engine.variables.Resolve("x");
    const Value* bx = w.b->localVariables.Find(x, 0);
    ASSERT_NE(bx, nullptr);
    EXPECT_EQ(Show(*bx), "2");
    // Instances created while `with (all)` runs are not visited.
    EXPECT_EQ(w.Result("with (all) spawn(5); with (5) trace(1)"), "1 1 1 1");
    // A depth of 0 after the nested runs shows every execution level was left again.
    EXPECT_EQ(w.engine.ExecutionDepth(), 0);
}

} // namespace
} // namespace velto::test
