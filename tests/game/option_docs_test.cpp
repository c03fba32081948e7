// Every option the game takes is told to the carer wherever a carer looks:
// in --help, on the manual page, in the README and in the Windows read-me. A new option, or
// a new switch input, that one of them leaves out fails here by its name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "carer_options.h"
#include "paths.h"
#include "settings.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of `text` from the line holding `from` to the next line holding
// `to` (or the end): the options' section, not a passing mention elsewhere.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
    size_t start = text.find(from);
    if (start == std::string::npos) return "";
    size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual page writes every hyphen of an option as \-.
std::string InRoff(const std::string& plain) {
    std::string text;
    for (char c : plain) text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

struct Document {
    const char* name;
    std::string whole;
    std::string options;                         // the part that lists the options
    std::string (*spelled)(const std::string&);  // how it writes an option or a word
};

std::string Plain(const std::string& text) {
    return text;
}

std::vector<Document> Documents() {
    std::string help;
    EXPECT_EQ(ReadOptions({"--help"}, help), 0);
    std::string manual = ReadText(SourcePath("data/scanslide.6"));
    std::string readMe = ReadText(SourcePath("windows/README.txt"));
    std::string players = ReadText(SourcePath("README.md"));
    return {
        {"--help", help, help, Plain},
        {"data/scanslide.6", manual, Section(manual, ".SH OPTIONS", "\n.SH "), InRoff},
        {"README.md", players, Section(players, "### Settings for the player", "\n## Your own photos"), Plain},
        {"windows/README.txt", readMe,
         Section(readMe, "Settings for the player and the switch", "For carers and helpers"), Plain},
    };
}

TEST(OptionDocs, EveryOptionAndEveryWordItTakesIsListed) {
    for (const Document& document : Documents()) {
        ASSERT_FALSE(document.options.empty()) << document.name << " has no options section";
        for (int k = 0; k < CarerOptionCount; k++) {
            const CarerOption& option = CarerOptions[k];
            std::string spelled = document.spelled(std::string("--") + option.Name);
            EXPECT_NE(document.options.find(spelled), std::string::npos)
                << document.name << " does not list --" << option.Name;
            for (int w = 0; w < option.WordCount; w++) {
                std::string word = document.spelled(option.Words[w].Word);
                EXPECT_NE(document.options.find(word), std::string::npos)
                    << document.name << " does not name " << option.Words[w].Word << " for --" << option.Name;
            }
        }
    }
}

// What goes in the settings file is told too.
TEST(OptionDocs, SettingsFileIsExplained) {
    for (const Document& document : Documents()) {
        EXPECT_NE(document.whole.find("without the dashes"), std::string::npos)
            << document.name << " does not say how the settings file spells the options";
        // Notepad adds .txt to a name without one: a carer must know it is read.
        EXPECT_NE(document.whole.find("settings.txt"), std::string::npos)
            << document.name << " does not say that settings.txt is read";
    }
}

}  // namespace
