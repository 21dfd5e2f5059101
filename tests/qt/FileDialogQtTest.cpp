// The open and save dialogs list a folder without opening the files in it. Reading a listed
// file to guess its type used to freeze the dialog for good on a file that never answers. The
// real Qt dialogs, reached through the menu, offscreen: a folder holding a FIFO with no writer,
// a link to it and a file whose name says nothing of its type; then "/proc/" typed and Return,
// as a user would.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLocale>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Events.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "shell/Texts.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;

namespace {

// Ends the test program when the interface thread stays stuck longer than a dialog session
// can take: a frozen dialog must fail the run, not hang it.
class Watchdog {
public:
    Watchdog(int seconds, std::string what) : what_(std::move(what)) {
        thread_ = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "\nWATCHDOG: %s: the interface thread is stuck\n",
                             what_.c_str());
                std::abort();
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// The names of the entries of a folder that anything opened or read, seen through inotify.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool Works() const { return fd_ >= 0; }
    std::set<std::string> Opened() {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events without a name are the folder itself, listed by the dialog.
                if (e->len > 0 && !(e->mask & IN_ISDIR)) opened_.insert(e->name);
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        return opened_;
    }

private:
    int fd_ = -1;
    std::set<std::string> opened_;
};

// Types text into a widget key by key, then presses Return.
void TypeAndReturn(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// What one dialog session saw.
struct Session {
    std::string title;
    std::string filters;             // as the dialog offers them, ";;" between two
    std::set<QString> loaded;        // folders whose listing the dialog finished
    qint64 longestPauseMs = -1;      // longest wait between two ticks of a 20 ms timer
    bool reachedProc = false;
    bool timedOut = false;
    std::string where;               // what the dialog showed when it was cancelled
};

// Catches the dialog when it shows (before it lists anything) and hooks the session to it.
class DialogSpy : public QObject {
public:
    explicit DialogSpy(Session& s) : s_(s) {}
    QFileDialog* dialog = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* d = qobject_cast<QFileDialog*>(o);
        if (d && e->type() == QEvent::Show && !dialog) {
            dialog = d;
            s_.title = d->windowTitle().toStdString();
            s_.filters = d->nameFilters().join(";;").toStdString();
            if (auto* model = d->findChild<QFileSystemModel*>())
                QObject::connect(model, &QFileSystemModel::directoryLoaded, d,
                                 [this](const QString& path) {
                                     s_.loaded.insert(QDir::cleanPath(path));
                                 });
        }
        return false;
    }

private:
    Session& s_;
};

class FileDialogQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&platform);
        ASSERT_TRUE(StartUp()) << "the interface bitmaps are built into the build folder";
        folder = FreshFolder("file-dialog-qt");
        ASSERT_EQ(0, mkfifo((folder + "/tube").c_str(), 0644));      // no writer, ever
        ASSERT_EQ(0, mkfifo((folder + "/tube.Ent").c_str(), 0644));
        fs::create_symlink("tube", folder + "/lien");
        std::ofstream(folder + "/notes") << "rien de particulier\n";   // type unknown by name
        std::ofstream(folder + "/dessin.Ent") << "x";
        fs::create_directory(folder + "/sous-dossier");
        previousFolder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder));   // where the dialogs open
        // The dialogs keep their history and side bar in the user's settings: a place saved
        // there by another run must not take part, and this run saves none there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder + "/settings"));
    }
    void TearDown() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QDir::setCurrent(previousFolder);
        for (int id = 5; id >= 1; --id)
            if (platform.WindowExists(id)) platform.CloseWindow(id);
        QCoreApplication::processEvents();
        ResetEditorState();
        SetPlatform(nullptr);
    }

    // Chooses the menu item, waits for the listing of the folder, types "/proc/" and Return,
    // waits for that listing too, then cancels the dialog.
    Session Run(int menuItem) {
        Session s;
        DialogSpy spy(s);
        qApp->installEventFilter(&spy);
        const bool procReadable = QDir("/proc").isReadable();
        const QString here = QDir::cleanPath(QString::fromStdString(folder));

        QElapsedTimer sinceTick, overall;
        QTimer heartbeat;
        heartbeat.setInterval(20);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            if (spy.dialog) s.longestPauseMs = std::max(s.longestPauseMs, sinceTick.elapsed());
            sinceTick.restart();
        });
        int stage = 0;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QFileDialog* d = spy.dialog;
            if (!d || !d->isVisible()) return;
            if (overall.elapsed() > 10000) {
                s.timedOut = true;
                std::string loaded;
                for (const QString& path : s.loaded) loaded += " " + path.toStdString();
                s.where = "stage " + std::to_string(stage) + ", in " +
                          d->directory().absolutePath().toStdString() + ", name \"" +
                          d->findChild<QLineEdit*>("fileNameEdit")->text().toStdString() +
                          "\", listed:" + loaded;
                d->reject();
            } else if (stage == 0 && s.loaded.count(here)) {
                stage = 1;
                if (!procReadable) d->reject();
            } else if (stage == 1) {
                // Typed where the user types: the dialog active, the file name box focused
                // (the dialog's own selection follows the typing only then).
                QLineEdit* name = d->findChild<QLineEdit*>("fileNameEdit");
                if (!d->isActiveWindow()) {
                    d->activateWindow();
                } else if (!name->hasFocus()) {
                    name->setFocus(Qt::OtherFocusReason);
                } else {
                    TypeAndReturn(name, "/proc/");
                    stage = 2;
                }
            } else if (stage == 2 && s.loaded.count("/proc") &&
                       d->directory().absolutePath() == "/proc") {
                s.reachedProc = true;
                stage = 3;
                d->reject();
            }
        });
        sinceTick.start();
        overall.start();
        heartbeat.start();
        driver.start();
        platform.Action(menuItem)->trigger();
        driver.stop();
        heartbeat.stop();
        qApp->removeEventFilter(&spy);
        if (!procReadable) s.reachedProc = true;   // nothing more to ask of it
        return s;
    }

    QtPlatform platform{EditorEvents()};
    std::string folder;
    QString previousFolder;
};

