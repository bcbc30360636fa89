#pragma once

// Texts of the program's life on the desktop: the daily backup's report in the status bar.
namespace desktoptext {

// %1: the backup file; %2: why.
inline constexpr const char kDailyBackupFailed[] = "每日自动备份失败（%1）：%2";
inline constexpr const char kCannotWrite[] = "无法写入备份文件夹";
inline constexpr const char kCannotRead[] = "无法读取数据库文件";
inline constexpr const char kCheckFailed[] = "备份未通过检查，数据库文件可能已损坏";

}  // namespace desktoptext
