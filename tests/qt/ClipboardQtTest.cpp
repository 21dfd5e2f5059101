// The clipboard between two editors: one copies a part of its drawing, another one, a process
// of its own, pastes and drops it. Both are this test program, started again in a role
// (TRESSALOR_CLIPBOARD_ROLE) on a private X server (Xvfb), since the offscreen platform's
// clipboard never leaves its process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "platform/qt/QtPlatform.h"
#include "shell/EditCommands.h"
#include "shell/Events.h"
#include "shell/Startup.h"
#include "support/ScratchFolder.h"
#include "tools/Marks.h"
#include "tools/Placement.h"

namespace {

constexpr const char* kRoleVariable = "TRESSALOR_CLIPBOARD_ROLE";
constexpr const char* kFolderVariable = "TRESSALOR_CLIPBOARD_FOLDER";

// The drawing the first editor copies: a corner of two lines, the second a wall, and a line
// from the corner to a point left out of the selection.
void MakeCopiedDrawing() {
    ClearDrawing();
    AppendPoint(0, 0);
    AppendPoint(100, 0);
    AppendPoint(100, 100);
    AppendPoint(300, 300);
    AppendLine(1, 2);
    SetLineKind(Tables.L[AppendLine(2, 3)], LineKind::Wall);
    AppendLine(3, 4);
    for (int32_t k = 1; k <= 3; ++k) MarkPoint(k);
}

std::vector<uint8_t> TableBytes() {
    DrawingRecords d;
    d.lineCount = Tables.lineCount;
    d.pointCount = Tables.pointCount;
    d.L.assign(Tables.L.begin(), Tables.L.begin() + d.lineCount + 1);
    d.P.assign(Tables.P.begin(), Tables.P.begin() + d.pointCount + 1);
    return DrawingBytesOf(d);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Events for up to `ms`, until `done` says so.
template <class Done>
bool Wait(int ms, Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// The copying editor: copies, says so on its output, then answers the clipboard's requests
// until the file "stop" appears in its folder.
int CopyingEditor(const std::string& folder) {
    MakeCopiedDrawing();
    if (!CopyCommand()) return 3;
    std::printf("copied\n");
    std::fflush(stdout);
    Wait(60000, [&] { return std::filesystem::exists(folder + "/stop"); });
    return 0;
}

// The pasting editor: waits for the clipboard to offer a drawing, pastes it and drops it, and
// writes what it found: the clipboard's drawing bytes, its pictures, the tables after the drop.
int PastingEditor(const std::string& folder) {
    if (!Wait(20000, [] {
            ClipboardChanged();
            return EditCommands.clipboardOffers;
        }))
        return 4;
    std::vector<uint8_t> drawing, png, svg;
    if (!Plat().ClipboardBytes("application/x-tressalor", drawing)) return 5;
    Plat().ClipboardBytes("image/png", png);
    Plat().ClipboardBytes("image/svg+xml", svg);
    PasteCommand();
    if (!Placement.active) return 6;
    PlacementMouseDown(kLeftButton);
    if (Placement.active) return 7;
    return WriteFile(folder + "/clipboard.Ent", drawing) && WriteFile(folder + "/picture.png", png) &&
                   WriteFile(folder + "/picture.svg", svg) && WriteFile(folder + "/pasted.Ent", TableBytes())
               ? 0
               : 8;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

}  // namespace

// Called by main() before the tests when the program was started in a role.
int RunClipboardRole(const char* role) {
    const char* folder = std::getenv(kFolderVariable);
    if (!folder) return 2;
    QtPlatform platform{EditorEvents()};
    SetPlatform(&platform);
    if (!StartUp()) return 2;
    const int status = std::string(role) == "copy" ? CopyingEditor(folder) : PastingEditor(folder);
    for (int id = 5; id >= 1; --id)
        if (platform.WindowExists(id)) platform.CloseWindow(id);
    QCoreApplication::processEvents();
    SetPlatform(nullptr);
    return status;
}

TEST(ClipboardQtTest, ACopyInOneEditorIsPastedInAnother) {
    const std::string folder = FreshFolder("clipboard-qt");
    // A private X server: the display number comes on its output.
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000)) << "Xvfb (package xvfb) runs the two editors";
    ASSERT_TRUE(Wait(10000, [&] { return server.canReadLine(); }));
    const QString display = ":" + QString::fromUtf8(server.readLine()).trimmed();

    auto editor = [&](QProcess& p, const char* role) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        env.insert(kRoleVariable, role);
        env.insert(kFolderVariable, QString::fromStdString(folder));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "/config"));
        env.insert("XDG_DATA_HOME", QString::fromStdString(folder + "/data"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {});
    };
    QProcess copying, pasting;
    editor(copying, "copy");
    ASSERT_TRUE(copying.waitForStarted(10000));
    ASSERT_TRUE(Wait(30000, [&] { return copying.canReadLine() || copying.state() == QProcess::NotRunning; }));
    EXPECT_EQ(copying.readLine().trimmed(), "copied");
    editor(pasting, "paste");
    ASSERT_TRUE(pasting.waitForFinished(60000));
    EXPECT_EQ(pasting.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pasting.exitCode(), 0);
    std::ofstream(folder + "/stop") << "stop";
    EXPECT_TRUE(copying.waitForFinished(30000));
    EXPECT_EQ(copying.exitCode(), 0);
    server.terminate();
    server.waitForFinished(5000);

    // What went across is the part the first editor copied, byte for byte: the corner and its
    // wall, not the line to the point left out.
    AllocateTables();
    MakeCopiedDrawing();
    const std::vector<uint8_t> expected = DrawingBytesOf(MarkedPart());
    EXPECT_EQ(ReadAll(folder + "/clipboard.Ent"), expected);
    const std::vector<uint8_t> png = ReadAll(folder + "/picture.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const std::vector<uint8_t> svg = ReadAll(folder + "/picture.svg");
    EXPECT_NE(std::string(svg.begin(), svg.end()).find("<svg"), std::string::npos);

    // The second editor's drawing: the corner, dropped somewhere, its wall kept, its points
    // marked.
    const std::vector<uint8_t> pasted = ReadAll(folder + "/pasted.Ent");
    DrawingRecords d;
    ASSERT_EQ(DrawingOfBytes(pasted.data(), pasted.size(), d), "");
    ASSERT_EQ(d.pointCount, 3);
    ASSERT_EQ(d.lineCount, 2);
    EXPECT_EQ(d.P[2].x - d.P[1].x, 100);
    EXPECT_EQ(d.P[3].y - d.P[2].y, 100);
    EXPECT_EQ(KindOfLine(d.L[1]), LineKind::Crossing);
    EXPECT_EQ(KindOfLine(d.L[2]), LineKind::Wall);
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(d.P[size_t(k)].pointFlags & 1, 1);
}
