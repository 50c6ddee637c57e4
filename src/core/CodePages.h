#pragma once

#include <array>
#include <cstdint>
#include <span>

// The ANSI code pages menus are written in. A menu's bytes are Windows-1251 unless its
// package names another page; the player then sets that page for the whole process at its
// start (setMenuCodePage), before any menu text is read, and the case folding and the
// conversions of core/Cp1251.h follow it.
namespace autorun {

struct AnsiCodePage {
    uint16_t number;
    std::array<char32_t, 128> high; // the characters of bytes 0x80 to 0xFF; U+FFFD: none
    // The byte of each byte's capital and small letter: a-z, and the page's own letters
    // above 0x7F whose case partner the page holds too (never one of a-z, so "i" and "I"
    // stay one pair in every page).
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
};

// The page of that number, or null when menus cannot be written in it.
const AnsiCodePage* ansiCodePage(int number);
// The numbers of the pages there are, 1251 first.
std::span<const uint16_t> ansiCodePageNumbers();

const AnsiCodePage& menuCodePage();
void setMenuCodePage(const AnsiCodePage& page);

}
