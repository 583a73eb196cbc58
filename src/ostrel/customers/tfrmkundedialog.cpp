/*
 * Builds the customer selection form, fills its two grids on demand and sends a text message to
 * the selected customers. The period buttons only set the two date fields; customers are queried
 * when Oppfrisk closes qryKunder, binds dates, article filter and ticked groups, and opens it
 * again. A change of the article filter refreshes the article list alone, through OppdaterVarer.
 * Selection, message text and dataset resets all lead to UpdateSendButton. SendSMS works on the
 * result last opened, so criteria edited afterwards do not change who gets the message until the
 * next refresh.
 */
#include "tfrmkundedialog.h"

#include "kundegridhelpers.h"
#include "tfrmkundedialogrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/tfrmnysms.h"
#include "core/ui/varefiltercontrol.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

using ostrel::customers::TKjoepsperiode;
using ostrel::ui::Guarded;

namespace {

const TStatement kKundegrupper{{.Name = "TfrmKundeDialog.Kundegrupper", .SQL = "select Kg_ID, Kg_Navn from Kundegruppe order by Kg_Navn"}};

} // namespace

TfrmKundeDialog::TfrmKundeDialog()
{
    setObjectName(QStringLiteral("frmKundeDialog"));
    setWindowTitle(QStringLiteral("Kundedialog"));
    // The two reads by index below rely on the order of these declarations. In qryKunder the left
    // joins keep customers whose postcode or country has no match, and Poststed is joined on both
    // postcode and country because the same code can exist in more than one country.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryVarer",
          .SQL = "select v.Va_ID, v.Va_Navn from dbo.VareFilterUtvalg(:Filter) u join Vare v on v.Va_ID = u.Va_Id order by v.Va_ID"},
         // Customers with an order in the period holding a line of the filter's articles (any
         // article when the filter is empty), members of a ticked group and of no group ticked
         // under "Ikke medlem av:".
         {.Name = "qryKunder",
          .SQL = "select k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID, p.Po_Navn, la.La_Navn, k.Ku_Epost, k.Ku_Mobil\n"
                 "from Kunde k\n"
                 "left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID\n"
                 "left join Land la on la.La_ID = k.Ku_La_ID\n"
                 "where k.Ku_Type <> 0\n"
                 "  and exists (select 1 from Ordre o join Ordrelinje l on l.Ol_Or_ID = o.Or_ID\n"
                 "               where o.Or_Ku_ID = k.Ku_ID and o.Or_Dato between :Fra and :Til\n"
                 "                 and (:Filter::text is null or l.Ol_Va_ID in (select u.Va_Id from dbo.VareFilterUtvalg(:Filter) u)))\n"
                 "  and (cardinality(:Med::int[]) = 0 or exists (select 1 from KundeKundeGruppe g\n"
                 "                                             where g.Kk_Ku_ID = k.Ku_ID and g.Kk_Kg_Id = any(:Med::int[])))\n"
                 "  and not exists (select 1 from KundeKundeGruppe g where g.Kk_Ku_ID = k.Ku_ID and g.Kk_Kg_Id = any(:IkkeMed::int[]))\n"
                 "order by k.Ku_ID"}});
    qryVarer = sets[0];
    qryKunder = sets[1];

    auto* utvalg = new QGroupBox(QStringLiteral("Utvalg"), this);
    utvalg->setObjectName(QStringLiteral("gbUtvalg"));
    auto* utvalgLayout = new QHBoxLayout(utvalg);
    auto* kjoept = new QGroupBox(QStringLiteral("Kunder som har kjøpt"), utvalg);
    auto* kjoeptLayout = new QVBoxLayout(kjoept);
    auto* periode = new QGroupBox(QStringLiteral("Kjøpsperiode"), kjoept);
    auto* periodeLayout = new QHBoxLayout(periode);
    // Both dates start as today, so a refresh before any period button is pressed covers today's
    // orders only.
    const auto date = [periode](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), periode);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    deFra = date("deFra");
    deTil = date("deTil");
    periodeLayout->addWidget(new QLabel(QStringLiteral("Fra og med ordredato:"), periode));
    periodeLayout->addWidget(deFra);
    periodeLayout->addWidget(new QLabel(QStringLiteral("Til og med ordredato:"), periode));
    periodeLayout->addWidget(deTil);
    const auto button = [this](QWidget* parent, QBoxLayout* layout, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        layout->addWidget(b);
        return b;
    };
    btnDenneUke = button(periode, periodeLayout, "btnDenneUke", QStringLiteral("Denne uke"));
    btnForrigeUke = button(periode, periodeLayout, "btnForrigeUke", QStringLiteral("Forrige uke"));
    btnDenneMaaned = button(periode, periodeLayout, "btnDenneMaaned", QStringLiteral("Denne måned"));
    btnForrigeMaaned = button(periode, periodeLayout, "btnForrigeMaaned", QStringLiteral("Forrige måned"));
    kjoeptLayout->addWidget(periode);
    auto* varer = new QGroupBox(QStringLiteral("Varer"), kjoept);
    auto* varerLayout = new QHBoxLayout(varer);
    fraVareFilter = new TVareFilterControl(varer);
    varerLayout->addWidget(fraVareFilter, 1);
    auto* vareliste = new QWidget(varer);
    // The layout installs itself on its parent widget, so no pointer to it is kept; the same is
    // done for the customer list further down.
    new QVBoxLayout(vareliste);
    viewVarer = ostrel::customers::AddGridTo(vareliste, "grdVarer", "viewVarer", qryVarer, {{"Va_ID", "Varenummer"}, {"Va_Navn", "Varenavn"}});
    varerLayout->addWidget(vareliste, 1);
    kjoeptLayout->addWidget(varer, 1);
    utvalgLayout->addWidget(kjoept, 3);

    auto* grupper = new QGroupBox(QStringLiteral("Kundegruppe"), utvalg);
    auto* grupperLayout = new QVBoxLayout(grupper);
    // Both lists offer the same groups: read once.
    const std::unique_ptr<TDataSet> kundegrupper = kKundegrupper.Open();
    // Captures the dataset by reference, which holds because the lambda is called only inside this
    // constructor, while kundegrupper is still alive.
    const auto groups = [grupper, &kundegrupper](const char* name) { return ostrel::customers::CheckListOf(grupper, name, *kundegrupper); };
    grupperLayout->addWidget(new QLabel(QStringLiteral("Medlem av:"), grupper));
    cbMedIKundegruppe = groups("cbMedIKundegruppe");
    grupperLayout->addWidget(cbMedIKundegruppe);
    grupperLayout->addWidget(new QLabel(QStringLiteral("Ikke medlem av:"), grupper));
    cbIkkeMedIKundegruppe = groups("cbIkkeMedIKundegruppe");
    grupperLayout->addWidget(cbIkkeMedIKundegruppe);
    utvalgLayout->addWidget(grupper, 1);

    auto* funksjoner = new QGroupBox(QStringLiteral("Funksjoner"), utvalg);
    auto* funksjonerLayout = new QVBoxLayout(funksjoner);
    btnOppfrisk = button(funksjoner, funksjonerLayout, "btnOppfrisk", QStringLiteral("Oppfrisk utvalg"));
    funksjonerLayout->addWidget(new QLabel(QStringLiteral("SMS melding:"), funksjoner));
    txtSMS = new QPlainTextEdit(funksjoner);
    txtSMS->setObjectName(QStringLiteral("txtSMS"));
    funksjonerLayout->addWidget(txtSMS, 1);
    btnSendSMS = button(funksjoner, funksjonerLayout, "btnSendSMS", QStringLiteral("Send SMS..."));
    utvalgLayout->addWidget(funksjoner, 1);

    auto* liste = new QWidget(this);
    new QVBoxLayout(liste);
    viewKunder = ostrel::customers::AddGridTo(liste, "grdKunder", "viewKunder", qryKunder,
                                              {{"Ku_ID", "Kundenr."},
                                               {"Ku_Navn", "Navn"},
                                               {"Ku_Adresse1", "Adresse 1"},
                                               {"Ku_Adresse2", "Adresse 2"},
                                               {"Ku_Po_ID", "Postnr."},
                                               {"Po_Navn", "Poststed"},
                                               {"La_Navn", "Land"},
                                               {"Ku_Epost", "E-post"},
                                               {"Ku_Mobil", "Mobil"}});
    // Several whole rows can be selected at once; the selected rows are the recipients of the SMS.
    viewKunder->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewKunder->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* menu = new QMenu(this);
    actApneKunde = menu->addAction(QStringLiteral("Åpne kunde"));
    actApneKunde->setObjectName(QStringLiteral("actApneKunde"));
    // The dataset is closed until the first refresh and can be empty after one, so the action's
    // state is worked out each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { actApneKunde->setEnabled(qryKunder->Active() && !qryKunder->IsEmpty()); });
    // Tests the dataset again, since the enabled state was set when the menu opened and the action
    // reads Ku_ID from the current record.
    connect(actApneKunde, &QAction::triggered, this, Guarded([this] {
                if (qryKunder->Active() && !qryKunder->IsEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), qryKunder->FieldByName(QStringLiteral("Ku_ID"))->Value());
            }));
    viewKunder->SetPopupMenu(menu);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(utvalg);
    split->addWidget(liste);
    BodyLayout()->addWidget(split, 1);

    connect(btnDenneUke, &QPushButton::clicked, this, [this] { SetPeriode(int(TKjoepsperiode::DenneUke)); });
    connect(btnForrigeUke, &QPushButton::clicked, this, [this] { SetPeriode(int(TKjoepsperiode::ForrigeUke)); });
    connect(btnDenneMaaned, &QPushButton::clicked, this, [this] { SetPeriode(int(TKjoepsperiode::DenneMaaned)); });
    connect(btnForrigeMaaned, &QPushButton::clicked, this, [this] { SetPeriode(int(TKjoepsperiode::ForrigeMaaned)); });
    connect(fraVareFilter, &TVareFilterControl::FilterChanged, this, Guarded([this] { OppdaterVarer(); }));
    connect(btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { Oppfrisk(); }));
    connect(btnSendSMS, &QPushButton::clicked, this, Guarded([this] { SendSMS(); }));
    connect(txtSMS, &QPlainTextEdit::textChanged, this, [this] { UpdateSendButton(); });
    // A Qt view gets a new selection model when its model is set, so this connection must come
    // after the grid has been built with its dataset.
    connect(viewKunder->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateSendButton(); });
    // Closing or reopening the query can change what is selected without a click in the grid, so
    // the button follows the dataset as well.
    connect(qryKunder, &TDataSet::dataReset, this, [this] { UpdateSendButton(); });
    // Sets the starting state: with qryKunder closed the count is 0, which gives the neutral
    // caption and a disabled button.
    UpdateSendButton();
}

