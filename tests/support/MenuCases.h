#pragma once

// The end-to-end menu cases that both players run: packed menus whose start scripts act on
// files in the current folder and close, and the file-system effects they must leave. The
// Linux player's run is the oracle; the Windows player under Wine must leave the same.
// Menus are written as on Windows: "\r\n" line ends, "\" between folders.

#include "support/Bytes.h"
#include "support/HostilePictures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace autorun::test {

// One fact about the folder after the run. The table below fills the members by position, path,
// then exists, then content, so reordering them would break the rows, and a new member belongs at
// the end.
struct ExpectedPath {
    // Spelled as on disk, so Cyrillic is UTF-8 here although the menu that creates the name is in
    // Windows-1251. Where the name carries results, it is the evaluated text. For
    // "calc-3,5-1024-2-ell-ho", 7/2 gives 3,5 with a comma, 2^10 gives 1024 and round(2,5) gives
    // 2; copy("hello",2,3) counts from 1 and takes "ell", while cut removes those same letters and
    // leaves "ho".
    std::string path; // relative to the case's folder, "/" between folders
    // Rows with false show where something has to stop. The loop counts v_n up while it is below
    // 3, so "loop/step-3" must be there and "loop/step-4" must not. In "nested-scripts" the absent
    // "after-exit" together with the present "after-script" shows that exit ends the called script
    // alone and its caller goes on.
    bool exists;
    // Raw bytes in the file's own encoding: the Cyrillic copies must hold the same Windows-1251
    // bytes as their source, whatever their names look like on disk. An empty string would ask for
    // an empty file, which is not the same as nullopt. Folders and absent paths have nothing to
    // compare and use nullopt. So does "txt_note.rtf", since each toolkit has its own RTF writer;
    // "rtf-round-trip" checks the text by reading it back instead.
    std::optional<std::string> content; // nullopt: not compared
};

// Each case has to reach a close by some route, because its effects are looked up after the run.
// The close may stand in the start script, in a menu loaded later or in a timer's script. In
// "timers" the start script just sets v_n to 0; tmr_tick then counts 1, 2, 3 and on the third tick
// switches itself off before it closes, so "tick-4" cannot appear. Its interval of 30 is in
// milliseconds, as the 2000 read back after interval.sek=2 in "object-properties" shows.
struct MenuCase {
    // Repeated by hand in the caption of every packed menu of the case, the second menus included,
    // so renaming a case means changing those captions too. A menu that lies on disk as an
    // ordinary file, such as "extra.ini", has a caption of its own.
    std::string name;
    // Files made in the case's folder before the player starts.
    std::vector<std::pair<std::string, std::string>> files;
    // The packed menus (name, text); the first is the one the player starts with. Each
    // menu's caption is the case's name: a runner may mark it to find the player's scratch
    // folder by it.
    std::vector<std::pair<std::string, std::string>> menus;
    // Lists what must have survived as well as what was made. In "silent-failures" keep.txt and
    // target.txt must both keep their content after the refused rename, "full/inner.txt" must
    // remain because delete_dir leaves a folder that is not empty, and "empty" must be gone. The
    // folder "done" is made after all the failing commands, so its presence shows that none of
    // them stopped the script.
    std::vector<ExpectedPath> expected;
    // Stands last with a default so that a case can leave it out. Every case below does, and thus
    // expects 0, the one with failing commands included: a command that fails inside a script must
    // not show in the exit code.
    int exitCode { 0 };
};

// A bottom-up 24-bit bitmap of the given size, every pixel the same blue.
inline std::string bitmap24(int width, int height)
{
    // Each row of a bitmap fills a multiple of four bytes. A width of 3 needs 9 bytes of pixels,
    // and (9 + 3) / 4 * 4 gives 12; a width of 4 needs 12 and stays at 12. The arithmetic is in
    // int, so the sizes must be positive and small.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // Counts the row padding too: 3 by 2 gives 12 * 2 = 24 bytes, not the 18 that the pixels alone
    // take.
    const auto pixelBytes = static_cast<uint32_t>(rowBytes * height);
    ByteWriter bmp;
    // The file header is 14 bytes: "BM", the size of the whole file, a reserved word and the
    // offset of the pixels. Both the size and the offset count 54 bytes before the pixels, which
    // leaves 40 for the block from dibHeader; a header of another length would make both fields
    // wrong.
    bmp.text("BM").le32(54 + pixelBytes).le32(0).le32(54).text(hostile::dibHeader(width, height, 24, 0, pixelBytes, 0));
    for (int y = 0; y < height; ++y) {
        // The format stores a pixel as blue, green, red, so 0xFF comes first. With all pixels
        // alike, the bottom-up order of the rows needs no care here.
        for (int x = 0; x < width; ++x)
            bmp.u8(0xFF).u8(0).u8(0);
        // Fills the row up to rowBytes, 3 zero bytes for a width of 3. Without them the second row
        // would start too early and the data would be shorter than the header says.
        bmp.zeros(static_cast<size_t>(rowBytes - width * 3));
    }
    // For 3 by 2 this is 54 + 24 = 78 bytes. "memo-and-picture-files" uses the same call for
    // source.bmp and for the expected pic_logo.bmp, so the saved picture has to match to the byte,
    // padding and header included. The bytes contain zeros, so the string must be handled by its
    // size.
    return bmp.bytes;
}

