#pragma once

// Table and column names of the catalogue, exactly as they stand in the database file.
namespace store {

inline constexpr const char kChannelTable[] = "一级类";
inline constexpr const char kSectionTable[] = "二级类";
inline constexpr const char kSiteTable[] = "网址大全";

inline constexpr const char kFieldId[] = "ID";
inline constexpr const char kFieldClassName[] = "类名";
inline constexpr const char kFieldChannelId[] = "一级ID";
inline constexpr const char kFieldSectionId[] = "二级ID";
inline constexpr const char kFieldSiteName[] = "网站名称";
inline constexpr const char kFieldAddress[] = "网址";
inline constexpr const char kFieldClicks[] = "点击率";

// 'LNVX': marks a SQLite file as a Linvex catalogue.
inline constexpr int kApplicationId = 0x4C4E5658;
// The newest catalogue layout this program reads.
inline constexpr int kUserVersion = 1;

}  // namespace store
