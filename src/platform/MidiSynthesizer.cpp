// SDL_mixer's FluidSynth backend makes its own settings for every piece and reaches no
// setting beyond the sample rate and the soundfonts. The player therefore defines the few
// FluidSynth functions SDL_mixer calls that matter here and exports them (see
// CMakeLists.txt): SDL_mixer, opened at run time, resolves its calls through the global
// scope, where the program comes first, and so reaches these. They call FluidSynth's own
// functions, found in SDL_mixer's own dependencies: the program neither links FluidSynth
// nor needs it. Where FluidSynth is absent nobody calls them; a mixer that opened
// FluidSynth by itself (a build of SDL_mixer that loads its backends on demand) finds
// FluidSynth's functions, and its music plays as FluidSynth would by itself.
//
// - new_fluid_synth: the player's settings (MidiSynthesizer.h) on the settings SDL_mixer made.
// - fluid_synth_write_s16: music is synthesized in batches of several mixer buffers, kept
//   until the mixer takes them.
// - new_fluid_player, fluid_player_set_loop, fluid_synth_set_gain, fluid_synth_write_s16:
//   a piece that loops for ever is synthesized for its first pass only and then replayed
//   from memory (LoopReplay.h). The passes' starts come from the player's tick callback,
//   which SDL_mixer leaves unused: a pass starts where the piece's tick goes back.
// - delete_fluid_synth: frees what belongs to the synthesizer.
//
// SDL_mixer calls the players' functions and renders with its audio device locked, so one
// piece's state is never used from two threads at once; the table of pieces has a lock of
// its own.
#include "platform/MidiSynthesizer.h"

#include "platform/LazyLibraries.h"
#include "platform/LoopReplay.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace autorun::platform {

namespace {

// A pass of up to 16 MiB of 44.1 kHz 16-bit stereo, 95 seconds, is replayed; a longer
// piece plays live. The memory is reserved when the recording starts and filled as the
// pass is heard.
constexpr size_t maxReplayedFrames = size_t(16) << 20 >> 2;
// FluidSynth synthesizes in blocks of 64 frames and runs the player's clock between them:
// rendering block by block tells which block a pass starts with.
constexpr int blockFrames = 64;
// Frames synthesized at a time, ahead of the mixer: 186 ms, four of its buffers. The
// synthesizer's voices, samples and effects fall out of the processor's caches between two
// wake-ups of the audio thread; synthesizing four buffers at each fourth wake-up costs a
// fifth less than one at each (bench_midi). The mixer still mixes every buffer, so a click
// sounds as soon as before; only the music's end is seen up to that much sooner, in the
// two seconds of silence FluidSynth plays after a piece's last note has rung out.
constexpr int aheadFrames = 8192;
// FluidSynth's own gain until SDL_mixer sets one.
constexpr float defaultGain = 0.2F;

struct FluidSynth {
    decltype(&::new_fluid_synth) newSynth { nullptr };
    decltype(&::delete_fluid_synth) deleteSynth { nullptr };
    decltype(&::new_fluid_player) newPlayer { nullptr };
    decltype(&::fluid_player_set_loop) setLoop { nullptr };
    decltype(&::fluid_player_set_tick_callback) setTickCallback { nullptr };
    decltype(&::fluid_synth_set_gain) setGain { nullptr };
    decltype(&::fluid_synth_write_s16) writeS16 { nullptr };
    decltype(&::fluid_synth_get_settings) settingsOf { nullptr };
    decltype(&::fluid_synth_get_polyphony) polyphonyOf { nullptr };
    decltype(&::fluid_settings_setint) setInt { nullptr };
    decltype(&::fluid_settings_getint) getInt { nullptr };

