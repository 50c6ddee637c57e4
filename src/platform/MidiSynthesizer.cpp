// SDL_mixer's FluidSynth backend makes its own settings for every piece and reaches no
// setting beyond the sample rate and the soundfonts. The player therefore defines
// FluidSynth's new_fluid_synth and delete_fluid_synth itself and exports them (see
// CMakeLists.txt): SDL_mixer, opened at run time, resolves its calls through the global
// scope, where the program comes first, and so reaches these. They set the player's
// settings on the settings SDL_mixer made and call FluidSynth's own functions, found in
// SDL_mixer's own dependencies: the program neither links FluidSynth nor needs it. Where
// FluidSynth is absent nobody calls them; a mixer that opened FluidSynth by itself (a
// build of SDL_mixer that loads its backends on demand) finds FluidSynth's functions and
// plays with FluidSynth's defaults.
#include "platform/MidiSynthesizer.h"

#include "platform/LazyLibraries.h"

#include <fluidsynth.h>

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace autorun::platform {

namespace {

struct FluidSynth {
    decltype(&::new_fluid_synth) newSynth { nullptr };
    decltype(&::delete_fluid_synth) deleteSynth { nullptr };
    decltype(&::fluid_synth_get_settings) settingsOf { nullptr };
    decltype(&::fluid_synth_get_polyphony) polyphonyOf { nullptr };
    decltype(&::fluid_settings_setint) setInt { nullptr };
    decltype(&::fluid_settings_getint) getInt { nullptr };

    bool complete() const { return newSynth && deleteSynth && settingsOf && polyphonyOf && setInt && getInt; }
};

template<typename Function>
void bind(Function*& function, void* mixer, const char* name, void* own)
{
    // Searched in SDL_mixer and the libraries it needs, which never include the program;
    // a program that links FluidSynth itself finds it next to itself.
    void* found = mixer ? ::dlsym(mixer, name) : nullptr;
    if (!found)
        found = ::dlsym(RTLD_NEXT, name);
    function = found == own ? nullptr : reinterpret_cast<Function*>(found);
}

FluidSynth bindFluidSynth()
{
    // SDL_mixer is open by now: only it calls here. The handle is never closed, like
    // SDL_mixer's own.
    void* mixer = ::dlopen(std::string(Sdl2MixerLibrary).c_str(), RTLD_NOW | RTLD_NOLOAD);
    FluidSynth library;
    bind(library.newSynth, mixer, "new_fluid_synth", reinterpret_cast<void*>(&::new_fluid_synth));
    bind(library.deleteSynth, mixer, "delete_fluid_synth", reinterpret_cast<void*>(&::delete_fluid_synth));
    bind(library.settingsOf, mixer, "fluid_synth_get_settings", nullptr);
    bind(library.polyphonyOf, mixer, "fluid_synth_get_polyphony", nullptr);
    bind(library.setInt, mixer, "fluid_settings_setint", nullptr);
    bind(library.getInt, mixer, "fluid_settings_getint", nullptr);
    return library;
}

const FluidSynth& fluidSynth()
{
    // Never destroyed: a music loader abandoned at the program's end may still free music.
    static const FluidSynth& library = *new FluidSynth(bindFluidSynth());
    return library;
}

// The newest synthesizer made here that is not deleted yet, for newestSynthesizerSettings().
std::mutex& newestMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}
fluid_synth_t* newest = nullptr;

}

std::optional<SynthesizerSettings> newestSynthesizerSettings()
{
    const std::lock_guard lock(newestMutex());
    if (!newest)
        return std::nullopt;
    const FluidSynth& library = fluidSynth();
    int locksMemory = 0;
    library.getInt(library.settingsOf(newest), "synth.lock-memory", &locksMemory);
    return SynthesizerSettings { library.polyphonyOf(newest), locksMemory != 0 };
}

}

using autorun::platform::fluidSynth;

extern "C" fluid_synth_t* new_fluid_synth(fluid_settings_t* settings)
{
    const auto& library = fluidSynth();
    if (!library.newSynth)
        return nullptr;
    if (!library.complete())
        return library.newSynth(settings);
    const auto& wanted = autorun::platform::musicSynthesizerSettings;
    // The synthesizer reads both when it is made; the samples are locked, or not, as the
    // soundfont loads into it.
    library.setInt(settings, "synth.polyphony", wanted.polyphony);
    library.setInt(settings, "synth.lock-memory", wanted.locksMemory ? 1 : 0);
    fluid_synth_t* synth = library.newSynth(settings);
    if (synth) {
        const std::lock_guard lock(autorun::platform::newestMutex());
        autorun::platform::newest = synth;
    }
    return synth;
}

extern "C" void delete_fluid_synth(fluid_synth_t* synth)
{
    const auto& library = fluidSynth();
    {
        const std::lock_guard lock(autorun::platform::newestMutex());
        if (autorun::platform::newest == synth)
            autorun::platform::newest = nullptr;
    }
    if (library.deleteSynth)
        library.deleteSynth(synth);
}
