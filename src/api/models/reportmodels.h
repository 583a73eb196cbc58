// Models of the Report controller that are JSON: the PDF invoice answer and the texts of a
// price tag. Routes that answer with a file use TapiFileResult.
#pragma once

#include "apimodel.h"

#define OSTREL_API_REPORT_MODELS(M) \
    M(IActionResult) \
    M(FennikPriceTagDto)

OSTREL_API_REPORT_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of Report/CreatePdfInvoice; nothing in it is read.
#define OSTREL_API_IActionResult(P)
OSTREL_API_DECLARE_MODEL(IActionResult)

// Request body of Report/CreatePdfPriceTagFennik: the texts of one price tag, prices included.
#define OSTREL_API_FennikPriceTagDto(P) \
    P(TNullable<QString>, ComponentName) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Info) \
    P(TNullable<QString>, Color) \
    P(TNullable<QString>, Size) \
    P(TNullable<QString>, Description) \
    P(TNullable<QString>, Price1) \
    P(TNullable<QString>, PriceLabel1) \
    P(TNullable<QString>, Price2) \
    P(TNullable<QString>, PriceLabel2) \
    P(TNullable<QString>, Price3) \
    P(TNullable<QString>, PriceLabel3)
OSTREL_API_DECLARE_MODEL(FennikPriceTagDto)
