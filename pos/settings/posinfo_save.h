#pragma once
// The settings save: what the screen shows, read once into PosinfoInput, the
// statements built from it, and the numbers checked before anything is sent.
//
//   PosinfoInput in = PosinfoInputFrom(screen);
//   std::string sql = PosinfoUpdateSql(in, "2026-12-12");
//
// Every text value goes into the statements quoted.
#include <cstdint>
#include <optional>
#include <string>

class Frm_Posinfo;

struct PosinfoInput {
    std::string shownUser;                                // LblAdminID as it holds it
    std::string storeCode;                                // the chosen store's code, untrimmed
    std::string warehouseCode;                            // the chosen warehouse's code, untrimmed
    std::string goodsYul, pointYul, cashSiJea, usePoint;  // commas removed, trimmed
    std::string memberFindLen;                            // as the box holds it ("0" when it was empty)
    std::string columnFlags, buttonFlags;
    std::string gName, gCeo, gSano, addr, tel, remk1, remk2, remk3, remk4;  // trimmed
    std::string cardIP, cardPort, termID, termVer;                          // trimmed
    bool cardUse = false, serve = false;
    std::string priceKind;                  // position of the chosen entry
    std::string printerKind, portKind;      // shown texts, trimmed
    std::string pointGubun, pointLocation;  // "1" or "0"
    bool pointUpdate = false, todayView = false, tirlo = false;
    std::string closeStore;                // the store whose closing time the screen shows
    std::optional<std::string> closeTime;  // "hh:mm"; none when a list has no choice
};

// The five numbers of the settings values, converted before the save; the
// points rate keeps its decimals.
struct PosinfoNumbers {
    std::int32_t goodsYul = 0, cashSiJea = 0, usePoint = 0, memberFindLen = 0;
    double pointYul = 0;
};

PosinfoInput PosinfoInputFrom(Frm_Posinfo& f);

std::string PosinfoCountSql(const PosinfoInput& in);
std::string PosinfoInsertSql(const PosinfoInput& in, const std::string& today);
std::string PosinfoUpdateSql(const PosinfoInput& in, const std::string& today);
// The table keeps one row per company and user, so a user whose row is
// deleted (stts '9') gets that row back instead of a new one: counted by
// PosinfoDeletedCountSql, written by PosinfoReviveSql with the UPDATE's values
// and the INSERT's stamps.
std::string PosinfoDeletedCountSql(const PosinfoInput& in);
std::string PosinfoReviveSql(const PosinfoInput& in, const std::string& today);
std::string CloseTimeUpdateSql(const PosinfoInput& in);
std::string UserStoreUpdateSql(const PosinfoInput& in);
std::string PosVerUpdateSql(const PosinfoInput& in);
