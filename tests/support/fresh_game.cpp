#include "fresh_game.h"

#include "puzzle.h"
#include "records.h"
#include "screens.h"

void FreshGame() {
    Game = GameState();
    Clock = ClockState();
    Chosen = ChoiceState();
    Scan = ScanState();
    Front = FrontState();
    Kept = KeptGameState();
    Record = GameRecordState();
    // The board drawn last showed images that harness::Start has freed.
    ForgetDrawnBoard();
}
