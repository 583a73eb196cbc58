#include "globalserver.h"

#include "core/exception.h"

#include <cmath>

namespace ostrel::accounting {

namespace {

// A function-local static is built on first use, so a factory can be registered during static
// initialisation without depending on the order of source files.
TGlobalServerFactory& Factory()
{
    static TGlobalServerFactory factory;
    return factory;
}

// Decides whether a column belongs to the batch head or the current line. Update and Value both
// ask here, so a value is read back from where it was written.
bool IsHeadColumn(int column)
{
    return column == 1196 || column == 1203 || column == 1205;
}

// The current record and open batch belong to one component, while customers, saved batches and
// number series sit in the shared state. Two components of one server therefore see each other's
// saved data but not each other's unfinished work.
class TStandInComponent : public IGlobalComponent {
public:
    TStandInComponent(std::shared_ptr<TGlobalStandInState> state, int id) : S(std::move(state)), FId(id) {}

    int bcEstablishData() override { Call("bcEstablishData"); return S->EstablishResult; }
    bool bcBindData() override { Call("bcBindData"); return S->BindResult; }
    QString bcGetMessageText(int& errorNo) override
    {
        Call("bcGetMessageText");
        if (S->MessageTextFails)
            throw Exception(QStringLiteral("Serveren svarer ikke"));
        return S->MessageTexts.value(errorNo, QStringLiteral("Feil nr. %1 i regnskapssystemet").arg(errorNo));
    }

    // Customer register: the search key, the current record and whether it is a stored one.
    int bcSetValueFromStr(int column, const QVariant& value) override
    {
        Call("bcSetValueFromStr");
        return SetColumn(column, value);
    }
    int bcSetInt(int column, int value) override
    {
        Call("bcSetInt");
        return SetColumn(column, value);
    }
    int bcFetchEqual() override
    {
        Call("bcFetchEqual");
        // The search key is whatever column 1434 holds, compared as text, so the integer 1001 and
        // the text "1001" find the same customer. A miss leaves the record as filled in, ready for
        // bcAddNew.
        return MakeCurrent(FRecord.value(1434).toString());
    }
    void bcInitData() override
    {
        Call("bcInitData");
        FRecord.clear();
        FStoredKey.clear();
    }
    void bcEdit() override { Call("bcEdit"); }
    int bcAddNew() override
    {
        Call("bcAddNew");
        if (S->RefuseSave)
            return S->RefuseSave;
        const QString key = FRecord.value(1434).toString();
        if (key.isEmpty())
            return kStandInNoKey;
        S->Customers.insert(key, FRecord);
        return 0;
    }
    int bcSaveRecord() override
    {
        Call("bcSaveRecord");
        if (S->RefuseSave)
            return S->RefuseSave;
        if (FStoredKey.isEmpty())
            return kStandInNoCustomer;
        // Stored under the number the record was fetched by, so a new value in column 1434 does
        // not move the customer to another key.
        S->Customers.insert(FStoredKey, FRecord);
        return 0;
    }
    int bcChangeCustomer(int& customerNo) override
    {
        Call("bcChangeCustomer");
        return MakeCurrent(QString::number(customerNo));
    }

