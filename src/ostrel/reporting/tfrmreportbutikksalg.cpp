#include "tfrmreportbutikksalg.h"

#include "gridreportrules.h"

#include "core/dataset.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const TListDecl kButikksalg = {
    .Name = "qryReport",
    .Caption = "Butikksalg",
    .SQL = "select Ik_Ku_ID, Avd, Navn, OmsInklMva, OmsEksMva, OmsEksKreditt, KredittOms, DB, DG, Resultat\n"
           "  from dbo.ButikksalgRapport(:FraDato, :TilDato)",
    .KeyField = "Ik_Ku_ID",
    .Columns = {{.FieldName = "Avd", .Caption = "Avd.", .Width = 6, .Alignment = Qt::AlignRight},
                {.FieldName = "Navn", .Caption = "Navn", .Width = 28},
                {.FieldName = "OmsEksKreditt", .Caption = "Oms. eks. kreditt", .Width = 14, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "KredittOms", .Caption = "Kreditt oms.", .Width = 12, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "DB", .Caption = "Dekn.bidrag", .Width = 12, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "DG", .Caption = "Dekn.grad", .Width = 9, .Alignment = Qt::AlignRight, .Format = "#,##0.00"},
                {.FieldName = "Resultat", .Caption = "Resultat", .Width = 12, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "OmsInklMva", .Caption = "Oms. inkl. mva.", .Visible = false, .Summary = TListSummary::Sum,
                 .Format = "#,##0.00"},
                {.FieldName = "OmsEksMva", .Caption = "Oms. eks. mva.", .Visible = false, .Summary = TListSummary::Sum,
                 .Format = "#,##0.00"}}};

} // namespace

TfrmReportButikksalg::TfrmReportButikksalg(QWidget* parent) : TGenericGridReportForm(parent)
{
    setObjectName(QStringLiteral("frmReportButikksalg"));
    lblTitle->setText(QStringLiteral("Butikksalg"));
    lblDescription->setText(QStringLiteral("Oversikt over butikksalg pr butikk"));
    lblCategory->setText(QStringLiteral("Butikkdata"));
    auto* box = cxgrpSelectionCriteria->layout();
    box->addWidget(new QLabel(QStringLiteral("Salgsdato intervall (fra og med/til og med):"), cxgrpSelectionCriteria));
    auto* row = new QHBoxLayout;
    deFraDato = new QDateEdit(QDate::currentDate(), cxgrpSelectionCriteria);
    deFraDato->setObjectName(QStringLiteral("deFraDato"));
    deTilDato = new QDateEdit(QDate::currentDate(), cxgrpSelectionCriteria);
    deTilDato->setObjectName(QStringLiteral("deTilDato"));
    for (QDateEdit* e : {deFraDato, deTilDato}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        row->addWidget(e);
    }
    row->addStretch();
    qobject_cast<QVBoxLayout*>(box)->addLayout(row);
    qobject_cast<QVBoxLayout*>(box)->addStretch();
    // A new from-date is the to-date as well: one day is the usual choice.
    connect(deFraDato, &QDateEdit::dateChanged, deTilDato, &QDateEdit::setDate);
    SetList(kButikksalg);
}

void TfrmReportButikksalg::SetParameters()
{
    TGenericGridReportForm::SetParameters();
    const auto period = ostrel::reporting::TGridReportRules::Period(deFraDato->date(), deTilDato->date());
    qryReport->ParamByName(QStringLiteral("FraDato")).SetValue(period.From);
    qryReport->ParamByName(QStringLiteral("TilDato")).SetValue(period.ToExclusive);
}
