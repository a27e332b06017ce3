/*
 * Finds the name and help text of a control from window snapshots and the loaded help panels.
 * AccessibleNameOf uses a control's own text if its kind carries one, and otherwise asks
 * LabelName, which searches the control's siblings. HelpDescription takes such a name and looks
 * for it among a panel's subheadings, with Comparable evening out the spelling on both sides.
 */
#include "platform/qt/accessible_names.h"

#include <QStringList>

#include "platform/qt/qt_statics.h"
#include "platform/windows/window_view.h"

namespace tollvane {

namespace {

bool NamesItself(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::Icon:
            return true;
        default:
            return false;
    }
}

// Shared edges count as inside, so a control as wide as its group box is still framed by it.
bool Contains(const WindowSnapshot& outer, const WindowSnapshot& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// A name as the help's subheadings write it: without a closing colon, blanks or a mnemonic,
// letters in either case.
QString Comparable(const QString& name) {
    QString text = name.simplified();
    while (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    // Trimmed again because removing the colon from "COMSPEC :" leaves a blank at the end.
    return text.trimmed().toCaseFolded();
}

}  // namespace

QString LabelName(HWND control) {
    const WindowSnapshot self = SnapshotWindow(control);
    if (self.kind != WindowKind::Control || NamesItself(self.control)) {
        return QString();
    }
    const WindowSnapshot dialog = SnapshotWindow(self.parent);
    QString label;
    QString frame;
    // Walks the siblings that come before the control, so the order of the children decides and
    // the nearest label wins. With a label, field A and field B in that order, A takes the label
    // and B is left with the frame's text, if any.
    for (const HWND child : dialog.children) {
        if (child == control) {
            break;
        }
        const WindowSnapshot other = SnapshotWindow(child);
        if (other.kind != WindowKind::Control) {
            continue;
        }
        // A static without text fails this test and ends in the last branch, where it clears the
        // label as an entry field would.
        if (other.control == ControlKind::Static && !other.text.empty()) {
            label = TextWithoutMnemonic(other.text);
        } else if (other.control == ControlKind::GroupBox) {
            // A later group box that also contains the control replaces an earlier one. Group
            // boxes and icons leave a pending label alone.
            if (!other.text.empty() && Contains(other, self)) {
                frame = TextWithoutMnemonic(other.text);
            }
        } else if (other.control != ControlKind::Icon) {
            // A control between a label and this one takes the label.
            label.clear();
        }
    }
    return label.isEmpty() ? frame : label;
}

QString AccessibleNameOf(HWND control) {
    const WindowSnapshot self = SnapshotWindow(control);
    if (self.kind == WindowKind::Control && NamesItself(self.control)) {
        return TextWithoutMnemonic(self.text);
    }
    return LabelName(control);
}

std::optional<QString> HelpDescription(const HelpLibrary& library, ULONG panel,
                                       const QString& name) {
    const auto found = library.find(panel);
    const QString wanted = Comparable(name);
    // An empty name is turned away because a stray comma in a subheading yields an empty piece,
    // which would match it.
    if (found == library.end() || wanted.isEmpty()) {
        return std::nullopt;
    }
    const std::vector<std::string>& lines = found->second.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Matches only at the start of the line, and the blank excludes deeper headings such as
        // "### ".
        if (lines[i].rfind("## ", 0) != 0) {
            continue;
        }
        const QStringList named =
            QString::fromStdString(lines[i].substr(3)).split(QLatin1Char(','));
        bool matches = false;
        for (const QString& one : named) {
            matches = matches || Comparable(one) == wanted;
        }
        if (!matches) {
            continue;
        }
        // The paragraph that follows the subheading, up to a blank line or the next heading.
        QStringList paragraph;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const QString line = QString::fromStdString(lines[j]).trimmed();
            // Blank lines before the first text are skipped; after it, one ends the paragraph. A
            // heading of any deeper level ends it too.
            if (line.startsWith(QLatin1String("##")) || (line.isEmpty() && !paragraph.empty())) {
                break;
            }
            if (!line.isEmpty()) {
                paragraph.append(line);
            }
        }
        // A matching subheading with no text under it does not end the search; a later one may
        // still supply the paragraph.
        if (!paragraph.empty()) {
            return paragraph.join(QLatin1Char(' '));
        }
    }
    return std::nullopt;
}

}  // namespace tollvane
