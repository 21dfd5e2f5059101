/*
 * Puts the editor's windows, menus, dialogs, drawing, clipboard, timers and settings on Qt.
 * Drawing calls paint into a window's back buffer, a QImage, and ask for an update; the paint
 * event later copies that buffer to the screen. Input goes the other way: the widgets' handlers
 * fill a PlatformEvent and deliver it through gQt, which is set from the constructor to the end of
 * the destructor, so the widgets need a living QtPlatform. Windows have fixed numbers, 1 for the
 * main window and 2 to 5 for the side windows, and Get turns a number into its record or null.
 * RunEventLoop runs until none of the five exists.
 */
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtReliefWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// The widgets and the captureless callbacks reach the platform through this pointer. It allows for
// one QtPlatform at a time: a second would take it over, and destroying either sets it to null.
QtPlatform* gQt = nullptr;

// The editor writes "\r\n" line breaks; Qt shows "\n".
QString Lines(const std::string& s) { return Q(s).replace("\r\n", "\n"); }

// The bits are combined, so Shift and Ctrl held together give kShiftBit | kCtrlBit. Other
// modifiers are dropped.
int ShiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? kShiftBit : 0) | (m & Qt::ControlModifier ? kCtrlBit : 0) |
           (m & Qt::AltModifier ? kAltBit : 0);
}

// For presses and releases, where one button changed. A button the editor does not know gives 0,
// and the event is still sent with it.
int ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return kLeftButton;
        case Qt::RightButton: return kRightButton;
        case Qt::MiddleButton: return kMiddleButton;
        default: return 0;
    }
}

// For moves, where several buttons may be held: left and right together give kLeftButton |
// kRightButton, and none gives 0.
int ButtonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
           (b & Qt::MiddleButton ? kMiddleButton : 0);
}

// Qt key to the classic virtual-key code of key-down events (0: not one the editor uses).
int KeyCode(int key) {
    // Letters and digits are consecutive in both codes, so the distance from the first carries
    // over: Key_C is 2 past Key_A and gives 'A' + 2, 'C'. The result is upper case with or without
    // Shift; the character typed comes separately, in the KeyPress event.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Backspace: return kKeyBackspace;
        case Qt::Key_Tab: return kKeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Delete: return kKeyDelete;
        default: return 0;
    }
}

// Builds Qt's filter string, one "name (globs)" part per filter, joined by ";;". The pair
// ("Dessin", "*.Ent") becomes "Dessin (*.Ent *.ent *.ENT)". SaveFileDialogWithType splits the
// string at ";;" again to number the filters, so a name must not contain that separator.
QString FilterText(const Platform::FileFilters& filters) {
    // Linux file names are case-sensitive: "*.Ent" also offers ".ent" and ".ENT".
    QStringList parts;
    for (const auto& [name, pattern] : filters) {
        // A pair with both strings empty ends the list; whatever follows it is ignored.
        if (name.empty() && pattern.empty()) break;
        QString p = Q(pattern);
        QStringList globs{p};
        // The contains tests keep a pattern from being listed twice: "*.ent" is its own lower
        // case, so only "*.ENT" is added.
        if (p != "*.*" && p.startsWith("*.")) {
            if (!globs.contains(p.toLower())) globs << p.toLower();
            if (!globs.contains(p.toUpper())) globs << p.toUpper();
        }
        // As a glob, "*.*" asks for a dot in the name; "*" also offers files without an extension.
        if (p == "*.*") globs = {"*"};
        parts << QString("%1 (%2)").arg(Q(name), globs.join(' '));
    }
    return parts.join(";;");
}

// Icons and type names of the files a dialog lists, from their names and kinds alone. Qt's own
// provider asks the MIME database, which opens and reads every file whose name does not settle
// its type, on the interface thread: a file that never answers (/proc/kmsg, a stalled network
// mount, a FUSE folder) froze the dialog for good. Nothing here opens a listed file.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    // The icons are asked for by kind, not by file, so no listed file is involved; icon() below
    // only picks one of the three.
    NameOnlyIconProvider()
        : file_(QFileIconProvider::icon(File)),
          folder_(QFileIconProvider::icon(Folder)),
          drive_(QFileIconProvider::icon(Drive)) {}

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        // A root is a directory too, so it has to be tested before isDir(); type() keeps the same
        // order.
        if (info.isRoot()) return drive_;
        return info.isDir() ? folder_ : file_;
    }
    QString type(const QFileInfo& info) const override {
        // Folders, links, devices and FIFOs are named from what the listing already knows, in
        // French (Qt's own catalogue has no French for these); a regular file by the MIME
        // database's comment for its name, which follows the default locale.
        if (info.isRoot()) return QStringLiteral("Lecteur");
        if (info.isDir()) return QStringLiteral("Dossier");
        if (!info.isFile())
            return info.isSymLink() ? QStringLiteral("Raccourci") : QStringLiteral("Inconnu");
        // MatchExtension is what keeps the file closed: the default mode may read the content when
        // the name does not settle the type.
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    // Made once on the interface thread; copies share them.
    QIcon file_, folder_, drive_;
};

// The sizes and dates of the listing in French: the file system model writes them in the
// system's locale, which is English on a machine set up without one.
class FrenchFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Rewrites only the displayed text of QFileSystemModel's size column (1) and date column (3).
    // Other roles and columns, and a source that is not a file system model, pass through
    // unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        const int column = index.column();
        if (role != Qt::DisplayRole || !files || (column != 1 && column != 3))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, and the file system model accepts only its own, so it
        // is mapped before any question about the file.
        const QModelIndex source = mapToSource(index);
        if (column == 3) return french_.toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source)) return QIdentityProxyModel::data(index, role);   // no size
        return french_.formattedDataSize(files->size(source));
    }

private:
    const QLocale french_{QLocale::French, QLocale::France};
};

