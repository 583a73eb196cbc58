// The customer's article discounts as plain values: what a typed percentage is worth.
#pragma once

#include <QString>
#include <optional>

namespace ostrel::customers {

// A discount percentage typed by the user: a number from 0 to 100, else nothing.
std::optional<double> RabattProsent(const QString& text);

} // namespace ostrel::customers
