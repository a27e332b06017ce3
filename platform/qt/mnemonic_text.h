#pragma once
// Labels with a mnemonic: "~" stands before the letter that the user presses with Alt, as the
// desktop writes it with "&". A real "&" is doubled so that it shows as itself.

#include <optional>
#include <string>

#include <QString>

namespace tollvane {

// The label of a window text in code page 850 ("~Save" becomes "&Save", "A&B" becomes "A&&B").
// Only the first "~" that stands before a character marks a mnemonic; any other shows as it is.
QString MnemonicLabel(const std::string& text);

// The letter that the mnemonic of a window text marks, in upper case ("E~xit" gives 'X'), or
// nullopt for a text without one; by the same rule as MnemonicLabel.
std::optional<QChar> MnemonicLetter(const std::string& text);

}  // namespace tollvane
