// The two splash screens at start-up. Each fades in from black, waits under
// its prompt for any key, and fades out. Only a key pressed after the prompt
// is on the display counts, so a key bumped early cannot skip a screen unseen.
#include "screens.h"

// Which splash the fade steps draw, and whether its prompt goes with it.
static Image SplashShown = nullptr;
static int SplashPromptShown = 0;
static int FadeStep = 0;

static void DrawSplash() {
    DrawImageFrame(SplashShown, 320, 240, 0);
    if (SplashPromptShown) DrawImageFrame(PressKeyImage, 320, 450, 0);
}

// One step of a fade: the alpha of step i is a tenth of i, so a fade never
// draws at alpha 0 and its last step out still shows a faint picture.
static void PresentFadeStep() {
    SetDrawAlpha(0.1 * FadeStep);
    DrawSplash();
    PresentFrame(-1);
    PauseMillis(10);
    ClearScreen();
}

static void FadeSplashIn() {
    for (FadeStep = 1; FadeStep <= 10; FadeStep++) PresentFadeStep();
}

static void FadeSplashOut() {
    for (FadeStep = 10; FadeStep >= 1; FadeStep--) PresentFadeStep();
}

static void PresentSplash() {
    DrawSplash();
    PresentFrame(-1);
    ClearScreen();
}

void PlaySplash() {
    ClearScreen();

    // The first splash stands alone for two seconds before it asks for a key.
    SplashShown = SplashImage;
    SplashPromptShown = 0;
    FadeSplashIn();
    DrawSplash();
    PresentFrame(-1);
    PauseMillis(2000);
    ClearScreen();
    SplashPromptShown = 1;
    PresentSplash();
    WaitAnyKey();
    FadeSplashOut();
    ClearKeys();
    ClearScreen();

    // The second brings its prompt with it, drops it for one frame, and waits.
    SplashShown = SplashImage2;
    SplashPromptShown = 1;
    FadeSplashIn();
    SplashPromptShown = 0;
    PresentSplash();
    SplashPromptShown = 1;
    PresentSplash();
    WaitAnyKey();
    FadeSplashOut();

    // The key that ended the splash must not reach the title screen.
    ClearKeys();
    SetDrawAlpha(1);
}
