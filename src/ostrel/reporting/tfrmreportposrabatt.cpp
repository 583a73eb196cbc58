/*
 * Declares the discount list over a database function and ties two date boxes to that function's
 * parameters. The constructor creates the boxes and hands over the list; SetParameters later
 * passes the chosen dates on.
 */
#include "tfrmreportposrabatt.h"

#include <QDateEdit>

#include <tuple>

namespace {

// Omsetning and Rabatt are summed, AndelRabatt is not: shares of different turnovers do not add
// up, so 10 % and 20 % for two employees are not 30 % for both.
const TListDecl kPosRabatt = {
    .Name = "qryReport",
    .Caption = "Rabatt gitt pr. ansatt",
    .SQL = "select Ansatt, Navn, Omsetning, Rabatt, AndelRabatt from dbo.RabattPrAnsatt(:Fra, :Til)",
    .KeyField = "Ansatt",
    .Columns = {{.FieldName = "Ansatt", .Caption = "Ansatt id", .Width = 9},
                {.FieldName = "Navn", .Caption = "Navn", .Width = 28},
                {.FieldName = "Omsetning", .Caption = "Omsetning", .Width = 14, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "Rabatt", .Caption = "Rabatt", .Width = 12, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"},
                {.FieldName = "AndelRabatt", .Caption = "Andel rabatt", .Width = 10, .Alignment = Qt::AlignRight,
                 .Format = "#,##0.00"}}};

} // namespace

TfrmReportPosRabatt::TfrmReportPosRabatt(QWidget* parent) : TGenericGridReportForm(parent)
{
    setObjectName(QStringLiteral("frmReportPosRabatt"));
    // The menu's "Aktiv rapport" shows the report's own title.
    lblTitle->setText(QStringLiteral("Rabatt gitt pr. ansatt"));
    lblDescription->setText(QStringLiteral("Viser omsetning og rabatt pr. ansatt"));
    lblCategory->setText(QStringLiteral("Butikkdata"));
    // Sets both date members, which SetParameters reads.
    std::tie(deFra, deTil) = AddPeriod(QStringLiteral("Oppgi datointervall:"), QStringLiteral("deFra"), QStringLiteral("deTil"), false);
    SetList(kPosRabatt);
}

void TfrmReportPosRabatt::SetParameters()
{
    TGenericGridReportForm::SetParameters();
    // The two names must match :Fra and :Til in the SQL of kPosRabatt.
    SetPeriodParams(deFra, deTil, QStringLiteral("Fra"), QStringLiteral("Til"));
}
