// The headless harness: a scripted run starts with the media layer's state
// fresh and the scripted table in place of the real one, draws on a software
// render target in place of the window, and ends with everything it loaded
// freed and the real table back. The frames it presents can be looked at
// pixel by pixel.
#include <SDL.h>
#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "backend.h"
#include "display_internal.h"
#include "harness_internal.h"
#include "media_harness.h"
#include "pacing.h"
#include "scripted_switches.h"
#include "system_internal.h"

namespace harness {

RunState Run;

void Start(const Options& options) {
    Stop();
    Run = RunState();
    Records = RecordState();
    Run.active = true;
    Run.settings = options;
    Scripted.drawsPixels = options.render;
    DrawNextFrameOrNot();
    media::Back = &Scripted;
    std::error_code ignored;
    Run.folderBefore = std::filesystem::current_path(ignored);
    FreshMedia();

    if (options.realDisplay) {
        // Nothing to draw on until the game opens the display.
        media::AttachRenderer(nullptr);
    } else {
        Run.target = SDL_CreateRGBSurfaceWithFormat(0, media::ScreenWidth, media::ScreenHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (!Run.target) throw std::runtime_error(std::string("harness: no render target: ") + SDL_GetError());
        SDL_FillRect(Run.target, nullptr, 0xFF000000u);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        media::TuneAllocator();
        Run.software = SDL_CreateSoftwareRenderer(Run.target);
        if (!Run.software) throw std::runtime_error(std::string("harness: no software renderer: ") + SDL_GetError());
        media::AttachRenderer(Run.software);
    }

    Run.virtualMs = options.startMillis;
    pacing::Restart(Run.schedule, Run.virtualMs * 1000);
}

void Stop() {
    if (!Run.active) return;
    FreshMedia();  // while the renderer the images were made on is still there
    media::DetachRenderer();
    if (Run.software) SDL_DestroyRenderer(Run.software);
    if (Run.target) SDL_FreeSurface(Run.target);
    Run.software = nullptr;
    Run.target = nullptr;
    ClearRecords();
    Run.hooks.clear();
    Run.script.clear();
    Run.scriptedDown.clear();
    std::error_code ignored;
    if (!Run.folderBefore.empty()) std::filesystem::current_path(Run.folderBefore, ignored);
    media::Back = &media::RealBackend;
    Run.active = false;
}

int PresentedFrames() {
    return Run.presented;
}

void OnPresent(std::function<void(int frame)> hook) {
    Run.hooks.push_back(std::move(hook));
}

namespace {

// The window's back buffer, read back from the renderer (real display only).
SDL_Surface* ReadWindow() {
    SDL_Renderer* renderer = media::Renderer();
    if (!renderer) return nullptr;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, media::ScreenWidth, media::ScreenHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (frame && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return frame;
}

}  // namespace

uint32_t Pixel(int x, int y) {
    if (Run.settings.realDisplay) {
        if (x < 0 || y < 0 || x >= media::ScreenWidth || y >= media::ScreenHeight || !media::Renderer()) return 0;
        SDL_Rect one = {x, y, 1, 1};
        Uint32 pixel = 0;
        SDL_RenderReadPixels(media::Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xFFFFFFu;
    }
    SDL_Surface* target = Run.target;
    if (!target || x < 0 || y < 0 || x >= target->w || y >= target->h) return 0;
    SDL_RenderFlush(Run.software);
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
    return row[x] & 0xFFFFFFu;
}

void SaveFrame(const std::string& pngPath) {
    SDL_Surface* source = Run.settings.realDisplay ? ReadWindow() : Run.target;
    if (!source) return;
    if (Run.software) SDL_RenderFlush(Run.software);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    if (source != Run.target) SDL_FreeSurface(source);
    if (!rgb) return;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = rgb->w;
    image.height = rgb->h;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, pngPath.c_str(), 0, rgb->pixels, rgb->pitch, nullptr);
    png_image_free(&image);
    SDL_FreeSurface(rgb);
}

}  // namespace harness

// Asked by the layer each time it fits the frame to the window; the options
// stay those of the last run until the next one starts.
bool media::scripted::ScaleEachDraw() {
    return harness::Run.settings.realDisplay && harness::Run.settings.scaleEachDraw;
}
