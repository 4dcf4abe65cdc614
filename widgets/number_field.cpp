#include "widgets/number_field.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>

namespace widgets {

namespace {

constexpr int kHorizontalMargin = 2, kVerticalMargin = 1;  // as a line edit has
// What an input method sees around the caret.
constexpr qsizetype kSurrounding = 256;

}  // namespace

// The keys the box acts on, in the order Qt's line edit tries them: the
// same table claims them before the window's shortcuts and runs them.
struct NumberFieldKeys {
    struct Key {
        QKeySequence::StandardKey standard;
        int key;  // with no standard binding: this key, with Ctrl when ctrl
        bool ctrl;
        void (*act)(NumberField &);
    };

    static void CutToEnd(NumberField &f)  // Ctrl+K on X11
    {
        f.setSelection(f.cursorPosition(), f.text().size() - f.cursorPosition());
        f.copy();
        f.del();
    }
    static void CutLine(NumberField &f)  // Ctrl+U on X11
    {
        f.setSelection(0, f.text().size());
        f.copy();
        f.del();
    }

    static constexpr Key kKeys[] = {
        {QKeySequence::Undo, 0, false, [](NumberField &f) { f.undo(); }},
        {QKeySequence::Redo, 0, false, [](NumberField &f) { f.redo(); }},
        {QKeySequence::SelectAll, 0, false, [](NumberField &f) { f.selectAll(); }},
        {QKeySequence::Copy, 0, false, [](NumberField &f) { f.copy(); }},
        {QKeySequence::Paste, 0, false, [](NumberField &f) { f.paste(); }},
        {QKeySequence::Cut, 0, false, [](NumberField &f) { f.cut(); }},
        {QKeySequence::DeleteEndOfLine, 0, false, CutToEnd},
        {QKeySequence::MoveToStartOfLine, 0, false, [](NumberField &f) { f.home(false); }},
        {QKeySequence::MoveToStartOfBlock, 0, false, [](NumberField &f) { f.home(false); }},
        {QKeySequence::MoveToEndOfLine, 0, false, [](NumberField &f) { f.end(false); }},
        {QKeySequence::MoveToEndOfBlock, 0, false, [](NumberField &f) { f.end(false); }},
        {QKeySequence::SelectStartOfLine, 0, false, [](NumberField &f) { f.home(true); }},
        {QKeySequence::SelectStartOfBlock, 0, false, [](NumberField &f) { f.home(true); }},
        {QKeySequence::SelectEndOfLine, 0, false, [](NumberField &f) { f.end(true); }},
        {QKeySequence::SelectEndOfBlock, 0, false, [](NumberField &f) { f.end(true); }},
        // With a selection, the caret goes to its end.
        {QKeySequence::MoveToNextChar, 0, false,
            [](NumberField &f) { f.hasSelectedText() ? f.Move(f.selectionEnd(), false) : f.cursorForward(false); }},
        {QKeySequence::SelectNextChar, 0, false, [](NumberField &f) { f.cursorForward(true); }},
        {QKeySequence::MoveToPreviousChar, 0, false,
            [](NumberField &f) { f.hasSelectedText() ? f.Move(f.selectionStart(), false) : f.cursorBackward(false); }},
        {QKeySequence::SelectPreviousChar, 0, false, [](NumberField &f) { f.cursorBackward(true); }},
        {QKeySequence::MoveToNextWord, 0, false, [](NumberField &f) { f.cursorWordForward(false); }},
        {QKeySequence::MoveToPreviousWord, 0, false, [](NumberField &f) { f.cursorWordBackward(false); }},
        {QKeySequence::SelectNextWord, 0, false, [](NumberField &f) { f.cursorWordForward(true); }},
        {QKeySequence::SelectPreviousWord, 0, false, [](NumberField &f) { f.cursorWordBackward(true); }},
        {QKeySequence::Delete, 0, false, [](NumberField &f) { f.del(); }},
        {QKeySequence::DeleteEndOfWord, 0, false,
            [](NumberField &f) {
                f.cursorWordForward(true);
                f.del();
            }},
        {QKeySequence::DeleteStartOfWord, 0, false,
            [](NumberField &f) {
                f.cursorWordBackward(true);
                f.del();
            }},
        {QKeySequence::DeleteCompleteLine, 0, false, CutLine},
        {QKeySequence::UnknownKey, Qt::Key_Backspace, true,
            [](NumberField &f) {
                f.cursorWordBackward(true);
                f.del();
            }},
        {QKeySequence::UnknownKey, Qt::Key_Backspace, false, [](NumberField &f) { f.backspace(); }},
    };

    static const Key *Find(QKeyEvent *event)
    {
        for (const Key &key : kKeys) {
            if (key.standard != QKeySequence::UnknownKey ? event->matches(key.standard)
                                                         : event->key() == key.key
                        && bool(event->modifiers() & Qt::ControlModifier) == key.ctrl)
                return &key;
        }
        return nullptr;
    }

