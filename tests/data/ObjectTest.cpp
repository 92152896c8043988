/*
 * Tests reading and writing object records through CObject, CEvent, CAction and CScript, building
 * input bytes with the Rec builder and checking fields, function-name resolution and byte-exact
 * round trips. An object record is a head ending in the last event kind, then, for each kind from
 * 0 to that value, a list of event-number and event pairs closed by -1. Each event holds a version
 * and a count of action records. Context supplies the read context: a resolver that knows two
 * function names and a sink that collects every message the reader announces. Rejected and
 * truncated inputs must make the readers return false or leave the stream in error.
 */
#include "data/Object.h"
#include "data/Script.h"

#include "common/Messages.h"

#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using test::Rec;

// The defaults form a valid action: version 440, execute type 1, a name the Context resolver maps
// to 7, and three argument kinds and values. Tests change single fields to provoke the other
// cases.
struct ActionFields {
    int version = 440;
    int executeType = 1;
    std::string function = "action_move";
    int argumentCount = 3;
    std::vector<int> kinds = {0, 1, 2};
    std::vector<std::string> values = {"x", "y", "z"};
};

// Writes the fields in the order ReadAction consumes them: version, library 1, action 101, kind 0,
// may-be-relative 1, is-question 0, uses-applies-to 1, execute type, function name and an empty
// string. Then come the argument count, the stored kinds, applies-to -2, relative 1, the stored
// values and is-not 1. The kinds and values lists carry their own counts, separate from
// argumentCount, so tests can make them disagree.
void PutAction(Rec& r, const ActionFields& a) {
    r.i(a.version).i(1).i(101).i(0).i(1).i(0).i(1).i(a.executeType).str(a.function).str("");
    r.i(a.argumentCount).i(static_cast<int>(a.kinds.size()));
    for (int k : a.kinds) r.i(k);
    r.i(-2).i(1).i(static_cast<int>(a.values.size()));
    for (const auto& v : a.values) r.str(v);
    r.i(1);
}

// An event record holding the given actions.
void PutEvent(Rec& r, const std::vector<ActionFields>& actions, int version = 400) {
    // The action count comes from the vector, so the count always matches the actions that follow.
    r.i(version).i(static_cast<int>(actions.size()));
    for (const auto& a : actions) PutAction(r, a);
}

// Each test builds its own Context, so messages from one read never reach another test's checks.
// The resolver answers only action_move and scr_walk and gives nullopt for every other name.
struct Context {
    std::vector<std::string> messages;
    RReadContext ctx;
    Context() {
        ctx.resolveFunction = [](const std::string& name) -> std::optional<int> {
            if (name == "action_move") return 7;
            if (name == "scr_walk") return kScriptFunctionBase + 3;
            return std::nullopt;
        };
        // The lambda captures this, so announcements land in the messages of the Context that
        // built it.
        ctx.showMessage = [this](const std::string& text) { messages.push_back(text); };
    }
};

// A script record is version 800 followed by the code string. Writing it back must give the input
// bytes exactly, carriage returns included.
TEST(Script, ReadsCodeAndWritesTheSameBytes) {
    CStream in = Rec{}.i(800).str("x = 1;\r\nreturn x;").done();
    CScript script;
    ASSERT_TRUE(script.ReadScript(in));
    EXPECT_EQ(script.code, "x = 1;\r\nreturn x;");
    CStream out;
    script.WriteScript(out);
    EXPECT_EQ(out.Bytes(), in.Bytes());
}

