/*
 * Searches for customers by their own data or by their ledger entries and lets the user pick a
 * customer or a single transaction. Search checks the criteria, runs the query and calls
 * CustomerChanged, which shows the current customer's ledger in an embedded TfrmReskontro2. That
 * window is created for the first customer found and reused afterwards. ChooseCustomer and
 * ChooseTransaction store their pick in ReturnedCustomer and ReturnValue before closing with mrOk,
 * so the caller reads the two together.
 */
#include "treskontrosokform.h"

#include "reskontromodel.h"
#include "tfrmreskontro2.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel::receivables {

// Throws with a message for the user at the first criterion that cannot be used, and changes
// nothing.
void SjekkSok(const TReskontroSok& s)
{
    // KunUbetalte is left out on purpose of this condition's reach: ticked alone it does not count
    // as a search value, so at least one of the other fields is required.
    if (s.Navn.trimmed().isEmpty() && s.Kundenr.trimmed().isEmpty() && s.Poststed.trimmed().isEmpty()
        && s.Fakturanr.trimmed().isEmpty() && s.Belop.trimmed().isEmpty() && !s.Dato)
        throw Exception(QStringLiteral("Du må fylle inn minst en søkeverdi"));
    // Stays true as long as a number field is empty, which lets both number checks share it. "12a"
    // or a number too large for an int turns it false, and the throw right after keeps it from
    // reaching the next check.
    bool ok = true;
    if (!s.Kundenr.trimmed().isEmpty())
        s.Kundenr.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("«%1» er ikke et gyldig kundenummer.").arg(s.Kundenr.trimmed()));
    if (!s.Fakturanr.trimmed().isEmpty())
        s.Fakturanr.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("«%1» er ikke et gyldig fakturanummer.").arg(s.Fakturanr.trimmed()));
    // Parsed here just to test it; Search parses the same text again once this check has passed.
    TCurrency belop;
    if (!s.Belop.trimmed().isEmpty() && !TCurrency::TryParse(s.Belop.trimmed(), belop))
        throw Exception(QStringLiteral("«%1» er ikke et gyldig beløp.").arg(s.Belop.trimmed()));
}

} // namespace ostrel::receivables

namespace {

// Every criterion as a parameter; names and places compare by their beginning.
const char* const kKundeSql = R"(select k.Ku_ID, k.Ku_Navn, p.Po_Navn, k.Ku_La_ID as Po_La_ID
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
 where (cast(:Navn as citext) is null or left(k.Ku_Navn, length(cast(:Navn as citext))) = cast(:Navn as citext))
   and (cast(:Poststed as citext) is null or left(p.Po_Navn, length(cast(:Poststed as citext))) = cast(:Poststed as citext))
   and (cast(:Ku as integer) is null or k.Ku_ID = cast(:Ku as integer))
   and (cast(:Fra as timestamp) is null or exists (select 1 from Reskontro r where r.Re_Ku_ID = k.Ku_ID
                                                       and r.Re_Dato between cast(:Fra as timestamp) and cast(:Til as timestamp)))
   and (cast(:Fa as integer) is null or exists (select 1 from Reskontro r where r.Re_Ku_ID = k.Ku_ID and r.Re_ID = cast(:Fa as integer)))
   and (cast(:Belop as numeric) is null or exists (select 1 from Reskontro r where r.Re_Ku_ID = k.Ku_ID
                                                       and r.Re_Belop = cast(:Belop as numeric)))
   and (cast(:Ubetalt as integer) = 0
        or exists (select 1 from Reskontro r where r.Re_Ku_ID = k.Ku_ID and r.Re_Type = 0
                      and not exists (select 1 from Reskontro b where b.Re_Kobling_Re_ID = r.Re_ID and b.Re_Type = 2)))
 order by k.Ku_Navn, k.Ku_ID
 limit 1000)";

QLineEdit* Edit(QWidget* parent, QFormLayout* form, const char* name, const char* caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    form->addRow(QString::fromUtf8(caption), e);
    return e;
}

