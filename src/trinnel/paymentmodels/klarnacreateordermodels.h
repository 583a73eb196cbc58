// The Klarna Checkout create-order route of the REST API service: the order, which is the
// request body and the "result" of the answer, with its nested models, and the answer's
// envelope. The family shares no class with the order-management models.
#pragma once

#include "api/models/apimodel.h"

// The one list of this family's models, without the Iapi prefix; M is applied to each name in
// turn. It is expanded twice: below in this header with the forward-declaring macro, and in the
// .cpp with the defining one. A new model therefore needs an entry here as well as its own
// OSTREL_API_ property macro and OSTREL_API_DECLARE_MODEL line, or it is declared without passing
// through the other two steps. The expansions follow one another with no separator, so M has to
// supply any punctuation itself. Each entry but the last ends in a backslash; one appended at the
// end needs a backslash on the line before it.
#define OSTREL_PAY_KLARNA_CREATE_ORDER_MODELS(M) \
    M(KlarnaCreateOrderResponseDTO) \
    M(KlarnaCreateOrderDTO) \
    M(KlarnaCreateOrderCustomerDTO) \
    M(KlarnaCreateOrderAddressDTO) \
    M(KlarnaCreateOrderOrderLineDTO) \
    M(KlarnaCreateOrderOrderLineProductIdentifiersDTO) \
    M(KlarnaCreateOrderOrderLineShippingAttributesDTO) \
    M(KlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO) \
    M(KlarnaCreateOrderMerchantUrlsDTO) \
    M(KlarnaCreateOrderAttachmentDTO) \
    M(KlarnaCreateOrderGuiDTO) \
    M(KlarnaCreateOrderPaymentProviderDTO) \
    M(KlarnaCreateOrderOptionsDTO) \
    M(KlarnaCreateOrderOptionsCheckboxDTO) \
    M(KlarnaCreateOrderOptionsCheckboxV2DTO) \
    M(KlarnaCreateOrderShippingOptionDTO) \
    M(KlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO) \
    M(KlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO) \
    M(KlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO) \
    M(KlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO) \
    M(KlarnaCreateOrderShippingOptionSelectedAddonDTO) \
    M(KlarnaCreateOrderMerchantRequestedDTO) \
    M(KlarnaCreateOrderMerchantRequestedCheckboxDTO)

// Has to stand before the first OSTREL_API_DECLARE_MODEL, because the models are declared from the
// outside in and refer to ones that come later. The answer's Result, for instance, is a
// std::shared_ptr to IapiKlarnaCreateOrderDTO, which is declared only after the answer, and the
// order in turn points to the customer, options and address models further down. A std::shared_ptr
// member may name a type that is still incomplete, so a forward declaration is enough there, and
// the models can be kept in reading order instead of innermost first.
OSTREL_PAY_KLARNA_CREATE_ORDER_MODELS(OSTREL_API_FORWARD_MODEL)

// The answer: the status the service reports for the provider call (200 is success), the
// provider's error text and the order as created.
#define OSTREL_API_KlarnaCreateOrderResponseDTO(P) \
    P(qint32, StatusCode) \
    P(TNullable<QString>, Error) \
    P(std::shared_ptr<IapiKlarnaCreateOrderDTO>, Result)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderResponseDTO)

// The order. Its three time stamps are its only date-times.
#define OSTREL_API_KlarnaCreateOrderDTO(P) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Status) \
    P(TNullable<QString>, Locale) \
    P(std::shared_ptr<IapiKlarnaCreateOrderCustomerDTO>, Customer) \
    P(std::shared_ptr<IapiKlarnaCreateOrderOptionsDTO>, Options) \
    P(std::shared_ptr<IapiKlarnaCreateOrderAttachmentDTO>, Attachment) \
    P(std::shared_ptr<IapiKlarnaCreateOrderGuiDTO>, Gui) \
    P(TNullable<bool>, Recurring) \
    P(TapiList<TNullable<QString>>, Tags) \
    P(TNullable<QString>, Order_id) \
    P(TNullable<QString>, Purchase_country) \
    P(TNullable<QString>, Purchase_currency) \
    P(std::shared_ptr<IapiKlarnaCreateOrderAddressDTO>, Billing_address) \
    P(std::shared_ptr<IapiKlarnaCreateOrderAddressDTO>, Shipping_address) \
    P(qint32, Order_amount) \
    P(qint32, Order_tax_amount) \
    P(TapiModelList<IapiKlarnaCreateOrderOrderLineDTO>, Order_lines) \
    P(std::shared_ptr<IapiKlarnaCreateOrderMerchantUrlsDTO>, Merchant_urls) \
    P(TNullable<QString>, Html_snippet) \
    P(TNullable<QString>, Merchant_reference1) \
    P(TNullable<QString>, Merchant_reference2) \
    P(TNullable<QDateTime>, Started_at) \
    P(TNullable<QDateTime>, Completed_at) \
    P(TNullable<QDateTime>, Last_modified_at) \
    P(TapiModelList<IapiKlarnaCreateOrderPaymentProviderDTO>, External_payment_methods) \
    P(TapiModelList<IapiKlarnaCreateOrderPaymentProviderDTO>, External_checkouts) \
    P(TapiList<TNullable<QString>>, Shipping_countries) \
    P(TapiModelList<IapiKlarnaCreateOrderShippingOptionDTO>, Shipping_options) \
    P(TNullable<QString>, Merchant_data) \
    P(std::shared_ptr<IapiKlarnaCreateOrderMerchantRequestedDTO>, Merchant_requested) \
    P(std::shared_ptr<IapiKlarnaCreateOrderShippingOptionDTO>, Selected_shipping_option) \
    P(TNullable<QString>, Recurring_token) \
    P(TNullable<QString>, Recurring_description) \
    P(TapiList<TNullable<QString>>, Billing_countries)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderDTO)

