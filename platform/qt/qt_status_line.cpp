#include "platform/qt/qt_status_line.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/mnemonic_text.h"

namespace tollvane {

void ElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

static QStringList LinesOf(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

QSize ElidedLabel::minimumSizeHint() const {
    // Never wider than a few letters: the status line must not hold the window wide. An empty
    // part takes no room.
    return QSize(full_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(QStringLiteral("M...M")),
                 fontMetrics().lineSpacing() * static_cast<int>(LinesOf(full_).size()) + 4);
}

QSize ElidedLabel::sizeHint() const {
    int widest = 0;
    for (const QString& line : LinesOf(full_)) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    }
    return QSize(full_.isEmpty() ? 0 : widest + 8, minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(2, 2, -2, -2);
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = fontMetrics().lineSpacing();
    const QStringList lines = LinesOf(full_);
    // The lines stand in the middle of the label's height, beside a button that is higher.
    int top = room.top() + std::max(0, (room.height() - step * static_cast<int>(lines.size())) / 2);
    for (const QString& line : lines) {
        painter.drawText(QRect(room.left(), top, room.width(), step),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(line, Qt::ElideMiddle, room.width()));
        top += step;
    }
}

QtStatusLine::QtStatusLine(HWND frame, ControlHost& host, QWidget* parent)
    : QFrame(parent), frame_(frame), host_(host) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Contents that scroll pass beneath the line, which hides them.
    setAutoFillBackground(true);
    // One row for each part, a line for each line of its text: the files, what the last Save
    // changed, the check with its button. A part without text keeps its row, so that the line
    // does not grow under the user's eyes when the first Save reports.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(0);
    for (Part& part : parts_) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        part.label = new ElidedLabel(box);
        row->addWidget(part.label, 1);
        rows->addWidget(box);
    }
}

bool QtStatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            button->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

QtStatusLine::Part& QtStatusLine::PartOf(ULONG part) {
    return parts_[std::clamp<ULONG>(part, TVSL_FILES, TVSL_CHECK) - TVSL_FILES];
}

const ElidedLabel* QtStatusLine::PartLabel(ULONG part) const {
    return part >= TVSL_FILES && part <= TVSL_CHECK ? parts_[part - TVSL_FILES].label : nullptr;
}

QPushButton* QtStatusLine::PartButton(ULONG part) const {
    return part >= TVSL_FILES && part <= TVSL_CHECK ? parts_[part - TVSL_FILES].button : nullptr;
}

void QtStatusLine::ShowParts(const std::vector<StatusPartView>& parts) {
    for (ULONG number = TVSL_FILES; number <= TVSL_CHECK; ++number) {
        Part& shown = PartOf(number);
        const StatusPartView* view = nullptr;
        for (const StatusPartView& part : parts) {
            if (part.part == number) {
                view = &part;
            }
        }
        shown.label->SetFullText(view != nullptr ? FromCp850(view->text) : QString());
        const bool wantsButton = view != nullptr && !view->buttonLabel.empty();
        if (!wantsButton) {
            if (shown.button != nullptr) {
                shown.button->hide();
                shown.button->deleteLater();
                shown.button = nullptr;
            }
            continue;
        }
        if (shown.button == nullptr) {
            QWidget* box = shown.label->parentWidget();
            shown.button = new QPushButton(box);
            shown.button->setAutoDefault(false);
            // Enter presses the button that has the focus, as in the program's windows.
            shown.button->installEventFilter(this);
            // The button sits right of its part's text.
            box->layout()->addWidget(shown.button);
            const HWND frame = frame_;
            const ULONG partNumber = number;
            connect(shown.button, &QPushButton::clicked, this, [this, frame, partNumber] {
                host_.UserAction([frame, partNumber] { PressStatusButton(frame, partNumber); });
            });
        }
        shown.button->setText(MnemonicLabel(view->buttonLabel));
        shown.button->show();
    }
}

}  // namespace tollvane
