#include "game.h"
#include "options.h"

int main(int argc, char** argv) {
    int status = ReadCommandLine(argc, argv, stdout, stderr);
    if (status >= 0) return status;
    RunScanSlide();
}
