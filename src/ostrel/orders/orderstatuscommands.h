// The commands of the order model that change the order's status in the database:
// effectuation and taking it back (with the VAT check before effectuation), and the switch
// between order and offer. Each reads the order again whatever happened: another user may have
// been first.
#pragma once

#include <QVariant>

namespace ostrel::orders {

class TOrderModel;
struct TOrderModelHooks;

class TOrderStatusCommands {
public:
    explicit TOrderStatusCommands(TOrderModel& model) : FModel(model) {}

    void Effectuate(const TOrderModelHooks& hooks);
    bool CheckVatBeforeEffectuation();
    void SwitchOrderOffer();

private:
    void Set(const char* field, const QVariant& value);
    TOrderModel& FModel;
};

} // namespace ostrel::orders
