#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Cases whose trace lines do not yet match; they still run and are reported with the first
// line that differs. A case not listed here must match.
const std::set<std::string> kApart = {
#include "tests/stage/TraceSuiteApart.inc"
};

#ifdef PUKH_SANITIZED
// Under the sanitizers scripts run several times slower, and a frame's processor budget can
// cut a case short: there every case must run clean, and differing lines are only reported.
constexpr bool kLinesMustMatch = false;
#else
constexpr bool kLinesMustMatch = true;
#endif
// What swfrender exits with when a sanitizer reports a fault.
constexpr int kSanitizerExit = 86;

struct TraceCase {
    QString folder;
    int frames = 1;
    bool knownFailure = false;
};

TraceCase ReadCase(const QString& folder) {
    TraceCase c{folder};
    QFile toml(folder + "/test.toml");
    if (toml.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(toml.readAll());
        const QRegularExpression frames(R"(^\s*num_(?:frames|ticks)\s*=\s*(\d+))",
                                        QRegularExpression::MultilineOption);
        if (const auto m = frames.match(text); m.hasMatch()) {
            c.frames = m.captured(1).toInt();
        }
        c.knownFailure = QRegularExpression(R"(^\s*known_failure\s*=\s*true)",
                                            QRegularExpression::MultilineOption)
                             .match(text)
                             .hasMatch();
    }
    return c;
}

// Lines without their line ends and trailing blanks, and without trailing empty lines.
QStringList Lines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace()) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// The first difference, as "line N: got ... want ...", or empty when the lines match.
QString FirstDifference(const QStringList& got, const QStringList& want) {
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QString g = i < got.size() ? got[i] : "<end>";
        const QString w = i < want.size() ? want[i] : "<end>";
        if (g != w) {
            return QString("line %1: got \"%2\", want \"%3\"")
                .arg(i + 1)
                .arg(g.left(40))
                .arg(w.left(40));
        }
    }
    return {};
}

TEST(TraceSuite, EveryVisibleCaseTracesTheReferenceLines) {
    const QDir root(TRACE_SUITE_DIR);
    if (!root.exists()) {
        GTEST_SKIP() << "no trace cases at " << TRACE_SUITE_DIR;
    }
    int visible = 0;
    int matching = 0;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const TraceCase c = ReadCase(root.filePath(name));
        if (c.knownFailure) {
            continue;
        }
        ++visible;
        QProcess process;
        process.setWorkingDirectory(c.folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString exit = QString("exitcode=%1").arg(kSanitizerExit);
        environment.insert("ASAN_OPTIONS", "detect_leaks=1:" + exit);
        environment.insert("UBSAN_OPTIONS", "print_stacktrace=1:" + exit);
        process.setProcessEnvironment(environment);
        process.start(SWFRENDER_PATH,
                      {"test.swf", "--trace", "--frame", QString::number(c.frames)});
        const bool ran =
            process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
        QFile expected(c.folder + "/output.txt");
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString difference =
            ran ? FirstDifference(Lines(process.readAllStandardOutput()), Lines(expected.readAll()))
                : QString("did not finish");
        const std::string id = name.toStdString();
        EXPECT_NE(process.exitCode(), kSanitizerExit)
            << id << ": " << process.readAllStandardError().toStdString();
        if (difference.isEmpty()) {
            ++matching;
        } else {
            std::printf("apart  %-45s %s\n", id.c_str(), difference.toStdString().c_str());
        }
        if (kLinesMustMatch && !kApart.contains(id)) {
            EXPECT_TRUE(difference.isEmpty()) << id << ": " << difference.toStdString();
        }
    }
    std::printf("trace cases matching: %d of %d (%.1f %%)\n", matching, visible,
                visible > 0 ? 100.0 * matching / visible : 0.0);
}

}  // namespace
