// Recovery copies without a window: their bytes, names, the folder's upkeep and the writer thread.
#include "storage/RecoveryStore.h"
#include "storage/RecoveryWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Fills just the fields the tests here compare or sort by. The last change is put 60 seconds after
// the start, so shifting the start moves both times: Start at 10:32:05 gives an updated time of
// 10:33:05.
Recovery::Header examineeHeader(const QString &testFile, const QByteArray &sha, const QDateTime &started)
{
    Recovery::Header header;
    header.program = Recovery::Program::Examinee;
    header.testFile = testFile;
    header.testSha256 = sha;
    header.started = started;
    header.updated = started.addSecs(60);
    return header;
}

// The default grid is one the store can read, which findLive and findOffered require before they
// return a copy. A test that needs an unreadable grid passes its own bytes.
bool writeCopy(const QString &path, const Recovery::Header &header, const QByteArray &grid = QByteArrayLiteral("5\r\n1\r\n"))
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(Recovery::compose(header, grid)) > 0;
}

// A missing file and an empty one both give empty bytes, so tests that must tell them apart ask
// QFile::exists() instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed local time in whole seconds. The file name test expects it spelt out as
// 2024-03-12_10-32-05, so changing it means changing that text too.
const QDateTime Start(QDate(2024, 3, 12), QTime(10, 32, 5));

} // namespace

