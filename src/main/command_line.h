// The command line: the carer's settings for the switch, the pace of the
// scan and the cues, read before anything is shown.
#pragma once

#include <cstdio>
#include <string>

// Reads the options into the game's settings and the media layer's switch.
// Returns -1 when the game is to start; otherwise the program's exit status,
// with the help or the version (status 0) or a one-line error in `reply`.
int ReadCommandLine(int argc, const char* const argv[], std::string& reply);
// The command line last read, read again as pupil `name`'s (--player=name
// added): the same answer as ReadCommandLine's, and on -1 the settings are
// that pupil's.
int ReadCommandLineAs(const std::string& name, std::string& reply);
// The settings file read when no --settings names another; "" when the
// system has no folder for settings.
std::string DefaultSettingsFile();
// The settings file for every user of the computer, read before the user's:
// /etc/xdg/scanslide/settings (the first of XDG_CONFIG_DIRS), and on Windows
// %ProgramData%\scanslide\settings; "" where the system has no such folder.
std::string MachineSettingsFile();
// Writes what ReadCommandLine replied with `status`: the help or version to
// `out`, an error to `err`. Returns the status the program ends with, 1
// when the help or version could not be written.
int PrintReply(const std::string& reply, int status, FILE* out, FILE* err);
