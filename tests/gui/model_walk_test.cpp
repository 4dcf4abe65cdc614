// A small model of what the user can see of the main window (the two inputs,
// the result, its hints, the listing, the focus, the windows open and the
// listing state), and a random walk of user actions against the real windows
// and the model side by side, compared after every step. A mismatch is
// reported with the walk's seed and the shortest sequence of its actions that
// still shows it.
//
// FATTORITA_WALK_SEED sets the first seed (else the clock does),
// FATTORITA_WALK_STEPS the steps of each walk.

#include "tests/gui/support.h"
#include "tests/listing_text.h"

#include "evaluation/evaluation.h"
#include "platform/hints.h"
#include "platform/window_state.h"
#include "tests/reference/literal_run.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>

#include <chrono>
#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using support::Main;

const QStringList kFocusOrder
    = {u"Edit1"_s, u"ComboBox1"_s, u"BitBtn1"_s, u"BitBtn2"_s, u"Memo1"_s};

QStringList Items()
{
    QStringList items;
    for (int i = 0; i < Main().ComboBox1->count(); ++i)
        items << Main().ComboBox1->itemText(i);
    return items;
}

QString Printable(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if (c.isPrint())
            kept += c;
    return kept;
}

// What a paste brings of a clipboard text: its lines joined, every other
// character kept.
QString Pasted(const QString &text)
{
    QString pasted;
    for (const QChar c : text) {
        if (c != u'\n' && c != u'\r')
            pasted += c;
    }
    return pasted;
}

// What the walks went through, for their figures.
struct Tally {
    int divisible = 0, not_divisible = 0, errors = 0, confirmations = 0, secondary = 0;
} tally;

// What the user can see, and what each action should do to it.
struct Model {
    enum class Open { None, About, Problem };

    QString number, divisor = u"2"_s;
    int item = -1;  // the divisor list's current item
    QString verdict = u"X"_s, hint = kNotEvaluated;
    bool evaluated = false;
    QStringList listing;
    literal::Run reference{{}, {}, true};  // the exercise done literally, with its listing state
    QString focus = u"Edit1"_s;
    Open open = Open::None;
    QString box;  // the text of the box the last action showed

    void NotEvaluated()
    {
        verdict = u"X"_s;
        evaluated = false;
        hint = kNotEvaluated;
        listing.clear();
    }

    // The run, as the exercise says it; the Error box, if any, is answered.
    void Run()
    {
        const QByteArray n = number.toUtf8(), d = divisor.toUtf8();
        const reference::Outcome outcome
            = reference(std::string_view(n.data(), static_cast<std::size_t>(n.size())),
                std::string_view(d.data(), static_cast<std::size_t>(d.size())));
        listing.clear();
        for (const std::string &line : reference.lines)
            listing << QString::fromStdString(line);
        if (const auto *error = std::get_if<fattorita::InputError>(&outcome)) {
            focus = error->focus == fattorita::Input::Divisor ? u"ComboBox1"_s : u"Edit1"_s;
            box = QString::fromUtf8(
                error->message.data(), static_cast<qsizetype>(error->message.size()));
            ++tally.errors;
            return;
        }
        const auto &result = std::get<reference::Verdict>(outcome);
        ++(result.divisible ? tally.divisible : tally.not_divisible);
        verdict = result.divisible ? u"SI"_s : u"NO"_s;
        evaluated = true;
        hint = QString::fromStdString(result.sentence);
    }
};

// One thing the user does, with what it needs.
struct Action {
    // In four groups, in this order (GroupOf): the number box's, the divisor
    // box's, the commands, and what is done in whichever window is active.
    enum Kind {
        TypeNumber,     // click the number box, End, type
        ReplaceNumber,  // click the number box, Ctrl+A, type
        DeleteNumber,   // click the number box, End, Backspace
        PasteNumber,    // click the number box, End, Ctrl+V
        TypeDivisor,    // click the divisor field, Ctrl+A, type
        DivisorDown,    // the arrow keys in the divisor box
        DivisorUp,
        PickDivisor,   // open the list, click an item
        EseguiButton,  // the ways to run
        EseguiEnterNumber,
        EseguiEnterDivisor,
        EseguiMenu,
        EseguiPopup,
        RefreshButton,  // the ways to clear
        RefreshMenu,
        RefreshPopup,
        ExitNo,  // the exit command, not confirmed
        OpenAbout,
        OpenProblem,
        CloseSecondary,
        Tab,
        BackTab,
        Count
    } kind;
    QString text;
    int n = 0;

