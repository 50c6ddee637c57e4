/*
 * Looks up the SDL2 and SDL2_mixer functions by name at run time and hands out their table only
 * when both libraries are complete. The first call to either public function runs the load, and
 * its outcome is kept for the rest of the process, so a failed load is not tried again. The table
 * pointer and the error text come from that one stored result, whichever is asked for first.
 */
#include "platform/MixerLibrary.h"

#include "platform/LazyLibraries.h"
#include "platform/SharedLibrary.h"

namespace autorun::platform {

namespace {

struct Loaded {
    MixerLibrary calls {};
    std::string error;
    // Covers both libraries together; `calls` starts all null, so mixerLibrary() checks this
    // before giving the table out.
    bool complete { false };
};

Loaded load()
{
    // SDL2_mixer needs SDL2 and would map it by itself; opening SDL2 first names the
    // library that is missing when it is SDL2.
    // Never destroyed, like the table below.
    static SharedLibrary& sdl = *new SharedLibrary(Sdl2Library);
    static SharedLibrary& mixer = *new SharedLibrary(Sdl2MixerLibrary);
    Loaded loaded;
    MixerLibrary& c = loaded.calls;
    sdl.bind(c.SetHint, "SDL_SetHint");
    sdl.bind(c.InitSubSystem, "SDL_InitSubSystem");
    sdl.bind(c.QuitSubSystem, "SDL_QuitSubSystem");
    sdl.bind(c.RWFromFile, "SDL_RWFromFile");
    sdl.bind(c.GetError, "SDL_GetError");
    sdl.bind(c.TLSCleanup, "SDL_TLSCleanup");
    sdl.bind(c.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
    sdl.bind(c.LockAudioDevice, "SDL_LockAudioDevice");
    sdl.bind(c.UnlockAudioDevice, "SDL_UnlockAudioDevice");
    mixer.bind(c.Init, "Mix_Init");
    mixer.bind(c.Quit, "Mix_Quit");
    mixer.bind(c.SetSoundFonts, "Mix_SetSoundFonts");
    mixer.bind(c.OpenAudio, "Mix_OpenAudio");
    mixer.bind(c.CloseAudio, "Mix_CloseAudio");
    mixer.bind(c.AllocateChannels, "Mix_AllocateChannels");
    mixer.bind(c.ReserveChannels, "Mix_ReserveChannels");
    mixer.bind(c.LoadWAV, "Mix_LoadWAV");
    mixer.bind(c.LoadMUS, "Mix_LoadMUS");
    mixer.bind(c.LoadMUS_RW, "Mix_LoadMUS_RW");
    mixer.bind(c.FreeChunk, "Mix_FreeChunk");
    mixer.bind(c.FreeMusic, "Mix_FreeMusic");
    mixer.bind(c.PlayChannel, "Mix_PlayChannel");
    mixer.bind(c.PlayMusic, "Mix_PlayMusic");
    mixer.bind(c.HaltChannel, "Mix_HaltChannel");
    mixer.bind(c.HaltMusic, "Mix_HaltMusic");
    mixer.bind(c.Pause, "Mix_Pause");
    mixer.bind(c.PauseMusic, "Mix_PauseMusic");
    mixer.bind(c.Resume, "Mix_Resume");
    mixer.bind(c.ResumeMusic, "Mix_ResumeMusic");
    mixer.bind(c.Playing, "Mix_Playing");
    mixer.bind(c.Paused, "Mix_Paused");
    mixer.bind(c.PlayingMusic, "Mix_PlayingMusic");
    mixer.bind(c.PausedMusic, "Mix_PausedMusic");
    mixer.bind(c.GetChunk, "Mix_GetChunk");
    loaded.complete = sdl.isComplete() && mixer.isComplete();
    // SDL2's error goes first: when both libraries are incomplete, SDL2_mixer's text is not
    // reported.
    loaded.error = !sdl.isComplete() ? sdl.error() : mixer.error();
    return loaded;
}

// A local static is initialized once even when threads race here: the others wait for the first
// caller's load, then share its result.
const Loaded& loaded()
{
    // Never destroyed: a music loader abandoned at the program's end may still free its
    // music while the static objects go.
    static const Loaded& library = *new Loaded(load());
    return library;
}

}

const MixerLibrary* mixerLibrary()
{
    return loaded().complete ? &loaded().calls : nullptr;
}

const std::string& mixerLibraryError()
{
    return loaded().error;
}

}
