/*
 * Chains three read-only queries behind the stock fields: the article row drives the stock and the
 * reservations, and the stock row drives the open orders through bh_va_id. The available figure is
 * calculated on the open-order row from the stock row, so it depends on both sets, and a reset of
 * the stock set recalculates it. The constructor builds and connects; Open then ties the sets to
 * the article and decides whether stock and orders follow it. After that the check box attaches
 * and detaches the open-order set alone.
 */
#include "vareformlagertall.h"

#include "articleframeparts.h"
#include "tvareform.h"
#include "tvareiordreform.h"
#include "ui_tvareform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/formatfloat.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ostrel::articles::OpenDetail;
using ostrel::ui::Guarded;

namespace {

// The stock of the holders that the main department and the automated-warehouse department
// draw on (the stock view links each department to its holders), all but the automated
// warehouse's own stock counted as main warehouse. No row without an article.
const char* const kHovedLagerInfoSql = R"(select a.Va_ID as bh_va_id,
  coalesce(sum(b.Bh_Antall), 0) as Bh_Antall,
  coalesce(sum(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id is distinct from i.In_Autostore_Ik_Ku_Id), 0) as Bh_Antall_HL,
  coalesce(sum(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id = i.In_Autostore_Ik_Ku_Id), 0) as Bh_Antall_AS
from (select cast(:Va_ID as citext) as Va_ID) a
join Innstillinger i on i.In_ID = 1
left join Beholdning b on b.Bh_Va_Id = a.Va_ID
  and b.Bh_Ik_Ku_Id in (select l.Krl_Til_Ku_ID from vLager l
                         where l.Krl_Fra_Ku_ID in (i.In_Hoved_Ik_Ku_ID, i.In_Autostore_Ik_Ku_Id))
where a.Va_ID is not null
group by a.Va_ID)";

// What is still to be delivered from the main department's warehouse on orders not yet
// effectuated, direct orders aside; a line delivered in full or beyond counts nothing.
const char* const kIOrdreSql = R"(select coalesce(sum(ol.Ol_Bestilt - ol.Ol_Levert), 0) as IOrdre
from Ordrelinje ol
join Ordre o on o.Or_ID = ol.Ol_Or_ID
where ol.Ol_Va_ID = :bh_va_id
  and ol.Ol_Bestilt > ol.Ol_Levert
  and o.Or_Status < 4
  and o.Or_OrdreType is distinct from 3
  and o.Or_Fra_Ik_Ku_ID in (select l.Krl_Til_Ku_ID from vLager l
                             join Innstillinger i on i.In_ID = 1
                            where l.Krl_Fra_Ku_ID = i.In_Hoved_Ik_Ku_ID))";

// Reservations that have not run out.
const char* const kReservertSql = R"(select coalesce(sum(Rvl_ReservertAntall), 0) as ReservertAntall
from reservasjonslinje
where Rvl_Va_ID = :Va_ID
  and (Rvl_Utlopsdato is null or Rvl_Utlopsdato > localtimestamp))";

