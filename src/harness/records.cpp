// The records of a scripted run: what the game drew, played and opened. The
// scripted build of the media layer calls these trace points where the
// program's build has empty ones (src/media/system/trace.h).
#include <string>
#include <vector>

#include "display_internal.h"
#include "harness_internal.h"
#include "media_harness.h"
#include "sound_internal.h"
#include "trace.h"

namespace harness {

RecordState Records;

namespace {

ImageLayout LayoutOf(const ImageData* image) {
    ImageLayout layout;
    if (image->texture) SDL_QueryTexture(image->texture, nullptr, nullptr, &layout.textureWidth, &layout.textureHeight);
    layout.frameWidth = image->frameWidth;
    layout.frameHeight = image->frameHeight;
    layout.frames = image->frameCount;
    layout.cellsPerRow = image->cellsPerRow;
    layout.firstCell = image->firstCell;
    layout.handleX = image->handleX;
    layout.handleY = image->handleY;
    layout.filtered = (image->flags & FilteredLoad) != 0;
    layout.opaque = image->opaque;
    return layout;
}

bool SameLayout(const ImageLayout& a, const ImageLayout& b) {
    return a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight && a.frameWidth == b.frameWidth &&
           a.frameHeight == b.frameHeight && a.frames == b.frames && a.cellsPerRow == b.cellsPerRow &&
           a.firstCell == b.firstCell && a.handleX == b.handleX && a.handleY == b.handleY &&
           a.filtered == b.filtered && a.opaque == b.opaque;
}

}  // namespace

// The image's number in the records. Images are freed and made again (a
// game's picture at every game), and a new one may come at a freed one's
// address: it is the same image to the records only if it is laid out alike.
int ImageDrawn(const ImageData* image) {
    ImageLayout layout = LayoutOf(image);
    auto found = Records.imageAt.find(image);
    if (found != Records.imageAt.end() && SameLayout(Records.images[found->second], layout)) return found->second;
    Records.images.push_back(layout);
    int number = int(Records.images.size()) - 1;
    Records.imageAt[image] = number;
    return number;
}

}  // namespace harness

using harness::Records;

namespace media::trace {

static_assert(int(harness::SoundEvent::Play) == int(SoundCall::Play) &&
              int(harness::SoundEvent::Stop) == int(SoundCall::Stop) &&
              int(harness::SoundEvent::Rate) == int(SoundCall::Rate));

// Outside a scripted run nothing is recorded, as in the program.

void Drew(DrawKind kind, const char* source, int imageFrame, double x, double y, double w, double h) {
    if (!harness::Run.active || !harness::Run.settings.recordDraws) return;
    harness::DrawCall call;
    call.kind = harness::DrawCall::Kind(kind);
    call.frame = harness::Run.presented;
    call.source = source;
    call.imageFrame = imageFrame;
    call.x = x;
    call.y = y;
    call.w = w;
    call.h = h;
    const DrawState& state = Draw;
    call.r = state.r;
    call.g = state.g;
    call.b = state.b;
    call.alpha = state.alpha;
    call.blend = state.blend;
    call.scaleX = state.scaleX;
    call.scaleY = state.scaleY;
    call.rotation = state.rotation;
    call.target = media::DrawTargetLayer();
    call.originX = state.originX;
    call.originY = state.originY;
    call.clipX = state.clipX;
    call.clipY = state.clipY;
    call.clipW = state.clipW;
    call.clipH = state.clipH;
    call.image = -1;
    // An image's draw passes its own source string: the image is the one
    // whose string that is.
    if (kind == DrawnImage) {
        for (const auto& made : media::Images().made) {
            if (made->source.c_str() == source) call.image = harness::ImageDrawn(made.get());
        }
    }
    Records.draws.push_back(call);
}

void LayerShown(int layer, double x, double y) {
    if (!harness::Run.active || !harness::Run.settings.recordDraws) return;
    Drew(DrawnImage, ("layer " + std::to_string(layer)).c_str(), 0, x, y, 0, 0);
}

void Sounded(SoundCall call, const SoundData* sound, Channel channel, double rate) {
    if (!harness::Run.active) return;
    auto& events = Records.sounds;
    std::string name = sound ? sound->source : std::string();
    // A stale channel no longer knows its sound; its own Play event still does.
    if (name.empty() && channel != 0) {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->kind == harness::SoundEvent::Play && event->channel == channel) {
                name = event->sound;
                break;
            }
        }
    }
    double volume = call == SoundCall::Play && sound ? sound->volume : 1;
    events.push_back(
        {static_cast<harness::SoundEvent::Kind>(call), harness::Run.presented, name, channel, rate, volume});
}

void Opened(const std::string& path) {
    if (!harness::Run.active) return;
    Records.files.push_back(path);
}

}  // namespace media::trace

namespace harness {

// Both give their memory back, so that a long run that clears its records
// now and then holds no more than the latest of them.
void ClearRecords() {
    std::vector<SoundEvent>().swap(Records.sounds);
    std::vector<std::string>().swap(Records.files);
}

const std::vector<DrawCall>& DrawCalls() {
    return Records.draws;
}

const std::vector<ImageLayout>& DrawnImages() {
    return Records.images;
}

const std::vector<SoundEvent>& SoundEvents() {
    return Records.sounds;
}

const std::vector<std::string>& OpenedFiles() {
    return Records.files;
}

}  // namespace harness
