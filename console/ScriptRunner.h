#pragma once
// Runs a script on a service form: one command a line, from a file or a
// person at a terminal. Answer lines go to the UI host's answers, for the
// next dialog; the others go to the form's driver.
#include <iosfwd>

class TFormDriver;
class TTerminalUIHost;

// What a run ends with: the console's exit status.
enum TScriptStatus { ssDone = 0, ssRefused = 2 };

// Reads In up to its end or "quit", then closes the form when it is still
// open, as the user would. Interactive: a prompt before each line, a line
// that cannot run is reported and the next one read, and the run ends when
// the form has closed. Otherwise such a line stops the run with
// "line N: why" on Err and ssRefused.
TScriptStatus RunScript(std::istream& In, TFormDriver& Driver, TTerminalUIHost& Host,
                        std::ostream& Out, std::ostream& Err, bool Interactive);
