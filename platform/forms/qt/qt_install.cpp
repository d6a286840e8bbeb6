#include "platform/forms/qt/qt_backend.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QFrame>
#include <QHeaderView>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTranslator>
#include <QWidget>

#include "platform/forms/qt/cell_text.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/item_text.h"
#include "platform/forms/qt/kept_panels.h"
#include "platform/forms/qt/kept_pictures.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

// ---------------------------------------------------------------------------

namespace {

char g_arg0[] = "Moriq_POS";
char* g_argv[] = {g_arg0, nullptr};

// A push button's look: everything the style's drawing of it depends on.
struct ButtonLook {
    QStyleOptionButton option;
    QFont font;
    QPen pen;
    bool operator==(const ButtonLook& o) const {
        const QStyleOptionButton& a = option;
        const QStyleOptionButton& b = o.option;
        return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.features == b.features &&
               a.iconSize == b.iconSize && a.icon.isNull() && b.icon.isNull() && a.text == b.text &&
               (a.palette.cacheKey() == b.palette.cacheKey() || a.palette == b.palette) && font == o.font &&
               pen == o.pen;
    }
};

bool g_keepButtons = true;
bool g_keepFrames = true;

// A frame's look (its outline only: what lies inside it is its content's).
struct FrameLook {
    QStyleOptionFrame option;
    int strip = 0;  // which of its four edges
    bool operator==(const FrameLook& o) const {
        const QStyleOptionFrame& a = option;
        const QStyleOptionFrame& b = o.option;
        return strip == o.strip && a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
               a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth && a.frameShape == b.frameShape &&
               a.features == b.features &&
               (a.palette.cacheKey() == b.palette.cacheKey() || a.palette == b.palette);
    }
};

KeptInPlace<FrameLook>& KeptFrames() {
    static auto* kept = new KeptInPlace<FrameLook>(32);
    return *kept;
}

// A grid's corner: the panel between its scroll bars, or the button above
// its row headers (a header section of no column).
struct CornerLook {
    QStyleOption option;  // the panel's; the button's, less its header fields below
    int element = 0;      // which of the two
    int section = 0, textAlignment = 0, iconAlignment = 0, position = 0, selectedPosition = 0, sortIndicator = 0,
        orientation = 0;
    QString text;
    QFont font;
    QPen pen;
    QBrush brush;
    // The painter's font, pen and brush, taken for the look and given to the
    // painter that draws its picture.
    void TakeFrom(const QPainter& p) {
        font = p.font();
        pen = p.pen();
        brush = p.brush();
    }
    void GiveTo(QPainter* p) const {
        p->setFont(font);
        p->setPen(pen);
        p->setBrush(brush);
    }
    bool operator==(const CornerLook& o) const {
        const QStyleOption& a = option;
        const QStyleOption& b = o.option;
        return element == o.element && a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
               section == o.section && textAlignment == o.textAlignment && iconAlignment == o.iconAlignment &&
               position == o.position && selectedPosition == o.selectedPosition &&
               sortIndicator == o.sortIndicator && orientation == o.orientation && text == o.text &&
               (a.palette.cacheKey() == b.palette.cacheKey() || a.palette == b.palette) && font == o.font &&
               pen == o.pen && brush == o.brush;
    }
};

bool g_keepCorners = true;
int g_cornersDrawn = 0;
int g_frameEdgesDrawn = 0;

KeptInPlace<CornerLook>& KeptCorners() {
    static auto* kept = new KeptInPlace<CornerLook>(8);
    return *kept;
}

KeptInPlace<ButtonLook>& KeptButtons() {
    static auto* kept = new KeptInPlace<ButtonLook>(32);
    return *kept;
}

// The controls' own parts at the sizes the screens were designed with: a
// check box's or option button's box of 13 pixels with 3 pixels before its
// caption, so a caption keeps the room its control was given (Qt's style
// takes 20 pixels there, which cut "공인바코드" in a check box of 1100 twips).
// Text boxes draw their box from a kept picture (kept_panels.h); captions
// come from kept layouts (item_text.h).
class DesignedControlStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override {
        switch (m) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return 13;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: return 3;
            default: return QProxyStyle::pixelMetric(m, option, widget);
        }
    }
    void drawPrimitive(PrimitiveElement e, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override {
        // The corner between a grid's scroll bars: the style outlines it
        // with a pen, a pixel past its right and bottom sides (over the
        // grid's frame, drawn next). Its picture takes in two more columns
        // and rows there, the last of which must come out as it lay beneath.
        // (Its left and top sides border the scroll bars and the cells: an
        // outline that smooths its edges could reach past them, and is
        // drawn through the style.)
        if (e == PE_PanelScrollAreaCorner && painter && option && dynamic_cast<const GridView*>(widget)) {
            if (g_keepCorners && option->type == QStyleOption::SO_Default &&
                !painter->testRenderHint(QPainter::Antialiasing)) {
                CornerLook look;
                look.option = *option;
                look.element = int(e);
                look.TakeFrom(*painter);
                constexpr int kReach = 2;
                const QRect area = option->rect.adjusted(0, 0, kReach, kReach);
                auto draw = [&](QPainter* p) {
                    ++g_cornersDrawn;
                    look.GiveTo(p);
                    QProxyStyle::drawPrimitive(e, option, p, widget);
                    return true;
                };
                if (KeptCorners().Show(*painter, look, area, draw, false, 1)) return;
            }
            ++g_cornersDrawn;
        }
        if (e == PE_PanelLineEdit && DrawKeptTextBoxPanel(option, painter, widget, [&](QPainter* p) {
                QProxyStyle::drawPrimitive(e, option, p, widget);
            }))
            return;
        // A table's row panel shows only on a selected cell or an alternate
        // row: it is drawn for every cell the table paints otherwise.
        if (e == PE_PanelItemViewRow && SkipsBlankRowPanels()) {
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            if (item && !(item->state & State_Selected) && !(item->features & QStyleOptionViewItem::Alternate))
                return;
        }
        QProxyStyle::drawPrimitive(e, option, painter, widget);
    }
    // A push button over one flat colour (the form's background) shows
    // from a picture of what the style drew there: the style draws its
    // bevel and lays out its caption at every paint.
    void drawControl(ControlElement e, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override {
        if (e == CE_PushButton && g_keepButtons && painter) {
            const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option);
            if (b && b->icon.isNull()) {
                const ButtonLook look{*b, painter->font(), painter->pen()};
                const QBrush brush = painter->brush(), background = painter->background();
                if (KeptButtons().Show(*painter, look, b->rect, [&](QPainter* p) {
                        p->setFont(look.font);
                        p->setPen(look.pen);
                        p->setBrush(brush);
                        p->setBackground(background);
                        QProxyStyle::drawControl(e, option, p, widget);
                        return true;
                    }))
                    return;
            }
        }
        // The button above a grid's row headers: drawn clipped to itself.
        if (e == CE_Header && painter && widget && dynamic_cast<const GridView*>(widget->parentWidget()) &&
            !qobject_cast<const QHeaderView*>(widget)) {
            const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(option);
            if (g_keepCorners && h && h->type == QStyleOption::SO_Header && h->icon.isNull() &&
                h->rect == widget->rect()) {
                CornerLook look;
                look.option = *h;
                look.element = int(e);
                look.section = h->section;
                look.textAlignment = int(h->textAlignment);
                look.iconAlignment = int(h->iconAlignment);
                look.position = int(h->position);
                look.selectedPosition = int(h->selectedPosition);
                look.sortIndicator = int(h->sortIndicator);
                look.orientation = int(h->orientation);
                look.text = h->text;
                look.TakeFrom(*painter);
                auto draw = [&](QPainter* p) {
                    ++g_cornersDrawn;
                    look.GiveTo(p);
                    QProxyStyle::drawControl(e, option, p, widget);
                    return true;
                };
                if (KeptCorners().Show(*painter, look, h->rect, draw)) return;
            }
            if (h) ++g_cornersDrawn;
        }
        // A frame over one flat colour (a grid's, a list's) shows its four
        // edges from pictures drawn where they show; the style works out
        // its colours and draws its outline at every paint. Only the edges
        // as wide as the frame are its.
        if (e == CE_ShapedFrame && g_keepFrames && painter && widget) {
            const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option);
            const auto* frame = qobject_cast<const QFrame*>(widget);
            if (f && frame && frame->frameRect() == f->rect && DrawFrameEdges(*f, frame->frameWidth(), painter, widget))
                return;
        }
        QProxyStyle::drawControl(e, option, painter, widget);
    }
    bool DrawFrameEdges(const QStyleOptionFrame& f, int width, QPainter* painter, const QWidget* widget) const {
        const QRect r = f.rect;
        if (width <= 0 || r.width() <= 2 * width || r.height() <= 2 * width) return false;
        if (!PaintsPicturesAsTheyAre(painter)) return false;
        const QRect edges[] = {{r.left(), r.top(), r.width(), width},
                               {r.left(), r.bottom() + 1 - width, r.width(), width},
                               {r.left(), r.top() + width, width, r.height() - 2 * width},
                               {r.right() + 1 - width, r.top() + width, width, r.height() - 2 * width}};
        // An edge over something else than one colour (a control beneath
        // it) is drawn through the style, clipped to that edge.
        const QTransform t = painter->deviceTransform();
        bool flat[4];
        int flats = 0;
        for (int i = 0; i < 4; ++i) {
            QRgb colour = 0;
            flat[i] = FlatBeneath(painter, edges[i].translated(int(t.dx()), int(t.dy())), colour);
            flats += flat[i];
        }
        if (flats == 0) return false;
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        auto draw = [&](QPainter* p) {
            p->setPen(pen);
            p->setBrush(brush);
            QProxyStyle::drawControl(CE_ShapedFrame, &f, p, widget);
            return true;
        };
        // An edge over something else is kept too when its pixels come out
        // the same whatever lies beneath (the style's outline of a grid
        // whose scroll bars' corner is outlined over it first).
        for (int i = 0; i < 4; ++i) {
            if (KeptFrames().Show(*painter, FrameLook{f, i}, edges[i], draw, !flat[i])) continue;
            ++g_frameEdgesDrawn;
            painter->save();
            painter->setClipRect(edges[i], Qt::IntersectClip);
            draw(painter);
            painter->restore();
            painter->setPen(pen);
            painter->setBrush(brush);
        }
        return true;
    }
    // A grid that draws its lines itself has the table draw none.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override {
        if (hint == SH_Table_GridLineColor) {
            const auto* grid = dynamic_cast<const GridView*>(widget);
            if (grid && grid->DrawsOwnGridLines()) return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // Captions (a combo box's item, a button's caption) from kept layouts.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override {
        if (!DrawKeptItemText(painter, rect, flags, pal, enabled, text, role))
            QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, role);
    }
};

