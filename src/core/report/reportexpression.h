// Expressions of report layouts: the texts, print conditions and group keys that a layout
// computes from its datasets. Pascal-like syntax: 'text' (a doubled quote inside), numbers
// with a point, TRUE, FALSE, Dataset.Field or a bare field name, + - * /, = <> < > <= >=,
// AND OR NOT, parentheses and function calls NAME(a, b) (a function without arguments may
// drop the parentheses: PAGENUMBER). Numbers are fixed point with four decimals, as money is
// everywhere else. Evaluation never throws: a fault gives an error value whose text is
// printed where the value would be.
//
// Functions come from one registry (TReportFunctions): the engine's own (page number, total
// page count, report title, dates, text and number formatting, IF) and any the program adds
// at start-up by name. Aggregates (SUM, COUNT, AVERAGE, MIN, MAX) collect over the records
// of the band they print in: the engine feeds them each record and resets them after the
// band has printed.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TField;

namespace ostrel::report {

struct TReportValue {
    enum Kind { Null, Number, String, Boolean, DateTime, Error };
    Kind kind = Null;
    TCurrency number;
    QString text; // String and Error
    bool boolean = false;
    QDateTime dateTime;

    static TReportValue FromNumber(TCurrency v) { TReportValue r; r.kind = Number; r.number = v; return r; }
    static TReportValue FromInt(qint64 v) { return FromNumber(TCurrency::FromScaled(v * TCurrency::Scale)); }
    static TReportValue FromText(const QString& v) { TReportValue r; r.kind = String; r.text = v; return r; }
    static TReportValue FromBool(bool v) { TReportValue r; r.kind = Boolean; r.boolean = v; return r; }
    static TReportValue FromDateTime(const QDateTime& v) { TReportValue r; r.kind = DateTime; r.dateTime = v; return r; }
    static TReportValue MakeError(const QString& message); // cut to 255 characters
    static TReportValue FromVariant(const QVariant& v);

    bool IsError() const { return kind == Error; }
    // Text as printed: numbers with a decimal comma, dates as dd.mm.yyyy (with the time
    // when there is one), Booleans "Ja"/"Nei", errors their message, null empty.
    QString ToText() const;
    bool ToBool() const;
    TCurrency ToNumber() const; // text that is no number gives 0
};

// Marks the total page count inside a text until the pages are counted; the engine puts
// the count in its place when the pages are drawn.
QChar TotalPageCountMarker();

// What an expression can read besides fields while it is evaluated.
struct TEvalContext {
    int PageNumber = 0;
    int ColumnNumber = 1;
    QString ReportTitle;
    QDateTime Now;
    // Values the host names (report parameters, "DatabaseOwner" values); null: unknown.
    std::function<QVariant(const QString& name)> Variable;
};

using TReportFunction = std::function<TReportValue(const QList<TReportValue>& args, const TEvalContext& ctx)>;

struct TReportFunctionInfo {
    QString Name;        // upper case
    QString Description; // "NAME(<S>)|what it does", for a designer
    QString ArgSpec;     // "0" none, "7S" one text, ...; the function itself checks its arguments
    TReportFunction Calculate;
};

// The functions layouts can call, by name (without regard to case). The engine's own are
// there from the start; a later registration under the same name replaces the earlier.
class TReportFunctions {
public:
    static TReportFunctions& Instance();
    void Register(const QString& name, const QString& description, const QString& argSpec, TReportFunction fn);
    const TReportFunctionInfo* Find(const QString& name) const;
    QStringList Names() const;

private:
    TReportFunctions();
    QHash<QString, TReportFunctionInfo> FFunctions;
};

// Finds the dataset of a field reference: the dataset named, or for a bare name the band's
// own dataset first and then any dataset that has the field. nullptr when there is none.
using TFieldResolver = std::function<TDataSet*(const QString& dataSetName, const QString& fieldName)>;

class TExpression {
public:
    // Raises Exception with a Norwegian message naming the fault.
    static std::unique_ptr<TExpression> Parse(const QString& text);
    ~TExpression();

    const QString& Text() const { return FText; }
    // Ties field references to datasets. Unknown names evaluate to an error value naming them.
    void Bind(const TFieldResolver& resolver);
    TReportValue Evaluate(const TEvalContext& ctx) const;

    // Aggregates of the expression.
    bool HasAggregates() const { return !FAggregates.empty(); }
    void Accumulate(const TEvalContext& ctx); // one record of the band's scope
    void ResetAggregates();
    // Whether the value depends on the page (page number or total page count).
    bool UsesPage() const { return FUsesPage; }

    struct Node;

private:
    TExpression() = default;
    QString FText;
    std::unique_ptr<Node> FRoot;
    std::vector<Node*> FAggregates;
    std::vector<Node*> FFields;
    bool FUsesPage = false;
    friend class TExpressionParser;
};

} // namespace ostrel::report
