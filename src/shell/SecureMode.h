#pragma once
// Secure mode: one process-wide flag, fixed at start. While it is on, games may not name
// files or folders by path, export included files to chosen folders or use native code.

namespace velto {

// Whether the runner is in secure mode.
bool SecureMode();
// Sets the flag; the shell calls it once at start (tests call it to try both modes).
void SetSecureMode(bool on);

} // namespace velto
