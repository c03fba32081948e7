// Where the tests find the project's files.
#pragma once

#include <string>
#include <vector>

std::string SourcePath(const std::string& relative);  // under the source tree
std::string BuildPath(const std::string& relative);   // under the build folder
// A fresh empty folder under the system's temporary folder, for one test.
std::string MakeTempFolder(const std::string& hint);
// Everything under `folder`, one line per entry: its path relative to the
// folder, its kind, and for files the size and time of the last change, so
// that two listings differ when anything was written, made or removed.
std::vector<std::string> ListTree(const std::string& folder);
