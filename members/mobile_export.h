#pragma once
// The mobile numbers of a group of members as a text file for campaigns outside the system:
// one line per member, in the code page that the office tools of a Chinese Windows read.

#include "members/members.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace db {
class TF_DataModule;
}

namespace members {

enum class MobileGroup { All, PointsFrom, NoPoints, BirthdayToday };

// Members with a mobile number, by id: all of them, those with at least `points` points,
// those with none (0 or less), or those born on today's month and day.
Statement mobileExportStatement(MobileGroup group, int points, const QDate& today);

// "card name mobile" lines, each ended by CR LF, and one more line break after them, in
// GB18030; empty when nobody is listed.
struct MobileList {
    QByteArray text;
    int count = 0;
};
MobileList mobileList(db::TF_DataModule& dm, const Statement& statement);

// The chosen file name with ".txt" appended when it lacks it.
QString mobileExportPath(const QString& chosen);

// Writes the group's list to the file, replacing it whole or not at all. Nothing is written
// for a group without members (count 0); `error` names a file that could not be written.
struct MobileExportResult {
    int count = 0;
    QString error;
};
MobileExportResult exportMobiles(db::TF_DataModule& dm, MobileGroup group, int points, const QString& chosenPath);

}  // namespace members
