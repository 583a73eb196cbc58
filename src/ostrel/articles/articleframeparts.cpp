/*
 * Builds the shared pieces of the article frames: group boxes, bound fields, grids, article names
 * and master-detail opening. Fields are bound by name, through a property that holds the data
 * field.
 */
#include "articleframeparts.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/uiutilities.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"
#include "core/ui/nullabledateedit.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace {

const TStatement kArticleName{{.Name = "Vareramme.Varenavn",
                               .SQL = "select trim(Va_Navn) from Vare where Va_ID = :V",
                               .Params = {{"V", TParamType::Text}}}};

} // namespace

namespace ostrel::articles {

// The box joins the parent's layout if there is one; otherwise the caller must place it. The form
// returned is where the rows are added.
QFormLayout* AddGroup(QWidget* parent, const char* name, const QString& title, QGroupBox** group)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* form = new QFormLayout(box);
    if (parent->layout())
        parent->layout()->addWidget(box);
    if (group)
        *group = box;
    return form;
}

QLineEdit* AddBoundEdit(QFormLayout* form, const char* field, const QString& caption)
{
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(field));
    // The property carries the binding; the object name, such as edtVa_Navn for Va_Navn, just
    // identifies the edit.
    edit->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(field));
    form->addRow(caption, edit);
    return edit;
}

QLabel* AddComputed(QFormLayout* form, const char* name, const QString& caption)
{
    auto* label = new QLabel(form->parentWidget());
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(caption, label);
    return label;
}

void AddKontrollGroup(QWidget* parent, const QString& prefix)
{
    QFormLayout* f = AddGroup(parent, "gbKontroll", QStringLiteral("Kontroll"));
    auto* checked = new QDateTimeEdit(f->parentWidget());
    checked->setObjectName(QStringLiteral("dte") + prefix + QStringLiteral("KontrollertTid"));
    checked->setProperty(ostrel::ui::kDataFieldProperty, prefix + QStringLiteral("KontrollertTid"));
    // Qt shows this text in place of the minimum date. It has to be a space, because an empty text
    // switches the feature off.
    checked->setSpecialValueText(QStringLiteral(" "));
    checked->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    checked->setCalendarPopup(true);
    ostrel::ui::TNullableDateEdit::Attach(checked);
    f->addRow(QStringLiteral("Målene er kontrollert den"), checked);
    AddBoundEdit(f, (prefix + QStringLiteral("KontrollertAvBruker")).toLatin1().constData(), QStringLiteral("av"));
}

TGridView* AddGridView(QWidget* parent, QBoxLayout* layout, const char* gridName, const char* viewName, TDataSet* dataSet,
                       const QList<TFrameColumn>& columns)
{
    auto* grid = new TGrid(parent, QString::fromLatin1(gridName));
    const QString view = QString::fromLatin1(viewName);
    TGridView* v = grid->AddView(view);
    for (const TFrameColumn& c : columns) {
        // The view name goes in front of the field, so the same field can stand in two views under
        // different column names.
        TGridColumn* col = v->CreateColumn(view + QString::fromLatin1(c.Field), QString::fromLatin1(c.Field));
        col->SetCaption(c.Caption);
        col->SetEditing(c.Editable);
    }
    v->SetDataSet(dataSet);
    layout->addWidget(grid, 1);
    return v;
}

// Looks a name up once and keeps it: " ab1 " and "AB1" share the key AB1, and later calls return
// the stored name without a query. Va_ID is compared with the upper-case key. A blank number gives
// an empty name without reaching the database.
QString TArticleNames::Name(const QString& vaId)
{
    const QString key = vaId.trimmed().toUpper();
    if (key.isEmpty())
        return QString();
    auto it = FNames.find(key);
    if (it == FNames.end())
        it = FNames.insert(key, kArticleName.Value({{QStringLiteral("V"), key}})
                                    .toString());
    return *it;
}

// The detail query must have a parameter with the same name as the master field. If the master is
// closed, empty or lacks the field, the parameter is set to null rather than keeping its previous
// value, and the detail is opened all the same.
void OpenDetail(TDataSet* detail, TDataSet* master, const QString& field)
{
    detail->Close();
    detail->SetMaster(master, {field});
    const TField* f = master->Active() && !master->IsEmpty() ? master->FindField(field) : nullptr;
    detail->ParamByName(field).SetValue(f ? f->Value() : QVariant());
    detail->Open();
}

void AcceptDroppedArticles(TGridView* view, TDataSet* dataSet, const QString& field, std::function<bool()> refused)
{
    AcceptDroppedValues(view, dataSet, field, std::move(refused));
}

} // namespace ostrel::articles
