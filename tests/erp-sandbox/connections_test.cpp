// The program opens and closes a connection for every operation; the sandbox
// keeps its SQLite handles open across them. Whatever a connection did, the
// next one sees the database as the server would show a new session: the
// committed data, no transaction or temporary table left over, and the file
// as it is now.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using sandbox_test::kConnMain;

class SandboxConnections : public sandbox_test::SandboxTest {
protected:
    static constexpr const char* kName = "select MName from Comm_Member where MID = 'M000001'";

    // The member's name as a backend of its own reads it from the file.
    db::Value NameOnDisk() {
        db::Connection c;
        c.SetBackend(erp_sandbox::MakeBackend(manageFile));
        c.Open(kConnMain);
        return c.Query(kName, 0)[0].Value();
    }
    static void Rename(db::Connection& c, const std::string& name) {
        c.Execute("update Comm_Member set MName = '" + name + "' where MID = 'M000001'", 0);
    }
};

TEST_F(SandboxConnections, AWriteIsOnDiskAndReadByTheNextConnection) {
    for (const char* name : {"가", "나", "다"}) {
        db::Connection c;
        c.Open(kConnMain);
        Rename(c, name);
        c.Close();
        EXPECT_EQ(Scalar(kName), db::Value(name));
        EXPECT_EQ(NameOnDisk(), db::Value(name));
    }
}

TEST_F(SandboxConnections, ATransactionLeftOpenEndsWithItsConnection) {
    const db::Value before = Scalar(kName);
    for (int round = 0; round < 3; ++round) {
        db::Connection c;
        c.Open(kConnMain);
        c.BeginTrans();
        Rename(c, "되돌림");
        c.Close();
        EXPECT_EQ(Scalar(kName), before) << round;
    }
    // The next connection starts a transaction of its own and commits it.
    db::Connection c;
    c.Open(kConnMain);
    c.BeginTrans();
    Rename(c, "확정");
    c.CommitTrans();
    c.Close();
    EXPECT_EQ(NameOnDisk(), db::Value("확정"));
}

TEST_F(SandboxConnections, TwoOpenConnectionsAreTwoSessions) {
    const db::Value before = Scalar(kName);
    db::Connection writer, reader;
    writer.Open(kConnMain);
    reader.Open(kConnMain);
    writer.BeginTrans();
    Rename(writer, "쓰는 중");
    EXPECT_EQ(reader.Query(kName, 0)[0].Value(), before);
    writer.CommitTrans();
    EXPECT_EQ(reader.Query(kName, 0)[0].Value(), db::Value("쓰는 중"));
    writer.Close();
    reader.Close();
}

TEST_F(SandboxConnections, ATemporaryTableEndsWithItsConnection) {
    {
        db::Connection c;
        c.Open(kConnMain);
        c.Execute("create temp table Scratch (a int)", 0);
        c.Execute("insert into Scratch values (1)", 0);
        EXPECT_EQ(c.Query("select count(*) from Scratch", 0)[0].Value(), db::Value(1LL));
        c.Close();
    }
    db::Connection c;
    c.Open(kConnMain);
    EXPECT_THROW(c.Query("select count(*) from Scratch", 0), vb::Error);
}

// However the object was made, and whatever the connection read after it, the
// next connection (on the handle given back) meets none of it.
TEST_F(SandboxConnections, EveryTemporaryObjectEndsWithItsConnection) {
    struct Case {
        const char* made;   // the statements of the first connection
        const char* probe;  // fails when the object is gone
    };
    const Case cases[] = {
        {"create temp table Scratch (a int)", "select count(*) from Scratch"},
        {"create temporary table Scratch2 as select 1 as a", "select count(*) from Scratch2"},
        {"create temp view Seen as select 1 as a", "select count(*) from Seen"},
        {"create temp table Scratch3 (a int); insert into Scratch3 values (1)", "select count(*) from Scratch3"},
        {"set nocount on create temp table Scratch4 (a int)", "select count(*) from Scratch4"},
    };
    for (const Case& c : cases) {
        for (bool readAfter : {false, true}) {
            {
                db::Connection first;
                first.Open(kConnMain);
                first.Execute(c.made, 0);
                EXPECT_NO_THROW(first.Query(c.probe, 0)) << c.made;
                if (readAfter) first.Query(kName, 0);
                first.Close();
            }
            db::Connection next;
            next.Open(kConnMain);
            EXPECT_THROW(next.Query(c.probe, 0), vb::Error) << c.made << (readAfter ? " (read after)" : "");
            // A connection that only read rows leaves the handle as it found it.
            next.Query(kName, 0);
            next.Close();
            db::Connection again;
            again.Open(kConnMain);
            EXPECT_THROW(again.Query(c.probe, 0), vb::Error) << c.made;
        }
    }
}

TEST_F(SandboxConnections, ADatabaseMadeAfreshIsReadAfresh) {
    const db::Value demo = Scalar(kName);
    {
        db::Connection c;
        c.Open(kConnMain);
        Rename(c, "옛 파일");
        c.Close();
    }
    ASSERT_EQ(Scalar(kName), db::Value("옛 파일"));
    erp_sandbox::CreateSandbox(manageFile, {.replace = true});
    EXPECT_EQ(Scalar(kName), demo);
}

}  // namespace