// A bottom-up 24-bit bitmap, every pixel `rgb` but the bottom-left one, `corner`
// (0xRRGGBB).
inline std::string rgbBitmap(int width, int height, uint32_t rgb, uint32_t corner)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto pixelBytes = static_cast<uint32_t>(rowBytes * height);
    ByteWriter bmp;
    bmp.text("BM").le32(54 + pixelBytes).le32(0).le32(54).text(hostile::dibHeader(width, height, 24, 0, pixelBytes, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t color = x == 0 && y == 0 ? corner : rgb;
            bmp.u8(color & 0xFF).u8((color >> 8) & 0xFF).u8(color >> 16);
        }
        bmp.zeros(static_cast<size_t>(rowBytes - width * 3));
    }
    return bmp.bytes;
}

// A PNG of 8-bit RGB without an alpha channel, every pixel `rgb` but the bottom-left one,
// `corner` (0xRRGGBB); its image data stored without compression.
inline std::string rgbPng(int width, int height, uint32_t rgb, uint32_t corner)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t color = x == 0 && y == height - 1 ? corner : rgb;
            raw += static_cast<char>(color >> 16);
            raw += static_cast<char>((color >> 8) & 0xFF);
            raw += static_cast<char>(color & 0xFF);
        }
    }
    uint32_t a = 1;
    uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    ByteWriter deflated;
    deflated.u8(0x78).u8(0x01).u8(0x01).le16(static_cast<uint32_t>(raw.size())).le16(static_cast<uint32_t>(~raw.size() & 0xFFFF));
    deflated.text(raw).be32((b << 16) | a);
    ByteWriter png;
    png.text(std::string_view("\x89PNG\r\n\x1A\n", 8));
    ByteWriter header;
    header.be32(static_cast<uint32_t>(width)).be32(static_cast<uint32_t>(height)).u8(8).u8(2).u8(0).u8(0).u8(0);
    hostile::chunk(png, "IHDR", header.bytes);
    hostile::chunk(png, "IDAT", deflated.bytes);
    hostile::chunk(png, "IEND", "");
    return png.bytes;
}

