#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game.h"
#include "media.h"
#include "command_line.h"

// Lines a message box holds on a 1024 x 768 screen, at the system's usual
// text size.
constexpr long MessageLinesThatFit = 30;

int main(int argc, char** argv) {
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<const char*> argument;
    for (const std::string& each : arguments) argument.push_back(each.c_str());
    std::string reply;
    int status = ReadCommandLine(static_cast<int>(argument.size()), argument.data(), reply);
    if (status < 0) {
        RunScanSlide();
        return 0;
    }
    int written = PrintReply(reply, status, stdout, stderr);
    // Started from a Windows shortcut the program has nowhere to print, and a
    // carer's misspelt setting would leave a game that silently never starts.
    // The help is longer than a screen's height: it opens where it can be
    // scrolled.
    bool help = status == 0 && std::count(reply.begin(), reply.end(), '\n') > MessageLinesThatFit;
    if (!TextOutputSeen()) {
        if (!help || !ShowLongText("ScanSlide help.txt", reply.c_str())) ShowMessage(reply.c_str(), status != 0);
    } else {
        status = written;
    }
    // A page whose address the game refused must say so, not stay loading:
    // the page's end shows the line the game wrote.
    if (RunsInWebPage()) ExitProgram(status);
    return status;
}
