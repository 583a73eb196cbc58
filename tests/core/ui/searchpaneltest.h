// Runs one search on a panel the way a user does (text, criterion, search) and gives the keys
// of the rows it found, or "<closed>" when the result did not open.
#pragma once

#include "core/dataset.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

template <class Panel>
QStringList SearchKeys(Panel& panel, const QString& text, QRadioButton* criterion, const QString& keyField)
{
    panel.edSearchText->setText(text);
    if (criterion)
        criterion->setChecked(true);
    panel.DoSelect(&panel);
    panel.WaitForSearch();
    QStringList keys;
    if (!panel.qryResult->Active())
        return QStringList{"<closed>"};
    for (panel.qryResult->First(); !panel.qryResult->Eof(); panel.qryResult->Next())
        keys << panel.qryResult->FieldByName(keyField)->AsString();
    return keys;
}
