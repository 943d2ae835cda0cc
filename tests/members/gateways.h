#pragma once
// Text-message gateways of the tests: one that records what it was given and accepts it, and
// one that refuses everything.

#include "members/sms.h"

#include <QByteArray>
#include <QList>

namespace members_test {

struct RecordingGateway : members::SmsGateway {
    QList<QByteArray> bodies;
    bool post(const QByteArray& body) override
    {
        bodies << body;
        return true;
    }
};

struct NoGateway : members::SmsGateway {
    bool post(const QByteArray&) override { return false; }
};

}  // namespace members_test
