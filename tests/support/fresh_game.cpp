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
    // So are the voices of the run before: a run that loads fewer (fewer
    // grids offered, or not speaking) must not find them, since setting the
    // effects' volume touches every slot.
    for (Sound& voice : EntryVoices) voice = nullptr;
    for (Sound& voice : RowVoices) voice = nullptr;
    for (Sound& voice : DirectionVoices) voice = nullptr;
    for (Sound& voice : UnitVoices) voice = nullptr;
    for (Sound& voice : PictureVoices) voice = nullptr;
    for (Sound& voice : GridVoices) voice = nullptr;
    for (Sound& voice : NumberVoices) voice = nullptr;
    for (Sound& voice : TensVoices) voice = nullptr;
    SolvedVoice = nullptr;
    HowToPlayVoice = nullptr;
}
