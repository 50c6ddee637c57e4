// The synthesizer's share of the demo's idle cost, setting by setting. The demo's MIDI music
// is rendered offline by FluidSynth with the soundfont the player picks, as SDL_mixer's
// backend drives it (a synthesizer at the mixer's rate, blocks of the mixer's buffer size),
// once with FluidSynth's defaults (what the player gets today) and once per changed
// setting. Each rendering reports the CPU time it took per second of music, against the
// default's in the same run, and how far it sounds from the default: the mean difference of
// the two short-time spectra in dB over the band a listener hears (50 Hz to 16 kHz, in
// third-octave bands, frames of 46 ms, bands within 60 dB of the frame's loudest). About
// 1 dB is what a listener just notices.
//
// Then the player's own ways, as it runs them: the synthesizer rendering in the audio
// thread's rhythm, one batch per wake-up with the batch's time of music waited between
// (the caches grow cold meanwhile, as they do in the running player), with the mixer's
// buffer at a time as SDL_mixer does and four at a time as the player does; and a looping
// piece's second pass, synthesized, against its first, which the player replays instead.
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace {

constexpr int referenceRate = 44100;
constexpr int bufferFrames = 2048; // the player's mixer buffer
constexpr double seconds = 20;
constexpr int rounds = 7; // interleaved; the cheapest of each setting counts, against a busy machine

const char* const soundFonts[] = { "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2" };

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Setting {
    const char* name;
    int rate;
    std::function<void(fluid_settings_t*)> settings;
    std::function<void(fluid_synth_t*)> synth;
};

struct Rendering {
    std::vector<float> left; // the left channel is enough to compare
    double cpuPerSecond {};
};

Rendering render(const Setting& setting, const std::string& font, const std::string& midi)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", setting.rate);
    if (setting.settings)
        setting.settings(settings);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (setting.synth)
        setting.synth(synth);
    fluid_synth_sfload(synth, font.c_str(), 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, midi.c_str());
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);

    Rendering result;
    const auto frames = static_cast<size_t>(seconds * setting.rate);
    result.left.resize(frames);
    std::vector<float> right(bufferFrames);
    const double start = threadSeconds();
    for (size_t done = 0; done < frames; done += bufferFrames) {
        const int block = static_cast<int>(std::min<size_t>(bufferFrames, frames - done));
        fluid_synth_write_float(synth, block, result.left.data() + done, 0, 1, right.data(), 0, 1);
    }
    result.cpuPerSecond = (threadSeconds() - start) / seconds;
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return result;
}

void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// The samples at the reference rate, by linear interpolation, so that every rendering is
// cut into the same frames and bands.
std::vector<float> atReferenceRate(const std::vector<float>& samples, int rate)
{
    if (rate == referenceRate)
        return samples;
    const double step = static_cast<double>(rate) / referenceRate;
    std::vector<float> result(static_cast<size_t>(static_cast<double>(samples.size()) / step));
    for (size_t i = 0; i < result.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        const auto below = static_cast<size_t>(at);
        const double part = at - static_cast<double>(below);
        const float next = below + 1 < samples.size() ? samples[below + 1] : samples[below];
        result[i] = static_cast<float>(samples[below] * (1 - part) + next * part);
    }
    return result;
}

// Power spectra in dB of frames of 2048 samples (46 ms) a frame apart, in 1/3-octave bands
// from 50 Hz to 16 kHz.
std::vector<std::vector<double>> bandSpectra(const std::vector<float>& samples)
{
    constexpr size_t size = 2048;
    std::vector<std::vector<double>> frames;
    std::vector<double> edges;
    for (double f = 50; f < 16000; f *= std::pow(2.0, 1.0 / 3))
        edges.push_back(f);
    for (size_t at = 0; at + size <= samples.size(); at += size) {
        std::vector<std::complex<double>> a(size);
        for (size_t i = 0; i < size; ++i)
            a[i] = samples[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(size)));
        fft(a);
        std::vector<double> bands(edges.size() - 1, 1e-12);
        for (size_t bin = 1; bin < size / 2; ++bin) {
            const double f = static_cast<double>(bin) * referenceRate / static_cast<double>(size);
            const auto band = std::upper_bound(edges.begin(), edges.end(), f) - edges.begin() - 1;
            if (band >= 0 && band < static_cast<long>(bands.size()))
                bands[static_cast<size_t>(band)] += std::norm(a[bin]) / static_cast<double>(size);
        }
        for (double& band : bands)
            band = 10 * std::log10(band);
        frames.push_back(std::move(bands));
    }
    return frames;
}