    bool canSet() const { return settingsOf && polyphonyOf && setInt && getInt; }
    bool canReplay() const { return setTickCallback; }
};

template<typename Function>
void bind(Function*& function, void* mixer, const char* name, Function* own)
{
    // Searched in SDL_mixer and the libraries it needs, which never include the program;
    // a program that links FluidSynth itself finds it next to itself.
    void* found = mixer ? ::dlsym(mixer, name) : nullptr;
    if (!found)
        found = ::dlsym(RTLD_NEXT, name);
    function = found == reinterpret_cast<void*>(own) ? nullptr : reinterpret_cast<Function*>(found);
}

FluidSynth bindFluidSynth()
{
    // SDL_mixer is open by now: only it calls here. The handle is never closed, like
    // SDL_mixer's own.
    void* mixer = ::dlopen(std::string(Sdl2MixerLibrary).c_str(), RTLD_NOW | RTLD_NOLOAD);
    FluidSynth f;
    bind(f.newSynth, mixer, "new_fluid_synth", &::new_fluid_synth);
    bind(f.deleteSynth, mixer, "delete_fluid_synth", &::delete_fluid_synth);
    bind(f.newPlayer, mixer, "new_fluid_player", &::new_fluid_player);
    bind(f.setLoop, mixer, "fluid_player_set_loop", &::fluid_player_set_loop);
    bind(f.setTickCallback, mixer, "fluid_player_set_tick_callback", static_cast<decltype(f.setTickCallback)>(nullptr));
    bind(f.setGain, mixer, "fluid_synth_set_gain", &::fluid_synth_set_gain);
    bind(f.writeS16, mixer, "fluid_synth_write_s16", &::fluid_synth_write_s16);
    bind(f.settingsOf, mixer, "fluid_synth_get_settings", static_cast<decltype(f.settingsOf)>(nullptr));
    bind(f.polyphonyOf, mixer, "fluid_synth_get_polyphony", static_cast<decltype(f.polyphonyOf)>(nullptr));
    bind(f.setInt, mixer, "fluid_settings_setint", static_cast<decltype(f.setInt)>(nullptr));
    bind(f.getInt, mixer, "fluid_settings_getint", static_cast<decltype(f.getInt)>(nullptr));
    return f;
}

const FluidSynth& fluidSynth()
{
    // Never destroyed: a music loader abandoned at the program's end may still free music.
    static const FluidSynth& library = *new FluidSynth(bindFluidSynth());
    return library;
}

// One synthesizer SDL_mixer made, with its player.
struct Piece {
    fluid_synth_t* synth;
    fluid_player_t* player { nullptr };
    bool looping { false }; // for ever
    float gain { defaultGain };
    float recordedGain { defaultGain }; // the gain the replayed pass was heard at
    int lastTick { -1 };
    bool passStarted { false }; // in the block being rendered
    LoopReplay replay { maxReplayedFrames };
    std::vector<std::int16_t> ahead; // synthesized, interleaved, not yet given to the mixer
    size_t aheadAt { 0 };
};

struct Pieces {
    std::mutex mutex;
    std::vector<std::unique_ptr<Piece>> all; // the newest last
};

Pieces& pieces()
{
    // Never destroyed, as the library table.
    static Pieces& table = *new Pieces;
    return table;
}

Piece* pieceOf(fluid_synth_t* synth)
{
    Pieces& table = pieces();
    const std::lock_guard lock(table.mutex);
    for (const auto& piece : table.all)
        if (piece->synth == synth)
            return piece.get();
    return nullptr;
}

Piece* pieceOf(fluid_player_t* player)
{
    Pieces& table = pieces();
    const std::lock_guard lock(table.mutex);
    for (const auto& piece : table.all)
        if (piece->player == player)
            return piece.get();
    return nullptr;
}

int onTick(void* data, int tick)
{
    Piece& piece = *static_cast<Piece*>(data);
    if (tick < piece.lastTick || piece.lastTick < 0)
        piece.passStarted = true;
    piece.lastTick = tick;
    return FLUID_OK;
}

std::int16_t scaled(std::int16_t sample, float factor)
{
    const long value = std::lround(static_cast<float>(sample) * factor);
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

}

std::optional<SynthesizerSettings> newestSynthesizerSettings()
{
    Pieces& table = pieces();
    const std::lock_guard lock(table.mutex);
    if (table.all.empty())
        return std::nullopt;
    const FluidSynth& library = fluidSynth();
    fluid_synth_t* newest = table.all.back()->synth;
    int locksMemory = 0;
    library.getInt(library.settingsOf(newest), "synth.lock-memory", &locksMemory);
    return SynthesizerSettings { library.polyphonyOf(newest), locksMemory != 0 };
}

size_t newestSynthesizerReplayedFrames()
{
    Pieces& table = pieces();
    const std::lock_guard lock(table.mutex);
    return table.all.empty() ? 0 : table.all.back()->replay.passFrames();
}

}

namespace player = autorun::platform;

extern "C" fluid_synth_t* new_fluid_synth(fluid_settings_t* settings)
{
    const auto& library = player::fluidSynth();
    if (!library.newSynth)
        return nullptr;
    if (!library.canSet())
        return library.newSynth(settings);
    const auto& wanted = player::musicSynthesizerSettings;
    // The synthesizer reads both when it is made; the samples are locked, or not, as the
    // soundfont loads into it.
    library.setInt(settings, "synth.polyphony", wanted.polyphony);
    library.setInt(settings, "synth.lock-memory", wanted.locksMemory ? 1 : 0);
    fluid_synth_t* synth = library.newSynth(settings);
    if (synth) {
        auto piece = std::make_unique<player::Piece>();
        piece->synth = synth;
        player::Pieces& table = player::pieces();
        const std::lock_guard lock(table.mutex);
        table.all.push_back(std::move(piece));
    }
    return synth;
}

