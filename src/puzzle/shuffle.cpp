// The shuffle: a random walk of the gap from the solved board. Every step is
// a legal slide, so whatever the walk leaves can be solved by sliding back.
#include "puzzle.h"

// Shows the board after every tenth slide, starting with the first, and once
// more at the end: the walk flickers by in a fraction of a second whatever
// the grid size.
static void ShowShuffledBoard() {
    DrawBoard();
    PresentFrame(-1);
    ClearScreen();
}

void ShuffleBoard(int steps) {
    Game.GapX = Game.GridSize - 1;
    Game.GapY = Game.GridSize - 1;
    for (int step = 1; step <= steps; step++) {
        Game.Direction = RandomInt(DirectionLeft, DirectionDown);
        ApplyEdgeRule();
        SlideIntoGap();
        if (step % 10 == 1) ShowShuffledBoard();
    }
    ShowShuffledBoard();
}

// A walk that never goes back the way it came, so that a beginner's few
// slides are all still to undo: each slide is one of those that stay on the
// board and do not undo the last, each as likely.
void ShuffleWithoutUndoing(int slides) {
    Game.GapX = Game.GridSize - 1;
    Game.GapY = Game.GridSize - 1;
    int undoing = -1;  // the direction that would undo the last slide
    for (int slide = 1; slide <= slides; slide++) {
        int ways[4], count = 0;
        for (int direction = DirectionLeft; direction <= DirectionDown; direction++) {
            Game.Direction = direction;
            ApplyEdgeRule();
            if (Game.Direction == direction && direction != undoing) ways[count++] = direction;
        }
        Game.Direction = ways[RandomInt(0, count - 1)];
        SlideIntoGap();
        undoing = (Game.Direction + 2) % 4;
        if (slide % 10 == 1) ShowShuffledBoard();
    }
    ShowShuffledBoard();
}

// The noise lasts exactly as long as the walk. Play then begins pointing
// left, or at the first way round the gap that stays on the board.
void ShuffleGame() {
    Scan.EffectChannel = PlaySoundOn(ShuffleSound, 0);
    if (Settings.ShuffleSlides > 0) {
        ShuffleWithoutUndoing(Settings.ShuffleSlides);
    } else {
        ShuffleBoard(Game.TileCount * 10);
    }
    StopPlayback(Scan.EffectChannel);
    Game.Direction = DirectionLeft;
    ApplyEdgeRule();
}