// Qt's own dialogs and buttons (the save-file dialog, OK/Cancel of a button
// box) speak the till's language: Korean, from the distribution's Qt
// translation files, whatever the machine's locale. Without those files they
// stay English; the till works the same.
void LoadKoreanTranslations() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ko"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
        std::fprintf(stderr, "Moriq_POS: Qt's Korean translations (qtbase_ko) are not in %s; its dialogs stay English.\n",
                     folder.toLocal8Bit().constData());
    }
}

}  // namespace

void KeepButtonPictures(bool keep) {
    g_keepButtons = keep;
    KeptButtons().Clear();
}

int ButtonPicturesShown() { return KeptButtons().shown; }

void KeepFramePictures(bool keep) {
    g_keepFrames = keep;
    KeptFrames().Clear();
}

int FramePicturesShown() { return KeptFrames().shown; }

int FrameEdgesDrawn() { return g_frameEdgesDrawn; }

void KeepCornerPictures(bool keep) {
    g_keepCorners = keep;
    KeptCorners().Clear();
}

int CornerPicturesShown() { return KeptCorners().shown; }

int CornersDrawn() { return g_cornersDrawn; }

void RaiseWindow(QWidget* w) {
    static const bool canRaise = [] {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }();
    if (canRaise) w->raise();
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

QtBackend& Install(int& argc, char** argv) {
    if (!QApplication::instance()) {
        // The application object lives as long as the program (never deleted:
        // windows may still be torn down while the program exits).
        if (argc < 1 || !argv) {
            static int fallbackArgc = 1;
            new QApplication(fallbackArgc, g_argv);
        } else {
            new QApplication(argc, argv);
        }
    }
    InstallFontSubstitutes();
    LoadKoreanTranslations();
    if (!dynamic_cast<DesignedControlStyle*>(QApplication::style())) QApplication::setStyle(new DesignedControlStyle);
    auto backend = std::make_unique<QtBackend>();
    QtBackend& b = *backend;
    Runtime::Get().SetBackend(std::move(backend));
    // The windows go before the application object's world does.
    static const bool registered = (std::atexit([] {
                                        if (Installed()) Runtime::Get().SetBackend(nullptr);
                                    }),
                                    true);
    (void)registered;
    return b;
}

namespace {

// Whether the X server of a local display (":0", "unix:1.0") takes a
// connection; Qt ends the program when it cannot reach its display. Other
// displays (another host, Wayland, a platform given) are Qt's to judge.
bool LocalXServerAnswers(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return true;
    std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        size_t at = abstract ? 1 : 0;  // the abstract name has a leading NUL
        std::memcpy(a.sun_path + at, path.c_str(), path.size());
        socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0;
        close(fd);
        if (ok) return true;
    }
    return false;
}

}  // namespace

bool InstallIfDisplay(int& argc, char** argv) {
    if (!HasDisplay()) return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (!(platform && *platform) && !(wayland && *wayland) && display && !LocalXServerAnswers(display)) {
        std::fprintf(stderr, "Moriq_POS: the display %s does not answer; the forms run without windows.\n", display);
        return false;
    }
    Install(argc, argv);
    return true;
}

QtBackend* Installed() { return dynamic_cast<QtBackend*>(&Runtime::Get().backend()); }

int Run() {
    QtBackend* b = Installed();
    return b ? b->Run() : 0;
}

}  // namespace formsqt