// Qt's own dialog (a desktop's native dialog would not use what follows) with the name-only
// icons and the French columns, large enough for its columns, which take the width of what
// they show once each folder is listed; the names get the rest.
void PrepareFileDialog(QFileDialog& dialog, NameOnlyIconProvider& icons) {
    // Comes before the rest, which works on the widgets of Qt's own dialog: the tree view looked
    // up below is one of them.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog keeps the pointer without owning the provider, so callers declare the provider
    // before the dialog and it is destroyed after it.
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    auto* columns = new FrenchFileColumns;
    dialog.setProxyModel(columns);   // the dialog's from now on
    const QFontMetrics text(dialog.font());
    // About 120 letters wide and 30 lines high, cut to nine tenths of the screen's free area. The
    // dialog's own size hint is applied last, so it wins where the two limits conflict.
    QSize size(text.horizontalAdvance(QLatin1Char('x')) * 120, text.height() * 30);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    dialog.resize(size.expandedTo(dialog.sizeHint()));
    // setProxyModel has given the proxy the dialog's file system model as its source, so this must
    // come after it.
    auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel());
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // Without the model or the tree the dialog still works, with Qt's own column widths.
    if (!files || !tree) return;
    // The tree is the connection's context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(files, &QFileSystemModel::directoryLoaded, tree, [tree] {
        QHeaderView* header = tree->header();
        int others = 0;
        // Column 0, the names, is left out: its width depends on the sum of the others.
        for (int c = 1; c < header->count(); ++c) {
            tree->resizeColumnToContents(c);
            others += header->sectionSize(c);
        }
        const QAbstractItemView* view = tree;   // where the contents' width is public
        const int names = std::max(view->sizeHintForColumn(0), header->sectionSizeHint(0));
        // In a viewport 900 wide with the others taking 380, the names get 520. If the longest
        // name needs 600 they get 600, and the list scrolls sideways rather than cutting it.
        header->resizeSection(0, std::max(names, tree->viewport()->width() - others));
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Widgets
// ---------------------------------------------------------------------------------------------

// The client area of a window: shows the back buffer, turns Qt's events into PlatformEvents.
class ClientArea : public QWidget {
public:
    ClientArea(int id, Colour background, QWidget* parent) : QWidget(parent), id_(id) {
        background_ = background;
        // Without tracking, moves would arrive only while a button is held.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Tells Qt not to clear the area before painting, which avoids flicker; in return
        // paintEvent has to cover every pixel.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A painter cannot open on a null image. One pixel keeps the drawing calls valid until Fit
        // gives the buffer the area's size.
        buffer_ = QImage(1, 1, QImage::Format_RGB32);
        buffer_.fill(ToQColor(background));
    }

    // What the window shows, rows from the top down. QtPlatform's drawing methods write to it
    // directly, and paintEvent only copies it.
    QImage buffer_;
    Colour background_ = 0;
    // The font for painting into and measuring for the buffer; SetWindowFont keeps it equal to the
    // widget's.
    QFont font_;
    bool painted_ = false;   // shown on the screen at least once

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Shows wherever the buffer is smaller than the area, and fulfils what WA_OpaquePaintEvent
        // promises.
        p.fillRect(rect(), ToQColor(background_));
        p.drawImage(0, 0, buffer_);
        painted_ = true;
    }
    void resizeEvent(QResizeEvent*) override {
        // Before the event, so that a handler drawing in answer to Resize finds the buffer at its
        // new size.
        Fit();
        Send(EventKind::Resize);
    }
    void mousePressEvent(QMouseEvent* e) override { Mouse(EventKind::MouseDown, e, ButtonOf(e->button())); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(EventKind::MouseMove, e, ButtonsOf(e->buttons())); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(EventKind::MouseUp, e, ButtonOf(e->button())); }
    // One key can give two events, KeyDown with the key's code and then KeyPress with the
    // character: the A key gives KeyDown 'A', then KeyPress 97 for 'a'. A key without a code here,
    // such as a comma, gives only the KeyPress; an arrow gives only the KeyDown.
    void keyPressEvent(QKeyEvent* e) override {
        if (!gQt->WindowExists(id_)) return;
        PlatformEvent down;
        down.kind = EventKind::KeyDown;
        down.window = id_;
        down.key = KeyCode(e->key());
        down.shift = ShiftState(e->modifiers());
        if (down.key) gQt->Deliver(down);
        const QString text = e->text();
        // The window is looked up again because the handler of KeyDown may have closed it. Control
        // characters, below 32, are not passed on as typed text.
        if (!text.isEmpty() && text[0].unicode() >= 32 && gQt->WindowExists(id_)) {
            PlatformEvent press;
            press.kind = EventKind::KeyPress;
            press.window = id_;
            press.key = text[0].unicode();
            gQt->Deliver(press);
        } else if (e->key() == Qt::Key_Tab && gQt->WindowExists(id_)) {
            // Tab's character is 9, below the limit above, so it is sent by a branch of its own.
            PlatformEvent press;
            press.kind = EventKind::KeyPress;
            press.window = id_;
            press.key = 9;
            gQt->Deliver(press);
        }
    }
    bool focusNextPrevChild(bool) override { return false; }   // Tab belongs to the editor

public:
    // The back buffer takes the area's size (also for a hidden window, which gets no resize
    // event until it is shown).
    void Fit() {
        const QSize size = this->size();
        // An empty size keeps the old buffer, so the image never becomes null and the drawing done
        // so far survives.
        if (buffer_.size() == size || size.isEmpty()) return;
        QImage grown(size, QImage::Format_RGB32);
        // The old content stays at the top left and new room shows the background. When the area
        // shrinks, what lies beyond the new edges is lost.
        grown.fill(ToQColor(background_));
        {
            // Ended before the image is handed over: an image still being painted on is
            // copied whole by the assignment.
            QPainter p(&grown);
            p.drawImage(0, 0, buffer_);
        }
        buffer_ = std::move(grown);
    }

private:
    void Send(EventKind kind) {
        PlatformEvent e;
        e.kind = kind;
        e.window = id_;
        gQt->Deliver(e);
    }
    // `button` is the one that changed for a press or release, and the set of those held for a
    // move.
    void Mouse(EventKind kind, QMouseEvent* e, int button) {
        // Noted before the delivery, so that a handler calling MousePosition does not get the
        // place of an earlier event.
        gQt->NoteMouse(id_, e->position().x(), e->position().y());
        if (!gQt->WindowExists(id_)) return;
        PlatformEvent event;
        event.kind = kind;
        event.window = id_;
        event.button = button;
        event.shift = ShiftState(e->modifiers());
        event.x = e->position().x();
        event.y = e->position().y();
        gQt->Deliver(event);
    }

    int id_;
};

