// The carer's settings as the game starts with no option.
#include "settings.h"

#include "scan.h"

CarerSettings DefaultSettings() {
    CarerSettings settings;
    settings.MenuStepFrames = 100;
    settings.ArrowTurnTicks = 2;
    settings.RestartScan = false;
    settings.BoldCues = false;
    settings.ScanStyle = ScanAuto;
    settings.DwellFrames = 120;
    settings.ShortPressLimit = 100;
    settings.GiveUpLimit = QuitBarFull;
    settings.SpeakItems = false;
    settings.KeepGame = false;
    settings.FirstPicture = -1;
    settings.FirstDifficulty = 0;
    settings.PromptNamesSwitch = false;
    return settings;
}

CarerSettings Settings = DefaultSettings();
