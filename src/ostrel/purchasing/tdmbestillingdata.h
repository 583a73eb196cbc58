// The lead times of purchase orders, as the database's functions answer them: the transport
// days of an order with its own ports or with the ports given, its supplier's production
// days, and the transit days of a line. Every answer is a whole number of days, 0 when nothing
// is known; ids travel as parameters.
#pragma once

#include <QVariant>

namespace ostrel::purchasing {

class TdmBestillingData {
public:
    // The order's ports' days (above 0), else its receiving department's days at its
    // supplier, else the supplier's, else 0.
    int FinnTransportTid(int beId) const;
    // The supplier's production days, 0 when unknown.
    int FinnProduksjonsTid(int beId) const;
    // As FinnTransportTid with the ports given; without the order, the ports' days whatever
    // they are, else 0.
    int FinnTransportTidPolPod(int beId, const QVariant& polSsId, const QVariant& podSsId) const;

    // What a line's transit days are read from: its shipment, whether it is stored yet, and
    // the order's ports, receiving department and supplier as they stand in the edit.
    struct TLinje {
        QVariant Se_ID, Pol_Ss_ID, Pod_Ss_ID, Ik_Ku_ID, Le_ID;
        bool Ny = false;
    };
    // The ports of the line's shipment (days above 0), for a line not yet stored the order's
    // ports, else the department's days at the supplier, the supplier's, 0.
    int TransittDagerForLinje(const TLinje& linje) const;
};

} // namespace ostrel::purchasing