    QString Describe() const
    {
        static const char *const names[] = {"type into the number box", "replace the number",
            "delete a digit", "paste into the number box", "type the divisor",
            "Down in the divisor box", "Up in the divisor box", "pick from the list",
            "click Esegui", "Enter in the number box", "Enter in the divisor box", "File > Esegui",
            "pop-up > Esegui", "click Refresh", "File > Refresh", "pop-up > Refresh",
            "exit, answered", "? > About", "? > Testo", "close the secondary window", "Tab",
            "Shift+Tab"};
        QString shown = text.size() > 40
            ? text.left(20) + u"... ("_s + QString::number(text.size()) + u" characters)"_s
            : text;
        shown.replace(u'\n', u"\\n"_s).replace(u'\t', u"\\t"_s).replace(QChar(0), u"\\0"_s);
        return QString::fromLatin1(names[kind])
            + (text.isNull() ? QString() : u" \""_s + shown + u'"')
            + (kind == PickDivisor || kind == ExitNo || kind == CloseSecondary
                    ? u" #"_s + QString::number(n)
                    : QString());
    }
};

// Texts a user might type or paste, including the odd ones.
QString NumberText(std::mt19937 &random, int long_length)
{
    const auto digits = [&](int length) {
        QString text(length, u'0');
        for (QChar &c : text)
            c = QChar(u'0' + static_cast<char16_t>(random() % 10));
        return text;
    };
    switch (random() % 12) {
    case 0:
        return digits(
            long_length / 2 + static_cast<int>(random() % static_cast<unsigned>(long_length)));
    case 1:
        return u" 12"_s;
    case 2:
        return random() % 2 ? u"-5"_s : u"+5"_s;
    case 3:
        return u"1è5"_s;
    case 4:
        return u"1,5"_s;
    case 5:
        return u"12\t3\x01"_s;  // control characters
    case 6:
        return u"$B"_s;
    default:
        return digits(1 + static_cast<int>(random() % 12));
    }
}

QString DivisorText(std::mt19937 &random)
{
    static const QStringList odd = {u"$B"_s, u" 7"_s, u"+7"_s, u"007"_s, u"4"_s, u"1"_s, u"0"_s,
        u"-7"_s, u"x"_s, u"2147483647"_s, u"2147483648"_s, u"211"_s, u"ä"_s, u"$"_s, u"91"_s};
    static const QStringList primes
        = {u"2"_s, u"3"_s, u"5"_s, u"7"_s, u"11"_s, u"13"_s, u"97"_s, u"199"_s};
    return random() % 2 ? odd[random() % odd.size()] : primes[random() % primes.size()];
}

Action RandomAction(std::mt19937 &random)
{
    // Every sixth action closes a secondary window if one is open, so that
    // the walk spends most of its time on the main window.
    Action action{random() % 6 == 0 ? Action::CloseSecondary
                                    : static_cast<Action::Kind>(random() % Action::Count),
        QString(), 0};
    switch (action.kind) {
    case Action::TypeNumber:
    case Action::ReplaceNumber:
        action.text = NumberText(random, 100);  // key by key
        break;
    case Action::PasteNumber:
        action.text = NumberText(random, 20000) + (random() % 3 == 0 ? u"\n99"_s : QString());
        break;
    case Action::TypeDivisor:
        action.text = DivisorText(random);
        break;
    case Action::PickDivisor:
        action.n = static_cast<int>(random() % 46);
        break;
    case Action::ExitNo:
    case Action::CloseSecondary:
        action.n = static_cast<int>(random() % 4);
        break;
    default:
        break;
    }
    return action;
}

// The Error and Confirmation boxes are answered as the walk says, and their
// texts kept.
int box_answer = 0;
QString box_seen;

// The offscreen platform warns of each window feature it lacks, thousands of
// times in a walk; the rest goes on to Qt Test.
QtMessageHandler test_log = nullptr;

void QuietLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"_s))
        return;
    test_log(type, context, message);
}

void OpenPopupMenu()
{
    QWidget *at = Main().Memo1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), at->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(at, &event);
}

