/*
 * Answers lead-time questions by running one single-value query per method, with the ids as named
 * parameters, and turning the result into an int. A null result becomes 0, because that is what
 * toInt gives for a null QVariant. The class holds no state of its own here, so the calls can come
 * in any order.
 */
#include "tdmbestillingdata.h"

#include "core/statements.h"

namespace ostrel::purchasing {

namespace {

const TStatement kTransportTid{{.Name = "TdmBestillingData.FinnTransportTid", .SQL = "select dbo.FinnTransportTid(:Be)",
                                .Params = {{"Be", TParamType::Integer}}}};
const TStatement kProduksjonsTid{{.Name = "TdmBestillingData.FinnProduksjonsTid", .SQL = "select dbo.FinnProduksjonsTid(:Be)",
                                  .Params = {{"Be", TParamType::Integer}}}};
const TStatement kTransportTidPolPod{{.Name = "TdmBestillingData.FinnTransportTidPolPod",
                                      .SQL = "select dbo.FinnTransportTidPolPod(:Be, :Pol, :Pod)",
                                      .Params = {{"Be", TParamType::Integer}, {"Pol", TParamType::Integer}, {"Pod", TParamType::Integer}}}};
// coalesce takes the first source that is not null: the shipment's ports, then the given ports if
// Ny is set, then dbo.TransportTid. The test for days above 0 makes a stored 0 count as no row, so
// with 0 days for the shipment's ports and 35 for the given ones a new line gets 35.
const TStatement kLinje{{.Name = "TdmBestillingData.TransittDagerForLinje", .SQL = R"(select coalesce(
  (select f.Frt_AntDager from Sending s join Frakttid f on f.Frt_POL_Ss_ID = s.Se_POL_Ss_ID and f.Frt_POD_Ss_ID = s.Se_POD_Ss_ID
    where s.Se_ID = :Se and f.Frt_AntDager > 0 limit 1),
  (select f.Frt_AntDager from Frakttid f where :Ny = 1 and f.Frt_POL_Ss_ID = :Pol and f.Frt_POD_Ss_ID = :Pod
      and f.Frt_AntDager > 0 limit 1),
  dbo.TransportTid(null, null, :Ik, :Le)))",
                         .Params = {{"Se", TParamType::Integer},
                                    {"Ny", TParamType::Boolean},
                                    {"Pol", TParamType::Integer},
                                    {"Pod", TParamType::Integer},
                                    {"Ik", TParamType::Integer},
                                    {"Le", TParamType::Integer}}}};

// An empty value goes as null.
QVariant Id(const QVariant& v)
{
    // A null id equals nothing in SQL, so in kLinje a missing shipment or port finds no row and
    // the next source is tried.
    return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
}

} // namespace

int TdmBestillingData::FinnTransportTid(int beId) const
{
    return kTransportTid.Value({{QStringLiteral("Be"), beId}}).toInt();
}

int TdmBestillingData::FinnProduksjonsTid(int beId) const
{
    return kProduksjonsTid.Value({{QStringLiteral("Be"), beId}}).toInt();
}

// The ports may be null or empty; Id sends both as null. The order id is sent as it is.
int TdmBestillingData::FinnTransportTidPolPod(int beId, const QVariant& polSsId, const QVariant& podSsId) const
{
    return kTransportTidPolPod.Value({{QStringLiteral("Be"), beId}, {QStringLiteral("Pol"), Id(polSsId)}, {QStringLiteral("Pod"), Id(podSsId)}})
        .toInt();
}

int TdmBestillingData::TransittDagerForLinje(const TLinje& l) const
{
    return kLinje
        .Value({{QStringLiteral("Se"), Id(l.Se_ID)},
                {QStringLiteral("Ny"), l.Ny},
                {QStringLiteral("Pol"), Id(l.Pol_Ss_ID)},
                {QStringLiteral("Pod"), Id(l.Pod_Ss_ID)},
                {QStringLiteral("Ik"), Id(l.Ik_Ku_ID)},
                {QStringLiteral("Le"), Id(l.Le_ID)}})
        .toInt();
}

} // namespace ostrel::purchasing
