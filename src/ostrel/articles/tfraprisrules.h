// The price frame's rules are the article price rules of core, shared with the new-product
// window.
#pragma once

#include "core/pricerules.h"

namespace ostrel::articles {
using namespace ostrel::pricing;
} // namespace ostrel::articles