// The top-level frame of the side windows; the main window is a QMainWindow of its own.
class SideWindow : public QWidget {
public:
    // Qt::Window gives it a frame of its own although it has a parent; the parent remains its
    // owner and deletes it.
    SideWindow(int id, QWidget* owner) : QWidget(owner, Qt::Window), id_(id) {}
    // Null until CreateWindow has made the area, which needs this frame as its parent; hence the
    // test in resizeEvent.
    QWidget* area_ = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override { Close(id_, e); }
    void resizeEvent(QResizeEvent*) override {
        if (area_) area_->resize(size());   // the client area fills its frame
    }
    void changeEvent(QEvent* e) override {
        // Qt sends the same event when a window becomes active and when it stops being so; only
        // the loss is reported.
        if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
            PlatformEvent lost;
            lost.kind = EventKind::LostFocus;
            lost.window = id_;
            gQt->Deliver(lost);
        }
        QWidget::changeEvent(e);
    }

public:
    // Asks the editor whether the window may close, for the side windows and the main window
    // alike. event.cancel points to a local variable, so a handler may set it only until Deliver
    // returns.
    static void Close(int id, QCloseEvent* e) {
        bool cancel = false;
        PlatformEvent event;
        event.kind = EventKind::Close;
        event.window = id;
        event.cancel = &cancel;
        gQt->Deliver(event);
        if (cancel) {
            e->ignore();
        } else {
            e->accept();
            // Only on acceptance: from here Get no longer finds the window, and RunEventLoop may
            // end.
            gQt->WindowClosed(id);
        }
    }

private:
    int id_;
};

// The main window is number 1 by definition, so it needs no id of its own.
class MainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* e) override { SideWindow::Close(1, e); }
};

// Shows a picture stretched to its rectangle and reports presses, moves and releases on it. Until
// it has a picture it shows its tooltip's text on grey.
class PictureButton : public QWidget {
public:
    PictureButton(ButtonId id, QWidget* parent) : QWidget(parent), id_(id) {
        setMouseTracking(true);
    }
    QImage picture_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull()) {
            p.fillRect(rect(), QColor(200, 200, 200));
            p.drawText(rect(), Qt::AlignCenter, toolTip());
        } else {
            p.drawImage(rect(), picture_);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { Send(EventKind::ButtonDown, e, ButtonOf(e->button())); }
    void mouseMoveEvent(QMouseEvent* e) override { Send(EventKind::ButtonMove, e, ButtonsOf(e->buttons())); }
    void mouseReleaseEvent(QMouseEvent* e) override { Send(EventKind::ButtonUp, e, ButtonOf(e->button())); }

private:
    void Send(EventKind kind, QMouseEvent* e, int button) {
        // The events are sent in the name of window 5, so nothing is sent once that window is
        // closed.
        if (!gQt->WindowExists(5)) return;
        PlatformEvent event;
        event.kind = kind;
        event.window = 5;
        event.control = id_;
        event.button = button;
        event.x = e->position().x();
        event.y = e->position().y();
        gQt->Deliver(event);
    }
    ButtonId id_;
};

// ---------------------------------------------------------------------------------------------
// The platform
// ---------------------------------------------------------------------------------------------

struct QtPlatform::Window {
    QWidget* top = nullptr;      // the frame: caption, position, visibility
    ClientArea* area = nullptr;  // the client area and its back buffer
    // Cleared by WindowClosed. The record and its widgets stay, but Get stops returning them and
    // CreateWindow does not use the number again.
    bool exists = true;
    // The last place a mouse event reported, in the client area's coordinates; MousePosition falls
    // back on it.
    MousePoint mouse;
};

// With no application object there is no clipboard to watch, and the rest of the construction does
// without it.
QtPlatform::QtPlatform(EventSink& sink) : sink_(sink) {
    gQt = this;
    // Whatever changes the clipboard (this editor, another one, any program) is told to the
    // editor, which greys or shows "Coller".
    if (QClipboard* clipboard = qApp ? QGuiApplication::clipboard() : nullptr) {
        // Queued: a change the editor makes itself is told after the command that made it.
        clipboardWatch_ = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] {
            // The call is queued, so it may arrive when the platform is already gone.
            if (!gQt) return;
            PlatformEvent e;
            e.kind = EventKind::ClipboardChange;
            e.window = kMainWindow;
            gQt->Deliver(e);
        }, Qt::QueuedConnection);
    }
}

QtPlatform::~QtPlatform() {
    // The clipboard belongs to the application and outlives this object, so the connection has to
    // be cut by hand.
    QObject::disconnect(clipboardWatch_);
    for (auto& [id, cursor] : cursors_) delete cursor;
    delete main_;   // owns every other window and the attached menu bar
    for (auto& [id, bar] : bars_) delete bar.data();   // bars never attached
    // Cleared last, so that a widget event sent while the windows are being deleted still finds
    // the platform.
    gQt = nullptr;
}

// The test behind nearly every call that takes a window number: null for a number outside 1 to 5,
// a window not created yet or one already closed. The range comes first because it guards the
// index.
QtPlatform::Window* QtPlatform::Get(int id) const {
    if (id < 1 || id > 5 || !windows_[id] || !windows_[id]->exists) return nullptr;
    return windows_[id].get();
}

// Null under the same conditions as Get. The drawing methods share one pattern: take the buffer,
// give up on null, paint, end the painter, then call Changed.
QImage* QtPlatform::Buffer(int id) const {
    Window* w = Get(id);
    return w ? &w->area->buffer_ : nullptr;
}

// update() only asks for a paint event, so many drawings made before the event loop next runs
// reach the screen in one go. Refresh paints at once.
void QtPlatform::Changed(int id) {
    if (Window* w = Get(id)) w->area->update();
}

QWidget* QtPlatform::TopLevel(int id) const {
    Window* w = Get(id);
    return w ? w->top : nullptr;
}

QWidget* QtPlatform::Client(int id) const {
    Window* w = Get(id);
    return w ? w->area : nullptr;
}

// Looks the item up without creating an entry; null for a number that was never added or whose
// menu has been cleared.
QAction* QtPlatform::Action(int item) const {
    auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second;
}


void QtPlatform::NoteMouse(int id, double x, double y) {
    if (Window* w = Get(id)) w->mouse = MousePoint{x, y};
}

