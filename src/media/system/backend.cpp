// The table a real run is driven by, and the one in force.
#include "backend.h"

namespace media {

namespace {
void NoKeysToDeliver() {}  // real key events arrive while presenting and pausing
}  // namespace

const Backend RealBackend = {
    .openDisplay = OpenWindowDisplay,
    .present = PresentOnWindow,
    .deliverKeys = NoKeysToDeliver,
    .waitAnyKey = WaitForRealKey,
    .millis = SystemMillis,
    .localDateTime = SystemLocalDateTime,
    .pause = SleepMillis,
    .showMessage = ShowMessageBox,
    .exitProgram = EndProcess,
    .useProgramFolder = EnterFolderOfProgram,
    .hideCursor = HideSystemCursor,
    .drawsPixels = true,
    .keepsUnchangedFrames = true,
};

const Backend* Back = &RealBackend;

}  // namespace media
