// The two splash screens at start-up. Each fades in from black, waits under
// its prompt for any key, and fades out. Only a key pressed after the prompt
// is on the display counts, so a key bumped early cannot skip a screen unseen.
// The second tells how to play in the carer's scanning style (loaded so at
// start-up).
#include "screens.h"

static void DrawSplash() {
    DrawImageFrame(Front.SplashShown, 320, 240, 0);
    if (Front.SplashPromptShown) DrawImageFrame(PressKeyImage, 320, 450, 0);
}

// One step of a fade: the alpha of step i is a tenth of i, so a fade never
// draws at alpha 0 and its last step out still shows a faint picture.
static void PresentFadeStep() {
    SetDrawAlpha(0.1 * Front.FadeStep);
    DrawSplash();
    PresentFrame(-1);
    PauseMillis(10);
    ClearScreen();
}

static void FadeSplashIn() {
    for (Front.FadeStep = 1; Front.FadeStep <= 10; Front.FadeStep++) PresentFadeStep();
}

static void FadeSplashOut() {
    for (Front.FadeStep = 10; Front.FadeStep >= 1; Front.FadeStep--) PresentFadeStep();
}

static void PresentSplash() {
    DrawSplash();
    PresentFrame(-1);
    ClearScreen();
}

void PlaySplash() {
    ClearScreen();

    // The first splash stands alone for two seconds before it asks for a key.
    Front.SplashShown = SplashImage;
    Front.SplashPromptShown = false;
    FadeSplashIn();
    DrawSplash();
    PresentFrame(-1);
    PauseMillis(2000);
    ClearScreen();
    Front.SplashPromptShown = true;
    PresentSplash();
    WaitAnyKey();
    FadeSplashOut();
    ClearKeys();
    ClearScreen();

    // The second brings its prompt with it, drops it for one frame, and waits.
    Front.SplashShown = SplashImage2;
    Front.SplashPromptShown = true;
    FadeSplashIn();
    Front.SplashPromptShown = false;
    PresentSplash();
    Front.SplashPromptShown = true;
    PresentSplash();
    // Read to, the player hears how to play while the picture waits; the
    // key that goes on cuts it short, as the light moving on cuts an item.
    SayLit(HowToPlayVoice);
    WaitAnyKey();
    SayLit(nullptr);
    FadeSplashOut();

    // The key that ended the splash must not reach the title screen.
    ClearKeys();
    SetDrawAlpha(1);
}
