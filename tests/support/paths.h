// Where the tests find the project's files.
#pragma once

#include <string>

std::string SourcePath(const std::string& relative);  // under the source tree
std::string BuildPath(const std::string& relative);   // under the build folder
// A fresh empty folder under the system's temporary folder, for one test.
std::string MakeTempFolder(const std::string& hint);