// Hides the window and marks it closed, but deletes nothing: this runs inside the widget's own
// close event, where the widget is still in use.
void QtPlatform::WindowClosed(int id) {
    if (Window* w = Get(id)) {
        w->exists = false;
        w->top->hide();
    }
    // The recursion is one level deep, since only number 1 goes on to others.
    if (id == 1)   // owned windows close with their owner
        for (int i = 2; i <= 5; ++i) WindowClosed(i);
}

// --- Windows ------------------------------------------------------------------------------

void QtPlatform::CreateWindow(int id, int owner, const std::string& caption, Colour background) {
    // A number serves once: the record of a closed window stays in its place and makes this
    // return.
    if (id < 1 || id > 5 || windows_[id]) return;
    auto record = std::make_unique<Window>();
    Window* w = record.get();
    if (id == 1) {
        main_ = new MainWindow;
        // The menu bar is attached after the window is shown; animated, the drawing area would
        // be resized (its back buffer copied) at every frame of the slide.
        main_->setAnimated(false);
        // Until then an empty bar of a menu bar's height holds its room, so that attaching the
        // menu does not resize the drawing area (a new back buffer and canvas at start-up).
        auto* room = new QMenuBar;
        // An empty bar gives no useful height. One title is added to measure it, the height is
        // kept as the minimum, and the title is removed again.
        room->addMenu(QStringLiteral("Fichier"));
        room->setMinimumHeight(room->sizeHint().height());
        room->clear();
        main_->setMenuBar(room);
        w->top = main_;
        w->area = new ClientArea(1, background, main_);
        main_->setCentralWidget(w->area);
        main_->resize(1024, 720);
    } else {
        // The owner has to be created first: without one the frame gets no parent, and deleting
        // the main window does not delete it.
        QWidget* ownerWidget = owner >= 1 && owner <= 5 && windows_[owner] ? windows_[owner]->top : nullptr;
        auto* frame = new SideWindow(id, ownerWidget);
        w->top = frame;
        w->area = new ClientArea(id, background, frame);
        frame->area_ = w->area;
        frame->resize(200, 200);
        // A hidden frame gets no resize event, so its area is sized here as well; once shown,
        // SideWindow::resizeEvent keeps the two equal.
        w->area->resize(200, 200);
    }
    w->area->font_ = QApplication::font();
    w->area->setFont(w->area->font_);
    w->top->setWindowTitle(Q(caption));
    // Stored only when complete: until here Get returns null for this number.
    windows_[id] = std::move(record);
}

void QtPlatform::CloseWindow(int id) { WindowClosed(id); }

bool QtPlatform::WindowExists(int id) { return Get(id) != nullptr; }

void QtPlatform::SetCaption(int id, const std::string& caption) {
    if (Window* w = Get(id)) w->top->setWindowTitle(Q(caption));
}

std::string QtPlatform::Caption(int id) {
    Window* w = Get(id);
    return w ? S(w->top->windowTitle()) : std::string();
}

void QtPlatform::SetVisible(int id, bool visible) {
    if (Window* w = Get(id)) w->top->setVisible(visible);
}

bool QtPlatform::IsVisible(int id) {
    Window* w = Get(id);
    return w && w->top->isVisible();
}

// Changes what paintEvent and Fit fill with from now on; what is already in the buffer keeps its
// colours.
void QtPlatform::SetBackground(int id, Colour background) {
    if (Window* w = Get(id)) {
        w->area->background_ = background;
        w->area->update();
    }
}

Colour QtPlatform::Background(int id) {
    Window* w = Get(id);
    return w ? w->area->background_ : 0;
}

void QtPlatform::SetClientSize(int id, int width, int height) {
    Window* w = Get(id);
    if (!w) return;
    width = std::max(0, width);
    height = std::max(0, height);
    if (id == 1) {
        // The main window is sized as a whole, menu bar included, so the bar's height is added: a
        // client area of 800 × 600 under a bar of 24 needs a window of 800 × 624.
        const int extra = main_->menuBar() && main_->menuWidget() ? main_->menuBar()->sizeHint().height() : 0;
        main_->resize(width, height + extra);
    } else {
        w->top->resize(width, height);
        w->area->resize(width, height);
        // While hidden, the area gets no resize event, so the buffer is fitted now for anything
        // drawn before the window is shown.
        w->area->Fit();
    }
}

IntSize QtPlatform::ClientSize(int id) {
    Window* w = Get(id);
    if (!w) return {};
    // A menu bar just attached takes its room only when the layout next runs: run it now.
    if (id == 1 && main_->layout()) {
        // activate() does nothing while the layout holds itself to be up to date, hence the
        // invalidation first.
        main_->layout()->invalidate();
        main_->layout()->activate();
    }

    return IntSize{w->area->width(), w->area->height()};
}

IntRect QtPlatform::OuterRect(int id) {
    Window* w = Get(id);
    if (!w) return {};
    // With the title bar and borders, unlike ClientSize. QWidget::move places the frame's corner
    // too, so the left and top given here can be passed back to MoveWindow.
    const QRect r = w->top->frameGeometry();
    return IntRect{r.x(), r.y(), r.width(), r.height()};
}

void QtPlatform::MoveWindow(int id, int left, int top) {
    if (Window* w = Get(id)) w->top->move(left, top);
}

void QtPlatform::BringToFront(int id) {
    if (Window* w = Get(id)) w->top->raise();
}

void QtPlatform::SetCursor(int id, CursorId cursor) {
    Window* w = Get(id);
    if (!w) return;
    auto it = cursors_.find(cursor);
    // An unknown cursor number brings back the arrow.
    if (it == cursors_.end()) w->area->setCursor(Qt::ArrowCursor);
    else w->area->setCursor(*it->second);
}

void QtPlatform::SetWindowFont(int id, WindowFont font) {
    Window* w = Get(id);
    if (!w) return;
    if (font == WindowFont::FixedPitch8) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(8);
        w->area->font_ = fixed;
    } else {
        w->area->font_ = QApplication::font();
    }
    // The painters work on the buffer, an image that knows nothing of the widget's font. DrawText,
    // TextWidth and TextHeight therefore read font_, and the widget is kept in step.
    w->area->setFont(w->area->font_);
}


