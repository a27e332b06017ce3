#include "platform/qt/cp850_codec.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace tollvane {

namespace {

// The code page as two tables, built once through the C library's converter: the character of
// each byte, and the byte of each character.
struct Cp850Tables {
    std::array<char16_t, 256> characters{};
    std::unordered_map<char16_t, unsigned char> bytes;
};

// The UTF-16 unit that iconv gives for one byte of code page 850; the byte itself when the
// converter is missing or refuses it (code page 850 defines all 256 bytes, so neither should
// happen on a glibc system).
char16_t DecodeOneByte(iconv_t converter, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    if (converter == reinterpret_cast<iconv_t>(-1) ||
        iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        outLeft != 2) {
        return byte;
    }
    // UTF-16LE: low byte first.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
}

Cp850Tables BuildTables() {
    Cp850Tables tables;
    iconv_t converter = iconv_open("UTF-16LE", "CP850");
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const char16_t character = DecodeOneByte(converter, byte);
        tables.characters[value] = character;
        tables.bytes.emplace(character, byte);
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(converter);
    }
    return tables;
}

const Cp850Tables& Tables() {
    static const Cp850Tables tables = BuildTables();
    return tables;
}

}  // namespace

QString FromCp850(const std::string& bytes) {
    const Cp850Tables& tables = Tables();
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        text.append(QChar(tables.characters[static_cast<unsigned char>(byte)]));
    }
    return text;
}

std::optional<std::string> ToCp850(const QString& text) {
    const Cp850Tables& tables = Tables();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar character : text) {
        const auto found = tables.bytes.find(character.unicode());
        if (found == tables.bytes.end()) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(found->second));
    }
    return bytes;
}

bool FitsCp850(const QString& text) {
    return ToCp850(text).has_value();
}

}  // namespace tollvane
