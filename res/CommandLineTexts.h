#pragma once

// The texts of the command line: the help, the version, the usage errors and the
// messages of the modes that run without a window. The option names themselves are in
// app/CommandLine.cpp.
namespace cmdtext {

inline constexpr const char kVersion[] = "Velqora 5.0";
inline constexpr const char kUsage[] = "用法：%1 [选项]";
inline constexpr const char kDescription[] =
    "Velqora 个人网站目录：按频道和栏目整理网站，点击多的排在前面。\n"
    "不带选项时打开程序窗口；下列操作选项在命令行上完成，不需要图形界面，每次只能用一个。";
inline constexpr const char kOptionsHeading[] = "选项：";

// Value names and descriptions, one per option.
inline constexpr const char kHelp[] = "显示本帮助并退出";
inline constexpr const char kVersionOption[] = "显示版本并退出";
inline constexpr const char kFileValue[] = "文件";
inline constexpr const char kImportBookmarks[] = "从浏览器导出的书签文件（HTML）导入网站";
inline constexpr const char kExportBookmarks[] = "把目录中的全部网站写成浏览器可导入的书签文件";
inline constexpr const char kBrowserValue[] = "浏览器";
inline constexpr const char kImportBrowser[] =
    "从已安装的浏览器（firefox, chromium, chrome, brave, edge, vivaldi）导入书签，"
    "访问次数作为点击率";
inline constexpr const char kFolderValue[] = "目录";
inline constexpr const char kProfile[] =
    "与 --import-browser 一起使用：浏览器的配置目录（默认：浏览器的默认配置）";
inline constexpr const char kCheckLinks[] = "检查网站的链接，列出打不开或已迁移的网站";
inline constexpr const char kChannelValue[] = "频道";
inline constexpr const char kChannel[] = "与 --check-links 一起使用：只检查这个频道";
inline constexpr const char kSectionValue[] = "栏目";
inline constexpr const char kSection[] = "与 --channel 一起使用：只检查该频道中这个名字的栏目";
inline constexpr const char kInitServer[] =
    "在空的 PostgreSQL 数据库中建立目录的三个表（数据源设置指定的服务器）";
inline constexpr const char kAddressValue[] = "地址";
inline constexpr const char kOpen[] = "打开这个地址的网站并计一次点击，如同在窗口中点击链接";

// Usage errors (%1, %2: option names or arguments as given).
inline constexpr const char kUnknownOption[] = "未知选项：%1";
inline constexpr const char kMissingValue[] = "选项 %1 缺少值";
inline constexpr const char kUnexpectedValue[] = "选项 %1 不带值";
inline constexpr const char kExtraArgument[] = "多余的参数：%1";
inline constexpr const char kRepeatedOption[] = "选项 %1 只能给出一次";
inline constexpr const char kTwoModes[] = "一次只能执行一个操作：%1 与 %2";
inline constexpr const char kNeedsOption[] = "选项 %1 只能与 %2 一起使用";
inline constexpr const char kUsageHint[] = "%1: %2";

// Running.
inline constexpr const char kNoDisplay[] = "无法连接到图形界面（DISPLAY/WAYLAND_DISPLAY 未设置）";
inline constexpr const char kModeUnavailable[] = "%1：此版本尚不支持这个操作";
inline constexpr const char kCatalogueUnavailable[] = "无法打开数据库：%1";
// The catalogue's server could not be reached (%1: the server, %2: the database).
inline constexpr const char kServerUnavailable[] = "无法连接到数据库服务器 %1（数据库 %2）";
inline constexpr const char kStoreFailure[] = "%1: %2";

// --open and --init-server (%1: the address; the database, %2: the server or the reason).
inline constexpr const char kOpenedCounted[] = "已打开 %1，计一次点击";
inline constexpr const char kOpenedNotCounted[] =
    "已打开 %1（目录中没有唯一使用这个网址的网站，未计点击）";
inline constexpr const char kBrowserFailed[] = "无法启动浏览器，请检查浏览器的设置：%1";
inline constexpr const char kNotAServerSource[] = "数据源 %1 不是 PostgreSQL 服务器的数据源";
inline constexpr const char kInitServerFailed[] = "无法在数据库 %1 中建立目录：%2";
inline constexpr const char kInitServerDone[] = "已在数据库 %1（服务器 %2）中建立目录的三个表";

}  // namespace cmdtext
