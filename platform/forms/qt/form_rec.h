#pragma once
// What the Qt backend's own files share: the record of one form's window and
// views. Not for use outside platform/forms/qt.
#include <map>

#include <QPointer>
#include <QWidget>

#include "platform/forms/qt/qt_backend.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

struct QtBackend::FormRec {
    forms::Form* form = nullptr;
    FormWindow* window = nullptr;
    std::map<const forms::Control*, View*> views;
    // The window the form was shown over (a modal form's owner), whose
    // transient child its window is.
    QPointer<QWidget> owner;

    View* ViewOf(const forms::Control* c) const {
        auto it = views.find(c);
        return it == views.end() ? nullptr : it->second;
    }
};

}  // namespace formsqt
