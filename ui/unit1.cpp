#include "ui/unit1.h"

#include "ui_unit1.h"  // generated from unit1.ui

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/hints.h"
#include "platform/message_boxes.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/window_references.h"

#include <QEvent>
#include <QLayout>
#include <QPalette>

#include <initializer_list>

void MemoListing::Clear()
{
    lines_.clear();
    memo_.clear();
}

void MemoListing::Append(std::string_view line)
{
    if (!lines_.empty())
        lines_ += '\n';
    lines_ += line;
}

void MemoListing::Show()
{
    if (!lines_.empty())
        memo_.setPlainText(QString::fromUtf8(lines_.data(), static_cast<qsizetype>(lines_.size())));
    std::string().swap(lines_);
}

namespace {

std::unique_ptr<Ui::TForm1> LoadLayout(TForm1 *form)
{
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(form);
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

TForm1::TForm1(QWidget *parent) : platform::Form(parent), ui(LoadLayout(this)), listing_(*ui->Memo1)
{
    // Client area of a fixed size; the menu bar lies outside it.
    ui->centralwidget->setFixedSize(469, 284);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    using Controls = std::initializer_list<QWidget *>;
    for (QWidget *control : Controls{ui->Label1, ui->Label2, ui->Label3, ui->Memo1})
        PaintTextBlack(*control);

    // Hints: off for the window, on for each control that has one.
    platform::SetShowHint(*this, false);
    for (QWidget *control :
        Controls{ui->SpeedButton1, ui->Edit1, ui->ComboBox1, ui->GroupBox1, ui->Label3, ui->BitBtn2})
        platform::SetShowHint(*control, true);

    // The listing keeps the fixed-pitch face at its own width.
    QFont listing_font = ui->Memo1->font();
    listing_font.setStretch(QFont::Unstretched);
    ui->Memo1->setFont(listing_font);

    platform::MakeFreeTextCombo(*ui->ComboBox1);
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox1->setEditText(QStringLiteral("2"));
    platform::SelectAllOnFocus(*ui->Edit1);

    // One pop-up menu for the window and all its controls.
    for (QWidget *control : Controls{ui->Edit1, ui->ComboBox1, ui->Memo1})
        control->setContextMenuPolicy(Qt::NoContextMenu);
    ui->ComboBox1->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    platform::MarkSeparators(*this);
    ui->PopupMenu1->setDefaultAction(ui->Esegui2);
    SetPopupMenu(ui->PopupMenu1);
    SetDefaultButton(ui->BitBtn1);

    ShowResult(ui->Label3->text(), ui->Label3->isEnabled(), platform::Hint(*ui->Label3));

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
    platform::OnChange(*ui->Edit1, *this, [this] { Edit1Change(); });
    platform::OnChange(*ui->ComboBox1, *this, [this] { Edit1Change(); });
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

void TForm1::ShowResult(const QString &caption, bool enabled, const QString &hint)
{
    ui->Label3->setText(caption);
    ui->Label3->adjustSize();
    ui->Label3->setEnabled(enabled);
    // A screen reader reads the frame as its caption and the verdict.
    if (const QString name = ui->GroupBox1->title().trimmed() + u' ' + caption; ui->GroupBox1->accessibleName() != name)
        ui->GroupBox1->setAccessibleName(name);
    platform::SetHint(*ui->Label3, hint);
    platform::SetHint(*ui->GroupBox1, platform::Hint(*ui->Label3));
}

void TForm1::Edit1Change()
{
    ShowResult(QStringLiteral("X"), false, kNotEvaluated);
    ui->Memo1->clear();
}

void TForm1::BitBtn2Click()
{
    ui->Edit1->setText(QString());                    // raises the change event when it held text
    ui->ComboBox1->setEditText(QStringLiteral("2"));  // raises none
    ShowResult(QStringLiteral("X"), false, kNotEvaluated);
    platform::FocusByProgram(*ui->Edit1);
    ui->Memo1->clear();
    evaluation_.ResetPeriod();
}

void TForm1::BitBtn1Click()
{
    const QByteArray number = ui->Edit1->text().toUtf8();
    const QByteArray divisor = ui->ComboBox1->currentText().toUtf8();
    const fattorita::Outcome outcome
        = evaluation_.Run(std::string_view(number.data(), static_cast<std::size_t>(number.size())),
            std::string_view(divisor.data(), static_cast<std::size_t>(divisor.size())), listing_);
    listing_.Show();

    if (const auto *error = std::get_if<fattorita::InputError>(&outcome)) {
        platform::ErrorBox(QString::fromUtf8(error->message.data(), static_cast<qsizetype>(error->message.size())));
        // As the edit boxes of the classic toolkits do, the input to correct
        // comes back with its whole text selected, so typing replaces it.
        QWidget *input = error->focus == fattorita::Input::Divisor ? static_cast<QWidget *>(ui->ComboBox1)
                                                                   : static_cast<QWidget *>(ui->Edit1);
        platform::FocusByProgram(*input);
        return;
    }
    const auto &verdict = std::get<fattorita::Verdict>(outcome);
    ShowResult(QString::fromUtf8(verdict.text().data(), static_cast<qsizetype>(verdict.text().size())), true,
        QString::fromStdString(verdict.sentence));
}

void TForm1::BitBtn1MouseMove()
{
    const QString divisor = ui->ComboBox1->currentText();
    const QString number = ui->Edit1->text();
    if (divisor.isEmpty() || number.isEmpty()) {
        platform::SetShowHint(*ui->BitBtn1, false);
        return;
    }
    platform::SetHint(
        *ui->BitBtn1, QStringLiteral("Verifica che ") + number + QStringLiteral(" sia divisibile per ") + divisor);
    platform::SetShowHint(*ui->BitBtn1, true);
}

void TForm1::SpeedButton1Click()
{
    if (platform::ConfirmationBox(QStringLiteral("Vuoi veramente uscire?")) == platform::Answer::Yes)
        platform::Application::Instance().Terminate();
}

void TForm1::About1Click() { AboutBox->ShowOver(*Form1); }

void TForm1::Testo1Click() { Form3->ShowOver(*Form1); }
