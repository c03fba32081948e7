/*
 * Joins relative paths to the source and build folders fixed at compile time, makes temporary
 * folders, and lists a folder tree as sorted text for comparison.
 */
#include "paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

std::string SourcePath(const std::string& relative) {
    return std::string(SCANSLIDE_SOURCE_DIR) + "/" + relative;
}

std::string BuildPath(const std::string& relative) {
    return std::string(SCANSLIDE_BUILD_DIR) + "/" + relative;
}

std::string MakeTempFolder(const std::string& hint) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("scanslide-" + hint + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern holds the new folder's real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

std::vector<std::string> ListTree(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    auto describe = [&](const fs::directory_entry& entry) {
        std::string line = fs::relative(entry.path(), folder).string();
        auto changed = entry.last_write_time().time_since_epoch().count();
        if (entry.is_directory()) {
            line += " folder";  // its time changes when an entry is made or removed in it
        } else if (entry.is_regular_file()) {
            line += " file " + std::to_string(entry.file_size());
        } else {
            line += " other";
        }
        lines.push_back(line + " changed " + std::to_string(changed));
    };
    // The recursive iterator does not yield the starting folder itself, so it is described
    // separately, as ".".
    describe(fs::directory_entry(folder));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) describe(entry);
    // Directory iteration has no fixed order; sorting lets listings of an unchanged tree compare
    // equal.
    std::sort(lines.begin(), lines.end());
    return lines;
}