inline const std::vector<MenuCase>& menuCases()
{
    static const std::vector<MenuCase> cases {
        { "file-commands",
            { { "a.txt", "alpha" }, { "old.txt", "old" }, { "gone.txt", "gone" } },
            { { "menu1",
                "[main]\r\ncaption=file-commands\r\nobj_count=2\r\n"
                "run1=create_dir(\"out\\deep\")\r\n"
                "run2=copy_file(\"a.txt\",\"out\\b.txt\")\r\n"
                "run3=rename_file(\"old.txt\",\"out\\deep\\new.txt\")\r\n"
                "run4=delete_file(\"gone.txt\")\r\n"
                "run5=cut_file(\"out\\b.txt\",\"c.txt\")\r\n"
                "run6=close\r\n"
                // After "close" the rest of the script still runs.
                "run7=copy_file(\"a.txt\",\"late.txt\")\r\n"
                // The objects' names read out their properties: the label and the button
                // are built before the script runs.
                "run8=create_dir(\"seen-hello.caption-go.w-go.caption\")\r\n"
                "[obj_1]\r\ntype=label\r\nname=hello\r\ncaption=Hello\r\n"
                "[obj_2]\r\ntype=button\r\nname=go\r\nw=80\r\nh=24\r\ncaption=Go\r\nrun1=close\r\n" } },
            {
                { "out/deep", true, std::nullopt },
                { "out/b.txt", false, std::nullopt },
                { "c.txt", true, "alpha" },
                { "out/deep/new.txt", true, "old" },
                { "old.txt", false, std::nullopt },
                { "gone.txt", false, std::nullopt },
                { "late.txt", true, "alpha" },
                { "a.txt", true, "alpha" },
                { "seen-Hello-80-Go", true, std::nullopt },
            } },
        { "property-assignments",
            {},
            { { "menu1",
                "[main]\r\ncaption=property-assignments\r\nobj_count=2\r\n"
                "run1=hello.caption=Bye\r\n"
                "run2=go.w=120\r\n"
                "run3=create_dir(\"now-hello.caption-go.w-go.caption\")\r\n"
                "run4=close\r\n"
                "[obj_1]\r\ntype=label\r\nname=hello\r\ncaption=Hello\r\n"
                "[obj_2]\r\ntype=button\r\nname=go\r\nw=80\r\nh=24\r\ncaption=Go\r\n" } },
            {
                { "now-Bye-120-Go", true, std::nullopt },
            } },
        { "conditions",
            { { "here.txt", "x" } },
            { { "menu1",
                "[main]\r\ncaption=conditions\r\n"
                "run1=create_dir(\"sub\")\r\n"
                "run2=create_dir(\"seen-fileexists(\"here.txt\")-fileexists(\"none.txt\")-direxists(\"sub\")"
                "-direxists(\"here.txt\")\")\r\n"
                "run3=close\r\n" } },
            {
                { "seen-true-false-true-false", true, std::nullopt },
                { "here.txt", true, "x" },
            } },
        { "variables-and-menu-switch",
            {},
            { { "menu1", "[main]\r\ncaption=variables-and-menu-switch\r\nrun1=load_menu(\"second\")\r\nrun2=create_dir(\"from-first\")\r\n" },
                { "second",
                    "[main]\r\ncaption=variables-and-menu-switch\r\nrun1=never\r\nrun2=create_dir(\"from-second\")\r\nrun3=x=calc(\"6*7\")\r\n"
                    "run4=create_dir(\"answer-x\")\r\nrun5=close\r\n" } },
            {
                { "from-first", false, std::nullopt },
                { "from-second", true, std::nullopt },
                { "answer-42", true, std::nullopt },
            } },
        { "window-properties",
            {},
            { { "menu1",
                "[main]\r\ncaption=window-properties\r\nw=200\r\nh=150\r\n"
                "run1=form.w=320\r\nrun2=form.h=240\r\nrun3=form.x=40\r\nrun4=form.y=30\r\n"
                "run5=form.caption=Zed\r\nrun6=form.hint=kept\r\nrun7=form.color=255\r\n"
                // form.hint before form.h: the longer key is read out first.
                "run8=create_dir(\"form-form.w-form.h-form.x-form.y-form.caption-form.hint-form.color\")\r\n"
                "run9=close\r\n" } },
            {
                { "form-320-240-40-30-Zed-kept-255", true, std::nullopt },
            } },
        { "object-properties",
            {},
            { { "menu1",
                "[main]\r\ncaption=object-properties\r\nobj_count=4\r\n"
                "run1=btn_go.hide\r\nrun2=btn_go.enabled=0\r\nrun3=btn_go.x=15\r\n"
                "run4=shp_box.color=255\r\nrun5=shp_box.pen.size=3\r\nrun6=tmr_slow.interval.sek=2\r\n"
                "run7=create_dir(\"objs-btn_go.visible-btn_go.enabled-btn_go.x-shp_box.color-shp_box.pen.size-tmr_slow.interval\")\r\n"
                "run8=btn_go.show\r\nrun9=create_dir(\"shown-btn_go.visible\")\r\n"
                // A freed object's name is free: the assignment makes a variable of that name.
                "run10=lbl_gone.free\r\nrun11=lbl_gone.caption=Var\r\nrun12=create_dir(\"freed-lbl_gone.caption\")\r\n"
                "run13=close\r\n"
                "[obj_1]\r\ntype=button\r\nname=btn_go\r\nw=80\r\nh=24\r\ncaption=Go\r\n"
                "[obj_2]\r\ntype=shape\r\nname=shp_box\r\nw=40\r\nh=40\r\n"
                "[obj_3]\r\ntype=timer\r\nname=tmr_slow\r\nenabled=0\r\n"
                "[obj_4]\r\ntype=label\r\nname=lbl_gone\r\ncaption=Here\r\n" } },
            {
                { "objs-false-false-15-255-3-2000", true, std::nullopt },
                { "shown-true", true, std::nullopt },
                { "freed-Var", true, std::nullopt },
            } },
        { "calc-loops-and-arrays",
            {},
            { { "menu1",
                "[main]\r\ncaption=calc-loops-and-arrays\r\n"
                "run1=create_dir(\"calc-calc(\"7/2\")-calc(\"2^10\")-calc(\"round(2,5)\")-copy(\"hello\",2,3)-cut(\"hello\",2,3)\")\r\n"
                "run2=v_a=5\r\nrun3=v_b=calc(\"v_a*3\")\r\n"
                "run4=if (v_b>=15)\r\nrun5=create_dir(\"big-v_b\")\r\nrun6=$end_if$\r\n"
                "run7=if (v_b<15)\r\nrun8=create_dir(\"small\")\r\nrun9=$end_if$\r\n"
                "run10=v_n=0\r\nrun11=again:\r\nrun12=v_n=calc(\"v_n+1\")\r\nrun13=create_dir(\"loop\\step-v_n\")\r\n"
                "run14=if (v_n<3)\r\nrun15=goto again\r\nrun16=$end_if$\r\n"
                "run17=array v_list[1..2]\r\nrun18=v_list[2]=apple\r\n"
                "run19=create_dir(\"arr-v_list[2]-varexists(\"v_list[3]\")-varexists(\"v_list[4]\")\")\r\n"
                "run20=var_delete(\"v_a\")\r\nrun21=create_dir(\"deleted-varexists(\"v_a\")\")\r\n"
                "run22=close\r\n" } },
            {
                { "calc-3,5-1024-2-ell-ho", true, std::nullopt },
                { "big-15", true, std::nullopt },
                { "small", false, std::nullopt },
                { "loop/step-1", true, std::nullopt },
                { "loop/step-3", true, std::nullopt },
                { "loop/step-4", false, std::nullopt },
                { "arr-apple-true-false", true, std::nullopt },
                { "deleted-false", true, std::nullopt },
            } },
        { "timers",
            {},
            { { "menu1",
                "[main]\r\ncaption=timers\r\nobj_count=2\r\nrun1=v_n=0\r\n"
                "[obj_1]\r\ntype=timer\r\nname=tmr_tick\r\ninterval=30\r\n"
                "run1=v_n=calc(\"v_n+1\")\r\nrun2=create_dir(\"tick-v_n\")\r\n"
                "run3=if (v_n=3)\r\nrun4=tmr_tick.enabled=0\r\nrun5=close\r\nrun6=$end_if$\r\n"
                "[obj_2]\r\ntype=timer\r\nname=tmr_idle\r\ninterval=10\r\nenabled=0\r\nrun1=create_dir(\"idle-ran\")\r\n" } },
            {
                { "tick-1", true, std::nullopt },
                { "tick-3", true, std::nullopt },
                { "tick-4", false, std::nullopt },
                { "idle-ran", false, std::nullopt },
            } },
        { "silent-failures",
            { { "keep.txt", "keep" }, { "target.txt", "target" } },
            { { "menu1",
                "[main]\r\ncaption=silent-failures\r\n"
                "run1=copy_file(\"missing.txt\",\"copy.txt\")\r\nrun2=cut_file(\"missing.txt\",\"cut.txt\")\r\n"
                "run3=rename_file(\"missing.txt\",\"renamed.txt\")\r\nrun4=delete_file(\"missing.txt\")\r\n"
                // An existing file of the new name is never replaced.
                "run5=rename_file(\"keep.txt\",\"target.txt\")\r\n"
                "run6=create_dir(\"full\")\r\nrun7=copy_file(\"keep.txt\",\"full\\inner.txt\")\r\nrun8=delete_dir(\"full\")\r\n"
                "run9=create_dir(\"empty\")\r\nrun10=delete_dir(\"empty\")\r\n"
                // A folder is no file.
                "run11=delete_file(\"full\")\r\nrun12=copy_file(\"full\",\"f.txt\")\r\n"
                "run13=copy_file(\"keep.txt\",\"keep.txt\")\r\nrun14=load(\"missing.ini\")\r\n"
                "run15=copy_file(\"$prog_dir$keep.txt\",\"$prog_dir$via-prog-dir.txt\")\r\n"
                "run16=create_dir(\"done\")\r\nrun17=close\r\n" } },
            {
                { "copy.txt", false, std::nullopt },
                { "cut.txt", false, std::nullopt },
                { "renamed.txt", false, std::nullopt },
                { "keep.txt", true, "keep" },
                { "target.txt", true, "target" },
                { "full/inner.txt", true, "keep" },
                { "empty", false, std::nullopt },
                { "f.txt", false, std::nullopt },
                { "via-prog-dir.txt", true, "keep" },
                { "done", true, std::nullopt },
            } },
        { "cyrillic-names",
            // Names on disk are UTF-8; the menus and the file's text are Windows-1251.
            { { "\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.txt", "\xc4\xe0\xed\xed\xfb\xe5" },
                { "\xd0\xbc\xd0\xb8\xd1\x80.txt", "\xcc\xe8\xf0" } },
            { { "menu1",
                "[main]\r\ncaption=cyrillic-names\r\nobj_count=2\r\n"
                "run1=create_dir(\"\xcf\xe0\xef\xea\xe0\")\r\n"
                "run2=copy_file(\"\xe4\xe0\xed\xed\xfb\xe5.txt\",\"\xcf\xe0\xef\xea\xe0\\\xea\xee\xef\xe8\xff.txt\")\r\n"
                "run3=create_dir(\"seen-fileexists(\"\xe4\xe0\xed\xed\xfb\xe5.txt\")-lbl_ru.caption-mem_ru.text\")\r\n"
                "run4=rename_file(\"\xe4\xe0\xed\xed\xfb\xe5.txt\",\"\xd1\xf2\xe0\xf0\xee\xe5.txt\")\r\n"
                "run5=close\r\n"
                "[obj_1]\r\ntype=label\r\nname=lbl_ru\r\ncaption=\xc4\xe0\r\n"
                "[obj_2]\r\ntype=memo\r\nname=mem_ru\r\nw=100\r\nh=40\r\nfile_name=\xec\xe8\xf0.txt\r\n" } },
            {
                { "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0/\xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f.txt", true, "\xc4\xe0\xed\xed\xfb\xe5" },
                { "seen-true-\xd0\x94\xd0\xb0-\xd0\x9c\xd0\xb8\xd1\x80", true, std::nullopt },
                { "\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.txt", false, std::nullopt },
                { "\xd0\xa1\xd1\x82\xd0\xb0\xd1\x80\xd0\xbe\xd0\xb5.txt", true, "\xc4\xe0\xed\xed\xfb\xe5" },
            } },
        { "memo-and-picture-files",
            { { "readme.txt", "alpha" }, { "other.txt", "beta" }, { "source.bmp", bitmap24(3, 2) } },
            { { "menu1",
                "[main]\r\ncaption=memo-and-picture-files\r\nobj_count=2\r\n"
                "run1=create_dir(\"memo-txt_note.text-txt_note.length\")\r\n"
                "run2=txt_note.filename=other.txt\r\nrun3=create_dir(\"memo-txt_note.text\")\r\n"
                "run4=txt_note.text.save\r\nrun5=pic_logo.picture.save\r\n"
                "run6=create_dir(\"pic-pic_logo.w-pic_logo.h\")\r\n"
                "run7=close\r\n"
                "[obj_1]\r\ntype=memo\r\nname=txt_note\r\nw=100\r\nh=40\r\nfile_name=readme.txt\r\n"
                "[obj_2]\r\ntype=picture\r\nname=pic_logo\r\nauto_size=1\r\nfile_name=source.bmp\r\n" } },
            {
                { "memo-alpha-5", true, std::nullopt },
                { "memo-beta", true, std::nullopt },
                { "txt_note.rtf", true, std::nullopt },
                { "pic_logo.bmp", true, bitmap24(3, 2) },
                { "pic-3-2", true, std::nullopt },
            } },
        { "load-from-disk",
            // A menu file on disk in UTF-8 with the byte-order mark.
            { { "extra.ini",
                "\xef\xbb\xbf[main]\r\ncaption=extra\r\nobj_count=1\r\nrun1=x\r\nrun2=x\r\n"
                "run3=create_dir(\"second-lbl_say.caption\")\r\nrun4=close\r\n"
                "[obj_1]\r\ntype=label\r\nname=lbl_say\r\ncaption=\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\r\n" } },
            { { "menu1",
                "[main]\r\ncaption=load-from-disk\r\nobj_count=1\r\n"
                "run1=load(\"extra.ini\")\r\nrun2=create_dir(\"not-here\")\r\n"
                "[obj_1]\r\ntype=label\r\nname=lbl_say\r\ncaption=first\r\n" } },
            {
                { "not-here", false, std::nullopt },
                { "second-\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", true, std::nullopt },
            } },
        { "nested-scripts",
            {},
            { { "menu1",
                "[main]\r\ncaption=nested-scripts\r\nobj_count=2\r\n"
                "run1=create_dir(\"before-$self$\")\r\n"
                "run2=script(\"btn_a\")\r\nrun3=create_dir(\"after-script\")\r\n"
                "run4=btn_b.click\r\nrun5=create_dir(\"now-$self$\")\r\n"
                "run6=script(\"nobody\")\r\nrun7=create_dir(\"after-nobody\")\r\nrun8=close\r\n"
                "[obj_1]\r\ntype=button\r\nname=btn_a\r\nw=20\r\nh=20\r\n"
                "run1=create_dir(\"in-a\")\r\nrun2=exit\r\nrun3=create_dir(\"after-exit\")\r\n"
                "[obj_2]\r\ntype=button\r\nname=btn_b\r\nw=20\r\nh=20\r\nrun1=create_dir(\"in-b-$self$\")\r\n" } },
            {
                { "before-", true, std::nullopt },
                { "in-a", true, std::nullopt },
                { "after-exit", false, std::nullopt },
                { "after-script", true, std::nullopt },
                { "in-b-btn_b", true, std::nullopt },
                { "now-btn_b", true, std::nullopt },
                { "after-nobody", true, std::nullopt },
            } },
        { "menu-switch-stops-timers",
            {},
            { { "menu1",
                "[main]\r\ncaption=menu-switch-stops-timers\r\nobj_count=1\r\nrun1=v_a=0\r\n"
                "[obj_1]\r\ntype=timer\r\nname=tmr_a\r\ninterval=20\r\n"
                "run1=v_a=calc(\"v_a+1\")\r\nrun2=create_dir(\"a-v_a\")\r\nrun3=load_menu(\"second\")\r\nrun4=create_dir(\"never\")\r\n" },
                // The switching tick goes on with the fourth line of the same section here.
                { "second",
                    "[main]\r\ncaption=menu-switch-stops-timers\r\nobj_count=1\r\n"
                    "[obj_1]\r\ntype=timer\r\nname=tmr_b\r\ninterval=20\r\n"
                    "run1=create_dir(\"b-after-v_a\")\r\nrun2=close\r\nrun3=x\r\nrun4=create_dir(\"went-on\")\r\n" } },
            {
                { "a-1", true, std::nullopt },
                { "a-2", false, std::nullopt },
                { "never", false, std::nullopt },
                { "went-on", true, std::nullopt },
                { "b-after-1", true, std::nullopt },
            } },
        { "rtf-round-trip",
            // Each toolkit's RTF writer read back by its reader, Cyrillic included.
            { { "ru.txt", "\xcc\xe8\xf0 \xe8 beta" } },
            { { "menu1",
                "[main]\r\ncaption=rtf-round-trip\r\nobj_count=2\r\n"
                "run1=mem_src.text.save\r\nrun2=mem_back.filename=mem_src.rtf\r\n"
                "run3=create_dir(\"back-mem_back.text-mem_back.length\")\r\nrun4=close\r\n"
                "[obj_1]\r\ntype=memo\r\nname=mem_src\r\nw=100\r\nh=40\r\nfile_name=ru.txt\r\n"
                "[obj_2]\r\ntype=memo\r\nname=mem_back\r\nw=100\r\nh=40\r\n" } },
            {
                { "back-\xd0\x9c\xd0\xb8\xd1\x80 \xd0\xb8 beta-10", true, std::nullopt },
            } },
        // A program that cannot be started is a silent failure of the shell on both players:
        // nothing is shown and the script goes on.
        { "programs-that-cannot-start",
            { { "readme.txt", "text" } },
            { { "menu1",
                "[main]\r\ncaption=programs-that-cannot-start\r\n"
                "run1=execute_with(\"no-such-program\",\"x\")\r\nrun2=execute_with(\"missing\\setup.exe\",\"/s\")\r\n"
                "run3=execute(\"no-such-program\")\r\nrun4=execute(\"missing\\setup.exe\")\r\n"
                "run5=create_dir(\"went-on\")\r\nrun6=close\r\n" } },
            {
                { "went-on", true, std::nullopt },
                { "readme.txt", true, "text" },
            } },
        { "memo-lines-and-fonts",
            { { "two.txt", "one\r\ntwo\r\n" } },
            { { "menu1",
                "[main]\r\ncaption=memo-lines-and-fonts\r\nobj_count=2\r\n"
                "run1=create_dir(\"len-mem_two.length\")\r\n"
                "run2=mem_two.lines.add\r\nrun3=create_dir(\"added-mem_two.length\")\r\n"
                "run4=mem_two.clear\r\nrun5=create_dir(\"cleared-mem_two.length\")\r\n"
                "run6=lbl_f.font.size=14\r\nrun7=lbl_f.font.name=Arial\r\nrun8=lbl_f.font.color=255\r\n"
                "run9=create_dir(\"font-lbl_f.font.size-lbl_f.font.name-lbl_f.font.color-mem_two.font.size\")\r\n"
                "run10=close\r\n"
                "[obj_1]\r\ntype=memo\r\nname=mem_two\r\nw=100\r\nh=60\r\nfile_name=two.txt\r\n"
                "[obj_2]\r\ntype=label\r\nname=lbl_f\r\ncaption=F\r\n" } },
            {
                // Lines end in CR LF, the last one's too; an added line is an empty one.
                { "len-10", true, std::nullopt },
                { "added-12", true, std::nullopt },
                { "cleared-0", true, std::nullopt },
                { "font-14-Arial-255-9", true, std::nullopt },
            } },
    };
    return cases;
}

