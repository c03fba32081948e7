// One start of a game that was installed, packed or unpacked by a script
// (make install, the Debian package, the Windows zip under Wine), followed on
// an X server of its own with the real program's test library, as a player
// would follow it:
//
//   title_session [options] title   -- PROGRAM [ARGUMENTS...]
//       both splash screens show as their artwork and each goes after a
//       key; the title comes, its preview one of the ten pictures of
//       --pictures=FOLDER when given; Escape ends the program, status 0.
//   title_session [options] message -- PROGRAM [ARGUMENTS...]
//       the program has a message it cannot go on without: after the
//       splash screens (with --after-splashes) it shows it in a box, or
//       where none can be shown on its own screen; dismissed, the program
//       ends by itself before any title, with status 1 (or --status=N).
//   title_session [options] run -- PROGRAM [ARGUMENTS...]
//       runs it to its end on the X server and ends with its status (what
//       Wine makes its prefix with may want a display).
//
// Options: --says=TEXT its output or standard error holds TEXT; --says-line=
// TEXT standard error holds the whole line TEXT; --key=KEY the key that
// passes a splash (space); --screen=WxH (640x480, where a shot holds the
// frame pixel for pixel); --by-name=NAME the game's window is the one of
// that name, not its process's (a program under Wine, whose windows belong
// to Wine's own processes); --start-in=FOLDER; --name=NAME the prefix of the
// shots kept in SCANSLIDE_SHOTS. Prints what it saw; exits 0 when all held,
// 1 when not, 77 when Xvfb is missing.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "paths.h"
#include "play.h"

using namespace real;

namespace {

struct Asked {
    std::string mode, says, saysLine, key = "space", pictures, startIn, name = "session";
    int width = 640, height = 480, status = -1;
    bool afterSplashes = false;
    std::string byName;
    std::vector<std::string> command;
};

bool Starts(const std::string& arg, const std::string& prefix, std::string& rest) {
    if (arg.rfind(prefix, 0) != 0) return false;
    rest = arg.substr(prefix.size());
    return true;
}

bool Read(int argc, char** argv, Asked& asked) {
    int i = 1;
    for (; i < argc && std::string(argv[i]) != "--"; i++) {
        std::string arg = argv[i], value;
        if (Starts(arg, "--says=", value)) asked.says = value;
        else if (Starts(arg, "--says-line=", value)) asked.saysLine = value;
        else if (Starts(arg, "--key=", value)) asked.key = value;
        else if (Starts(arg, "--pictures=", value)) asked.pictures = value;
        else if (Starts(arg, "--start-in=", value)) asked.startIn = value;
        else if (Starts(arg, "--name=", value)) asked.name = value;
        else if (Starts(arg, "--by-name=", value)) asked.byName = value;
        else if (Starts(arg, "--status=", value)) asked.status = std::stoi(value);
        else if (Starts(arg, "--screen=", value)) {
            if (std::sscanf(value.c_str(), "%dx%d", &asked.width, &asked.height) != 2) return false;
        } else if (arg == "--after-splashes") asked.afterSplashes = true;
        else if (arg == "title" || arg == "message" || arg == "run") asked.mode = arg;
        else return false;
    }
    for (i++; i < argc; i++) asked.command.push_back(argv[i]);
    if (asked.status < 0) asked.status = asked.mode == "message" ? 1 : 0;
    return !asked.mode.empty() && !asked.command.empty();
}

int failures = 0;

void Fail(const std::string& what) {
    std::cout << "FAIL: " << what << "\n";
    failures++;
}

// The end of what the program said, without Wine's trace of its windows.
void ShowWhatItSaid(const Run& game) {
    std::stringstream lines(Errors(game) + Output(game));
    std::vector<std::string> kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(":trace:") == std::string::npos) kept.push_back(line);
    }
    for (size_t i = kept.size() > 20 ? kept.size() - 20 : 0; i < kept.size(); i++) std::cout << "    " << kept[i] << "\n";
}

