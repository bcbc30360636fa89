// The program's own texts use full-width punctuation next to Chinese; the designed texts
// keep their half-width marks as the old program wrote them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QString kSourceDir = QStringLiteral(QT_TESTCASE_SOURCEDIR "/..");

// The string literals of a C++ source, comments left out, escapes read.
QStringList Literals(const QString& source) {
    QStringList literals;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == u'/' && source.mid(i, 2) == u"//") {
            i = source.indexOf(u'\n', i);
            if (i < 0) break;
        } else if (c == u'/' && source.mid(i, 2) == u"/*") {
            i = source.indexOf(u"*/", i + 2);
            if (i < 0) break;
            ++i;
        } else if (c == u'\'') {
            // A character literal, '"' among them.
            i = source.indexOf(u'\'', i + (source.mid(i, 2) == u"'\\" ? 3 : 2));
            if (i < 0) break;
        } else if (c == u'"') {
            QString text;
            for (++i; i < source.size() && source[i] != u'"'; ++i) {
                if (source[i] == u'\\' && i + 1 < source.size()) {
                    ++i;
                    text += source[i] == u'n' ? QChar(u'\n') : source[i];
                } else {
                    text += source[i];
                }
            }
            literals.append(text);
        }
    }
    return literals;
}

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every text of the program's own: the literals of res/ (its text table among them), and the
// lines of the desktop entry and metainfo the build wrote.
QList<std::pair<QString, QString>> ProgramTexts() {
    QList<std::pair<QString, QString>> texts;
    const QDir res(kSourceDir + "/res");
    for (const QString& name : res.entryList({"*.cpp", "*.h", "*.def"}, QDir::Files, QDir::Name))
        for (const QString& text : Literals(Read(res.filePath(name)))) texts.append({name, text});
    const QDir desktop(QStringLiteral(LINVEX_DESKTOP_FILES_DIR));
    for (const QString& name :
         desktop.entryList({"*.desktop", "*.metainfo.xml"}, QDir::Files, QDir::Name))
        for (const QString& line : Read(desktop.filePath(name)).split(u'\n'))
            texts.append({name, line.trimmed()});
    return texts;
}

// The texts the old program showed, character for character.
const QSet<QString>& DesignedTexts() {
    static const QSet<QString> texts = {
        "请选择路径:",
        "请选择一个需要修改的频道!",
        "请选择一个需要删除的频道!",
        "不能删除有栏目的频道!",
        "请先选择一个栏目所属的频道!",
        "请选择一个需要修改的栏目!",
        "您选择的是频道,请选择一个需要修改的栏目!",
        "请选择一个需要删除的栏目!",
        "您选择的是频道,请选择一个需要删除的栏目!",
        "不能删除有网站的栏目!",
        "请先选择一个的栏目!",
        "您选择的是频道,请选择一个网站所属的栏目!",
        "请选择一个需要修改的网站!",
        "请选择一个需要删除的网站!",
        "该目录下已存在数据库，是否覆盖?",
        "请退出重新登录!",
        "欢迎使用!",
        "频道: 一级分类叫频道",
        "栏目: 二级分类叫栏目",
        "一个频道下可以有多个栏目,一个栏目下可以有多个网站.",
        "请输入数据库目录名:",
        "搜索内容:",
        "名称:",
        "网站实名:",
        "网    址:",
    };
    return texts;
}

TEST(Punctuation, TheProgramsOwnTextsUseFullWidthMarksNextToChinese) {
    const QList<std::pair<QString, QString>> texts = ProgramTexts();
    ASSERT_GT(texts.size(), 300);  // the files were found and read

    // A menu or button accelerator, "(&I)", is the platform's own form and stays.
    const QRegularExpression accelerator(QStringLiteral("\\(&[A-Z0-9]\\)"));
    const QRegularExpression halfWidthNextToChinese(
        QStringLiteral("[\\x{3400}-\\x{9fff}][():?!,\"]|[():?!,\"][\\x{3400}-\\x{9fff}]"));
    QStringList found;
    QSet<QString> designedSeen;
    for (const auto& [file, text] : texts) {
        if (DesignedTexts().contains(text)) {
            designedSeen.insert(text);
            continue;
        }
        if (QString(text).remove(accelerator).contains(halfWidthNextToChinese))
            found.append(file + ": " + text);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    // The designed texts are all still there, unchanged.
    EXPECT_EQ(designedSeen.size(), DesignedTexts().size());
}

TEST(Punctuation, TheCheckFindsHalfWidthMarksInLiterals) {
    const QStringList literals = Literals(QStringLiteral(
        "f(\"删除选中的 %1 个网站?\", '\"'); // \"注释:\"\n/* \"也是:注释\" */ g(\"a\\\"b\\n\");"));
    EXPECT_EQ(literals, (QStringList{"删除选中的 %1 个网站?", "a\"b\n"}));
}

}  // namespace
