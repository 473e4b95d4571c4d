#include "trade/SellerData.h"

namespace {
std::function<SellerData()>& source()
{
    static std::function<SellerData()> s;
    return s;
}
}  // namespace

void setSellerDataSource(std::function<SellerData()> s) { source() = std::move(s); }

SellerData sellerData() { return source() ? source()() : SellerData(); }