// The menu cases that end in an error box, on both players: the box stays up, its text holds
// `boxText`, and the files are as listed once it shows. The runners end the players.
struct BoxCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string menu; // menu1, the only one
    std::string boxText;
    std::vector<ExpectedPath> expected;
};

inline const std::vector<BoxCase>& boxCases()
{
    static const std::string junk = "this is no sound at all, only bytes\r\n";
    static const std::vector<BoxCase> cases {
        { "junk-beep",
            { { "junk.wav", junk } },
            "[main]\r\ncaption=junk-beep\r\nrun1=beep(\"junk.wav\")\r\nrun2=create_dir(\"after\")\r\n",
            "Cannot open file \"junk.wav\". Unrecognized audio format",
            { { "after", false, std::nullopt } } },
        // The click sound is played from under the program folder: its path opens the text.
        { "junk-click-sound",
            { { "junk.wav", junk } },
            "[main]\r\ncaption=junk-click-sound\r\nobj_count=1\r\nrun1=btn_go.click\r\nrun2=create_dir(\"after\")\r\n"
            "[obj_1]\r\ntype=button\r\nname=btn_go\r\nw=80\r\nh=24\r\nmusic=junk.wav\r\nrun1=create_dir(\"clicked\")\r\n",
            "junk.wav\". Unrecognized audio format",
            { { "clicked", false, std::nullopt }, { "after", false, std::nullopt } } },
        // Music that cannot be opened ends the start: the start script never runs.
        { "junk-music",
            { { "junk.mp3", junk } },
            "[main]\r\ncaption=junk-music\r\nmusic=junk.mp3\r\nrun1=create_dir(\"after\")\r\n",
            "junk.mp3\". Unrecognized audio format",
            { { "after", false, std::nullopt } } },
        // The script's own boxes wait too; the line after a box runs once it is closed.
        { "message-info",
            {},
            "[main]\r\ncaption=message-info\r\nrun1=v_n=calc(\"6*7\")\r\nrun2=message_info(\"Answer v_n, ready\")\r\n"
            "run3=create_dir(\"after\")\r\n",
            "Answer 42, ready",
            { { "after", false, std::nullopt } } },
        { "message-warning-expanded-twice",
            {},
            "[main]\r\ncaption=message-warning-expanded-twice\r\nrun1=v_a=v_b\r\nrun2=v_b=deep\r\n"
            "run3=message_warning(\"Now v_a\")\r\nrun4=create_dir(\"after\")\r\n",
            "Now deep",
            { { "after", false, std::nullopt } } },
        { "text-as-midi-music",
            { { "tune.mid", junk } },
            "[main]\r\ncaption=text-as-midi-music\r\nmusic=tune.mid\r\nrun1=create_dir(\"after\")\r\n",
            "tune.mid\". Not a MIDI file",
            { { "after", false, std::nullopt } } },
    };
    return cases;
}