extern "C" void delete_fluid_synth(fluid_synth_t* synth)
{
    const auto& library = player::fluidSynth();
    if (library.deleteSynth)
        library.deleteSynth(synth);
    // After the synthesizer: its player's callback points at the piece. SDL_mixer deletes
    // the player first.
    player::Pieces& table = player::pieces();
    std::unique_ptr<player::Piece> gone;
    const std::lock_guard lock(table.mutex);
    const auto found = std::find_if(table.all.begin(), table.all.end(), [&](const auto& piece) { return piece->synth == synth; });
    if (found != table.all.end()) {
        gone = std::move(*found);
        table.all.erase(found);
    }
}

extern "C" fluid_player_t* new_fluid_player(fluid_synth_t* synth)
{
    const auto& library = player::fluidSynth();
    if (!library.newPlayer)
        return nullptr;
    fluid_player_t* made = library.newPlayer(synth);
    player::Piece* piece = made && library.canReplay() ? player::pieceOf(synth) : nullptr;
    if (piece && !piece->player) {
        piece->player = made;
        library.setTickCallback(made, player::onTick, piece);
    }
    return made;
}

extern "C" int fluid_player_set_loop(fluid_player_t* fluidPlayer, int loop)
{
    const auto& library = player::fluidSynth();
    if (player::Piece* piece = player::pieceOf(fluidPlayer)) {
        piece->looping = loop == -1;
        // Played a set number of times, the last pass ends differently (its notes ring
        // out): from here on it is synthesized.
        if (!piece->looping)
            piece->replay.stop();
    }
    return library.setLoop ? library.setLoop(fluidPlayer, loop) : FLUID_FAILED;
}

extern "C" void fluid_synth_set_gain(fluid_synth_t* synth, float gain)
{
    const auto& library = player::fluidSynth();
    if (player::Piece* piece = player::pieceOf(synth)) {
        piece->gain = gain;
        if (piece->replay.isRecording() && gain != piece->recordedGain)
            piece->replay.stop();
        else if (!piece->replay.isRecording() && !piece->replay.isReplaying())
            piece->recordedGain = gain;
    }
    if (library.setGain)
        library.setGain(synth, gain);
}

extern "C" int fluid_synth_write_s16(fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr)
{
    const auto& library = player::fluidSynth();
    if (!library.writeS16)
        return FLUID_FAILED;
    player::Piece* piece = player::pieceOf(synth);
    if (!piece || !piece->player)
        return library.writeS16(synth, len, lout, loff, lincr, rout, roff, rincr);
    auto* left = static_cast<std::int16_t*>(lout);
    auto* right = static_cast<std::int16_t*>(rout);
    int done = 0;
    while (done < len) {
        if (piece->aheadAt < piece->ahead.size()) {
            for (; done < len && piece->aheadAt < piece->ahead.size(); ++done, piece->aheadAt += 2) {
                left[loff + done * lincr] = piece->ahead[piece->aheadAt];
                right[roff + done * rincr] = piece->ahead[piece->aheadAt + 1];
            }
            continue;
        }
        if (piece->looping && piece->replay.isReplaying())
            break;
        piece->ahead.resize(player::aheadFrames * 2);
        piece->aheadAt = 0;
        size_t rendered = 0;
        while (rendered < piece->ahead.size()) {
            piece->passStarted = false;
            std::int16_t* block = piece->ahead.data() + rendered;
            if (library.writeS16(synth, player::blockFrames, block, 0, 2, block, 1, 2) != FLUID_OK)
                return FLUID_FAILED;
            rendered += player::blockFrames * 2;
            if (piece->looping) {
                piece->replay.heard(block, player::blockFrames, piece->passStarted);
                if (piece->replay.isReplaying())
                    break;
            }
        }
        piece->ahead.resize(rendered);
    }
    // Replayed at the gain it was heard at, or scaled to the one set since.
    const float factor = piece->gain / piece->recordedGain;
    for (; done < len; ++done) {
        const std::int16_t* frame = piece->replay.next();
        left[loff + done * lincr] = factor == 1 ? frame[0] : player::scaled(frame[0], factor);
        right[roff + done * rincr] = factor == 1 ? frame[1] : player::scaled(frame[1], factor);
    }
    return FLUID_OK;
}
