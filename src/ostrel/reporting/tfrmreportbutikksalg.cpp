/*
 * Supplies the generic grid report with one fixed list and a pair of dates. The constructor sets
 * the texts, adds the period fields and hands over the list declaration, whose SQL has two
 * parameters. SetParameters fills these from the date fields; the rest of the work stays with
 * TGenericGridReportForm.
 */
#include "tfrmreportbutikksalg.h"

#include <QDateEdit>

#include <tuple>

namespace {

// DB and the amounts have a footer sum, but DG has none, since ratios of separate departments do
// not add up: 40 and 20 do not make a total of 60. The two turnover columns at the end start
// hidden but keep their sums. Every FieldName has to match a column of the select.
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
    // A new from-date is the to-date as well: one day is the usual choice.
    std::tie(deFraDato, deTilDato) = AddPeriod(QStringLiteral("Salgsdato intervall (fra og med/til og med):"),
                                               QStringLiteral("deFraDato"), QStringLiteral("deTilDato"), true);
    SetList(kButikksalg);
}

void TfrmReportButikksalg::SetParameters()
{
    TGenericGridReportForm::SetParameters();
    // The names are those in the list's SQL without the colon, so a renamed parameter must be
    // changed in both places.
    SetPeriodParams(deFraDato, deTilDato, QStringLiteral("FraDato"), QStringLiteral("TilDato"));
}
