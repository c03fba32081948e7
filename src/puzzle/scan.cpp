// The scan's rule and the hold's bar, shared by the menus and the board.
#include "scan.h"

#include "puzzle.h"

int MenuStepFrames = 100;
int ArrowTurnTicks = 2;
bool RestartScan = false;
bool BoldCues = false;

int LitItem(int count, int period, int items) {
    return (count / period) % items;
}

bool LightMovesAt(int count, int period) {
    return count % period == 0;
}

int RestartedCount(int count, int period, int advance) {
    return count / period * period - advance;
}

int ShortPressLimit = 100;
int GiveUpLimit = QuitBarFull;

int QuitLimit() {
    return GiveUpLimit > 0 ? GiveUpLimit : QuitBarFull;
}

bool HoldGivesUpGame() {
    return GiveUpLimit > 0 && HoldCounter > GiveUpLimit;
}

bool HoldEndsProgram() {
    return HoldCounter > QuitLimit();
}

// The panel spans x 64 to 576 and y 208 to 272; the bar grows from its left
// edge at half opacity and is full once the count reaches the limit.
void DrawQuitBar(int limit) {
    DrawImageFrame(ConfirmQuitImage, 320, 240, 0);
    SetDrawAlpha(0.5);
    SetDrawColor(255, 0, 0);
    FillRect(64, 208, HoldCounter * double(QuitBarFull) / limit, 64);
}

static void FillBand(int x, int y, int width, int height, int line) {
    FillRect(x, y, width, line);
    FillRect(x, y + height - line, width, line);
    FillRect(x, y + line, line, height - 2 * line);
    FillRect(x + width - line, y + line, line, height - 2 * line);
}

void DrawBoldBox(int x, int y, int width, int height, int line) {
    SetDrawAlpha(1);
    SetDrawColor(0, 0, 0);
    FillBand(x, y, width, height, line);
    SetDrawColor(255, 230, 0);
    FillBand(x + line, y + line, width - 2 * line, height - 2 * line, 2 * line);
    SetDrawColor(0, 0, 0);
    FillBand(x + 3 * line, y + 3 * line, width - 6 * line, height - 6 * line, line);
    SetDrawColor(255, 255, 255);
}
