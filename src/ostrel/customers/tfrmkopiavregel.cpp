#include "tfrmkopiavregel.h"

#include "tfrakundevare.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

TfrmKopiAvRegel::TfrmKopiAvRegel(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmKopiAvRegel"));
    setWindowTitle(QStringLiteral("Kopiere regler"));
    auto* layout = new QVBoxLayout(this);
    lblRegel = new QLabel(this);
    lblRegel->setObjectName(QStringLiteral("lblRegel"));
    layout->addWidget(lblRegel);
    clbAvdelinger = new QListWidget(this);
    clbAvdelinger->setObjectName(QStringLiteral("clbAvdelinger"));
    layout->addWidget(clbAvdelinger, 1);
    auto* choose = new QHBoxLayout;
    btnVelgAlle = ostrel::ui::AddButton(this, choose, "btnVelgAlle", QStringLiteral("Velg Alle"));
    btnFjernAlle = ostrel::ui::AddButton(this, choose, "btnFjernAlle", QStringLiteral("Fjern alle"));
    btnVelgAktive = ostrel::ui::AddButton(this, choose, "btnVelgAktive", QStringLiteral("Velg aktive"));
    choose->addStretch();
    layout->addLayout(choose);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));

    // Departments of customers that are not blocked; active: with an active till.
    TDataSet avdelinger(nullptr);
    avdelinger.SetConnectionName(kMainConnection);
    avdelinger.SetSQL(QStringLiteral(
        "select i.Ik_Ku_ID, i.Ik_Avdelingsnummer, k.Ku_Adresse1,\n"
        "  exists (select 1 from InternkundeKasse t where t.Ikk_Ik_Ku_ID = i.Ik_Ku_ID and t.Ikk_Aktiv = 1) as Ik_Aktiv\n"
        "from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID\n"
        "where coalesce(k.Ku_Sperret, 0) <> 1\norder by i.Ik_Sortering, i.Ik_Avdelingsnummer"));
    avdelinger.Open();
    for (avdelinger.First(); !avdelinger.Eof(); avdelinger.Next()) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(avdelinger.FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString(),
                                         avdelinger.FieldByName(QStringLiteral("Ku_Adresse1"))->AsString()),
            clbAvdelinger);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, avdelinger.FieldByName(QStringLiteral("Ik_Ku_ID"))->AsInteger());
        item->setData(Qt::UserRole + 1, avdelinger.FieldByName(QStringLiteral("Ik_Aktiv"))->AsBoolean());
    }
    const auto checkAll = [this](const std::function<bool(QListWidgetItem*)>& on) {
        for (int i = 0; i < clbAvdelinger->count(); ++i)
            clbAvdelinger->item(i)->setCheckState(on(clbAvdelinger->item(i)) ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnVelgAlle, &QPushButton::clicked, this, [checkAll] { checkAll([](QListWidgetItem*) { return true; }); });
    connect(btnFjernAlle, &QPushButton::clicked, this, [checkAll] { checkAll([](QListWidgetItem*) { return false; }); });
    connect(btnVelgAktive, &QPushButton::clicked, this,
            [checkAll] { checkAll([](QListWidgetItem* i) { return i->data(Qt::UserRole + 1).toBool(); }); });
    connect(clbAvdelinger, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                KopierRegler();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    UpdateOk();
}

void TfrmKopiAvRegel::UpdateOk()
{
    bool any = false;
    for (int i = 0; i < clbAvdelinger->count() && !any; ++i)
        any = clbAvdelinger->item(i)->checkState() == Qt::Checked;
    btnOK->setEnabled(any);
}

bool TfrmKopiAvRegel::Execute(TfraKundeVare* AfraKundeVare)
{
    FFrame = AfraKundeVare;
    lblRegel->setText(QStringLiteral("Regel: ") + AfraKundeVare->qryKundeVareType->FieldByName(QStringLiteral("Kvt_Navn"))->AsString());
    return ShowModal() == TModalResult::mrOk;
}

int TfrmKopiAvRegel::KopierRegler()
{
    QStringList departments;
    for (int i = 0; i < clbAvdelinger->count(); ++i)
        if (clbAvdelinger->item(i)->checkState() == Qt::Checked)
            departments << clbAvdelinger->item(i)->data(Qt::UserRole).toString();
    if (!FFrame || departments.isEmpty())
        return 0;
    TDataSet* rules = FFrame->qryKundeVare;
    const QList<int> records = FFrame->viewKundeVare->SelectedRecords();
    const auto cell = [rules](int record, const char* field) {
        return rules->CellValue(record, rules->FieldByName(QString::fromLatin1(field))->Index());
    };
    int made = 0;
    TScopedTransaction transaction(kMainConnection);
    for (int record : records) {
        TDataSet insert(nullptr);
        insert.SetConnectionName(kMainConnection);
        insert.SetSQL(QStringLiteral(
            "insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_Faktor, Kv_FraDato, Kv_TilDato)\n"
            "select :Kvt, :Va, d, :Faktor, :Fra, :Til from unnest(cast(:Avdelinger as integer[])) d\n"
            "where d <> :Egen and not exists (select 1 from KundeVare x where x.Kv_Kvt_ID = :Kvt and x.Kv_Va_ID = :Va\n"
            "  and x.Kv_Ik_Ku_ID = d and x.Kv_FraDato = :Fra and x.Kv_TilDato = :Til)"));
        insert.ParamByName(QStringLiteral("Kvt")).SetValue(cell(record, "Kv_Kvt_ID"));
        insert.ParamByName(QStringLiteral("Va")).SetValue(cell(record, "Kv_Va_ID"));
        insert.ParamByName(QStringLiteral("Faktor")).SetValue(cell(record, "Kv_Faktor"));
        insert.ParamByName(QStringLiteral("Fra")).SetValue(cell(record, "Kv_FraDato"));
        insert.ParamByName(QStringLiteral("Til")).SetValue(cell(record, "Kv_TilDato"));
        insert.ParamByName(QStringLiteral("Egen")).SetValue(cell(record, "Kv_Ik_Ku_ID"));
        insert.ParamByName(QStringLiteral("Avdelinger")).SetValue(QLatin1Char('{') + departments.join(QLatin1Char(',')) + QLatin1Char('}'));
        made += insert.ExecSQL();
    }
    transaction.Commit();
    return made;
}