void TfrmKundeDialog::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    // Cleared after the base class has run, so the form has no primary id whatever the base put
    // there.
    FormPrimaryId.clear();
}

// Takes the enum as an int and casts it back. Only the date fields change; the customer list stays
// as it is until Oppfrisk runs.
void TfrmKundeDialog::SetPeriode(int periode)
{
    const auto [fra, til] = ostrel::customers::Kjoepsperiode(TKjoepsperiode(periode), QDate::currentDate());
    deFra->setDate(fra);
    deTil->setDate(til);
}

void TfrmKundeDialog::OppdaterVarer()
{
    // Closed before the filter is looked at, so an empty filter leaves the article list empty
    // rather than showing the previous articles. Oppfrisk treats an empty filter differently:
    // there it means any article.
    qryVarer->Close();
    const QString filter = fraVareFilter->JsonStr();
    if (filter.isEmpty())
        return;
    qryVarer->ParamByName(QStringLiteral("Filter")).SetValue(filter);
    qryVarer->Open();
}

// Rebinds every parameter from the controls on each run, so nothing is carried over from the
// previous selection. The query is closed first and opened only when all five values are in place.
void TfrmKundeDialog::Oppfrisk()
{
    const QString filter = fraVareFilter->JsonStr();
    qryKunder->Close();
    qryKunder->ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(deFra->date(), QTime(0, 0)));
    // The end date is included: from the 3rd to the 5th binds 00:00:00 on the 3rd and 23:59:59 on
    // the 5th, so an order at 14:30 on the 5th is found. Binding the bare date would stop at
    // midnight as that day begins.
    qryKunder->ParamByName(QStringLiteral("Til")).SetValue(QDateTime(deTil->date(), QTime(23, 59, 59)));
    // An empty filter must be bound as null, not as an empty string, because the SQL drops the
    // article condition only when the parameter is null.
    qryKunder->ParamByName(QStringLiteral("Filter")).SetValue(filter.isEmpty() ? QVariant() : QVariant(filter));
    // Writes the ticked keys as a PostgreSQL array literal: 3 and 7 ticked give {3,7}, none ticked
    // gives {}. For Med, {} has cardinality 0 and switches the membership test off; for IkkeMed,
    // nothing equals any element of {}, so nobody is excluded.
    const auto ids = [](const QListWidget* list) {
        QStringList texts;
        for (const QVariant& v : ostrel::customers::TickedKeys(list))
            texts << QString::number(v.toInt());
        return QStringLiteral("{%1}").arg(texts.join(QLatin1Char(',')));
    };
    qryKunder->ParamByName(QStringLiteral("Med")).SetValue(ids(cbMedIKundegruppe));
    qryKunder->ParamByName(QStringLiteral("IkkeMed")).SetValue(ids(cbIkkeMedIKundegruppe));
    qryKunder->Open();
}

