#pragma once

// The channels and sections the bookmark import files links under. They are catalogue data,
// not texts of the program: they stay as they are whatever language the program speaks, so
// that importing a file again finds the links it filed before, and the export knows the
// browser's own folders by them.
namespace foldernames {

inline constexpr char kToolbarChannel[] = "书签工具栏";
inline constexpr char kUnfiledChannel[] = "其他书签";
inline constexpr char kMobileChannel[] = "移动设备书签";
inline constexpr char kLooseLinksChannel[] = "导入的书签";
inline constexpr char kUnsortedSection[] = "未分类";
inline constexpr char kUnnamedFolder[] = "未命名";
// Between the folder names of a section that stands for a deeper folder.
inline constexpr char kPathSeparator[] = " / ";

}  // namespace foldernames
