// The menus' light at rest (--scan-loops): after the carer's number of whole
// rounds with no press nothing is lit and nothing ticks, a line says so, and
// the next press only wakes the light, which starts again from the first
// entry, row or value.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class RestingMenus : public CarerOptionsTest {};

constexpr int GameStartsAfterPress = 1 + WipeFrames;
const char* const RestingLine = "Resting - press Space to go on";

// The harness frames the resting line was drawn in.
std::set<int> FramesSayingResting() {
    std::set<int> frames;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.kind == harness::DrawCall::Text && call.source == RestingLine) frames.insert(call.frame);
    }
    return frames;
}

std::set<int> Span(int from, int to) {
    std::set<int> frames;
    for (int f = from; f <= to; f++) frames.insert(f);
    return frames;
}

// What a value of the front end was in each frame from `from` to `to`:
// the frames where it changed, and to what.
struct Changes {
    std::vector<int> at;
    std::vector<int> to;
    void Watch(int from, int last, const int* value) {
        harness::OnPresent([this, from, last, value](int frame) {
            if (frame < from || frame > last) return;
            if (to.empty() || to.back() != *value) {
                at.push_back(frame);
                to.push_back(*value);
            }
        });
    }
};

// The title's light goes PLAY, OPTIONS, QUIT a band each (100 frames, PLAY's
// first longer); after N rounds it would light PLAY again at title frame
// 150 + 300 N, and rests there instead, with no tick before it. A press at
// rest takes nothing: PLAY is lit for a whole band from that very frame,
// the rounds count afresh, and the light rests again N rounds later.
TEST_F(RestingMenus, TitleRestsAfterItsRoundsAndAPressOnlyWakesIt) {
    for (int rounds : {1, 2}) {
        std::string what = "--scan-loops=" + std::to_string(rounds);
        const int rest = TitleFrame(150 + 300 * rounds);
        const int wake = rest + 200;
        const int restAgain = wake + 300 * rounds;
        const int last = restAgain + 50;
        StartProgramIn(SourcePath(""), false, last + 1, nullptr, true);
        UseCommandLine({what});
        DismissSplashes();
        harness::TapAt(wake, 32);
        Changes lit;
        lit.Watch(TitleFrame(0), last, &Front.TitleChoice);
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted) << what;
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty()) << what << ": the waking press starts no game";

        std::vector<int> at = {TitleFrame(0), TitleFrame(51)}, to = {-1, 0};
        std::vector<int> ticks;
        for (int f = TitleFrame(250); f < rest; f += 100) {
            at.push_back(f);
            to.push_back((to.back() + 1) % 3);
        }
        for (int f = TitleFrame(249); f < rest - 1; f += 100) ticks.push_back(f);
        at.push_back(rest);
        to.push_back(-1);
        for (int f = wake; f < restAgain; f += 100) {
            at.push_back(f);
            to.push_back(f == wake ? 0 : (to.back() + 1) % 3);
            if (f + 99 < restAgain - 1) ticks.push_back(f + 99);
        }
        at.push_back(restAgain);
        to.push_back(-1);
        EXPECT_EQ(lit.at, at) << what;
        EXPECT_EQ(lit.to, to) << what;
        EXPECT_EQ(MenuTickFrames(), ticks) << what;
        std::set<int> saying = Span(rest, wake - 1), again = Span(restAgain, last);
        saying.insert(again.begin(), again.end());
        std::set<int> drawn = FramesSayingResting();
        drawn.erase(drawn.upper_bound(last), drawn.end());  // the frame the script ran dry in
        EXPECT_EQ(drawn, saying) << what;
        harness::Stop();
    }

    // Woken, a second press takes PLAY, lit since the first.
    const int rest = TitleFrame(450);
    const int wake = rest + 200;
    StartProgramIn(SourcePath(""), false, wake + 100);
    UseCommandLine({"--scan-loops=1"});
    DismissSplashes();
    harness::TapAt(wake, 32);
    harness::TapAt(wake + 30, 32);
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg").empty()) throw StopRun{};
    });
    EXPECT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{wake + 30 + GameStartsAfterPress});
}

