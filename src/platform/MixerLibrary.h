#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace autorun::platform {

// The calls of SDL2 and SDL2_mixer that the sound players make, bound at run time: the
// player does not link either library (see LazyLibraries.h). The headers give only types
// and constants.
struct MixerLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_RWFromFile) RWFromFile;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_TLSCleanup) TLSCleanup;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
    decltype(&SDL_LockAudioDevice) LockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;

    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_SetSoundFonts) SetSoundFonts;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_LoadWAV) LoadWAV;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Paused) Paused;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_PausedMusic) PausedMusic;
    decltype(&Mix_GetChunk) GetChunk;
};

// The bound calls, loading SDL2 and SDL2_mixer on the first call (from any thread); null
// when either library or one of its calls is missing on this machine.
const MixerLibrary* mixerLibrary();
// Why mixerLibrary() is null: the loader's text; empty when it is not.
const std::string& mixerLibraryError();

}
