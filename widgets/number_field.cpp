/*
 * Shows a scrolled piece of one line of text and turns keys, input method events, focus changes
 * and calls into operations on editing_, which holds the text, the caret and the selection. Edit()
 * wraps such an operation and ends in Updated(), which moves slice_ along, repaints and sends out
 * the news; setText() goes the same way by hand. Painting and the input method's caret rectangle
 * read slice_, measured from TextRect(), so slice_ has to know the current font, width and text
 * before follow() is called.
 */
#include "widgets/number_field.h"

#include "widgets/clipboard_text.h"
#include "widgets/line_keys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace widgets {

namespace {

constexpr int kHorizontalMargin = 2, kVerticalMargin = 1;  // as a line edit has

}  // namespace

NumberField::NumberField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // changeEvent() passes on later fonts; the width comes with a resize.
    slice_.setFont(font());
}

NumberField::~NumberField() = default;

void NumberField::InitStyleOption(QStyleOptionFrame &option) const
{
    option.initFrom(this);
    // initFrom() has put the whole widget's rectangle here, so this must come after it.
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
    // With contents 20 high at y 3 and a font 15 high, the line starts at 3 + (20 - 15 + 1) / 2 =
    // 6: the odd spare pixel goes above the text.
    return QRect(contents.x() + kHorizontalMargin,
        contents.y() + (contents.height() - height + 1) / 2,
        contents.width() - 2 * kHorizontalMargin, height);
}

QSize NumberField::sizeHint() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QFontMetrics metrics = fontMetrics();
    // With an x 8 wide and a font 12 high this is 17 * 8 + 4 = 140 by 14 + 2 = 16, before the
    // style adds its frame.
    const QSize text(metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin,
        std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize NumberField::minimumSizeHint() const
{
    return QSize(fontMetrics().maxWidth(), sizeHint().height());
}

void NumberField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = TextRect();
    // The layout is drawn shift() to the left and may be wider than the line; unclipped, it could
    // paint over the frame.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));
    const QTextLayout &layout = slice_.layout(text());
    const qsizetype first = slice_.first();
    const QPointF origin(line.x() - slice_.shift(), line.y());
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin,
        SelectionFormat(
            editing_.selectionStart(), editing_.selectionEnd(), first, layout, palette()));
    // The layout counts from first: a caret at 1005 with first at 1000 and the preedit's caret at
    // 2 is drawn at 7. A caret before first has no place in the layout.
    if (hasFocus() && caret_on_ && cursorPosition() >= first) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        layout.drawCursor(
            &painter, origin, static_cast<int>(cursorPosition() - first) + preedit_cursor_, width);
    }
}

// The order matters: slice_ hears of a new text before it follows the caret in it, and textChanged
// goes out last, so that a slot which edits the box again finds it up to date. The changes are
// held in a local list, which such a nested call leaves alone.
void NumberField::Updated(qsizetype old_cursor, qsizetype old_anchor)
{
    const std::vector<LineEditing::Change> changes = editing_.takeChanges();
    if (!changes.empty())
        slice_.textChanged();
    slice_.follow(text(), cursorPosition());
    RestartBlinking();
    update();
    TellScreenReaders(changes, old_cursor, old_anchor);
    if (!changes.empty())
        emit textChanged(text());
}

// With mark the anchor stays and the selection reaches to position; without it nothing is left
// selected.
void NumberField::Move(qsizetype position, bool mark)
{
    Edit([&](LineEditing &e) { e.moveTo(position, mark); });
}
void NumberField::setSelection(qsizetype start, qsizetype length)
{
    Edit([&](LineEditing &e) { e.setSelection(start, length); });
}
void NumberField::selectAll()
{
    Edit([](LineEditing &e) { e.selectAll(); });
}
void NumberField::insert(const QString &text)
{
    Edit([&](LineEditing &e) { e.insert(text); });
}
void NumberField::backspace()
{
    Edit([](LineEditing &e) { e.backspace(); });
}
void NumberField::del()
{
    Edit([](LineEditing &e) { e.del(); });
}
void NumberField::undo()
{
    Edit([](LineEditing &e) { e.undo(); });
}
void NumberField::redo()
{
    Edit([](LineEditing &e) { e.redo(); });
}
void NumberField::paste(QClipboard::Mode mode)
{
    // A paste that did not arrive leaves the box as it was, selection too.
    const std::optional<QString> text = WaitForClipboardText(mode);
    if (!text) {
        emit pasteLost();
        return;
    }
    Edit([&text](LineEditing &e) { e.paste(*text); });
}

