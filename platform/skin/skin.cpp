#include "platform/skin/skin.h"

#include "platform/forms/form.h"

namespace skin {

bool Skin::LoadSkin(const std::string& path) {
    file_ = path;
    return true;
}

void Skin::ApplySkin(forms::Form& form) { skinned_.push_back(form.Name()); }

}  // namespace skin
