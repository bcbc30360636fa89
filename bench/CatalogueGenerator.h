#pragma once

#include <QString>

// Deterministic catalogues for the benchmarks: the same site count always gives the same
// channels, sections and sites.
//
// Layout: one channel per 1,000 sites (at least one), ten sections per channel, the sites of
// a channel spread over its sections unevenly (40 to 160 per 1,000), so 10,000 sites make
// 10 x 10 sections and 100,000 sites 100 x 10. A channel's sites depend only on the
// channel's position, so the first channel is the same in every catalogue whose channels
// hold 1,000 sites each: a section query then returns the same rows from a small and from a
// large catalogue. Rows go into the file in a shuffled order, as sites added over years
// would: a section's sites are scattered over the whole table.
//
// Names are Chinese, Latin and mixed; two sites in five have kSearchText in their name,
// the others never. Addresses are unique; click counts are skewed (many at 0, a few high).
namespace bench {

// The text that a contains-search by name finds in 40% of the sites.
inline constexpr const char kSearchText[] = "网";
// Per mille of the sites whose name contains kSearchText.
inline constexpr int kSearchHitsPerMille = 400;
inline constexpr int kSectionsPerChannel = 10;

struct CatalogueShape {
    int channels = 0;
    int sections = 0;
    int sites = 0;
};

CatalogueShape ShapeFor(int sites);

// Sites of the first section of the first channel (the section the program shows at start).
int FirstSectionSites(int sites);

// The address of site number `serial` (0-based, as generated); every address is unique.
QString SiteAddress(int serial);

// Makes the catalogue at path from the project's schema (schemaSql) with CreateCatalogueFile,
// then inserts every row in one transaction. Fails when path exists.
bool MakeCatalogue(const QString& path, const QString& schemaSql, int sites, QString* error);

// Raised whenever the generator makes other rows for the same count: catalogues made by an
// older generator are not taken from the cache.
inline constexpr int kGeneratorVersion = 1;

// The generated catalogue of this many sites, made once and kept between runs in the cache
// folder ($LINVEX_BENCH_CACHE, else the build's bench/catalogues), named by the count, the
// generator's version and the schema's hash. Made under a temporary name and renamed, so
// that a run cut short leaves no half catalogue. Empty, with the reason, when it cannot be
// made. Benchmarks that write take a copy.
QString CachedCatalogue(int sites, const QString& schemaSql, QString* error);

}  // namespace bench
