// The carer's settings file: the options of the command line, one a line
// without the dashes, as any editor saves them.
#pragma once

#include <string>
#include <vector>

#include "puzzle.h"

// The file read for the settings file `path`: `path` itself, or, where
// nothing goes by that name, `path` with ".txt" after it when that is there,
// as Notepad saves a file it is given no extension for.
std::string SettingsFileAsSaved(const std::string& path);
// Reads the settings file at `path` into `settings` as the program where it
// runs (ForDesktop or ForPage) reads them. Returns "" when every line was
// good, and when nothing is at `path` unless `mustExist`; otherwise the one
// line that refuses it, naming the file and, for a wrong line, the line.
// `lines` gets, for each option of CarerOptions in its order, the line that
// gave it last (0 for none).
std::string ReadSettingsFile(const std::string& path, bool mustExist, int where, CarerSettings& settings,
                             std::vector<int>& lines);
