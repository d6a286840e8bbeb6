// The keys a message box, or one of Qt's own dialogs (print, save), takes:
// deliberate ones only (forms::BoxKeys). A scan typed at it, or typed while
// the program worked before it came, presses none of its buttons; the cashier
// is told afterwards which code was not taken.
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/qt_backend.h"

namespace formsqt {

QtBackend::DeliberateScope::DeliberateScope(QtBackend& be, QWidget& window, bool textEntry)
    : be(be),
      window(&window),
      before(std::exchange(be.box_, &window)),
      keysBefore(std::exchange(be.boxKeys_, &keys)),
      textEntryBefore(std::exchange(be.boxTextEntry_, textEntry)) {
    ++be.boxSerial_;
    be.TakeKeysTypedMeanwhile();
}

QtBackend::DeliberateScope::~DeliberateScope() {
    be.box_ = before;
    be.boxKeys_ = keysBefore;
    be.boxTextEntry_ = textEntryBefore;
    ++be.boxSerial_;
}

void QtBackend::DeliberateScope::TellTyped() {
    if (keys.Typed().empty() || be.ended_) return;
    forms::MsgBoxRequest told;
    told.prompt = forms::BoxKeptTypedText(keys.Typed());
    told.icon = forms::vbExclamation;
    told.title = forms::AppTitle();
    be.ShowMsgBox(told);
}

void QtBackend::TakeKeysTypedMeanwhile() {
    // The program's waits let no input through (kCatchUp): keys typed while
    // it worked (a card host's reply awaited for seconds) are still queued.
    // They were typed before the box came, so they are typed at it; left
    // queued they would go to the window the box now blocks, and be lost.
    meanwhile_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    meanwhile_ = false;
}

bool QtBackend::TakeBoxKey(QObject* receiver, const QKeyEvent& ke) {
    const std::string text = S(ke.text());
    const bool character = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text != " ";
    if (meanwhile_) return boxKeys_->Take(keyPace_, text, false);
    // A name typed into a save dialog goes to it; only the keys that do
    // something wait for a pause.
    if (boxTextEntry_ && character) return true;
    bool answerKey = false;
    switch (ke.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: answerKey = true; break;
        default:
            if (auto* box = qobject_cast<QMessageBox*>(box_)) {
                // A button's letter (예(&Y): Y).
                for (QAbstractButton* b : box->buttons())
                    if (const QKeySequence s = b->shortcut(); !s.isEmpty() && s[0].key() == ke.key()) answerKey = true;
            } else {
                // Any key of a dialog does something (picks a printer, a
                // number of copies).
                answerKey = true;
            }
            break;
    }
    const bool taken = boxKeys_->Take(keyPace_, text, answerKey);
    if (boxKeys_->Held()) {
        heldLetter_ = {receiver, ke.key(), static_cast<int>(ke.modifiers()), ke.text()};
        const std::uint64_t serial = boxSerial_;
        QTimer::singleShot(forms::KeyPace::kLetterWaitMs, this, [this, serial] { ReleaseHeldLetter(serial); });
    }
    return taken;
}

void QtBackend::ReleaseHeldLetter(std::uint64_t serial) {
    HeldLetter held = std::exchange(heldLetter_, {});
    if (serial != boxSerial_ || !boxKeys_) return;
    // Keys of a code behind the letter that came in meanwhile are seen first.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (serial != boxSerial_ || !boxKeys_->Release() || !held.to) return;
    QKeyEvent again(QEvent::KeyPress, held.key, Qt::KeyboardModifiers(held.modifiers), held.text);
    replaying_ = true;
    QCoreApplication::sendEvent(held.to, &again);
    replaying_ = false;
}

}  // namespace formsqt
