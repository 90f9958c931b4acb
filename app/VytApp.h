#pragma once

// Starts the program with the process's command line and runs it until Exit; returns the exit code.
int RunVytApp(int argc, char** argv);
