#include "front_script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "drawing_state.h"
#include "fixtures.h"
#include "fresh_game.h"
#include "game.h"
#include "paths.h"

namespace {

const uint32_t StartMillis = 1000;
// The clock as each frame was presented; frame f was drawn at the reading
// presenting frame f - 1 left, as no screen pauses between frames it draws.
std::vector<uint32_t> ClockAtPresent;

uint32_t DrawnAtMillis(int frame) {
    if (frame <= 0) return StartMillis;
    return ClockAtPresent.at(frame - 1);
}

}  // namespace

void StartProgramIn(const std::string& folder, bool render, int maxFrames, std::function<bool(int frame)> drawOnly,
                    bool recordDraws) {
    harness::Options options;
    options.recordDraws = recordDraws;
    options.programFolder = folder;
    options.render = render;
    options.maxFrames = maxFrames;
    options.drawOnly = std::move(drawOnly);
    options.startMillis = StartMillis;
    harness::Start(options);
    FreshGame();
    ClockAtPresent.clear();
    harness::OnPresent([](int) { ClockAtPresent.push_back(harness::VirtualMillis()); });
}

std::function<bool(int frame)> FramesFrom(int first) {
    return [first](int frame) { return frame >= first; };
}

void DismissSplashes() {
    harness::TapAt(FirstSplashWait + 1, 32);
    harness::TapAt(SecondSplashWait + 1, 32);
}

RunEnd RunProgram() {
    try {
        RunScanSlide();
    } catch (const harness::ProgramExited&) {
        return RunEnd::Exited;
    } catch (const harness::ScriptExhausted&) {
        return RunEnd::Exhausted;
    } catch (const StopRun&) {
        return RunEnd::Stopped;
    }
    throw std::logic_error("RunScanSlide returned");
}

namespace {

// Play is lit on the title screen in title frames 450 to 549 whenever the
// title starts afresh (options before it, at OptionsPress).
constexpr int PlayPress = 460;
// The picture row is lit while the options counter is 0 to 99, the grid-size
// row 100 to 199 and the back row 200 to 299; it counts presented frames.
constexpr int PictureRow = 10, GridRow = 110, BackRow = 210;

// A press on a row in options frame `rowPress` (counted from `firstFrame`,
// where the counter is `firstCounter`) starts the cycling; the value lit in
// cycle frame c is the one `from` * 100 + 75 + c gives. Returns the frame at
// which the options carry on, counter 1, after the fixing press.
int ChooseValue(MenuPresses& presses, int firstFrame, int firstCounter, int rowPress, int from, int to,
                int values) {
    int start = firstFrame + (rowPress - firstCounter);
    int steps = (to - from + values) % values;
    int c = steps == 0 ? 0 : 25 + 100 * (steps - 1) + 10;
    presses.taps.push_back(start);
    presses.taps.push_back(start + 1 + c + 1);
    return start + 1 + c + 1;
}

}  // namespace

MenuPresses ChooseInOptionsThenPlay(int titleStart, int pictureShown, int pictureWanted, int gridShown,
                                    int gridWanted) {
    MenuPresses presses;
    presses.taps.push_back(titleStart + OptionsPress);
    const int optionsFrame0 = titleStart + OptionsPress + 1 + WipeFrames;
    int carryOn = ChooseValue(presses, optionsFrame0, 0, PictureRow, pictureShown, pictureWanted, 10);
    carryOn = ChooseValue(presses, carryOn, 1, GridRow, gridShown, gridWanted, 4);
    const int backPress = carryOn + (BackRow - 1);
    presses.taps.push_back(backPress);
    // The title carries on from title frame 261, where options was lit.
    const int titleAgain = backPress + 1 + WipeFrames;
    presses.playPress = titleAgain + (PlayPress - 261);
    presses.taps.push_back(presses.playPress);
    return presses;
}

std::vector<int> SoundFrames(const std::string& sound, harness::SoundEvent::Kind kind) {
    std::vector<int> frames;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == kind && event.sound == sound) frames.push_back(event.frame);
    }
    return frames;
}

std::vector<int> MenuTickFrames() {
    std::set<Channel> fastChannels;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Rate && event.rate == 1.2) {
            fastChannels.insert(event.channel);
        }
    }
    std::vector<int> frames;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Play && event.sound == "incbin::tick.ogg" &&
            fastChannels.count(event.channel)) {
            frames.push_back(event.frame);
        }
    }
    return frames;
}

std::vector<std::string> OpenedFilesStartingWith(const std::string& prefix) {
    std::vector<std::string> files;
    for (const std::string& file : harness::OpenedFiles()) {
        if (file.rfind(prefix, 0) == 0) files.push_back(file);
    }
    return files;
}

Capture CaptureFrame(int frame) {
    return ReadBackBuffer(DrawnAtMillis(frame));
}

Capture DrawnAt(uint32_t millis, const std::function<void()>& draw) {
    ResetDrawingState();
    ClearScreen();
    harness::SetVirtualMillis(millis);
    draw();
    return ReadBackBuffer(millis);
}

double DifferingShare(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1) {
    long differing = 0, all = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            all++;
            if (a.At(x, y) != b.At(x, y)) differing++;
        }
    }
    return all ? static_cast<double>(differing) / all : 0;
}

bool SameArea(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1) {
    return DifferingShare(a, b, x0, y0, x1, y1) == 0;
}

void WriteJpegPicture(const std::string& path, int width, int height, int components,
               const std::function<Rgb(int x, int y)>& colourAt) {
    fixtures::Bytes pixels;
    pixels.reserve(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Rgb c = colourAt(x, y);
            if (components == 1) {
                pixels.push_back(static_cast<uint8_t>((c.r + c.g + c.b) / 3));
            } else if (components == 3) {
                pixels.insert(pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
            } else {
                // As printing software writes CMYK under Adobe's marker:
                // each ink inverted, here no black at all.
                pixels.insert(pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
            }
        }
    }
    fixtures::WriteJpeg(path, width, height, components, pixels);
}

std::string PicturePath(const std::string& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d.jpg", number);
    return folder + "/images/" + name;
}

std::string FolderWithPictures(const std::string& hint) {
    std::string folder = MakeTempFolder(hint);
    std::filesystem::create_directory(folder + "/images");
    for (int number = 1; number <= 10; number++) {
        std::filesystem::copy_file(PicturePath(SourcePath(""), number), PicturePath(folder, number));
    }
    return folder;
}

bool Near(uint32_t pixel, Rgb colour, int tolerance) {
    int r = static_cast<int>((pixel >> 16) & 255), g = static_cast<int>((pixel >> 8) & 255),
        b = static_cast<int>(pixel & 255);
    return std::abs(r - colour.r) <= tolerance && std::abs(g - colour.g) <= tolerance &&
           std::abs(b - colour.b) <= tolerance;
}
