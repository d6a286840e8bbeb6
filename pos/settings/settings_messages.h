#pragma once
// Every message of the settings screen, in one table.
//
//   forms::MsgBox(SettingsText(SettingsMsg::StoreRequired));
#include <string>

enum class SettingsMsg {
    NoHandOff,       // opened without a store
    NoStores,        // the company has no store
    StoreNotChosen,  // the store placeholder picked
    NewUser,         // the shown user has no settings record
    StoreRequired,   // save checks, in their order
    WarehouseRequired,
    PriceKindRequired,
    PrinterRequired,
    RecordNotRead,  // the shown user's record could not be read ("{0}" = the id)
    NotANumber,     // a number box holds no number ("{0}" = its caption)
    UserNotFound,   // the picked user has no user row ("{0}" = the id)
    Saved,
    ApplyFailed,
    SaveFirst,  // closing while a header from the company record is unsaved
    SaveFirstTitle,
};

const std::string& SettingsText(SettingsMsg m);
// The text with "{0}" replaced by `arg`.
std::string SettingsText(SettingsMsg m, const std::string& arg);
