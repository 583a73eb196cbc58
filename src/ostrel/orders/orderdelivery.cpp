/*
 * Keeps the delivery row in step with its order by reading, saving and cancelling it along with
 * the order dataset. Attach comes first, as it links the two and does the first read. After that,
 * calls that find the delivery dataset closed do nothing, apart from Read, which opens it.
 */
#include "orderdelivery.h"

#include "tordreformrules.h"

#include "core/dataset.h"
#include "core/exception.h"

namespace ostrel::orders {

// Gives an invalid QVariant when there is no current order or no such field; an order being
// inserted counts as current even while the dataset is empty.
QVariant TOrderDelivery::Order(const char* field) const
{
    if (!FOrdre->Active() || (FOrdre->IsEmpty() && FOrdre->State() != TDataSetState::dsInsert))
        return {};
    const TField* f = FOrdre->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

void TOrderDelivery::Attach()
{
    FLevering->SetMaster(FOrdre, {QStringLiteral("Or_ID")});
    Read(FOrdre->State() == TDataSetState::dsInsert ? QVariant() : Order("Or_ID"));
}

void TOrderDelivery::Read(const QVariant& orId)
{
    FLevering->Close();
    // Without a key, -1 is asked for, so the dataset is still open and can take a new row.
    FLevering->ParamByName(QStringLiteral("Or_ID")).SetValue(orId.isNull() || !orId.isValid() ? QVariant(-1) : orId);
    FLevering->Open();
}

void TOrderDelivery::ReadAgain()
{
    // Reading reopens the dataset, which would lose a row being typed.
    if (FLevering->Active() && FLevering->State() == TDataSetState::dsBrowse)
        Read(Order("Or_ID"));
}

void TOrderDelivery::ClearForNewOrder()
{
    if (FLevering->Active())
        Read(QVariant());
}

void TOrderDelivery::SaveWithOrder()
{
    if (FLevering->Active() && (FLevering->State() == TDataSetState::dsEdit || FLevering->State() == TDataSetState::dsInsert))
        FLevering->Post();
}

void TOrderDelivery::CancelWithOrder()
{
    if (FLevering->Active())
        FLevering->Cancel();
}

// A new order is saved first: its delivery details need it. Details of a saved order are a
// change of the order.
void TOrderDelivery::BeforeInsert()
{
    // Posting ends the insert, so the Edit below can follow.
    if (FOrdre->State() == TDataSetState::dsInsert)
        FOrdre->Post();
    if (FOrdre->Active() && FOrdre->State() == TDataSetState::dsBrowse && !FOrdre->IsEmpty())
        FOrdre->Edit();
}

void TOrderDelivery::NewRecord()
{
    FLevering->FieldByName(QStringLiteral("Od_Or_ID"))->SetValue(Order("Or_ID"));
    FLevering->FieldByName(QStringLiteral("Od_Status"))->SetValue(0);
}

// An approval needs the order's work list (project).
void TOrderDelivery::BeforePost()
{
    const QString nekt = OrdreleveringLagreNekt(FLevering->FieldByName(QStringLiteral("Od_Status"))->AsInteger(),
                                                !Order("Or_Pkt_ID").isNull());
    if (!nekt.isEmpty())
        throw Exception(nekt);
}

} // namespace ostrel::orders
