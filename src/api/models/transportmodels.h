// Models of the transport booking of an order and of the parcel status routes.
#pragma once

#include "apimodel.h"

#define OSTREL_API_TRANSPORT_MODELS(M) \
    M(ProductOrderTransportBookingRequest) \
    M(ProductOrderTransportBookingResponse) \
    M(ProductOrderTransportBookingResponseParcel) \
    M(ProductOrderParcelStatusRequest) \
    M(ProductOrderParcelStatusDto)

OSTREL_API_TRANSPORT_MODELS(OSTREL_API_FORWARD_MODEL)

// Output format of the transport labels.
enum TapiReportOutputFormat : quint8 {
    TapiReportOutputFormat_Pdf = 0,
    TapiReportOutputFormat_Zpl = 1,
};

// Request body of TransportAutomation/CreateProductOrderTransportBooking.
#define OSTREL_API_ProductOrderTransportBookingRequest(P) \
    P(qint32, ProductOrderId) \
    P(TNullable<qint32>, WmsPrinterId) \
    P(TNullable<TapiReportOutputFormat>, Format) \
    P(TNullable<qint32>, ParcelCount)
OSTREL_API_DECLARE_MODEL(ProductOrderTransportBookingRequest)

// Answer of TransportAutomation/CreateProductOrderTransportBooking.
#define OSTREL_API_ProductOrderTransportBookingResponse(P) \
    P(qint32, TransportBookingId) \
    P(TapiModelList<IapiProductOrderTransportBookingResponseParcel>, Parcels) \
    P(bool, Printed)
OSTREL_API_DECLARE_MODEL(ProductOrderTransportBookingResponse)

// One booked parcel.
#define OSTREL_API_ProductOrderTransportBookingResponseParcel(P) \
    P(qint32, TransportBookingParcelId) \
    P(TNullable<QString>, Sscc)
OSTREL_API_DECLARE_MODEL(ProductOrderTransportBookingResponseParcel)

// Request body of ProductOrderParcel/ArrivedAtStore and ProductOrderParcel/Missing.
#define OSTREL_API_ProductOrderParcelStatusRequest(P) \
    P(TNullable<QString>, ParcelId) \
    P(qint32, ProductOrderId) \
    P(bool, CallArrivedAtStoreTrigger) \
    P(bool, CallMissingTrigger)
OSTREL_API_DECLARE_MODEL(ProductOrderParcelStatusRequest)

// Answer of ProductOrderParcel/ArrivedAtStore and ProductOrderParcel/Missing.
#define OSTREL_API_ProductOrderParcelStatusDto(P) \
    P(bool, MessageTriggered) \
    P(bool, EventTriggered) \
    P(bool, AllParcelsHandled)
OSTREL_API_DECLARE_MODEL(ProductOrderParcelStatusDto)