// The type matters for the empty case alone, where it makes a typed null that switches the
// criterion off in the SQL. Text that was filled in goes as a string, also for integers, and is
// converted by the cast in the query.
QVariant TextOrNull(const QLineEdit* e, QMetaType::Type type)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QVariant(QMetaType(type)) : QVariant(t);
}

} // namespace

TReskontroSokForm::TReskontroSokForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Søk i reskontro"));
    qryKunde = new TDataSet(this, QStringLiteral("qryKunde"));
    qryKunde->SetConnectionName(ostrel::db::kMainConnection);
    // A null parameter drops its criterion. Each ledger criterion is a separate exists, so one
    // transaction may match the amount and another the date. Ubetalt = 1 asks for an entry of type
    // 0 that no entry of type 2 is linked to. At most 1000 customers come back, by name.
    qryKunde->SetSQL(QString::fromLatin1(kKundeSql));

    auto* layout = new QVBoxLayout(this);
    auto* criteria = new QFormLayout;
    edKundenavn = Edit(this, criteria, "edKundenavn", "Kundenavn:");
    edKundenr = Edit(this, criteria, "edKundenr", "Kundenr.:");
    edFakturanr = Edit(this, criteria, "edFakturanr", "Fakturanr.:");
    edFakturabelop = Edit(this, criteria, "edFakturabelop", "Fakturabeløp:");
    edPoststed = Edit(this, criteria, "edPoststed", "Poststed:");
    cbFakturadato = new QCheckBox(QStringLiteral("Fakturadato intervall"), this);
    cbFakturadato->setObjectName(QStringLiteral("cbFakturadato"));
    deFra = new QDateEdit(QDate::currentDate(), this);
    deFra->setObjectName(QStringLiteral("deFra"));
    deTil = new QDateEdit(QDate::currentDate(), this);
    deTil->setObjectName(QStringLiteral("deTil"));
    for (QDateEdit* d : {deFra, deTil})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(cbFakturadato);
    dates->addWidget(deFra);
    dates->addWidget(deTil);
    criteria->addRow(dates);
    cbKunUbetalte = new QCheckBox(QStringLiteral("Kun fakturaer som ikke har betalinger fra før"), this);
    cbKunUbetalte->setObjectName(QStringLiteral("cbKunUbetalte"));
    criteria->addRow(cbKunUbetalte);
    layout->addLayout(criteria);
    auto* buttons = new QHBoxLayout;
    btnSok = new QPushButton(QStringLiteral("Søk"), this);
    btnSok->setObjectName(QStringLiteral("btnSok"));
    // As the default button it reacts to Enter in the search fields, so a search needs no mouse.
    btnSok->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addStretch();
    buttons->addWidget(btnSok);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);

    auto* grid = new TGrid(this, QStringLiteral("grdKunde"));
    viewKunde = grid->AddView(QStringLiteral("viewKunde"));
    viewKunde->SetDataSet(qryKunde);
    viewKunde->AddColumns({{"Ku_ID", "Kundenr"}, {"Ku_Navn", "Navn"}, {"Po_Navn", "Poststed"}, {"Po_La_ID", "Landskode"}});
    pmiVelgDenne = new QAction(QStringLiteral("Velg denne"), viewKunde);
    pmiVelgDenne->setObjectName(QStringLiteral("pmiVelgDenne"));
    viewKunde->setContextMenuPolicy(Qt::ActionsContextMenu);
    viewKunde->addAction(pmiVelgDenne);
    layout->addWidget(grid, 1);
    // Kept as a member because CustomerChanged later adds the ledger's own date, refresh and
    // open-items controls to this row.
    FLedgerPanel = new QHBoxLayout;
    btnVelgDenne = new QPushButton(QStringLiteral("Velg denne"), this);
    btnVelgDenne->setObjectName(QStringLiteral("btnVelgDenne"));
    FLedgerPanel->addWidget(btnVelgDenne);
    layout->addLayout(FLedgerPanel);
    FLedgerHost = new QVBoxLayout;
    layout->addLayout(FLedgerHost, 2);

    using ostrel::ui::Guarded;
    connect(btnSok, &QPushButton::clicked, this, Guarded([this] {
        // The caption doubles as the button's state: Search sets it to "OK" after a successful
        // query, and Edited sets it back to "Søk" as soon as a criterion changes. Translating or
        // rewording it therefore has to be done in all these places.
        if (btnSok->text() == QLatin1String("OK") && qryKunde->Active())
            SetModalResult(TModalResult::mrOk);
        else
            Search();
    }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // A typed name replaces a customer number. clear() does not raise textEdited, so the fields
    // cannot keep clearing each other in turn.
    connect(edKundenavn, &QLineEdit::textEdited, this, [this] { edKundenr->clear(); Edited(); });
    connect(edPoststed, &QLineEdit::textEdited, this, [this] { edKundenr->clear(); Edited(); });
    connect(edKundenr, &QLineEdit::textEdited, this, [this] { edKundenavn->clear(); Edited(); });
    // Invoice number and amount exclude each other in the same way; typing one empties the other.
    connect(edFakturanr, &QLineEdit::textEdited, this, [this] { edFakturabelop->clear(); Edited(); });
    connect(edFakturabelop, &QLineEdit::textEdited, this, [this] { edFakturanr->clear(); Edited(); });
    for (QDateEdit* d : {deFra, deTil})
        connect(d, &QDateEdit::userDateChanged, this, [this] { cbFakturadato->setChecked(true); Edited(); });
    connect(cbFakturadato, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            deFra->setFocus();
        Edited();
    });
    connect(cbKunUbetalte, &QCheckBox::toggled, this, [this] { Edited(); });
    // Moving through the list brings up the ledger of the row reached.
    connect(qryKunde, &TDataSet::currentChanged, this, Guarded([this] { CustomerChanged(); }));
    connect(pmiVelgDenne, &QAction::triggered, this, Guarded([this] { ChooseCustomer(); }));
    connect(viewKunde, &QAbstractItemView::doubleClicked, this, Guarded([this] { ChooseCustomer(); }));
    connect(btnVelgDenne, &QPushButton::clicked, this, Guarded([this] { ChooseTransaction(); }));
}

