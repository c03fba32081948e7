// Speech made while the game runs, for words no recorded clip can hold (the
// name of whoever plays): the system's own synthesizer says the text into a
// buffer (platform::SayInSystemVoice), and the buffer, cut to the words and
// made as loud as the clips beside it, becomes a sound like any other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mixer.h"
#include "sound_internal.h"

#include "platform/platform.h"

namespace {

// How loud a sound's loud passages are: the 95th percentile of the power of
// 50 ms windows taken every 10 ms, both channels together; the asset tools
// measure the recorded clips the same way.
double LoudPower(const SoundData& sound) {
    const int channels = sound.channels, frames = sound.frames;
    const int window = std::max(1, sound.sampleRate / 20), hop = std::max(1, sound.sampleRate / 100);
    if (frames <= 0 || sound.samples.size() < size_t(frames) * channels) return 0;
    std::vector<double> sums(size_t(frames) + 1, 0.0);
    for (int i = 0; i < frames; i++) {
        double power = 0;
        for (int c = 0; c < channels; c++) {
            double s = sound.samples[size_t(i) * channels + c] / 32767.0;
            power += s * s;
        }
        sums[i + 1] = sums[i] + power / channels;
    }
    std::vector<double> windows;
    for (int start = 0; start == 0 || start + window <= frames; start += hop) {
        int end = std::min(start + window, frames);
        windows.push_back((sums[end] - sums[start]) / std::max(1, end - start));
    }
    std::sort(windows.begin(), windows.end());
    return windows[std::min(windows.size() - 1, size_t(0.95 * (windows.size() - 1) + 0.5))];
}

// Cut the silence round the words, so that the name starts with the light
// as a recorded clip does: from a little before the first sample above 1%
// of full scale to a little after the last.
void TrimSilence(std::vector<int16_t>& samples) {
    auto loud = [](int16_t s) { return std::abs(int(s)) > 327; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) {
        samples.clear();
        return;
    }
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    size_t from = size_t(std::max<ptrdiff_t>(0, (first - samples.begin()) - 100));
    size_t to = std::min(samples.size(), size_t(last - samples.begin()) + 400);
    samples = std::vector<int16_t>(samples.begin() + ptrdiff_t(from), samples.begin() + ptrdiff_t(to));
}

}  // namespace

Sound SynthesizeSpeech(const char* text, const char* language, Sound asLoudAs) {
    if (!text || !*text) return nullptr;
    auto sound = std::make_unique<SoundData>();
    int rate = 0;
    if (!platform::SayInSystemVoice(text, language, sound->samples, rate) || rate <= 0) return nullptr;
    TrimSilence(sound->samples);
    if (sound->samples.empty()) return nullptr;
    sound->sampleRate = rate;
    sound->frames = int(sound->samples.size());
    if (asLoudAs && !asLoudAs->Streamed()) {
        double wanted = LoudPower(*asLoudAs), made = LoudPower(*sound);
        if (wanted > 0 && made > 0) {
            double gain = std::sqrt(wanted / made);
            // Never louder than full scale: a quiet voice stays a little quiet
            // rather than clipping.
            int16_t peak = 1;
            for (int16_t s : sound->samples) peak = std::max<int16_t>(peak, int16_t(std::abs(int(s))));
            gain = std::min(gain, 32000.0 / peak);
            for (int16_t& s : sound->samples) s = int16_t(std::lround(s * gain));
        }
    }
    sound->source = std::string("speech:") + text;
    Sound raw = sound.get();
    media::mixer::State().sounds.push_back(std::move(sound));
    return raw;
}