// Picks the item if the menu opened; a disabled window opens none, so there
// it is not waited for.
void InMenu(QMenu *menu, Qt::Key key)
{
    const int wait = platform::IsFormEnabled(*Form1) ? 1000 : 0;
    if (QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, wait))
        QTest::keyClick(menu, key);
}

// Types the text key by key; a character without a key of its own (accented
// letters, control characters) comes as a key event carrying it, as an input
// method or a keyboard layout would send it.
void TypeText(QWidget *into, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > u' ' && c.unicode() < 127) {
            QTest::keyClick(into, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(into, &press);
            QApplication::sendEvent(into, &release);
        }
    }
}

void ClickField(QWidget *field)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
}

enum class Group { Number, Divisor, Command, Window };

Group GroupOf(Action::Kind kind)
{
    if (kind <= Action::PasteNumber)
        return Group::Number;
    if (kind <= Action::PickDivisor)
        return Group::Divisor;
    if (kind <= Action::OpenProblem)
        return Group::Command;
    return Group::Window;
}

// The number box's actions, as a user does them.
void PerformOnNumber(const Action &action)
{
    widgets::NumberField *edit = Main().Edit1;
    switch (action.kind) {
    case Action::TypeNumber:
        ClickField(edit);
        QTest::keyClick(edit, Qt::Key_End);
        TypeText(edit, action.text);
        break;
    case Action::ReplaceNumber:
        ClickField(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, action.text);
        break;
    case Action::DeleteNumber:
        ClickField(edit);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    case Action::PasteNumber:
        QApplication::clipboard()->setText(action.text);
        ClickField(edit);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    default:
        break;
    }
}