MousePoint QtPlatform::MousePosition(int id) {
    Window* w = Get(id);
    if (!w) return {};
    // The position of the event being handled; between events, where the pointer is now.
    const QPointF local = w->area->mapFromGlobal(QCursor::pos());
    // With the pointer over the area or a button held, the live position is returned; during a
    // drag it may lie outside the area, at x = -12 for instance. Otherwise the place last noted by
    // a mouse event is returned.
    if (w->area->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return MousePoint{local.x(), local.y()};
    return w->mouse;
}

int QtPlatform::MouseButtons() { return ButtonsOf(QGuiApplication::mouseButtons()); }

// --- Menus --------------------------------------------------------------------------------

MenuId QtPlatform::CreateMenuBar() {
    // Bars and menus draw their numbers from the same counter, so a MenuId names one or the other
    // and the Append methods can look in both maps without confusion.
    bars_[nextMenu_] = new QMenuBar;
    return nextMenu_++;
}

MenuId QtPlatform::CreatePopupMenu() {
    menus_[nextMenu_] = new QMenu;
    return nextMenu_++;
}

void QtPlatform::AppendMenuItem(MenuId menu, int item, const std::string& text) {
    QAction* action = nullptr;
    if (auto it = menus_.find(menu); it != menus_.end()) action = it->second->addAction(Q(text));
    else if (auto bar = bars_.find(menu); bar != bars_.end()) action = bar->second->addAction(Q(text));
    if (!action) return;
    // If an item number is added twice, it stands for the latest action from then on.
    actions_[item] = action;
    QObject::connect(action, &QAction::triggered, [item, action](bool checked) {
        // The editor keeps the marks: undo Qt's own toggling of a checkable item first.
        if (action->isCheckable()) {
            const QSignalBlocker block(action);
            // By the time triggered arrives, Qt has already flipped a checkable item and `checked`
            // is the new state. A ticked item that is clicked reports false and is set back to
            // true, until the editor calls CheckMenuItem itself.
            action->setChecked(!checked);
        }
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = 1;
        e.item = item;
        if (gQt->WindowExists(1)) gQt->Deliver(e);
    });
}

void QtPlatform::AppendMenuSeparator(MenuId menu) {
    // Only menus take separators; the number of a bar is ignored here.
    if (auto it = menus_.find(menu); it != menus_.end()) it->second->addSeparator();
}

void QtPlatform::AppendSubmenu(MenuId menu, MenuId submenu, const std::string& text) {
    auto sub = menus_.find(submenu);
    if (sub == menus_.end()) return;
    sub->second->setTitle(Q(text));
    // addMenu does not take ownership of the submenu; AttachMenuBar settles that by giving it a
    // parent.
    if (auto it = menus_.find(menu); it != menus_.end()) it->second->addMenu(sub->second);
    else if (auto bar = bars_.find(menu); bar != bars_.end()) bar->second->addMenu(sub->second);
}

void QtPlatform::AttachMenuBar(int window, MenuId bar) {
    auto it = bars_.find(bar);
    if (window != 1 || !main_ || it == bars_.end()) return;
    // The window takes ownership of the bar, and the empty bar that CreateWindow put there to hold
    // the room gives way to it.
    main_->setMenuBar(it->second);
    it->second->show();   // a child added to a window already shown is not shown by itself
    // Gives every menu still without a parent to the bar, context menus too, so that they are
    // deleted with it. The window flags are passed on because setParent without them would turn
    // the popup into an ordinary child widget.
    for (auto& [id, menu] : menus_)
        if (!menu->parent()) menu->setParent(it->second, menu->windowFlags());
}

static void Mark(QAction* action, bool checked) {
    // Only a checked item shows a mark: an unchecked checkable item would show an empty box.
    const QSignalBlocker block(action);
    action->setCheckable(checked);
    action->setChecked(checked);
}

void QtPlatform::CheckMenuItem(int item, bool checked) {
    if (QAction* a = Action(item)) Mark(a, checked);
}

void QtPlatform::CheckMenuPosition(MenuId menu, int position, bool checked) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return;
    // Positions count from 0 over all entries, separators and submenus included.
    const QList<QAction*> list = it->second->actions();
    if (position >= 0 && position < list.size()) Mark(list[position], checked);
}

void QtPlatform::ModifyMenuItem(int item, bool checked, const std::string& text) {
    if (QAction* a = Action(item)) {
        a->setText(Q(text));
        Mark(a, checked);
    }
}

void QtPlatform::SetMenuShortcut(int item, const std::string& keys) {
    if (QAction* a = Action(item))
        a->setShortcut(QKeySequence::fromString(Q(keys), QKeySequence::PortableText));
}

void QtPlatform::EnableMenuItem(int item, bool enabled) {
    if (QAction* a = Action(item)) a->setEnabled(enabled);
}

void QtPlatform::ClearMenu(MenuId menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return;
    // actions() returns a list of its own, so removing actions from the menu does not disturb the
    // loop.
    for (QAction* action : it->second->actions()) {
        // The item numbers are forgotten before the action goes, or Action would hand out a
        // pointer to a deleted object. The map is ordered by number, not by action, so it is
        // searched from end to end.
        for (auto entry = actions_.begin(); entry != actions_.end();)
            entry = entry->second == action ? actions_.erase(entry) : std::next(entry);
        it->second->removeAction(action);
        // Later: the menu may be cleared from the handler of one of its own items, while that
        // action is still sending its signal. A submenu's entry belongs to the submenu.
        if (!action->menu()) action->deleteLater();
    }
}

// --- Message boxes and dialogs ------------------------------------------------------------------

MessageAnswer QtPlatform::MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) {
    // The box belongs to the main window only once that is visible; before that it stands on its
    // own.
    QMessageBox box(main_ && main_->isVisible() ? main_ : nullptr);
    box.setWindowTitle(caption.empty() ? QString(" ") : Q(caption));
    box.setText(Lines(text));
    switch (buttons) {
        case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setIcon(QMessageBox::Question);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        // A box dismissed without one of the buttons above gives the answer that commits to least:
        // No for YesNo, Cancel for YesNoCancel.
        default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok
                        : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                           : MessageAnswer::Cancel;
    }
}

