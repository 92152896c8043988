// Objects of a project, their events and the actions of events and time line moments.

#include "tools/EventKeys.h"
#include "tools/ProjectReader.h"

#include <array>
#include <memory>

namespace velto {
namespace {

// Turns the manifest's "objects" list into CObject entries of the game, each with its events and
// their action lists. ReadObjects walks the list in order and ReadObjectFields reads one object's
// fields and parses each event key. ReadActions then hands every action to ReadAction, which
// accepts bare code, {"file": NAME}, a function call or a kind with explicit fields. Every step
// shares the ProjectContext: the first failure is recorded there, and later readers return early
// once it is no longer Ok. The tables map the names allowed in the JSON to the integers stored in
// an action.
constexpr std::array<RNamedValue, 8> kActionKinds = {{{"normal", 0},
                                                      {"begin", 1},
                                                      {"end", 2},
                                                      {"else", 3},
                                                      {"exit", 4},
                                                      {"repeat", 5},
                                                      {"variable", 6},
                                                      {"code", 7}}};
// Names accepted for executeType and for an argument's kind; ReadEnum also takes a plain integer
// for either field.
constexpr std::array<RNamedValue, 3> kExecuteTypes = {{{"none", 0}, {"function", 1}, {"code", 2}}};
constexpr std::array<RNamedValue, 3> kArgumentKinds = {{{"expression", 0}, {"string", 1}, {"both", 2}}};

// The code action: library 1, action 603, run as code, with the author's code as its one
// string argument.
constexpr int kCodeLibrary = 1;
constexpr int kCodeActionId = 603;
constexpr int kKindNormal = 0;
// These must keep the same values as the matching entries of kActionKinds.
constexpr int kKindRepeat = 5;
constexpr int kKindVariable = 6;
constexpr int kKindCode = 7;
constexpr int kArgumentExpression = 0;
constexpr int kArgumentString = 1;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Sets the fields that make an action run the given code, and leaves its other fields as they
// were. In the "code" field branch, explicit fields read later in ReadAction can still override
// these values.
void MakeCodeAction(CAction& action, std::string code) {
    action.libraryId = kCodeLibrary;
    action.actionId = kCodeActionId;
    action.kind = kKindCode;
    action.executeType = 2;
    action.usesAppliesTo = true;
    action.argumentCount = 1;
    action.argumentKind[0] = kArgumentString;
    action.argumentText[0] = std::move(code);
}

// A bare string or number becomes an expression argument; a number keeps its JSON spelling through
// dump, so 3.5 becomes the text "3.5". Otherwise the argument must be an object with a required
// "value" and an optional "kind", which defaults to expression.
void ReadArgument(ProjectContext& ctx, const Json& v, const std::string& path, int& kind, std::string& text) {
    kind = kArgumentExpression;
    if (v.is_string()) {
        text = v.get<std::string>();
        return;
    }
    if (v.is_number()) {
        text = v.dump();
        return;
    }
    JsonFields f(ctx, v, path, {"kind", "value"});
    f.Enum("kind", kind, kArgumentKinds);
    if (const Json* value = f.Require("value")) {
        if (value->is_number())
            text = value->dump();
        else
            ReadString(ctx, *value, f.Path("value"), text);
    }
}

// "self" maps to -1 and "other" to -2. Anything else is read by ReadRef as an object reference,
// where null also gives -1 and a name gives its index in the object list.
void ReadAppliesTo(ProjectContext& ctx, const Json& v, const std::string& path, int& out) {
    if (v.is_string() && v.get_ref<const std::string&>() == "self")
        out = -1;
    else if (v.is_string() && v.get_ref<const std::string&>() == "other")
        out = -2;
    else
        ReadRef(ctx, v, path, ResourceKind::Object, out);
}

// The shape of the JSON sets the defaults. Bare code or {"file"} becomes a code action and returns
// at once. An object sets defaults from "code", "function" or a required "kind", then reads its
// arguments, then lets each explicit field override what was set.
void ReadAction(ProjectContext& ctx, const Json& v, const std::string& path, CAction& action) {
    // The stored form always carries all eight argument kinds and values.
    action.storedKindCount = limits::kMaxActionArguments;
    action.storedValueCount = limits::kMaxActionArguments;
    // Code, or code from a file, is a code action.
    if (v.is_string() || (v.is_object() && v.size() == 1 && v.contains("file"))) {
        std::string code;
        ReadCode(ctx, v, path, code);
        MakeCodeAction(action, std::move(code));
        return;
    }
    JsonFields f(ctx, v, path,
                 {"code", "function", "kind", "library", "action", "executeType", "question", "mayBeRelative",
                  "usesAppliesTo", "appliesTo", "relative", "not", "arguments", "argumentCount",
                  "actionCode"});
    if (!f.Valid()) return;
    if (f.Has("code") && f.Has("function")) {
        ctx.Fail(path, "an action has either \"code\" or \"function\", not both");
        return;
    }
    if (f.Has("code") && f.Has("arguments")) {
        ctx.Fail(f.Path("arguments"), "a code action takes no arguments");
        return;
    }
    if (f.Has("code")) {
        std::string code;
        f.Code("code", code);
        MakeCodeAction(action, std::move(code));
    } else if (f.Has("function")) {
        action.libraryId = 1;
        action.kind = kKindNormal;
        action.executeType = 1;
        action.mayBeRelative = true;
        action.usesAppliesTo = true;
        f.String("function", action.functionName);
    } else if (f.Require("kind")) {
        action.libraryId = 1;
        f.Enum("kind", action.kind, kActionKinds);
        // A variable action becomes code when the game is prepared, so it runs as code.
        if (action.kind == kKindVariable) {
            action.executeType = 2;
            action.mayBeRelative = true;
            action.usesAppliesTo = true;
        }
    }
    // Arguments fill slots 0..n-1 in order and argumentCount becomes n. For example, ["x", 2]
    // gives expressions "x" and "2" with a count of 2. An explicit "argumentCount" read below
    // replaces that count.
    if (const Json* arguments = f.Get("arguments")) {
        const std::string argsPath = f.Path("arguments");
        if (!arguments->is_array())
            ctx.Fail(argsPath, "expected an array of arguments");
        else if (arguments->size() > static_cast<std::size_t>(limits::kMaxActionArguments))
            ctx.Fail(argsPath, "an action has at most 8 arguments");
        for (std::size_t i = 0; ctx.Ok() && i < arguments->size(); ++i)
            ReadArgument(ctx, (*arguments)[i], ElementPath(argsPath, i), action.argumentKind[i],
                         action.argumentText[i]);
        action.argumentCount = static_cast<int>(arguments->size());
    }
    // This runs before "argumentCount" is read, so a repeat needs either an arguments array or
    // that explicit field; {"kind": "repeat"} on its own fails here.
    if (action.kind == kKindRepeat && action.argumentCount < 1 && !f.Has("argumentCount")) {
        ctx.Fail(path, "a repeat action needs its count as argument 0");
        return;
    }
    // Explicit fields come after the defaults so they win. "kind" is read again so that it also
    // overrides the code and function defaults.
    f.Enum("kind", action.kind, kActionKinds);
    f.Int("library", action.libraryId);
    f.Int("action", action.actionId);
    f.Enum("executeType", action.executeType, kExecuteTypes);
    f.Bool("question", action.isQuestion);
    f.Bool("mayBeRelative", action.mayBeRelative);
    f.Bool("usesAppliesTo", action.usesAppliesTo);
    if (const Json* target = f.Get("appliesTo"))
        ReadAppliesTo(ctx, *target, f.Path("appliesTo"), action.appliesTo);
    f.Bool("relative", action.relative);
    f.Bool("not", action.isNot);
    f.IntRange("argumentCount", action.argumentCount, 0, limits::kMaxActionArguments);
    f.String("actionCode", action.code);
}

// Reads the object's own fields, then its events. Each event key is parsed into an REventKey, with
// object and trigger names resolved through the context. Two keys that parse to the same event
// fail, found by a linear scan of the keys already seen.
void ReadObjectFields(ProjectContext& ctx, const JsonFields& f, CObject& object) {
    f.Ref("sprite", ResourceKind::Sprite, object.spriteIndex);
    f.Bool("solid", object.solid);
    f.Bool("visible", object.visible);
    f.Int("depth", object.depth);
    f.Bool("persistent", object.persistent);
    f.Ref("parent", ResourceKind::Object, object.parentIndex);
    f.Ref("mask", ResourceKind::Sprite, object.maskIndex);
    const Json* events = f.Get("events");
    // Events are optional; without "events", or after an earlier failure, the object keeps only
    // its plain fields.
    if (!events || !ctx.Ok()) return;
    const std::string eventsPath = f.Path("events");
    if (!events->is_object()) {
        ctx.Fail(eventsPath, "expected an object of events");
        return;
    }
    const NameLookup findObject = [&](std::string_view name) { return ctx.Find(ResourceKind::Object, name); };
    const NameLookup findTrigger = [&](std::string_view name) {
        return ctx.Find(ResourceKind::Trigger, name);
    };
    std::vector<std::pair<REventKey, std::string>> seen;
    for (const auto& [key, value] : events->items()) {
        const std::string path = MemberPath(eventsPath, key);
        REventKey event;
        std::string error;
        if (!ParseEventKey(key, findObject, findTrigger, event, error)) {
            ctx.Fail(path, error);
            return;
        }
        for (const auto& [other, otherKey] : seen) {
            if (other == event) {
                ctx.Fail(path, "the same event as " + Quoted(otherKey));
                return;
            }
        }
        seen.emplace_back(event, key);
        CEvent* target = object.GetOrCreateEvent(event.kind, event.number);
        if (!target) {
            ctx.Fail(path, "no such event");
            return;
        }
        ReadActions(ctx, value, path, *target);
        if (!ctx.Ok()) return;
    }
}

} // namespace

// A string or object counts as one action and an array as one action per element, with element
// paths such as objects[0].events.step[2]. Reading stops at the first failure.
void ReadActions(ProjectContext& ctx, const Json& value, std::string_view path, CEvent& event) {
    if (!ctx.Ok()) return;
    const std::string where(path);
    if (value.is_string() || value.is_object()) {
        auto action = std::make_unique<CAction>();
        ReadAction(ctx, value, where, *action);
        event.actions.push_back(std::move(action));
        return;
    }
    if (!value.is_array()) {
        ctx.Fail(where, "expected code, {\"file\": NAME} or an array of actions");
        return;
    }
    for (std::size_t i = 0; ctx.Ok() && i < value.size(); ++i) {
        auto action = std::make_unique<CAction>();
        ReadAction(ctx, value[i], ElementPath(where, i), *action);
        event.actions.push_back(std::move(action));
    }
}

// Because entries are read in order, an object's position in game.objects equals its index. A null
// entry still takes a slot, with an empty name and no object, which keeps later indices aligned
// with the context's object names used by ReadRef.
void ReadObjects(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "objects");
    if (!list) return;
    for (std::size_t i = 0; ctx.Ok() && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        if (entry.is_null()) {
            game.objects.Append("", nullptr);
            continue;
        }
        JsonFields f(
            ctx, entry, ElementPath("objects", i),
            {"name", "sprite", "solid", "visible", "depth", "persistent", "parent", "mask", "events"});
        auto object = std::make_unique<CObject>();
        if (f.Valid()) ReadObjectFields(ctx, f, *object);
        // The name comes from the context's object names at the same index; the entry's own "name"
        // field is only accepted here, not read.
        game.objects.Append(ctx.Names(ResourceKind::Object)[i], std::move(object));
    }
}

} // namespace velto