// The divisor box's.
void PerformOnDivisor(const Action &action)
{
    QLineEdit *field = Main().ComboBox1->lineEdit();
    switch (action.kind) {
    case Action::TypeDivisor:
        ClickField(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        TypeText(field, action.text);
        break;
    case Action::DivisorDown:
    case Action::DivisorUp:
        ClickField(field);
        QTest::keyClick(field, action.kind == Action::DivisorDown ? Qt::Key_Down : Qt::Key_Up);
        break;
    case Action::PickDivisor: {
        ClickField(field);
        if (!platform::IsFormEnabled(*Form1))
            break;  // the list does not open for a disabled window
        Main().ComboBox1->showPopup();
        QAbstractItemView *list = Main().ComboBox1->view();
        if (!QTest::qWaitForWindowExposed(list->window()))
            break;
        const QModelIndex index = list->model()->index(action.n, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        if (!QTest::qWaitFor([list] { return !list->isVisible(); }, 1000))
            list->window()->hide();  // Difference sees the item not picked
        break;
    }
    default:
        break;
    }
}

// The commands, by their buttons, keys and menus.
void PerformCommand(const Action &action)
{
    widgets::NumberField *edit = Main().Edit1;
    QLineEdit *field = Main().ComboBox1->lineEdit();
    switch (action.kind) {
    case Action::EseguiButton:
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        break;
    case Action::EseguiEnterNumber:
        ClickField(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    case Action::EseguiEnterDivisor:
        ClickField(field);
        QTest::keyClick(field, Qt::Key_Return);
        break;
    case Action::EseguiMenu:
        QTest::keyClick(Form1, Qt::Key_F, Qt::AltModifier);
        InMenu(Main().File1, Qt::Key_E);
        break;
    case Action::EseguiPopup:
        OpenPopupMenu();
        InMenu(Main().PopupMenu1, Qt::Key_E);
        break;
    case Action::RefreshButton:
        QTest::mouseClick(Main().BitBtn2, Qt::LeftButton);
        break;
    case Action::RefreshMenu:
        QTest::keyClick(Form1, Qt::Key_F, Qt::AltModifier);
        InMenu(Main().File1, Qt::Key_R);
        break;
    case Action::RefreshPopup:
        OpenPopupMenu();
        InMenu(Main().PopupMenu1, Qt::Key_R);
        break;
    case Action::ExitNo:
        box_answer = action.n;
        if (action.n % 2)
            QTest::mouseClick(Main().SpeedButton1, Qt::LeftButton);
        else {
            OpenPopupMenu();
            InMenu(Main().PopupMenu1, Qt::Key_U);
        }
        break;
    case Action::OpenAbout:
        OpenPopupMenu();
        InMenu(Main().PopupMenu1, Qt::Key_A);
        break;
    case Action::OpenProblem:
        QTest::keyClick(Form1, Qt::Key_Question, Qt::AltModifier);
        InMenu(Main().N1, Qt::Key_T);
        break;
    default:
        break;
    }
}

// Closing a secondary window, moving the focus.
void PerformInWindow(const Action &action)
{
    switch (action.kind) {
    case Action::CloseSecondary: {
        QWidget *open = AboutBox->isVisible() ? static_cast<QWidget *>(AboutBox)
            : Form3->isVisible()              ? static_cast<QWidget *>(Form3)
                                              : nullptr;
        if (!open)
            break;
        if (action.n == 0)
            open->close();  // a close request
        else
            QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Return);
        break;
    }
    case Action::Tab:
    case Action::BackTab:
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Tab,
                action.kind == Action::BackTab ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    default:
        break;
    }
}

// Does it in the real windows. While a secondary window is open every
// attempt on the main window is made all the same: none may get through.
// False if a box or menu it opened stayed open.
bool Perform(const Action &action)
{
    switch (GroupOf(action.kind)) {
    case Group::Number:
        PerformOnNumber(action);
        break;
    case Group::Divisor:
        PerformOnDivisor(action);
        break;
    case Group::Command:
        PerformCommand(action);
        break;
    case Group::Window:
        PerformInWindow(action);
        break;
    }
    // A user goes on in whichever window is active once the boxes are gone.
    return QTest::qWaitFor(
        [] {
            return !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
                && QApplication::activeWindow();
        },
        2000);
}

// What the number box's actions should do.
void PredictNumber(const Action &action, Model &model)
{
    const auto change_number = [&model](const QString &number) {
        if (number != model.number)
            model.NotEvaluated();
        model.number = number;
    };
    switch (action.kind) {
    case Action::TypeNumber:
        model.focus = u"Edit1"_s;
        change_number(model.number + Printable(action.text));
        break;
    case Action::ReplaceNumber: {
        // A typed character replaces the selection, even with itself: every
        // keystroke that edits is a change.
        model.focus = u"Edit1"_s;
        const QString typed = Printable(action.text);
        if (!typed.isEmpty()) {
            model.number = typed;
            model.NotEvaluated();
        }
        break;
    }
    case Action::DeleteNumber:
        model.focus = u"Edit1"_s;
        change_number(model.number.left(model.number.size() - 1));
        break;
    case Action::PasteNumber:
        model.focus = u"Edit1"_s;
        change_number(model.number + Pasted(action.text));
        break;
    default:
        break;
    }
}

// The divisor box's.
void PredictDivisor(const Action &action, Model &model, const QStringList &items)
{
    switch (action.kind) {
    case Action::TypeDivisor: {
        model.focus = u"ComboBox1"_s;
        const QString typed = Printable(action.text);
        if (!typed.isEmpty()) {
            model.divisor = typed;
            model.NotEvaluated();
        }
        break;
    }
    case Action::DivisorDown:
    case Action::DivisorUp: {
        model.focus = u"ComboBox1"_s;
        const int next = model.item + (action.kind == Action::DivisorDown ? 1 : -1);
        if (next >= 0 && next < items.size()) {
            model.item = next;
            model.divisor = items[next];
            model.NotEvaluated();
        }
        break;
    }
    case Action::PickDivisor:
        model.focus = u"ComboBox1"_s;
        model.item = action.n;
        model.divisor = items[action.n];
        model.NotEvaluated();
        break;
    default:
        break;
    }
}

// The commands'.
void PredictCommand(const Action &action, Model &model)
{
    switch (action.kind) {
    case Action::EseguiButton:
        model.focus = u"BitBtn1"_s;
        model.Run();
        break;
    case Action::EseguiEnterNumber:
        model.focus = u"Edit1"_s;
        model.Run();
        break;
    case Action::EseguiEnterDivisor:
        // Enter is the default button's: the list keeps its item.
        model.focus = u"ComboBox1"_s;
        model.Run();
        break;
    case Action::EseguiMenu:
    case Action::EseguiPopup:
        model.Run();
        break;
    case Action::RefreshButton:
    case Action::RefreshMenu:
    case Action::RefreshPopup:
        model.number.clear();
        model.divisor = u"2"_s;
        model.item = -1;  // as at start-up: the arrow keys go from the top of the list
        model.NotEvaluated();
        model.focus = u"Edit1"_s;
        model.reference.state.PeriodClosed = false;
        break;
    case Action::ExitNo:
        model.box = u"Vuoi veramente uscire?"_s;
        ++tally.confirmations;
        break;
    case Action::OpenAbout:
        model.open = Model::Open::About;
        ++tally.secondary;
        break;
    case Action::OpenProblem:
        model.open = Model::Open::Problem;
        ++tally.secondary;
        break;
    default:
        break;
    }
}

// Closing a secondary window, moving the focus.
void PredictInWindow(const Action &action, Model &model)
{
    switch (action.kind) {
    case Action::CloseSecondary:
        break;
    case Action::Tab:
    case Action::BackTab: {
        const qsizetype at = kFocusOrder.indexOf(model.focus);
        model.focus = kFocusOrder[(at + (action.kind == Action::Tab ? 1 : kFocusOrder.size() - 1))
            % kFocusOrder.size()];
        break;
    }
    default:
        break;
    }
}

// What it should do to what the user sees.
void Predict(const Action &action, Model &model, const QStringList &items)
{
    model.box.clear();
    if (model.open != Model::Open::None) {
        if (action.kind == Action::CloseSecondary)
            model.open = Model::Open::None;
        return;  // nothing reaches the main window
    }
    switch (GroupOf(action.kind)) {
    case Group::Number:
        PredictNumber(action, model);
        break;
    case Group::Divisor:
        PredictDivisor(action, model, items);
        break;
    case Group::Command:
        PredictCommand(action, model);
        break;
    case Group::Window:
        PredictInWindow(action, model);
        break;
    }
}

// What differs between the window and the model; empty when nothing does.
QString Difference(const Model &model)
{
    QStringList differences;
    const auto compare
        = [&differences](const char *what, const QString &window, const QString &expected) {
              if (window != expected)
                  differences << u"%1: the window has \"%2\", the model \"%3\""_s.arg(
                      QLatin1String(what), window.left(80), expected.left(80));
          };
    compare("box", box_seen, model.box);
    compare("number", Main().Edit1->text(), model.number);
    compare("divisor", Main().ComboBox1->currentText(), model.divisor);
    compare("list item", QString::number(Main().ComboBox1->currentIndex()),
        QString::number(model.item));
    compare("verdict", Main().Label3->text(), model.verdict);
    compare("verdict enabled", Main().Label3->isEnabled() ? u"yes"_s : u"no"_s,
        model.evaluated ? u"yes"_s : u"no"_s);
    compare("result hint", platform::Hint(*Main().Label3), model.hint);
    compare("frame hint", platform::Hint(*Main().GroupBox1), model.hint);
    compare("listing", listing::Text(*Main().Memo1), model.listing.join(u'\n'));
    QWidget *focus = Form1->focusWidget();
    compare("focus",
        !focus                                      ? QString()
            : focus == Main().ComboBox1->lineEdit() ? u"ComboBox1"_s
                                                    : focus->objectName(),
        model.focus);
    const auto open = AboutBox->isVisible() ? Model::Open::About
        : Form3->isVisible()                ? Model::Open::Problem
                                            : Model::Open::None;
    compare("window open", QString::number(int(open)), QString::number(int(model.open)));
    compare("main window enabled", platform::IsFormEnabled(*Form1) ? u"yes"_s : u"no"_s,
        model.open == Model::Open::None ? u"yes"_s : u"no"_s);
    const fattorita::ListingState &state = Form1->listing_state(),
                                  &expected = model.reference.state;
    compare("listing state", u"%1 %2"_s.arg(state.FirstResidue).arg(state.PeriodClosed),
        u"%1 %2"_s.arg(expected.FirstResidue).arg(expected.PeriodClosed));
    return differences.join(u"; "_s);
}

// Plays the actions from start-up; the step and difference of the first
// mismatch, or -1.
std::pair<int, QString> Play(const std::vector<Action> &actions)
{
    support::DestroyWindows();
    support::CreateWindows();
    const QStringList items = Items();
    Model model;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        box_seen.clear();
        if (!Perform(actions[i])) {
            QWidget *open = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                              : QApplication::activePopupWidget();
            const QString name
                = open ? QString::fromLatin1(open->metaObject()->className()) : QString();
            if (open)
                open->close();
            return {static_cast<int>(i), u"a %1 stayed open"_s.arg(name)};
        }
        Predict(actions[i], model, items);
        if (const QString difference = Difference(model); !difference.isEmpty())
            return {static_cast<int>(i), difference};
    }
    return {-1, QString()};
}

// What a difference is about: the name of its first mismatch.
QString Subject(const QString &difference) { return difference.left(difference.indexOf(u':')); }

// The shortest sequence found that still ends in the same kind of mismatch:
// actions are dropped one at a time while it does. Returns it with its
// difference.
std::pair<std::vector<Action>, QString> Shrink(std::vector<Action> actions, QString difference)
{
    for (std::size_t i = 0; i < actions.size();) {
        std::vector<Action> fewer = actions;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto [step, found] = Play(fewer); step >= 0 && Subject(found) == Subject(difference)) {
            fewer.resize(static_cast<std::size_t>(step) + 1);
            actions = std::move(fewer);
            difference = std::move(found);
        } else {
            ++i;
        }
    }
    return {actions, difference};
}

}  // namespace

