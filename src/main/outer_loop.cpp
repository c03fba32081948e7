// The program's outer loop: the title screen, and from it a game, for ever.
// The game ends the program itself only from the title screen (Escape or a
// held quit), or when a picture cannot be used: at start-up, or when a game
// is set up and reads its picture again. Beneath the game it ends wherever
// it is (the next frame, or while pictures load) when asked from outside,
// by a signal or the desktop closing the window, and when the display is
// lost or refuses the game's window.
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
        // A game kept by Escape waits on the title for the next PLAY, as one
        // kept when the program ended does at the next start.
        if (Game.GameResult == GameKept) FindKeptGame();
        else if (Settings.KeepGame) EndKeptGame();
        if (Game.GameResult == GameSolved) CompletionScreen();
    }
}

void RunScanSlide() {
    StartUp();
    OuterLoop();
}
