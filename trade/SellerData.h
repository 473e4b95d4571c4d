// The firm's own data as the invoices print and prefill it (the settings' firm page). The
// program installs the source at start-up; without one everything is empty.
#pragma once
#include <QString>
#include <functional>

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

void setSellerDataSource(std::function<SellerData()> source);
SellerData sellerData();
