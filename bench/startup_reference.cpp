// The start-up benchmark's floors, a program of its own that links Qt alone (never App): a QML
// window with one line of text (engine, type loading, font configuration, shaping: what any QML
// screen with text pays) and, with --bare, an empty Qt Quick window. Each prints "first-frame"
// on its first frame and ends.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void quitOnFirstFrame(QQuickWindow &window)
{
    // Printed the moment the frame is shown, and the end of the process, as in the host's probe.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
        std::_Exit(0);
    }, Qt::DirectConnection);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QQuickWindow window;
        window.setTitle(QStringLiteral("Вельмора"));
        window.setColor(QColor(0xFF02091B));
        window.resize(1280, 820);
        quitOnFirstFrame(window);
        window.show();
        return app.exec();
    }
    QQuickView view;
    view.setColor(QColor(0xFF02091B));
    view.resize(1280, 820);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nItem { Text { anchors.centerIn: parent; text: \"Подготовка платформы…\"; "
                      "color: \"white\" } }\n",
                      QUrl());
    view.setContent(QUrl(), &component, component.create());
    quitOnFirstFrame(view);
    view.show();
    return app.exec();
}
