#include "shell/SecureMode.h"

namespace velto {
namespace {
// Nothing turns secure mode on yet: the preference that decides it is read at start once
// the file and registry functions exist.
bool g_secureMode = false;
} // namespace

bool SecureMode() {
    return g_secureMode;
}
void SetSecureMode(bool on) {
    g_secureMode = on;
}

} // namespace velto