bool TReskontroSokForm::Execute()
{
    return ShowModal() == TModalResult::mrOk;
}

void TReskontroSokForm::Edited()
{
    btnSok->setText(QStringLiteral("Søk"));
}

void TReskontroSokForm::Search()
{
    // The values are given by position, so their order has to follow the fields of TReskontroSok.
    // The date is added afterwards, since it counts only with the box ticked.
    ostrel::receivables::TReskontroSok s{edKundenavn->text(), edKundenr->text(), edPoststed->text(), edFakturanr->text(),
                                         edFakturabelop->text(), std::nullopt, cbKunUbetalte->isChecked()};
    if (cbFakturadato->isChecked())
        s.Dato = std::pair{deFra->date(), deTil->date()};
    // Checked before the query is closed, so a rejected search leaves the previous result on the
    // screen.
    ostrel::receivables::SjekkSok(s);
    qryKunde->Close();
    qryKunde->ParamByName(QStringLiteral("Navn")).SetValue(TextOrNull(edKundenavn, QMetaType::QString));
    qryKunde->ParamByName(QStringLiteral("Poststed")).SetValue(TextOrNull(edPoststed, QMetaType::QString));
    qryKunde->ParamByName(QStringLiteral("Ku")).SetValue(TextOrNull(edKundenr, QMetaType::Int));
    qryKunde->ParamByName(QStringLiteral("Fa")).SetValue(TextOrNull(edFakturanr, QMetaType::Int));
    const QString belop = edFakturabelop->text().trimmed();
    // The amount travels as plain text and is cast to numeric in the SQL, which avoids the
    // rounding of a floating-point value in a comparison for equality.
    qryKunde->ParamByName(QStringLiteral("Belop"))
        .SetValue(belop.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(TCurrency::Parse(belop).ToPlainString()));
    // The interval runs from midnight of the first day to 23:59:59 of the last. Choosing 01.03 for
    // both thus covers that whole day, not just its first instant.
    qryKunde->ParamByName(QStringLiteral("Fra")).SetValue(s.Dato ? QVariant(QDateTime(s.Dato->first, QTime(0, 0)))
                                                                 : QVariant(QMetaType(QMetaType::QDateTime)));
    qryKunde->ParamByName(QStringLiteral("Til")).SetValue(s.Dato ? QVariant(QDateTime(s.Dato->second, QTime(23, 59, 59)))
                                                                 : QVariant(QMetaType(QMetaType::QDateTime)));
    qryKunde->ParamByName(QStringLiteral("Ubetalt")).SetValue(s.KunUbetalte ? 1 : 0);
    qryKunde->Open();
    // Set after Open, so a failing query leaves the button on "Søk".
    btnSok->setText(QStringLiteral("OK"));
    CustomerChanged();
}

