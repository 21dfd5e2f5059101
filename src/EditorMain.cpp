// EditorMain.cpp: the program tressalor-editor, which `tressalor` (main.cpp) starts for
// everything that needs Qt: it creates the Qt application and the Qt platform and runs the
// editor, or renders ribbons, SVG and PDF from the command line with the Qt picture service.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/qt/QtPictures.h"
#include "platform/qt/QtPlatform.h"
#include "render/Headless.h"
#include "shell/Events.h"
#include "shell/Startup.h"

static bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--render") == 0) {
        // Painting into images and files needs no application object: the render mode starts
        // none, and so runs without a display.
        QtPictures pictures;
        return RunHeadlessRender(argc, argv, pictures);
    }
    if (argc > 1 && std::strcmp(argv[1], "--pattern") == 0) {
        QtPictures pictures;
        return RunPatternCommand(argc, argv, pictures);
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "Usage : tressalor [dessin.Ent|dessin.knot]\n"
                             "        tressalor --render dessin.Ent|dessin.knot image.png|image.svg|image.pdf|modele.stl|modele.3mf|modele.obj|modele.glb [options]\n"
                             "        tressalor --pattern list|MOTIF [--PARAMÈTRE VALEUR]... dessin.Ent|image [options]\n");
        return 2;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "Pas d'affichage graphique : l'éditeur ne peut pas s'ouvrir.\n");
        return 2;
    }

    QApplication app(argc, argv);
    // QApplication takes the user's locale for the C library too; under a French one printf
    // would write "2,5" and strtod stop at the comma, while the editor's numbers (the
    // information window, the settings) are written and read with "." (common/Numbers.h).
    std::setlocale(LC_NUMERIC, "C");
    app.setApplicationName("Tressalor");
    app.setQuitOnLastWindowClosed(false);   // the editor's own loop decides when to stop
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtFrench);

    QtPlatform platform(EditorEvents());
    SetPlatform(&platform);
    const int status = RunProgram(argc == 2 ? argv[1] : "");
    SetPlatform(nullptr);
    return status;
}