QLineEdit* Figure(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TVareFormLagertall::TVareFormLagertall(TVareForm* form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("VareFormLagertall"));
    // The sets come back by position, so the order of these descriptions and the indexes sets[0]
    // to sets[2] below must change together.
    const QList<TDataSet*> sets = BuildDataSets(
        form, {{.Name = "HovedLagerInfo",
                .SQL = QString::fromUtf8(kHovedLagerInfoSql),
                .ReadOnlyFields = {"bh_va_id", "Bh_Antall", "Bh_Antall_HL", "Bh_Antall_AS"}},
               {.Name = "IOrdre",
                .SQL = QString::fromUtf8(kIOrdreSql),
                .ReadOnlyFields = {"IOrdre"},
                .CalcFields = {{.Name = "Disponibelt", .DisplayLabel = "Disponibelt"}},
                .Events = {.OnCalcFields =
                               [this](TDataSet& d) {
                                   // Until the stock has a row there is nothing to subtract from,
                                   // so Disponibelt gets no value here. HovedLagerInfo is read
                                   // when the handler runs, which must be after its assignment
                                   // below.
                                   if (!HovedLagerInfo->Active() || HovedLagerInfo->IsEmpty())
                                       return;
                                   // Stock 12 with 5 still to deliver gives 7, and stock 3 with 5
                                   // to deliver gives -2: the result is not cut off at zero.
                                   // Bh_Antall is the whole sum, automated warehouse included, and
                                   // the stock reservations are not taken off.
                                   d.FieldByName(QStringLiteral("Disponibelt"))
                                       ->SetAsCurrency(HovedLagerInfo->FieldByName(QStringLiteral("Bh_Antall"))->AsCurrency() -
                                                       d.FieldByName(QStringLiteral("IOrdre"))->AsCurrency());
                               }}},
               {.Name = "qryReservert", .SQL = QString::fromUtf8(kReservertSql), .ReadOnlyFields = {"ReservertAntall"}}});
    HovedLagerInfo = sets[0];
    IOrdre = sets[1];
    qryReservert = sets[2];

    QWidget* group = form->ui->gbLager;
    edtBh_Antall = Figure(group, "edtBh_Antall");
    VisIOrdre = new QCheckBox(QStringLiteral("Reservert:"), group);
    VisIOrdre->setObjectName(QStringLiteral("VisIOrdre"));
    // Ticked before toggled is connected further down, so this starts no query; Open reads the
    // state instead.
    VisIOrdre->setChecked(true);
    edtIOrdre = Figure(group, "edtIOrdre");
    btnIOrdre = new QPushButton(QStringLiteral("..."), group);
    btnIOrdre->setObjectName(QStringLiteral("btnIOrdre"));
    btnIOrdre->setFixedWidth(btnIOrdre->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    edtDisponibelt = Figure(group, "edtDisponibelt");
    edtReservertAntall = Figure(group, "edtReservertAntall");
    auto* iOrdreRow = new QHBoxLayout;
    iOrdreRow->addWidget(edtIOrdre, 1);
    iOrdreRow->addWidget(btnIOrdre);
    form->ui->layLager->addRow(Caption(group, "lblBh_Antall", QStringLiteral("Beholdning:")), edtBh_Antall);
    form->ui->layLager->addRow(VisIOrdre, iOrdreRow);
    form->ui->layLager->addRow(Caption(group, "lblDisponibelt", QStringLiteral("Disponibelt:")), edtDisponibelt);
    form->ui->layLager->addRow(Caption(group, "lblReservertAntall", QStringLiteral("Lagerreservasjon:")), edtReservertAntall);

    (new TDBBinding(HovedLagerInfo, this))->Bind(edtBh_Antall, QStringLiteral("Bh_Antall"));
    auto* iOrdre = new TDBBinding(IOrdre, this);
    iOrdre->Bind(edtIOrdre, QStringLiteral("IOrdre"));
    iOrdre->Bind(edtDisponibelt, QStringLiteral("Disponibelt"));
    (new TDBBinding(qryReservert, this))->Bind(edtReservertAntall, QStringLiteral("ReservertAntall"));

    // The stock of the same article read again changes what is left after the orders.
    connect(HovedLagerInfo, &TDataSet::dataReset, this, [this] {
        IOrdre->RecalcFields();
        UpdateStockHint();
    });
    connect(VisIOrdre, &QCheckBox::toggled, this, Guarded([this](bool on) { VisIOrdreToggled(on); }));
    connect(btnIOrdre, &QPushButton::clicked, this, Guarded([this] {
                // The key comes from the article row and not from the stock set, so the list also
                // opens while the stock is waiting out its delay, and in product mode, where the
                // stock is not opened. An article without an id opens nothing.
                const TField* va = FForm->Vare->Active() && !FForm->Vare->IsEmpty() ? FForm->Vare->FindField(QStringLiteral("Va_ID")) : nullptr;
                if (va && !va->IsNull())
                    TVareIOrdreForm::Execute(va->AsString());
            }));
}

void TVareFormLagertall::Open(bool productMode)
{
    // Has to be set first, because VisIOrdreToggled returns at once while it is false.
    FFollowing = !productMode;
    if (FFollowing) {
        HovedLagerInfo->SetMasterDelay(kHovedLagerInfoDelay);
        IOrdre->SetMasterDelay(kIOrdreDelay);
        OpenDetail(HovedLagerInfo, FForm->Vare, QStringLiteral("Va_ID"));
        // Called directly, since the initial tick was set before the signal was connected and no
        // toggled comes for it.
        VisIOrdreToggled(VisIOrdre->isChecked());
    }
    OpenDetail(qryReservert, FForm->Vare, QStringLiteral("Va_ID"));
}

void TVareFormLagertall::VisIOrdreToggled(bool on)
{
    // In product mode the stock set is not opened, so a tick must not tie the orders to it.
    if (!FFollowing)
        return;
    if (on && HovedLagerInfo->Active()) {
        OpenDetail(IOrdre, HovedLagerInfo, QStringLiteral("bh_va_id"));
    } else if (on) {
        IOrdre->SetMaster(HovedLagerInfo, {QStringLiteral("bh_va_id")}); // opens with the stock
    } else {
        // The master goes first; left in place, the next stock row could open the set again.
        // Disponibelt is a field of this set, so unticking takes away the available figure along
        // with the order figure.
        IOrdre->SetMaster(nullptr, {});
        IOrdre->Close();
    }
}

void TVareFormLagertall::UpdateStockHint()
{
    // Without a configured automated warehouse the split says nothing: compared with null, every
    // holder counts as main warehouse, so Bh_Antall_HL equals Bh_Antall and Bh_Antall_AS is 0. A
    // missing data module is treated the same way.
    const QVariant autostore = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Autostore_Ik_Ku_Id")) : QVariant();
    if (autostore.isNull() || !HovedLagerInfo->Active() || HovedLagerInfo->IsEmpty()) {
        // Cleared so that the split of the previous article does not stay on the field.
        edtBh_Antall->setToolTip(QString());
        return;
    }
    const auto amount = [this](const char* field) {
        return ostrel::FormatFloat(QStringLiteral("#,##0.00"), HovedLagerInfo->FieldByName(QString::fromLatin1(field))->AsCurrency());
    };
    // A stock of 42 may show as 30 and 12; the two parts add up to Bh_Antall, since a holder
    // either is the automated warehouse or is not.
    edtBh_Antall->setToolTip(QStringLiteral("Hovedlager: %1, Autostore: %2").arg(amount("Bh_Antall_HL"), amount("Bh_Antall_AS")));
}
