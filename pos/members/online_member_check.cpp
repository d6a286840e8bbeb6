// The online member check (see online_member_check.h).
#include "pos/members/online_member_check.h"

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/members/member_texts.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

std::string LocalMemberKeyQuery(const std::string& number) {
    return "Select isnull(Mid, '') from comm_member where admin_code = '" + db::SqlText(G_AdminCode) + "' and " +
           " Off_id = '" + db::SqlText(number) + "' ";
}

std::string MemberIdSaveStatement(const OnlineMemberCopy& copy) {
    return "EXEC sp_POS_ID_Save @Admin_code = '" + db::SqlText(G_AdminCode) + "', @Mid = '" + db::SqlText(copy.mid) +
           "', @Off_ID = '" + db::SqlText(copy.offId) + "', @On_ID = '" + db::SqlText(copy.onId) + "', @MName = '" +
           db::SqlText(copy.name) + "', @Mtel = '" + db::SqlText(copy.tel) + "', @Mhp = '" + db::SqlText(copy.hp) +
           "', @in_user = '" + db::SqlText(G_UserID) + "'";
}

bool OnlineMemberCheck(const std::string& number, int timeoutSeconds) {
    // The member's local key, when the number is known here already (a
    // deleted member too: the procedure links it again).
    std::string mid;
    const bool found = sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(LocalMemberKeyQuery(number));
        if (!G_AdoRs.Eof()) mid = G_AdoRs[0].TextOrEmpty();
        sale_steps::CloseMain();
        return true;
    });
    if (!found) return false;

    // The service; no usable reply lets the search go on without the copy-in.
    OnlinePointReply reply;  // every value empty: a missing node reads as empty
    if (!FetchOnlinePoints(G_PointSearchUrl, number, reply, timeoutSeconds)) return true;
    const std::string use = reply.use.value_or("");
    const std::string pid = reply.pid.value_or("");
    const std::string name = reply.name.value_or("");

    // A member the service does not know or does not allow.
    if (use != "T" || pid.empty()) {
        forms::MsgBox(name != "F" && !name.empty() ? members_text::OnlineMemberUnusable(name)
                                                   : members_text::kOnlineMemberUnknown,
                      forms::vbCritical);
        return false;
    }

    // Copy-in under the trimmed number.
    const OnlineMemberCopy copy{mid, vb::Trim(number), pid, name, reply.tel.value_or(""), reply.hp.value_or("")};
    return sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Execute(MemberIdSaveStatement(copy));
        sale_steps::CloseMain();
        return true;
    });
}
