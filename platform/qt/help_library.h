#pragma once
// The help library TOLV.HLP (docs/help.md): a first line "TOLV.HLP 1", then each panel as a
// line "@panel N" followed by its source: the title on the first line, paragraphs separated by
// blank lines, "- " list items and "## " subheadings.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/os2_types.h"

namespace tollvane {

struct HelpPanel {
    std::string title;
    std::vector<std::string> lines;  // the source after the title
};

using HelpLibrary = std::map<ULONG, HelpPanel>;

// nullopt, with the reason in `error`, for a text that is no help library: a wrong first line,
// a panel line without a number, the same panel twice, text before the first panel, or a panel
// without a title.
std::optional<HelpLibrary> ParseHelpLibrary(const std::string& text, std::string* error);

// Reads and parses the library at a host path; nullopt when it cannot be read or is malformed.
std::optional<HelpLibrary> LoadHelpLibrary(const std::string& hostPath, std::string* error);

// A panel's text as the help window shows it (HTML): its title as a heading, then paragraphs,
// lists and subheadings. A colon inside a word ("C:\OS2") is joined to what follows, so that
// no line breaks there. With a library, a mention of another of its panels leads there: its
// title followed by " page" or " dialog" ("the Shell page"), or standing first in a list item
// before a colon ("- Shell: ..."), becomes a link "panel:N".
std::string HelpPanelHtml(const HelpPanel& panel, const HelpLibrary* library = nullptr,
                          ULONG self = 0);

// The panel that a link of HelpPanelHtml leads to ("panel:5"), or nullopt.
std::optional<ULONG> LinkedPanel(const std::string& link);

// The panels in whose title or text every word of `words` stands (letters in either case), in
// panel order; none for no words.
std::vector<ULONG> FindPanels(const HelpLibrary& library, const std::string& words);

}  // namespace tollvane
