// The floors under the benchmark's figures: what bare SDL costs to put the
// same frames on this display. It opens a window covering the screen with
// SDL's accelerated renderer, presents frames without waiting for the
// retrace, and prints the wall and CPU time of each frame, one a line.
//
//   floor_frame FRAMES empty [scaled]
//       a black frame
//   floor_frame FRAMES dot [scaled]
//       a black frame with one white pixel drawn on it: with `scaled`, the
//       copy of a frame texture that was drawn on, not only cleared, which
//       llvmpipe scales to a large window at a cost of its own
//   floor_frame FRAMES replay FILE [scaled]
//       the draws of a screen of the game, as the benchmark recorded them
//       (its --record part writes FILE), made again with plain SDL calls
//       and made-up textures of the game's sizes: the recorded frames in
//       turn, after the first 30 of them, FRAMES in all (0: every one)
//   floor_frame SECONDS resting FILE [scaled]
//       what bare SDL costs to show a screen at rest: the recorded frames in
//       turn at 60 a second, each drawn and presented only when its draws
//       are not those of the frame on the screen, the wait for each frame's
//       time asleep, and a sound device open with a short tick mixed in every
//       second; after two seconds to settle, SECONDS are measured and the
//       process's CPU seconds (every thread's) per minute of wall time
//       printed as `cpu_per_minute N`
//
// Each frame is drawn at 640 x 480. With `scaled` it is drawn on a texture
// of that size and brought to a window of any other size with one scaled
// copy between black bars; without it, straight on the window, which must
// then be 640 x 480.
//
// When SCANSLIDE_FIRST_FRAME_FD names an open file descriptor, the moment
// the first frame was presented (CLOCK_MONOTONIC, nanoseconds) is written
// there first. Usage: floor_frame [frames [scene [file] [scaled]]]
#include <SDL.h>
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Width = 640, Height = 480;

double Ms(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void ReportFirstFrame() {
    const char* fd = std::getenv("SCANSLIDE_FIRST_FRAME_FD");
    if (!fd) return;
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::string line = std::to_string(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec) + "\n";
    if (write(std::atoi(fd), line.data(), line.size()) < 0) std::perror("floor_frame");
}

SDL_Renderer* Renderer = nullptr;
SDL_Texture* FrameTexture = nullptr;  // with `scaled`: where each frame is drawn

// ---- A recorded screen -------------------------------------------------------
struct RecordedImage {
    SDL_Texture* texture = nullptr;
    int frameWidth = 0, frameHeight = 0, cellsPerRow = 1, firstCell = 0;
    double handleX = 0, handleY = 0;
    bool filtered = false, opaque = false, nearest = false;
};

// One draw as the game made it: what it drew and the drawing state it drew with.
struct Call {
    char kind = 0;  // I image, L layer shown, R rectangle, T text, C clear
    int target = 0, id = 0, frame = 0;
    double x = 0, y = 0, w = 0, h = 0;
    int r = 255, g = 255, b = 255;
    double alpha = 1;
    int blend = 3;
    double scaleX = 1, scaleY = 1, rotation = 0, originX = 0, originY = 0;
    int clipX = 0, clipY = 0, clipW = Width, clipH = Height;
    std::string text;
};

std::map<int, RecordedImage> Images;
std::vector<std::vector<Call>> Frames;
SDL_Texture* Layers[5] = {};
SDL_Texture* Font = nullptr;
int Target = 0;
SDL_Rect Clip = {0, 0, Width, Height};

// A texture of made-up pixels; what they show costs nothing extra. Opaque,
// or with every other texel row and column see-through, as the game's masked
// artwork has them.
SDL_Texture* MadeUp(int width, int height, bool opaque, bool filtered) {
    std::vector<Uint32> pixels(size_t(width) * height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint32 alpha = opaque || ((x ^ y) & 1) ? 0xFF000000u : 0;
            pixels[size_t(y) * width + x] =
                alpha | Uint32(x * 255 / width) << 16 | Uint32(y * 255 / height) << 8 | Uint32((x ^ y) & 255);
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

bool ReadRecording(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "image ", 6) == 0) {
            int id, textureWidth, textureHeight, filtered, opaque;
            RecordedImage image;
            if (std::sscanf(line + 6, "%d %d %d %d %d %d %d %lf %lf %d %d", &id, &textureWidth, &textureHeight,
                            &image.frameWidth, &image.frameHeight, &image.cellsPerRow, &image.firstCell,
                            &image.handleX, &image.handleY, &filtered, &opaque) != 11)
                continue;
            image.filtered = filtered;
            image.opaque = opaque;
            image.texture = MadeUp(textureWidth, textureHeight, opaque, filtered);
            image.nearest = !filtered;
            Images[id] = image;
        } else if (std::strncmp(line, "frame", 5) == 0) {
            Frames.emplace_back();
        } else if (!Frames.empty() && std::strchr("ILRTC", line[0]) && line[1] == ' ') {
            Call call;
            call.kind = line[0];
            if (std::sscanf(line + 2, "%d %d %d %lf %lf %lf %lf %d %d %d %lf %d %lf %lf %lf %lf %lf %d %d %d %d",
                            &call.target, &call.id, &call.frame, &call.x, &call.y, &call.w, &call.h, &call.r,
                            &call.g, &call.b, &call.alpha, &call.blend, &call.scaleX, &call.scaleY,
                            &call.rotation, &call.originX, &call.originY, &call.clipX, &call.clipY, &call.clipW,
                            &call.clipH) != 21)
                continue;
            if (const char* text = std::strchr(line, '|')) {
                call.text = text + 1;
                while (!call.text.empty() && call.text.back() == '\n') call.text.pop_back();
            }
            Frames.back().push_back(call);
        }
    }
    std::fclose(file);
    return !Frames.empty();
}

