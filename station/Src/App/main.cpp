#include <QApplication>

#include "CQtNotifier.h"
#include "CQuillet.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Library code's message boxes become Qt message boxes over the station's windows.
    QorUtilLibrary::CQtNotifier notifier;
    CQuillet quillet;
    if (!quillet.InitInstance())
        return 0;
    const int result = application.exec();
    quillet.ExitInstance();
    return result;
}