// Derives caption and enabled state afresh from the dataset, the selection and the text, so it can
// be called at any time and in any order. While qryKunder is closed the count is 0 without asking
// the grid.
void TfrmKundeDialog::UpdateSendButton()
{
    const int valgte = qryKunder->Active() ? int(viewKunder->SelectedRecords().size()) : 0;
    btnSendSMS->setText(ostrel::customers::SendSmsTekst(valgte));
    // Text made up of blanks or line breaks alone counts as no message and keeps the button
    // disabled.
    btnSendSMS->setEnabled(valgte > 0 && !txtSMS->toPlainText().trimmed().isEmpty());
}

// Asks once for the whole selection and then sends one message per row. The exception covers a
// call made before any selection of customers exists.
void TfrmKundeDialog::SendSMS()
{
    if (!qryKunder->Active() || qryKunder->IsEmpty())
        throw Exception(QStringLiteral("Du må først lage et utvalg av kunder"));
    // The list is taken before the question, so the number shown and the rows looped over come
    // from the same selection.
    const QList<int> rows = viewKunder->SelectedRecords();
    if (!Confirm(QStringLiteral("Vil du sende SMS til %1 mottakere?").arg(rows.size()), TModalResult::mrNo))
        return;
    // The column is looked up once and cells are then read by row number, so the loop does not
    // step through the dataset's records.
    const int mobil = qryKunder->FieldByName(QStringLiteral("Ku_Mobil"))->Index();
    const QString text = txtSMS->toPlainText();
    // One form serves all the messages. The unique_ptr deletes it on every way out, also when
    // Execute throws; a deleted QObject removes itself from its parent, so the parent does not
    // delete it a second time.
    std::unique_ptr<TfrmNySMS> sms(CreateForm<TfrmNySMS>(this));
    for (const int row : rows) {
        const QString number = qryKunder->CellValue(row, mobil).toString().trimmed();
        // Customers without a mobile number are skipped and the loop goes on with the next row.
        if (!number.isEmpty())
            sms->Execute(number, text);
    }
}
