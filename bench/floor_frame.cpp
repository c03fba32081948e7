// The floors under the benchmark's figures: the least a program can do with
// bare SDL to put a frame of each kind on this display. It opens a 640 x 480
// window with SDL's accelerated renderer, presents frames of one scene
// without waiting for the retrace, and prints the wall and CPU time of each
// frame, one a line. The scenes do the pixel work of the game's screens
// with plain SDL calls and made-up pixels, so that each screen is read as
// a ratio to its own floor:
//
//   empty                 a black frame
//   background            a 512 x 512 picture at twice its size, turning
//                         about the centre (the title and options screens)
//   background-twice      the same, and over the right half a second one,
//                         tinted and turning the other way (the wipes
//                         between title and options, half-way)
//   board-4, board-10     a 640 x 480 picture drawn as the n x n tiles of a
//                         board, cell by cell (shuffle, play, hold)
//   board-10-background   board-10, and over its top half the turning
//                         background (the wipe down to the board, half-way)
//   board-10-picture      board-10, and the whole picture over it at half
//                         opacity (the completion screen's fade)
//   picture               the whole picture (the completion screen after it)
//
// When SCANSLIDE_FIRST_FRAME_FD names an open file descriptor, the moment
// the first frame was presented (CLOCK_MONOTONIC, nanoseconds) is written
// there first. Usage: floor_frame [frames [scene]]
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
SDL_Texture* Background = nullptr;  // 512 x 512, opaque, filtered, as the game's
SDL_Texture* Picture = nullptr;     // 640 x 480, opaque, unfiltered, as a puzzle picture's tiles

// A texture of made-up opaque pixels; what they show costs nothing extra.
SDL_Texture* MadeUp(int width, int height, SDL_ScaleMode scaling) {
    std::vector<Uint32> pixels(size_t(width) * height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            pixels[size_t(y) * width + x] = 0xFF000000u | Uint32(x * 255 / width) << 16 |
                                            Uint32(y * 255 / height) << 8 | Uint32((x ^ y) & 255);
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureScaleMode(texture, scaling);
    // Opaque and drawn at full opacity: nothing under it needs reading.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

// The background at scale 2 about the screen's centre, one degree a frame.
void TurningBackground(int n, int direction) {
    SDL_FRect whole = {320 - 512, 240 - 512, 1024, 1024};
    SDL_RenderCopyExF(Renderer, Background, nullptr, &whole, double(direction * (n % 360)), nullptr,
                      SDL_FLIP_NONE);
}

void Board(int size) {
    int w = 640 / size, h = 480 / size;
    for (int row = 0; row < size; row++) {
        for (int column = 0; column < size; column++) {
            SDL_Rect cell = {column * w, row * h, w, h};
            SDL_RenderCopy(Renderer, Picture, &cell, &cell);
        }
    }
}

void Clipped(int x, int y, int w, int h) {
    SDL_Rect clip = {x, y, w, h};
    SDL_RenderSetClipRect(Renderer, &clip);
}

void Unclipped() { SDL_RenderSetClipRect(Renderer, nullptr); }

void DrawScene(const std::string& scene, int n) {
    if (scene == "background") {
        TurningBackground(n, 1);
    } else if (scene == "background-twice") {
        TurningBackground(n, 1);
        Clipped(320, 0, 320, 480);
        SDL_SetTextureColorMod(Background, 0, 255, 128);
        TurningBackground(n, -1);
        SDL_SetTextureColorMod(Background, 255, 255, 255);
        Unclipped();
    } else if (scene == "board-4") {
        Board(4);
    } else if (scene == "board-10") {
        Board(10);
    } else if (scene == "board-10-background") {
        Board(10);
        Clipped(0, 0, 640, 240);
        TurningBackground(n, 1);
        Unclipped();
    } else if (scene == "board-10-picture") {
        Board(10);
        SDL_SetTextureBlendMode(Picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(Picture, 128);
        SDL_RenderCopy(Renderer, Picture, nullptr, nullptr);
        SDL_SetTextureAlphaMod(Picture, 255);
        SDL_SetTextureBlendMode(Picture, SDL_BLENDMODE_NONE);
    } else if (scene == "picture") {
        SDL_RenderCopy(Renderer, Picture, nullptr, nullptr);
    }
}

bool KnownScene(const std::string& scene) {
    for (const char* known : {"empty", "background", "background-twice", "board-4", "board-10",
                              "board-10-background", "board-10-picture", "picture"}) {
        if (scene == known) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    std::string scene = argc > 2 ? argv[2] : "empty";
    if (!KnownScene(scene)) {
        std::fprintf(stderr, "floor_frame: no scene %s\n", scene.c_str());
        return 2;
    }
    // As the game does: its draws are queued and sent to the driver together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN);
    Renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!Renderer) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderPresent(Renderer);
    ReportFirstFrame();
    if (frames > 0) {
        // What draws here, for the benchmark's heading.
        SDL_RendererInfo info;
        SDL_GetRendererInfo(Renderer, &info);
        auto glGetString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* gl = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
        std::printf("# SDL renderer %s%s%s\n", info.name, gl ? " on " : "", gl ? reinterpret_cast<const char*>(gl) : "");
        Background = MadeUp(512, 512, SDL_ScaleModeLinear);
        Picture = MadeUp(640, 480, SDL_ScaleModeNearest);
        if (!Background || !Picture) {
            std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
            return 1;
        }
    }
    for (int n = 0; n < frames; n++) {
        double wall = Ms(CLOCK_MONOTONIC), cpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
        SDL_RenderClear(Renderer);
        DrawScene(scene, n);
        SDL_RenderPresent(Renderer);
        SDL_PumpEvents();
        std::printf("%.4f %.4f\n", Ms(CLOCK_MONOTONIC) - wall, Ms(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    }
    SDL_Quit();
    return 0;
}
