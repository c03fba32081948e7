// What headless runs can see of the input/output side: records of the sounds
// and files the game touched, the mixer pulled by hand, and the insides of
// pictures and sounds.
#include <string>
#include <vector>

#include "media.h"
#include "media_harness.h"
#include "media_internal.h"

namespace {

struct Records {
    std::vector<harness::SoundEvent> sounds;
    std::vector<std::string> files;
};

Records& State() {
    static auto* records = new Records;
    return *records;
}

}  // namespace

namespace media {

void RecordSound(int kind, const std::string& sound, Channel channel, double rate) {
    if (!HarnessActive()) return;
    auto& events = State().sounds;
    std::string name = sound;
    // A stale channel no longer knows its sound; its own Play event still does.
    if (name.empty() && channel != 0) {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->kind == harness::SoundEvent::Play && event->channel == channel) {
                name = event->sound;
                break;
            }
        }
    }
    events.push_back({static_cast<harness::SoundEvent::Kind>(kind), CurrentFrame(), name, channel, rate});
}

void RecordOpen(const std::string& path) {
    if (HarnessActive()) State().files.push_back(path);
}

// Both give their memory back, so that a long run that clears its records
// now and then holds no more than the latest of them.
void ResetOpenRecords() {
    std::vector<std::string>().swap(State().files);
}

void ResetSoundRecords() {
    std::vector<harness::SoundEvent>().swap(State().sounds);
}

}  // namespace media

namespace harness {

const std::vector<SoundEvent>& SoundEvents() {
    return State().sounds;
}

const std::vector<std::string>& OpenedFiles() {
    return State().files;
}

void MixInto(int16_t* stereo, int frames) {
    media::MixAudio(stereo, frames);
}

int ActiveChannels() {
    return media::ActiveChannelCount();
}

int PictureWidth(Picture picture) {
    return picture ? picture->width : 0;
}

int PictureHeight(Picture picture) {
    return picture ? picture->height : 0;
}

int PictureChannels(Picture picture) {
    return picture ? picture->channels : 0;
}

const uint8_t* PicturePixels(Picture picture) {
    return picture ? picture->pixels.data() : nullptr;
}

int SoundSampleRate(Sound sound) {
    return sound ? sound->sampleRate : 0;
}

int SoundChannels(Sound sound) {
    return sound ? sound->channels : 0;
}

int SoundFrames(Sound sound) {
    return sound ? sound->frames : 0;
}

}  // namespace harness
