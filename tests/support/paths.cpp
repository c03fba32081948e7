#include "paths.h"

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
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}
