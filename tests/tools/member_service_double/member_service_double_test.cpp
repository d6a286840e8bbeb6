// The member-service double: the reply per member of its table, the member
// number taken from the request, the web server it answers through, and the
// program the demo starts.
#include "tools/member_service_double/member_service_double.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/net/http.h"

// POSIX leaves this declaration to the program; the child programs started below get the test's
// environment through it.
extern char** environ;

namespace {

using memberservice::Answer;
using memberservice::DemoMembers;
using memberservice::MemberNumberOf;

// Opens each XML reply, also the one for an unknown member; the 404 replies are plain text.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Answer() is called directly, without a server. An unknown number is still a 200 whose <use> is
// F; only a request without a number gives 404. The third member shows that an apostrophe in a
// name is escaped in the XML.
TEST(MemberServiceDouble, AnswersEachKindOfMemberOfItsTable) {
    struct Case {
        const char* path;
        int status;
        std::string body;
    } cases[] = {
        {"/point?user_barcode=MQ00000011", 200,
         kDecl + "<member><use>T</use><pid>jung.daeun</pid><mileage>800</mileage><name>정다은</name>"
                 "<tel>02-222-0011</tel><hp>010-2222-0011</hp><user_barcode>MQ00000011</user_barcode></member>"},
        {"/point?user_barcode=MQ00000012", 200,
         kDecl + "<member><use>N</use><pid>han.garam</pid><mileage>0</mileage><name>한가람</name><tel></tel>"
                 "<hp>010-2222-0012</hp><user_barcode>MQ00000012</user_barcode></member>"},
        {"/point?user_barcode=MQ00000013", 200,
         kDecl + "<member><use>T</use><pid>oneil</pid><mileage>150</mileage><name>O&apos;Neil</name><tel></tel>"
                 "<hp>010-2222-0013</hp><user_barcode>MQ00000013</user_barcode></member>"},
        {"/point?user_barcode=MQ00000099", 200, kDecl + "<member><use>F</use><pid></pid><name>F</name></member>"},
        {"/point", 404, "no member number"},
        {"/point?user_barcode=", 404, "no member number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const loopback::HttpServer::Page page = Answer(c.path, DemoMembers());
        EXPECT_EQ(page.status, c.status);
        EXPECT_EQ(page.body, c.body);
        EXPECT_FALSE(page.hold);
    }
    // Any path; the number decoded ("MQ00000001").
    EXPECT_NE(Answer("/any/path?a=1&no=MQ%30000000%31", DemoMembers()).body.find("<pid>hong.gildong</pid>"),
              std::string::npos);
}

TEST(MemberServiceDouble, TheNumberIsTheLastQueryValuePercentDecoded) {
    EXPECT_EQ(MemberNumberOf("/point?user_barcode=WW1"), "WW1");
    // %27 is an apostrophe and %26 an ampersand; the decoded ampersand stays part of the number.
    EXPECT_EQ(MemberNumberOf("/p?a=1&b=W%27%261"), "W'&1");
    EXPECT_EQ(MemberNumberOf("/p?b=WW%20"), "WW ");
    EXPECT_EQ(MemberNumberOf("/p?b=%4"), "%4");  // a cut escape stays as it came
    // An '=' in the path doesn't count without a query.
    EXPECT_EQ(MemberNumberOf("/p=x/point"), "");
    EXPECT_EQ(MemberNumberOf("/point"), "");
}

TEST(MemberServiceDouble, AnswersTheTillOverLoopback) {
    memberservice::MemberServiceDouble service;
    EXPECT_EQ(service.SearchUrl(), "http://127.0.0.1:" + std::to_string(service.Port()) + "/point?user_barcode=");
    const net::HttpReply known = net::HttpGet(service.SearchUrl() + "MQ00000002", 5);
    EXPECT_EQ(known.status, 200);
    EXPECT_NE(known.body.find("<name>김영희</name>"), std::string::npos);
    // %20 takes just two digits, so the number arrives as "MQ 00", which no member has.
    EXPECT_EQ(net::HttpGet(service.SearchUrl() + "MQ%2000", 5).body,
              kDecl + "<member><use>F</use><pid></pid><name>F</name></member>");
    EXPECT_EQ(net::HttpGet("http://127.0.0.1:" + std::to_string(service.Port()) + "/", 5).status, 404);
    // The two searches and the 404 all count as requests.
    EXPECT_EQ(service.Requests(), 3);
}

TEST(LoopbackHttpServer, APortInUseIsRefused) {
    loopback::HttpServer first;
    EXPECT_THROW(loopback::HttpServer second(first.Port()), std::runtime_error);
}

TEST(LoopbackHttpServer, AClientThatSendsNothingDoesNotStopTheServer) {
    loopback::HttpServer server;
    server.Set("/a", {200, "yes"});
    // A connection that never sends its request.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(server.Port());
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The next client is answered once the idle one is given up (its limit).
    EXPECT_EQ(net::HttpGet(server.Url("/a"), 30).body, "yes");
    ::close(idle);
}

// The program: prints where it listens, answers there, ends on SIGTERM.
class Program {
public:
    // Starts the program at `path` with its standard output on a pipe that Line() reads. The
    // arguments are taken by value because argv needs modifiable characters that this call owns.
    explicit Program(std::vector<std::string> args, const char* path = MEMBER_SERVICE_DOUBLE_PATH) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child only writes, so it drops its copy of the read end.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, so nothing may be added to it from here
        // on; the path went in before.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns its error instead of setting errno. A pid_ of -1 stands for no child
        // to signal or wait for.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now, so the pipe ends when the child does; otherwise
        // Line() would block instead of returning "".
        out_ = out[0];
    }
    ~Program() {
        // Stop() and Wait() leave pid_ at -1, and kill with -1 would signal every process the user
        // may signal, so the guard matters.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            Wait();
        }
        ::close(out_);
    }
    pid_t Pid() const { return pid_; }
    // A line of its output ("" at its end).
    std::string Line() {
        // Reads one byte at a time, so nothing past the line end is consumed and the next call
        // starts at the next line.
        std::string line;
        char c;
        while (::read(out_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Needs a child that has not been waited for yet.
    int Stop() {
        ::kill(pid_, SIGTERM);
        return Wait();
    }
    // Blocks until the child ends. Gives its exit code, or -1 when a signal killed it, so a 0
    // after Stop() shows that the program handled SIGTERM and left by itself.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(MemberServiceDoubleProgram, PrintsItsPortAnswersAndStopsOnRequest) {
    Program program({"--port", "0"});
    const std::string first = program.Line();
    // rfind from position 0 can match only at the start, so this tests the prefix. The port must
    // be read from the line, as 0 lets the system choose it.
    ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
    const std::string port = first.substr(std::string("listening on 127.0.0.1:").size());
    const std::string prefix = "http://127.0.0.1:" + port + "/point?user_barcode=";
    EXPECT_EQ(program.Line(), "search address " + prefix);
    EXPECT_NE(net::HttpGet(prefix + "MQ00000001", 5).body.find("<mileage>3000</mileage>"), std::string::npos);
    EXPECT_EQ(program.Stop(), 0);
}

// The exit code tells the cases apart: 1 when the port is taken, 2 for a bad command line. 70000
// is over the highest port, 65535.
TEST(MemberServiceDoubleProgram, APortInUseOrABadArgumentEndsIt) {
    loopback::HttpServer taken;
    Program inUse({"--port", std::to_string(taken.Port())});
    EXPECT_EQ(inUse.Line(), "");
    EXPECT_EQ(inUse.Wait(), 1);
    Program bad({"--port", "70000"});
    EXPECT_EQ(bad.Wait(), 2);
    Program unknown({"--verbose"});
    EXPECT_EQ(unknown.Wait(), 2);
}

// The file mode mask of a running process, as the kernel reports it ("0077").
std::string FileModeMask(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // "Umask:" is six characters, so the search for the value starts at index 6 and skips the tab:
    // "Umask:\t0077" gives "0077".
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
    return "";
}

// Whatever the loopback doubles write is their user's alone, whatever mask
// they were started with.
TEST(DoublePrograms, RunWithAPrivateFileModeMask) {
    // A child inherits the mask, so a program that set none of its own would report 0022 below.
    const mode_t before = ::umask(022);
    for (const char* path : {MEMBER_SERVICE_DOUBLE_PATH, CARD_HOST_DOUBLE_PATH}) {
        Program program({"--port", "0"}, path);
        // Waiting for the first line lets the program get through its start-up before its mask is
        // read.
        ASSERT_EQ(program.Line().rfind("listening on 127.0.0.1:", 0), 0u) << path;
        EXPECT_EQ(FileModeMask(program.Pid()), "0077") << path;
        EXPECT_EQ(program.Stop(), 0) << path;
    }
    ::umask(before);
}

}  // namespace
