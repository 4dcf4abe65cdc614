#include "ui/unit1.h"

#include "ui_unit1.h"  // generated from unit1.ui

#include "platform/hints.h"
#include "platform/look.h"
#include "platform/message_boxes.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "widgets/accessibility.h"
#include "widgets/announcement.h"
#include "widgets/controls.h"
#include "widgets/listing_view.h"
#include "widgets/number_field.h"

#include <QEvent>
#include <QLayout>
#include <QPalette>

#include <initializer_list>

namespace {

std::unique_ptr<Ui::TForm1> LoadLayout(TForm1 *form)
{
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(form);
    platform::KeepClassicLook(*form);
    return ui;
}

void PaintTextBlack(QWidget &control)
{
    QPalette palette = control.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    control.setPalette(palette);
}

template <class Handler> void Connect(QAction *action, TForm1 *form, Handler handler)
{
    QObject::connect(action, &QAction::triggered, form, handler);
}

}  // namespace

TForm1::TForm1(std::function<void()> end_at_once)
    : ui(LoadLayout(this)),
      end_at_once_(std::move(end_at_once)),
      listing_(*ui->Memo1),
      announcement_(new widgets::Announcement(ui->GroupBox1))
{
    // Client area of a fixed size; the menu bar lies outside it.
    ui->centralwidget->setFixedSize(469, 284);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    using Controls = std::initializer_list<QWidget *>;
    for (QWidget *control : Controls{ui->Label1, ui->Label2, ui->Label3, ui->Memo1})
        PaintTextBlack(*control);

    // Hints: off for the window, on for each control that has one.
    platform::SetShowHint(*this, false);
    for (QWidget *control : Controls{
             ui->SpeedButton1, ui->Edit1, ui->ComboBox1, ui->GroupBox1, ui->Label3, ui->BitBtn2})
        platform::SetShowHint(*control, true);

    // The listing keeps the fixed-pitch face at its own width.
    QFont listing_font = ui->Memo1->font();
    listing_font.setStretch(QFont::Unstretched);
    listing_font.setLetterSpacing(QFont::PercentageSpacing, 100);
    ui->Memo1->setFont(listing_font);

    widgets::MakeFreeTextCombo(*ui->ComboBox1);
    widgets::NameFieldAfterBox(*ui->ComboBox1);
    ResetDivisor();

    // One pop-up menu for the window and all its controls.
    for (QWidget *control : Controls{ui->Edit1, ui->ComboBox1, ui->Memo1})
        control->setContextMenuPolicy(Qt::NoContextMenu);
    ui->ComboBox1->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    platform::MarkSeparators(*this);
    ui->PopupMenu1->setDefaultAction(ui->Esegui2);
    SetPopupMenu(ui->PopupMenu1);
    FollowMenuBarKeys();
    SetDefaultButton(ui->BitBtn1);

    ShowResult(ui->Label3->text(), ui->Label3->isEnabled(), {platform::Hint(*ui->Label3)});

    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    Connect(ui->Esegui1, this, &TForm1::BitBtn1Click);
    Connect(ui->Esegui2, this, &TForm1::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    Connect(ui->Refresh1, this, &TForm1::BitBtn2Click);
    Connect(ui->Refresh2, this, &TForm1::BitBtn2Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    Connect(ui->Esci1, this, &TForm1::SpeedButton1Click);
    Connect(ui->Uscita1, this, &TForm1::SpeedButton1Click);
    Connect(ui->Testo1, this, &TForm1::Testo1Click);
    Connect(ui->About1, this, &TForm1::About1Click);
    Connect(ui->About2, this, &TForm1::About1Click);
    widgets::OnChange(*ui->Edit1, *this, [this] { Edit1Change(); });
    // A paste either arrives whole or the user is told it did not.
    connect(ui->Edit1, &widgets::NumberField::pasteLost, this, [this] {
        platform::ErrorBox(
            QStringLiteral("Impossibile incollare: il testo degli appunti non è arrivato."),
            [this] { ui->Edit1->setFocus(Qt::OtherFocusReason); });
    });
    widgets::OnChange(*ui->ComboBox1, *this, [this] { Edit1Change(); });
    ui->BitBtn1->installEventFilter(this);
}

TForm1::~TForm1() = default;

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->BitBtn1 && event->type() == QEvent::MouseMove)
        BitBtn1MouseMove();
    return platform::Form::eventFilter(watched, event);
}

void TForm1::FormCreate() { evaluation_.ResetPeriod(); }

