/* Put into the real program with LD_PRELOAD by the benchmark, to time its
 * start-up from outside without any switch in the program itself: the first
 * SDL_RenderPresent after something was drawn (the black frames of opening
 * the display draw nothing) writes the moment it returned, CLOCK_MONOTONIC
 * in nanoseconds, to the file descriptor named by SCANSLIDE_FIRST_FRAME_FD.
 *
 * With SCANSLIDE_KEYS=k it also plays a player who presses Return the moment
 * the program waits for a key, k times (the program waits in
 * SDL_WaitEventTimeout, and only there), and writes the moment of the n-th
 * present after the last of those presses (n from SCANSLIDE_PRESENTS_AFTER)
 * to the descriptor named by SCANSLIDE_AFTER_KEYS_FD. */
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
static int Presents = 0;      /* since the process started */
static int KeysPressed = 0;
static int PressedAt = -1;    /* Presents when the last key was pressed */
static int AfterKeysReported = 0;

static int EnvInt(const char* name) {
    const char* value = getenv(name);
    return value ? atoi(value) : 0;
}

static void WriteNow(const char* fdName) {
    const char* fd = getenv(fdName);
    if (!fd) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(atoi(fd), line, (size_t)length) < 0) perror("first_frame_probe");
}


static void* Next(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "first_frame_probe: no %s\n", name);
        abort();
    }
    return function;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static int (*real)(SDL_Event*, int) = NULL;
    if (!real) real = (int (*)(SDL_Event*, int))Next("SDL_WaitEventTimeout");
    if (KeysPressed < EnvInt("SCANSLIDE_KEYS") && PressedAt != Presents) {
        SDL_Event key;
        memset(&key, 0, sizeof key);
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.sym = SDLK_RETURN;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        key.key.state = SDL_RELEASED;
        SDL_PushEvent(&key);
        KeysPressed++;
        PressedAt = Presents;
    }
    return real(event, timeout);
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
    Presents++;
    int keys = EnvInt("SCANSLIDE_KEYS");
    if (keys > 0 && KeysPressed == keys && !AfterKeysReported &&
        Presents - PressedAt == EnvInt("SCANSLIDE_PRESENTS_AFTER")) {
        AfterKeysReported = 1;
        WriteNow("SCANSLIDE_AFTER_KEYS_FD");
    }
    if (!Drawn || Reported) return;
    Reported = 1;
    WriteNow("SCANSLIDE_FIRST_FRAME_FD");
}