    // Voucher entry: one open batch with its lines; the current line takes the updates.
    int bcCreateNewBatch() override
    {
        Call("bcCreateNewBatch");
        if (S->RefuseNewBatch)
            return S->RefuseNewBatch;
        if (FOpen)
            return kStandInBatchOpen;
        FOpen = true;
        FBatch = TGlobalBatch();
        // The number is spent at creation: if batch 1 is cancelled, the next one is 2.
        FBatch.Buntnr = S->NextBatchNo++;
        FBatch.Head.insert(1196, FBatch.Buntnr);
        FBatch.Lines.append(TGlobalRecord());
        FLine = 0;
        return 0;
    }
    QString bcGetStr(int column) override
    {
        Call("bcGetStr");
        return Value(column).toString();
    }
    int bcGetInt(int column) override
    {
        Call("bcGetInt");
        return Value(column).toInt();
    }
    int bcUpdateInt(int column, int value) override { Call("bcUpdateInt"); return Update(column, value); }
    int bcUpdateStr(int column, const QString& value) override { Call("bcUpdateStr"); return Update(column, value); }
    int bcUpdateDouble(int column, double value) override { Call("bcUpdateDouble"); return Update(column, value); }
    int bcUpdateDate(int column, double dayNumber) override { Call("bcUpdateDate"); return Update(column, dayNumber); }
    // The first line of a voucher draws a new number and the others repeat it: calls with true,
    // false, true from a fresh state give 1, 1, 2.
    void bcSetVoucherNo(bool firstLine) override
    {
        Call("bcSetVoucherNo");
        if (!FOpen)
            return;
        if (firstLine)
            FVoucherNo = S->NextVoucherNo++;
        FBatch.Lines[FLine].insert(1233, FVoucherNo);
    }
    int bcChangeLine(int lineNo) override
    {
        Call("bcChangeLine");
        if (!FOpen)
            return kStandInNoBatch;
        if (lineNo < 0 || lineNo > FBatch.Lines.size())
            return kStandInBadLine;
        // Lines count from 0, and the number just past the end adds a line: with two lines, 2
        // appends a third while 3 is refused.
        if (lineNo == FBatch.Lines.size())
            FBatch.Lines.append(TGlobalRecord());
        FLine = lineNo;
        return 0;
    }
    int bcSaveAndFinish() override
    {
        Call("bcSaveAndFinish");
        if (!FOpen)
            return kStandInNoBatch;
        // A refused save leaves the batch open, so the caller can still read, correct or cancel
        // it.
        if (S->RefuseSave)
            return S->RefuseSave;
        // A line made current but never filled is no line of the batch.
        QList<TGlobalRecord> lines;
        for (const TGlobalRecord& line : std::as_const(FBatch.Lines))
            if (!line.isEmpty())
                lines.append(line);
        FBatch.Lines = lines;
        S->Batches.append(FBatch);
        FOpen = false;
        return 0;
    }
    void bcCancelAndFinish() override
    {
        Call("bcCancelAndFinish");
        if (FOpen)
            ++S->CancelCount;
        FOpen = false;
    }

private:
    // The stored customer with that number becomes the current record.
    int MakeCurrent(const QString& key)
    {
        if (!S->Customers.contains(key))
            return kStandInNoCustomer;
        FRecord = S->Customers.value(key);
        FStoredKey = key;
        return 0;
    }
    void Call(const char* name) { S->Calls.append(QString::fromLatin1(name)); }
    int SetColumn(int column, const QVariant& value)
    {
        if (const int code = S->RefuseColumn.value(column, 0))
            return code;
        FRecord.insert(column, value);
        return 0;
    }
    int Update(int column, const QVariant& value)
    {
        if (!FOpen)
            return kStandInNoBatch;
        if (const int code = S->RefuseColumn.value(column, 0))
            return code;
        // The value is tested as a number, so text that is not numeric counts as 0 and passes.
        if (const int code = S->RefuseNonZero.value(column, 0); code && value.toDouble() != 0)
            return code;
        // The distance is checked only once the batch date is in the head, so that must be set
        // before the voucher date. With a limit of 30, day 45030 against batch day 45000 is
        // accepted and 45031 gives 30121.
        if (column == 1234 && S->MaxDateDistance >= 0 && FBatch.Head.contains(1203)
            && std::abs(value.toDouble() - FBatch.Head.value(1203).toDouble()) > S->MaxDateDistance)
            return 30121;
        if (IsHeadColumn(column))
            FBatch.Head.insert(column, value);
        else
            FBatch.Lines[FLine].insert(column, value);
        return 0;
    }
    // Without an open batch the value is invalid, which callers see as empty text or 0.
    QVariant Value(int column) const
    {
        if (!FOpen)
            return QVariant();
        if (IsHeadColumn(column))
            return FBatch.Head.value(column);
        return FBatch.Lines.at(FLine).value(column);
    }

    std::shared_ptr<TGlobalStandInState> S;
    int FId;
    TGlobalRecord FRecord;
    QString FStoredKey;
    bool FOpen = false;
    TGlobalBatch FBatch;
    int FLine = 0;
    int FVoucherNo = 0;
};

} // namespace

void SetGlobalServerFactory(TGlobalServerFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IGlobalServer> CreateGlobalServer()
{
    if (!Factory())
        throw Exception(QStringLiteral("Visma Global er ikke installert på denne maskinen"));
    return Factory()();
}

TGlobalStandIn::TGlobalStandIn() : State(std::make_shared<TGlobalStandInState>()) {}

// The arguments are recorded but do not affect the outcome, which is the code set in the state.
int TGlobalStandIn::bcLogon(QString& database, QString& userName, QString& password, QString& bapiCode)
{
    State->Calls.append(QStringLiteral("bcLogon"));
    // The password is not kept: what the tests need is that one was passed or not.
    State->LogonValues = {database, userName, password.isEmpty() ? QString() : QStringLiteral("*"), bapiCode};
    return State->LogonResult;
}

std::shared_ptr<IGlobalComponent> TGlobalStandIn::bcBusinessComponent(int id)
{
    if (id != kGlobalCustomerRegister && id != kGlobalVoucherEntry)
        throw Exception(QStringLiteral("Ukjent forretningskomponent %1").arg(id));
    // Each call makes a new component with its own record and batch; holding the shared state, it
    // remains usable after the server object is gone.
    return std::make_shared<TStandInComponent>(State, id);
}

} // namespace ostrel::accounting
