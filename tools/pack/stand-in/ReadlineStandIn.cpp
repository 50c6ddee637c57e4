// Stands in for GNU readline in a medium's bundle. FluidSynth names libreadline.so.8 for its
// interactive command shell, which the player never opens; GNU readline is under the GPL
// version 3, which the GPL-2-only libemf2svg and libuemf that the player also loads cannot be
// combined with on one medium. These are the two functions FluidSynth imports: no line is
// ever read, nothing is remembered.

extern "C" {

__attribute__((visibility("default"))) char* readline(const char*)
{
    return nullptr;
}

__attribute__((visibility("default"))) void add_history(const char*)
{
}

}