// Returns the chosen path, or an empty string when the user cancels. exec() runs an event loop of
// its own, so timers and other events can still reach the editor while the dialog is open.
std::string QtPlatform::OpenFileDialog(int owner, const std::string& title,
                                       const FileFilters& filters, bool mustExist,
                                       const std::string& folder) {
    NameOnlyIconProvider icons;   // outlives the dialog
    QFileDialog dialog(TopLevel(owner), Q(title), folder.empty() ? QDir::currentPath() : Q(folder),
                       FilterText(filters));
    PrepareFileDialog(dialog, icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist yet.
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    return S(dialog.selectedFiles().first());
}

std::string QtPlatform::SaveFileDialog(int owner, const std::string& title,
                                       const FileFilters& filters, const std::string& folder) {
    int chosenFilter = 0;
    return SaveFileDialogWithType(owner, title, filters, folder, "", chosenFilter);
}

std::string QtPlatform::SaveFileDialogWithType(int owner, const std::string& title,
                                               const FileFilters& filters,
                                               const std::string& folder,
                                               const std::string& name, int& chosenFilter) {
    // Set at once, so that it also holds 0 when the dialog is cancelled.
    chosenFilter = 0;
    NameOnlyIconProvider icons;   // outlives the dialog
    QFileDialog dialog(TopLevel(owner), Q(title), folder.empty() ? QDir::currentPath() : Q(folder),
                       FilterText(filters));
    PrepareFileDialog(dialog, icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!name.empty()) dialog.selectFile(Q(name));
    // The dialog neither asks about overwriting (the editor does) nor adds an extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    // The dialog names the chosen filter by its text, so its number is its place in the string
    // built the same way: the second filter gives 1. A text not found gives -1, which is raised to
    // 0.
    chosenFilter = std::max(0, int(FilterText(filters).split(";;").indexOf(dialog.selectedNameFilter())));
    return S(dialog.selectedFiles().first());
}

// --- Drawing ----------------------------------------------------------------------------------

void QtPlatform::FillRect(int id, int x1, int y1, int x2, int y2, Colour colour) {
    QImage* b = Buffer(id);
    if (!b) return;
    QPainter p(b);
    // The corners may come in either order, and both belong to the rectangle, as QRect made from
    // two points includes the second: x from 2 to 5 fills columns 2, 3, 4 and 5.
    p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QPoint(std::max(x1, x2), std::max(y1, y2))),
               ToQColor(colour));
    p.end();
    Changed(id);
}

void QtPlatform::DrawRectOutline(int id, int x1, int y1, int x2, int y2, Colour colour) {
    QImage* b = Buffer(id);
    if (!b) return;
    QPainter p(b);
    p.setPen(ToQColor(colour));
    // drawRect puts its far lines at left + width and top + height, one beyond the rectangle, so
    // one is taken off. From 2 to 5 the QRect is 4 wide, reduced to 3, and the vertical lines fall
    // on columns 2 and 5.
    p.drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QPoint(std::max(x1, x2), std::max(y1, y2))).adjusted(0, 0, -1, -1));
    p.end();
    Changed(id);
}

void QtPlatform::DrawLine(int id, int x1, int y1, int x2, int y2, Colour colour) {
    QImage* b = Buffer(id);
    if (!b) return;
    QPainter p(b);
    p.setPen(ToQColor(colour));
    p.drawLine(x1, y1, x2, y2);
    p.end();
    Changed(id);
}

void QtPlatform::SetPixel(int id, int x, int y, Colour colour) {
    QImage* b = Buffer(id);
    // QImage::setPixel does not clip as a painter does, so the range is tested here.
    if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return;
    b->setPixel(x, y, ToQColor(colour).rgb());
    Changed(id);
}

void QtPlatform::DrawText(int id, double x, double y, const std::string& text, Colour colour,
                          bool opaque, Colour background) {
    QImage* b = Buffer(id);
    if (!b) return;
    // Buffer has just succeeded for this number, so the record exists.
    const QFont& font = windows_[id]->area->font_;
    const QFontMetrics m(font);
    const QString t = Q(text);
    QPainter p(b);
    p.setFont(font);
    if (opaque)
        p.fillRect(QRectF(x, y, m.horizontalAdvance(t), m.height()), ToQColor(background));
    p.setPen(ToQColor(colour));
    // drawText takes the baseline while y is the top of the text, so the ascent is added: y = 20
    // with an ascent of 11 puts the baseline at 31.
    p.drawText(QPointF(x, y + m.ascent()), t);
    p.end();
    Changed(id);
}

int QtPlatform::TextWidth(int id, const std::string& text) {
    Window* w = Get(id);
    // Measures with the font DrawText uses in that window, or with the application's font when
    // there is no such window.
    const QFontMetrics m(w ? w->area->font_ : QApplication::font());
    return m.horizontalAdvance(Q(text));
}

int QtPlatform::TextHeight(int id, const std::string&) {
    Window* w = Get(id);
    const QFontMetrics m(w ? w->area->font_ : QApplication::font());
    // The height of a line in this font; the text itself plays no part.
    return m.height();
}

void QtPlatform::DrawPicture(int id, PictureId picture, int x, int y) {
    QImage* b = Buffer(id);
    auto it = pictures_.find(picture);
    if (!b || it == pictures_.end()) return;
    QPainter p(b);
    p.drawImage(x, y, it->second);
    p.end();
    Changed(id);
}

void QtPlatform::DrawPictureStretched(int id, PictureId picture, int x, int y, int width,
                                      int height) {
    QImage* b = Buffer(id);
    auto it = pictures_.find(picture);
    if (!b || it == pictures_.end() || width <= 0 || height <= 0) return;
    QPainter p(b);
    p.drawImage(QRect(x, y, width, height), it->second);
    p.end();
    Changed(id);
}

void QtPlatform::PresentBitmap(int id, const uint8_t* pixels, int width, int height, int x,
                               int y) {
    QImage* b = Buffer(id);
    if (!b || width <= 0 || height <= 0) return;
    if (x == 0 && y == 0 && b->width() == width && b->height() == height) {
        // One flipped copy straight into the back buffer.
        const size_t row = size_t(width) * 4;
        // The source rows run from the bottom up: with a height of 3, rows 0, 1 and 2 of the
        // buffer take rows 2, 1 and 0. Both sides have 4 bytes a pixel and no padding, so whole
        // rows can be copied.
        for (int r = 0; r < height; ++r)
            std::memcpy(b->scanLine(r), pixels + size_t(height - 1 - r) * row, row);
    } else {
        QPainter p(b);
        // For any other place or size the painter clips what falls outside the buffer, at the
        // price of an intermediate image.
        p.drawImage(x, y, ImageFromBottomUp(pixels, width, height));
    }
    Changed(id);
}