// The birth date is text as received.
#define OSTREL_API_KlarnaCreateOrderCustomerDTO(P) \
    P(TNullable<QString>, Type_) \
    P(TNullable<QString>, Gender) \
    P(TNullable<QString>, Date_of_birth) \
    P(TNullable<QString>, Organization_registration_id) \
    P(TNullable<QString>, Vat_id)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderCustomerDTO)

// The billing and shipping address and the address of a pick-up location.
#define OSTREL_API_KlarnaCreateOrderAddressDTO(P) \
    P(TNullable<QString>, Given_name) \
    P(TNullable<QString>, Family_name) \
    P(TNullable<QString>, Organization_name) \
    P(TNullable<QString>, Email) \
    P(TNullable<QString>, Title) \
    P(TNullable<QString>, Street_address) \
    P(TNullable<QString>, Street_address2) \
    P(TNullable<QString>, Street_name) \
    P(TNullable<QString>, Street_number) \
    P(TNullable<QString>, House_extension) \
    P(TNullable<QString>, Postal_code) \
    P(TNullable<QString>, City) \
    P(TNullable<QString>, Region) \
    P(TNullable<QString>, Phone) \
    P(TNullable<QString>, Country) \
    P(TNullable<QString>, Care_of) \
    P(TNullable<QString>, Reference) \
    P(TNullable<QString>, Attention)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderAddressDTO)

#define OSTREL_API_KlarnaCreateOrderOrderLineDTO(P) \
    P(TNullable<QString>, Type_) \
    P(TNullable<QString>, Reference) \
    P(TNullable<QString>, Name) \
    P(qint32, Quantity) \
    P(TNullable<QString>, Quantity_unit) \
    P(qint32, Unit_price) \
    P(qint32, Tax_rate) \
    P(qint32, Total_amount) \
    P(TNullable<qint32>, Total_discount_amount) \
    P(qint32, Total_tax_amount) \
    P(TNullable<QString>, Merchant_data) \
    P(TNullable<QString>, Product_url) \
    P(TNullable<QString>, Image_url) \
    P(std::shared_ptr<IapiKlarnaCreateOrderOrderLineProductIdentifiersDTO>, Product_identifiers) \
    P(std::shared_ptr<IapiKlarnaCreateOrderOrderLineShippingAttributesDTO>, Shipping_attributes)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOrderLineDTO)

#define OSTREL_API_KlarnaCreateOrderOrderLineProductIdentifiersDTO(P) \
    P(TNullable<QString>, Brand) \
    P(TNullable<QString>, Category_path) \
    P(TNullable<QString>, Global_trade_item_number) \
    P(TNullable<QString>, Manufacturer_part_number)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOrderLineProductIdentifiersDTO)

#define OSTREL_API_KlarnaCreateOrderOrderLineShippingAttributesDTO(P) \
    P(TNullable<qint32>, Weight) \
    P(std::shared_ptr<IapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO>, Dimensions) \
    P(TapiList<TNullable<QString>>, Tags)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOrderLineShippingAttributesDTO)

#define OSTREL_API_KlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO(P) \
    P(TNullable<qint32>, Height) \
    P(TNullable<qint32>, Width) \
    P(TNullable<qint32>, Length)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO)

#define OSTREL_API_KlarnaCreateOrderMerchantUrlsDTO(P) \
    P(TNullable<QString>, Terms) \
    P(TNullable<QString>, Checkout) \
    P(TNullable<QString>, Confirmation) \
    P(TNullable<QString>, Push) \
    P(TNullable<QString>, Validation) \
    P(TNullable<QString>, Notification) \
    P(TNullable<QString>, Cancellation_terms) \
    P(TNullable<QString>, Shipping_option_update) \
    P(TNullable<QString>, Address_update) \
    P(TNullable<QString>, Country_change)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderMerchantUrlsDTO)

#define OSTREL_API_KlarnaCreateOrderAttachmentDTO(P) \
    P(TNullable<QString>, Body) \
    P(TNullable<QString>, Content_type)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderAttachmentDTO)