SDL_Texture* ScreenTarget() {
    return FrameTexture;
}

// Layers are 640 x 480 render targets that keep what was drawn on them.
SDL_Texture* Layer(int number) {
    if (number < 1 || number > 4) return nullptr;
    if (!Layers[number]) {
        Layers[number] =
            SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
        SDL_SetTextureScaleMode(Layers[number], SDL_ScaleModeNearest);
        SDL_SetRenderTarget(Renderer, Layers[number]);
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_SetRenderTarget(Renderer, Target ? Layers[Target] : ScreenTarget());
        SDL_RenderSetClipRect(Renderer, &Clip);
    }
    return Layers[number];
}

// The call's target and clip; false when the clip leaves nothing to draw.
bool Prepare(const Call& call) {
    if (call.target != Target) {
        SDL_Texture* layer = call.target ? Layer(call.target) : ScreenTarget();
        if (call.target && !layer) return false;
        SDL_SetRenderTarget(Renderer, layer);
        Target = call.target;
        Clip = {-1, -1, -1, -1};  // a new target has no clip
    }
    int x0 = std::max(call.clipX, 0), y0 = std::max(call.clipY, 0);
    int x1 = std::min(call.clipX + std::max(call.clipW, 0), Width);
    int y1 = std::min(call.clipY + std::max(call.clipH, 0), Height);
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect clip = {x0, y0, x1 - x0, y1 - y0};
    if (!SDL_RectEquals(&clip, &Clip)) {
        Clip = clip;
        SDL_RenderSetClipRect(Renderer, &Clip);
    }
    return true;
}

SDL_BlendMode BlendOf(const Call& call, bool opaque) {
    SDL_BlendMode mode = call.blend == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // An opaque picture drawn whole at full opacity needs nothing under it read.
    if (opaque && call.scaleX > 0 && call.scaleY > 0 && mode == SDL_BLENDMODE_BLEND && Uint8(call.alpha * 255) == 255)
        mode = SDL_BLENDMODE_NONE;
    return mode;
}

