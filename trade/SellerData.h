// The firm's own data as the invoices print and prefill it: the live settings' firm page
// (platform/data/Settings.h), read at each use.
#pragma once
#include <QString>

struct SellerData {
    QString name;     // [DC] Name
    QString street;   // [DC] Addres
    QString houseNo;  // [DC] Numer
    QString code;     // [DC] Code
    QString post;     // [DC] Post
    QString nip;      // [DC] NIP
    QString regon;    // [DC] REGON
    QString bank;     // [DC] Bank
    QString account;  // [DC] NK
};

SellerData sellerData();
