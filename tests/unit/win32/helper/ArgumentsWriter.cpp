// Writes each argument of its command line, as the C runtime split it, on a line of its
// own (UTF-8) to arguments.txt in the current folder, and "(none)" without arguments.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        char buffer[1024] {};
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, buffer, sizeof buffer - 1, nullptr, nullptr);
        text += std::string(buffer) + "\n";
    }
    if (argc < 2)
        text = "(none)\n";
    std::FILE* file = _wfopen(L"arguments.txt.part", L"wb");
    if (!file)
        return 1;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    // Whole or not at all, for the test that waits for it.
    return MoveFileExW(L"arguments.txt.part", L"arguments.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