void TForm1::ShowResult(const QString &caption, bool enabled, const QStringList &hint)
{
    ui->Label3->setText(caption);
    ui->Label3->adjustSize();
    ui->Label3->setEnabled(enabled);
    platform::SetHint(*ui->Label3, hint);
    platform::SetHint(*ui->GroupBox1, hint);
    // A screen reader reads the frame as its caption and the verdict, and the
    // label (what a review of the window meets; a group's title is not met)
    // as the caption, the verdict and its sentence, as the hint reads it.
    const QString verdict = ui->GroupBox1->title().trimmed() + u' ' + caption;
    const QString sentence = platform::HintAsRead(*ui->GroupBox1);
    if (ui->GroupBox1->accessibleName() != verdict)
        ui->GroupBox1->setAccessibleName(verdict);
    if (const QString whole = verdict + QStringLiteral(", ") + sentence;
        ui->Label3->accessibleName() != whole)
        ui->Label3->setAccessibleName(whole);
    // A verdict is told as it appears, with its sentence; "X" is no result.
    if (enabled)
        announcement_->announce(caption, sentence);
    else
        announcement_->withdraw();
}

void TForm1::Edit1Change()
{
    run_hint_current_ = false;
    ShowResult(QStringLiteral("X"), false, {kNotEvaluated});
    ui->Memo1->clear();
}

// The divisor box as the window starts: "2", and no item of its list current,
// so that the arrow keys go from the top of the list, not from an item picked
// before.
void TForm1::ResetDivisor()
{
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox1->setEditText(QStringLiteral("2"));
}

void TForm1::BitBtn2Click()
{
    ui->Edit1->setText(QString());  // raises the change event when it held text
    ResetDivisor();                 // raises none
    run_hint_current_ = false;
    ShowResult(QStringLiteral("X"), false, {kNotEvaluated});
    widgets::FocusByProgram(*ui->Edit1);
    ui->Memo1->clear();
    evaluation_.ResetPeriod();
}

void TForm1::BitBtn1Click()
{
    const QString &number = ui->Edit1->text();
    const QString divisor = ui->ComboBox1->currentText();
    // The run reads the number where it lies, and the sentence holds it
    // among its parts: a number of millions of digits is never copied.
    const fattorita::Decision decision = [&] {
        const QByteArray divisor_text = divisor.toUtf8();
        try {
            return evaluation_.Decide(std::u16string_view(QStringView(number).utf16(),
                                          static_cast<std::size_t>(number.size())),
                std::string_view(
                    divisor_text.data(), static_cast<std::size_t>(divisor_text.size())),
                listing_);
        } catch (...) {
            // A run that fails (out of memory) lets go of the listing it was
            // filling; the box that says why is the application's.
            listing_.Clear();
            throw;
        }
    }();
    listing_.Show();

    if (const auto *error = std::get_if<fattorita::InputError>(&decision)) {
        // As the edit boxes of the classic toolkits do, the input to correct
        // comes back with its whole text selected, so typing replaces it.
        QWidget *input = error->focus == fattorita::Input::Divisor
            ? static_cast<QWidget *>(ui->ComboBox1)
            : static_cast<QWidget *>(ui->Edit1);
        platform::ErrorBox(
            QString::fromUtf8(error->message.data(), static_cast<qsizetype>(error->message.size())),
            [input] { widgets::FocusByProgram(*input); });
        return;
    }
    const bool divisible = std::get<bool>(decision);
    const std::string_view middle_text = fattorita::VerdictMiddle(divisible);
    const QString middle
        = QString::fromUtf8(middle_text.data(), static_cast<qsizetype>(middle_text.size()));
    ShowResult(
        QString::fromLatin1(fattorita::VerdictText(divisible)), true, {number, middle, divisor});
}

void TForm1::BitBtn1MouseMove()
{
    if (run_hint_current_)
        return;
    run_hint_current_ = true;
    const QString divisor = ui->ComboBox1->currentText();
    const QString &number = ui->Edit1->text();
    if (divisor.isEmpty() || number.isEmpty()) {
        platform::SetShowHint(*ui->BitBtn1, false);
        return;
    }
    platform::SetHint(*ui->BitBtn1,
        {QStringLiteral("Verifica che "), number, QStringLiteral(" sia divisibile per "), divisor});
    platform::SetShowHint(*ui->BitBtn1, true);
}

void TForm1::SpeedButton1Click()
{
    platform::ConfirmationBox(
        QStringLiteral("Vuoi veramente uscire?"), [this](platform::Answer answer) {
            if (answer == platform::Answer::Yes)
                end_at_once_();
        });
}

void TForm1::ShowsWindows(TAboutBox &about, TForm3 &problem)
{
    about_ = &about;
    problem_ = &problem;
}

void TForm1::About1Click() { about_->ShowOverOwner(); }

void TForm1::Testo1Click() { problem_->ShowOverOwner(); }
