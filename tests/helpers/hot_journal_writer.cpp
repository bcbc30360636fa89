// Starts a big change on a catalogue and never finishes it: the test kills this process
// while the change is half written, which leaves a hot rollback journal beside the file.
// Prints "ready" once the change has reached the database file.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

static bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql, message ? message : "?");
    sqlite3_free(message);
    return false;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hot_journal_writer <catalogue>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // A tiny page cache spills changed pages into the file long before a commit.
    if (!Exec(db, "PRAGMA journal_mode = DELETE") || !Exec(db, "PRAGMA cache_size = 8") ||
        !Exec(db, "BEGIN IMMEDIATE") ||
        !Exec(db, "UPDATE \"一级类\" SET \"类名\" = '半途' || \"ID\"") ||
        !Exec(db, "UPDATE \"网址大全\" SET \"网站名称\" = '半途', \"点击率\" = 99"))
        return 1;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO \"网址大全\" (\"一级ID\", \"二级ID\", \"网站名称\", "
                           "\"网址\", \"点击率\") VALUES ('1', '1', ?1, 'http://half.example', 0)",
                           -1, &insert, nullptr) != SQLITE_OK)
        return 1;
    const std::string name(400, 'x');
    for (int i = 0; i < 5000; ++i) {
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) return 1;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) pause();
}
