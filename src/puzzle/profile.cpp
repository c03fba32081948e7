#include "profile.h"

#include <algorithm>

#include "media.h"

ProfileState Profile;

// Characters are counted by their UTF-8 lead bytes: a continuation byte
// (10xxxxxx) belongs to the character before it. Besides the separators,
// the characters Windows allows in no file name are refused, and a name
// ending in a dot or a blank, which Windows would quietly cut off, so that
// a name means the same folder on every system.
bool IsPlainPlayerName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ') return false;
    int characters = 0;
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || std::string("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return false;
        if ((c & 0xC0) != 0x80) characters++;
    }
    return characters <= 40;
}

static std::string PlayersFolder(int kind) {
    std::string folder = PlayerFolder(kind, "scanslide");
    return folder.empty() ? "" : folder + "/players";
}

std::string PupilsFolder() {
    return PlayersFolder(DataFolder);
}

std::string ProfileFolder() {
    if (Profile.Name.empty()) return "";
    std::string players = PupilsFolder();
    return players.empty() ? "" : players + "/" + Profile.Name;
}

std::string ProfileSettingsFile(const std::string& name) {
    std::string players = PlayersFolder(SettingsFolder);
    return players.empty() ? "" : players + "/" + name + ".settings";
}

std::vector<std::string> KnownPupils() {
    std::vector<std::string> pupils;
    for (const std::string& name : NamesInFolder(PlayersFolder(DataFolder), true)) {
        if (IsPlainPlayerName(name)) pupils.push_back(name);
    }
    // A settings file saved by Notepad has .txt after its name.
    for (const char* ending : {".settings", ".settings.txt"}) {
        for (const std::string& name : NamesInFolder(PlayersFolder(SettingsFolder), false, ending)) {
            if (IsPlainPlayerName(name)) pupils.push_back(name);
        }
    }
    std::sort(pupils.begin(), pupils.end());
    pupils.erase(std::unique(pupils.begin(), pupils.end()), pupils.end());
    return pupils;
}

Sound PupilNameVoice(const std::string& name, Sound asLoudAs) {
    std::string players = PupilsFolder();
    if (!players.empty()) {
        if (Sound recorded = LoadSoundFile((players + "/" + name + "/name.ogg").c_str(), 0)) return recorded;
    }
    return SynthesizeSpeech(name.c_str(), "en-gb", asLoudAs);
}