    // Typed text: what no key of the table takes and prints.
    static QString Typed(QKeyEvent *event)
    {
        const QString text = event->text();
        if (text.isEmpty() || !(text.front().isPrint() || text.front() == QChar(0x200C) || text.front() == QChar(0x200D)))
            return QString();
        return text;
    }
};

NumberField::NumberField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    slice_.setFont(font());
}

NumberField::~NumberField() = default;

void NumberField::InitStyleOption(QStyleOptionFrame &option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

// The line the text is drawn on: inside the frame, the margins taken off,
// centred in height.
QRect NumberField::TextRect() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    return QRect(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
        contents.width() - 2 * kHorizontalMargin, height);
}

QSize NumberField::sizeHint() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin,
        std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize NumberField::minimumSizeHint() const { return QSize(fontMetrics().maxWidth(), sizeHint().height()); }

void NumberField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = TextRect();
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));
    const QTextLayout &layout = slice_.layout(text());
    const qsizetype first = slice_.first();
    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        const qsizetype from = std::max(editing_.selectionStart(), first) - first;
        const qsizetype to = std::min(editing_.selectionEnd() - first, layout.text().size());
        if (to > from) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from);
            range.length = static_cast<int>(to - from);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection << range;
        }
    }
    const QPointF origin(line.x() - slice_.shift(), line.y());
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selection);
    if (hasFocus() && caret_on_ && cursorPosition() >= first) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        layout.drawCursor(&painter, origin, static_cast<int>(cursorPosition() - first) + preedit_cursor_, width);
    }
}

void NumberField::Updated(qsizetype old_cursor, qsizetype old_anchor)
{
    const std::vector<LineEditing::Change> changes = editing_.takeChanges();
    if (!changes.empty())
        slice_.textChanged();
    slice_.follow(text(), cursorPosition());
    RestartBlinking();
    update();
    for (const LineEditing::Change &change : changes) {
        if (!change.complete) {
            QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
            QAccessible::updateAccessibility(&event);
            continue;
        }
        if (change.removed_length > 0) {
            QAccessibleTextRemoveEvent event(this, static_cast<int>(change.at), change.removed);
            QAccessible::updateAccessibility(&event);
        }
        if (change.inserted_length > 0) {
            QAccessibleTextInsertEvent event(this, static_cast<int>(change.at), change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (!quiet_ && (cursorPosition() != old_cursor || !changes.empty())) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(cursorPosition()));
        QAccessible::updateAccessibility(&moved);
    }
    if (!quiet_ && (cursorPosition() != old_cursor || editing_.anchor() != old_anchor)) {
        QAccessibleTextSelectionEvent selected(
            this, static_cast<int>(editing_.selectionStart()), static_cast<int>(editing_.selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
    if (!changes.empty())
        emit textChanged(text());
}

void NumberField::Move(qsizetype position, bool mark) { Edit([&](LineEditing &e) { e.moveTo(position, mark); }); }
void NumberField::setSelection(qsizetype start, qsizetype length)
{
    Edit([&](LineEditing &e) { e.setSelection(start, length); });
}
void NumberField::selectAll() { Edit([](LineEditing &e) { e.selectAll(); }); }
void NumberField::insert(const QString &text) { Edit([&](LineEditing &e) { e.insert(text); }); }
void NumberField::backspace() { Edit([](LineEditing &e) { e.backspace(); }); }
void NumberField::del() { Edit([](LineEditing &e) { e.del(); }); }
void NumberField::undo() { Edit([](LineEditing &e) { e.undo(); }); }
void NumberField::redo() { Edit([](LineEditing &e) { e.redo(); }); }
void NumberField::paste(QClipboard::Mode mode)
{
    Edit([mode](LineEditing &e) { e.paste(QApplication::clipboard()->text(mode)); });
}

void NumberField::setText(const QString &text)
{
    const qsizetype old_cursor = cursorPosition(), old_anchor = editing_.anchor();
    if (!editing_.setText(text))
        return;
    slice_.reset();
    Updated(old_cursor, old_anchor);
}

void NumberField::replace(qsizetype from, qsizetype length, const QString &with)
{
    from = std::clamp<qsizetype>(from, 0, text().size());
    setSelection(from, std::clamp<qsizetype>(length, 0, text().size() - from));
    insert(with);
}

void NumberField::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    del();
}

void NumberField::copy() const
{
    if (hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
}

bool NumberField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the box acts on are its own, not the window's shortcuts;
        // so is typing, unmodified.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (NumberFieldKeys::Find(key) || (modifiers == Qt::NoModifier && !NumberFieldKeys::Typed(key).isEmpty())) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    if (const NumberFieldKeys::Key *key = NumberFieldKeys::Find(event)) {
        key->act(*this);
    } else if (const QString typed = NumberFieldKeys::Typed(event); !typed.isEmpty()) {
        insert(typed);
    } else {
        // Enter, Esc, Tab, the arrows up and down: for the window.
        event->ignore();
        return;
    }
    // What the keys select is offered as the X11 selection, as a line edit does.
    OfferSelection(selectedText());
    event->accept();
}

void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    // As Qt's line edit takes it: any input (a commit, a replacement, a new
    // pre-edit text) first removes the selection; the replacement range
    // counts from the caret, and the commit goes where the range starts.
    const QString commit = event->commitString();
    const qsizetype from = event->replacementStart(), length = event->replacementLength();
    const bool input = !commit.isEmpty() || length > 0 || event->preeditString() != preedit_;
    if (input || from != 0) {
        Edit([&](LineEditing &e) {
            if (input && e.hasSelection())
                e.insert(QString());
            const qsizetype caret = e.cursor();
            const qsizetype at = std::clamp<qsizetype>(caret + from, 0, e.text().size());
            e.setSelection(at, std::clamp<qsizetype>(length, 0, e.text().size() - at));
            e.insert(commit);  // in place of the range, empty or not
            // Without a commit the caret goes back where it was, less what
            // was removed before it.
            if (commit.isEmpty()) {
                const qsizetype back = from <= 0 ? caret - std::min<qsizetype>(-from, length) : caret;
                e.moveTo(std::clamp<qsizetype>(back, 0, e.text().size()), false);
            }
        });
    }
    preedit_ = event->preeditString();
    preedit_cursor_ = 0;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preedit_cursor_ = attribute.start;
    slice_.setPreedit(preedit_, cursorPosition());
    update();
    event->accept();
}

QVariant NumberField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the caret, not the whole of a text of millions.
    const qsizetype cursor = cursorPosition();
    const qsizetype window = std::max<qsizetype>(0, cursor - kSurrounding);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const QRect line = TextRect();
        return QRect(line.x() + qRound(slice_.xOf(text(), cursor)), line.y(), 1, line.height());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(cursor - window);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp<qsizetype>(editing_.anchor() - window, 0, 2 * kSurrounding));
    case Qt::ImSurroundingText:
        return text().mid(window, 2 * kSurrounding);
    case Qt::ImCurrentSelection:
        return editing_.selectionEnd() - editing_.selectionStart() <= kSurrounding ? selectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return text().mid(window, cursor - window);
    case Qt::ImTextAfterCursor:
        return text().mid(cursor, kSurrounding);
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(cursor);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNoPredictiveText);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

