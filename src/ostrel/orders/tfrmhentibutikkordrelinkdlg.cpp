/*
 * Checks a scanned package against a store order and links the two when the worker confirms.
 * Execute stores both keys, reads one joined row and sets the labels, the icon and the OK button
 * from it before the dialog opens. Riktig decides whether the package belongs to this store, and
 * the OK handler set up in the constructor writes the link from the stored keys and that same row.
 * The dataset must therefore stay open until the dialog is answered.
 */
#include "tfrmhentibutikkordrelinkdlg.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/dialogbuttons.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The database function is called through a select, so asking for its value is what carries out
// the linking. The returned value is not used here.
const TStatement kKoble{{.Name = "TfrmHentIButikkOrdreLinkDlg.Koble",
                         .SQL = "select dbo.KobleKolliTilButikkordre(:Kol_ID, :Or_ID, :Butikk)",
                         .Params = {{"Kol_ID", TParamType::Text}, {"Or_ID", TParamType::Integer}, {"Butikk", TParamType::Text}}}};

} // namespace

TfrmHentIButikkOrdreLinkDlg::TfrmHentIButikkOrdreLinkDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmHentIButikkOrdreLinkDlg"));
    setWindowTitle(QStringLiteral("Internettordrer som skal utleveres i butikk"));
    // The internet order owning the package, its end customer and delivery store, and the
    // store order's customer.
    msqryData = BuildDataSet(this, {.Name = "msqryData", .SQL = R"(select io.Or_ID as InternettOrdreOr_Id, io.Or_Dato as InternettOrdreOr_Dato,
       sk.Ku_ID as SluttKundeId, sk.Ku_Navn as SluttKundeNavn,
       bik.Ik_Avdelingsnummer as ButikkIk_Avdelingsnummer, io.Or_Utlevering_Ik_Ku_Id,
       coalesce(nullif(bik.Ik_Butikknavn, ''), bk.Ku_Adresse1) as Butikknavn,
       coalesce(nullif(uik.Ik_Butikknavn, ''), uk.Ku_Adresse1) as UtleveringButikknavn,
       uik.Ik_Avdelingsnummer as UtleveringIk_Avdelingsnummer, io.Or_AntKolli, bo.Or_Ku_ID as ButikkOrdre_Or_Ku_Id
  from Kolli kol
  join Ordre io on io.Or_ID = kol.Kol_Or_Id
  left join Kunde sk on sk.Ku_ID = io.Or_Ku_ID
  left join Kunde uk on uk.Ku_ID = io.Or_Utlevering_Ik_Ku_Id
  left join Internkunde uik on uik.Ik_Ku_ID = io.Or_Utlevering_Ik_Ku_Id
  cross join Ordre bo
  left join Kunde bk on bk.Ku_ID = bo.Or_Ku_ID
  left join Internkunde bik on bik.Ik_Ku_ID = bo.Or_Ku_ID
 where kol.Kol_ID = :Kol_ID and bo.Or_ID = :Or_ID)"});
    auto* layout = new QVBoxLayout(this);
    auto* tekst = new QLabel(QStringLiteral("Vennligst bekreft at dette er riktig ordre, og at denne skal sendes til butikken."), this);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    tekst->setWordWrap(true);
    layout->addWidget(tekst);
    auto* felt = new QGridLayout;
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    felt->addWidget(label("lblOrdrenummerTekst", QStringLiteral("Ordrenummer:")), 0, 0);
    lblOrdrenummer = label("lblOrdrenummer", {});
    felt->addWidget(lblOrdrenummer, 0, 1);
    felt->addWidget(label("lblButikkTekst", QStringLiteral("Skal utleveres i følgende butikk:")), 1, 0);
    lblButikk = label("lblButikk", {});
    felt->addWidget(lblButikk, 1, 1);
    felt->addWidget(label("lblAntallKolliTekst", QStringLiteral("Antall kolli:")), 2, 0);
    lblAntallKolli = label("lblAntallKolli", {});
    felt->addWidget(lblAntallKolli, 2, 1);
    imgOK = label("imgOK", {});
    imgOK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    imgStopp = label("imgStopp", {});
    imgStopp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    // Both icons share one cell across the three rows. Execute shows exactly one of them, so they
    // never cover each other.
    felt->addWidget(imgOK, 0, 2, 3, 1);
    felt->addWidget(imgStopp, 0, 2, 3, 1);
    layout->addLayout(felt);
    pnlFeil = label("pnlFeil", QStringLiteral("Denne pakken skal ikke til denne butikken!"));
    pnlFeil->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold; padding: 6px"));
    layout->addWidget(pnlFeil);
    // This call fills in btnOK and btnCancel, so the connections below must come after it.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // Without a row there is no store text to send, and Riktig keeps OK disabled in
                // that case. Should the link throw, SetModalResult is not reached and the dialog
                // is not answered with OK.
                if (!msqryData->IsEmpty())
                    kKoble.Value({{QStringLiteral("Kol_ID"), FKolId},
                                  {QStringLiteral("Or_ID"), FButikkOrId},
                                  {QStringLiteral("Butikk"), ButikkTekst()}});
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Department number, a space and the store name, such as "12 Sentrum"; the query uses the first
// address line when the store name is null or empty. The text is both shown and passed to the link
// function, so a new format here also changes what the database receives. Callers must first make
// sure that there is a row.
QString TfrmHentIButikkOrdreLinkDlg::ButikkTekst() const
{
    return msqryData->FieldByName(QStringLiteral("UtleveringIk_Avdelingsnummer"))->AsString() + QLatin1Char(' ') +
           msqryData->FieldByName(QStringLiteral("UtleveringButikknavn"))->AsString();
}

// Compares customer numbers, not store names: delivery store 310 and store order customer 310
// match, 310 and 311 do not. No row means no match, and neither does an internet order without a
// delivery store, hence the null test before the numbers are compared.
bool TfrmHentIButikkOrdreLinkDlg::Riktig() const
{
    if (msqryData->IsEmpty())
        return false;
    const TField* levering = msqryData->FieldByName(QStringLiteral("Or_Utlevering_Ik_Ku_Id"));
    return !levering->IsNull() && levering->AsInteger() == msqryData->FieldByName(QStringLiteral("ButikkOrdre_Or_Ku_Id"))->AsInteger();
}

bool TfrmHentIButikkOrdreLinkDlg::Execute(int butikkOrId, const QString& kolId)
{
    // The OK handler runs later, inside ShowModal, and takes both keys from these fields.
    FButikkOrId = butikkOrId;
    FKolId = kolId;
    msqryData->Close();
    msqryData->ParamByName(QStringLiteral("Or_ID")).SetValue(butikkOrId);
    msqryData->ParamByName(QStringLiteral("Kol_ID")).SetValue(kolId);
    // The package and the store order are inner parts of the query, so if either is unknown no row
    // comes back. Missing customer or store details only leave fields null.
    msqryData->Open();
    if (!msqryData->IsEmpty()) {
        lblOrdrenummer->setText(msqryData->FieldByName(QStringLiteral("InternettOrdreOr_Id"))->AsString());
        lblButikk->setText(ButikkTekst());
        lblAntallKolli->setText(msqryData->FieldByName(QStringLiteral("Or_AntKolli"))->AsString());
    }
    // One result drives all four widgets, so OK can be pressed only while the approving icon is
    // shown and the red panel is hidden.
    const bool riktig = Riktig();
    btnOK->setEnabled(riktig);
    imgOK->setVisible(riktig);
    imgStopp->setVisible(!riktig);
    pnlFeil->setVisible(!riktig);
    return ShowModal() == TModalResult::mrOk;
}
