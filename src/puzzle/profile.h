// The pupil whose game this is (--player=NAME): their own settings, kept
// game, records and photos, apart from every other pupil's on the same
// login. Without a name the game is the plain one, and keeps what it keeps
// where it always has.
#pragma once

#include <string>
#include <vector>

#include "media.h"

struct ProfileState {
    std::string Name;  // "" for the plain game
};
extern ProfileState Profile;

// Whether `name` can name a pupil: 1 to 40 characters, a letter of any
// language counting as one; no folder separator, no "." or "..", no control
// characters. It becomes a folder's name, so nothing in it may lead out of
// the players' folder.
bool IsPlainPlayerName(const std::string& name);
// The folder in the user's data folder that holds every pupil's own:
// .../scanslide/players; "" where the system has no data folder.
std::string PupilsFolder();
// The pupil's folder in the user's data folder: .../scanslide/players/NAME
// ($XDG_DATA_HOME, %APPDATA%); their kept game, records and own images/ go
// there. "" for the plain game, or where the system has no data folder.
std::string ProfileFolder();
// Pupil `name`'s settings file, read instead of the usual one:
// .../scanslide/players/NAME.settings in the user's settings folder; ""
// where the system has no settings folder.
std::string ProfileSettingsFile(const std::string& name);
// Every pupil with a profile on this login, a settings file or a folder of
// their own, by name in order; names that are not plain are passed over.
std::vector<std::string> KnownPupils();
// Pupil `name` said aloud (--speak, the list of who is playing): their own
// recording when their folder has one (name.ogg, Ogg Vorbis, which a carer
// can record with any phone or computer and so say the name as the pupil
// knows it), else the name said by the system's voice as loud as
// `asLoudAs`; nullptr where neither can be had.
Sound PupilNameVoice(const std::string& name, Sound asLoudAs);