#define OSTREL_API_KlarnaCreateOrderGuiDTO(P) P(TapiList<TNullable<QString>>, Options)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderGuiDTO)

// An external payment method or checkout; its label travels as "label".
#define OSTREL_API_KlarnaCreateOrderPaymentProviderDTO(P) \
    P(TNullable<QString>, Name) \
    P(TNullable<qint32>, Fee) \
    P(TNullable<QString>, Description) \
    P(TapiList<TNullable<QString>>, Countries) \
    P(TNullable<QString>, Label_) \
    P(TNullable<QString>, Redirect_url) \
    P(TNullable<QString>, Image_url)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderPaymentProviderDTO)

#define OSTREL_API_KlarnaCreateOrderOptionsDTO(P) \
    P(TNullable<bool>, Require_validate_callback_success) \
    P(TNullable<QString>, Acquiring_channel) \
    P(TNullable<bool>, Vat_removed) \
    P(TNullable<bool>, Allow_separate_shipping_address) \
    P(TNullable<QString>, Color_button) \
    P(TNullable<QString>, Color_button_text) \
    P(TNullable<QString>, Color_checkbox) \
    P(TNullable<QString>, Color_checkbox_checkmark) \
    P(TNullable<QString>, Color_header) \
    P(TNullable<QString>, Color_link) \
    P(TNullable<bool>, Date_of_birth_mandatory) \
    P(TNullable<QString>, Shipping_details) \
    P(TNullable<bool>, Title_mandatory) \
    P(std::shared_ptr<IapiKlarnaCreateOrderOptionsCheckboxDTO>, Additional_checkbox) \
    P(TNullable<bool>, National_identification_number_mandatory) \
    P(TNullable<QString>, Additional_merchant_terms) \
    P(TNullable<bool>, Phone_mandatory) \
    P(TNullable<QString>, Radius_border) \
    P(TapiList<TNullable<QString>>, Allowed_customer_types) \
    P(TNullable<bool>, Show_subtotal_detail) \
    P(TapiModelList<IapiKlarnaCreateOrderOptionsCheckboxV2DTO>, Additional_checkboxes) \
    P(TNullable<bool>, Verify_national_identification_number) \
    P(TNullable<bool>, Show_vat_registration_number_field)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOptionsDTO)

#define OSTREL_API_KlarnaCreateOrderOptionsCheckboxDTO(P) \
    P(TNullable<QString>, Text) \
    P(bool, Checked) \
    P(bool, Required)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOptionsCheckboxDTO)

#define OSTREL_API_KlarnaCreateOrderOptionsCheckboxV2DTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Text) \
    P(bool, Checked) \
    P(bool, Required)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderOptionsCheckboxV2DTO)

// An offered shipping option, and the selected one.
#define OSTREL_API_KlarnaCreateOrderShippingOptionDTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Description) \
    P(TNullable<QString>, Promo) \
    P(qint32, Price) \
    P(TNullable<bool>, Preselected) \
    P(qint32, Tax_amount) \
    P(qint32, Tax_rate) \
    P(TNullable<QString>, Shipping_method) \
    P(std::shared_ptr<IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO>, Delivery_details) \
    P(TNullable<QString>, Tms_reference) \
    P(TapiModelList<IapiKlarnaCreateOrderShippingOptionSelectedAddonDTO>, Selected_addons)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionDTO)

// The carrier's class travels as "class_Mapped".
#define OSTREL_API_KlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO(P) \
    P(TNullable<QString>, Carrier) \
    P(TNullable<QString>, Class_Mapped) \
    P(std::shared_ptr<IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO>, Product) \
    P(std::shared_ptr<IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO>, Timeslot) \
    P(std::shared_ptr<IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO>, Pickup_location)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO)

#define OSTREL_API_KlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO(P) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Identifier)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO)

// Start and end are text as received; the end travels as "end_Mapped".
#define OSTREL_API_KlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Start) \
    P(TNullable<QString>, End_Mapped)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO)

#define OSTREL_API_KlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Name) \
    P(std::shared_ptr<IapiKlarnaCreateOrderAddressDTO>, Address)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO)

#define OSTREL_API_KlarnaCreateOrderShippingOptionSelectedAddonDTO(P) \
    P(TNullable<QString>, Type_) \
    P(TNullable<qint32>, Price) \
    P(TNullable<QString>, External_id) \
    P(TNullable<QString>, User_input)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderShippingOptionSelectedAddonDTO)

#define OSTREL_API_KlarnaCreateOrderMerchantRequestedDTO(P) \
    P(TNullable<bool>, Additional_checkbox) \
    P(TapiModelList<IapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>, Additional_checkboxes)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderMerchantRequestedDTO)

#define OSTREL_API_KlarnaCreateOrderMerchantRequestedCheckboxDTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<bool>, Checked)
OSTREL_API_DECLARE_MODEL(KlarnaCreateOrderMerchantRequestedCheckboxDTO)
