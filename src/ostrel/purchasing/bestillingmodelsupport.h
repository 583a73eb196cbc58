// What the purchase order's record model shares between its order and line files: the edit
// state of a dataset, a setting of the shop, the questions, and empty values as null
// parameters.
#pragma once

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"

#include <QVariant>

namespace ostrel::purchasing::bestillingstotte {

inline bool Editing(const TDataSet* d)
{
    return d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert);
}

inline QVariant Setting(const char* column)
{
    if (!dmDataModul || !dmDataModul->Innstillinger || !dmDataModul->Innstillinger->Active())
        return {};
    const TField* f = dmDataModul->Innstillinger->FindField(QString::fromLatin1(column));
    return f ? f->Value() : QVariant();
}

inline TModalResult Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                        TModalResult def = TModalResult::mrYes)
{
    return Dialogs().Ask(type, text, buttons, def);
}

inline bool AskYesNo(TMsgDlgType type, const QString& text, TModalResult def = TModalResult::mrYes)
{
    return Ask(type, text, {TModalResult::mrYes, TModalResult::mrNo}, def) == TModalResult::mrYes;
}

inline QVariant Param(const QVariant& v)
{
    return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
}

} // namespace ostrel::purchasing::bestillingstotte
