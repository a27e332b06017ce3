/*
 * Turns the "~" of a code page 850 window text into Qt's "&" mark, and finds the letter it marks.
 * Both functions decode first and take the same "~", so the label shown and the letter reported
 * agree.
 */
#include "platform/qt/mnemonic_text.h"

#include "platform/qt/cp850_codec.h"

namespace tollvane {

QString MnemonicLabel(const std::string& text) {
    const QString decoded = FromCp850(text);
    QString label;
    label.reserve(decoded.size() + 2);
    bool marked = false;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('&')) {
            label.append(QLatin1String("&&"));
        } else if (c == QLatin1Char('~') && !marked && i + 1 < decoded.size()) {
            label.append(QLatin1Char('&'));
            marked = true;
        } else {
            label.append(c);
        }
    }
    return label;
}

std::optional<QChar> MnemonicLetter(const std::string& text) {
    const QString decoded = FromCp850(text);
    const qsizetype mark = decoded.indexOf(QLatin1Char('~'));
    // A first "~" at the very end leaves no later one to try.
    if (mark < 0 || mark + 1 >= decoded.size()) {
        return std::nullopt;
    }
    return decoded[mark + 1].toUpper();
}

}  // namespace tollvane
