/*
 * Shows the about window: program and database versions, the maker, and the change log. The
 * constructor builds the widgets once, while showEvent fills in the texts that depend on the
 * application and the database each time the window is shown. The change log is read only when its
 * tab is chosen. FormKeyDown closes the window on Escape and feeds Ctrl+letter presses to FKey,
 * which decides whether a hidden line of thanks appears on the maker's tab.
 */
#include "om.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Has no where clause, as it expects the settings table to hold a single row. MakerUrl is its only
// reader and checks the connection first.
const TStatement kMakerUrl{{.Name = "TOmForm.ProdusentUrl", .SQL = "select In_ProdusentUrl from Innstillinger"}};

} // namespace

TOmForm::TOmForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("OmForm"));
    setWindowTitle(QStringLiteral("Om Ostrel"));
    auto* layout = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain);

    tsProgram = new QWidget(pcMain);
    tsProgram->setObjectName(QStringLiteral("tsProgram"));
    auto* program = new QVBoxLayout(tsProgram);
    lblProgram = new QLabel(tsProgram);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    QFont big = lblProgram->font();
    // Scales from the label's own font, so the heading follows the user's font size: 10 points
    // become 25.
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    lblProgram->setFont(big);
    lblCopyright = new QLabel(QStringLiteral("Copyright © 1997-%1 Kalvani AS").arg(QDate::currentDate().year()), tsProgram);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblVersjon = new QLabel(tsProgram);
    lblVersjon->setObjectName(QStringLiteral("lblVersjon"));
    lblDbVersjon = new QLabel(tsProgram);
    lblDbVersjon->setObjectName(QStringLiteral("lblDbVersjon"));
    btnBesok = new QPushButton(tsProgram);
    btnBesok->setObjectName(QStringLiteral("btnBesok"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblProgram, lblCopyright, lblVersjon, lblDbVersjon, btnBesok})
        program->addWidget(w);
    program->addStretch();

    tsProdusent = new QWidget(pcMain);
    tsProdusent->setObjectName(QStringLiteral("tsProdusent"));
    auto* maker = new QVBoxLayout(tsProdusent);
    maker->addWidget(new QLabel(QStringLiteral("Utviklet av: Kalvani AS"), tsProdusent));
    imgSkjult = new QLabel(QStringLiteral("Takk til alle som har laget Ostrel!"), tsProdusent);
    imgSkjult->setObjectName(QStringLiteral("imgSkjult"));
    // Stays hidden until FormKeyDown shows it.
    imgSkjult->hide();
    maker->addWidget(imgSkjult);
    maker->addStretch();

    tsEndringshistorikk = new QWidget(pcMain);
    tsEndringshistorikk->setObjectName(QStringLiteral("tsEndringshistorikk"));
    auto* history = new QVBoxLayout(tsEndringshistorikk);
    memEndringer = new QPlainTextEdit(tsEndringshistorikk);
    memEndringer->setObjectName(QStringLiteral("memEndringer"));
    memEndringer->setReadOnly(true);
    btnAapneEndringer = new QPushButton(QStringLiteral("&Åpne endringshistorikken"), tsEndringshistorikk);
    btnAapneEndringer->setObjectName(QStringLiteral("btnAapneEndringer"));
    history->addWidget(memEndringer);
    history->addWidget(btnAapneEndringer, 0, Qt::AlignLeft);

    pcMain->addTab(tsProgram, QStringLiteral("&Program"));
    pcMain->addTab(tsProdusent, QStringLiteral("P&rodusent"));
    pcMain->addTab(tsEndringshistorikk, QStringLiteral("Endringshistorikk"));
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    layout->addWidget(btnLukk, 0, Qt::AlignRight);

    connect(btnLukk, &QPushButton::clicked, this, [this] {
        SetModalResult(TModalResult::mrOk);
        close();
    });
    // Connected after the tabs are added, because the first addTab changes the current tab and
    // would otherwise run this handler during construction.
    connect(pcMain, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                // The empty text serves as the "not loaded yet" mark, so a log that has been read
                // is not read again when the user returns to the tab.
                if (pcMain->currentWidget() == tsEndringshistorikk && memEndringer->toPlainText().isEmpty()) {
                    try {
                        memEndringer->setPlainText(GetChangeLog().join(QLatin1Char('\n')));
                    } catch (const Exception&) {
                        // This text fills the field too, so after a failure the log is not tried
                        // again while the form lives. Catching the exception here keeps a missing
                        // log from becoming an error message on a mere change of tab.
                        memEndringer->setPlainText(QStringLiteral("Programmet har ingen endringshistorikk."));
                    }
                }
            }));
    connect(btnAapneEndringer, &QPushButton::clicked, this, ostrel::ui::Guarded([] { ShowChangeLog(); }));
    connect(btnBesok, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // The address is read again at the click instead of being taken from the button's
                // text, so it may have become empty since the window was shown; the exception
                // covers that case.
                const QString url = MakerUrl();
                if (url.isEmpty())
                    throw Exception(QStringLiteral("Produsentens nettadresse er ikke satt i innstillingene."));
                QDesktopServices::openUrl(QUrl(url));
            }));
    resize(460, 340);
}

QString TOmForm::MakerUrl() const
{
    // Without a data module or a connection the answer is empty and no query is run, so the window
    // can also be shown before login. Callers treat empty as "no address".
    if (!dmDataModul || !dmDataModul->Connected())
        return {};
    return kMakerUrl.Value()
        .toString()
        .trimmed();
}

void TOmForm::showEvent(QShowEvent* event)
{
    // These texts are set at each show and not in the constructor, so a form that is kept and
    // shown again picks up a database connected in the meantime.
    TfrmGenericForm::showEvent(event);
    lblProgram->setText(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Ostrel")
                                                                      : QCoreApplication::applicationName());
    lblVersjon->setText(QStringLiteral("Versjon: ") + QCoreApplication::applicationVersion());
    QString dbVersion;
    // The order of the tests matters: the data module may be null, and the field is read only from
    // an open dataset with a row. Otherwise the label shows "Databaseversjon" with no number.
    if (dmDataModul && dmDataModul->Innstillinger->Active() && !dmDataModul->Innstillinger->IsEmpty())
        dbVersion = dmDataModul->Innstillinger->FieldByName(QStringLiteral("In_DbVersjon"))->AsString();
    lblDbVersjon->setText(QStringLiteral("Databaseversjon %1").arg(dbVersion));
    const QString url = MakerUrl();
    btnBesok->setText(QStringLiteral("Besøk oss på ") + url);
    // With no address the button is hidden, so its text without an address is never seen.
    btnBesok->setVisible(!url.isEmpty());
}

bool TOmForm::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape counts as cancel, while the close button gives mrOk.
        SetModalResult(TModalResult::mrCancel);
        close();
        return true;
    }
    // Qt numbers Key_A to Key_Z consecutively, so the range test finds the letters. Every such
    // press with Ctrl held is reported as handled and does not reach the base class.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        // The key code gives a capital letter whatever the state of Shift: for Ctrl+C, Key_C -
        // Key_A is 2, and 'A' + 2 is 'C'.
        const QChar letter(char16_t(u'A' + (event->key() - Qt::Key_A)));
        // Feed gets one letter at a time and says when the thanks are due. Any further Ctrl+letter
        // for which it answers false hides them again; keys without Ctrl change nothing here.
        if (FKey.Feed(letter)) {
            pcMain->setCurrentWidget(tsProdusent);
            imgSkjult->show();
        } else {
            imgSkjult->hide();
        }
        return true;
    }
    return TfrmGenericForm::FormKeyDown(event);
}
