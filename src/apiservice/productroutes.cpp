// Article, price-offer, bank-account and SMS routes. Articles are marked for deletion in
// ApiVareSlettemerke; bank accounts are checked here (IBAN, ISO 13616). Price offers, the
// outside marketing system and the SMS gateway are not connected (README.md).
#include "apihandlers.h"

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

// Both the default and the ceiling for the number of open marks in one answer.
constexpr qint32 kMaxDeleteCandidates = 1000;

// Checks run from cheapest to most specific and the first that fails decides the message. A
// refusal is returned as a status, not thrown, so the other articles of the same request are still
// handled.
std::shared_ptr<IapiProductItemDeleteStatusDto> MarkForDeletion(const QString& connection, const QString& articleId)
{
    auto status = std::make_shared<TapiProductItemDeleteStatusDto>();
    status->SetProductItemId(articleId);
    // Fills in and returns the one status object created above, so each check can end the function
    // in a single return.
    const auto refuse = [&status](const QString& message) {
        status->SetFailedValidation(true);
        status->SetMessage(message);
        return status;
    };
    const QVariantHash id{{QStringLiteral("Va_ID"), articleId}};
    // Trimming serves this test only: the queries and the mark use the article number as it came,
    // outer spaces included.
    if (articleId.trimmed().isEmpty())
        return refuse(QStringLiteral("Mangler varenummer"));
    if (!TDataSet::SelectValue(connection, QStringLiteral("select exists (select 1 from dbo.Vare where Va_ID = :Va_ID)"), id)
             .toBool())
        return refuse(QStringLiteral("Varen %1 finnes ikke").arg(articleId));
    // An order line blocks the mark while something remains to be delivered: 3 delivered of 5
    // ordered blocks, 5 of 5 does not.
    if (TDataSet::SelectValue(connection, QStringLiteral("select exists (select 1 from dbo.Ordrelinje "
                                                         "where Ol_Va_ID = :Va_ID and Ol_Levert < Ol_Bestilt)"),
                              id)
            .toBool())
        return refuse(QStringLiteral("Varen %1 står på ordre som ikke er levert").arg(articleId));
    // The database records the marking user; an open mark of the article is kept as it is.
    TDataSet::Exec(connection, QStringLiteral("insert into dbo.ApiVareSlettemerke (Avs_Va_ID) values (:Va_ID) "
                                              "on conflict do nothing"),
                   {{QStringLiteral("Va_ID"), articleId}});
    // Also reached when the insert was skipped because of an open mark, so marking an article
    // twice gives the same answer both times.
    status->SetMessage(QStringLiteral("Varen %1 er merket for sletting").arg(articleId));
    return status;
}

// IBAN check: country code, check digits, then the remainder 1 modulo 97 of the account
// rearranged with letters as numbers (A = 10).
QString IbanError(const QString& text)
{
    // Works on a copy, so the messages below can quote the account as the caller typed it.
    QString iban = text;
    // Plain spaces are the only separators accepted; an account grouped with hyphens fails the
    // shape test.
    iban.remove(QLatin1Char(' '));
    iban = iban.toUpper();
    if (iban.isEmpty())
        return QStringLiteral("Mangler kontonummer");
    // Four leading characters plus 11 to 30 more allow 15 to 34 in total, the same range for every
    // country code. The arithmetic below relies on upper-case A to Z and 0 to 9, so the conversion
    // to upper case has to come first.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!shape.match(iban).hasMatch())
        return QStringLiteral("%1 er ikke et IBAN-nummer").arg(text);
    // NO9386011117947 becomes 86011117947NO93, which reads as 86011117947232493 with the letters
    // as numbers and leaves 1 modulo 97.
    const QString rearranged = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar ch : rearranged) {
        const int value = ch.isDigit() ? ch.digitValue() : ch.unicode() - 'A' + 10;
        // A letter stands for two decimal digits and therefore shifts the remainder by 100:
        // remainder 5 followed by N (23) gives 523, which is 38 modulo 97.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        // Reducing at each character keeps the value below 10000; the whole number can have more
        // than 60 digits and would fit no built-in integer.
        remainder %= 97;
    }
    if (remainder != 1)
        return QStringLiteral("Kontrollsifrene i %1 stemmer ikke").arg(text);
    // An empty text means the account passed; the bank-account route derives its success flag from
    // that.
    return {};
}

} // namespace

