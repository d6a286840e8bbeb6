#include "platform/forms/qt/modal_focus.h"

#include <QApplication>
#include <QWidget>

#ifdef MORIQ_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace formsqt {

#ifdef MORIQ_HAVE_XCB
namespace {

// Our top-level window with the native id `id`, nullptr when there is none.
QWidget* TopLevelOf(WId id) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == id) return w;
    return nullptr;
}

// The modal window `w` is behind: nullptr when there is none, or when `w` is
// that window or one of its own.
QWidget* ModalAbove(QWidget* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !w->isVisible() || w->windowType() == Qt::Popup) return nullptr;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == modal) return nullptr;
    return modal;
}

class ModalFocusRelay : public QObject, public QAbstractNativeEventFilter {
public:
    ModalFocusRelay(QObject* owner, xcb_connection_t* c) : QObject(owner), c_(c) {
        qApp->installNativeEventFilter(this);
    }
    ~ModalFocusRelay() override { qApp->removeNativeEventFilter(this); }
    ModalFocusRelay(const ModalFocusRelay&) = delete;
    ModalFocusRelay& operator=(const ModalFocusRelay&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_FOCUS_IN) return false;
        auto* in = reinterpret_cast<xcb_focus_in_event_t*>(ev);
        if (in->mode == XCB_NOTIFY_MODE_GRAB || in->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
        const WId id = in->event;
        // Once Qt has taken the event in.
        QMetaObject::invokeMethod(this, [this, id] { Check(id); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Check(WId id) {
        QWidget* w = TopLevelOf(id);
        QWidget* modal = w ? ModalAbove(w) : nullptr;
        if (!modal) return;
        // Qt asks for the modal window too, but with the time of the last
        // event it saw, which the server ignores after a later focus change.
        modal->raise();
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(modal->winId()), XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    xcb_connection_t* c_;
};

}  // namespace

void InstallModalFocusRelay(QObject* owner) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) new ModalFocusRelay(owner, x11->connection());
}
#else
void InstallModalFocusRelay(QObject*) {}
#endif

}  // namespace formsqt
