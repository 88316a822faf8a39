#pragma once
class QApplication;

namespace modMain {
// The start procedure: start-up, then sign-in; answers the program's exit code.
int Main(QApplication& app);
// Start-up: run-wide settings, the server address, the connection, the settings row and
// the system default unit. Answers true when the program may go on to sign-in.
bool Initial();
}
