/*
 * Drives the accounting server through numbered columns, turning result codes into exceptions.
 * TVismaGlobal owns the server connection and offers account and currency lookups; the components
 * obtained from it write customers and voucher batches. A batch is opened first, then NewLine is
 * called before the updates of each line, and SaveBatch or CancelBatch ends it. The voucher
 * component remembers the last code and step for use after a failure, and sums posted amounts in
 * Difference.
 */
#include "vismaglobal.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <cmath>

namespace ostrel::accounting {

// Day zero is 30 December 1899, so 1 January 1900 gives 2. An invalid date gives 0, because daysTo
// returns 0 for it.
double GlobalDayNumber(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// A missing column, a null and a text that is no number all count as 0, so the caller cannot tell
// them from a real zero. The text must use a decimal point; "12,50" is not parsed and gives 0.
double GlobalAmount(const TDataSet& data, const char* column)
{
    const TField* f = data.FindField(QString::fromLatin1(column));
    if (!f || f->IsNull())
        return 0;
    bool ok = false;
    const double v = f->AsString().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// In the default rounding mode halves go to the even cent: 0.125 becomes 12.5 cents, then 12, and
// returns 0.12.
double Round2(double amount)
{
    return std::nearbyint(amount * 100.0) / 100.0;
}

// --- TVismaGlobal ---------------------------------------------------------------------

TVismaGlobal::TVismaGlobal(QObject* owner, std::unique_ptr<IGlobalServer> server)
    : QObject(owner), FServer(server ? std::move(server) : CreateGlobalServer())
{
}

TVismaGlobal::~TVismaGlobal() = default;

void TVismaGlobal::Logon(const QString& database, const QString& userName, const QString& password,
                         const QString& bapiCode)
{
    // Copies are handed to the server, so the caller's strings stay as they were.
    QString db = database, user = userName, pw = password, bapi = bapiCode;
    const int result = FServer->bcLogon(db, user, pw, bapi);
    if (result == 0)
        return;
    QString text;
    // These texts are local because logon comes before there is a component to ask for a message.
    // The code is appended in each case, so an unlisted one can still be identified.
    switch (result) {
    case 11: text = QStringLiteral("Feil på bruker"); break;
    case 12: text = QStringLiteral("Feil BAPI"); break;
    case 14: text = QStringLiteral("Feil bruker"); break;
    case 16: text = QStringLiteral("Feil DB"); break;
    case 21: text = QStringLiteral("For mange brukere"); break;
    default: text = QStringLiteral("Ukjent feil ved pålogging til Vismal Global"); break;
    }
    throw Exception(QStringLiteral("%1 Kode %2").arg(text).arg(result));
}

// The first matching row wins. A missing key throws rather than returning a default, so that
// nothing is posted to a made-up account.
int TVismaGlobal::GetAccount(const QString& key) const
{
    for (const TKontoplanRad& rad : OstrelAccountPlan)
        if (rad.Kp_Id == key)
            return rad.Kp_Konto;
    throw Exception(QStringLiteral("Konto %1 ble ikke funnet").arg(key));
}

// The match is exact, including case: "NOK" gives 578, while "nok" and unknown codes give -1,
// which callers must test for. The table is built once, at the first call.
int TVismaGlobal::GetCurrencyNumber(const QString& code)
{
    // ISO 4217 numbers as the accounting system knows them; ARM, PLN, RUR and EUR carry the
    // system's own numbers.
    static const QHash<QString, int> numbers = [] {
        static const struct { const char* code; int no; } table[] = {
            {"AFA", 4},   {"ALL", 8},   {"DZD", 12},  {"AOK", 24},  {"ARA", 32},  {"AUD", 36},  {"ARM", 51},
            {"BMD", 60},  {"BOB", 68},  {"BRC", 76},  {"BND", 96},  {"BGL", 100}, {"BIF", 108}, {"CAD", 124},
            {"CVE", 132}, {"KYD", 136}, {"CLP", 152}, {"CNY", 156}, {"COP", 170}, {"CRC", 188}, {"HRD", 191},
            {"CUP", 192}, {"CYP", 196}, {"DKK", 208}, {"DOP", 214}, {"ECS", 218}, {"SVC", 222}, {"ETB", 230},
            {"EEK", 233}, {"FJD", 242}, {"GMD", 270}, {"GHC", 288}, {"GIP", 292}, {"HTG", 332}, {"HNL", 340},
            {"HKD", 344}, {"HUF", 348}, {"ISK", 352}, {"INR", 356}, {"IDR", 360}, {"IRR", 364}, {"IQD", 368},
            {"ILS", 376}, {"JMD", 388}, {"JPY", 392}, {"JOD", 400}, {"KES", 404}, {"KPW", 408}, {"KRW", 410},
            {"KWD", 414}, {"LBP", 422}, {"LRD", 430}, {"LYD", 434}, {"LTL", 440}, {"MYR", 458}, {"MTL", 470},
            {"MXP", 484}, {"MAD", 504}, {"NPR", 524}, {"NZD", 554}, {"NIC", 558}, {"NOK", 578}, {"PKR", 586},
            {"PYG", 600}, {"PEI", 604}, {"PHP", 608}, {"PLN", 616}, {"TPE", 626}, {"QAR", 634}, {"ROL", 642},
            {"RUR", 643}, {"SAR", 682}, {"SGD", 702}, {"SKK", 703}, {"VND", 704}, {"SIT", 705}, {"SOS", 706},
            {"ZAR", 710}, {"SEK", 752}, {"CHF", 756}, {"THB", 764}, {"AED", 784}, {"TND", 788}, {"TRL", 792},
            {"UAK", 804}, {"SUR", 810}, {"EGP", 818}, {"GBP", 826}, {"TZS", 834}, {"USD", 840}, {"UYP", 858},
            {"VEB", 862}, {"YER", 886}, {"YUD", 890}, {"TWD", 901}, {"XAF", 950}, {"XCD", 951}, {"XOF", 952},
            {"EUR", 999},
        };
        QHash<QString, int> h;
        for (const auto& row : table)
            h.insert(QString::fromLatin1(row.code), row.no);
        return h;
    }();
    return numbers.value(code, -1);
}

// Without a label no events are processed either. With one, timers and other queued events can run
// in the middle of a transfer, so their handlers must tolerate that.
void TVismaGlobal::ShowProgress(const QString& text)
{
    if (!StatusLabel)
        return;
    StatusLabel->setText(text);
    StatusLabel->repaint();
    // The transfer runs in the settlement's transaction: user input waits until it is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- TVismaBusinessComponent -----------------------------------------------------------

TVismaBusinessComponent::TVismaBusinessComponent(TVismaGlobal* global, int componentId)
    : QObject(global), FGlobal(global), FComp(global->GlobalServer().bcBusinessComponent(componentId))
{
}

TVismaBusinessComponent::~TVismaBusinessComponent() = default;

// A failed lookup is caught and replaced by a text with the number, so that CheckResult reports
// the original error and not the one from the lookup.
QString TVismaBusinessComponent::GetErrorMessage(int errorNo)
{
    try {
        int no = errorNo;
        return FComp->bcGetMessageText(no);
    } catch (...) {
        return QStringLiteral("Klarte ikke å fø feiltekst for feilkode %1").arg(errorNo);
    }
}

// Fits calls where 0 means success. bcEstablishData and bcBindData report success differently,
// which is why EstablishAndBind tests them itself.
void TVismaBusinessComponent::CheckResult(int code)
{
    if (code != 0)
        throw Exception(GetErrorMessage(code));
}

// --- TVismaCustomer --------------------------------------------------------------------

TVismaCustomer::TVismaCustomer(TVismaGlobal* global) : TVismaBusinessComponent(global, kGlobalCustomerRegister) {}

// Works from the dataset's current row to its end, one save per customer. On an exception the
// dataset stays on the failing row, and the customers before it have already been saved.
void TVismaCustomer::AddCustomer(TDataSet& data)
{
    IGlobalComponent& c = compGlobal();
    const auto field = [&data](const char* name) { return data.FieldByName(QString::fromLatin1(name)); };
    while (!data.Eof()) {
        c.bcEstablishData();
        c.bcBindData();
        const int kuId = field("KU_ID")->AsInteger();
        const QString navn = field("KU_NAVN")->AsString();
        // Column 1434 is the search key and has to be set before bcFetchEqual, whose result 0
        // means the customer exists. That answer decides between edit and insert here and again at
        // the save.
        CheckResult(c.bcSetValueFromStr(1434, QString::number(kuId)));
        const bool exists = c.bcFetchEqual() == 0;
        if (exists)
            c.bcEdit();
        else
            c.bcInitData();
        VismaGlobal()->ShowProgress((exists ? QStringLiteral("Endrer kunde %1 - %2") : QStringLiteral("Oppretter kunde %1 - %2"))
                                        .arg(kuId)
                                        .arg(navn));
        c.bcSetInt(1434, kuId);
        c.bcSetValueFromStr(1449, navn);
        c.bcSetValueFromStr(1452, field("KU_PO_ID")->AsString());
        c.bcSetValueFromStr(1451, field("KU_ADRESSE1")->AsString());
        c.bcSetValueFromStr(4032, field("KU_ADRESSE2")->AsString());
        c.bcSetValueFromStr(1454, field("PO_NAVN")->AsString());
        c.bcSetValueFromStr(1478, field("KU_TELEFON")->AsString());
        c.bcSetValueFromStr(1450, navn);
        // Customers numbered 49000 and above keep their blocking flag untouched: 48999 is updated,
        // 49000 is not.
        if (kuId < 49000)
            c.bcSetInt(2531, field("KU_SPERRET")->AsBoolean() ? 1 : 0);
        // A null leaves column 1442 alone instead of writing 0 into it.
        if (!field("Bb_Regnskap_Id")->IsNull())
            c.bcSetInt(1442, field("Bb_Regnskap_Id")->AsInteger());
        c.bcSetInt(1438, 1);
        c.bcSetInt(1461, 99999999);
        c.bcSetInt(3584, TVismaVoucherEntry::FieldAsIntegerDef(field("Ku_Inp_Id"), 99999999));
        // Set on creation alone, so an account changed later in the accounting system survives an
        // update.
        if (!exists)
            c.bcSetInt(1460, VismaGlobal()->GetAccount(QStringLiteral("ku_type_1_debitor")));
        c.bcSetInt(1444, 1);
        CheckResult(exists ? c.bcSaveRecord() : c.bcAddNew());
        data.Next();
    }
}

void TVismaCustomer::LocateCustomer(int customerNo)
{
    IGlobalComponent& c = compGlobal();
    c.bcEstablishData();
    c.bcBindData();
    int no = customerNo;
    CheckResult(c.bcChangeCustomer(no));
}

// --- TVismaVoucherEntry ----------------------------------------------------------------

TVismaVoucherEntry::TVismaVoucherEntry(TVismaGlobal* global) : TVismaBusinessComponent(global, kGlobalVoucherEntry) {}

// Has a side effect: each call adds to Difference, so call it once per posting. Where long double
// is wider than double, 2.675, stored slightly below that value, gives 2.67; multiplied as a
// double it would reach 267.5 and give 2.68.
double TVismaVoucherEntry::AssignAmount(double amount)
{
    // Halves to the even neighbour, in extended precision as the amounts always were.
    const long double cents = std::nearbyintl(static_cast<long double>(amount) * 100.0L);
    const double rounded = static_cast<double>(cents / 100.0L);
    // Adds the rounded amount, not the raw one, so the sum matches what is posted. Postings of
    // 100, -80 and -20 bring it back to where it started. Opening a batch does not reset it.
    Difference += rounded;
    return rounded;
}

// Zero counts as positive and selects 1238. GetPropertyFromAmount2 gives the opposite column for
// the same amount.
int TVismaVoucherEntry::GetPropertyFromAmount(double amount)
{
    return amount >= 0 ? 1238 : 1239;
}

int TVismaVoucherEntry::GetPropertyFromAmount2(double amount)
{
    return amount >= 0 ? 1239 : 1238;
}

// Covers a null value, not a missing field: the pointer is used unchecked and must be valid.
int TVismaVoucherEntry::FieldAsIntegerDef(const TField* field, int def)
{
    return field->IsNull() ? def : field->AsInteger();
}

void TVismaVoucherEntry::WriteLog(const QString& text, int kind)
{
    if (!Log)
        return;
    static const char* const words[] = {"Warning", "Error", "Info", "Conf"};
    const QString word = kind >= 0 && kind <= 3 ? QString::fromLatin1(words[kind]) : QStringLiteral("Unknown");
    // The three texts are inserted in one pass, so a "%1" inside the message is logged as it
    // stands.
    Log->append(QStringLiteral("%1 %2: %3")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss")), word, text));
}

void TVismaVoucherEntry::EstablishAndBind()
{
    // Success is exactly 1 here, but any nonzero result for bcBindData below.
    if (compGlobal().bcEstablishData() != 1)
        throw Exception(QStringLiteral("Klarte ikke bcEstablishData"));
    if (!compGlobal().bcBindData())
        throw Exception(QStringLiteral("Klarte ikke bcBindData"));
}

void TVismaVoucherEntry::OpenBatch(const QDate& batchDate)
{
    if (compGlobal().bcCreateNewBatch() != 0)
        throw Exception(QStringLiteral("Feil ved oppretting av ny bunt"));
    // Marked open as soon as the batch exists, before the header updates that may throw, so FOpen
    // is right if one of them fails.
    FOpen = true;
    // The first NewLine raises this to 0, the line a new batch already stands on.
    FLineNo = -1;
    FLastCode = 0;
    Buntnr = compGlobal().bcGetStr(1196).toInt();
    UpdateInt(1196, Buntnr);
    UpdateDate(1203, batchDate);
    UpdateStr(1205, QStringLiteral("Ostrel"));
}

// Label and code are stored before the check, so they still name the failed step after the
// exception. The server call is an argument and runs before the label is set; if that call itself
// throws, FStep holds the previous label.
void TVismaVoucherEntry::Step(const QString& label, int code)
{
    FStep = label;
    FLastCode = code;
    CheckResult(code);
}

void TVismaVoucherEntry::OpenStepBatch(const QDate& batchDate)
{
    // Set ahead of the call, since creating the batch does not go through Step and a failure would
    // otherwise carry an older label.
    FStep = QStringLiteral("Opprette bunt");
    if (compGlobal().bcCreateNewBatch() != 0)
        throw Exception(QStringLiteral("Feil ved oppretting av ny bunt"));
    FOpen = true;
    Buntnr = compGlobal().bcGetStr(1196).toInt();
    Step(QStringLiteral("Opprette bunt"), compGlobal().bcUpdateInt(1196, Buntnr));
    Step(QStringLiteral("Registeringsdato bunt"), compGlobal().bcUpdateDate(1203, GlobalDayNumber(batchDate)));
    Step(QStringLiteral("Signatur"), compGlobal().bcUpdateStr(1205, QStringLiteral("Ostrel")));
    FLineNo = -1;
}

void TVismaVoucherEntry::NewLine()
{
    ++FLineNo;
    if (FLineNo > 0) {
        FLastCode = compGlobal().bcChangeLine(FLineNo);
        CheckResult(FLastCode);
    }
}

// As in the other Update methods, the code is kept in FLastCode before CheckResult can throw, so
// it can be read afterwards.
void TVismaVoucherEntry::UpdateInt(int column, int value)
{
    FLastCode = compGlobal().bcUpdateInt(column, value);
    CheckResult(FLastCode);
}

void TVismaVoucherEntry::UpdateStr(int column, const QString& value)
{
    FLastCode = compGlobal().bcUpdateStr(column, value);
    CheckResult(FLastCode);
}

void TVismaVoucherEntry::UpdateDouble(int column, double value)
{
    FLastCode = compGlobal().bcUpdateDouble(column, value);
    CheckResult(FLastCode);
}

void TVismaVoucherEntry::UpdateDate(int column, const QDate& date)
{
    FLastCode = compGlobal().bcUpdateDate(column, GlobalDayNumber(date));
    CheckResult(FLastCode);
}

int TVismaVoucherEntry::SetVoucherNo(bool firstLine)
{
    compGlobal().bcSetVoucherNo(firstLine);
    // The number is read back from the server after the set, so the caller gets the one actually
    // in use.
    return compGlobal().bcGetInt(1233);
}

// The amount is written unsigned and its sign survives in the choice of account column. For
// -125.50 and account 3000, 1241 gets 125.50, 1239 gets 3000, and -125.50 is returned and added to
// Difference. Difference changes before the updates, so it includes the amount even if one of them
// throws.
double TVismaVoucherEntry::PostAmount(double amount, int account)
{
    const double rounded = AssignAmount(amount);
    UpdateDouble(1241, std::fabs(rounded));
    UpdateInt(GetPropertyFromAmount(rounded), account);
    return rounded;
}

void TVismaVoucherEntry::SaveBatch(bool testSave)
{
    // If this throws, FOpen is still true and the batch can be cancelled.
    CheckResult(compGlobal().bcChangeLine(1));
    const int code = compGlobal().bcSaveAndFinish();
    // Cleared before the code is tested, because the batch is finished for this object even when
    // the save reports an error. That error reaches the caller when testSave is true.
    FOpen = false;
    if (testSave)
        CheckResult(code);
}

void TVismaVoucherEntry::CancelBatch()
{
    compGlobal().bcCancelAndFinish();
    FOpen = false;
}

} // namespace ostrel::accounting
