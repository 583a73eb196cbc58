/*
 * Turns declarations into datasets and checks their SQL against the server. BuildDataSets passes
 * each declaration to build together with the datasets made so far, so a master must stand before
 * its details unless the owner or the data module already has it. The check is a separate path: it
 * gathers the statements of a finished dataset and has the server prepare them one at a time on
 * that dataset's own connection.
 */
#include "core/datasetdecl.h"
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgquery.h"

#include <QSqlDatabase>

namespace {

void setEvents(TDataSet& d, const TDataSetEvents& e)
{
    d.BeforeOpen = e.BeforeOpen;
    d.AfterOpen = e.AfterOpen;
    d.BeforeInsert = e.BeforeInsert;
    d.AfterInsert = e.AfterInsert;
    d.BeforeEdit = e.BeforeEdit;
    d.AfterEdit = e.AfterEdit;
    d.BeforePost = e.BeforePost;
    d.AfterPost = e.AfterPost;
    d.BeforeCancel = e.BeforeCancel;
    d.AfterCancel = e.AfterCancel;
    d.BeforeDelete = e.BeforeDelete;
    d.AfterDelete = e.AfterDelete;
    d.OnNewRecord = e.OnNewRecord;
    d.AfterScroll = e.AfterScroll;
    d.OnCalcFields = e.OnCalcFields;
}

TDataSet* build(QObject* owner, const TDataSetDecl& decl, const QList<TDataSet*>& before)
{
    auto* d = new TDataSet(owner, decl.Name);
    d->SetConnectionName(decl.Connection.isEmpty() ? ostrel::db::kMainConnection : decl.Connection);
    d->UpdatingTable = decl.UpdatingTable;
    d->KeyFields = decl.KeyFields;
    // Explicit SQL wins over the table. With UpdatingTable Ordre and KeyFields Or_ID the text
    // becomes "select * from Ordre order by Or_ID"; without keys the order by is left out, and
    // with neither SQL nor table no SQL is set.
    if (!decl.SQL.isEmpty())
        d->SetSQL(decl.SQL);
    else if (!decl.UpdatingTable.isEmpty())
        d->SetSQL(QStringLiteral("select * from %1%2").arg(
            decl.UpdatingTable,
            decl.KeyFields.isEmpty() ? QString() : QStringLiteral(" order by ") + decl.KeyFields.join(QStringLiteral(", "))));
    d->InsertSQL = decl.InsertSQL;
    d->UpdateSQL = decl.UpdateSQL;
    d->DeleteSQL = decl.DeleteSQL;
    d->RefreshSQL = decl.RefreshSQL;
    for (const QString& name : decl.ReadOnlyFields) {
        TField* f = d->DeclareField(name);
        f->Computed = true;
        f->ReadOnly = true;
    }
    for (const TCalcFieldDecl& c : decl.CalcFields)
        d->DeclareCalcField(c.Name, c.Type)->DisplayLabel = c.DisplayLabel;
    for (const TFieldDecl& f : decl.Fields) {
        TField* field = d->DeclareField(f.Name);
        if (!f.DisplayLabel.isEmpty())
            field->DisplayLabel = f.DisplayLabel;
        field->Required = f.Required;
        field->Visible = f.Visible;
        // The or keeps a column from ReadOnlyFields read-only even when its entry here leaves
        // ReadOnly at false.
        field->ReadOnly = field->ReadOnly || f.ReadOnly;
        if (!f.DisplayFormat.isEmpty())
            field->DisplayFormat = f.DisplayFormat;
        if (f.OnChange)
            field->OnChange = f.OnChange;
    }
    setEvents(*d, decl.Events);
    if (!decl.Master.isEmpty()) {
        TDataSet* master = nullptr;
        // There is no break, so of several earlier datasets with the same name the last one
        // declared is taken. Case is ignored here, while findChild in FindDataSetOf compares it
        // exactly.
        for (TDataSet* b : before)
            if (b->objectName().compare(decl.Master, Qt::CaseInsensitive) == 0)
                master = b;
        if (!master)
            master = FindDataSetOf(owner, decl.Master);
        if (!master)
            throw Exception(QStringLiteral("Hoveddatasettet %1 til %2 finnes ikke").arg(decl.Master, decl.Name));
        d->SetMaster(master, decl.MasterFields);
    }
    return d;
}

} // namespace

TDataSet* BuildDataSet(QObject* owner, const TDataSetDecl& decl)
{
    return build(owner, decl, {});
}

QList<TDataSet*> BuildDataSets(QObject* owner, const QList<TDataSetDecl>& decls)
{
    QList<TDataSet*> built;
    for (const TDataSetDecl& decl : decls)
        built << build(owner, decl, built);
    return built;
}

TDataSet* FindDataSetOf(const QObject* owner, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // A dataset under the owner hides a shared one of the same name; a null owner goes straight to
    // the data module.
    if (owner)
        if (auto* d = owner->findChild<TDataSet*>(name))
            return d;
    return dmDataModul ? dmDataModul->FindDataSet(name) : nullptr;
}

QStringList CheckDataSetStatements(const TDataSet& dataSet)
{
    QStringList statements;
    if (!dataSet.SQL().trimmed().isEmpty())
        statements << dataSet.SQL();
    for (const QString* s : {&dataSet.InsertSQL, &dataSet.UpdateSQL, &dataSet.DeleteSQL, &dataSet.RefreshSQL})
        if (!s->trimmed().isEmpty())
            statements << *s;
    // One empty write statement is enough to count the writes as generated. For table Ordre with
    // key Or_ID the probe is "select Or_ID from Ordre where false", which makes the server resolve
    // the table and key names.
    const bool generated = dataSet.InsertSQL.isEmpty() || dataSet.UpdateSQL.isEmpty() || dataSet.DeleteSQL.isEmpty();
    if (!dataSet.UpdatingTable.isEmpty() && generated)
        statements << QStringLiteral("select %1 from %2 where false")
                          .arg(dataSet.KeyFields.isEmpty() ? QStringLiteral("*") : dataSet.KeyFields.join(QStringLiteral(", ")),
                               dataSet.UpdatingTable);
    QStringList faults;
    if (statements.isEmpty())
        return faults; // a dataset in memory
    QSqlDatabase db;
    // Failing to get the connection becomes a single fault line instead of an exception, so a
    // caller going through many datasets can carry on with the next.
    try {
        db = dataSet.Database();
    } catch (const Exception& e) {
        return {QStringLiteral("%1: %2").arg(dataSet.objectName(), ExceptionLogText(e))};
    }
    for (const QString& sql : statements) {
        const QString refused = PrepareStatementsOnly(db, sql);
        if (!refused.isEmpty())
            faults << QStringLiteral("%1: %2").arg(dataSet.objectName(), refused.trimmed());
    }
    return faults;
}

// Prepares each statement of the text under a name of its own and lets it go again; the
// server's text when it refuses one.
QString PrepareStatementsOnly(const QSqlDatabase& db, const QString& sql)
{
    try {
        // PREPARE takes one statement at a time, hence the split. The same name is used for each,
        // so it must be deallocated before the next prepare or the server would report it as
        // already existing. The first refusal ends the loop, and later statements of the same text
        // are not tried.
        for (const TSqlStatement& statement : TDataSet::SqlStatements(sql)) {
            ostrel::db::Execute(db, QStringLiteral("prepare ostrel_statement_check as ") + statement.Text);
            ostrel::db::Execute(db, QStringLiteral("deallocate ostrel_statement_check"));
        }
    } catch (const Exception& e) {
        return ExceptionLogText(e); // the sentence and the server's own words
    }
    return {};
}
