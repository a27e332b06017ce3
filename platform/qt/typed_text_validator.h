#pragma once
// What the user may type into an entry field: only characters that code page 850 holds (the
// program's texts are code page 850 bytes, and nothing typed may be altered on its way there),
// and no more characters than the field's text limit. A text that the program put in the field
// may be longer than the limit; it stays whole, and the user may shorten it but not lengthen it.

#include <QValidator>

namespace tollvane {

class TypedTextValidator : public QValidator {
  public:
    explicit TypedTextValidator(QObject* parent) : QValidator(parent) {}

    void SetLimit(qsizetype limit) { limit_ = limit; }
    // The length of the text that the field holds now, as the program or the user last left it.
    void SetCurrentLength(qsizetype length) { currentLength_ = length; }

    State validate(QString& input, int& position) const override;

  private:
    qsizetype limit_ = 32;
    qsizetype currentLength_ = 0;
};

}  // namespace tollvane
