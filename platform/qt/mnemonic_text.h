#pragma once
// Labels with a mnemonic: "~" stands before the letter that the user presses with Alt, as the
// desktop writes it with "&". A real "&" is doubled so that it shows as itself.

#include <string>

#include <QString>

namespace tollvane {

// The label of a window text in code page 850 ("~Save" becomes "&Save", "A&B" becomes "A&&B").
// Only the first "~" that stands before a character marks a mnemonic; any other shows as it is.
QString MnemonicLabel(const std::string& text);

}  // namespace tollvane
