#pragma once
// What the till keeps for the run: the open sale's number and member, the cashier's shift
// start, the key codes and the supervisor who last authorised something. One per till window;
// tests make their own.

#include "pos/keys.h"

#include <QString>

namespace pos {

// The member on the open sale; none while the card number is empty.
struct TillMember {
    QString cardNo;      // hy_bh
    QString code;        // hy_sn
    QString classCode;   // hl_sn
    QString name;        // hy_name
    QString className;   // hl_name
    double discount = 1; // hl_zk
    QString points;      // hy_jf
    QString balance;     // hy_zhje
    bool present() const { return !cardNo.isEmpty(); }
};

struct TillSession {
    QString saleNo;
    TillMember member;
    // The member's stored-value balance while a member is on the sale, "" otherwise; the
    // payment reads it.
    QString memberBalance;
    QString shiftStartTime;   // "yyyy-MM-dd HH:mm:ss"
    KeyCodes keys{};
    QString supervisorName;
    QString supervisorRole;
};

}  // namespace pos