TEST(Action, ReadsEveryFieldInStoredOrder) {
    Context c;
    Rec r;
    PutAction(r, {});
    CStream in = r.done();
    CAction a;
    ASSERT_TRUE(a.ReadAction(in, c.ctx));
    EXPECT_FALSE(in.err());
    // Zero remaining bytes shows the reader consumed the whole action and nothing beyond it.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(a.libraryId, 1);
    EXPECT_EQ(a.actionId, 101);
    EXPECT_EQ(a.kind, 0);
    EXPECT_TRUE(a.mayBeRelative);
    EXPECT_FALSE(a.isQuestion);
    EXPECT_TRUE(a.usesAppliesTo);
    EXPECT_EQ(a.executeType, 1);
    EXPECT_EQ(a.functionName, "action_move");
    EXPECT_EQ(a.functionIndex, 7);
    EXPECT_EQ(a.argumentCount, 3);
    EXPECT_EQ(a.appliesTo, -2);
    EXPECT_TRUE(a.relative);
    EXPECT_TRUE(a.isNot);
    // Three kinds and three values stored: the other five slots stay empty.
    EXPECT_EQ(a.argumentKind, (std::array<int, 8>{0, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.argumentText, (std::array<std::string, 8>{"x", "y", "z", "", "", "", "", ""}));
    EXPECT_TRUE(c.messages.empty());

    CStream out;
    a.WriteAction(out);
    // Byte equality shows WriteAction emits the fields in the same order, including the empty
    // string that no field check above looks at.
    EXPECT_EQ(out.Bytes(), in.Bytes());
}

TEST(Action, ResolvesFunctionNamesAndAnnouncesUnknownCallsOnce) {
    struct Case {
        int executeType;
        std::string name;
        int index;
        bool announced;
    };
    // Every unresolved name gives index -1. Only execute type 1 with an unknown name adds a
    // message, and only one.
    const Case cases[] = {
        {1, "scr_walk", kScriptFunctionBase + 3, false},
        {1, "no_such_function", -1, true},
        {2, "no_such_function", -1, false}, // runs code: the name does not matter
        {0, "", -1, false},
    };
    for (const Case& k : cases) {
        Context c;
        Rec r;
        ActionFields f;
        f.executeType = k.executeType;
        f.function = k.name;
        PutAction(r, f);
        CStream in = r.done();
        CAction a;
        ASSERT_TRUE(a.ReadAction(in, c.ctx)) << k.name;
        EXPECT_EQ(a.functionIndex, k.index) << k.name;
        if (k.announced) {
            // The whole message list must equal a single entry, so a second announcement of the
            // same name would fail here.
            EXPECT_EQ(c.messages, std::vector<std::string>{std::string(msg::kLocateActionFunction) + k.name});
        } else {
            EXPECT_TRUE(c.messages.empty()) << k.name;
        }
    }
    // Without a resolver every name stays unresolved.
    Rec r;
    PutAction(r, {});
    CStream in = r.done();
    CAction a;
    // A default RReadContext has neither resolveFunction nor showMessage, and the read must still
    // succeed.
    ASSERT_TRUE(a.ReadAction(in, RReadContext{}));
    EXPECT_EQ(a.functionIndex, -1);
}

TEST(Object, EventsAreSparseAndRoundTrip) {
    Context c;
    // Kinds 0..7 listed: alarm 5 with one action, a huge step number, an empty draw list.
    Rec r;
    // Head fields: version 430, sprite 3, solid 1, visible 0, depth -10, persistent 1, parent 2,
    // mask -1, last kind 7.
    r.i(430).i(3).i(1).i(0).i(-10).i(1).i(2).i(-1).i(7);
    r.i(-1);                                        // kind 0: nothing
    r.i(-1);                                        // kind 1
    // The comma operator keeps each kind's list on one line: number, event, terminator.
    r.i(5), PutEvent(r, {ActionFields{}}), r.i(-1); // kind 2: alarm 5 only
    r.i(INT_MAX), PutEvent(r, {}), r.i(-1);         // kind 3: a number far beyond any array
    for (int kind = 4; kind <= 7; ++kind) r.i(-1);
    CStream in = r.done();
    CObject o;
    ASSERT_TRUE(o.ReadObject(in, c.ctx));
    EXPECT_FALSE(in.err());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(o.spriteIndex, 3);
    EXPECT_TRUE(o.solid);
    EXPECT_FALSE(o.visible);
    EXPECT_EQ(o.depth, -10);
    EXPECT_TRUE(o.persistent);
    EXPECT_EQ(o.parentIndex, 2);
    EXPECT_EQ(o.maskIndex, -1);
    EXPECT_EQ(o.lastKind, 7);

    ASSERT_NE(o.FindEvent(ev_alarm, 5), nullptr);
    EXPECT_EQ(o.FindEvent(ev_alarm, 5)->ActionCount(), 1);
    // Alarm numbers 0 to 4 are absent: events are kept by number, not as a dense list from 0.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(o.FindEvent(ev_alarm, n), nullptr) << n;
    ASSERT_NE(o.FindEvent(ev_step, INT_MAX), nullptr);
    EXPECT_EQ(o.FindEvent(ev_step, INT_MAX)->ActionCount(), 0);
    // EventCount spans all kinds: the alarm and the step event, the empty step event included.
    EXPECT_EQ(o.EventCount(), 2);
    EXPECT_TRUE(o.events[ev_create].empty());

    CStream out;
    o.WriteObject(out);
    // Exact bytes show the writer keeps last kind 7 and the empty lists of kinds 4 to 7.
    EXPECT_EQ(out.Bytes(), in.Bytes());
}

TEST(Object, LastKindOfTheRecordIsKeptUnlessLaterKindsGainEvents) {
    Context c;
    // Stored values -1 and -5 are followed by no kind lists and 0 by one. Each must be written
    // back unchanged, so a last kind below zero survives the trip.
    for (int stored : {-1, -5, 0}) {
        Rec r;
        r.i(430).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(stored);
        for (int kind = 0; kind <= stored; ++kind) r.i(-1);
        CStream in = r.done();
        CObject o;
        ASSERT_TRUE(o.ReadObject(in, c.ctx)) << stored;
        EXPECT_EQ(o.EventCount(), 0);
        CStream out;
        o.WriteObject(out);
        EXPECT_EQ(out.Bytes(), in.Bytes()) << stored;

        // An event added later to kind 9 makes the writer list kinds up to 9.
        o.GetOrCreateEvent(ev_keypress, 65)->actions.push_back(std::make_unique<CAction>());
        CStream grown;
        o.WriteObject(grown);
        grown.Seek(0);
        CObject back;
        ASSERT_TRUE(back.ReadObject(grown, c.ctx));
        // The writer raised the last kind to ev_keypress because an event now exists there, and
        // the read back confirms it.
        EXPECT_EQ(back.lastKind, ev_keypress);
        ASSERT_NE(back.FindEvent(ev_keypress, 65), nullptr);
        EXPECT_EQ(back.FindEvent(ev_keypress, 65)->ActionCount(), 1);
    }
}

// Kinds -1 and 12 and number -1 all give nullptr, and FindEvent takes the same bad kind without
// failing.
TEST(Object, GetOrCreateEventRefusesKindsAndNumbersThatCannotExist) {
    CObject o;
    EXPECT_EQ(o.GetOrCreateEvent(-1, 0), nullptr);
    EXPECT_EQ(o.GetOrCreateEvent(12, 0), nullptr);
    EXPECT_EQ(o.GetOrCreateEvent(ev_step, -1), nullptr);
    EXPECT_EQ(o.FindEvent(12, 0), nullptr);
    CEvent* e = o.GetOrCreateEvent(ev_other, 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(o.GetOrCreateEvent(ev_other, 10), e); // the same event, not a new one
    EXPECT_EQ(o.EventCount(), 1);
}

TEST(Object, RejectedRecords) {
    struct Case {
        const char* what;
        std::function<void(Rec&)> write;
    };
    // objectWith builds a valid head with last kind 0 and one event numbered 0 holding the given
    // actions. Each case therefore differs from a valid record only in the changed field.
    const auto objectWith = [](const std::vector<ActionFields>& actions, int eventVersion = 400) {
        return [=](Rec& r) {
            r.i(430).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(0);
            r.i(0);
            PutEvent(r, actions, eventVersion);
            r.i(-1);
        };
    };
    const auto action = [](auto change) {
        ActionFields f;
        change(f);
        return f;
    };
    // Argument counts 9 and -1 fail, as do nine stored kinds or values, against the eight-slot
    // argument arrays.
    const Case cases[] = {
        {"object version", [](Rec& r) { r.i(431).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(-1); }},
        {"kind 12",
         [](Rec& r) {
             r.i(430).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(12);
             for (int k = 0; k <= 12; ++k) r.i(-1);
         }},
        {"event version", objectWith({}, 401)},
        {"action version", objectWith({action([](ActionFields& f) { f.version = 439; })})},
        {"argument count 9", objectWith({action([](ActionFields& f) { f.argumentCount = 9; })})},
        {"argument count -1", objectWith({action([](ActionFields& f) { f.argumentCount = -1; })})},
        {"nine kinds", objectWith({action([](ActionFields& f) { f.kinds.assign(9, 0); })})},
        {"nine values", objectWith({action([](ActionFields& f) { f.values.assign(9, "v"); })})},
        // A bad second action rejects the event although the first one was fine.
        {"second action", objectWith({ActionFields{}, action([](ActionFields& f) { f.version = 0; })})},
        {"action count beyond the data",
         [](Rec& r) {
             r.i(430).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(0);
             // Event version 400 with an action count of 1000 and no action data after it.
             r.i(0).i(400).i(1000).i(-1);
         }},
    };
    for (const Case& k : cases) {
        Context c;
        Rec r;
        k.write(r);
        CStream in = r.done();
        CObject o;
        EXPECT_FALSE(o.ReadObject(in, c.ctx)) << k.what;
    }
    // The event itself reports its rejected action, whatever the bytes after it look like.
    Rec e;
    PutEvent(e, {action([](ActionFields& f) { f.version = 439; })});
    CStream event = e.done();
    CEvent ev;
    EXPECT_FALSE(ev.ReadEvent(event, Context{}.ctx));

    // Script version 801 fails where 800 reads.
    CStream script = Rec{}.i(801).str("x").done();
    CScript s;
    EXPECT_FALSE(s.ReadScript(script));
}

TEST(Object, EveryTruncatedRecordFails) {
    Rec r;
    // Last kind 3, with kinds 0 and 1 empty. Kind 2 holds event 0 with a valid action and one
    // naming an unknown function, and kind 3 holds an empty event numbered 2, so the prefixes cut
    // through every part of the record.
    r.i(430).i(-1).i(0).i(1).i(0).i(0).i(-1).i(-1).i(3).i(-1).i(-1);
    ActionFields unknown;
    unknown.function = "no_such_function";
    r.i(0), PutEvent(r, {ActionFields{}, unknown}), r.i(-1);
    r.i(2), PutEvent(r, {}), r.i(-1);
    const std::vector<std::uint8_t> whole = r.done().TakeBytes();
    // Every proper prefix, from empty to one byte short, must either fail or leave the stream in
    // error.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Context c;
        CStream in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        CObject o;
        const bool ok = o.ReadObject(in, c.ctx);
        EXPECT_TRUE(!ok || in.err()) << n;
        // A name cut short is never announced.
        for (const std::string& m : c.messages)
            EXPECT_EQ(m, std::string(msg::kLocateActionFunction) + "no_such_function") << n;
    }
}

} // namespace
} // namespace velto
