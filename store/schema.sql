-- The catalogue of Velqora (Linvex): channels, their sections, and the sites filed under them.
-- application_id marks the file as a Linvex catalogue ('LNVX'); user_version is the layout version.
PRAGMA application_id = 1280202328;
PRAGMA user_version = 1;

CREATE TABLE "一级类" (
    "ID"   INTEGER PRIMARY KEY AUTOINCREMENT,
    "类名" TEXT
);

CREATE TABLE "二级类" (
    "ID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "类名"   TEXT,
    "一级ID" TEXT
);

CREATE TABLE "网址大全" (
    "一级ID"   TEXT,
    "二级ID"   TEXT,
    "网站名称" TEXT,
    "网址"     TEXT,
    "点击率"   INTEGER
);

-- One index for each selection the program makes.
CREATE INDEX "一级类_类名" ON "一级类" ("类名", "ID");
CREATE INDEX "二级类_一级ID" ON "二级类" ("一级ID");
CREATE INDEX "二级类_类名" ON "二级类" ("类名", "ID");
CREATE INDEX "网址大全_分类" ON "网址大全" ("一级ID", "二级ID", "点击率");
CREATE INDEX "网址大全_网址" ON "网址大全" ("网址");
CREATE INDEX "网址大全_名称" ON "网址大全" ("网站名称", "网址");
CREATE INDEX "网址大全_点击率" ON "网址大全" ("点击率");
