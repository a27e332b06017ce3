/*
 * Refuses an edit outright with Invalid, never Intermediate, so a refused keystroke leaves the
 * field's text as it was.
 */
#include "platform/qt/typed_text_validator.h"

#include "platform/qt/cp850_codec.h"

namespace tollvane {

QValidator::State TypedTextValidator::validate(QString& input, int&) const {
    if (!FitsCp850(input)) {
        return Invalid;
    }
    // With limit 32 and 40 characters held, 39 or 40 pass and 41 fail.
    if (input.size() > limit_ && input.size() > currentLength_) {
        return Invalid;
    }
    return Acceptable;
}

}  // namespace tollvane