// The mean absolute difference in dB over bands and frames that hold sound in the reference.
double spectralDifference(const std::vector<std::vector<double>>& reference, const std::vector<std::vector<double>>& other)
{
    double sum = 0;
    size_t count = 0;
    for (size_t frame = 0; frame < std::min(reference.size(), other.size()); ++frame) {
        double loudest = -1e9;
        for (const double band : reference[frame])
            loudest = std::max(loudest, band);
        if (loudest < -60)
            continue;
        for (size_t band = 0; band < reference[frame].size(); ++band) {
            // Bands 60 dB below the frame's loudest are inaudible beside it.
            if (std::max(reference[frame][band], other[frame][band]) < loudest - 60)
                continue;
            sum += std::abs(reference[frame][band] - other[frame][band]);
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0;
}

// CPU time per second of music, rendering `frames` at a time and waiting their duration
// between, as SDL_mixer is driven by the audio thread; gain and format as in the player.
double pacedCpuPerSecond(int polyphony, int frames, double musicSeconds, const std::string& font, const std::string& midi)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", referenceRate);
    fluid_settings_setint(settings, "synth.polyphony", polyphony);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, font.c_str(), 1);
    fluid_synth_set_gain(synth, 1.2F);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, midi.c_str());
    fluid_player_play(player);
    std::vector<std::int16_t> buffer(static_cast<size_t>(frames) * 2);
    const auto total = static_cast<long>(musicSeconds * referenceRate);
    const double start = threadSeconds();
    for (long done = 0; done < total; done += frames) {
        fluid_synth_write_s16(synth, frames, buffer.data(), 0, 2, buffer.data(), 1, 2);
        std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(frames) / referenceRate));
    }
    const double cpu = (threadSeconds() - start) / musicSeconds;
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return cpu;
}

// Where a looping player's passes start, seen by its tick going back.
struct PassStarts {
    int lastTick { -1 };
    bool started { false };
};

int onTick(void* data, int tick)
{
    auto& passes = *static_cast<PassStarts*>(data);
    passes.started = passes.started || tick < passes.lastTick || passes.lastTick < 0;
    passes.lastTick = tick;
    return FLUID_OK;
}

// The demo's music looping with the player's polyphony, block by block; the first three
// passes' left channels, none when it does not loop.
std::vector<std::vector<float>> firstPasses(const std::string& font, const std::string& midi)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", referenceRate);
    fluid_settings_setint(settings, "synth.polyphony", 32);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, font.c_str(), 1);
    fluid_player_t* player = new_fluid_player(synth);
    PassStarts passes;
    fluid_player_set_tick_callback(player, onTick, &passes);
    fluid_player_add(player, midi.c_str());
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    std::vector<std::vector<float>> heard;
    float left[64];
    float right[64];
    while (heard.size() < 4) {
        passes.started = false;
        fluid_synth_write_float(synth, 64, left, 0, 1, right, 0, 1);
        if (passes.started)
            heard.emplace_back();
        if (!heard.empty())
            heard.back().insert(heard.back().end(), left, left + 64);
        if (heard.size() == 1 && heard.front().size() > static_cast<size_t>(600 * referenceRate))
            break; // no second pass within ten minutes
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    if (heard.size() < 4)
        return {};
    heard.pop_back();
    return heard;
}

}