// The handlers report a refusal or an unconnected system inside the answer. The one explicit HTTP
// error here is the 400 for a deletion request without a body. Marking and listing deletions are
// the two routes that use the database.
void RegisterProductRoutes(TApiRouteRegistry& registry)
{
    registry.Add<routes::ProductMarkForDeletion>(
        [](TApiServiceCall& call, const std::shared_ptr<IapiProductItemDeleteStatusRequestDto>& request) {
            if (!request)
                throw EApiHttpError(400, QStringLiteral("Mangler forespørselen"));
            QList<std::shared_ptr<IapiProductItemDeleteStatusDto>> statuses;
            // A missing list counts as an empty one and gives no statuses. Otherwise there is one
            // status per entry in the order of the request, so a repeated article number is
            // answered each time.
            for (const TNullable<QString>& id : request->GetProductItemIds().value_or(QList<TNullable<QString>>()))
                statuses << MarkForDeletion(call.Connection, id.GetValueOrDefault());
            auto answer = std::make_shared<TapiProductItemDeleteStatusResponseDto>();
            answer->SetProductItemDeleteStatuses(statuses);
            return answer;
        });
    registry.Add<routes::ProductGetMarkedForDeletion>([](TApiServiceCall& call, const TNullable<qint32>& recordCount) {
        QList<std::shared_ptr<IapiProductItemDeleteCandidateDto>> candidates;
        // No count gives 1000, 5000 is cut to 1000 and -5 becomes 0, which returns no rows. The
        // clamp also keeps a negative value from reaching the SQL limit.
        const qint32 limit = std::clamp(recordCount.GetValueOrDefault(kMaxDeleteCandidates), 0, kMaxDeleteCandidates);
        // Lists only marks whose deletion date is still null. The lowest priority number comes
        // first, marks without one come last, and older marks go before newer. Avs_ID settles
        // ties, so the limit cuts at a defined row.
        ForEachRow(call.Connection, QStringLiteral(R"(
            select Avs_Va_ID, Avs_Bruker, Avs_Opprettet, Avs_Slettet, Avs_Prioritet, Avs_Melding
              from dbo.ApiVareSlettemerke where Avs_Slettet is null
             order by Avs_Prioritet nulls last, Avs_Opprettet, Avs_ID limit :Antall)"),
                   {{QStringLiteral("Antall"), limit}}, [&candidates](const TDataSet& q) {
                       auto c = std::make_shared<TapiProductItemDeleteCandidateDto>();
                       c->SetProductItemId(q.FieldByName(QStringLiteral("Avs_Va_ID"))->AsString());
                       c->SetUserId(q.FieldByName(QStringLiteral("Avs_Bruker"))->AsString());
                       c->SetInsertedDate(q.FieldByName(QStringLiteral("Avs_Opprettet"))->AsDateTime());
                       // A null priority is left unset, so that it can be told from a priority of
                       // 0.
                       if (const TField* f = q.FieldByName(QStringLiteral("Avs_Prioritet")); !f->IsNull())
                           c->SetPriority(f->AsInteger());
                       if (const TField* f = q.FieldByName(QStringLiteral("Avs_Melding")); !f->IsNull())
                           c->SetMessage(f->AsString());
                       // The list is captured by reference and filled row by row, so it may be
                       // handed to the answer only after ForEachRow has returned.
                       candidates << c;
                   });
        auto answer = std::make_shared<TapiProductItemDeleteCandidatesResponseDto>();
        answer->SetProductItemDeleteCandidates(candidates);
        return answer;
    });
    // The request's fields are not defined yet, so there is nothing to look up by.
    registry.Add<routes::ProductGetProductItems>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiProductItemResponseDto>();
        answer->SetErrorMessage(QStringLiteral("Oppslag av artikler er ikke tilgjengelig i Ostrel.Api ennå"));
        return answer;
    });

    // The price-offer tables are not built: no offers to find.
    registry.Add<routes::ProductItemOfferQuery>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiProductItemOfferQueryResponse>();
        answer->SetProductItemOffers(QList<std::shared_ptr<IapiProductItemOfferDto>>());
        return answer;
    });
    registry.Add<routes::ProductItemOfferQueryExternal>(
        [](TApiServiceCall&, const std::shared_ptr<IapiProductItemOfferQueryExternalRequest>& request) {
            auto answer = std::make_shared<TapiProductItemOfferQueryExternalResponse>();
            answer->SetProductItemOffers(QList<std::shared_ptr<IapiProductItemOfferDto>>());
            // The message names the system that was asked for, which tells this answer apart from
            // a search that simply found no offers. Without a request the name stays blank.
            answer->SetErrorMessage(NotConnected(
                QStringLiteral("Eksternt system %1").arg(request ? request->GetExternalSystem().GetValueOrDefault() : QString())));
            return answer;
        });
    registry.Add<routes::ProductItemOfferImportExternal>(
        [](TApiServiceCall&, const std::shared_ptr<IapiProductItemOfferImportExternalRequest>& request) {
            auto answer = std::make_shared<TapiProductItemOfferImportExternalResponse>();
            // Nothing is imported; the message is the only field filled in.
            answer->SetErrorMessage(NotConnected(
                QStringLiteral("Eksternt system %1").arg(request ? request->GetExternalSystem().GetValueOrDefault() : QString())));
            return answer;
        });

    registry.Add<routes::IbanValidateBankAccount>([](TApiServiceCall&, const std::shared_ptr<IapiIbanQueryRequest>& request) {
        auto answer = std::make_shared<TapiIbanResponse>();
        // A missing request is checked as an empty account, so the caller gets the message about a
        // missing account number instead of an HTTP error.
        const QString error = IbanError(request ? request->GetbankAccount().GetValueOrDefault() : QString());
        answer->SetSuccess(error.isEmpty());
        if (!error.isEmpty())
            answer->SetErrorMessage(error);
        return answer;
    });

    registry.Add<routes::SmsSendSms>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiSmsResponse>();
        // No message is sent, and the caller learns it from this text alone.
        answer->SetErrorMessage(NotConnected(QStringLiteral("SMS-tjenesten")));
        return answer;
    });
    registry.Add<routes::SmsGetTemplateList>([](TApiServiceCall&, const TNullable<qint32>&) {
        auto answer = std::make_shared<TapiSmsTemplateQueryResponse>();
        // An empty list is set without an error text, so a caller sees no templates rather than a
        // failure.
        answer->SetSmsTemplates(QList<std::shared_ptr<IapiSmsTemplateDto>>());
        return answer;
    });
    registry.Add<routes::SmsValidatePhoneNumber>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiSmsNumberValidationResponse>();
        // The number is not examined: the text says that the check is unavailable, not that the
        // number is wrong.
        answer->SetErrorMessage(NotConnected(QStringLiteral("Kontrollen av telefonnumre")));
        return answer;
    });
}