QRect NumberField::characterRect(qsizetype position) const
{
    if (position < slice_.first() || position >= text().size())
        return QRect();
    const QRect line = TextRect();
    const qreal x = slice_.xOf(text(), position), next = slice_.xOf(text(), position + 1);
    if (x > line.width() || next < 0)
        return QRect();
    return QRectF(line.x() + x, line.y(), std::max<qreal>(next - x, 1), line.height()).toAlignedRect();
}

qsizetype NumberField::positionAt(QPoint point) const { return slice_.positionAt(text(), point.x() - TextRect().x()); }

void NumberField::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->ignore();  // the window's menu
        return;
    }
    if (event->button() == Qt::LeftButton && clicks_.press(at) == 3) {
        selectAll();
    } else {
        Move(positionAt(at), event->modifiers() & Qt::ShiftModifier);
        selecting_ = event->button() == Qt::LeftButton;
    }
}

void NumberField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto [begin, end] = editing_.wordAt(positionAt(event->position().toPoint()));
    Move(begin, false);
    Move(end, true);
    clicks_.doubleClicked(event->position().toPoint());
    selecting_ = false;
}

void NumberField::mouseMoveEvent(QMouseEvent *event)
{
    // Beyond an end of the box the selection reaches as far as the pointer,
    // and the text scrolls with it.
    if (selecting_ && event->buttons() & Qt::LeftButton)
        Move(positionAt(event->position().toPoint()), true);
}

void NumberField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            deselect();
            paste(QClipboard::Selection);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    OfferSelection(selectedText());
}

void NumberField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blink_.timerId()) {
        caret_on_ = !caret_on_;
        update();
    } else {
        QWidget::timerEvent(event);
    }
}

void NumberField::RestartBlinking()
{
    caret_on_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void NumberField::focusInEvent(QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        // The focus event Qt sends next has a screen reader read the field
        // with its selection; told of the selection before that, it would
        // read the number twice.
        const QScopedValueRollback quiet(quiet_, true);
        selectAll();
        break;
    }
    default:  // a mouse click, the window's activation, a closed menu
        break;
    }
    RestartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    blink_.stop();
    caret_on_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void NumberField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    slice_.setWidth(TextRect().width());
    slice_.follow(text(), cursorPosition());
}

void NumberField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        slice_.setFont(font());
        slice_.setWidth(TextRect().width());
        slice_.follow(text(), cursorPosition());
    }
}

}  // namespace widgets
