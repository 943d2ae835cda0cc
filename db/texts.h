/*
 * Holds the operator messages of the database layer as UTF-16 constants, for a lost server
 * connection, trouble with the database file and a readable settings file. Those with %1 or %2 are
 * templates to be filled before they are shown.
 */
#pragma once
// What the database layer says to the operator when the ground under it moves.

namespace db {

// The server.
inline constexpr char16_t kConnectionLost[] =
    u"与数据库服务器的连接已断开，本次操作未完成，已全部撤销。下一次操作前程序会重新连接。";
// The outcome is unknown here, so the text asks the operator to look before repeating;
// kDoubtCommitted and kDoubtRolledBack word the two answers.
inline constexpr char16_t kCommitInDoubt[] =
    u"与数据库服务器的连接在保存时断开，暂时无法确认本次操作是否已保存。重新连接后请先查看单据，不要重复操作。";
inline constexpr char16_t kReconnecting[] = u"与数据库服务器的连接已断开，正在重新连接…";
inline constexpr char16_t kReconnected[] = u"已重新连接到数据库服务器。";
inline constexpr char16_t kDoubtCommitted[] = u"断开时未能确认的那次操作已经保存。";
inline constexpr char16_t kDoubtRolledBack[] = u"断开时未能确认的那次操作没有保存。";
inline constexpr char16_t kReconnectFailed[] = u"无法重新连接数据库服务器 %1：%2";
// %1 takes the message that stands above the question.
inline constexpr char16_t kReconnectQuestion[] = u"%1\r\n\r\n是否再试一次？选择“否”将退出程序。";

// The file.
inline constexpr char16_t kUnknownDatabaseFormat[] = u"数据库格式不可识别！\r\n\r\n系统将退出！";
inline constexpr char16_t kDatabaseInUse[] = u"数据库正被其他用户使用，请稍后再试。";
inline constexpr char16_t kDiskFull[] = u"磁盘空间不足，本次操作未保存。请腾出磁盘空间后再试。";
inline constexpr char16_t kDiskError[] = u"读写数据库文件时出错（磁盘或文件系统故障），本次操作未保存。";
inline constexpr char16_t kActionUndone[] = u"本次操作已被数据库撤销，未保存。";
inline constexpr char16_t kFileReadOnly[] = u"数据库文件是只读的，本次操作未保存。";
inline constexpr char16_t kFileMoved[] =
    u"数据库文件已被移走、删除或替换，本次操作未执行。请放回数据库文件，或退出程序后重新启动。";

// The settings file.
inline constexpr char16_t kSecretReadable[] =
    u"corvane.ini 中保存着密码，但本机的其他用户也能读取这个文件：%1\r\n\r\n"
    u"请只让本程序的用户读取它，例如：chmod 640 corvane.ini";

}  // namespace db
