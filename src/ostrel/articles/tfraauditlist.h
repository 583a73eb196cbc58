// The change log ("Endringslogg"): who changed which column of the given tables' rows, when,
// from what to what, newest first. The rows are chosen by whole parts of their key, so the
// log of article 100 never shows the rows of article 1000.
#pragma once

#include "core/ui/genericframe.h"

#include <QStringList>

class TDataSet;
class TGridView;

class TfraAuditList : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraAuditList(QWidget* parent = nullptr);

    // Lists the entries of the tables whose key has one of the parts ("Va_Id=100",
    // "P_Id=7"); no parts lists every entry of the tables.
    void Execute(const QStringList& tables, const QStringList& keys);
    void Close();

    TDataSet* qryAudit;
    TGridView* viewAudit;
};
