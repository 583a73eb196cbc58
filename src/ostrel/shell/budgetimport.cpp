#include "budgetimport.h"
#include "vareimportrules.h"

#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ostrel::shell {

namespace {

// The number of a field without the text around it ("kr") and the spaces and group separators
// inside it. Anything else between its digits ("1e308", "12a5") leaves no number: it would
// otherwise be read as the digits run together.
QString NumberText(const QString& field, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < field.size(); ++i)
        if (field[i].isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    QString kept;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c.isDigit() || c == QLatin1Char('-') || decimal.contains(c))
            kept += c;
        else if (i > first && i < last && !c.isSpace() && !group.contains(c))
            return {};
    }
    return kept;
}

std::optional<QDate> DateOf(const QString& field, const QLocale& locale)
{
    const QString text = field.trimmed();
    for (const QString& format : {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dd.MM.yyyy"),
                                  QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// The parameters in the order of a line's fields.
const TStatement kUpdateBudget{{.Name = "Budsjett.Oppdater", .SQL = "select UpdateBudget(:Avd, :Dato, :Belop, :DG)",
                                .Params = {{"Avd", TParamType::Integer},
                                           {"Dato", TParamType::Date},
                                           {"Belop", TParamType::Decimal},
                                           {"DG", TParamType::Decimal}}}};
const TStatement kUpdateSalesBudget{{.Name = "Budsjett.OppdaterOmsetning",
                                     .SQL = "select UpdateSalesBudget(:Ik_Ku_ID, :Dato, :DB, :Belop, :BelopEksMva)",
                                     .Params = {{"Ik_Ku_ID", TParamType::Integer},
                                                {"Dato", TParamType::Date},
                                                {"DB", TParamType::Decimal},
                                                {"Belop", TParamType::Decimal},
                                                {"BelopEksMva", TParamType::Decimal}}}};

} // namespace

std::optional<QVariantList> ParseBudgetLine(TBudgetKind kind, const QString& line, QString* rest)
{
    // Budget files are written with Norwegian numbers and dates, whatever the locale of the machine reading them.
    static const QLocale locale(QLocale::NorwegianBokmal, QLocale::Norway);
    const int count = kind == TBudgetKind::Budget ? 4 : 5;
    QString text = line;
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList fields = text.split(QLatin1Char(';'));
    QVariantList values;
    int offset = 0; // where the field being read starts in the line
    for (int i = 0; i < count; ++i) {
        const QString field = fields.value(i);
        bool ok = i < fields.size();
        if (ok && i == 0) {
            const int number = locale.toInt(NumberText(field, locale), &ok);
            values << number;
        } else if (ok && i == 1) {
            const std::optional<QDate> date = DateOf(field, locale);
            ok = date.has_value();
            values << date.value_or(QDate());
        } else if (ok) {
            // The locale decides what reads as a number; the amount travels as its exact text.
            const QString number = NumberText(field, locale);
            locale.toDouble(number, &ok);
            values << QString(number).replace(locale.decimalPoint(), QStringLiteral("."));
        }
        if (!ok) {
            if (rest)
                *rest = text.mid(offset);
            return std::nullopt;
        }
        offset += int(field.size()) + 1;
    }
    return values;
}

TBudgetFile ParseBudgetFile(TBudgetKind kind, const QStringList& lines)
{
    TBudgetFile file;
    for (int i = 0; i < lines.size(); ++i) {
        ++file.LinesRead;
        if (lines[i].trimmed().isEmpty())
            continue;
        QString rest;
        std::optional<QVariantList> values = ParseBudgetLine(kind, lines[i], &rest);
        if (values) {
            file.Lines.append({i + 1, *values});
        } else if (i > 0) {
            file.Lines.clear();
            file.Error = QStringLiteral("Kunne ikke lese inn rad nr. %1: \"%2\". Avbryter innlesningen.").arg(i + 1).arg(rest);
            break;
        }
    }
    return file;
}

TBudgetImportResult ImportBudgetFile(TBudgetKind kind, const QString& fileName)
{
    const QStringList lines = ReadTextFileLines(fileName);
    const TBudgetFile parsed = ParseBudgetFile(kind, lines);
    if (!parsed.Error.isEmpty())
        return {0, parsed.LinesRead, parsed.Error};

    TScopedTransaction tx(ostrel::db::kMainConnection);
    const TStatement& statement = kind == TBudgetKind::Budget ? kUpdateBudget : kUpdateSalesBudget;
    const QList<TStatementParam>& names = statement.Decl().Params;
    for (const TBudgetLine& line : parsed.Lines) {
        QVariantHash params;
        for (int i = 0; i < names.size(); ++i)
            params.insert(names[i].Name, line.Values[i]);
        try {
            statement.Value(params);
        } catch (const Exception& e) {
            // Leaving the scope rolls back every line stored before.
            return {0, parsed.LinesRead,
                    QStringLiteral("Kunne ikke lagre rad nr. %1: %2. Avbryter innlesningen.").arg(line.LineNo).arg(e.Message())};
        }
    }
    tx.Commit();
    return {int(parsed.Lines.size()), parsed.LinesRead, {}};
}

QString BudgetImportSummary(const TBudgetImportResult& result)
{
    return QStringLiteral("Oppdatert %1 av %2 innleste budsjettposter (eventuell Header medregnet).")
        .arg(result.Stored)
        .arg(result.Read);
}

} // namespace ostrel::shell
