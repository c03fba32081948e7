// The ten puzzle pictures as files: where each one lives, and how it is read
// so that it fills the board whatever its size, shape or orientation. Start-up
// reads all ten for their thumbnails and every game set-up reads its own again
// for the tiles; both meet a picture that cannot be used in the same way.
#include <string>

#include "profile.h"
#include "puzzle.h"

std::string PicturePath(int number) {
    std::string path = "images\\";
    if (number < 10) path += "0";
    path += std::to_string(number);
    path += ".jpg";
    return path;
}

// A pupil's own photo takes the place of the game's picture of the same
// number; one that is there but cannot be used is reported by its own path,
// as any picture is, rather than quietly replaced.
std::string PictureFile(int number) {
    std::string folder = ProfileFolder();
    if (folder.empty()) return PicturePath(number);
    std::string own = folder + "/images/" + (number < 10 ? "0" : "") + std::to_string(number) + ".jpg";
    return PlayerFileThere(own) ? own : PicturePath(number);
}

// A picture that cannot be used ends the game: there is nothing to play
// without it. The message names the file, and on a second line says why, on
// the screen or in the box where a carer starting the game from a menu
// looks, and on standard error for whoever looks after the photographs.
void ReportMissingPicture(const std::string& path, const char* why) {
    if (why && *why) PrintNote((path + " " + why).c_str());
    std::string message = path + " is missing.";
    if (why && *why) message += std::string("\nThe file ") + why + ".";
    ShowMessage(message.c_str(), 1);
    ExitProgram(1);
}

// A photograph of any size and shape is turned upright, cut to the screen's
// 4:3 about its middle and scaled to the screen, so the board always forms
// it. Half the screen's size is the least whose middle part still makes
// tiles worth looking at; anything smaller is refused like a missing file.
Picture LoadPuzzlePicture(int number) {
    std::string path = PictureFile(number);
    Picture picture = LoadPictureFitted(path.c_str(), 640, 480, 320, 240);
    if (!picture) ReportMissingPicture(path, PictureTrouble());
    return picture;
}