// Slots that touch the disk make their own temporary folder, so they share no state and can run
// alone or in any order. A slot ending in _data fills the table for the slot of the same name,
// which Qt Test then runs once for each row.
class TestRecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    void compose_parse_keepsEveryFieldAndEveryGridByte()
    {
        // The quotes and the line break in the path matter: the description is a single line of
        // JSON after the format line, so a line break written raw would end it early and the rest
        // would be taken for grid bytes.
        Recovery::Header header = examineeHeader(QStringLiteral("/media/stick/Klasse \"7a\"\n/Prüfung.test"),
                                                 Recovery::sha256Hex("test"), Start);
        header.blockRow = 79;
        header.question = 14;
        header.atEnd = true;
        header.savedName = QStringLiteral("Müller-Lüdenscheidt");
        header.savedFile = QStringLiteral("/media/stick/Müller-Lüdenscheidt.done");
        header.shownByForwardStep = true;
        // Nine bytes of ordinary grid, then every byte value once, 265 bytes in all. Zero bytes,
        // line feeds and values above 127 are among them, so the grid has to be carried by length
        // and not as text.
        QByteArray grid("5\r\n1201\r\n");
        for (int b = 0; b < 256; ++b)
            grid += static_cast<char>(b);
        Recovery::Copy copy;
        QString error;
        QVERIFY2(Recovery::parse(Recovery::compose(header, grid), copy, &error), qPrintable(error));
        QCOMPARE(copy.gridBytes, grid);
        QCOMPARE(copy.header.testFile, header.testFile);
        QCOMPARE(copy.header.testSha256, header.testSha256);
        QCOMPARE(copy.header.started, header.started);
        QCOMPARE(copy.header.updated, header.updated);
        QCOMPARE(copy.header.blockRow, 79);
        QCOMPARE(copy.header.question, 14);
        QVERIFY(copy.header.atEnd);
        QCOMPARE(copy.header.savedName, header.savedName);
        QCOMPARE(copy.header.savedFile, header.savedFile);
        QCOMPARE(copy.header.program, Recovery::Program::Examinee);
        QVERIFY(copy.header.shownByForwardStep);
    }

    // The rows get further and further into the format: no format line, nothing after it, JSON
    // that breaks off, then JSON that is well formed but names an unknown program, has no start
    // time or holds a value out of range.
    void parse_refusesWhatIsNoCopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an answer file") << QByteArray("5\r\n13\r\nAufgabe\r\n");
        QTest::newRow("format line only") << QByteArray("Ankrix-Wiederherstellung 1\n");
        QTest::newRow("broken description") << QByteArray("Ankrix-Wiederherstellung 1\n{\"program\": \n5\r\n");
        QTest::newRow("unknown program") << QByteArray("Ankrix-Wiederherstellung 1\n{\"program\":\"Word\",\"started\":\"2024-03-12T10:32:05\"}\n");
        QTest::newRow("no start") << QByteArray("Ankrix-Wiederherstellung 1\n{\"program\":\"Pupitra\"}\n");
        // Program and start are valid here, so the block row alone is the reason to refuse. The
        // round trip above shows that 79 is accepted.
        QTest::newRow("block row beyond any test")
            << QByteArray("Ankrix-Wiederherstellung 1\n{\"program\":\"Pupitra\",\"started\":\"2024-03-12T10:32:05\",\"blockRow\":99999}\n");
        QTest::newRow("a later format") << QByteArray("Ankrix-Wiederherstellung 2\n{}\n");
    }

    // A refusal has to come with a text, since the caller learns the reason from nothing else.
    void parse_refusesWhatIsNoCopy()
    {
        QFETCH(QByteArray, bytes);
        Recovery::Copy copy;
        QString error;
        QVERIFY(!Recovery::parse(bytes, copy, &error));
        QVERIFY(!error.isEmpty());
    }

    // The name starts with the test's base name and the start time, for people to read. What
    // follows has to tell apart copies that agree in both.
    void fileName_isOneSafeNamePerTestAndAttempt()
    {
        const QByteArray sha = Recovery::sha256Hex("test");
        const QString plain = Recovery::fileName(examineeHeader(QStringLiteral("/m/Klasse7/Bruch.test"), sha, Start));
        QVERIFY2(plain.startsWith(QStringLiteral("Bruch_2024-03-12_10-32-05_")), qPrintable(plain));
        QVERIFY(plain.endsWith(Recovery::liveSuffix()));
        // Each of these differs from the first name in one thing: the test's bytes, the start by
        // one second, or the folder. The first and the third share the readable part
        // Bruch_2024-03-12_10-32-05_ with it, so the difference must come from the part after it.
        const QStringList others = {
            Recovery::fileName(examineeHeader(QStringLiteral("/m/Klasse7/Bruch.test"), Recovery::sha256Hex("anders"), Start)),
            Recovery::fileName(examineeHeader(QStringLiteral("/m/Klasse7/Bruch.test"), sha, Start.addSecs(1))),
            Recovery::fileName(examineeHeader(QStringLiteral("/m/Klasse8/Bruch.test"), sha, Start)),
        };
        for (const QString &other : others)
            QVERIFY2(other != plain, qPrintable(other));
        // A name from a project folder cannot lead anywhere else.
        const QString hostile = Recovery::fileName(examineeHeader(QStringLiteral("/m/..\\..\\x:y*?<>|\x01 ü.test"), sha, Start));
        // Letters are judged by Unicode, so the ü may stay, while separators, wildcards, the space
        // and the control character must be gone. A single dot is allowed for the suffix.
        for (const QChar c : hostile)
            QVERIFY2(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'), qPrintable(hostile));
        // Checked apart from the loop, which lets dots through one by one and would accept two in
        // a row.
        QVERIFY(!hostile.contains(QStringLiteral("..")));
    }

    // The match goes by the hash of the test's bytes and not by its path: the same test opened
    // from /a and from /b counts as one, and the later change wins.
    void findLive_takesTheNewestCopyOfTheSameTestBytes()
    {
        QTemporaryDir folder;
        const QByteArray sha = Recovery::sha256Hex("test");
        Recovery::Header older = examineeHeader(QStringLiteral("/a/Probe.test"), sha, Start);
        Recovery::Header newer = examineeHeader(QStringLiteral("/b/Probe.test"), sha, Start.addSecs(600));
        // This copy and the teacher's were changed at 10:48:05 and 10:53:05, later than newer at
        // 10:43:05. Either would be returned if the hash or the program were not compared.
        Recovery::Header otherTest = examineeHeader(QStringLiteral("/a/Probe.test"), Recovery::sha256Hex("x"), Start.addSecs(900));
        Recovery::Header teacher = examineeHeader(QStringLiteral("/a/Probe.test"), sha, Start.addSecs(1200));
        teacher.program = Recovery::Program::Teacher;
        for (const Recovery::Header &header : {older, newer, otherTest, teacher})
            QVERIFY(writeCopy(QDir(folder.path()).filePath(Recovery::fileName(header)), header));
        // Newer still, but their grids cannot be read: no offer.
        Recovery::Header newest = newer;
        // A day later than the other readable headers, so this copy would come first if the search
        // did not also try its grid.
        newest.updated = newer.updated.addDays(1);
        QVERIFY(writeCopy(QDir(folder.path()).filePath(QStringLiteral("kaputt") + Recovery::liveSuffix()), newest, QByteArray("99\r\n1\r\n")));
        QFile broken(QDir(folder.path()).filePath(QStringLiteral("kaputt2") + Recovery::liveSuffix()));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The description breaks off after its first brace. Such a file must be passed over
        // without ending the search.
        broken.write("Ankrix-Wiederherstellung 1\n{");
        broken.close();

        Recovery::Copy found;
        QVERIFY(Recovery::findLive(folder.path(), sha, found));
        QCOMPARE(found.header.testFile, QStringLiteral("/b/Probe.test"));

        // Put aside, it is offered no more; the older one comes next.
        QVERIFY(Recovery::setAside(found.path));
        // Putting aside is a rename that swaps the suffix and keeps the rest of the name.
        // found.path still holds the old name afterwards, which is why the new one is built from
        // it.
        QVERIFY(QFile::exists(found.path.chopped(Recovery::liveSuffix().size()) + Recovery::asideSuffix()));
        QVERIFY(!QFile::exists(found.path));
        QVERIFY(Recovery::findLive(folder.path(), sha, found));
        QCOMPARE(found.header.testFile, QStringLiteral("/a/Probe.test"));
        // An unknown test and a folder that does not exist both give a plain false, so a caller
        // need not create the folder before it asks.
        QVERIFY(!Recovery::findLive(folder.path(), Recovery::sha256Hex("nie"), found));
        QVERIFY(!Recovery::findLive(folder.path() + QStringLiteral("/fehlt"), sha, found));
    }

    // --- what is offered ---
    void isRecent_withinOneLessonEitherWay_data()
    {
        QTest::addColumn<int>("minutesBeforeNow"); // of the last change; negative: after now
        QTest::addColumn<bool>("updatedKnown");
        QTest::addColumn<bool>("recent");
        QTest::newRow("just now") << 0 << true << true;
        QTest::newRow("89 minutes") << 89 << true << true;
        QTest::newRow("90 minutes") << 90 << true << true;
        QTest::newRow("91 minutes") << 91 << true << false;
        QTest::newRow("a day") << 24 * 60 << true << false;
        QTest::newRow("clock set back by 30 minutes") << -30 << true << true;
        QTest::newRow("clock set back by a day") << -24 * 60 << true << false;
        QTest::newRow("no change time, started 10 minutes ago") << 10 << false << true;
        QTest::newRow("no change time, started 2 hours ago") << 120 << false << false;
    }

    void isRecent_withinOneLessonEitherWay()
    {
        QFETCH(int, minutesBeforeNow);
        QFETCH(bool, updatedKnown);
        QFETCH(bool, recent);
        // Now is 13:32:05. The row with 91 minutes therefore puts the last change at 12:01:05, one
        // minute too early to count.
        const QDateTime now = Start.addSecs(3 * 3600);
        Recovery::Header header = examineeHeader(QStringLiteral("/a/Probe.test"), Recovery::sha256Hex("test"),
                                                 now.addSecs(-60 * minutesBeforeNow));
        // examineeHeader() put the change 60 seconds after the start, which would shift the limits
        // by a minute: 91 minutes would become 90 and pass. So it is set to the start itself, or
        // to an invalid time for the rows without one.
        header.updated = updatedKnown ? header.started : QDateTime();
        QCOMPARE(Recovery::isRecent(header, now), recent);
    }

    // findOffered returns a copy together with its lock. A copy has to match the test, be recent
    // and have a lock that can be taken; the newest that meets all three is the one offered.
    void findOffered_skipsCopiesOfRunningProgramsAndOfEarlierLessons()
    {
        QTemporaryDir folder;
        const QByteArray sha = Recovery::sha256Hex("test");
        const QDateTime now = Start.addSecs(3600);
        // Newest first: one held by a program that runs, one whose program crashed, one older than a lesson.
        Recovery::Header held = examineeHeader(QStringLiteral("/a/Probe.test"), sha, now.addSecs(-120));
        Recovery::Header crashed = examineeHeader(QStringLiteral("/b/Probe.test"), sha, now.addSecs(-1800));
        // Now is 11:32:05. This copy was last changed at 07:33:05, 239 minutes earlier and well
        // past the 90 that isRecent allows, while the other two are 1 and 29 minutes old.
        Recovery::Header old = examineeHeader(QStringLiteral("/c/Probe.test"), sha, now.addSecs(-4 * 3600));
        QStringList paths;
        for (const Recovery::Header &header : {held, crashed, old}) {
            paths << QDir(folder.path()).filePath(Recovery::fileName(header));
            QVERIFY(writeCopy(paths.last(), header));
        }
        // Stays locked to the end of the test, so the newest copy is out of reach in each search
        // below. The lock is held by this same process, which must not make it count as free.
        Recovery::CopyLock running(paths.at(0));
        QVERIFY(running.tryLock());
        // The lock a crashed program left: its process is gone.
        QFile stale(paths.at(1) + Recovery::lockSuffix());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The first line is a process number above the largest Linux gives out (4194304), so no
        // running process can own the lock and it may be taken over.
        stale.write("2147483646\nPupitra\n\n");
        stale.close();

        Recovery::Copy found;
        std::unique_ptr<Recovery::CopyLock> lock;
        QVERIFY(Recovery::findOffered(folder.path(), sha, now, found, lock));
        QCOMPARE(found.header.testFile, QStringLiteral("/b/Probe.test"));
        // The lock arrives already taken and belongs to the caller. There is no gap between
        // finding the copy and locking it in which a second program could get it too.
        QVERIFY(lock && lock->isLocked());
        QCOMPARE(lock->copyPath(), paths.at(1));
        // Taken over, it keeps a second program away.
        Recovery::Copy again;
        std::unique_ptr<Recovery::CopyLock> secondLock;
        // Nothing is left to offer: two copies are locked and the third is too old. The second
        // pointer must stay null, so that a caller can go by it as well as by the result.
        QVERIFY(!Recovery::findOffered(folder.path(), sha, now, again, secondLock));
        QVERIFY(!secondLock);
        // Released, the copy is offered again; the running program's never is.
        lock.reset();
        // Destroying the lock also deletes its file, so a program that ends normally leaves no
        // lock beside the copy.
        QVERIFY(!QFile::exists(paths.at(1) + Recovery::lockSuffix()));
        QVERIFY(Recovery::findOffered(folder.path(), sha, now, again, secondLock));
        QCOMPARE(again.path, paths.at(1));
        // The old copy stays, for the teacher.
        QVERIFY(QFile::exists(paths.at(2)));
        // Its hash fits none of the copies, so the search fails whatever their age or locks.
        QVERIFY(!Recovery::findOffered(folder.path(), Recovery::sha256Hex("anders"), now, again, secondLock));
    }

    // A program killed after its save removed its copy leaves a lock with no copy; it goes. A lock
    // of a running program, or one beside a copy (offered with it), stays.
    void removeOrphanLocks_removesStaleLocksWithoutACopy()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        // Writes a lock whose process cannot exist, in the same form as the stale one in the test
        // above. The name passed in is the copy's, and the lock's suffix is added to it.
        const auto writeStaleLock = [&dir](const QString &copyName) {
            QFile lock(dir.filePath(copyName + Recovery::lockSuffix()));
            return lock.open(QIODevice::WriteOnly) && lock.write("2147483646\nPupitra\n\n") > 0;
        };
        QVERIFY(writeStaleLock(QStringLiteral("gespeichert") + Recovery::liveSuffix()));
        QVERIFY(writeStaleLock(QStringLiteral("abgestuerzt") + Recovery::liveSuffix()));
        QVERIFY(writeCopy(dir.filePath(QStringLiteral("abgestuerzt") + Recovery::liveSuffix()),
                          examineeHeader(QStringLiteral("/a/Probe.test"), Recovery::sha256Hex("test"), Start)));
        // This lock has no copy beside it, just like the first one. Being held is all that keeps
        // it from being removed: a running program may lock the name before it writes its first
        // copy.
        Recovery::CopyLock running(dir.filePath(QStringLiteral("laufend") + Recovery::liveSuffix()));
        QVERIFY(running.tryLock());

        QCOMPARE(Recovery::removeOrphanLocks(folder.path()), 1);
        const QStringList left = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Sorted by name, a lock comes right after its copy because its name is the copy's with a
        // suffix added. Hidden files are listed too, so a leftover cannot go unnoticed.
        QCOMPARE(left, (QStringList{QStringLiteral("abgestuerzt") + Recovery::liveSuffix(),
                                    QStringLiteral("abgestuerzt") + Recovery::liveSuffix() + Recovery::lockSuffix(),
                                    QStringLiteral("laufend") + Recovery::liveSuffix() + Recovery::lockSuffix()}));
    }

    void removeExpired_removesWhatHasNotChangedForThirtyDays_data()
    {
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("removed");
        QTest::newRow("today") << 0 << false;
        QTest::newRow("29 days") << 29 << false;
        QTest::newRow("31 days") << 31 << true;
        QTest::newRow("a year") << 365 << true;
    }

    void removeExpired_removesWhatHasNotChangedForThirtyDays()
    {
        QFETCH(int, daysOld);
        QFETCH(bool, removed);
        QTemporaryDir folder;
        const QDateTime now = QDateTime::currentDateTime();
        // A live copy, one put aside, and a live name with a further ending, such as a temporary
        // file left by an interrupted write. All three kinds must expire, or the folder would keep
        // growing.
        QStringList names{QStringLiteral("a") + Recovery::liveSuffix(), QStringLiteral("b") + Recovery::asideSuffix(),
                          QStringLiteral("a") + Recovery::liveSuffix() + QStringLiteral(".Ab12Cd")};
        for (const QString &name : names) {
            QFile file(QDir(folder.path()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write("x");
            // Written out before the time is set: bytes still in the buffer would reach the file
            // on closing and set its modification time back to now.
            file.flush();
            QVERIFY(file.setFileTime(now.addDays(-daysOld), QFileDevice::FileModificationTime));
        }
        // The files hold a single x and no header, so their age can come only from the file
        // system's modification time. It is all three or none.
        QCOMPARE(Recovery::removeExpired(folder.path(), now), removed ? 3 : 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), removed ? 0 : 3);
    }

    // --- the writer thread ---
    void writer_writesOnlyTheNewestOfWritesThatQueueUp()
    {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("Wiederherstellung/kopie"));
        RecoveryWriter writer;
        std::mutex mutex;
        std::condition_variable released;
        bool go = false;
        std::atomic<int> produced{0};
        std::atomic<bool> started{false};
        // The first write holds the thread until the others have queued up behind it.
        writer.write(path, [&](QByteArray &bytes, QString *) {
            started = true;
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is checked before waiting and after each wake-up, so it does no harm
            // if the notification comes first or the thread wakes without one.
            released.wait(lock, [&] { return go; });
            ++produced;
            bytes = "erste";
            return true;
        });
        // The other writes may start only once the first producer is running. Were it still
        // waiting, they would replace it as well, and the count below would be 1 instead of 2.
        QTRY_VERIFY(started.load());
        for (int i = 1; i <= 20; ++i) {
            // The number is captured by value, since the loop has moved on by the time the
            // producer runs. The shared counter is captured by reference.
            writer.write(path, [&, i](QByteArray &bytes, QString *) {
                ++produced;
                bytes = QByteArray::number(i);
                return true;
            });
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        released.notify_all();
        writer.waitUntilIdle();
        QCOMPARE(readFile(path), QByteArray("20"));
        // The first write and the twentieth. The producers of writes 1 to 19 were dropped without
        // being called.
        QCOMPARE(produced.load(), 2);
        // The folder is made for its owner only. (Windows keeps no permission bits: there the
        // folder below the user's application data is the user's by the rights it inherits.)
#ifndef Q_OS_WIN
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
#endif

        // A removal is queued like a write, so the file may still be there until the writer is
        // idle.
        writer.remove(path);
        writer.waitUntilIdle();
        QVERIFY(!QFile::exists(path));
    }

    void writer_removalReplacesAPendingWrite()
    {
        QTemporaryDir folder;
        const QString blocker = QDir(folder.path()).filePath(QStringLiteral("langsam"));
        const QString path = QDir(folder.path()).filePath(QStringLiteral("kopie"));
        RecoveryWriter writer;
        std::atomic<bool> go{false};
        // Uses another path, so the jobs for the copy cannot replace it. It keeps the thread busy
        // until both of them have been queued.
        writer.write(blocker, [&](QByteArray &bytes, QString *) {
            while (!go)
                std::this_thread::yield();
            bytes = "x";
            return true;
        });
        writer.write(path, [](QByteArray &bytes, QString *) {
            bytes = "nie";
            return true;
        });
        writer.remove(path);
        go = true;
        writer.waitUntilIdle();
        // Had the removal been carried out before the waiting write instead of replacing it, the
        // file would be here with nie in it.
        QVERIFY(!QFile::exists(path));
    }

    // A producer that finds nothing left to keep (no bytes) removes the copy.
    void writer_removesTheFileWhenNothingIsLeftToKeep()
    {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("kopie"));
        RecoveryWriter writer;
        QSignalSpy failed(&writer, &RecoveryWriter::failed);
        writer.write(path, [](QByteArray &bytes, QString *) {
            bytes = "x";
            return true;
        });
        writer.waitUntilIdle();
        QVERIFY(QFile::exists(path));
        writer.write(path, [](QByteArray &bytes, QString *) {
            // Empty bytes with a result of true mean that the copy is no longer needed. That is a
            // success, so the failed signal must stay silent; a result of false would report an
            // error.
            bytes.clear();
            return true;
        });
        writer.waitUntilIdle();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(failed.size(), 0);
    }

    // Two failures from different places: the folder cannot be made because a file has its name,
    // and a producer refuses to give bytes. Both have to arrive through the same signal.
    void writer_reportsAFailureNamingTheFile()
    {
        QTemporaryDir folder;
        // A file where the folder of the copy belongs.
        const QString notAFolder = QDir(folder.path()).filePath(QStringLiteral("Wiederherstellung"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        RecoveryWriter writer;
        QSignalSpy failed(&writer, &RecoveryWriter::failed);
        QSignalSpy written(&writer, &RecoveryWriter::written);
        writer.write(notAFolder + QStringLiteral("/kopie"), [](QByteArray &bytes, QString *) {
            bytes = "x";
            return true;
        });
        writer.write(QDir(folder.path()).filePath(QStringLiteral("nicht-kodierbar")), [](QByteArray &, QString *error) {
            *error = QStringLiteral("Zelle (1, 2) hält ein Zeichen, das Windows-1252 nicht kennt.");
            return false;
        });
        writer.waitUntilIdle();
        // The signals come from the writer's thread and may be delivered only when this thread's
        // event loop runs, so being idle is not enough. QTRY_COMPARE runs the loop until both are
        // here.
        QTRY_COMPARE(failed.size(), 2);
        QCOMPARE(written.size(), 0);
        QStringList errors;
        for (const QList<QVariant> &arguments : failed)
            errors << arguments.at(1).toString();
        // Sorted so that the checks do not depend on which failure was delivered first. The
        // producer's text begins with Z and ends up last.
        errors.sort();
        QVERIFY2(errors.at(0).contains(QDir::toNativeSeparators(notAFolder)), qPrintable(errors.at(0)));
        // The producer's own text is passed on word for word, because only the producer knows
        // which cell was the problem.
        QCOMPARE(errors.at(1), QStringLiteral("Zelle (1, 2) hält ein Zeichen, das Windows-1252 nicht kennt."));
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("nicht-kodierbar"))));
    }
};

QTEST_MAIN(TestRecoveryStore)
#include "tst_recovery_store.moc"
