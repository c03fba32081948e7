#include "game.h"

int main() {
    RunScanSlide();
}
