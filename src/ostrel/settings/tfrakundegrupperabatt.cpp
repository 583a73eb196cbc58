/*
 * Lists and edits the article discounts of one customer group at a time. Execute keeps the group
 * in FKgId and reopens the query for it, and new rows take their group from the same field, so the
 * list and its additions stay on one group. ReadDiscount is the one test for the text of the box:
 * a new row ignores a text that fails it, while UpdateSelected answers with a message.
 */
#include "tfrakundegrupperabatt.h"

#include "settingsfields.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/valuetext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfraKundegruppeRabatt::TfraKundegruppeRabatt(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundegruppeRabatt"));
    // The left join keeps a row in the list even when its article is not in vare; the name is then
    // empty. The name is read only, since saving goes to KundegruppeVareRabatt alone, by group and
    // article together.
    qryKundegruppeVareRabatt = BuildDataSet(
        this, {.Name = QStringLiteral("qryKundegruppeVareRabatt"),
               .SQL = QStringLiteral("select k.Kgvar_Kg_Id, k.Kgvar_Va_ID, k.Kgvar_Rabatt, v.va_navn\n"
                                     "  from KundegruppeVareRabatt k left join vare v on v.va_id = k.Kgvar_Va_ID\n"
                                     " where k.Kgvar_Kg_Id = :Kg_Id order by k.Kgvar_Va_ID"),
               .UpdatingTable = QStringLiteral("dbo.KundegruppeVareRabatt"),
               .KeyFields = {QStringLiteral("Kgvar_Kg_Id"), QStringLiteral("Kgvar_Va_ID")},
               .ReadOnlyFields = {QStringLiteral("va_navn")},
               .Events = {.AfterPost = [](TDataSet& d) { d.Refresh(); }, // fills the article name
                          .OnNewRecord =
                              [this](TDataSet& d) {
                                  // The handler captures the frame, so the group and the box are
                                  // read when the row is made, not when the dataset is built. That
                                  // is also why it may use edtRabatt, which is created further
                                  // down.
                                  d.FieldByName(QStringLiteral("Kgvar_Kg_Id"))->SetValue(FKgId);
                                  double discount = 0;
                                  if (ReadDiscount(edtRabatt->text(), discount))
                                      d.FieldByName(QStringLiteral("Kgvar_Rabatt"))->SetValue(discount);
                              }}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Her kan du oppgi rabatter på enkelt varer til den valgte kundegruppen."), this));
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Rabatt %"), this));
    edtRabatt = new QLineEdit(QStringLiteral("0"), this);
    edtRabatt->setObjectName(QStringLiteral("edtRabatt"));
    edtRabatt->setMaximumWidth(80);
    bar->addWidget(edtRabatt);
    btnOppdater = new QPushButton(QStringLiteral("Oppdater"), this);
    btnOppdater->setObjectName(QStringLiteral("btnOppdater"));
    bar->addWidget(btnOppdater);
    layout->addLayout(bar);
    viewRabatt = ostrel::settings::AddGrid(this, layout, QStringLiteral("Rabatt"), QStringLiteral("qryKundegruppeVareRabatt"),
                                           {{QStringLiteral("Kgvar_Va_ID"), QStringLiteral("Varenummer")},
                                            {QStringLiteral("va_navn"), QStringLiteral("Varenavn"), true},
                                            {QStringLiteral("Kgvar_Rabatt"), QStringLiteral("Rabatt %")}});
    viewRabatt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(btnOppdater, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { UpdateSelected(); }));
}

bool TfraKundegruppeRabatt::ReadDiscount(const QString& text, double& discount)
{
    // A text that does not parse leaves ok false. The range test is negated as a whole so that
    // NaN, which fails both comparisons, is refused too. 0 and 100 pass, 100.5 does not, and on
    // refusal the caller's discount keeps its value.
    const std::optional<QString> typed = ostrel::ParseDecimal(text);
    bool ok = false;
    const double value = typed ? typed->toDouble(&ok) : 0.0;
    if (!ok || !(value >= 0 && value <= 100))
        return false;
    discount = value;
    return true;
}

void TfraKundegruppeRabatt::Execute(const QVariant& kgId)
{
    FKgId = kgId;
    // An edit still open belongs to the group shown before, so it is settled before the query
    // closes and gets its new parameter.
    qryKundegruppeVareRabatt->CheckBrowseMode();
    qryKundegruppeVareRabatt->Close();
    qryKundegruppeVareRabatt->ParamByName(QStringLiteral("Kg_Id")).SetValue(kgId);
    qryKundegruppeVareRabatt->Open();
}

void TfraKundegruppeRabatt::UpdateSelected()
{
    double discount = 0;
    if (!ReadDiscount(edtRabatt->text(), discount))
        throw Exception(QStringLiteral("Du må oppgi en gyldig rabatt først"));
    TDataSet* d = qryKundegruppeVareRabatt;
    // The box is tested first, so a bad discount stops the update before an open edit is touched.
    d->CheckBrowseMode();
    // The article numbers are collected before the first change because each Post refreshes the
    // dataset through AfterPost, after which a record index may stand for another row. With
    // records 2 and 5 selected, their two article numbers are read first and then looked up one by
    // one.
    QStringList articles;
    const int column = d->FieldByName(QStringLiteral("Kgvar_Va_ID"))->Index();
    for (int record : viewRabatt->SelectedRecords())
        articles << d->CellValue(record, column).toString();
    for (const QString& article : articles)
        if (d->Locate(QStringLiteral("Kgvar_Va_ID"), article)) {
            // An article that is gone after a refresh is not found and is skipped. The others are
            // posted row by row.
            d->Edit();
            d->FieldByName(QStringLiteral("Kgvar_Rabatt"))->SetValue(discount);
            d->Post();
        }
}
