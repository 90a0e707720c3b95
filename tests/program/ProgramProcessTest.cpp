// The built program run as a process, offscreen, with folders of its own and its user's part played by
// the driver (tests/program/driver): killed with -9 after edits and started again, ended by a signal,
// a second copy refused, a recovery folder it cannot write.
#include "overlay/file/OverlayFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace tw;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RealProgram : public ::testing::Test {
protected:
    RealProgram()
    {
        for (const char* folder : {"config", "state", "home", "files"})
            QDir(root.path()).mkpath(folder);
        writeFixtures();
    }
    ~RealProgram() override
    {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString path(const QString& name) const { return root.path() + "/" + name; }
    QString file(const QString& name) const { return path("files/" + name); }
    QString recoveryFolder(const QString& state = {}) const
    {
        return (state.isEmpty() ? path("state") : state) + "/Trawell/recovery";
    }
    // The program's private temporary folder inside the run's Tmp.
    QString privateTemp(const QString& tmp) const
    {
        return path(tmp) + "/tracewellplus-" + QString::number(::geteuid());
    }

    // Starts the program with a script for the driver; each run has a Tmp of its own, as after a
    // power loss, and shares the settings and the state folder with the others.
    QProcess* start(const QString& run, const QStringList& script, const QStringList& arguments = {},
                    int recoveryIntervalMs = 200, const QString& stateHome = {})
    {
        QDir(root.path()).mkpath(run);
        QFile scriptFile(path(run + ".script"));
        EXPECT_TRUE(scriptFile.open(QIODevice::WriteOnly));
        scriptFile.write(script.join(u'\n').toUtf8());
        scriptFile.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_STATE_HOME", stateHome.isEmpty() ? path("state") : stateHome);
        env.insert("HOME", path("home"));
        env.insert("Tmp", path(run));
        env.insert("TMPDIR", path(run));
        env.insert("LD_PRELOAD", TW_PROGRAM_DRIVER);
        env.insert("TW_DRIVER_SCRIPT", path(run + ".script"));
        env.insert("TW_DRIVER_LOG", logOf(run));
        if (recoveryIntervalMs > 0)
            env.insert("TRACEWELLPLUS_RECOVERY_INTERVAL_MS", QString::number(recoveryIntervalMs));
        else
            env.remove("TRACEWELLPLUS_RECOVERY_INTERVAL_MS");
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(TW_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    QString logOf(const QString& run) const { return path(run + ".log"); }
    // What the driver saw of a run, for a failure's message.
    std::string trail(const QString& run) const { return logLines(run).join(u'\n').toStdString(); }
    QStringList logLines(const QString& run) const
    {
        return QString::fromUtf8(bytesOf(logOf(run))).split(u'\n', Qt::SkipEmptyParts);
    }
    // The log line that begins with `start` (tab-separated fields), or an empty text.
    QString logLine(const QString& run, const QString& start) const
    {
        for (const QString& line : logLines(run)) {
            if (line == start || line.startsWith(start + u'\t'))
                return line;
        }
        return {};
    }
    // Waits for a log line to appear; the event loop of this test runs meanwhile.
    bool waitForLog(const QString& run, const QString& start, int ms = 30000) const
    {
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < ms; QTest::qWait(20)) {
            if (!t.isValid())
                t.start();
            if (!logLine(run, start).isEmpty())
                return true;
        }
        return false;
    }
    // When the driver had done a command of its script.
    QDateTime doneAt(const QString& run, const QString& command) const
    {
        return QDateTime::fromString(logLine(run, "done\t" + command).section(u'\t', 2), Qt::ISODateWithMs);
    }
    // When the last edit of edits() was done: a snapshot taken after it holds all of them.
    QDateTime editsDoneAt(const QString& run) const { return doneAt(run, "press picMig(3)"); }
    QStringList messagesOf(const QString& run) const
    {
        QStringList texts;
        for (const QString& line : logLines(run)) {
            const QStringList fields = line.split(u'\t');
            if (fields.first() == u"message" && fields.size() >= 3)
                texts << QString(fields.at(2)).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        return texts;
    }
    static bool finished(QProcess* p, int ms) { return p->state() == QProcess::NotRunning || p->waitForFinished(ms); }

    // The manifests of the sets in a recovery folder.
    QList<QJsonObject> manifests(const QString& folder) const
    {
        QList<QJsonObject> list;
        for (const QFileInfo& set : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QJsonDocument d = QJsonDocument::fromJson(bytesOf(set.absoluteFilePath() + "/recovery.json"));
            if (d.isObject())
                list << d.object();
        }
        return list;
    }
    // Waits until a set holds the work as it was at `since` or later: its snapshot was taken then.
    bool waitForRecoveryTakenAfter(const QDateTime& since, int ms = 20000) const
    {
        EXPECT_TRUE(since.isValid());
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < ms; QTest::qWait(50)) {
            if (!t.isValid())
                t.start();
            for (const QJsonObject& m : manifests(recoveryFolder())) {
                if (QDateTime::fromString(m.value("taken").toString(), Qt::ISODateWithMs) > since)
                    return true;
            }
        }
        return false;
    }

    // What a user does in every run: opens the overlay file, draws a box, types a text, shifts the
    // whole overlay to the right. The form image comes from the command line.
    QStringList edits() const
    {
        return {"file " + file("base.twl"),
                "trigger mnuOpenOverlay",
                "trigger Figure",
                "press cmdShape(3)",
                "drag 60 300 180 380",
                "trigger Text",
                "entry 追加した文字",
                "click 300 200",
                "trigger AllMove",
                "press picMig(3)",
                "press Command7",
                "log edits-done"};
    }
    QStringList withForm() const { return {file("form.png")}; }

    // The same edits, saved to a file by the user and closed: the bytes the work should have.
    QByteArray savedByTheUser()
    {
        QProcess* reference = start("reference", edits() + QStringList{"file " + file("reference.twl"),
                                                                      "trigger mnuSaveOverlay", "log saved",
                                                                      "trigger mnuExit"},
                                    withForm());
        EXPECT_TRUE(waitForLog("reference", "log\tsaved")) << trail("reference");
        EXPECT_TRUE(finished(reference, 10000));
        return bytesOf(file("reference.twl"));
    }

    QTemporaryDir root;

private:
    void writeFixtures()
    {
        QImage form(620, 877, QImage::Format_RGB32);
        form.fill(QColor(250, 250, 240));
        QPainter p(&form);
        p.setPen(QColor(90, 90, 90));
        for (int y = 40; y < form.height(); y += 35)
            p.drawLine(30, y, form.width() - 30, y);
        p.end();
        ASSERT_TRUE(form.save(file("form.png")));

        overlay::file::OverlayData data;
        overlay::TextItem t;
        t.caption = QStringLiteral("既存の文字");
        t.fontName = QStringLiteral("ＭＳ 明朝");
        t.left = 1500;
        t.top = 1500;
        data.texts << t;
        data.rotations << 0;
        data.figures << overlay::FigureRow{4, 4500, 6000, 7500, 7500, 2, 0, 12, 0, 0};
        ASSERT_TRUE(overlay::file::saveOverlayFile(file("base.twl"), data).ok);
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

// Killed with -9 after the edits, started again: はい brings back the overlay as the user would
// have saved it (byte for byte), the form image as its store held it, the open file's name, and
// the overlay still unsaved.
TEST_F(RealProgram, AfterKillNineTheNextStartRestoresTheWorkExactly)
{
    const QByteArray expected = savedByTheUser();
    ASSERT_GT(expected.size(), 8);
    ASSERT_TRUE(manifests(recoveryFolder()).isEmpty()) << "a saved and closed run keeps nothing";

    QProcess* killed = start("killed", edits(), withForm());
    ASSERT_TRUE(waitForLog("killed", "log\tedits-done")) << trail("killed");
    ASSERT_TRUE(waitForRecoveryTakenAfter(editsDoneAt("killed")));
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(finished(killed, 10000));

    // The open file's name in the tool bar is the sign that the restore is done.
    QProcess* restarted = start("restarted", {"answer はい", "wait-text txtOpenFileName base.twl",
                                              "log-text txtOpenFileName", "answer キャンセル", "trigger mnuExit",
                                              "file " + file("restored.twl"), "trigger mnuSaveOverlay", "log saved",
                                              "trigger mnuExit"});
    ASSERT_TRUE(waitForLog("restarted", "log\tsaved")) << trail("restarted");
    ASSERT_TRUE(finished(restarted, 10000));
    EXPECT_EQ(restarted->exitStatus(), QProcess::NormalExit);

    const QStringList messages = messagesOf("restarted");
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages.at(0), QStringLiteral("前回、保存されずに終了した作業があります。復元しますか？"));
    // Closing asks about the overlay, which came back unsaved; the form image was saved, so no question about it.
    EXPECT_EQ(messages.at(1), QStringLiteral("閉じる前に文字（図形・画像）データの変更を保存しますか？"));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(logLines("restarted").contains(QStringLiteral("text\ttxtOpenFileName\tbase.twl")));
    EXPECT_EQ(bytesOf(file("restored.twl")), expected);
    EXPECT_EQ(bytesOf(privateTemp("restarted") + "/Trawell.TMP").size(), 0) << "a clean close removes the store";
    EXPECT_TRUE(manifests(recoveryFolder()).isEmpty()) << "the save and the clean close removed the work";
}

// The form image comes back as the killed run's store held it: checked while the restored run is still up.
TEST_F(RealProgram, AfterKillNineTheFormImageComesBackByteForByte)
{
    QProcess* killed = start("killed", edits(), withForm());
    ASSERT_TRUE(waitForLog("killed", "log\tedits-done")) << trail("killed");
    ASSERT_TRUE(waitForRecoveryTakenAfter(editsDoneAt("killed")));
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(finished(killed, 10000));
    const QByteArray formStore = bytesOf(privateTemp("killed") + "/Trawell.TMP");
    ASSERT_GT(formStore.size(), 1000);

    QProcess* restarted = start("restarted", {"answer はい", "wait-text txtOpenFileName base.twl", "log restored"});
    ASSERT_TRUE(waitForLog("restarted", "log\trestored")) << trail("restarted");
    EXPECT_EQ(bytesOf(privateTemp("restarted") + "/Trawell.TMP"), formStore);
    ::kill(pid_t(restarted->processId()), SIGTERM);
    EXPECT_TRUE(finished(restarted, 5000));
}

// The desktop ends the session while the question is up: nobody answered it, so the work is
// offered again at the next start rather than taken as declined.
TEST_F(RealProgram, AQuestionCutShortBySIGTERMLeavesTheWorkToBeOffered)
{
    QProcess* killed = start("killed", edits(), withForm());
    ASSERT_TRUE(waitForLog("killed", "log\tedits-done")) << trail("killed");
    ASSERT_TRUE(waitForRecoveryTakenAfter(editsDoneAt("killed")));
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(finished(killed, 10000));

    QProcess* asked = start("asked", {"log started"});
    ASSERT_TRUE(waitForLog("asked", QStringLiteral("message\t作業の復元")));
    ::kill(pid_t(asked->processId()), SIGTERM);
    ASSERT_TRUE(finished(asked, 3000));
    EXPECT_EQ(asked->exitCode(), 0);
    EXPECT_EQ(messagesOf("asked"), QStringList{QStringLiteral("前回、保存されずに終了した作業があります。復元しますか？")});
    EXPECT_EQ(manifests(recoveryFolder()).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(recoveryFolder() + "/kept"));
}

// SIGTERM, SIGHUP and SIGINT, as a desktop or a terminal sends them: the settings are written (the
// option chosen in the run is there), the unsaved work is kept for the next start, the temporary
// folder is emptied, nothing is asked, and the program is gone within 3 s.
class EndedBySignal : public RealProgram, public ::testing::WithParamInterface<int> {};

TEST_P(EndedBySignal, WritesSettingsKeepsTheWorkRemovesTemporaryFilesAndAsksNothing)
{
    QProcess* program = start("signalled", QStringList{"trigger mnuUserPlace"} + edits(), withForm(), 0);
    ASSERT_TRUE(waitForLog("signalled", "log\tedits-done"));
    ASSERT_TRUE(manifests(recoveryFolder()).isEmpty()) << "nothing written before the signal (30 s interval)";
    ASSERT_TRUE(QFileInfo::exists(privateTemp("signalled") + "/Trawell.TMP"));

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program->processId()), GetParam());
    ASSERT_TRUE(finished(program, 3000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);

    EXPECT_TRUE(messagesOf("signalled").isEmpty());
    const QString ini = QString::fromUtf8(bytesOf(path("config") + "/Trawell/Trawell.ini"));
    EXPECT_TRUE(ini.contains(QStringLiteral("WinPlace=False"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("FormState="))) << ini.toStdString();
    EXPECT_EQ(QDir(privateTemp("signalled")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    const QList<QJsonObject> kept = manifests(recoveryFolder());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().value("overlayDirty").toBool());
    EXPECT_EQ(kept.first().value("openFileName").toString(), QStringLiteral("base.twl"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : info.param == SIGHUP ? "Hup" : "Int");
                         });

// A second copy is refused by the lock and leaves the running copy's work alone.
TEST_F(RealProgram, ASecondCopyIsRefusedAndNeverTouchesTheRecoveryData)
{
    QProcess* first = start("first", edits(), withForm());
    ASSERT_TRUE(waitForLog("first", "log\tedits-done"));
    ASSERT_TRUE(waitForRecoveryTakenAfter(editsDoneAt("first")));
    ::kill(pid_t(first->processId()), SIGSTOP); // no write of its own while the second copy runs
    QTest::qWait(300);
    const QStringList sets = QDir(recoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);
    const QString set = recoveryFolder() + "/" + sets.first();
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(set).entryList(QDir::Files))
        before.insert(name, bytesOf(set + "/" + name));

    QProcess* second = start("second", {"answer OK"});
    EXPECT_TRUE(finished(second, 20000)) << logLines("second").join(u'\n').toStdString();
    EXPECT_EQ(messagesOf("second"), QStringList{QStringLiteral("一度に複数起動はできません。")});
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(set).entryList(QDir::Files))
        after.insert(name, bytesOf(set + "/" + name));
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(recoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), sets);

    ::kill(pid_t(first->processId()), SIGCONT);
    ::kill(pid_t(first->processId()), SIGTERM);
    EXPECT_TRUE(finished(first, 5000));
}

// A state folder the program cannot write into: it says so once in Japanese, keeps the document,
// and the document saves as it should.
TEST_F(RealProgram, AFailingRecoveryWriteIsToldOnceAndTheDocumentSavesAsItShould)
{
    QFile blocker(path("state-is-a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray expected = savedByTheUser();
    ASSERT_GT(expected.size(), 8);

    QProcess* program = start("blocked", QStringList{"answer OK"} + edits() + QStringList{"sleep 1500", "file " + file("saved.twl"),
                                                               "trigger mnuSaveOverlay", "log saved", "trigger mnuExit"},
                              withForm(), 100, path("state-is-a-file"));
    ASSERT_TRUE(waitForLog("blocked", "log\tsaved")) << logLines("blocked").join(u'\n').toStdString();
    ASSERT_TRUE(finished(program, 10000));
    const QStringList messages = messagesOf("blocked");
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("書き込めませんでした")));
    EXPECT_TRUE(messages.first().contains(QStringLiteral("編集中のデータはそのまま残っています")));
    EXPECT_EQ(bytesOf(file("saved.twl")), expected);
}
