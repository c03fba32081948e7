#include "game_fixture.h"

#include "fresh_game.h"
#include "game.h"
#include "paths.h"

// Any key dismisses a splash screen; Enter means nothing anywhere else.
static const int SplashKey = 13;
// Each wait for a key takes the next scripted key-down, whatever its frame,
// so two taps late in the splash sequence (44 frames when dismissed at once)
// serve both waits; the last key-up then lands in the second fade-out,
// before the splash forgets every key.
static const int SplashTapFrame = 40;

void StartHeadlessGame(harness::Options options) {
    if (options.programFolder.empty()) options.programFolder = SourcePath("");
    harness::Start(options);
    FreshGame();
    harness::TapAt(SplashTapFrame, SplashKey);
    harness::TapAt(SplashTapFrame + 1, SplashKey);
    StartUp();
}