void QtPlatform::Refresh(int id) {
    // Paints before returning, so progress shows even while the editor is busy and the event loop
    // does not run.
    if (Window* w = Get(id)) w->area->repaint();
}

// --- Pictures, cursors, buttons -----------------------------------------------------------------

PictureId QtPlatform::CreatePicture(const uint8_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Keeps a copy of its own, so the caller's pixels are not needed afterwards.
    pictures_[nextPicture_] = ImageFromBottomUp(pixels, width, height);
    return nextPicture_++;
}

IntSize QtPlatform::PictureSize(PictureId picture) {
    auto it = pictures_.find(picture);
    return it == pictures_.end() ? IntSize{} : IntSize{it->second.width(), it->second.height()};
}

CursorId QtPlatform::CreateCursor(const uint8_t* pixels, int width, int height, int hotX,
                                  int hotY) {
    if (width <= 0 || height <= 0) return 0;
    // ARGB32, unlike the pictures: here the fourth byte of each pixel counts as its opacity.
    QImage image(width, height, QImage::Format_ARGB32);
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(height - 1 - y) * row, row);
    // Stays allocated until the destructor deletes it, so a cursor number remains valid for the
    // platform's lifetime.
    cursors_[nextCursor_] = new QCursor(QPixmap::fromImage(image), hotX, hotY);
    return nextCursor_++;
}

void QtPlatform::CreatePictureButton(int window, ButtonId button, int x, int y, int width,
                                     int height, const std::string& text) {
    Window* w = Get(window);
    const int index = int(button);
    if (!w || index < 1 || index > 3) return;
    // A child of the client area: its coordinates count from that area's corner, and it is deleted
    // with it.
    auto* b = new PictureButton(button, w->area);
    b->setGeometry(x, y, width, height);
    b->setToolTip(Q(text));
    b->show();
    buttons_[index] = b;
}

void QtPlatform::SetButtonPicture(ButtonId button, PictureId picture) {
    const int index = int(button);
    if (index < 1 || index > 3 || !buttons_[index]) return;
    auto it = pictures_.find(picture);
    // An unknown picture number empties the button, which then shows its text again.
    buttons_[index]->picture_ = it == pictures_.end() ? QImage() : it->second;
    buttons_[index]->repaint();
}

void QtPlatform::SetButtonVisible(ButtonId button, bool visible) {
    const int index = int(button);
    if (index >= 1 && index <= 3 && buttons_[index]) buttons_[index]->setVisible(visible);
}

// --- Timers, clipboard, clock, system -----------------------------------------------------------

void QtPlatform::StartTimer(int window, TimerId timer, int intervalMs) {
    // A reference to the timer's slot: the first call fills it, and later calls find the same
    // QTimer and only restart it with the new interval.
    QTimer*& t = timers_[int(timer)];
    if (!t) {
        // The timer belongs to the window named in the first call and is deleted with it; the
        // window given in later calls has no effect.
        t = new QTimer(TopLevel(window));
        QObject::connect(t, &QTimer::timeout, [timer] {
            PlatformEvent e;
            e.kind = EventKind::Timer;
            e.timer = timer;
            gQt->Deliver(e);
        });
    }
    t->start(intervalMs);
}

bool QtPlatform::CopyBitmapToClipboard(int, const uint8_t* pixels, int width, int height) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || width <= 0 || height <= 0) return false;
    clipboard->setImage(ImageFromBottomUp(pixels, width, height));
    return true;
}

namespace {

// The clipboard's content: the forms given at once, and those made when a program first asks
// for them (retrieveData), each made once.
class EditorMimeData : public QMimeData {
public:
    explicit EditorMimeData(std::vector<ClipboardLaterItem> later) : later_(std::move(later)) {}
    // The forms still to be made are announced with the ready ones, so that other programs know
    // they can ask for them.
    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        for (const ClipboardLaterItem& item : later_) list << QString::fromStdString(item.type);
        return list;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // Runs item.make at the first request, perhaps long after the copy, so whatever it refers to
    // must live as long as this object. Types not in later_ are left to QMimeData.
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        for (const ClipboardLaterItem& item : later_) {
            if (QString::fromStdString(item.type) != type) continue;
            auto made = made_.find(item.type);
            if (made == made_.end()) {
                std::vector<uint8_t> bytes;
                QByteArray data;
                if (item.make && item.make(bytes))
                    data = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
                // A failed make is stored too, as empty bytes, so it is not tried again at the
                // next request.
                made = made_.emplace(item.type, data).first;
            }
            return made->second;
        }
        return QMimeData::retrieveData(type, preferred);
    }

private:
    std::vector<ClipboardLaterItem> later_;
    // Mutable because Qt asks for data through a const method, which fills this store.
    mutable std::map<std::string, QByteArray> made_;
};

}  // namespace

bool QtPlatform::SetClipboardItems(const std::vector<ClipboardItem>& items,
                                   std::vector<ClipboardLaterItem> later) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // At least one form must be given at once; later forms alone are refused.
    if (!clipboard || items.empty()) return false;
    auto* data = new EditorMimeData(std::move(later));
    for (const ClipboardItem& item : items) {
        // Copies the bytes, so the caller's items may go after the call.
        const QByteArray bytes(reinterpret_cast<const char*>(item.bytes.data()), qsizetype(item.bytes.size()));
        data->setData(Q(item.type), bytes);
    }
    clipboard->setMimeData(data);   // the clipboard owns it from here
    return true;
}

bool QtPlatform::ClipboardBytes(const std::string& type, std::vector<uint8_t>& bytes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // `bytes` is left as it was when the type is not offered.
    if (!data || !data->hasFormat(Q(type))) return false;
    // If the clipboard holds the editor's own content, this can be the request that makes a later
    // form.
    const QByteArray found = data->data(Q(type));
    bytes.assign(found.begin(), found.end());
    return true;
}

