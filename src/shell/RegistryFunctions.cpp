/*
 * Implements the script registry built-ins on top of RegistryStore. The plain functions always
 * work on the game's own key under the current user, which is built from the game id. The _ext
 * functions take a key path and work under a root chosen by registry_set_root; that root is one
 * process-wide variable that ResetRegistryRoot restores. Every call opens a fresh store and reads
 * or rewrites its file. Reals are kept as 8-byte binary values and strings as text, and secure
 * mode only blocks the _ext writes.
 */
#include "shell/RegistryFunctions.h"

#include "shell/FileMessages.h"
#include "shell/RegistryStore.h"

#include "script/ScriptEngine.h"

namespace velto {
namespace {

RegistryRoot& Root() {
    // Function-local static: shared by every engine and game in the process, and kept until
    // SetRoot or ResetRegistryRoot changes it.
    static RegistryRoot root = RegistryRoot::CurrentUser;
    return root;
}

// The game's own key: "\Software\Velto\" and the game id in decimal.
std::string GameKey(ScriptEngine& engine) {
    // Game id 4711 gives "\Software\Velto\4711", which FullKey stores as
    // "HKEY_CURRENT_USER\Software\Velto\4711".
    return "\\Software\\Velto\\" + std::to_string(engine.services->GameId());
}

// The store is found anew for every call, so it follows the environment it runs in.
RegistryStore Store() {
    return RegistryStore();
}

void ReturnString(const std::optional<RegistryValue>& value, Value& result) {
    // A value of another type reads as the empty string.
    result = value && value->type == RegistryValue::Type::String ? Value::String(value->data)
                                                                 : Value::EmptyString();
}

RegistryValue StringValue(std::string_view text) {
    return {RegistryValue::Type::String, std::string(text)};
}
RegistryValue RealValue(double x) {
    // RealBytes keeps all 8 bytes of the double, so a later read gives back exactly the value
    // written.
    return {RegistryValue::Type::Binary, RealBytes(x)};
}

void WriteString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Write's success flag is not used; the script gets no result either way.
    Store().Write(RegistryRoot::CurrentUser, GameKey(engine), args.argString(0),
                  StringValue(args.argString(1)));
}
void WriteReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    Store().Write(RegistryRoot::CurrentUser, GameKey(engine), args.argString(0), RealValue(args.argReal(1)));
}
void ReadString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                Value& result) {
    ReturnString(Store().Read(RegistryRoot::CurrentUser, GameKey(engine), args.argString(0)), result);
}
void ReadReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
              Value& result) {
    // RealOf gives 0 when the value is missing, is a string, or is not 8 bytes long.
    result = RealOf(Store().Read(RegistryRoot::CurrentUser, GameKey(engine), args.argString(0)));
}
void Exists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    // Any stored value counts, string or binary, so 1 means only that the name exists.
    result = Store().Read(RegistryRoot::CurrentUser, GameKey(engine), args.argString(0)) ? 1.0 : 0.0;
}

bool MayWriteExt(ScriptEngine& engine, std::string_view key) {
    // Outside secure mode every _ext write goes ahead; the plain writes to the game's own key
    // never pass through this check.
    if (!engine.services->SecureMode()) return true;
    engine.errors.ReportRuntimeError(std::string(msg::kSecureRegistryWrite) + std::string(key), false);
    return false;
}

void WriteStringExt(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    if (MayWriteExt(engine, args.argString(0)))
        Store().Write(Root(), args.argString(0), args.argString(1), StringValue(args.argString(2)));
}
void WriteRealExt(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (MayWriteExt(engine, args.argString(0)))
        Store().Write(Root(), args.argString(0), args.argString(1), RealValue(args.argReal(2)));
}
// Reading under any root stays allowed in secure mode.
void ReadStringExt(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    ReturnString(Store().Read(Root(), args.argString(0), args.argString(1)), result);
}
void ReadRealExt(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result = RealOf(Store().Read(Root(), args.argString(0), args.argString(1)));
}
void ExistsExt(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result = Store().Read(Root(), args.argString(0), args.argString(1)) ? 1.0 : 0.0;
}

void SetRoot(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // 1, 2 and 3 select the other roots; 0 and any other number, such as 7 or -1, return to the
    // current user.
    switch (args.argInt(0)) {
    case 1:
        Root() = RegistryRoot::LocalMachine;
        break;
    case 2:
        Root() = RegistryRoot::ClassesRoot;
        break;
    case 3:
        Root() = RegistryRoot::Users;
        break;
    default:
        Root() = RegistryRoot::CurrentUser;
        break;
    }
}

// Script name, function and argument count, in registration order.
constexpr FunctionRow kRegistryRows[] = {
    {"registry_write_string", WriteString, 2},
    {"registry_write_real", WriteReal, 2},
    {"registry_read_string", ReadString, 1},
    {"registry_read_real", ReadReal, 1},
    {"registry_exists", Exists, 1},
    {"registry_write_string_ext", WriteStringExt, 3},
    {"registry_write_real_ext", WriteRealExt, 3},
    {"registry_read_string_ext", ReadStringExt, 2},
    {"registry_read_real_ext", ReadRealExt, 2},
    {"registry_exists_ext", ExistsExt, 2},
    {"registry_set_root", SetRoot, 1},
};

} // namespace

std::span<const FunctionRow> RegistryFunctionRows() {
    return kRegistryRows;
}

void ResetRegistryRoot() {
    // Puts back the start-up root, so a root set by registry_set_root does not carry over past
    // this call.
    Root() = RegistryRoot::CurrentUser;
}

} // namespace velto
