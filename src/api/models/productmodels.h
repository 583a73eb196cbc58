// Models of the Product controller: articles marked for deletion and the article stock query.
#pragma once

#include "apimodel.h"

#define OSTREL_API_PRODUCT_MODELS(M) \
    M(ProductItemDeleteCandidatesResponseDto) \
    M(ProductItemDeleteCandidateDto) \
    M(ProductItemDeleteStatusResponseDto) \
    M(ProductItemDeleteStatusDto) \
    M(ProductItemDeleteStatusRequestDto) \
    M(ProductItemResponseDto) \
    M(ProductItemDto)

OSTREL_API_PRODUCT_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of Product/GetMarkedForDeletion.
#define OSTREL_API_ProductItemDeleteCandidatesResponseDto(P) \
    P(TapiModelList<IapiProductItemDeleteCandidateDto>, ProductItemDeleteCandidates)
OSTREL_API_DECLARE_MODEL(ProductItemDeleteCandidatesResponseDto)

// One article marked for deletion.
#define OSTREL_API_ProductItemDeleteCandidateDto(P) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<QString>, UserId) \
    P(QDateTime, InsertedDate) \
    P(TNullable<QDateTime>, DeletedDate) \
    P(TNullable<qint32>, Priority) \
    P(TNullable<QString>, Message)
OSTREL_API_DECLARE_MODEL(ProductItemDeleteCandidateDto)

// Answer of Product/MarkForDeletion: one status per requested article.
#define OSTREL_API_ProductItemDeleteStatusResponseDto(P) \
    P(TapiModelList<IapiProductItemDeleteStatusDto>, ProductItemDeleteStatuses)
OSTREL_API_DECLARE_MODEL(ProductItemDeleteStatusResponseDto)

// The outcome for one article; FailedValidation is true when the service refused it.
#define OSTREL_API_ProductItemDeleteStatusDto(P) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<QString>, Message) \
    P(bool, FailedValidation)
OSTREL_API_DECLARE_MODEL(ProductItemDeleteStatusDto)

// Request body of Product/MarkForDeletion.
#define OSTREL_API_ProductItemDeleteStatusRequestDto(P) \
    P(TapiList<TNullable<QString>>, ProductItemIds) \
    P(TNullable<QString>, UserId)
OSTREL_API_DECLARE_MODEL(ProductItemDeleteStatusRequestDto)

// Answer of Product/GetProductItems.
#define OSTREL_API_ProductItemResponseDto(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage) \
    P(TapiModelList<IapiProductItemDto>, ProductItems)
OSTREL_API_DECLARE_MODEL(ProductItemResponseDto)

// One article with its stock figures.
#define OSTREL_API_ProductItemDto(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Name) \
    P(TNullable<double>, AvailableInternetStock) \
    P(TNullable<double>, ExternalIncomingInOrderCount) \
    P(TNullable<qint32>, DtoVersion, 0)
OSTREL_API_DECLARE_MODEL(ProductItemDto)
