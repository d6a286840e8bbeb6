// Another till of the same user on the same machine, as far as the card-grant
// journal goes: a process that points its journal where the test says and then
// answers one line per command read on stdin.
//
//   add <kind> <authNo> <amount> <identity>   grants one; answers its id
//   open                                      answers how many grants are open
//   crash                                     ends dead, as a power cut would
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

#include "pos/card/grant_journal.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: journal_peer <journal file>\n";
        return 2;
    }
    card::Journal().SetFile(argv[1]);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "add") {
            card::JournalEntry e;
            in >> e.kind >> e.authNo >> e.amount >> e.cardText;
            e.termId = "T0001";
            e.txType = "10";
            e.insMon = "0";
            e.taxAmt = "0";
            e.otxDt = "261212";
            e.opening = "peer";
            e.time = "2026-12-12 10:30:00";
            std::cout << card::Journal().Add(e) << std::endl;
        } else if (command == "open") {
            std::cout << card::Journal().Unsettled().size() << std::endl;
        } else if (command == "crash") {
            ::_exit(70);
        } else {
            std::cout << "unknown command" << std::endl;
        }
    }
    return 0;
}
