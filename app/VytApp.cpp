#include "app/VytApp.h"

#include <QApplication>
#include <QMainWindow>

int RunVytApp(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Quorvanta Gravidel"));
    frame.showMaximized();
    return app.exec();
}
