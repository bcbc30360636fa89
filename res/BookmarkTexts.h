#pragma once

// The texts of the bookmark-file import and export: the names the import files under, the
// menu items, dialogs and messages of the window, and the command line's summary lines.
namespace bmtext {

// Channels and sections the import files links under.
inline constexpr const char kToolbarChannel[] = "书签工具栏";
inline constexpr const char kUnfiledChannel[] = "其他书签";
inline constexpr const char kMobileChannel[] = "移动设备书签";
inline constexpr const char kLooseLinksChannel[] = "导入的书签";
inline constexpr const char kUnsortedSection[] = "未分类";
inline constexpr const char kUnnamedFolder[] = "未命名";
// Between the folder names of a section that stands for a deeper folder.
inline constexpr const char kPathSeparator[] = " / ";

// The window.
inline constexpr const char kImportTitle[] = "导入书签";
inline constexpr const char kExportTitle[] = "导出书签";
inline constexpr const char kFileFilter[] = "书签文件 (*.html *.htm)|*.html;*.htm||";
inline constexpr const char kExportFileName[] = "bookmarks.html";
inline constexpr const char kImportProgress[] = "正在导入书签...";
inline constexpr const char kExportProgress[] = "正在导出书签...";
inline constexpr const char kCancel[] = "取消";
inline constexpr const char kReplaceFile[] = "%1 已存在。\n要替换它吗？";
// %1 new channels, %2 new sections, %3 new sites, %4 addresses already in the catalogue,
// %5 non-web addresses.
inline constexpr const char kImportSummary[] =
    "书签已导入。\n\n新建频道：%1 个\n新建栏目：%2 个\n新建网站：%3 个\n"
    "已在目录中：%4 个\n跳过非网页地址：%5 个";
// Each shown only when not zero: %1 links this source brought in before, separators,
// bookmarks whose tags or keyword have no place in the catalogue.
inline constexpr const char kRemembered[] = "以前导入过：%1 个";
inline constexpr const char kSeparators[] = "分隔线：%1 个";
inline constexpr const char kTagged[] = "标签和关键字未导入：%1 个";
// A file cut short.
inline constexpr const char kTruncated[] = "文件不完整：最后一个完整的书签之后的内容未导入";
// %1 sites whose click count was raised.
inline constexpr const char kRaisedClicks[] = "提高点击率的网站：%1 个";
// Before the first import in the window into the delivered starter catalogue.
inline constexpr const char kClearStarterQuestion[] = "目录中只有示例网站。导入前先清空示例吗？";
inline constexpr const char kImportCancelled[] = "导入已取消，目录没有改变。";
inline constexpr const char kImportFailed[] = "导入失败，目录没有改变。";
// %1 channels, %2 sections, %3 sites, %4 the file.
inline constexpr const char kExportSummary[] =
    "书签已导出到 %4\n\n频道：%1 个\n栏目：%2 个\n网站：%3 个";

// Refusals (%1: the file, %2: the system's reason).
inline constexpr const char kCannotRead[] = "无法读取文件 %1: %2";
inline constexpr const char kNotABookmarkFile[] = "%1 不是书签文件：其中没有任何书签或文件夹。";
inline constexpr const char kCannotWrite[] = "无法写入文件 %1: %2";
inline constexpr const char kExportReadFailed[] = "无法读取目录，没有写入文件。";
// %1: the file. Bookmark files are read only from regular files of at most 1 GiB.
inline constexpr const char kNotARegularFile[] =
    "%1 不是书签文件：它是设备、管道或文件夹，没有读取。";
inline constexpr const char kFileTooLarge[] = "%1 太大：书签文件最大 1 GiB，没有读取。";
// %1: the file. The export never replaces what is not a bookmark file (the catalogue, a
// backup, a device, another program's file).
inline constexpr const char kExportRefused[] = "导出失败：“%1”不是书签文件，没有覆盖。";

// The command line's one-line summaries.
inline constexpr const char kImportLine[] =
    "已导入 %1：新建频道 %2 个，栏目 %3 个，网站 %4 个；已在目录中 %5 个，非网页地址 %6 个";
inline constexpr const char kRememberedLine[] = "；以前导入过 %1 个";
inline constexpr const char kSeparatorsLine[] = "；分隔线 %1 个";
inline constexpr const char kTaggedLine[] = "；标签和关键字未导入 %1 个";
inline constexpr const char kRaisedClicksLine[] = "；提高点击率 %1 个";
inline constexpr const char kTruncatedLine[] = "；文件不完整：最后一个完整的书签之后的内容未导入";
inline constexpr const char kExportLine[] = "已导出到 %1：频道 %2 个，栏目 %3 个，网站 %4 个";

// The document title inside an exported file.
inline constexpr const char kDocumentTitle[] = "书签";

}  // namespace bmtext
