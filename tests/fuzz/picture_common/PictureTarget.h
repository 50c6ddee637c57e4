#pragma once

// One picture file through the player's own loader, as a menu's picture object loads it:
// the bytes are written to a file of the format's extension in a private temporary folder,
// loaded (header checks, the decoder, the metafile child process), then loaded again as a
// button glyph where the format is one; an animation then plays its first frames here. A
// damaged file may raise its decoder's error; a crash, a leak, undefined behaviour, a picture
// beyond the decode budget, or a load or a frame that holds the process past the budget's
// time (a timeout, which would hold the window) is a finding.
#include "core/Exception.h"
#include "pictures/formats/DecodeBudget.h"
#include "pictures/Picture.h"

#include <QGuiApplication>
#include <QMovie>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <pthread.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define AUTORUN_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTORUN_FUZZ_SANITIZED 1
#endif
#endif
#ifdef AUTORUN_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace autorun::fuzz {

// Fonts (for metafile text) need a GUI application; the offscreen platform needs no display.
// It lives until the process ends.
inline void ensureApplication()
{
    if (QGuiApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = { name, nullptr };
    static const QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// Kept until the very end (never destroyed), so that the exit handler can remove it.
inline const std::string& pictureFolder()
{
    static const std::string* folder = [] {
        const char* temp = std::getenv("TMPDIR");
        auto* pattern = new std::string(std::string(temp && *temp ? temp : "/tmp") + "/autorun-fuzz-picture-XXXXXX");
        if (!::mkdtemp(pattern->data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] { ::rmdir(pictureFolder().c_str()); });
        // A metafile is drawn in a child process, which dies by design when it runs past its
        // limits; that is the loader's business, not a finding, so the child does not report
        // to the fuzzer (its sanitizer reports still reach the log).
#ifdef AUTORUN_FUZZ_SANITIZED
        ::pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback(nullptr); });
#endif
        return pattern;
    }();
    return *folder;
}

inline void checkWithinBudget(const Picture& picture)
{
    const uint64_t width = static_cast<uint64_t>(picture.image.width());
    const uint64_t height = static_cast<uint64_t>(picture.image.height());
    if (!decodeBudget::fits(width, height)) {
        std::fprintf(stderr, "picture invariant broken: %llux%llu is past the decode budget\n",
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
        std::abort();
    }
}

// What a load may take on the clock: the child process's limit, and as long again for the
// work done in the process (reading the file, Qt's decoders, slower under the sanitizers).
inline constexpr std::chrono::milliseconds maximumLoadTime = 2 * decodeBudget::helperWallClock;

// Runs one step of the loader and, in the fuzzer's build, fails as a crash does when it held
// the process too long (the replay of the corpora in the test suite keeps no time).
template<typename Step>
void withinTime(const char* what, Step&& step)
{
#ifdef AUTORUN_FUZZING
    const auto started = std::chrono::steady_clock::now();
    step();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (took > maximumLoadTime) {
        std::fprintf(stderr, "picture invariant broken: %s took %lld ms, past the decode budget\n", what, static_cast<long long>(took.count()));
        std::abort();
    }
#else
    (void)what;
    step();
#endif
}

// The frames an animation shows first, read as its movie plays them, round its loop when it
// has one.
inline constexpr int playedFrames = 64;

inline void playFrames(const Picture& picture)
{
    if (!picture.movie)
        return;
    for (int frame = 0; frame < playedFrames; ++frame) {
        bool moved = false;
        withinTime("a frame", [&] { moved = picture.movie->jumpToNextFrame(); });
        if (!moved)
            break;
    }
}

inline int loadAsPicture(std::string_view extension, bool glyph, const uint8_t* data, size_t size)
{
    ensureApplication();
    const std::string path = pictureFolder() + "/input." + std::string(extension);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    try {
        std::optional<Picture> picture;
        withinTime("the picture's load", [&] { picture = loadPicture(path); });
        checkWithinBudget(*picture);
        playFrames(*picture);
    } catch (const Exception&) {
    }
    if (glyph) {
        try {
            withinTime("the glyph's load", [&] { loadGlyph(path); });
        } catch (const Exception&) {
        }
    }
    ::unlink(path.c_str());
    return 0;
}

}
