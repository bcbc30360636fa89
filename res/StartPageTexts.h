#pragma once

// The texts of the browser's start page: the page itself, its small answers, the dialog of
// the window and the `--serve` mode.
namespace starttext {

// The page.
inline constexpr const char kPageTitle[] = "Velqora 起始页";
inline constexpr const char kFindPlaceholder[] = "查找网站：名称、网址或拼音首字母";
inline constexpr const char kMore[] = "更多…";
inline constexpr const char kClicks[] = "点击 %1 次";
inline constexpr const char kNothingFound[] = "没有找到网站";
inline constexpr const char kEmptyCatalogue[] = "目录中还没有网站";
inline constexpr const char kBackToPage[] = "返回起始页";
inline constexpr const char kReading[] = "正在读取目录，请稍候…";
// A link that no longer leads anywhere, and an address that is not opened.
inline constexpr const char kGoneTitle[] = "链接已失效";
inline constexpr const char kGone[] = "这个网站已被删除或修改。请重新载入起始页。";
inline constexpr const char kRefusedTitle[] = "不打开这个网址";

// The dialog.
inline constexpr const char kDialogTitle[] = "浏览器起始页";
inline constexpr const char kAddressLabel[] = "起始页地址：";
inline constexpr const char kCopyAddress[] = "复制地址(&C)";
inline constexpr const char kOpenInBrowser[] = "在浏览器中打开(&O)";
inline constexpr const char kServeWhileRunning[] = "程序运行时提供起始页";
inline constexpr const char kServeAtLogin[] = "登录桌面时在后台提供起始页";
inline constexpr const char kPortLabel[] = "端口：";
inline constexpr const char kUsePort[] = "使用此端口(&P)";
inline constexpr const char kServing[] = "起始页正在提供。";
inline constexpr const char kServedElsewhere[] = "起始页由后台程序提供。";
inline constexpr const char kNotServing[] = "起始页现在没有提供。";
inline constexpr const char kPortTaken[] =
    "端口 %1 已被另一个程序占用。请选择另一个端口；浏览器中保存的起始页地址也要随之修改。";
inline constexpr const char kAutostartFailed[] = "无法写入自动启动项 %1。";
inline constexpr const char kAutostartName[] = "Velqora 起始页";

// The `--serve` mode.
inline constexpr const char kServeOption[] = "在本机提供浏览器起始页，直到收到 SIGTERM 或 SIGINT";
inline constexpr const char kServeListening[] = "起始页：%1";
inline constexpr const char kServePortTaken[] = "端口 %1 已被另一个程序占用。";
inline constexpr const char kServeAlready[] = "起始页已由本程序在端口 %1 提供。";

}  // namespace starttext