// The options' rows rest as the title does, three moves to a round; woken,
// the light starts from the picture row. A row's values rest too, once they
// have come round to the value the row began with, which stays chosen; the
// value is lit again for a whole step when a press wakes them.
TEST_F(RestingMenus, OptionsRowsAndValuesRestAfterTheirRounds) {
    const int rest = OptionsFrame(300);  // rows moved at 100 and 200; the third move rests
    const int wake = OptionsFrame(400);
    const int rowPress = wake + 10;      // the picture row, lit again since the wake
    const int cycle0 = rowPress + 1;
    // The picture lit at first for a quarter step, then the next nine each a
    // step: the tenth move, back to the first, rests.
    const int valuesRest = cycle0 + 25 + 9 * 100;
    const int valuesWake = valuesRest + 100;
    const int last = valuesWake + 150;
    StartProgramIn(SourcePath(""), false, last + 1, nullptr, true);
    UseCommandLine({"--scan-loops=1", "--picture=3"});
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(wake, 32);
    harness::TapAt(rowPress, 32);
    harness::TapAt(valuesWake, 32);
    Changes row, cycling, picture;
    row.Watch(OptionsFrame(0), last, &Front.OptionsChoice);
    cycling.Watch(OptionsFrame(0), last, &Front.CyclingRow);
    picture.Watch(OptionsFrame(0), last, &Chosen.PictureIndex);
    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    EXPECT_EQ(row.at, (std::vector<int>{OptionsFrame(0), OptionsFrame(100), OptionsFrame(200), rest, wake,
                                         valuesRest, valuesWake}));
    EXPECT_EQ(row.to, (std::vector<int>{0, 1, 2, -1, 0, -1, 0}));
    EXPECT_EQ(cycling.at, (std::vector<int>{OptionsFrame(0), cycle0, valuesRest, valuesWake}));
    EXPECT_EQ(cycling.to, (std::vector<int>{-1, 0, -1, 0}));
    // Pictures 3 to 10, then 1 and 2, and back at 3 as the values rest.
    std::vector<int> pictureAt = {OptionsFrame(0)}, pictureTo = {2};
    for (int k = 1; k <= 9; k++) {
        pictureAt.push_back(cycle0 + 25 + (k - 1) * 100);
        pictureTo.push_back((2 + k) % 10);
    }
    pictureAt.push_back(valuesRest);
    pictureTo.push_back(2);
    pictureAt.push_back(valuesWake + 100);  // a whole step for picture 3 from the wake
    pictureTo.push_back(3);
    EXPECT_EQ(picture.at, pictureAt);
    EXPECT_EQ(picture.to, pictureTo);

    std::vector<int> ticks = {TitleFrame(249), OptionsFrame(99), OptionsFrame(199)};
    for (int k = 0; k < 9; k++) ticks.push_back(cycle0 + 24 + k * 100);
    ticks.push_back(valuesWake + 99);
    EXPECT_EQ(MenuTickFrames(), ticks);
    std::set<int> saying = Span(rest, wake - 1), values = Span(valuesRest, valuesWake - 1);
    saying.insert(values.begin(), values.end());
    std::set<int> drawn = FramesSayingResting();
    drawn.erase(drawn.upper_bound(last), drawn.end());
    EXPECT_EQ(drawn, saying);
}

// A screen left while its light rests does not pass the rest on: Escape
// from the resting options screen comes back to a title whose light is
// awake, OPTIONS still lit for the rest of its band.
TEST_F(RestingMenus, TheTitleComesBackAwakeFromAScreenLeftAtRest) {
    // The rows rest from options frame 300; Escape is looked at as each
    // options frame ends, this one as frame 349 does.
    const int escape = OptionsFrame(350);
    const int titleResumes = escape + WipeFrames;
    StartProgramIn(SourcePath(""), false, titleResumes + 120, nullptr, true);
    UseCommandLine({"--scan-loops=1"});
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(escape, 27);
    Changes lit;
    lit.Watch(titleResumes, titleResumes + 100, &Front.TitleChoice);
    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    // Back at title frame 261: OPTIONS until 349, then QUIT, with its tick.
    EXPECT_EQ(lit.at, (std::vector<int>{titleResumes, titleResumes + 89}));
    EXPECT_EQ(lit.to, (std::vector<int>{1, 2}));
    std::vector<int> ticks = MenuTickFrames();
    EXPECT_EQ(ticks.back(), titleResumes + 88);
    std::set<int> drawn = FramesSayingResting();
    EXPECT_EQ(*drawn.rbegin(), escape - 1) << "the line goes with the screen at rest";
}

}  // namespace
