/*
 * Copies the firm fields of liveSettings into a SellerData, in member order, on every call.
 */
#include "trade/SellerData.h"

#include "platform/data/Settings.h"

SellerData sellerData()
{
    const Settings& s = liveSettings();
    return {s.firmName, s.firmAddress, s.firmNumber, s.firmPostCode, s.firmPost,
            s.nip,      s.regon,       s.bankName,   s.bankAccount};
}
