// The program's outer loop: the title screen, and from it a game, for ever.
// The program ends only from the title screen (Escape or a held quit) or at
// start-up when a picture is missing.
#include "game.h"
#include "screens.h"

// Picture and grid size carry over from one game to the next; the title
// screen starts afresh after every game, solved or abandoned.
void OuterLoop() {
    for (;;) {
        TitleIntro();
        TitleScreen();
        SetUpGame();
        bool continuing = Settings.KeepGame && ContinueKeptGame();
        WipeTitleToGame();
        if (!continuing) ShuffleGame();
        StartClock();
        if (continuing) ContinueKeptTime();
        PlayLoop();
        if (Settings.KeepGame) EndKeptGame();
        if (Game.GameResult == GameSolved) CompletionScreen();
    }
}

void RunScanSlide() {
    StartUp();
    OuterLoop();
}