class ModelWalkTest : public support::WindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test_log = qInstallMessageHandler(QuietLog);
        // The boxes are answered: the Error box with OK or Enter, the
        // Confirmation box with No, Cancel, Esc or its close button.
        platform::MessageBox::SetResponder([](QMessageBox &box) {
            box_seen = box.text();
            box.activateWindow();
            support::WaitActive(&box);
            const bool question = box.buttons().size() == 3;
            switch (question ? box_answer : box_answer % 2) {
            case 0:
                support::Click(question ? u"&No"_s : u"OK"_s)(box);
                break;
            case 1:
                question ? support::Click(u"Cancel"_s)(box) : support::Press(Qt::Key_Return)(box);
                break;
            case 2:
                support::Press(Qt::Key_Escape)(box);
                break;
            default:
                support::CloseBox()(box);
                break;
            }
        });
    }
    void cleanupTestCase()
    {
        platform::MessageBox::SetResponder(nullptr);
        qInstallMessageHandler(test_log);
    }

    void windowFollowsTheModelOnRandomWalks()
    {
        const unsigned first_seed = qEnvironmentVariableIsSet("FATTORITA_WALK_SEED")
            ? qEnvironmentVariable("FATTORITA_WALK_SEED").toUInt()
            : static_cast<unsigned>(
                std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
        const int steps = qEnvironmentVariableIsSet("FATTORITA_WALK_STEPS")
            ? qEnvironmentVariableIntValue("FATTORITA_WALK_STEPS")
            : 1500;
        int walked = 0;
        tally = {};
        for (unsigned seed = first_seed; seed < first_seed + 4; ++seed) {
            std::mt19937 random(seed);
            std::vector<Action> actions;
            for (int i = 0; i < steps; ++i)
                actions.push_back(RandomAction(random));
            const auto [step, difference] = Play(actions);
            if (step >= 0) {
                actions.resize(static_cast<std::size_t>(step) + 1);
                const auto [shortest, shown] = Shrink(actions, difference);
                QStringList steps_shown;
                for (const Action &action : shortest)
                    steps_shown << u"  "_s + action.Describe();
                QFAIL(qPrintable(
                    u"seed %1, step %2: %3\n"
                    u"shortest sequence that shows it (%4 steps), ending in %5:\n%6"_s.arg(seed)
                        .arg(step)
                        .arg(difference)
                        .arg(shortest.size())
                        .arg(shown)
                        .arg(steps_shown.join(u'\n'))));
            }
            walked += steps;
        }
        const Tally &seen = tally;
        std::printf("random walks: %d steps from seeds %u to %u, no mismatch; %d runs said SI, %d "
                    "NO, %d showed an "
                    "Error box; %d exits answered, %d secondary windows opened\n",
            walked, first_seed, first_seed + 3, seen.divisible, seen.not_divisible, seen.errors,
            seen.confirmations, seen.secondary);
    }
};

FATTORITA_GUI_TEST_MAIN(ModelWalkTest)
#include "model_walk_test.moc"