TEST_F(FileDialogQtTest, ListingAFolderNeverReadsItsFiles) {
    struct Case {
        int menuItem;
        const char* title;
    };
    const Case cases[] = {{2, ShellTexts::kOpenTitle}, {4, ShellTexts::kSaveTitle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AppendPoint(1, 2);
        const int32_t points = Tables.pointCount;
        OpenWatch watch(folder);
        ASSERT_TRUE(watch.Works());
        Session s;
        {
            Watchdog dog(30, std::string("the dialog \"") + c.title + "\"");
            s = Run(c.menuItem);
        }
        EXPECT_FALSE(s.timedOut) << "the listings never finished: " << s.where;
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.filters,
                  "Fichier Tressalor V5 (*.Ent *.ent *.ENT);;Autres fichiers...un peu risqué. (*)");
        EXPECT_TRUE(s.reachedProc) << "typing /proc/ and Return goes into /proc";
        EXPECT_GE(s.longestPauseMs, 0);
        EXPECT_LT(s.longestPauseMs, 1000) << "the event loop stopped answering";
        std::string opened;
        for (const std::string& name : watch.Opened()) opened += name + " ";
        EXPECT_EQ(opened, "") << "listed files were opened";
        EXPECT_EQ(Tables.pointCount, points) << "a cancelled dialog leaves the drawing";
    }
}

// The dialogs speak French as the rest of the editor (the folders' type, the sizes, the
// dates), open in the folder of the drawing's file, and show their columns whole at the size
// they open with.
TEST_F(FileDialogQtTest, TheOpenDialogSpeaksFrenchAndShowsItsColumnsWhole) {
    const std::string drawings = folder + "/sous-dossier";
    std::ofstream(drawings + "/grand.Ent") << std::string(1536, 'x');
    CurrentFileName = drawings + "/actuel.Ent";
    const QString here = QDir::cleanPath(QString::fromStdString(drawings));
    struct Row {
        std::string type, size, date;
    };
    Row folderRow, fileRow;
    QString openedIn;
    std::vector<std::string> clipped;
    int wait = 0, settled = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        auto* tree = d->findChild<QTreeView*>("treeView");
        QAbstractItemModel* model = tree ? tree->model() : nullptr;
        const QModelIndex root = tree ? tree->rootIndex() : QModelIndex();
        // Still listing; then a few ticks for the columns to settle on what is shown.
        const bool listed = model && model->rowCount(root) >= 2;
        if (++wait < 500 && (!listed || ++settled < 5)) return;
        openedIn = QDir::cleanPath(d->directory().absolutePath());
        for (int r = 0; model && r < model->rowCount(root); ++r) {
            const QString name = model->index(r, 0, root).data().toString();
            Row row{model->index(r, 2, root).data().toString().toStdString(),
                    model->index(r, 1, root).data().toString().toStdString(),
                    model->index(r, 3, root).data().toString().toStdString()};
            if (name == "grand.Ent") fileRow = row;
            if (name == "encore") folderRow = row;
        }
        for (int c = 0; tree && c < 4; ++c) {
            const QAbstractItemView* view = tree;   // where the contents' width is public
            const int needed = std::max(view->sizeHintForColumn(c), tree->header()->sectionSizeHint(c));
            if (tree->header()->sectionSize(c) < needed || tree->header()->sectionViewportPosition(c) +
                    tree->header()->sectionSize(c) > tree->viewport()->width())
                clipped.push_back(std::to_string(c));
        }
        d->reject();
    });
    fs::create_directory(drawings + "/encore");
    driver.start();
    platform.Action(2)->trigger();
    driver.stop();

    EXPECT_EQ(here.toStdString(), openedIn.toStdString()) << "the folder of the drawing's file";
    EXPECT_EQ("Dossier", folderRow.type);
    EXPECT_EQ("1,50 Kio", fileRow.size);
    const QDateTime modified = QFileInfo(QString::fromStdString(drawings + "/grand.Ent")).lastModified();
    const QString date = QLocale(QLocale::French, QLocale::France).toString(modified, QLocale::ShortFormat);
    EXPECT_EQ(date.toStdString(), fileRow.date);
    EXPECT_FALSE(date.contains(QRegularExpression("[A-Za-z]"))) << fileRow.date;
    std::string columns;
    for (const std::string& c : clipped) columns += c + " ";
    EXPECT_EQ("", columns) << "columns clipped";
}

}  // namespace
