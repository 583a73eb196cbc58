#include "vareimportrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/textfiledecode.h"
#include "core/transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace ostrel::shell {

const QList<TVareImportField>& VareImportFields()
{
    static const QList<TVareImportField> fields{
        {"Varenr", "Varenummer"},
        {"LevVarenr", "Leverandørens varenummer"},
        {"Varenavn", "Varenavn"},
        {"Momskode", "Momskode (Se Innstillinger->Mva koder)"},
        {"Innpris", "Innpris (eks. mva.)"},
        {"Pris1", "Utsalgspris (inkl. mva.)"},
        {"Varegruppe", "Varegruppe id (Se Innstillinger->Varegrupper)"},
        {"InternettkategoriId", "Internett kategori id"},
        {"Kreditor", "Leverandør id (Se Leverandører)"},
        {"Ean", "EAN kode"},
        {"Prislapp", "Prislapp (0=Nei, 1=Ja)"},
        {"AntPrEnhet", "Antall pr. enhet"},
        {"Varetype", "Varetype id (0=A vare, 1=B vare, 2=C vare)"},
        {"Utgaatt", "Utgått (0=Nei, 1=Ja)"},
        {"Internett", "Internett vare (0=Nei, 1=Ja)"},
        {"Lengde", "Varens lengde"},
        {"Bredde", "Varens bredde"},
        {"Hogde", "Varens høyde"},
        {"Vekt", "Varens vekt"},
    };
    return fields;
}

namespace {

// The staging table has a text column for each field of the file, named as the field.
QString stagingColumns(const QString& format)
{
    QStringList columns;
    for (const TVareImportField& f : VareImportFields())
        columns << format.arg(QString::fromLatin1(f.Column));
    return columns.join(QStringLiteral(", "));
}

QList<TStatementParam> stagingParams()
{
    QList<TStatementParam> params;
    for (const TVareImportField& f : VareImportFields())
        params.append({QString::fromLatin1(f.Column), TParamType::Text});
    return params;
}

const TStatement kCreateStaging{{.Name = "Vareimport.LagMellomtabell",
                                 .SQL = QStringLiteral("create temp table if not exists TempVareImport (%1)")
                                            .arg(stagingColumns(QStringLiteral("%1 text")))}};
const TStatement kClearStaging{{.Name = "Vareimport.TomMellomtabell", .SQL = "truncate pg_temp.TempVareImport"}};
const TStatement kStage{{.Name = "Vareimport.Mellomlagre",
                         .SQL = QStringLiteral("insert into pg_temp.TempVareImport (%1) values (%2)")
                                    .arg(stagingColumns(QStringLiteral("%1")), stagingColumns(QStringLiteral(":%1"))),
                         .Params = stagingParams()}};
const TStatement kImport{{.Name = "Vareimport.Importer", .SQL = "select Varenr, Varenavn, Status from ImporterVarer('')"}};

} // namespace

TVareImportFile ParseVareImportLines(const QStringList& lines, bool header)
{
    TVareImportFile file;
    const int count = int(VareImportFields().size());
    for (int i = header ? 1 : 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        if (fields.size() != count) {
            file.Rows.clear();
            file.Error = QStringLiteral("Linje %1 har %2 felt, men skal ha %3 felt skilt med tabulator.")
                             .arg(i + 1)
                             .arg(fields.size())
                             .arg(count);
            break;
        }
        file.Rows << fields;
    }
    return file;
}

TVareImportResult RunVareImport(const QString& connection, const QList<QStringList>& rows,
                                const std::function<bool(int, int)>& progress)
{
    TScopedTransaction tx(connection);
    kCreateStaging.Exec({}, connection);
    kClearStaging.Exec({}, connection);
    const QList<TVareImportField>& fields = VareImportFields();
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        QVariantHash values;
        for (int c = 0; c < fields.size(); ++c)
            values.insert(QString::fromLatin1(fields[c].Column), rows[i].value(c));
        kStage.Exec(values, connection);
        const int done = i + 1;
        if (progress && (done % 50 == 0 || done == total) && !progress(done, total))
            return {{}, true}; // leaving the scope rolls back
    }
    const std::unique_ptr<TDataSet> result = kImport.Open({}, connection);
    TVareImportResult answer;
    for (result->First(); !result->Eof(); result->Next())
        answer.Rows << QStringList{result->FieldByName(QStringLiteral("Varenr"))->AsString(),
                                   result->FieldByName(QStringLiteral("Varenavn"))->AsString(),
                                   result->FieldByName(QStringLiteral("Status"))->AsString()};
    result->Close();
    tx.Commit();
    return answer;
}

QStringList ReadTextFileLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke åpne %1: %2").arg(fileName, file.errorString()));
    const QString text = DecodeTextFileBytes(file.readAll());
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

} // namespace ostrel::shell
