// The main window and the secondary windows as assistive technology reads
// them: names, descriptions, roles and states, the verdict as it is read
// after a run, and windows that stay readable under a dark desktop palette.

#include "tests/gui/support.h"

#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "widgets/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using support::Find;
using support::Main;

QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the static texts below a window, in the order a screen reader meets them.
QStringList TextsInOrder(QAccessibleInterface *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty())
            texts << child->text(QAccessible::Name);
        texts << TextsInOrder(child);
    }
    return texts;
}

enum class Stage { StartUp, AfterARun, AfterRefresh };

// The most common colour of a picture: the ground its texts stand on.
QColor Ground(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    return QColor(most);
}

int DarkestGrey(const QImage &picture)
{
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

}  // namespace

Q_DECLARE_METATYPE(Stage)

class AccessibilityTest : public support::WindowTest {
    Q_OBJECT

private slots:
    void controlsReadAsTheirCaptionsAndHints_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("enabled");

        const auto rows = [](const char *stage_name, Stage stage, const QString &verdict,
                              bool evaluated, const QString &sentence, const QString &number,
                              const QString &divisor) {
            const auto row = [&](const char *control, QAccessible::Role role, const QString &name,
                                 const QString &description, const QString &value, bool enabled) {
                QTest::addRow("%s, %s", stage_name, control)
                    << stage << QString::fromUtf8(control) << int(role) << name << description
                    << value << enabled;
            };
            row("Edit1", QAccessible::EditableText, u"Inserire un numero:"_s,
                u"il numero da controllare"_s, number, true);
            row("ComboBox1", QAccessible::ComboBox, u"Divisibie per:"_s, u"il divisore"_s, divisor,
                true);
            row("Memo1", QAccessible::EditableText, u"Congruenze:"_s, QString(), QString(), true);
            row("GroupBox1", QAccessible::Grouping, u"E' Divisibile? "_s + verdict, sentence,
                QString(), true);
            // The label, which a review of the window reads, holds it all.
            row("Label3", QAccessible::StaticText,
                u"E' Divisibile? "_s + verdict + u", "_s + sentence, sentence, QString(),
                evaluated);
        };
        rows("start-up", Stage::StartUp, u"X"_s, false, kNotEvaluated, QString(), u"2"_s);
        rows("after a run", Stage::AfterARun, u"SI"_s, true, u"1001 è divisibile per 7"_s,
            u"1001"_s, u"7"_s);
        rows("after Refresh", Stage::AfterRefresh, u"X"_s, false, kNotEvaluated, QString(), u"2"_s);
    }
    void controlsReadAsTheirCaptionsAndHints()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, value);
        QFETCH(bool, enabled);
        if (stage != Stage::StartUp)
            support::Evaluate(u"1001"_s, u"7"_s);
        if (stage == Stage::AfterRefresh)
            QTest::mouseClick(Main().BitBtn2, Qt::LeftButton);

        QAccessibleInterface *read = Accessible(Form1->findChild<QWidget *>(control));
        QVERIFY(read);
        QCOMPARE(int(read->role()), role);
        QCOMPARE(read->text(QAccessible::Name), name);
        QCOMPARE(read->text(QAccessible::Description), description);
        if (!value.isNull())
            QCOMPARE(read->text(QAccessible::Value), value);
        QCOMPARE(!read->state().disabled, enabled);
        if (control == u"Memo1")
            QVERIFY(read->state().readOnly);
        if (control == u"ComboBox1") {
            QVERIFY(read->state().editable);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // What newer screen readers take as an editable combo box's value.
            auto *attributes = static_cast<QAccessibleAttributesInterface *>(
                read->interface_cast(QAccessible::AttributesInterface));
            QVERIFY(attributes);
            using Pairs = QHash<QString, QString>;
            const Pairs pairs
                = attributes->attributeValue(QAccessible::Attribute::Custom).value<Pairs>();
            QCOMPARE(pairs, Pairs({{u"valuetext"_s, value}}));
#endif
        }
    }

    // What is read after a run is in the table above; the announcement itself
    // (the change events) is heard on the accessibility bus by the end-to-end
    // screen-reader test, since Qt sends change events only while an
    // assistive technology listens, and no public call can pretend one does.
    void verdictLeavesTheFocusWhereItWas()
    {
        Main().Edit1->setText(u"1001"_s);
        Main().ComboBox1->setEditText(u"7"_s);
        Main().ComboBox1->setFocus();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(Main().Label3->text(), u"SI"_s);
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    // Entering the divisor box selects its text, as Qt's boxes do. A screen
    // reader hears of the box with its value as it enters; told of that
    // selection as well, it would read the value twice (and "unselected" on
    // leaving). A selection the user makes is told.
    void divisorSelectionMadeOnEnteringIsNotTold_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Tab") << u"Tab"_s;
        QTest::newRow("Shift+Tab") << u"Shift+Tab"_s;
        QTest::newRow("the program's focus") << u"program"_s;
    }
    void divisorSelectionMadeOnEnteringIsNotTold()
    {
        QFETCH(QString, way);
        QLineEdit *field = Main().ComboBox1->lineEdit();
        Main().ComboBox1->setEditText(u"2147483647"_s);
        if (way == u"Tab") {
            Main().Edit1->setFocus();
            QTest::keyClick(Main().Edit1, Qt::Key_Tab);
        } else if (way == u"Shift+Tab") {
            Main().BitBtn1->setFocus();
            QTest::keyClick(Main().BitBtn1, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            widgets::FocusByProgram(*Main().ComboBox1);
        }
        QCOMPARE(QApplication::focusWidget(), Main().ComboBox1);
        QCOMPARE(field->selectedText(), u"2147483647"_s);
        QAccessibleTextInterface *read = Accessible(field)->textInterface();
        QCOMPARE(read->selectionCount(), 0);
        QTest::keyClick(Main().ComboBox1, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(read->selectionCount(), 1);
        int start = -1, end = -1;
        read->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 9));
        // Chosen again by the user, the whole text is told too.
        QTest::keyClick(Main().ComboBox1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(read->selectionCount(), 1);
    }

    void secondaryWindowsReadAsDialogs_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("button");
        // The About box's texts are short: a screen reader that skips short
        // loose texts gets them whole, in order, from the description.
        QTest::newRow("About")
            << u"AboutBox"_s << u"About"_s
            << QStringList{"Fattorità", "Versione 1.0", "Anno   1996/97",
                   "Scritto dagli autori di Fattorità"}
            << u"Fattorità, Versione 1.0, Anno 1996/97, Scritto dagli autori di Fattorità"_s
            << u"OKButton"_s;
        QTest::newRow("problem text")
            << u"Form3"_s << u"Testo del Problema"_s
            << QStringList{"Si costruisca un programma che calcoli la fattorità di un numero "
                           "(grande, dato come "
                           "stringa) per un numero primo k. Per far questo:",
                   "- verificare che il divisore sia primo. (teorema di Wilson)",
                   "- determinare i resti delle successive potenza di 10*k; se 10==a1 mod k, "
                   "10\u00b2=100 mod "
                   "k==a2 mod k ...",
                   "- se n=bn*bn-1*..b1*b0 è la scrittura posizionale di n risulta "
                   "n==b0+b1*a1+..+bn*an mod k ed n "
                   "è divisbile per k se n==0 mod k.",
                   "Nota: \"==\" si legga \"è congruo a\""}
            << QString() << u"Button1"_s;
    }
    void secondaryWindowsReadAsDialogs()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(QString, description);
        QFETCH(QString, button);
        QWidget *dialog = window == u"AboutBox" ? static_cast<QWidget *>(AboutBox)
                                                : static_cast<QWidget *>(Form3);
        QAccessibleInterface *read = Accessible(dialog);
        QCOMPARE(read->role(), QAccessible::Dialog);
        QCOMPARE(read->text(QAccessible::Name), title);
        QCOMPARE(TextsInOrder(read), texts);
        QCOMPARE(read->text(QAccessible::Description), description);
        // What the description says is not read again as loose texts.
        if (!description.isEmpty())
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    QVERIFY2(!Accessible(label)->relations().isEmpty(), qPrintable(label->text()));
        QAccessibleInterface *ok = Accessible(dialog->findChild<QWidget *>(button));
        QCOMPARE(ok->role(), QAccessible::Button);
        QCOMPARE(ok->text(QAccessible::Name), u"OK"_s);
    }

    // Under a dark desktop (GTK's theme in dark, qt6ct's darker colours) every
    // window of the program keeps the one light look: the forms, the message
    // boxes, the menus, the pop-up menu, the hints and the divisor's list.
    // Run once more under GTK's dark theme itself, where the desktop's colours
    // come from the theme rather than from this test.
    void everyWindowStaysLightUnderADarkDesktop()
    {
        const QPalette desktop = QApplication::palette();
        const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
        if (qEnvironmentVariableIsSet("FATTORITA_DARK_DESKTOP")) {
            QVERIFY2(qGray(desktop.color(QPalette::Window).rgb()) < 100,
                "the desktop's theme is not dark");
        } else {
            QPalette dark(QColor(40, 40, 40), QColor(30, 30, 30));
            dark.setColor(QPalette::WindowText, Qt::white);
            dark.setColor(QPalette::Text, Qt::white);
            dark.setColor(QPalette::Base, QColor(20, 20, 20));
            QApplication::setPalette(dark);
        }
        support::DestroyWindows();
        support::CreateWindows();

        QStringList dark_ones;
        const auto look = [&dark_ones](QWidget *window, const QString &what) {
            const QImage drawn = window->grab().toImage();
            if (qGray(Ground(drawn).rgb()) <= 200
                || DarkestGrey(drawn) >= 80)  // dark text on a light ground
                dark_ones << what;
        };
        Form1->About1Click();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        for (QWidget *caption : std::initializer_list<QWidget *>{Main().Label1, Main().Label2,
                 Main().Label4, Main().GroupBox1, Find<QLabel>(AboutBox, "ProductName"),
                 Find<QLabel>(Form3, "Label2")})
            look(caption, caption->objectName());
        AboutBox->HideReturningToOwner();
        if (qGray(Ground(Main().Memo1->viewport()->grab().toImage()).rgb()) <= 200)
            dark_ones << u"the listing"_s;

        {
            support::BoxAnswers answers([&look](QMessageBox &box) {
                look(&box, box.windowTitle());
                support::Press(Qt::Key_Escape)(box);
            });
            support::Evaluate(QString(), u"2"_s);                    // the Error box
            QTest::mouseClick(Main().SpeedButton1, Qt::LeftButton);  // the Confirm box
            QCOMPARE(answers.seen.size(), 2);
        }
        for (QMenu *menu : {Main().PopupMenu1, Main().File1}) {
            menu->popup(Form1->mapToGlobal(QPoint(20, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            look(menu, menu->objectName());
            menu->hide();
        }
        QVERIFY(!support::ShownHint(Main().SpeedButton1).isEmpty());
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible())
                look(window, u"the hint"_s);
        Main().ComboBox1->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(Main().ComboBox1->view()));
        look(Main().ComboBox1->view()->viewport(), u"the divisor's list"_s);
        Main().ComboBox1->hidePopup();
        QCOMPARE(dark_ones.join(u", "), QString());
    }
};

FATTORITA_GUI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
