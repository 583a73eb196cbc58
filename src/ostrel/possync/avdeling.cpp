#include "avdeling.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QRegularExpression>

namespace ostrel::possync {

namespace {

constexpr int kActiveLine = 3;
constexpr int kDepartmentLine = 4;
constexpr int kTillLine = 5;
constexpr int kStoreTypeLine = 6;
constexpr int kExcludeLine = 7;
constexpr int kOrderLine = 9;

// The columns the till query reads, in order (see readRow).
const char* const kSelect =
    "SELECT Ku_Navn,Ku_Adresse1,Ik_Ku_Id,Ik_Avdelingsnummer,Ik_Modemtelefon,Ik_AntallKasser,Ik_KasseBong1,"
    "Ik_KasseBong2,Ik_KasseBong3,Ik_KasseBong4,Ik_Foretaksnummer,Ik_Properties, Ik_Butikktype, InternkundeKasse.*";

TTillRow readRow(const ostrel::db::TPgResult& r, int row)
{
    const auto col = [&r](const char* name) {
        for (int c = 0; c < r.ColumnCount(); ++c)
            if (r.ColumnName(c).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    const auto text = [&](const char* name) {
        const int c = col(name);
        return c < 0 || r.IsNull(row, c) ? QString() : r.Value(row, c).toString();
    };
    const auto integer = [&](const char* name) {
        const int c = col(name);
        return c < 0 || r.IsNull(row, c) ? 0 : r.Value(row, c).toInt();
    };
    TTillRow t;
    t.IkKuId = integer("ik_ku_id");
    t.Avdelingsnummer = text("ik_avdelingsnummer").trimmed();
    t.AvdNavn = text("ku_adresse1").trimmed();
    t.IkProperties = integer("ik_properties");
    t.Butikktype = integer("ik_butikktype");
    t.KasseNr = text("ikk_kassenummer");
    t.Server = text("ikk_server").trimmed();
    t.Database = text("ikk_database").trimmed();
    t.Brukernavn = text("ikk_brukernavn").trimmed();
    t.AutentiseringType = integer("ikk_autentiseringtype");
    t.Provider = integer("ikk_provider");
    t.SyncVersion = integer("ikk_synkversjon") == 1 ? TSyncVersion::svDotNetV1 : TSyncVersion::svOstrelPosSync;
    t.ServerSertifikat = integer("ikk_serversertifikat") == 1;
    t.Aktiv = integer("ikk_aktiv") == 1;
    return t;
}

// The exclusion's columns as the till query names them.
const QStringList kExcludeColumns = {QStringLiteral("Ik_Avdelingsnummer"), QStringLiteral("Ikk_Kassenummer"),
                                     QStringLiteral("Ku_Id"), QStringLiteral("Ik_Ku_Id"),
                                     QStringLiteral("Ik_Butikktype")};

// A value of the exclusion: a whole number or a text in single quotes ('' for a quote).
bool readValue(const QString& token, QVariant& value)
{
    if (token.size() >= 2 && token.startsWith(QLatin1Char('\'')) && token.endsWith(QLatin1Char('\''))) {
        value = token.mid(1, token.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return true;
    }
    bool ok = false;
    const qlonglong n = token.toLongLong(&ok);
    value = n;
    return ok;
}

// Parses the exclusion into a clause with ? for its values. Throws Exception for anything
// that is not one of the forms the property allows.
QString parseExclusion(const QString& text, QVariantList& values)
{
    static const QRegularExpression part(
        QStringLiteral(R"(^\s*AND\s+(\w+)\s*(?:(NOT\s+IN|IN)\s*\(((?:\s*(?:'(?:[^']|'')*'|-?\d+)\s*,)*\s*(?:'(?:[^']|'')*'|-?\d+))\s*\)|(=|<>)\s*('(?:[^']|'')*'|-?\d+)))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(QStringLiteral(R"('(?:[^']|'')*'|-?\d+)"));
    const QString refused = QStringLiteral("Utelatelsen av kasser må være betingelser som «AND Ik_Avdelingsnummer NOT IN "
                                           "('1','2')»; «%1» kan ikke brukes.");
    QString clause;
    QString rest = text;
    while (!rest.trimmed().isEmpty()) {
        const auto m = part.match(rest);
        if (!m.hasMatch())
            throw Exception(refused.arg(text.trimmed()));
        const QString column = m.captured(1);
        const auto known = std::find_if(kExcludeColumns.begin(), kExcludeColumns.end(), [&](const QString& c) {
            return c.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (known == kExcludeColumns.end())
            throw Exception(refused.arg(text.trimmed()));
        if (!m.captured(2).isEmpty()) {
            QStringList marks;
            auto it = item.globalMatch(m.captured(3));
            while (it.hasNext()) {
                QVariant v;
                readValue(it.next().captured(0), v);
                values << v;
                marks << QStringLiteral("?");
            }
            clause += QStringLiteral(" AND %1 %2 (%3)").arg(*known, m.captured(2).simplified().toUpper(), marks.join(QLatin1Char(',')));
        } else {
            QVariant v;
            readValue(m.captured(5), v);
            values << v;
            clause += QStringLiteral(" AND %1 %2 ?").arg(*known, m.captured(4));
        }
        rest = rest.mid(m.capturedLength(0));
    }
    return clause;
}

} // namespace

TKasseLogItem& TKasseLogCollection::AddLogEntry(TKasseLogSeverity severity, int msgNo, const QDateTime& stamp,
                                                const QString& msg)
{
    FItems.append(TKasseLogItem{severity, msgNo, msg, stamp, true});
    return FItems.last();
}

TKasseItem& TKasseCollection::Add()
{
    FItems.emplace_back();
    return FItems.back();
}

void TKasseCollection::CopyItems(const TKasseCollection& source)
{
    Clear();
    for (const TKasseItem& s : source.FItems) {
        TKasseItem& t = Add();
        t.Ik_Ku_ID = s.Ik_Ku_ID;
        t.Kassenr = s.Kassenr;
        t.Avdnr = s.Avdnr;
        t.AvdNavn = s.AvdNavn;
        t.Taken = s.Taken;
    }
}

void TKasseCollection::CopyNextAvailableItems(TKasseCollection& source, int copyCount)
{
    Clear();
    for (TKasseItem& s : source.FItems) {
        if (Count() >= copyCount)
            break;
        if (s.Taken)
            continue;
        TKasseItem& t = Add();
        t.Ik_Ku_ID = s.Ik_Ku_ID;
        t.Kassenr = s.Kassenr;
        t.Avdnr = s.Avdnr;
        t.AvdNavn = s.AvdNavn;
        s.Taken = true;
    }
}

int TKasseCollection::NotTakenCount() const
{
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TKasseItem& i) { return !i.Taken; }));
}

void TKasseCollection::AddOppgjorStatus(int ikKuId, const QString& kassenr, int value)
{
    if (value < 0 || value > 7)
        return;
    for (TKasseItem& i : FItems)
        if (i.Ik_Ku_ID == ikKuId && i.Kassenr == kassenr)
            i.OppgjorStatus |= 1u << value;
}

void TKasseCollection::AddLogItem(int ikKuId, const QString& kassenr, const QString& message, int msgNo,
                                  TKasseLogSeverity severity)
{
    for (TKasseItem& i : FItems)
        if (i.Ik_Ku_ID == ikKuId && i.Kassenr == kassenr)
            i.LogItems.AddLogEntry(severity, msgNo, QDateTime::currentDateTime(), message);
}

TAvdeling::TAvdeling()
{
    FLines = {QString::fromLatin1(kSelect),
              QStringLiteral("FROM Kunde,Internkunde,KasseType,Internkundekasse"),
              QStringLiteral("WHERE Ikk_Ik_Ku_Id=Ik_Ku_Id and Ik_Ku_Id=Ku_Id and Ikk_Kt_Id=Kt_Id AND Kt_Navn like '%OstrelPOS%'"),
              QStringLiteral("AND Ikk_Aktiv=1"),
              QStringLiteral("AND ku_id>0"),
              QStringLiteral(" "),
              QStringLiteral(" "),
              QStringLiteral(" "),
              QStringLiteral(" "),
              QStringLiteral("ORDER BY Ik_Avdelingsnummer")};
}

void TAvdeling::SetOrdering(bool usePlukkPrioritet, bool reverse)
{
    FUsePlukkPrioritet = usePlukkPrioritet;
    FReverse = reverse;
}

void TAvdeling::Rewrite(const std::function<void()>& change)
{
    const bool wasOpen = FActive;
    Close();
    change();
    if (wasOpen)
        Open();
}

void TAvdeling::SetDisplayActiveOnly(bool value)
{
    Rewrite([&] {
        FDisplayActiveOnly = value;
        FLines[kActiveLine] = value ? QStringLiteral("AND Ikk_Aktiv=1") : QString();
    });
}

void TAvdeling::SetKu_Id(int value)
{
    Rewrite([&] {
        FKuId = value;
        FLineValues[kDepartmentLine].clear();
        if (value < 1) {
            FLines[kDepartmentLine] = QStringLiteral(" ");
        } else {
            FLines[kDepartmentLine] = QStringLiteral("AND Ku_Id=?");
            FLineValues[kDepartmentLine] = {value};
        }
    });
}

QString TAvdeling::Ikk_Kassenummer() const { return FActive && !Eof() ? Row().TrimmedKasseNr() : QString(); }

void TAvdeling::SetIkk_Kassenummer(const QString& value)
{
    Rewrite([&] {
        FKassenummer = value;
        FLineValues[kTillLine].clear();
        if (value.isEmpty()) {
            FLines[kTillLine] = QStringLiteral(" ");
        } else {
            FLines[kTillLine] = QStringLiteral("AND Ikk_Kassenummer=?");
            FLineValues[kTillLine] = {value};
        }
    });
}

void TAvdeling::SetButikktyper(const QString& value)
{
    QList<int> ids;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Butikktypene må være hele tall skilt med komma; «%1» er ikke det.")
                                .arg(value.trimmed()));
        ids << id;
    }
    Rewrite([&] {
        FButikktyper = value;
        FButikktypeIds = ids;
        FLineValues[kStoreTypeLine].clear();
        if (ids.isEmpty()) {
            FLines[kStoreTypeLine] = QStringLiteral(" ");
            return;
        }
        QStringList marks;
        for (int id : ids) {
            marks << QStringLiteral("?");
            FLineValues[kStoreTypeLine] << id;
        }
        FLines[kStoreTypeLine] = QStringLiteral("AND Ik_Butikktype in (%1)").arg(marks.join(QLatin1Char(',')));
    });
}

void TAvdeling::SetExcludePosListSQL(const QString& value)
{
    QVariantList values;
    const QString clause = parseExclusion(value, values);
    Rewrite([&] {
        FExcludePosListSql = value;
        FLines[kExcludeLine] = clause.isEmpty() ? QStringLiteral(" ") : clause.trimmed();
        FLineValues[kExcludeLine] = values;
    });
}

void TAvdeling::SetExcludedTills(const QList<QPair<int, QString>>& tills)
{
    QStringList parts;
    QVariantList values;
    for (const auto& [avdNr, kasseNr] : tills) {
        if (kasseNr.trimmed().isEmpty()) {
            parts << QStringLiteral("Ik_Avdelingsnummer=?");
            values << avdNr;
        } else {
            parts << QStringLiteral("(Ik_Avdelingsnummer=? AND Ikk_Kassenummer=?)");
            values << avdNr << kasseNr.trimmed();
        }
    }
    Rewrite([&] {
        FExcludePosListSql.clear();
        FLines[kExcludeLine] = parts.isEmpty() ? QStringLiteral(" ") : QStringLiteral("AND NOT (%1)").arg(parts.join(QStringLiteral(" OR ")));
        FLineValues[kExcludeLine] = values;
    });
}

void TAvdeling::WriteSelected()
{
    FLineValues[kDepartmentLine].clear();
    if (FKasseCollection.IsEmpty()) {
        FLines[kDepartmentLine] = QString();
        return;
    }
    QStringList tills;
    for (int i = 0; i < FKasseCollection.Count(); ++i) {
        tills << QStringLiteral("(Ku_Id=? AND Ikk_Kassenummer=?)");
        FLineValues[kDepartmentLine] << FKasseCollection[i].Ik_Ku_ID << FKasseCollection[i].Kassenr.trimmed();
    }
    FLines[kDepartmentLine] = QStringLiteral(" AND (") + tills.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

void TAvdeling::WriteCollectionLine()
{
    if (FKuId == -1) {
        ClearFilter();
        WriteSelected();
    }
}

void TAvdeling::SetKasseCollection(const TKasseCollection& collection)
{
    if (&collection != &FKasseCollection) {
        FKasseCollection.Clear();
        for (int i = 0; i < collection.Count(); ++i) {
            TKasseItem& t = FKasseCollection.Add();
            const TKasseItem& s = collection[i];
            t.Ik_Ku_ID = s.Ik_Ku_ID;
            t.Avdnr = s.Avdnr;
            t.AvdNavn = s.AvdNavn;
            t.Kassenr = s.Kassenr;
            t.Taken = s.Taken;
            t.SyncVersion = s.SyncVersion;
        }
    }
    WriteCollectionLine();
}

void TAvdeling::ClearFilter()
{
    const bool wasOpen = FActive;
    Close();
    SetKu_Id(-1);
    SetDisplayActiveOnly(true);
    SetIkk_Kassenummer(QString());
    if (wasOpen)
        Open();
}

QString TAvdeling::Sql() const
{
    QString sql = FLines.join(QLatin1Char('\n'));
    QString numbered;
    int n = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?'))
            numbered += QLatin1Char('$') + QString::number(++n);
        else
            numbered += c;
    }
    return numbered;
}

QVariantList TAvdeling::Values() const
{
    QVariantList values;
    for (const QVariantList& v : FLineValues)
        values += v;
    return values;
}

void TAvdeling::Open()
{
    if (!FConnection)
        throw Exception(QStringLiteral("Kasselisten har ingen forbindelse til databasen."));
    WriteCollectionLine();
    QString order = QStringLiteral("ORDER BY ");
    if (FUsePlukkPrioritet)
        order += QStringLiteral("Ik_PlukkPrioritet, Ik_FaktorForLagernivaa desc , ");
    order += QStringLiteral("Ik_Avdelingsnummer");
    if (FReverse)
        order += QStringLiteral(" DESC");
    // The tills of one department always in the same order, so a list opened again after a
    // lost connection finds the till it was on at the same place.
    order += FReverse ? QStringLiteral(", Ikk_Kassenummer DESC") : QStringLiteral(", Ikk_Kassenummer");
    FLines[kOrderLine] = order;
    const ostrel::db::TPgResult r = FConnection->Exec(Sql(), Values());
    FRows.clear();
    for (int i = 0; i < r.RowCount(); ++i)
        FRows.push_back(readRow(r, i));
    FActive = true;
    FCurrent = 0;
}

void TAvdeling::Close()
{
    FActive = false;
    FRows.clear();
    FCurrent = 0;
}

bool TAvdeling::First()
{
    FCurrent = 0;
    return !Eof();
}

bool TAvdeling::Next()
{
    if (FCurrent < int(FRows.size()))
        ++FCurrent;
    return !Eof();
}

const TTillRow& TAvdeling::Row() const
{
    if (Eof())
        throw Exception(QStringLiteral("Kasselisten står ikke på en kasse."));
    return FRows[size_t(FCurrent)];
}

const TTillRow* TAvdeling::PeekNext() const
{
    return FActive && FCurrent + 1 < int(FRows.size()) ? &FRows[size_t(FCurrent + 1)] : nullptr;
}

bool TAvdeling::Locate(int ikKuId, const QString& kassenr)
{
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].IkKuId == ikKuId && FRows[i].TrimmedKasseNr() == kassenr.trimmed()) {
            FCurrent = int(i);
            return true;
        }
    return false;
}

QString TAvdeling::Avdelingsnummer() const { return FActive && !Eof() ? Row().Avdelingsnummer : QString(); }

QStringList TAvdeling::AvdelingList()
{
    Close();
    Open();
    QStringList list;
    for (const TTillRow& r : FRows)
        list << r.AvdNavn;
    return list;
}

int TAvdeling::GetIk_Ku_Id(const QString& avdelingsnummer)
{
    if (!FActive)
        Open();
    for (const TTillRow& r : FRows)
        if (r.Avdelingsnummer == avdelingsnummer.trimmed())
            return r.IkKuId;
    return -1;
}

} // namespace ostrel::possync