int main()
{
    std::string font;
    for (const char* path : soundFonts) {
        if (std::filesystem::exists(path)) {
            font = path;
            break;
        }
    }
    if (font.empty()) {
        std::fprintf(stderr, "no General MIDI soundfont\n");
        return 1;
    }
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    const std::string midi = AUTORUN_DEMO_DIR "/media/music.mid";
    const std::vector<Setting> settings {
        { "defaults (as the player runs today)", referenceRate, nullptr, nullptr },
        { "reverb off", referenceRate, [](fluid_settings_t* s) { fluid_settings_setint(s, "synth.reverb.active", 0); }, nullptr },
        { "chorus off", referenceRate, [](fluid_settings_t* s) { fluid_settings_setint(s, "synth.chorus.active", 0); }, nullptr },
        { "reverb and chorus off", referenceRate,
            [](fluid_settings_t* s) {
                fluid_settings_setint(s, "synth.reverb.active", 0);
                fluid_settings_setint(s, "synth.chorus.active", 0);
            },
            nullptr },
        { "polyphony 64", referenceRate, [](fluid_settings_t* s) { fluid_settings_setint(s, "synth.polyphony", 64); }, nullptr },
        { "polyphony 32", referenceRate, [](fluid_settings_t* s) { fluid_settings_setint(s, "synth.polyphony", 32); }, nullptr },
        { "linear interpolation", referenceRate, nullptr,
            [](fluid_synth_t* s) { fluid_synth_set_interp_method(s, -1, FLUID_INTERP_LINEAR); } },
        { "polyphony 32, linear interpolation", referenceRate,
            [](fluid_settings_t* s) { fluid_settings_setint(s, "synth.polyphony", 32); },
            [](fluid_synth_t* s) { fluid_synth_set_interp_method(s, -1, FLUID_INTERP_LINEAR); } },
        { "sample rate 32000", 32000, nullptr, nullptr },
        { "sample rate 22050", 22050, nullptr, nullptr },
    };
    std::printf("soundfont %s, %.0f s of the demo's music\n", font.c_str(), seconds);
    std::printf("%-38s %12s %8s %14s\n", "setting", "CPU/s audio", "ratio", "differs by dB");
    std::vector<Rendering> best(settings.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < settings.size(); ++i) {
            Rendering rendering = render(settings[i], font, midi);
            if (round == 0 || rendering.cpuPerSecond < best[i].cpuPerSecond)
                best[i] = std::move(rendering);
        }
    }
    const auto reference = bandSpectra(best.front().left);
    for (size_t i = 0; i < settings.size(); ++i) {
        const auto spectra = bandSpectra(atReferenceRate(best[i].left, settings[i].rate));
        std::printf("%-38s %11.2f%% %8.2f %14.2f\n", settings[i].name, best[i].cpuPerSecond * 100,
            best[i].cpuPerSecond / best.front().cpuPerSecond, spectralDifference(reference, spectra));
    }
    std::printf("a rendering of the defaults differs from itself by 0 dB; goal: half the defaults' CPU, sounding the same\n");

    struct Paced {
        const char* name;
        int polyphony;
        int frames;
        std::vector<double> cpu {};
    };
    std::vector<Paced> paced {
        { "defaults, 2048 frames a wake-up (before)", 256, 2048 },
        { "polyphony 32, 2048 frames a wake-up", 32, 2048 },
        { "polyphony 32, 8192 frames (the player)", 32, 8192 },
    };
    constexpr double pacedSeconds = 6;
    constexpr int pacedRounds = 3;
    for (int round = 0; round < pacedRounds; ++round)
        for (Paced& run : paced)
            run.cpu.push_back(pacedCpuPerSecond(run.polyphony, run.frames, pacedSeconds, font, midi));
    std::printf("\nin the audio thread's rhythm, %.0f s of music, median of %d     CPU/s audio   ratio\n", pacedSeconds, pacedRounds);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    for (const Paced& run : paced)
        std::printf("%-52s %9.2f%% %7.2f\n", run.name, median(run.cpu) * 100, median(run.cpu) / median(paced.front().cpu));

    const auto passes = firstPasses(font, midi);
    if (passes.empty()) {
        std::printf("\nthe demo's music does not loop\n");
        return 0;
    }
    const auto first = bandSpectra(passes[0]);
    const auto second = bandSpectra(passes[1]);
    const auto third = bandSpectra(passes[2]);
    std::printf("\nlooping, a pass of %.2f s: the first pass replayed (the player) differs from the second and third\n"
                "synthesized by %.2f and %.2f dB, and costs a copy instead of a synthesis; the third synthesized\n"
                "differs from the second by %.2f dB\n",
        static_cast<double>(passes[0].size()) / referenceRate, spectralDifference(second, first),
        spectralDifference(third, first), spectralDifference(third, second));
    return 0;
}