std::vector<std::string> QtPlatform::ClipboardFiles() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    // Addresses that are not local files are skipped, so the list may be empty although the
    // clipboard holds some.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(S(url.toLocalFile()));
    return files;
}

// True when the clipboard has the type itself, or a copied local file whose name ends with the
// extension in either case. Only names are compared, so no later form is made. Pass the dot too:
// ".svg" does not match a file called "mysvg".
bool QtPlatform::ClipboardOffers(const std::string& type, const std::string& extension) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) return false;
    if (data->hasFormat(Q(type))) return true;
    if (!data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(Q(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

// Follows the wall clock and falls back to 0 at midnight; MonotonicSeconds is the one for
// measuring intervals.
double QtPlatform::SecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double QtPlatform::MonotonicSeconds() {
    static QElapsedTimer clock;
    // Zero is the moment of the first call, so only differences between two results mean
    // something.
    if (!clock.isValid()) clock.start();
    return clock.nsecsElapsed() / 1e9;
}

std::string QtPlatform::DateText() { return S(QDate::currentDate().toString("dd/MM/yyyy")); }
std::string QtPlatform::TimeText() { return S(QTime::currentTime().toString("HH:mm:ss")); }

std::string QtPlatform::ProgramFolder() { return S(QCoreApplication::applicationDirPath()); }

std::string QtPlatform::UserDataFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tressalor";
    // Creates missing parent folders as well and does nothing when the folder is there. The path
    // is returned whether or not this succeeded.
    QDir().mkpath(folder);
    return S(folder);
}

IntSize QtPlatform::ScreenSize() {
    // The override counts only when both sides are positive.
    if (screenOverride_.width > 0 && screenOverride_.height > 0) return screenOverride_;
    QScreen* screen = QGuiApplication::primaryScreen();
    // An assumed size, so that callers have something to lay out windows with when Qt reports no
    // screen.
    if (!screen) return IntSize{1920, 1080};
    return IntSize{screen->size().width(), screen->size().height()};
}

// Finds one entry of /proc/meminfo and returns it in bytes, or 0 if the file or the entry is
// missing. The key includes the colon, since %s reads up to the next space: "MemTotal: 16384 kB"
// gives 16384 × 1024 = 16777216.
static uint64_t MemInfo(const char* key) {
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char name[64];
    unsigned long long kb = 0, found = 0;
    // A line without the unit still counts as two conversions, so the loop goes on past it. The
    // width of 63 leaves room for the terminator in name.
    while (std::fscanf(f, "%63s %llu kB", name, &kb) == 2) {
        if (std::strcmp(name, key) == 0) {
            found = kb;
            break;
        }
    }
    std::fclose(f);
    return found * 1024;
}

// MemAvailable also counts memory the kernel can reclaim, such as file caches, which MemFree
// leaves out.
uint64_t QtPlatform::FreeMemoryBytes() { return MemInfo("MemAvailable:"); }
uint64_t QtPlatform::PhysicalMemoryBytes() { return MemInfo("MemTotal:"); }

// --- Preferences ------------------------------------------------------------------------------

std::vector<std::string> QtPlatform::ReadStringList(const std::string& key) {
    // A fresh QSettings each time reads what another editor wrote since.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tressalor", "Tressalor");
    std::vector<std::string> values;
    for (const QString& value : settings.value(Q(key)).toStringList()) values.push_back(S(value));
    return values;
}

void QtPlatform::WriteStringList(const std::string& key, const std::vector<std::string>& values) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tressalor", "Tressalor");
    QStringList list;
    for (const std::string& value : values) list << Q(value);
    // Reaches the disk at the latest when `settings` is destroyed at the end of the method, so a
    // later ReadStringList finds it.
    settings.setValue(Q(key), list);
}

void QtPlatform::RunEventLoop() {
    // A hidden window still counts; only WindowClosed takes one out. Closing the main window takes
    // out all five, which ends the loop.
    auto anyWindow = [this] {
        for (int id = 1; id <= 5; ++id)
            if (Get(id)) return true;
        return false;
    };
    // For timing the start-up from outside: with TRESSALOR_EXIT_WHEN_SHOWN set, the loop ends
    // as soon as the main window has been painted and the events then waiting are handled,
    // as if the user had quit at once. A value that is an absolute file name also has the
    // moment of that first painting written there (seconds of CLOCK_MONOTONIC, the clock a
    // launcher can read too), so that the program's own ending is not counted.
    const char* exitWhenShown = std::getenv("TRESSALOR_EXIT_WHEN_SHOWN");
    const bool timing = exitWhenShown && *exitWhenShown;
    while (anyWindow()) {
        // Sleeps until something arrives, then handles what is waiting; the windows are counted
        // again after each such round.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (timing && Get(1) && Get(1)->area->painted_) {
            // The clock is read before the file is opened, so that writing it does not add to the
            // measured time.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (exitWhenShown[0] == '/') {
                if (std::FILE* f = std::fopen(exitWhenShown, "w")) {
                    std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
                    std::fclose(f);
                }
            }
            QCoreApplication::processEvents();
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The relief window
// ---------------------------------------------------------------------------------------------

void QtPlatform::OpenReliefWindow(const std::string& title, const std::vector<FormField>& fields,
                                  ReliefWindowHooks hooks) {
    // One relief window serves every call: the first makes it as a child of the main window, later
    // ones refill it. It is not among the five numbered windows, so it does not keep RunEventLoop
    // going.
    if (relief_) {
        relief_->Reset(title, fields, std::move(hooks));
    } else {
        relief_ = new ReliefWindow(main_, title, fields, std::move(hooks));
    }
    relief_->show();
    // show() alone would leave a window that is already open behind the others.
    relief_->raise();
    relief_->activateWindow();
}

// Open means visible: the object remains after the window has been hidden, so the pointer alone
// does not tell.
bool QtPlatform::ReliefWindowOpen() { return relief_ && relief_->isVisible(); }

void QtPlatform::CloseReliefWindow() {
    if (relief_) relief_->CloseQuietly();
}

void QtPlatform::ShowReliefModel(const SolidModel* model) {
    // Like the status text, ignored until OpenReliefWindow has made the window.
    if (relief_) relief_->SetModel(model);
}

void QtPlatform::SetReliefStatus(const std::string& text) {
    if (relief_) relief_->SetStatus(text);
}
