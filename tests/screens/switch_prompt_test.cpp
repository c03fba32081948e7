// The prompt under the splash screens and on the completion screen names the
// switch in use: "Press Space to go on" where the switch is the space bar
// alone, "Press the switch to go on" where it is anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class SwitchPrompt : public CarerOptionsTest {};

// The first splash as it waits, against the splash with each prompt drawn
// over it: the prompt is the one for the switch, and nothing else differs.
TEST_F(SwitchPrompt, TheSplashPromptNamesTheSwitchInUse) {
    struct Row {
        std::vector<std::string> options;
        const char* prompt;
    };
    const Row table[] = {
        {{}, "incbin::press-a-key.png"},
        {{"--switch=space"}, "incbin::press-a-key.png"},
        {{"--switch=enter"}, "incbin::press-the-switch.png"},
        {{"--switch=space,mouse"}, "incbin::press-the-switch.png"},
        {{"--scan=two-switch", "--switch=joystick"}, "incbin::press-the-switch.png"},
    };
    for (const Row& row : table) {
        const std::string name = ::testing::PrintToString(row.options);
        StartProgramIn(SourcePath(""), true, FirstSplashWait + 5);
        UseCommandLine(row.options);
        Capture waiting;
        harness::OnPresent([&](int frame) {
            if (frame == FirstSplashWait - 1) {
                waiting = CaptureFrame(frame);
                throw StopRun{};
            }
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped) << name;
        for (const char* prompt : {"incbin::press-a-key.png", "incbin::press-the-switch.png"}) {
            Capture drawn = DrawnAt(waiting.millis, [&] {
                DrawImageFrame(SplashImage, 320, 240, 0);
                DrawImageFrame(LoadImageFile(prompt, AutomaticLoad), 320, 450, 0);
            });
            bool shown = std::string(prompt) == row.prompt;
            EXPECT_EQ(SameArea(waiting, drawn, 0, 0, 640, 480), shown) << name << " " << prompt;
            // Above the prompt the splash is the same either way.
            EXPECT_TRUE(SameArea(waiting, drawn, 0, 0, 640, 430)) << name << " " << prompt;
        }
        harness::Stop();
    }
}

}  // namespace
