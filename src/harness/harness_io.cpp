// What headless runs can see of the input/output side: records of the sounds
// and files the game touched, the mixer pulled by hand, and the insides of
// pictures and sounds.
#include <string>
#include <vector>

#include "media.h"
#include "media_harness.h"
#include "harness_records.h"
#include "media_internal.h"

namespace {

static_assert(int(harness::SoundEvent::Play) == int(media::SoundRecord::Play) &&
              int(harness::SoundEvent::Stop) == int(media::SoundRecord::Stop) &&
              int(harness::SoundEvent::Rate) == int(media::SoundRecord::Rate));

struct Records {
    std::vector<harness::SoundEvent> sounds;
    std::vector<std::string> files;
};

Records& State() {
    static auto* records = new Records;
    return *records;
}

}  // namespace

namespace harness {

void RecordSoundCall(media::SoundRecord kind, const std::string& sound, Channel channel, double rate) {
    auto& events = State().sounds;
    std::string name = sound;
    // A stale channel no longer knows its sound; its own Play event still does.
    if (name.empty() && channel != 0) {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->kind == SoundEvent::Play && event->channel == channel) {
                name = event->sound;
                break;
            }
        }
    }
    events.push_back({static_cast<SoundEvent::Kind>(kind), PresentedFrames(), name, channel, rate});
}

void RecordOpenedFile(const std::string& path) {
    State().files.push_back(path);
}

// Both give their memory back, so that a long run that clears its records
// now and then holds no more than the latest of them.
void ForgetOpenedFiles() {
    std::vector<std::string>().swap(State().files);
}

void ForgetSoundRecords() {
    std::vector<SoundEvent>().swap(State().sounds);
}

void ClearRecords() {
    ForgetSoundRecords();
    ForgetOpenedFiles();
}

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
