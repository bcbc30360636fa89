// Turns Unicode's Unihan readings file into the compact reading table that the quick find
// compiles in: every toneless syllable once, every distinct list of readings once, and for
// each character the number of its list.
//
//   linvex_readings Unihan_Readings.txt[.bz2] PinyinData.inc
//
// A .bz2 file is read through the bzip2 program. The readings of a character are the union of
// its Mandarin readings in kMandarin, kHanyuPinyin, kHanyuPinlu, kXHC1983 and kTGHZ2013: the
// first two alone leave out common readings of simplified characters (长 "chang").
// Tone marks are dropped; ü is written "v", as Chinese keyboards type it.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr char32_t kDenseFirst = 0x3400;
constexpr char32_t kDenseLast = 0x9FFF;

int Fail(const QString& why) {
    std::fprintf(stderr, "linvex_readings: %s\n", qPrintable(why));
    return 1;
}

// "zhǎng" -> "zhang", "lǜ" -> "lv", "ê" -> "e"; empty when something else is left.
QString Toneless(const QString& reading) {
    const QString decomposed = reading.normalized(QString::NormalizationForm_D);
    QString plain;
    for (QChar c : decomposed) {
        if (c == QChar(0x0308) && plain.endsWith(u'u')) {
            plain.back() = u'v';
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing) continue;
        const QChar lower = c.toLower();
        if (lower < u'a' || lower > u'z') return QString();
        plain += lower;
    }
    return plain;
}