void TReskontroSokForm::CustomerChanged()
{
    if (!qryKunde->Active() || qryKunde->IsEmpty())
        return;
    const int ku = qryKunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    // Opening the query may signal the same row that Search then reports by hand; the ledger is
    // loaded once for it.
    if (ku == PrevKu_Id)
        return;
    // Stored before the ledger is built and refreshed, so a nested call for the same customer
    // returns at once.
    PrevKu_Id = ku;
    if (!frmReskontro) {
        // The ledger below the list, without its own top panel; its date, refresh and open-items
        // box stand beside "Velg denne".
        frmReskontro = new TfrmReskontro2;
        // Qt::Widget makes the ledger form an embedded child instead of a window of its own. The
        // dialog now owns it, and since setParent hides a widget, show() is needed further down.
        frmReskontro->setParent(this, Qt::Widget);
        frmReskontro->FormCreate();
        FLedgerHost->addWidget(frmReskontro);
        frmReskontro->pnlTop->hide();
        // These controls sit in the ledger's own window and have to be moved out one by one.
        // "Label1" is looked up by object name, which must stay the same in TfrmReskontro2. The
        // ledger's pointers to the others remain valid after the move.
        for (QWidget* w : std::initializer_list<QWidget*>{frmReskontro->findChild<QWidget*>(QStringLiteral("Label1")),
                                                          frmReskontro->dtpBeregningsdato, frmReskontro->btnRefresh,
                                                          frmReskontro->cbOpenItemsOnly}) {
            w->setParent(this);
            FLedgerPanel->addWidget(w);
            // A widget is hidden by setParent and has to be shown again.
            w->show();
        }
        frmReskontro->viewPrKunde->SetColumnFiltering(false);
        frmReskontro->show();
    }
    // The ledger is driven as a user would do it: the customer number goes into its field and the
    // refresh button is clicked. The button must be enabled, as click() does nothing otherwise.
    frmReskontro->edKu_Id->setText(QString::number(ku));
    frmReskontro->btnRefresh->click();
}

void TReskontroSokForm::ChooseCustomer()
{
    // A menu choice or double-click without a customer is answered with a message, unlike
    // ChooseTransaction, which just returns.
    if (!qryKunde->Active() || qryKunde->IsEmpty())
        throw Exception(QStringLiteral("Søk frem en kunde først"));
    ReturnedCustomer = true;
    ReturnValue = qryKunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    SetModalResult(TModalResult::mrOk);
}

void TReskontroSokForm::ChooseTransaction()
{
    // Only a transaction of the ledger below is chosen; an item or a customer is not.
    if (!frmReskontro || frmReskontro->FocusedView() != frmReskontro->viewTransaksjon)
        return;
    const TDataSet* t = frmReskontro->model->qryTransaksjon;
    if (!t->Active() || t->IsEmpty())
        return;
    // False tells the caller that ReturnValue is a Re_ID, the same number the invoice criterion of
    // the search compares with, and not a customer number.
    ReturnedCustomer = false;
    ReturnValue = t->FieldByName(QStringLiteral("Re_ID"))->AsInteger();
    SetModalResult(TModalResult::mrOk);
}
