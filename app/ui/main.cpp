#include <QApplication>

#include "Scoutline.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    int code = 0;
    {
        Scoutline window;
        window.languageChange(0);  // always opens in English
        window.show();
        code = app.exec();
    }
    return code;
}
