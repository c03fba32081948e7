// The floor under every figure of the benchmark: the least a program can do
// to put a frame on this display with bare SDL. It opens a 640 x 480 window
// with SDL's accelerated renderer, presents empty black frames without waiting
// for the retrace, and prints the wall and CPU time of each frame, one a line.
// When SCANSLIDE_FIRST_FRAME_FD names an open file descriptor, the moment
// the first frame was presented (CLOCK_MONOTONIC, nanoseconds) is written
// there first. Usage: floor_frame [frames]
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ReportFirstFrame();
    if (frames > 0) {
        // What draws here, for the benchmark's heading.
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        auto glGetString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* gl = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
        std::printf("# SDL renderer %s%s%s\n", info.name, gl ? " on " : "", gl ? reinterpret_cast<const char*>(gl) : "");
    }
    for (int n = 0; n < frames; n++) {
        double wall = Ms(CLOCK_MONOTONIC), cpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
        std::printf("%.4f %.4f\n", Ms(CLOCK_MONOTONIC) - wall, Ms(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    }
    SDL_Quit();
    return 0;
}