// The menu cases that judge what the window shows and what clicks do, on both players, each
// on a display of its own: the window titled with the case's name shows at its size, the
// pixels at the points given (window coordinates) have their colours, and each click in
// turn leaves its folder. The window has no frame, so its corner is its client area's.
struct ScreenPixel {
    int x;
    int y;
    uint32_t rgb; // 0xRRGGBB
    const char* what;
};
// A click at (x, y) (with `hover`, the pointer moved there only), then the text typed and
// the keys pressed (xdotool's names), then the folder that must appear (an empty `leaves`:
// the step leaves nothing) and the pixels that must show.
struct ScreenStep {
    int x;
    int y;
    std::string leaves;
    std::string typed {};
    std::vector<std::string> keys {};
    bool hover { false };
    std::vector<ScreenPixel> pixels {};
};
struct ScreenCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string menu; // menu1, the only one; its caption is the case's name
    int width;
    int height;
    std::vector<ScreenPixel> pixels;
    std::vector<ScreenStep> steps;
    std::vector<ExpectedPath> expected; // once the steps are done
    // Typing cases run alone: the programs of one Wine prefix share one Windows desktop,
    // whose foreground window takes the keys.
    bool types { false };
};

inline const std::vector<ScreenCase>& screenCases()
{
    static const std::vector<ScreenCase> cases {
        // The pointer starts over the middle of the screen, which is the window's middle:
        // no object lies there, so none shows its hot look.
        { "objects-drawn",
            { { "dot.bmp", bitmap24(4, 4) }, { "glyph.png", rgbPng(8, 8, 0xFF0000, 0x0000FF) }, { "short.txt", "hi" } },
            "[main]\r\ncaption=objects-drawn\r\nwindow=2\r\nw=240\r\nh=180\r\ncolor=255\r\nobj_count=5\r\n"
            "[options]\r\nColor=65535\r\n"
            "[obj_1]\r\ntype=shape\r\nname=shp_box\r\nx=10\r\ny=10\r\nw=40\r\nh=40\r\ncolor=65280\r\npen_color=65280\r\n"
            "[obj_2]\r\ntype=label\r\nname=lbl_bar\r\nx=70\r\ny=10\r\nw=40\r\nh=20\r\nauto_size=0\r\ncolor=16711680\r\n"
            // An 8 by 8 glyph in the middle of the face, its bottom-left colour see-through.
            "[obj_3]\r\ntype=button\r\nname=btn_go\r\nx=160\r\ny=10\r\nw=70\r\nh=30\r\npic=glyph.png\r\n"
            "[obj_4]\r\ntype=picture\r\nname=pic_dot\r\nx=10\r\ny=130\r\nw=40\r\nh=40\r\nstretch=1\r\nfile_name=dot.bmp\r\n"
            // No scroll_bars key: a memo with a short text shows no bar.
            "[obj_5]\r\ntype=memo\r\nname=mem_note\r\nx=150\r\ny=110\r\nw=80\r\nh=60\r\ncolor=8454143\r\nfile_name=short.txt\r\n",
            240, 180,
            {
                { 120, 90, 0xFF0000, "the window's colour" },
                { 30, 30, 0x00FF00, "the shape's fill" },
                { 90, 20, 0x0000FF, "the label's background" },
                { 165, 35, 0xFFFF00, "the button's face" },
                { 194, 22, 0xFF0000, "the button's glyph" },
                { 191, 28, 0xFFFF00, "the glyph's bottom-left pixel, see-through" },
                { 30, 150, 0x0000FF, "the stretched picture" },
                { 190, 140, 0xFFFF80, "the memo's background" },
                { 224, 140, 0xFFFF80, "the memo's right edge, where a vertical bar would be" },
                { 190, 164, 0xFFFF80, "the memo's bottom edge, where a horizontal bar would be" },
            },
            {},
            {} },
        { "objects-clicked",
            { { "dot.bmp", bitmap24(4, 4) } },
            "[main]\r\ncaption=objects-clicked\r\nwindow=2\r\nw=240\r\nh=180\r\nobj_count=4\r\n"
            "[obj_1]\r\ntype=button\r\nname=btn_go\r\nx=10\r\ny=10\r\nw=80\r\nh=30\r\ncaption=Go\r\nrun1=create_dir(\"by-button-$self$\")\r\n"
            "[obj_2]\r\ntype=label\r\nname=lbl_go\r\nx=10\r\ny=60\r\nw=80\r\nh=20\r\nauto_size=0\r\ncaption=Label\r\n"
            "run1=create_dir(\"by-label-$self$\")\r\n"
            "[obj_3]\r\ntype=picture\r\nname=pic_go\r\nx=10\r\ny=100\r\nw=40\r\nh=40\r\nstretch=1\r\nfile_name=dot.bmp\r\n"
            "run1=create_dir(\"by-picture-$self$\")\r\n"
            // A shape runs nothing: the click on it leaves no folder, the next one's does.
            "[obj_4]\r\ntype=shape\r\nname=shp_dead\r\nx=150\r\ny=10\r\nw=40\r\nh=40\r\nrun1=create_dir(\"by-shape\")\r\n",
            240, 180,
            {},
            { { 170, 30, "" }, { 50, 25, "by-button-btn_go" }, { 40, 70, "by-label-lbl_go" }, { 30, 120, "by-picture-pic_go" } },
            { { "by-shape", false, std::nullopt } } },
        // Objects over one another and their see-through looks: each lets what lies below
        // show where the menu says it does, and nowhere else.
        { "objects-layered",
            { { "key.bmp", rgbBitmap(8, 8, 0xFF00FF, 0x000000) }, { "dot.bmp", bitmap24(4, 4) } },
            "[main]\r\ncaption=objects-layered\r\nwindow=2\r\nw=240\r\nh=180\r\ncolor=0\r\nobj_count=8\r\n"
            // A wide green panel under the others.
            "[obj_1]\r\ntype=shape\r\nname=shp_panel\r\nx=0\r\ny=0\r\nw=240\r\nh=60\r\ncolor=65280\r\npen_color=255\r\npen_w=4\r\n"
            "[obj_2]\r\ntype=label\r\nname=lbl_clear\r\nx=20\r\ny=20\r\nw=40\r\nh=20\r\nauto_size=0\r\ntransparent=1\r\ncolor=16711680\r\n"
            "[obj_3]\r\ntype=label\r\nname=lbl_solid\r\nx=70\r\ny=20\r\nw=40\r\nh=20\r\nauto_size=0\r\ncolor=16711680\r\n"
            "[obj_4]\r\ntype=button\r\nname=btn_flat\r\nx=120\r\ny=15\r\nw=50\r\nh=30\r\nflat=1\r\n"
            // Magenta with a black bottom-left corner, black see-through: magenta shows, and
            // the panel where the corner is.
            "[obj_5]\r\ntype=picture\r\nname=pic_key\r\nx=180\r\ny=10\r\nw=8\r\nh=8\r\ntransparent=1\r\nfile_name=key.bmp\r\n"
            "[obj_6]\r\ntype=shape\r\nname=shp_ring\r\nx=20\r\ny=80\r\nw=60\r\nh=60\r\nshape=circle\r\ncolor=16776960\r\npen_color=65535\r\npen_w=3\r\n"
            "[obj_7]\r\ntype=picture\r\nname=pic_centre\r\nx=100\r\ny=80\r\nw=40\r\nh=40\r\ncenter=1\r\nfile_name=dot.bmp\r\n"
            "[obj_8]\r\ntype=label\r\nname=lbl_hidden\r\nx=160\r\ny=80\r\nw=40\r\nh=40\r\nauto_size=0\r\nvisible=0\r\ncolor=16711680\r\n",
            240, 180,
            {
                { 2, 30, 0xFF0000, "the panel's outline" },
                { 10, 30, 0x00FF00, "the panel's fill" },
                { 40, 30, 0x00FF00, "the panel through a transparent label" },
                { 90, 30, 0x0000FF, "a solid label over the panel" },
                { 145, 30, 0x00FF00, "the panel through a flat button" },
                { 184, 12, 0xFF00FF, "a keyed picture's own colour" },
                { 180, 17, 0x00FF00, "the panel through a keyed picture's key colour" },
                { 50, 110, 0x00FFFF, "a circle's fill" },
                { 50, 81, 0xFFFF00, "a circle's outline at its top" },
                { 22, 82, 0x000000, "the window outside a circle's corner" },
                { 120, 100, 0x0000FF, "a centred picture's middle" },
                { 102, 82, 0x000000, "the window around a centred small picture" },
                { 180, 100, 0x000000, "the window where a hidden label is" },
            },
            {},
            {} },
        // Where a figure and a scaled picture lie in their object's rectangle.
        { "figures-and-pictures-placed",
            { { "wide.bmp", bitmap24(4, 2) } },
            "[main]\r\ncaption=figures-and-pictures-placed\r\nwindow=2\r\nw=240\r\nh=180\r\ncolor=0\r\nobj_count=4\r\n"
            "[obj_1]\r\ntype=shape\r\nname=shp_square\r\nx=10\r\ny=10\r\nw=80\r\nh=40\r\nshape=square\r\ncolor=65280\r\npen_color=65280\r\n"
            "[obj_2]\r\ntype=shape\r\nname=shp_round\r\nx=110\r\ny=10\r\nw=80\r\nh=40\r\nshape=roundrect\r\ncolor=65280\r\npen_color=65280\r\n"
            "[obj_3]\r\ntype=picture\r\nname=pic_fit\r\nx=10\r\ny=70\r\nw=40\r\nh=40\r\nstretch=1\r\nproportional=1\r\nfile_name=wide.bmp\r\n"
            "[obj_4]\r\ntype=picture\r\nname=pic_fill\r\nx=70\r\ny=70\r\nw=40\r\nh=40\r\nstretch=1\r\nfile_name=wide.bmp\r\n",
            240, 180,
            {
                { 15, 30, 0x000000, "the window beside a square in a wide rectangle" },
                { 50, 30, 0x00FF00, "the middle of the square" },
                { 110, 10, 0x000000, "the window at a rounded rectangle's corner" },
                { 150, 30, 0x00FF00, "the rounded rectangle's middle" },
                { 30, 75, 0x0000FF, "a wide picture scaled to fit, at its top" },
                { 30, 105, 0x000000, "the window under a picture scaled to fit" },
                { 90, 105, 0x0000FF, "a stretched picture fills its object" },
            },
            {},
            {} },
        // The pointer over a button shows its hot colour, and the flat button its edge;
        // away, the face and the window show again.
        { "buttons-hovered",
            {},
            "[main]\r\ncaption=buttons-hovered\r\nwindow=2\r\nw=240\r\nh=180\r\ncolor=255\r\nobj_count=2\r\n"
            "[options]\r\nColor=65535\r\nHotTrackColor=16711935\r\nLightColor=16777215\r\nShadowColor=0\r\n"
            "[obj_1]\r\ntype=button\r\nname=btn_raised\r\nx=20\r\ny=20\r\nw=100\r\nh=40\r\n"
            "[obj_2]\r\ntype=button\r\nname=btn_flat\r\nx=20\r\ny=100\r\nw=100\r\nh=40\r\nflat=1\r\n",
            240, 180,
            {
                { 70, 40, 0xFFFF00, "the raised button's face" },
                { 70, 59, 0x000000, "the raised button's shadow edge" },
                { 70, 120, 0xFF0000, "the window through the flat button" },
                { 20, 120, 0xFF0000, "no edge on the flat button" },
            },
            {
                { 70, 40, "", {}, {}, true, { { 70, 40, 0xFF00FF, "the hot raised button" } } },
                { 70, 120, "", {}, {}, true,
                    { { 70, 120, 0xFF00FF, "the hot flat button" }, { 20, 120, 0xFFFFFF, "the hot flat button's light edge" },
                        { 70, 40, 0xFFFF00, "the raised button's face again" } } },
                { 200, 170, "", {}, {}, true, { { 70, 120, 0xFF0000, "the window through the flat button again" } } },
            },
            {} },
        // Keys typed into memos with filters: the one-line filter drops Enter, the number
        // filter keeps a leading minus, digits and one comma.
        { "memos-typed",
            {},
            "[main]\r\ncaption=memos-typed\r\nwindow=2\r\nw=240\r\nh=180\r\nobj_count=3\r\n"
            "run1=mem_line.editor=true\r\nrun2=mem_number.editor.function=true\r\n"
            "[obj_1]\r\ntype=memo\r\nname=mem_line\r\nx=10\r\ny=10\r\nw=200\r\nh=40\r\n"
            "[obj_2]\r\ntype=memo\r\nname=mem_number\r\nx=10\r\ny=60\r\nw=200\r\nh=40\r\n"
            "[obj_3]\r\ntype=button\r\nname=btn_keep\r\nx=10\r\ny=130\r\nw=100\r\nh=30\r\ncaption=Keep\r\n"
            "run1=create_dir(\"typed-mem_line.text-mem_number.text\")\r\n",
            240, 180,
            {},
            { { 100, 30, "", {}, { "a", "Return", "b" } }, { 100, 80, "", {}, { "minus", "1", "x", "2", "comma", "3", "comma", "4" } }, { 60, 145, "typed-ab--12,34" } },
            {},
            true },
    };
    return cases;
}

}