void NumberField::setText(const QString &text)
{
    // Edit() is not used, since an unchanged text must skip Updated() altogether. The old caret
    // and anchor are read before the editing replaces them.
    const qsizetype old_cursor = cursorPosition(), old_anchor = editing_.anchor();
    if (!editing_.setText(text))
        return;
    slice_.reset();
    Updated(old_cursor, old_anchor);
}

void NumberField::replace(qsizetype from, qsizetype length, const QString &with)
{
    // The length is limited by the from already clamped: in a text of 10, from 8 and length 5
    // become the selection 8 to 10, which insert() then replaces.
    from = std::clamp<qsizetype>(from, 0, text().size());
    setSelection(from, std::clamp<qsizetype>(length, 0, text().size() - from));
    insert(with);
}

bool NumberField::event(QEvent *event)
{
    // The keys the box acts on are its own, not the window's shortcuts; so
    // is typing, unmodified.
    if (event->type() == QEvent::ShortcutOverride
        && line_keys::Takes(*static_cast<QKeyEvent *>(event))) {
        // Accepting has Qt deliver the key as an ordinary press, to keyPressEvent(), instead of
        // firing a shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    bool taken = false;
    DesktopClipboard clipboard;
    // Updated() runs even for a key that is not taken. The clipboard outlives the operation so
    // that it can be asked below whether a paste was lost.
    Edit([&](LineEditing &e) { taken = line_keys::Act(*event, e, clipboard); });
    if (!taken) {
        event->ignore();  // for the window
        return;
    }
    // What the keys select is offered as the X11 selection, as a line edit does.
    OfferSelection(selectedText());
    event->accept();
    if (clipboard.lost())
        emit pasteLost();
}

void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    // The new preedit is compared with preedit_ here, so preedit_ may only be overwritten
    // afterwards.
    Edit([&](LineEditing &e) {
        line_keys::TakeInput(e, event->commitString(), event->replacementStart(),
            event->replacementLength(), event->preeditString() != preedit_);
    });
    preedit_ = event->preeditString();
    // Without a cursor attribute the caret stands at the start of the preedit.
    preedit_cursor_ = 0;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preedit_cursor_ = attribute.start;
    // The commit may have moved the caret, so the preedit is placed only now, and the box
    // repainted once more.
    slice_.setPreedit(preedit_, cursorPosition());
    update();
    event->accept();
}

QVariant NumberField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const QRect line = TextRect();
        return QRect(
            line.x() + qRound(slice_.xOf(text(), cursorPosition())), line.y(), 1, line.height());
    }
    case Qt::ImFont:
        return font();
    default: {
        // An invalid answer means that the query is left to QWidget.
        const QVariant answer = line_keys::Query(editing_, query);
        return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
    }
    }
}

void NumberField::focusInEvent(QFocusEvent *event)
{
    // Focus that comes by keyboard or from the program selects the whole text; after a click the
    // press itself places the caret.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        // The focus event Qt sends next has a screen reader read the field
        // with its selection; told of the selection before that, it would
        // read the number twice.
        const QScopedValueRollback quiet(quiet_, true);
        // The block ends the quiet at once, so later moves are told again.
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
    // The selection outlasts a switch of windows or an open menu, as focusInEvent() does not
    // select anew on the way back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    // This must follow deselect(), whose Updated() calls RestartBlinking() and so turns the caret
    // on.
    blink_.stop();
    caret_on_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void NumberField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width is set first, because follow() scrolls the caret into view within it.
    slice_.setWidth(TextRect().width());
    slice_.follow(text(), cursorPosition());
}

void NumberField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The size hints depend on font and style, and so does the text's width inside the frame.
        updateGeometry();
        slice_.setFont(font());
        slice_.setWidth(TextRect().width());
        slice_.follow(text(), cursorPosition());
    }
}

}  // namespace widgets
