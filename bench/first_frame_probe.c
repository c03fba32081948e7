/* Put into the real program with LD_PRELOAD by the benchmark, to time its
 * start-up from outside without any switch in the program itself: the first
 * SDL_RenderPresent after something was drawn (the black frames of opening
 * the display draw nothing) writes the moment it returned, CLOCK_MONOTONIC
 * in nanoseconds, to the file descriptor named by SCANSLIDE_FIRST_FRAME_FD. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Drawn = 0;
static int Reported = 0;

static void* Next(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "first_frame_probe: no %s\n", name);
        abort();
    }
    return function;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* dest) {
    static int (*real)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*) = NULL;
    if (!real) real = (int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*))Next("SDL_RenderCopy");
    Drawn = 1;
    return real(renderer, texture, source, dest);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* dest) {
    static int (*real)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*) = NULL;
    if (!real) real = (int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*))Next("SDL_RenderCopyF");
    Drawn = 1;
    return real(renderer, texture, source, dest);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* dest,
                      const double angle, const SDL_FPoint* centre, const SDL_RendererFlip flip) {
    static int (*real)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, const double,
                       const SDL_FPoint*, const SDL_RendererFlip) = NULL;
    if (!real)
        real = (int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, const double,
                        const SDL_FPoint*, const SDL_RendererFlip))Next("SDL_RenderCopyExF");
    Drawn = 1;
    return real(renderer, texture, source, dest, angle, centre, flip);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*) = NULL;
    if (!real) real = (void (*)(SDL_Renderer*))Next("SDL_RenderPresent");
    real(renderer);
    if (!Drawn || Reported) return;
    Reported = 1;
    const char* fd = getenv("SCANSLIDE_FIRST_FRAME_FD");
    if (!fd) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(atoi(fd), line, (size_t)length) < 0) perror("first_frame_probe");
}