void Title(Session& session, const Asked& asked) {
    if (!WaitForScreen(session, ShowsFirstSplash)) return Fail("the first splash screen did not show");
    KeepShot(session.look, asked.name + "-splash-1");
    if (!PassSplashes(session, asked.key)) return Fail("the splash screens did not show and go, each after a key");
    if (!WaitForScreen(session, ShowsTitle)) return Fail("the title did not come after the splash screens");
    if (!asked.pictures.empty()) {
        std::string closeness;
        int number = 0;
        // The preview fades in just after the logo is in place.
        bool shown = WaitUntil([&] {
            session.look = TakeShot(session.x);
            return Ended(session.game) ||
                   (number = PreviewPicture(FrameOf(session.look), asked.pictures, closeness)) != 0;
        }, Patience, 200);
        if (!shown || number == 0) return Fail("the title's preview is none of the ten pictures (" + closeness + ")");
        std::cout << "ok   the title shows picture " << number << " in its preview\n";
    }
    KeepShot(session.look, asked.name + "-title");
    std::cout << "ok   both splash screens showed and went, and the title came\n";
    if (!EscapeUntilEnd(session)) return Fail("Escape on the title did not end the program");
}

void Message(Session& session, const Asked& asked) {
    if (asked.afterSplashes && !PassSplashes(session, asked.key)) {
        return Fail("the splash screens did not show and go, each after a key");
    }
    std::string where;
    if (!DismissMessage(session, where)) return Fail("no message to dismiss: " + where);
    KeepShot(session.look, asked.name + "-message");
    std::cout << "ok   the message showed (" << where << ") and the program ended once it was dismissed\n";
}

}  // namespace

int main(int argc, char** argv) {
    Asked asked;
    if (!Read(argc, argv, asked)) {
        std::cerr << "usage: title_session [options] title|message|run -- PROGRAM [ARGUMENTS...]\n";
        return 2;
    }
    if (!OnPath("Xvfb")) {
        std::cout << "SKIP: Xvfb is not installed\n";
        return 77;
    }
    Session session;
    session.windowName = asked.byName;
    std::string trouble = StartXServer(session.x, asked.width, asked.height);
    if (!trouble.empty()) {
        std::cout << "FAIL: no X server: " << trouble << "\n";
        return 1;
    }
    std::string home = MakeTempFolder("home");
    Launch launch;
    launch.program = asked.command[0];
    launch.args.assign(asked.command.begin() + 1, asked.command.end());
    launch.startIn = asked.startIn;
    // Under Wine the home holds Wine's own settings; elsewhere an empty one
    // keeps the player's settings out of the test.
    if (asked.byName.empty()) launch.set = GameEnvironment(home);
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    if (asked.mode == "run") {
        launch.display = &session.x;
        trouble = StartProgram(session.game, launch);
        if (trouble.empty() && !WaitForEnd(session.game)) trouble = "it did not end";
        KillProgram(session.game);
        if (!trouble.empty()) std::cout << "FAIL: " << trouble << "\n";
        std::cout << Output(session.game) << Errors(session.game);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        return trouble.empty() ? session.game.status : 1;
    }
    if (asked.mode == "message" && !asked.afterSplashes) {
        // Nothing but the box may come: no game window is waited for.
        launch.display = &session.x;
        trouble = StartProgram(session.game, launch);
    } else {
        trouble = StartGame(session, launch);
    }
    if (!trouble.empty()) {
        Fail("the program did not start: " + trouble);
    } else if (asked.mode == "title") {
        Title(session, asked);
    } else {
        Message(session, asked);
    }
    if (failures) KeepShot(session.look, asked.name + "-last");
    if (!Ended(session.game) && !WaitForEnd(session.game)) Fail("the program did not end");
    KillProgram(session.game);
    if (session.game.status != asked.status) {
        Fail("it ended with status " + std::to_string(session.game.status) + ", not " + std::to_string(asked.status));
    }
    if (!asked.says.empty() && (Errors(session.game) + Output(session.game)).find(asked.says) == std::string::npos) {
        Fail("it never said \"" + asked.says + "\"");
    }
    if (!asked.saysLine.empty() && !SaidLine(session.game, asked.saysLine)) {
        Fail("standard error never held the line \"" + asked.saysLine + "\"");
    }
    if (failures) ShowWhatItSaid(session.game);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return failures ? 1 : 0;
}