// `source` of the texture with the point (hx, hy) of it on (px, py), scaled
// and turned about that point.
void DrawAbout(const Call& call, SDL_Texture* texture, const SDL_Rect& source, double px, double py, double hx,
               double hy) {
    double sx = call.scaleX, sy = call.scaleY;
    if (sx == 0 || sy == 0) return;
    int flip = SDL_FLIP_NONE;
    double cx = sx > 0 ? hx * sx : (source.w - hx) * -sx;
    double cy = sy > 0 ? hy * sy : (source.h - hy) * -sy;
    if (sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (sy < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dest = {float(px - cx), float(py - cy), float(source.w * std::fabs(sx)), float(source.h * std::fabs(sy))};
    if (call.rotation == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(Renderer, texture, &source, &dest);
    } else {
        SDL_FPoint centre = {float(cx), float(cy)};
        SDL_RenderCopyExF(Renderer, texture, &source, &dest, call.rotation, &centre, SDL_RendererFlip(flip));
    }
}

void Tint(const Call& call, SDL_Texture* texture, bool opaque) {
    SDL_SetTextureColorMod(texture, Uint8(call.r), Uint8(call.g), Uint8(call.b));
    SDL_SetTextureAlphaMod(texture, Uint8(call.alpha * 255));
    SDL_SetTextureBlendMode(texture, BlendOf(call, opaque));
}

void Replay(const Call& call) {
    if (!Prepare(call)) return;
    double px = call.x + call.originX, py = call.y + call.originY;
    switch (call.kind) {
        case 'C':
            SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
            if (Clip.x == 0 && Clip.y == 0 && Clip.w == Width && Clip.h == Height) {
                SDL_RenderClear(Renderer);
            } else {
                SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(Renderer, &Clip);
            }
            break;
        case 'R': {
            if (!(call.w > 0 && call.h > 0)) break;
            SDL_SetRenderDrawBlendMode(Renderer, call.blend == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(Renderer, Uint8(call.r), Uint8(call.g), Uint8(call.b), Uint8(call.alpha * 255));
            SDL_FRect rect = {float(px), float(py), float(call.w), float(call.h)};
            SDL_RenderFillRectF(Renderer, &rect);
            break;
        }
        case 'L': {
            SDL_Texture* layer = call.id != call.target ? Layer(call.id) : nullptr;
            if (!layer) break;
            Tint(call, layer, true);
            DrawAbout(call, layer, {0, 0, Width, Height}, px, py, 0, 0);
            break;
        }
        case 'I': {
            auto found = Images.find(call.id);
            if (found == Images.end() || !found->second.texture) break;
            RecordedImage& image = found->second;
            int cell = image.firstCell + call.frame;
            SDL_Rect source = {cell % image.cellsPerRow * image.frameWidth, cell / image.cellsPerRow * image.frameHeight,
                               image.frameWidth, image.frameHeight};
            // A filtered picture drawn a texel to a pixel looks the same sampled
            // either way, and the nearest texel is the cheaper.
            double left = px - image.handleX, top = py - image.handleY;
            bool whole = call.rotation == 0 && call.scaleX == 1 && call.scaleY == 1 && left == std::floor(left) &&
                         top == std::floor(top);
            bool nearest = whole || !image.filtered;
            if (nearest != image.nearest) {
                SDL_RenderFlush(Renderer);  // queued draws read the sampling when they run
                SDL_SetTextureScaleMode(image.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                image.nearest = nearest;
            }
            Tint(call, image.texture, image.opaque);
            DrawAbout(call, image.texture, source, px, py, image.handleX, image.handleY);
            break;
        }
        case 'T': {
            Tint(call, Font, false);
            int column = 0;
            for (unsigned char c : call.text) {
                if (c < 32 || c > 127) continue;
                SDL_Rect glyph = {(c - 32) % 16 * 8, (c - 32) / 16 * 16, 8, 16};
                DrawAbout(call, Font, glyph, px, py, -8.0 * column, 0);
                column++;
            }
            break;
        }
    }
}

bool SameCall(const Call& a, const Call& b) {
    return a.kind == b.kind && a.target == b.target && a.id == b.id && a.frame == b.frame && a.x == b.x &&
           a.y == b.y && a.w == b.w && a.h == b.h && a.r == b.r && a.g == b.g && a.b == b.b && a.alpha == b.alpha &&
           a.blend == b.blend && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
           a.originX == b.originX && a.originY == b.originY && a.clipX == b.clipX && a.clipY == b.clipY &&
           a.clipW == b.clipW && a.clipH == b.clipH && a.text == b.text;
}

bool SameFrame(const std::vector<Call>& a, const std::vector<Call>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (!SameCall(a[i], b[i])) return false;
    return true;
}

// A tick of 30 ms at the start of every second, as quiet as the game's.
void MixTicks(void*, Uint8* stream, int bytes) {
    static long sample = 0;
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < bytes / 4; i++, sample++) {
        long t = sample % 44100;
        Sint16 value = t < 1323 ? Sint16(3000 * std::sin(t * 2 * M_PI * 1000 / 44100)) : 0;
        out[2 * i] = out[2 * i + 1] = value;
    }
}

void SleepUntil(double ms) {
    timespec until;
    until.tv_sec = time_t(ms / 1000);
    until.tv_nsec = long((ms - double(until.tv_sec) * 1000) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void DrawFrame(const std::vector<Call>& frame);

// The resting scene: see the top of the file.
int Rest(double seconds) {
    SDL_AudioSpec want = {}, got = {};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixTicks;
    SDL_AudioDeviceID device = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0) : 0;
    if (device) SDL_PauseAudioDevice(device, 0);
    const double frameMs = 1000.0 / 60, settleMs = 2000;
    const double start = Ms(CLOCK_MONOTONIC);
    double measuredFrom = 0, cpuFrom = 0;
    const std::vector<Call>* shown = nullptr;
    for (long n = 0;; n++) {
        double now = Ms(CLOCK_MONOTONIC);
        if (measuredFrom == 0 && now - start >= settleMs) {
            measuredFrom = now;
            cpuFrom = Ms(CLOCK_PROCESS_CPUTIME_ID);
        }
        if (measuredFrom > 0 && now - measuredFrom >= seconds * 1000) break;
        const std::vector<Call>& frame = Frames[size_t(n) % Frames.size()];
        if (!shown || !SameFrame(frame, *shown)) {
            DrawFrame(frame);
            shown = &frame;
        }
        SDL_PumpEvents();
        SleepUntil(start + double(n + 1) * frameMs);
    }
    double wall = Ms(CLOCK_MONOTONIC) - measuredFrom, cpu = Ms(CLOCK_PROCESS_CPUTIME_ID) - cpuFrom;
    std::printf("cpu_per_minute %.4f\n", cpu / wall * 60);
    if (device) SDL_CloseAudioDevice(device);
    return 0;
}

// Black, as the game starts every frame.
void StartFrame() {
    if (Target != 0) {
        SDL_SetRenderTarget(Renderer, ScreenTarget());
        Target = 0;
    }
    Clip = {0, 0, Width, Height};
    SDL_RenderSetClipRect(Renderer, &Clip);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
}

// The frame onto the window: where it is drawn on a texture, one scaled copy
// between black bars, as the logical size places it.
void ShowFrame() {
    if (FrameTexture) {
        SDL_SetRenderTarget(Renderer, nullptr);
        SDL_RenderSetClipRect(Renderer, nullptr);
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, FrameTexture, nullptr, nullptr);
        SDL_RenderPresent(Renderer);
        SDL_SetRenderTarget(Renderer, FrameTexture);
        Target = 0;
        return;
    }
    SDL_RenderPresent(Renderer);
}

void DrawFrame(const std::vector<Call>& frame) {
    StartFrame();
    for (const Call& call : frame) Replay(call);
    ShowFrame();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    std::string scene = argc > 2 ? argv[2] : "empty";
    int next = 3;
    const char* recording = nullptr;
    bool resting = scene == "resting";
    if (scene == "replay" || resting) recording = argc > next ? argv[next++] : nullptr;
    bool scaled = argc > next && std::strcmp(argv[next], "scaled") == 0;
    if ((scene != "empty" && scene != "dot" && scene != "replay" && !resting) ||
        ((scene == "replay" || resting) && !recording)) {
        std::fprintf(stderr, "floor_frame: no scene %s\n", scene.c_str());
        return 2;
    }
    // As the game does: its draws are queued and sent to the driver together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect bounds = {0, 0, Width, Height};
    if (scaled) SDL_GetDisplayBounds(0, &bounds);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, bounds.w, bounds.h,
                                          scaled ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN);
    Renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!Renderer) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(Renderer, Width, Height);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderPresent(Renderer);
    ReportFirstFrame();
    if (frames > 0 || recording) {
        // What draws here, for the benchmark's heading.
        SDL_RendererInfo info;
        SDL_GetRendererInfo(Renderer, &info);
        auto glGetString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* gl = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(Renderer, &w, &h);
        std::printf("# SDL renderer %s%s%s, %d x %d\n", info.name, gl ? " on " : "",
                    gl ? reinterpret_cast<const char*>(gl) : "", w, h);
        if (scaled) {
            FrameTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
            if (!FrameTexture) {
                std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
                return 1;
            }
            SDL_SetTextureScaleMode(FrameTexture, SDL_ScaleModeNearest);  // as the game scales its frame
            SDL_SetTextureBlendMode(FrameTexture, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(Renderer, FrameTexture);
        }
        if (recording) {
            Font = MadeUp(128, 96, false, false);
            if (!ReadRecording(recording) || !Font) {
                std::fprintf(stderr, "floor_frame: cannot replay %s\n", recording);
                return 1;
            }
        }
    }
    if (resting) {
        int status = Rest(frames);
        SDL_Quit();
        return status;
    }
    // A recording is replayed whole, after its first frames once more to
    // settle the driver (the benchmark leaves out the first 30).
    const int settling = 30;
    if (!Frames.empty() && frames == 0) frames = settling + int(Frames.size());
    for (int n = 0; n < frames; n++) {
        double wall = Ms(CLOCK_MONOTONIC), cpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
        StartFrame();
        if (scene == "dot") {
            SDL_SetRenderDrawColor(Renderer, 255, 255, 255, 255);
            SDL_RenderDrawPoint(Renderer, Width / 2, Height / 2);
        }
        if (!Frames.empty()) {
            size_t index = size_t(n < settling ? n : n - settling) % Frames.size();
            for (const Call& call : Frames[index]) Replay(call);
        }
        ShowFrame();
        SDL_PumpEvents();
        std::printf("%.4f %.4f\n", Ms(CLOCK_MONOTONIC) - wall, Ms(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    }
    SDL_Quit();
    return 0;
}