// The readings of one field's value, in their order: "10028.100:zhōng,zhòng",
// "1494.100:zhōng 1501.040:zhòng", "zhǎng(1879) cháng(1179)", "zhǎng".
QStringList Readings(const QString& value) {
    QStringList readings;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (QString item : value.split(blanks, Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        if (colon >= 0) item = item.mid(colon + 1);
        const qsizetype paren = item.indexOf(u'(');
        if (paren >= 0) item.truncate(paren);
        for (const QString& reading : item.split(u',', Qt::SkipEmptyParts)) readings += reading;
    }
    return readings;
}

QByteArray ReadInput(const QString& path, QString* error) {
    if (path.endsWith(QLatin1String(".bz2"))) {
        QProcess bzip2;
        bzip2.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
        if (!bzip2.waitForFinished(120000) || bzip2.exitStatus() != QProcess::NormalExit ||
            bzip2.exitCode() != 0) {
            *error = QStringLiteral("bzip2 -dc %1 failed: %2")
                         .arg(path, QString::fromLocal8Bit(bzip2.readAllStandardError()));
            return {};
        }
        return bzip2.readAllStandardOutput();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return file.readAll();
}

template <typename T>
void WriteArray(QTextStream& out, const char* type, const char* name, const std::vector<T>& items) {
    out << "constexpr " << type << " " << name << "[] = {";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << " " << qulonglong(items[i]) << ",";
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return Fail(QStringLiteral("usage: linvex_readings INPUT OUTPUT"));

    QString error;
    const QByteArray input = ReadInput(args[1], &error);
    if (input.isEmpty()) return Fail(error.isEmpty() ? QStringLiteral("empty input") : error);

    static const QSet<QString> fields{QStringLiteral("kMandarin"), QStringLiteral("kHanyuPinyin"),
                                      QStringLiteral("kHanyuPinlu"), QStringLiteral("kXHC1983"),
                                      QStringLiteral("kTGHZ2013")};
    std::map<char32_t, QStringList> readingsOf;
    for (const QByteArray& line : input.split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 3 || !parts[0].startsWith("U+")) continue;
        const QString field = QString::fromLatin1(parts[1]);
        if (!fields.contains(field)) continue;
        bool ok = false;
        const char32_t code = char32_t(parts[0].mid(2).toUInt(&ok, 16));
        if (!ok) return Fail(QStringLiteral("bad code point: ") + QString::fromLatin1(parts[0]));
        QStringList& list = readingsOf[code];
        for (const QString& reading : Readings(QString::fromUtf8(parts[2]))) {
            const QString plain = Toneless(reading);
            if (plain.isEmpty()) return Fail(QStringLiteral("unreadable reading: ") + reading);
            if (!list.contains(plain)) list += plain;
        }
    }
    if (readingsOf.empty()) return Fail(QStringLiteral("no readings found"));

    // Syllables in alphabetical order; lists of syllable numbers, each kept once; set 0 is
    // the empty list.
    QSet<QString> syllableSet;
    for (const auto& [code, list] : readingsOf)
        for (const QString& s : list) syllableSet.insert(s);
    QStringList syllables(syllableSet.begin(), syllableSet.end());
    std::sort(syllables.begin(), syllables.end());
    QHash<QString, int> syllableNumber;
    for (int i = 0; i < syllables.size(); ++i) syllableNumber.insert(syllables[i], i);

    std::vector<quint32> setStart{0, 0};
    std::vector<quint16> setSyllables;
    std::vector<quint32> setInitials{0};
    QMap<std::vector<quint16>, quint16> setNumber;
    std::vector<quint16> dense(kDenseLast - kDenseFirst + 1, 0);
    std::vector<quint32> sparseCodes;
    std::vector<quint16> sparseSets;
    for (const auto& [code, list] : readingsOf) {
        std::vector<quint16> numbers;
        for (const QString& s : list) numbers.push_back(quint16(syllableNumber.value(s)));
        std::sort(numbers.begin(), numbers.end());
        auto found = setNumber.find(numbers);
        if (found == setNumber.end()) {
            const std::size_t number = setStart.size() - 1;
            if (number >= 0xFFFF) return Fail(QStringLiteral("too many reading lists"));
            quint32 initials = 0;
            for (quint16 n : numbers) {
                setSyllables.push_back(n);
                initials |= 1u << (syllables[n].at(0).unicode() - u'a');
            }
            setStart.push_back(quint32(setSyllables.size()));
            setInitials.push_back(initials);
            found = setNumber.insert(numbers, quint16(number));
        }
        if (code >= kDenseFirst && code <= kDenseLast) {
            dense[code - kDenseFirst] = found.value();
        } else {
            sparseCodes.push_back(code);
            sparseSets.push_back(found.value());
        }
    }

    QByteArray text;
    std::vector<quint16> syllableStart;
    for (const QString& s : syllables) {
        syllableStart.push_back(quint16(text.size()));
        text += s.toLatin1();
    }
    syllableStart.push_back(quint16(text.size()));

    QFile outFile(args[2]);
    if (!outFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(args[2] + QStringLiteral(": ") + outFile.errorString());
    QTextStream out(&outFile);
    out << "// Made by linvex_readings from " << args[1] << "; do not edit.\n";
    out << "constexpr char32_t kDenseFirst = " << quint32(kDenseFirst) << ";\n";
    out << "constexpr char32_t kDenseLast = " << quint32(kDenseLast) << ";\n";
    out << "constexpr int kSyllableCount = " << syllables.size() << ";\n";
    out << "constexpr char kSyllableText[] = \"" << text << "\";\n";
    WriteArray(out, "quint16", "kSyllableStart", syllableStart);
    WriteArray(out, "quint32", "kSetStart", setStart);
    WriteArray(out, "quint16", "kSetSyllables", setSyllables);
    WriteArray(out, "quint32", "kSetInitials", setInitials);
    WriteArray(out, "quint16", "kDenseSets", dense);
    WriteArray(out, "char32_t", "kSparseCodes", sparseCodes);
    WriteArray(out, "quint16", "kSparseSets", sparseSets);
    out.flush();
    if (outFile.error() != QFile::NoError) return Fail(outFile.errorString());
    std::printf("linvex_readings: %d characters, %d syllables, %d reading lists\n",
                int(readingsOf.size()), int(syllables.size()), int(setStart.size() - 2));
    return 0;
}
