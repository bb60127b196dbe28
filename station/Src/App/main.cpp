#include <QApplication>

#include "CQuillet.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CQuillet quillet;
    if (!quillet.InitInstance())
        return 0;
    const int result = application.exec();
    quillet.ExitInstance();
    return result;
}
