/*
 * Stores a skin path unread and records the names of forms that ask for skinning.
 */
#include "platform/skin/skin.h"

#include "platform/forms/form.h"

namespace skin {

bool Skin::LoadSkin(const std::string& path) {
    file_ = path;
    return true;
}

void Skin::ApplySkin(forms::Form& form) {
    // Dropping the oldest name first keeps the list within kRemembered.
    if (skinned_.size() == kRemembered) skinned_.erase(skinned_.begin());
    skinned_.push_back(form.Name());
}

}  // namespace skin
