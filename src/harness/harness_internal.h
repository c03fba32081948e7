// Between the files of the harness: the state of the scripted run under way,
// the records it keeps, and starting the media layer's state afresh.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "media_harness.h"
#include "pacing.h"

namespace harness {

// A key, or with `pointer` a click of the left mouse button at (x, y) on the
// 640x480 frame.
struct ScriptedKey {
    bool down;
    int code;
    bool pointer = false;
    int x = 0, y = 0;
};

// The scripted run under way; a fresh one for every Start.
struct RunState {
    bool active = false;
    Options settings;
    SDL_Surface* target = nullptr;      // the headless frame, drawn by `software`
    SDL_Renderer* software = nullptr;
    int presented = 0;
    int64_t virtualMs = 0;  // wider than Millis(), which wraps
    pacing::Schedule schedule;
    std::vector<std::function<void(int)>> hooks;
    std::multimap<int, ScriptedKey> script;  // by frame; equal frames keep their order
    std::set<int> scriptedDown;              // keys the script holds down, for the repeat flag
    std::vector<std::string> messages;
    std::filesystem::path folderBefore;
};
extern RunState Run;

// The scripted run's table (scripted.cpp); Start puts it in place.
extern media::Backend Scripted;
void ApplyDueKeys();
// Options::drawOnly applied to the frame about to start.
void DrawNextFrameOrNot();

// What the game drew, played and opened, as the trace points of the scripted
// media layer tell it (records.cpp).
struct RecordState {
    std::vector<DrawCall> draws;
    std::vector<ImageLayout> images;  // of the images drawn
    std::map<const void*, int> imageAt;  // the latest of them made at that address
    std::vector<SoundEvent> sounds;
    std::vector<std::string> files;
};
extern RecordState Records;

// Every piece of the media layer's state as a new run finds it: resources,
// pictures, images, sounds and the mixer, keys and the switch, chance
// (fresh_media.cpp). Images are freed on the renderer they were made on, so
// this comes before that renderer goes.
void FreshMedia();

}  // namespace harness
