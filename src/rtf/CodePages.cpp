/*
 * Turns the character set number of an RTF font into a code page, and bytes in a code page into a
 * QString. Decoding goes through the program's own table for 1251 and through a Qt decoder
 * otherwise; when Qt has none, the text is read as 1252, and as Latin-1 if that fails too. The
 * decoders are made on first use and kept in one static map.
 */
#include "rtf/CodePages.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"

#include <QStringDecoder>

#include <array>
#include <map>
#include <memory>
#include <utility>

namespace autorun {

namespace {

// Pairs of character set and code page. Set 1 maps to 0, the same answer an unlisted set gets.
constexpr std::array<std::pair<int, int>, 20> charsetCodePages { {
    { 0, 1252 }, { 1, 0 }, { 2, 1252 }, { 77, 10000 }, { 128, 932 }, { 129, 949 }, { 130, 1361 },
    { 134, 936 }, { 136, 950 }, { 161, 1253 }, { 162, 1254 }, { 163, 1258 }, { 177, 1255 },
    { 178, 1256 }, { 186, 1257 }, { 204, 1251 }, { 222, 874 }, { 238, 1250 }, { 254, 437 }, { 255, 850 },
} };

QStringDecoder* decoderFor(int codePage)
{
    // Decoders keep the state of a multi-byte character split across calls; the reader
    // decodes whole runs, so one decoder per code page serves every document.
    static std::map<int, std::unique_ptr<QStringDecoder>> decoders;
    auto found = decoders.find(codePage);
    if (found == decoders.end()) {
        // So 437 becomes "IBM437", while 874 and 1250 become "windows-874" and "windows-1250".
        QByteArray name = codePage == 10000 ? QByteArray("macintosh")
            : codePage < 1000 && codePage != 874 ? "IBM" + QByteArray::number(codePage)
                                                 : "windows-" + QByteArray::number(codePage);
        if (codePage == 932)
            name = "Shift_JIS";
        else if (codePage == 936)
            name = "GBK";
        else if (codePage == 949)
            name = "EUC-KR";
        else if (codePage == 950)
            name = "Big5";
        auto decoder = std::make_unique<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
        // A failure is stored as null, so an unsupported page is looked up by name only once.
        if (!decoder->isValid())
            decoder.reset();
        found = decoders.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.get();
}

}

int codePageOfCharset(int charset)
{
    for (const auto& [set, codePage] : charsetCodePages) {
        if (set == charset)
            return codePage;
    }
    return 0;
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    // Windows-1251 by its own table, whatever page the menu in use is in.
    if (codePage == 1251) {
        const AnsiCodePage* page = ansiCodePage(1251);
        QString text;
        text.reserve(bytes.size());
        for (char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            // The table holds only the upper half: byte 0xC0 reads high[0x40].
            text.append(QChar(static_cast<char16_t>(value < 0x80 ? value : page->high[value - 0x80])));
        }
        return text;
    }
    if (QStringDecoder* decoder = decoderFor(codePage))
        return decoder->decode(bytes);
    // The recursion ends after one step, since 1252 itself falls through to Latin-1.
    if (codePage != 1252)
        return decodeCodePage(bytes, 1252);
    return QString::fromLatin1(bytes);
}

}
